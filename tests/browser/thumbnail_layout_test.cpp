// Layout arithmetic, keys and the selection rules of the thumbnail window,
// as tables without a window.
#include "browser/thumbnail_layout.h"

#include "browser/browser_text.h"

#include <gtest/gtest.h>
#include <wx/defs.h>

#include <map>

namespace {

// Compute sets the cell size and column count that the other layout calls work from, so the tests
// take every layout from here, already computed for one client width.
ThumbnailLayout Layout(int fields, int textWidth, int textHeight, int clientWidth) {
    ThumbnailLayout layout;
    layout.Compute(fields, textWidth, textHeight, clientWidth);
    return layout;
}

// The cell is 148 wide unless the text needs more: text of 70 leaves it at 148, text of 150 widens
// it to 170. Each field adds one text line to the height, 148 + 2 * 13 = 174. The columns are the
// whole cells that fit, so 300 / 148 gives 2 and 600 / 170 gives 3.
TEST(ThumbnailLayout, CellSizeAndColumnsFollowThumbnailFieldsAndWidth) {
    struct Case {
        int fields, textWidth, textHeight, clientWidth;
        int cellWidth, cellHeight, columns;
    } cases[] = {
        {0, 0, 0, 300, 148, 148, 2},
        {2, 70, 13, 300, 148, 174, 2},
        {2, 150, 13, 600, 170, 174, 3},
        {0, 500, 13, 100, 148, 148, 1},  // text ignored without fields; at least 1 column
        {0, 0, 0, 0, 148, 148, 1},
    };
    for (const Case& c : cases) {
        const ThumbnailLayout layout = Layout(c.fields, c.textWidth, c.textHeight, c.clientWidth);
        EXPECT_EQ(layout.cellWidth, c.cellWidth) << c.clientWidth;
        EXPECT_EQ(layout.cellHeight, c.cellHeight) << c.clientWidth;
        EXPECT_EQ(layout.columns, c.columns) << c.clientWidth;
        // The room for text follows the cell's final width: 133 in a 148 cell, and 155 in a 170
        // cell, enough for the 150 that widened it.
        EXPECT_EQ(layout.TextLimit(), c.cellWidth - 15);
    }
}

// Rows round up, so a 13th cell opens a fourth row of one cell. The scroll range is one unit
// longer than the rows, which leaves 1 unit even when there are no cells.
TEST(ThumbnailLayout, RowsAndScrollUnitsKeepOneEmptyRow) {
    ThumbnailLayout layout = Layout(0, 0, 0, 4 * 148);
    // The row counts below hold for four columns only, so another column count ends the test here.
    ASSERT_EQ(layout.columns, 4);
    EXPECT_EQ(layout.Rows(0), 0);
    EXPECT_EQ(layout.ScrollUnitsDown(0), 1);
    EXPECT_EQ(layout.Rows(12), 3);
    EXPECT_EQ(layout.ScrollUnitsDown(12), 4);
    EXPECT_EQ(layout.Rows(13), 4);
    EXPECT_EQ(layout.ScrollUnitsDown(13), 5);
    EXPECT_EQ(layout.Rows(100000), 25000);
}

// A hit is row * columns + column, checked against the count: (148, 296) is row 2, column 1, so 9,
// while (296, 296) would be 10 and ten cells end at 9. Column and sign need checks of their own.
// In the right strip 597 / 148 is 4, which unchecked would name the first cell of the next row,
// and -1 / 148 truncates to 0, which would name the first cell.
TEST(ThumbnailLayout, HitTestCoversWholeCellsAndNothingElse) {
    ThumbnailLayout layout = Layout(0, 0, 0, 4 * 148 + 30);  // 4 columns, a strip on the right
    struct Case {
        int x, y;
        long count, expected;
    } cases[] = {
        {0, 0, 10, 0},
        {147, 147, 10, 0},
        {148, 0, 10, 1},
        {0, 148, 10, 4},
        {4 * 148 + 5, 0, 10, -1},  // strip right of the last column
        {148, 2 * 148, 10, 9},
        {2 * 148, 2 * 148, 10, -1},  // after the last cell
        {-1, 0, 10, -1},
        {0, 0, 0, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(layout.HitTest(c.x, c.y, c.count), c.expected) << c.x << "," << c.y;
    int x = 0;
    int y = 0;
    // Position 9 leaves 148 and 296 in x and y, so the zeros expected after the call with -1 show
    // that it writes both outputs.
    layout.CellPosition(9, x, y);
    EXPECT_EQ(x, 148);
    EXPECT_EQ(y, 2 * 148);
    layout.CellPosition(-1, x, y);  // never garbage for "no position"
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}

TEST(ThumbnailLayout, EnsureVisibleScrollsByWholeRows) {
    ThumbnailLayout layout = Layout(0, 0, 0, 4 * 148);
    // At 346 pixels, rows 0 and 1 fit whole and row 2 (296 to 444) is cut off. Position 8 is in
    // row 2, and starting at row 1 is enough to show it whole. Position 40 is in row 10, too far
    // for one step, so that row becomes the first.
    const int client = 2 * 148 + 50;  // two and a bit rows visible
    struct Case {
        long position;
        bool toTop;
        long firstRow, expected;
    } cases[] = {
        {0, false, 5, 0},                      // 0 or less: the top
        {-1, false, 5, 0},  {4, false, 0, 0},  // row 1: fully visible
        {8, false, 0, 1},                      // row 2 sticks out below: one row down
        {40, false, 0, 10},                    // far below: its row becomes the first
        {4, false, 3, 1},                      // above the view: its row becomes the first
        {8, true, 0, 2},                       // to the top
    };
    for (const Case& c : cases)
        EXPECT_EQ(EnsureVisibleRow(layout, c.position, c.toTop, c.firstRow, client), c.expected)
            << c.position;
}

// A result of -2 means the key moves nowhere, and a current of -1 means there is no current cell.
// Down and Up step by the column count and refuse to leave the range: 7 + 4 is past the last of
// ten cells, 3 - 4 is before the first. Down from -1 lands on 3 by the same sum.
TEST(ThumbnailKeys, NavigationTable) {
    struct Case {
        ThumbKey key;
        long current, count;
        int columns;
        // A page is rows * columns cells: 1 + 2 * 4 = 9. With 0 rows the current cell stays.
        // PageUp stops at the first cell instead of refusing, so 5 - 8 gives 0.
        long rows, expected;
    } cases[] = {
        {ThumbKey::Down, 0, 10, 4, 2, 4},     {ThumbKey::Down, 7, 10, 4, 2, -2},
        {ThumbKey::Down, -1, 10, 4, 2, 3},    {ThumbKey::Up, 5, 10, 4, 2, 1},
        {ThumbKey::Up, 3, 10, 4, 2, -2},      {ThumbKey::Up, -1, 10, 4, 2, -2},
        {ThumbKey::Left, 0, 10, 4, 2, -2},    {ThumbKey::Left, -1, 10, 4, 2, -2},
        {ThumbKey::Left, 5, 10, 4, 2, 4},     {ThumbKey::Right, -1, 10, 4, 2, 0},
        {ThumbKey::Right, 9, 10, 4, 2, -2},   {ThumbKey::PageDown, 1, 10, 4, 2, 9},
        {ThumbKey::PageDown, 1, 30, 4, 2, 9}, {ThumbKey::PageDown, 3, 10, 4, 0, 3},
        {ThumbKey::PageUp, 5, 10, 4, 2, 0},   {ThumbKey::PageUp, 9, 30, 4, 1, 5},
        {ThumbKey::Home, 7, 10, 4, 2, 0},     {ThumbKey::End, 0, 10, 4, 2, 9},
        {ThumbKey::Space, 3, 10, 4, 2, 3},    {ThumbKey::Space, -1, 10, 4, 2, -2},
        {ThumbKey::Home, -1, 0, 4, 2, -2},  // no cells: nothing
    };
    for (const Case& c : cases)
        EXPECT_EQ(NavigateKey(c.key, c.current, c.count, c.columns, c.rows), c.expected)
            << static_cast<int>(c.key) << " from " << c.current;
}

// A code that is no navigation key, such as a letter, gives None.
TEST(ThumbnailKeys, KeypadKeysAreTheirMainKeys) {
    EXPECT_EQ(ThumbKeyFromCode(WXK_NUMPAD_DOWN), ThumbKey::Down);
    EXPECT_EQ(ThumbKeyFromCode(WXK_NUMPAD_PAGEDOWN), ThumbKey::PageDown);
    EXPECT_EQ(ThumbKeyFromCode(WXK_PAGEUP), ThumbKey::PageUp);
    EXPECT_EQ(ThumbKeyFromCode(WXK_NUMPAD_ENTER), ThumbKey::Return);
    EXPECT_EQ(ThumbKeyFromCode(WXK_NUMPAD_HOME), ThumbKey::Home);
    EXPECT_EQ(ThumbKeyFromCode('a'), ThumbKey::None);
}

// Ten shown ids 101..110 with data size id * 10; id 105 has no record.
struct Model {
    wxArrayLong ids;
    ThumbnailSelection selection;
    // No anchor until a click sets one. SelectCell both reads and updates it, so it carries over
    // from one click to the next.
    long anchor = -1;
    Model() {
        // Position p holds id 101 + p, so position 4 is the id without a record.
        for (long id = 101; id <= 110; ++id) ids.push_back(id);
    }
    // The lookup captures nothing and so does not depend on the model's lifetime. On false it
    // leaves size as it was, and callers must not use it then.
    ThumbnailSelection::SizeLookup Lookup() const {
        return [](long id, long& size) {
            if (id == 105) return false;
            size = id * 10;
            return true;
        };
    }
    void Click(long position, bool shift = false, bool ctrl = false) {
        selection.SelectCell(ids, position, shift, ctrl, anchor, Lookup());
    }
    // Keeps the selection's own order, which is the order of selecting and not of the ids.
    std::vector<long> Selected() const {
        return std::vector<long>(selection.Ids().begin(), selection.Ids().end());
    }
};

// The anchor moves on plain clicks, even on the cell without a record, and stays put on the Shift
// and Ctrl clicks here. That is why the second Shift click ranges from position 3 again and not
// from 7.
TEST(ThumbnailSelection, ClickRulesTable) {
    struct Step {
        long position;
        bool shift, ctrl;
        std::vector<long> selected;
        long anchor;
    };
    const std::vector<Step> steps = {
        {3, false, false, {104}, 3},                // plain click
        {7, true, false, {104, 106, 107, 108}, 3},  // Shift: range from anchor; 105 has no record
        {1, true, false, {102, 103, 104}, 3},       // Shift again: exactly the new range
        {9, true, true, {102, 103, 104, 106, 107, 108, 109, 110}, 3},   // Ctrl+Shift adds
        {2, false, true, {102, 104, 106, 107, 108, 109, 110}, 3},       // Ctrl toggles off
        {2, false, true, {102, 104, 106, 107, 108, 109, 110, 103}, 3},  // and on again, at the end
        {6, false, false, {107}, 6},  // plain click on a selected cell
        {4, false, false, {}, 4},     // no record: nothing selected
        {12, false, false, {}, 4},    // outside: nothing changes
    };
    // One model runs through all steps, so each expected selection builds on the step before and
    // the order of the table matters.
    Model model;
    for (const Step& step : steps) {
        model.Click(step.position, step.shift, step.ctrl);
        EXPECT_EQ(model.Selected(), step.selected) << "click on " << step.position;
        EXPECT_EQ(model.anchor, step.anchor) << "click on " << step.position;
        // The total is worked out from the expected ids, so it must follow each change: 102, 103
        // and 104 make 3090 bytes.
        std::uint64_t bytes = 0;
        for (long id : step.selected) bytes += id * 10;
        EXPECT_EQ(model.selection.Bytes(), bytes) << "click on " << step.position;
    }
}

// With the anchor at -1 there is no range to span, so the click acts as a plain one and sets the
// anchor to its own position.
TEST(ThumbnailSelection, ShiftClickWithoutAnchorSelectsTheCellAlone) {
    Model model;
    model.Click(5 + 1, true, false);
    EXPECT_EQ(model.Selected(), (std::vector<long>{107}));
    EXPECT_EQ(model.anchor, 6);
}

TEST(ThumbnailSelection, SelectAllFromSizesReadAtOnceMatchesTheLookup) {
    Model model;
    model.ids.push_back(103);  // shown twice: selected once, counted once
    // Entry i is the size of ids[i], with nullopt for an id without a record, so both arrays must
    // have the same length and order.
    std::vector<std::optional<long>> sizes;
    long size = 0;
    for (long id : model.ids)
        sizes.push_back(model.Lookup()(id, size) ? std::optional<long>(size) : std::nullopt);
    ThumbnailSelection byLookup;
    byLookup.SelectAll(model.ids, model.Lookup());
    model.selection.Add(999, 5);  // an earlier selection goes
    model.selection.SelectAll(model.ids, sizes);
    EXPECT_EQ(model.Selected(), (std::vector<long>{101, 102, 103, 104, 106, 107, 108, 109, 110}));
    EXPECT_EQ(model.selection.Bytes(), byLookup.Bytes());
    // The ids 101 to 110 sum to 1055, less 105 makes 950. Counting 103 twice or keeping the
    // earlier 5 bytes would show here.
    EXPECT_EQ(model.selection.Bytes(), 10u * 950);
    EXPECT_FALSE(model.selection.Contains(105));
    EXPECT_FALSE(model.selection.Contains(999));
}

TEST(ThumbnailSelection, WholeSelectionOperations) {
    Model model;
    model.selection.SelectAll(model.ids, model.Lookup());
    EXPECT_EQ(model.selection.Count(), 9u);  // 105 has no record
    // The plain click replaces the whole selection with 101 and the Ctrl click adds 103. Invert
    // then takes the other shown ids, still without 105.
    model.Click(0);
    model.Click(2, false, true);
    model.selection.Invert(model.ids, model.Lookup());
    EXPECT_EQ(model.Selected(), (std::vector<long>{102, 104, 106, 107, 108, 109, 110}));
    // Invert of nothing is select all; ids not shown drop out.
    model.selection.Assign(wxArrayLong(1, 999L), 5);
    model.selection.Invert(model.ids, model.Lookup());
    EXPECT_EQ(model.selection.Count(), 9u);
    EXPECT_FALSE(model.selection.Contains(999));
}

// The sizes of 1 given to Add are stale on purpose of the check: KeepShown must replace them with
// looked-up ones. It drops only ids that are not shown, so 105 stays although its lookup fails.
TEST(ThumbnailSelection, KeepShownKeepsOrderAndRereadsSizes) {
    Model model;
    model.selection.Add(108, 1);
    model.selection.Add(200, 1);
    model.selection.Add(102, 1);
    model.selection.Add(105, 1);
    model.selection.KeepShown(model.ids, model.Lookup());
    EXPECT_EQ(model.Selected(), (std::vector<long>{108, 102, 105}));
    EXPECT_EQ(model.selection.Bytes(), 1080u + 1020u);  // 105 stays, adds nothing
    model.selection.KeepShown(wxArrayLong(), model.Lookup());
    EXPECT_EQ(model.selection.Count(), 0u);
}

TEST(ThumbnailSelection, RemovingNeverWrapsTheByteTotal) {
    ThumbnailSelection selection;
    selection.Add(1, 10);
    // The size passed to Remove may be larger than the one added. An unsigned 10 - 50 would wrap
    // to a huge total, so it stops at 0.
    EXPECT_TRUE(selection.Remove(1, 50));
    EXPECT_EQ(selection.Bytes(), 0u);
    // Sizes are unsigned 32-bit on disk: 3 GB adds as 3 GB.
    selection.Add(2, static_cast<long>(static_cast<std::int32_t>(3000000000u)));
    // As a signed 32-bit value the size arrives as -1294967296, and Add must read it back as
    // unsigned.
    EXPECT_EQ(selection.Bytes(), 3000000000u);
}

TEST(BrowserText, ThousandsAndDataSizes) {
    const std::map<std::string, std::string> separators = {
        {"0", "0"}, {"999", "999"}, {"1000", "1,000"}, {"1234567", "1,234,567"}, {"", ""}};
    for (const auto& [in, out] : separators)
        EXPECT_EQ(InsertThousandsSeparators(in).utf8_string(), out);
    EXPECT_EQ(FormatDataSize("1048576"), "1,048,576 bytes (1.00MB)");
    EXPECT_EQ(FormatDataSize("0"), "0 bytes (0.00MB)");
    EXPECT_EQ(FormatDataSize(""), " bytes (0.00MB)");
    EXPECT_EQ(FormatSelectionStatus(0, 0), "0 images selected - 0 bytes (0.00MB)");
    // A megabyte here is 1048576 bytes, so 1234567 bytes round to 1.18.
    EXPECT_EQ(FormatSelectionStatus(2, 1234567), "2 images selected - 1,234,567 bytes (1.18MB)");
    // This total does not fit in 32 bits, so the byte count must stay 64-bit through the
    // formatting.
    EXPECT_EQ(FormatSelectionStatus(1, 5000000000ULL),
              "1 images selected - 5,000,000,000 bytes (4768.37MB)");
    EXPECT_EQ(JoinIntArray(SplitIntArray("1;2;1003")), "1;2;1003");
    EXPECT_TRUE(SplitIntArray("").empty());
    EXPECT_EQ(JoinIntArray(wxArrayInt()), "");
}

}  // namespace
