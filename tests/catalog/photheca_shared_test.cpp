// Tests of the catalog operations shared by every storage (catalog/photheca.h):
// field names and indexes, merging definitions and copying entries between two fake
// catalogs, and the application's file locator.
#include "catalog/file_locator.h"
#include "catalog/image_info.h"
#include "catalog/image_types.h"
#include "catalog/photheca.h"
#include "foundation/image.h"
#include "foundation/platform_helpers.h"

#include "test_env.h"
#include "test_helpers.h"
#include "tests/catalog/contract/fake_photheca.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include <cstdlib>
#include <memory>

namespace {

// Two empty fake catalogs of different kinds, a local source and a shared target, so that every
// copy or merge crosses from one storage to another.
class SharedOpsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_source.Create(m_folder.File("source.phb")));
        ASSERT_TRUE(m_target.Create(m_folder.File("target.phx")));
    }
    // Both catalogs are closed before their files are deleted, so nothing is removed under an open
    // catalog.
    void TearDown() override {
        m_source.Close();
        m_target.Close();
        DeleteFakePhothecaFiles(m_folder.File("source.phb"));
        DeleteFakePhothecaFiles(m_folder.File("target.phx"));
    }
    // Adds one 640 x 480 entry of type 34 with fixed dates and returns its id. Without data the
    // entry only refers to a local file; with data the catalog stores the bytes itself. Callers
    // allocate values and categories with new and do not delete them afterwards; both may be null.
    long AddTo(ptPhotheca& catalog, const wxString& name, CustomValueArray* values,
               wxArrayLong* categories, const std::string* data = nullptr,
               const std::string* thumbnail = nullptr) {
        std::unique_ptr<ptImageInfo> record(catalog.CreateImageInfo(
            0, name, "/photos", "VOL", 34, 640, 480, 999, 2,
            wxDateTime(1, wxDateTime::Jan, 2001, 1, 2, 3), wxDateTime(2, wxDateTime::Feb, 2002),
            wxDateTime(3, wxDateTime::Mar, 2003), wxDateTime(4, wxDateTime::Apr, 2004), values,
            categories));
        // The memory stream reads the caller's bytes without copying them, so the string has to
        // outlive the AddImage call. A null stream means there is nothing to store.
        std::unique_ptr<wxMemoryInputStream> in(
            data ? new wxMemoryInputStream(data->data(), data->size()) : nullptr);
        std::unique_ptr<wxMemoryInputStream> tn(
            thumbnail ? new wxMemoryInputStream(thumbnail->data(), thumbnail->size()) : nullptr);
        // EXPECT rather than ASSERT, because an ASSERT macro can only be used in a function
        // returning void.
        EXPECT_TRUE(catalog.AddImage(record.get(), in.get(), tn.get()));
        // The record was made with id 0; its real id is known only after AddImage.
        return record->GetImageId();
    }

    // Declared before the catalogs, so the folder is created first and removed last.
    lvtest::ScopedTempDir m_folder;
    FakePhotheca m_source{FAKE_LOCAL};
    FakePhotheca m_target{FAKE_SHARED};
};

TEST_F(SharedOpsTest, FieldNamesAndIndexesTranslate) {
    // The name is given with trailing blanks but is found and returned below as "Mood". The last
    // argument asks for a particular id, where other tests pass 0.
    const long attr = m_source.AddCustomField("Mood  ", "A10", CUSTOM_FIELD_STRING, 9, 1003);
    ASSERT_EQ(attr, 1003);
    // General fields are found in lower and upper case alike. A custom field's index is its id
    // plus 1000, so id 1003 becomes 2003, and an unknown name gives -1.
    struct Case {
        const char* name;
        int index;
    } names[] = {{"image create date", 8},
                 {"ID", 0},
                 {"IMAGE STORAGE TYPE", 13},
                 {"Mood", 2003},
                 {"nothing", -1}};
    for (const Case& c : names) EXPECT_EQ(m_source.GetFieldIndex(c.name), c.index) << c.name;
    // An index without a field gives an empty name instead of an error: 14 is one past the storage
    // type's 13, and 2004 would be custom field 1004, which was never added.
    struct Back {
        int index;
        const char* name;
    } indexes[] = {
        {0, "ID"}, {12, "Local Image Filename"}, {14, ""}, {999, ""}, {-1, ""}, {2003, "Mood"},
        {2004, ""}};
    for (const Back& c : indexes) EXPECT_EQ(m_source.GetFieldName(c.index), c.name) << c.index;
}

TEST_F(SharedOpsTest, MergeAddsOnlyDefinitionsMissingByName) {
    m_source.AddCustomField("Mood", "A10", CUSTOM_FIELD_STRING_LIST, 9, 0);
    m_target.AddCustomField("Existing", "A5", CUSTOM_FIELD_STRING, 1, 0);
    // The same name with another format and type: the merge must leave the target's own "A5"
    // definition as it is.
    m_source.AddCustomField("Existing", "A99", CUSTOM_FIELD_MEMO, 2, 0);
    m_source.AddCategory("Sea", 0);
    m_source.AddCategory("Hills", 0);
    m_target.AddCategory("Sea", 0);
    EXPECT_TRUE(m_target.MergeCustomFieldsFrom(&m_source));
    EXPECT_TRUE(m_target.MergeCategoriesFrom(&m_source));
    std::unique_ptr<CustomFieldDefArray> fields(m_target.GetCustomFields());
    EXPECT_EQ(fields->GetCount(), 9u);  // 7 default fields, Existing, Mood
    // The id is looked up by name in the target, since an id from the source means nothing there.
    const long mood = m_target.GetCustomFieldId("Mood");
    ASSERT_NE(mood, -1);
    EXPECT_EQ(m_target.GetCustomFieldType(mood), CUSTOM_FIELD_STRING_LIST);
    EXPECT_EQ(m_target.GetCustomFieldRType(m_target.GetCustomFieldId("Existing")), "A5");
    std::unique_ptr<CategoryDefArray> categories(m_target.GetCategories());
    // "Sea" exists on both sides and must not be doubled, so only "Hills" is new.
    EXPECT_EQ(categories->GetCount(), 2u);
    EXPECT_NE(m_target.GetCategoryId("Hills"), -1);
}

TEST_F(SharedOpsTest, CopiesMatchDefinitionsByNameAndCopyStoredData) {
    const long mood = m_source.AddCustomField("Mood", "A10", CUSTOM_FIELD_STRING_LIST, 9, 0);
    const long note = m_source.AddCustomField("Note", "A10", CUSTOM_FIELD_STRING, 10, 0);
    const long only = m_source.AddCustomField("Only here", "A10", CUSTOM_FIELD_STRING, 11, 0);
    const long sea = m_source.AddCategory("Sea", 0);
    // The target gets "Mood" and "Note" but neither "Only here" nor the category "Sea", so the
    // first copy has something to drop.
    m_target.AddCustomField("Mood", "A10", CUSTOM_FIELD_STRING_LIST, 1, 0);
    m_target.AddCustomField("Note", "A10", CUSTOM_FIELD_STRING, 2, 0);

    auto* values = new CustomValueArray;
    values->Add(new CustomValue(mood, "calm"));
    values->Add(new CustomValue(note, "free text"));
    values->Add(new CustomValue(only, "dropped unless merged"));
    auto* categories = new wxArrayLong;
    categories->Add(sea);
    const std::string data = "stored image";
    const std::string thumbnail = "thumb";
    const long stored = AddTo(m_source, "stored.jpg", values, categories, &data, &thumbnail);
    const long local = AddTo(m_source, "local.jpg", new CustomValueArray, new wxArrayLong);

    // One entry without merging first: the value of a field the target lacks is dropped.
    std::unique_ptr<ptImageInfo> record(m_source.GetImageInfo(stored));
    // A lower bound for the copy's entry dates. It shows that they are set when copying and not
    // taken from the source record, whose dates run from 2001 to 2004.
    const wxDateTime before = wxDateTime::Now();
    const long copy = m_target.CopyImageFrom(record.get());
    ASSERT_NE(copy, -1) << m_target.GetLastErrorText();
    std::unique_ptr<ptImageInfo> copied(m_target.GetImageInfo(copy));
    ASSERT_NE(copied, nullptr);
    wxString value;
    EXPECT_TRUE(copied->GetCustomValue(m_target.GetCustomFieldId("Mood"), value));
    EXPECT_EQ(value, "calm");
    EXPECT_TRUE(copied->GetCustomValue(m_target.GetCustomFieldId("Note"), value));
    // Exactly "Mood" and "Note": the value of "Only here" is left out rather than stored under
    // some other field.
    EXPECT_EQ(copied->GetCustomValues()->GetCount(), 2u);
    EXPECT_TRUE(copied->GetCategories()->IsEmpty()) << "no category of that name in the target";
    EXPECT_EQ(copied->GetFilename(), "stored.jpg");
    EXPECT_EQ(copied->GetThumbRotation(), 2);
    EXPECT_EQ(copied->GetImageCreateDate(), wxDateTime(1, wxDateTime::Jan, 2001, 1, 2, 3));
    EXPECT_GE(copied->GetEntryCreateDate(), before);
    EXPECT_GE(copied->GetEntryModDate(), before);
    // The source entry holds its own data, so the copy must hold it too: same storage type, same
    // image bytes, same thumbnail bytes.
    EXPECT_EQ(m_target.GetStorageType(copy), STORAGE_PHOTHECA);
    EXPECT_EQ(lvtest::DrainStream(m_target.GetImageStream(copy, nullptr)), data);
    EXPECT_EQ(lvtest::DrainStream(m_target.GetThumbnailStream(copy)), thumbnail);

    // Only the list field adds the copied value to its choices.
    std::unique_ptr<wxArrayString> moodChoices(
        m_target.GetCustomFieldChoices(m_target.GetCustomFieldId("Mood")));
    std::unique_ptr<wxArrayString> noteChoices(
        m_target.GetCustomFieldChoices(m_target.GetCustomFieldId("Note")));
    // "Mood" is a list field, so copying "calm" makes it the single choice; "Note" is a plain text
    // field and gets none.
    EXPECT_EQ(moodChoices->GetCount(), 1u);
    EXPECT_TRUE(noteChoices->IsEmpty());

    // A batch copy merges definitions first; a local-file entry copies no data.
    wxArrayLong ids;
    ids.Add(stored);
    ids.Add(local);
    ids.Add(local + 100);  // unreadable: skipped
    // The result holds one id per entry copied, in the order asked for, so three ids with one
    // unreadable give two copies: the stored entry first, the local one second.
    const wxArrayLong copies = m_target.CopyImagesFrom(&m_source, ids);
    ASSERT_EQ(copies.GetCount(), 2u);
    std::unique_ptr<ptImageInfo> merged(m_target.GetImageInfo(copies[0]));
    // This value and the category "Sea" were dropped by the single copy above. They arrive now
    // because the batch copy has added their definitions to the target.
    EXPECT_TRUE(merged->GetCustomValue(m_target.GetCustomFieldId("Only here"), value));
    EXPECT_TRUE(merged->IsInCategory(m_target.GetCategoryId("Sea")));
    EXPECT_EQ(m_target.GetStorageType(copies[1]), STORAGE_LOCAL_FILE);
    EXPECT_EQ(m_target.GetThumbnailFileSize(copies[1]), 0);
}

TEST_F(SharedOpsTest, CopyOfAStoredEntryWhoseDataCannotBeReadFails) {
    const std::string data = "bytes";
    const long stored = AddTo(m_source, "s.jpg", nullptr, nullptr, &data);
    // Read while the file still exists; the record itself stays readable after the file is gone.
    std::unique_ptr<ptImageInfo> record(m_source.GetImageInfo(stored));
    // Remove the source's own copy behind its back: the entry still says "stored".
    const wxString file = m_source.LocateImageFile(stored, nullptr);
    ASSERT_TRUE(wxRemoveFile(file));
    EXPECT_EQ(m_target.CopyImageFrom(record.get()), -1);
    EXPECT_EQ(m_target.GetLastError(), PHOTHECA_ERR_IO);
    // A copy that fails on reading the data must not leave an entry without data in the target.
    EXPECT_EQ(m_target.GetImageCount(), 0);
}

TEST(FileLocator, AsksTheInstalledDialogOncePerCall) {
    wxString path = "/old/place.jpg";
    FileLocator locator(nullptr);
    // The dialog is shared by all locators, so the test clears it first. With none installed,
    // Locate reports failure and leaves the path alone.
    FileLocator::SetDialog(nullptr);
    EXPECT_FALSE(locator.Locate("DISC", path));
    EXPECT_EQ(path, "/old/place.jpg");

    int calls = 0;
    wxString shownPath, shownVolume;
    bool confirm = false;
    // The lambda refers to this test's local variables, so it must be uninstalled before they go
    // out of scope, as the last line does. It fills in a chosen path even when it returns false,
    // which lets the cancelled call below prove that Locate then ignores that path.
    FileLocator::SetDialog([&](wxWindow*, const wxString& p, const wxString& v, wxString& chosen) {
        ++calls;
        shownPath = p;
        shownVolume = v;
        chosen = "/new/place.jpg";
        return confirm;
    });
    EXPECT_FALSE(locator.Locate("DISC", path));
    EXPECT_EQ(path, "/old/place.jpg") << "a cancelled dialog leaves the path";
    confirm = true;
    EXPECT_TRUE(locator.Locate("DISC", path));
    EXPECT_EQ(path, "/new/place.jpg");
    // One call for each Locate since the dialog was installed: a cancelled answer is neither
    // repeated nor remembered.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(shownPath, "/old/place.jpg");
    EXPECT_EQ(shownVolume, "DISC");
    FileLocator::SetDialog(nullptr);
}

}  // namespace

namespace {

// Refreshing an entry from a file, on a fake catalog whose thumbnail store can fail.
class RefreshCatalog : public FakePhotheca {
public:
    RefreshCatalog() : FakePhotheca(FAKE_LOCAL) {}
    // Fails before the base class sees the data, so nothing of the new thumbnail is stored. The
    // error text is particular enough for a test to check that it reaches the caller unchanged.
    bool StoreThumbnail(long id, wxInputStream* data) override {
        if (failThumbnail) {
            SetError(PHOTHECA_ERR_IO, "Unable to update thumbnail");
            return false;
        }
        return FakePhotheca::StoreThumbnail(id, data);
    }
    bool failThumbnail = false;
};

// Looks only at the top level of the temporary folder, since without wxDIR_DIRS the search does
// not enter subfolders. The folder is asked for on each call, so the count follows the TMPDIR in
// force at that moment.
int TempFilesNamedPhotheca() {
    wxArrayString files;
    wxDir::GetAllFiles(GetTempFolder(), &files, "Photheca*", wxDIR_FILES);
    return static_cast<int>(files.GetCount());
}

// Starts each test with one local-file entry, which the test then refreshes from another file. The
// fixture also checks, after success and failure alike, that no temporary thumbnail file stays
// behind.
class RefreshTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A temporary folder of the test's own, so that files other test binaries
        // make meanwhile do not count.
        const char* tmp = std::getenv("TMPDIR");
        // Copied at once, because the setenv below may invalidate the pointer from getenv. The
        // flag beside it tells an unset variable from an empty one, so TearDown can restore
        // either.
        m_oldTmp = tmp ? tmp : "";
        m_hadTmp = tmp != nullptr;
        ::setenv("TMPDIR", m_tmp.Path().c_str(), 1);
        ASSERT_TRUE(m_catalog.Create(m_folder.File("refresh.phb")));
        // The values that ExpectUnchanged relies on: width 10, type 34 and, as no data is added, a
        // local file. Change them in both places.
        std::unique_ptr<ptImageInfo> record(m_catalog.CreateImageInfo(
            0, "old.jpg", "/old", "VOL", 34, 10, 10, 5, 0, wxDateTime(1, wxDateTime::Jan, 2000),
            wxDateTime(1, wxDateTime::Jan, 2000), StartupDateTime(), StartupDateTime(), nullptr,
            nullptr));
        ASSERT_TRUE(m_catalog.AddImage(record.get(), nullptr, nullptr));
        m_id = record->GetImageId();
        // Counted after TMPDIR is switched, so that it describes the same folder as the count in
        // TearDown.
        m_before = TempFilesNamedPhotheca();
    }
    void TearDown() override {
        // Has to run before TMPDIR is restored, or it would count the files of a different folder.
        EXPECT_EQ(TempFilesNamedPhotheca(), m_before) << "no temporary thumbnail is left";
        // Guards the check above: if the temporary folder did not follow TMPDIR, the count would
        // look in the wrong place and pass without meaning.
        EXPECT_EQ(GetTempFolder(), wxString(m_tmp.Path()));
        if (m_hadTmp)
            ::setenv("TMPDIR", m_oldTmp.c_str(), 1);
        else
            ::unsetenv("TMPDIR");
        m_catalog.Close();
        DeleteFakePhothecaFiles(m_folder.File("refresh.phb"));
    }
    // Writes a blank RGB picture of the given size and returns its path. The name is fixed, so a
    // second call in one test overwrites the first picture.
    std::string MakePng(int width, int height) {
        imImage image(width, height, "RGB", CharPixel);
        const std::string path = m_folder.File("new.png");
        EXPECT_TRUE(image.SaveFile(path, "PNG"));
        return path;
    }
    // Reads the entry afresh from the catalog, so a change that reached the storage shows up. A
    // storage type that is still "local file" means no image data was taken in.
    void ExpectUnchanged() {
        std::unique_ptr<ptImageInfo> record(m_catalog.GetImageInfo(m_id));
        EXPECT_EQ(record->GetWidth(), 10);
        EXPECT_EQ(record->GetImageType(), 34);
        EXPECT_EQ(m_catalog.GetStorageType(m_id), STORAGE_LOCAL_FILE);
    }

    lvtest::ScopedTempDir m_folder;
    lvtest::ScopedTempDir m_tmp;
    std::string m_oldTmp;
    bool m_hadTmp = false;
    RefreshCatalog m_catalog;
    long m_id = 0;
    int m_before = 0;
};

TEST_F(RefreshTest, StoresTheFileUnderItsOwnTypeWithANewThumbnail) {
    const std::string path = MakePng(300, 150);
    // The limit for new thumbnails. A 300 x 150 picture is scaled by a third to fit it, giving 100
    // x 50 with its proportions kept.
    ASSERT_TRUE(m_catalog.SetThumbSize(100, 100));
    ASSERT_TRUE(m_catalog.ReplaceImageFromFile(m_id, path, {})) << m_catalog.GetLastErrorText();
    std::unique_ptr<ptImageInfo> record(m_catalog.GetImageInfo(m_id));
    EXPECT_EQ(record->GetWidth(), 300);
    EXPECT_EQ(record->GetHeight(), 150);
    // The entry was type 34 before; the type must come from the new file, although the entry keeps
    // its name "old.jpg".
    EXPECT_EQ(record->GetImageType(), ImageTypeFromName("PNG"));
    EXPECT_EQ(record->GetDataSize(), static_cast<long>(lvtest::ReadFile(path).size()));
    EXPECT_EQ(record->GetFilename(), "old.jpg") << "name, path and dates stay";
    EXPECT_EQ(record->GetImageCreateDate(), wxDateTime(1, wxDateTime::Jan, 2000));
    EXPECT_EQ(m_catalog.GetStorageType(m_id), STORAGE_PHOTHECA);
    // The catalog's own copy takes its extension from the new type as well, not from the entry's
    // file name.
    EXPECT_TRUE(m_catalog.LocateImageFile(m_id, nullptr).EndsWith(".png"));
    EXPECT_EQ(lvtest::DrainStream(m_catalog.GetImageStream(m_id, nullptr)), lvtest::ReadFile(path));
    std::unique_ptr<wxInputStream> thumbnail(m_catalog.GetThumbnailStream(m_id));
    ASSERT_NE(thumbnail, nullptr);
    // Decoding the stored thumbnail checks its real size and format instead of just its presence.
    imImage decoded(*thumbnail);
    ASSERT_TRUE(decoded.Ok());
    EXPECT_EQ(decoded.GetWidth(), 100);
    EXPECT_EQ(decoded.GetHeight(), 50);
    // The thumbnail is a JPEG even though the picture itself is a PNG.
    EXPECT_EQ(ImageTypeFromName(wxString::FromAscii(decoded.GetImage()->magick)), IMAGE_TYPE_JPEG);
}

TEST_F(RefreshTest, FailuresNameTheFileAndLeaveTheEntry) {
    const std::string missing = m_folder.File("missing.png");
    EXPECT_FALSE(m_catalog.ReplaceImageFromFile(m_id, missing, {}));
    EXPECT_EQ(m_catalog.GetLastError(), PHOTHECA_ERR_IO);
    EXPECT_EQ(m_catalog.GetLastErrorText(), wxString::Format("Unable to stat '%s'", missing));
    ExpectUnchanged();

    const std::string garbage = m_folder.File("garbage.png");
    ASSERT_TRUE(lvtest::WriteFile(garbage, "not an image at all"));
    {
        // Silences the messages logged while the file fails to decode. The braces end the silence
        // before the checks.
        wxLogNull quiet;
        EXPECT_FALSE(m_catalog.ReplaceImageFromFile(m_id, garbage, {}));
    }
    EXPECT_EQ(m_catalog.GetLastError(), PHOTHECA_ERR_IO);
    EXPECT_TRUE(m_catalog.GetLastErrorText().Contains(garbage)) << m_catalog.GetLastErrorText();
    ExpectUnchanged();
}

TEST_F(RefreshTest, AFailingThumbnailIsReportedWithDataAndRecordInStep) {
    const std::string path = MakePng(40, 20);
    // Set only now, so that the entry made in SetUp is not affected and just the refresh meets the
    // failure.
    m_catalog.failThumbnail = true;
    EXPECT_FALSE(m_catalog.ReplaceImageFromFile(m_id, path, {}));
    EXPECT_EQ(m_catalog.GetLastError(), PHOTHECA_ERR_IO);
    EXPECT_EQ(m_catalog.GetLastErrorText(), "Unable to update thumbnail");
    // Unlike the failures above, this one comes after data and record were replaced: the call
    // returns false, yet the entry already describes the new picture. A false result therefore
    // does not always mean that nothing changed.
    std::unique_ptr<ptImageInfo> record(m_catalog.GetImageInfo(m_id));
    EXPECT_EQ(record->GetImageType(), ImageTypeFromName("PNG"));
    EXPECT_EQ(record->GetWidth(), 40);
    EXPECT_EQ(m_catalog.GetStorageType(m_id), STORAGE_PHOTHECA);
}

}  // namespace
