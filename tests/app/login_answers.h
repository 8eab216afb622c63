// Answers the login dialog the way a user does: types into its two fields
// and presses a button, inside the dialog's own modal loop.
#ifndef TESTS_APP_LOGIN_ANSWERS_H
#define TESTS_APP_LOGIN_ANSWERS_H

#include "app/login_dialog.h"
#include "foundation/help_pages.h"

#include "app_under_test.h"

#include <gtest/gtest.h>
#include <wx/textctrl.h>

#include <string>
#include <vector>

namespace lvtest {

// `shownUser` receives the user name the dialog showed, `helpPage` the help
// page on top while it was up.
inline DialogScript::Answer AnswerLogin(const std::string& user, const std::string& password,
                                        int button, std::string* shownUser = nullptr,
                                        std::string* helpPage = nullptr) {
    return [=](wxDialog* dialog) {
        if (dynamic_cast<LoginDialog*>(dialog) == nullptr) {
            ADD_FAILURE() << "expected the login dialog, got " << dialog->GetTitle().utf8_string();
            return static_cast<int>(wxID_CANCEL);
        }
        dialog->CallAfter([=] {
            std::vector<wxTextCtrl*> fields;
            for (wxWindow* child : dialog->GetChildren())
                if (auto* field = dynamic_cast<wxTextCtrl*>(child)) fields.push_back(field);
            if (fields.size() != 2) {
                ADD_FAILURE() << "the login dialog has " << fields.size() << " fields";
                dialog->EndModal(wxID_CANCEL);
                return;
            }
            if (shownUser != nullptr) *shownUser = fields[0]->GetValue().utf8_string();
            if (helpPage != nullptr) *helpPage = kvCurrentHelpPage().utf8_string();
            fields[0]->ChangeValue(wxString::FromUTF8(user));
            fields[1]->ChangeValue(wxString::FromUTF8(password));
            wxCommandEvent click(wxEVT_BUTTON, button);
            click.SetEventObject(dialog->FindWindow(button));
            dialog->GetEventHandler()->ProcessEvent(click);
        });
        return static_cast<int>(wxID_NONE);
    };
}

}  // namespace lvtest

#endif  // TESTS_APP_LOGIN_ANSWERS_H
