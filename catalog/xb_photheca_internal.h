// Helpers shared by the xbPhotheca sources. Implementation-only.
#ifndef CATALOG_XB_PHOTHECA_INTERNAL_H
#define CATALOG_XB_PHOTHECA_INTERNAL_H

#include "catalog/xbase/xbase.h"

#include <cstdio>
#include <string>

namespace xbphotheca {

// An id as the tables hold it: "%010ld".
inline std::string Id(long id) {
    char b[32];
    std::snprintf(b, sizeof b, "%010ld", id);
    return b;
}

// A search that found its key, or a step that reached the next one.
inline bool Found(int rc) { return rc == XB_FOUND || rc == XB_NO_ERROR; }

}  // namespace xbphotheca

#endif  // CATALOG_XB_PHOTHECA_INTERNAL_H
