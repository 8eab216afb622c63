// Query row vocabulary: the fields a query dialog row offers and, for each, the
// value entry, the rtype of a typed value and the operators it allows.
//
// The field list is the sixteen fixed fields ("Keyword" ... "Local File
// Available") followed by one entry per custom field of the catalog, in the
// catalog's display order. A row's Field combo lists these texts, so a combo
// selection index is an index into the list.
//
// Thread: GUI thread (reads the catalog). Plain values otherwise.
//
// Invariants:
//  (1) Kind-0 entries carry the query general-field number (0-13), which agrees
//      with the catalog field index for 0-11 only.
//  (2) Operator sets are returned in ascending code order.
#ifndef BROWSER_QUERY_FIELDS_H
#define BROWSER_QUERY_FIELDS_H

#include "catalog/definitions.h"

#include <wx/string.h>

#include <vector>

class ptPhotheca;

// One entry of the query dialog's field list.
struct QueryFieldDescriptor {
    wxString text;           // shown in the Field combo
    int kind = 0;            // QueryFieldKind of the conditions built from it
    int generalFieldId = 0;  // kind 0: the query general-field number; else 0
    long id = 0;             // kind 1: the custom field's attribute id; else 0
};

// Value types of QueryValuePanel::SetValueType.
enum QueryValueType {
    QUERY_VALUE_TEXT = 0,
    QUERY_VALUE_DATETIME = 1,
    QUERY_VALUE_DATE = 2,
    QUERY_VALUE_TIME = 3,
    QUERY_VALUE_NUMBER = 4,
    QUERY_VALUE_CHOICES = 5,        // the value list of a String List custom field
    QUERY_VALUE_CATEGORIES = 6,     // the catalog's categories (value: the id)
    QUERY_VALUE_IMAGE_TYPES = 7,    // value: the format name
    QUERY_VALUE_STORAGE_TYPES = 8,  // value: the index
    QUERY_VALUE_YES_NO = 9,
    QUERY_VALUE_TRUE_FALSE = 10,
};

enum QueryOperatorSet {
    QUERY_SET_EQUALITY = 0,    // 2, 3
    QUERY_SET_COMPARISON = 1,  // 2-7
    QUERY_SET_FULL = 2,        // 0-13
};

// The fixed field count; custom fields start at this index.
constexpr int QUERY_FIXED_FIELD_COUNT = 16;

// The field list: fixed texts translated, then one entry per definition of
// `customFields` with its description as stored.
std::vector<QueryFieldDescriptor> MakeQueryFieldList(const CustomFieldDefArray& customFields);

// The operator codes of a set, ascending.
std::vector<int> QueryOperatorsOf(int set);

// What a row shows for a field. `hasRType` tells whether SetRType is called
// (with `rtype`) before SetValueType; `hasFieldId` whether SetCustomFieldId is
// (with `fieldId`). `valueType` -1: the field sets no value type (a custom
// field of an unknown type).
struct QueryRowSpec {
    int valueType = -1;
    bool hasRType = false;
    wxString rtype;
    bool hasFieldId = false;
    long fieldId = 0;
    int operatorSet = QUERY_SET_FULL;
};

// The row's specification for `field`; custom fields ask `catalog` for their
// type and rtype each time. REQUIRES: catalog not null for custom fields.
QueryRowSpec QueryRowSpecOf(const QueryFieldDescriptor& field, ptPhotheca* catalog);

// The index of the first descriptor matching a condition's kind and field id
// (kind 0: same general field id; 1: same attribute id; 2 and 3: the Category
// and Keyword entries), or -1 when none does.
int FindQueryField(const std::vector<QueryFieldDescriptor>& fields, int kind, long fieldId);

#endif  // BROWSER_QUERY_FIELDS_H
