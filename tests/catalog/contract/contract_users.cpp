// Contract: users, login, passwords and permissions of the storages that have users.
#include "photheca_contract.h"
#include "record_builder.h"

#include <functional>
#include <memory>

namespace lvcontract {
namespace {

// This has to be a macro: GTEST_SKIP() returns from the function it stands in, so inside a helper
// function it would leave the helper and the test would go on. Put it first in the body, before
// anything that needs users.
#define REQUIRE_USERS() \
    if (!Caps().users) GTEST_SKIP() << "storage has no users"

TEST_P(PhothecaContract, NewCatalogHasOnlyTheAdministrator) {
    REQUIRE_USERS();
    ptPhotheca& catalog = Catalog();
    // No login is required in a new catalog, so the Administrator is already the current user,
    // with all permissions and an empty password. The other user tests rely on this to add users
    // without logging in first.
    EXPECT_FALSE(catalog.IsLoginRequired());
    EXPECT_EQ(catalog.GetCurrentUser(), "Administrator");
    EXPECT_EQ(catalog.GetCurrentUserPerms(), PERM_ALL);
    wxArrayString names;
    ASSERT_TRUE(catalog.GetUsers(names));
    EXPECT_EQ(std::vector<wxString>(names.begin(), names.end()),
              std::vector<wxString>{"Administrator"});
    EXPECT_TRUE(catalog.CheckUserPassword("Administrator", ""));
    EXPECT_TRUE(catalog.LoginUser("administrator", ""));
}

TEST_P(PhothecaContract, LoginChecksNameWithoutCaseAndPasswordExactly) {
    REQUIRE_USERS();
    ptPhotheca& catalog = Catalog();
    ASSERT_TRUE(catalog.AddUser("Ann", "Secret "));  // trailing blank removed
    // Ann gets less than PERM_ALL, so the permission check after a login can tell her from the
    // Administrator.
    ASSERT_TRUE(catalog.SetUserPerms("Ann", PERM_READ | PERM_WRITE));
    EXPECT_FALSE(catalog.AddUser("ann", "other")) << "one user per name";
    // Names match without regard to case or trailing blanks, so "ann  " finds Ann. Passwords must
    // match in case and in full: "secret", "Secret2" and an empty one are all refused.
    struct Case {
        const char* name;
        const char* password;
        bool accepted;
    } cases[] = {
        {"Ann", "Secret", true},  {"ANN", "Secret", true},   {"ann  ", "Secret", true},
        {"Ann", "secret", false}, {"Ann", "Secret2", false}, {"Bob", "Secret", false},
        {"Ann", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "/" + c.password);
        EXPECT_EQ(catalog.LoginUser(c.name, c.password), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(catalog.GetCurrentUserPerms(), PERM_READ | PERM_WRITE);
            // A successful login must leave no error code behind, not even one set by the refused
            // AddUser() above.
            EXPECT_EQ(catalog.GetLastError(), PHOTHECA_ERR_NONE);
            // Going back to the Administrator means the next accepted case has to switch users
            // again and cannot pass on the permissions of the last one.
            ASSERT_TRUE(catalog.LoginUser("Administrator", ""));
        } else {
            // An unknown name and a wrong password give the same code and message. The message
            // repeats the name as typed, apart from trailing blanks, so "Bob" appears although
            // there is no such user.
            EXPECT_EQ(catalog.GetLastError(), PHOTHECA_ERR_INVALID_USER);
            EXPECT_EQ(catalog.GetLastErrorText(),
                      wxString::Format("Invalid user '%s'", wxString(c.name).Trim(true)));
        }
    }
}

TEST_P(PhothecaContract, AdministratorKeepsAllPermissionsAndCannotBeRemoved) {
    REQUIRE_USERS();
    ptPhotheca& catalog = Catalog();
    // The call succeeds but has no effect: after asking for 0 the Administrator still has
    // PERM_ALL. A caller cannot conclude from true that the mask was taken over.
    ASSERT_TRUE(catalog.SetUserPerms("administrator", 0));
    int perms = 0;
    ASSERT_TRUE(catalog.GetUserPerms("Administrator", &perms));
    EXPECT_EQ(perms, PERM_ALL);
    EXPECT_FALSE(catalog.RemoveUser("ADMINISTRATOR"));
    EXPECT_EQ(catalog.GetLastError(), PHOTHECA_ERR_PERMISSION);
    EXPECT_NE(catalog.GetLastErrorText(), "");
    wxArrayString names;
    ASSERT_TRUE(catalog.GetUsers(names));
    EXPECT_EQ(names.GetCount(), 1u);

    // An ordinary user can be removed, again with the name in another case, which shows that the
    // refusal above is tied to the Administrator and not to RemoveUser() as such.
    ASSERT_TRUE(catalog.AddUser("Bob", "pw"));
    ASSERT_TRUE(catalog.RemoveUser("bob"));
    EXPECT_FALSE(catalog.GetUserPerms("Bob", &perms));
}

TEST_P(PhothecaContract, PermissionMasksNeedEveryBit) {
    REQUIRE_USERS();
    BecomeUser("Writer", PERM_WRITE);
    ptPhotheca& catalog = Catalog();
    // Writer holds one of the two bits asked for. A test for any common bit would say true here,
    // so the whole mask has to be contained in the user's permissions.
    EXPECT_FALSE(catalog.UserHasPermission("Writer", PERM_ADMIN | PERM_WRITE));
    EXPECT_TRUE(catalog.UserHasPermission("Writer", PERM_WRITE));
    EXPECT_FALSE(catalog.CurrentUserHasPermission(PERM_ADMIN | PERM_WRITE));
    EXPECT_TRUE(catalog.CurrentUserHasPermission(PERM_WRITE));
    // An unknown name has no permissions; unlike in a catalog without users, it is not granted
    // everything.
    EXPECT_FALSE(catalog.UserHasPermission("Nobody", PERM_WRITE));
    wxArrayString names;
    ASSERT_TRUE(catalog.GetUsers(names));
    // The catalog also has its Administrator, but a user without the admin bit gets a list with
    // just their own name.
    EXPECT_EQ(std::vector<wxString>(names.begin(), names.end()), std::vector<wxString>{"Writer"});
}

// Every operation marked (admin) is refused with code 6 for a user without
// PERM_ADMIN and changes nothing; adding one value to a value list needs no bit.
TEST_P(PhothecaContract, AdministrationNeedsTheAdminBit) {
    REQUIRE_USERS();
    ptPhotheca& catalog = Catalog();
    // The field, category and query are looked up or made while the Administrator is still
    // current. The refused calls then have real targets, and a failure cannot be put down to a
    // missing one.
    const long film = catalog.GetCustomFieldId(DefaultCustomFieldName(4));
    const long catId = catalog.AddCategory("Kept", 0);
    SavedQuery saved;
    saved.SetDescription("Kept query");
    ASSERT_TRUE(catalog.SaveQuery(saved));
    BecomeUser("Writer", PERM_WRITE | PERM_READ);

    SavedQuery query;
    query.SetDescription("New query");
    wxArrayString choices;
    choices.Add("x");
    // The operations report failure in different ways, so each lambda reduces its result to a
    // bool: the Add calls that return an id count as successful when it is not -1.
    struct Case {
        const char* what;
        std::function<bool()> run;
    } cases[] = {
        {"AddCustomField", [&] { return catalog.AddCustomField("F", "A1", 0, 0, 0) != -1; }},
        {"UpdateCustomField", [&] { return catalog.UpdateCustomField(film, "F", "A1", 0, 0); }},
        {"DeleteCustomField", [&] { return catalog.DeleteCustomField(film); }},
        {"SetCustomFieldChoices", [&] { return catalog.SetCustomFieldChoices(film, choices); }},
        {"AddCategory", [&] { return catalog.AddCategory("C", 0) != -1; }},
        {"UpdateCategory", [&] { return catalog.UpdateCategory(catId, "D"); }},
        {"DeleteCategory", [&] { return catalog.DeleteCategory(catId); }},
        {"SaveQuery", [&] { return catalog.SaveQuery(query); }},
        {"DeleteQuery", [&] { return catalog.DeleteQuery("Kept query"); }},
        {"SetThumbSize", [&] { return catalog.SetThumbSize(10, 10); }},
        {"SetThumbWidth", [&] { return catalog.SetThumbWidth(10); }},
        {"SetLoginRequired", [&] { return catalog.SetLoginRequired(true); }},
        {"AddUser", [&] { return catalog.AddUser("Eve", "pw"); }},
        {"SetUserPerms", [&] { return catalog.SetUserPerms("Writer", PERM_ALL); }},
        {"RemoveUser", [&] { return catalog.RemoveUser("Writer"); }},
        {"SetUserPassword other", [&] { return catalog.SetUserPassword("Administrator", "x"); }},
        {"CheckUserPassword other", [&] { return catalog.CheckUserPassword("Administrator", ""); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this reset, the permission error of the previous case would satisfy the check
        // for an operation that fails without setting a code.
        catalog.ClearError();
        EXPECT_FALSE(c.run());
        EXPECT_EQ(catalog.GetLastError(), PHOTHECA_ERR_PERMISSION);
        EXPECT_EQ(catalog.GetLastErrorText(), "Permission denied");
    }
    // A refusal must also change nothing, so names, thumbnail width, login flag and queries are
    // compared with their values from before the loop. The width is still the default of 128, not
    // 10.
    EXPECT_EQ(catalog.GetCustomFieldName(film), DefaultCustomFieldName(4));
    EXPECT_EQ(catalog.GetCategoryName(catId), "Kept");
    EXPECT_EQ(catalog.GetThumbWidth(), 128);
    EXPECT_FALSE(catalog.IsLoginRequired());
    EXPECT_NE(std::unique_ptr<SavedQuery>(catalog.LoadQuery("Kept query")), nullptr);
    EXPECT_EQ(std::unique_ptr<SavedQuery>(catalog.LoadQuery("New query")), nullptr);

    EXPECT_TRUE(catalog.AddCustomFieldChoice(film, "Velvia"));
    std::unique_ptr<wxArrayString> list(catalog.GetCustomFieldChoices(film));
    // Index 0 makes the new value the first in the list, so the refused SetCustomFieldChoices()
    // did not leave its "x" in front of it.
    EXPECT_EQ(list->Index("Velvia"), 0);
    // Own password: allowed without the admin bit.
    EXPECT_TRUE(catalog.CheckUserPassword("writer", "secret"));
    // Both password calls were refused for the Administrator's name in the loop above, so it is
    // the target that decides. The new password must work for a login, and the old one must stop
    // working.
    EXPECT_TRUE(catalog.SetUserPassword("Writer", "changed"));
    EXPECT_TRUE(catalog.LoginUser("Writer", "changed"));
    EXPECT_FALSE(catalog.CheckUserPassword("Writer", "secret"));
}

TEST_P(PhothecaContract, WritingAndReadingNeedTheirBits) {
    REQUIRE_USERS();
    ptPhotheca& catalog = Catalog();
    Entry entry;
    // The entry carries data so that the reading checks have something to return or withhold.
    entry.withData = true;
    entry.data = "stored";
    const long id = AddEntry(entry);
    ASSERT_TRUE(catalog.AddUser("Reader", "r"));
    ASSERT_TRUE(catalog.SetUserPerms("Reader", PERM_READ));
    ASSERT_TRUE(catalog.AddUser("Blind", "b"));
    ASSERT_TRUE(catalog.SetUserPerms("Blind", PERM_WRITE));

    ASSERT_TRUE(catalog.LoginUser("Reader", "r"));
    // Read-only follows the current user's write bit here: the same open catalog reports true for
    // Reader and false for Blind.
    EXPECT_TRUE(catalog.IsReadOnly());
    EXPECT_EQ(Drain(catalog.GetImageStream(id, nullptr)), "stored");
    std::unique_ptr<ptImageInfo> record(catalog.GetImageInfo(id));
    ASSERT_NE(record, nullptr);
    // This changes the record in memory, so the UpdateImage() case below has a real difference to
    // write.
    record->SetWidth(1);
    // The cases use the existing entry or a new record built for this catalog, so that the missing
    // write bit is what stops them. WriteConfig() belongs here too: storing a setting needs the
    // write bit but not the admin bit.
    struct Case {
        const char* what;
        std::function<bool()> run;
    } refused[] = {
        {"AddImage",
         [&] {
             std::unique_ptr<ptImageInfo> added =
                 lvtest::RecordBuilder().Name("new.jpg").BuildFor(catalog);
             return catalog.AddImage(added.get(), nullptr, nullptr);
         }},
        {"UpdateImage", [&] { return catalog.UpdateImage(record.get()); }},
        {"DeleteImage", [&] { return catalog.DeleteImage(id, false); }},
        {"RemoveImageData", [&] { return catalog.RemoveImageData(id, 34); }},
        {"WriteConfig", [&] { return catalog.WriteConfig("Key", "v"); }},
        {"SetImagePath", [&] { return catalog.SetImagePath("/tmp"); }},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        catalog.ClearError();
        EXPECT_FALSE(c.run());
        EXPECT_EQ(catalog.GetLastError(), PHOTHECA_ERR_PERMISSION);
    }
    // A count of 1 covers both directions: the refused AddImage() added nothing and the refused
    // DeleteImage() removed nothing.
    EXPECT_EQ(catalog.GetImageCount(), 1);

    ASSERT_TRUE(catalog.LoginUser("Blind", "b"));
    EXPECT_FALSE(catalog.IsReadOnly());
    catalog.ClearError();
    // Blind may write but not read, so the stored data is withheld and "<null>" takes the place of
    // "stored". The error code tells this refusal from an entry without data.
    EXPECT_EQ(Drain(catalog.GetImageStream(id, nullptr)), "<null>");
    EXPECT_EQ(catalog.GetLastError(), PHOTHECA_ERR_PERMISSION);
    EXPECT_TRUE(catalog.WriteConfig("Key", "v")) << catalog.GetLastErrorText();
}

TEST_P(PhothecaContract, RequiredLoginLeavesNobodyLoggedInAfterOpen) {
    REQUIRE_USERS();
    ptPhotheca& catalog = Catalog();
    ASSERT_TRUE(catalog.AddUser("Ann", "pw"));
    ASSERT_TRUE(catalog.SetUserPerms("Ann", PERM_READ | PERM_WRITE));
    EXPECT_FALSE(catalog.SetLoginRequired(true));  // the Administrator has no password yet
    EXPECT_EQ(catalog.GetLastError(), PHOTHECA_ERR_PERMISSION);
    // The order matters: the Administrator needs a password before the login requirement can be
    // switched on, and the same call that was refused above then succeeds.
    ASSERT_TRUE(catalog.SetUserPassword("Administrator", "admin"));
    ASSERT_TRUE(catalog.SetLoginRequired(true));
    Reopen();
    ptPhotheca& reopened = Catalog();
    EXPECT_TRUE(reopened.IsLoginRequired());
    // After the reopen nobody is current: the name is empty and even PERM_READ is missing, in
    // contrast to a new catalog, where the Administrator is logged in from the start.
    EXPECT_EQ(reopened.GetCurrentUser(), "");
    EXPECT_FALSE(reopened.CurrentUserHasPermission(PERM_READ));
    EXPECT_FALSE(reopened.WriteConfig("Key", "v"));
    EXPECT_EQ(reopened.GetLastError(), PHOTHECA_ERR_PERMISSION);
    EXPECT_FALSE(reopened.LoginUser("Ann", "wrong"));
    // A failed attempt must not block the next one, and the setting refused a moment ago can be
    // written once Ann is logged in.
    ASSERT_TRUE(reopened.LoginUser("Ann", "pw"));
    EXPECT_EQ(reopened.GetCurrentUser(), "Ann");
    EXPECT_TRUE(reopened.WriteConfig("Key", "v")) << reopened.GetLastErrorText();
}

TEST_P(PhothecaContract, UsersKeepTheirOwnCopyOfSettings) {
    REQUIRE_USERS();
    ptPhotheca& catalog = Catalog();
    ASSERT_TRUE(catalog.WriteConfig("Columns", "catalog-wide"));
    BecomeUser("Ann", PERM_READ | PERM_WRITE);
    // Ann has not stored a value of her own yet, so the catalog-wide one shows through.
    EXPECT_EQ(catalog.GetConfig("Columns", ""), "catalog-wide");
    ASSERT_TRUE(catalog.WriteConfig("Columns", "ann's"));
    EXPECT_EQ(catalog.GetConfig("Columns", ""), "ann's");
    ASSERT_TRUE(catalog.LoginUser("Administrator", ""));
    // Ann's write went to her own copy: the Administrator still reads "catalog-wide", not "ann's".
    EXPECT_EQ(catalog.GetConfig("Columns", ""), "catalog-wide");
}

}  // namespace
}  // namespace lvcontract
