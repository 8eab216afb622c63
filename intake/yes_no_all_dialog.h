// YesNoAllDialog and AskYesNoAll: the question a batch asks once per item,
// with "Yes to All" answering it for the rest of the batch.
//
// The caller chooses the buttons by flags; the answer is the flag of the
// button pressed (never a window id). The close box answers Cancel (8), also
// when no Cancel button is shown; Escape answers Cancel only while that
// button is shown and does nothing otherwise.
//
// Thread: GUI thread only.
#ifndef INTAKE_YES_NO_ALL_DIALOG_H
#define INTAKE_YES_NO_ALL_DIALOG_H

#include <wx/dialog.h>

enum {
    YESNOALL_YES = 1,
    YESNOALL_NO = 2,
    YESNOALL_YESTOALL = 4,
    YESNOALL_CANCEL = 8,
};

enum { ID_YESNOALL_NO = 3048, ID_YESNOALL_YESTOALL = 3049 };

class YesNoAllDialog : public wxDialog {
public:
    YesNoAllDialog(wxWindow* parent, wxWindowID id, const wxString& message,
                   const wxString& caption, const wxPoint& pos, const wxSize& size, int buttons,
                   long style = wxDEFAULT_DIALOG_STYLE);

    // The flag of a window id of the button table; 0 for any other id.
    static int AnswerOf(int id);

private:
    void OnButton(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);

    bool m_hasCancel;

    wxDECLARE_EVENT_TABLE();
};

// Builds the dialog, runs it modally and returns the answer's flag.
int AskYesNoAll(wxWindow* parent, const wxString& message, const wxString& caption,
                const wxPoint& pos, const wxSize& size, int buttons);

#endif  // INTAKE_YES_NO_ALL_DIALOG_H
