// XBase queries: every field kind and operator, "and"/"or" lists, keyword and category
// conditions give exactly the ids the in-memory matcher accepts over the same entries,
// whichever index walk the storage picks for them.
#include "catalog/xb_photheca.h"
#include "catalog/xbase/dbf.h"
#include "catalog/xbase/ndx.h"

#include "command_output.h"
#include "record_builder.h"
#include "test_env.h"
#include "tests/catalog/query_table.h"
#include "tests/catalog/recording_progress.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/mstream.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

class XbQuery : public ::testing::Test {
protected:
    void SetUp() override {
        m_catalog = std::make_unique<xbPhotheca>(&m_stopWords);
        ASSERT_TRUE(m_catalog->Create(m_dir.File("q.phb"))) << m_catalog->GetLastErrorText();
        std::string failure;
        ASSERT_TRUE(lvquery::FillQueryTable(*m_catalog, &m_table, &failure)) << failure;
        m_place = m_table.place;
        m_memo = m_table.memo;
        m_sea = m_table.sea;
        m_hills = m_table.hills;
        m_ids = m_table.ids;
    }

    std::vector<long> Expected(const QueryConditionList& conditions) {
        return lvquery::MatcherIds(*m_catalog, conditions);
    }
    std::vector<long> Got(const QueryConditionList& conditions, wxWindow* parent = nullptr) {
        return lvquery::QueryIds(*m_catalog, conditions, parent);
    }
    long GetImageCountLessOne() { return m_catalog->GetImageCount() - 1; }

    lvtest::ScopedTempDir m_dir;
    StopWordFilter m_stopWords;
    std::unique_ptr<xbPhotheca> m_catalog;
    lvquery::QueryTable m_table;
    long m_place = -1, m_memo = -1, m_sea = -1, m_hills = -1;
    std::vector<long> m_ids;
};

}  // namespace

TEST_F(XbQuery, EveryFieldAndOperatorAgreesWithTheMatcher) {
    const std::vector<wxString> texts = lvquery::QueryTableTexts(m_table);
    for (const wxString& text : texts) {
        QueryConditionList conditions("untitled");
        conditions.Parse(text);
        EXPECT_EQ(Expected(conditions), Got(conditions)) << text;
    }
}

TEST_F(XbQuery, GreaterOrEqualOnAValueThatIsNoKeyStartsAtTheNextGreater) {
    struct Case {
        const char* text;
        std::vector<long> ids;
    } cases[] = {
        {"0|0|7|0|7\n", {8, 9, 11}},  // id 7 was deleted
        {"0|0|6|0|7\n", {8, 9, 11}},
        {"0|0|7|0|10\n", {11}},
        {"0|0|2|0|7\n", {}},
        {"0|0|7|1|y\n", {8}},  // zz.bmp: "y" is no file name
        {"0|0|6|1|abc.jpg\n", {2, 3, 5, 6, 8, 11}},
    };
    for (const Case& c : cases) {
        QueryConditionList conditions("untitled");
        conditions.Parse(c.text);
        EXPECT_EQ(c.ids, Got(conditions)) << c.text;
    }
}

TEST_F(XbQuery, WalksReportToTheFactoryWithTheirParentAndUnlock) {
    lvtest::RecordingProgress progress;
    wxFrame frame(nullptr, wxID_ANY, "parent");  // never shown
    const long last = GetImageCountLessOne();
    struct Case {
        const char* text;
        wxWindow* parent;
        std::string first;
        int range;
        int flags;
    } cases[] = {
        {"", &frame, "Scanning record 0 of " + std::to_string(last), static_cast<int>(last),
         PROGRESS_SHOW_TIMES},
        {"", nullptr, "Scanning record 0 of " + std::to_string(last), static_cast<int>(last),
         PROGRESS_SHOW_TIMES},
        {"0|0|7|0|2\n", &frame, "0 records scanned", 1000, 0},
        {"0|3|2|0|sky\n", &frame, "0 records scanned", 1000, 0},
    };
    for (const Case& c : cases) {
        QueryConditionList conditions("untitled");
        conditions.Parse(c.text);
        progress.reports.clear();
        EXPECT_EQ(Expected(conditions), Got(conditions, c.parent)) << c.text;
        EXPECT_FALSE(m_catalog->IsLocked());
        ASSERT_EQ(1u, progress.reports.size()) << c.text;
        const auto& report = *progress.reports[0];
        EXPECT_EQ(c.parent, report.parent) << c.text;
        EXPECT_EQ(1, report.begins);
        EXPECT_TRUE(report.ended);
        EXPECT_EQ("Querying Photheca...", report.title);
        EXPECT_EQ(c.first, report.text) << c.text;
        EXPECT_EQ(std::vector<int>{c.range}, report.ranges) << c.text;
        EXPECT_EQ(c.flags, report.flags) << c.text;
        EXPECT_FALSE(report.steps.empty()) << c.text;
    }
}

TEST_F(XbQuery, AWalkThatIsToldToStopKeepsWhatItFoundSoFar) {
    lvtest::RecordingProgress progress;
    QueryConditionList all("untitled");
    std::vector<long> expected = Expected(all);
    ASSERT_GE(expected.size(), 2u);
    // The full walk reports at its first record and again before its last one.
    progress.stopAtUpdate = 1;
    EXPECT_EQ(std::vector<long>{}, Got(all));
    progress.updates = 0;
    progress.stopAtUpdate = 2;
    expected.pop_back();
    EXPECT_EQ(expected, Got(all));
    EXPECT_FALSE(m_catalog->IsLocked());
    const auto& report = *progress.reports.back();
    ASSERT_EQ(2u, report.steps.size());
    EXPECT_EQ(static_cast<int>(GetImageCountLessOne()), report.steps[1].position);
}

TEST_F(XbQuery, KeywordSetsAndTheKeywordTable) {
    auto ids = [](ptImageSet* set) {
        std::unique_ptr<ptImageSet> owned(set);
        std::vector<long> out;
        for (long i = 0; i < set->GetCount(); ++i) out.push_back(set->GetId(i));
        return out;
    };
    EXPECT_EQ((std::vector<long>{1, 3, 11}), ids(m_catalog->CreateImageSet("sky")));
    wxArrayString words;
    words.Add("sky");
    words.Add("sea");
    words.Add("sky");
    EXPECT_EQ((std::vector<long>{1, 3, 11, 4}),
              ids(m_catalog->CreateKeywordImageSet(words, false)));
    EXPECT_EQ((std::vector<long>{1}), ids(m_catalog->CreateKeywordImageSet(words, true)));
    // A deleted entry's keywords went with it.
    EXPECT_FALSE(m_catalog->HasKeyword(10, "deleted"));
    EXPECT_TRUE(ids(m_catalog->CreateImageSet("deleted")).empty());
    // Keys are the first 30 letters; stop words are left out.
    const wxString longWord(40, 'k');
    std::unique_ptr<ptImageInfo> record(m_catalog->GetImageInfo(1));
    record->SetCustomValue(m_memo, longWord + " the");
    ASSERT_TRUE(m_catalog->UpdateImage(record.get()));
    EXPECT_TRUE(m_catalog->HasKeyword(1, wxString(30, 'k')));
    EXPECT_FALSE(m_catalog->HasKeyword(1, "the"));
    EXPECT_FALSE(m_catalog->HasKeyword(1, "sky"));
}

// Reading the all-images set by position steps on from the position read last; in any
// order, and after entries come and go, each position names the entry of that rank in
// id order.
TEST_F(XbQuery, PositionsReadInAnyOrderFollowTheIdsThroughChanges) {
    std::unique_ptr<ptImageSet> all(m_catalog->GetAllImages());
    auto check = [&](const std::string& when) {
        const std::vector<long> expected = Got(QueryConditionList("untitled"));
        const long n = static_cast<long>(expected.size());
        ASSERT_EQ(n, all->GetCount()) << when;
        // First next to the position read before the change, then jumps, forwards and
        // backwards.
        std::vector<long> order = {3, 3, 4, 0, n - 1, 1, n - 2, 2, n / 2};
        for (long p = 0; p < n; ++p) order.push_back(p);
        for (long p = n - 1; p >= 0; --p) order.push_back(p);
        for (long p : order) {
            std::unique_ptr<ptImageInfo> record(all->GetImageInfo(p));
            ASSERT_NE(record, nullptr) << when << ", position " << p;
            EXPECT_EQ(expected[static_cast<size_t>(p)], record->GetImageId())
                << when << ", position " << p;
        }
        EXPECT_EQ(all->GetImageInfo(n), nullptr) << when;
        EXPECT_NE(m_catalog->GetLastError(), PHOTHECA_ERR_NONE) << when;
        std::unique_ptr<ptImageInfo> last(all->GetImageInfo(n - 1));
        ASSERT_NE(last, nullptr) << when;
        EXPECT_EQ(expected.back(), last->GetImageId()) << when;
    };
    check("as filled");
    // An entry before the position read last goes, then the entry read last, then one
    // is added at the end.
    ASSERT_NE(std::unique_ptr<ptImageInfo>(all->GetImageInfo(4)), nullptr);
    ASSERT_TRUE(m_catalog->DeleteImage(2, false));
    check("after deleting an entry before the last position read");
    std::unique_ptr<ptImageInfo> at(all->GetImageInfo(3));
    ASSERT_NE(at, nullptr);
    ASSERT_TRUE(m_catalog->DeleteImage(at->GetImageId(), false));
    check("after deleting the entry read last");
    std::unique_ptr<ptImageInfo> added =
        lvtest::RecordBuilder().Name("new.jpg").Path("/f").BuildFor(*m_catalog);
    ASSERT_NE(std::unique_ptr<ptImageInfo>(all->GetImageInfo(4)), nullptr);
    ASSERT_TRUE(m_catalog->AddImage(added.get(), nullptr, nullptr))
        << m_catalog->GetLastErrorText();
    check("after adding an entry");
}

// A walk reads the number of an id or category value as the matcher does (from the
// UTF-8 text), also when the value goes on with letters outside ASCII.
TEST_F(XbQuery, WalksReadNumbersAsTheMatcherDoes) {
    const wxString sea = wxString::Format("%ld", m_sea);
    const wxString after = wxString::FromUTF8("\xc3\xa9t\xc3\xa9");
    for (const wxString& text :
         {"0|0|2|0|3" + after + "\n", "0|0|7|0|8" + after + "\n",
          "0|0|7|0|3" + after + "\n0|0|4|0|8" + after + "\n", "0|2|2|0|" + sea + after + "\n"}) {
        QueryConditionList conditions("untitled");
        conditions.Parse(text);
        EXPECT_FALSE(Expected(conditions).empty()) << text;
        EXPECT_EQ(Expected(conditions), Got(conditions)) << text;
    }
}

namespace {

// The output of /usr/bin/python3 running `script` with `arg`.
std::string RunPython(const std::string& script, const std::string& arg) {
    lvtest::ScopedTempDir dir;
    lvtest::WriteFile(dir.File("s.py"), script);
    const std::string command = "/usr/bin/python3 " + dir.File("s.py") + " " + arg + " 2>&1";
    return lvtest::CommandOutput(command);
}

}  // namespace

// The walk over every entry and the keyword walk give, in their order, what an
// independent DBF reader finds in the same tables: the live entries (id 1 and up) in
// id order whose file name holds the text, byte for byte and case included; the
// entries of the fulltext records of exactly that word, in record order. The table
// makes record order differ from id order: an entry added after a delete takes the
// freed slots, in imageinfo and in fulltext.
TEST(XbQueryRoads, FileNameAndKeywordWalksAgreeWithAnIndependentReader) {
    lvtest::ScopedTempDir dir;
    StopWordFilter stopWords;
    xbPhotheca catalog(&stopWords);
    lvquery::RoadTable table;
    std::string got;
    ASSERT_EQ(lvquery::RunRoadTable(catalog, dir.File("roads.phb"), false, &table, &got), "");

    const std::string full8 = table.full.ToStdString();
    const std::string script =
        "import sys, dbfread\n"
        "p = sys.argv[1]\n"
        "info = list(dbfread.DBF(p + '_imageinfo.dbf', encoding='utf-8'))\n"
        "live = sorted((r for r in info if r['IMAGEID'] >= '0000000001'),"
        " key=lambda r: r['IMAGEID'])\n"
        "ids = set(int(r['IMAGEID']) for r in live)\n"
        "def names(test):\n"
        "    return [int(r['IMAGEID']) for r in live if test(r['FILENAME'])]\n"
        "def words(w):\n"
        "    return [int(r['IMAGEID']) for r in dbfread.DBF(p + '_fulltext.dbf', encoding='utf-8')"
        " if r['WORD'] == w and int(r['IMAGEID']) in ids]\n"
        "for name, found in [('contains 123', names(lambda n: '123' in n)),"
        " ('contains abc', names(lambda n: 'abc' in n)),"
        " ('not contains 123', names(lambda n: '123' not in n)),"
        " ('contains full', names(lambda n: '" +
        full8 +
        "' in n)),"
        " ('contains e123', names(lambda n: '\\u00e9123' in n)),"
        " ('word harbour', words('harbour')), ('word harb', words('harb')),"
        " ('word sky', words('sky'))]:\n"
        "    print(name + ':' + ''.join(' %d' % i for i in found))\n";
    const std::string read = RunPython(script, dir.File("roads"));
    EXPECT_EQ(read, got);
    // The table covers what it is meant to: hits at both ends, orders that differ from
    // record order (imageinfo: 1 2 3 8 5 6 7 9) and from id order (fulltext).
    EXPECT_NE(std::string::npos, read.find("contains 123: 1 3 5 6 8 9\n")) << read;
    EXPECT_NE(std::string::npos, read.find("word harbour: 1 3 9 8 6\n")) << read;
}

// A keyword with members across the whole catalog, so that its pairs and the ids of its
// entries fill many index leaves: with nothing else to read of a member, the walk checks
// the members against the id index all at once; with a file-name condition, member by
// member. Both give, in their order, the fulltext records of the word whose entry is
// there, as an independent DBF reader finds them. A block of entries is deleted and
// later entries take the freed slots, so the id index has a gap and record order is not
// id order.
TEST(XbQueryRoads, AKeywordAcrossTheCatalogAgreesWithAnIndependentReader) {
    lvtest::ScopedTempDir dir;
    StopWordFilter stopWords;
    xbPhotheca catalog(&stopWords);
    const std::string path = dir.File("wide.phb");
    ASSERT_TRUE(catalog.Create(path)) << catalog.GetLastErrorText();
    const long memo = catalog.GetCustomFieldId(DefaultCustomFieldName(0));
    auto add = [&](long n) {
        auto* values = new CustomValueArray;
        values->Add(new CustomValue(memo, n % 3 == 0 || n % 500 == 1 ? "harbour" : "inland"));
        std::unique_ptr<ptImageInfo> record(catalog.CreateImageInfo(
            0, wxString::Format("n%ld.jpg", n), "/p", "", 34, 640, 480, 1000, 0,
            wxDateTime(1, wxDateTime::Mar, 2004), wxDateTime(2, wxDateTime::Apr, 2005),
            StartupDateTime(), StartupDateTime(), values, new wxArrayLong));
        ASSERT_TRUE(catalog.AddImage(record.get(), nullptr, nullptr)) << catalog.GetLastErrorText();
    };
    for (long n = 1; n <= 1500; ++n) add(n);
    for (long id = 400; id < 460; ++id) ASSERT_TRUE(catalog.DeleteImage(id, false)) << id;
    for (long n = 1501; n <= 1560; ++n) add(n);
    catalog.Close();
    {
        // Two fulltext records of the word whose entries are not there, as another program
        // may leave them: the deleted id 430 inside the id index's range, 99999 past it.
        xbXBase env;
        xbDbf fulltext(&env);
        xbNdx byWord(&fulltext), byImage(&fulltext), byPair(&fulltext);
        const std::string base = dir.File("wide_fulltext");
        ASSERT_EQ(XB_NO_ERROR, fulltext.OpenDatabase(base));
        ASSERT_EQ(XB_NO_ERROR, byWord.OpenIndex(base + "0"));
        ASSERT_EQ(XB_NO_ERROR, byImage.OpenIndex(base + "1"));
        ASSERT_EQ(XB_NO_ERROR, byPair.OpenIndex(base + "2"));
        for (const char* id : {"0000000430", "0000099999"}) {
            fulltext.BlankRecord();
            fulltext.PutField("WORD", "harbour");
            fulltext.PutField("IMAGEID", id);
            ASSERT_EQ(XB_NO_ERROR, fulltext.AppendRecord()) << env.GetLastErrorText();
        }
        ASSERT_EQ(XB_NO_ERROR, fulltext.CloseDatabase());
    }
    ASSERT_TRUE(catalog.Open(path)) << catalog.GetLastErrorText();
    const QueryCondition word(QUERY_AND, QUERY_KIND_KEYWORD, QUERY_OP_EQUAL, 0, "harbour");
    const QueryCondition above(QUERY_AND, QUERY_KIND_GENERAL, QUERY_OP_GREATER, QUERY_FIELD_ID,
                               "700");
    const QueryCondition named(QUERY_AND, QUERY_KIND_GENERAL, QUERY_OP_CONTAINS,
                               QUERY_FIELD_FILENAME, "7");
    const std::vector<std::pair<const char*, std::vector<QueryCondition>>> cases = {
        {"word", {word}}, {"word above 700", {word, above}}, {"word named 7", {word, named}}};
    std::string got;
    for (const auto& c : cases) {
        QueryConditionList conditions("wide");
        for (const QueryCondition& condition : c.second) conditions.Add(condition);
        std::unique_ptr<ptImageSet> set(catalog.Query(conditions, true, nullptr));
        got += std::string(c.first) + ":";
        for (long i = 0; set && i < set->GetCount(); ++i)
            got += " " + std::to_string(set->GetId(i));
        got += "\n";
    }
    catalog.Close();

    const std::string script =
        "import sys, dbfread\n"
        "p = sys.argv[1]\n"
        "info = dict((int(r['IMAGEID']), r['FILENAME']) for r in"
        " dbfread.DBF(p + '_imageinfo.dbf', encoding='utf-8') if r['IMAGEID'] >= '0000000001')\n"
        "members = [int(r['IMAGEID']) for r in dbfread.DBF(p + '_fulltext.dbf', encoding='utf-8')"
        " if r['WORD'] == 'harbour' and int(r['IMAGEID']) in info]\n"
        "for name, test in [('word', lambda i: True), ('word above 700', lambda i: i > 700),"
        " ('word named 7', lambda i: '7' in info[i])]:\n"
        "    print(name + ':' + ''.join(' %d' % i for i in members if test(i)))\n";
    const std::string read = RunPython(script, dir.File("wide"));
    EXPECT_EQ(read, got);
    // The members span the catalog, their record order is not their id order, and the
    // members without an entry are left out.
    EXPECT_EQ(0u, read.find("word: 1 3 6 ")) << read.substr(0, 200);
    EXPECT_NE(std::string::npos, read.find(" 399 1560 ")) << read.substr(0, 200);
    EXPECT_NE(std::string::npos, read.find(" 1497 1500\nword above")) << read.substr(0, 200);
    for (const char* gone : {" 402 ", " 430 ", " 99999"})
        EXPECT_EQ(std::string::npos, read.find(gone)) << gone;
}
