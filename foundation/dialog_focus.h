// Where the keyboard is in a dialog: the control it starts in, and what
// happens when the control that has it loses its use.
//
// Without these the toolkit decides: GTK gives a dialog that is shown the
// first control of its focus chain that takes the keyboard (a focus set
// before the dialog is shown does not survive its showing), and a control
// that is disabled while it has the keyboard keeps it, greyed, so that
// Escape, Return and Tab typed there reach nothing.
//
// Thread: GUI thread only.
//
// Invariants:
//  (1) Each time `dialog` of kvStartKeyboardIn is shown, `control` gets the
//      keyboard once the dialog's event loop runs, if it is still enabled
//      then.
//  (2) While the filter of kvInstallFocusHandOn is installed, a control of a
//      dialog that is disabled while it has the keyboard hands it on to the
//      next control that takes it, as Tab would, at the control's next idle
//      time (right after the update-UI step that disabled it, or after the
//      event whose handler did).
#ifndef FOUNDATION_DIALOG_FOCUS_H
#define FOUNDATION_DIALOG_FOCUS_H

class wxDialog;
class wxWindow;

// Invariant (1). REQUIRES: `control` is a descendant of `dialog`.
void kvStartKeyboardIn(wxDialog* dialog, wxWindow* control);

// Installs the filter of invariant (2) for the whole program, once (later
// calls do nothing). The application installs it at its construction.
void kvInstallFocusHandOn();

#endif  // FOUNDATION_DIALOG_FOCUS_H
