// Journey: the Users page of File > Photheca Properties answered with the
// mouse and the keyboard through the X server. On a copy of journey 1's SQL
// Photheca the Administrator ticks "Enable User Access Control", sets his own
// password in Change Password, adds a user with a password and Write only,
// adds a second one and changes its permissions in Edit User, adds a third
// and removes it again; sqlite3 reads the users back. Then the Photheca is
// opened again as the Write-only user through the login dialog, and in his
// Photheca Properties the greyed Add, clicked with the mouse, does nothing.
#include "admin/photheca_prop_dialog.h"
#include "admin/photheca_properties.h"
#include "app/doc_manager.h"
#include "app/login_dialog.h"
#include "browser/browser_ids.h"
#include "browser/image_set_frame.h"
#include "catalog/photheca.h"
#include "catalog/vocabulary.h"
#include "foundation/small_widgets.h"

#include "journey_fixture.h"
#include "real_input.h"
#include "test_helpers.h"

#include <wx/checkbox.h>
#include <wx/filefn.h>
#include <wx/grid.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <functional>
#include <string>
#include <vector>

namespace journeys {
namespace {

const char kAdminPassword[] = "Chef-Wort9";
const char kWriterPassword[] = "Schreib-Wort7";

// The check box below `parent` labelled `label`.
wxCheckBox* CheckBoxLabelled(wxWindow* parent, const wxString& label) {
    for (wxWindow* child : parent->GetChildren()) {
        if (auto* box = dynamic_cast<wxCheckBox*>(child))
            if (box->GetLabel() == label) return box;
        if (wxCheckBox* below = CheckBoxLabelled(child, label)) return below;
    }
    return nullptr;
}

// The row of `grid` whose user name is `name`, or -1.
int RowOf(wxGrid* grid, const wxString& name) {
    for (int r = 0; r < grid->GetNumberRows(); ++r)
        if (grid->GetCellValue(r, 0) == name) return r;
    return -1;
}

// The permission boxes ticked as asked, then Ok.
void TickAndConfirm(wxDialog* dialog, bool admin, bool read, bool write) {
    const std::pair<const char*, bool> wanted[] = {
        {"Admin", admin}, {"Read", read}, {"Write", write}};
    for (const auto& [label, value] : wanted) {
        wxCheckBox* box = CheckBoxLabelled(dialog, label);
        ASSERT_NE(box, nullptr) << label;
        UserCheck(box, value);
    }
    UserClick(dialog->FindWindow(wxID_OK));
    EXPECT_FALSE(dialog->IsModal()) << "Ok did not end " << dialog->GetTitle().utf8_string();
}

// New User: the name typed, the password typed twice, the permissions
// ticked, then Ok.
DialogScript::Answer NewUser(const std::string& name, const std::string& password, bool admin,
                             bool read, bool write) {
    return Later([=](wxDialog* dialog) {
        ASSERT_EQ(dialog->GetTitle(), "New User");
        std::vector<wxTextCtrl*> fields = TextControls(dialog);
        ASSERT_EQ(fields.size(), 3u);
        UserType(fields[0], wxString::FromUTF8(name));
        UserType(fields[1], wxString::FromUTF8(password));
        UserType(fields[2], wxString::FromUTF8(password));
        TickAndConfirm(dialog, admin, read, write);
    });
}

// Edit User: the permissions ticked, then Ok.
DialogScript::Answer EditUser(bool admin, bool read, bool write) {
    return Later([=](wxDialog* dialog) {
        ASSERT_EQ(dialog->GetTitle(), "Edit User");
        EXPECT_TRUE(TextControls(dialog).empty()) << "the name of a stored user is not typed";
        TickAndConfirm(dialog, admin, read, write);
    });
}

// Change Password: `current` typed first when the dialog asks for it, then
// the new password twice, then Ok.
DialogScript::Answer ChangePassword(const std::string& current, const std::string& password) {
    return Later([=](wxDialog* dialog) {
        ASSERT_EQ(dialog->GetTitle(), "Change Password");
        std::vector<wxTextCtrl*> fields = TextControls(dialog);
        ASSERT_GE(fields.size(), 2u);
        if (fields.size() == 3) UserType(fields[0], wxString::FromUTF8(current));
        UserType(fields[fields.size() - 2], wxString::FromUTF8(password));
        UserType(fields[fields.size() - 1], wxString::FromUTF8(password));
        UserClick(dialog->FindWindow(wxID_OK));
        EXPECT_FALSE(dialog->IsModal()) << "Ok did not end Change Password";
    });
}

// The Users page of the Photheca Properties dialog `dialog`, opened by a click
// on its tab: the grid of users, or null (with a failure) when `dialog` is not
// that dialog or the page has no grid.
wxGrid* OpenUsersPage(wxDialog* dialog) {
    auto* properties = dynamic_cast<PhothecaPropDialog*>(dialog);
    EXPECT_NE(properties, nullptr) << "the Photheca Properties dialog expected";
    if (properties == nullptr) return nullptr;
    ClickTab(properties->GetNotebook(), 4);
    return FindChild<wxGrid>(dialog, ID_USER_GRID);
}

class Users : public JourneyTest {
protected:
    void SetUp() override {
        JourneyTest::SetUp();
        if (!Passed("journey1")) GTEST_SKIP() << "builds on the SQL Photheca of journey 1";
    }
};

TEST_F(Users, AddedChangedAndRemovedOnTheUsersPageThenTheWriterLogsIn) {
    // A copy of journey 1's SQL Photheca, which the later journeys keep as
    // they need it.
    const std::string catalog = PathOf("users.phx");
    ASSERT_TRUE(wxCopyFile(wxString::FromUTF8(PathOf("studio.phx")), wxString::FromUTF8(catalog)));
    WriteSetting("ShowSplash", 0L);
    ASSERT_TRUE(Start());
    ImageSetChildFrame* frame = OpenThroughMenu(catalog);
    ASSERT_NE(frame, nullptr);
    {
        SCOPED_TRACE("File > Photheca Properties, the Users page as the Administrator");
        const int before = m_dialogs.Shown();
        m_dialogs.Add(Later([this](wxDialog* dialog) {
            wxGrid* grid = OpenUsersPage(dialog);
            ASSERT_NE(grid, nullptr);
            ASSERT_EQ(grid->GetNumberRows(), 1);
            UserCheck(FindChild<wxCheckBox>(dialog, ID_LOGIN_REQUIRED), true);

            // Remove on the Administrator's row leaves him in place.
            ClickRow(grid, 0);
            wxWindow* remove = dialog->FindWindow(ID_USER_REMOVE);
            wxWindow* add = dialog->FindWindow(ID_USER_ADD);
            wxWindow* edit = dialog->FindWindow(ID_USER_EDIT);
            if (remove->IsEnabled()) {
                UserClick(remove);
                EXPECT_EQ(RowOf(grid, "Administrator"), 0) << "the Administrator was removed";
            }

            m_dialogs.AddNext(ChangePassword("", kAdminPassword));
            UserClick(dialog->FindWindow(ID_USER_PASSWORD));

            m_dialogs.AddNext(NewUser("Fotograf", kWriterPassword, false, false, true));
            UserClick(add);
            m_dialogs.AddNext(NewUser("Gast", "gast", false, true, false));
            UserClick(add);
            ASSERT_EQ(grid->GetNumberRows(), 3);

            m_dialogs.AddNext(EditUser(false, false, true));
            ClickRow(grid, RowOf(grid, "Gast"));
            UserClick(edit);
            EXPECT_EQ(grid->GetCellValue(RowOf(grid, "Gast"), 2), "N");
            EXPECT_EQ(grid->GetCellValue(RowOf(grid, "Gast"), 3), "Y");

            m_dialogs.AddNext(NewUser("Aushilfe", "aus", false, true, true));
            UserClick(add);
            ASSERT_EQ(grid->GetNumberRows(), 4);
            ClickRow(grid, RowOf(grid, "Aushilfe"));
            UserClick(remove);
            EXPECT_EQ(RowOf(grid, "Aushilfe"), -1);
            ASSERT_EQ(grid->GetNumberRows(), 3);

            UserClick(dialog->FindWindow(wxID_OK));
            EXPECT_FALSE(dialog->IsModal()) << "Ok did not end the properties";
        }));
        Command(ID_PHOTHECA_PROPERTIES);
        ASSERT_EQ(m_dialogs.Left(), 0u);
        EXPECT_EQ(m_dialogs.Shown(), before + 6);
    }
    {
        SCOPED_TRACE("the users read by sqlite3");
        EXPECT_EQ(SqliteQuery(catalog,
                              "select username, perms from user where username <> "
                              "'Administrator' order by username"),
                  "Fotograf|" + std::to_string(PERM_WRITE) + "\nGast|" +
                      std::to_string(PERM_WRITE) + "\n");
        // The passwords are not stored as typed.
        EXPECT_EQ(SqliteQuery(catalog,
                              "select count(*) from user where password like "
                              "'%Schreib%' or password like '%Chef%' or password = ''"),
                  "0\n");
    }
    {
        SCOPED_TRACE("File > Close, then File > Open as the writer");
        frame->Activate();
        Pump();
        Command(wxID_CLOSE);
        ASSERT_TRUE(App().m_docManager->GetDocumentsVector().empty());
        m_dialogs.Add(ChooseFile(wxString::FromUTF8(catalog)));
        m_dialogs.Add(LogIn("Fotograf", kWriterPassword));
        Command(wxID_OPEN);
        ASSERT_EQ(m_dialogs.Left(), 0u);
    }
    ImageSetChildFrame* writer = ActiveSetFrame();
    ASSERT_NE(writer, nullptr);
    ptPhotheca* photheca = writer->GetPhotheca();
    EXPECT_EQ(photheca->GetCurrentUser().Trim(), "Fotograf");
    EXPECT_TRUE(photheca->CurrentUserHasPermission(PERM_WRITE));
    EXPECT_FALSE(photheca->CurrentUserHasPermission(PERM_ADMIN));
    EXPECT_FALSE(photheca->CurrentUserHasPermission(PERM_READ));
    {
        SCOPED_TRACE("the writer's Photheca Properties: Add is greyed and its click does nothing");
        m_dialogs.Add(Later([this](wxDialog* dialog) {
            wxGrid* grid = OpenUsersPage(dialog);
            ASSERT_NE(grid, nullptr);
            const int rows = grid->GetNumberRows();
            const int shown = m_dialogs.Shown();
            ClickGreyed(dialog->FindWindow(ID_USER_ADD));
            EXPECT_EQ(m_dialogs.Shown(), shown) << "the greyed Add opened a dialog";
            EXPECT_EQ(grid->GetNumberRows(), rows);
            // The users page belongs to the Photheca Properties dialog.
            auto* properties = static_cast<PhothecaPropDialog*>(dialog);
            EXPECT_EQ(properties->GetPending().users.GetCount(), static_cast<size_t>(rows));
            UserClick(dialog->FindWindow(wxID_CANCEL));
            EXPECT_FALSE(dialog->IsModal()) << "Cancel did not end the properties";
        }));
        Command(ID_PHOTHECA_PROPERTIES);
        ASSERT_EQ(m_dialogs.Left(), 0u);
    }
    Stop();
    EXPECT_EQ(SqliteQuery(catalog, "select count(*) from user"), "3\n");
}

}  // namespace
}  // namespace journeys
