// What the dialog journeys do with the mouse beyond the fixture's UserClick:
// a click on a row of a grid, on a notebook's tab, and on a control the user
// sees greyed (which must do nothing). Each goes through the X server.
#ifndef TESTS_JOURNEYS_REAL_INPUT_H
#define TESTS_JOURNEYS_REAL_INPUT_H

#include "journey_fixture.h"
#include "test_helpers.h"

#include <gtest/gtest.h>
#include <wx/checklst.h>
#include <wx/combobox.h>
#include <wx/grid.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/uiaction.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <algorithm>
#include <string>
#include <utility>

namespace journeys {

// Lets the X server deliver what was sent and the program handle it.
inline void SettleInput() {
    for (int i = 0; i < 5; ++i) {
        wxMilliSleep(20);
        lvtest::Pump(2);
    }
}

// A left click through the X server at `at` (screen coordinates) in the
// window of `control`.
inline void ClickAt(wxWindow* control, const wxPoint& at) {
    wxGetTopLevelParent(control)->Raise();
    SettleInput();
    wxUIActionSimulator sim;
    sim.MouseMove(at);
    SettleInput();
    sim.MouseClick();
    SettleInput();
}

// A click on the middle of the cell (`row`, 0) of `grid`, as the user picks
// a row.
inline void ClickRow(wxGrid* grid, int row) {
    ASSERT_NE(grid, nullptr);
    ASSERT_GE(row, 0);
    ASSERT_LT(row, grid->GetNumberRows());
    ASSERT_TRUE(grid->IsShownOnScreen()) << "the user grid is not on the screen";
    const wxRect cell = grid->CellToRect(row, 0);
    const wxPoint inWindow = grid->CalcScrolledPosition(cell.GetPosition());
    ClickAt(grid, grid->GetGridWindow()->ClientToScreen(
                      wxPoint(inWindow.x + cell.width / 2, inWindow.y + cell.height / 2)));
    EXPECT_EQ(grid->GetGridCursorRow(), row) << "the click did not reach row " << row;
}

// A click on the tab of page `page` of `notebook`, found on the screen by
// the notebook's own hit test.
inline void ClickTab(wxNotebook* notebook, int page) {
    ASSERT_NE(notebook, nullptr);
    const wxSize size = notebook->GetClientSize();
    for (int y = 2; y < std::min(size.y, 80); y += 3) {
        for (int x = 2; x < size.x; x += 4) {
            if (notebook->HitTest(wxPoint(x, y)) != page) continue;
            // The middle of the tab's row of points on this line.
            int right = x;
            while (right + 1 < size.x && notebook->HitTest(wxPoint(right + 1, y)) == page) ++right;
            ClickAt(notebook, notebook->ClientToScreen(wxPoint((x + right) / 2, y + 4)));
            EXPECT_EQ(notebook->GetSelection(), page) << "the click did not open the page";
            return;
        }
    }
    ADD_FAILURE() << "no tab of page " << page << " on the screen";
}

// A click through the X server at the middle of `control`, which the user
// sees greyed: on the screen, with room, and disabled.
inline void ClickGreyed(wxWindow* control) {
    ASSERT_NE(control, nullptr);
    const std::string name = control->GetLabel().utf8_string();
    ASSERT_TRUE(control->IsShownOnScreen()) << name << " is not on the screen";
    ASSERT_FALSE(control->IsEnabled()) << name << " is not greyed";
    const wxRect rect = control->GetScreenRect();
    ASSERT_GE(rect.width, 4) << name;
    ASSERT_GE(rect.height, 4) << name;
    ClickAt(control, wxPoint(rect.GetLeft() + rect.width / 2, rect.GetTop() + rect.height / 2));
}

// A click on line `line` of `list`, found on the screen by the list's own hit
// test.
inline void ClickLine(wxListBox* list, int line) {
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->IsShownOnScreen()) << "the list is not on the screen";
    const wxSize size = list->GetClientSize();
    for (int y = 1; y < size.y; y += 2) {
        if (list->HitTest(wxPoint(size.x / 4, y)) != line) continue;
        ClickAt(list, list->ClientToScreen(wxPoint(size.x / 4, y + 3)));
        EXPECT_EQ(list->GetSelection(), line) << "the click did not reach line " << line;
        return;
    }
    ADD_FAILURE() << "no line " << line << " on the screen";
}

// Checks or clears line `index` of `list` as a user does: the line scrolled
// into view, then a click on its check box at the line's left end. The
// toolkit gives no line rectangle; the line is found by hit tests down the
// list.
inline void UserCheckLine(wxCheckListBox* list, unsigned index, bool value) {
    if (list->IsChecked(index) == value) return;
    list->SetFirstItem(static_cast<int>(index));
    // The line's rows of pixels, once the list has stopped scrolling.
    auto lineRows = [list, index]() {
        const wxSize client = list->GetClientSize();
        int top = -1, bottom = -1;
        for (int y = 0; y < client.y; ++y) {
            if (list->HitTest(wxPoint(client.x / 2, y)) == static_cast<int>(index)) {
                if (top < 0) top = y;
                bottom = y;
            } else if (top >= 0) {
                break;
            }
        }
        return std::make_pair(top, bottom);
    };
    std::pair<int, int> rows(-1, -1);
    for (int round = 0; round < 20; ++round) {
        SettleInput();
        const std::pair<int, int> now = lineRows();
        if (now == rows && now.first >= 0) break;
        rows = now;
    }
    ASSERT_GE(rows.first, 0) << "line " << index << " is not in view";
    ClickAt(list,
            list->ClientToScreen(wxPoint(list->GetCharHeight(), (rows.first + rows.second) / 2)));
    EXPECT_EQ(list->IsChecked(index), value) << list->GetString(index).utf8_string();
}

// The line `text` of the choice `combo` taken as the user takes it: a click
// on its arrow opens its list, Home and the arrow keys move to the line and
// Return takes it.
inline void ChooseByKeys(wxComboBox* combo, const wxString& text) {
    ASSERT_NE(combo, nullptr);
    const int target = combo->FindString(text, true);
    ASSERT_NE(target, wxNOT_FOUND) << text.utf8_string();
    ListOpenWatch list(combo);
    const wxRect rect = combo->GetScreenRect();
    ASSERT_TRUE(combo->IsShownOnScreen() && combo->IsEnabled()) << text.utf8_string();
    ASSERT_GE(rect.width, 30);
    ClickAt(combo, wxPoint(rect.GetRight() - 12, rect.GetTop() + rect.height / 2));
    EXPECT_TRUE(list.Open()) << "the click did not open the list";
    // Home goes to the first line wherever the list opened.
    wxUIActionSimulator sim;
    if (list.Open()) {
        sim.Char(WXK_HOME);
        SettleInput();
    }
    for (int n = 0; list.Open() && n < target; ++n) {
        sim.Char(WXK_DOWN);
        wxMilliSleep(10);
    }
    SettleInput();
    if (list.Open()) {
        sim.Char(WXK_RETURN);
        SettleInput();
    }
    EXPECT_EQ(combo->GetSelection(), target) << "cannot choose " << text.utf8_string();
}

}  // namespace journeys

#endif  // TESTS_JOURNEYS_REAL_INPUT_H
