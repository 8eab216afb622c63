// Query row vocabulary. See query_fields.h.
#include "browser/query_fields.h"

#include "catalog/photheca.h"
#include "catalog/query_conditions.h"
#include "catalog/vocabulary.h"

#include <wx/intl.h>

namespace {

// Builds the field list behind a row's Field combo and works out, for one entry of it, which value
// entry, rtype and operators the row gets. Built-in fields come from a constant table, custom
// fields from the definitions passed in and, for their type and rtype, from the catalog.
// MakeQueryFieldList copies only text, kind and ids into an entry, so QueryRowSpecOf finds the
// table row again by kind and general id. That makes the pair of kind and general id the key of
// the table, and it has to stay unique.
struct FixedField {
    const char* text;
    int kind;
    int generalFieldId;
    int valueType;
    const char* rtype;  // null: no rtype
    int operatorSet;
};

// The order here is the order of the list and so of the combo: the entry at position 3,
// "Filename", is combo item 3. A new row needs QUERY_FIXED_FIELD_COUNT raised with it, and its
// text in MarkTexts as well, because the lookup at run time passes a variable that text extraction
// cannot see.
const FixedField kFixedFields[QUERY_FIXED_FIELD_COUNT] = {
    {"Keyword", QUERY_KIND_KEYWORD, 0, QUERY_VALUE_TEXT, "A100", QUERY_SET_EQUALITY},
    {"Category", QUERY_KIND_CATEGORY, 0, QUERY_VALUE_CATEGORIES, nullptr, QUERY_SET_EQUALITY},
    {"Image ID", QUERY_KIND_GENERAL, QUERY_FIELD_ID, QUERY_VALUE_NUMBER, "10Z,0 9999999999",
     QUERY_SET_COMPARISON},
    {"Filename", QUERY_KIND_GENERAL, QUERY_FIELD_FILENAME, QUERY_VALUE_TEXT, "A100",
     QUERY_SET_FULL},
    {"Path", QUERY_KIND_GENERAL, QUERY_FIELD_PATH, QUERY_VALUE_TEXT, "A255", QUERY_SET_FULL},
    {"Volume", QUERY_KIND_GENERAL, QUERY_FIELD_VOLUME, QUERY_VALUE_TEXT, "A255", QUERY_SET_FULL},
    {"Type", QUERY_KIND_GENERAL, QUERY_FIELD_TYPE, QUERY_VALUE_IMAGE_TYPES, nullptr,
     QUERY_SET_EQUALITY},
    {"Width", QUERY_KIND_GENERAL, QUERY_FIELD_WIDTH, QUERY_VALUE_NUMBER, "5I,0 99999",
     QUERY_SET_COMPARISON},
    {"Height", QUERY_KIND_GENERAL, QUERY_FIELD_HEIGHT, QUERY_VALUE_NUMBER, "5I,0 99999",
     QUERY_SET_COMPARISON},
    {"Datasize", QUERY_KIND_GENERAL, QUERY_FIELD_DATASIZE, QUERY_VALUE_NUMBER, "10I,0 9999999999",
     QUERY_SET_COMPARISON},
    {"Image Create Date", QUERY_KIND_GENERAL, QUERY_FIELD_IMAGE_CREATE_DATE, QUERY_VALUE_DATETIME,
     nullptr, QUERY_SET_COMPARISON},
    {"Image Mod Date", QUERY_KIND_GENERAL, QUERY_FIELD_IMAGE_MOD_DATE, QUERY_VALUE_DATETIME,
     nullptr, QUERY_SET_COMPARISON},
    {"Entry Create Date", QUERY_KIND_GENERAL, QUERY_FIELD_ENTRY_CREATE_DATE, QUERY_VALUE_DATETIME,
     nullptr, QUERY_SET_COMPARISON},
    {"Entry Mod Date", QUERY_KIND_GENERAL, QUERY_FIELD_ENTRY_MOD_DATE, QUERY_VALUE_DATETIME,
     nullptr, QUERY_SET_COMPARISON},
    {"Image Storage Type", QUERY_KIND_GENERAL, QUERY_FIELD_STORAGE_TYPE, QUERY_VALUE_STORAGE_TYPES,
     nullptr, QUERY_SET_EQUALITY},
    {"Local File Available", QUERY_KIND_GENERAL, QUERY_FIELD_LOCAL_FILE, QUERY_VALUE_YES_NO,
     nullptr, QUERY_SET_EQUALITY},
};

// Marks the texts for the translation catalogue; they are looked up at run time.
[[maybe_unused]] void MarkTexts() {
    (void)wxTRANSLATE("Keyword");
    (void)wxTRANSLATE("Category");
    (void)wxTRANSLATE("Image ID");
    (void)wxTRANSLATE("Filename");
    (void)wxTRANSLATE("Path");
    (void)wxTRANSLATE("Volume");
    (void)wxTRANSLATE("Type");
    (void)wxTRANSLATE("Width");
    (void)wxTRANSLATE("Height");
    (void)wxTRANSLATE("Datasize");
    (void)wxTRANSLATE("Image Create Date");
    (void)wxTRANSLATE("Image Mod Date");
    (void)wxTRANSLATE("Entry Create Date");
    (void)wxTRANSLATE("Entry Mod Date");
    (void)wxTRANSLATE("Image Storage Type");
    (void)wxTRANSLATE("Local File Available");
}

}  // namespace

std::vector<QueryFieldDescriptor> MakeQueryFieldList(const CustomFieldDefArray& customFields) {
    std::vector<QueryFieldDescriptor> fields;
    fields.reserve(QUERY_FIXED_FIELD_COUNT + customFields.GetCount());
    for (const FixedField& fixed : kFixedFields) {
        QueryFieldDescriptor field;
        // Translated when the list is built; a list made earlier keeps its texts if the language
        // changes.
        field.text = wxGetTranslation(fixed.text);
        field.kind = fixed.kind;
        field.generalFieldId = fixed.generalFieldId;
        // id stays 0 for a fixed field, also for Category, whose specification later passes that 0
        // on as its field id.
        fields.push_back(field);
    }
    // Definition i lands at index 16 + i, so the third one (i = 2) is entry 18. The order of the
    // definitions is kept.
    for (size_t i = 0; i < customFields.GetCount(); ++i) {
        QueryFieldDescriptor field;
        field.text = customFields[i].GetDescription();
        field.kind = QUERY_KIND_CUSTOM;
        // The attribute id, not the position, identifies a custom field in catalog lookups and in
        // FindQueryField.
        field.id = customFields[i].GetAttrId();
        fields.push_back(field);
    }
    return fields;
}

std::vector<int> QueryOperatorsOf(int set) {
    switch (set) {
        case QUERY_SET_EQUALITY:
            return {QUERY_OP_EQUAL, QUERY_OP_NOT_EQUAL};
        case QUERY_SET_COMPARISON:
            return {QUERY_OP_EQUAL,      QUERY_OP_NOT_EQUAL, QUERY_OP_LESS,
                    QUERY_OP_LESS_EQUAL, QUERY_OP_GREATER,   QUERY_OP_GREATER_EQUAL};
        // Takes QUERY_SET_FULL and also any value outside the enum. A new operator code below
        // QUERY_OPERATOR_COUNT joins this set by itself; the two sets above list their codes by
        // hand.
        default: {
            std::vector<int> all;
            for (int op = 0; op < QUERY_OPERATOR_COUNT; ++op) all.push_back(op);
            return all;
        }
    }
}

// Starts from the defaults (value type -1, no rtype, full operator set) and overwrites what the
// field determines; an unknown kind returns them unchanged. The catalog is touched in the custom
// branch only.
QueryRowSpec QueryRowSpecOf(const QueryFieldDescriptor& field, ptPhotheca* catalog) {
    QueryRowSpec spec;
    switch (field.kind) {
        case QUERY_KIND_KEYWORD:
        case QUERY_KIND_CATEGORY:
        case QUERY_KIND_GENERAL: {
            const FixedField* fixed = nullptr;
            for (const FixedField& f : kFixedFields) {
                // Kind alone identifies Keyword and Category, but fourteen rows share the general
                // kind and need the id too. For Width the loop passes Keyword and Category on the
                // kind, then Image ID to Type on the id, and stops at the row with "5I,0 99999".
                if (f.kind == field.kind && (field.kind != QUERY_KIND_GENERAL ||
                                             f.generalFieldId == field.generalFieldId)) {
                    fixed = &f;
                    break;
                }
            }
            if (fixed == nullptr) return spec;
            spec.valueType = fixed->valueType;
            spec.operatorSet = fixed->operatorSet;
            // A null rtype leaves hasRType false, which tells the caller to skip SetRType for this
            // field.
            if (fixed->rtype != nullptr) {
                spec.hasRType = true;
                spec.rtype = fixed->rtype;
            }
            if (field.kind == QUERY_KIND_CATEGORY) {
                spec.hasFieldId = true;
                spec.fieldId = field.id;
            }
            return spec;
        }
        case QUERY_KIND_CUSTOM: {
            spec.hasFieldId = true;
            spec.fieldId = field.id;
            const int type = catalog->GetCustomFieldType(field.id);
            // Decided before the switch on the type, so a custom field of unknown type still gets
            // an operator set, the full one, although its value type stays -1.
            spec.operatorSet = type == CUSTOM_FIELD_NUMBER ? QUERY_SET_COMPARISON : QUERY_SET_FULL;
            switch (type) {
                case CUSTOM_FIELD_STRING:
                    spec.valueType = QUERY_VALUE_TEXT;
                    spec.hasRType = true;
                    spec.rtype = catalog->GetCustomFieldRType(field.id);
                    break;
                case CUSTOM_FIELD_DATE:
                    spec.valueType = QUERY_VALUE_DATE;
                    break;
                case CUSTOM_FIELD_TIME:
                    spec.valueType = QUERY_VALUE_TIME;
                    break;
                case CUSTOM_FIELD_DATETIME:
                    spec.valueType = QUERY_VALUE_DATETIME;
                    break;
                // Needs the fieldId set above: the value panel looks up the list's items by that
                // id.
                case CUSTOM_FIELD_STRING_LIST:
                    spec.valueType = QUERY_VALUE_CHOICES;
                    break;
                case CUSTOM_FIELD_NUMBER:
                    spec.valueType = QUERY_VALUE_NUMBER;
                    spec.hasRType = true;
                    spec.rtype = catalog->GetCustomFieldRType(field.id);
                    break;
                // The rtype is a constant here, whereas strings and numbers ask the catalog for
                // theirs.
                case CUSTOM_FIELD_MEMO:
                    spec.valueType = QUERY_VALUE_TEXT;
                    spec.hasRType = true;
                    spec.rtype = "A100,";
                    break;
                default:
                    break;
            }
            return spec;
        }
        default:
            return spec;
    }
}

// Compares only what the kind needs: for Category and Keyword fieldId is ignored. Looking up the
// general field Filename passes Keyword and Category on the kind and Image ID on the id, and
// returns 3.
int FindQueryField(const std::vector<QueryFieldDescriptor>& fields, int kind, long fieldId) {
    for (size_t i = 0; i < fields.size(); ++i) {
        const QueryFieldDescriptor& field = fields[i];
        if (field.kind != kind) continue;
        if (kind == QUERY_KIND_GENERAL && field.generalFieldId != fieldId) continue;
        if (kind == QUERY_KIND_CUSTOM && field.id != fieldId) continue;
        if (kind < QUERY_KIND_GENERAL || kind > QUERY_KIND_KEYWORD) continue;
        return static_cast<int>(i);
    }
    return -1;
}
