// The "odbc" driver of the SQL access layer, over an ODBC 3 driver manager
// (unixODBC). No feature of the program opens it; it is built and tested with
// the layer.
//
// Where the driver departs from a plain reading of the call-level interface:
//  - Begin switches the connection to manual commit, so the statements up to
//    the commit or rollback form one transaction; commit and rollback end it
//    and switch auto-commit back on.
//  - ODBC has no portable source of the last inserted row id: the operation
//    answers SQLRC_NOTSUPPORTED instead of a number that means something else.
//  - A column's "not null" flag comes from the NULLABLE column of SQLColumns.
//  - An update or delete that matches no rows (SQL_NO_DATA) succeeds.
//  - An empty text arrives as an empty text, SQL NULL as a null value.
//  - A column default reported as the word NULL counts as no default.
//
// Invariants:
//  (1) Every handle allocated by an operation is freed before it returns,
//      except the connection's environment and connection handles, which live
//      until close.
//  (2) The row count of the last execute stays in the connection until the
//      next execute.
#include "sqlstore/access/sql_access.h"
#include "sqlstore/access/sql_driver_internal.h"

#include <sql.h>
#include <sqlext.h>

#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

using sqlaccess::SetText;

namespace {

// Size of one piece of column text, and of the buffers for column names and engine information.
// One byte of each goes to the terminating zero.
constexpr int kBufferSize = 1024;

// Open fills the handles and Close frees them. Execute writes rowCount and Changes reads it, so
// the count outlives the statement that produced it.
struct OdbcConnection : SqlConnection {
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    long rowCount = 0;
};

// The cast is unchecked: the connection must come from this driver's Open.
OdbcConnection* Conn(SqlConnection* conn) {
    return static_cast<OdbcConnection*>(conn);
}

// Success with info must count as success: SQLGetData answers it for each truncated piece, and
// ReadColumn then goes on reading. SQL_NO_DATA is not Ok, so callers to whom it is no failure test
// for it first.
bool Ok(SQLRETURN r) {
    return r == SQL_SUCCESS || r == SQL_SUCCESS_WITH_INFO;
}

// "(native error, SQLSTATE) message" of the handle's first diagnostic record.
void Diagnose(SQLSMALLINT type, SQLHANDLE handle, char** errText) {
    // A text already present is kept, so the first error reported wins. *errText is read here and
    // must therefore be initialised by the caller.
    if (errText == nullptr || *errText != nullptr) return;
    // An SQLSTATE has five characters, plus the terminating zero.
    SQLCHAR state[6] = {0};
    SQLINTEGER native = 0;
    std::vector<SQLCHAR> message(10000, 0);
    SQLSMALLINT length = 0;
    SQLRETURN r = SQLGetDiagRec(type, handle, 1, state, &native, message.data(),
                                static_cast<SQLSMALLINT>(message.size()), &length);
    // Without a diagnostic record the text stays unset and the caller has only the return code.
    if (!Ok(r)) return;
    std::string text = "(" + std::to_string(static_cast<long>(native)) + ", " +
                       reinterpret_cast<const char*>(state) + ") " +
                       reinterpret_cast<const char*>(message.data());
    SetText(errText, text);
}

// Owns one statement handle for the length of a scope, so every early return in the operations
// below frees it, and its open cursor with it.
class Statement {
public:
    explicit Statement(SQLHDBC dbc) {
        // A constructor cannot return the failure, so users check Valid() first and take the
        // diagnostic from the connection handle, there being no statement to ask.
        if (!Ok(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &m_stmt))) m_stmt = SQL_NULL_HSTMT;
    }
    ~Statement() {
        if (m_stmt != SQL_NULL_HSTMT) SQLFreeHandle(SQL_HANDLE_STMT, m_stmt);
    }
    // A copy would free the same handle a second time.
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool Valid() const { return m_stmt != SQL_NULL_HSTMT; }
    SQLHSTMT Get() const { return m_stmt; }

private:
    SQLHSTMT m_stmt = SQL_NULL_HSTMT;
};

// Reads one column of the current row as text, piece by piece. Returns false
// on a failed read; *isNull tells SQL NULL from an empty text.
bool ReadColumn(SQLHSTMT stmt, SQLUSMALLINT column, std::string* value, bool* isNull) {
    // Execute passes the same strings again for every row, so the previous row's text must go
    // first.
    value->clear();
    *isNull = false;
    char buffer[kBufferSize];
    for (;;) {
        SQLLEN indicator = 0;
        // Each call continues where the last one stopped, and the indicator gives the bytes that
        // were left before it. A text of 2500 bytes reports 2500, 1477 and 454, and arrives as
        // pieces of 1023, 1023 and 454.
        SQLRETURN r = SQLGetData(stmt, column, SQL_C_CHAR, buffer, sizeof buffer, &indicator);
        if (r == SQL_NO_DATA) return true;  // every piece has been read
        if (!Ok(r)) return false;
        if (indicator == SQL_NULL_DATA) {
            *isNull = true;
            return true;
        }
        // A piece holds at most 1023 bytes of text, so an indicator of exactly 1023 is a complete
        // last piece. SQL_NO_TOTAL means the driver cannot tell how much is left.
        if (indicator == SQL_NO_TOTAL || indicator > static_cast<SQLLEN>(sizeof buffer - 1)) {
            value->append(buffer, sizeof buffer - 1);  // truncated: more pieces follow
            continue;
        }
        // An empty text has indicator 0 and ends here with *isNull still false.
        value->append(buffer, static_cast<size_t>(indicator));
        return true;
    }
}

// A failed read and an SQL NULL look the same to the caller: the result is 0 and *isNull is true.
// Where 0 is also a meaningful value, the flag must be checked.
long ReadLong(SQLHSTMT stmt, SQLUSMALLINT column, bool* isNull) {
    SQLINTEGER number = 0;
    SQLLEN indicator = 0;
    SQLRETURN r = SQLGetData(stmt, column, SQL_C_SLONG, &number, sizeof number, &indicator);
    *isNull = !Ok(r) || indicator == SQL_NULL_DATA;
    return *isNull ? 0 : static_cast<long>(number);
}

// Of the four arguments, args[1] is the user, args[2] the password and args[3] the data source;
// args[0] is not read. *conn is written only on success, and every failure frees what was
// allocated up to that point.
int Open(int argc, const char* const* args, SqlConnection** conn, char** errText) {
    if (argc != 4) {
        SetText(errText, "Invalid number of arguments");
        return SQLRC_ARGS;
    }
    OdbcConnection* c = new (std::nothrow) OdbcConnection;
    if (c == nullptr) return SQLRC_NOMEM;
    c->driver = &g_odbcDriver;
    // No handle exists yet that could give a diagnostic, so this failure returns the code alone.
    if (!Ok(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &c->env))) {
        delete c;
        return SQLRC_CANTOPEN;
    }
    // The ODBC version must be set before a connection handle can be allocated, and the || keeps
    // that order. Both failures are recorded on the environment handle.
    if (!Ok(SQLSetEnvAttr(c->env, SQL_ATTR_ODBC_VERSION,
                          reinterpret_cast<SQLPOINTER>(static_cast<SQLLEN>(SQL_OV_ODBC3)), 0)) ||
        !Ok(SQLAllocHandle(SQL_HANDLE_DBC, c->env, &c->dbc))) {
        Diagnose(SQL_HANDLE_ENV, c->env, errText);
        SQLFreeHandle(SQL_HANDLE_ENV, c->env);
        delete c;
        return SQLRC_CANTOPEN;
    }
    // The login timeout of 5 seconds has to be set before connecting. Its result is ignored, so a
    // driver that lacks the attribute can still connect.
    SQLSetConnectAttr(c->dbc, SQL_ATTR_LOGIN_TIMEOUT,
                      reinterpret_cast<SQLPOINTER>(static_cast<SQLLEN>(5)), 0);
    SQLRETURN r = SQLConnect(c->dbc, (SQLCHAR*)args[3], SQL_NTS, (SQLCHAR*)args[1], SQL_NTS,
                             (SQLCHAR*)args[2], SQL_NTS);
    if (!Ok(r)) {
        // The diagnostic belongs to the handle, so it is read before the handle is freed. The
        // connection handle goes before the environment it was allocated from.
        Diagnose(SQL_HANDLE_DBC, c->dbc, errText);
        SQLFreeHandle(SQL_HANDLE_DBC, c->dbc);
        SQLFreeHandle(SQL_HANDLE_ENV, c->env);
        delete c;
        return SQLRC_CANTOPEN;
    }
    *conn = c;
    return SQLRC_OK;
}

// Disconnect, connection handle, environment handle: ODBC requires this order. The results are not
// looked at, and conn is gone afterwards.
int Close(SqlConnection* conn) {
    OdbcConnection* c = Conn(conn);
    SQLDisconnect(c->dbc);
    SQLFreeHandle(SQL_HANDLE_DBC, c->dbc);
    SQLFreeHandle(SQL_HANDLE_ENV, c->env);
    delete c;
    return SQLRC_OK;
}

// Runs one statement. With values it is prepared, bound and executed; without, it is executed
// directly. Result rows go to the callback one at a time, and the row count is taken last, for
// Changes.
int Execute(SqlConnection* conn, const char* sql, const SqlParam* params, int count,
            SqlRowCallback callback, void* user, char** errText) {
    OdbcConnection* c = Conn(conn);
    // Cleared first, so that after a failed or aborted statement Changes answers 0 and not the
    // count of an earlier one.
    c->rowCount = 0;
    Statement st(c->dbc);
    if (!st.Valid()) {
        Diagnose(SQL_HANDLE_DBC, c->dbc, errText);
        return SQLRC_ERROR;
    }
    SQLHSTMT stmt = st.Get();
    SQLRETURN r;
    // Bound values and their length indicators must stay put until SQLExecute.
    std::vector<SQLLEN> indicators;
    std::vector<long long> numbers;
    if (count > 0) {
        r = SQLPrepare(stmt, (SQLCHAR*)sql, SQL_NTS);
        if (!Ok(r)) {
            Diagnose(SQL_HANDLE_STMT, stmt, errText);
            return SQLRC_ERROR;
        }
        SQLSMALLINT wanted = 0;
        // The count is compared only if the driver can tell it; otherwise a mismatch is left for
        // the bind or execute to report.
        if (Ok(SQLNumParams(stmt, &wanted)) && wanted != count) {
            SetText(errText, "the number of values does not match the statement's placeholders");
            return SQLRC_ERROR;
        }
        try {
            // Both vectors get their full size before the first bind, because the driver keeps the
            // addresses of their elements and later growth would move them.
            indicators.assign(count, 0);
            numbers.assign(count, 0);
        } catch (const std::bad_alloc&) {
            return SQLRC_NOMEM;
        }
        for (int i = 0; i < count; ++i) {
            const SqlParam& p = params[i];
            // ODBC numbers placeholders from 1, so params[0] binds to index 1.
            SQLUSMALLINT index = static_cast<SQLUSMALLINT>(i + 1);
            if (p.kind == SQLPARAM_INT) {
                // The copy gives the driver a 64-bit integer at a stable address, matching
                // SQL_C_SBIGINT. Its indicator stays 0, meaning not NULL.
                numbers[i] = p.number;
                r = SQLBindParameter(stmt, index, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 0, 0,
                                     &numbers[i], 0, &indicators[i]);
            } else if (p.kind == SQLPARAM_TEXT && p.text != nullptr) {
                // A negative textLength marks a zero-terminated text; otherwise the given length
                // counts. The text is not copied, so the caller's buffer must stay valid until
                // SQLExecute.
                SQLLEN length =
                    p.textLength >= 0 ? p.textLength : static_cast<SQLLEN>(std::strlen(p.text));
                indicators[i] = length;
                // An empty text is declared with column size 1, while its indicator of 0 keeps the
                // value itself empty and distinct from NULL.
                r = SQLBindParameter(stmt, index, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR,
                                     length > 0 ? length : 1, 0, (SQLPOINTER)p.text, length,
                                     &indicators[i]);
            } else {
                // A text parameter with a null pointer also lands here and is sent as SQL NULL.
                indicators[i] = SQL_NULL_DATA;
                r = SQLBindParameter(stmt, index, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 1, 0,
                                     nullptr, 0, &indicators[i]);
            }
            if (!Ok(r)) {
                Diagnose(SQL_HANDLE_STMT, stmt, errText);
                return SQLRC_ERROR;
            }
        }
        r = SQLExecute(stmt);
    } else {
        r = SQLExecDirect(stmt, (SQLCHAR*)sql, SQL_NTS);
    }
    // Must come before the Ok test, which would take SQL_NO_DATA for an error. rowCount keeps the
    // 0 set at the start.
    if (r == SQL_NO_DATA) return SQLRC_OK;  // an update or delete that matched no rows
    if (!Ok(r)) {
        Diagnose(SQL_HANDLE_STMT, stmt, errText);
        return SQLRC_ERROR;
    }
    SQLSMALLINT columns = 0;
    if (!Ok(SQLNumResultCols(stmt, &columns))) {
        Diagnose(SQL_HANDLE_STMT, stmt, errText);
        return SQLRC_ERROR;
    }
    // A statement without a result set has 0 columns and skips to the row count. Without a
    // callback the rows are not fetched at all.
    if (callback != nullptr && columns > 0) {
        // The strings hold the text and the pointer arrays are the callback's view of it. The
        // vectors are never resized after this, so the name pointers hold for all rows.
        std::vector<std::string> names(columns), values(columns);
        std::vector<char*> namePtrs(columns, nullptr), valuePtrs(columns, nullptr);
        for (SQLSMALLINT i = 0; i < columns; ++i) {
            SQLCHAR name[kBufferSize];
            SQLSMALLINT length = 0, type = 0, digits = 0, nullable = 0;
            SQLULEN size = 0;
            // If a column cannot be described its name pointer stays null, and the callback
            // receives it that way.
            if (Ok(SQLDescribeCol(stmt, static_cast<SQLUSMALLINT>(i + 1), name, sizeof name,
                                  &length, &type, &size, &digits, &nullable))) {
                names[i] = reinterpret_cast<const char*>(name);
                namePtrs[i] = &names[i][0];
            }
        }
        for (;;) {
            r = SQLFetch(stmt);
            if (r == SQL_NO_DATA) break;
            if (!Ok(r)) {
                Diagnose(SQL_HANDLE_STMT, stmt, errText);
                return SQLRC_ERROR;
            }
            // Columns are read in ascending order, since many ODBC drivers allow SQLGetData only
            // from left to right.
            for (SQLSMALLINT i = 0; i < columns; ++i) {
                bool isNull = false;
                if (!ReadColumn(stmt, static_cast<SQLUSMALLINT>(i + 1), &values[i], &isNull)) {
                    Diagnose(SQL_HANDLE_STMT, stmt, errText);
                    return SQLRC_ERROR;
                }
                // Taken anew for each row, because reading may have moved the string's storage.
                // The callback's pointers are therefore good only during that call. SQL NULL
                // becomes a null pointer, an empty text a pointer to its terminating zero.
                valuePtrs[i] = isNull ? nullptr : &values[i][0];
            }
            // A callback stops the query by returning 0; any other value asks for the next row.
            if (callback(columns, valuePtrs.data(), namePtrs.data(), user) == 0) {
                SetText(errText, "query aborted");
                return SQLRC_ABORT;
            }
        }
    }
    SQLLEN rows = 0;
    // For a query the meaning of this number depends on the driver, which may answer -1. If the
    // call fails, the count stays 0.
    if (Ok(SQLRowCount(stmt, &rows))) c->rowCount = static_cast<long>(rows);
    return SQLRC_OK;
}

int LastInsertId(SqlConnection*, long* rowId) {
    *rowId = 0;
    return SQLRC_NOTSUPPORTED;
}

// Answers from the connection's stored count and does not ask the database.
int Changes(SqlConnection* conn, long* changes) {
    *changes = Conn(conn)->rowCount;
    return SQLRC_OK;
}

// *list is set only on success; a list that is abandoned half filled is freed here.
int ListTables(SqlConnection* conn, SqlTableList** list, char** errText) {
    OdbcConnection* c = Conn(conn);
    Statement st(c->dbc);
    if (!st.Valid()) {
        Diagnose(SQL_HANDLE_DBC, c->dbc, errText);
        return SQLRC_ERROR;
    }
    // Null for all names and types means no filter, so the result holds whatever kinds of table
    // the driver reports, views included.
    if (!Ok(SQLTables(st.Get(), nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0))) {
        Diagnose(SQL_HANDLE_STMT, st.Get(), errText);
        return SQLRC_ERROR;
    }
    SqlTableList* tables = sqlaccess::NewTableList();
    if (tables == nullptr) {
        SetText(errText, "out of memory");
        return SQLRC_NOMEM;
    }
    while (Ok(SQLFetch(st.Get()))) {
        std::string name;
        bool isNull = false;
        // Column 3 of the SQLTables result is the table name. A row whose name is NULL or cannot
        // be read is passed over.
        if (!ReadColumn(st.Get(), 3, &name, &isNull) || isNull) continue;
        if (!sqlaccess::AppendTable(tables, name.c_str())) {
            sqlFreeTableList(tables);
            SetText(errText, "out of memory");
            return SQLRC_NOMEM;
        }
    }
    *list = tables;
    return SQLRC_OK;
}

// Turns each row of the SQLColumns result into a list entry of name, type text, default and "not
// null" flag. *list is set only on success.
int ListColumns(SqlConnection* conn, const char* table, SqlColumnList** list, char** errText) {
    OdbcConnection* c = Conn(conn);
    Statement st(c->dbc);
    if (!st.Valid()) {
        Diagnose(SQL_HANDLE_DBC, c->dbc, errText);
        return SQLRC_ERROR;
    }
    // A null table goes in as an empty name, because a null pointer would tell SQLColumns not to
    // restrict the table at all.
    if (!Ok(SQLColumns(st.Get(), nullptr, 0, nullptr, 0, (SQLCHAR*)(table != nullptr ? table : ""),
                       SQL_NTS, nullptr, 0))) {
        Diagnose(SQL_HANDLE_STMT, st.Get(), errText);
        return SQLRC_ERROR;
    }
    SqlColumnList* columns = sqlaccess::NewColumnList();
    if (columns == nullptr) {
        SetText(errText, "out of memory");
        return SQLRC_NOMEM;
    }
    SQLHSTMT stmt = st.Get();
    while (Ok(SQLFetch(stmt))) {
        std::string name, typeName, def;
        bool nameNull = false, typeNull = false, defNull = false, n1, n2, n3, n4;
        // The numbers are fixed positions in the SQLColumns result: 4 name, 5 type code, 6 type
        // name, 7 size, 9 decimal digits, 11 nullable, 13 default. They are read in ascending
        // order, as in Execute.
        bool haveName = ReadColumn(stmt, 4, &name, &nameNull) && !nameNull;
        long dataType = ReadLong(stmt, 5, &n1);
        ReadColumn(stmt, 6, &typeName, &typeNull);
        long size = ReadLong(stmt, 7, &n2);
        long digits = ReadLong(stmt, 9, &n3);
        long nullable = ReadLong(stmt, 11, &n4);
        // The unquoted word NULL is ODBC's way of saying "the default is NULL",
        // which is what a column without default has.
        bool haveDefault = ReadColumn(stmt, 13, &def, &defNull) && !defNull && def != "NULL";
        char text[2 * kBufferSize];
        // Rebuilds the type as a declaration would write it: varchar with size 40 gives
        // "varchar(40)", decimal with size 10 and 2 digits "decimal(10,2)", a timestamp with 6
        // digits "timestamp(6)". Other types, and a type code that could not be read (0), keep the
        // bare name.
        switch (dataType) {
            case SQL_CHAR:
            case SQL_VARCHAR:
            case SQL_BINARY:
            case SQL_VARBINARY:
                std::snprintf(text, sizeof text, "%s(%ld)", typeName.c_str(), size);
                break;
            case SQL_NUMERIC:
            case SQL_DECIMAL:
                std::snprintf(text, sizeof text, "%s(%ld,%ld)", typeName.c_str(), size, digits);
                break;
            case SQL_TYPE_TIME:
            case SQL_TYPE_TIMESTAMP:
                std::snprintf(text, sizeof text, "%s(%ld)", typeName.c_str(), digits);
                break;
            default:
                std::snprintf(text, sizeof text, "%s", typeName.c_str());
                break;
        }
        // A column without a readable name still gets an entry, under an empty name.
        char* nameCopy = sqlaccess::CopyText(haveName ? name.c_str() : "");
        char* typeCopy = sqlaccess::CopyText(text);
        char* defCopy = haveDefault ? sqlaccess::CopyText(def.c_str()) : nullptr;
        // A null defCopy is a failure only when there was a default to copy.
        bool copied = nameCopy != nullptr && typeCopy != nullptr && (!haveDefault || defCopy);
        // SQL_NO_NULLS is 0, the same number ReadLong gives for an unreadable value, so n4 must be
        // checked too. Only a definite "no nulls" sets the flag; unknown counts as nullable.
        if (!copied || !sqlaccess::AppendColumn(columns, nameCopy, typeCopy, defCopy,
                                                !n4 && nullable == SQL_NO_NULLS ? 1 : 0)) {
            // The copies are freed here only if AppendColumn was not called; once they have been
            // passed to it, they are no longer this function's to free.
            if (!copied) {
                sqlFreeText(nameCopy);
                sqlFreeText(typeCopy);
                sqlFreeText(defCopy);
            }
            sqlFreeColumnList(columns);
            SetText(errText, "out of memory");
            return SQLRC_NOMEM;
        }
    }
    *list = columns;
    return SQLRC_OK;
}

// Shared by Begin, which switches auto-commit off, and EndTransaction, which switches it back on.
int SetAutoCommit(OdbcConnection* c, bool on, char** errText) {
    SQLRETURN r = SQLSetConnectAttr(c->dbc, SQL_ATTR_AUTOCOMMIT,
                                    reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(
                                        on ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF)),
                                    SQL_IS_UINTEGER);
    if (Ok(r)) return SQLRC_OK;
    Diagnose(SQL_HANDLE_DBC, c->dbc, errText);
    return SQLRC_OTHER;
}

// Sends no statement of its own: with auto-commit off, the next statement starts the transaction.
int Begin(SqlConnection* conn, char** errText) {
    return SetAutoCommit(Conn(conn), false, errText);
}

// The transaction must end before auto-commit returns, since switching it on commits whatever is
// still open, even work meant to be rolled back. If ending fails, auto-commit stays off and the
// transaction is not committed by the switch.
int EndTransaction(SqlConnection* conn, SQLSMALLINT how, char** errText) {
    OdbcConnection* c = Conn(conn);
    if (!Ok(SQLEndTran(SQL_HANDLE_DBC, c->dbc, how))) {
        Diagnose(SQL_HANDLE_DBC, c->dbc, errText);
        return SQLRC_OTHER;
    }
    return SetAutoCommit(c, true, errText);
}

int Commit(SqlConnection* conn, char** errText) {
    return EndTransaction(conn, SQL_COMMIT, errText);
}

int Rollback(SqlConnection* conn, char** errText) {
    return EndTransaction(conn, SQL_ROLLBACK, errText);
}

// Null engine pointers are skipped. An engine text the driver cannot supply is left as it was, and
// the result is still SQLRC_OK.
int Info(SqlConnection* conn, char** driverName, char** engineName, char** engineVersion) {
    OdbcConnection* c = Conn(conn);
    SetText(driverName, "odbc");
    SQLCHAR buffer[kBufferSize];
    SQLSMALLINT length = 0;
    if (engineName != nullptr &&
        Ok(SQLGetInfo(c->dbc, SQL_DBMS_NAME, buffer, sizeof buffer, &length)))
        SetText(engineName, reinterpret_cast<const char*>(buffer));
    if (engineVersion != nullptr &&
        Ok(SQLGetInfo(c->dbc, SQL_DBMS_VER, buffer, sizeof buffer, &length)))
        SetText(engineVersion, reinterpret_cast<const char*>(buffer));
    return SQLRC_OK;
}

// No option is known to this driver, so neither function touches its arguments.
int GetOption(SqlConnection*, int, void*, int) {
    return SQLRC_NOTSUPPORTED;
}
int SetOption(SqlConnection*, int, const void*, int) {
    return SQLRC_NOTSUPPORTED;
}

}  // namespace

// The entries are matched by position, so their order must follow the members of SqlDriver. Open
// stores this table's address in each connection.
const SqlDriver g_odbcDriver = {
    "odbc",      Open,  Close,  Execute,  LastInsertId, Changes,   ListTables,
    ListColumns, Begin, Commit, Rollback, Info,         GetOption, SetOption,
};
