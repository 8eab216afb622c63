// The editor frame's 17 pictures, read pixel by pixel from their XPM text:
// size, colour entries as written, the colours the pixels use, and the
// shapes the menus and tools rely on.
#include "editor/editor_pictures.h"

#include "xpm_text.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using Xpm = lvtest::XpmText;

// Checks the editor's pictures at text level and as bitmaps. Read turns a picture's XPM lines into
// width, height, colour entries with their keys, and pixel rows. KeyOf maps a colour name to its
// pixel key, and FullRow and FullColumn then look for lines made of that key. The tests get their
// text from EditorPictureXpm, and the table test also builds each picture through
// MakeEditorPicture, so both ways of getting a picture must agree on its size.
Xpm Read(const char* const* lines) {
    return lvtest::ReadXpmText(lines);
}

// Relies on keys and colours running in parallel, entry i of one belonging to entry i of the
// other. The comparison is case-sensitive, so "black" does not find "Black". A missing colour
// gives '\0', which is no ordinary pixel key.
char KeyOf(const Xpm& xpm, const std::string& colour) {
    for (size_t i = 0; i < xpm.colours.size(); ++i)
        if (xpm.colours[i] == colour) return xpm.keys[i];
    return '\0';
}

// Compares with a string of width copies of the key, so a row of the wrong length never counts as
// full.
bool FullRow(const Xpm& xpm, char key) {
    for (const std::string& row : xpm.rows)
        if (row == std::string(xpm.width, key)) return true;
    return false;
}

bool FullColumn(const Xpm& xpm, char key) {
    for (int x = 0; x < xpm.width; ++x) {
        // A column counts as full until one row disagrees. Each row must hold at least width
        // characters, because row[x] is not checked.
        bool full = true;
        for (const std::string& row : xpm.rows) full = full && row[x] == key;
        if (full) return true;
    }
    return false;
}

TEST(EditorPictures, SizesAndColourEntriesAsDrawn) {
    struct Case {
        EditorPicture picture;
        int width, height;
        std::vector<std::string> colours;
        std::set<std::string> unused;  // declared but on no pixel
    } cases[] = {
        {EditorPicture::New, 16, 15, {"None", "Black", "Gray100"}, {}},
        {EditorPicture::Open, 16, 15, {"None", "Black", "Yellow", "Gray100", "#bfbf00"}, {}},
        {EditorPicture::Save, 16, 15, {"None", "Black", "#808000", "#808080"}, {}},
        {EditorPicture::Close, 16, 16, {"black", "#808000", "yellow", "none", "white"}, {}},
        {EditorPicture::Copy, 16, 15, {"None", "Black", "Gray100", "#000080"}, {}},
        {EditorPicture::Print, 16, 15, {"None", "Black", "Gray100", "#808000", "Yellow"}, {}},
        {EditorPicture::Help, 16, 15, {"None", "Black", "Blue", "#000080"}, {}},
        {EditorPicture::ZoomIn, 16, 16, {"None", "Black", "Gray100"}, {}},
        {EditorPicture::ZoomOut, 16, 16, {"None", "Black", "Gray100"}, {}},
        {EditorPicture::Undo, 16, 15, {"#000080", "None", "#808080"}, {}},
        {EditorPicture::Redo, 16, 15, {"#000080", "None", "#808080"}, {}},
        {EditorPicture::Crop, 16, 15, {"black", "none"}, {}},
        {EditorPicture::Resize, 16, 15, {"black", "none", "white"}, {}},
        {EditorPicture::HMirror, 16, 15, {"black", "none"}, {}},
        {EditorPicture::VMirror, 16, 15, {"black", "none"}, {}},
        {EditorPicture::Rotate, 16, 15, {"black", "none"}, {}},
        {EditorPicture::ImageInfo, 16, 15, {"navy", "#808080", "none"}, {"#808080"}},
    };
    for (const Case& c : cases) {
        // Adds the picture's number to any failure below, since all pictures share the same
        // checks.
        SCOPED_TRACE(static_cast<int>(c.picture));
        const Xpm xpm = Read(EditorPictureXpm(c.picture));
        EXPECT_EQ(xpm.width, c.width);
        EXPECT_EQ(xpm.height, c.height);
        EXPECT_EQ(xpm.colours, c.colours);
        ASSERT_EQ(static_cast<int>(xpm.rows.size()), c.height);
        std::set<char> used;
        for (const std::string& row : xpm.rows) {
            EXPECT_EQ(static_cast<int>(row.size()), c.width) << row;
            used.insert(row.begin(), row.end());
        }
        // Both sides are booleans: a colour is on a pixel exactly when it is not listed as unused.
        // For ImageInfo's "#808080" both are false and the check passes; it would fail if that
        // colour began to be used.
        for (size_t i = 0; i < xpm.colours.size(); ++i)
            EXPECT_EQ(used.count(xpm.keys[i]) == 1, c.unused.count(xpm.colours[i]) == 0)
                << "colour " << xpm.colours[i];
        // Where every entry is in use, one undeclared key makes the set larger than the entries,
        // for New 4 against 3.
        EXPECT_LE(used.size(), xpm.colours.size()) << "a pixel without a colour entry";
        const wxBitmap bitmap = MakeEditorPicture(c.picture);
        ASSERT_TRUE(bitmap.IsOk());
        EXPECT_EQ(bitmap.GetWidth(), c.width);
        EXPECT_EQ(bitmap.GetHeight(), c.height);
    }
}

// Both mirrors have their black bar over the whole picture, crossing the
// centre line (a full black row and a full black column).
TEST(EditorPictures, MirrorsHaveTheirBarAcrossTheImage) {
    for (EditorPicture picture : {EditorPicture::HMirror, EditorPicture::VMirror}) {
        const Xpm xpm = Read(EditorPictureXpm(picture));
        // These two pictures write the colour in lower case, and the lookup needs that exact
        // spelling.
        const char black = KeyOf(xpm, "black");
        EXPECT_TRUE(FullRow(xpm, black)) << static_cast<int>(picture);
        EXPECT_TRUE(FullColumn(xpm, black)) << static_cast<int>(picture);
    }
}

// Undo's arrow ends in its head at the lower left; Redo is its mirror image.
TEST(EditorPictures, RedoMirrorsUndoWhoseHeadIsAtTheLowerLeft) {
    const Xpm undo = Read(EditorPictureXpm(EditorPicture::Undo));
    const Xpm redo = Read(EditorPictureXpm(EditorPicture::Redo));
    // Has to stop the test on a mismatch, because the loop indexes redo's rows by undo's count.
    ASSERT_EQ(undo.rows.size(), redo.rows.size());
    // Reads each undo row backwards and compares key characters, not colours, so both pictures
    // must also use the same key for the same colour.
    for (size_t y = 0; y < undo.rows.size(); ++y)
        EXPECT_EQ(std::string(undo.rows[y].rbegin(), undo.rows[y].rend()), redo.rows[y]) << y;
    // The head: the widest navy run of the lower half, left of centre.
    const char navy = KeyOf(undo, "#000080");
    int widest = 0, widestEnd = -1;
    // For 15 rows the lower half starts at row 7 and includes the middle row.
    for (int y = undo.height / 2; y < undo.height; ++y) {
        const std::string& row = undo.rows[y];
        for (int x = 0, run = 0; x < undo.width; ++x) {
            // The run restarts at each other key and at each new row. The strict comparison below
            // keeps the first of equally wide runs.
            run = row[x] == navy ? run + 1 : 0;
            if (run > widest) widest = run, widestEnd = x;
        }
    }
    EXPECT_GE(widest, 4) << "an arrow head";
    // widestEnd is the run's last column, so below 8 the whole run lies in columns 0 to 7.
    EXPECT_LT(widestEnd, undo.width / 2);
}

}  // namespace
