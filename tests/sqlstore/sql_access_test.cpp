// The SQL access layer through its "sqlite" driver, against temporary files.
#include "sqlstore/access/sql_access.h"

#include "access_rows.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using sqltest::CollectRows;
using sqltest::kNull;
using sqltest::Rows;
using sqltest::TakeText;

// Exercises the layer's "sqlite" driver on a temporary file: opening, running statements with and
// without values, listings, transactions, locks and options. Db owns one connection and closes it
// at the end of its scope; its two run methods collect rows through CollectRows and keep the
// latest message. Tests that need a special callback or raw codes call the layer directly on
// `conn`. This callback counts its calls behind `user` and stops at the first row.
int StopAtFirstRow(int, char**, char**, void* user) {
    ++*static_cast<int*>(user);
    return 0;
}

// One connection for the length of a scope. A failed open does not throw: `rc` and `error` tell of
// it, and tests look there first.
class Db {
public:
    explicit Db(const std::string& path, const char* mode = nullptr) {
        const char* args[] = {"sqlite", path.c_str(), mode};
        char* err = nullptr;
        // The array always has three places; the count of 2 keeps a null mode from being passed as
        // an argument.
        rc = sqlOpen(mode != nullptr ? 3 : 2, args, &conn, &err);
        error = TakeText(err);
    }
    ~Db() { sqlClose(conn); }
    int Exec(const std::string& sql, Rows* rows = nullptr) {
        char* err = nullptr;
        // Without `rows` there is no callback, and a statement that does yield a row then ends
        // with SQLRC_ABORT. Pass `rows` for any select that may find something.
        int r = sqlExec(conn, sql.c_str(), rows ? CollectRows : nullptr, rows, &err);
        error = TakeText(err);
        return r;
    }
    // Text values are held as pointers, so the strings behind them must live until the call
    // returns.
    int ExecParams(const std::string& sql, const std::vector<SqlParam>& params,
                   Rows* rows = nullptr) {
        char* err = nullptr;
        int r = sqlExecParams(conn, sql.c_str(), params.data(), static_cast<int>(params.size()),
                              rows ? CollectRows : nullptr, rows, &err);
        error = TakeText(err);
        return r;
    }
    SqlConnection* conn = nullptr;
    int rc = -1;
    std::string error;
};

class SqlAccess : public ::testing::Test {
protected:
    lvtest::ScopedTempDir dir;
    // Built from `dir`, which must therefore be declared before it.
    std::string path = dir.File("test.db");
};

TEST_F(SqlAccess, OpenFindsTheDriverByNameAndChecksTheArguments) {
    struct Case {
        std::vector<const char*> args;
        int rc;
        const char* error;
    };
    std::string file = path;
    // The driver's name is matched without regard to case. The number of arguments depends on the
    // driver: two or three here, while three are too few for "odbc", which also needs the data
    // source. An unknown driver has a code of its own and no message.
    const Case cases[] = {
        {{"sqlite", file.c_str()}, SQLRC_OK, ""},
        {{"SQLite", file.c_str()}, SQLRC_OK, ""},
        {{"SQLITE", file.c_str(), "0"}, SQLRC_OK, ""},
        {{"postgres", file.c_str()}, SQLRC_NODRIVER, ""},
        {{"sqlite"}, SQLRC_ARGS, "Invalid number of arguments"},
        {{"sqlite", file.c_str(), "0", "x"}, SQLRC_ARGS, "Invalid number of arguments"},
        {{"odbc", "user", "password"}, SQLRC_ARGS, "Invalid number of arguments"},
        {{"sqlite", file.c_str(), "fast"}, SQLRC_CANTOPEN, "Invalid open mode 'fast'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + std::string(" / ") + std::to_string(c.args.size()));
        SqlConnection* conn = nullptr;
        char* err = nullptr;
        EXPECT_EQ(c.rc, sqlOpen(static_cast<int>(c.args.size()), c.args.data(), &conn, &err));
        EXPECT_EQ(c.error, TakeText(err));
        // A connection comes back exactly when the code is OK, so the close below also runs with
        // null.
        EXPECT_EQ(c.rc == SQLRC_OK, conn != nullptr);
        sqlClose(conn);
    }
}

TEST_F(SqlAccess, OpenWithoutCreateRefusesAMissingFileAndCreatesNothing) {
    // Mode "2" opens an existing file only. The failed open must leave no empty file behind, or
    // the next check would find one.
    Db db(path, "2");
    EXPECT_EQ(SQLRC_CANTOPEN, db.rc);
    EXPECT_FALSE(db.error.empty());
    EXPECT_FALSE(std::filesystem::exists(path));

    Db created(path);  // the default mode creates
    EXPECT_EQ(SQLRC_OK, created.rc);
    EXPECT_TRUE(std::filesystem::exists(path));
}

TEST_F(SqlAccess, AFileThatIsNoSqlite3DatabaseIsRefusedAtOpen) {
    // SQLite itself does not read a file until it is first used, so a plain open would succeed on
    // both contents. The layer has to look into the file while opening to refuse them here.
    const std::string contents[] = {
        std::string("** This file contains an SQLite 2.1 database **") + std::string(2000, '\0'),
        std::string(4096, 'z'),
    };
    for (const std::string& bytes : contents) {
        ASSERT_TRUE(lvtest::WriteFile(path, bytes));
        Db db(path);
        EXPECT_EQ(SQLRC_CANTOPEN, db.rc);
        EXPECT_NE(std::string::npos, db.error.find("not a database")) << db.error;
        // A refused file must not leave a half-open connection with the caller.
        EXPECT_EQ(nullptr, db.conn);
    }
}

TEST_F(SqlAccess, ExecuteAnswersTheLayersCodes) {
    Db db(path);
    ASSERT_EQ(SQLRC_OK, db.rc);
    struct Case {
        const char* sql;
        int rc;
        const char* errorPart;
    };
    // The rows run in order on one table: the select that finds nothing must come before the
    // inserts, and the constraint failures need the rows put in by then. An empty message part is
    // found in any text, so those rows check the code alone. Placeholders without values are an
    // error, where SQLite itself would take them as NULL.
    const Case cases[] = {
        {"create table t (id integer primary key, name text not null)", SQLRC_OK, ""},
        {"select * from t", SQLRC_OK, ""},  // no rows: nothing to stop
        {"insert into t values (1, 'a'); insert into t values (2, 'b')", SQLRC_OK, ""},
        {"select * from t", SQLRC_ABORT, ""},  // rows without a callback
        {"insert into t values (1, 'again')", SQLRC_CONSTRAINT, "UNIQUE"},
        {"insert into t (id) values (3)", SQLRC_CONSTRAINT, "NOT NULL"},
        {"selec * from t", SQLRC_ERROR, "syntax error"},
        {"select * from missing", SQLRC_ERROR, "no such table"},
        {"insert into t values (?, ?)", SQLRC_ERROR, "placeholders"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(c.rc, db.Exec(c.sql));
        EXPECT_NE(std::string::npos, db.error.find(c.errorPart)) << db.error;
    }
    // The failures left the connection usable and the table as it was.
    Rows rows;
    // Collecting the rows with a callback that goes on gives SQLRC_OK, where the same kind of
    // select without one was aborted above.
    EXPECT_EQ(SQLRC_OK, db.Exec("select id, name from t order by id", &rows));
    EXPECT_EQ((Rows{{"1", "a"}, {"2", "b"}}), rows);
}

TEST_F(SqlAccess, ACallbackThatReturnsZeroStopsTheStatement) {
    Db db(path);
    ASSERT_EQ(SQLRC_OK, db.Exec("create table t (n integer); insert into t values (1);"
                                "insert into t values (2)"));
    int calls = 0;
    // The table has two rows; one call shows that the second was not delivered after the 0.
    EXPECT_EQ(SQLRC_ABORT, sqlExec(db.conn, "select n from t", StopAtFirstRow, &calls, nullptr));
    EXPECT_EQ(1, calls);
}

// A row callback that runs other statements on the same connection (with rows
// and without, the outer statement's own text among them): the outer statement
// still hands every row to its own callback and ends well, and a later run of
// its text starts afresh.
TEST_F(SqlAccess, StatementsRunFromARowCallbackLeaveTheOuterStatementWhole) {
    Db db(path);
    ASSERT_EQ(SQLRC_OK, db.Exec("create table t (n integer)"));
    for (long n = 1; n <= 5; ++n)
        ASSERT_EQ(SQLRC_OK, db.ExecParams("insert into t values (?)", {sqlIntParam(n)}));
    const char* outer = "select n from t where n >= ? order by n";
    // What the callback needs travels through `user`: a lambda that captures nothing can be passed
    // as the plain function pointer the layer takes.
    struct Run {
        Db* db;
        const char* outer;
        Rows rows;
        Rows inner;
        int innerRc;
    } run{&db, outer, {}, {}, SQLRC_OK};
    auto visit = [](int columns, char** values, char** names, void* user) {
        auto* r = static_cast<Run*>(user);
        CollectRows(columns, values, names, &r->rows);
        const SqlParam three = sqlIntParam(3);
        // The three runs happen in list order while the outer statement stands on a row. The last
        // uses the outer text with the value 3 instead of 2, so it must not reset or rebind the
        // statement that is still running.
        for (int rc :
             {r->db->Exec("select count(*) from t", &r->inner),
              r->db->Exec("select 1 where 0"),  // no rows, no callback
              sqlExecParams(r->db->conn, r->outer, &three, 1, CollectRows, &r->inner, nullptr)})
            if (rc != SQLRC_OK) r->innerRc = rc;
        return 1;
    };
    const SqlParam two = sqlIntParam(2);
    EXPECT_EQ(SQLRC_OK, sqlExecParams(db.conn, outer, &two, 1, visit, &run, nullptr));
    EXPECT_EQ(SQLRC_OK, run.innerRc);
    EXPECT_EQ((Rows{{"2"}, {"3"}, {"4"}, {"5"}}), run.rows);
    // The outer statement visits 2, 3, 4 and 5. For each, the count gives one row and the inner
    // select gives 3, 4 and 5, so four rows are added four times: 16.
    EXPECT_EQ(4u * 4u, run.inner.size()) << "each inner run gave its own rows";

    Rows again;
    // A new run with the value 4 must not continue from, or keep the value of, the runs before.
    EXPECT_EQ(SQLRC_OK, db.ExecParams(outer, {sqlIntParam(4)}, &again));
    EXPECT_EQ((Rows{{"4"}, {"5"}}), again);
}

TEST_F(SqlAccess, BoundValuesRoundTripAndNeverChangeTheStatement) {
    Db db(path);
    ASSERT_EQ(SQLRC_OK, db.Exec("create table t (id integer primary key, name text)"));
    // Quotes, backslashes, pattern characters, a piece of SQL, letters beyond ASCII and an empty
    // text: as bound values they are data and must come back byte for byte.
    const std::string names[] = {
        "O'Brien",    "''", "100% _sure_", "back\\slash\\", "x'); drop table t; --", "\" double \"",
        "Zoë – 東京", "",
    };
    long id = 0;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        ++id;
        ASSERT_EQ(SQLRC_OK, db.ExecParams("insert into t (id, name) values (?, ?)",
                                          {sqlIntParam(id), sqlTextParam(name.c_str())}));
        Rows rows;
        // The value is bound in the condition too, so the comparison must find exactly the row
        // just written.
        ASSERT_EQ(SQLRC_OK, db.ExecParams("select name from t where name = ?",
                                          {sqlTextParam(name.c_str())}, &rows));
        EXPECT_EQ((Rows{{name}}), rows);
    }
    ASSERT_EQ(SQLRC_OK, db.ExecParams("insert into t (id, name) values (?, ?)",
                                      {sqlIntParam(++id), sqlNullParam()}));
    Rows rows;
    // With 8 names and one NULL, `id` is 9: count(*) gives 9 and count(name) 8, as it passes over
    // NULL. Only the empty name equals '', since a comparison with NULL is not true, so the sum is
    // 1. An empty text and NULL thus stay apart in the database.
    ASSERT_EQ(SQLRC_OK, db.Exec("select count(*), count(name), sum(name = '') from t", &rows));
    EXPECT_EQ((Rows{{std::to_string(id), std::to_string(id - 1), "1"}}), rows);
    rows.clear();
    ASSERT_EQ(SQLRC_OK, db.ExecParams("select name from t where id = ?", {sqlIntParam(id)}, &rows));
    EXPECT_EQ((Rows{{kNull}}), rows);
}

TEST_F(SqlAccess, ValuesMustMatchThePlaceholdersOfOneStatement) {
    Db db(path);
    ASSERT_EQ(SQLRC_OK, db.Exec("create table t (a text, b text)"));
    struct Case {
        const char* sql;
        int values;
    };
    // Too few values, too many, a value without a placeholder, and values given to a text of two
    // statements. In the last case the count fits the first statement, yet even that one must not
    // run.
    const Case cases[] = {
        {"insert into t values (?, ?)", 1},
        {"insert into t values (?, ?)", 3},
        {"insert into t values ('x', 'y')", 1},
        {"insert into t values (?, ?); insert into t values ('x', 'y')", 2},
    };
    // Three values serve all cases; the count passed with each says how many of them the layer may
    // see.
    const SqlParam values[] = {sqlTextParam("1"), sqlTextParam("2"), sqlTextParam("3")};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(SQLRC_ERROR,
                  sqlExecParams(db.conn, c.sql, values, c.values, nullptr, nullptr, nullptr));
    }
    Rows rows;
    ASSERT_EQ(SQLRC_OK, db.Exec("select count(*) from t", &rows));
    EXPECT_EQ((Rows{{"0"}}), rows);  // nothing of them ran
}

TEST_F(SqlAccess, LastInsertIdAndChanges) {
    Db db(path);
    ASSERT_EQ(SQLRC_OK, db.Exec("create table t (id integer primary key, v text)"));
    // Both statements of the text run, so the last id is that of the second insert, 2.
    ASSERT_EQ(SQLRC_OK, db.Exec("insert into t (v) values ('a'); insert into t (v) values ('b')"));
    long value = -1;
    EXPECT_EQ(SQLRC_OK, sqlLastInsertId(db.conn, &value));
    EXPECT_EQ(2, value);
    ASSERT_EQ(SQLRC_OK, db.Exec("update t set v = 'c'"));
    EXPECT_EQ(SQLRC_OK, sqlChanges(db.conn, &value));
    EXPECT_EQ(2, value);
    // A delete that finds nothing still succeeds and must set the count to 0, not leave the 2 of
    // the update before.
    ASSERT_EQ(SQLRC_OK, db.Exec("delete from t where id = 7"));
    EXPECT_EQ(SQLRC_OK, sqlChanges(db.conn, &value));
    EXPECT_EQ(0, value);
}

TEST_F(SqlAccess, ListsTablesByNameWithoutTemporaryOnes) {
    Db db(path);
    SqlTableList* list = nullptr;
    // A database without tables gives a list with a count of 0, not a null pointer, and that list
    // has to be freed as well.
    ASSERT_EQ(SQLRC_OK, sqlListTables(db.conn, &list, nullptr));
    EXPECT_EQ(0, list->count);
    sqlFreeTableList(list);

    // zeta is made first but must be listed second. The temporary table and the index must not
    // appear.
    ASSERT_EQ(SQLRC_OK, db.Exec("create table zeta (a); create table alpha (a);"
                                "create temporary table temp0 (a); create index ix on zeta (a)"));
    ASSERT_EQ(SQLRC_OK, sqlListTables(db.conn, &list, nullptr));
    std::vector<std::string> names(list->names, list->names + list->count);
    EXPECT_EQ((std::vector<std::string>{"alpha", "zeta"}), names);
    sqlFreeTableList(list);
    // Freeing null must do nothing.
    sqlFreeTableList(nullptr);
}

TEST_F(SqlAccess, ListsColumnsInDefinitionOrder) {
    Db db(path);
    ASSERT_EQ(SQLRC_OK, db.Exec("create table t (a integer not null default '0', b text)"));
    SqlColumnList* list = nullptr;
    ASSERT_EQ(SQLRC_OK, sqlListColumns(db.conn, "t", &list, nullptr));
    ASSERT_EQ(2, list->count);
    EXPECT_STREQ("a", list->columns[0].name);
    EXPECT_STRCASEEQ("integer",
                     list->columns[0].type);  // SQLite 3 spells standard names in capitals
    // The default is given as it stands in the definition, quotes included, not as the bare value
    // 0. A column without one gives null.
    EXPECT_STREQ("'0'", list->columns[0].defaultValue);
    EXPECT_EQ(1, list->columns[0].notNull);
    EXPECT_STREQ("b", list->columns[1].name);
    EXPECT_STRCASEEQ("text", list->columns[1].type);
    EXPECT_EQ(nullptr, list->columns[1].defaultValue);
    EXPECT_EQ(0, list->columns[1].notNull);
    sqlFreeColumnList(list);

    // An unknown table, also one whose name would be SQL, gives an empty list.
    for (const char* name : {"missing", "t); drop table t; --"}) {
        // The name must be handled as data: if the second one were run as SQL, it would drop the
        // table.
        ASSERT_EQ(SQLRC_OK, sqlListColumns(db.conn, name, &list, nullptr));
        EXPECT_EQ(0, list->count);
        sqlFreeColumnList(list);
    }
}

TEST_F(SqlAccess, TransactionsCommitAndRollBack) {
    Db db(path);
    ASSERT_EQ(SQLRC_OK, db.Exec("create table t (n integer)"));
    // The first insert is rolled back and the second committed, so only 2 may be left.
    ASSERT_EQ(SQLRC_OK, sqlBegin(db.conn, nullptr));
    ASSERT_EQ(SQLRC_OK, db.Exec("insert into t values (1)"));
    ASSERT_EQ(SQLRC_OK, sqlRollback(db.conn, nullptr));
    ASSERT_EQ(SQLRC_OK, sqlBegin(db.conn, nullptr));
    ASSERT_EQ(SQLRC_OK, db.Exec("insert into t values (2)"));
    ASSERT_EQ(SQLRC_OK, sqlCommit(db.conn, nullptr));
    Rows rows;
    ASSERT_EQ(SQLRC_OK, db.Exec("select n from t", &rows));
    EXPECT_EQ((Rows{{"2"}}), rows);

    char* err = nullptr;
    // Unlike the statements above, this commit has nothing to end; the layer must report that with
    // a message.
    EXPECT_EQ(SQLRC_ERROR, sqlCommit(db.conn, &err));  // no transaction is open
    EXPECT_FALSE(TakeText(err).empty());
}

TEST_F(SqlAccess, BeginTakesTheWriteLockAndALockedDatabaseFailsAfterTheTimeOut) {
    Db first(path);
    ASSERT_EQ(SQLRC_OK, first.Exec("create table t (n integer)"));
    Db second(path);
    ASSERT_EQ(SQLRC_OK, second.rc);
    // A short wait, so that the refused writes below fail quickly.
    int timeout = 50;
    ASSERT_EQ(SQLRC_OK, sqlSetOption(second.conn, SQLOPT_BUSY_TIMEOUT, &timeout, sizeof timeout));

    // A plain BEGIN in SQLite takes no lock until the first access. That the second connection is
    // refused at once shows that sqlBegin takes the write lock itself, so a transaction learns of
    // a rival writer at its start, not halfway through.
    ASSERT_EQ(SQLRC_OK, sqlBegin(first.conn, nullptr));  // nothing written yet
    EXPECT_EQ(SQLRC_OTHER, second.Exec("insert into t values (1)"));
    EXPECT_EQ(SQLRC_OTHER, sqlBegin(second.conn, nullptr));
    Rows rows;
    // The write lock shuts out other writers only, as long as nothing is being committed.
    EXPECT_EQ(SQLRC_OK, second.Exec("select count(*) from t", &rows));  // readers go on
    ASSERT_EQ(SQLRC_OK, sqlCommit(first.conn, nullptr));
    // The commit gave the lock back, so the same insert that failed above now goes through.
    EXPECT_EQ(SQLRC_OK, second.Exec("insert into t values (1)"));
}

// Statements are kept prepared between runs: a kept statement takes each
// run's values, follows a table that was made again, and holds no lock once
// its run ended, however it ended (finished, stopped by the callback, failed).
TEST_F(SqlAccess, KeptStatementsTakeNewValuesAndHoldNoLockBetweenRuns) {
    Db first(path);
    ASSERT_EQ(SQLRC_OK, first.Exec("create table t (n integer unique)"));
    Db second(path);
    // With a short wait, a lock left behind by the first connection shows up as a failed insert.
    int timeout = 50;
    ASSERT_EQ(SQLRC_OK, sqlSetOption(second.conn, SQLOPT_BUSY_TIMEOUT, &timeout, sizeof timeout));
    const char* insert = "insert into t (n) values (?)";
    const char* select = "select n from t where n >= ? order by n";
    for (long n : {1, 2, 3}) ASSERT_EQ(SQLRC_OK, first.ExecParams(insert, {sqlIntParam(n)}));

    struct Case {
        const char* name;
        std::function<int()> run;
        int rc;
    };
    int calls = 0;
    const SqlParam one = sqlIntParam(1);
    // One case for each way a run can end. The insert of 1 fails on the unique column, as that
    // number is already there.
    const Case cases[] = {
        {"finished",
         [&] {
             Rows all;
             return first.ExecParams(select, {one}, &all);
         },
         SQLRC_OK},
        {"without a callback", [&] { return first.ExecParams(select, {one}); }, SQLRC_ABORT},
        {"stopped by the callback",
         [&] {
             return sqlExecParams(first.conn, select, &one, 1, StopAtFirstRow, &calls, nullptr);
         },
         SQLRC_ABORT},
        {"failed", [&] { return first.ExecParams(insert, {sqlIntParam(1)}); }, SQLRC_CONSTRAINT},
    };
    // Raised before use, so the four cases insert 11, 12, 13 and 14, clear of the numbers 1 to 3
    // already in the table.
    long next = 10;  // one insert of the other connection per case
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.rc, c.run());
        // A statement left open would keep the file locked for readers' sake.
        EXPECT_EQ(SQLRC_OK, second.ExecParams(insert, {sqlIntParam(++next)})) << second.error;
    }
    EXPECT_EQ(SQLRC_OK, first.Exec("vacuum")) << first.error;  // refused with a statement running

    Rows rows;
    ASSERT_EQ(SQLRC_OK, first.ExecParams(select, {sqlIntParam(3)}, &rows));
    // With the value 3 the kept select gives 3 and the four numbers that the other connection
    // added, so it sees the current data and not that of its earlier runs.
    EXPECT_EQ((Rows{{"3"}, {"11"}, {"12"}, {"13"}, {"14"}}), rows);
    // The new table has another column and no unique rule, so the kept statements no longer fit
    // the schema they were prepared for and must be prepared again. The insert names its column,
    // which keeps its text valid for two columns.
    ASSERT_EQ(SQLRC_OK, first.Exec("drop table t; create table t (n integer, m text)"));
    ASSERT_EQ(SQLRC_OK, first.ExecParams(insert, {sqlIntParam(7)}));
    rows.clear();
    ASSERT_EQ(SQLRC_OK, first.ExecParams(select, {sqlIntParam(0)}, &rows));
    // Only 7 may appear: the old rows went with the old table.
    EXPECT_EQ((Rows{{"7"}}), rows);
}

TEST_F(SqlAccess, InformationAndOptions) {
    Db db(path);
    char* driver = nullptr;
    char* engine = nullptr;
    char* version = nullptr;
    EXPECT_EQ(SQLRC_OK, sqlGetInfo(db.conn, &driver, &engine, &version));
    EXPECT_EQ("sqlite", TakeText(driver));
    EXPECT_EQ("sqlite", TakeText(engine));
    EXPECT_EQ(0u, TakeText(version).rfind("3.", 0));
    // A caller may pass null for whichever text it does not want.
    EXPECT_EQ(SQLRC_OK, sqlGetInfo(db.conn, nullptr, nullptr, nullptr));

    int value = 100;
    // The time-out can be set but not read back, and an unknown option number gives the same code
    // as an option that cannot be read.
    EXPECT_EQ(SQLRC_NOTSUPPORTED, sqlGetOption(db.conn, SQLOPT_BUSY_TIMEOUT, &value, sizeof value));
    EXPECT_EQ(SQLRC_NOTSUPPORTED, sqlSetOption(db.conn, 99, &value, sizeof value));
    EXPECT_EQ(SQLRC_OK, sqlSetOption(db.conn, SQLOPT_BUSY_TIMEOUT, &value, sizeof value));
}

}  // namespace
