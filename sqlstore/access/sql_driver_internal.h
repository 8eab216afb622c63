// The driver table behind the SQL access layer (implementation only).
//
// Each driver fills one SqlDriver with its operations; the front end
// (sql_access.cpp) finds a driver by name for sqlOpen and afterwards
// dispatches through the connection's first member.
#ifndef SQLSTORE_ACCESS_SQL_DRIVER_INTERNAL_H
#define SQLSTORE_ACCESS_SQL_DRIVER_INTERNAL_H

#include "sqlstore/access/sql_access.h"

#include <string>

struct SqlDriver {
    const char* name;
    int (*open)(int argc, const char* const* args, SqlConnection** conn, char** errText);
    int (*close)(SqlConnection* conn);
    int (*execute)(SqlConnection* conn, const char* sql, const SqlParam* params, int count,
                   SqlRowCallback callback, void* user, char** errText);
    int (*lastInsertId)(SqlConnection* conn, long* rowId);
    int (*changes)(SqlConnection* conn, long* changes);
    int (*listTables)(SqlConnection* conn, SqlTableList** list, char** errText);
    int (*listColumns)(SqlConnection* conn, const char* table, SqlColumnList** list,
                       char** errText);
    int (*begin)(SqlConnection* conn, char** errText);
    int (*commit)(SqlConnection* conn, char** errText);
    int (*rollback)(SqlConnection* conn, char** errText);
    int (*info)(SqlConnection* conn, char** driverName, char** engineName, char** engineVersion);
    int (*getOption)(SqlConnection* conn, int option, void* value, int size);
    int (*setOption)(SqlConnection* conn, int option, const void* value, int size);
};

extern const SqlDriver g_sqliteDriver;
extern const SqlDriver g_odbcDriver;

namespace sqlaccess {

// A heap copy of text for an out-parameter, or null when the copy fails.
char* CopyText(const char* text);
inline char* CopyText(const std::string& text) {
    return CopyText(text.c_str());
}
// Stores a copy of text in *out when out is given (replacing nothing: *out is
// expected to be null or already released by the caller).
void SetText(char** out, const char* text);
inline void SetText(char** out, const std::string& text) {
    SetText(out, text.c_str());
}

// Lists made by the drivers, released by sqlFreeTableList/sqlFreeColumnList.
// Both return null when memory is short.
SqlTableList* NewTableList();
bool AppendTable(SqlTableList* list, const char* name);
SqlColumnList* NewColumnList();
// Takes ownership of the three texts (any of which may be null) also on failure.
bool AppendColumn(SqlColumnList* list, char* name, char* type, char* defaultValue, int notNull);

}  // namespace sqlaccess

#endif  // SQLSTORE_ACCESS_SQL_DRIVER_INTERNAL_H
