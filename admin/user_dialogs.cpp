// The user and password dialogs. See user_dialogs.h.
#include "admin/user_dialogs.h"

#include "admin/photheca_properties.h"
#include "catalog/photheca.h"
#include "catalog/vocabulary.h"
#include "foundation/help_pages.h"
#include "foundation/rtype_ctrl.h"
#include "foundation/small_widgets.h"
#include "foundation/text_utils.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

namespace {

// Shared by the name and password fields; AddField passes it to both the control and its
// validator, which must agree.
const char* const kNameRType = "A30";

// Overwrites the characters before clearing, because clear() alone need not erase them from
// memory. The password that OnOK copied into UserInfo is not affected.
void Blank(wxString& text) {
    for (wxString::iterator it = text.begin(); it != text.end(); ++it) *it = ' ';
    text.clear();
}

void AddLabel(wxWindow* parent, wxSizer* grid, const wxString& text) {
    grid->Add(new kvColoredStaticText(parent, wxID_ANY, text, *wxBLUE, wxDefaultPosition,
                                      wxDefaultSize, wxALIGN_RIGHT),
              0, wxALIGN_RIGHT | wxALL, 5);
}

// The field is created empty, and its validator carries the text to and from `value`. That string
// must outlive the control, so callers pass members of the dialog.
wxTextCtrl* AddField(wxWindow* parent, wxSizer* grid, wxString* value, bool password) {
    auto* field = new kvRTypeTextCtrl(parent, wxID_ANY, kNameRType, wxString(), wxDefaultPosition,
                                      wxSize(100, -1), password ? wxTE_PASSWORD : 0,
                                      kvRTypeValidator(kNameRType, value));
    grid->Add(field, 0, wxALL, 5);
    return field;
}

// Logs `message` and gives the keyboard to `field`, the one at fault, with
// its text selected for typing over; the box comes up over it and gives the
// keyboard back to it when it closes.
void Refuse(wxTextCtrl* field, const wxString& message) {
    // The "%s" keeps a percent sign in the message from being read as a format.
    wxLogError("%s", message);
    if (field == nullptr) return;
    field->SetFocus();
    field->SelectAll();
}

}  // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(UserDialog, kvSmartDialog)
    EVT_BUTTON(wxID_OK, UserDialog::OnOK)
wxEND_EVENT_TABLE();
// clang-format on

UserDialog::UserDialog(wxWindow* parent, UserInfo* user, bool newUser, bool canEditPerms)
    : kvSmartDialog(parent, wxID_ANY, newUser ? _("New User") : _("Edit User")),
      m_user(user),
      m_username(user->name),
      m_newUser(newUser),
      m_canEditPerms(canEditPerms) {
    // The fields are tied to the dialog's own strings, not to the UserInfo, so Cancel has nothing
    // to undo: OnOK is the one place that writes to m_user.
    auto* main = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxGridSizer(2, 0, 0);
    AddLabel(this, grid, _("Username:"));
    if (newUser) {
        // Only the name and confirmation fields are remembered, as these are the two that OnOK can
        // refuse. For an existing user both pointers stay null.
        m_nameField = AddField(this, grid, &m_username, false);
        AddLabel(this, grid, _("Password:"));
        AddField(this, grid, &m_password, true);
        AddLabel(this, grid, _("Confirm Password:"));
        m_confirmField = AddField(this, grid, &m_confirmPassword, true);
    } else {
        grid->Add(new wxStaticText(this, wxID_ANY, kvTrimRight(m_username)), 0, wxALL, 5);
    }
    main->Add(grid, 0, wxEXPAND | wxALL, 5);

    auto* box = new wxStaticBoxSizer(wxVERTICAL, this, _("Permissions"));
    // The boxes are children of the static box, not of the dialog, as wxStaticBoxSizer expects of
    // the controls it surrounds.
    m_adminCheck = new wxCheckBox(box->GetStaticBox(), wxID_ANY, _("Admin"));
    m_readCheck = new wxCheckBox(box->GetStaticBox(), wxID_ANY, _("Read"));
    m_writeCheck = new wxCheckBox(box->GetStaticBox(), wxID_ANY, _("Write"));
    // Each box shows one bit of perms. Disabled boxes are filled too, because OnOK reads all three
    // whether or not they can be edited.
    m_adminCheck->SetValue((user->perms & PERM_ADMIN) != 0);
    m_readCheck->SetValue((user->perms & PERM_READ) != 0);
    m_writeCheck->SetValue((user->perms & PERM_WRITE) != 0);
    for (wxCheckBox* check : {m_adminCheck, m_readCheck, m_writeCheck}) {
        box->Add(check, 0, wxALL, 5);
        check->Enable(canEditPerms);
    }
    main->Add(box, 0, wxEXPAND | wxALL, 10);
    main->Add(CreateButtonRow(kvBUTTONS_HELP_OK_CANCEL), 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM,
              5);
    SetAutoLayout(true);
    SetSizer(main);
    Fit();
    InstallHelpAccelerator();
    kvPushHelpPage(newUser ? "newuserdialog.html" : "edituserdialog.html");
    // Comes after Fit(), since centring depends on the final size.
    CentreOnParent(wxBOTH);
}

// Runs after OK and Cancel alike, so the typed passwords are blanked either way. The pop matches
// the push at the end of the constructor.
UserDialog::~UserDialog() {
    Blank(m_password);
    Blank(m_confirmPassword);
    kvPopHelpPage();
}

// Every check comes before the first write to m_user. A refusal returns without EndWithOk, so the
// dialog stays open and the pending user is unchanged.
void UserDialog::OnOK(wxCommandEvent& /*event*/) {
    if (!Validate() || !TransferDataFromWindow()) return;
    if (m_newUser) {
        const wxString name = kvTrimRight(m_username);
        // kvTrim serves only this test, which refuses a name made up of blanks; the name stored is
        // the one kvTrimRight returned.
        if (kvTrim(name).empty()) {
            Refuse(m_nameField, _("Username cannot be empty!"));
            return;
        }
        // Compares the texts as transferred, before kvTrimRight. Two empty entries are equal and
        // pass this test.
        if (m_password != m_confirmPassword) {
            Refuse(m_confirmField, _("Passwords do not match!"));
            return;
        }
        m_user->name = name;
        m_user->password = kvTrimRight(m_password);
        m_user->passwordChanged = true;
    }
    // Rebuilt from zero instead of changing the old value, so an unchecked box clears its bit:
    // with Read and Write checked the result is PERM_READ | PERM_WRITE.
    int perms = 0;
    if (m_adminCheck->GetValue()) perms |= PERM_ADMIN;
    if (m_readCheck->GetValue()) perms |= PERM_READ;
    if (m_writeCheck->GetValue()) perms |= PERM_WRITE;
    m_user->perms = perms;
    EndWithOk();
}

// clang-format off
wxBEGIN_EVENT_TABLE(ChangePasswordDialog, kvSmartDialog)
    EVT_BUTTON(wxID_OK, ChangePasswordDialog::OnOK)
wxEND_EVENT_TABLE();
// clang-format on

ChangePasswordDialog::ChangePasswordDialog(wxWindow* parent, UserInfo* user, ptPhotheca* photheca,
                                           bool askCurrent)
    : kvSmartDialog(parent, wxID_ANY, _("Change Password")),
      m_user(user),
      m_photheca(photheca),
      m_askCurrent(askCurrent) {
    auto* main = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxGridSizer(2, 0, 0);
    AddLabel(this, grid, _("Username:"));
    grid->Add(new wxStaticText(this, wxID_ANY, kvTrimRight(user->name)), 0, wxALL, 5);
    // Without this row m_currentField stays null and m_current empty; OnOK uses them only under
    // the same flag.
    if (askCurrent) {
        AddLabel(this, grid, _("Current Password:"));
        m_currentField = AddField(this, grid, &m_current, true);
    }
    AddLabel(this, grid, _("New Password:"));
    AddField(this, grid, &m_password, true);
    AddLabel(this, grid, _("Confirm Password:"));
    m_confirmField = AddField(this, grid, &m_confirmPassword, true);
    main->Add(grid, 0, wxEXPAND | wxALL, 5);
    main->Add(CreateButtonRow(kvBUTTONS_HELP_OK_CANCEL), 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM,
              5);
    SetAutoLayout(true);
    SetSizer(main);
    Fit();
    InstallHelpAccelerator();
    kvPushHelpPage("changepassworddialog.html");
    CentreOnParent(wxBOTH);
}

ChangePasswordDialog::~ChangePasswordDialog() {
    Blank(m_current);
    Blank(m_password);
    Blank(m_confirmPassword);
    kvPopHelpPage();
}

// Follows the same order as UserDialog::OnOK: transfer, checks, then writes. The current password
// is tested first, so if it is wrong and the new ones differ as well, only the first fault is
// reported.
void ChangePasswordDialog::OnOK(wxCommandEvent& /*event*/) {
    if (!Validate() || !TransferDataFromWindow()) return;
    // The short circuit leaves m_photheca untouched when no current password is asked for.
    if (m_askCurrent &&
        !m_photheca->CheckUserPassword(kvTrimRight(m_user->name), kvTrimRight(m_current))) {
        Refuse(m_currentField, _("The current password is not correct!"));
        return;
    }
    if (m_password != m_confirmPassword) {
        Refuse(m_confirmField, _("Passwords do not match!"));
        return;
    }
    // Changes the pending UserInfo only; the flags tell its owner that there is a new password to
    // handle.
    m_user->password = kvTrimRight(m_password);
    m_user->passwordChanged = true;
    m_user->isChanged = true;
    EndWithOk();
}
