// The one way a dialog that a window of the program raises itself (a
// message box, a box of the program's log, or a dialog that a frame's
// command shows) comes up over the window it answers, with the keyboard.
//
// Without a window manager nothing hands the X keyboard focus to a new
// window, nor back to the window under it when it closes: a dialog shown the
// toolkit's plain way is owned and painted, but Return, Tab, Escape and the
// arrow keys still go to the window under it. Raising a window (GTK's
// present) does both, so every such dialog goes through this step.
//
// Main thread only.
//
// Invariants:
//  (1) The dialog is shown modally, transient for its parent's top-level
//      window (the toolkit's rule), and raised with the keyboard once its
//      modal loop runs.
//  (2) When it closes, the top-level window of `owner`, if it is still shown,
//      is raised again and has the keyboard back. A dialog shown while a box
//      is up over it (a refusal logged just before the dialog came up) is
//      raised only once that box has closed, so the box keeps the keyboard.
//  (3) "A box is up" means a message box is up: kvBoxIsUp() is true exactly
//      while a box shown by kvShowBoxOver (kvMessageBox, the boxes of the
//      program's log) runs its modal loop, so that work of the window under
//      it which would take the keyboard (a field given its focus back at
//      idle) waits until the box has closed. A dialog shown over its frame
//      by kvShowModalOver is not a box and never sets it: the fields inside
//      it take their focus back after their own refusal's box.
//  (4) The keys of a message box (a wxMessageDialog) shown this way move
//      between its buttons only: Tab and the arrow keys never stop on its
//      text, so that Return and Space press the button that shows the focus.
//  (5) A box is about what the dialog under it holds: when a box over a
//      dialog closes, the text field that has the dialog's keyboard (the one
//      a refusal gave it to) has its whole text selected, so that what the
//      user types next replaces it.
#ifndef FOUNDATION_MESSAGE_BOX_H
#define FOUNDATION_MESSAGE_BOX_H

#include <wx/defs.h>
#include <wx/string.h>

class wxDialog;
class wxWindow;

// Shows `dialog` modally as invariants (1), (2) and (4) say and returns its
// ShowModal() answer. `owner` is the window the dialog answers (usually its
// parent); null raises nothing when it closes. Sets no mark (invariant 3).
int kvShowModalOver(wxDialog& dialog, wxWindow* owner);

// kvShowModalOver for a message box (a message, a refusal, a question about
// what the window under it holds): the box counts as up while its modal loop
// runs (invariant 3), and leaves the field under it selected (invariant 5).
int kvShowBoxOver(wxDialog& box, wxWindow* owner);

// Whether a box shown by kvShowBoxOver is up (invariant 3).
bool kvBoxIsUp();

// wxMessageBox through kvShowBoxOver: a wxMessageDialog over `parent` with
// `message`, `caption` and `style` (wxOK, wxYES_NO, wxCANCEL, wxNO_DEFAULT,
// an icon; without an icon it gets wxMessageBox's), answering as
// wxMessageBox does: wxOK, wxYES, wxNO or wxCANCEL.
int kvMessageBox(const wxString& message, const wxString& caption, long style, wxWindow* parent);

#endif  // FOUNDATION_MESSAGE_BOX_H
