// SQL queries and image sets: what the translation to SQL must keep from the
// in-memory matcher, result tables, and sorting.
#include "catalog/image_set.h"
#include "catalog/vocabulary.h"
#include "sqlstore/sql_image_set.h"
#include "sqlstore/sql_photheca.h"

#include "sql_test_support.h"
#include "test_env.h"

#include <gtest/gtest.h>
#include <wx/log.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using sqltest::AddEntry;

// Gives the set's ids in the set's own order, so comparing two results also compares their order.
// A null set gives {-1}, which differs from the empty list of a query that found nothing.
std::vector<long> Ids(ptImageSet* set) {
    std::vector<long> ids;
    if (set == nullptr) return {-1};
    for (long i = 0; i < set->GetCount(); ++i) ids.push_back(set->GetId(i));
    return ids;
}

// Each test gets a new catalog file with no entries added yet. Run is the main tool: it asks the
// SQL storage and the in-memory matcher the same question, then returns the ids so that the test
// can compare them with its own list as well.
class SqlQueries : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed assertion in SetUp keeps the test body from running, so tests may rely on an
        // open catalog.
        ASSERT_TRUE(catalog.Create(dir.File("q.phx"))) << catalog.GetLastErrorText();
        place = catalog.GetCustomFieldId(DefaultCustomFieldName(3));
    }
    // Runs one condition and checks the result against the matcher record by record.
    std::vector<long> Run(const wxString& lines) {
        // A condition line reads join|kind|operator|field|value, with one condition per line. In
        // "1|1|2|424242|x" the leading 1 joins with "or", kind 1 is a custom field, 2 is "equal"
        // and 424242 is the field id.
        QueryConditionList conditions;
        conditions.Parse(lines);
        std::unique_ptr<ptImageSet> set(catalog.Query(conditions, true, nullptr));
        EXPECT_NE(nullptr, set) << catalog.GetLastErrorText();
        std::vector<long> expected;
        std::unique_ptr<ptImageSet> all(catalog.GetAllImages());
        // The expected ids are gathered in the order of GetAllImages, so the query has to return
        // its matches in that order too, not just the right ones.
        for (long i = 0; i < all->GetCount(); ++i) {
            std::unique_ptr<ptImageInfo> info(all->GetImageInfo(i));
            if (conditions.Matches(&catalog, info.get())) expected.push_back(info->GetImageId());
        }
        std::vector<long> got = Ids(set.get());
        EXPECT_EQ(expected, got) << lines;
        return got;
    }

    // Declared before the catalog, so it is destroyed after it: the catalog is gone before the
    // directory object is.
    lvtest::ScopedTempDir dir;
    sqlitePhotheca catalog;
    long place = -1;
};

// The entries come in near pairs, so that a character taken as a wildcard selects one entry too
// many. With % as a wildcard, "100%" would also find "100x sure.jpg"; with _ as one, "_b.jpg"
// would also find "axb.jpg", and a lone "_" would find all four.
TEST_F(SqlQueries, ValuesMatchThemselvesWithWildcardsQuotesAndBackslashes) {
    const long percent = AddEntry(catalog, "100% sure.jpg", {{place, "O'Brien's"}});
    const long x = AddEntry(catalog, "100x sure.jpg", {{place, "OXBrien"}});
    const long under = AddEntry(catalog, "a_b.jpg", {{place, "back\\slash"}});
    const long plain = AddEntry(catalog, "axb.jpg", {{place, "Zoo"}});
    const wxString field = wxString::Format("%ld", place);
    const struct {
        wxString lines;
        std::vector<long> ids;
    } cases[] = {
        {"0|0|12|1|100%", {percent}},
        {"0|0|8|1|100%", {percent}},
        {"0|0|12|1|_", {under}},
        {"0|0|10|1|_b.jpg", {under}},
        {"0|0|13|1|%", {x, under, plain}},
        {"0|1|2|" + field + "|O'Brien's", {percent}},
        {"0|1|12|" + field + "|'", {percent}},
        {"0|1|12|" + field + "|\\", {under}},
        {"0|1|12|" + field + "|zoo", {}},  // case counts
        {"0|0|2|1|x'); delete from imageinfo; --", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(c.ids, Run(c.lines));
    // The last case carries a whole SQL statement in its value. It has to be compared as plain
    // text, so the four entries are still there.
    EXPECT_EQ(4, catalog.GetImageCount());
}

// A date is compared as its digits, year first. Entry a becomes 20100102000000 and b stays
// 20050301102030. Against "2006", b is smaller as text because 2005 sorts before 2006, while as a
// number it would be far larger. The text also explains why a contains "0102", and why a full
// stamp sorts after its own prefix "2005".
TEST_F(SqlQueries, DatesCompareAsTextsNotAsNumbers) {
    const long a = AddEntry(catalog, "a.jpg");  // all dates 2005-03-01 10:20:30
    std::unique_ptr<ptImageInfo> info(catalog.GetImageInfo(a));
    // Field 9 in the cases below is this date. Entry b keeps the common date, so one condition can
    // tell the two apart.
    info->SetImageModDate(wxDateTime(2, wxDateTime::Jan, 2010, 0, 0, 0));
    ASSERT_TRUE(catalog.UpdateImage(info.get()));
    const long b = AddEntry(catalog, "b.jpg");
    const struct {
        const char* lines;
        std::vector<long> ids;
    } cases[] = {
        {"0|0|6|9|2006", {a}},  {"0|0|4|9|2006", {b}},
        {"0|0|8|9|2005", {b}},  {"0|0|2|8|20050301102030", {a, b}},
        {"0|0|12|9|0102", {a}}, {"0|0|5|10|2005", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(c.ids, Run(c.lines));
}

// Run compares with the matcher too, so both sides have to treat these conditions as matching
// nothing. The query must still give a set: a null one would fail the check in Run.
TEST_F(SqlQueries, ConditionsTheStorageCannotExpressMatchNothing) {
    const long a = AddEntry(catalog, "a.jpg", {{place, "Oslo"}});
    const long b = AddEntry(catalog, "b.jpg");
    const char* cases[] = {
        "0|1|2|424242|Oslo",  // no such custom field
        "0|0|2|99|x",         // no such general field
        "0|7|2|1|a.jpg",      // no such field kind
        "0|0|77|1|a.jpg",     // no such operator
        "0|2|12|0|1",         // categories know only equal and not equal
    };
    for (const char* lines : cases) EXPECT_EQ(std::vector<long>{}, Run(lines)) << lines;
    // Joined with "or", such a condition leaves the others' answer.
    EXPECT_EQ((std::vector<long>{a, b}), Run("0|0|12|1|.jpg\n1|1|2|424242|x"));
    // An entry without a value for the field matches no condition on it.
    const wxString field = wxString::Format("%ld", place);
    EXPECT_EQ((std::vector<long>{}), Run("0|1|0|" + field + "|"));
    // "Not equal" needs a value to compare: a holds Oslo and is selected, while b holds nothing
    // for the field and is left out, although it is not Bergen either.
    EXPECT_EQ((std::vector<long>{a}), Run("0|1|3|" + field + "|Bergen"));
}

// Unlike custom fields, "not equal" here also selects entries that have nothing to compare:
// none.jpg has no category and no keyword, yet it is among the non-members of beach and of sea.
TEST_F(SqlQueries, CategoryAndKeywordConditionsSelectMembersAndNonMembers) {
    const long beach = catalog.AddCategory("beach", 0);
    const long city = catalog.AddCategory("city", 0);
    // The word sea occurs twice and the entry is in both categories, so a result that listed it
    // once per hit would show its id more than once.
    const long both =
        AddEntry(catalog, "both.jpg", {{place, "sea sea sand"}}, nullptr, {beach, city});
    const long cityOnly = AddEntry(catalog, "city.jpg", {{place, "street"}}, nullptr, {city});
    const long none = AddEntry(catalog, "none.jpg");
    const struct {
        wxString lines;
        std::vector<long> ids;
    } cases[] = {
        {wxString::Format("0|2|2|0|%ld", beach), {both}},
        {wxString::Format("0|2|3|0|%ld", beach), {cityOnly, none}},
        {wxString::Format("0|2|2|0|%ld\n1|2|2|0|%ld", beach, city), {both, cityOnly}},
        {"0|3|2|0|sea", {both}},
        {"0|3|3|0|sea", {cityOnly, none}},
        {"0|3|2|0|Sea", {both}},  // the word is folded to lower case
    };
    for (const auto& c : cases) EXPECT_EQ(c.ids, Run(c.lines));
}

TEST_F(SqlQueries, ResultTablesAreNumberedFromZeroPerOpening) {
    AddEntry(catalog, "a.jpg");
    auto table = [](ptImageSet* set) {
        auto* sql = dynamic_cast<sqliteImageSet*>(set);
        return sql != nullptr ? sql->GetTableName() : wxString("<none>");
    };
    // Neither set has been sorted, yet each already has its name. Sets of all images and sets of
    // queries draw from the same count, hence temp0 and then temp1.
    std::unique_ptr<ptImageSet> first(catalog.GetAllImages());
    QueryConditionList conditions;
    conditions.Parse("0|0|12|1|a");
    std::unique_ptr<ptImageSet> second(catalog.Query(conditions, false, nullptr));
    EXPECT_EQ("temp0", table(first.get()));
    EXPECT_EQ("temp1", table(second.get()));
    // Both sets are released before the catalog they came from is closed.
    first.reset();
    second.reset();
    catalog.Close();
    ASSERT_TRUE(catalog.Open(dir.File("q.phx")));
    std::unique_ptr<ptImageSet> again(catalog.GetAllImages());
    EXPECT_EQ("temp0", table(again.get()));
}

// The cases run on one set, each starting from the order the previous one left, so their sequence
// matters. Ids rise in the order c, a, b, which differs from the name order a, b, c. The second
// file name sort puts the set out of id order again, so that SORT_NONE would be caught if it fell
// back to sorting by id.
TEST_F(SqlQueries, SortsOrderByTheFieldAndKeepEveryEntry) {
    const long beach = catalog.AddCategory("beach", 0);
    const long animals = catalog.AddCategory("Animals", 0);
    const long c = AddEntry(catalog, "C.jpg", {{place, "b"}}, nullptr, {beach});
    const long a = AddEntry(catalog, "a.jpg", {}, nullptr, {beach, animals});
    const long b = AddEntry(catalog, "B.jpg", {{place, "A"}});
    std::unique_ptr<ptImageSet> set(catalog.GetAllImages());
    ASSERT_TRUE(set->CanSort());
    const struct {
        int kind;
        int field;
        std::vector<long> ids;
    } cases[] = {
        {SORT_GENERAL, QUERY_FIELD_FILENAME, {a, b, c}},  // without regard to case
        {SORT_GENERAL, QUERY_FIELD_DELETED, {c, a, b}},   // none deleted: by id
        {SORT_GENERAL, QUERY_FIELD_FILENAME, {a, b, c}},
        {SORT_NONE, 0, {a, b, c}},  // kind 0 keeps the order
        {SORT_GENERAL, QUERY_FIELD_ID, {c, a, b}},
        {SORT_CUSTOM, static_cast<int>(place), {a, b, c}},  // no value first
        {SORT_CATEGORY, 0, {a, c, b}},                      // none last
        {SORT_CUSTOM, 424242, {a, c, b}},                   // no such field: order stays
        {SORT_GENERAL, 99, {a, c, b}},
    };
    for (const auto& s : cases) {
        // Two traces: by custom field, a has no value and comes first, then b with "A", then c
        // with "b". By category, a is in Animals and comes first, then c in beach, then b with
        // none.
        set->Sort(s.kind, s.field);
        EXPECT_EQ(s.ids, Ids(set.get())) << s.kind << "/" << s.field;
        // Kind and field are recorded even where the order stays, as for the unknown field 424242.
        EXPECT_EQ(s.kind, set->GetSortKind());
        EXPECT_EQ(s.field, set->GetSortField());
    }
    // A sort whose statement fails keeps the set as it was.
    ASSERT_EQ(SQLRC_OK, catalog.Database().Exec("alter table imageinfo rename to imageinfo_gone"));
    {
        wxLogNull quiet;
        set->Sort(SORT_GENERAL, QUERY_FIELD_FILENAME);
    }
    // A file name sort that worked would have given a, b, c, so the old order a, c, b shows that
    // nothing was half replaced.
    EXPECT_EQ((std::vector<long>{a, c, b}), Ids(set.get()));
}

// A set's result table is made at its first sort: it must hold the ids the query
// gave, also when the catalog changed in between, here or through another connection.
TEST_F(SqlQueries, ASetSortedAfterTheCatalogChangedKeepsTheIdsOfItsQuery) {
    AddEntry(catalog, "m.jpg");
    AddEntry(catalog, "d.jpg");
    sqlitePhotheca other;
    ASSERT_TRUE(other.Open(dir.File("q.phx"))) << other.GetLastErrorText();
    // Changes pile up, as the catalog is not reset between cases and each change runs twice, once
    // for a query and once for all entries. From 2 entries the count goes to 4, then 6, back to 4
    // through the deletions, and stays there, so ids[0] exists whenever a case deletes it.
    const struct {
        const char* what;
        std::function<void(const std::vector<long>& ids)> change;
    } cases[] = {
        {"nothing changed", [](const std::vector<long>&) {}},
        {"an entry added here", [&](const std::vector<long>&) { AddEntry(catalog, "a1.jpg"); }},
        {"an entry added by another connection",
         [&](const std::vector<long>&) { AddEntry(other, "a2.jpg"); }},
        {"an entry of the set deleted here",
         [&](const std::vector<long>& ids) { EXPECT_TRUE(catalog.DeleteImage(ids[0], false)); }},
        {"one entry deleted and another added, as many as before",
         [&](const std::vector<long>& ids) {
             EXPECT_TRUE(catalog.DeleteImage(ids[0], false));
             AddEntry(other, "a3.jpg");
         }},
    };
    for (const auto& c : cases) {
        for (bool all : {false, true}) {
            QueryConditionList conditions;
            // All file names here hold ".jpg", so the query selects the same entries as
            // GetAllImages.
            conditions.Parse("0|0|12|1|.jpg");
            std::unique_ptr<ptImageSet> set(all ? catalog.GetAllImages()
                                                : catalog.Query(conditions, true, nullptr));
            ASSERT_NE(nullptr, set) << catalog.GetLastErrorText();
            // The ids have to be read before the change, as they are the answer that the later
            // sort must keep.
            const std::vector<long> ids = Ids(set.get());
            c.change(ids);
            set->Sort(SORT_GENERAL, QUERY_FIELD_FILENAME);
            std::vector<long> sorted = Ids(set.get());
            // Only membership is compared, so the name order is undone by sorting on the number.
            // This relies on ids being in rising order. A deleted entry's id still has to be in
            // the list.
            std::sort(sorted.begin(), sorted.end());
            EXPECT_EQ(ids, sorted) << c.what << (all ? ", all entries" : ", query");
        }
    }
}

}  // namespace
