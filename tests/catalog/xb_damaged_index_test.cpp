// Damaged indexes under the query walks of a catalog large enough for the batched index
// walks (a keyword held by every entry fills several hundred leaves of the word-and-id
// index, past the point where helper threads share the reads): each row damages a node
// of one index file, and the queries that walk it must fail with a message that names
// the file and suggests Pack, never answer with a short set, and write nothing.
#include "catalog/stop_words.h"
#include "catalog/vocabulary.h"
#include "catalog/xb_photheca.h"

#include "command_output.h"
#include "test_env.h"
#include "tests/catalog/ndx_damage.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filename.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr long kEntries = 25000;
constexpr long kCategory = 1;
constexpr long kLocation = 4;  // a text field of every new Photheca
using ndxdamage::Get32;
using ndxdamage::IndexFile;
using ndxdamage::kNodeSize;
using ndxdamage::kToLeaf;
using ndxdamage::Put32;
using ndxdamage::ZeroNode;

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
         "an empty leaf below the root", "KCI", ""},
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
            EXPECT_TRUE(
                ndxdamage::UnchangedButMarked(f.second, lvtest::ReadFile(dir.File(f.first))))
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
// catalog's error.
struct Ask {
    const char* what;
    std::function<bool(xbPhotheca&, std::vector<long>&)> run;
    const char* reads;  // the index files it reads: damage elsewhere cannot change it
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
         "big_imageinfo0.ndx big_fulltext2.ndx"},
        {"keyword and custom field",
         Querying(Conditions({KeywordIs(QUERY_AND, "lumen"), LocationStartsWith(QUERY_AND, "0")})),
         "big_imageinfo0.ndx big_fulltext2.ndx big_attrvalue0.ndx"},
        {"custom field starts with", Querying(Conditions({LocationStartsWith(QUERY_AND, "0")})),
         "big_imageinfo0.ndx big_attrvalue0.ndx"},
        {"memo contains",
         Querying(Conditions({QueryCondition(QUERY_AND, QUERY_KIND_CUSTOM, QUERY_OP_CONTAINS,
                                             DefaultCustomFields[0].id, "lumen")})),
         "big_imageinfo0.ndx big_attrvalue0.ndx"},
        {"keyword or file name",
         Querying(Conditions({KeywordIs(QUERY_AND, "lumen"),
                              QueryCondition(QUERY_OR, QUERY_KIND_GENERAL, QUERY_OP_EQUAL,
                                             QUERY_FIELD_FILENAME, "n7.jpg")})),
         "big_imageinfo0.ndx big_fulltext2.ndx"},
        {"custom field or keyword",
         Querying(Conditions({LocationStartsWith(QUERY_AND, "2"), KeywordIs(QUERY_OR, "umbra")})),
         "big_imageinfo0.ndx big_attrvalue0.ndx big_fulltext2.ndx"},
        {"sort of a few by a custom field", SortingByLocation(10), "big_attrvalue0.ndx"},
        {"sort of all by a custom field", SortingByLocation(1), "big_attrvalue0.ndx"},
        {"keyword set",
         [](xbPhotheca& catalog, std::vector<long>& ids) {
             return IdsOf(catalog.CreateImageSet("common"), ids);
         },
         "big_imageinfo0.ndx big_fulltext0.ndx"},
        {"any-word set",
         [](xbPhotheca& catalog, std::vector<long>& ids) {
             wxArrayString words;
             words.Add("lumen");
             words.Add("umbra");
             return IdsOf(catalog.CreateKeywordImageSet(words, false), ids);
         },
         "big_imageinfo0.ndx big_fulltext0.ndx"},
        {"every-word set",
         [](xbPhotheca& catalog, std::vector<long>& ids) {
             wxArrayString words;
             words.Add("common");
             words.Add("lumen");
             return IdsOf(catalog.CreateKeywordImageSet(words, true), ids);
         },
         "big_imageinfo0.ndx big_fulltext0.ndx big_fulltext2.ndx"},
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
                EXPECT_TRUE(
                    ndxdamage::UnchangedButMarked(f.second, lvtest::ReadFile(dir.File(f.first))))
                    << where << ": " << f.first << " was written";
            }
            EXPECT_TRUE(
                ndxdamage::UnchangedButMarked(index.bytes, lvtest::ReadFile(dir.File(file))))
                << where << ": the damaged file was written";
            ASSERT_TRUE(lvtest::WriteFile(dir.File(file), before.at(file)));
        }
    }
}

// ---------------------------------------------------------------------------------------
// Definitions over damaged indexes and tables: a catalog with enough custom fields,
// categories, choices and saved queries that each of their indexes has leaves between
// its first and its last (the checks at open read the pairs at both ends only).

namespace {

constexpr long kDefEntries = 1000;
constexpr long kFields = 450;      // custom fields added to the new Photheca's own
constexpr long kCategories = 450;  // categories 1 to kCategories
constexpr long kChoices = 500;     // choices of the String List field
constexpr long kQueries = 120;     // saved queries

// Every table's live rows as /usr/bin/python3 with dbfread reads them: one line per
// row ("table\tvalue|value|..."), memos included. A table dbfread cannot read gives a
// line naming it.
std::map<std::string, std::multiset<std::string>> DbfRows(const std::string& prefix) {
    const char* script =
        "import sys, dbfread\n"
        "p = sys.argv[1]\n"
        "for t in "
        "['imageinfo','fulltext','attr','attrvalue','attrstring','catdef','category','query','id']:"
        "\n"
        "    try:\n"
        "        for r in dbfread.DBF(p + '_' + t + '.dbf', encoding='utf-8'):\n"
        "            print(t + '\\t' + '|'.join(str(v).replace('\\n', ' ') for v in r.values()))\n"
        "    except Exception as e:\n"
        "        print(t + '\\tunreadable: ' + type(e).__name__)\n";
    lvtest::ScopedTempDir dir;
    lvtest::WriteFile(dir.File("rows.py"), script);
    const std::string out =
        lvtest::CommandOutput("/usr/bin/python3 " + lvtest::ShellQuoted(dir.File("rows.py")) + " " +
                              lvtest::ShellQuoted(prefix) + " 2>&1");
    std::map<std::string, std::multiset<std::string>> rows;
    std::size_t from = 0;
    while (from < out.size()) {
        std::size_t end = out.find('\n', from);
        if (end == std::string::npos) end = out.size();
        const std::string line = out.substr(from, end - from);
        const std::size_t tab = line.find('\t');
        rows[tab == std::string::npos ? "?" : line.substr(0, tab)].insert(
            tab == std::string::npos ? line : line.substr(tab + 1));
        from = end + 1;
    }
    return rows;
}

// The rows of `after` that `before` lacks, and whether every row of `before` is there.
std::multiset<std::string> Added(const std::multiset<std::string>& before,
                                 const std::multiset<std::string>& after, bool* kept) {
    std::multiset<std::string> added = after;
    *kept = true;
    for (const std::string& row : before) {
        auto at = added.find(row);
        if (at == added.end())
            *kept = false;
        else
            added.erase(at);
    }
    return added;
}

// An id as the tables hold it.
std::string IdText(long id) {
    char b[32];
    std::snprintf(b, sizeof b, "%010ld", id);
    return b;
}

std::string FieldName(long n) {
    return wxString::Format("Extra %03ld", n).utf8_string();
}

std::string CategoryName(long n) {
    return wxString::Format("Cat %03ld", n).utf8_string();
}

class XbDamagedDefinitions : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_dir = new lvtest::ScopedTempDir;
        StopWordFilter stopWords;
        xbPhotheca catalog(&stopWords);
        ASSERT_TRUE(catalog.Create(s_dir->File("defs.phb"))) << catalog.GetLastErrorText();
        s_memo = catalog.GetCustomFieldId(DefaultCustomFieldName(0));
        ASSERT_EQ(CUSTOM_FIELD_MEMO, catalog.GetCustomFieldType(s_memo));
        for (long n = 1; n <= kFields; ++n) {
            // Every tenth a memo field, the one in the middle a String List.
            const int type = n == kFields / 2 ? CUSTOM_FIELD_STRING_LIST
                             : n % 10 == 0    ? CUSTOM_FIELD_MEMO
                                              : CUSTOM_FIELD_STRING;
            ASSERT_GT(catalog.AddCustomField(FieldName(n), "", type, static_cast<int>(n), 0), 0)
                << catalog.GetLastErrorText();
        }
        s_list = catalog.GetCustomFieldId(FieldName(kFields / 2));
        // The field whose key stands in the middle of the middle leaf of the id index
        // becomes a memo field with an rtype: its type, name and rtype are read there.
        {
            IndexFile byId(s_dir->File("defs_attr0.ndx"));
            const std::uint32_t leaf = byId.Middle(kToLeaf);
            s_midField = std::atol(byId.Key(leaf, byId.Keys(leaf) / 2).c_str());
            ASSERT_GE(s_midField, 1000);
            ASSERT_TRUE(catalog.UpdateCustomField(s_midField,
                                                  catalog.GetCustomFieldName(s_midField), "lines 4",
                                                  CUSTOM_FIELD_MEMO, 500));
        }
        for (long n = 1; n <= kCategories; ++n)
            ASSERT_EQ(n, catalog.AddCategory(CategoryName(n), 0)) << catalog.GetLastErrorText();
        for (long n = 1; n <= kChoices; ++n)
            ASSERT_TRUE(catalog.AddCustomFieldChoice(s_list, wxString::Format("choice %04ld", n)))
                << catalog.GetLastErrorText();
        for (long n = 1; n <= kQueries; ++n) {
            SavedQuery query;
            query.SetDescription(wxString::Format("query %03ld", n));
            query.Add(QueryCondition(QUERY_AND, QUERY_KIND_KEYWORD, QUERY_OP_EQUAL, 0, "common"));
            ASSERT_TRUE(catalog.SaveQuery(query)) << catalog.GetLastErrorText();
        }
        for (long n = 1; n <= kDefEntries; ++n) {
            auto* values = new CustomValueArray;
            values->Add(new CustomValue(s_memo, n % 2 == 0 ? "common lumen" : "common umbra"));
            values->Add(new CustomValue(kLocation, wxString::Format("%05ld", n)));
            // A memo field of the middle of the attr index: the entry's value lies in the
            // memo file.
            values->Add(new CustomValue(s_midField, wxString::Format("memo %ld", n)));
            auto* cats = new wxArrayLong;
            cats->Add(n % kCategories + 1);
            std::unique_ptr<ptImageInfo> record(
                catalog.CreateImageInfo(0, wxString::Format("d%ld.jpg", n), "/p", "", 34, 640, 480,
                                        1000 + n, 0, StartupDateTime(), StartupDateTime(),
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
        for (const char* folder : {"defs_images", "defs_thumbnails"})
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
    static long s_memo;
    static long s_list;
    static long s_midField;
};

lvtest::ScopedTempDir* XbDamagedDefinitions::s_dir = nullptr;
long XbDamagedDefinitions::s_memo = 0;
long XbDamagedDefinitions::s_list = 0;
long XbDamagedDefinitions::s_midField = 0;

// Damages of a small index, of one or two levels below its root.
const DamageKind kSmallIndexDamages[] = {
    {"its last leaf zeroed",
     [](IndexFile& f) {
         if (!f.Leaf(f.Root())) ZeroNode(f, f.Child(f.Root(), f.Keys(f.Root())));
     }},
    {"its middle leaf zeroed", [](IndexFile& f) { ZeroNode(f, f.Middle(kToLeaf)); }},
    {"its root zeroed", [](IndexFile& f) { ZeroNode(f, f.Root()); }},
    {"its root's key count reads 1.8 billion",
     [](IndexFile& f) { Put32(f.bytes, f.Node(f.Root()), 0x6B6B6B6Bu); }},
    {"its last leaf's key count reads 1.8 billion",
     [](IndexFile& f) {
         if (!f.Leaf(f.Root()))
             Put32(f.bytes, f.Node(f.Child(f.Root(), f.Keys(f.Root()))), 0x6B6B6B6Bu);
     }},
    {"its root's last child pointer past the end of the file",
     [](IndexFile& f) {
         Put32(f.bytes, f.Node(f.Root()) + 4 + f.Keys(f.Root()) * f.EntrySize(), 4000000u);
     }},
    {"its root's child pointers swapped", [](IndexFile& f) { SwapChildren(f, f.Root()); }},
    {"a key byte of its last leaf flipped",
     [](IndexFile& f) {
         const std::uint32_t last =
             f.Leaf(f.Root()) ? f.Root() : f.Child(f.Root(), f.Keys(f.Root()));
         FlipKeyByte(f, last, f.Keys(last) - 2);
     }},
};

}  // namespace

// A new custom field and a new category over every damage kind of the indexes of their
// definitions: each is added under an id no field or category has, or refused with the
// catalog's error; every table's rows read by dbfread are those of before plus the
// added ones.
TEST_F(XbDamagedDefinitions, NewFieldsAndCategoriesNeverTakeAnIdInUse) {
    const auto good = DbfRows(s_dir->File("defs"));
    std::set<std::string> fieldIds, categoryIds;
    for (const std::string& row : good.at("attr")) fieldIds.insert(row.substr(0, 10));
    for (const std::string& row : good.at("catdef")) categoryIds.insert(row.substr(0, 10));
    ASSERT_EQ(static_cast<std::size_t>(kFields + 7), fieldIds.size());
    ASSERT_EQ(static_cast<std::size_t>(kCategories), categoryIds.size());
    ASSERT_EQ(static_cast<std::size_t>(kDefEntries), good.at("imageinfo").size() - 1);
    for (const char* file : {"defs_attr0.ndx", "defs_attr1.ndx", "defs_catdef0.ndx"}) {
        for (const DamageKind& kind : kSmallIndexDamages) {
            const std::string where = std::string(file) + ", " + kind.what;
            lvtest::ScopedTempDir dir;
            const std::map<std::string, std::string> before = Copy(dir);
            IndexFile index(dir.File(file));
            kind.mutate(index);
            ASSERT_NE(index.bytes, before.at(file)) << where;
            index.Save();
            long field = -1, category = -1;
            {
                StopWordFilter stopWords;
                xbPhotheca catalog(&stopWords);
                if (!catalog.Open(dir.File("defs.phb"))) {
                    EXPECT_NE(wxNOT_FOUND, catalog.GetLastErrorText().Find(file))
                        << where << ": " << catalog.GetLastErrorText();
                } else {
                    field = catalog.AddCustomField("Added field", "", CUSTOM_FIELD_STRING, 999, 0);
                    if (field == -1) {
                        EXPECT_EQ(PHOTHECA_ERR_DATABASE, catalog.GetLastError()) << where;
                    }
                    category = catalog.AddCategory("Added category", 0);
                    if (category == -1) {
                        EXPECT_EQ(PHOTHECA_ERR_DATABASE, catalog.GetLastError()) << where;
                    }
                }
            }
            const auto after = DbfRows(dir.File("defs"));
            for (const auto& table : good) {
                bool kept;
                const std::multiset<std::string> added = Added(
                    table.second,
                    after.count(table.first) ? after.at(table.first) : std::multiset<std::string>(),
                    &kept);
                EXPECT_TRUE(kept) << where << ": rows of " << table.first << " lost";
                std::size_t expected = 0;
                if (table.first == "attr" && field != -1) {
                    expected = 1;
                    EXPECT_EQ(0u, fieldIds.count(IdText(field)))
                        << where << ": the new field took id " << field;
                    EXPECT_TRUE(added.size() == 1 && added.begin()->substr(0, 10) == IdText(field))
                        << where;
                }
                if (table.first == "catdef" && category != -1) {
                    expected = 1;
                    EXPECT_EQ(0u, categoryIds.count(IdText(category)))
                        << where << ": the new category took id " << category;
                }
                EXPECT_EQ(expected, added.size())
                    << where << ": " << table.first << " gained "
                    << (added.empty() ? std::string() : *added.begin());
            }
        }
    }
}

namespace {

// How a row damages its copy: the middle leaf of an index file reads 1.8 billion keys
// (before the open), or the last record of a table is cut off the file while the
// catalog has it open (a read of it fails).
enum class Harm { MiddleLeaf, CutLastRecord };

// The middle key of the middle leaf of an index file, without its zero padding.
std::string MiddleKey(const std::string& path) {
    IndexFile f(path);
    const std::uint32_t leaf = f.Middle(kToLeaf);
    std::string key = f.Key(leaf, f.Keys(leaf) / 2);
    key.resize(std::strlen(key.c_str()));
    return key;
}

// A Photheca in a folder of its own with one custom field and one category, whose names
// the big catalog holds as its last records; it copies or is copied from.
struct Other {
    Other() : catalog(&stopWords) {
        EXPECT_TRUE(catalog.Create(dir.File("other.phb"))) << catalog.GetLastErrorText();
        EXPECT_GT(catalog.AddCustomField(FieldName(kFields), "", CUSTOM_FIELD_STRING, 1, 0), 0);
        EXPECT_GT(catalog.AddCategory(CategoryName(kCategories), 0), 0);
    }
    lvtest::ScopedTempDir dir;
    StopWordFilter stopWords;
    xbPhotheca catalog;
};

std::string Joined(const wxArrayString& texts) {
    std::string joined;
    for (const wxString& t : texts) joined += t.utf8_string() + ";";
    return joined;
}

}  // namespace

// Each road that reads definitions, an entry's lists or many entries at once, over a
// copy damaged where that road reads: the answer is the undamaged copy's, or the
// catalog's error; a road that writes nothing on the undamaged copy writes nothing on a
// damaged one, and none adds a second field, category, query or choice.
TEST_F(XbDamagedDefinitions, EveryAnswerIsWholeOrTheCatalogsError) {
    struct Row {
        const char* what;
        const char* file;  // after the catalog's prefix
        Harm harm;
        // The answer as text; `key` is the middle key of the middle leaf of `file`.
        std::function<std::string(xbPhotheca&, const std::string& key)> ask;
        bool writes;              // on the undamaged copy
        const char* errorAnswer;  // the answer that goes with the error, when it matters
    };
    const long midField = s_midField;
    const long list = s_list;
    auto entryOf = [](const std::string& key) { return std::atol(key.substr(0, 10).c_str()); };
    const Row rows[] = {
        {"the type of a field, asked twice", "defs_attr0.ndx", Harm::MiddleLeaf,
         [midField](xbPhotheca& c, const std::string&) {
             const int first = c.GetCustomFieldType(midField);
             if (c.GetLastError() != PHOTHECA_ERR_NONE) return std::string("first failed");
             return std::to_string(first) + "," + std::to_string(c.GetCustomFieldType(midField));
         },
         false, nullptr},
        {"the type of a field after a failed lookup", "defs_attr0.ndx", Harm::MiddleLeaf,
         [midField](xbPhotheca& c, const std::string&) {
             c.GetCustomFieldType(midField);
             c.ClearError();
             return std::to_string(c.GetCustomFieldType(midField));
         },
         false, nullptr},
        {"the name of a field", "defs_attr0.ndx", Harm::MiddleLeaf,
         [midField](xbPhotheca& c, const std::string&) {
             return c.GetCustomFieldName(midField).utf8_string();
         },
         false, nullptr},
        {"the rtype of a field", "defs_attr0.ndx", Harm::MiddleLeaf,
         [midField](xbPhotheca& c, const std::string&) {
             return c.GetCustomFieldRType(midField).utf8_string();
         },
         false, nullptr},
        {"a memo value of an entry", "defs_attr0.ndx", Harm::MiddleLeaf,
         [midField](xbPhotheca& c, const std::string&) {
             wxString value;
             return c.GetCustomValue(7, midField, value) ? value.utf8_string() : "none";
         },
         false, nullptr},
        {"the memo values of every entry at once", "defs_attr0.ndx", Harm::MiddleLeaf,
         [midField](xbPhotheca& c, const std::string&) {
             wxArrayLong ids;
             for (long id = 1; id <= kDefEntries; ++id) ids.Add(id);
             std::string all;
             c.ClearError();
             c.ReadCustomValues(ids, midField, [&](size_t i, const wxString& value) {
                 all += std::to_string(ids[i]) + "=" + value.utf8_string() + ";";
                 return true;
             });
             return all;
         },
         false, nullptr},
        {"the delete of a field", "defs_attr0.ndx", Harm::MiddleLeaf,
         [midField](xbPhotheca& c, const std::string&) {
             if (!c.DeleteCustomField(midField)) return std::string("refused");
             // Deleted: its definition and its values are gone.
             wxString value;
             return std::string("deleted ") + (c.GetCustomValue(7, midField, value) ? "1" : "0");
         },
         true, "refused"},
        {"the list of fields", "defs_attr1.ndx", Harm::MiddleLeaf,
         [](xbPhotheca& c, const std::string&) {
             std::unique_ptr<CustomFieldDefArray> fields(c.GetCustomFields());
             std::string all;
             for (size_t i = 0; i < fields->GetCount(); ++i)
                 all += std::to_string(fields->Item(i).GetId()) + ";";
             return all;
         },
         false, nullptr},
        {"the id of the last field", "defs_attr.dbf", Harm::CutLastRecord,
         [](xbPhotheca& c, const std::string&) {
             return std::to_string(c.GetCustomFieldId(FieldName(kFields)));
         },
         false, nullptr},
        {"fields merged from another Photheca", "defs_attr.dbf", Harm::CutLastRecord,
         [](xbPhotheca& c, const std::string&) {
             Other other;
             return std::string(c.MergeCustomFieldsFrom(&other.catalog) ? "merged" : "refused");
         },
         false, "refused"},
        {"the list of categories", "defs_catdef.dbf", Harm::CutLastRecord,
         [](xbPhotheca& c, const std::string&) {
             std::unique_ptr<CategoryDefArray> categories(c.GetCategories());
             return std::to_string(categories->GetCount());
         },
         false, nullptr},
        {"the id of the last category", "defs_catdef.dbf", Harm::CutLastRecord,
         [](xbPhotheca& c, const std::string&) {
             return std::to_string(c.GetCategoryId(CategoryName(kCategories)));
         },
         false, nullptr},
        {"categories merged from another Photheca", "defs_catdef.dbf", Harm::CutLastRecord,
         [](xbPhotheca& c, const std::string&) {
             Other other;
             return std::string(c.MergeCategoriesFrom(&other.catalog) ? "merged" : "refused");
         },
         false, "refused"},
        {"the choices of a field", "defs_attrstring0.ndx", Harm::MiddleLeaf,
         [list](xbPhotheca& c, const std::string&) {
             std::unique_ptr<wxArrayString> choices(c.GetCustomFieldChoices(list));
             return Joined(*choices);
         },
         false, nullptr},
        {"a choice the field has", "defs_attrstring0.ndx", Harm::MiddleLeaf,
         [list](xbPhotheca& c, const std::string&) {
             return std::string(
                 c.AddCustomFieldChoice(list, wxString::Format("choice %04ld", kChoices))
                     ? "kept"
                     : "refused");
         },
         false, nullptr},
        {"the names of the saved queries", "defs_query0.ndx", Harm::MiddleLeaf,
         [](xbPhotheca& c, const std::string&) { return Joined(c.GetQueryNames()); }, false,
         nullptr},
        {"a saved query saved again", "defs_query0.ndx", Harm::MiddleLeaf,
         [](xbPhotheca& c, const std::string& key) {
             SavedQuery query;
             query.SetDescription(wxString::FromUTF8(key.c_str()).Trim());
             query.Add(QueryCondition(QUERY_AND, QUERY_KIND_KEYWORD, QUERY_OP_EQUAL, 0, "lumen"));
             return std::string(c.SaveQuery(query) ? "saved" : "refused");
         },
         true, "refused"},
        {"the custom values of an entry", "defs_attrvalue1.ndx", Harm::MiddleLeaf,
         [entryOf](xbPhotheca& c, const std::string& key) {
             std::unique_ptr<ptImageInfo> record(c.GetImageInfo(entryOf(key)));
             if (!record) return std::string("no entry");
             c.ClearError();
             const CustomValueArray* values = record->GetCustomValues();
             std::string all;
             for (size_t i = 0; i < values->GetCount(); ++i)
                 all += std::to_string(values->Item(i).GetId()) + "=" +
                        values->Item(i).GetValue().utf8_string() + ";";
             return all;
         },
         false, nullptr},
        {"an entry copied into another Photheca", "defs_attrvalue1.ndx", Harm::MiddleLeaf,
         [entryOf](xbPhotheca& c, const std::string& key) {
             Other other;
             wxArrayLong ids;
             ids.Add(entryOf(key));
             c.ClearError();
             const CopyImagesResult copied =
                 other.catalog.CopyImagesFrom(&c, ids, CopyImagesOptions());
             if (!copied.failures.empty()) c.SetError(PHOTHECA_ERR_DATABASE, "copy failed");
             std::string all = std::to_string(copied.added.GetCount()) + " copied";
             for (long id : copied.added) {
                 std::unique_ptr<ptImageInfo> record(other.catalog.GetImageInfo(id));
                 all += ", " + std::to_string(record->GetCustomValues()->GetCount()) + " values";
             }
             return all + ", " + std::to_string(other.catalog.GetImageCount()) + " entries";
         },
         false, "0 copied, 0 entries"},
        {"the categories of an entry", "defs_category1.ndx", Harm::MiddleLeaf,
         [entryOf](xbPhotheca& c, const std::string& key) {
             std::unique_ptr<ptImageInfo> record(c.GetImageInfo(entryOf(key)));
             if (!record) return std::string("no entry");
             c.ClearError();
             std::string all;
             for (long catId : *record->GetCategories()) all += std::to_string(catId) + ";";
             return all;
         },
         false, nullptr},
        {"file names of a few entries at once", "defs_imageinfo0.ndx", Harm::MiddleLeaf,
         [entryOf](xbPhotheca& c, const std::string& key) {
             wxArrayLong ids;
             for (long id = entryOf(key) - 5; id <= entryOf(key) + 5; ++id) ids.Add(id);
             std::string all;
             c.ReadImageField(ids, QUERY_FIELD_FILENAME, [&](size_t i, const ptImageInfo& r) {
                 all += std::to_string(ids[i]) + "=" + r.GetFilename().utf8_string() + ";";
                 return true;
             });
             return all;
         },
         false, nullptr},
        {"data sizes of a few entries at once", "defs_imageinfo0.ndx", Harm::MiddleLeaf,
         [entryOf](xbPhotheca& c, const std::string& key) {
             wxArrayLong ids;
             for (long id = entryOf(key) - 5; id <= entryOf(key) + 5; ++id) ids.Add(id);
             std::string all;
             c.ClearError();
             c.ReadDataSizes(ids, [&](size_t i, long size) {
                 all += std::to_string(ids[i]) + "=" + std::to_string(size) + ";";
                 return true;
             });
             return all;
         },
         false, nullptr},
    };
    auto cutLastRecord = [](const std::string& path) {
        const std::string header = lvtest::ReadFile(path);
        const std::size_t recordLength =
            static_cast<unsigned char>(header[10]) | (static_cast<unsigned char>(header[11]) << 8);
        ASSERT_EQ(0,
                  ::truncate(path.c_str(), static_cast<off_t>(header.size() - recordLength - 1)));
    };
    for (const Row& row : rows) {
        // The undamaged copy's answer.
        std::string whole;
        std::string key;
        {
            lvtest::ScopedTempDir dir;
            Copy(dir);
            if (row.harm == Harm::MiddleLeaf) key = MiddleKey(dir.File(row.file));
            StopWordFilter stopWords;
            xbPhotheca catalog(&stopWords);
            ASSERT_TRUE(catalog.Open(dir.File("defs.phb"))) << catalog.GetLastErrorText();
            catalog.ClearError();
            whole = row.ask(catalog, key);
            ASSERT_EQ(PHOTHECA_ERR_NONE, catalog.GetLastError())
                << row.what << ": " << catalog.GetLastErrorText();
        }
        lvtest::ScopedTempDir dir;
        std::map<std::string, std::string> before = Copy(dir);
        if (row.harm == Harm::MiddleLeaf) {
            IndexFile index(dir.File(row.file));
            Put32(index.bytes, index.Node(index.Middle(kToLeaf)), 0x6B6B6B6Bu);
            index.Save();
            before[row.file] = index.bytes;
        }
        std::string answer;
        int error;
        wxString text;
        {
            StopWordFilter stopWords;
            xbPhotheca catalog(&stopWords);
            ASSERT_TRUE(catalog.Open(dir.File("defs.phb")))
                << row.what << ": " << catalog.GetLastErrorText();
            if (row.harm == Harm::CutLastRecord) {
                cutLastRecord(dir.File(row.file));
                before[row.file] = lvtest::ReadFile(dir.File(row.file));
            }
            catalog.ClearError();
            answer = row.ask(catalog, key);
            error = catalog.GetLastError();
            text = catalog.GetLastErrorText();
        }
        if (error == PHOTHECA_ERR_NONE) {
            EXPECT_EQ(whole, answer) << row.what << ": a changed answer and no error";
        } else {
            EXPECT_EQ(PHOTHECA_ERR_DATABASE, error) << row.what << ": " << text;
            if (row.errorAnswer != nullptr) {
                EXPECT_EQ(row.errorAnswer, answer) << row.what;
            }
        }
        // Nothing is written on a failed read, nor by a road that writes nothing whole.
        if (error != PHOTHECA_ERR_NONE || !row.writes) {
            for (const auto& f : before) {
                EXPECT_TRUE(
                    ndxdamage::UnchangedButMarked(f.second, lvtest::ReadFile(dir.File(f.first))))
                    << row.what << ": " << f.first << " was written (" << answer << ")";
            }
        }
        // No second field, category, query or choice.
        if (row.harm == Harm::MiddleLeaf) {
            const auto stored = DbfRows(dir.File("defs"));
            // The description of a field or category, the name of a query, a choice's
            // whole row.
            const std::pair<const char*, int> names[] = {
                {"attr", 1}, {"catdef", 1}, {"query", 0}, {"attrstring", -1}};
            for (const auto& table : names) {
                std::map<std::string, int> seen;
                for (const std::string& r : stored.at(table.first)) {
                    std::string name = r;
                    if (table.second >= 0) {
                        std::size_t from = 0;
                        for (int i = 0; i < table.second; ++i) from = name.find('|', from) + 1;
                        name = name.substr(from, name.find('|', from) - from);
                    }
                    EXPECT_EQ(1, ++seen[name])
                        << row.what << ": a second " << table.first << " " << name;
                }
            }
        }
    }
}
