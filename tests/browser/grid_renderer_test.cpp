// The grid's text-cell renderer draws exactly what the toolkit's string
// renderer draws, cell by cell, over a real catalog's table.
#include "browser/image_set_grid_table.h"
#include "catalog/image_set.h"
#include "catalog/photheca.h"
#include "catalog/xb_photheca.h"

#include "frame_fixture.h"
#include "test_env.h"
#include "test_helpers.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>

#include <cstring>
#include <memory>

namespace lvtest {
namespace {

// The frame's grid with the toolkit's merged cell attributes in reach.
class ProbedGrid : public ImageSetGrid {
public:
    using ImageSetGrid::ImageSetGrid;
    using wxGrid::GetCellAttrPtr;
};

class GridRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(MakeCatalog(Storage::XBase, m_dir.File("g.phb"), 5));
        ASSERT_TRUE(m_catalog.Open(m_dir.File("g.phb")));
        m_set.reset(m_catalog.Query(QueryConditionList(), false, nullptr));
        ASSERT_NE(m_set, nullptr);
        m_frame = new wxFrame(nullptr, wxID_ANY, "grid", wxDefaultPosition, wxSize(900, 300));
        m_grid = new ProbedGrid(m_frame, wxID_ANY, wxPoint(0, 0), wxSize(900, 300));
        m_table = new ImageSetGridTable(m_set.get(), nullptr);
        m_grid->SetTable(m_table, true, wxGrid::wxGridSelectRows);
        wxArrayInt fields;
        for (int f = 0; f <= 13; ++f) fields.push_back(f);
        m_table->SetFields(fields);
    }
    void TearDown() override {
        m_frame->Destroy();
        m_set.reset();
        m_catalog.Close();
    }

    // The cell drawn by `renderer` into a bitmap of the cell's size.
    wxImage DrawCell(wxGridCellRenderer& renderer, int row, int col, bool selected) {
        const wxRect cell = m_grid->CellToRect(row, col);
        wxBitmap bitmap(cell.width + 4, cell.height + 4);
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxBLACK_BRUSH);
        dc.Clear();
        dc.SetFont(m_grid->GetDefaultCellFont());
        wxGridCellAttrPtr attr = m_grid->GetCellAttrPtr(row, col);
        renderer.Draw(*m_grid, *attr, dc, wxRect(2, 2, cell.width, cell.height), row, col,
                      selected);
        dc.SelectObject(wxNullBitmap);
        return bitmap.ConvertToImage();
    }

    ScopedTempDir m_dir;
    xbPhotheca m_catalog;
    std::unique_ptr<ptImageSet> m_set;
    wxFrame* m_frame = nullptr;
    ProbedGrid* m_grid = nullptr;
    ImageSetGridTable* m_table = nullptr;
};

// While the catalog is locked the table reads no record: the cells it holds
// keep their texts (the grid drawn behind a box stays drawn), the others are
// empty until the lock ends.
TEST_F(GridRendererTest, ALockedCatalogShowsTheCellsTheTableHolds) {
    const wxString held = m_table->GetValue(0, 1);
    ASSERT_FALSE(held.empty());
    const long fetched = m_table->GetFetchCount();
    {
        ptPhothecaLock lock(&m_catalog);
        EXPECT_EQ(m_table->GetValue(0, 1), held);
        EXPECT_EQ(m_table->GetValue(1, 1), wxString());
        EXPECT_EQ(m_table->GetFetchCount(), fetched);
    }
    EXPECT_FALSE(m_table->GetValue(1, 1).empty());
}

TEST_F(GridRendererTest, CellsMatchTheToolkitRendererPixelForPixel) {
    struct Case {
        const char* what;
        int row, col;
        bool selected;
        int colWidth;  // 0: as it is
        int hAlign;    // 0: the grid's default
    };
    const Case cases[] = {
        {"an id", 0, 0, false, 0, 0},
        {"a file name", 1, 1, false, 0, 0},
        {"a selected cell", 2, 1, true, 0, 0},
        {"a grey fixed field", 3, 4, false, 0, 0},
        {"a text cut by a narrow column", 1, 1, false, 18, 0},
        {"right aligned (measured)", 1, 1, false, 0, wxALIGN_RIGHT},
        {"the last column (may overflow)", 0, 13, false, 20, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.colWidth > 0) m_grid->SetColSize(c.col, c.colWidth);
        if (c.hAlign != 0) m_grid->SetCellAlignment(c.row, c.col, c.hAlign, wxALIGN_TOP);
        ASSERT_FALSE(m_grid->GetCellValue(c.row, c.col).empty());
        // The toolkit paints a selection in its selection colours while the
        // grid has the keyboard (this program always does).
        if (c.selected) {
            m_grid->GetGridWindow()->SetFocus();
            lvtest::Pump();
            ASSERT_TRUE(m_grid->HasFocus());
        }
        ImageSetCellRenderer ours;
        wxGridCellStringRenderer toolkit;
        const wxImage a = DrawCell(ours, c.row, c.col, c.selected);
        const wxImage b = DrawCell(toolkit, c.row, c.col, c.selected);
        ASSERT_EQ(a.GetSize(), b.GetSize());
        const size_t bytes = static_cast<size_t>(a.GetWidth()) * a.GetHeight() * 3;
        EXPECT_EQ(std::memcmp(a.GetData(), b.GetData(), bytes), 0);
        // Something was drawn inside the cell besides its background: the text.
        long textPixels = 0;
        for (int y = 3; y < a.GetHeight() - 3; ++y)
            for (int x = 3; x < a.GetWidth() - 3; ++x)
                if (a.GetRed(x, y) != a.GetRed(2, 2) || a.GetGreen(x, y) != a.GetGreen(2, 2) ||
                    a.GetBlue(x, y) != a.GetBlue(2, 2))
                    ++textPixels;
        EXPECT_GT(textPixels, 0);
    }
}

}  // namespace
}  // namespace lvtest
