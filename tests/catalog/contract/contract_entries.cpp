// Contract: image entries, stored image data, thumbnails, locating files, deleting,
// the default entry and queries of every storage.
#include "fake_photheca.h"
#include "photheca_contract.h"
#include "test_helpers.h"

#include <wx/filename.h>
#include <wx/mstream.h>

#include <algorithm>
#include <fstream>

namespace lvcontract {
namespace {

// A locator that answers from a script of paths, then gives up.
class ScriptedLocator : public ptFileLocator {
public:
    // Takes the script by value and moves it into place. An empty list is valid and makes a
    // locator that refuses from its first call.
    explicit ScriptedLocator(std::vector<wxString> answers) : m_answers(std::move(answers)) {}
    // The call is counted and its volume recorded before the script is checked, so a refused call
    // shows up in Calls() and Volumes() too. On refusal path is left as the caller passed it.
    bool Locate(const wxString& volume, wxString& path) override {
        ++m_calls;
        m_volumes.push_back(volume);
        // With one answer in the script, the first call hands out index 0 and the second finds 1
        // >= 1 and gives up. Later calls keep giving up, because m_next no longer moves.
        if (m_next >= m_answers.size()) return false;
        path = m_answers[m_next++];
        return true;
    }
    int Calls() const { return m_calls; }
    const std::vector<wxString>& Volumes() const { return m_volumes; }

private:
    std::vector<wxString> m_answers;
    // Index of the next answer to hand out. It stops at the size of the script, while m_calls goes
    // on counting refused calls, so the two can't be merged.
    size_t m_next = 0;
    int m_calls = 0;
    std::vector<wxString> m_volumes;
};

// The stream is a temporary that closes at the end of the statement, so the bytes are in the file
// before the caller goes on. Binary mode and the string's own length keep every byte as given, and
// an existing file is replaced.
void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

bool Exists(const wxString& path) {
    return wxFileName::FileExists(path);
}

// One Entry is used for both adds and only its file name changes in between, so the two records
// differ in name and id alone. The dates are not set here: the ones expected below are those the
// fixture supplies for an entry that leaves them out.
TEST_P(PhothecaContract, AddedEntriesReadBackFieldForField) {
    ptPhotheca& catalog = Catalog();
    const long memo = catalog.GetCustomFieldId(DefaultCustomFieldName(0));
    // The id is used below as a key and in memo + 1, so the test stops here if the field is
    // missing (-1) instead of failing on every later line.
    ASSERT_NE(memo, -1);
    const long catId = catalog.AddCategory("Beach", 0);
    Entry entry;
    entry.fileName = "Sunset.JPG";
    entry.path = "/photos/2005";
    entry.volume = "CARD1";
    entry.imageType = 52;
    entry.width = 3000;
    entry.height = 2000;
    entry.dataSize = 123456;
    entry.rotation = 3;
    entry.values = {{memo, "Red sky"}};
    entry.categories = {catId};
    const long first = AddEntry(entry);
    entry.fileName = "second.png";
    const long second = AddEntry(entry);
    EXPECT_GT(second, first);
    EXPECT_EQ(catalog.GetImageCount(), 2);

    // GetImageInfo hands over a raw pointer that the caller must delete, so every record in these
    // tests goes straight into a unique_ptr.
    std::unique_ptr<ptImageInfo> record(catalog.GetImageInfo(first));
    ASSERT_NE(record, nullptr) << catalog.GetLastErrorText();
    EXPECT_EQ(record->GetPhotheca(), &catalog);
    EXPECT_EQ(record->GetImageId(), first);
    EXPECT_EQ(record->GetFilename(), "Sunset.JPG");
    EXPECT_EQ(record->GetPath(), "/photos/2005");
    EXPECT_EQ(record->GetVolume(), "CARD1");
    EXPECT_EQ(record->GetImageType(), 52);
    EXPECT_EQ(record->GetWidth(), 3000);
    EXPECT_EQ(record->GetHeight(), 2000);
    EXPECT_EQ(record->GetDataSize(), 123456);
    EXPECT_EQ(record->GetThumbRotation(), 3);
    EXPECT_EQ(record->GetImageCreateDate(), wxDateTime(1, wxDateTime::Mar, 2004, 10, 20, 30));
    EXPECT_EQ(record->GetImageModDate(), wxDateTime(2, wxDateTime::Apr, 2005, 11, 21, 31));
    EXPECT_EQ(record->GetEntryCreateDate(), wxDateTime(3, wxDateTime::May, 2006, 12, 22, 32));
    EXPECT_EQ(record->GetEntryModDate(), wxDateTime(3, wxDateTime::May, 2006, 12, 22, 32));
    wxString value;
    EXPECT_TRUE(record->GetCustomValue(memo, value));
    EXPECT_EQ(value, "Red sky");
    EXPECT_TRUE(catalog.GetCustomValue(first, memo, value));
    // The entry was given a value for memo alone, so the next id must report no value whether or
    // not a field with that id exists.
    EXPECT_FALSE(catalog.GetCustomValue(first, memo + 1, value));
    EXPECT_TRUE(record->IsInCategory(catId));
    EXPECT_TRUE(catalog.IsImageInCategory(first, catId));
    EXPECT_EQ(catalog.GetImageDataSize(first), 123456);

    // Positions count from the first entry after the default entry, in id order.
    std::unique_ptr<ptImageInfo> atZero(catalog.GetImageByPosition(0));
    std::unique_ptr<ptImageInfo> atOne(catalog.GetImageByPosition(1));
    ASSERT_NE(atZero, nullptr);
    ASSERT_NE(atOne, nullptr);
    EXPECT_EQ(atZero->GetImageId(), first);
    EXPECT_EQ(atOne->GetImageId(), second);
    // With two entries the valid positions are 0 and 1, so 2 is the first one past the end and
    // must give null. The result is wrapped so that a record returned by mistake is still freed.
    EXPECT_EQ(std::unique_ptr<ptImageInfo>(catalog.GetImageByPosition(2)), nullptr);
    EXPECT_EQ(std::unique_ptr<ptImageInfo>(catalog.GetImageInfo(second + 100)), nullptr);
    EXPECT_EQ(Ids(catalog.GetAllImages()), (std::vector<long>{first, second}));
}

// File name, path and volume read back exactly as they were written, whether the
// entry was added, updated or copied in from another storage: no storage pads them to
// its column widths, and leading and inner blanks stay.
TEST_P(PhothecaContract, GeneralTextsReadBackExactlyAsWrittenAddedUpdatedOrCopied) {
    // The rows cover plain text, leading and doubled blanks, and accented letters with an empty
    // volume. The bytes are written as escapes, so the test doesn't depend on the encoding of the
    // source file.
    struct Texts {
        const char* fileName;
        const char* path;
        const char* volume;
    } cases[] = {
        {"Sunset.JPG", "/photos/2005", "CARD1"},
        {" leading blank.jpg", "/two  blanks/ inside", " VOL"},
        {"\xc3\x89t\xc3\xa9 \xe2\x82\xac.png", "/caf\xc3\xa9", ""},
    };
    // This second catalog is a fake whichever storage is being tested, so the copy below crosses
    // from one catalog to another.
    FakePhotheca source(FAKE_SHARED);
    ASSERT_TRUE(source.Create(Folder().File("source.fake"))) << source.GetLastErrorText();
    for (const Texts& c : cases) {
        SCOPED_TRACE(c.fileName);
        // The bytes are UTF-8 and are converted explicitly, since a plain conversion from char*
        // would follow the current locale.
        const wxString name = wxString::FromUTF8(c.fileName);
        const wxString path = wxString::FromUTF8(c.path);
        const wxString volume = wxString::FromUTF8(c.volume);
        // The ASSERT inside returns from the lambda and not from the test, so a missing record is
        // reported under its "how" label and the other checks still run. The expected texts are
        // captured by reference from the current case.
        auto check = [&](ptPhotheca& from, long id, const char* how) {
            std::unique_ptr<ptImageInfo> record(from.GetImageInfo(id));
            ASSERT_NE(record, nullptr) << how << ": " << from.GetLastErrorText();
            EXPECT_EQ(record->GetFilename(), name) << how;
            EXPECT_EQ(record->GetPath(), path) << how;
            EXPECT_EQ(record->GetVolume(), volume) << how;
            wxString text;
            EXPECT_TRUE(record->GetFieldText(FIELD_FILENAME, text));
            EXPECT_EQ(text, name) << how;
        };
        Entry entry;
        entry.fileName = name;
        entry.path = path;
        entry.volume = volume;
        const long added = AddEntry(entry);
        check(Catalog(), added, "added");

        // The entry starts with a different name and no path or volume set here, so texts that
        // pass the check after the update must have come from the update.
        Entry before;
        before.fileName = "before.jpg";
        const long updated = AddEntry(before);
        std::unique_ptr<ptImageInfo> record(Catalog().GetImageInfo(updated));
        ASSERT_NE(record, nullptr);
        record->SetFilename(name);
        record->SetPath(path);
        record->SetVolume(volume);
        ASSERT_TRUE(Catalog().UpdateImage(record.get())) << Catalog().GetLastErrorText();
        check(Catalog(), updated, "updated");

        // AddEntry gets the source catalog here, so the id it returns belongs to source and must
        // be looked up there. CopyImageFrom returns a new id that is valid in Catalog().
        std::unique_ptr<ptImageInfo> original(source.GetImageInfo(AddEntry(entry, &source)));
        ASSERT_NE(original, nullptr);
        const long copied = Catalog().CopyImageFrom(original.get());
        ASSERT_NE(copied, -1) << Catalog().GetLastErrorText();
        check(Catalog(), copied, "copied");
        // Repeats the check on a freshly opened catalog, so the texts can't come from state held
        // in memory. Catalog() is called anew after this instead of a reference being kept across
        // it.
        Reopen();
        check(Catalog(), copied, "copied, after reopening");
    }
}

// On Linux "IMG_0001.JPG" and "img_0001.jpg" in one folder are two files: names and
// folders compare exactly, once trailing separators are dropped.
TEST_P(PhothecaContract, FindImageMatchesFolderAndNameExactly) {
    Entry entry;
    entry.fileName = "Sunset.jpg";
    entry.path = "/photos/trip";
    const long sunset = AddEntry(entry);
    entry.path = "/cam";
    entry.fileName = "IMG_0001.JPG";
    const long upper = AddEntry(entry);
    entry.fileName = "img_0001.jpg";
    const long lower = AddEntry(entry);
    // The folder is stored with a trailing separator, yet the case "/docs/README" below has to
    // find it. This is the one tolerance allowed; case, extension and a trailing dot still count.
    entry.path = "/docs/";
    entry.fileName = "README";
    const long readme = AddEntry(entry);
    struct Case {
        const char* path;
        long id;  // -1: not found
    } cases[] = {
        {"/photos/trip/Sunset.jpg", sunset},
        {"/PHOTOS/Trip/Sunset.JPG", -1},
        {"/photos/trip/sunset.jpg", -1},
        {"/photos/trip/Sunset.jpeg", -1},
        {"/photos/other/Sunset.jpg", -1},
        {"/photos/Sunset.jpg", -1},
        {"/cam/IMG_0001.JPG", upper},
        {"/cam/img_0001.jpg", lower},
        {"/cam/Img_0001.jpg", -1},
        {"/docs/README", readme},
        {"/docs/README.", -1},
        {"/docs/READ", -1},
    };
    // A null record is turned into -1, so one comparison serves both the paths that must be found
    // and those that must not.
    for (const Case& c : cases) {
        std::unique_ptr<ptImageInfo> record(Catalog().FindImage(c.path));
        EXPECT_EQ(record ? record->GetImageId() : -1, c.id) << c.path;
    }
    // This form takes the file name first and the folder second, the reverse of their order in a
    // full path.
    std::unique_ptr<ptImageInfo> byParts(Catalog().FindImage("Sunset.jpg", "/photos/trip"));
    EXPECT_NE(byParts, nullptr);
}

TEST_P(PhothecaContract, StorageTypeFollowsTheStoredData) {
    ptPhotheca& catalog = Catalog();
    // The string is built from a literal and would end at the first zero byte, so the sample uses
    // unprintable bytes but no zero. It differs from "local bytes", which lets the streams below
    // show where their data came from.
    const std::string bytes = "\x89PNG fake image bytes \x01\x02";
    Entry local;
    local.fileName = "local.jpg";
    local.path = Folder().Path();
    // The file has to be on disk for the local entry to have an image file and a stream. Its path
    // is the entry's folder plus its name.
    WriteBytes(Folder().File("local.jpg"), "local bytes");
    const long localId = AddEntry(local);
    Entry stored;
    stored.fileName = "stored.png";
    stored.imageType = 52;
    stored.withData = true;
    stored.data = bytes;
    const long storedId = AddEntry(stored);

    EXPECT_EQ(catalog.GetStorageType(localId), STORAGE_LOCAL_FILE);
    EXPECT_TRUE(catalog.HasImageFile(localId));
    EXPECT_TRUE(wxFileName(catalog.LocateImageFile(localId, nullptr))
                    .SameAs(wxFileName(Folder().File("local.jpg"))));
    EXPECT_EQ(Drain(catalog.GetImageStream(localId, nullptr)), "local bytes");

    EXPECT_EQ(catalog.GetStorageType(storedId), STORAGE_PHOTHECA);
    EXPECT_EQ(Drain(catalog.GetImageStream(storedId, nullptr)), bytes);
    // A storage may or may not keep stored data as a file, and both are accepted as long as its
    // answers agree: HasImageFile true means the located path exists, false means the path is
    // empty.
    if (catalog.HasImageFile(storedId)) {
        const wxString file = catalog.LocateImageFile(storedId, nullptr);
        EXPECT_TRUE(Exists(file)) << file;
    } else {
        EXPECT_EQ(catalog.LocateImageFile(storedId, nullptr), "");
    }

    // Storing data makes a local entry a stored one; removing it makes it local again.
    wxMemoryInputStream data(bytes.data(), bytes.size());
    // The memory stream reads from bytes without copying it, so bytes must outlive the call. The
    // entry still has its folder and name while it holds data, which is how it can become local
    // again.
    ASSERT_TRUE(catalog.StoreImageData(localId, 34, &data)) << catalog.GetLastErrorText();
    EXPECT_EQ(catalog.GetStorageType(localId), STORAGE_PHOTHECA);
    EXPECT_EQ(Drain(catalog.GetImageStream(localId, nullptr)), bytes);
    ASSERT_TRUE(catalog.RemoveImageData(localId, 34)) << catalog.GetLastErrorText();
    EXPECT_EQ(catalog.GetStorageType(localId), STORAGE_LOCAL_FILE);
    EXPECT_EQ(Drain(catalog.GetImageStream(localId, nullptr)), "local bytes");
    // Storing and then removing data must leave the user's own file alone. Removal is about the
    // catalog's copy.
    EXPECT_TRUE(Exists(Folder().File("local.jpg")));
}

TEST_P(PhothecaContract, ImageFolderKeepsStoredDataAsFiles) {
    // GTEST_SKIP returns from the test body, so nothing below runs for a storage without this
    // capability.
    if (!Caps().imageFolder) GTEST_SKIP() << "storage has no image folder";
    ptPhotheca& catalog = Catalog();
    lvtest::ScopedTempDir images;
    // The folder must be set before the entry is added, because the add is what writes the data.
    // It is separate from Folder(), so the prefix check below can tell the catalog's copy from a
    // file in the test's own folder.
    ASSERT_TRUE(catalog.SetImagePath(images.Path()));
    EXPECT_EQ(catalog.GetImagePath(), wxString(images.Path()));
    Entry entry;
    entry.withData = true;
    entry.data = "jpeg bytes";
    const long id = AddEntry(entry);
    EXPECT_EQ(catalog.GetStorageType(id), STORAGE_PHOTHECA_FILE);
    EXPECT_TRUE(catalog.HasImageFile(id));
    // The path is fetched while the entry still exists; after DeleteImage its id leads nowhere and
    // the path could not be asked for.
    const wxString file = catalog.LocateImageFile(id, nullptr);
    EXPECT_TRUE(file.StartsWith(images.Path())) << file;
    EXPECT_TRUE(Exists(file));
    EXPECT_EQ(Drain(catalog.GetImageStream(id, nullptr)), "jpeg bytes");
    // The flag is false, which spares a local entry's file, but here the file is the stored data
    // itself and has to go.
    ASSERT_TRUE(catalog.DeleteImage(id, false));
    EXPECT_FALSE(Exists(file)) << "the catalog's own copy goes with the entry";
}

TEST_P(PhothecaContract, ThumbnailsAreKeptReplacedAndAbsent) {
    ptPhotheca& catalog = Catalog();
    Entry entry;
    entry.withThumbnail = true;
    entry.thumbnail = "thumb-1";
    const long id = AddEntry(entry);
    const long bare = AddEntry("bare.jpg");
    EXPECT_EQ(Drain(catalog.GetThumbnailStream(id)), "thumb-1");
    EXPECT_EQ(catalog.GetThumbnailFileSize(id), 7);
    // The length is 11 bytes, without the literal's closing zero. It differs from the 7 bytes of
    // "thumb-1", so a size left over from the first thumbnail would be noticed.
    wxMemoryInputStream next("thumbnail-2", 11);
    ASSERT_TRUE(catalog.StoreThumbnail(id, &next)) << catalog.GetLastErrorText();
    EXPECT_EQ(Drain(catalog.GetThumbnailStream(id)), "thumbnail-2");
    EXPECT_EQ(catalog.GetThumbnailFileSize(id), 11);

    // An entry without a thumbnail: no stream, or an empty one.
    const std::string none = Drain(catalog.GetThumbnailStream(bare));
    // Drain gives "<null>" for a missing stream and an empty string for an empty one, so both
    // allowed answers pass and stray bytes fail.
    EXPECT_TRUE(none == "<null>" || none.empty()) << none;
    // Both sides are booleans: the name must be empty exactly when the storage doesn't keep
    // thumbnails as files.
    EXPECT_EQ(catalog.GetThumbnailFileName(id).empty(), !Caps().thumbnailFiles);
}

TEST_P(PhothecaContract, UpdateImageRewritesTheEntryAndStampsIt) {
    ptPhotheca& catalog = Catalog();
    const long memo = catalog.GetCustomFieldId(DefaultCustomFieldName(0));
    const long a = catalog.AddCategory("A", 0);
    const long b = catalog.AddCategory("B", 0);
    Entry entry;
    entry.values = {{memo, "old"}};
    entry.categories = {a};
    const long id = AddEntry(entry);
    const long other = AddEntry("other.jpg");

    std::unique_ptr<ptImageInfo> record(catalog.GetImageInfo(id));
    ASSERT_NE(record, nullptr);
    // Set back by one second so that a stamp cut to whole seconds still passes. If now is
    // 12:00:05, before is 12:00:04 and a stamp of 12:00:05 is accepted.
    const wxDateTime before = wxDateTime::Now() - wxTimeSpan::Seconds(1);
    record->SetFilename("renamed.jpg");
    record->SetWidth(10);
    record->SetCustomValue(memo, "new words");
    record->RemoveCategory(a);
    record->AddCategory(b);
    // Update on the record writes through the catalog the record came from. The unchanged record
    // further down goes through UpdateImage on the catalog, so both ways in are covered.
    ASSERT_TRUE(record->Update()) << catalog.GetLastErrorText();

    std::unique_ptr<ptImageInfo> back(catalog.GetImageInfo(id));
    ASSERT_NE(back, nullptr);
    // Trailing blanks are dropped before comparing, so this line is about the rename alone. The
    // exact text is checked by the test on general texts.
    EXPECT_EQ(back->GetFilename().Trim(true), "renamed.jpg");
    EXPECT_EQ(back->GetWidth(), 10);
    wxString value;
    EXPECT_TRUE(back->GetCustomValue(memo, value));
    EXPECT_EQ(value, "new words");
    EXPECT_FALSE(catalog.IsImageInCategory(id, a));
    EXPECT_TRUE(catalog.IsImageInCategory(id, b));
    EXPECT_GE(back->GetEntryModDate(), before);
    // Keywords must follow the memo: after "old" became "new words", the new word has to be found
    // and the old one gone. Adding keywords without clearing the earlier ones would pass this line
    // and fail the next.
    EXPECT_TRUE(catalog.HasKeyword(id, "words"));
    EXPECT_FALSE(catalog.HasKeyword(id, "old"));

    // The other entry is untouched.
    std::unique_ptr<ptImageInfo> untouched(catalog.GetImageInfo(other));
    EXPECT_EQ(untouched->GetFilename().Trim(true), "other.jpg");

    // A record read and written back unchanged.
    std::unique_ptr<ptImageInfo> unchanged(catalog.GetImageInfo(other));
    ASSERT_TRUE(catalog.UpdateImage(unchanged.get()));
    std::unique_ptr<ptImageInfo> after(catalog.GetImageInfo(other));
    // Two behaviours are allowed. A storage that skips unchanged records keeps the date the entry
    // was added with; the others stamp it again, which is why before can still serve as the lower
    // bound.
    if (Caps().updateSkipsUnchanged) {
        EXPECT_EQ(after->GetEntryModDate(), wxDateTime(3, wxDateTime::May, 2006, 12, 22, 32));
    } else {
        EXPECT_GE(after->GetEntryModDate(), before);
    }
}

TEST_P(PhothecaContract, DeleteImageRemovesTheEntryAndOptionallyItsFile) {
    ptPhotheca& catalog = Catalog();
    struct Case {
        const char* name;
        bool removeFiles;
    } cases[] = {{"keep.jpg", false}, {"remove.jpg", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round writes a real file under the entry's name, so the flag has something to spare
        // or to remove.
        WriteBytes(Folder().File(c.name), "bytes");
        Entry entry;
        entry.fileName = c.name;
        entry.path = Folder().Path();
        entry.withThumbnail = true;
        entry.thumbnail = "t";
        const long id = AddEntry(entry);
        const long countBefore = catalog.GetImageCount();
        ASSERT_TRUE(catalog.DeleteImage(id, c.removeFiles)) << catalog.GetLastErrorText();
        // The file must still exist exactly when removeFiles is false: "keep.jpg" stays and
        // "remove.jpg" goes.
        EXPECT_EQ(Exists(Folder().File(c.name)), !c.removeFiles);
        EXPECT_EQ(std::unique_ptr<ptImageInfo>(catalog.GetImageInfo(id)), nullptr);
        // The entry is gone at once, in every storage: nothing marks it.
        EXPECT_FALSE(catalog.IsImageDeleted(id));
        EXPECT_EQ(catalog.GetImageCount(), countBefore - 1);
        // The condition list is empty, so it rules nothing out and a deleted entry that lingered
        // would show up among the ids.
        const std::vector<long> shown =
            Ids(catalog.Query(QueryConditionList("untitled"), true, nullptr));
        EXPECT_EQ(std::count(shown.begin(), shown.end(), id), 0);
    }
    // Packing after the deletes must succeed on a catalog with no entries left and must not bring
    // any back.
    ASSERT_TRUE(catalog.Pack(PHOTHECA_PACK_ALL_TABLES)) << catalog.GetLastErrorText();
    EXPECT_EQ(catalog.GetImageCount(), 0);
}

TEST_P(PhothecaContract, DataSizesOfManyEntriesComeInTheOrderAsked) {
    ptPhotheca& catalog = Catalog();
    Entry entry;
    entry.dataSize = 10;
    const long small = AddEntry(entry);
    entry.dataSize = 4000000000L;  // above the signed 32-bit range
    const long large = AddEntry(entry);
    entry.dataSize = 0;
    // This entry is stored with size 0 and then deleted. Its answer must be nullopt, so a storage
    // that reports a missing size as 0, or still reads the deleted entry, is caught.
    const long gone = AddEntry(entry);
    ASSERT_TRUE(catalog.DeleteImage(gone, false));
    EXPECT_TRUE(catalog.GetImageDataSizes(wxArrayLong()).empty());

    // Repeated ids, a deleted and a missing one, and more ids than one statement binds:
    // once close together (as a whole catalog's), once far apart.
    for (long step : {1L, 1000L}) {
        // The loop below adds 1200 ids for either step: 1 to 1200 for step 1, and 1, 1001 up to
        // 1199001 for step 1000. With the five put in front that makes 1205.
        SCOPED_TRACE(step);
        wxArrayLong ids;
        // The list is out of order on purpose: large stands both before and after small, so
        // answers given in id order or with repeats dropped would land at the wrong index.
        for (long id : {large, gone + 50, small, large, gone}) ids.Add(id);
        for (long id = 1; id <= 1200 * step; id += step) ids.Add(id);
        const std::vector<std::optional<long>> sizes = catalog.GetImageDataSizes(ids);
        // Stops the test on a wrong size, since the loop indexes both lists with the same i.
        ASSERT_EQ(sizes.size(), ids.size());
        for (size_t i = 0; i < ids.size(); ++i) {
            SCOPED_TRACE(ids[i]);
            if (ids[i] == small)
                EXPECT_EQ(sizes[i], 10);
            else if (ids[i] == large)
                EXPECT_EQ(sizes[i], 4000000000L);
            else
                EXPECT_EQ(sizes[i], std::nullopt);
        }
        // A visit that answers false ends the read, also inside a repeated id.
        for (int stopAt : {1, 2, 3}) {
            // The visitor answers false on visit number stopAt, so exactly that many visits must
            // happen: for 2 the first returns 1 < 2, true, and the second 2 < 2, false. The front
            // of the list holds large twice and small once, so three visits are possible even if
            // ids without an entry are not visited.
            int visits = 0;
            catalog.ReadDataSizes(ids, [&](size_t, long) { return ++visits < stopAt; });
            EXPECT_EQ(visits, stopAt);
            EXPECT_EQ(catalog.GetLastError(), PHOTHECA_ERR_NONE) << "a stop is no error";
        }
    }
}

TEST_P(PhothecaContract, LocateImageFileAsksTheLocatorUntilAFileExists) {
    ptPhotheca& catalog = Catalog();
    Entry entry;
    entry.fileName = "gone.jpg";
    // The test does not create this subfolder, so the entry's file is missing from the start and
    // the locator has to be asked.
    entry.path = Folder().Path() + "/old";
    entry.volume = "DISC7";
    const long id = AddEntry(entry);
    const wxString expected = wxString(Folder().Path()) + "/old/gone.jpg";

    // Without a locator the missing path comes back unchanged.
    EXPECT_TRUE(wxFileName(catalog.LocateImageFile(id, nullptr)).SameAs(wxFileName(expected)));
    EXPECT_EQ(Drain(catalog.GetImageStream(id, nullptr)), "<null>");

    // A locator that gives up: empty path, entry unchanged.
    ScriptedLocator refuses({});
    EXPECT_EQ(catalog.LocateImageFile(id, &refuses), "");
    // One refusal must end the search. Asking again after false would raise this count, and could
    // loop without end on a user who cancels.
    EXPECT_EQ(refuses.Calls(), 1);
    EXPECT_EQ(refuses.Volumes(), std::vector<wxString>{"DISC7"});
    // Read again from the catalog, so a path cleared or changed by the failed search would be seen
    // here.
    std::unique_ptr<ptImageInfo> same(catalog.GetImageInfo(id));
    EXPECT_EQ(same->GetPath().Trim(true), wxString(Folder().Path()) + "/old");

    // A locator that first names another missing file, then an existing one.
    WriteBytes(Folder().File("found.jpg"), "found bytes");
    // The first answer doesn't exist on disk, so LocateImageFile has to ask again; the second
    // does, which makes two calls. Accepting any answer without checking it would stop at one.
    ScriptedLocator finds({Folder().File("still-missing.jpg"), Folder().File("found.jpg")});
    const wxString found = catalog.LocateImageFile(id, &finds);
    EXPECT_EQ(finds.Calls(), 2);
    EXPECT_TRUE(wxFileName(found).SameAs(wxFileName(Folder().File("found.jpg")))) << found;
    // The found place is saved in the entry, both parts of it: "gone.jpg" becomes "found.jpg" and
    // the folder loses "/old". That is why the stream below opens without a locator.
    std::unique_ptr<ptImageInfo> moved(catalog.GetImageInfo(id));
    EXPECT_EQ(moved->GetFilename().Trim(true), "found.jpg");
    EXPECT_TRUE(wxFileName::DirName(moved->GetPath().Trim(true))
                    .SameAs(wxFileName::DirName(Folder().Path())));
    EXPECT_EQ(Drain(catalog.GetImageStream(id, nullptr)), "found bytes");
}

TEST_P(PhothecaContract, DefaultEntryHoldsDefaultPropertiesAndIsNeverShown) {
    ptPhotheca& catalog = Catalog();
    const long memo = catalog.GetCustomFieldId(DefaultCustomFieldName(0));
    const long catId = catalog.AddCategory("Default cat", 0);
    std::unique_ptr<ptImageInfo> defaults(catalog.GetDefaultImageInfo());
    ASSERT_NE(defaults, nullptr);
    defaults->SetCustomValue(memo, "copyright me");
    defaults->AddCategory(catId);
    defaults->SetImageId(99);  // SetDefaultImageInfo writes it as id 0 all the same
    ASSERT_TRUE(catalog.SetDefaultImageInfo(defaults.get())) << catalog.GetLastErrorText();
    // The record passed in is changed as well: its id is put back to 0, so the caller's object
    // matches what was written.
    EXPECT_EQ(defaults->GetImageId(), 0);

    std::unique_ptr<ptImageInfo> back(catalog.GetDefaultImageInfo());
    wxString value;
    EXPECT_TRUE(back->GetCustomValue(memo, value));
    EXPECT_EQ(value, "copyright me");
    EXPECT_TRUE(back->IsInCategory(catId));
    EXPECT_EQ(catalog.GetImageCount(), 0);
    // The default entry is in this category and would satisfy the condition, so an empty result
    // shows that it is held back by the query and not merely unmatched.
    QueryConditionList inCategory("untitled");
    inCategory.Add(QueryCondition(QUERY_AND, QUERY_KIND_CATEGORY, QUERY_OP_EQUAL, 0,
                                  wxString::Format("%ld", catId)));
    EXPECT_TRUE(Ids(catalog.Query(inCategory, false, nullptr)).empty());
    EXPECT_TRUE(Ids(catalog.GetAllImages()).empty());
}

TEST_P(PhothecaContract, CreateImageInfoTakesStartupDateAsNow) {
    ptPhotheca& catalog = Catalog();
    const wxDateTime before = wxDateTime::Now();
    // Of the four dates, the second is a real one and the others are the startup date. The real
    // date must come through unchanged, which shows that the replacement depends on the value.
    std::unique_ptr<ptImageInfo> record(
        catalog.CreateImageInfo(0, "a.jpg", "/p", "", 34, 1, 2, 3, 0, StartupDateTime(),
                                wxDateTime(1, wxDateTime::Jan, 2000), StartupDateTime(),
                                StartupDateTime(), nullptr, nullptr));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetPhotheca(), &catalog);
    // Compared with "not earlier than", because the clock may move on between taking before and
    // creating the record.
    EXPECT_GE(record->GetImageCreateDate(), before);
    EXPECT_GE(record->GetEntryCreateDate(), before);
    EXPECT_EQ(record->GetImageModDate(), wxDateTime(1, wxDateTime::Jan, 2000));
}

// The storage's Query gives exactly the entries the in-memory matcher accepts: the
// matcher is the meaning of a condition list, whatever the storage does with it.
TEST_P(PhothecaContract, QueryAgreesWithTheInMemoryMatcher) {
    ptPhotheca& catalog = Catalog();
    const long location = catalog.GetCustomFieldId(DefaultCustomFieldName(3));
    ASSERT_NE(location, -1);
    const long sea = catalog.AddCategory("Sea", 0);
    const long hills = catalog.AddCategory("Hills", 0);
    struct Row {
        const char* name;
        long width;
        int type;
        const char* place;  // null: no value
        long category;      // 0: none
    } rows[] = {
        {"abc.jpg", 800, 34, "Harbour view", sea}, {"abd.png", 1200, 52, "harbour", hills},
        {"xyz.jpg", 1200, 34, nullptr, 0},         {"Abc.tif", 50, 69, "It's the Sea", sea},
        {"q'uote.gif", 1000, 21, "", hills},
    };
    // A null place adds no value at all, while "" is passed on as an empty text. The rows contain
    // both, so the matcher and the storage also have to agree on these two near-equal cases.
    for (const Row& row : rows) {
        Entry entry;
        entry.fileName = row.name;
        entry.width = row.width;
        entry.imageType = row.type;
        if (row.place != nullptr) entry.values = {{location, row.place}};
        if (row.category != 0) entry.categories = {row.category};
        AddEntry(entry);
    }
    const wxString loc = wxString::Format("%ld", location);
    const wxString seaId = wxString::Format("%ld", sea);
    // Each text is one condition list in the form Parse reads, with a newline after every
    // condition. The first is empty and sets no condition. The apostrophe, in a query as in the
    // rows, would break a storage that pastes text into a statement unquoted.
    const char* queries[] = {
        "",
        "0|0|12|1|ab\n",
        "0|0|8|1|ab\n",
        "0|0|9|1|ab\n",
        "0|0|10|1|.jpg\n",
        "0|0|2|1|abc.jpg\n",
        "0|0|3|1|abc.jpg\n",
        "0|0|4|1|abd\n",
        "0|0|6|5|800\n",
        "0|0|7|5|1000\n",
        "0|0|5|5|999\n",
        "0|0|2|4|JPEG\n",
        "0|0|13|1|'\n",
        "0|0|6|1|abc.jpg\n1|0|2|5|50\n",
        "0|0|12|1|a\n0|0|6|5|900\n",
        "0|0|2|5|50\n1|0|2|5|800\n0|0|10|1|jpg\n",
        // Runs of general conditions joined by "and", before and after an "or", and
        // with a condition in the run that matches nothing.
        "0|0|6|0|2\n0|0|7|0|4\n1|0|2|5|1200\n",
        "0|0|2|5|1200\n1|0|6|0|2\n0|0|7|0|3\n0|0|12|1|ab\n",
        "0|0|6|0|1\n0|0|12|5|8\n1|0|2|5|50\n",
    };
    // Field and category ids are known only at run time, so the texts that need them are built
    // here and joined to the fixed ones.
    std::vector<wxString> texts;
    for (const char* q : queries) texts.push_back(q);
    texts.push_back("0|1|12|" + loc + "|arbour\n");
    texts.push_back("0|1|0|" + loc + "|\n");
    texts.push_back("0|1|1|" + loc + "|\n");
    texts.push_back("0|1|13|" + loc + "|Sea\n");
    texts.push_back("0|1|2|" + loc + "|harbour\n");
    texts.push_back("0|2|2|0|" + seaId + "\n");
    texts.push_back("0|2|3|0|" + seaId + "\n");
    texts.push_back("0|3|2|0|harbour\n");
    texts.push_back("0|3|3|0|sea\n1|2|2|0|" + seaId + "\n");

    // Read once and used for every text, as nothing below changes the catalog.
    std::unique_ptr<ptImageSet> all(catalog.GetAllImages());
    for (const wxString& text : texts) {
        SCOPED_TRACE(text);
        QueryConditionList conditions("untitled");
        conditions.Parse(text);
        std::vector<long> expected;
        // Positions follow id order, so expected is already sorted. The ids from Query are sorted
        // before comparing, because their order is not what is tested here.
        for (long p = 0; p < all->GetCount(); ++p) {
            std::unique_ptr<ptImageInfo> record(all->GetImageInfo(p));
            ASSERT_NE(record, nullptr);
            if (conditions.Matches(&catalog, record.get()))
                expected.push_back(record->GetImageId());
        }
        std::vector<long> got = Ids(catalog.Query(conditions, true, nullptr));
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, expected);
    }
}

// Keywords are kept cut to PT_KEYWORD_LENGTH characters; a word asked for whole, in
// any case, finds its entry through every lookup all the same. Cyrillic letters take
// two bytes each, so a cut by bytes would land inside a character or past the 30th.
TEST_P(PhothecaContract, KeywordsLongerThanTheStoredWidthAreFoundWhole) {
    ptPhotheca& catalog = Catalog();
    const long memo = catalog.GetCustomFieldId(DefaultCustomFieldName(0));
    ASSERT_NE(memo, -1);
    const wxString latin = "pneumonoultramicroscopicsilicovolcanoconiosis";  // 45 letters
    wxString cyrillic, cyrillicUpper;
    // Four rounds of ten letters give 40 characters, or 80 bytes in UTF-8. Kept to 30 characters
    // that is 60 bytes, while a cut at 30 bytes would leave 15 letters.
    for (int i = 0; i < 4; ++i) {
        cyrillic += wxString::FromUTF8("абвгдежзий");
        cyrillicUpper += wxString::FromUTF8("АБВГДЕЖЗИЙ");
    }
    Entry entry;
    entry.values = {{memo, "Seen: " + latin + ", " + cyrillic + "."}};
    const long id = AddEntry(entry);
    // A second entry without the words, so a lookup that returns every entry fails.
    AddEntry("other.jpg");

    // A word is cut to 30 characters before it is compared, and then compared whole. So 30
    // letters, or 30 and an "x", meet the kept form, while 29 letters are a different, shorter
    // word and must not match as a prefix.
    const struct {
        wxString asked;
        bool found;
    } cases[] = {
        {latin, true},
        {latin.Upper(), true},
        {latin.Left(30), true},
        {latin.Left(29), false},
        {latin.Left(30) + "x", true},  // the same kept form
        {cyrillic, true},
        {cyrillicUpper, true},
        {cyrillic.Left(30), true},
        {cyrillic.Left(29), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked.utf8_string());
        EXPECT_EQ(catalog.HasKeyword(id, c.asked), c.found);
        QueryConditionList conditions("untitled");
        conditions.Parse("0|3|2|0|" + c.asked + "\n");
        EXPECT_EQ(Ids(catalog.Query(conditions, true, nullptr)),
                  c.found ? std::vector<long>{id} : std::vector<long>{});
        std::unique_ptr<ptImageSet> set(catalog.CreateImageSet(c.asked));
        // A storage may return no set here, and then this lookup is passed over. The inner test on
        // the count keeps GetId(0) from being called on an empty set after the count has failed.
        if (set) {
            EXPECT_EQ(set->GetCount(), c.found ? 1 : 0);
            if (c.found && set->GetCount() == 1) {
                EXPECT_EQ(set->GetId(0), id);
            }
        }
    }
}

// A "Number" value reads back in its field's stored form and a memo cut to its first
// PT_MEMO_LENGTH characters, the same text from every storage; writing the record back
// changes neither. The memo mixes one-, two-, three- and four-byte characters, so a
// cut by bytes keeps fewer characters, or ends inside one.
TEST_P(PhothecaContract, NumbersAndLongMemosReadBackInTheFormEveryStorageKeeps) {
    ptPhotheca& catalog = Catalog();
    const long memo = catalog.GetCustomFieldId(DefaultCustomFieldName(0));
    // The two masks keep numbers differently: here "42" reads back as "42.00" and " 7 " as "7.00",
    // while the "5I" field below keeps "42" as it is and drops the blanks from "  9".
    const long price = catalog.AddCustomField("Price", "3I.DD", CUSTOM_FIELD_NUMBER, 20, 0);
    const long count = catalog.AddCustomField("Count", "5I", CUSTOM_FIELD_NUMBER, 21, 0);
    ASSERT_TRUE(memo > 0 && price > 0 && count > 0) << catalog.GetLastErrorText();
    const struct {
        long field;
        const char* entered;
        const char* kept;
    } numbers[] = {
        {price, "42", "42.00"},    {price, "3.5", "3.50"},    {price, " 7 ", "7.00"},
        {price, "42.00", "42.00"}, {price, "-0.25", "-0.25"}, {count, "42", "42"},
        {count, "-12", "-12"},     {count, "  9", "9"},
    };
    wxString longMemo;
    // Each piece is 5 characters and 11 bytes, so the text ends at 30500 characters and its first
    // 30000 are 6000 whole pieces. A cut at 30000 bytes would keep 13637 characters.
    while (longMemo.length() < PT_MEMO_LENGTH + 500)
        longMemo += wxString::FromUTF8("a\xc3\xa9 \xe6\x97\xa5\xf0\x9f\x93\xb7");
    const wxString keptMemo = longMemo.Left(PT_MEMO_LENGTH);
    // A kept text ending in a blank could be shortened by a storage that trims, and the comparison
    // would then test something else. Changing the piece or the length must keep this true.
    ASSERT_NE(keptMemo.Last(), ' ');

    std::vector<long> ids;
    for (const auto& n : numbers) {
        Entry entry;
        entry.values = {{n.field, n.entered}};
        ids.push_back(AddEntry(entry));
    }
    // The capture starts before the memo is added, because the message about the cut is logged
    // during that add.
    lvtest::LogCapture log;
    Entry entry;
    entry.values = {{memo, longMemo}};
    const long memoId = AddEntry(entry);
    EXPECT_NE(log.Text().find("cut to its first 30000 characters"), std::string::npos)
        << log.Text();

    // Pass 0 reads the values as added and writes each record back; pass 1 reads what that write
    // left. A value padded or cut a second time would differ in pass 1.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "as added" : "written back unchanged");
        for (size_t i = 0; i < ids.size(); ++i) {
            SCOPED_TRACE(numbers[i].entered);
            std::unique_ptr<ptImageInfo> record(catalog.GetImageInfo(ids[i]));
            ASSERT_NE(record, nullptr);
            wxString value;
            EXPECT_TRUE(record->GetCustomValue(numbers[i].field, value));
            EXPECT_EQ(value, numbers[i].kept);
            EXPECT_TRUE(catalog.GetCustomValue(ids[i], numbers[i].field, value));
            EXPECT_EQ(value, numbers[i].kept);
            if (pass == 0) {
                // The width is changed so that a storage which skips unchanged records still
                // writes this one. The custom values go back exactly as they were read.
                record->SetWidth(record->GetWidth() + 1);
                ASSERT_TRUE(catalog.UpdateImage(record.get())) << catalog.GetLastErrorText();
            }
        }
        std::unique_ptr<ptImageInfo> record(catalog.GetImageInfo(memoId));
        ASSERT_NE(record, nullptr);
        wxString value;
        EXPECT_TRUE(record->GetCustomValue(memo, value));
        // The length is compared first, so a wrong cut is reported as two numbers. The text itself
        // is compared as a boolean, which keeps 30000 characters out of the failure message.
        EXPECT_EQ(value.length(), keptMemo.length());
        EXPECT_TRUE(value == keptMemo);
        if (pass == 0) {
            record->SetWidth(record->GetWidth() + 1);
            ASSERT_TRUE(catalog.UpdateImage(record.get())) << catalog.GetLastErrorText();
        }
    }
}

}  // namespace
}  // namespace lvcontract
