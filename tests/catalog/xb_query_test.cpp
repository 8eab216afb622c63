// XBase queries: every field kind and operator, "and"/"or" lists, keyword and category
// conditions give exactly the ids the in-memory matcher accepts over the same entries,
// whichever index walk the storage picks for them.
#include "catalog/xb_photheca.h"
#include "test_env.h"
#include "tests/catalog/query_table.h"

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
        {"0|0|7|0|7\n", {8, 9, 11}},   // id 7 was deleted
        {"0|0|6|0|7\n", {8, 9, 11}},
        {"0|0|7|0|10\n", {11}},
        {"0|0|2|0|7\n", {}},
        {"0|0|7|1|y\n", {8}},           // zz.bmp: "y" is no file name
        {"0|0|6|1|abc.jpg\n", {2, 3, 5, 6, 8, 11}},
    };
    for (const Case& c : cases) {
        QueryConditionList conditions("untitled");
        conditions.Parse(c.text);
        EXPECT_EQ(c.ids, Got(conditions)) << c.text;
    }
}

TEST_F(XbQuery, AWalkUnderAProgressWindowGivesTheSameIdsAndUnlocks) {
    wxFrame frame(nullptr, wxID_ANY, "parent");
    for (const char* text : {"", "0|0|7|0|2\n", "0|3|2|0|sky\n"}) {
        QueryConditionList conditions("untitled");
        conditions.Parse(text);
        EXPECT_EQ(Expected(conditions), Got(conditions, &frame)) << text;
        EXPECT_FALSE(m_catalog->IsLocked());
    }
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
    EXPECT_EQ((std::vector<long>{1, 3, 11, 4}), ids(m_catalog->CreateKeywordImageSet(words, false)));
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
