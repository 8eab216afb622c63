// kvChoiceDialog. See choice_dialog.h.
#include "foundation/choice_dialog.h"

#include "foundation/message_box.h"

#include <wx/listbox.h>
#include <wx/textdlg.h>

// The GTK 3 call that sets when a scrolled window shows its bars. The GTK
// headers are not a build dependency; the function is part of GTK 3's stable
// interface and the library is already loaded by the toolkit.
extern "C" {
struct _GtkScrolledWindow;
void gtk_scrolled_window_set_policy(_GtkScrolledWindow* window, int horizontal, int vertical);
}

kvChoiceDialog::kvChoiceDialog(wxWindow* parent, const wxString& message, const wxString& caption,
                               const wxArrayString& choices)
    : wxSingleChoiceDialog(parent, message, caption, choices) {
    constexpr int kPolicyAutomatic = 1;
    for (wxWindow* child : GetChildren()) {
        if (dynamic_cast<wxListBox*>(child) == nullptr) continue;
        // wxGTK's list box is a tree view inside a scrolled window.
        GtkWidget* widget = child->GetHandle();
        if (widget == nullptr) continue;
        gtk_scrolled_window_set_policy(reinterpret_cast<_GtkScrolledWindow*>(widget),
                                       kPolicyAutomatic, kPolicyAutomatic);
    }
}

int kvGetChoiceIndex(const wxString& message, const wxString& caption, const wxArrayString& choices,
                     wxWindow* parent, int initialSelection) {
    kvChoiceDialog dialog(parent, message, caption, choices);
    dialog.SetSelection(initialSelection);
    return kvShowModalOver(dialog, dialog.GetParent()) == wxID_OK ? dialog.GetSelection() : -1;
}

wxString kvGetTextFromUser(const wxString& message, const wxString& caption, const wxString& value,
                           wxWindow* parent) {
    wxTextEntryDialog dialog(parent, message, caption, value);
    return kvShowModalOver(dialog, parent) == wxID_OK ? dialog.GetValue() : wxString();
}
