// The names extract and move build: patterns, numbering and hostile names.
#include "intake/file_naming.h"

#include "catalog/image_types.h"
#include "intake/extract_data.h"

#include "test_env.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// One table row. The option fields fill an ExtractData, count and padding give the number width,
// and startNum seeds the counter that nextNumber checks after a single call. Rows are initialised
// by position, so a new field has to be added at the same place in each row.
struct ExtractNameCase {
    const char* what;
    bool rename;
    bool convert;
    const char* baseName;
    int count;
    int padding;
    int startNum;
    const char* entryName;
    int targetType;
    const char* expected;  // "" when refused
    // The counter moves on only where a rename covers more than one image: 7 becomes 8 for a count
    // of 12, but a single rename starting at 7 leaves 7.
    int nextNumber;
};

const ExtractNameCase kExtractCases[] = {
    {"own name kept", false, false, "", 3, 1, 0, "beach.tif", IMAGE_TYPE_TIFF, "beach.tif", 0},
    {"own name converted", false, true, "", 1, 1, 0, "beach.tif", IMAGE_TYPE_JPEG, "beach.jpg", 0},
    {"several dots lose the last part", false, true, "", 1, 1, 0, "a.b.tif", IMAGE_TYPE_JPEG,
     "a.b.jpg", 0},
    {"trailing blanks trimmed", false, false, "", 1, 1, 0, "pic.png   ", 0, "pic.png", 0},
    {"no extension takes the type's", false, false, "", 1, 1, 0, "scan", IMAGE_TYPE_JPEG,
     "scan.jpg", 0},
    {"no extension and no type ends in a dot", false, false, "", 1, 1, 0, "scan", 0, "scan.", 0},
    {"single rename has no number", true, true, "photo", 1, 4, 7, "x.tif", IMAGE_TYPE_JPEG,
     "photo.jpg", 7},
    {"typed extension stays when converting", true, true, "photo.png", 1, 1, 0, "x.tif",
     IMAGE_TYPE_JPEG, "photo.png", 0},
    {"numbered to the digits of the count", true, false, "img", 12, 1, 7, "x.jpg", IMAGE_TYPE_JPEG,
     "img07.jpg", 8},
    {"padding wider than the count", true, false, "img", 5, 3, 95, "x.jpg", IMAGE_TYPE_JPEG,
     "img095.jpg", 96},
    {"a longer number is written in full", true, false, "img", 10, 1, 100, "x.jpg", IMAGE_TYPE_JPEG,
     "img100.jpg", 101},
    {"folder part of the base name dropped", true, false, "../../etc/pic", 1, 1, 0, "x.jpg",
     IMAGE_TYPE_JPEG, "pic.jpg", 0},
    // Hostile stored names never leave the folder.
    {"stored folder part dropped", false, false, "", 1, 1, 0, "../../escape.jpg", IMAGE_TYPE_JPEG,
     "escape.jpg", 0},
    {"stored name dot-dot refused", false, false, "", 1, 1, 0, "..", IMAGE_TYPE_JPEG, "", 0},
    {"stored name ending in a slash refused", false, false, "", 1, 1, 0, "dir/", IMAGE_TYPE_JPEG,
     "", 0},
    {"empty stored name refused", false, false, "", 1, 1, 0, "", IMAGE_TYPE_JPEG, "", 0},
    {"control character refused", false, false, "", 1, 1, 0, "a\nb.jpg", IMAGE_TYPE_JPEG, "", 0},
    {"base name dot-dot refused but numbered", true, false, "..", 3, 1, 4, "x.jpg", IMAGE_TYPE_JPEG,
     "", 5},
};

TEST(FileNamingTest, ExtractNamesFollowTheOptions) {
    for (const ExtractNameCase& c : kExtractCases) {
        ExtractData data;
        data.Rename = c.rename;
        data.Convert = c.convert;
        data.Filename = c.baseName;
        int counter = c.startNum;
        // The width comes from the count and the padding, not from the start number. A count of 12
        // gives two digits, so 7 is written "07", while 100 in a run of 10 outgrows its two digits
        // and is not cut.
        const int width = ExtractNumberWidth(c.count, c.padding);
        EXPECT_EQ(ExtractFileName(data, c.count, width, wxString::FromUTF8(c.entryName),
                                  c.targetType, &counter),
                  c.expected)
            << c.what;
        // Checked for refused names too: the ".." base name yields no file name, yet its number is
        // used up and 4 becomes 5.
        EXPECT_EQ(counter, c.nextNumber) << c.what;
    }
}

TEST(FileNamingTest, NumberWidthAndFolder) {
    EXPECT_EQ(ExtractNumberWidth(150, 1), 3);
    EXPECT_EQ(ExtractNumberWidth(12, 4), 4);
    EXPECT_EQ(ExtractFolder("/out/"), "/out");
    // Just one trailing slash is taken off, and the root stays whole because stripping it would
    // leave an empty path.
    EXPECT_EQ(ExtractFolder("/out//"), "/out/");
    EXPECT_EQ(ExtractFolder("/"), "/");
}

TEST(FileNamingTest, MoveNames) {
    EXPECT_EQ(MoveFileName(1, "x.jpg", 12, IMAGE_TYPE_JPEG), "0000000012.jpg");
    EXPECT_EQ(MoveFileName(1, "x.jpg", 12, 0), "0000000012.");
    // With 0 as the first argument the stored name is kept, extension included, although the type
    // says JPEG.
    EXPECT_EQ(MoveFileName(0, "holiday.png", 12, IMAGE_TYPE_JPEG), "holiday.png");
    // A folder part makes MoveFileName refuse the whole name, whereas ExtractFileName cuts
    // "../../escape.jpg" down to "escape.jpg".
    for (const char* hostile : {"", ".", "..", "../x.jpg", "a/b.jpg", "/etc/passwd"})
        EXPECT_EQ(MoveFileName(0, hostile, 1, IMAGE_TYPE_JPEG), "") << hostile;
}

TEST(FileNamingTest, SameFileThroughALinkAndAfterNormalising) {
    lvtest::ScopedTempDir dir;
    ASSERT_TRUE(lvtest::WriteFile(dir.File("a.jpg"), "x"));
    std::filesystem::create_symlink(dir.File("a.jpg"), dir.File("link.jpg"));
    EXPECT_TRUE(IsSameFile(dir.File("a.jpg"), dir.File("link.jpg")));
    // No folder "sub" is created here, so the match has to come from normalising the path text.
    EXPECT_TRUE(IsSameFile(dir.File("a.jpg"), dir.Path() + "/./sub/../a.jpg"));
    EXPECT_FALSE(IsSameFile(dir.File("a.jpg"), dir.File("A.jpg")));
    EXPECT_TRUE(IsSameFile(dir.File("gone.jpg"), dir.Path() + "/x/../gone.jpg"));
}

}  // namespace
