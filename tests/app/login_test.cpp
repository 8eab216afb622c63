// The login dialog and RunLoginDialog.
#include "app/login_dialog.h"
#include "app/main_frame.h"
#include "app/settings.h"
#include "foundation/help_pages.h"

#include "app_under_test.h"
#include "login_answers.h"
#include "screen_helpers.h"

#include <gtest/gtest.h>
#include <wx/config.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::string Padded(const std::string& text) {
    return text + std::string(30 - text.size(), ' ');
}

struct LoginCase {
    std::string name;
    const char* lastUserName;  // stored before; nullptr: none
    std::string givenUser;     // the caller's string before the call
    std::string shownUser;     // what the field shows when the dialog comes up
    std::string typedUser;     // what the user types over it
    std::string typedPassword;
    int button;
    bool expected;
    std::string userAfter;    // the caller's string after the call
    const char* storedAfter;  // "LastUserName" after; nullptr: none
};

class RunLogin : public lvtest::ShellTest, public ::testing::WithParamInterface<LoginCase> {};

TEST_P(RunLogin, PresetsRemembersAndPadsAsTheFieldsHandThemBack) {
    const LoginCase& c = GetParam();
    if (c.lastUserName != nullptr) WriteSetting("LastUserName", wxString(c.lastUserName));
    ASSERT_TRUE(Start());

    std::string shown;
    std::string helpPage;
    m_dialogs.Add(lvtest::AnswerLogin(c.typedUser, c.typedPassword, c.button, &shown, &helpPage));
    wxString user = wxString::FromUTF8(c.givenUser);
    wxString password = "earlier";
    const bool ok = RunLoginDialog(Frame(), user, password);

    EXPECT_EQ(ok, c.expected);
    EXPECT_EQ(shown, c.shownUser);
    EXPECT_EQ(helpPage, "logindialog.html");
    EXPECT_NE(kvCurrentHelpPage(), "logindialog.html");
    EXPECT_EQ(user.utf8_string(), c.userAfter);
    // The password is never preset; Cancel transfers nothing.
    EXPECT_EQ(password.utf8_string(), ok ? Padded(c.typedPassword) : "earlier");
    wxConfigBase* config = wxConfigBase::Get();
    if (c.storedAfter == nullptr) {
        EXPECT_FALSE(config->HasEntry("LastUserName"));
    } else {
        EXPECT_EQ(config->Read("LastUserName", "").utf8_string(), c.storedAfter);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RunLogin,
    ::testing::Values(LoginCase{"FirstPromptShowsTheRememberedName",
                                "alice                         ", "", "alice", "alice", "secret",
                                wxID_OK, true, Padded("alice"), "alice                         "},
                      LoginCase{"GivenNameIsKeptAndRememberedNameNotRead", "alice", "bob", "bob",
                                "bob", "pw", wxID_OK, true, Padded("bob"),
                                "bob                           "},
                      LoginCase{"EmptyFieldsAreAccepted", nullptr, "", "", "", "", wxID_OK, true,
                                Padded(""), "                              "},
                      // Showing a string removes its trailing blanks from the string itself.
                      LoginCase{"CancelRemembersNothing", nullptr, "carol  ", "carol", "mallory",
                                "x", wxID_CANCEL, false, "carol", nullptr},
                      LoginCase{"CancelKeepsTheRememberedName", "alice", "", "alice", "bob", "x",
                                wxID_CANCEL, false, "alice", "alice"}),
    [](const auto& info) { return info.param.name; });

TEST_F(RunLogin, SecondPromptShowsWhatWasTypedBefore) {
    ASSERT_TRUE(Start());
    std::string shown;
    m_dialogs.Add(lvtest::AnswerLogin("dave", "first", wxID_OK, &shown));
    m_dialogs.Add(lvtest::AnswerLogin("dave", "second", wxID_OK, &shown));
    wxString user;
    wxString password;
    ASSERT_TRUE(RunLoginDialog(Frame(), user, password));
    ASSERT_TRUE(RunLoginDialog(Frame(), user, password));
    EXPECT_EQ(shown, "dave");
    EXPECT_EQ(password.utf8_string(), Padded("second"));
}

// The user-name box shows the name it was given whole, and the password box
// lines up with it. Every box has room for the default administrator's name
// (a short name keeps that width); a longer remembered name widens it.
TEST_F(RunLogin, UserNameBoxIsWideEnoughForTheNameItShows) {
    ASSERT_TRUE(Start());
    int adminWidth = 0;
    for (const char* name : {"Administrator", "Bartholomew Featherstonehaugh", "al"}) {
        SCOPED_TRACE(name);
        wxSize user, password;
        int needed = 0;
        wxString shown;
        m_dialogs.Add([&](wxDialog* dialog) {
            dialog->CallAfter([&, dialog] {
                std::vector<wxTextCtrl*> fields;
                for (wxWindow* child : dialog->GetChildren())
                    if (auto* field = dynamic_cast<wxTextCtrl*>(child)) fields.push_back(field);
                if (fields.size() == 2) {
                    shown = fields[0]->GetValue();
                    user = fields[0]->GetSize();
                    password = fields[1]->GetSize();
                    needed = fields[0]->GetSizeFromTextSize(fields[0]->GetTextExtent(shown).x).x;
                }
                lvtest::SaveScreenshot(dialog, std::string("login-") + name);
                dialog->EndModal(wxID_CANCEL);
            });
            return static_cast<int>(wxID_NONE);
        });
        wxString userName = name;
        wxString secret;
        RunLoginDialog(Frame(), userName, secret);
        EXPECT_EQ(shown, name);
        EXPECT_GE(user.x, needed) << "the box cuts its name";
        EXPECT_EQ(password.x, user.x);
        if (adminWidth == 0) {
            adminWidth = user.x;
            EXPECT_GT(adminWidth, 100);
        } else if (std::string(name).size() > 13) {
            EXPECT_GT(user.x, adminWidth);
        } else {
            EXPECT_EQ(user.x, adminWidth);
        }
    }
}

}  // namespace

// Typed from the keyboard alone over the name the dialog shows (the last
// user's, or the one a refused login typed): the name is selected, so the
// typed one replaces it.
TEST_F(RunLogin, TypedNameReplacesTheShownOne) {
    WriteSetting("LastUserName", wxString("Administrator"));
    ASSERT_TRUE(Start());
    for (const char* given : {"", "Administrator"}) {
        SCOPED_TRACE(std::string("given \"") + given + "\"");
        m_dialogs.Add([&](wxDialog* dialog) {
            dialog->CallAfter([dialog] {
                // Without a window manager a click would give the dialog the
                // X keyboard; raising it does the same.
                dialog->Raise();
                for (int n = 0; n < 200; ++n) {
                    wxWindow* focus = wxWindow::FindFocus();
                    if (focus != nullptr && wxGetTopLevelParent(focus) == dialog) break;
                    lvtest::RunEventLoopFor(20);
                }
                wxUIActionSimulator sim;
                sim.Text("bob");
                sim.Char(WXK_TAB);
                sim.Text("pw");
                lvtest::RunEventLoopFor(200);
                sim.Char(WXK_RETURN);
            });
            return static_cast<int>(wxID_NONE);
        });
        wxString user = given;
        wxString password;
        ASSERT_TRUE(RunLoginDialog(Frame(), user, password));
        EXPECT_EQ(user.utf8_string(), Padded("bob"));
        EXPECT_EQ(password.utf8_string(), Padded("pw"));
    }
}
