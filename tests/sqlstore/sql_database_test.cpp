// SqlDatabase: row maps, bound statements and nested transactions.
#include "sqlstore/sql_database.h"

#include "test_env.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// Tests nested transactions, bound values, row maps and the reading of leading digits. Each
// fixture test starts with an open connection to a new file and an empty table t. Insert puts
// numbers into t and Values reads them back in ascending order, so that a test can compare what
// its commits and rollbacks left stored.
class SqlDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SQLRC_OK, db.Open(dir.File("t.db"), SQLMODE_CREATE));
        ASSERT_EQ(SQLRC_OK, db.Exec("create table t (n integer)"));
    }
    std::vector<long> Values() {
        SqlRowList rows;
        EXPECT_EQ(SQLRC_OK, db.Exec("select n from t order by n", {}, &rows));
        std::vector<long> values;
        for (const SqlRowMap& row : rows) values.push_back(row.GetLong("n"));
        return values;
    }
    // A failed assertion returns from Insert alone: the calling test records the failure and goes
    // on.
    void Insert(long n) { ASSERT_EQ(SQLRC_OK, db.Exec("insert into t values (?)", {n})); }

    // Members are destroyed in reverse order, so db goes before the directory that holds its file.
    lvtest::ScopedTempDir dir;
    SqlDatabase db;
};

// The inner rollback takes back 2 alone. 1 was inserted before that level began and 3 after it
// ended, so both are stored by the outer commit.
TEST_F(SqlDatabaseTest, AnInnerRollbackUndoesOnlyItsOwnPart) {
    ASSERT_EQ(SQLRC_OK, db.BeginNested());
    Insert(1);
    ASSERT_EQ(SQLRC_OK, db.BeginNested());
    EXPECT_EQ(2, db.Depth());
    Insert(2);
    ASSERT_EQ(SQLRC_OK, db.RollbackNested());
    Insert(3);
    ASSERT_EQ(SQLRC_OK, db.CommitNested());
    EXPECT_EQ(0, db.Depth());
    EXPECT_EQ((std::vector<long>{1, 3}), Values());
}

// 2 is inserted at depth 3 and passes two inner commits, yet the rollback at depth 1 removes it
// along with 1.
TEST_F(SqlDatabaseTest, TheOutermostLevelDecidesForCommittedInnerLevels) {
    ASSERT_EQ(SQLRC_OK, db.BeginNested());
    Insert(1);
    ASSERT_EQ(SQLRC_OK, db.BeginNested());
    ASSERT_EQ(SQLRC_OK, db.BeginNested());
    Insert(2);
    ASSERT_EQ(SQLRC_OK, db.CommitNested());
    ASSERT_EQ(SQLRC_OK, db.CommitNested());
    ASSERT_EQ(SQLRC_OK, db.RollbackNested());
    EXPECT_EQ(0, db.Depth());
    EXPECT_TRUE(Values().empty());
    // Nothing is open at depth 0: both ends do nothing.
    EXPECT_EQ(SQLRC_OK, db.CommitNested());
    EXPECT_EQ(SQLRC_OK, db.RollbackNested());
}

TEST_F(SqlDatabaseTest, AFailedCommitLeavesNothingStoredAndNoTransactionOpen) {
    // A deferred foreign key fails only at the commit.
    ASSERT_EQ(SQLRC_OK, db.Exec("pragma foreign_keys = on"));
    ASSERT_EQ(SQLRC_OK, db.Exec("create table parent (id integer primary key)"));
    ASSERT_EQ(SQLRC_OK, db.Exec("create table child (p integer references parent (id) "
                                "deferrable initially deferred)"));
    ASSERT_EQ(SQLRC_OK, db.BeginNested());
    Insert(1);
    ASSERT_EQ(SQLRC_OK, db.Exec("insert into child values (42)"));
    // No parent 42 exists. SQLite itself leaves the transaction open after such a failed commit,
    // so the depth of 0 and the empty table show that CommitNested also rolled back.
    EXPECT_EQ(SQLRC_CONSTRAINT, db.CommitNested());
    EXPECT_FALSE(db.Message().empty());
    EXPECT_EQ(0, db.Depth());
    EXPECT_TRUE(Values().empty());
    ASSERT_EQ(SQLRC_OK, db.BeginNested());  // would fail inside a stale transaction
    ASSERT_EQ(SQLRC_OK, db.CommitNested());
}

TEST_F(SqlDatabaseTest, RowsReadNullAndMissingColumnsAsEmpty) {
    ASSERT_EQ(SQLRC_OK, db.Exec("create table r (a text, b text)"));
    ASSERT_EQ(SQLRC_OK, db.Exec("insert into r values (?, ?)", {"x'y", SqlValue::Null()}));
    SqlRowList rows;
    ASSERT_EQ(SQLRC_OK, db.Exec("select a, b from r", {}, &rows));
    ASSERT_EQ(1u, rows.size());
    EXPECT_EQ("x'y", rows[0].Get("a"));
    EXPECT_EQ("", rows[0].Get("b"));
    EXPECT_EQ("", rows[0].Get("nosuch"));
    // A column the row lacks reads as empty, but a column the table lacks fails the statement.
    EXPECT_EQ(SQLRC_ERROR, db.Exec("select nosuch from r"));
    EXPECT_NE(wxString::npos, db.Message().find("nosuch"));
}

// Blanks and one sign may come before the digits, and reading stops at the first other character:
// "4-2" gives 4, "--5" gives 0. A number too large for long becomes the nearest limit.
TEST(SqlLeadingNumber, ReadsTheLeadingDigits) {
    const struct {
        const char* text;
        long value;
    } cases[] = {{"12", 12},
                 {"12abc", 12},
                 {"  7", 7},
                 {"-3", -3},
                 {"+4", 4},
                 {"abc", 0},
                 {"", 0},
                 {nullptr, 0},
                 {"0000000042", 42},
                 {"-", 0},
                 {"-x", 0},
                 {"--5", 0},
                 {"4-2", 4},
                 {"99999999999999999999", LONG_MAX},
                 {"-99999999999999999999", LONG_MIN}};
    for (const auto& c : cases) EXPECT_EQ(c.value, SqlLeadingNumber(c.text)) << c.text;
}

}  // namespace
