// The environment object and the texts of the return codes (xbase.h).
#include "catalog/xbase/xbase.h"

// Maps a code to a string literal, which the caller must not free and which stays valid for the
// whole run. It is static and leaves the environment's recorded failure alone; the message naming
// the file and the fault comes from GetLastErrorText instead.
const char* xbXBase::GetErrorMessage(int code) {
    switch (code) {
        case XB_NO_ERROR:
            return "No error";
        case XB_EOF:
            return "End of file";
        case XB_BOF:
            return "Beginning of file";
        case XB_NO_MEMORY:
            return "Out of memory";
        case XB_FILE_EXISTS:
            return "File already exists";
        case XB_OPEN_ERROR:
            return "Cannot open file";
        case XB_WRITE_ERROR:
            return "Write error";
        case XB_UNKNOWN_FIELD_TYPE:
            return "Unknown field type";
        case XB_ALREADY_OPEN:
            return "Already open";
        case XB_NOT_XBASE:
            return "Not an Xbase file";
        case XB_INVALID_RECORD:
            return "Invalid record number";
        case XB_INVALID_OPTION:
            return "Invalid option";
        case XB_NOT_OPEN:
            return "File not open";
        case XB_SEEK_ERROR:
            return "Seek error";
        case XB_READ_ERROR:
            return "Read error";
        // Both results of a key search have texts, so a text from here does not by itself mean a
        // failure: -115 gives "Key found".
        case XB_NOT_FOUND:
            return "Key not found";
        case XB_FOUND:
            return "Key found";
        case XB_INVALID_KEY:
            return "Invalid key";
        case XB_INVALID_NODELINK:
            return "Invalid node link";
        case XB_KEY_NOT_UNIQUE:
            return "Key not unique";
        case XB_INVALID_KEY_EXPRESSION:
            return "Invalid key expression";
        case XB_INVALID_KEY_TYPE:
            return "Invalid key type";
        case XB_INVALID_NODE_NO:
            return "Invalid node number";
        case XB_INVALID_FIELDNO:
            return "Invalid field number";
        case XB_INVALID_DATA:
            return "Invalid data";
        case XB_LOCK_FAILED:
            return "Lock failed";
        case XB_INVALID_SCHEMA:
            return "Invalid schema";
        case XB_INVALID_NAME:
            return "Invalid name";
        case XB_INVALID_BLOCK_NO:
            return "Invalid memo block number";
        case XB_NOT_MEMO_FIELD:
            return "Not a memo field";
        // Numbers without a case end here, such as -120, which lies in a gap between the codes.
        // The codes are plain int constants and not an enumeration, so a code added to xbase.h
        // without a case here gets this text too.
        default:
            return "Unknown error";
    }
}
