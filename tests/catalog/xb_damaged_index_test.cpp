// Damaged indexes under the query walks of a catalog large enough for the batched index
// walks (a keyword held by every entry fills several hundred leaves of the word-and-id
// index, past the point where helper threads share the reads): each row damages a node
// of one index file, and the queries that walk it must fail with a message that names
// the file and suggests Pack, never answer with a short set, and write nothing.
#include "catalog/stop_words.h"
#include "catalog/vocabulary.h"
#include "catalog/xb_photheca.h"

#include "test_env.h"
#include "tests/catalog/xb_index_damage.h"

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
constexpr long kLocation = 4;  // a text field of every new Photheca

using xbcatalogtest::Get32;
using xbcatalogtest::IndexFile;
using xbcatalogtest::kNodeSize;
using xbcatalogtest::Put32;
using xbcatalogtest::ZeroNode;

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
        ASSERT_EQ(CUSTOM_FIELD_STRING, catalog.GetCustomFieldType(kLocation));
        const long category = catalog.AddCategory("Everything", kCategory);
        ASSERT_EQ(kCategory, category) << catalog.GetLastErrorText();
        for (long n = 1; n <= kEntries; ++n) {
            auto* values = new CustomValueArray;
            values->Add(new CustomValue(memo, n % 2 == 0 ? "common lumen" : "common umbra"));
            values->Add(new CustomValue(kLocation, wxString::Format("%05ld", n)));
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
         "outside the range its parent gives it", "K", ""},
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

namespace {

// The damages of the table below, each done to one node of an index file.

// Flips one byte of key `slot` of node n: the first byte in which it differs from the
// key after it (the first byte when the two are equal), so that the keys' order shows
// the change.
void FlipKeyByte(IndexFile& f, std::uint32_t n, std::size_t slot) {
    const std::size_t keyLength = Get32(f.bytes, 12) & 0xFFFF;
    const std::size_t key = f.Node(n) + 4 + slot * f.EntrySize() + 8;
    std::size_t at = 0;
    while (at + 1 < keyLength && f.bytes[key + at] == f.bytes[key + f.EntrySize() + at]) ++at;
    if (f.bytes[key + at] == f.bytes[key + f.EntrySize() + at]) at = 0;
    f.bytes[key + at] = static_cast<char>(f.bytes[key + at] ^ 0x40);
}

// Swaps two neighbouring child pointers of interior node n: both still name nodes of the
// file at the right depth, in the wrong order.
void SwapChildren(IndexFile& f, std::uint32_t n) {
    const std::size_t slot = f.Keys(n) / 2;
    const std::uint32_t a = f.Child(n, slot), b = f.Child(n, slot + 1);
    Put32(f.bytes, f.Node(n) + 4 + slot * f.EntrySize(), b);
    Put32(f.bytes, f.Node(n) + 4 + (slot + 1) * f.EntrySize(), a);
}

struct DamageKind {
    const char* what;
    std::function<void(IndexFile&)> mutate;
};

constexpr const char* kZeroedLeaf = "a leaf zeroed";

const DamageKind kDamageKinds[] = {
    {kZeroedLeaf, [](IndexFile& f) { ZeroNode(f, f.Middle(kToLeaf)); }},
    {"an interior node zeroed", [](IndexFile& f) { ZeroNode(f, f.Middle(1)); }},
    {"a key byte of an interior node flipped",
     [](IndexFile& f) { FlipKeyByte(f, f.Middle(1), f.Keys(f.Middle(1)) / 2); }},
    {"a key byte of a leaf flipped",
     [](IndexFile& f) { FlipKeyByte(f, f.Middle(kToLeaf), f.Keys(f.Middle(kToLeaf)) / 2); }},
    {"child pointers of an interior node swapped",
     [](IndexFile& f) { SwapChildren(f, f.Middle(1)); }},
    {"a leaf whose key count reads 1.8 billion",
     [](IndexFile& f) { Put32(f.bytes, f.Node(f.Middle(kToLeaf)), 0x6B6B6B6Bu); }},
};

// The image-info index by id, the custom-value indexes by field and id and by id, the
// keyword indexes by word and by word and id.
// (No query reads the custom-value index by id, which lists an entry's values.)
const char* const kDamagedFiles[] = {"big_imageinfo0.ndx", "big_attrvalue0.ndx",
                                     "big_fulltext0.ndx", "big_fulltext2.ndx"};

QueryConditionList Conditions(std::initializer_list<QueryCondition> conditions) {
    QueryConditionList list("damage");
    for (const QueryCondition& c : conditions) list.Add(c);
    return list;
}

QueryCondition KeywordIs(int conjunction, const char* word) {
    return QueryCondition(conjunction, QUERY_KIND_KEYWORD, QUERY_OP_EQUAL, 0, word);
}

QueryCondition LocationStartsWith(int conjunction, const char* text) {
    return QueryCondition(conjunction, QUERY_KIND_CUSTOM, QUERY_OP_STARTS_WITH, kLocation, text);
}

// One way of asking the catalog for entries: the ids it answers, or false with the
// catalog's error. `blind`: the index files in which the answer rests on the pairs of
// single keys or of one word, which a zeroed leaf there takes away unseen: its bytes are
// those of a leaf whose pairs were all deleted, a valid state, and only the table could
// tell (a lookup reads "no value", a word's walk ends short).
struct Ask {
    const char* what;
    std::function<bool(xbPhotheca&, std::vector<long>&)> run;
    const char* reads;  // the index files it reads: damage elsewhere cannot change it
    const char* blind = "";
};

bool IdsOf(ptImageSet* answer, std::vector<long>& ids) {
    std::unique_ptr<ptImageSet> set(answer);
    if (!set) return false;
    for (long i = 0; i < set->GetCount(); ++i) ids.push_back(set->GetId(i));
    return true;
}

std::function<bool(xbPhotheca&, std::vector<long>&)> Querying(QueryConditionList list) {
    return [list](xbPhotheca& catalog, std::vector<long>& ids) {
        return IdsOf(catalog.Query(list, false, nullptr), ids);
    };
}

// Sorts `ids` by Location, highest first; fewer ids than about one in sixteen of the
// values are read one lookup each, more in one pass over the table.
std::function<bool(xbPhotheca&, std::vector<long>&)> SortingByLocation(long every) {
    return [every](xbPhotheca& catalog, std::vector<long>& ids) {
        wxArrayLong some;
        for (long id = kEntries; id >= 1; id -= every) some.Add(id);
        ptIdListImageSet set(&catalog, some);
        catalog.ClearError();
        set.Sort(SORT_CUSTOM, kLocation);
        if (catalog.GetLastError() != PHOTHECA_ERR_NONE) return false;
        for (long i = 0; i < set.GetCount(); ++i) ids.push_back(set.GetId(i));
        return true;
    };
}

constexpr std::size_t kAsks = 11;

const Ask& AsksAt(std::size_t i) {
    static const Ask asks[kAsks] = {
        {"keyword", Querying(Conditions({KeywordIs(QUERY_AND, "common")})),
         "big_imageinfo0.ndx big_fulltext2.ndx", "big_fulltext2.ndx"},
        {"keyword and custom field",
         Querying(Conditions({KeywordIs(QUERY_AND, "lumen"), LocationStartsWith(QUERY_AND, "0")})),
         "big_imageinfo0.ndx big_fulltext2.ndx big_attrvalue0.ndx",
         "big_fulltext2.ndx big_attrvalue0.ndx"},
        {"custom field starts with", Querying(Conditions({LocationStartsWith(QUERY_AND, "0")})),
         "big_imageinfo0.ndx big_attrvalue0.ndx", "big_attrvalue0.ndx"},
        {"memo contains",
         Querying(Conditions({QueryCondition(QUERY_AND, QUERY_KIND_CUSTOM, QUERY_OP_CONTAINS,
                                             DefaultCustomFields[0].id, "lumen")})),
         "big_imageinfo0.ndx big_attrvalue0.ndx", "big_attrvalue0.ndx"},
        {"keyword or file name",
         Querying(Conditions({KeywordIs(QUERY_AND, "lumen"),
                              QueryCondition(QUERY_OR, QUERY_KIND_GENERAL, QUERY_OP_EQUAL,
                                             QUERY_FIELD_FILENAME, "n7.jpg")})),
         "big_imageinfo0.ndx big_fulltext2.ndx", "big_fulltext2.ndx"},
        {"custom field or keyword",
         Querying(Conditions({LocationStartsWith(QUERY_AND, "2"), KeywordIs(QUERY_OR, "umbra")})),
         "big_imageinfo0.ndx big_attrvalue0.ndx big_fulltext2.ndx",
         "big_attrvalue0.ndx big_fulltext2.ndx"},
        {"sort of a few by a custom field", SortingByLocation(10), "big_attrvalue0.ndx",
         "big_attrvalue0.ndx"},
        {"sort of all by a custom field", SortingByLocation(1), "big_attrvalue0.ndx"},
        {"keyword set",
         [](xbPhotheca& catalog, std::vector<long>& ids) {
             return IdsOf(catalog.CreateImageSet("common"), ids);
         },
         "big_imageinfo0.ndx big_fulltext0.ndx", "big_fulltext0.ndx"},
        {"any-word set",
         [](xbPhotheca& catalog, std::vector<long>& ids) {
             wxArrayString words;
             words.Add("lumen");
             words.Add("umbra");
             return IdsOf(catalog.CreateKeywordImageSet(words, false), ids);
         },
         "big_imageinfo0.ndx big_fulltext0.ndx", "big_fulltext0.ndx"},
        {"every-word set",
         [](xbPhotheca& catalog, std::vector<long>& ids) {
             wxArrayString words;
             words.Add("common");
             words.Add("lumen");
             return IdsOf(catalog.CreateKeywordImageSet(words, true), ids);
         },
         "big_imageinfo0.ndx big_fulltext0.ndx big_fulltext2.ndx",
         "big_fulltext0.ndx big_fulltext2.ndx"},
    };
    return asks[i];
}

// The message box breaks a line that is too long for it wherever it fits: the message
// brings its own breaks between phrases. Its first sentence ends with a full stop, each
// path stands on a line of its own, and no other line is longer than the box is wide.
void ExpectShapedForTheBox(const wxString& text) {
    EXPECT_TRUE(text.StartsWith("The index file\n/")) << text;
    EXPECT_NE(wxNOT_FOUND, text.Find(".ndx\nis damaged.\n")) << text;
    for (const wxString& line : wxSplit(text, '\n')) {
        if (line.StartsWith("/")) continue;
        EXPECT_LE(line.length(), 66u) << line;
    }
}

}  // namespace

// Every damage kind in every index a query or set builder reads: each answer is the
// undamaged catalog's, or no answer with the damaged-index error (the file named, Pack
// offered); never a short or changed one without an error. One copy of the catalog's
// files serves every row: the damaged file is put back after each.
TEST_F(XbDamagedIndex, EveryAnswerOverADamagedIndexIsWholeOrTheDamagedIndexError) {
    std::vector<std::vector<long>> whole(kAsks);
    {
        StopWordFilter stopWords;
        xbPhotheca catalog(&stopWords);
        ASSERT_TRUE(catalog.Open(s_dir->File("big.phb"))) << catalog.GetLastErrorText();
        for (std::size_t a = 0; a < kAsks; ++a) {
            ASSERT_TRUE(AsksAt(a).run(catalog, whole[a]))
                << AsksAt(a).what << ": " << catalog.GetLastErrorText();
            EXPECT_GT(whole[a].size(), 2000u) << AsksAt(a).what;
        }
    }
    lvtest::ScopedTempDir dir;
    const std::map<std::string, std::string> before = Copy(dir);
    for (const char* file : kDamagedFiles) {
        for (const DamageKind& kind : kDamageKinds) {
            const std::string where = std::string(file) + ", " + kind.what;
            IndexFile index(dir.File(file));
            kind.mutate(index);
            ASSERT_NE(index.bytes, before.at(file)) << where;
            index.Save();
            {
                StopWordFilter stopWords;
                xbPhotheca catalog(&stopWords);
                // Damage that the checks at open find is refused there, naming the file.
                const bool opened = catalog.Open(dir.File("big.phb"));
                if (!opened) {
                    EXPECT_NE(wxNOT_FOUND, catalog.GetLastErrorText().Find(file))
                        << where << ": " << catalog.GetLastErrorText();
                }
                for (std::size_t a = 0; opened && a < kAsks; ++a) {
                    const Ask& ask = AsksAt(a);
                    catalog.ClearError();
                    if (std::string(ask.reads).find(file) == std::string::npos) continue;
                    if (kind.what == kZeroedLeaf &&
                        std::string(ask.blind).find(file) != std::string::npos)
                        continue;
                    std::vector<long> ids;
                    if (ask.run(catalog, ids)) {
                        EXPECT_TRUE(ids == whole[a])
                            << where << ", " << ask.what << ": " << ids.size() << " of "
                            << whole[a].size() << " entries and no error";
                        continue;
                    }
                    const wxString text = catalog.GetLastErrorText();
                    EXPECT_EQ(PHOTHECA_ERR_DATABASE, catalog.GetLastError()) << where;
                    EXPECT_NE(wxNOT_FOUND, text.Find(dir.File(file)))
                        << where << ", " << ask.what << ": " << text;
                    EXPECT_NE(wxNOT_FOUND, text.Find("Pack Photheca"))
                        << where << ", " << ask.what << ": " << text;
                    ExpectShapedForTheBox(text);
                }
            }
            for (const auto& f : before) {
                if (f.first == file) continue;
                EXPECT_TRUE(f.second == lvtest::ReadFile(dir.File(f.first)))
                    << where << ": " << f.first << " was written";
            }
            EXPECT_TRUE(index.bytes == lvtest::ReadFile(dir.File(file)))
                << where << ": the damaged file was written";
            ASSERT_TRUE(lvtest::WriteFile(dir.File(file), before.at(file)));
        }
    }
}
