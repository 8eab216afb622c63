// Deleting an XBase entry is one change: nothing of the entry goes (its values,
// categories and keywords, its thumbnail and stored picture, the user's own picture
// with "remove files") until its imageinfo record is gone. A delete whose record
// cannot be looked up or deleted fails and leaves the entry whole, with no journal
// left to finish it later; one whose record went but a later part failed reports
// the catalog's error and leaves its journal, and the next open finishes it. The
// rows are read by python3 with dbfread.
#include "catalog/stop_words.h"
#include "catalog/vocabulary.h"
#include "catalog/xb_photheca.h"
#include "catalog/xbase/ndx_format.h"

#include "command_output.h"
#include "no_permission_override.h"
#include "test_env.h"

#include <gtest/gtest.h>
#include <wx/mstream.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr long kEntries = 1200;  // the id index of several leaves
constexpr long kStored = 600;    // an entry with its picture stored in the catalog
constexpr long kLocal = 601;     // an entry of a picture of the user's
constexpr long kLocation = 4;    // a text field of every new Photheca
constexpr std::size_t kNodeSize = 4096;

std::uint32_t Get32(const std::string& bytes, std::size_t at) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data() + at);
    return b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
}

enum class Fault {
    kNone,
    kDamagedIdIndex,        // a leaf of cat_imageinfo0.ndx with its keys out of order
    kImageInfoUnwritable,   // cat_imageinfo.dbf read-only
    kValuesUnwritable,      // cat_attrvalue.dbf read-only
    kCategoriesUnwritable,  // cat_category.dbf read-only
    kKeywordsUnwritable,    // cat_fulltext.dbf read-only
};

class XbDelete : public ::testing::Test {
protected:
    // The good catalog is built once. Every entry has a location, a memo and a
    // category, and so keywords; kStored has a stored picture and a thumbnail,
    // kLocal a thumbnail and the user's picture in Own().
    static void SetUpTestSuite() {
        s_dir = new lvtest::ScopedTempDir;
        fs::create_directories(s_dir->File("good"));
        StopWordFilter stopWords;
        xbPhotheca catalog(&stopWords);
        ASSERT_TRUE(catalog.Create(s_dir->File("good/cat.phb"))) << catalog.GetLastErrorText();
        const long memo = catalog.GetCustomFieldId(DefaultCustomFieldName(0));
        ASSERT_EQ(CUSTOM_FIELD_STRING, catalog.GetCustomFieldType(kLocation));
        const long category = catalog.AddCategory("Harbour", 0);
        ASSERT_GT(category, 0) << catalog.GetLastErrorText();
        const std::string picture(3000, 'p'), thumb(500, 't');
        for (long n = 1; n <= kEntries; ++n) {
            auto* values = new CustomValueArray;
            values->Add(new CustomValue(memo, wxString::Format("quay boats west %ld", n)));
            values->Add(new CustomValue(kLocation, wxString::Format("pier %05ld", n)));
            auto* cats = new wxArrayLong;
            cats->Add(category);
            const wxString folder = n == kLocal ? wxString::FromUTF8(s_dir->File("own")) : "/p";
            const wxString name = n == kLocal ? "own.jpg" : wxString::Format("n%ld.jpg", n);
            std::unique_ptr<ptImageInfo> record(catalog.CreateImageInfo(
                0, name, folder, "", 34, 640, 480, static_cast<long>(picture.size()), 0,
                StartupDateTime(), StartupDateTime(), StartupDateTime(), StartupDateTime(), values,
                cats));
            wxMemoryInputStream data(picture.data(), picture.size());
            wxMemoryInputStream thumbnail(thumb.data(), thumb.size());
            const bool withThumbnail = n == kStored || n == kLocal;
            ASSERT_TRUE(catalog.AddImage(record.get(), n == kStored ? &data : nullptr,
                                         withThumbnail ? &thumbnail : nullptr))
                << catalog.GetLastErrorText();
            ASSERT_EQ(n, record->GetImageId());
        }
    }
    static void TearDownTestSuite() {
        delete s_dir;
        s_dir = nullptr;
    }

    // The folder of the user's own picture, and the picture.
    static std::string Own() { return s_dir->File("own/own.jpg"); }

    // A fresh copy of the good catalog (and of the user's picture); the new
    // catalog's file.
    static std::string Copy() {
        const std::string folder = s_dir->File("run");
        fs::remove_all(folder);
        fs::copy(s_dir->File("good"), folder, fs::copy_options::recursive);
        fs::create_directories(s_dir->File("own"));
        EXPECT_TRUE(lvtest::WriteFile(Own(), "the user's own picture"));
        return folder + "/cat.phb";
    }

    static lvtest::ScopedTempDir* s_dir;
};

lvtest::ScopedTempDir* XbDelete::s_dir = nullptr;

// Everything the catalog folder holds of entry `id` and the user's picture: its rows
// in the four tables, its files in the images and thumbnails folders, and whether
// the journal and the picture of the user's are there.
std::string EntryState(const std::string& folder, long id, const std::string& own) {
    const lvtest::CommandResult rows = lvtest::XbaseEntryRows(folder + "/cat_", id);
    EXPECT_EQ(0, rows.status) << rows.output;
    char name[16];
    std::snprintf(name, sizeof name, "%010ld.", id);
    std::string state = rows.output;
    for (const char* which : {"cat_images", "cat_thumbnails"})
        for (const auto& file : fs::directory_iterator(folder + "/" + which))
            if (file.path().filename().string().rfind(name, 0) == 0)
                state += std::string(which) + "/" + file.path().filename().string() + "\n";
    for (const std::string& file : {folder + "/cat_entry.journal", own})
        state += fs::path(file).filename().string() + (fs::exists(file) ? " there\n" : " gone\n");
    return state;
}

// Damages the leaf of the closed catalog's id index that holds `id`: its first two
// pairs change places, so the leaf holds its keys out of order.
void DamageLeafOf(const std::string& folder, long id) {
    const std::string path = folder + "/cat_imageinfo0.ndx";
    std::string bytes = lvtest::ReadFile(path);
    const std::size_t keyLength = Get32(bytes, ndx_format::kKeyLengthOffset) & 0xFFFF;
    const std::size_t entry = ndx_format::EntrySize(keyLength);
    char key[16];
    std::snprintf(key, sizeof key, "%010ld", id);
    const std::uint32_t nodes = Get32(bytes, ndx_format::kNodeCountOffset);
    for (std::uint32_t n = 1; n < nodes; ++n) {
        const std::size_t at = n * kNodeSize;
        const std::uint32_t keys = Get32(bytes, at);
        if (keys < 2 || keys > 1000 || Get32(bytes, at + 4) != 0) continue;  // not a leaf
        for (std::uint32_t i = 0; i < keys; ++i) {
            const std::size_t e = at + 4 + i * entry;
            if (bytes.compare(e + ndx_format::kKeyOffset, keyLength, key) != 0) continue;
            ASSERT_NE(n, Get32(bytes, ndx_format::kRootOffset)) << "the id index is one leaf";
            const std::string first = bytes.substr(at + 4, entry);
            bytes.replace(at + 4, entry, bytes.substr(at + 4 + entry, entry));
            bytes.replace(at + 4 + entry, entry, first);
            ASSERT_TRUE(lvtest::WriteFile(path, bytes));
            return;
        }
    }
    FAIL() << "no leaf holds " << key;
}

}  // namespace

// Deletes that failed on the keyword table wait in the journal while the user goes on:
// an update of another entry, refused over the same table and taken back, and a further
// failed delete keep them, and the next open with the table writable again finishes
// every one of them (dbfread lists no row, the thumbnails are gone); the refused update
// has not come back.
TEST_F(XbDelete, FailedDeletesWaitThroughAnUpdateAndTheNextOpenFinishesThemAll) {
    const std::string path = Copy();
    const std::string folder = fs::path(path).parent_path().string();
    const std::string table = folder + "/cat_fulltext.dbf";
    ASSERT_EQ(0, ::chmod(table.c_str(), 0444));
    {
        xbPhotheca catalog;
        {
            lvtest::NoPermissionOverride asUser;
            ASSERT_TRUE(catalog.Open(path)) << catalog.GetLastErrorText();
        }
        EXPECT_FALSE(catalog.DeleteImage(kStored, false));
        std::unique_ptr<ptImageInfo> record(catalog.GetImageInfo(3));
        ASSERT_TRUE(record);
        record->SetCustomValue(kLocation, "lighthouse");
        EXPECT_FALSE(catalog.UpdateImage(record.get()));
        EXPECT_FALSE(catalog.DeleteImage(kLocal, false));
        catalog.Close();
    }
    ASSERT_EQ(0, ::chmod(table.c_str(), 0644));
    xbPhotheca catalog;
    ASSERT_TRUE(catalog.Open(path)) << catalog.GetLastErrorText();
    catalog.Close();
    for (long id : {kStored, kLocal})
        EXPECT_EQ(EntryState(folder, id, Own()),
                  "--\n--\n--\n--\ncat_entry.journal gone\nown.jpg there\n")
            << "entry " << id;
    const std::string kept = lvtest::XbaseEntryRows(folder + "/cat_", 3).output;
    EXPECT_EQ(kept.find("lighthouse"), std::string::npos) << kept;
    EXPECT_NE(kept.find("pier 00003"), std::string::npos) << kept;
}

// Each fault, with and without "remove files", over the entry with a stored picture and
// over the entry of the user's picture.
TEST_F(XbDelete, ADeleteRemovesTheWholeEntryOrNothingUntilTheNextOpenFinishesIt) {
    struct Case {
        const char* what;
        Fault fault;
        const char* table;  // the file made read-only, after "cat_"
        const char* named;  // what the error names; null: the delete succeeds
        bool recordGoes;    // the record goes and the next open finishes the delete
    } cases[] = {
        {"no fault", Fault::kNone, nullptr, nullptr, true},
        {"damaged id index", Fault::kDamagedIdIndex, nullptr, "cat_imageinfo0.ndx", false},
        {"imageinfo unwritable", Fault::kImageInfoUnwritable, "imageinfo.dbf", "cat_imageinfo.dbf",
         false},
        {"values unwritable", Fault::kValuesUnwritable, "attrvalue.dbf", "cat_attrvalue.dbf", true},
        {"categories unwritable", Fault::kCategoriesUnwritable, "category.dbf", "cat_category.dbf",
         true},
        {"keywords unwritable", Fault::kKeywordsUnwritable, "fulltext.dbf", "cat_fulltext.dbf",
         true},
    };
    for (const Case& c : cases) {
        for (bool removeFiles : {false, true}) {
            for (long id : {kStored, kLocal}) {
                SCOPED_TRACE(std::string(c.what) + (removeFiles ? ", remove files" : "") +
                             ", entry " + std::to_string(id));
                const std::string path = Copy();
                const std::string folder = fs::path(path).parent_path().string();
                const std::string before = EntryState(folder, id, Own());
                ASSERT_NE(before.find("fulltext"), std::string::npos) << before;
                ASSERT_NE(before.find("category"), std::string::npos) << before;
                ASSERT_NE(before.find("attrvalue"), std::string::npos) << before;
                ASSERT_NE(before.find("cat_thumbnails/"), std::string::npos) << before;
                ASSERT_EQ(before.find("cat_images/") != std::string::npos, id == kStored) << before;
                if (c.fault == Fault::kDamagedIdIndex) DamageLeafOf(folder, id);
                const std::string table = c.table ? folder + "/cat_" + c.table : std::string();
                if (c.table) {
                    ASSERT_EQ(0, ::chmod(table.c_str(), 0444));
                }

                xbPhotheca catalog;
                {
                    lvtest::NoPermissionOverride asUser;
                    ASSERT_TRUE(catalog.Open(path)) << catalog.GetLastErrorText();
                }
                const bool deleted = catalog.DeleteImage(id, removeFiles);
                const int code = catalog.GetLastError();
                const std::string error = catalog.GetLastErrorText().utf8_string();
                const std::string now = EntryState(folder, id, Own());
                catalog.Close();
                if (c.table) {
                    ASSERT_EQ(0, ::chmod(table.c_str(), 0644));
                }

                if (c.named == nullptr) {
                    EXPECT_TRUE(deleted) << error;
                } else {
                    EXPECT_FALSE(deleted);
                    EXPECT_EQ(PHOTHECA_ERR_DATABASE, code);
                    EXPECT_NE(error.find(c.named), std::string::npos) << error;
                }
                if (!c.recordGoes) {
                    EXPECT_EQ(before, now) << "the entry changed although its delete failed";
                } else if (c.named != nullptr) {
                    EXPECT_EQ(now.find("imageinfo"), std::string::npos) << "the record stays\n"
                                                                        << now;
                    EXPECT_NE(now.find("journal there"), std::string::npos)
                        << "no journal to finish the delete\n"
                        << now;
                }

                // What the next open makes of it: the entry as it was, or deleted whole
                // (the user's picture too when asked and the delete succeeded).
                ASSERT_TRUE(catalog.Open(path)) << catalog.GetLastErrorText();
                const std::string after = EntryState(folder, id, Own());
                catalog.Close();
                if (!c.recordGoes) {
                    EXPECT_EQ(before, after);
                    continue;
                }
                const bool ownGoes = id == kLocal && removeFiles && c.named == nullptr;
                EXPECT_EQ(std::string("--\n--\n--\n--\ncat_entry.journal gone\nown.jpg ") +
                              (ownGoes ? "gone" : "there") + "\n",
                          after);
            }
        }
    }
}
