// The selection's id set: ids kept as bits and ids kept in the hash answer alike.
#include "browser/thumbnail_layout.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

TEST(IdMembership, BitsAndHashedIdsAnswerAsAPlainSet) {
    const long big = IdMembership::kBitLimit;
    const std::vector<long> steps = {1, 2, 1, 0, big, big + 1, big, -1, -1, 1000000, 63, 64};
    IdMembership ids;
    std::set<long> plain;
    for (long id : steps) {
        // Every other sight of an id takes it out again.
        if (plain.count(id) == 0) {
            EXPECT_TRUE(ids.Insert(id)) << id;
            EXPECT_FALSE(ids.Insert(id)) << id;
            plain.insert(id);
        } else {
            EXPECT_TRUE(ids.Erase(id)) << id;
            EXPECT_FALSE(ids.Erase(id)) << id;
            plain.erase(id);
        }
        for (long probe : steps) EXPECT_EQ(plain.count(probe) != 0, ids.Contains(probe)) << probe;
    }
    EXPECT_FALSE(ids.Contains(5000000));
    ids.Clear();
    for (long probe : steps) EXPECT_FALSE(ids.Contains(probe)) << probe;
}

}  // namespace
