// Tests of catalog/image_types.h: the three tables and the lookups over them.
#include "catalog/image_types.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

std::string Name(int code) {
    const char* name = ImageTypeName(code);
    return name == nullptr ? "<none>" : name;
}

TEST(ImageTypeTables, HaveTheirRowCountsAndEndRows) {
    int rows = 0;
    while (ImageTypeNames[rows].name != nullptr) ++rows;
    // The loop stops at the end row, whose name is null, so the end row is not counted. The
    // constant must change together with the table.
    EXPECT_EQ(rows, IMAGE_TYPE_NAME_ROWS);
    EXPECT_EQ(rows, 83);
    // Row n has code n except the three alias rows.
    for (int row = 0; row < rows; ++row) {
        // Row 22 repeats code 21, row 45 code 44 and row 68 code 69, so no row carries the codes
        // 22, 45 and 68.
        const int expected = row == 22 ? 21 : row == 45 ? 44 : row == 68 ? 69 : row;
        EXPECT_EQ(ImageTypeNames[row].code, expected) << ImageTypeNames[row].name;
        EXPECT_LE(std::string(ImageTypeNames[row].name).size(), 5u);
    }
    rows = 0;
    while (ImageExtensionTable[rows].extension != nullptr) ++rows;
    EXPECT_EQ(rows, 41);
    EXPECT_EQ(ImageExtensionTable[41].code, 0);

    rows = 0;
    // A set drops duplicates, so 38 distinct codes from 38 rows proves that no format is listed
    // twice.
    std::set<int> codes;
    while (ImageFormatTable[rows].description != nullptr)
        codes.insert(ImageFormatTable[rows++].code);
    EXPECT_EQ(rows, 38);
    EXPECT_EQ(codes.size(), 38u);
    // PNM sits between PNG and PPM: lookups scan, they do not index.
    EXPECT_EQ(ImageFormatTable[20].code, 52);
    EXPECT_EQ(ImageFormatTable[21].code, 82);
    EXPECT_EQ(ImageFormatTable[22].code, 53);
}

TEST(ImageTypeLookups, NamesCodesAndExtensionsMapOntoEachOther) {
    // 22, 45 and 68 are positions of alias rows, not codes, so they have no name. 83 and -1 lie
    // just outside the table on either side.
    struct NameCase {
        int code;
        const char* name;
    } names[] = {{0, "UNKWN"},   {21, "GIF"}, {22, "<none>"}, {44, "PCD"},    {45, "<none>"},
                 {68, "<none>"}, {69, "TIF"}, {82, "PNM"},    {83, "<none>"}, {-1, "<none>"}};
    for (const NameCase& c : names) EXPECT_EQ(Name(c.code), c.name) << c.code;

    // Case does not matter, and an alias gives the code it shares: "gif87" gives 21. "JPG" is an
    // extension but no type name, so it gives 0, the code of "UNKWN".
    struct FromName {
        const char* name;
        int code;
    } fromNames[] = {{"gif87", 21}, {"PCDS", 44}, {"tiff", 69}, {"TIF", 69},
                     {"JPEG", 34},  {"jpeg", 34}, {"JPG", 0},   {"", 0}};
    for (const FromName& c : fromNames) EXPECT_EQ(ImageTypeFromName(c.name), c.code) << c.name;

    // The reverse of the case above: "pcds" is a type name but not an extension.
    struct FromExtension {
        const char* extension;
        int code;
    } extensions[] = {{"JFIF", 34}, {"jpg", 34}, {"Tiff", 69}, {"pcds", 0}, {"", 0}, {"pnm", 82}};
    for (const FromExtension& c : extensions)
        EXPECT_EQ(ImageTypeFromExtension(c.extension), c.code) << c.extension;

    // The text after the last dot decides, and the result is the type's name, not the extension:
    // "scan.tiff" goes by way of code 69 to "TIF".
    struct OfFile {
        const char* file;
        const char* name;
    } files[] = {{"photo.JPEG", "JPEG"}, {"scan.tiff", "TIF"}, {"noextension", ""},
                 {"trailing.", ""},      {"a.b.png", "PNG"},   {"unknown.xyz", ""}};
    for (const OfFile& c : files) EXPECT_EQ(ImageTypeNameOfFile(c.file), c.name) << c.file;
}

TEST(ImageFormatLookups, FindRowsByCodeOnly) {
    EXPECT_EQ(FindImageFormat(0), nullptr);  // the end row's code is never compared
    EXPECT_EQ(FindImageFormat(22), nullptr);
    ASSERT_NE(FindImageFormat(34), nullptr);
    EXPECT_STREQ(FindImageFormat(34)->wildcard, "*.jpg;*.jpeg;*.jfif");
    EXPECT_EQ(ImageFormatDescription(69), "TIFF (Tagged Image File Format)");
    EXPECT_EQ(ImageFormatDescription(1), "");
    EXPECT_STREQ(ImageFormatExtension(34), "jpg");
    EXPECT_EQ(ImageFormatExtension(1), nullptr);
}

TEST(ImageFormatFilter, ListsReadableFormatsThenAllFiles) {
    const wxString withAll = MakeImageFileFilter("", true);
    // An empty label falls back to "All Image Files".
    EXPECT_TRUE(withAll.StartsWith("All Image Files|*.bmp;")) << withAll;
    EXPECT_TRUE(withAll.EndsWith("|All Files (*.*)|*")) << withAll;
    EXPECT_NE(withAll.Find("|JPEG JFIF format (JPG) (*.jpg;*.jpeg;*.jfif)|*.jpg;*.jpeg;*.jfif|"),
              wxNOT_FOUND);
    // Without the combined entry the label is not used, and the first format opens the filter.
    const wxString plain = MakeImageFileFilter("ignored", false);
    EXPECT_TRUE(plain.StartsWith("Windows or OS/2 bitmap (BMP) (*.bmp)|*.bmp|")) << plain;
    EXPECT_EQ(MakeImageFileFilter("Pictures", true).Find("Pictures|"), 0);

    // Formats the installed library cannot read stay out of the filter, the rest is in.
    for (const ImageFormat* row = ImageFormatTable; row->description != nullptr; ++row) {
        // The added " (" keeps a description that merely begins a longer one from counting as
        // listed.
        const bool listed = withAll.Find(wxString(row->description) + " (") != wxNOT_FOUND;
        EXPECT_EQ(listed, IsImageFormatReadable(row->code)) << row->description;
    }
    EXPECT_TRUE(IsImageFormatReadable(34));
    EXPECT_TRUE(IsImageFormatWritable(52));
    EXPECT_FALSE(IsImageFormatWritable(27)) << "the table offers no writing of icons";
    EXPECT_FALSE(IsImageFormatReadable(0));
}

}  // namespace
