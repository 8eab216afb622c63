// Users, login, permissions, the login requirement, the image folder and the
// settings rows of the SQL Photheca.
#include "catalog/vocabulary.h"
#include "sqlstore/password_hash.h"
#include "sqlstore/sql_photheca.h"

#include "test_env.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

// Each test gets its own catalog file in a temporary folder, and its state is that file plus the
// session inside catalog. The session starts with administration rights, and every LoginUser that
// succeeds changes whose rights the following calls are judged by. Tests that act as a plain user
// therefore log in as Administrator again before they administer anything. Stored rows are read
// with plain SQL on the catalog's own connection, which no permission check stands in front of.
class SqlUsers : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so no test has to cope with a catalog
    // that was not created.
    void SetUp() override { ASSERT_TRUE(catalog.Create(path)) << catalog.GetLastErrorText(); }
    // The stored password column of a user, read behind the catalog's back.
    std::string StoredPassword(const wxString& name) {
        SqlRowList rows;
        EXPECT_EQ(SQLRC_OK, catalog.Database().Exec("select password from user where username = ?",
                                                    {name}, &rows));
        return rows.size() == 1 ? rows[0].GetUtf8("password") : "<missing>";
    }
    // The session must hold the admin bit when this is called. The asserts need a void function
    // and leave only this helper, so after a failure the calling test still runs on.
    void AddUser(const wxString& name, const wxString& password, int perms) {
        ASSERT_TRUE(catalog.AddUser(name, password)) << catalog.GetLastErrorText();
        ASSERT_TRUE(catalog.SetUserPerms(name, perms)) << catalog.GetLastErrorText();
    }
    // The order is by bytes, so capitals come before small letters: USER_View.Size is listed ahead
    // of USER_bobView.Size.
    std::vector<wxString> ConfigKeys() {
        SqlRowList rows;
        catalog.Database().Exec(
            "select configkey from config where configkey like 'USER%' "
            "order by configkey",
            {}, &rows);
        std::vector<wxString> keys;
        for (const SqlRowMap& row : rows) keys.push_back(row.Get("configkey"));
        return keys;
    }

    // The order of these members matters: path is built from dir, and catalog, declared last, is
    // destroyed first, so the file is closed before its folder goes.
    lvtest::ScopedTempDir dir;
    std::string path = dir.File("users.phx");
    sqlitePhotheca catalog;
};

TEST_F(SqlUsers, PasswordsAreStoredOnlyAsHashes) {
    AddUser("ann", "Tr0ub4dor", PERM_READ);
    std::string stored = StoredPassword("ann");
    EXPECT_TRUE(sqlpw::IsHash(stored));
    EXPECT_EQ(std::string::npos, stored.find("Tr0ub4dor"));
    ASSERT_TRUE(catalog.SetUserPassword("ann", "n3w"));
    // Compared with the text saved before the change, so a password change that left the row alone
    // would show here.
    EXPECT_NE(stored, StoredPassword("ann"));
    EXPECT_TRUE(sqlpw::IsHash(StoredPassword("ann")));
    EXPECT_TRUE(catalog.CheckUserPassword("ann", "n3w"));
    EXPECT_FALSE(catalog.CheckUserPassword("ann", "Tr0ub4dor"));
}

TEST_F(SqlUsers, LoginWithRightWrongAndOldStylePasswords) {
    AddUser("bob", "pw", PERM_READ | PERM_WRITE);
    // An older catalog kept the password itself.
    ASSERT_EQ(SQLRC_OK, catalog.Database().Exec("update user set password = 'letmein' where "
                                                "username = 'bob'"));
    struct Case {
        const char* name;
        const char* password;
        bool ok;
    };
    // The order of the rows is part of the test. The first must fail while the column still holds
    // clear text, the second logs in and turns it into a hash, and all later rows are then checked
    // against that hash.
    const Case cases[] = {
        {"bob", "LETMEIN", false},  // clear text too compares exactly
        {"bob", "letmein", true},   // accepted once as clear text, then hashed
        {"BOB", "letmein", true},   // the name without regard to case
        {"bob ", "letmein", true},  // nor trailing white space
        {"bob", "letmein2", false},   {"bob", "", false},
        {"nobody", "letmein", false}, {"", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " / " + c.password);
        // Puts the session back to a known user before each row. Without it, a refused login after
        // an accepted one would find bob as the current user and the check for Administrator below
        // would fail.
        catalog.LoginUser("Administrator", "");
        EXPECT_EQ(c.ok, catalog.LoginUser(c.name, c.password));
        if (c.ok) {
            // The session keeps the name as it was typed, not as it is stored: after a login as
            // "BOB" the current user is "BOB".
            EXPECT_EQ(c.name, catalog.GetCurrentUser());
            EXPECT_EQ(PERM_READ | PERM_WRITE, catalog.GetCurrentUserPerms());
            EXPECT_EQ(PHOTHECA_ERR_NONE, catalog.GetLastError());
        } else {
            EXPECT_EQ(PHOTHECA_ERR_INVALID_USER, catalog.GetLastError());
            EXPECT_EQ("Administrator", catalog.GetCurrentUser());  // a failed login changes nothing
        }
        // Reads as "an accepted login implies a hash". The first row is refused before anything
        // was hashed, so it may leave clear text behind.
        EXPECT_TRUE(sqlpw::IsHash(StoredPassword("bob")) || !c.ok);
    }
    EXPECT_TRUE(sqlpw::IsHash(StoredPassword("bob")));
    // The hash replaced the clear text: a text equal to the hash is no password.
    EXPECT_FALSE(catalog.LoginUser("bob", wxString::FromUTF8(StoredPassword("bob"))));
}

TEST_F(SqlUsers, UserNamesAreUniqueWithoutRegardToCaseAndSafeWithQuotes) {
    // Both the name and the password carry a quote, which would end a string literal if either
    // were pasted into a statement instead of bound.
    AddUser("O'Brien", "x'; --", PERM_READ);
    EXPECT_FALSE(catalog.AddUser("o'brien", "other"));
    EXPECT_EQ(PHOTHECA_ERR_INVALID_USER, catalog.GetLastError());
    EXPECT_FALSE(catalog.AddUser("ADMINISTRATOR", "other"));
    ASSERT_TRUE(catalog.LoginUser("O'Brien", "x'; --"));
    EXPECT_EQ(PERM_READ, catalog.GetCurrentUserPerms());
    // The session is still O'Brien's, with read permission only; listing all users and removing
    // one both need the admin bit.
    ASSERT_TRUE(catalog.LoginUser("Administrator", ""));
    wxArrayString names;
    ASSERT_TRUE(catalog.GetUsers(names));
    EXPECT_EQ((std::vector<wxString>{"Administrator", "O'Brien"}),
              std::vector<wxString>(names.begin(), names.end()));
    ASSERT_TRUE(catalog.RemoveUser("O'Brien")) << catalog.GetLastErrorText();
    EXPECT_FALSE(catalog.RemoveUser("O'Brien"));
    EXPECT_EQ(PHOTHECA_ERR_INVALID_USER, catalog.GetLastError());
    // Refused even to the Administrator itself, and with the permission error, where an unknown
    // name gives the invalid user error.
    EXPECT_FALSE(catalog.RemoveUser("Administrator"));
    EXPECT_EQ(PHOTHECA_ERR_PERMISSION, catalog.GetLastError());
}

TEST_F(SqlUsers, PermissionsRequireEveryBitAskedFor) {
    AddUser("writer", "w", PERM_WRITE);
    AddUser("reader", "r", PERM_READ | PERM_WRITE);
    struct Case {
        const char* user;
        int mask;
        bool has;
    };
    // The rows with one bit held and one missing tell "every bit" from "some bit": writer holds
    // PERM_WRITE but not PERM_ADMIN, so the pair is refused. A mask of 0 asks for nothing and is
    // granted to a user that exists, but not to an unknown name.
    const Case cases[] = {
        {"writer", PERM_WRITE, true},
        {"writer", PERM_WRITE | PERM_ADMIN, false},
        {"writer", PERM_READ, false},
        {"writer", 0, true},
        {"reader", PERM_READ | PERM_WRITE, true},
        {"reader", PERM_READ | PERM_WRITE | PERM_ADMIN, false},
        {"Administrator", PERM_ALL, true},
        {"nobody", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.user) + " " + std::to_string(c.mask));
        EXPECT_EQ(c.has, catalog.UserHasPermission(c.user, c.mask));
    }
    // The Administrator keeps every bit whatever is asked.
    ASSERT_TRUE(catalog.SetUserPerms("administrator", PERM_READ));
    // Starts at 0 so that a call which returned true without filling it in would fail the
    // comparison. SetUserPerms above reports success although the bits stay as they were.
    int perms = 0;
    ASSERT_TRUE(catalog.GetUserPerms("Administrator", &perms));
    EXPECT_EQ(PERM_ALL, perms);
}

TEST_F(SqlUsers, AdministrationIsRefusedWithoutTheAdminBit) {
    AddUser("editor", "e", PERM_READ | PERM_WRITE);
    ASSERT_TRUE(catalog.LoginUser("editor", "e"));
    // The calls are wrapped in functions so that none runs while the table is built; each runs in
    // the loop, where its result and the error it left are checked together.
    const std::vector<std::pair<const char*, std::function<bool()>>> cases = {
        {"SetLoginRequired", [&] { return catalog.SetLoginRequired(false); }},
        {"SetUserPerms", [&] { return catalog.SetUserPerms("editor", PERM_ALL); }},
        {"AddUser", [&] { return catalog.AddUser("mallory", "m"); }},
        {"RemoveUser", [&] { return catalog.RemoveUser("Administrator"); }},
        {"SetUserPassword other", [&] { return catalog.SetUserPassword("Administrator", "x"); }},
        {"CheckUserPassword other", [&] { return catalog.CheckUserPassword("Administrator", ""); }},
        {"SetThumbSize", [&] { return catalog.SetThumbSize(10, 10); }},
        {"SetImagePath", [&] { return catalog.SetImagePath(wxString::FromUTF8(dir.Path())); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        EXPECT_FALSE(c.second());
        EXPECT_EQ(PHOTHECA_ERR_PERMISSION, catalog.GetLastError());
    }
    // Nothing changed, and the user may manage its own password.
    EXPECT_EQ(PERM_READ | PERM_WRITE, catalog.GetCurrentUserPerms());
    // This is the size a new catalog starts with, so the refused SetThumbSize(10, 10) left no
    // trace.
    EXPECT_EQ(wxSize(128, 128), catalog.GetThumbDimensions());
    EXPECT_TRUE(catalog.SetUserPassword("EDITOR", "e2"));
    EXPECT_TRUE(catalog.CheckUserPassword("editor", "e2"));
    wxArrayString names;
    ASSERT_TRUE(catalog.GetUsers(names));
    // Without the admin bit GetUsers still succeeds, but lists just the current user;
    // Administrator is left out.
    EXPECT_EQ((std::vector<wxString>{"editor"}), std::vector<wxString>(names.begin(), names.end()));
}

TEST_F(SqlUsers, ALoginCanOnlyBeRequiredOnceTheAdministratorHasAPassword) {
    EXPECT_FALSE(catalog.IsLoginRequired());
    // A new catalog's Administrator has an empty password, and the requirement is refused with the
    // permission error even though this session has admin rights.
    EXPECT_FALSE(catalog.SetLoginRequired(true));
    EXPECT_EQ(PHOTHECA_ERR_PERMISSION, catalog.GetLastError());
    EXPECT_FALSE(catalog.IsLoginRequired());
    ASSERT_TRUE(catalog.SetUserPassword("Administrator", "root pw"));
    ASSERT_TRUE(catalog.SetLoginRequired(true)) << catalog.GetLastErrorText();
    // Closed so that the next object has to learn of the requirement from the file.
    catalog.Close();

    sqlitePhotheca reopened;
    ASSERT_TRUE(reopened.Open(path));
    EXPECT_TRUE(reopened.IsLoginRequired());
    // Until someone logs in, a catalog that requires a login grants no bits at all, and so counts
    // as read-only.
    EXPECT_EQ(0, reopened.GetCurrentUserPerms());
    EXPECT_TRUE(reopened.IsReadOnly());
    EXPECT_FALSE(reopened.LoginUser("Administrator", ""));
    ASSERT_TRUE(reopened.LoginUser("administrator", "root pw"));
    EXPECT_EQ(PERM_ALL, reopened.GetCurrentUserPerms());
    EXPECT_TRUE(reopened.SetLoginRequired(false));

    // An initial password given before Create.
    sqlitePhotheca other;
    // Has to come before Create, which makes the Administrator's row. With a password there from
    // the start, the requirement can be switched on at once.
    other.SetInitialAdministratorPassword("initial");
    ASSERT_TRUE(other.Create(dir.File("other.phx")));
    EXPECT_TRUE(other.CheckUserPassword("Administrator", "initial"));
    EXPECT_TRUE(other.SetLoginRequired(true));
}

TEST_F(SqlUsers, RemovingAUserTakesOnlyItsOwnSettings) {
    // Written by the Administrator, whose settings go to the row without a user name. The other
    // users read that row until they have one of their own.
    ASSERT_TRUE(catalog.WriteConfig("View.Size", "shared"));
    AddUser("bob", "b", PERM_READ | PERM_WRITE);
    // The name begins with "bob" on purpose. Keys are USER_, the user name and the setting run
    // together, so deleting all that starts with USER_bob would also take USER_bobbyView.Size.
    AddUser("bobby", "b", PERM_READ | PERM_WRITE);
    for (const char* user : {"bob", "bobby"}) {
        ASSERT_TRUE(catalog.LoginUser(user, "b"));
        EXPECT_EQ("shared", catalog.GetConfig("View.Size", "")) << user;
        ASSERT_TRUE(catalog.WriteConfig("View.Size", user));
        EXPECT_EQ(user, catalog.GetConfig("View.Size", ""));
    }
    ASSERT_TRUE(catalog.LoginUser("Administrator", ""));
    // The users' own values went to rows of their own and did not overwrite the shared one.
    EXPECT_EQ("shared", catalog.GetConfig("View.Size", ""));
    EXPECT_EQ((std::vector<wxString>{"USER_View.Size", "USER_bobView.Size", "USER_bobbyView.Size"}),
              ConfigKeys());
    ASSERT_TRUE(catalog.RemoveUser("bob"));
    EXPECT_EQ((std::vector<wxString>{"USER_View.Size", "USER_bobbyView.Size"}), ConfigKeys());
    ASSERT_TRUE(catalog.LoginUser("bobby", "b"));
    EXPECT_EQ("bobby", catalog.GetConfig("View.Size", ""));
}

TEST_F(SqlUsers, SettingsNeedWritePermissionAndNeverReachTheCatalogsOwn) {
    AddUser("reader", "r", PERM_READ);
    ASSERT_TRUE(catalog.LoginUser("reader", "r"));
    EXPECT_FALSE(catalog.WriteConfig("Key", "v"));
    EXPECT_EQ(PHOTHECA_ERR_PERMISSION, catalog.GetLastError());
    // The refused write stored nothing, so the caller's default comes back.
    EXPECT_EQ("default", catalog.GetConfig("Key", "default"));
    ASSERT_TRUE(catalog.LoginUser("Administrator", ""));
    // A user key named like a catalog setting stays a user key.
    ASSERT_TRUE(catalog.WriteConfig("SYS_Version", "99"));
    catalog.Close();
    ASSERT_TRUE(catalog.Open(path)) << catalog.GetLastErrorText();
    // The key was stored behind the USER_ prefix, as USER_SYS_Version, so the catalog's own
    // version row still says 3 when the file is opened again.
    EXPECT_EQ(3, catalog.GetFormatVersion());
    EXPECT_EQ("99", catalog.GetConfig("SYS_Version", ""));
    // The other direction: the catalog's own settings cannot be seen through the user settings
    // either.
    EXPECT_FALSE(catalog.HasConfig("Version"));
}

TEST_F(SqlUsers, TheImageFolderMustBeAnExistingAbsoluteFolder) {
    const wxString folder = wxString::FromUTF8(dir.Path());
    struct Case {
        wxString path;
        bool accepted;
    };
    // Only the first row names a folder that is both absolute and present. "$HOME" is taken as
    // plain text and so is not absolute, and the empty path is accepted because it means that no
    // folder is set.
    const Case cases[] = {
        {folder, true}, {"relative/images", false}, {folder + "/missing", false}, {"$HOME", false},
        {"", true},  // no folder
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(c.accepted, catalog.SetImagePath(c.path));
        if (c.accepted) {
            EXPECT_EQ(c.path, catalog.GetImagePath());
        }
    }
    // A stored folder that does not qualify is no folder; nothing is expanded.
    ASSERT_EQ(SQLRC_OK, catalog.Database().Exec(
                            "update config set value = '$HOME' where configkey = 'SYS_ImagePath'"));
    EXPECT_EQ("", catalog.GetImagePath());
}

}  // namespace
