// The image-set frame's command table: every menu item, popup item and tool
// of the frame, in the order they appear, with its id, place, kind, label,
// help text, picture, handler and enabling rule. The menus, the toolbar, the
// event binding, the update-UI pass and the tests all read this one table.
//
// A row without a handler belongs to a command that a later part of the
// program builds: it is shown and stays disabled. Rows whose rule is
// Shell are answered further up (the main frame or the document manager).
#ifndef BROWSER_IMAGE_SET_COMMANDS_H
#define BROWSER_IMAGE_SET_COMMANDS_H

#include "browser/frame_pictures.h"

#include <wx/event.h>

#include <cstddef>

class ImageSetChildFrame;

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

enum class CommandKind { Normal, Check, Radio, Separator, Submenu };

// When a command with a handler is enabled.
enum class EnableRule {
    Always,
    HasImageSet,     // the frame shows a set
    HasShownImages,  // the shown order is not empty
    HasSelection,    // at least one image is selected
    Writable,        // the frame shows a set of a writable catalog
    Shell,           // answered by the main frame or the document manager
};

using FrameHandler = void (ImageSetChildFrame::*)(wxCommandEvent&);

struct FrameCommand {
    int id;  // wxID_SEPARATOR for separators
    FrameMenu menu;
    CommandKind kind;
    const char* label;
    const char* help;
    FramePicture picture;  // FramePicture::Count: none
    FrameHandler handler;  // null: built later, disabled
    EnableRule rule;
    FrameMenu submenu;  // for CommandKind::Submenu
    // Only when the catalog can pack (the Pack item).
    bool needsPack = false;
};

// The table and its length.
const FrameCommand* FrameCommands(size_t& count);
// The first row of `id` (menu rows before popup and tool rows), or null.
const FrameCommand* FindFrameCommand(int id);

#endif  // BROWSER_IMAGE_SET_COMMANDS_H
