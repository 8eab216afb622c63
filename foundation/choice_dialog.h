// kvChoiceDialog: the program's dialog for choosing one entry of a list (a
// Photheca format, an open Photheca, a custom field, a saved query, a
// resolution); kvGetTextFromUser, its dialog for one line of text. It is the toolkit's
// single-choice dialog with one change: its list shows a scroll bar only when the entries do not
// fit.
//
// The toolkit's dialog always shows the list's vertical scroll bar. GTK needs
// more room for that bar than the list gets with a few entries, and lays it
// out at a negative size, printing a critical message each time the dialog is
// shown. The lists chosen from here are short, so they show no bar at all.
//
// Thread: GUI thread only.
#ifndef FOUNDATION_CHOICE_DIALOG_H
#define FOUNDATION_CHOICE_DIALOG_H

#include <wx/choicdlg.h>

class kvChoiceDialog : public wxSingleChoiceDialog {
public:
    kvChoiceDialog(wxWindow* parent, const wxString& message, const wxString& caption,
                   const wxArrayString& choices);
};

// As wxGetSingleChoiceIndex: the chosen entry's index, or -1 when the user
// cancels.
int kvGetChoiceIndex(const wxString& message, const wxString& caption, const wxArrayString& choices,
                     wxWindow* parent, int initialSelection = 0);

// As wxGetTextFromUser, shown with the keyboard (message_box.h): the text
// typed, or empty when the user cancels.
wxString kvGetTextFromUser(const wxString& message, const wxString& caption, const wxString& value,
                           wxWindow* parent);

#endif  // FOUNDATION_CHOICE_DIALOG_H
