// The field grid as a user sees it: a category chosen by a real click in the
// tree shows its entries from the first row, the id and file name columns
// fit their texts on first show, a column the user dragged keeps its width
// when rows arrive while the others fit them, and selected rows are drawn in
// the selection colours while the keyboard is elsewhere.
#include "app/main_frame.h"
#include "app/update_hint.h"
#include "browser/category_tree.h"
#include "browser/image_set_frame.h"
#include "browser/image_set_grid_table.h"
#include "browser/image_set_window.h"
#include "catalog/image_info.h"
#include "catalog/image_types.h"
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

// A column the user sized by dragging its label's edge keeps that width when
// the first rows arrive (the others fit their values) and is stored.
TEST_F(GridScreenTest, AColumnTheUserSizedKeepsItsWidthWhenRowsArrive) {
    const std::string path = Folder() + "/empty.phb";
    ASSERT_TRUE(MakeCatalog(Storage::XBase, path, 0));
    ASSERT_TRUE(Start());
    ImageSetChildFrame* frame = Open(path);
    ASSERT_NE(frame, nullptr);
    Frame()->SetSize(1200, 900);
    Settle();
    ImageSetGrid* grid = frame->GetGrid();
    ASSERT_TRUE(grid->IsShownOnScreen());
    ASSERT_EQ(grid->GetNumberRows(), 0);
    // The file name column's right edge, dragged 90 pixels on.
    wxWindow* labels = grid->GetGridColLabelWindow();
    const int before = grid->GetColSize(1);
    // Not scrolled, no row labels: the edge is the two widths in.
    const wxPoint edge = labels->ClientToScreen(
        wxPoint(grid->GetColSize(0) + before - 1, grid->GetColLabelSize() / 2));
    wxUIActionSimulator sim;
    sim.MouseMove(edge);
    Settle();
    sim.MouseDown();
    Settle();
    sim.MouseMove(edge + wxSize(90, 0));
    Settle();
    sim.MouseUp();
    Settle();
    const int dragged = grid->GetColSize(1);
    ASSERT_GT(dragged, before + 45) << "the drag did not size the column";

    ptPhotheca* catalog = frame->GetPhotheca();
    const wxDateTime when(1, wxDateTime::Jan, 2020, 12, 0, 0);
    const wxString folder = "/photos/2026/summer/flowers";
    for (const char* name : {"a_rather_long_file_name_of_a_flower.jpg", "b.jpg"}) {
        std::unique_ptr<ptImageInfo> info(
            catalog->CreateImageInfo(0, name, folder, wxString(), ImageTypeFromExtension("jpg"),
                                     640, 480, 1000, 0, when, when, when, when, nullptr, nullptr));
        ASSERT_TRUE(catalog->AddImage(info.get(), nullptr, nullptr));
    }
    PhothecaUpdateHint requery(HINT_REQUERY);
    frame->GetDocument()->UpdateAllViews(nullptr, &requery);
    Settle();
    ASSERT_EQ(grid->GetNumberRows(), 2);
    EXPECT_EQ(grid->GetColSize(1), dragged) << "the user's width was fitted over";
    wxClientDC dc(grid->GetGridWindow());
    dc.SetFont(grid->GetDefaultCellFont());
    EXPECT_GE(grid->GetColSize(2), dc.GetTextExtent(folder).x) << "the path column is cut";
    frame->SaveSettings();
    EXPECT_EQ(catalog->GetConfigLong("/ImageSetChildFrame/GridColSize1", 0), dragged);
}

}  // namespace
}  // namespace lvtest
