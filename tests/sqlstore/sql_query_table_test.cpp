// The storages' shared query table (tests/catalog/query_table.h) against the SQL
// storage: every condition list gives exactly the ids of the in-memory matcher.
#include "sqlstore/sql_photheca.h"

#include "test_env.h"
#include "tests/catalog/query_table.h"

#include <gtest/gtest.h>

namespace {

TEST(SqlQueryTable, EveryFieldAndOperatorAgreesWithTheMatcher) {
    lvtest::ScopedTempDir dir;
    StopWordFilter stopWords;
    sqlitePhotheca catalog(&stopWords);
    ASSERT_TRUE(catalog.Create(dir.File("q.phx"))) << catalog.GetLastErrorText();
    lvquery::QueryTable table;
    std::string failure;
    ASSERT_TRUE(lvquery::FillQueryTable(catalog, &table, &failure)) << failure;
    const std::vector<wxString> texts = lvquery::QueryTableTexts(table);
    ASSERT_GT(texts.size(), 300u);
    for (const wxString& text : texts) {
        QueryConditionList conditions("untitled");
        conditions.Parse(text);
        EXPECT_EQ(lvquery::MatcherIds(catalog, conditions), lvquery::QueryIds(catalog, conditions))
            << text;
    }
}

}  // namespace
