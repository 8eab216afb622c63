// Journey: View > Set Grid Fields through the menu bar, a field ticked and
// moved up into the middle of the list with the dialog's Up button, Ok. Every
// column of the grid shows its title and its widest value whole: a column
// that moved keeps its own width, the new one fits its title and rows; the
// Photheca keeps the widths under the places the columns have now, so the
// grid looks the same after the program is started again.
#include "browser/image_set_frame.h"
#include "browser/image_set_grid_table.h"
#include "browser/select_fields_dialog.h"

#include "frame_fixture.h"
#include "journey_fixture.h"
#include "menu_keys.h"
#include "real_input.h"

#include <wx/checklst.h>
#include <wx/dcclient.h>

#include <map>
#include <string>

namespace journeys {
namespace {

class GridFields : public JourneyTest {};

// Every column's title, as the label font draws it with its margins, fits
// the column; then ExpectGridShowsValues over its cells.
void ExpectNoColumnCut(ImageSetGrid* grid, const std::string& what) {
    SCOPED_TRACE(what);
    ASSERT_NE(grid, nullptr);
    wxClientDC dc(grid->GetGridColLabelWindow());
    dc.SetFont(grid->GetLabelFont());
    for (int col = 0; col < grid->GetNumberCols(); ++col) {
        const wxString title = grid->GetColLabelValue(col);
        const int needed = dc.GetTextExtent(title).x + 2 * 2;
        EXPECT_GE(grid->GetColSize(col), needed)
            << "the title \"" << title.utf8_string() << "\" is cut";
    }
    ExpectGridShowsValues(grid, what);
}

// Each column's width by its title.
std::map<std::string, int> WidthsByTitle(ImageSetGrid* grid) {
    std::map<std::string, int> widths;
    for (int col = 0; col < grid->GetNumberCols(); ++col)
        widths[grid->GetColLabelValue(col).utf8_string()] = grid->GetColSize(col);
    return widths;
}

TEST_F(GridFields, AFieldTickedAndMovedToTheMiddleLeavesNoColumnCut) {
    const std::string path = PathOf("grid_fields.phx");
    ASSERT_TRUE(lvtest::MakeCatalog(lvtest::Storage::Sql, path, 12));
    WriteSetting("ShowSplash", 0L);
    ASSERT_TRUE(Start());
    ImageSetChildFrame* frame = OpenThroughMenu(path);
    ASSERT_NE(frame, nullptr);
    ExpectNoColumnCut(frame->GetGrid(), "as the Photheca opened");
    std::map<std::string, int> before = WidthsByTitle(frame->GetGrid());
    ASSERT_EQ(frame->GetGrid()->GetColLabelValue(1), "Filename");

    m_dialogs.Add(Later([](wxDialog* d) {
        auto* dialog = dynamic_cast<SelectFieldsDialog*>(d);
        ASSERT_NE(dialog, nullptr) << "the fields dialog expected";
        wxCheckListBox* list = dialog->GetFieldList();
        const int line = list->FindString("Photographer");
        ASSERT_GT(line, 2);
        UserCheckLine(list, static_cast<unsigned>(line), true);
        ClickLine(list, line);
        // Up until it stands under Filename.
        for (int at = line; at > 2; --at) UserClick(dialog->FindWindow(ID_SELECT_FIELDS_UP));
        EXPECT_EQ(list->GetString(2), "Photographer");
        EXPECT_TRUE(list->IsChecked(2));
        UserClick(dialog->FindWindow(wxID_OK));
        EXPECT_FALSE(dialog->IsModal()) << "Ok did not end the dialog";
    }));
    const lvtest::MenuChoice choice = lvtest::ChooseMenuItem(frame, "View > Set Grid Fields...");
    ASSERT_EQ(choice.failure, "");
    ASSERT_EQ(m_dialogs.Left(), 0u);
    ASSERT_EQ(frame->GetGrid()->GetColLabelValue(2), "Photographer");
    ExpectNoColumnCut(frame->GetGrid(), "after Set Grid Fields");
    // The columns that moved kept their widths.
    std::map<std::string, int> after = WidthsByTitle(frame->GetGrid());
    for (const auto& [title, width] : before) EXPECT_EQ(after[title], width) << title;
    wxImage shot = Screenshot(frame->GetGrid());
    if (shot.IsOk())
        shot.SaveFile(wxString::FromUTF8(PathOf("grid_fields.png")), wxBITMAP_TYPE_PNG);
    Stop();

    ASSERT_TRUE(Start());
    frame = OpenThroughMenu(path);
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->GetGrid()->GetColLabelValue(2), "Photographer");
    ExpectNoColumnCut(frame->GetGrid(), "after a restart");
    EXPECT_EQ(WidthsByTitle(frame->GetGrid()), after);
    Stop();
}

}  // namespace
}  // namespace journeys
