// SQL access layer: a small procedural interface between the SQL catalog and a
// database engine, behind a table of drivers.
//
// A caller opens a connection by naming a driver ("sqlite" or "odbc"), then
// runs SQL text and receives result rows through a callback, reads the last
// inserted row id and the number of changed rows, lists tables and columns,
// brackets work in transactions, asks for the engine's name and version and
// sets engine options. Every operation answers with one of the layer's own
// result codes (SQLRC_*), so no caller ever sees an engine's codes.
//
// Values never travel inside SQL text: sqlExecParams binds them to the "?"
// placeholders of the statement. SQL text handed to the layer is built only
// from fixed words and numbers of the program.
//
// Threads: none of its own, no locks. One connection runs one statement at a
// time; a row callback must not run a statement on the same connection.
//
// Invariants:
//  (1) Every failure leaves the connection usable; only sqlClose ends it.
//  (2) Every text handed out through an out-parameter (error and information
//      texts, list contents) is heap memory owned by the caller from then on:
//      free texts with sqlFreeText, lists with sqlFreeTableList and
//      sqlFreeColumnList. A failing operation may leave the error text null.
//  (3) The value and name arrays that a row callback receives belong to the
//      layer and live only during that call. A null value is SQL NULL; an
//      empty text is an empty text, never NULL.
//  (4) A statement's placeholders take exactly the values given, in order;
//      a count that differs is refused before anything runs.
#ifndef SQLSTORE_ACCESS_SQL_ACCESS_H
#define SQLSTORE_ACCESS_SQL_ACCESS_H

// Result codes. 13 and 16 are not assigned.
enum {
    SQLRC_OK = 0,            // success
    SQLRC_NODRIVER = 1,      // no driver of that name
    SQLRC_ERROR = 2,         // SQL error or missing database; ODBC statement/listing failure
    SQLRC_ABORT = 3,         // the row callback asked to stop
    SQLRC_LOCKED = 4,        // a table in the database is locked
    SQLRC_NOMEM = 5,         // out of memory
    SQLRC_READONLY = 6,      // the database is read-only
    SQLRC_IOERR = 7,         // disk I/O error
    SQLRC_FULL = 8,          // the disk or database is full
    SQLRC_CANTOPEN = 9,      // the database cannot be opened / data source not reached
    SQLRC_CONSTRAINT = 10,   // a constraint was violated
    SQLRC_MISMATCH = 11,     // data type mismatch
    SQLRC_PERM = 12,         // access permission denied
    SQLRC_OTHER = 14,        // any other failure (a database busy past its time-out too)
    SQLRC_ARGS = 15,         // wrong number of open arguments
    SQLRC_NOTSUPPORTED = 17  // the option or operation is not supported by the driver
};

// Options.
enum {
    // Milliseconds for which the engine retries while another connection holds
    // the database file locked. Value: an int.
    SQLOPT_BUSY_TIMEOUT = 1
};

// Open modes of the "sqlite" driver (the optional third open argument, in
// decimal). Absent or 0 means SQLMODE_CREATE.
enum {
    SQLMODE_READONLY = 0x01,   // open an existing file for reading only
    SQLMODE_READWRITE = 0x02,  // open an existing file; a missing file is an error (9)
    SQLMODE_CREATE = 0x06      // open for writing, creating an empty database if missing
};

struct SqlDriver;

// One open connection. Made by a driver's open, released by sqlClose. The
// first member names the driver; the rest belongs to the driver.
struct SqlConnection {
    const SqlDriver* driver;
};

// Receives one result row: number of columns, the row's values (a null entry
// is SQL NULL), the column names, the caller's user data. Returns nonzero to
// receive the next row, 0 to stop the statement (it then ends with
// SQLRC_ABORT).
typedef int (*SqlRowCallback)(int columns, char** values, char** names, void* user);

struct SqlTableList {
    int count;
    char** names;
};

struct SqlColumnInfo {
    char* name;
    char* type;          // declared type, as the table's definition writes it
    char* defaultValue;  // null when the column has no default
    int notNull;         // 1 when SQL NULL is refused
};

struct SqlColumnList {
    int count;
    SqlColumnInfo* columns;
};

// One value bound to a "?" placeholder.
enum { SQLPARAM_NULL = 0, SQLPARAM_TEXT = 1, SQLPARAM_INT = 2 };
struct SqlParam {
    int kind;
    const char* text;  // UTF-8, SQLPARAM_TEXT only; the caller keeps it alive
    int textLength;    // bytes, or -1 for a zero-terminated text
    long long number;  // SQLPARAM_INT only
};

inline SqlParam sqlTextParam(const char* text, int length = -1) {
    return SqlParam{text ? SQLPARAM_TEXT : SQLPARAM_NULL, text, length, 0};
}
inline SqlParam sqlIntParam(long long number) {
    return SqlParam{SQLPARAM_INT, nullptr, 0, number};
}
inline SqlParam sqlNullParam() {
    return SqlParam{SQLPARAM_NULL, nullptr, 0, 0};
}

// Opens a connection. args[0] names the driver (compared without regard to
// case); the rest depends on the driver:
//   "sqlite": 2 or 3 arguments: "sqlite", the database path, optionally a
//             decimal open mode (SQLMODE_*).
//   "odbc":   exactly 4 arguments: "odbc", user name, password, data source name.
// Returns SQLRC_NODRIVER (no error text) for an unknown driver, SQLRC_ARGS with
// "Invalid number of arguments", SQLRC_CANTOPEN with the engine's message when
// the database cannot be opened (the "sqlite" driver also refuses here a file
// that is not an SQLite 3 database), SQLRC_NOMEM. On success *conn is the new
// connection.
int sqlOpen(int argc, const char* const* args, SqlConnection** conn, char** errText);

// Releases the connection (null is allowed). Always SQLRC_OK. An open
// transaction is rolled back by the engine.
int sqlClose(SqlConnection* conn);

// Runs SQL text, which may hold several statements separated by ";", none of
// them with placeholders. A statement that yields rows, run without callback,
// stops after its first row with SQLRC_ABORT.
int sqlExec(SqlConnection* conn, const char* sql, SqlRowCallback callback, void* user,
            char** errText);

// As sqlExec, binding params[0..count-1] to the placeholders of the text's
// statements in order (each statement takes as many as it has).
// REQUIRES: the placeholders of all statements number exactly `count`.
int sqlExecParams(SqlConnection* conn, const char* sql, const SqlParam* params, int count,
                  SqlRowCallback callback, void* user, char** errText);

// Row id of the last successful insert. The "odbc" driver has no such source
// and answers SQLRC_NOTSUPPORTED.
int sqlLastInsertId(SqlConnection* conn, long* rowId);

// Number of rows changed by the last insert, update or delete.
int sqlChanges(SqlConnection* conn, long* changes);

int sqlListTables(SqlConnection* conn, SqlTableList** list, char** errText);
void sqlFreeTableList(SqlTableList* list);
// Columns of one table in definition order; an unknown table gives an empty list.
int sqlListColumns(SqlConnection* conn, const char* table, SqlColumnList** list, char** errText);
void sqlFreeColumnList(SqlColumnList* list);

// Transactions. The "sqlite" driver begins with BEGIN IMMEDIATE, so the write
// lock is taken at the begin and a busy database fails there, not halfway.
int sqlBegin(SqlConnection* conn, char** errText);
int sqlCommit(SqlConnection* conn, char** errText);
int sqlRollback(SqlConnection* conn, char** errText);

// Driver name, engine name and engine version; each out-parameter may be null.
int sqlGetInfo(SqlConnection* conn, char** driverName, char** engineName, char** engineVersion);

int sqlGetOption(SqlConnection* conn, int option, void* value, int size);
int sqlSetOption(SqlConnection* conn, int option, const void* value, int size);

// Frees a text handed out by the layer (null is allowed).
void sqlFreeText(char* text);

// Binary-to-text encoding of image data (format: binary_codec_format.h).
// sqlEncodeBinary writes the encoded text and a terminating zero into out and
// returns the text's length without the zero.
// REQUIRES: out holds sqlEncodedBinaryCapacity(length) bytes; length >= 0.
int sqlEncodeBinary(const unsigned char* data, int length, unsigned char* out);
// Decodes a zero-terminated encoded text into out and returns the number of
// bytes, or -1 when the text is malformed.
// REQUIRES: out holds at least strlen(text) bytes.
int sqlDecodeBinary(const unsigned char* text, unsigned char* out);
// Bytes that sqlEncodeBinary may need for `length` input bytes, zero included.
int sqlEncodedBinaryCapacity(int length);

#endif  // SQLSTORE_ACCESS_SQL_ACCESS_H
