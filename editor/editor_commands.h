// The editor frame's command table: every menu item and tool of the frame,
// in the order they appear, with its id, place, kind, label, help text,
// picture, whether its texts are translated, its handler or its operation
// (with the title of the dialog the operation asks first), its enabling rule
// and whether the insert review keeps it. The menus, the toolbar, the
// operation dispatcher, the update-UI pass and the tests all read this one
// table.
//
// Rows whose rule is Shell are answered further up the command road (the
// document manager, the main frame, the command processor); rows with an
// operation go to the frame's dispatcher (ids ID_OPERATION_FIRST to
// ID_OPERATION_LAST).
//
// GUI thread only.
#ifndef EDITOR_EDITOR_COMMANDS_H
#define EDITOR_EDITOR_COMMANDS_H

#include "editor/editor_pictures.h"
#include "foundation/image.h"

#include <wx/event.h>
#include <wx/gdicmn.h>

#include <cstddef>

class imImageChildFrame;
class imImageDocument;
class wxCommand;
class wxWindow;

enum class EditorMenu {
    File,
    Acquire,
    Edit,
    View,
    Image,
    Enhance,
    Effects,
    Decorate,
    Colors,
    Help,
    Toolbar,
};

enum class EditorKind {
    Picture,  // a normal item with a picture (possibly none) in the margin
    Plain,    // a normal item without picture
    Check,
    Separator,
    Submenu,
};

enum class EditorRule {
    None,       // no rule: stays enabled
    Selection,  // enabled while the image window has a selection
    History,    // enabled while the command history holds a command
    Colours,    // a Colors item: checked by the picture's colour count
    Shell,      // decided further up the command road
};

// What an operation reads of the frame.
struct imOperationContext {
    wxWindow* parent = nullptr;
    imImageDocument* document = nullptr;
    imImage image;     // the frame's picture
    wxRect selection;  // the image window's selection, image pixels
    int colourCount = 0;
    wxString fileName;  // shown by the image properties dialog
};

// Asks for the operation's values (its dialog, a message) and gives the
// command to submit, or null for none (cancelled, nothing to do).
using EditorOperation = wxCommand* (*)(imOperationContext& context);
using EditorHandler = void (imImageChildFrame::*)(wxCommandEvent&);

struct EditorCommand {
    int id;  // wxID_SEPARATOR for separators
    EditorMenu menu;
    EditorKind kind;
    const char* label;
    const char* help;
    EditorPicture picture;
    bool translated;
    EditorHandler handler;      // a frame handler, or null
    EditorOperation operation;  // a dispatcher operation, or null
    const char* dialog;         // the title of the operation's dialog, or null
    EditorRule rule;
    bool insertMode;  // also in the insert review (File rows)
    EditorMenu submenu;
};

// The colour-depth command of a Colors item (`id`) for a picture of
// `colourCount` colours, or null when the picture already has that depth.
wxCommand* imMakeImageTypeCommand(imImageDocument* document, int id, int colourCount);

// The table and its length.
const EditorCommand* EditorCommands(size_t& count);
// The first row of `id` (menu rows before tool rows), or null.
const EditorCommand* FindEditorCommand(int id);
// The row of `id` that has an operation, or null.
const EditorCommand* FindEditorOperation(int id);

#endif  // EDITOR_EDITOR_COMMANDS_H
