// Tests of catalog/definitions.h: the records and their owning arrays.
#include "catalog/definitions.h"

#include <gtest/gtest.h>

namespace {

// Checks the owning arrays of catalog records and the records themselves. The array tests add,
// copy, assign, insert, remove and sort, then read elements back by position, so an element shared
// between two arrays or left at a wrong place shows up as a wrong value. The record test writes a
// field through one name and reads it through another.
TEST(ObjectArray, RepeatedAddsAndCopiesAreIndependentElements) {
    CustomValueArray values;
    values.Add(CustomValue(1, "a"), 3);
    // A repeat count of zero adds nothing, so the array keeps just the three copies of the first
    // value.
    values.Add(CustomValue(2, "b"), 0);
    ASSERT_EQ(values.GetCount(), 3u);
    values[1].SetValue("changed");
    EXPECT_EQ(values[0].GetValue(), "a");
    EXPECT_EQ(values[2].GetValue(), "a");

    CustomValueArray copy(values);
    copy[0].SetValue("copy");
    EXPECT_EQ(values[0].GetValue(), "a");
    CustomValueArray assigned;
    assigned.Add(new CustomValue(9, "old"));
    assigned = values;
    ASSERT_EQ(assigned.GetCount(), 3u);
    EXPECT_EQ(assigned[1].GetValue(), "changed");
    EXPECT_NE(&assigned[1], &values[1]);
}

TEST(ObjectArray, RemoveInsertIndexAndSort) {
    CategoryDefArray categories;
    categories.Add(CategoryDef(1, "beach"));
    categories.Add(CategoryDef(2, "Animals"));
    categories.Add(CategoryDef(3, "cars"));
    categories.RemoveAt(3);  // a position equal to the count removes nothing
    EXPECT_EQ(categories.GetCount(), 3u);
    categories.Sort(CompareCategoryDefs);
    EXPECT_EQ(categories[0].GetDescription(), "Animals");
    EXPECT_EQ(categories[1].GetDescription(), "beach");
    EXPECT_EQ(categories[2].GetDescription(), "cars");

    categories.Insert(CategoryDef(4, "first"), 0);
    EXPECT_EQ(categories[0].GetId(), 4);
    EXPECT_EQ(categories.Index(categories[2]), 2);
    const CategoryDef outside(2, "Animals");
    EXPECT_EQ(categories.Index(outside), -1) << "found by identity, not by value";
    // Four elements are left here, so ten from position 1 runs past the end: the three that exist
    // go and position 0 stays.
    categories.RemoveAt(1, 10);
    EXPECT_EQ(categories.GetCount(), 1u);
    categories.Clear();
    EXPECT_TRUE(categories.IsEmpty());
}

TEST(DefinitionRecords, BothNamesOfAFieldReachTheSameValue) {
    CustomFieldDef field(1000, "Mood", "A20", 4, 3);
    field.SetAttrId(1001);
    field.SetDisplayOrder(7);
    EXPECT_EQ(field.GetId(), 1001);
    EXPECT_EQ(field.GetOrder(), 7);
    CategoryDef category(5, "x");
    category.SetCatId(6);
    EXPECT_EQ(category.GetId(), 6);
    CustomValue value(1, "v");
    value.SetAttrId(2);
    EXPECT_EQ(value.GetId(), 2);
    // Letter case and the differing ids play no part in the comparison.
    EXPECT_EQ(CompareCategoryDefs(CategoryDef(1, "Same"), CategoryDef(2, "sAME")), 0);
}

}  // namespace
