// Front end of the SQL access layer: the driver table, sqlOpen by driver name,
// dispatch to the connection's driver, and the shared list and text helpers.
#include "sqlstore/access/sql_access.h"

#include "sqlstore/access/sql_driver_internal.h"

#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace {

// In this order; ended by an empty entry.
const SqlDriver* const kDrivers[] = {&g_sqliteDriver, &g_odbcDriver, nullptr};

}  // namespace

namespace sqlaccess {

// Returns null both for null input and for a failed malloc, so a caller that must tell them apart
// checks its input first. The block comes from malloc because sqlFreeText and the list releases
// use free.
char* CopyText(const char* text) {
    if (text == nullptr) return nullptr;
    size_t n = std::strlen(text);
    char* copy = static_cast<char*>(std::malloc(n + 1));
    // Copying n + 1 bytes brings the terminating zero along: "abc" takes 4 bytes, and "" still
    // gets its own block, distinct from null.
    if (copy != nullptr) std::memcpy(copy, text, n + 1);
    return copy;
}

void SetText(char** out, const char* text) {
    if (out != nullptr) *out = CopyText(text);
}

// The zeroed struct is already a valid empty list: the first append's realloc of null acts as
// malloc, and sqlFreeTableList can release it at once.
SqlTableList* NewTableList() {
    return static_cast<SqlTableList*>(std::calloc(1, sizeof(SqlTableList)));
}

bool AppendTable(SqlTableList* list, const char* name) {
    // With a null name turned into "", a null copy can only mean that memory ran out.
    char* copy = CopyText(name != nullptr ? name : "");
    if (copy == nullptr) return false;
    // The result goes to a local first, since a failed realloc returns null but leaves the old
    // block allocated, and the list must still point at it.
    char** names =
        static_cast<char**>(std::realloc(list->names, sizeof(char*) * (list->count + 1)));
    if (names == nullptr) {
        std::free(copy);
        return false;
    }
    list->names = names;
    list->names[list->count++] = copy;
    return true;
}

SqlColumnList* NewColumnList() {
    return static_cast<SqlColumnList*>(std::calloc(1, sizeof(SqlColumnList)));
}

// Stores the three pointers themselves, not copies, so they must come from malloc.
bool AppendColumn(SqlColumnList* list, char* name, char* type, char* defaultValue, int notNull) {
    SqlColumnInfo* columns = static_cast<SqlColumnInfo*>(
        std::realloc(list->columns, sizeof(SqlColumnInfo) * (list->count + 1)));
    // A caller must not free the texts after false; CollectColumn frees them itself only when it
    // never made this call.
    if (columns == nullptr) {
        std::free(name);
        std::free(type);
        std::free(defaultValue);
        return false;
    }
    list->columns = columns;
    list->columns[list->count++] = SqlColumnInfo{name, type, defaultValue, notNull};
    return true;
}

}  // namespace sqlaccess

int sqlOpen(int argc, const char* const* args, SqlConnection** conn, char** errText) {
    if (errText != nullptr) *errText = nullptr;
    if (conn != nullptr) *conn = nullptr;
    // argc is tested before args[0] is read; both out-parameters that were given are already null
    // here.
    if (argc < 1 || args == nullptr || args[0] == nullptr || conn == nullptr) return SQLRC_NODRIVER;
    for (int i = 0; kDrivers[i] != nullptr; ++i) {
        // "SQLite" matches "sqlite". The driver gets the whole array, so argc counts the name too:
        // name plus path is 2.
        if (strcasecmp(kDrivers[i]->name, args[0]) == 0)
            return kDrivers[i]->open(argc, args, conn, errText);
    }
    return SQLRC_NODRIVER;
}

// The connection's memory goes with it, so the pointer must not be used afterwards.
int sqlClose(SqlConnection* conn) {
    if (conn == nullptr) return SQLRC_OK;
    return conn->driver->close(conn);
}

int sqlExec(SqlConnection* conn, const char* sql, SqlRowCallback callback, void* user,
            char** errText) {
    return sqlExecParams(conn, sql, nullptr, 0, callback, user, errText);
}

int sqlExecParams(SqlConnection* conn, const char* sql, const SqlParam* params, int count,
                  SqlRowCallback callback, void* user, char** errText) {
    // The old text is overwritten, not freed; a caller reusing one variable releases it between
    // calls.
    if (errText != nullptr) *errText = nullptr;
    return conn->driver->execute(conn, sql, params, count, callback, user, errText);
}

int sqlLastInsertId(SqlConnection* conn, long* rowId) {
    return conn->driver->lastInsertId(conn, rowId);
}

int sqlChanges(SqlConnection* conn, long* changes) {
    return conn->driver->changes(conn, changes);
}

// The list pointer itself must not be null. The sqlite driver stores a list only on success, so
// after its failures it stays null.
int sqlListTables(SqlConnection* conn, SqlTableList** list, char** errText) {
    if (errText != nullptr) *errText = nullptr;
    *list = nullptr;
    return conn->driver->listTables(conn, list, errText);
}

void sqlFreeTableList(SqlTableList* list) {
    if (list == nullptr) return;
    // Names go before the array that holds them, and the array before the struct.
    for (int i = 0; i < list->count; ++i) std::free(list->names[i]);
    std::free(list->names);
    std::free(list);
}

int sqlListColumns(SqlConnection* conn, const char* table, SqlColumnList** list, char** errText) {
    if (errText != nullptr) *errText = nullptr;
    *list = nullptr;
    return conn->driver->listColumns(conn, table, list, errText);
}

void sqlFreeColumnList(SqlColumnList* list) {
    if (list == nullptr) return;
    for (int i = 0; i < list->count; ++i) {
        std::free(list->columns[i].name);
        std::free(list->columns[i].type);
        // Null for a column without a default, which free accepts.
        std::free(list->columns[i].defaultValue);
    }
    std::free(list->columns);
    std::free(list);
}

// With SQLite, transactions do not nest: a second begin before commit or rollback fails.
int sqlBegin(SqlConnection* conn, char** errText) {
    if (errText != nullptr) *errText = nullptr;
    return conn->driver->begin(conn, errText);
}

int sqlCommit(SqlConnection* conn, char** errText) {
    if (errText != nullptr) *errText = nullptr;
    return conn->driver->commit(conn, errText);
}

int sqlRollback(SqlConnection* conn, char** errText) {
    if (errText != nullptr) *errText = nullptr;
    return conn->driver->rollback(conn, errText);
}

int sqlGetInfo(SqlConnection* conn, char** driverName, char** engineName, char** engineVersion) {
    if (driverName != nullptr) *driverName = nullptr;
    if (engineName != nullptr) *engineName = nullptr;
    if (engineVersion != nullptr) *engineVersion = nullptr;
    return conn->driver->info(conn, driverName, engineName, engineVersion);
}

int sqlGetOption(SqlConnection* conn, int option, void* value, int size) {
    return conn->driver->getOption(conn, option, value, size);
}

// For SQLOPT_BUSY_TIMEOUT the sqlite driver answers SQLRC_ERROR when value is null or size is
// below sizeof(int).
int sqlSetOption(SqlConnection* conn, int option, const void* value, int size) {
    return conn->driver->setOption(conn, option, value, size);
}

void sqlFreeText(char* text) {
    std::free(text);
}
