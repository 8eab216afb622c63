// Definition records and arrays. See definitions.h.
#include "catalog/definitions.h"

int CompareCategoryDefs(const CategoryDef& a, const CategoryDef& b) {
    return a.GetDescription().CmpNoCase(b.GetDescription());
}
