// The "odbc" driver of the SQL access layer, through unixODBC and the SQLite
// ODBC driver (libsqliteodbc) on a temporary database.
#include "sqlstore/access/sql_access.h"

#include "access_rows.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using sqltest::CollectRows;
using sqltest::kNull;
using sqltest::Rows;
using sqltest::TakeText;

// Runs the access layer's ODBC path against a real data source. SetUp writes a configuration file
// with the source "lvtest", points ODBCINI at it before the first open and keeps the connection in
// `conn`. The tests then send SQL through Exec, which leaves the message of its latest call in
// `error` and adds rows to the caller's Rows. Where the driver library is absent the tests are
// skipped; TearDown still runs then, with `conn` null.
class OdbcDriver : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(LV_SQLITE_ODBC_DRIVER))
            GTEST_SKIP() << "SQLite ODBC driver not installed: " << LV_SQLITE_ODBC_DRIVER;
        // A user data source in a file of our own, named for this test's database.
        std::string ini = dir.File("odbc.ini");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the driver manager reads it.
        std::ofstream(ini) << "[lvtest]\nDriver=" << LV_SQLITE_ODBC_DRIVER
                           << "\nDatabase=" << dir.File("test.db") << "\n";
        ::setenv("ODBCINI", ini.c_str(), 1);
        conn = Open("lvtest", &openError);
        ASSERT_NE(nullptr, conn) << openError;
    }
    void TearDown() override { sqlClose(conn); }

    static SqlConnection* Open(const char* dsn, std::string* error) {
        // Driver, user, password and data source, in this order; the source needs no user or
        // password, but their places must be filled.
        const char* args[] = {"odbc", "", "", dsn};
        SqlConnection* c = nullptr;
        char* err = nullptr;
        sqlOpen(4, args, &c, &err);
        *error = TakeText(err);
        return c;
    }
    int Exec(const std::string& sql, Rows* rows = nullptr,
             const std::vector<SqlParam>& params = {}) {
        char* err = nullptr;
        // Without `rows` the callback is null too, which suits statements that give no rows.
        int r = sqlExecParams(conn, sql.c_str(), params.data(), static_cast<int>(params.size()),
                              rows ? CollectRows : nullptr, rows, &err);
        error = TakeText(err);
        return r;
    }

    lvtest::ScopedTempDir dir;
    SqlConnection* conn = nullptr;
    std::string openError;
    std::string error;
};

TEST_F(OdbcDriver, AnUnknownDataSourceCannotBeOpened) {
    std::string err;
    EXPECT_EQ(nullptr, Open("no-such-source", &err));
    // rfind from position 0 can match only at the start, so this asks whether the message begins
    // with the bracket.
    EXPECT_EQ(0u, err.rfind("(", 0)) << err;  // "(native, SQLSTATE) message"
}

TEST_F(OdbcDriver, RunsStatementsAndDeliversValuesWhole) {
    ASSERT_EQ(SQLRC_OK, Exec("create table t (id integer primary key, v text)")) << error;
    // 5003 characters with a different tail: a value cut short or put together wrongly from pieces
    // would not compare equal.
    std::string longText(5000, 'a');
    longText += "end";
    ASSERT_EQ(SQLRC_OK, Exec("insert into t (id, v) values (1, ?)", nullptr,
                             {sqlTextParam(longText.c_str())}))
        << error;
    ASSERT_EQ(SQLRC_OK, Exec("insert into t (id, v) values (2, '')")) << error;
    ASSERT_EQ(SQLRC_OK, Exec("insert into t (id, v) values (3, null)")) << error;
    ASSERT_EQ(SQLRC_OK, Exec("insert into t (id, v) values (?, ?)", nullptr,
                             {sqlIntParam(4), sqlTextParam("O'Brien; 100%")}))
        << error;
    Rows rows;
    ASSERT_EQ(SQLRC_OK, Exec("select id, v from t order by id", &rows)) << error;
    // Row 2 holds an empty text and row 3 a NULL; the two must stay distinct on the way out.
    EXPECT_EQ((Rows{{"1", longText}, {"2", ""}, {"3", kNull}, {"4", "O'Brien; 100%"}}), rows);

    int calls = 0;
    // Four rows are waiting, but the callback answers 0 at the first, so it must be called once
    // and the statement reported as aborted.
    auto stop = [](int, char**, char**, void* user) -> int {
        ++*static_cast<int*>(user);
        return 0;
    };
    EXPECT_EQ(SQLRC_ABORT, sqlExec(conn, "select id from t", stop, &calls, nullptr));
    EXPECT_EQ(1, calls);
    EXPECT_EQ(SQLRC_ERROR, Exec("selec 1"));
    EXPECT_EQ(0u, error.rfind("(", 0)) << error;
}

TEST_F(OdbcDriver, ChangesCountRowsAndAnUpdateOfNoRowsSucceeds) {
    ASSERT_EQ(SQLRC_OK, Exec("create table t (id integer primary key, v text)"));
    ASSERT_EQ(SQLRC_OK, Exec("insert into t (v) values ('a')"));
    ASSERT_EQ(SQLRC_OK, Exec("insert into t (v) values ('b')"));
    long n = -1;
    ASSERT_EQ(SQLRC_OK, Exec("update t set v = 'c'"));
    EXPECT_EQ(SQLRC_OK, sqlChanges(conn, &n));
    EXPECT_EQ(2, n);
    // ODBC can answer an update or delete that touches no rows with SQL_NO_DATA; the layer must
    // turn this into success with a count of 0.
    EXPECT_EQ(SQLRC_OK, Exec("delete from t where id = 99"));
    EXPECT_EQ(SQLRC_OK, sqlChanges(conn, &n));
    EXPECT_EQ(0, n);
    // No portable source of the last row id: it is not made up from the count.
    EXPECT_EQ(SQLRC_NOTSUPPORTED, sqlLastInsertId(conn, &n));
}

TEST_F(OdbcDriver, BeginHoldsStatementsInOneTransaction) {
    ASSERT_EQ(SQLRC_OK, Exec("create table t (n integer)"));
    ASSERT_EQ(SQLRC_OK, sqlBegin(conn, nullptr));
    ASSERT_EQ(SQLRC_OK, Exec("insert into t values (1)"));
    ASSERT_EQ(SQLRC_OK, Exec("insert into t values (2)"));
    ASSERT_EQ(SQLRC_OK, sqlRollback(conn, nullptr));
    Rows rows;
    ASSERT_EQ(SQLRC_OK, Exec("select count(*) from t", &rows));
    EXPECT_EQ((Rows{{"0"}}), rows);

    ASSERT_EQ(SQLRC_OK, sqlBegin(conn, nullptr));
    ASSERT_EQ(SQLRC_OK, Exec("insert into t values (3)"));
    ASSERT_EQ(SQLRC_OK, sqlCommit(conn, nullptr));
    ASSERT_EQ(SQLRC_OK, Exec("insert into t values (4)"));  // auto-commit again
    // No transaction is open here. The rollback must still succeed and must not take back row 4,
    // which was committed on its own.
    ASSERT_EQ(SQLRC_OK, sqlRollback(conn, nullptr));
    rows.clear();
    ASSERT_EQ(SQLRC_OK, Exec("select n from t order by n", &rows));
    EXPECT_EQ((Rows{{"3"}, {"4"}}), rows);
}

TEST_F(OdbcDriver, ListsTablesAndColumns) {
    ASSERT_EQ(SQLRC_OK, Exec("create table t (a integer not null default '0', b text)"));
    SqlTableList* tables = nullptr;
    ASSERT_EQ(SQLRC_OK, sqlListTables(conn, &tables, nullptr));
    // The names are copied into strings first, since freeing the list ends the life of its texts.
    std::vector<std::string> names(tables->names, tables->names + tables->count);
    sqlFreeTableList(tables);
    EXPECT_EQ((std::vector<std::string>{"t"}), names);

    SqlColumnList* columns = nullptr;
    ASSERT_EQ(SQLRC_OK, sqlListColumns(conn, "t", &columns, nullptr));
    ASSERT_EQ(2, columns->count);
    EXPECT_STREQ("a", columns->columns[0].name);
    EXPECT_EQ(1, columns->columns[0].notNull);
    ASSERT_NE(nullptr, columns->columns[0].defaultValue);
    // A substring is enough: one driver may give the default as 0, another with its quotes as '0'.
    // The check for null above must come first, as strstr needs a real text.
    EXPECT_NE(nullptr, std::strstr(columns->columns[0].defaultValue, "0"));
    EXPECT_STREQ("b", columns->columns[1].name);
    EXPECT_EQ(0, columns->columns[1].notNull);
    EXPECT_EQ(nullptr, columns->columns[1].defaultValue);
    sqlFreeColumnList(columns);
}

TEST_F(OdbcDriver, InformationAndOptions) {
    char* driver = nullptr;
    char* engine = nullptr;
    EXPECT_EQ(SQLRC_OK, sqlGetInfo(conn, &driver, &engine, nullptr));
    EXPECT_EQ("odbc", TakeText(driver));
    // The engine's name comes from the driver behind the source, so only its presence is checked.
    EXPECT_FALSE(TakeText(engine).empty());
    int value = 1;
    // The time-out that the "sqlite" driver accepts has no counterpart here, neither for setting
    // nor for reading.
    EXPECT_EQ(SQLRC_NOTSUPPORTED, sqlSetOption(conn, SQLOPT_BUSY_TIMEOUT, &value, sizeof value));
    EXPECT_EQ(SQLRC_NOTSUPPORTED, sqlGetOption(conn, SQLOPT_BUSY_TIMEOUT, &value, sizeof value));
}

}  // namespace
