// Typing into a grid cell as a user does: the cell made current, its editor
// shown, the text typed into the editor's control and the edit ended.
#ifndef TESTS_COMMON_GRID_TYPING_H
#define TESTS_COMMON_GRID_TYPING_H

#include <gtest/gtest.h>
#include <wx/grid.h>
#include <wx/textctrl.h>

namespace lvtest {

// Types `value` into the cell of `row` in the column labelled `label`. The
// grid hands out a reference to its editor, which is given back here: an
// editor kept beyond its grid outlives the control it pushed handlers onto.
inline void TypeIntoGridCell(wxGrid* grid, int row, const wxString& label, const wxString& value) {
    int column = -1;
    for (int c = 0; c < grid->GetNumberCols(); ++c)
        if (grid->GetColLabelValue(c) == label) column = c;
    ASSERT_NE(column, -1) << "no column " << label;
    grid->SetFocus();
    grid->SetGridCursor(row, column);
    grid->EnableCellEditControl();
    ASSERT_TRUE(grid->IsCellEditControlShown());
    {
        const wxGridCellEditorPtr editor(grid->GetCellEditor(row, column));
        auto* text = dynamic_cast<wxTextCtrl*>(editor->GetControl());
        ASSERT_NE(text, nullptr);
        text->SetValue(value);
    }
    grid->DisableCellEditControl();
}

}  // namespace lvtest

#endif  // TESTS_COMMON_GRID_TYPING_H
