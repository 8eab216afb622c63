// SQL image entries and their data: the stored forms of fields and values,
// blocks of image data, files in the image folder, and when files go.
#include "catalog/image_types.h"
#include "catalog/vocabulary.h"
#include "sqlstore/access/sql_access.h"
#include "sqlstore/sql_catalog_format.h"
#include "sqlstore/sql_photheca.h"

#include "sql_test_support.h"
#include "sqlite_faults.h"
#include "test_env.h"
#include "whole_photheca_check.h"

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/mstream.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <unistd.h>

namespace {

using sqltest::AddEntry;
using sqltest::Drain;
using sqltest::FailingStream;
using sqltest::RawFile;

class SqlEntries : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(catalog.Create(path)) << catalog.GetLastErrorText(); }
    long Field(int row) { return catalog.GetCustomFieldId(DefaultCustomFieldName(row)); }
    long FieldOfType(int type) {
        for (int row = 0; row < DEFAULT_CUSTOM_FIELD_COUNT; ++row)
            if (DefaultCustomFields[row].type == type) return DefaultCustomFields[row].id;
        return catalog.AddCustomField(wxString::Format("type %d", type), "A100", type, 99, 0);
    }
    std::string Bytes(size_t n, unsigned seed) {
        std::mt19937 random(seed);
        std::string bytes(n, '\0');
        for (char& b : bytes) b = static_cast<char>(random());
        return bytes;
    }
    bool Store(long id, const std::string& bytes, int type = 34) {
        wxMemoryInputStream in(bytes.data(), bytes.size());
        return catalog.StoreImageData(id, type, &in);
    }

    lvtest::ScopedTempDir dir;
    std::string path = dir.File("Holiday.phx");
    sqlitePhotheca catalog;
};

TEST_F(SqlEntries, ValuesAreStoredInTheirStoredForms) {
    const long memo = FieldOfType(CUSTOM_FIELD_MEMO);
    const long number = FieldOfType(CUSTOM_FIELD_NUMBER);
    const long text = FieldOfType(CUSTOM_FIELD_STRING);
    struct Case {
        long attrId;
        wxString value;
        wxString stored;
    };
    const Case cases[] = {
        {memo, wxString(40000, 'm'), wxString(30000, 'm')},
        {memo, "memo text   ", "memo text"},
        {number, " 42  ", "42"},
        {text, "O'Brien's 100% _ \\ value  ", "O'Brien's 100% _ \\ value"},
        {text, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.Left(20));
        long id = AddEntry(catalog, "file 'quoted' %_.jpg",
                           {{c.attrId, c.value}, {987654, "orphan words"}});
        ASSERT_GT(id, 0) << catalog.GetLastErrorText();
        RawFile raw(path);
        EXPECT_EQ(c.stored, raw.One("select value from attrvalue where imageid = ? and attrid = ?",
                                    "value", {id, c.attrId}));
        EXPECT_EQ("file 'quoted' %_.jpg",
                  raw.One("select filename from imageinfo where imageid = ?", "filename", {id}));
        // A value of no defined field is neither stored nor indexed.
        EXPECT_EQ("0", raw.One("select count(*) as n from attrvalue where attrid = 987654", "n"));
        EXPECT_FALSE(catalog.HasKeyword(id, "orphan"));
        wxString back;
        ASSERT_TRUE(catalog.GetCustomValue(id, c.attrId, back));
        EXPECT_EQ(c.stored, back);
    }
}

TEST_F(SqlEntries, DamagedColumnsReadAsTheirEmptyForms) {
    const long id = AddEntry(catalog, "a.jpg");
    {
        RawFile raw(path);
        raw.Run(
            "update imageinfo set imdate = '', icdate = 'yesterday', thumbrot = '7', "
            "type = 'NOSUCH', width = 'wide' where imageid = ?",
            {id});
    }
    std::unique_ptr<ptImageInfo> info(catalog.GetImageInfo(id));
    ASSERT_NE(nullptr, info);
    EXPECT_FALSE(info->GetImageModDate().IsValid());
    EXPECT_FALSE(info->GetImageCreateDate().IsValid());
    EXPECT_TRUE(info->GetEntryCreateDate().IsValid());
    EXPECT_EQ(0, info->GetThumbRotation());
    EXPECT_EQ(0, info->GetImageType());
    EXPECT_EQ(0, info->GetWidth());
}

TEST_F(SqlEntries, ImageDataGoesIntoBlocksOfAtMost512000Bytes) {
    const long id = AddEntry(catalog, "big.jpg");
    const std::string image = Bytes(1200000, 1);
    ASSERT_TRUE(Store(id, image));
    EXPECT_EQ(STORAGE_PHOTHECA, catalog.GetStorageType(id));
    {
        RawFile raw(path);
        SqlRowList blocks = raw.Rows(
            "select blocknum, size, data from imagedata where imageid = ? and datatype = 'I' "
            "order by blocknum",
            {id});
        ASSERT_EQ(3u, blocks.size());
        const long sizes[] = {512000, 512000, 176000};
        for (size_t i = 0; i < blocks.size(); ++i) {
            EXPECT_EQ(static_cast<long>(i), blocks[i].GetLong("blocknum"));
            std::string text = blocks[i].GetUtf8("data");
            EXPECT_EQ(static_cast<long>(text.size()), blocks[i].GetLong("size"));
            std::vector<unsigned char> raw(text.size());
            EXPECT_EQ(
                sizes[i],
                sqlDecodeBinary(reinterpret_cast<const unsigned char*>(text.c_str()), raw.data()));
        }
    }
    EXPECT_EQ(image, Drain(catalog.GetImageStream(id, nullptr)));

    // Stored again: the old blocks are replaced, not added to.
    ASSERT_TRUE(Store(id, "small"));
    EXPECT_EQ("small", Drain(catalog.GetImageStream(id, nullptr)));
    RawFile raw(path);
    EXPECT_EQ("1",
              raw.One("select count(*) as n from imagedata where imageid = ? and datatype = 'I'",
                      "n", {id}));

    // An empty stream stores no block and reads back empty.
    ASSERT_TRUE(Store(id, ""));
    EXPECT_EQ(STORAGE_PHOTHECA, catalog.GetStorageType(id));
    EXPECT_EQ("", Drain(catalog.GetImageStream(id, nullptr)));
}

TEST_F(SqlEntries, AFailedReplacementKeepsTheOldImage) {
    const std::string image = Bytes(600000, 2);
    const long inside = AddEntry(catalog, "inside.jpg", {}, &image);
    FailingStream broken(700000);
    EXPECT_FALSE(catalog.StoreImageData(inside, 34, &broken));
    EXPECT_EQ(PHOTHECA_ERR_IO, catalog.GetLastError());
    EXPECT_EQ(image, Drain(catalog.GetImageStream(inside, nullptr)));

    lvtest::ScopedTempDir images;
    ASSERT_TRUE(catalog.SetImagePath(wxString::FromUTF8(images.Path())));
    const long file = AddEntry(catalog, "file.jpg", {}, &image);
    ASSERT_EQ(STORAGE_PHOTHECA_FILE, catalog.GetStorageType(file));
    FailingStream alsoBroken(1000);
    EXPECT_FALSE(catalog.StoreImageData(file, 34, &alsoBroken));
    EXPECT_EQ(PHOTHECA_ERR_IO, catalog.GetLastError());
    EXPECT_EQ(STORAGE_PHOTHECA_FILE, catalog.GetStorageType(file));
    EXPECT_EQ(image, Drain(catalog.GetImageStream(file, nullptr)));
    // Only the entry's own file is in the folder beside the folder's owner mark:
    // no temporary copy is left.
    std::set<wxString> files;
    for (const auto& e : std::filesystem::directory_iterator(images.Path()))
        files.insert(wxString::FromUTF8(e.path().filename().string()));
    EXPECT_EQ(files,
              (std::set<wxString>{wxString::Format("Holiday_%010ld.jpg", file), ".Holiday.owner"}));
    lvtest::ExpectWholePhotheca(catalog, "after the failed replacements");
}

TEST_F(SqlEntries, FilesInTheImageFolderCarryTheCatalogsName) {
    lvtest::ScopedTempDir images;
    const wxString folder = wxString::FromUTF8(images.Path());
    sqlitePhotheca other;
    ASSERT_TRUE(other.Create(dir.File("Other.phx")));
    ASSERT_TRUE(catalog.SetImagePath(folder));
    ASSERT_TRUE(other.SetImagePath(folder));
    const std::string mine = "mine", theirs = "theirs";
    const long id = AddEntry(catalog, "a.jpg", {}, &mine);
    const long otherId = AddEntry(other, "a.jpg", {}, &theirs);
    ASSERT_EQ(id, otherId);  // the same id in both catalogs
    const wxString myFile = folder + wxString::Format("/Holiday_%010ld.jpg", id);
    const wxString theirFile = folder + wxString::Format("/Other_%010ld.jpg", id);
    EXPECT_EQ(myFile, catalog.GetStoredFileName(id, 34));
    EXPECT_TRUE(wxFileName::FileExists(myFile));
    EXPECT_TRUE(wxFileName::FileExists(theirFile));
    // A file of the same stem that the catalog did not store (another type) is
    // not the entry's: only the stored one goes.
    ASSERT_TRUE(lvtest::WriteFile(
        (folder + wxString::Format("/Holiday_%010ld.png", id)).utf8_string(), "old"));
    ASSERT_TRUE(catalog.RemoveImageData(id, 34));
    EXPECT_EQ(STORAGE_LOCAL_FILE, catalog.GetStorageType(id));
    EXPECT_FALSE(wxFileName::FileExists(myFile));
    EXPECT_TRUE(wxFileName::FileExists(folder + wxString::Format("/Holiday_%010ld.png", id)));
    EXPECT_EQ("theirs", Drain(other.GetImageStream(otherId, nullptr)));
}

// Two Phothecas of one name (A/photos.phx, B/photos.phx) and one image folder:
// the folder is A's once A chose it (its owner mark names A), and B is refused
// it; a folder an earlier version chose for A holds no mark, and B is refused
// it for A's files there until A's next open marks it. A B that was given the
// folder anyway (an earlier version let it) writes and removes none of A's files.
TEST_F(SqlEntries, APhothecaOfTheSameNameNeverTakesOrRemovesTheOthersFiles) {
    lvtest::ScopedTempDir work;
    ASSERT_TRUE(wxFileName::Mkdir(wxString::FromUTF8(work.File("A"))));
    ASSERT_TRUE(wxFileName::Mkdir(wxString::FromUTF8(work.File("B"))));
    ASSERT_TRUE(wxFileName::Mkdir(wxString::FromUTF8(work.File("images"))));
    const wxString folder = wxString::FromUTF8(work.File("images"));
    const wxString mark = folder + "/.photos.owner";
    sqlitePhotheca a, b;
    ASSERT_TRUE(a.Create(work.File("A/photos.phx")));
    ASSERT_TRUE(b.Create(work.File("B/photos.phx")));
    ASSERT_TRUE(a.SetImagePath(folder));
    EXPECT_FALSE(b.SetImagePath(folder));
    EXPECT_NE(wxString::npos, b.GetLastErrorText().find("'.photos.owner'")) << b.GetLastErrorText();
    EXPECT_EQ(mark, b.ForeignStoredFile(folder));
    const std::string theirs = "A's picture", mine = "B's picture!";
    const long first = AddEntry(a, "a1.jpg", {}, &theirs);
    ASSERT_EQ(1, first);
    const wxString shared = folder + "/photos_0000000001.jpg";
    ASSERT_EQ(shared, a.GetStoredFileName(first, 34));

    // The folder as an earlier version left it: no mark. B is refused it for
    // A's file, which none of B's entries names; A's next open marks it A's.
    ASSERT_TRUE(wxRemoveFile(mark));
    EXPECT_FALSE(b.SetImagePath(folder));
    EXPECT_EQ(shared, b.ForeignStoredFile(folder));
    EXPECT_EQ(wxString(), a.ForeignStoredFile(folder));
    ASSERT_TRUE(a.Close());
    ASSERT_TRUE(a.Open(work.File("A/photos.phx"))) << a.GetLastErrorText();
    EXPECT_TRUE(wxFileName::FileExists(mark));
    EXPECT_EQ(mark, b.ForeignStoredFile(folder));

    // B given the folder anyway: its add of entry 1 is refused, A's file stays.
    {
        RawFile raw(work.File("B/photos.phx"));
        raw.Run("insert into config (configkey, value) values ('SYS_ImagePath', ?)", {folder});
    }
    ASSERT_EQ(folder, b.GetImagePath());
    EXPECT_EQ(-1, AddEntry(b, "b1.jpg", {}, &mine));
    EXPECT_NE(wxString::npos, b.GetLastErrorText().find("'.photos.owner'")) << b.GetLastErrorText();
    EXPECT_EQ(theirs, lvtest::ReadFile(shared.utf8_string()));
    EXPECT_EQ(0, b.GetImageCount());
    // An entry 1 of B that refers to its own local file: storing its data is
    // refused, and deleting it leaves A's file of that name.
    ASSERT_EQ(1, AddEntry(b, "b1.jpg"));
    wxMemoryInputStream blocks(mine.data(), mine.size());
    EXPECT_FALSE(b.StoreImageData(1, 34, &blocks));
    {
        RawFile raw(work.File("B/photos.phx"));
        raw.Run("update imageinfo set storagetype = 'F' where imageid = 1");
    }
    ASSERT_TRUE(b.DeleteImage(1, false));
    EXPECT_EQ(theirs, lvtest::ReadFile(shared.utf8_string()));
    EXPECT_EQ(theirs, Drain(a.GetImageStream(first, nullptr)));

    // A's own files are A's: its folder is its own, and its replace and delete
    // change them.
    EXPECT_EQ(wxString(), a.ForeignStoredFile(folder));
    const std::string replaced = "A's new picture";
    wxMemoryInputStream data(replaced.data(), replaced.size());
    ASSERT_TRUE(a.StoreImageData(first, 34, &data)) << a.GetLastErrorText();
    EXPECT_EQ(replaced, lvtest::ReadFile(shared.utf8_string()));
    ASSERT_TRUE(a.DeleteImage(first, false));
    EXPECT_FALSE(wxFileName::FileExists(shared));
    lvtest::ExpectWholePhotheca(a, "A at the end");
}

// The image folder is the Photheca's by its owner mark, not by the size of a
// file in it: the entry's picture changed by another program (the user's
// outside editor) is still the entry's own, taken back with the folder,
// replaced by a store and removed by a delete; a file at a stored name that no
// entry names (an earlier version's insert killed before its commit) is the
// Photheca's leftover, taken over by the next add of that id.
TEST_F(SqlEntries, TheFolderIsThePhothecasByItsMarkWhateverItsFilesHold) {
    const wxString folder = wxString::FromUTF8(dir.File("images"));
    ASSERT_TRUE(wxFileName::Mkdir(folder));
    // Chosen in a change that is rolled back: the folder keeps no mark, which
    // would name a token the catalog no longer holds.
    ASSERT_TRUE(catalog.BeginTransaction());
    ASSERT_TRUE(catalog.SetImagePath(folder));
    EXPECT_TRUE(wxFileName::FileExists(folder + "/.Holiday.owner"));
    ASSERT_TRUE(catalog.RollbackTransaction());
    EXPECT_FALSE(wxFileName::FileExists(folder + "/.Holiday.owner"));
    EXPECT_EQ(wxString(), catalog.GetImagePath());
    ASSERT_TRUE(catalog.SetImagePath(folder));
    const std::string first = Bytes(3000, 1), second = Bytes(4000, 2);
    const long id = AddEntry(catalog, "a.jpg", {}, &first);
    ASSERT_EQ(1, id) << catalog.GetLastErrorText();
    const std::string stored = catalog.GetStoredFileName(id, 34).utf8_string();
    auto changeOutside = [&] { ASSERT_TRUE(lvtest::WriteFile(stored, "edited elsewhere")); };

    changeOutside();
    EXPECT_EQ(wxString(), catalog.ForeignStoredFile(folder));
    ASSERT_TRUE(catalog.SetImagePath(wxString()));
    EXPECT_TRUE(catalog.SetImagePath(folder)) << catalog.GetLastErrorText();
    EXPECT_TRUE(Store(id, second)) << catalog.GetLastErrorText();
    EXPECT_EQ(second, lvtest::ReadFile(stored));
    EXPECT_EQ(second, Drain(catalog.GetImageStream(id, nullptr)));
    changeOutside();
    EXPECT_TRUE(catalog.DeleteImage(id, false)) << catalog.GetLastErrorText();
    EXPECT_FALSE(wxFileName::FileExists(wxString::FromUTF8(stored)));

    // The folder as an earlier version leaves it after a kill: no mark, and a
    // picture at the name of the id the next add takes.
    ASSERT_TRUE(wxRemoveFile(folder + "/.Holiday.owner"));
    ASSERT_TRUE(lvtest::WriteFile(stored, "left by a killed insert"));
    ASSERT_TRUE(catalog.Close());
    ASSERT_TRUE(catalog.Open(path)) << catalog.GetLastErrorText();
    EXPECT_EQ(id, AddEntry(catalog, "b.jpg", {}, &first)) << catalog.GetLastErrorText();
    EXPECT_EQ(first, lvtest::ReadFile(stored));
    lvtest::ExpectWholePhotheca(catalog, "at the end");
}

// What the open settles is what the folder's journal names, and only when the
// journal reads whole: a journal that cannot be read stops the open with an
// error naming it, saying what it was for and how to get on, and leaves every
// file as it was.
TEST_F(SqlEntries, AnOpenStopsAtAJournalItCannotRead) {
    const wxString folder = wxString::FromUTF8(dir.File("images"));
    ASSERT_TRUE(wxFileName::Mkdir(folder));
    ASSERT_TRUE(catalog.SetImagePath(folder));
    const std::string data = Bytes(2000, 3);
    ASSERT_EQ(1, AddEntry(catalog, "a.jpg", {}, &data)) << catalog.GetLastErrorText();
    ASSERT_TRUE(catalog.Close());
    const std::string journal = (folder + "/.Holiday.journal").utf8_string();
    const std::string picture = (folder + "/Holiday_0000000001.jpg").utf8_string();
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"cut short", "lumivault image folder journal\n7\nswap\nHoliday_0000000001.jpg\n"},
        {"an unknown item",
         "lumivault image folder journal\n7\nmove\nHoliday_0000000001.jpg\nend\n"},
        {"a name outside the folder",
         "lumivault image folder journal\n7\nremove\n../Holiday.phx\nend\n"},
        {"no number", "lumivault image folder journal\nseven\nend\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(lvtest::WriteFile(journal, c.text));
        EXPECT_FALSE(catalog.Open(path));
        EXPECT_NE(wxString::npos,
                  catalog.GetLastErrorText().find(".Holiday.journal' cannot be read"))
            << catalog.GetLastErrorText();
        // What it was for, how to get on and what that gives up.
        for (const char* part :
             {"It records a change of the Photheca's pictures in that folder that was cut short",
              "To open the Photheca without it, move the journal out of the folder",
              "that change is neither finished nor undone"})
            EXPECT_NE(wxString::npos, catalog.GetLastErrorText().find(part))
                << catalog.GetLastErrorText();
        EXPECT_EQ(c.text, lvtest::ReadFile(journal));
        EXPECT_EQ(data, lvtest::ReadFile(picture));
        EXPECT_TRUE(wxFileName::FileExists(wxString::FromUTF8(path)));
    }
    ASSERT_TRUE(wxRemoveFile(wxString::FromUTF8(journal)));
    ASSERT_TRUE(catalog.Open(path)) << catalog.GetLastErrorText();
    lvtest::ExpectWholePhotheca(catalog, "without the journal");
}

// Bytes compared by their length and a hash: a failure names no picture data.
std::string Fingerprint(const std::string& bytes) {
    return std::to_string(bytes.size()) + " bytes, hash " +
           std::to_string(std::hash<std::string>()(bytes));
}

// A replace of an entry's picture in a Photheca that keeps its pictures in an
// image folder (ReplaceImage: the data, the record and the thumbnail in one
// transaction) that is refused, whether by a full disk at any write, by another
// program reading the catalog when it commits, by a record the catalog refuses
// or by a damaged index, leaves the stored picture, the folder and the record as they were:
// for a picture in the folder and one stored inside the database before the
// folder was set, with the type kept and with the type changed.
TEST_F(SqlEntries, ARefusedReplaceLeavesTheStoredFileAndTheRecordAsTheyWere) {
    const std::string oldData = Bytes(3000, 7), newData = Bytes(5000, 8);
    const std::string thumbnail = Bytes(700, 9);
    const struct {
        bool inFolder;
        const char* extension;
    } cases[] = {{true, "jpg"}, {true, "png"}, {false, "jpg"}, {false, "png"}};
    for (const auto& c : cases) {
        const bool inFolder = c.inFolder;
        const char* extension = c.extension;
        SCOPED_TRACE(std::string(inFolder ? "in the folder" : "inside the database") +
                     ", the new picture's type: " + extension);
        const int type = ImageTypeFromExtension(extension);
        lvtest::ScopedTempDir work;
        const std::string file = work.File("photos.phx");
        const wxString images = wxString::FromUTF8(work.Path());
        long id = 0;
        {
            sqlitePhotheca made;
            ASSERT_TRUE(made.Create(file));
            if (inFolder) {
                ASSERT_TRUE(made.SetImagePath(images));
            }
            id = AddEntry(made, "a.jpg", {}, &oldData);
            ASSERT_GT(id, 0) << made.GetLastErrorText();
            if (!inFolder) {
                ASSERT_TRUE(made.SetImagePath(images));
            }
        }
        lvtest::SqliteFaults faults;
        sqlitePhotheca photos;
        ASSERT_TRUE(photos.Open(file)) << photos.GetLastErrorText();
        const std::string stored = photos.GetStoredFileName(id, 34).utf8_string();
        auto files = [&] {
            std::set<std::string> names;
            for (const auto& entry : std::filesystem::directory_iterator(work.Path()))
                names.insert(entry.path().filename().string());
            return names;
        };
        auto record = [&](const std::string& catalogFile) {
            RawFile raw(catalogFile);
            SqlRowList rows = raw.Rows(
                "select type, width, datasize, storagetype, emdate from imageinfo where "
                "imageid "
                "= ?",
                {id});
            std::string text;
            for (const SqlRowMap& row : rows)
                for (const char* column : {"type", "width", "datasize", "storagetype", "emdate"})
                    text += row.GetUtf8(column) + "|";
            return text;
        };
        const std::set<std::string> filesBefore = files();
        const std::string recordBefore = record(file);
        ASSERT_EQ(filesBefore.count("photos_0000000001.jpg"), inFolder ? 1u : 0u);
        auto replace = [&](bool refusedName, sqlitePhotheca& catalog) {
            std::unique_ptr<ptImageInfo> info(catalog.GetImageInfo(id));
            info->SetImageType(type);
            info->SetWidth(77);
            info->SetDataSize(static_cast<long>(newData.size()));
            // A name with a NUL, which every storage refuses.
            if (refusedName) info->SetFilename(wxString("a") + wxUniChar(0) + ".jpg");
            wxMemoryInputStream data(newData.data(), newData.size());
            wxMemoryInputStream thumb(thumbnail.data(), thumbnail.size());
            return catalog.ReplaceImage(info.get(), &data, &thumb);
        };
        auto expectAsBefore = [&](const std::string& what) {
            EXPECT_EQ(filesBefore, files()) << what;
            if (inFolder) {
                EXPECT_EQ(Fingerprint(oldData), Fingerprint(lvtest::ReadFile(stored))) << what;
            }
            EXPECT_EQ(recordBefore, record(file)) << what;
            EXPECT_EQ(Fingerprint(oldData), Fingerprint(Drain(photos.GetImageStream(id, nullptr))))
                << what;
        };

        EXPECT_FALSE(replace(true, photos));
        expectAsBefore("a refused record");
        {
            // A copy of the catalog (its name and image folder the same) in which a
            // page of the file-name index is zeroed: the record's update fails.
            lvtest::ScopedTempDir elsewhere;
            const std::string damaged = elsewhere.File("photos.phx");
            std::filesystem::copy_file(file, damaged);
            long root = 0;
            RawFile(damaged)
                .One("select rootpage from sqlite_master where name = 'imageinfo1'", "rootpage")
                .ToLong(&root);
            ASSERT_GT(root, 1);
            {
                std::fstream bytes(damaged, std::ios::in | std::ios::out | std::ios::binary);
                bytes.seekp((root - 1) * static_cast<long>(sqlformat::kPageBytes));
                const std::string zeros(sqlformat::kPageBytes, '\0');
                ASSERT_TRUE(bytes.write(zeros.data(), static_cast<std::streamsize>(zeros.size())));
            }
            // The copy stands for this catalog damaged: while it runs, the
            // folder's mark names it as the folder's owner (a copy of the file
            // is otherwise refused every write there before the damage is met).
            const std::string mark = work.File(".photos.owner");
            const std::string markBefore = lvtest::ReadFile(mark);
            const size_t ownerLine = markBefore.find('\n', markBefore.find('\n') + 1);
            ASSERT_NE(std::string::npos, ownerLine) << markBefore;
            ASSERT_TRUE(lvtest::WriteFile(mark, markBefore.substr(0, ownerLine + 1) +
                                                    std::filesystem::canonical(damaged).string() +
                                                    "\n"));
            {
                sqlitePhotheca copy;
                ASSERT_TRUE(copy.Open(damaged)) << copy.GetLastErrorText();
                EXPECT_FALSE(replace(false, copy));
                EXPECT_NE(wxString::npos, copy.GetLastErrorText().find("malformed"))
                    << copy.GetLastErrorText();
                EXPECT_EQ(recordBefore, record(damaged));
                expectAsBefore("a zeroed page of the file-name index");
            }
            ASSERT_TRUE(lvtest::WriteFile(mark, markBefore));
        }
        {
            RawFile reader(file);
            reader.Run("begin");
            reader.Rows("select count(*) from imageinfo");
            EXPECT_FALSE(replace(false, photos));
            EXPECT_NE(wxString::npos, photos.GetLastErrorText().find("locked"))
                << photos.GetLastErrorText();
            reader.Run("commit");
        }
        expectAsBefore("another program reading at the commit");
        bool replaced = false;
        for (long write = 0; write < 200 && !replaced && !HasFailure(); ++write) {
            faults.FillDiskAt(write);
            replaced = replace(false, photos);
            faults.FillDiskAt(-1);
            if (!replaced) expectAsBefore("the disk full at write " + std::to_string(write));
        }
        ASSERT_TRUE(replaced) << photos.GetLastErrorText();
        // Replaced at last: the new picture alone, under its type's name.
        const std::string now = photos.GetStoredFileName(id, type).utf8_string();
        EXPECT_EQ(files(), (std::set<std::string>{"photos.phx", ".photos.owner",
                                                  wxFileName(now).GetFullName().utf8_string()}));
        EXPECT_EQ(Fingerprint(newData), Fingerprint(lvtest::ReadFile(now)));
        EXPECT_EQ(Fingerprint(newData), Fingerprint(Drain(photos.GetImageStream(id, nullptr))));
        lvtest::ExpectWholePhotheca(photos, "after the refusals and the replace");
    }
}

TEST_F(SqlEntries, FilesOfADeletedEntryGoOnlyOnceTheDeletionIsCommitted) {
    lvtest::ScopedTempDir images;
    ASSERT_TRUE(catalog.SetImagePath(wxString::FromUTF8(images.Path())));
    const std::string data = "image";
    const long first = AddEntry(catalog, "first.jpg", {}, &data);
    const long second = AddEntry(catalog, "second.jpg", {}, &data);
    const wxString firstFile = catalog.GetStoredFileName(first, 34);
    const wxString secondFile = catalog.GetStoredFileName(second, 34);

    catalog.BeginTransaction();
    ASSERT_TRUE(catalog.DeleteImage(first, false));
    EXPECT_TRUE(wxFileName::FileExists(firstFile));  // the deletion may still be undone
    catalog.CommitTransaction();
    EXPECT_FALSE(wxFileName::FileExists(firstFile));

    catalog.BeginTransaction();
    ASSERT_TRUE(catalog.DeleteImage(second, false));
    catalog.Close();  // never committed: the entry and its file stay
    EXPECT_TRUE(wxFileName::FileExists(secondFile));
    ASSERT_TRUE(catalog.Open(path));
    std::unique_ptr<ptImageInfo> info(catalog.GetImageInfo(second));
    EXPECT_NE(nullptr, info);
    EXPECT_EQ(data, Drain(catalog.GetImageStream(second, nullptr)));
}

TEST_F(SqlEntries, ADamagedBlockIsReportedAndGivesNoStream) {
    const std::string image = Bytes(1000, 3);
    const long id = AddEntry(catalog, "a.jpg", {}, &image);
    {
        RawFile raw(path);
        raw.Run("update imagedata set data = 'a' || char(1) || char(9) where imageid = ?", {id});
    }
    EXPECT_EQ("<null>", Drain(catalog.GetImageStream(id, nullptr)));
    EXPECT_EQ(PHOTHECA_ERR_DATABASE, catalog.GetLastError());
    EXPECT_NE(wxString::npos, catalog.GetLastErrorText().find("damaged"))
        << catalog.GetLastErrorText();
}

// A block cut short still decodes, to fewer bytes: its stored size tells it apart.
TEST_F(SqlEntries, ACutBlockIsReportedAndGivesNoStream) {
    const std::string image = Bytes(2 * sqlformat::kBlockBytes + 1000, 4);
    const std::string thumb = Bytes(3000, 5);
    const long id = AddEntry(catalog, "a.jpg", {}, &image);
    wxMemoryInputStream thumbStream(thumb.data(), thumb.size());
    ASSERT_TRUE(catalog.StoreThumbnail(id, &thumbStream)) << catalog.GetLastErrorText();
    ASSERT_EQ(image, Drain(catalog.GetImageStream(id, nullptr)));
    ASSERT_EQ(thumb, Drain(catalog.GetThumbnailStream(id)));
    const struct {
        const char* type;
        int block;
    } cases[] = {{"I", 1}, {"I", 2}, {"T", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + std::to_string(c.block));
        {
            RawFile raw(path);
            raw.Run(
                "update imagedata set data = substr(data, 1, length(data) - 7) "
                "where imageid = ? and datatype = ? and blocknum = ?",
                {id, c.type, c.block});
        }
        wxInputStream* stream =
            *c.type == 'I' ? catalog.GetImageStream(id, nullptr) : catalog.GetThumbnailStream(id);
        EXPECT_EQ("<null>", Drain(stream));
        EXPECT_EQ(PHOTHECA_ERR_DATABASE, catalog.GetLastError());
        EXPECT_NE(wxString::npos, catalog.GetLastErrorText().find("damaged"))
            << catalog.GetLastErrorText();
        {
            RawFile raw(path);
            raw.Run("update imagedata set size = length(data) where imageid = ?", {id});
        }
    }
}

// Block rows lost from a series leave blocks that decode well: the block numbers'
// sequence and the entry's data size tell.
TEST_F(SqlEntries, AMissingBlockIsReportedAndGivesNoStream) {
    const struct {
        long dataSize;  // of the entry; the data are 1,300,000 bytes
        int removed;    // block row deleted, -1: none
        int reported;   // block named damaged, -1: read whole
    } cases[] = {
        {1300000, 2, 2},  // the last of three: two full blocks remain
        {1300000, 1, 1},  // the middle one
        {1300000, 0, 0}, {1300000, -1, -1},
        {1000, 2, 2},  // the record's size is replaced by that of the data stored
    };
    const std::string image = Bytes(1300000, 7);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.dataSize) + " " + std::to_string(c.removed));
        std::unique_ptr<ptImageInfo> info(sqltest::NewEntry(catalog, "blocks.jpg"));
        info->SetDataSize(c.dataSize);
        wxMemoryInputStream in(image.data(), image.size());
        ASSERT_TRUE(catalog.AddImage(info.get(), &in, nullptr)) << catalog.GetLastErrorText();
        const long id = info->GetImageId();
        if (c.removed >= 0) {
            RawFile raw(path);
            raw.Run("delete from imagedata where imageid = ? and datatype = 'I' and blocknum = ?",
                    {id, c.removed});
        }
        const std::string read = Drain(catalog.GetImageStream(id, nullptr));
        if (c.reported < 0) {
            EXPECT_EQ(read.size(), c.removed < 0 ? image.size() : 2u * sqlformat::kBlockBytes);
            continue;
        }
        EXPECT_TRUE(read == "<null>") << read.size() << " bytes read";
        EXPECT_EQ(PHOTHECA_ERR_DATABASE, catalog.GetLastError());
        EXPECT_EQ(catalog.GetLastErrorText(),
                  wxString::Format("Block %d of the image data of image %010ld in %s is damaged",
                                   c.reported, id, catalog.GetFileName()));
    }
}

// Names are looked up through an index on the name, which a file of another version
// gets when it is opened; a name without extension is found too.
TEST_F(SqlEntries, FindImageLooksNamesUpThroughAnIndex) {
    const long readme = AddEntry(catalog, "README");
    {
        RawFile raw(path);
        EXPECT_EQ(1u, raw.Names("index").count("imageinfo1"));
        raw.Run("drop index imageinfo1");
    }
    catalog.Close();
    ASSERT_TRUE(catalog.Open(path)) << catalog.GetLastErrorText();
    {
        RawFile raw(path);
        EXPECT_EQ(1u, raw.Names("index").count("imageinfo1"));
        // An older file may keep blanks after a name.
        raw.Run("update imageinfo set filename = 'README   ' where imageid = ?", {readme});
    }
    std::unique_ptr<ptImageInfo> found(catalog.FindImage("/pictures/README"));
    ASSERT_NE(nullptr, found) << catalog.GetLastErrorText();
    EXPECT_EQ(readme, found->GetImageId());
}

// A picture is written under a hidden name in the image folder before it takes its
// place, a name known in advance (the next id is the highest plus one). A link planted
// there in a shared folder is never written through, by an add or by a new picture for
// an entry: the file it names keeps its bytes, no link takes the stored file's place,
// and the entry reads the picture written.
TEST_F(SqlEntries, ALinkAtTheHiddenNameOfANewPictureIsNeverWrittenThrough) {
    lvtest::ScopedTempDir images, outside;
    const wxString folder = wxString::FromUTF8(images.Path());
    ASSERT_TRUE(catalog.SetImagePath(folder));
    const std::string old = "old picture";
    const long first = AddEntry(catalog, "first.jpg", {}, &old);
    ASSERT_GT(first, 0);
    const std::string victim = outside.File("victim.txt");
    const std::string victimBytes = "a file outside the catalog\n";
    const struct {
        const char* step;
        long id;
    } cases[] = {{"add", first + 1}, {"new picture", first}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        ASSERT_TRUE(lvtest::WriteFile(victim, victimBytes));
        const wxString hidden = folder + wxString::Format("/.Holiday_%010ld.jpg.new", c.id);
        ASSERT_EQ(0, ::symlink(victim.c_str(), hidden.fn_str()));
        const std::string bytes = std::string("picture of step ") + c.step;
        if (std::string(c.step) == "add")
            ASSERT_EQ(c.id, AddEntry(catalog, "second.jpg", {}, &bytes));
        else
            ASSERT_TRUE(Store(c.id, bytes)) << catalog.GetLastErrorText();
        EXPECT_EQ(victimBytes, lvtest::ReadFile(victim));
        for (const auto& e : std::filesystem::directory_iterator(images.Path()))
            EXPECT_FALSE(e.is_symlink()) << e.path() << " is a link";
        EXPECT_EQ(bytes, Drain(catalog.GetImageStream(c.id, nullptr)));
    }
}

TEST_F(SqlEntries, PositionsCountFromTheFirstEntryAfterTheDefault) {
    const long a = AddEntry(catalog, "a.jpg");
    const long b = AddEntry(catalog, "b.jpg");
    const struct {
        long position;
        long id;
    } cases[] = {{0, a}, {1, b}, {2, -1}, {-1, -1}};
    for (const auto& c : cases) {
        std::unique_ptr<ptImageInfo> info(catalog.GetImageByPosition(c.position));
        EXPECT_EQ(c.id, info ? info->GetImageId() : -1) << c.position;
    }
}

}  // namespace
