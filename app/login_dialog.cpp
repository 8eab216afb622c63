// The login dialog. See login_dialog.h.
#include "app/login_dialog.h"

#include "app/settings.h"
#include "foundation/help_pages.h"
#include "foundation/message_box.h"
#include "foundation/rtype_ctrl.h"
#include "foundation/small_widgets.h"

#include <wx/button.h>
#include <wx/config.h>
#include <wx/sizer.h>

#include <algorithm>

namespace {

constexpr int kFieldLength = 30;
// The boxes' least width in pixels.
constexpr int kFieldWidth = 100;
// The user every Photheca has.
constexpr char kAdministratorName[] = "Administrator";

}  // namespace

LoginDialog::LoginDialog(wxWindow* parent, wxString* userName, wxString* password)
    : kvSmartDialog(parent, wxID_ANY, _("Login"), wxDefaultPosition, wxDefaultSize,
                    wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX, wxString(), "kvSmartDialog") {
    const wxString rtype = wxString::Format("A%d", kFieldLength);
    const wxColour blue(0, 0, 255);

    auto* grid = new wxFlexGridSizer(2, 0, 0);
    grid->Add(new kvColoredStaticText(this, wxID_ANY, _("Username:"), blue, wxDefaultPosition,
                                      wxDefaultSize, wxALIGN_RIGHT),
              0, wxALL | wxALIGN_RIGHT, 5);
    auto* userField =
        new kvRTypeTextCtrl(this, wxID_ANY, rtype, wxString(), wxDefaultPosition,
                            wxSize(kFieldWidth, -1), 0, kvRTypeValidator(rtype, userName));
    grid->Add(userField, 0, wxALL, 5);
    grid->Add(new kvColoredStaticText(this, wxID_ANY, _("Password:"), blue, wxDefaultPosition,
                                      wxDefaultSize, wxALIGN_RIGHT),
              0, wxALL | wxALIGN_RIGHT, 5);
    auto* passwordField = new kvRTypeTextCtrl(this, wxID_ANY, rtype, wxString(), wxDefaultPosition,
                                              wxSize(kFieldWidth, -1), wxTE_PASSWORD,
                                              kvRTypeValidator(rtype, password));
    grid->Add(passwordField, 0, wxALL, 5);
    // Both boxes are wide enough for the user name shown at first (without its
    // trailing blanks) and for the administrator every Photheca has, with
    // room for two letters more: before the box is realized the toolkit
    // reckons its inner padding a few pixels short.
    const wxString shown = wxString(*userName).Trim(true);
    int width = kFieldWidth;
    for (const wxString& name : {shown, wxString(kAdministratorName)}) {
        const int text = userField->GetTextExtent(name).x + 2 * userField->GetCharWidth();
        width = std::max(width, userField->GetSizeFromTextSize(text).x);
    }
    userField->SetMinSize(wxSize(width, -1));
    passwordField->SetMinSize(wxSize(width, -1));

    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(grid, 0, wxALL | wxEXPAND, 5);
    top->Add(CreateButtonRow(kvBUTTONS_HELP_OK_CANCEL), wxSizerFlags().Expand().Border());
    SetSizer(top);
    Fit();
    // The name given (the last user's, or the one just refused) is selected
    // in its field, which has the keyboard: typing replaces it.
    Bind(wxEVT_INIT_DIALOG, [this, userField](wxInitDialogEvent& /*event*/) {
        TransferDataToWindow();
        UpdateWindowUI(wxUPDATE_UI_RECURSE);
        userField->SetFocus();
        userField->SelectAll();
    });
    kvPushHelpPage("logindialog.html");
    Centre(wxBOTH);
}

LoginDialog::~LoginDialog() {
    kvPopHelpPage();
}

bool RunLoginDialog(wxWindow* parent, wxString& userName, wxString& password) {
    wxConfigBase* config = wxConfigBase::Get();
    if (userName.empty() && config != nullptr) userName = config->Read(kKeyLastUserName, "");
    LoginDialog dialog(parent, &userName, &password);
    const bool ok = kvShowModalOver(dialog, dialog.GetParent()) == wxID_OK;
    if (ok && config != nullptr) {
        config->Write(kKeyLastUserName, userName);
        config->Flush();
    }
    return ok;
}
