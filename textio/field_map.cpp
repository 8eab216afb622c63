// Field map items and the fields offered to the dialogs. See field_map.h.
#include "textio/field_map.h"

#include "catalog/photheca.h"

#include <wx/intl.h>
#include <wx/log.h>

#include <cstdlib>
#include <memory>

// Converts field map items to and from their text form and builds the list of fields that can be
// mapped. General fields index this table directly, while custom fields and categories are shifted
// by their own base, so the id alone tells the kind. GetOfferedFields joins the three groups and
// appends them to the caller's array without clearing it. Ids are kept in the configuration, so
// reordering this table would give saved items another meaning.
const char* const ImportExportFieldNames[FIELD_MAP_GENERAL_COUNT + 1] = {
    "{None}",         "ID",
    "Filename",       "Path",
    "Volume",         "Type",
    "Width",          "Height",
    "Datasize",       "Image Create Date",
    "Image Mod Date", "Entry Create Date",
    "Entry Mod Date", "{Local Image Filename}",
    nullptr,
};

FieldMap::FieldMap(const wxString& text) {
    FromString(text);
}

wxString FieldMap::ToString() const {
    return wxString::Format("%d;%s", FieldId, FieldName);
}

void FieldMap::FromString(const wxString& text) {
    // For "1007;a;b" the position is 4, the number "1007" and the name "a;b". A text without ";"
    // such as "13" is taken as an id with an empty name.
    const int semicolon = text.Find(';');
    const wxString number = semicolon == wxNOT_FOUND ? text : text.Left(semicolon);
    FieldId = std::atoi(number.utf8_str());
    FieldName = semicolon == wxNOT_FOUND ? wxString() : text.Mid(semicolon + 1);
}

bool MakeCustomFieldItem(const CustomFieldDef& field, FieldMap& item) {
    const long attrId = field.GetAttrId();
    // The highest usable attribute id is 98999. The next one would become 1000 + 99000 = 100000,
    // where the categories begin. On false the caller's item is left unchanged.
    if (attrId < 0 || attrId > FIELD_MAP_CUSTOM_LAST - FIELD_MAP_CUSTOM_BASE) return false;
    wxString name = field.GetDescription();
    name.Trim(true);
    item = FieldMap(FIELD_MAP_CUSTOM_BASE + static_cast<int>(attrId), name);
    return true;
}

FieldMap MakeCategoryItem(const CategoryDef& category) {
    wxString name = category.GetDescription();
    name.Trim(true);
    return FieldMap(FIELD_MAP_CATEGORY_BASE + static_cast<int>(category.GetCatId()),
                    _("Category: ") + name);
}

void GetOfferedFields(ptPhotheca& catalog, bool forImport, FieldMapArray& offered) {
    for (int id = forImport ? 0 : 1; id < FIELD_MAP_GENERAL_COUNT; ++id)
        offered.Add(FieldMap(id, ImportExportFieldNames[id]));
    // A list that cannot be read is reported: fewer fields are offered than there are.
    catalog.ClearError();
    // The returned array is owned here. It may be null, which the loop condition checks before it
    // asks for the count.
    std::unique_ptr<CustomFieldDefArray> fields(catalog.GetCustomFields());
    if (catalog.GetLastError() != PHOTHECA_ERR_NONE) wxLogError("%s", catalog.GetLastErrorText());
    for (size_t i = 0; fields && i < fields->GetCount(); ++i) {
        FieldMap item;
        if (MakeCustomFieldItem(fields->Item(i), item)) {
            offered.Add(item);
        } else {
            wxLogMessage(_("Custom field '%s' has attribute id %ld, which text files cannot "
                           "address; it is left out."),
                         fields->Item(i).GetDescription(), fields->Item(i).GetAttrId());
        }
    }
    // Cleared again so that an error from the custom fields is not reported a second time as one
    // from the categories.
    catalog.ClearError();
    std::unique_ptr<CategoryDefArray> categories(catalog.GetCategories());
    if (catalog.GetLastError() != PHOTHECA_ERR_NONE) wxLogError("%s", catalog.GetLastErrorText());
    for (size_t i = 0; categories && i < categories->GetCount(); ++i)
        offered.Add(MakeCategoryItem(categories->Item(i)));
}
