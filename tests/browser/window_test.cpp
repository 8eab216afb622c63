// The thumbnail window over a real catalog: painting into a memory context
// probed by pixels, input and selection through its handlers, the faked
// drag with the drag state, and the category tree's drop target.
#include "app/update_hint.h"
#include "browser/category_tree.h"
#include "browser/image_info_data_object.h"
#include "browser/image_set_frame.h"
#include "browser/image_set_window.h"
#include "catalog/image_info.h"
#include "catalog/image_set.h"
#include "catalog/xb_photheca.h"

#include "frame_fixture.h"
#include "test_env.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>

#include <memory>

namespace lvtest {
namespace {

class ThumbnailWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(MakeCatalog(Storage::XBase, m_dir.File("w.phb"), 10));
        ASSERT_TRUE(m_catalog.Open(m_dir.File("w.phb")));
        m_set.reset(m_catalog.Query(QueryConditionList(), false, nullptr));
        ASSERT_NE(m_set, nullptr);
        m_frame = new wxFrame(nullptr, wxID_ANY, "thumbs", wxDefaultPosition, wxSize(700, 500));
        // 4 columns of 148-pixel cells, 2 whole rows.
        m_window = new ImageSetWindow(m_frame, 3306, m_set.get(), nullptr, wxPoint(0, 0),
                                      wxSize(4 * 148 + 20, 2 * 148 + 30), 0);
        m_window->SetClientSize(4 * 148 + 10, 2 * 148 + 20);
        m_window->SetBackgroundColour(wxColour(128, 128, 128));
        m_window->SetForegroundColour(wxColour(255, 255, 255));
        m_window->SetBoxColour(wxColour(0, 0, 128));
        m_window->SetSelBoxColour(wxColour(0, 0, 255));
        m_window->SetHighlightColour(wxColour(255, 255, 255));
        m_window->UpdateBackBuffer();
        m_window->UpdateLayout(false);
        m_frame->Bind(wxEVT_IMAGESET_SELCHANGED, [this](wxCommandEvent&) { ++m_selChanged; });
        m_frame->Bind(wxEVT_IMAGESET_ACTIVATE, [this](wxCommandEvent&) { ++m_activated; });
    }
    void TearDown() override {
        m_frame->Destroy();
        m_set.reset();
        m_catalog.Close();
    }

    wxImage Paint() {
        const wxSize size = m_window->GetClientSize();
        wxBitmap bitmap(size.x, size.y);
        wxMemoryDC dc(bitmap);
        m_window->DrawCells(dc);
        dc.SelectObject(wxNullBitmap);
        return bitmap.ConvertToImage();
    }
    static wxColour At(const wxImage& image, int x, int y) {
        return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
    }
    static bool Near(const wxColour& a, const wxColour& b) {
        return std::abs(a.Red() - b.Red()) < 40 && std::abs(a.Green() - b.Green()) < 40 &&
               std::abs(a.Blue() - b.Blue()) < 40;
    }
    void Click(int position, bool shift = false, bool ctrl = false) {
        int x = 0;
        int y = 0;
        m_window->GetCellPosition(position, x, y);
        wxMouseEvent up(wxEVT_LEFT_UP);
        up.SetPosition(m_window->CalcScrolledPosition(wxPoint(x + 20, y + 20)));
        up.SetShiftDown(shift);
        up.SetControlDown(ctrl);
        m_window->OnLeftUp(up);
    }
    void Key(int code, bool shift = false, bool ctrl = false) {
        wxKeyEvent key(wxEVT_CHAR);
        key.m_keyCode = code;
        key.SetShiftDown(shift);
        key.SetControlDown(ctrl);
        m_window->OnChar(key);
    }
    long IdAt(int position) const { return m_window->GetShownIds()[position]; }

    ScopedTempDir m_dir;
    xbPhotheca m_catalog;
    std::unique_ptr<ptImageSet> m_set;
    wxFrame* m_frame = nullptr;
    ImageSetWindow* m_window = nullptr;
    int m_selChanged = 0;
    int m_activated = 0;
};

TEST_F(ThumbnailWindowTest, PaintsBoxesThumbnailsSelectionAndCurrentCell) {
    ASSERT_EQ(m_window->GetLayout().columns, 4);
    m_window->SelectCell(1, false, false);
    m_window->SetCurrent(2);
    const wxImage image = Paint();
    // Cell 0: box colour at its inner edge, red thumbnail in the middle.
    EXPECT_TRUE(Near(At(image, 10, 10), wxColour(0, 0, 128)));
    EXPECT_TRUE(Near(At(image, 74, 74),
                     wxColour(kThumbColours[0][0], kThumbColours[0][1], kThumbColours[0][2])));
    // The margin between cells is background.
    EXPECT_TRUE(Near(At(image, 2, 2), wxColour(128, 128, 128)));
    // Cell 1 is selected: the selected-box colour.
    EXPECT_TRUE(Near(At(image, 148 + 12, 12), wxColour(0, 0, 255)));
    // Cell 2 is current: highlight frames inside its box edge, box colour
    // further in.
    EXPECT_TRUE(Near(At(image, 2 * 148 + 6, 40), wxColour(255, 255, 255)));
    EXPECT_TRUE(Near(At(image, 2 * 148 + 12, 40), wxColour(0, 0, 128)));
    // After the last cell (10 ids: row 2 has 2 cells) only background.
    EXPECT_TRUE(Near(At(image, 2 * 148 + 70, 2 * 148 + 10), wxColour(128, 128, 128)));
}

// While the catalog is locked the window reads no record and draws what it
// holds: the cells with the thumbnails already decoded, without field texts.
TEST_F(ThumbnailWindowTest, FieldTextsAreDrawnAndALockedCatalogPaintsWhatTheWindowHolds) {
    wxArrayInt fields;
    fields.push_back(1);
    m_window->SetFields(fields, false);
    const int textTop = kCellMargin + kCellPadding + 128;
    auto whiteOnTextLine = [textTop](const wxImage& image) {
        int white = 0;
        for (int y = textTop; y < textTop + 12; ++y)
            for (int x = 10; x < 138; ++x)
                if (Near(At(image, x, y), wxColour(255, 255, 255))) ++white;
        return white;
    };
    const wxImage image = Paint();
    // Some white text pixels on the field line of cell 0.
    EXPECT_GT(whiteOnTextLine(image), 10);
    m_catalog.Lock(true);
    const long decoded = m_window->GetDecodeCount();
    const wxImage locked = Paint();
    m_catalog.Unlock();
    EXPECT_EQ(m_window->GetDecodeCount(), decoded);
    const wxColour thumbnail = At(image, 74, 74);
    EXPECT_TRUE(Near(At(locked, 74, 74), thumbnail)) << "the held thumbnail is not drawn";
    EXPECT_FALSE(Near(thumbnail, wxColour(128, 128, 128))) << "the fixture draws no thumbnail";
    EXPECT_EQ(whiteOnTextLine(locked), 0) << "a record was read while locked";
}

TEST_F(ThumbnailWindowTest, APaintReadsOnlyTheVisibleCells) {
    // 10 ids, 4 columns, 2 visible rows (+ the row that starts at the bottom
    // edge): at most 12 records and thumbnails, never the whole set.
    const long before = m_window->GetDecodeCount();
    Paint();
    EXPECT_LE(m_window->GetDecodeCount() - before, 12);
    const long warm = m_window->GetDecodeCount();
    Paint();
    EXPECT_EQ(m_window->GetDecodeCount(), warm);  // second paint from the cache
}

TEST_F(ThumbnailWindowTest, ClicksKeysAndEventsFollowTheRules) {
    Click(3);
    EXPECT_EQ(m_window->GetSelection().size(), 1u);
    EXPECT_EQ(m_window->GetCurrent(), 3);
    EXPECT_EQ(m_selChanged, 1);
    Click(7, true);
    EXPECT_EQ(m_window->GetSelection().size(), 5u);
    EXPECT_EQ(m_window->GetSelectedBytes(), 1000u * (4 + 5 + 6 + 7 + 8));
    EXPECT_EQ(m_window->GetAnchor(), 3);
    Key(WXK_DOWN, false, true);  // Ctrl: moves only
    EXPECT_EQ(m_window->GetCurrent(), 7 + 4 <= 9 ? 11 : 7);
    Key(WXK_LEFT);
    EXPECT_EQ(m_window->GetCurrent(), 6);
    EXPECT_EQ(m_window->GetSelection().size(), 1u);
    Key(WXK_SPACE);  // toggles the current cell off
    EXPECT_EQ(m_window->GetSelection().size(), 0u);
    Key(WXK_END, true);
    EXPECT_EQ(m_window->GetCurrent(), 9);
    EXPECT_EQ(m_window->GetSelection().size(), 4u);  // anchor 6 .. 9
    Key(WXK_RETURN);
    EXPECT_EQ(m_activated, 1);
    m_window->SetCurrent(-1);
    Key(WXK_UP);  // nothing happens, nothing is sent
    const int sent = m_selChanged;
    Key(WXK_LEFT);
    EXPECT_EQ(m_selChanged, sent);
    // Double click on empty space: select all (not everything is selected),
    // current none.
    wxMouseEvent dclick(wxEVT_LEFT_DCLICK);
    dclick.SetPosition(wxPoint(3 * 148 + 20, 2 * 148 + 10));
    m_window->OnLeftDClick(dclick);
    EXPECT_EQ(m_window->GetSelection().size(), 10u);
    EXPECT_EQ(m_window->GetCurrent(), -1);
}

TEST_F(ThumbnailWindowTest, SelectAllAndInvertTakeTheEntriesThatStillHaveARecord) {
    // Entry at position p has 1000 * (p + 1) bytes; position 4 is deleted after the
    // set was made, so it is shown but has no record.
    ASSERT_TRUE(m_catalog.DeleteImage(IdAt(4), false));
    m_window->SelectAll();
    EXPECT_EQ(m_window->GetSelection().size(), 9u);
    EXPECT_EQ(m_window->GetSelectedBytes(), 1000u * (55 - 5));
    m_window->InvertSelection();
    EXPECT_TRUE(m_window->GetSelection().empty());
    EXPECT_EQ(m_window->GetSelectedBytes(), 0u);
    Click(2);
    m_window->InvertSelection();
    EXPECT_EQ(m_window->GetSelection().size(), 8u);
    EXPECT_EQ(m_window->GetSelectedBytes(), 1000u * (55 - 5 - 3));
    // A new set keeps the selected ids it still shows, with their sizes read again.
    std::unique_ptr<ptImageSet> again(m_catalog.Query(QueryConditionList(), false, nullptr));
    m_window->SetImageSet(again.get());
    EXPECT_EQ(m_window->GetSelection().size(), 8u);
    EXPECT_EQ(m_window->GetSelectedBytes(), 1000u * (55 - 5 - 3));
    m_window->SetImageSet(m_set.get());
}

TEST_F(ThumbnailWindowTest, SetImageSetKeepsCurrentAndStillShownSelection) {
    Click(2);
    Click(5, false, true);
    const long current = IdAt(5);
    std::unique_ptr<ptImageSet> again(m_catalog.Query(QueryConditionList(), false, nullptr));
    m_window->SetImageSet(again.get());
    EXPECT_EQ(m_window->GetCurrentImageId(), current);
    EXPECT_EQ(m_window->GetSelection().size(), 2u);
    // A category order without the current image: no current cell.
    wxArrayLong some;
    some.push_back(IdAt(0));
    m_window->SetOrder(7, &some);
    EXPECT_EQ(m_window->GetCurrent(), -1);
    EXPECT_EQ(m_window->GetSelection().size(), 2u);  // hidden ids stay selected
    m_window->SetOrder(-1, nullptr);
    EXPECT_EQ(m_window->GetShownIds().size(), 10u);
    m_window->SetImageSet(nullptr);
    EXPECT_EQ(m_window->GetCurrent(), -1);
    EXPECT_TRUE(m_window->GetSelection().empty());
    m_window->SetImageSet(m_set.get());
}

class DragTest : public BrowserTest {};

TEST_F(DragTest, DragStateLivesOnlyForTheDragAndDropsFileEntriesIntoCategories) {
    const std::string path = Folder() + "/drag.phb";
    ASSERT_TRUE(MakeCatalog(Storage::XBase, path, 6));
    ASSERT_TRUE(Start());
    ImageSetChildFrame* frame = Open(path);
    ASSERT_NE(frame, nullptr);
    ptPhotheca* catalog = frame->GetPhotheca();
    const long holiday = catalog->AddCategory("Holiday", 0);
    const long family = catalog->AddCategory("Family", 0);
    ASSERT_GT(holiday, 0);
    {
        std::unique_ptr<ptImageInfo> record(catalog->GetImageInfo(frame->GetShownIds()[0]));
        record->AddCategory(family);
        catalog->UpdateImage(record.get());
    }
    PhothecaUpdateHint hint(HINT_REQUERY);
    frame->GetDocument()->UpdateAllViews(nullptr, &hint);
    Pump();
    CategoryTreeCtrl* tree = frame->GetCategoryTree();
    // The tree was refilled: root and two categories sorted by description.
    wxTreeItemIdValue cookie;
    const wxTreeItemId first = tree->GetFirstChild(frame->GetCategoryTree()->GetRootItem(), cookie);
    ASSERT_TRUE(first.IsOk());
    EXPECT_EQ(tree->GetItemText(first), "Family");
    const wxTreeItemId second = tree->GetNextChild(frame->GetCategoryTree()->GetRootItem(), cookie);
    EXPECT_EQ(tree->GetCategoryOf(second), holiday);
    tree->Show();
    frame->GetTreeSplitter()->SplitVertically(tree, frame->GetViewSplitter(), 150);
    Pump();
    wxRect label;
    ASSERT_TRUE(tree->GetBoundingRect(second, label, true));
    const wxPoint onLabel = label.GetPosition() + wxPoint(3, label.height / 2);
    EXPECT_EQ(tree->GetCategoryAt(onLabel.x, onLabel.y), holiday);
    EXPECT_EQ(tree->GetCategoryAt(label.GetRight() + 40, onLabel.y), -1);

    CategoryDropTarget target(frame, tree);
    ImageSetWindow* window = frame->GetImageSetWindow();
    window->SelectCell(0, false, false);
    window->SelectCell(1, false, true);
    wxDragResult over = wxDragError;
    wxDragResult dropped = wxDragError;
    window->m_runDrag = [&](wxDataObject& data) {
        EXPECT_EQ(App().m_dragPhotheca, catalog);
        EXPECT_TRUE(App().m_dragMove);
        EXPECT_GE(data.GetFormatCount(), 1u);
        over = target.OnDragOver(onLabel.x, onLabel.y, wxDragCopy);
        dropped = target.OnData(onLabel.x, onLabel.y, wxDragCopy);
        return dropped;
    };
    wxMouseEvent down(wxEVT_LEFT_DOWN);
    down.SetPosition(wxPoint(20, 20));
    window->OnLeftDown(down);
    wxMouseEvent move(wxEVT_MOTION);
    move.SetLeftDown(true);
    move.SetPosition(wxPoint(40, 20));  // exactly 20: no drag yet
    window->OnMotion(move);
    EXPECT_EQ(over, wxDragError);
    move.SetPosition(wxPoint(41, 20));
    window->OnMotion(move);
    EXPECT_EQ(over, wxDragMove);  // the mode comes from the drag's own flag
    EXPECT_EQ(dropped, wxDragMove);
    EXPECT_EQ(App().m_dragPhotheca, nullptr);
    // A move replaced the categories: entry 0 lost Family.
    std::unique_ptr<ptImageInfo> record(catalog->GetImageInfo(frame->GetShownIds()[0]));
    EXPECT_TRUE(record->IsInCategory(holiday));
    EXPECT_FALSE(record->IsInCategory(family));
    // With no drag of the program's own, drops are refused.
    EXPECT_EQ(target.OnDragOver(onLabel.x, onLabel.y, wxDragCopy), wxDragNone);
    EXPECT_EQ(target.OnData(onLabel.x, onLabel.y, wxDragCopy), wxDragNone);
}

}  // namespace
}  // namespace lvtest
