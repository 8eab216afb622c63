// Journey 8: both Phothecas packed; the SQL one made to require a login
// (user access control on, the Administrator's password set in its
// properties), closed and opened again: a wrong password is refused, the
// right one lets the user in.
#include "admin/photheca_prop_dialog.h"
#include "admin/photheca_properties.h"
#include "app/doc_manager.h"
#include "app/login_dialog.h"
#include "browser/browser_ids.h"
#include "browser/image_set_frame.h"
#include "catalog/image_set.h"
#include "catalog/photheca.h"

#include "journey_fixture.h"
#include "test_helpers.h"

#include <wx/checkbox.h>
#include <wx/grid.h>
#include <wx/textctrl.h>

#include <algorithm>

namespace journeys {
namespace {

// Drives the running program through its menus to pack two catalogs, put a password on the SQL one
// and open that one again. Answers to dialogs are queued in m_dialogs before the command that
// raises them, and an empty queue afterwards shows that the expected dialogs came. The row counts
// taken before packing are compared at the end with what outside tools read from the files, once
// the program has stopped.
const char kPassword[] = "Kennwort-ß1";

// Types `user` and `password` into the login dialog and presses Ok.
DialogScript::Answer LogIn(const std::string& user, const std::string& password) {
    // The strings are captured by value because the answer runs after this function has returned.
    // A failed ASSERT in it leaves only the lambda, so the test goes on to its own checks.
    return Later([user, password](wxDialog* dialog) {
        ASSERT_NE(dynamic_cast<LoginDialog*>(dialog), nullptr) << "the login dialog expected";
        std::vector<wxTextCtrl*> fields = TextControls(dialog);
        ASSERT_EQ(fields.size(), 2u);
        fields[0]->ChangeValue(wxString::FromUTF8(user));
        fields[1]->ChangeValue(wxString::FromUTF8(password));
        Press(dialog, wxID_OK);
    });
}

class PackAndLogin : public JourneyTest {
protected:
    void SetUp() override {
        JourneyTest::SetUp();
        // A skip in SetUp keeps the test body from running, so nothing is packed when the catalogs
        // it needs were not finished.
        if (!Passed("journey4")) GTEST_SKIP() << "builds on the catalogs of journey 4";
    }
};

TEST_F(PackAndLogin, PackedClosedReopenedWithAWrongThenTheRightPassword) {
    const std::string sqlPath = PathOf("studio.phx");
    // Read before the program starts and kept as text, newline included, for the comparison after
    // Stop.
    const std::string before = SqliteQuery(sqlPath, "select count(*) from imageinfo");
    WriteSetting("ShowSplash", 0L);
    ASSERT_TRUE(Start());
    ImageSetChildFrame* xbase = OpenThroughMenu(PathOf("archive.phb"));
    ASSERT_NE(xbase, nullptr);
    const long xbaseCount = xbase->GetImageSet()->GetCount();
    {
        SCOPED_TRACE("Tools > Pack of the XBase Photheca");
        lvtest::LogCapture log;
        // The command carries only an id and no path, so each Photheca is packed right after it is
        // opened.
        Command(ID_PACK_PHOTHECA);
        EXPECT_TRUE(log.Errors().empty()) << log.Text();
        EXPECT_EQ(xbase->GetImageSet()->GetCount(), xbaseCount);
    }
    ImageSetChildFrame* sql = OpenThroughMenu(sqlPath);
    ASSERT_NE(sql, nullptr);
    {
        SCOPED_TRACE("Tools > Pack of the SQL Photheca");
        lvtest::LogCapture log;
        Command(ID_PACK_PHOTHECA);
        EXPECT_TRUE(log.Errors().empty()) << log.Text();
    }
    {
        SCOPED_TRACE("File > Photheca Properties: access control on, a password set");
        m_dialogs.Add(Later([this](wxDialog* dialog) {
            ASSERT_NE(dynamic_cast<PhothecaPropDialog*>(dialog), nullptr);
            auto* required = FindChild<wxCheckBox>(dialog, ID_LOGIN_REQUIRED);
            ASSERT_NE(required, nullptr);
            required->SetValue(true);
            // SetValue sends no event in wxWidgets, so the tick is sent by hand for the dialog's
            // handlers to notice it.
            wxCommandEvent ticked(wxEVT_CHECKBOX, ID_LOGIN_REQUIRED);
            ticked.SetEventObject(required);
            ticked.SetInt(1);
            required->HandleWindowEvent(ticked);
            auto* users = FindChild<wxGrid>(dialog, ID_USER_GRID);
            ASSERT_NE(users, nullptr);
            ASSERT_EQ(users->GetCellValue(0, 0), "Administrator");
            users->SetGridCursor(0, 0);
            // Has to be queued before the password button is pressed below, because that press
            // brings up the second dialog while this one is still open.
            m_dialogs.AddNext(Later([](wxDialog* change) {
                std::vector<wxTextCtrl*> fields = TextControls(change);
                // With three fields, indexes 1 and 2 are filled; with two, 0 and 1. Fewer than two
                // would wrap the unsigned subtraction.
                ASSERT_GE(fields.size(), 2u);
                // New and confirmed password are the last two (the current
                // one, empty so far, comes first when it is asked).
                fields[fields.size() - 2]->SetValue(wxString::FromUTF8(kPassword));
                fields[fields.size() - 1]->SetValue(wxString::FromUTF8(kPassword));
                Press(change, wxID_OK);
            }));
            Press(dialog, ID_USER_PASSWORD);
            Press(dialog, wxID_OK);
        }));
        Command(ID_PHOTHECA_PROPERTIES);
        ASSERT_EQ(m_dialogs.Left(), 0u);
    }
    {
        SCOPED_TRACE("File > Close of the SQL Photheca");
        sql->Activate();
        Pump();
        Command(wxID_CLOSE);
        // The XBase Photheca stays open, hence one document.
        EXPECT_EQ(App().m_docManager->GetDocumentsVector().size(), 1u);
    }
    {
        SCOPED_TRACE("File > Open: a wrong password, then the right one");
        lvtest::LogCapture log;
        m_dialogs.Add(ChooseFile(wxString::FromUTF8(sqlPath)));
        // This is the right password case-folded: K becomes k and ß becomes ss. A comparison that
        // ignores case in that way would accept it, leave the next answer unused and fail the
        // test.
        m_dialogs.Add(LogIn("Administrator", "kennwort-ss1"));
        m_dialogs.Add(LogIn("Administrator", kPassword));
        Command(wxID_OPEN);
        ASSERT_EQ(m_dialogs.Left(), 0u);
        EXPECT_NE(log.Text().find("Invalid username or password!"), std::string::npos)
            << log.Text();
        EXPECT_EQ(App().m_docManager->GetDocumentsVector().size(), 2u);
        ImageSetChildFrame* reopened = ActiveSetFrame();
        ASSERT_NE(reopened, nullptr);
        // Trim drops blanks at the end of the name before it is compared.
        EXPECT_EQ(reopened->GetPhotheca()->GetCurrentUser().Trim(), "Administrator");
    }
    CheckScreenshot("journey8");
    Stop();
    {
        SCOPED_TRACE("the packed catalogs read by sqlite3 and dbfread");
        EXPECT_EQ(SqliteQuery(sqlPath, "pragma integrity_check"), "ok\n");
        EXPECT_EQ(SqliteQuery(sqlPath, "select count(*) from imageinfo"), before);
        // The password is not stored as typed.
        EXPECT_EQ(
            SqliteQuery(sqlPath, "select count(*) from user where password like '%Kennwort%'"),
            "0\n");
        const std::string rows = DbfRows(PathOf("archive_imageinfo.dbf"), {"FILENAME"});
        // One line more than the entries is expected: 50 entries need 51 newlines.
        EXPECT_EQ(std::count(rows.begin(), rows.end(), '\n'), xbaseCount + 1) << rows;
    }
    // EXPECT failures do not end the test, so they are asked for here before the journey counts as
    // passed.
    if (!HasFailure()) MarkPassed("journey8");
}

}  // namespace
}  // namespace journeys
