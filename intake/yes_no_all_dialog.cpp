// YesNoAllDialog. See yes_no_all_dialog.h.
#include "intake/yes_no_all_dialog.h"

#include "foundation/message_box.h"
#include "foundation/small_widgets.h"
#include "foundation/smart_dialog.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

// clang-format off
wxBEGIN_EVENT_TABLE(YesNoAllDialog, wxDialog)
    EVT_BUTTON(wxID_ANY, YesNoAllDialog::OnButton)
    EVT_CLOSE(YesNoAllDialog::OnClose)
wxEND_EVENT_TABLE();
// clang-format on

YesNoAllDialog::YesNoAllDialog(wxWindow* parent, wxWindowID id, const wxString& message,
                               const wxString& caption, const wxPoint& pos, const wxSize& size,
                               int buttons, long style)
    : wxDialog(parent, id, caption, pos, size, style),
      m_hasCancel((buttons & YESNOALL_CANCEL) != 0) {
    // Sizers and child windows made with new need no delete: the dialog owns its children and,
    // through SetSizer, the whole sizer tree.
    auto* buttonRow = new wxBoxSizer(wxHORIZONTAL);
    // The stretching spacer takes the spare width and so pushes the buttons to the right edge.
    buttonRow->Add(10, 10, 1, wxEXPAND);
    struct Button {
        int flag;
        int id;
        const char* label;
    };
    // Table order is display order. Labels stay untranslated here because the table is built once;
    // each dialog translates them as it creates its buttons.
    static const Button kButtons[] = {
        {YESNOALL_YES, wxID_OK, "&Yes"},
        {YESNOALL_NO, ID_YESNOALL_NO, "&No"},
        {YESNOALL_YESTOALL, ID_YESNOALL_YESTOALL, "Yes to &All"},
        {YESNOALL_CANCEL, wxID_CANCEL, "&Cancel"},
    };
    wxButton* yes = nullptr;
    for (const Button& b : kButtons) {
        // With buttons = 11 (Yes 1, No 2, Cancel 8) the test 11 & 4 gives 0, so "Yes to All" is
        // left out.
        if ((buttons & b.flag) == 0) continue;
        auto* button = new wxButton(this, b.id, wxGetTranslation(b.label));
        buttonRow->Add(button, 0, wxALL, 5);
        if (b.flag == YESNOALL_YES) yes = button;
    }
    // Yes is the default only when the caller asked for it; otherwise no button is made the
    // default here.
    if (yes != nullptr) {
        yes->SetDefault();
        yes->SetFocus();
    }
    // Without a Cancel button the toolkit would take Escape as "Yes".
    if (!m_hasCancel) SetEscapeId(wxID_NONE);

    auto* messageRow = new wxBoxSizer(wxHORIZONTAL);
    messageRow->Add(new kvBitmapWindow(this, wxID_ANY,
                                       wxArtProvider::GetBitmap(wxART_WARNING, wxART_MESSAGE_BOX)),
                    0, wxALL, 10);
    messageRow->Add(
        new wxStaticText(this, wxID_ANY, message, wxDefaultPosition, wxDefaultSize, 0, "message"),
        1, wxEXPAND | wxALL, 10);

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(messageRow, 1, wxEXPAND | wxALL, 5);
    column->Add(buttonRow, 0, wxEXPAND | wxALL, 5);
    SetAutoLayout(true);
    SetSizer(column);
    // Fit comes before Centre, because centring needs the final size.
    column->Fit(this);
    Centre(wxBOTH);
    wxBell();
}

// Yes and Cancel carry the toolkit's standard ids, so ids and flags differ: wxID_OK becomes 1,
// 3048 becomes 2. No flag has the value 0, so 0 cannot be mistaken for an answer.
int YesNoAllDialog::AnswerOf(int id) {
    switch (id) {
        case wxID_OK:
            return YESNOALL_YES;
        case ID_YESNOALL_NO:
            return YESNOALL_NO;
        case ID_YESNOALL_YESTOALL:
            return YESNOALL_YESTOALL;
        case wxID_CANCEL:
            return YESNOALL_CANCEL;
        default:
            return 0;
    }
}

// The event table routes every button here by wxID_ANY, so a new button needs a case in AnswerOf
// or it ends the dialog with 0.
void YesNoAllDialog::OnButton(wxCommandEvent& event) {
    kvSmartDialog::EndWith(this, AnswerOf(event.GetId()));
}

void YesNoAllDialog::OnClose(wxCloseEvent& /*event*/) {
    kvSmartDialog::EndWith(this, YESNOALL_CANCEL);
}

// The result is the flag that OnButton or OnClose handed to EndWith, hence no translation here.
int AskYesNoAll(wxWindow* parent, const wxString& message, const wxString& caption,
                const wxPoint& pos, const wxSize& size, int buttons) {
    YesNoAllDialog dialog(parent, wxID_ANY, message, caption, pos, size, buttons);
    return kvShowModalOver(dialog, dialog.GetParent());
}
