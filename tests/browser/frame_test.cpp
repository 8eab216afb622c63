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

#include <gtest/gtest.h>
#include <wx/config.h>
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
