// Contract: lifecycle, error state, lock counter, capabilities, settings and
// thumbnail size of every storage.
#include "photheca_contract.h"

#include <wx/filename.h>

namespace lvcontract {
namespace {

// The object comes straight from the factory with no catalog created or opened, so these checks
// cover the state a new object starts with. NewCatalog() gets nullptr here and the stop word
// filter is null to match; the create test expects the fixture's StopWords() instead.
TEST_P(PhothecaContract, NewObjectHasNoErrorAndCountsLocks) {
    std::unique_ptr<ptPhotheca> catalog(Factory().NewCatalog(nullptr));
    EXPECT_EQ(catalog->GetLastError(), PHOTHECA_ERR_NONE);
    EXPECT_EQ(catalog->GetLastErrorText(), "");
    EXPECT_EQ(catalog->GetStopWordFilter(), nullptr);

    // Invariant 2: the counter nests and never goes below 0.
    catalog->Lock(false);
    // Lock(false) at zero must leave the counter at 0. If it went to -1, the two locks below would
    // only reach 1, the first Unlock() would bring it to 0, and the IsLocked() check after it
    // would fail.
    EXPECT_FALSE(catalog->IsLocked());
    catalog->Lock(true);
    catalog->Lock(true);
    // The counter goes 0, 1, 2 and back to 1 here, so one Unlock() does not release a lock taken
    // twice.
    catalog->Unlock();
    EXPECT_TRUE(catalog->IsLocked());
    catalog->Unlock();
    EXPECT_FALSE(catalog->IsLocked());
    // The counter stays at 1 from here on, so the error calls below and the destruction of the
    // object run while it is locked.
    catalog->Lock(true);
    EXPECT_TRUE(catalog->IsLocked());

    catalog->SetError(PHOTHECA_ERR_IO, "broken");
    EXPECT_EQ(catalog->GetLastError(), PHOTHECA_ERR_IO);
    // ClearError() has to reset both halves of the error state: a text of "broken" left beside a
    // cleared code would fail the last check.
    catalog->ClearError();
    EXPECT_EQ(catalog->GetLastError(), PHOTHECA_ERR_NONE);
    EXPECT_EQ(catalog->GetLastErrorText(), "");
}

TEST_P(PhothecaContract, CreateGivesDefaultEntryDefaultFieldsAndThumbnailSize) {
    ptPhotheca& catalog = Catalog();
    EXPECT_EQ(catalog.GetFileName(), wxString(Path()));
    EXPECT_EQ(catalog.GetImageCount(), 0);
    EXPECT_TRUE(Ids(catalog.GetAllImages()).empty());
    EXPECT_FALSE(catalog.IsReadOnly());
    EXPECT_EQ(catalog.GetStopWordFilter(), StopWords());

    // The default entry can be fetched under id 0 although the count is 0 and the id list is
    // empty, so it is not one of the counted images. Both getters return a record the caller has
    // to delete, hence the unique_ptr.
    std::unique_ptr<ptImageInfo> defaults(catalog.GetDefaultImageInfo());
    ASSERT_NE(defaults, nullptr) << catalog.GetLastErrorText();
    EXPECT_EQ(defaults->GetImageId(), 0);
    std::unique_ptr<ptImageInfo> byId(catalog.GetImageInfo(0));
    ASSERT_NE(byId, nullptr);
    EXPECT_EQ(byId->GetImageId(), 0);

    std::unique_ptr<CustomFieldDefArray> fields(catalog.GetCustomFields());
    ASSERT_NE(fields, nullptr);
    // The literal 7 is checked apart from DEFAULT_CUSTOM_FIELD_COUNT, so a default field added to
    // both the table and the catalogs still fails here. ASSERT is needed because the loop indexes
    // the array up to that constant.
    ASSERT_EQ(fields->GetCount(), 7u);
    // Fields come back in the order of the default table: row 0 has order 0, row 1 has order 1,
    // and so on. Reordering the table therefore changes what a new catalog has to return.
    for (int row = 0; row < DEFAULT_CUSTOM_FIELD_COUNT; ++row) {
        SCOPED_TRACE(row);
        const CustomFieldDef& field = fields->Item(row);
        EXPECT_EQ(field.GetId(), DefaultCustomFields[row].id);
        EXPECT_EQ(field.GetDescription(), DefaultCustomFieldName(row));
        EXPECT_EQ(field.GetRType(), DefaultCustomFieldRType(row));
        EXPECT_EQ(field.GetType(), DefaultCustomFields[row].type);
        EXPECT_EQ(field.GetOrder(), row);
    }
    std::unique_ptr<CategoryDefArray> categories(catalog.GetCategories());
    ASSERT_NE(categories, nullptr);
    EXPECT_EQ(categories->GetCount(), 0u);
    EXPECT_TRUE(catalog.GetQueryNames().IsEmpty());

    // Both values start at 0, so a call that returns true without filling them in fails the checks
    // below.
    int width = 0, height = 0;
    EXPECT_TRUE(catalog.GetThumbSize(width, height));
    EXPECT_EQ(width, 128);
    EXPECT_EQ(height, 128);
    EXPECT_EQ(catalog.GetThumbDimensions(), wxSize(128, 128));
}

TEST_P(PhothecaContract, OpenOfAMissingFileFailsNamingTheFile) {
    std::unique_ptr<ptPhotheca> catalog(Factory().NewCatalog(nullptr));
    // The folder "nowhere" is not created by this test, and CatalogPath() turns the base name into
    // the path this storage would use.
    const std::string missing = Factory().CatalogPath(Folder().Path() + "/nowhere");
    EXPECT_FALSE(catalog->Open(missing));
    EXPECT_EQ(catalog->GetLastError(), Caps().openMissingError);
    EXPECT_NE(catalog->GetLastErrorText(), "");
    // The wording is fixed just for storages whose expected code is PHOTHECA_ERR_FILE_OPEN. The
    // others may phrase the message freely, as long as it is not empty.
    if (Caps().openMissingError == PHOTHECA_ERR_FILE_OPEN) {
        EXPECT_TRUE(catalog->GetLastErrorText().StartsWith("Unable to open "))
            << catalog->GetLastErrorText();
    }
    // The name stays set after the failed open, so a caller can still tell which file was meant.
    EXPECT_EQ(catalog->GetFileName(), wxString(missing));
}

TEST_P(PhothecaContract, ReopenKeepsEntriesDefinitionsAndSettings) {
    ptPhotheca& first = Catalog();
    // The returned id links the later steps: the entry's value and the query condition both refer
    // to the field by it. -1 means failure, so the test stops before using such an id.
    const long fieldId = first.AddCustomField("Mood", "A20", CUSTOM_FIELD_STRING, 9, 0);
    ASSERT_NE(fieldId, -1) << first.GetLastErrorText();
    const long catId = first.AddCategory("Holidays", 0);
    ASSERT_NE(catId, -1) << first.GetLastErrorText();
    Entry entry;
    entry.values = {{fieldId, "calm"}};
    entry.categories = {catId};
    const long id = AddEntry(entry);
    SavedQuery query;
    query.SetDescription("Calm ones");
    query.Add(QueryCondition(QUERY_AND, QUERY_KIND_CUSTOM, QUERY_OP_EQUAL, fieldId, "calm"));
    ASSERT_TRUE(first.SaveQuery(query)) << first.GetLastErrorText();
    ASSERT_TRUE(first.WriteConfig("ViewMode", "2")) << first.GetLastErrorText();
    ASSERT_TRUE(first.SetThumbSize(100, 50)) << first.GetLastErrorText();
    EXPECT_TRUE(first.Close());
    EXPECT_TRUE(first.Close());  // harmless twice

    Reopen();
    // The catalog is fetched again after Reopen() and the earlier reference is not used any more.
    // Everything below has to come from what was stored.
    ptPhotheca& catalog = Catalog();
    EXPECT_EQ(catalog.GetImageCount(), 1);
    std::unique_ptr<ptImageInfo> record(catalog.GetImageInfo(id));
    ASSERT_NE(record, nullptr) << catalog.GetLastErrorText();
    wxString value;
    EXPECT_TRUE(record->GetCustomValue(fieldId, value));
    EXPECT_EQ(value, "calm");
    EXPECT_TRUE(record->IsInCategory(catId));
    EXPECT_EQ(catalog.GetCustomFieldName(fieldId), "Mood");
    EXPECT_EQ(catalog.GetCategoryName(catId), "Holidays");
    std::unique_ptr<SavedQuery> loaded(catalog.LoadQuery("Calm ones"));
    ASSERT_NE(loaded, nullptr);
    // The queries are compared through their Format() text, which covers the condition and its
    // field id without comparing the objects member by member.
    EXPECT_EQ(loaded->Format(), query.Format());
    EXPECT_EQ(catalog.GetConfig("ViewMode", ""), "2");
    EXPECT_EQ(catalog.GetThumbWidth(), 100);
    EXPECT_EQ(catalog.GetThumbHeight(), 50);
}

TEST_P(PhothecaContract, CapabilitiesAreTheStoragesOwn) {
    ptPhotheca& catalog = Catalog();
    const StorageCaps caps = Caps();
    // These four answers differ between storages and are compared with the caps the factory
    // declares. The expectations after them are the same for every storage, so a new storage has
    // to meet them without a flag of its own.
    EXPECT_EQ(catalog.SupportsUsers(), caps.users);
    EXPECT_EQ(catalog.SupportsImagePath(), caps.imageFolder);
    EXPECT_EQ(catalog.IsMultiUser(), caps.multiUser);
    EXPECT_EQ(catalog.CanRebuildIndexes(), caps.rebuildIndexes);
    EXPECT_TRUE(catalog.CanPack());
    EXPECT_TRUE(catalog.CanRepair());
    EXPECT_TRUE(catalog.Repair());
    EXPECT_TRUE(catalog.RebuildIndexes());
    EXPECT_EQ(catalog.GetNamedImageSet("anything"), nullptr);
    const long id = AddEntry("a.jpg");
    // The entry was just added and not deleted, so undeleting it has to report false.
    EXPECT_FALSE(catalog.UndeleteImage(id));
}

TEST_P(PhothecaContract, CatalogWithoutUsersGrantsEverythingAndRefusesUserChanges) {
    // GTEST_SKIP() returns from the test body, so nothing below runs for a storage with users,
    // where most of these expectations would be reversed.
    if (Caps().users) GTEST_SKIP() << "storage has users; see the user tests";
    ptPhotheca& catalog = Catalog();
    EXPECT_EQ(catalog.GetCurrentUserPerms(), PERM_ALL);
    EXPECT_EQ(catalog.GetCurrentUser(), "");
    EXPECT_FALSE(catalog.IsLoginRequired());
    for (int mask : {PERM_ADMIN, PERM_WRITE, PERM_READ, PERM_ALL}) {
        EXPECT_TRUE(catalog.CurrentUserHasPermission(mask)) << mask;
        EXPECT_TRUE(catalog.UserHasPermission("anyone", mask)) << mask;
    }
    int perms = 0;
    // The call reports false because there is no such user, yet it still fills in PERM_ALL.
    // Starting from 0 proves the write, so a caller that ignores the result gets full rights, in
    // line with UserHasPermission() above.
    EXPECT_FALSE(catalog.GetUserPerms("anyone", &perms));
    EXPECT_EQ(perms, PERM_ALL);
    wxArrayString names;
    EXPECT_FALSE(catalog.AddUser("anyone", "pw"));
    EXPECT_FALSE(catalog.RemoveUser("anyone"));
    EXPECT_FALSE(catalog.SetUserPerms("anyone", PERM_READ));
    EXPECT_FALSE(catalog.SetLoginRequired(true));
    EXPECT_FALSE(catalog.LoginUser("anyone", "pw"));
    EXPECT_FALSE(catalog.GetUsers(names));
    EXPECT_FALSE(catalog.CheckUserPassword("anyone", "pw"));
    EXPECT_FALSE(catalog.SetUserPassword("anyone", "pw"));
    // A storage with an image folder is left out, since these two expectations describe one that
    // cannot keep a path.
    if (!Caps().imageFolder) {
        EXPECT_FALSE(catalog.SetImagePath(Folder().Path()));
        EXPECT_EQ(catalog.GetImagePath(), "");
    }
}

TEST_P(PhothecaContract, SettingsRoundTripApartFromTheStoragesOwn) {
    ptPhotheca& catalog = Catalog();
    EXPECT_FALSE(catalog.HasConfig("Columns"));
    EXPECT_EQ(catalog.GetConfig("Columns", "dflt"), "dflt");
    EXPECT_EQ(catalog.GetConfigLong("Columns", 42), 42);

    ASSERT_TRUE(catalog.WriteConfig("Columns", "12abc"));
    EXPECT_TRUE(catalog.HasConfig("Columns"));
    // The number is read from the leading digits, so "12abc" gives 12 and the default of 42 is not
    // used.
    EXPECT_EQ(catalog.GetConfigLong("Columns", 42), 12);
    wxString value;
    EXPECT_TRUE(catalog.ReadConfigEntry("Columns", value, "x"));
    EXPECT_EQ(value, "12abc");
    ASSERT_TRUE(catalog.WriteConfig("Columns", "abc"));
    // The default stands in for a missing key, not for a text without a number: "abc" gives 0, not
    // 42.
    EXPECT_EQ(catalog.GetConfigLong("Columns", 42), 0);
    ASSERT_TRUE(catalog.WriteConfigLong("Rows", -7));
    EXPECT_EQ(catalog.GetConfig("Rows", ""), "-7");
    EXPECT_EQ(catalog.GetConfigLong("Rows", 0), -7);

    // Invariant 3: a key named like one of the storage's own settings is a different
    // setting.
    ASSERT_TRUE(catalog.SetThumbSize(100, 50));
    // The width of 100 just stored must not show up as a setting under the same name.
    EXPECT_FALSE(catalog.HasConfig("ThumbWidth"));
    ASSERT_TRUE(catalog.WriteConfig("ThumbWidth", "7"));
    EXPECT_EQ(catalog.GetThumbWidth(), 100);
    // Reopening shows that the two values are also stored apart: the storage's own width is still
    // 100 and the caller's "ThumbWidth" is still "7".
    Reopen();
    EXPECT_EQ(Catalog().GetThumbWidth(), 100);
    EXPECT_EQ(Catalog().GetConfig("ThumbWidth", ""), "7");
}

// A settings key is a name inside the catalog settings' own group: one that could
// reach another group (the XBase settings file's "Encoding") or come back as another
// key is refused by every operation.
TEST_P(PhothecaContract, SettingsKeysCannotLeaveTheirGroup) {
    ptPhotheca& catalog = Catalog();
    // The accented name is a witness for the last check: if one of the "ISO-8859-1" writes below
    // reached the file's encoding, the name could read back differently.
    const long id = AddEntry(wxString::FromUTF8("caf\xc3\xa9.jpg"));
    // The NUL key is built with an explicit length of 7. Without it the string would end at "Nul",
    // an ordinary name that must be accepted.
    const wxString bad[] = {"../Encoding",
                            "..",
                            "a/../b",
                            "a//b",
                            "/",
                            "./x",
                            "Key\nEncoding",
                            "Key\rX",
                            "Tab\tKey",
                            wxString("Nul\0Key", 7),
                            ""};
    for (const wxString& key : bad) {
        SCOPED_TRACE(std::string(key.utf8_str()));
        EXPECT_FALSE(catalog.WriteConfig(key, "ISO-8859-1"));
        EXPECT_EQ(catalog.GetLastError(), PHOTHECA_ERR_DATABASE);
        EXPECT_NE(catalog.GetLastErrorText().Find("Invalid setting name"), wxNOT_FOUND);
        EXPECT_FALSE(catalog.HasConfig(key));
        EXPECT_EQ(catalog.GetConfig(key, "dflt"), "dflt");
        // The value starts as "x" to show that a refused read still hands back the default, just
        // as GetConfig() does.
        wxString value = "x";
        EXPECT_FALSE(catalog.ReadConfigEntry(key, value, "dflt"));
        EXPECT_EQ(value, "dflt");
    }
    // Dots and blanks inside a name are fine, and so is a path of names inside the
    // group; a value keeps its line breaks.
    ASSERT_TRUE(catalog.WriteConfig("View.Mode 2", "a\nb")) << catalog.GetLastErrorText();
    ASSERT_TRUE(catalog.WriteConfig("/Frame/Width", "640")) << catalog.GetLastErrorText();
    Reopen();
    EXPECT_EQ(Catalog().GetConfig("View.Mode 2", ""), "a\nb");
    EXPECT_EQ(Catalog().GetConfig("/Frame/Width", ""), "640");
    // If the line break in "a\nb" were stored as it is, the rest of the value could be read back
    // as a line of its own and appear as a key "b".
    EXPECT_FALSE(Catalog().HasConfig("b"));
    std::unique_ptr<ptImageInfo> entry(Catalog().GetImageInfo(id));
    ASSERT_NE(entry, nullptr);
    // Trim() drops trailing blanks, so a storage that pads file names to a fixed width passes too.
    EXPECT_EQ(wxString(entry->GetFilename()).Trim(), wxString::FromUTF8("caf\xc3\xa9.jpg"));
}

TEST_P(PhothecaContract, ThumbnailSizeSettersKeepAndStore) {
    ptPhotheca& catalog = Catalog();
    ASSERT_TRUE(catalog.SetThumbSize(100, 50));
    EXPECT_EQ(catalog.GetThumbDimensions(), wxSize(100, 50));
    // Each setter must leave the other dimension alone: 100 x 50 becomes 64 x 50, then 64 x 32.
    // The sizes are read after a reopen, so a setter that only changes memory fails.
    ASSERT_TRUE(catalog.SetThumbWidth(64));
    ASSERT_TRUE(catalog.SetThumbHeight(32));
    Reopen();
    EXPECT_EQ(Catalog().GetThumbWidth(), 64);
    EXPECT_EQ(Catalog().GetThumbHeight(), 32);
}

TEST_P(PhothecaContract, NestedTransactionsKeepTheirChanges) {
    ptPhotheca& catalog = Catalog();
    catalog.CommitTransaction();  // without a begin: nothing happens
    // The depth goes to 2, a.jpg is added, the first commit brings it to 1, b.jpg is added and the
    // second commit brings it to 0. The third commit has no matching begin and must do no harm.
    catalog.BeginTransaction();
    catalog.BeginTransaction();
    const long a = AddEntry("a.jpg");
    catalog.CommitTransaction();
    const long b = AddEntry("b.jpg");
    catalog.CommitTransaction();
    catalog.CommitTransaction();
    Reopen();
    // Both ids must survive, including the one added between the inner and the outer commit, and
    // they are expected in the order in which they were added.
    EXPECT_EQ(Ids(Catalog().GetAllImages()), (std::vector<long>{a, b}));
}

}  // namespace
}  // namespace lvcontract
