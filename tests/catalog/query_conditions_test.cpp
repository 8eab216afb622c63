// Tests of catalog/query_conditions.h: the text form both ways and the matcher over
// every operator and field kind, against records of the fake storage.
#include "catalog/query_conditions.h"

#include "catalog/image_info.h"

#include "test_env.h"
#include "tests/catalog/contract/fake_photheca.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The expected parts of a condition, in the order in which a line writes them: conjunction, kind,
// operator, field id, value.
struct Fields {
    int conjunction, kind, op;
    long fieldId;
    const char* value;
};

void ExpectFields(const QueryCondition& c, const Fields& f) {
    EXPECT_EQ(c.GetConjunction(), f.conjunction);
    EXPECT_EQ(c.GetFieldKind(), f.kind);
    EXPECT_EQ(c.GetOperator(), f.op);
    EXPECT_EQ(c.GetFieldId(), f.fieldId);
    EXPECT_EQ(c.GetValue(), f.value);
}

TEST(QueryConditionText, LinesParseAsTheyAreWritten) {
    // Numbers are read as far as they go, so " 1" gives 1, "7x" gives 7, and an empty, missing or
    // lettered part gives 0. The value ends at the next bar, which drops "extra", and loses a
    // trailing carriage return. The long field id must not be cut to 32 bits.
    struct Case {
        const char* line;
        Fields fields;
    } cases[] = {
        {"0|0|12|1|abc", {0, 0, 12, 1, "abc"}},
        {"0|0|2|1|", {0, 0, 2, 1, ""}},
        {"1|0|2|1|a.jpg|extra", {1, 0, 2, 1, "a.jpg"}},
        {"0||2|1|x", {0, 0, 2, 1, "x"}},
        {"0|1|2", {0, 1, 2, 0, ""}},
        {"letters only", {0, 0, 0, 0, ""}},
        {" 1|-3|7x|1234567890123|v a l", {1, -3, 7, 1234567890123L, "v a l"}},
        {"|||", {0, 0, 0, 0, ""}},
        {"0|0|2|1|trailing\r", {0, 0, 2, 1, "trailing"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        QueryCondition condition;
        // The text has no place for the custom type, so it is set before parsing to show that
        // Parse leaves it alone.
        condition.SetCustomType(5);
        condition.Parse(c.line);
        ExpectFields(condition, c.fields);
        EXPECT_EQ(condition.GetCustomType(), 5) << "parsing keeps the custom type";
    }
}

TEST(QueryConditionText, ValuesStayWholeAndOnlyTheLineFormEscapesThem) {
    // A value with a bar or a line break is escaped, and the line then ends in the mark "|%".
    // Under the mark "%" itself has to become "%25": a literal "%7C" is written "%257C" and does
    // not come back as a bar. A value without bar or break stays as it is and gets no mark, even
    // with a "%" in it.
    struct Case {
        const char* value;
        const char* line;
    } cases[] = {
        {"a|b\nsecond line\r", "0|1|12|1001|a%7Cb%0Asecond line%0D|%"},
        {"x||y", "0|1|12|1001|x%7C%7Cy|%"},
        {"100% and %7C\n", "0|1|12|1001|100%25 and %257C%0A|%"},
        {"plain 100%", "0|1|12|1001|plain 100%"},  // written as before
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        QueryCondition condition(QUERY_AND, QUERY_KIND_CUSTOM, QUERY_OP_CONTAINS, 1001, c.value,
                                 CUSTOM_FIELD_MEMO);
        EXPECT_EQ(condition.GetValue(), c.value);
        EXPECT_EQ(condition.Format(), c.line);
        QueryConditionList list("untitled");
        list.Add(condition);
        QueryConditionList parsed("untitled");
        // The round trip goes through the list form, where an unescaped line break would split the
        // condition in two; the count below catches that.
        parsed.Parse(list.Format());
        ASSERT_EQ(parsed.GetCount(), 1u);
        EXPECT_EQ(parsed[0].GetValue(), c.value);
    }
    // Lines of older saved queries read as before: "%" is only unescaped under the mark.
    QueryCondition old;
    // The part after the value is "extra", not the mark, so "%7C" stays three plain characters.
    old.Parse("0|1|12|1001|50%7C|extra");
    EXPECT_EQ(old.GetValue(), "50%7C");
}

TEST(QueryConditionListText, FormatsEveryLineWithABreakAndParsesBack) {
    QueryConditionList list("Wide files");
    list.Add(QueryCondition(QUERY_AND, QUERY_KIND_GENERAL, QUERY_OP_CONTAINS, QUERY_FIELD_FILENAME,
                            "abc"));
    list.Add(
        QueryCondition(QUERY_OR, QUERY_KIND_GENERAL, QUERY_OP_GREATER, QUERY_FIELD_WIDTH, "1000"));
    list.Add(QueryCondition(QUERY_AND, QUERY_KIND_CUSTOM, QUERY_OP_EQUAL, 1003, "it's", 4));
    const wxString text = list.Format();
    // Each line, the last one included, ends in a break. The custom type 4 of the third condition
    // is not written.
    EXPECT_EQ(text, "0|0|12|1|abc\n1|0|6|5|1000\n0|1|2|1003|it's\n");
    EXPECT_EQ(QueryConditionList().Format(), "");

    QueryConditionList parsed("kept name");
    // Gives the list a condition to lose: three conditions after Parse, not four, show that it
    // replaces the old ones. The name stays, as it is not in the text either.
    parsed.Add(QueryCondition());
    parsed.Parse(text);
    EXPECT_EQ(parsed.GetName(), "kept name");
    ASSERT_EQ(parsed.GetCount(), 3u);
    EXPECT_EQ(parsed.Format(), text);
    EXPECT_EQ(parsed[2].GetCustomType(), 0) << "the custom type is not part of the text";

    // Changing the copy must not reach the original, so a copied list needs conditions of its own.
    QueryConditionList copy(list);
    copy[0].SetValue("changed");
    EXPECT_EQ(list[0].GetValue(), "abc");
    EXPECT_EQ(copy.GetName(), "Wide files");
}

TEST(QueryConditionListText, EmptyPiecesAndMissingFinalBreakAreSkipped) {
    // The text is split at line breaks and empty pieces are skipped, also those holding just a
    // carriage return. A line that makes no sense still counts as a condition, so "garbage" adds
    // one with its numbers at 0.
    struct Case {
        const char* text;
        size_t count;
    } cases[] = {
        {"", 0},
        {"\n\n0|0|12|1|abc\n\n", 1},
        {"0|0|12|1|abc\n1|0|6|5|1000", 2},
        {"0|0|12|1|abc\r\n1|0|6|5|1000\r\n", 2},
        {"\r\n\r\n", 0},
        {"garbage\nmore garbage", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        QueryConditionList list;
        list.Parse(c.text);
        EXPECT_EQ(list.GetCount(), c.count);
    }
    QueryConditionList list;
    list.Parse("0|0|12|1|abc\r\n");
    EXPECT_EQ(list[0].GetValue(), "abc");
}

TEST(QueryCriterion, TextOperatorsCompareTrimmedBytes) {
    // Equality ignores blanks at the end, but "less" compares the text untrimmed, so "abc" is both
    // equal to and less than "abc ". The same pair satisfies "greater or equal" through the
    // equality. An empty value is contained in any text and starts it. The operators run from 0 to
    // 13, so 14 and -1 match nothing.
    struct Case {
        int op;
        const char* text;
        const char* value;
        bool match;
    } cases[] = {
        {QUERY_OP_IS_EMPTY, "  \t", "", true},
        {QUERY_OP_IS_EMPTY, "x", "", false},
        {QUERY_OP_IS_NOT_EMPTY, "x ", "", true},
        {QUERY_OP_EQUAL, "abc", "abc ", true},
        {QUERY_OP_EQUAL, "abc", "ABC", false},
        {QUERY_OP_NOT_EQUAL, "abc", "abd", true},
        {QUERY_OP_LESS, "abc", "abc ", true},  // untrimmed: the shorter sorts first
        {QUERY_OP_LESS_EQUAL, "abc", "abc ", true},
        {QUERY_OP_GREATER_EQUAL, "abc", "abc ", true},
        {QUERY_OP_GREATER, "abc", "abc ", false},
        {QUERY_OP_LESS, "B", "a", true},  // byte order: upper case first
        {QUERY_OP_GREATER, "b", "a", true},
        {QUERY_OP_STARTS_WITH, "abcdef", "abc", true},
        {QUERY_OP_STARTS_WITH, "abcdef", "", true},
        {QUERY_OP_NOT_STARTS_WITH, "abcdef", "bc", true},
        {QUERY_OP_ENDS_WITH, "photo.jpg  ", ".jpg", true},
        {QUERY_OP_ENDS_WITH, "jpg", "a.jpg", false},
        {QUERY_OP_NOT_ENDS_WITH, "photo.png", ".jpg", true},
        {QUERY_OP_CONTAINS, "a harbour view", "bour ", true},
        {QUERY_OP_CONTAINS, "abc", "", true},
        {QUERY_OP_NOT_CONTAINS, "abc", "x", true},
        {QUERY_OP_NOT_CONTAINS, "abc", "b", false},
        {14, "abc", "abc", false},
        {-1, "", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.op) + " '" + c.text + "' '" + c.value + "'");
        QueryCondition condition(QUERY_AND, QUERY_KIND_GENERAL, c.op, QUERY_FIELD_FILENAME,
                                 c.value);
        EXPECT_EQ(MatchCriterion(condition, c.text), c.match);
    }
}

TEST(QueryCriterion, NumberOperatorsCompareSignedWholeNumbers) {
    // The value is read like the numbers of a line: " 42px" counts as 42 and "x" as 0, which makes
    // 5 greater than "x". The operators for emptiness and for parts of a text never match a
    // number, so "is empty" and "is not empty" are both false here.
    struct Case {
        int op;
        long number;
        const char* value;
        bool match;
    } cases[] = {
        {QUERY_OP_EQUAL, 42, "42", true},        {QUERY_OP_EQUAL, 42, " 42px", true},
        {QUERY_OP_NOT_EQUAL, 42, "41", true},    {QUERY_OP_LESS, -5, "0", true},
        {QUERY_OP_LESS_EQUAL, 5, "5", true},     {QUERY_OP_GREATER, 5, "x", true},
        {QUERY_OP_GREATER_EQUAL, 4, "5", false}, {QUERY_OP_IS_EMPTY, 0, "", false},
        {QUERY_OP_IS_NOT_EMPTY, 1, "", false},   {QUERY_OP_CONTAINS, 12, "1", false},
        {QUERY_OP_STARTS_WITH, 12, "1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.op) + " " + std::to_string(c.number) + " " + c.value);
        QueryCondition condition(QUERY_AND, QUERY_KIND_GENERAL, c.op, QUERY_FIELD_WIDTH, c.value);
        EXPECT_EQ(MatchNumberCriterion(condition, c.number), c.match);
    }
}

// One record with a known value for each field kind, in a catalog that filters stop words. The
// cases are written as query text and matched against this record.
class QueryMatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_path = m_folder.File("query.phb");
        ASSERT_TRUE(m_catalog.Create(m_path));
        m_number = m_catalog.AddCustomField("Rating", "3I", CUSTOM_FIELD_NUMBER, 10, 0);
        // A field the new catalog already has, so it is looked up and not added.
        m_place = m_catalog.GetCustomFieldId("Location");
        m_sea = m_catalog.AddCategory("Sea", 0);
        auto* values = new CustomValueArray;
        values->Add(new CustomValue(m_number, "10"));
        values->Add(new CustomValue(m_place, "The Harbour"));
        auto* categories = new wxArrayLong;
        categories->Add(m_sea);
        // Type 22 is chosen because it has no name, and the second date is left invalid; both give
        // the cases that expect empty text. The first date appears in the queries as
        // 20041224183000.
        m_record.reset(m_catalog.CreateImageInfo(
            0, "abc.jpg", "/pics", "VOL1", 22, 1200, 800, 5000, 0,
            wxDateTime(24, wxDateTime::Dec, 2004, 18, 30, 0), wxDefaultDateTime, StartupDateTime(),
            StartupDateTime(), values, categories));
        ASSERT_TRUE(m_catalog.AddImage(m_record.get(), nullptr, nullptr));
    }
    void TearDown() override {
        m_record.reset();
        m_catalog.Close();
        DeleteFakePhothecaFiles(m_path);
    }
    // Goes through Parse, so every case tests the text form together with the matcher.
    bool Matches(const wxString& text) {
        QueryConditionList list;
        list.Parse(text);
        return list.Matches(&m_catalog, m_record.get());
    }

    lvtest::ScopedTempDir m_folder;
    std::string m_path;
    // Declared before the catalog that is given its address, so it is built earlier and destroyed
    // later.
    StopWordFilter m_stopWords;
    FakePhotheca m_catalog{FAKE_LOCAL, &m_stopWords};
    std::unique_ptr<ptImageInfo> m_record;
    long m_number = 0, m_place = 0, m_sea = 0;
};

TEST_F(QueryMatchTest, EveryFieldKindReadsItsOwnValue) {
    // These ids are assigned by the catalog, so the lines are put together at run time.
    const wxString id = wxString::Format("%ld", m_record->GetImageId());
    const wxString number = wxString::Format("%ld", m_number);
    const wxString place = wxString::Format("%ld", m_place);
    const wxString sea = wxString::Format("%ld", m_sea);
    // For general fields the fourth part picks the field. Custom conditions put the custom field's
    // id there, while categories and keywords leave it 0 and carry the category id or the word as
    // value. Dates are written from year down to second in fixed width, so comparing them as text
    // also orders them in time. A custom field without a value fails even "does not contain".
    struct Case {
        wxString line;
        bool match;
    } cases[] = {
        {"0|0|2|0|" + id, true},
        {"0|0|12|1|bc", true},
        {"0|0|2|2|/pics", true},
        {"0|0|2|3|VOL1", true},
        {"0|0|0|4|", true},  // code 22 has no name: the type compares as empty text
        {"0|0|6|5|1000", true},
        {"0|0|4|6|801", true},
        {"0|0|2|7|5000", true},
        {"0|0|2|8|20041224183000", true},
        {"0|0|4|8|20050101000000", true},
        {"0|0|6|8|20041224183001", false},
        {"0|0|0|9|", true},  // no date: empty text
        {"0|0|2|12|0", true},
        {"0|0|2|13|1", true},
        {"0|0|2|14|0", true},
        {"0|0|2|15|0", false},              // no such general field
        {"0|1|6|" + number + "|9", false},  // custom values compare as text: "10" < "9"
        {"0|1|8|" + number + "|1", true},
        {"0|1|12|" + place + "|Harbour", true},
        {"0|1|0|" + place + "|", false},
        {"0|1|0|1001|", false},  // no value for the field: nothing matches
        {"0|1|13|1001|x", false},
        {"0|1|2|99999|x", false},  // unknown field
        {"0|2|2|0|" + sea, true},
        {"0|2|3|0|" + sea, false},
        {"0|2|12|0|" + sea, false},  // other operators never match categories
        {"0|3|2|0|harbour  ", true},
        {"0|3|3|0|harbour", false},
        {"0|3|2|0|the", false},     // a stop word is no keyword
        {"0|3|2|0|Harbour", true},  // keywords compare folded to lower case
        {"0|3|12|0|harbour", false},
        {"0|4|2|0|x", false},  // unknown kind
        {"letters", false},
    };
    for (const Case& c : cases) EXPECT_EQ(Matches(c.line), c.match) << c.line;
}

TEST_F(QueryMatchTest, ConditionsCombineLeftToRightWithoutPrecedence) {
    // Both lines start with conjunction 0, "and", and end in a break, so they can be joined into
    // longer queries with +.
    const wxString T = "0|0|2|1|abc.jpg\n";  // true
    const wxString F = "0|0|2|1|nope\n";     // false
    // Turns a line into an or-condition by replacing its first character, the conjunction.
    auto Or = [](wxString line) { return "1" + line.Mid(1); };
    // Each condition is applied to the result so far. T, or T, F gives (T or T) and F, which is
    // false; if "and" bound more tightly, T or (T and F) would be true. An empty query matches
    // every record.
    struct Case {
        wxString text;
        bool match;
    } cases[] = {
        {"", true},
        {Or(T), true},  // a lone or-condition behaves like itself
        {Or(F), false},
        {T + Or(F) + F, false},  // (T or F) and F
        {T + Or(T) + F, false},  // A or B and C with A true, C false: no match
        {F + F + Or(T), true},   // A and B or C with A false, C true: match
        {T + T + T, true},
        {"7" + T.Mid(1), false},     // an unknown first conjunction starts from false
        {T + "7" + F.Mid(1), true},  // and an unknown later one leaves the result
    };
    for (const Case& c : cases) EXPECT_EQ(Matches(c.text), c.match) << c.text;
}

}  // namespace
