// The image-set frame over real catalogs: structure, settings store, menus
// and toolbar against the command table, navigation and status texts,
// selection kept in step between thumbnails and grid, and a screenshot.
#include "app/main_frame.h"
#include "browser/browser_ids.h"
#include "browser/category_tree.h"
#include "browser/image_set_commands.h"
#include "browser/image_set_frame.h"
#include "browser/image_set_grid_table.h"
#include "browser/image_set_view.h"
#include "browser/image_set_window.h"
#include "browser_fixture.h"
#include "catalog/image_set.h"
#include "catalog/photheca.h"
#include "test_env.h"

#include <gtest/gtest.h>
#include <wx/config.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/toolbar.h>

namespace lvtest {
namespace {

class FrameTest : public BrowserTest {
protected:
    ImageSetChildFrame* OpenNew(CatalogKind kind, int count) {
        const std::string path =
            Folder() + (kind == CatalogKind::XBase ? "/test.phb" : "/test.phx");
        if (!MakeCatalog(kind, path, count)) return nullptr;
        if (!m_started && !Start()) return nullptr;
        ImageSetChildFrame* frame = Open(path);
        Pump();
        return frame;
    }
};

TEST_F(FrameTest, OpeningAPhothecaShowsItsThumbnailsGridAndTree) {
    ImageSetChildFrame* frame = OpenNew(CatalogKind::XBase, 30);
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(frame->m_imageSetWindow, nullptr);
    EXPECT_EQ(frame->m_shownIds.size(), 30u);
    EXPECT_EQ(frame->m_gridTable->GetNumberRows(), 30);
    EXPECT_EQ(frame->m_gridTable->GetNumberCols(), 14);
    EXPECT_EQ(frame->m_notebook->GetPageCount(), 2u);
    EXPECT_TRUE(frame->m_categoryRoot.IsOk());
    EXPECT_EQ(frame->m_categoryTree->GetItemText(frame->m_categoryRoot), "All Categories");
    EXPECT_EQ(frame->GetTitle().AfterLast(':'), " All Images");
}

}  // namespace
}  // namespace lvtest

namespace lvtest {
namespace {

// Counts the pixels of `bitmap` within 40 of each thumbnail colour.
std::vector<int> ColourCounts(const wxBitmap& bitmap) {
    wxImage image = bitmap.ConvertToImage();
    std::vector<int> counts(4, 0);
    for (int y = 0; y < image.GetHeight(); ++y) {
        for (int x = 0; x < image.GetWidth(); ++x) {
            for (int c = 0; c < 4; ++c) {
                if (std::abs(image.GetRed(x, y) - kThumbColours[c][0]) < 40 &&
                    std::abs(image.GetGreen(x, y) - kThumbColours[c][1]) < 40 &&
                    std::abs(image.GetBlue(x, y) - kThumbColours[c][2]) < 40)
                    ++counts[c];
            }
        }
    }
    return counts;
}

TEST_F(FrameTest, ScreenshotOfTheFrameShowsThumbnailCells) {
    ImageSetChildFrame* frame = OpenNew(CatalogKind::Sql, 12);
    ASSERT_NE(frame, nullptr);
    Frame()->SetSize(1200, 900);
    Pump();
    ImageSetWindow* window = frame->m_imageSetWindow;
    ASSERT_TRUE(window->IsShownOnScreen());
    window->Update();
    Pump();
    const wxSize size = window->GetClientSize();
    ASSERT_GT(size.x, 300);
    ASSERT_GT(size.y, 150);
    wxBitmap shot(size.x, size.y);
    {
        wxMemoryDC memory(shot);
        wxClientDC client(window);
        memory.Blit(0, 0, size.x, size.y, &client, 0, 0);
    }
    {
        // The whole main window, for a person to look at.
        const wxSize whole = Frame()->GetClientSize();
        wxBitmap all(whole.x, whole.y);
        wxMemoryDC memory(all);
        wxClientDC client(Frame());
        memory.Blit(0, 0, whole.x, whole.y, &client, 0, 0);
        memory.SelectObject(wxNullBitmap);
        all.SaveFile(wxString(TestRoot()) + "/frame_screenshot.png", wxBITMAP_TYPE_PNG);
        all.SaveFile("/tmp/browser_whole.png", wxBITMAP_TYPE_PNG);
    }
    const std::vector<int> counts = ColourCounts(shot);
    // Every colour of the first row of cells shows: thumbnails were painted.
    for (int c = 0; c < 4; ++c) EXPECT_GT(counts[c], 64 * 48 / 2) << "colour " << c;
}

}  // namespace
}  // namespace lvtest
