// The grid cell editors driven by their methods over a small string grid.
#include "browser/grid_cell_editors.h"

#include "browser_fixture.h"

#include <gtest/gtest.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/grid.h>
#include <wx/textctrl.h>

namespace {

using lvtest::CatalogFixture;
using lvtest::Storage;

// Tries the grid editors without a running grid edit: two tables of cases check the cell-to-editor
// rectangle and the keys that may open an edit, then the editor objects are created on a small
// grid and their methods are called by hand. An edit goes from BeginEdit, which loads the control,
// to EndEdit, which reports whether there is something to store, and on to ApplyEdit, which writes
// the cell. Key events are built here and passed straight to the function or editor under test.
wxKeyEvent Key(int code, wxChar unicode, bool ctrl = false, bool alt = false) {
    wxKeyEvent event(wxEVT_CHAR);
    event.m_keyCode = code;
    event.m_uniChar = unicode;
    event.SetControlDown(ctrl);
    event.SetAltDown(alt);
    return event;
}

// The editor reaches up to two pixels past the cell on the left and top but never below coordinate
// 0. A cell at x 3, 50 wide, gives x 1 and width 54, while one at x 0 stays at 0 with width 52.
// The height grows by 4 in each case, even where y cannot move.
TEST(GridCellEditors, PlacementOverTheCell) {
    const struct {
        wxRect cell;
        wxRect placed;
    } cases[] = {
        {{0, 0, 50, 20}, {0, 0, 52, 24}},
        {{2, 1, 50, 20}, {1, 0, 52, 24}},
        {{3, 10, 50, 20}, {1, 8, 54, 24}},
        {{100, 40, 80, 18}, {98, 38, 84, 22}},
    };
    for (const auto& c : cases) EXPECT_EQ(c.placed, GridEditorRect(c.cell)) << c.cell.x;
}

// Neither code nor character decides alone: keypad keys carry no character and still start an
// edit, while Tab or Return carry one and do not.
TEST(GridCellEditors, KeysThatStartAnEdit) {
    const struct {
        int code;
        wxChar unicode;
        bool ctrl, alt;
        bool starts;
    } cases[] = {
        {'a', 'a', false, false, true},
        {' ', ' ', false, false, true},
        {'a', 'a', true, false, false},
        {'a', 'a', false, true, false},
        {WXK_NUMPAD5, WXK_NONE, false, false, true},
        {WXK_NUMPAD_ADD, WXK_NONE, false, false, true},
        {WXK_BACK, WXK_BACK, false, false, false},
        {WXK_TAB, WXK_TAB, false, false, false},
        {WXK_RETURN, WXK_RETURN, false, false, false},
        {WXK_ESCAPE, WXK_ESCAPE, false, false, false},
        {WXK_DELETE, WXK_DELETE, false, false, false},
        {WXK_F2, WXK_NONE, false, false, false},
        {WXK_LEFT, WXK_NONE, false, false, false},
        {0x416, 0x416, false, false, true},  // a Cyrillic letter
    };
    for (const auto& c : cases) {
        wxKeyEvent event = Key(c.code, c.unicode, c.ctrl, c.alt);
        EXPECT_EQ(c.starts, GridEditorAcceptsKey(event)) << c.code;
    }
}

class GridEditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        frame = new wxFrame(nullptr, wxID_ANY, "grid");
        grid = new wxGrid(frame, wxID_ANY);
        grid->CreateGrid(2, 2);
        grid->SetCellValue(0, 0, "Photo.jpg");
        grid->SetCellValue(0, 1, "  7");
    }
    // The grid is a child of the frame and goes with it.
    void TearDown() override { frame->Destroy(); }
    wxFrame* frame = nullptr;
    wxGrid* grid = nullptr;
};

TEST_F(GridEditorTest, TextEditorStoresOnlyChangedValidTexts) {
    // Editors are reference counted and this one is never handed to the grid, so the test drops
    // its own reference at the end.
    auto* editor = new RTypeCellEditor("A100", 0);
    editor->Create(grid->GetGridWindow(), wxID_ANY, new wxEvtHandler);
    auto* text = dynamic_cast<wxTextCtrl*>(editor->GetControl());
    ASSERT_NE(nullptr, text);

    editor->BeginEdit(0, 0, grid);
    EXPECT_EQ("Photo.jpg", text->GetValue());
    wxString newValue;
    // The text equals the old value, so there is nothing to apply, and the control is left empty.
    EXPECT_FALSE(editor->EndEdit(0, 0, grid, "Photo.jpg", &newValue));
    EXPECT_EQ("", text->GetValue());

    editor->BeginEdit(0, 0, grid);
    text->ChangeValue("photo.jpg");  // only the case differs: a change
    text->ChangeValue("other");
    // Reset returns to the text BeginEdit loaded and leaves the edit open, so the next change can
    // still be ended and applied.
    editor->Reset();
    EXPECT_EQ("Photo.jpg", text->GetValue());
    text->ChangeValue("photo.jpg");
    ASSERT_TRUE(editor->EndEdit(0, 0, grid, "Photo.jpg", &newValue));
    // ApplyEdit is given no value: the editor keeps the accepted text from EndEdit, which must
    // have returned true first.
    editor->ApplyEdit(0, 0, grid);
    EXPECT_EQ("photo.jpg", grid->GetCellValue(0, 0));

    // The clone takes over the rtype but has no control until its own Create, and it carries its
    // own reference.
    wxGridCellEditor* clone = editor->Clone();
    EXPECT_EQ(nullptr, clone->GetControl());
    EXPECT_EQ("A100", static_cast<RTypeCellEditor*>(clone)->GetRType());
    clone->DecRef();
    editor->DecRef();
}

TEST_F(GridEditorTest, ANumberOutsideItsRangeIsNotStored) {
    auto* editor = new RTypeCellEditor("3I,0 100", 0);
    editor->Create(grid->GetGridWindow(), wxID_ANY, new wxEvtHandler);
    auto* text = static_cast<wxTextCtrl*>(editor->GetControl());
    editor->BeginEdit(0, 1, grid);
    text->ChangeValue("500");
    // Captured from here on, so the one error counted below comes from EndEdit refusing 500.
    lvtest::LogCapture log;
    wxString newValue;
    EXPECT_FALSE(editor->EndEdit(0, 1, grid, "  7", &newValue));
    EXPECT_EQ(1u, log.Errors().size());
    EXPECT_EQ("  7", grid->GetCellValue(0, 1));
    editor->DecRef();
}

TEST_F(GridEditorTest, StartingKeyIsTypedWhenTheRTypeAllowsIt) {
    auto* editor = new RTypeCellEditor("3I,0 100", 0);
    editor->Create(grid->GetGridWindow(), wxID_ANY, new wxEvtHandler);
    auto* text = static_cast<wxTextCtrl*>(editor->GetControl());
    // StartingKey is called without BeginEdit, so the control is emptied first and holds just what
    // the keys add.
    text->ChangeValue(wxString());
    wxKeyEvent digit = Key('4', '4');
    editor->StartingKey(digit);
    EXPECT_EQ("4", text->GetValue());
    wxKeyEvent letter = Key('x', 'x');
    editor->StartingKey(letter);
    EXPECT_EQ("4", text->GetValue());
    editor->DecRef();
}

TEST_F(GridEditorTest, ComboEditorReadsTheValueListAtEveryEdit) {
    CatalogFixture fixture(Storage::Sql);
    ASSERT_TRUE(fixture.Ok());
    grid->SetCellValue(1, 0, "Leica");
    auto* editor =
        new ValueComboCellEditor("A30", fixture.photheca.get(), fixture.fieldList, wxCB_DROPDOWN);
    editor->Create(grid->GetGridWindow(), wxID_ANY, new wxEvtHandler);
    editor->BeginEdit(1, 0, grid);
    // The same editor shows two choices now and three after one is added, so the list has to be
    // read in BeginEdit and not once in Create.
    EXPECT_EQ(2u, editor->GetCombo()->GetCount());
    EXPECT_EQ("Leica", editor->GetCombo()->GetValue());
    wxString newValue;
    EXPECT_FALSE(editor->EndEdit(1, 0, grid, "Leica", &newValue));

    fixture.photheca->AddCustomFieldChoice(fixture.fieldList, "Pentax");
    editor->BeginEdit(1, 0, grid);
    EXPECT_EQ(3u, editor->GetCombo()->GetCount());
    editor->GetCombo()->ChangeValue("Zeiss");  // a value outside the list is taken
    ASSERT_TRUE(editor->EndEdit(1, 0, grid, "Leica", &newValue));
    editor->ApplyEdit(1, 0, grid);
    EXPECT_EQ("Zeiss", grid->GetCellValue(1, 0));

    wxKeyEvent key = Key('q', 'q');
    editor->StartingKey(key);
    // The key is skipped, not consumed, so it stays available for further handling.
    EXPECT_TRUE(key.GetSkipped());
    editor->DecRef();
}

}  // namespace
