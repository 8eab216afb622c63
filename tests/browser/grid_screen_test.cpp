// The field grid as a user sees it: a category chosen by a real click in the
// tree shows its entries from the first row, the id and file name columns
// fit their texts on first show, and selected rows are drawn in the
// selection colours while the keyboard is elsewhere.
#include "app/main_frame.h"
#include "browser/category_tree.h"
#include "browser/image_set_frame.h"
#include "browser/image_set_grid_table.h"
#include "browser/image_set_window.h"
#include "catalog/image_info.h"
#include "catalog/xb_photheca.h"

#include "frame_fixture.h"
#include "test_env.h"

#include <gtest/gtest.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/grid.h>
#include <wx/uiaction.h>

#include <memory>
#include <string>

namespace lvtest {
namespace {

class GridScreenTest : public BrowserTest {
protected:
    // A Photheca of 60 entries, the first 20 in the category "Few": more
    // than the grid shows at once, fewer than the whole set.
    ImageSetChildFrame* OpenWithCategory() {
        const std::string path = Folder() + "/grid.phb";
        if (!MakeCatalog(Storage::XBase, path, 60)) return nullptr;
        {
            xbPhotheca catalog;
            EXPECT_TRUE(catalog.Open(path)) << catalog.GetLastErrorText().utf8_string();
            const long few = catalog.AddCategory("Few", 0);
            for (long id = 1; id <= 20; ++id) {
                std::unique_ptr<ptImageInfo> record(catalog.GetImageInfo(id));
                if (!record) {
                    ADD_FAILURE() << "no entry " << id;
                    return nullptr;
                }
                record->AddCategory(few);
                EXPECT_TRUE(catalog.UpdateImage(record.get()));
            }
            catalog.Close();
        }
        if (!m_started && !Start()) return nullptr;
        ImageSetChildFrame* frame = Open(path);
        Settle();
        return frame;
    }

    void Settle() {
        for (int i = 0; i < 5; ++i) {
            Pump();
            wxMilliSleep(20);
        }
    }

    void ClickAt(const wxPoint& point) {
        wxUIActionSimulator sim;
        sim.MouseMove(point);
        Settle();
        sim.MouseClick();
        Settle();
    }
};

TEST_F(GridScreenTest, ACategoryClickedShowsItsEntriesFromTheFirstRow) {
    ImageSetChildFrame* frame = OpenWithCategory();
    ASSERT_NE(frame, nullptr);
    Frame()->SetSize(1200, 900);
    Settle();
    ImageSetGrid* grid = frame->GetGrid();
    ASSERT_TRUE(grid->IsShownOnScreen()) << "the grid page is not shown";
    ASSERT_EQ(grid->GetNumberRows(), 60);
    // Scrolled to the end of the whole set.
    grid->MakeCellVisible(59, 0);
    Settle();
    ASSERT_GT(grid->GetFirstFullyVisibleRow(), 0);

    CategoryTreeCtrl* tree = frame->GetCategoryTree();
    wxTreeItemIdValue cookie;
    const wxTreeItemId few = tree->GetFirstChild(frame->GetCategoryTree()->GetRootItem(), cookie);
    ASSERT_TRUE(few.IsOk());
    ASSERT_EQ(tree->GetItemText(few), "Few");
    wxRect line;
    ASSERT_TRUE(tree->GetBoundingRect(few, line, true));
    ClickAt(tree->ClientToScreen(line.GetPosition() + wxSize(line.width / 2, line.height / 2)));
    ASSERT_EQ(grid->GetNumberRows(), 20) << "the click did not choose the category";
    ASSERT_LT(grid->GetGridWindow()->GetClientSize().y / grid->GetDefaultRowSize(), 20)
        << "the grid shows every row of the category";
    EXPECT_EQ(grid->GetFirstFullyVisibleRow(), 0);
}

TEST_F(GridScreenTest, IdAndFileNameColumnsFitTheirTextsAndSelectionShows) {
    ImageSetChildFrame* frame = OpenWithCategory();
    ASSERT_NE(frame, nullptr);
    Frame()->SetSize(1200, 900);
    Settle();
    ImageSetGrid* grid = frame->GetGrid();
    ASSERT_TRUE(grid->IsShownOnScreen());
    {
        wxClientDC dc(grid->GetGridWindow());
        dc.SetFont(grid->GetDefaultCellFont());
        for (int col : {0, 1}) {
            const wxString text = grid->GetCellValue(59, col);
            const int needed = dc.GetTextExtent(text).x;
            EXPECT_GT(grid->GetColSize(col), needed)
                << "column " << col << " is " << grid->GetColSize(col) << " wide for \""
                << text.utf8_string() << "\" (" << needed << ")";
        }
    }

    // A thumbnail clicked: its row is selected while the thumbnails have the
    // keyboard.
    ImageSetWindow* window = frame->GetImageSetWindow();
    ASSERT_TRUE(window->IsShownOnScreen());
    ClickAt(window->GetScreenPosition() + wxSize(40, 40));
    ASSERT_EQ(grid->SelectedRows().size(), 1u) << "the click selected no entry";
    const int row = grid->SelectedRows()[0];
    grid->MakeCellVisible(row, 0);
    Settle();
    EXPECT_FALSE(grid->HasFocus());
    grid->GetGridWindow()->Update();
    // The volume column: empty in these entries, all background.
    const wxRect cell = grid->CellToRect(row, 3);
    const wxPoint where = grid->CalcScrolledPosition(cell.GetPosition());
    wxWindow* cells = grid->GetGridWindow();
    const wxSize size = cells->GetClientSize();
    wxBitmap shot(size.x, size.y);
    {
        wxMemoryDC memory(shot);
        wxClientDC client(cells);
        memory.Blit(0, 0, size.x, size.y, &client, 0, 0);
    }
    shot.SaveFile(wxString(TestRoot()) + "/grid_selection.png", wxBITMAP_TYPE_PNG);
    const wxImage image = shot.ConvertToImage();
    const int x = where.x + cell.width - 3;
    const int y = where.y + cell.height / 2;
    ASSERT_TRUE(x > 0 && y > 0 && x < image.GetWidth() && y < image.GetHeight());
    const wxColour painted(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
    EXPECT_EQ(painted, grid->GetSelectionBackground())
        << "the selected row is painted " << painted.GetAsString().utf8_string();
}

}  // namespace
}  // namespace lvtest
