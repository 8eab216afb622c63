// Helpers shared by the engine's tests: a small table with indexes, and file edits.
#ifndef TESTS_CATALOG_XBASE_XBASE_TEST_UTIL_H
#define TESTS_CATALOG_XBASE_XBASE_TEST_UTIL_H

#include "catalog/xbase/dbf.h"
#include "catalog/xbase/ndx.h"

#include "test_env.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace xbtest {

// "%010ld", the catalog's id form.
inline std::string Id(long n) {
    char b[32];
    std::snprintf(b, sizeof b, "%010ld", n);
    return b;
}

// A table "people" with ID C10, NAME C20, NOTE M10 and two indexes: 0 "ID" unique,
// 1 "NAME+ID" not unique; real-delete mode; node size as given.
struct People {
    explicit People(const std::string& folder, int nodeSize = 4096)
        : base(folder + "/people"), table(&env), byId(&table), byName(&table) {
        table.SetVersion(4);
        table.RealDeleteOn();
        byId.SetNodeSize(nodeSize);
        byName.SetNodeSize(nodeSize);
    }
    int Create() {
        static const xbSchema schema[] = {
            {"ID", 'C', 10, 0}, {"NAME", 'C', 20, 0}, {"NOTE", 'M', 10, 0}, {"", 0, 0, 0}};
        int rc = table.CreateDatabase(base, schema, 1);
        if (rc == XB_NO_ERROR) rc = byId.CreateIndex(base + "0", "ID", 1, 1);
        if (rc == XB_NO_ERROR) rc = byName.CreateIndex(base + "1", "NAME+ID", 0, 1);
        return rc;
    }
    int Open() {
        int rc = table.OpenDatabase(base);
        if (rc == XB_NO_ERROR) rc = byId.OpenIndex(base + "0");
        if (rc == XB_NO_ERROR) rc = byName.OpenIndex(base + "1");
        return rc;
    }
    int Append(long id, const std::string& name) {
        table.BlankRecord();
        table.PutField("ID", Id(id));
        table.PutField("NAME", name);
        return table.AppendRecord();
    }
    // Ids in the order of the given index.
    std::vector<long> Walk(xbNdx& index) {
        std::vector<long> ids;
        for (int rc = index.GetFirstKey(); rc == XB_NO_ERROR; rc = index.GetNextKey())
            ids.push_back(std::stol(table.GetField("ID")));
        return ids;
    }

    std::string base;
    xbXBase env;
    xbDbf table;
    xbNdx byId;
    xbNdx byName;
};

// Overwrites bytes of a file at an offset.
inline void Patch(const std::string& path, long offset, const std::string& bytes) {
    std::string data = lvtest::ReadFile(path);
    ASSERT_LE(static_cast<std::size_t>(offset) + bytes.size(), data.size());
    data.replace(static_cast<std::size_t>(offset), bytes.size(), bytes);
    ASSERT_TRUE(lvtest::WriteFile(path, data));
}

inline std::string Le32(unsigned v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}

// The little-endian number at `at` of `bytes`.
inline std::uint32_t Get32At(const std::string& bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
    return v;
}

inline std::string Le16(unsigned v) {
    return Le32(v).substr(0, 2);
}

}  // namespace xbtest

#endif  // TESTS_CATALOG_XBASE_XBASE_TEST_UTIL_H
