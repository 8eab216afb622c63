// Tests of catalog/vocabulary.h: the tables' counts, order and end entries.
#include "catalog/vocabulary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The walk ends at the first null pointer, so the table passed in must hold one; without it the
// loop would read past the array. Comparing the whole result checks count, texts and order at
// once.
std::vector<std::string> UpToNull(const char* const* table) {
    std::vector<std::string> texts;
    for (; *table != nullptr; ++table) texts.push_back(*table);
    return texts;
}

TEST(Vocabulary, NullEndedTablesHoldTheirTextsInCodeOrder) {
    EXPECT_EQ(
        UpToNull(PhothecaErrorTexts),
        (std::vector<std::string>{"No Error", "I/O Error", "File Open Error", "Out of Memory Error",
                                  "Database Error", "Invalid User", "Permission Denied"}));
    // Seven texts fill places 0 to 6, so the null stands at 7, the first code past the last text.
    EXPECT_EQ(PhothecaErrorTexts[7], nullptr);
    EXPECT_EQ(UpToNull(StorageTypeNames),
              (std::vector<std::string>{"Local File", "Photheca", "Photheca File"}));
    EXPECT_EQ(UpToNull(CustomFieldTypeNames),
              (std::vector<std::string>{"String", "Date", "Time", "Date/Time", "String List",
                                        "Number", "Memo"}));
    EXPECT_EQ(UpToNull(GeneralFieldNames),
              (std::vector<std::string>{"ID", "Filename", "Path", "Volume", "Type", "Width",
                                        "Height", "Datasize", "Image Create Date", "Image Mod Date",
                                        "Entry Create Date", "Entry Mod Date",
                                        "Local Image Filename", "Image Storage Type"}));
    // Checked at three places, the first and last included: place 13 is the last, as the lookup
    // test below gets an empty text for 14.
    EXPECT_EQ(QueryOperatorNames[0], std::string("is empty"));
    EXPECT_EQ(QueryOperatorNames[7], std::string("is greater than or equal to"));
    EXPECT_EQ(QueryOperatorNames[13], std::string("does not contain"));
}

TEST(Vocabulary, LookupsTranslateInsideTheRangeAndGiveEmptyOutside) {
    struct Case {
        wxString text;
        const char* expected;
    } cases[] = {
        {PhothecaErrorText(6), "Permission Denied"},
        {PhothecaErrorText(7), ""},
        {PhothecaErrorText(-1), ""},
        {StorageTypeName(2), "Photheca File"},
        {StorageTypeName(3), ""},
        {CustomFieldTypeName(4), "String List"},
        {CustomFieldTypeName(99), ""},
        {QueryOperatorName(12), "contains"},
        {QueryOperatorName(14), ""},
    };
    for (const Case& c : cases) EXPECT_EQ(c.text, c.expected);
}

TEST(Vocabulary, DefaultCustomFieldsAreSevenWithLocationTheOnlyPlainString) {
    int rows = 0;
    while (DefaultCustomFields[rows].name != nullptr) ++rows;
    // Fatal on purpose: the loop below indexes two local arrays of seven with the same count, and
    // an eighth row would read past them.
    ASSERT_EQ(rows, 7);
    const DefaultCustomField& end = DefaultCustomFields[7];
    EXPECT_EQ(end.id, 0);
    EXPECT_EQ(end.rtype, nullptr);
    EXPECT_EQ(end.type, CUSTOM_FIELD_TYPE_NONE);
    const char* names[] = {
        "Description", "Technical Details", "Photographer", "Location", "Film", "Camera", "Lens"};
    // As places in CustomFieldTypeNames, 6 is "Memo", 4 is "String List" and 0 is "String", which
    // stands only at row 3, "Location".
    const int types[] = {6, 6, 4, 0, 4, 4, 4};
    for (int row = 0; row < rows; ++row) {
        // Ids count from 1 while rows count from 0, so row 3 has id 4 and the end row's id 0
        // belongs to no field.
        EXPECT_EQ(DefaultCustomFields[row].id, row + 1);
        EXPECT_EQ(DefaultCustomFieldName(row), names[row]);
        EXPECT_EQ(DefaultCustomFields[row].type, types[row]) << names[row];
        EXPECT_EQ(DefaultCustomFieldRType(row), "A100");
    }
}

TEST(Vocabulary, StartupDateTimeIsFixedBeforeTheFirstTest) {
    const wxDateTime first = StartupDateTime();
    ASSERT_TRUE(first.IsValid());
    EXPECT_LE(first, wxDateTime::UNow());
    // The clock has moved on since the first call, so equality shows that the time is stored and
    // not read anew.
    EXPECT_EQ(StartupDateTime(), first);
    // Equal addresses, not just equal times: both functions return a reference to one object.
    EXPECT_EQ(&DefaultDate(), &StartupDateTime());
}

}  // namespace
