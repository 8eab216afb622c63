// One damaged index of an entry table under every road that changes or opens the
// catalog: open, add, update, delete and Pack. Each road answers whole or with the
// damaged-index message (the file named, and the step that mends it: opening the
// Photheca again); no row or file of an entry is lost, no row of a refused change is
// left, and after the step the message names every index agrees with its table again.
// The catalog is just large enough that every index of the entry tables has a root
// above its leaves. Rows are read from the table files' bytes, not through the engine.
#include "catalog/stop_words.h"
#include "catalog/vocabulary.h"
#include "catalog/xb_photheca.h"
#include "catalog/xbase/dbf.h"
#include "catalog/xbase/ndx.h"

#include "test_env.h"
#include "tests/catalog/ndx_damage.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/mstream.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using ndxdamage::Get32;
using ndxdamage::IndexFile;
using ndxdamage::kNodeSize;
using ndxdamage::kToLeaf;
using ndxdamage::Put32;

constexpr long kEntries = 450;  // more keys than one node of every entry index holds
constexpr long kLocation = 4;   // a text field of every new Photheca
constexpr long kCategory = 1;
const char* const kEntryTables[] = {"imageinfo", "fulltext", "attrvalue", "category"};

// The live rows of a table file, read from its bytes: each row's fields after the
// deletion flag, and the offset and width of its IMAGEID field.
struct TableRows {
    std::multiset<std::string> rows;
    std::size_t idAt = 0;
    std::size_t idWidth = 0;
    std::map<std::string, std::multiset<std::string>> byId;
    std::multiset<std::string> Of(long id) const {
        const auto it = byId.find(wxString::Format("%010ld", id).ToStdString());
        return it == byId.end() ? std::multiset<std::string>() : it->second;
    }
};

TableRows ReadRows(const std::string& path) {
    TableRows t;
    const std::string b = lvtest::ReadFile(path);
    EXPECT_GE(b.size(), 32u) << path;
    if (b.size() < 32) return t;
    auto u16 = [&](std::size_t at) {
        return static_cast<std::size_t>(static_cast<unsigned char>(b[at]) |
                                        (static_cast<unsigned char>(b[at + 1]) << 8));
    };
    const std::size_t count = Get32(b, 4), header = u16(8), length = u16(10);
    std::size_t offset = 0;
    for (std::size_t d = 32; d + 32 <= header && b[d] != '\r'; d += 32) {
        const std::string name = b.substr(d, b.find('\0', d) - d);
        const std::size_t width = static_cast<unsigned char>(b[d + 16]);
        if (name == "IMAGEID") {
            t.idAt = offset;
            t.idWidth = width;
        }
        offset += width;
    }
    for (std::size_t r = 0; r < count && header + (r + 1) * length <= b.size(); ++r) {
        const std::size_t at = header + r * length;
        if (b[at] == '*') continue;
        const std::string row = b.substr(at + 1, length - 1);
        t.rows.insert(row);
        t.byId[row.substr(t.idAt, t.idWidth)].insert(row);
    }
    return t;
}

// Rows of the four entry tables and the files of the two folders.
struct Snapshot {
    std::map<std::string, TableRows> tables;
    std::set<std::string> files;
};

Snapshot Take(const std::string& dir) {
    Snapshot s;
    for (const char* table : kEntryTables)
        s.tables[table] = ReadRows(dir + "/ent_" + table + ".dbf");
    for (const char* folder : {"ent_images", "ent_thumbnails"}) {
        wxDir d(dir + "/" + folder);
        wxString name;
        for (bool more = d.IsOpened() && d.GetFirst(&name, wxEmptyString, wxDIR_FILES); more;
             more = d.GetNext(&name))
            s.files.insert(std::string(folder) + "/" + name.ToStdString());
    }
    return s;
}

// An entry's rows in every entry table.
std::map<std::string, std::multiset<std::string>> EntryRows(const Snapshot& s, long id) {
    std::map<std::string, std::multiset<std::string>> mine;
    for (const auto& t : s.tables) mine[t.first] = t.second.Of(id);
    return mine;
}

// Whether every index of the entry tables agrees with its table, read by the engine on
// its own (every pair against its record, every record with its pair).
bool IndexesWhole(const std::string& dir) {
    const std::map<std::string, int> indexes = {
        {"imageinfo", 2}, {"fulltext", 3}, {"attrvalue", 3}, {"category", 2}};
    xbXBase env;
    bool whole = true;
    for (const auto& t : indexes) {
        xbDbf table(&env);
        table.RealDeleteOn();
        if (table.OpenDatabase(dir + "/ent_" + t.first) != XB_NO_ERROR) return false;
        std::vector<std::unique_ptr<xbNdx>> open;
        for (int n = 0; n < t.second && whole; ++n) {
            open.push_back(std::make_unique<xbNdx>(&table));
            whole = open.back()->OpenIndex(dir + "/ent_" + t.first + std::to_string(n)) ==
                        XB_NO_ERROR &&
                    open.back()->CheckIndexIntegrity() == XB_NO_ERROR;
        }
        table.CloseDatabase();
    }
    return whole;
}

void ExpectIndexesWhole(const std::string& dir, const std::string& where) {
    const std::map<std::string, int> indexes = {
        {"imageinfo", 2}, {"fulltext", 3}, {"attrvalue", 3}, {"category", 2}};
    xbXBase env;
    for (const auto& t : indexes) {
        xbDbf table(&env);
        table.RealDeleteOn();
        ASSERT_EQ(XB_NO_ERROR, table.OpenDatabase(dir + "/ent_" + t.first)) << where;
        std::vector<std::unique_ptr<xbNdx>> open;
        for (int n = 0; n < t.second; ++n) {
            open.push_back(std::make_unique<xbNdx>(&table));
            const std::string name = dir + "/ent_" + t.first + std::to_string(n);
            ASSERT_EQ(XB_NO_ERROR, open.back()->OpenIndex(name)) << where << ": " << name;
            EXPECT_EQ(XB_NO_ERROR, open.back()->CheckIndexIntegrity())
                << where << ": " << name << ": " << open.back()->GetLastErrorText();
        }
        table.CloseDatabase();
    }
}

// The damaged-index message: the file named, and the step that rebuilds it.
void ExpectDamagedIndexMessage(const wxString& text, const std::string& file,
                               const std::string& where) {
    EXPECT_NE(wxNOT_FOUND, text.Find(file)) << where << ": " << text;
    EXPECT_NE(wxNOT_FOUND, text.Find("open it again to rebuild the index"))
        << where << ": " << text;
}

struct DamageKind {
    const char* what;
    std::function<void(IndexFile&)> mutate;
};

const DamageKind kDamageKinds[] = {
    {"the root's key count", [](IndexFile& f) { ndxdamage::HugeKeyCount(f, f.Root()); }},
    {"a leaf's keys out of order",
     [](IndexFile& f) {
         // The leaf's first and last entries swapped (key, record and all).
         const std::uint32_t n = f.Middle(kToLeaf);
         const std::size_t size = f.EntrySize();
         const std::size_t first = f.ChildAt(n, 0), last = f.ChildAt(n, f.Keys(n) - 1);
         const std::string a = f.bytes.substr(first, size), b = f.bytes.substr(last, size);
         f.bytes.replace(first, size, b);
         f.bytes.replace(last, size, a);
     }},
    {"a child pointer flipped",
     [](IndexFile& f) {
         const std::uint32_t root = f.Root();
         const std::uint32_t a = f.Child(root, 0), b = f.Child(root, 1);
         Put32(f.bytes, f.ChildAt(root, 0), b);
         Put32(f.bytes, f.ChildAt(root, 1), a);
     }},
    {"a leaf zeroed", [](IndexFile& f) { ndxdamage::ZeroNode(f, f.Middle(kToLeaf)); }},
    {"the root zeroed", [](IndexFile& f) { ndxdamage::ZeroNode(f, f.Root()); }},
    {"the file cut", [](IndexFile& f) { f.bytes.resize(f.bytes.size() - kNodeSize); }},
};

const char* const kIndexFiles[] = {
    "ent_imageinfo0.ndx", "ent_imageinfo1.ndx", "ent_fulltext0.ndx",  "ent_fulltext1.ndx",
    "ent_fulltext2.ndx",  "ent_attrvalue0.ndx", "ent_attrvalue1.ndx", "ent_attrvalue2.ndx",
    "ent_category0.ndx",  "ent_category1.ndx",
};

enum class Road { Open, Add, Update, Delete, Pack };
const std::pair<Road, const char*> kRoads[] = {{Road::Open, "open"},
                                               {Road::Add, "add"},
                                               {Road::Update, "update"},
                                               {Road::Delete, "delete"},
                                               {Road::Pack, "Pack"}};

class XbIndexRepair : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_dir = new lvtest::ScopedTempDir;
        StopWordFilter stopWords;
        xbPhotheca catalog(&stopWords);
        ASSERT_TRUE(catalog.Create(s_dir->File("ent.phb"))) << catalog.GetLastErrorText();
        ASSERT_EQ(kCategory, catalog.AddCategory("Everything", kCategory));
        const std::string data = "picture bytes", thumb = "thumbnail bytes";
        for (long n = 1; n <= kEntries; ++n) {
            std::unique_ptr<ptImageInfo> record(NewRecord(catalog, wxString::Format("n%ld.jpg", n),
                                                          wxString::Format("place%ld river", n)));
            wxMemoryInputStream d(data.data(), data.size()), t(thumb.data(), thumb.size());
            const bool stored = n % 50 == 0;
            ASSERT_TRUE(
                catalog.AddImage(record.get(), stored ? &d : nullptr, stored ? &t : nullptr))
                << catalog.GetLastErrorText();
        }
        catalog.Close();
        for (const char* file : kIndexFiles) {
            IndexFile f(s_dir->File(file));
            ASSERT_FALSE(f.Leaf(f.Root())) << file << " has no node above its leaves";
        }
    }
    static void TearDownTestSuite() {
        delete s_dir;
        s_dir = nullptr;
    }

    static ptImageInfo* NewRecord(xbPhotheca& catalog, const wxString& name,
                                  const wxString& place) {
        auto* values = new CustomValueArray;
        values->Add(new CustomValue(kLocation, place));
        auto* cats = new wxArrayLong;
        cats->Add(kCategory);
        return catalog.CreateImageInfo(0, name, "/p", "", 34, 640, 480, 1000, 0, StartupDateTime(),
                                       StartupDateTime(), StartupDateTime(), StartupDateTime(),
                                       values, cats);
    }

    // The good catalog's files in `to`.
    static void Copy(const lvtest::ScopedTempDir& to) {
        for (const char* folder : {"ent_images", "ent_thumbnails"}) {
            wxFileName::Mkdir(to.File(folder), 0777, wxPATH_MKDIR_FULL);
            wxDir dir(s_dir->File(folder));
            wxString name;
            for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_FILES); more;
                 more = dir.GetNext(&name)) {
                const std::string file = std::string(folder) + "/" + name.ToStdString();
                ASSERT_TRUE(lvtest::WriteFile(to.File(file), lvtest::ReadFile(s_dir->File(file))));
            }
        }
        wxDir dir(s_dir->Path());
        wxString name;
        for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_FILES); more;
             more = dir.GetNext(&name)) {
            const std::string file = name.ToStdString();
            ASSERT_TRUE(lvtest::WriteFile(to.File(file), lvtest::ReadFile(s_dir->File(file))));
        }
    }

    static lvtest::ScopedTempDir* s_dir;
};

lvtest::ScopedTempDir* XbIndexRepair::s_dir = nullptr;

}  // namespace

TEST_F(XbIndexRepair, EveryRoadOverADamagedEntryIndexAnswersWholeOrNamesTheStepThatMendsIt) {
    const Snapshot good = Take(s_dir->Path());
    ASSERT_EQ(static_cast<std::size_t>(kEntries + 1), good.tables.at("imageinfo").rows.size());
    for (const char* file : kIndexFiles) {
        const std::string name = file;
        const bool byId = name == "ent_imageinfo0.ndx" || name == "ent_fulltext1.ndx" ||
                          name == "ent_attrvalue1.ndx" || name == "ent_category1.ndx";
        long inLeaf = kEntries / 2;
        if (byId) {
            const IndexFile index(s_dir->File(file));
            const std::uint32_t leaf = index.Middle(kToLeaf);
            inLeaf = std::stol(index.Key(leaf, index.Keys(leaf) / 2).substr(0, 10));
        }
        for (const DamageKind& kind : kDamageKinds) {
            // The entry the update and the delete change: for an index whose keys begin
            // with the image id, one whose key lies in the leaf the leaf damages hit.
            const long target = inLeaf;
            for (const auto& road : kRoads) {
                const std::string where = std::string(file) + ", " + kind.what + ", " + road.second;
                lvtest::ScopedTempDir dir;
                Copy(dir);
                {
                    IndexFile index(dir.File(file));
                    kind.mutate(index);
                    index.Save();
                }
                StopWordFilter stopWords;
                std::unique_ptr<xbPhotheca> catalog;
                // The open answers whole, or refuses with the damaged-index message;
                // the open it names then answers whole.
                // Whether a road (or an open) met the damage and said so.
                bool reported = false;
                auto reopen = [&] {
                    catalog = std::make_unique<xbPhotheca>(&stopWords);
                    if (catalog->Open(dir.File("ent.phb"))) return;
                    reported = true;
                    ExpectDamagedIndexMessage(catalog->GetLastErrorText(), file, where);
                    catalog = std::make_unique<xbPhotheca>(&stopWords);
                    EXPECT_TRUE(catalog->Open(dir.File("ent.phb")))
                        << where << ": " << catalog->GetLastErrorText();
                };
                reopen();
                const long added = catalog->ReadImageIdCounter();
                std::unique_ptr<ptImageInfo> change;
                bool answered = true;
                catalog->ClearError();
                switch (road.first) {
                    case Road::Open:
                        break;
                    case Road::Add: {
                        change.reset(NewRecord(*catalog, "new.jpg", "newplace river"));
                        const std::string data = "new picture", thumb = "new thumbnail";
                        wxMemoryInputStream d(data.data(), data.size()),
                            t(thumb.data(), thumb.size());
                        answered = catalog->AddImage(change.get(), &d, &t);
                        if (answered) break;
                        // Taken back at once, its rows found in the tables themselves:
                        // nothing of it waits for the next open, which removes only what
                        // the id handed out last left.
                        const Snapshot now = Take(dir.Path());
                        std::size_t rows = 0;
                        for (const auto& table : EntryRows(now, added)) rows += table.second.size();
                        EXPECT_EQ(0u, rows) << where << ": rows of the refused add are left";
                        EXPECT_TRUE(now.files == good.files)
                            << where << ": files of the refused add are left";
                        break;
                    }
                    case Road::Update:
                        change.reset(NewRecord(*catalog, "changed.jpg", "otherplace lake"));
                        change->SetImageId(target);
                        answered = catalog->UpdateImage(change.get());
                        break;
                    case Road::Delete:
                        answered = catalog->DeleteImage(target, false);
                        break;
                    case Road::Pack:
                        answered = catalog->Pack(PHOTHECA_PACK_ALL_TABLES);
                        break;
                }
                if (!answered) {
                    reported = true;
                    ExpectDamagedIndexMessage(catalog->GetLastErrorText(), file, where);
                }
                catalog->Close();
                // The next open answers whole (what a refused change left is finished
                // or taken back), or names the step that does.
                reopen();
                catalog->Close();
                // A damage that was reported is mended by the open it named; one that no
                // road met, by Pack. Every index then agrees with its table.
                if (reported) ExpectIndexesWhole(dir.Path(), where + ", after the open named");
                if (!reported && !IndexesWhole(dir.Path())) {
                    reopen();
                    EXPECT_TRUE(catalog->Pack(PHOTHECA_PACK_ALL_TABLES))
                        << where << ": " << catalog->GetLastErrorText();
                    catalog->Close();
                }
                ExpectIndexesWhole(dir.Path(), where);
                const Snapshot after = Take(dir.Path());
                for (long id = 0; id <= kEntries; ++id) {
                    const auto was = EntryRows(good, id);
                    const auto now = EntryRows(after, id);
                    if (id != target ||
                        (road.first != Road::Update && road.first != Road::Delete)) {
                        EXPECT_TRUE(was == now) << where << ": rows of entry " << id << " changed";
                        continue;
                    }
                    // The changed entry is the old one or wholly the new one (or gone).
                    bool whole = was == now;
                    if (road.first == Road::Delete) {
                        bool gone = true;
                        for (const auto& t : now) gone = gone && t.second.empty();
                        EXPECT_TRUE(answered ? gone : whole || gone)
                            << where << ": entry " << id << " is partly deleted";
                    } else {
                        const bool renamed =
                            now.at("imageinfo").size() == 1 &&
                            now.at("imageinfo").begin()->find("changed.jpg") != std::string::npos;
                        EXPECT_TRUE(answered ? renamed : whole || renamed)
                            << where << ": entry " << id << " is a mix";
                        EXPECT_EQ(was.at("attrvalue").size(), now.at("attrvalue").size()) << where;
                        EXPECT_EQ(was.at("category").size(), now.at("category").size()) << where;
                    }
                }
                // The add: whole, or no row and no file of it anywhere.
                const auto fresh = EntryRows(after, added);
                std::size_t freshRows = 0;
                for (const auto& t : fresh) freshRows += t.second.size();
                std::set<std::string> files = good.files;
                if (road.first == Road::Add && answered) {
                    EXPECT_EQ(1u, fresh.at("imageinfo").size()) << where;
                    EXPECT_EQ(1u, fresh.at("attrvalue").size()) << where;
                    EXPECT_EQ(1u, fresh.at("category").size()) << where;
                    EXPECT_EQ(2u, fresh.at("fulltext").size()) << where;
                    files.insert(wxString::Format("ent_images/%010ld.jpg", added).ToStdString());
                    files.insert(
                        wxString::Format("ent_thumbnails/%010ld.jpg", added).ToStdString());
                } else {
                    EXPECT_EQ(0u, freshRows) << where << ": rows of a refused add are left";
                }
                EXPECT_TRUE(files == after.files) << where << ": the files changed";
            }
        }
    }
}
