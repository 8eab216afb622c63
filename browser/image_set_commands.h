// The image-set frame's command table: every menu item, popup item and tool
// of the frame, in the order they appear, with its id, place, kind, label,
// help text, picture, action and enabling rule. The menus, the toolbar, the
// event binding, the update-UI pass and the tests all read this one table.
//
// The browser's own commands carry their action in the table. The commands
// that other modules own (insert, extract, acquire, text import and export)
// have none there: each module attaches its actions, free functions over
// the frame's context, to its ids when it registers (FrameActionRegistry).
// Every row follows its enabling rule; rows whose rule is Shell are answered
// further up (the main frame or the document manager).
#ifndef BROWSER_IMAGE_SET_COMMANDS_H
#define BROWSER_IMAGE_SET_COMMANDS_H

#include "app/command_menus.h"
#include "browser/frame_pictures.h"

#include <wx/arrstr.h>
#include <wx/event.h>

#include <cstddef>
#include <map>

class ImageSetFrameContext;

enum class FrameMenu {
    File,
    Acquire,
    Edit,
    View,
    GeneralField,
    Sort,
    NewView,
    DClick,
    Tools,
    Help,
    Image,    // the image popup menu
    Toolbar,  // the toolbar
};

// When a command with a handler is enabled.
enum class EnableRule {
    Always,
    HasImageSet,        // the frame shows a set
    HasShownImages,     // the shown order is not empty
    HasSelection,       // at least one image is selected
    Writable,           // the frame shows a set of a writable catalog
    WritableSelection,  // the catalog is writable and an image is selected
    WritableSingle,     // the catalog is writable and exactly one image is selected
    ReadableSelection,  // an image is selected and the user may read image data
    Shell,              // answered by the main frame or the document manager
};

// What a command does, on the frame it was chosen in.
using FrameAction = void (*)(ImageSetFrameContext& frame, wxCommandEvent& event);
// Inserts image files (or folders) dropped on the frame.
using FrameInsertFilesAction = void (*)(ImageSetFrameContext& frame, const wxArrayString& names);

struct FrameCommand {
    int id;  // wxID_SEPARATOR for separators
    FrameMenu menu;
    CommandKind kind;
    const char* label;
    const char* help;
    FramePicture picture;  // FramePicture::Count: none
    FrameAction action;    // null: attached by its module, or answered by the shell
    EnableRule rule;
    FrameMenu submenu;  // for CommandKind::Submenu
    // Only when the catalog can pack (the Pack item).
    bool needsPack = false;
};

// The table and its length.
const FrameCommand* FrameCommands(size_t& count);
// The first row of `id` (menu rows before popup and tool rows), or null.
const FrameCommand* FindFrameCommand(int id);

// The actions that modules attach to the frame's command ids, one table for
// the process: registration (program/) fills it before the first frame
// opens; frames look an action up when its command is chosen.
class FrameActionRegistry {
public:
    // Attaches `action` to `id`, replacing an earlier attachment.
    void Attach(int id, FrameAction action);
    // The attached action of `id`, or null.
    FrameAction Find(int id) const;
    // The road of files dropped on a frame (null until attached).
    void AttachInsertFiles(FrameInsertFilesAction action) { m_insertFiles = action; }
    FrameInsertFilesAction InsertFiles() const { return m_insertFiles; }

private:
    std::map<int, FrameAction> m_actions;
    FrameInsertFilesAction m_insertFiles = nullptr;
};

// The process's registry of attached frame actions.
FrameActionRegistry& ImageSetFrameActions();

// The action of `id`: given on one of its rows (the menu row; its popup and
// tool rows share it), else attached by its module. Null: none.
FrameAction FindFrameAction(int id);

#endif  // BROWSER_IMAGE_SET_COMMANDS_H
