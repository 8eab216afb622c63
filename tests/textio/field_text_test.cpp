// Field values as text: every field id through GetFieldText and
// SetFieldFromText on records of a real catalog of each storage.
#include "textio/field_text.h"

#include "catalog/image_types.h"

#include "textio_fixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

const char kDefaultFormat[] = "%Y-%m-%d %H:%M:%S";

using FieldText = textiotest::CatalogTest;

TEST_P(FieldText, GeneralFieldsAreWrittenAsTheTableSays) {
    const long id = AddEntry("a.tif", {}, {});
    ASSERT_GT(id, 0) << m_catalog->GetLastErrorText();
    std::unique_ptr<ptImageInfo> record(m_catalog->GetImageInfo(id));
    ASSERT_TRUE(record);
    struct Case {
        int fieldId;
        wxString text;
    } cases[] = {
        {0, ""},
        {1, wxString::Format("%010ld", id)},
        {2, "a.tif"},
        {3, "/pictures"},
        {4, "VOL1"},
        {5, "TIF"},
        {6, "640"},
        {7, "480"},
        {8, "1000"},
        {9, "2005-03-05 14:07:09"},
        {10, "2005-03-05 14:07:09"},
        {13, "/pictures/a.tif"},
        {500, ""},
        {-3, ""},
    };
    // Text fields come back as the storage holds them (XBase pads them); the
    // export's encoding drops trailing blanks.
    for (const Case& c : cases)
        EXPECT_EQ(GetFieldText(FieldMap(c.fieldId, ""), *record, kDefaultFormat).Trim(), c.text)
            << "field " << c.fieldId;
}

TEST_P(FieldText, GeneralFieldsAreSetFromText) {
    std::unique_ptr<ptImageInfo> record(NewRecord("a.tif"));
    EXPECT_TRUE(SetFieldFromText(FieldMap(1, ""), *record, "42", kDefaultFormat));
    EXPECT_EQ(record->GetImageId(), 42);
    EXPECT_TRUE(SetFieldFromText(FieldMap(6, ""), *record, " 77px", kDefaultFormat));
    EXPECT_EQ(record->GetWidth(), 77);
    EXPECT_TRUE(SetFieldFromText(FieldMap(3, ""), *record, "/other", kDefaultFormat));
    EXPECT_EQ(record->GetPath(), "/other");
    for (const char* alias : {"tiff", "TIFF", "Tif"}) {
        SetFieldFromText(FieldMap(5, ""), *record, alias, kDefaultFormat);
        EXPECT_EQ(record->GetImageType(), ImageTypeFromName("TIF")) << alias;
    }
    SetFieldFromText(FieldMap(5, ""), *record, "JPG", kDefaultFormat);
    EXPECT_EQ(record->GetImageType(), 0);
    // Field 13 and the ids that address nothing set nothing.
    EXPECT_FALSE(SetFieldFromText(FieldMap(13, ""), *record, "/x/y.tif", kDefaultFormat));
    EXPECT_FALSE(SetFieldFromText(FieldMap(500, ""), *record, "x", kDefaultFormat));
    EXPECT_FALSE(SetFieldFromText(FieldMap(100000, ""), *record, "Y", kDefaultFormat));
    EXPECT_TRUE(SetFieldFromText(FieldMap(0, ""), *record, "x", kDefaultFormat));
    EXPECT_EQ(record->GetFilename(), "a.tif");
}

TEST_P(FieldText, DatesUseTheConfiguredFormatAndInvalidTextChangesNothing) {
    std::unique_ptr<ptImageInfo> record(NewRecord("a.tif"));
    const wxDateTime before = record->GetImageCreateDate();
    // Text after the end of the format is ignored; missing parts are 00:00:00.
    EXPECT_TRUE(SetFieldFromText(FieldMap(9, ""), *record, "2006-07-08 14:07:09", "%Y-%m-%d"));
    EXPECT_EQ(record->GetImageCreateDate(), wxDateTime(8, wxDateTime::Jul, 2006, 0, 0, 0));
    EXPECT_EQ(GetFieldText(FieldMap(9, ""), *record, "%d.%m.%Y"), "08.07.2006");
    record->SetImageCreateDate(before);
    for (const char* bad : {"", "2005-02-30 10:00:00", "yesterday", "05/03/2005"}) {
        EXPECT_FALSE(SetFieldFromText(FieldMap(9, ""), *record, bad, kDefaultFormat)) << bad;
        EXPECT_EQ(record->GetImageCreateDate(), before) << bad;
    }
    // An unset date is written as an empty text, never as a made-up year.
    record->SetImageModDate(wxDateTime());
    EXPECT_EQ(GetFieldText(FieldMap(10, ""), *record, kDefaultFormat), "");
}

TEST_P(FieldText, CustomValuesRoundTripWithDatesInStoredForm) {
    const long id = AddEntry("a.tif", {{m_text, "Ann"}, {m_date, "20050305140709"}}, {});
    ASSERT_GT(id, 0) << m_catalog->GetLastErrorText();
    std::unique_ptr<ptImageInfo> record(m_catalog->GetImageInfo(id));
    ASSERT_TRUE(record);
    const FieldMap text(1000 + static_cast<int>(m_text), "Author");
    const FieldMap date(1000 + static_cast<int>(m_date), "Shot");
    const FieldMap list(1000 + static_cast<int>(m_list), "Mood");
    EXPECT_EQ(GetFieldText(text, *record, kDefaultFormat), "Ann");
    EXPECT_EQ(GetFieldText(date, *record, kDefaultFormat), "2005-03-05 14:07:09");
    EXPECT_EQ(GetFieldText(list, *record, kDefaultFormat), "");

    std::unique_ptr<ptImageInfo> fresh(NewRecord("b.tif"));
    EXPECT_TRUE(SetFieldFromText(date, *fresh, "2005-03-05 14:07:09", kDefaultFormat));
    wxString stored;
    ASSERT_TRUE(fresh->GetCustomValue(m_date, stored));
    EXPECT_EQ(stored, "20050305140709");
    // A custom date that does not parse is reported and leaves the value alone.
    EXPECT_FALSE(SetFieldFromText(date, *fresh, "not a date", kDefaultFormat));
    ASSERT_TRUE(fresh->GetCustomValue(m_date, stored));
    EXPECT_EQ(stored, "20050305140709");
    // A stored custom date that does not parse exports as an empty text.
    fresh->SetCustomValue(m_date, "garbage");
    EXPECT_EQ(GetFieldText(date, *fresh, kDefaultFormat), "");
}

TEST_P(FieldText, StringListValuesBecomeChoicesOnce) {
    const FieldMap list(1000 + static_cast<int>(m_list), "Mood");
    std::unique_ptr<ptImageInfo> record(NewRecord("a.tif"));
    EXPECT_TRUE(SetFieldFromText(list, *record, "calm", kDefaultFormat));
    EXPECT_TRUE(SetFieldFromText(list, *record, "calm", kDefaultFormat));
    std::unique_ptr<wxArrayString> choices(m_catalog->GetCustomFieldChoices(m_list));
    ASSERT_TRUE(choices);
    int count = 0;
    for (const wxString& c : *choices) count += c == "calm";
    EXPECT_EQ(count, 1);
    wxString value;
    ASSERT_TRUE(record->GetCustomValue(m_list, value));
    EXPECT_EQ(value, "calm");
}

TEST_P(FieldText, CategoryMembershipTexts) {
    const FieldMap trips(100000 + static_cast<int>(m_trips), "Category: Trips");
    std::unique_ptr<ptImageInfo> record(NewRecord("a.tif"));
    for (const char* yes : {"Y", "Yes", "T", "True", "1", "-3", " 1"}) {
        record->RemoveCategory(m_trips);
        SetFieldFromText(trips, *record, yes, kDefaultFormat);
        EXPECT_TRUE(record->IsInCategory(m_trips)) << yes;
        EXPECT_EQ(GetFieldText(trips, *record, kDefaultFormat), "Y");
    }
    for (const char* no : {"N", "No", "0", "y", "t", "true", "x", " Y", ""}) {
        record->AddCategory(m_trips);
        SetFieldFromText(trips, *record, no, kDefaultFormat);
        EXPECT_FALSE(record->IsInCategory(m_trips)) << no;
        EXPECT_EQ(GetFieldText(trips, *record, kDefaultFormat), "N");
    }
}

TEXTIO_INSTANTIATE_STORAGES(FieldText);

}  // namespace
