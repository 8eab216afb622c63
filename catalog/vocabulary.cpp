// Catalog vocabularies. See vocabulary.h.
#include "catalog/vocabulary.h"

#include <wx/translation.h>

// Each text sits at the position of its code, so code 4 reads "Database Error". The header fixes
// the array size: a text too many does not compile, but one too few does, leaving null in the last
// places, which Translated turns into an empty string.
const char* const PhothecaErrorTexts[PHOTHECA_ERROR_COUNT + 1] = {
    "No Error",       "I/O Error",    "File Open Error",   "Out of Memory Error",
    "Database Error", "Invalid User", "Permission Denied", nullptr,
};

const char* const StorageTypeNames[STORAGE_TYPE_COUNT + 1] = {
    "Local File",
    "Photheca",
    "Photheca File",
    nullptr,
};

const char* const CustomFieldTypeNames[CUSTOM_FIELD_TYPE_COUNT + 1] = {
    "String", "Date", "Time", "Date/Time", "String List", "Number", "Memo", nullptr,
};

// Row and id differ by one: row 0 holds id 1, and row 3 holds id 4, "Location".
const DefaultCustomField DefaultCustomFields[DEFAULT_CUSTOM_FIELD_COUNT + 1] = {
    {1, "Description", "A100", CUSTOM_FIELD_MEMO},
    {2, "Technical Details", "A100", CUSTOM_FIELD_MEMO},
    {3, "Photographer", "A100", CUSTOM_FIELD_STRING_LIST},
    {4, "Location", "A100", CUSTOM_FIELD_STRING},
    {5, "Film", "A100", CUSTOM_FIELD_STRING_LIST},
    {6, "Camera", "A100", CUSTOM_FIELD_STRING_LIST},
    {7, "Lens", "A100", CUSTOM_FIELD_STRING_LIST},
    {0, nullptr, nullptr, CUSTOM_FIELD_TYPE_NONE},
};

// Without an end entry, a loop over this table has to stop at QUERY_OPERATOR_COUNT. An operator
// and its opposite are neighbours except in 4-7, where the opposite of "is less than" (4) is "is
// greater than or equal to" (7), not 5.
const char* const QueryOperatorNames[QUERY_OPERATOR_COUNT] = {
    "is empty",        "is not empty",
    "is equal to",     "is not equal to",
    "is less than",    "is less than or equal to",
    "is greater than", "is greater than or equal to",
    "starts with",     "does not start with",
    "ends with",       "does not end with",
    "contains",        "does not contain",
};

const char* const GeneralFieldNames[GENERAL_FIELD_COUNT + 1] = {
    "ID",
    "Filename",
    "Path",
    "Volume",
    "Type",
    "Width",
    "Height",
    "Datasize",
    "Image Create Date",
    "Image Mod Date",
    "Entry Create Date",
    "Entry Mod Date",
    "Local Image Filename",
    "Image Storage Type",
    nullptr,
};

namespace {

// The English text is itself the lookup key, so rewording a table entry loses its translation; a
// text without a translation comes back unchanged. The lookup runs at each call and so follows the
// language set at that time.
wxString Translated(const char* text) {
    return text == nullptr ? wxString() : wxGetTranslation(wxString::FromUTF8(text));
}

}  // namespace

wxString PhothecaErrorText(int code) {
    return code >= 0 && code < PHOTHECA_ERROR_COUNT ? Translated(PhothecaErrorTexts[code])
                                                    : wxString();
}

wxString StorageTypeName(int storageType) {
    return storageType >= 0 && storageType < STORAGE_TYPE_COUNT
               ? Translated(StorageTypeNames[storageType])
               : wxString();
}

wxString CustomFieldTypeName(int type) {
    return type >= 0 && type < CUSTOM_FIELD_TYPE_COUNT ? Translated(CustomFieldTypeNames[type])
                                                       : wxString();
}

// Takes the table row, not the field id: 1 gives "Technical Details", whose id is 2.
wxString DefaultCustomFieldName(int row) {
    if (row < 0 || row >= DEFAULT_CUSTOM_FIELD_COUNT) return wxString();
    return Translated(DefaultCustomFields[row].name);
}

wxString DefaultCustomFieldRType(int row) {
    if (row < 0 || row >= DEFAULT_CUSTOM_FIELD_COUNT) return wxString();
    // The two memo rows keep their rtype untranslated; the list and string rows pass
    // through the lookup like their names.
    const DefaultCustomField& field = DefaultCustomFields[row];
    if (field.type == CUSTOM_FIELD_MEMO) return wxString::FromUTF8(field.rtype);
    return Translated(field.rtype);
}

// The strict upper bound matters more here than for the other tables: 14 would read past the array
// instead of meeting a null entry.
wxString QueryOperatorName(int op) {
    return op >= 0 && op < QUERY_OPERATOR_COUNT ? Translated(QueryOperatorNames[op]) : wxString();
}

// The value is a local static, so it is set by the first call, even one made from another file's
// static initialiser. The returned reference stays valid until static data are destroyed.
const wxDateTime& StartupDateTime() {
    // Milliseconds, so that no date read from a catalog (whole seconds) equals it.
    static const wxDateTime value = wxDateTime::UNow();
    return value;
}

namespace {
// Takes the marker while static data are initialised, so that it is the time the
// program started rather than the time of its first use.
[[maybe_unused]] const wxDateTime& g_takeStartupTime = StartupDateTime();
}  // namespace
