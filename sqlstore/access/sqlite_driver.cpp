// The "sqlite" driver of the SQL access layer, over SQLite 3.
//
// Statements run through sqlite3_prepare_v2/sqlite3_step rather than
// sqlite3_exec so that values can be bound to placeholders and so that every
// engine code passes through one mapping (MapCode) into the layer's codes.
//
// Invariants:
//  (1) A connection holds a database handle whose file passed a first read of
//      its schema: a file that is not an SQLite 3 database fails at open, not
//      at the first statement.
//  (2) A statement with placeholders runs only when they take exactly the
//      values given, and text that carries values holds one statement.
//  (3) The running statement's callback and user data live in the connection
//      until the next execute replaces them.
//  (4) A statement kept prepared for its text (see Kept) is reset and its
//      values cleared after every run, so it holds no lock and no value
//      between runs; the kept statements are finalized before the handle
//      is closed.
#include "sqlstore/access/sql_access.h"
#include "sqlstore/access/sql_driver_internal.h"

#include <sqlite3.h>

#include <cctype>
#include <cstdlib>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

using sqlaccess::SetText;

namespace {

// The catalog runs the same few statements for every entry, and preparing one
// costs about as much as running it: a text that holds one statement keeps
// its prepared statement, up to this many texts per connection.
constexpr size_t kKeptStatements = 64;

struct SqliteConnection : SqlConnection {
    sqlite3* db = nullptr;
    void* user = nullptr;
    SqlRowCallback callback = nullptr;
    std::unordered_map<std::string, sqlite3_stmt*> kept;
    // True while a statement runs: a row callback that ran another statement
    // on the connection (which the layer does not allow) gets a fresh one.
    bool running = false;
};

SqliteConnection* Conn(SqlConnection* conn) {
    return static_cast<SqliteConnection*>(conn);
}

// Engine result codes to layer codes. Codes the layer has a meaning for map
// to it; codes that SQLite 3 added map to the nearest one: a file that is not
// a database cannot be opened, a parameter index out of range is an SQL error.
int MapCode(int rc) {
    switch (rc & 0xff) {
        case SQLITE_OK:
            return SQLRC_OK;
        case SQLITE_ERROR:
            return SQLRC_ERROR;
        case SQLITE_PERM:
            return SQLRC_PERM;
        case SQLITE_ABORT:
            return SQLRC_ABORT;
        case SQLITE_LOCKED:
            return SQLRC_LOCKED;
        case SQLITE_NOMEM:
            return SQLRC_NOMEM;
        case SQLITE_READONLY:
            return SQLRC_READONLY;
        case SQLITE_IOERR:
            return SQLRC_IOERR;
        case SQLITE_FULL:
            return SQLRC_FULL;
        case SQLITE_CANTOPEN:
            return SQLRC_CANTOPEN;
        case SQLITE_CONSTRAINT:
            return SQLRC_CONSTRAINT;
        case SQLITE_MISMATCH:
            return SQLRC_MISMATCH;
        case SQLITE_NOTADB:
            return SQLRC_CANTOPEN;
        case SQLITE_RANGE:
            return SQLRC_ERROR;
        case SQLITE_AUTH:
            return SQLRC_PERM;
        default:
            return SQLRC_OTHER;  // SQLITE_BUSY among them
    }
}

bool IsBlank(const char* text) {
    for (; *text != 0; ++text) {
        if (!std::isspace(static_cast<unsigned char>(*text)) && *text != ';') return false;
    }
    return true;
}

int Fail(sqlite3* db, int rc, char** errText) {
    SetText(errText, sqlite3_errmsg(db));
    return MapCode(rc);
}

int BindAll(sqlite3_stmt* st, const SqlParam* params, int count) {
    for (int i = 0; i < count; ++i) {
        const SqlParam& p = params[i];
        int rc;
        if (p.kind == SQLPARAM_TEXT && p.text != nullptr)
            rc = sqlite3_bind_text(st, i + 1, p.text, p.textLength, SQLITE_STATIC);
        else if (p.kind == SQLPARAM_INT)
            rc = sqlite3_bind_int64(st, i + 1, p.number);
        else
            rc = sqlite3_bind_null(st, i + 1);
        if (rc != SQLITE_OK) return rc;
    }
    return SQLITE_OK;
}

// Steps one prepared statement to its end, handing rows to the callback. The
// column count and names hold for the whole run (a statement is prepared again,
// if at all, only at its first step), so they are read once, at the first row;
// a value's type is asked only when its text is null. Every engine call here
// takes the connection's lock: on a scan of a million rows, calls per row count.
int RunStatement(SqliteConnection* c, sqlite3_stmt* st, char** errText) {
    std::vector<char*> values;
    std::vector<char*> names;
    bool first = true;
    for (;;) {
        int rc = sqlite3_step(st);
        if (rc == SQLITE_DONE) return SQLRC_OK;
        if (rc != SQLITE_ROW) return Fail(c->db, rc, errText);
        if (c->callback == nullptr) {
            SetText(errText, "query aborted");
            return SQLRC_ABORT;
        }
        if (first) {
            const int n = sqlite3_column_count(st);
            try {
                values.assign(n, nullptr);
                names.assign(n, nullptr);
            } catch (const std::bad_alloc&) {
                SetText(errText, "out of memory");
                return SQLRC_NOMEM;
            }
            for (int i = 0; i < n; ++i) names[i] = const_cast<char*>(sqlite3_column_name(st, i));
            first = false;
        }
        const int n = static_cast<int>(values.size());
        for (int i = 0; i < n; ++i) {
            const unsigned char* text = sqlite3_column_text(st, i);
            // A null text is SQL NULL, or the conversion itself ran out of memory.
            if (text == nullptr && sqlite3_column_type(st, i) != SQLITE_NULL) {
                SetText(errText, "out of memory");
                return SQLRC_NOMEM;
            }
            values[i] = const_cast<char*>(reinterpret_cast<const char*>(text));
        }
        if (c->callback(n, values.data(), names.data(), c->user) == 0) {
            SetText(errText, "query aborted");
            return SQLRC_ABORT;
        }
    }
}

void FinalizeKept(SqliteConnection* c) {
    for (auto& entry : c->kept) sqlite3_finalize(entry.second);
    c->kept.clear();
}

// Runs one prepared statement with its values; `keep` leaves it prepared (reset,
// values cleared) for the next run, else it is finalized.
int RunPrepared(SqliteConnection* c, sqlite3_stmt* st, const SqlParam* params, int count, bool keep,
                char** errText) {
    int rc = BindAll(st, params, count);
    c->running = true;
    int result = rc == SQLITE_OK ? RunStatement(c, st, errText) : Fail(c->db, rc, errText);
    c->running = false;
    if (keep) {
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
    } else {
        sqlite3_finalize(st);
    }
    return result;
}

int ExecuteStatements(SqliteConnection* c, const char* sql, const SqlParam* params, int count,
                      SqlRowCallback callback, void* user, char** errText) {
    const bool nested = c->running;
    c->callback = callback;
    c->user = user;
    if (count < 0) count = 0;
    const char* tail = sql != nullptr ? sql : "";
    if (!nested) {
        auto found = c->kept.find(tail);
        if (found != c->kept.end()) {
            // Kept only when it took exactly this many values (a text's count never changes).
            if (sqlite3_bind_parameter_count(found->second) == count)
                return RunPrepared(c, found->second, params, count, true, errText);
        }
    }
    const char* whole = tail;
    while (*tail != 0) {
        sqlite3_stmt* st = nullptr;
        const char* next = nullptr;
        int rc = sqlite3_prepare_v2(c->db, tail, -1, &st, &next);
        if (rc != SQLITE_OK) return Fail(c->db, rc, errText);
        if (st == nullptr) {  // only white space or a comment
            tail = next;
            continue;
        }
        int wanted = sqlite3_bind_parameter_count(st);
        if (wanted != count || (count > 0 && !IsBlank(next))) {
            sqlite3_finalize(st);
            SetText(errText, count > 0 && wanted == count
                                 ? "a statement with bound values must stand alone"
                                 : "the number of values does not match the statement's "
                                   "placeholders");
            return SQLRC_ERROR;
        }
        // Kept: the text's one statement, when no other run is under way.
        bool keep = !nested && tail == whole && IsBlank(next);
        if (keep) {
            try {
                if (c->kept.size() >= kKeptStatements) {
                    sqlite3_finalize(c->kept.begin()->second);
                    c->kept.erase(c->kept.begin());
                }
                c->kept.emplace(whole, st);
            } catch (const std::bad_alloc&) {
                keep = false;
            }
        }
        int result = RunPrepared(c, st, params, count, keep, errText);
        if (result != SQLRC_OK) return result;
        tail = next;
    }
    return SQLRC_OK;
}

// A row callback may run another statement on the connection: a window repainted
// from a long read's progress report reads thumbnails. The outer run's callback,
// its data and its running mark are put back when the inner run ends, so the outer
// statement goes on to its end and no later statement takes its kept one.
int Execute(SqlConnection* conn, const char* sql, const SqlParam* params, int count,
            SqlRowCallback callback, void* user, char** errText) {
    SqliteConnection* c = Conn(conn);
    const SqlRowCallback outerCallback = c->callback;
    void* const outerUser = c->user;
    const bool outerRunning = c->running;
    const int rc = ExecuteStatements(c, sql, params, count, callback, user, errText);
    c->callback = outerCallback;
    c->user = outerUser;
    c->running = outerRunning;
    return rc;
}

int Open(int argc, const char* const* args, SqlConnection** conn, char** errText) {
    if (argc != 2 && argc != 3) {
        SetText(errText, "Invalid number of arguments");
        return SQLRC_ARGS;
    }
    int mode = SQLMODE_CREATE;
    if (argc == 3) {
        char* end = nullptr;
        long value = std::strtol(args[2], &end, 10);
        if (end == args[2] || *end != 0 || value < 0) {
            SetText(errText, std::string("Invalid open mode '") + args[2] + "'");
            return SQLRC_CANTOPEN;
        }
        if (value != 0) mode = static_cast<int>(value);
    }
    int flags;
    if ((mode & 0x04) != 0)
        flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    else if ((mode & SQLMODE_READWRITE) != 0)
        flags = SQLITE_OPEN_READWRITE;
    else
        flags = SQLITE_OPEN_READONLY;

    SqliteConnection* c = new (std::nothrow) SqliteConnection;
    if (c == nullptr) return SQLRC_NOMEM;
    c->driver = &g_sqliteDriver;
    int rc = sqlite3_open_v2(args[1] != nullptr ? args[1] : "", &c->db, flags, nullptr);
    if (rc == SQLITE_OK) {
        // SQLite 3 reads the file lazily; read the schema now so that a file
        // that is no database (or a damaged one) is refused here.
        sqlite3_stmt* st = nullptr;
        rc = sqlite3_prepare_v2(c->db, "select count(*) from sqlite_master", -1, &st, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_step(st);
        sqlite3_finalize(st);
        if (rc == SQLITE_ROW || (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED)
            rc = SQLITE_OK;
    }
    if (rc != SQLITE_OK) {
        SetText(errText, c->db != nullptr ? sqlite3_errmsg(c->db) : "unable to open database");
        sqlite3_close(c->db);
        delete c;
        return SQLRC_CANTOPEN;
    }
    *conn = c;
    return SQLRC_OK;
}

int Close(SqlConnection* conn) {
    SqliteConnection* c = Conn(conn);
    FinalizeKept(c);
    sqlite3_close_v2(c->db);
    delete c;
    return SQLRC_OK;
}

int LastInsertId(SqlConnection* conn, long* rowId) {
    *rowId = static_cast<long>(sqlite3_last_insert_rowid(Conn(conn)->db));
    return SQLRC_OK;
}

int Changes(SqlConnection* conn, long* changes) {
    *changes = sqlite3_changes(Conn(conn)->db);
    return SQLRC_OK;
}

struct TableCollector {
    SqlTableList* list;
    bool failed;
};

int CollectTable(int columns, char** values, char**, void* user) {
    TableCollector* t = static_cast<TableCollector*>(user);
    if (!sqlaccess::AppendTable(t->list, columns > 0 ? values[0] : nullptr)) {
        t->failed = true;
        return 0;
    }
    return 1;
}

int ListTables(SqlConnection* conn, SqlTableList** list, char** errText) {
    TableCollector t{sqlaccess::NewTableList(), false};
    if (t.list == nullptr) return SQLRC_NOMEM;
    int rc = Execute(conn, "select name from sqlite_master where type='table' order by name",
                     nullptr, 0, CollectTable, &t, errText);
    if (t.failed) {
        sqlFreeText(errText != nullptr ? *errText : nullptr);
        if (errText != nullptr) *errText = nullptr;
        SetText(errText, "out of memory");
        rc = SQLRC_NOMEM;
    }
    if (rc != SQLRC_OK) {
        sqlFreeTableList(t.list);
        return rc;
    }
    *list = t.list;
    return SQLRC_OK;
}

struct ColumnCollector {
    SqlColumnList* list;
    bool failed;
};

int CollectColumn(int columns, char** values, char**, void* user) {
    ColumnCollector* t = static_cast<ColumnCollector*>(user);
    if (columns < 4) return 1;
    char* name = sqlaccess::CopyText(values[0] != nullptr ? values[0] : "");
    char* type = sqlaccess::CopyText(values[1] != nullptr ? values[1] : "");
    char* dflt = values[3] != nullptr ? sqlaccess::CopyText(values[3]) : nullptr;
    bool ok = name != nullptr && type != nullptr && (values[3] == nullptr || dflt != nullptr);
    int notNull = values[2] != nullptr ? std::atoi(values[2]) : 0;
    if (!ok || !sqlaccess::AppendColumn(t->list, name, type, dflt, notNull)) {
        if (!ok) {
            std::free(name);
            std::free(type);
            std::free(dflt);
        }
        t->failed = true;
        return 0;
    }
    return 1;
}

int ListColumns(SqlConnection* conn, const char* table, SqlColumnList** list, char** errText) {
    ColumnCollector t{sqlaccess::NewColumnList(), false};
    if (t.list == nullptr) {
        SetText(errText, "out of memory");
        return SQLRC_NOMEM;
    }
    // The table-valued form of the pragma takes the table name as a bound value.
    SqlParam name = sqlTextParam(table != nullptr ? table : "");
    int rc = Execute(conn,
                     "select name, type, \"notnull\", dflt_value from pragma_table_info(?) "
                     "order by cid",
                     &name, 1, CollectColumn, &t, errText);
    if (t.failed) {
        if (errText != nullptr) {
            sqlFreeText(*errText);
            *errText = nullptr;
        }
        SetText(errText, "out of memory");
        rc = SQLRC_NOMEM;
    }
    if (rc != SQLRC_OK) {
        sqlFreeColumnList(t.list);
        return rc;
    }
    *list = t.list;
    return SQLRC_OK;
}

int Begin(SqlConnection* conn, char** errText) {
    return Execute(conn, "BEGIN IMMEDIATE;", nullptr, 0, nullptr, nullptr, errText);
}

int Commit(SqlConnection* conn, char** errText) {
    return Execute(conn, "COMMIT;", nullptr, 0, nullptr, nullptr, errText);
}

int Rollback(SqlConnection* conn, char** errText) {
    return Execute(conn, "ROLLBACK;", nullptr, 0, nullptr, nullptr, errText);
}

int Info(SqlConnection*, char** driverName, char** engineName, char** engineVersion) {
    SetText(driverName, "sqlite");
    SetText(engineName, "sqlite");
    SetText(engineVersion, sqlite3_libversion());
    return SQLRC_OK;
}

int GetOption(SqlConnection*, int, void*, int) {
    return SQLRC_NOTSUPPORTED;
}

int SetOption(SqlConnection* conn, int option, const void* value, int size) {
    if (option != SQLOPT_BUSY_TIMEOUT) return SQLRC_NOTSUPPORTED;
    if (value == nullptr || size < static_cast<int>(sizeof(int))) return SQLRC_ERROR;
    sqlite3_busy_timeout(Conn(conn)->db, *static_cast<const int*>(value));
    return SQLRC_OK;
}

}  // namespace

const SqlDriver g_sqliteDriver = {
    "sqlite",    Open,  Close,  Execute,  LastInsertId, Changes,   ListTables,
    ListColumns, Begin, Commit, Rollback, Info,         GetOption, SetOption,
};
