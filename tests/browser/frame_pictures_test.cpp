// The image-set frame's twenty pictures, read from their XPM text: size,
// colour count (the transparent colour included), transparency, the
// navigation arrows as mirror images of each other, and the bitmaps made
// from them.
#include "browser/frame_pictures.h"

#include "xpm_text.h"

#include <gtest/gtest.h>
#include <wx/bitmap.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace {

using Xpm = lvtest::XpmText;

// The picture with its colour names in lower case.
Xpm Read(const char* const* lines) {
    // Lower-casing the names lets the tests look for transparency as "none" however the XPM text
    // spells it; hex digits in colour values are folded the same way.
    Xpm xpm = lvtest::ReadXpmText(lines);
    for (std::string& colour : xpm.colours)
        std::transform(colour.begin(), colour.end(), colour.begin(), ::tolower);
    return xpm;
}

struct PictureCase {
    const char* name;
    FramePicture picture;
    int width, height;
    int colours;
    // -1 skips only the comparison with this table; the bitmap's mask is still checked against
    // what the XPM text declares.
    int transparent;  // 1 yes, 0 no, -1 not fixed
};

const PictureCase kPictures[] = {
    {"New", FramePicture::New, 16, 15, 3, -1},
    {"Open", FramePicture::Open, 16, 15, 5, -1},
    {"Close", FramePicture::Close, 16, 16, 5, -1},
    {"Copy", FramePicture::Copy, 16, 15, 4, 1},
    {"Paste", FramePicture::Paste, 16, 15, 6, 1},
    {"Print", FramePicture::Print, 16, 15, 5, -1},
    {"Help", FramePicture::Help, 16, 15, 4, -1},
    {"Query", FramePicture::Query, 16, 16, 3, 1},
    {"LoadQuery", FramePicture::LoadQuery, 16, 16, 5, 1},
    {"EditProp", FramePicture::EditProp, 16, 15, 3, 1},
    {"ViewImage", FramePicture::ViewImage, 16, 16, 6, 0},
    {"EditImage", FramePicture::EditImage, 16, 16, 7, 0},
    {"ShowCat", FramePicture::ShowCat, 16, 15, 4, 1},
    {"Split", FramePicture::Split, 16, 15, 4, 1},
    {"Thumbnails", FramePicture::Thumbnails, 16, 15, 2, 1},
    {"Grid", FramePicture::Grid, 16, 15, 2, 1},
    {"First", FramePicture::First, 16, 15, 2, 1},
    {"Previous", FramePicture::Previous, 16, 15, 2, 1},
    {"Next", FramePicture::Next, 16, 15, 2, 1},
    {"Last", FramePicture::Last, 16, 15, 2, 1},
};

TEST(FramePictures, SizesColoursAndTransparencyOfAllTwenty) {
    // Ties the table to the enumeration: a picture added before Count without a row here stops the
    // test.
    ASSERT_EQ(static_cast<size_t>(FramePicture::Count), std::size(kPictures));
    std::set<const char* const*> seen;
    for (const PictureCase& c : kPictures) {
        SCOPED_TRACE(c.name);
        const char* const* lines = FramePictureXpm(c.picture);
        ASSERT_NE(lines, nullptr);
        // Fails when two rows yield the same array, as a row entered twice or two pictures sharing
        // one XPM would.
        EXPECT_TRUE(seen.insert(lines).second) << "a picture of its own";
        const Xpm xpm = Read(lines);
        EXPECT_EQ(xpm.width, c.width);
        EXPECT_EQ(xpm.height, c.height);
        EXPECT_EQ(static_cast<int>(xpm.colours.size()), c.colours);
        ASSERT_EQ(static_cast<int>(xpm.rows.size()), c.height);
        std::set<std::string> used;
        for (int y = 0; y < xpm.height; ++y) {
            // Stops at a row of the wrong length before its pixels are looked up by column.
            ASSERT_EQ(static_cast<int>(xpm.rows[y].size()), xpm.width) << "row " << y;
            for (int x = 0; x < xpm.width; ++x) used.insert(xpm.ColourAt(x, y));
        }
        EXPECT_EQ(used.count("?"), 0u) << "every pixel has a declared colour";
        // The colour table decides this, not the pixels: a declared "none" counts even if no pixel
        // uses it.
        const bool transparent =
            std::find(xpm.colours.begin(), xpm.colours.end(), "none") != xpm.colours.end();
        if (c.transparent >= 0) {
            EXPECT_EQ(transparent, c.transparent == 1);
        }

        const wxBitmap bitmap = MakeFramePicture(c.picture);
        ASSERT_TRUE(bitmap.IsOk());
        EXPECT_EQ(bitmap.GetWidth(), c.width);
        EXPECT_EQ(bitmap.GetHeight(), c.height);
        // The expected mask follows from the XPM text, so this also covers the rows marked -1.
        EXPECT_EQ(bitmap.GetMask() != nullptr, transparent);
    }
}

// First and Last, Previous and Next: each is the other turned left to right.
TEST(FramePictures, NavigationArrowsAreMirrorPairs) {
    const struct {
        FramePicture left, right;
    } pairs[] = {{FramePicture::First, FramePicture::Last},
                 {FramePicture::Previous, FramePicture::Next}};
    for (const auto& p : pairs) {
        const Xpm left = Read(FramePictureXpm(p.left));
        const Xpm right = Read(FramePictureXpm(p.right));
        // The mirrored column below is computed from the left picture's width, so both sizes must
        // agree first.
        ASSERT_EQ(left.width, right.width);
        ASSERT_EQ(left.height, right.height);
        bool differs = false;
        for (int y = 0; y < left.height; ++y) {
            for (int x = 0; x < left.width; ++x) {
                // Column x is compared with its mirror column: at width 16, x = 3 on the left goes
                // with 12 on the right.
                EXPECT_EQ(left.ColourAt(x, y), right.ColourAt(left.width - 1 - x, y))
                    << x << "," << y;
                // Two identical, symmetric pictures would pass the mirror check, so at least one
                // pixel must differ at the same place.
                differs = differs || left.ColourAt(x, y) != right.ColourAt(x, y);
            }
        }
        EXPECT_TRUE(differs) << "not symmetric in itself";
    }
}

// Pixels of each column that are not transparent.
std::vector<int> ColumnCounts(const Xpm& xpm) {
    // One entry per column, so a fully transparent column stays at 0 and callers can tell it from
    // a drawn one.
    std::vector<int> counts(xpm.width, 0);
    for (int y = 0; y < xpm.height; ++y)
        for (int x = 0; x < xpm.width; ++x)
            if (xpm.ColourAt(x, y) != "none") ++counts[x];
    return counts;
}

// Previous and First point left: the triangle's tip (its column of fewest
// pixels) lies left of its base (the rightmost drawn column); First has its
// bar left of the tip.
TEST(FramePictures, FirstAndPreviousPointLeft) {
    // Only the left-pointing pictures are measured; the mirror test carries the direction over to
    // Last and Next.
    for (FramePicture picture : {FramePicture::First, FramePicture::Previous}) {
        const std::vector<int> counts = ColumnCounts(Read(FramePictureXpm(picture)));
        int leftmost = -1, rightmost = -1, tip = -1;
        for (int x = 0; x < static_cast<int>(counts.size()); ++x) {
            // An empty column would otherwise win as the one with the fewest pixels and be taken
            // for the tip.
            if (counts[x] == 0) continue;
            if (leftmost < 0) leftmost = x;
            rightmost = x;
            // The strict comparison keeps the leftmost of equal columns. For counts 0, 9, 9, 0, 1,
            // 3, 5 this gives leftmost 1, tip 4 and rightmost 6.
            if (tip < 0 || counts[x] < counts[tip]) tip = x;
        }
        // A wholly transparent picture leaves tip at -1, which must not index counts below.
        ASSERT_GE(tip, 0);
        EXPECT_LT(tip, rightmost);
        // Needed beside the position check: a plain block with counts 5, 5, 5 has its tip left of
        // its last column too, but fails here.
        EXPECT_GT(counts[rightmost], counts[tip]);
        if (picture == FramePicture::First) {
            EXPECT_LT(leftmost, tip) << "the bar";
        } else {
            // Without a bar the tip is itself the first drawn column: counts 0, 1, 3, 5 give 1 for
            // both.
            EXPECT_EQ(leftmost, tip);
        }
    }
}

}  // namespace
