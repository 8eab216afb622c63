// SqlDatabase: the SQL catalog's one connection through the access layer, with
// bound values, row collection and nested transactions.
//
// Every statement of the SQL catalog runs through Exec with its values bound
// to "?" placeholders; the SQL text itself is built only from the program's
// fixed table and column names and numbers.
//
// Nested transactions. Callers bracket each change of several statements with
// BeginNested and CommitNested, or RollbackNested on failure; an operation that
// runs inside another one's transaction nests:
//
//     depth 0 --BeginNested: BEGIN IMMEDIATE--> depth 1
//     depth d --BeginNested: SAVEPOINT nest<d>--> depth d+1          (d >= 1)
//     depth d+1 --CommitNested: RELEASE nest<d>--> depth d            (d >= 1)
//     depth d+1 --RollbackNested: ROLLBACK TO nest<d>, RELEASE--> depth d
//     depth 1 --CommitNested: COMMIT--> depth 0
//     depth 1 --RollbackNested: ROLLBACK--> depth 0
//
// So an inner rollback really undoes the inner part, and the outermost commit
// stores the rest. At depth 0 CommitNested and RollbackNested do nothing.
//
// Thread: GUI thread; one statement at a time.
//
// Invariants:
//  (1) The depth is the number of open levels: 0 exactly when no transaction
//      of ours is open on the connection.
//  (2) A commit that fails at depth 1 is followed by a rollback, so that a
//      change reported as failed is never stored later, and no stale
//      transaction outlives depth 0.
//  (3) Message() is the engine's text of the last failing call made through
//      this object (empty after a success).
#ifndef SQLSTORE_SQL_DATABASE_H
#define SQLSTORE_SQL_DATABASE_H

#include "sqlstore/access/sql_access.h"

#include <wx/string.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <unordered_map>
#include <vector>

// One value for a placeholder; texts travel as UTF-8.
class SqlValue {
public:
    SqlValue(const wxString& text) : m_kind(SQLPARAM_TEXT), m_text(text.utf8_string()) {}
    SqlValue(const char* text) : m_kind(SQLPARAM_TEXT), m_text(text) {}
    SqlValue(const std::string& text) : m_kind(SQLPARAM_TEXT), m_text(text) {}
    SqlValue(std::string&& text) : m_kind(SQLPARAM_TEXT), m_text(std::move(text)) {}
    SqlValue(int number) : m_kind(SQLPARAM_INT), m_number(number) {}
    SqlValue(long number) : m_kind(SQLPARAM_INT), m_number(number) {}
    SqlValue(long long number) : m_kind(SQLPARAM_INT), m_number(number) {}
    static SqlValue Null() { return SqlValue(); }

    SqlParam Param() const;
    bool IsNull() const { return m_kind == SQLPARAM_NULL; }
    bool IsText() const { return m_kind == SQLPARAM_TEXT; }
    const std::string& Text() const { return m_text; }
    long long Number() const { return m_number; }

private:
    SqlValue() : m_kind(SQLPARAM_NULL) {}
    int m_kind;
    std::string m_text;
    long long m_number = 0;
};

// One result row: column name to text. SQL NULL and a column the row lacks
// both read as the empty text.
class SqlRowMap {
public:
    void Set(const char* name, const char* value);
    wxString Get(const char* name) const;
    std::string GetUtf8(const char* name) const;
    // Decimal value of the leading digits (white space and one sign allowed
    // before them); 0 when there are none.
    long GetLong(const char* name) const;

private:
    std::unordered_map<std::string, std::string> m_values;
};

// The rows of one statement in the order the database returned them.
typedef std::vector<SqlRowMap> SqlRowList;

// The row callback that appends each row to the SqlRowList given as user data.
int CollectSqlRow(int columns, char** values, char** names, void* user);

// Decimal value of the leading digits of a text, as SqlRowMap::GetLong.
long SqlLeadingNumber(const char* text);

class SqlDatabase {
public:
    SqlDatabase() = default;
    ~SqlDatabase();
    SqlDatabase(const SqlDatabase&) = delete;
    SqlDatabase& operator=(const SqlDatabase&) = delete;

    // Opens the file through the "sqlite" driver with an open mode (SQLMODE_*).
    // Returns the layer's code; on failure Message() says why.
    int Open(const wxString& path, int mode);
    // Closes the connection (an open transaction is rolled back); depth 0.
    void Close();
    bool IsOpen() const { return m_conn != nullptr; }
    SqlConnection* Connection() const { return m_conn; }

    // Runs one statement with values bound in order; rows, when given, are
    // appended to it. Returns the layer's code.
    int Exec(const char* sql, std::initializer_list<SqlValue> values = {},
             SqlRowList* rows = nullptr);
    int Exec(const char* sql, const std::vector<SqlValue>& values, SqlRowList* rows = nullptr);
    // As Exec with a row callback of the caller's.
    int ExecCallback(const char* sql, const std::vector<SqlValue>& values, SqlRowCallback callback,
                     void* user);

    long LastInsertId();
    long Changes();

    int BeginNested();
    int CommitNested();
    int RollbackNested();
    int Depth() const { return m_depth; }
    // How many times a level was rolled back (a failed final commit too): what
    // was read inside an undone level may no longer hold once this changed.
    long RollbackCount() const { return m_rollbacks; }

    // BeginNested, then body; CommitNested when body answers SQLRC_OK, else
    // RollbackNested. Returns the first failing code (begin, body or commit),
    // with Message() still telling that failure.
    int RunNested(const std::function<int()>& body);

    // The engine's message of the last failure; empty after a success.
    const wxString& Message() const { return m_message; }

private:
    int Finish(int rc, char* errText);

    SqlConnection* m_conn = nullptr;
    int m_depth = 0;
    long m_rollbacks = 0;
    wxString m_message;
};

#endif  // SQLSTORE_SQL_DATABASE_H
