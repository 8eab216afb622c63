// XBase queries: every field kind and operator, "and"/"or" lists, keyword and category
// conditions give exactly the ids the in-memory matcher accepts over the same entries,
// whichever index walk the storage picks for them.
#include "catalog/xb_photheca.h"
#include "test_env.h"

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
        m_place = m_catalog->GetCustomFieldId(DefaultCustomFieldName(3));
        m_memo = m_catalog->GetCustomFieldId(DefaultCustomFieldName(0));
        m_sea = m_catalog->AddCategory("Sea", 0);
        m_hills = m_catalog->AddCategory("Hills", 0);
        struct Row {
            const char* name;
            const char* path;
            int type;
            long width;
            const char* place;  // null: no value
            const char* memo;
            long category;
            bool stored;
        } rows[] = {
            {"abc.jpg", "/a", 34, 800, "Harbour view", "sea and sky", 1, false},
            {"abd.png", "/a", 52, 1200, "harbour", "", 2, true},
            {"xyz.jpg", "/b", 34, 1200, nullptr, "sky", 0, false},
            {"Abc.tif", "/b", 69, 50, "It's the Sea", "Sea", 1, true},
            {"q'uote.gif", "/c", 21, 1000, "", "harbour lights", 2, false},
            {"m.jpg", "/c", 34, 999, "m", "m", 1, false},
            {"mm.jpg", "/a", 34, 1001, "Oslo", "oslo harbour", 0, false},
            {"zz.bmp", "/d", 3, 7, "zz", "", 2, false},
            {"abc.jpg", "/d", 34, 800, "dup name", "dup", 1, false},
            {"n.jpg", "/e", 34, 5, "gone", "deleted later", 2, false},
            {"b.jpg", "/e", 34, 6, "last", "sky", 0, false},
        };
        for (const Row& r : rows) {
            auto* values = new CustomValueArray;
            if (r.place != nullptr) values->Add(new CustomValue(m_place, r.place));
            if (*r.memo) values->Add(new CustomValue(m_memo, r.memo));
            auto* cats = new wxArrayLong;
            if (r.category == 1) cats->Add(m_sea);
            if (r.category == 2) cats->Add(m_hills);
            std::unique_ptr<ptImageInfo> record(m_catalog->CreateImageInfo(
                0, r.name, r.path, "VOL", r.type, r.width, r.width / 2, r.width * 10, 0,
                wxDateTime(1, wxDateTime::Mar, 2004, 10, 20, 30), wxDateTime(2, wxDateTime::Apr, 2005),
                StartupDateTime(), StartupDateTime(), values, cats));
            const std::string bytes = "data";
            wxMemoryInputStream data(bytes.data(), bytes.size());
            ASSERT_TRUE(m_catalog->AddImage(record.get(), r.stored ? &data : nullptr, nullptr))
                << m_catalog->GetLastErrorText();
            m_ids.push_back(record->GetImageId());
        }
        // Ids 10 and 7 are gone: ">=" on them starts from the next greater key.
        ASSERT_TRUE(m_catalog->DeleteImage(10, false));
        ASSERT_TRUE(m_catalog->DeleteImage(7, false));
    }

    std::vector<long> Expected(const QueryConditionList& conditions) {
        std::vector<long> ids;
        std::unique_ptr<ptImageSet> all(m_catalog->GetAllImages());
        for (long p = 0; p < all->GetCount(); ++p) {
            std::unique_ptr<ptImageInfo> record(all->GetImageInfo(p));
            if (record && conditions.Matches(m_catalog.get(), record.get())) ids.push_back(record->GetImageId());
        }
        return ids;
    }
    std::vector<long> Got(const QueryConditionList& conditions, wxWindow* parent = nullptr) {
        std::unique_ptr<ptImageSet> set(m_catalog->Query(conditions, true, parent));
        std::vector<long> ids;
        for (long i = 0; set && i < set->GetCount(); ++i) ids.push_back(set->GetId(i));
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    lvtest::ScopedTempDir m_dir;
    StopWordFilter m_stopWords;
    std::unique_ptr<xbPhotheca> m_catalog;
    long m_place = -1, m_memo = -1, m_sea = -1, m_hills = -1;
    std::vector<long> m_ids;
};

}  // namespace

TEST_F(XbQuery, EveryFieldAndOperatorAgreesWithTheMatcher) {
    // One value per general field (several are no key of any entry), every operator.
    const char* values[QUERY_GENERAL_FIELD_COUNT] = {
        "7", "abc.jpg", "/b", "VOL", "JPEG", "1000", "500", "8000", "20040301102030",
        "20050402000000", "2", "20300101000000", "1", "1", "0"};
    std::vector<wxString> texts;
    for (int field = 0; field < QUERY_GENERAL_FIELD_COUNT; ++field)
        for (int op = 0; op < QUERY_OPERATOR_COUNT; ++op)
            texts.push_back(wxString::Format("0|0|%d|%d|%s\n", op, field, values[field]));
    // Id and file-name walks from values that are no key, and at the ends.
    for (const char* v : {"0", "1", "6", "10", "12", "99", "-3", "x"})
        for (int op : {2, 4, 5, 6, 7}) texts.push_back(wxString::Format("0|0|%d|0|%s\n", op, v));
    for (const char* v : {"abc", "abc.jpg", "abd.png", "b", "zz.bmp", "zzz", "A", ""})
        for (int op : {2, 4, 5, 6, 7}) texts.push_back(wxString::Format("0|0|%d|1|%s\n", op, v));
    // Custom fields (a plain field and a memo), categories and keywords.
    const wxString place = wxString::Format("%ld", m_place), memo = wxString::Format("%ld", m_memo);
    for (int op = 0; op < QUERY_OPERATOR_COUNT; ++op) {
        texts.push_back(wxString::Format("0|1|%d|", op) + place + "|harbour\n");
        texts.push_back(wxString::Format("0|1|%d|", op) + memo + "|sky\n");
    }
    for (long cat : {m_sea, m_hills, 999L})
        for (int op : {2, 3}) texts.push_back(wxString::Format("0|2|%d|0|%ld\n", op, cat));
    for (const char* word : {"harbour", "sky", "sea", "Sea", "the", "nothing", "oslo"})
        for (int op : {2, 3}) texts.push_back(wxString::Format("0|3|%d|0|%s\n", op, word));
    // "and" and "or": a condition that could pick a walk, then an "or" that accepts what
    // it refuses; an "or" first; three conditions.
    const wxString sea = wxString::Format("%ld", m_sea);
    texts.push_back("0|0|7|0|8\n0|0|12|1|abc\n1|0|2|5|7\n");
    texts.push_back("0|2|2|0|" + sea + "\n1|0|2|1|xyz.jpg\n");
    texts.push_back("0|3|2|0|harbour\n0|0|6|5|900\n1|3|2|0|sky\n");
    texts.push_back("1|0|2|1|abc.jpg\n0|2|2|0|" + sea + "\n");
    texts.push_back("0|0|4|0|5\n1|0|6|0|8\n");
    texts.push_back("0|1|12|" + place + "|arbour\n0|3|3|0|lights\n");
    texts.push_back("0|0|2|1|abc.jpg\n0|0|2|2|/d\n");
    // Ranges: a lower bound walked up to an upper bound on the same field.
    texts.push_back("0|0|7|0|3\n0|0|4|0|8\n");
    texts.push_back("0|0|6|0|2\n0|0|5|0|9\n");
    texts.push_back("0|0|4|0|8\n0|0|7|0|3\n");
    texts.push_back("0|0|7|1|abc\n0|0|4|1|m\n");
    texts.push_back("0|0|6|1|abc.jpg\n0|0|5|1|mm.jpg\n");
    texts.push_back("0|0|7|0|3\n0|0|4|0|8\n1|0|2|0|11\n");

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
