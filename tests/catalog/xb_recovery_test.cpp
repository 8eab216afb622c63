// What the open of an XBase Photheca repairs, and an update refused, over damaged
// indexes: the open after a kill removes only what the imageinfo table itself says
// belongs to no entry and does a journal's change only on answers it can trust (else it
// fails, naming the index file, and keeps the journal); an update refused before any
// write leaves every file as it was and no journal. Each row damages a copy of one
// catalog of 1,200 entries with keywords, custom values, categories, stored pictures
// and thumbnails; the rows of every table are read back by dbfread.
#include "catalog/stop_words.h"
#include "catalog/vocabulary.h"
#include "catalog/xb_photheca.h"
#include "catalog/xbase/io_faults.h"

#include "command_output.h"
#include "test_env.h"
#include "tests/catalog/ndx_damage.h"
#include "tests/catalog/xb_catalog_fixture.h"

#include <gtest/gtest.h>
#include <wx/mstream.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using ndxdamage::HugeKeyCount;
using ndxdamage::IndexFile;
using ndxdamage::ZeroNode;

constexpr long kEntries = 1200;
constexpr long kLocation = 4;  // a text field of every new Photheca

// Every table's rows as dbfread reads them (deleted records left out), sorted, with the
// memo texts in place of their block numbers.
std::string TableRows(const std::string& folder) {
    const std::string script = folder + "/../rows.py";
    lvtest::WriteFile(script,
                      "import sys, dbfread\n"
                      "p = sys.argv[1]\n"
                      "for t in ['imageinfo', 'fulltext', 'attr', 'attrvalue', 'attrstring',\n"
                      "          'catdef', 'category', 'query', 'id']:\n"
                      "    d = dbfread.DBF(p + '_' + t + '.dbf', encoding='utf-8')\n"
                      "    rows = sorted('|'.join(str(v) for v in r.values()) for r in d)\n"
                      "    print(t, len(rows))\n"
                      "    for r in rows: print(r)\n");
    const lvtest::CommandResult result =
        lvtest::RunCommand("/usr/bin/python3 " + lvtest::ShellQuoted(script) + " " +
                           lvtest::ShellQuoted(folder + "/rec") + " 2>&1");
    EXPECT_EQ(0, result.status) << result.output;
    return result.output;
}

// The row counts of TableRows' text ("attrvalue 2400 ..."), for a failure message.
std::string Counts(const std::string& rows) {
    std::string counts;
    for (std::size_t at = 0, end; at < rows.size(); at = end + 1) {
        end = rows.find('\n', at);
        if (end == std::string::npos) end = rows.size();
        const std::string line = rows.substr(at, end - at);
        if (line.find('|') == std::string::npos) counts += line + " ";
    }
    return counts;
}

// The names and sizes of the stored pictures and thumbnails.
std::string StoredFiles(const std::string& folder) {
    std::map<std::string, std::uintmax_t> files;
    for (const char* sub : {"/rec_images", "/rec_thumbnails"})
        for (const auto& item : fs::directory_iterator(folder + sub))
            files[std::string(sub) + "/" + item.path().filename().string()] =
                fs::file_size(item.path());
    std::string text;
    for (const auto& f : files) text += f.first + " " + std::to_string(f.second) + "\n";
    return text;
}

// Every file of the catalog's folder, with its bytes.
std::map<std::string, std::string> FolderBytes(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& item : fs::recursive_directory_iterator(folder))
        if (item.is_regular_file())
            files[item.path().string()] = lvtest::ReadFile(item.path().string());
    return files;
}

std::string Item(const std::string& tag, const std::string& bytes) {
    return tag + " " + std::to_string(bytes.size()) + "\n" + bytes + "\n";
}

std::string DeleteJournal(long id) {
    return Item("change", "delete") + Item("id", std::to_string(id)) + Item("end", "");
}

// The journal of an update of entry `id` to the Location "quay boats west", its other
// fields and lists as `record` holds them.
std::string UpdateJournal(const ptImageInfo& record) {
    std::string j = Item("change", "update") + Item("id", std::to_string(record.GetImageId()));
    j += Item("filename", record.GetFilename().Trim().utf8_string());
    j += Item("path", record.GetPath().Trim().utf8_string());
    j += Item("volume", "");
    j += Item("type", std::to_string(record.GetImageType()));
    j += Item("width", std::to_string(record.GetWidth()));
    j += Item("height", std::to_string(record.GetHeight()));
    j += Item("datasize", std::to_string(record.GetDataSize()));
    j += Item("rotation", "0");
    for (const char* date : {"icdate", "imdate", "ecdate", "emdate"})
        j += Item(date, "20040301102030");
    const CustomValueArray* values = record.GetCustomValues();
    j += Item("values", std::to_string(values->GetCount()));
    for (size_t i = 0; i < values->GetCount(); ++i) {
        const long attr = values->Item(i).GetId();
        j += Item("attr", std::to_string(attr));
        j += Item("value", attr == kLocation ? std::string("quay boats west")
                                             : values->Item(i).GetValue().utf8_string());
    }
    j += Item("categories", "0") + Item("end", "");
    return j;
}

class XbRecovery : public ::testing::Test {
protected:
    // The good catalog, built once: entry n has a memo of three words, the Location
    // "%05ld", category 1 (and 2 when n is even), a stored picture and a thumbnail.
    static void SetUpTestSuite() {
        s_dir = new lvtest::ScopedTempDir;
        fs::create_directory(s_dir->File("good"));
        StopWordFilter stopWords;
        xbPhotheca catalog(&stopWords);
        ASSERT_TRUE(catalog.Create(s_dir->File("good/rec.phb"))) << catalog.GetLastErrorText();
        const long memo = catalog.GetCustomFieldId(DefaultCustomFieldName(0));
        const long first = catalog.AddCategory("Harbour", 0);
        const long second = catalog.AddCategory("Even", 0);
        const char* const words[] = {"lumen", "umbra", "ferry", "gull", "pier", "tide"};
        for (long n = 1; n <= kEntries; ++n) {
            auto* values = new CustomValueArray;
            values->Add(new CustomValue(
                memo, wxString::Format("%s %s common", words[n % 6], words[(n / 6) % 6])));
            values->Add(new CustomValue(kLocation, wxString::Format("%05ld", n)));
            auto* cats = new wxArrayLong;
            cats->Add(first);
            if (n % 2 == 0) cats->Add(second);
            std::unique_ptr<ptImageInfo> record(
                catalog.CreateImageInfo(0, wxString::Format("n%ld.jpg", n), "/p", "", 34, 640, 480,
                                        100, 0, StartupDateTime(), StartupDateTime(),
                                        StartupDateTime(), StartupDateTime(), values, cats));
            const std::string data(100, static_cast<char>('a' + n % 26));
            const std::string thumb(40, static_cast<char>('A' + n % 26));
            wxMemoryInputStream d(data.data(), data.size()), t(thumb.data(), thumb.size());
            ASSERT_TRUE(catalog.AddImage(record.get(), &d, &t)) << catalog.GetLastErrorText();
        }
    }
    static void TearDownTestSuite() {
        delete s_dir;
        s_dir = nullptr;
    }

    // A fresh copy of the good catalog in "run"; its folder.
    static std::string Copy() {
        const std::string folder = s_dir->File("run");
        fs::remove_all(folder);
        fs::copy(s_dir->File("good"), folder, fs::copy_options::recursive);
        return folder;
    }

    static lvtest::ScopedTempDir* s_dir;
};

lvtest::ScopedTempDir* XbRecovery::s_dir = nullptr;

struct Damage {
    const char* what;
    const char* file;  // the index file damaged, in the catalog's folder
    std::function<void(IndexFile&)> damage;
};

const Damage kIdIndexDamages[] = {
    {"the root's key count reads 1.8 billion", "rec_imageinfo0.ndx",
     [](IndexFile& f) { HugeKeyCount(f, f.Root()); }},
    {"the root's last child pointer has a bit flipped", "rec_imageinfo0.ndx",
     [](IndexFile& f) {
         const std::size_t at = f.ChildAt(f.Root(), f.Keys(f.Root()));
         ndxdamage::Put32(f.bytes, at, ndxdamage::Get32(f.bytes, at) ^ 1u);
     }},
    {"the last leaf zeroed", "rec_imageinfo0.ndx", [](IndexFile& f) { ZeroNode(f, f.LastLeaf()); }},
    {"the root, an interior node, zeroed", "rec_imageinfo0.ndx",
     [](IndexFile& f) { ZeroNode(f, f.Root()); }},
};

}  // namespace

// A damaged id index once made the open take the highest entry id as 0 (or as the
// last id the damaged tree still led to) and delete the keywords, values and category
// rows above it, and the last entry's files. Now the rows and files stay; an open that
// fails names the index file.
TEST_F(XbRecovery, AnOpenOverADamagedIdIndexKeepsEveryRowAndFile) {
    std::string rows, files;
    {
        const std::string folder = Copy();
        rows = TableRows(folder);
        files = StoredFiles(folder);
    }
    ASSERT_NE(std::string::npos, rows.find("attrvalue 2400")) << rows.substr(0, 300);
    ASSERT_NE(std::string::npos, rows.find("category 1800"));
    for (const Damage& d : kIdIndexDamages) {
        SCOPED_TRACE(d.what);
        const std::string folder = Copy();
        IndexFile index(folder + "/" + d.file);
        d.damage(index);
        index.Save();
        {
            StopWordFilter stopWords;
            xbPhotheca catalog(&stopWords);
            if (!catalog.Open(folder + "/rec.phb")) {
                EXPECT_NE(wxNOT_FOUND, catalog.GetLastErrorText().Find(folder + "/" + d.file))
                    << catalog.GetLastErrorText();
            }
        }
        const std::string now = TableRows(folder);
        EXPECT_TRUE(now == rows) << "rows were deleted: " << Counts(rows) << "became "
                                 << Counts(now);
        const std::string filesNow = StoredFiles(folder);
        EXPECT_TRUE(filesNow == files)
            << "files were removed: " << std::count(files.begin(), files.end(), '\n') << " became "
            << std::count(filesNow.begin(), filesNow.end(), '\n');
    }
}

namespace {

struct JournalCase {
    const char* what;
    std::function<std::string(xbPhotheca&)> journal;  // the journal's text
    const char* file;                                 // the index file damaged
    std::function<void(IndexFile&)> damage;
};

}  // namespace

// A journal's change is done only where the id index answers and agrees with the
// table: over a damaged id index, or one that lost the entry, the open fails naming the
// index file, nothing is deleted or written and the journal stays for an open after
// Pack. (Before, an update journal was dropped when the index did not find the entry,
// and a delete journal's entry lost its rows and files whatever the index answered.)
TEST_F(XbRecovery, AJournalOverADamagedIdIndexIsNeitherDroppedNorDoneHalf) {
    auto lastEntry = [](xbPhotheca& c) {
        std::unique_ptr<ptImageInfo> r(c.GetImageInfo(kEntries));
        EXPECT_TRUE(r);
        return r ? UpdateJournal(*r) : std::string();
    };
    auto deleteLast = [](xbPhotheca&) { return DeleteJournal(kEntries); };
    const JournalCase cases[] = {
        {"a delete, the last leaf zeroed", deleteLast, "rec_imageinfo0.ndx",
         [](IndexFile& f) { ZeroNode(f, f.LastLeaf()); }},
        {"a delete, the root's key count damaged", deleteLast, "rec_imageinfo0.ndx",
         [](IndexFile& f) { HugeKeyCount(f, f.Root()); }},
        {"an update, the last leaf zeroed", lastEntry, "rec_imageinfo0.ndx",
         [](IndexFile& f) { ZeroNode(f, f.LastLeaf()); }},
        {"an update, the root's key count damaged", lastEntry, "rec_imageinfo0.ndx",
         [](IndexFile& f) { HugeKeyCount(f, f.Root()); }},
    };
    std::string rows, files;
    {
        const std::string folder = Copy();
        rows = TableRows(folder);
        files = StoredFiles(folder);
    }
    for (const JournalCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string folder = Copy();
        const std::string journal = folder + "/rec_entry.journal";
        {
            StopWordFilter stopWords;
            xbPhotheca catalog(&stopWords);
            ASSERT_TRUE(catalog.Open(folder + "/rec.phb")) << catalog.GetLastErrorText();
            ASSERT_TRUE(lvtest::WriteFile(journal, c.journal(catalog)));
        }
        IndexFile index(folder + "/" + c.file);
        c.damage(index);
        index.Save();
        const std::string text = lvtest::ReadFile(journal);
        {
            StopWordFilter stopWords;
            xbPhotheca catalog(&stopWords);
            EXPECT_FALSE(catalog.Open(folder + "/rec.phb")) << "the open left the change undone";
            EXPECT_NE(wxNOT_FOUND, catalog.GetLastErrorText().Find(folder + "/" + c.file))
                << catalog.GetLastErrorText();
        }
        const std::string now = TableRows(folder);
        EXPECT_TRUE(now == rows) << "rows were deleted or written: " << Counts(rows) << "became "
                                 << Counts(now);
        const std::string filesNow = StoredFiles(folder);
        EXPECT_TRUE(filesNow == files)
            << "files were removed: " << std::count(files.begin(), files.end(), '\n') << " became "
            << std::count(filesNow.begin(), filesNow.end(), '\n');
        EXPECT_EQ(lvtest::ReadFile(journal), text) << "the journal was not kept";
    }
    // The same journals over the undamaged index: done at the open, and gone.
    for (const bool update : {false, true}) {
        SCOPED_TRACE(update ? "an update" : "a delete");
        const std::string folder = Copy();
        {
            StopWordFilter stopWords;
            xbPhotheca catalog(&stopWords);
            ASSERT_TRUE(catalog.Open(folder + "/rec.phb"));
            ASSERT_TRUE(lvtest::WriteFile(folder + "/rec_entry.journal",
                                          update ? lastEntry(catalog) : deleteLast(catalog)));
        }
        StopWordFilter stopWords;
        xbPhotheca catalog(&stopWords);
        ASSERT_TRUE(catalog.Open(folder + "/rec.phb")) << catalog.GetLastErrorText();
        EXPECT_FALSE(fs::exists(folder + "/rec_entry.journal"));
        wxString location;
        EXPECT_EQ(update, catalog.GetCustomValue(kEntries, kLocation, location));
        if (update) {
            EXPECT_EQ("quay boats west", location);
            EXPECT_TRUE(catalog.HasKeyword(kEntries, "quay"));
        } else {
            EXPECT_EQ(kEntries - 1, catalog.GetImageCount());
            EXPECT_FALSE(catalog.HasKeyword(kEntries, "common"));
            EXPECT_FALSE(fs::exists(folder + "/rec_thumbnails/0000001200.jpg"));
        }
    }
}

// An update refused over a damaged index of the keyword or value table writes nothing:
// every file keeps its bytes (the memo file too) and no journal is left, so nothing of
// the refused change reaches the entry later. (Before, the keyword index left the
// journal of the refused change, which the next open carried out; the value index's
// lookup error was taken for "no row yet" and a second row appended.) An update that
// changes one plain value leaves the memo file as it was.
TEST_F(XbRecovery, AnUpdateRefusedOverADamagedIndexWritesNothingAndLeavesNoJournal) {
    const Damage damages[] = {
        {"the keyword table's id index", "rec_fulltext1.ndx",
         [](IndexFile& f) { HugeKeyCount(f, f.LastLeaf()); }},
        {"the value table's field-and-id index", "rec_attrvalue0.ndx",
         [](IndexFile& f) { HugeKeyCount(f, f.LastLeaf()); }},
    };
    auto changeLocation = [](xbPhotheca& catalog) {
        std::unique_ptr<ptImageInfo> record(catalog.GetImageInfo(kEntries));
        EXPECT_TRUE(record);
        if (!record) return false;
        record->SetCustomValue(kLocation, "quay boats west");
        return catalog.UpdateImage(record.get());
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        const std::string folder = Copy();
        StopWordFilter stopWords;
        xbPhotheca catalog(&stopWords);
        ASSERT_TRUE(catalog.Open(folder + "/rec.phb")) << catalog.GetLastErrorText();
        IndexFile index(folder + "/" + d.file);
        d.damage(index);
        index.Save();
        // The damaged file is read from disk: the catalog opens again over it.
        ASSERT_TRUE(catalog.Open(folder + "/rec.phb")) << catalog.GetLastErrorText();
        const std::map<std::string, std::string> before = FolderBytes(folder);
        EXPECT_FALSE(changeLocation(catalog));
        EXPECT_EQ(PHOTHECA_ERR_DATABASE, catalog.GetLastError());
        EXPECT_NE(wxNOT_FOUND, catalog.GetLastErrorText().Find(folder + "/" + d.file))
            << catalog.GetLastErrorText();
        catalog.Close();
        const std::map<std::string, std::string> after = FolderBytes(folder);
        for (const auto& f : after)
            EXPECT_TRUE(before.count(f.first) &&
                        ndxdamage::UnchangedButMarked(before.at(f.first), f.second))
                << f.first << " was written";
        EXPECT_EQ(before.size(), after.size());
    }
    const std::string folder = Copy();
    StopWordFilter stopWords;
    xbPhotheca catalog(&stopWords);
    ASSERT_TRUE(catalog.Open(folder + "/rec.phb"));
    const std::string memos = lvtest::ReadFile(folder + "/rec_attrvalue.dbt");
    ASSERT_TRUE(changeLocation(catalog)) << catalog.GetLastErrorText();
    EXPECT_TRUE(lvtest::ReadFile(folder + "/rec_attrvalue.dbt") == memos)
        << "the unchanged memo was written again";
    EXPECT_FALSE(fs::exists(folder + "/rec_entry.journal"));
}

namespace {

// What the catalog gives of entry `id`: its values, categories and keywords.
std::vector<std::string> EntryText(xbPhotheca& catalog, long id) {
    std::unique_ptr<ptImageInfo> record(catalog.GetImageInfo(id));
    if (!record) return {"<no entry>"};
    std::vector<std::string> out = {record->GetFilename().Trim().utf8_string()};
    const CustomValueArray* values = record->GetCustomValues();
    for (size_t i = 0; i < values->GetCount(); ++i)
        out.push_back(std::to_string(values->Item(i).GetId()) + "=" +
                      values->Item(i).GetValue().utf8_string());
    for (long category : *record->GetCategories())
        out.push_back("category " + std::to_string(category));
    for (const char* word : {"lighthouse", "quay", "boats", "pier", "dusk", "fog"})
        if (catalog.HasKeyword(id, word)) out.push_back(std::string("keyword ") + word);
    return out;
}

}  // namespace

// A full disk or a short write at any write of an update: an update that answers false
// leaves the entry as it was, at once and after the catalog opens again, with no
// journal; one that answers true leaves the new entry. A change the caller was told
// failed never reaches the entry later.
TEST(XbRecoveryFaults, AnUpdateFailedAtAnyWriteLeavesTheOldEntryForGood) {
    for (xbfaults::Kind kind : {xbfaults::Kind::kFullDisk, xbfaults::Kind::kShortWrite}) {
        bool finished = false;
        int failed = 0, putBack = 0;
        for (long writes = 0; writes < 300 && !finished; ++writes) {
            const std::string when =
                std::string(kind == xbfaults::Kind::kFullDisk ? "full disk" : "short write") +
                " at write " + std::to_string(writes);
            xbcatalogtest::XbCatalogFixture f;
            const long memo = f.catalog->GetCustomFieldId(DefaultCustomFieldName(0));
            const long coast = f.catalog->AddCategory("Coast", 0);
            const long sea = f.catalog->AddCategory("Sea", 0);
            const long id =
                f.Add("n1.jpg", "/p", {{kLocation, "lighthouse"}, {memo, "pier at dusk"}}, {coast});
            ASSERT_TRUE(f.Reopen());
            const std::vector<std::string> before = EntryText(*f.catalog, id);
            std::unique_ptr<ptImageInfo> record(f.catalog->GetImageInfo(id));
            ASSERT_TRUE(record);
            record->SetFilename("renamed.jpg");
            record->SetCustomValue(kLocation, "quay boats west");
            record->SetCustomValue(memo, "fog");
            record->RemoveCategory(coast);
            record->AddCategory(sea);
            xbfaults::Arm(kind, writes);
            finished = f.catalog->UpdateImage(record.get());
            xbfaults::Disarm();
            const std::vector<std::string> now = EntryText(*f.catalog, id);
            // The disk stays full for the way back too: the entry is then put back from
            // the journal when the catalog next opens.
            if (!finished) {
                ++failed;
                if (now != before) ++putBack;
                EXPECT_TRUE(now == before || fs::exists(f.File("cat_entry.journal")))
                    << when << ": a mix and no journal";
            }
            ASSERT_TRUE(f.Reopen()) << when << ": " << f.catalog->GetLastErrorText();
            EXPECT_FALSE(fs::exists(f.File("cat_entry.journal"))) << when;
            const std::vector<std::string> reopened = EntryText(*f.catalog, id);
            if (finished) {
                EXPECT_EQ(reopened, now) << when;
                EXPECT_NE(reopened, before) << when;
            } else {
                EXPECT_EQ(reopened, before) << when << ": the failed change came back";
            }
            if (::testing::Test::HasFailure()) return;
        }
        EXPECT_TRUE(finished) << "never ran to its end";
        EXPECT_GT(failed, 5);
        std::printf(
            "%s: %d writes failed the update (%d of them put back at the next open), "
            "then it ran to its end\n",
            kind == xbfaults::Kind::kFullDisk ? "full disk" : "short write", failed, putBack);
    }
}
