// Catalog vocabularies: the fixed codes of the catalog and the names that go with them.
//
// What lives here: catalog error codes and their texts, permission bits, storage
// types, custom-field types, the default custom fields of a new Photheca, the query
// operator names, the general field names (the catalog field index 0-13) and the
// start-up date-time marker. Image type codes and the format table are in
// catalog/image_types.h.
//
// Thread: GUI thread; every table is constant data, filled before main() runs.
//
// Invariants:
//  (1) Every table keeps the order, texts and end entry given here; the codes index
//      the tables directly and are stored in catalogs, so they never change.
//  (2) The "...Texts"/"...Names" arrays hold the untranslated texts; the functions of
//      the same name without the array suffix give the text through the translation
//      lookup. Index tables that end with a null entry are walked until that entry.
//  (3) StartupDateTime() is set once, while static data are initialised, to the local
//      time of that moment, and never changes.
#ifndef CATALOG_VOCABULARY_H
#define CATALOG_VOCABULARY_H

#include <wx/datetime.h>
#include <wx/string.h>

// ---- Catalog error codes (ptPhotheca::GetLastError) ----
enum PhothecaError {
    PHOTHECA_ERR_NONE = 0,          // "No Error"
    PHOTHECA_ERR_IO = 1,            // "I/O Error": reading or writing files and streams
    PHOTHECA_ERR_FILE_OPEN = 2,     // "File Open Error": opening/creating the catalog or
                                    // one of its files; a format version too new
    PHOTHECA_ERR_MEMORY = 3,        // "Out of Memory Error": no operation sets it
    PHOTHECA_ERR_DATABASE = 4,      // "Database Error": the storage's database layer
    PHOTHECA_ERR_INVALID_USER = 5,  // "Invalid User": a refused login
    PHOTHECA_ERR_PERMISSION = 6,    // "Permission Denied": a missing permission bit
};
constexpr int PHOTHECA_ERROR_COUNT = 7;

// Texts indexed by error code 0-6, then a null entry (index 7).
extern const char* const PhothecaErrorTexts[PHOTHECA_ERROR_COUNT + 1];
// The translated text of an error code; empty for a code outside 0-6.
wxString PhothecaErrorText(int code);

// ---- Permission bits of a catalog user ----
// PERM_ADMIN: login requirement, users, other users' passwords, permissions, the
//   thumbnail size, and every change to custom-field definitions, their value lists
//   (except adding one value), categories and saved queries.
// PERM_WRITE: adding, changing and deleting entries, their stored image data and
//   thumbnails, and writing catalog-stored settings.
// PERM_READ: reading stored image data as a stream.
// PERM_ALL: every permission; what a catalog without users grants.
constexpr int PERM_ADMIN = 0x1;
constexpr int PERM_WRITE = 0x2;
constexpr int PERM_READ = 0x4;
constexpr int PERM_ALL = 0xffff;

// ---- Storage type of an entry (ptPhotheca::GetStorageType) ----
enum ImageStorageType {
    STORAGE_LOCAL_FILE = 0,     // "Local File": the entry refers to a file where it lies
    STORAGE_PHOTHECA = 1,       // "Photheca": the image data lies inside the catalog
    STORAGE_PHOTHECA_FILE = 2,  // "Photheca File": a file in the catalog's image folder
};
constexpr int STORAGE_TYPE_COUNT = 3;
extern const char* const StorageTypeNames[STORAGE_TYPE_COUNT + 1];
// Translated name of a storage type; empty outside 0-2.
wxString StorageTypeName(int storageType);

// ---- Custom-field types (CustomFieldDef::GetType) ----
enum CustomFieldType {
    CUSTOM_FIELD_STRING = 0,
    CUSTOM_FIELD_DATE = 1,
    CUSTOM_FIELD_TIME = 2,
    CUSTOM_FIELD_DATETIME = 3,
    CUSTOM_FIELD_STRING_LIST = 4,
    CUSTOM_FIELD_NUMBER = 5,
    CUSTOM_FIELD_MEMO = 6,
};
constexpr int CUSTOM_FIELD_TYPE_COUNT = 7;
// What ptPhotheca::GetCustomFieldType answers for an attribute id without a field.
constexpr int CUSTOM_FIELD_TYPE_NONE = 99;
extern const char* const CustomFieldTypeNames[CUSTOM_FIELD_TYPE_COUNT + 1];
// Translated display name of a custom-field type; empty outside 0-6.
wxString CustomFieldTypeName(int type);

// ---- Default custom fields, written into every new Photheca ----
// Create of every storage walks the rows up to the end row (id 0, null name, type 99)
// and adds each through ptPhotheca::AddCustomField with the row's id as attribute id
// and the row's position (0 for the first) as display order; name and rtype go
// through DefaultCustomFieldName()/DefaultCustomFieldRType() (translated as the
// table says).
struct DefaultCustomField {
    long id;
    const char* name;
    const char* rtype;
    int type;
};
constexpr int DEFAULT_CUSTOM_FIELD_COUNT = 7;
extern const DefaultCustomField DefaultCustomFields[DEFAULT_CUSTOM_FIELD_COUNT + 1];
wxString DefaultCustomFieldName(int row);
wxString DefaultCustomFieldRType(int row);

// ---- Query operators (QueryCondition operator codes 0-13) ----
enum QueryOperator {
    QUERY_OP_IS_EMPTY = 0,
    QUERY_OP_IS_NOT_EMPTY = 1,
    QUERY_OP_EQUAL = 2,
    QUERY_OP_NOT_EQUAL = 3,
    QUERY_OP_LESS = 4,
    QUERY_OP_LESS_EQUAL = 5,
    QUERY_OP_GREATER = 6,
    QUERY_OP_GREATER_EQUAL = 7,
    QUERY_OP_STARTS_WITH = 8,
    QUERY_OP_NOT_STARTS_WITH = 9,
    QUERY_OP_ENDS_WITH = 10,
    QUERY_OP_NOT_ENDS_WITH = 11,
    QUERY_OP_CONTAINS = 12,
    QUERY_OP_NOT_CONTAINS = 13,
};
constexpr int QUERY_OPERATOR_COUNT = 14;
// 14 entries, no end entry.
extern const char* const QueryOperatorNames[QUERY_OPERATOR_COUNT];
wxString QueryOperatorName(int op);

// ---- General fields: the catalog field index 0-13 ----
// 0 is the image id, 1-11 the stored fields of an entry, 12 and 13 are derived
// through the catalog (local image file name, storage type name). Custom fields have
// the index CUSTOM_FIELD_INDEX_BASE + attribute id; 14-999 and negatives name none.
enum GeneralField {
    FIELD_ID = 0,
    FIELD_FILENAME = 1,
    FIELD_PATH = 2,
    FIELD_VOLUME = 3,
    FIELD_TYPE = 4,
    FIELD_WIDTH = 5,
    FIELD_HEIGHT = 6,
    FIELD_DATASIZE = 7,
    FIELD_IMAGE_CREATE_DATE = 8,
    FIELD_IMAGE_MOD_DATE = 9,
    FIELD_ENTRY_CREATE_DATE = 10,
    FIELD_ENTRY_MOD_DATE = 11,
    FIELD_LOCAL_IMAGE_FILENAME = 12,
    FIELD_STORAGE_TYPE = 13,
};
constexpr int GENERAL_FIELD_COUNT = 14;
constexpr int CUSTOM_FIELD_INDEX_BASE = 1000;
// Not translated; null entry at index 14.
extern const char* const GeneralFieldNames[GENERAL_FIELD_COUNT + 1];

// ---- Date-time marker ----
// The local time at which the program started. A record constructor given this
// value for one of its dates takes the current local time instead; code that creates
// an entry passes it for "now". DefaultDate() is the same value under its other name.
const wxDateTime& StartupDateTime();
inline const wxDateTime& DefaultDate() {
    return StartupDateTime();
}

#endif  // CATALOG_VOCABULARY_H
