// InsertData. See insert_data.h.
#include "intake/insert_data.h"

#include "catalog/photheca.h"

// The default properties are read only when a catalog is given.
InsertData::InsertData(ptPhotheca* catalog)
    : photheca(catalog), defaults(catalog != nullptr ? catalog->GetDefaultImageInfo() : nullptr) {}
