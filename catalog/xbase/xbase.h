// The XBase engine: shared definitions and the environment object.
//
// The engine reads and writes dBASE IV tables (DBF), their memo files (DBT) and NDX
// indexes. It is plain C++17 and knows nothing of the catalog above it. It stores bytes:
// field widths count bytes, and text encodings are the caller's business.
//
// Public headers:
//   catalog/xbase/xbase.h      return codes, lock options, xbSchema, xbXBase (this file)
//   catalog/xbase/dbf.h        xbDbf, one table with its memo file
//   catalog/xbase/ndx.h        xbNdx, one index on a table
//   catalog/xbase/dbf_format.h, dbt_format.h, ndx_format.h   the file layouts
//   catalog/xbase/io_faults.h  write-fault injection for tests
//
// Errors: every operation returns an int code, XB_NO_ERROR (0) or one of the negative
// codes below, and no operation throws. A failing operation also leaves a message that
// names the file, the record or node and the fault, kept by the object that failed
// (GetLastErrorText) and by the environment it was made on. A damaged file gives a code
// and a message, never a crash or an assertion.
//
// Threads: an environment and the objects made on it belong to one thread at a time.
#ifndef CATALOG_XBASE_XBASE_H
#define CATALOG_XBASE_XBASE_H

#include <string>

// Return codes. The storage above quotes some of them by number (-100, -114, -115).
constexpr int XB_NO_ERROR = 0;
constexpr int XB_EOF = -100;  // past the last record or key
constexpr int XB_BOF = -101;  // before the first record or key
constexpr int XB_NO_MEMORY = -102;
constexpr int XB_FILE_EXISTS = -103;  // create without overwrite on an existing file
constexpr int XB_OPEN_ERROR = -104;   // a file cannot be opened or created
constexpr int XB_WRITE_ERROR = -105;  // a write failed, or the file is read-only
constexpr int XB_UNKNOWN_FIELD_TYPE = -106;
constexpr int XB_ALREADY_OPEN = -107;
constexpr int XB_NOT_XBASE = -108;       // the file is not a table or index this engine reads
constexpr int XB_INVALID_RECORD = -109;  // no such record, or a record that cannot be used
constexpr int XB_INVALID_OPTION = -110;
constexpr int XB_NOT_OPEN = -111;
constexpr int XB_SEEK_ERROR = -112;
constexpr int XB_READ_ERROR = -113;   // a read failed or came back short
constexpr int XB_NOT_FOUND = -114;    // key search: not found, positioned on the next greater key
constexpr int XB_FOUND = -115;        // key search: found
constexpr int XB_INVALID_KEY = -116;  // a key longer than its index, or a damaged key length
constexpr int XB_INVALID_NODELINK = -117;  // a node's contents do not fit its index
constexpr int XB_KEY_NOT_UNIQUE = -118;    // a unique index already holds the key
constexpr int XB_INVALID_KEY_EXPRESSION = -119;
constexpr int XB_INVALID_KEY_TYPE = -121;
constexpr int XB_INVALID_NODE_NO = -122;  // a node number outside the index file
constexpr int XB_INVALID_FIELDNO = -124;
constexpr int XB_INVALID_DATA = -125;
constexpr int XB_LOCK_FAILED = -127;
constexpr int XB_INVALID_SCHEMA = -129;  // field list or record length that does not add up
constexpr int XB_INVALID_NAME = -130;
constexpr int XB_INVALID_BLOCK_NO = -132;  // a memo pointer outside the memo file
constexpr int XB_NOT_MEMO_FIELD = -133;

// Lock options of the operations that take one (pack, memo read and update). Locks are
// fcntl record locks: xbF_SETLKW waits for a lock held by another process, xbF_SETLK
// fails at once with XB_LOCK_FAILED, XB_NO_LOCK takes none.
constexpr int XB_NO_LOCK = 0;
constexpr int xbF_SETLK = 1;
constexpr int xbF_SETLKW = 2;

// Progress callback of long operations: item out of total (total may be 0). Called with
// item == total once when the work is done.
typedef void (*xbStatusCallback)(long item, long total);

// One field of a table to create. A list of them ends with a row whose FieldName is
// empty (a row of zeros).
struct xbSchema {
    char FieldName[11];  // at most 10 characters
    char Type;           // 'C' character or 'M' memo
    int FieldLen;        // 1..254 for 'C'; 10 for 'M'
    int NoOfDecs;        // 0
};

// The path under which the file `path` exists. A file set written on a file system that
// compares names without regard to case may spell a name in other letter cases (FAMILY.PHB
// beside Family_imageinfo.dbf, ".DBF" endings), so when no file has the name exactly, the
// one file of its folder whose name matches it with ASCII letters compared without regard
// to case stands for it. Answers path itself when it exists, or when no file or several
// files match; for several, `ambiguity` (when given) names two of them, else it is left
// empty.
std::string xbExistingFileName(const std::string& path, std::string* ambiguity = nullptr);

// The environment: every table is made on one. It keeps the code and message of the most
// recent failure of any table or index made on it.
class xbXBase {
public:
    xbXBase() = default;
    xbXBase(const xbXBase&) = delete;
    xbXBase& operator=(const xbXBase&) = delete;

    // The message of the most recent failure of an object made on this environment; empty
    // before the first.
    const std::string& GetLastErrorText() const { return m_lastError; }

    // A short fixed text for a return code ("Key not found"); "Unknown error" for others.
    static const char* GetErrorMessage(int code);

    // The code of that failure; XB_NO_ERROR before the first or after a clear.
    int GetLastErrorCode() const { return m_lastCode; }

    // Used by the engine's objects to record a failure.
    void NoteError(int code, const std::string& message) {
        m_lastCode = code;
        m_lastError = message;
    }
    // Forgets the last failure, so a later one is not mistaken for it.
    void ClearLastError() { NoteError(XB_NO_ERROR, std::string()); }

private:
    int m_lastCode = XB_NO_ERROR;
    std::string m_lastError;
};

#endif  // CATALOG_XBASE_XBASE_H
