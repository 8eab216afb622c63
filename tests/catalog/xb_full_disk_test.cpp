// The XBase Photheca on a full disk: a journal whose close fails (stdio writes its
// buffer out only there) and table writes refused part-way fail the change with the
// file named, never crash, and leave the entry as it was.
#include "catalog/xb_photheca.h"

#include "file_size_limit.h"
#include "test_env.h"
#include "tests/catalog/xb_catalog_fixture.h"

#include <gtest/gtest.h>
#include <wx/mstream.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Catalog = xbcatalogtest::XbCatalogFixture;

// Every file of the folder with its bytes.
std::map<std::string, std::string> FolderBytes(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files[entry.path().lexically_relative(folder).string()] =
                lvtest::ReadFile(entry.path().string());
    return files;
}

}  // namespace

// The journal goes through a hidden file that is renamed into place; that file on a
// full disk fails its close (stdio's buffer is written out there). Before, the failed
// close was repeated by the file object's destructor: a double free.
TEST(XbFullDisk, AJournalWhoseCloseFailsFailsTheChangeAndLeavesTheEntry) {
    const struct {
        const char* what;
        bool update;
    } cases[] = {{"update", true}, {"delete", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Catalog f;
        const long id = f.Add("harbour.jpg", "/pics");
        const std::map<std::string, std::string> before = FolderBytes(f.dir.Path());
        const std::string pending = f.File(".pending-cat_entry.journal");

        bool done;
        std::unique_ptr<ptImageInfo> record(f.catalog->GetImageInfo(id));
        ASSERT_TRUE(record);
        record->SetPath("/elsewhere");
        {
            // Fewer bytes than either journal holds: its close is the first write.
            lvtest::FileSizeLimit full(8);
            done =
                c.update ? f.catalog->UpdateImage(record.get()) : f.catalog->DeleteImage(id, false);
        }
        EXPECT_FALSE(done);
        EXPECT_EQ(PHOTHECA_ERR_IO, f.catalog->GetLastError());
        EXPECT_EQ("Unable to write '" + f.File("cat_entry.journal") + "'",
                  std::string(f.catalog->GetLastErrorText().utf8_str()));
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(pending)))
            << "the hidden file is removed";
        EXPECT_EQ(before, FolderBytes(f.dir.Path())) << "every file of the catalog as it was";
        ASSERT_TRUE(f.Reopen());
        std::unique_ptr<ptImageInfo> read(f.catalog->GetImageInfo(id));
        ASSERT_TRUE(read);
        EXPECT_EQ("/pics", std::string(read->GetPath().Trim().utf8_str()));
    }
}

// Files that cannot grow: the add fails with an error, nothing crashes, and the
// catalog reopens with its entries as they were.
TEST(XbFullDisk, AnAddOnAFullDiskFailsAndTheCatalogKeepsItsEntries) {
    Catalog f;
    const long first = f.Add("first.jpg");
    const long fieldId = f.catalog->AddCustomField("Place", "A40", CUSTOM_FIELD_STRING, 0, 0);
    ASSERT_GT(fieldId, 0);
    const std::string picture(20000, 'p');
    {
        // Below the size of every index file (one 4096-byte node past its header).
        lvtest::FileSizeLimit limit(4096);
        auto* values = new CustomValueArray;
        values->Add(new CustomValue(fieldId, "lighthouse harbour"));
        std::unique_ptr<ptImageInfo> record(f.catalog->CreateImageInfo(
            0, "second.jpg", "/pics", "", 34, 640, 480, 1000, 0, f.imageCreated, f.imageModified,
            StartupDateTime(), StartupDateTime(), values, new wxArrayLong));
        wxMemoryInputStream data(picture.data(), picture.size());
        EXPECT_FALSE(f.catalog->AddImage(record.get(), &data, nullptr));
        EXPECT_NE("", f.catalog->GetLastErrorText());
    }
    ASSERT_TRUE(f.Reopen()) << f.catalog->GetLastErrorText();
    EXPECT_EQ(1, f.catalog->GetImageCount());
    std::unique_ptr<ptImageInfo> read(f.catalog->GetImageInfo(first));
    ASSERT_TRUE(read);
    EXPECT_EQ("first.jpg", std::string(read->GetFilename().Trim().utf8_str()));
}
