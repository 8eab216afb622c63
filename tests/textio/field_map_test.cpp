// Field map items: the "%d;%s" text form both ways, and the fields offered to
// the import and export dialogs.
#include "textio/field_map.h"

#include "textio_fixture.h"

#include <gtest/gtest.h>

namespace {

TEST(FieldMap, TextFormReadsAsTheTableSays) {
    struct Case {
        const char* text;
        int id;
        const char* name;
    } cases[] = {
        {"1005;Photographer", 1005, "Photographer"},
        {"13", 13, ""},
        {"abc;Path", 0, "Path"},
        {" 12x;Entry Mod Date", 12, "Entry Mod Date"},
        {"", 0, ""},
        {";Filename", 0, "Filename"},
        {"-7;x", -7, "x"},
        {"1000;  padded  ", 1000, "  padded  "},
        // A name holding ";" survives: everything after the first ";" is the name.
        {"1007;a;b", 1007, "a;b"},
        {"100004;Category: Trips", 100004, "Category: Trips"},
    };
    for (const Case& c : cases) {
        FieldMap item(wxString::FromUTF8(c.text));
        EXPECT_EQ(item.FieldId, c.id) << c.text;
        EXPECT_EQ(item.FieldName.utf8_string(), c.name) << c.text;
    }
}

TEST(FieldMap, ToStringRoundTripsEveryName) {
    for (const FieldMap& item :
         {FieldMap(1005, "Photographer"), FieldMap(1007, "a;b"), FieldMap(3, " Path "),
          FieldMap(-1, ""), FieldMap(1001, wxString::FromUTF8("Fotógraf"))}) {
        FieldMap back(item.ToString());
        EXPECT_EQ(back.FieldId, item.FieldId);
        EXPECT_EQ(back.FieldName, item.FieldName);
    }
    EXPECT_EQ(FieldMap(1005, "Photographer").ToString(), "1005;Photographer");
}

TEST(FieldMap, GeneralNamesAreTheFourteenInIdOrder) {
    EXPECT_STREQ(ImportExportFieldNames[0], "{None}");
    EXPECT_STREQ(ImportExportFieldNames[1], "ID");
    EXPECT_STREQ(ImportExportFieldNames[12], "Entry Mod Date");
    EXPECT_STREQ(ImportExportFieldNames[13], "{Local Image Filename}");
    EXPECT_EQ(ImportExportFieldNames[14], nullptr);
}

TEST(FieldMap, CustomFieldsBeyondTheIdRangeHaveNoItem) {
    FieldMap item;
    CustomFieldDef inRange(98999, "Last   ", "A10", 0, 0);
    ASSERT_TRUE(MakeCustomFieldItem(inRange, item));
    EXPECT_EQ(item.FieldId, 99999);
    EXPECT_EQ(item.FieldName, "Last");
    CustomFieldDef beyond(99000, "Beyond", "A10", 0, 0);
    EXPECT_FALSE(MakeCustomFieldItem(beyond, item));
}

using OfferedFields = textiotest::CatalogTest;

TEST_P(OfferedFields, GeneralThenCustomThenCategories) {
    FieldMapArray import, exportList;
    GetOfferedFields(*m_catalog, true, import);
    GetOfferedFields(*m_catalog, false, exportList);
    ASSERT_GT(import.GetCount(), 14u);
    EXPECT_EQ(import.GetCount(), exportList.GetCount() + 1);
    EXPECT_EQ(import[0].FieldId, 0);
    EXPECT_EQ(exportList[0].FieldId, 1);
    EXPECT_EQ(import[13].FieldName, "{Local Image Filename}");

    // The custom fields come in the catalog's order, names trimmed.
    std::unique_ptr<CustomFieldDefArray> fields(m_catalog->GetCustomFields());
    for (size_t i = 0; i < fields->GetCount(); ++i) {
        EXPECT_EQ(import[14 + i].FieldId, 1000 + fields->Item(i).GetAttrId());
        EXPECT_EQ(import[14 + i].FieldName, wxString(fields->Item(i).GetDescription()).Trim());
    }
    const size_t firstCategory = 14 + fields->GetCount();
    ASSERT_EQ(import.GetCount(), firstCategory + 2);
    bool sawTrips = false;
    for (size_t i = firstCategory; i < import.GetCount(); ++i) {
        if (import[i].FieldId == 100000 + m_trips) {
            sawTrips = true;
            EXPECT_EQ(import[i].FieldName, "Category: Trips");
        }
    }
    EXPECT_TRUE(sawTrips);
}

TEXTIO_INSTANTIATE_STORAGES(OfferedFields);

}  // namespace
