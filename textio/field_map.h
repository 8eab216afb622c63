// Field map of delimited text import and export: which field of an entry each
// column of a text file holds.
//
// Field ids (a numbering of their own, one above the catalog field index for
// the general fields):
//   0            "{None}": the column is not used
//   1-12         the general fields "ID" .. "Entry Mod Date"
//   13           "{Local Image Filename}": the image file's full path, not stored
//   14-999       nothing
//   1000-99999   1000 + attribute id of a custom field
//   100000+      100000 + category id ("Category: " + the category's name)
//
// A FieldMap's text form, kept in the configuration, is "%d;%s" (id, name).
//
// Thread: GUI thread (the translation of "Category: "); no shared state.
#ifndef TEXTIO_FIELD_MAP_H
#define TEXTIO_FIELD_MAP_H

#include "catalog/definitions.h"

#include <wx/string.h>

class ptPhotheca;

constexpr int FIELD_MAP_NONE = 0;
constexpr int FIELD_MAP_LOCAL_IMAGE_FILENAME = 13;
constexpr int FIELD_MAP_GENERAL_COUNT = 14;  // ids 0-13
constexpr int FIELD_MAP_CUSTOM_BASE = 1000;
constexpr int FIELD_MAP_CUSTOM_LAST = 99999;
constexpr int FIELD_MAP_CATEGORY_BASE = 100000;

// The names of field ids 0-13 in id order, then a null entry. Never translated.
extern const char* const ImportExportFieldNames[FIELD_MAP_GENERAL_COUNT + 1];

// One column: a field id and the name under which the field is shown and
// written on the field-definition line.
class FieldMap {
public:
    FieldMap() = default;
    FieldMap(int id, const wxString& name) : FieldId(id), FieldName(name) {}
    // An item read from its text form (FromString).
    explicit FieldMap(const wxString& text);
    virtual ~FieldMap() = default;

    // "%d;%s": the id in decimal, the name unchanged (nothing escaped).
    wxString ToString() const;
    // The id is the text before the first ";" read as atoi reads it (0 without
    // digits); the name is everything after the first ";" (empty without one),
    // so a name that holds ";" survives its own text form.
    void FromString(const wxString& text);

    int FieldId = FIELD_MAP_NONE;
    wxString FieldName;
};

// Owning ordered list of columns: item i is column i of the file.
using FieldMapArray = ptObjectArray<FieldMap>;

// The item of a custom field (name: the description without trailing blanks),
// or none (false) when the attribute id lies outside 0-98999.
bool MakeCustomFieldItem(const CustomFieldDef& field, FieldMap& item);
// The item of a category: id 100000 + category id, name "Category: " + name.
FieldMap MakeCategoryItem(const CategoryDef& category);

// The fields a dialog offers, in order: the general items (the import's all
// fourteen, the export's 1-13 without "{None}"), then the catalog's custom
// fields, then its categories, each group in the catalog's order. Custom
// fields whose attribute id has no field id are left out with a log line.
void GetOfferedFields(ptPhotheca& catalog, bool forImport, FieldMapArray& offered);

#endif  // TEXTIO_FIELD_MAP_H
