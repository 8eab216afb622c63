// Where the keyboard is in a dialog: the control it starts in, and what
// happens when the control that has it loses its use.
//
// Without these the toolkit decides: GTK gives a dialog that is shown the
// first control of its focus chain that takes the keyboard (a focus set
// before the dialog is shown does not survive its showing), and a control
// that is disabled while it has the keyboard loses it to no control, so
// that Escape, Return and Tab typed then reach nothing.
//
// Thread: GUI thread only.
//
// Invariants:
//  (1) Each time `dialog` of kvStartKeyboardIn is shown, `control` gets the
//      keyboard once the dialog's event loop runs and again when the dialog
//      first becomes the active window, if it is still enabled and shown
//      then (not on a page turned away from) and no window opened over the
//      dialog (a chooser, a box) holds the keyboard: the control's keyboard
//      would raise the dialog over it. A single-line text field so given
//      the keyboard has its whole text selected, for typing over.
//  (2) Called at the end of every idle time (after the update-UI step),
//      kvHandOnGreyedFocus makes a control of the innermost modal dialog that was
//      disabled while it had the keyboard (GTK then gives the keyboard to no
//      widget) hand it on to the next control in creation order that takes
//      it, as Tab would, before the next key arrives. A dialog disabled as
//      a whole is left alone.
//  (3) kvSelectTextWithKeyboard selects the whole text of the single-line
//      text field (or editable combo box) that has `dialog`'s keyboard in
//      GTK's view, whether or not the dialog has the X focus; any other
//      control with the keyboard is left as it is.
#ifndef FOUNDATION_DIALOG_FOCUS_H
#define FOUNDATION_DIALOG_FOCUS_H

class wxDialog;
class wxWindow;

// Invariant (1). REQUIRES: `control` is a descendant of `dialog`.
void kvStartKeyboardIn(wxDialog* dialog, wxWindow* control);

// Invariant (2). The application calls it at the end of its idle
// processing, which runs in every event loop, the dialogs' own too.
void kvHandOnGreyedFocus();

// Invariant (3).
void kvSelectTextWithKeyboard(wxDialog* dialog);

#endif  // FOUNDATION_DIALOG_FOCUS_H
