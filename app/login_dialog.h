// The login dialog of an SQL Photheca that requires a login.
//
// LoginDialog asks for a user name and a password; RunLoginDialog presets the
// user name from "LastUserName", runs the dialog and remembers the confirmed
// name. Checking the pair is the caller's business (catalog_documents.cpp).
//
// Both fields are typed "A30": at most 30 characters. On OK each bound string
// receives its field's text padded with blanks to exactly 30 characters (the
// rtype text form); callers remove trailing blanks before use. When a bound
// string is shown its trailing blanks are removed from the string itself.
//
// GUI thread only. The password is never preset, logged or stored.
#ifndef APP_LOGIN_DIALOG_H
#define APP_LOGIN_DIALOG_H

#include "foundation/smart_dialog.h"

#include <wx/string.h>

class LoginDialog : public kvSmartDialog {
public:
    // REQUIRES: userName and password outlive the dialog.
    LoginDialog(wxWindow* parent, wxString* userName, wxString* password);
    ~LoginDialog() override;
};

// Presets an empty `userName` from "LastUserName", shows the dialog on the
// two strings and, on OK, writes the user name (padded, as the field hands it
// back) to "LastUserName". True when the user confirmed with OK.
bool RunLoginDialog(wxWindow* parent, wxString& userName, wxString& password);

#endif  // APP_LOGIN_DIALOG_H
