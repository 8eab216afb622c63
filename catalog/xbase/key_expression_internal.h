// Index key expressions: FIELD, LEFT(FIELD,n) and "+" joining them. Implementation-only.
#ifndef CATALOG_XBASE_KEY_EXPRESSION_INTERNAL_H
#define CATALOG_XBASE_KEY_EXPRESSION_INTERNAL_H

#include "catalog/xbase/dbf.h"

#include <cstddef>
#include <string>
#include <vector>

namespace xbdetail {

struct KeyExpression {
    struct Part {
        std::size_t offset;  // in the record, deletion flag included
        std::size_t length;
    };
    std::vector<Part> parts;
    std::size_t keyLength = 0;

    // The key of a record's bytes.
    std::string KeyOf(const char* record) const {
        std::string key;
        key.reserve(keyLength);
        for (const Part& p : parts) key.append(record + p.offset, p.length);
        return key;
    }
};

// Parses text against the table's fields. false with a message naming the fault.
bool ParseKeyExpression(const std::string& text, const std::vector<xbDbf::FieldInfo>& fields,
                        KeyExpression& out, std::string& error);

}  // namespace xbdetail

#endif  // CATALOG_XBASE_KEY_EXPRESSION_INTERNAL_H
