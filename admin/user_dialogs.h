// UserDialog and ChangePasswordDialog: the Users page's dialogs of the Photheca
// properties dialog. Both edit one pending UserInfo (photheca_properties.h)
// and change it only when confirmed.
//
// Passwords: a password is typed, never shown; no field ever holds a stored
// password. ChangePasswordDialog asks for the current password of the user
// who changes his own, and checks it through the catalog
// (ptPhotheca::CheckUserPassword). Every typed password is blanked when the
// dialog is destroyed.
//
// Thread: GUI thread only.
#ifndef ADMIN_USER_DIALOGS_H
#define ADMIN_USER_DIALOGS_H

#include "foundation/smart_dialog.h"

struct UserInfo;
class ptPhotheca;
class wxCheckBox;
class wxTextCtrl;

class UserDialog : public kvSmartDialog {
public:
    // `newUser`: name and password fields; else the name is shown as text and
    // only the permissions can change. `canEditPerms` false disables the
    // three permission boxes.
    UserDialog(wxWindow* parent, UserInfo* user, bool newUser, bool canEditPerms);
    ~UserDialog() override;

private:
    void OnOK(wxCommandEvent& event);

    UserInfo* m_user;
    wxString m_username;
    wxString m_password;
    wxString m_confirmPassword;
    // The fields a refusal gives the keyboard back to (new-user mode only).
    wxTextCtrl* m_nameField = nullptr;
    wxTextCtrl* m_confirmField = nullptr;
    wxCheckBox* m_adminCheck = nullptr;
    wxCheckBox* m_readCheck = nullptr;
    wxCheckBox* m_writeCheck = nullptr;
    bool m_newUser;
    bool m_canEditPerms;

    wxDECLARE_EVENT_TABLE();
};

class ChangePasswordDialog : public kvSmartDialog {
public:
    // `askCurrent`: the user changes his own stored password and must give
    // the current one, which `photheca` checks on "Ok".
    ChangePasswordDialog(wxWindow* parent, UserInfo* user, ptPhotheca* photheca, bool askCurrent);
    ~ChangePasswordDialog() override;

private:
    void OnOK(wxCommandEvent& event);

    UserInfo* m_user;
    ptPhotheca* m_photheca;
    bool m_askCurrent;
    wxString m_current;
    wxString m_password;
    wxString m_confirmPassword;
    // The fields a refusal gives the keyboard back to.
    wxTextCtrl* m_currentField = nullptr;
    wxTextCtrl* m_confirmField = nullptr;

    wxDECLARE_EVENT_TABLE();
};

#endif  // ADMIN_USER_DIALOGS_H
