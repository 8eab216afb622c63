// Damaged indexes under the query walks of a catalog large enough for the batched index
// walks (a keyword held by every entry fills several hundred leaves of the word-and-id
// index, past the point where helper threads share the reads): each row damages a node
// of one index file, and the queries that walk it must fail with a message that names
// the file and suggests Pack, never answer with a short set, and write nothing.
#include "catalog/stop_words.h"
#include "catalog/vocabulary.h"
#include "catalog/xb_photheca.h"
#include "catalog/xbase/ndx_format.h"

#include "test_env.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filename.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr long kEntries = 25000;
constexpr long kCategory = 1;
constexpr std::size_t kNodeSize = 4096;

std::uint32_t Get32(const std::string& bytes, std::size_t at) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data() + at);
    return b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
}

void Put32(std::string& bytes, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(v >> (8 * i));
}

// One index file's bytes with what a damage needs to know of its tree.
struct IndexFile {
    explicit IndexFile(const std::string& path) : path(path), bytes(lvtest::ReadFile(path)) {}
    std::uint32_t Root() const { return Get32(bytes, 0); }
    std::size_t EntrySize() const { return ndx_format::EntrySize(Get32(bytes, 12) & 0xFFFF); }
    std::size_t Node(std::uint32_t n) const { return n * kNodeSize; }
    std::uint32_t Keys(std::uint32_t n) const { return Get32(bytes, Node(n)); }
    // Child `slot` of interior node n (slot == keys: the rightmost).
    std::uint32_t Child(std::uint32_t n, std::size_t slot) const {
        return Get32(bytes, Node(n) + 4 + slot * EntrySize());
    }
    bool Leaf(std::uint32_t n) const { return Child(n, 0) == 0; }
    // The middle child of the root, and so on down `levels` levels or to a leaf.
    std::uint32_t Middle(int levels) const {
        std::uint32_t n = Root();
        for (int i = 0; i < levels && !Leaf(n); ++i) n = Child(n, Keys(n) / 2);
        return n;
    }
    void Save() const { ASSERT_TRUE(lvtest::WriteFile(path, bytes)); }
    std::string path;
    std::string bytes;
};

constexpr int kToLeaf = 99;

// Queries: K the keyword walk, C the category walk, I the id walk.
struct Damage {
    const char* what;
    const char* file;  // index file, after the catalog's prefix
    std::function<void(IndexFile&)> mutate;
    const char* words;  // part of the message, beside the file's name and the advice
    const char* fail;   // the queries that must fail; the others answer whole
    const char* blind;  // queries that walk past this damage without seeing it
};

QueryConditionList Keyword() {
    QueryConditionList list("damage");
    list.Add(QueryCondition(QUERY_AND, QUERY_KIND_KEYWORD, QUERY_OP_EQUAL, 0, "common"));
    return list;
}

QueryConditionList Category() {
    QueryConditionList list("damage");
    list.Add(QueryCondition(QUERY_AND, QUERY_KIND_CATEGORY, QUERY_OP_EQUAL, 0,
                            wxString::Format("%ld", kCategory)));
    return list;
}

QueryConditionList IdsFrom(long first) {
    QueryConditionList list("damage");
    list.Add(QueryCondition(QUERY_AND, QUERY_KIND_GENERAL, QUERY_OP_GREATER_EQUAL, QUERY_FIELD_ID,
                            wxString::Format("%ld", first)));
    return list;
}

class XbDamagedIndex : public ::testing::Test {
protected:
    // The good catalog is built once: every entry holds the keyword "common" and the
    // category kCategory.
    static void SetUpTestSuite() {
        s_dir = new lvtest::ScopedTempDir;
        StopWordFilter stopWords;
        xbPhotheca catalog(&stopWords);
        ASSERT_TRUE(catalog.Create(s_dir->File("big.phb"))) << catalog.GetLastErrorText();
        const long memo = catalog.GetCustomFieldId(DefaultCustomFieldName(0));
        const long category = catalog.AddCategory("Everything", kCategory);
        ASSERT_EQ(kCategory, category) << catalog.GetLastErrorText();
        for (long n = 1; n <= kEntries; ++n) {
            auto* values = new CustomValueArray;
            values->Add(new CustomValue(memo, "common"));
            auto* cats = new wxArrayLong;
            cats->Add(category);
            std::unique_ptr<ptImageInfo> record(
                catalog.CreateImageInfo(0, wxString::Format("n%ld.jpg", n), "/p", "", 34, 640, 480,
                                        1000, 0, StartupDateTime(), StartupDateTime(),
                                        StartupDateTime(), StartupDateTime(), values, cats));
            ASSERT_TRUE(catalog.AddImage(record.get(), nullptr, nullptr))
                << catalog.GetLastErrorText();
        }
    }
    static void TearDownTestSuite() {
        delete s_dir;
        s_dir = nullptr;
    }

    // A copy of the good catalog's files in a new folder.
    static std::map<std::string, std::string> Copy(const lvtest::ScopedTempDir& to) {
        std::map<std::string, std::string> files;
        for (const char* folder : {"big_images", "big_thumbnails"})
            wxFileName::Mkdir(to.File(folder), 0777, wxPATH_MKDIR_FULL);
        wxDir dir(s_dir->Path());
        wxString name;
        for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_FILES); more;
             more = dir.GetNext(&name)) {
            const std::string file = name.utf8_string();
            files[file] = lvtest::ReadFile(s_dir->File(file));
            EXPECT_TRUE(lvtest::WriteFile(to.File(file), files[file]));
        }
        return files;
    }

    static lvtest::ScopedTempDir* s_dir;
};

lvtest::ScopedTempDir* XbDamagedIndex::s_dir = nullptr;

}  // namespace

TEST_F(XbDamagedIndex, TheUndamagedCatalogAnswersEveryWalkWhole) {
    StopWordFilter stopWords;
    xbPhotheca catalog(&stopWords);
    ASSERT_TRUE(catalog.Open(s_dir->File("big.phb"))) << catalog.GetLastErrorText();
    for (const QueryConditionList& list : {Keyword(), Category(), IdsFrom(1)}) {
        std::unique_ptr<ptImageSet> set(catalog.Query(list, false, nullptr));
        ASSERT_TRUE(set) << catalog.GetLastErrorText();
        EXPECT_EQ(kEntries, set->GetCount());
        EXPECT_EQ(PHOTHECA_ERR_NONE, catalog.GetLastError()) << catalog.GetLastErrorText();
    }
}

TEST_F(XbDamagedIndex, AQueryOverADamagedIndexFailsNamingItsFile) {
    const Damage damages[] = {
        {"word-and-id index: a leaf whose key count reads 1.8 billion", "big_fulltext2.ndx",
         [](IndexFile& f) { Put32(f.bytes, f.Node(f.Middle(kToLeaf)), 0x6B6B6B6Bu); },
         "more than its", "K", ""},
        {"word-and-id index: an interior node zeroed (it reads as an empty leaf)",
         "big_fulltext2.ndx",
         [](IndexFile& f) {
             const std::size_t at = f.Node(f.Middle(1));
             f.bytes.replace(at, kNodeSize, kNodeSize, '\0');
         },
         "at another depth than the other leaves", "K", ""},
        {"word-and-id index: a child pointer past the end of the file", "big_fulltext2.ndx",
         [](IndexFile& f) { Put32(f.bytes, f.Node(f.Middle(1)) + 4, 4000000u); },
         "points past the end", "K", ""},
        {"word-and-id index: a child pointer back to the root", "big_fulltext2.ndx",
         [](IndexFile& f) { Put32(f.bytes, f.Node(f.Middle(1)) + 4 + f.EntrySize(), f.Root()); },
         "points back to node", "K", ""},
        {"word-and-id index: a child pointer to an earlier subtree", "big_fulltext2.ndx",
         [](IndexFile& f) {
             const std::uint32_t root = f.Root();
             const std::size_t slot = f.Keys(root) / 2;
             Put32(f.bytes, f.Node(root) + 4 + slot * f.EntrySize(), f.Child(root, slot - 2));
         },
         "out of order", "K", ""},
        {"id index: a leaf whose key count reads 1.8 billion", "big_imageinfo0.ndx",
         [](IndexFile& f) { Put32(f.bytes, f.Node(f.Middle(kToLeaf)), 0x6B6B6B6Bu); },
         "more than its", "KCI", ""},
        {"id index: a leaf zeroed (its entries' ids are lost)", "big_imageinfo0.ndx",
         [](IndexFile& f) {
             const std::size_t at = f.Node(f.Middle(kToLeaf));
             f.bytes.replace(at, kNodeSize, kNodeSize, '\0');
         },
         "does not find image id", "KC", "I"},
        {"category index: a leaf whose key count reads 1.8 billion", "big_category0.ndx",
         [](IndexFile& f) { Put32(f.bytes, f.Node(f.Middle(kToLeaf)), 0x6B6B6B6Bu); },
         "more than its", "C", ""},
    };
    struct Walk {
        char letter;
        QueryConditionList list;
        long whole;
    };
    const Walk walks[] = {
        {'K', Keyword(), kEntries}, {'C', Category(), kEntries}, {'I', IdsFrom(2), kEntries - 1}};
    for (const Damage& d : damages) {
        lvtest::ScopedTempDir dir;
        std::map<std::string, std::string> before = Copy(dir);
        IndexFile index(dir.File(d.file));
        d.mutate(index);
        index.Save();
        before[d.file] = index.bytes;
        {
            StopWordFilter stopWords;
            xbPhotheca catalog(&stopWords);
            ASSERT_TRUE(catalog.Open(dir.File("big.phb")))
                << d.what << ": " << catalog.GetLastErrorText();
            for (const Walk& w : walks) {
                if (std::string(d.blind).find(w.letter) != std::string::npos) continue;
                catalog.ClearError();
                std::unique_ptr<ptImageSet> set(catalog.Query(w.list, false, nullptr));
                const wxString text = catalog.GetLastErrorText();
                const std::string where = std::string(d.what) + ", walk " + w.letter;
                if (std::string(d.fail).find(w.letter) == std::string::npos) {
                    ASSERT_TRUE(set) << where << ": " << text;
                    EXPECT_EQ(w.whole, set->GetCount()) << where;
                    continue;
                }
                EXPECT_FALSE(set) << where << ": " << (set ? set->GetCount() : 0) << " entries";
                EXPECT_EQ(PHOTHECA_ERR_DATABASE, catalog.GetLastError()) << where;
                EXPECT_NE(wxNOT_FOUND, text.Find(dir.File(d.file))) << where << ": " << text;
                EXPECT_NE(wxNOT_FOUND, text.Find(d.words)) << where << ": " << text;
                EXPECT_NE(wxNOT_FOUND, text.Find("Pack Photheca")) << where << ": " << text;
            }
        }
        for (const auto& f : before)
            EXPECT_TRUE(f.second == lvtest::ReadFile(dir.File(f.first)))
                << d.what << ": " << f.first << " was written";
    }
}
