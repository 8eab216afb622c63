// SqlDatabase: bound statements, row maps and savepoint nesting.
#include "sqlstore/sql_database.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>

// The text case hands over a pointer into m_text, so the SqlValue must stay alive and unchanged
// while its SqlParam is in use. ExecCallback meets this by holding the values by reference until
// sqlExecParams has returned.
SqlParam SqlValue::Param() const {
    switch (m_kind) {
        case SQLPARAM_TEXT:
            return sqlTextParam(m_text.c_str(), static_cast<int>(m_text.size()));
        case SQLPARAM_INT:
            return sqlIntParam(m_number);
        default:
            return sqlNullParam();
    }
}

void SqlRowMap::Set(const char* name, const char* value) {
    // A null value is stored as the empty text, and when two columns share a name, the later one
    // replaces the earlier.
    m_values[name != nullptr ? name : ""] = value != nullptr ? value : "";
}

std::string SqlRowMap::GetUtf8(const char* name) const {
    auto it = m_values.find(name);
    return it != m_values.end() ? it->second : std::string();
}

wxString SqlRowMap::Get(const char* name) const {
    return wxString::FromUTF8(GetUtf8(name));
}

long SqlRowMap::GetLong(const char* name) const {
    return SqlLeadingNumber(GetUtf8(name).c_str());
}

long SqlLeadingNumber(const char* text) {
    if (text == nullptr) return 0;
    // An engine's integer text ("-?[0-9]+") read without strtol's locale and
    // blank handling: whole-catalog scans read millions of them. Anything else
    // (blanks, a plus sign, an overflow) goes to strtol, which saturates.
    const char* digits = text[0] == '-' ? text + 1 : text;
    // Only the shape of the text is tested here; parsing starts again at text so that the minus
    // sign counts. For "-12ab", digits points at the 1 and from_chars stops at the a, giving -12.
    // A lone "-" fails the test, and strtol then consumes nothing, giving 0.
    if (*digits >= '0' && *digits <= '9') {
        long value = 0;
        const std::from_chars_result read =
            std::from_chars(text, text + std::strlen(text), value, 10);
        if (read.ec == std::errc()) return value;
    }
    errno = 0;
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    if (end == text) return 0;
    return value;
}

int CollectSqlRow(int columns, char** values, char** names, void* user) {
    SqlRowList* rows = static_cast<SqlRowList*>(user);
    // The row is appended empty and filled in place through back(), so user must point to a real
    // list. Both Exec overloads pass this callback only when rows is not null.
    rows->emplace_back();
    for (int i = 0; i < columns; ++i) rows->back().Set(names[i], values[i]);
    return 1;
}

SqlDatabase::~SqlDatabase() {
    Close();
}

// Takes over errText and frees it on either outcome, so callers must not touch it afterwards.
// Since a success clears the message, code that cleans up after a failure has to save m_message
// first.
int SqlDatabase::Finish(int rc, char* errText) {
    if (rc == SQLRC_OK)
        m_message.clear();
    else
        m_message = wxString::FromUTF8(errText != nullptr ? errText : "");
    sqlFreeText(errText);
    return rc;
}

int SqlDatabase::Open(const wxString& path, int mode) {
    // Closing first means that a failed open leaves the object closed, not on its previous file.
    Close();
    std::string file = path.utf8_string();
    std::string modeText = std::to_string(mode);
    const char* args[] = {"sqlite", file.c_str(), modeText.c_str()};
    char* err = nullptr;
    int rc = sqlOpen(3, args, &m_conn, &err);
    if (rc != SQLRC_OK) m_conn = nullptr;
    return Finish(rc, err);
}

void SqlDatabase::Close() {
    if (m_conn != nullptr) sqlClose(m_conn);
    m_conn = nullptr;
    m_depth = 0;
}

int SqlDatabase::Exec(const char* sql, std::initializer_list<SqlValue> values, SqlRowList* rows) {
    return ExecCallback(sql, std::vector<SqlValue>(values), rows ? CollectSqlRow : nullptr, rows);
}

int SqlDatabase::Exec(const char* sql, const std::vector<SqlValue>& values, SqlRowList* rows) {
    return ExecCallback(sql, values, rows ? CollectSqlRow : nullptr, rows);
}

int SqlDatabase::ExecCallback(const char* sql, const std::vector<SqlValue>& values,
                              SqlRowCallback callback, void* user) {
    if (m_conn == nullptr) {
        m_message = "no database is open";
        return SQLRC_ERROR;
    }
    std::vector<SqlParam> params;
    params.reserve(values.size());
    for (const SqlValue& v : values) params.push_back(v.Param());
    char* err = nullptr;
    int rc = sqlExecParams(m_conn, sql, params.data(), static_cast<int>(params.size()), callback,
                           user, &err);
    return Finish(rc, err);
}

// A result of 0 also stands for a closed connection or a failed call, and m_message is left as it
// was.
long SqlDatabase::LastInsertId() {
    long id = 0;
    if (m_conn == nullptr || sqlLastInsertId(m_conn, &id) != SQLRC_OK) return 0;
    return id;
}

long SqlDatabase::Changes() {
    long n = 0;
    if (m_conn == nullptr || sqlChanges(m_conn, &n) != SQLRC_OK) return 0;
    return n;
}

int SqlDatabase::BeginNested() {
    if (m_conn == nullptr) return Exec("begin");  // reports "no database is open"
    int rc;
    if (m_depth == 0) {
        char* err = nullptr;
        rc = sqlBegin(m_conn, &err);
        rc = Finish(rc, err);
    } else {
        // The name comes from the depth before the increment: at depth 1 this opens nest1 and the
        // depth becomes 2.
        std::string sql = "savepoint nest" + std::to_string(m_depth);
        rc = Exec(sql.c_str());
    }
    // A failed begin leaves the depth alone, so it must not be paired with a commit or rollback,
    // which would end the enclosing level instead.
    if (rc == SQLRC_OK) ++m_depth;
    return rc;
}

int SqlDatabase::CommitNested() {
    if (m_depth == 0) return SQLRC_OK;
    if (m_depth > 1) {
        // Lowering the depth first gives back the number BeginNested used: from depth 2 this
        // releases nest1.
        --m_depth;
        std::string sql = "release nest" + std::to_string(m_depth);
        return Exec(sql.c_str());
    }
    m_depth = 0;
    char* err = nullptr;
    int rc = sqlCommit(m_conn, &err);
    rc = Finish(rc, err);
    if (rc != SQLRC_OK) {
        wxString message = m_message;
        ++m_rollbacks;
        sqlRollback(m_conn, nullptr);  // leaves no stale transaction behind
        m_message = message;
    }
    return rc;
}

int SqlDatabase::RollbackNested() {
    if (m_depth == 0) return SQLRC_OK;
    ++m_rollbacks;
    if (m_depth > 1) {
        --m_depth;
        std::string name = "nest" + std::to_string(m_depth);
        // In SQLite, ROLLBACK TO undoes the changes but keeps the savepoint open, so the release
        // must follow to really end the level.
        int rc = Exec(("rollback to " + name).c_str());
        wxString message = m_message;
        int released = Exec(("release " + name).c_str());
        if (rc == SQLRC_OK) return released;
        m_message = message;
        return rc;
    }
    m_depth = 0;
    char* err = nullptr;
    int rc = sqlRollback(m_conn, &err);
    return Finish(rc, err);
}

int SqlDatabase::RunNested(const std::function<int()>& body) {
    int rc = BeginNested();
    if (rc != SQLRC_OK) return rc;
    rc = body();
    if (rc == SQLRC_OK) return CommitNested();
    // A rollback that succeeds would clear the message, so the text left by body is kept across it
    // and returned along with body's own code.
    wxString message = m_message;
    RollbackNested();
    m_message = message;
    return rc;
}
