// The end every operation dialog's constructor shares: the button row, the
// sizing to the content, F1 and the dialog's help page.
//
// Thread: GUI thread only.
#ifndef EDITOR_OPERATIONS_OPERATION_DIALOG_H
#define EDITOR_OPERATIONS_OPERATION_DIALOG_H

#include <wx/string.h>

class kvSmartDialog;
class wxSizer;

// The id of the "&Defaults" button of the dialogs that have one.
constexpr int imID_DEFAULTS = 4000;

// Adds the button row "&Help" ["&Defaults"] "Ok" "Cancel" below the content of
// `top`, makes `top` the dialog's sizer and the dialog as large as it asks,
// centres the dialog, maps F1 to Help and pushes `helpPage`. The keyboard
// goes through the row in the order "&Help", "&Defaults", "Ok", "Cancel",
// after the content, whatever order the toolkit shows them in.
// REQUIRES: the last step of the constructor, after the content is in `top`;
// the dialog's destructor pops `helpPage`.
void imFinishOperationDialog(kvSmartDialog* dialog, wxSizer* top, const wxString& helpPage,
                             bool withDefaults);

#endif  // EDITOR_OPERATIONS_OPERATION_DIALOG_H
