// What the dialog journeys do with the mouse beyond the fixture's UserClick:
// a click on a row of a grid, on a notebook's tab, and on a control the user
// sees greyed (which must do nothing). Each goes through the X server.
#ifndef TESTS_JOURNEYS_REAL_INPUT_H
#define TESTS_JOURNEYS_REAL_INPUT_H

#include "test_helpers.h"

#include <gtest/gtest.h>
#include <wx/grid.h>
#include <wx/notebook.h>
#include <wx/uiaction.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <algorithm>
#include <string>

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

}  // namespace journeys

#endif  // TESTS_JOURNEYS_REAL_INPUT_H
