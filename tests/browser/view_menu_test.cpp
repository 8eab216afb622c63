// The image-set frame's View menu on a started frame over an SQL Photheca:
// each command taken through the menu (or its key, as real input), and its
// effect read on screen and from the settings the frame stores in the
// Photheca, read back with the sqlite3 program. Also the frame's refresh
// after the Photheca properties dialog stored part of an Ok.
#include "admin/photheca_prop_dialog.h"
#include "admin/photheca_properties.h"
#include "app/main_frame.h"
#include "browser/browser_ids.h"
#include "browser/category_tree.h"
#include "browser/image_set_frame.h"
#include "browser/image_set_grid_table.h"
#include "browser/image_set_window.h"
#include "browser/select_fields_dialog.h"
#include "browser/view_colours_dialog.h"

#include "dialog_expect.h"
#include "frame_keys_fixture.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/config.h>
#include <wx/fontdlg.h>
#include <wx/grid.h>
#include <wx/menu.h>
#include <wx/splitter.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <string>
#include <vector>

namespace lvtest {
namespace {

// The stored value of the frame setting `key` ("ViewType"), as the Photheca
// file holds it; empty when none is stored.
std::string Stored(const std::string& path, const std::string& key) {
    return Sqlite(
        path,
        "select value from config where configkey like 'USER_%/ImageSetChildFrame/" + key + "'");
}

class ViewMenuTest : public FrameKeysFixture {
protected:
    ImageSetChildFrame* OpenNew(int count) { return FrameKeysFixture::OpenNew("view.phx", count); }

    void Close(ImageSetChildFrame* frame) {
        frame->Close(true);
        Settle();
    }

    wxMenuBar* Bar(ImageSetChildFrame* frame) const {
        return frame->GetMenuBar() != nullptr ? frame->GetMenuBar() : Frame()->GetMenuBar();
    }

    // Chooses the View menu's item `id` as a click on it does: the opened
    // menu shows the current marks, a check item changes its mark, and the
    // menu event carries the new state.
    void Choose(ImageSetChildFrame* frame, int id) {
        Bar(frame)->UpdateMenus();  // as the menu does when it opens
        wxMenuItem* item = Bar(frame)->FindItem(id);
        ASSERT_NE(item, nullptr) << id;
        ASSERT_TRUE(item->IsEnabled()) << id;
        wxCommandEvent event(wxEVT_MENU, id);
        if (item->IsCheckable()) {
            item->Check(!item->IsChecked());
            event.SetInt(item->IsChecked() ? 1 : 0);
        }
        event.SetEventObject(item->GetMenu());
        frame->ProcessWindowEvent(event);
        Settle();
    }

    bool Checked(ImageSetChildFrame* frame, int id) {
        Bar(frame)->UpdateMenus();
        wxMenuItem* item = Bar(frame)->FindItem(id);
        return item != nullptr && item->IsChecked();
    }
};

// Split, Thumbnails only and Grid only show their pages; the next frame
// starts in the last view type.
TEST_F(ViewMenuTest, ViewTypesShowTheirPagesAndTheNextFrameStartsWithTheLast) {
    ImageSetChildFrame* frame = OpenNew(3);
    ASSERT_NE(frame, nullptr);
    const struct {
        int id;
        bool thumbnails, grid;
        const char* stored;
    } cases[] = {
        {ID_VIEW_THUMBNAILS, true, false, "1"},
        {ID_VIEW_GRID, false, true, "2"},
        {ID_VIEW_SPLIT, true, true, "0"},
        {ID_VIEW_GRID, false, true, "2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        Choose(frame, c.id);
        EXPECT_EQ(frame->GetThumbnailPage()->IsShownOnScreen(), c.thumbnails);
        EXPECT_EQ(frame->GetGridPage()->IsShownOnScreen(), c.grid);
        EXPECT_EQ(frame->GetViewSplitter()->IsSplit(), c.thumbnails && c.grid);
        EXPECT_TRUE(Checked(frame, c.id));
    }
    Close(frame);
    EXPECT_EQ(Stored(m_path, "ViewType"), "2");
    frame = Reopen();
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(frame->GetThumbnailPage()->IsShownOnScreen());
    EXPECT_TRUE(frame->GetGridPage()->IsShownOnScreen());
    EXPECT_TRUE(Checked(frame, ID_VIEW_GRID));
}

// A new split whose remembered sash lies beyond the pane (a position stored
// by a taller window) starts at half the pane's height.
TEST_F(ViewMenuTest, NewSplitBeyondThePaneStartsAtHalfItsHeight) {
    ImageSetChildFrame* frame = OpenNew(3);
    ASSERT_NE(frame, nullptr);
    wxUIActionSimulator sim;
    frame->GetImageSetWindow()->SetFocus();
    Settle();
    sim.Char('3', wxMOD_CONTROL);  // Thumbnails only
    Settle();
    Close(frame);
    ASSERT_EQ(Stored(m_path, "ViewType"), "1");
    const std::string taller = "sqlite3 '" + m_path +
                               "' \"update config set value = '5000' where configkey like "
                               "'USER_%/ImageSetChildFrame/HSashPosition'\"";
    ASSERT_EQ(std::system(taller.c_str()), 0);
    ASSERT_EQ(Stored(m_path, "HSashPosition"), "5000");

    frame = Reopen();
    ASSERT_NE(frame, nullptr);
    wxSplitterWindow* splitter = frame->GetViewSplitter();
    ASSERT_FALSE(splitter->IsSplit());
    const int height = splitter->GetClientSize().y;
    ASSERT_GT(height, 100);
    frame->GetImageSetWindow()->SetFocus();
    Settle();
    sim.Char('2', wxMOD_CONTROL);  // Split Thumbnails/Grid
    Settle();
    ASSERT_TRUE(splitter->IsSplit());
    EXPECT_EQ(splitter->GetSashPosition(), height / 2);
}

// Ctrl+1, pressed on the thumbnails, hides the category tree and shows it
// again; the next frame starts as the tree was left.
TEST_F(ViewMenuTest, ShowCategoriesKeyHidesAndShowsTheTreeAndIsRemembered) {
    ImageSetChildFrame* frame = OpenNew(3);
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->GetCategoryTree()->IsShownOnScreen());
    wxUIActionSimulator sim;
    for (bool shown : {false, true, false}) {
        frame->GetImageSetWindow()->SetFocus();
        Settle();
        sim.Char('1', wxMOD_CONTROL);
        Settle();
        EXPECT_EQ(frame->GetCategoryTree()->IsShownOnScreen(), shown);
        EXPECT_EQ(frame->GetTreeSplitter()->IsSplit(), shown);
        EXPECT_EQ(Checked(frame, ID_SHOW_CATEGORIES), shown);
    }
    Close(frame);
    EXPECT_EQ(Stored(m_path, "ShowCategories"), "0");
    frame = Reopen();
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(frame->GetCategoryTree()->IsShownOnScreen());
    EXPECT_FALSE(Checked(frame, ID_SHOW_CATEGORIES));
}

// Set Font: Ok gives the thumbnails the chosen font and stores it, Cancel
// changes nothing; the next frame draws with the stored font.
TEST_F(ViewMenuTest, SetFontAppliesAndStoresTheChosenFontOnlyOnOk) {
    ImageSetChildFrame* frame = OpenNew(2);
    ASSERT_NE(frame, nullptr);
    const wxFont before = frame->GetImageSetWindow()->GetFont();
    const wxFont chosen(wxFontInfo(17).Family(wxFONTFAMILY_TELETYPE).Bold());
    auto answer = [&](int result) {
        return ExpectDialog<wxFontDialog>([&chosen, result](wxFontDialog* d) {
            d->GetFontData().SetChosenFont(chosen);
            return result;
        });
    };
    wxTEST_DIALOG(Choose(frame, ID_VIEW_FONT), answer(wxID_CANCEL));
    EXPECT_EQ(frame->GetImageSetWindow()->GetFont(), before);
    EXPECT_EQ(Stored(m_path, "Font"), "");
    wxTEST_DIALOG(Choose(frame, ID_VIEW_FONT), answer(wxID_OK));
    EXPECT_EQ(frame->GetImageSetWindow()->GetFont().GetPointSize(), 17);
    EXPECT_EQ(frame->GetImageSetWindow()->GetFont().GetWeight(), wxFONTWEIGHT_BOLD);
    const std::string stored = Stored(m_path, "Font");
    EXPECT_EQ(stored, frame->GetImageSetWindow()->GetFont().GetNativeFontInfoDesc().utf8_string());
    Close(frame);
    frame = Reopen();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetImageSetWindow()->GetFont().GetPointSize(), 17);
}

// Set Colors: the thumbnail window takes the chosen colours on Ok (its
// background is read back from the screen) and stores them.
TEST_F(ViewMenuTest, SetColoursPaintsTheThumbnailsAndStoresTheColours) {
    ImageSetChildFrame* frame = OpenNew(1);
    ASSERT_NE(frame, nullptr);
    const wxColour background(10, 140, 20);
    wxTEST_DIALOG(Choose(frame, ID_VIEW_COLOURS),
                  ExpectDialog<ViewColorsDialog>([&](ViewColorsDialog* d) {
                      d->GetColourButton(0)->SetBackgroundColour(background);
                      wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
                      ok.SetEventObject(d->FindWindow(wxID_OK));
                      d->ProcessWindowEvent(ok);
                      return d->GetReturnCode();
                  }));
    ImageSetWindow* window = frame->GetImageSetWindow();
    EXPECT_EQ(window->GetBackgroundColour(), background);
    EXPECT_EQ(Stored(m_path, "BackgroundColor_Red"), "10");
    EXPECT_EQ(Stored(m_path, "BackgroundColor_Green"), "140");
    EXPECT_EQ(Stored(m_path, "BackgroundColor_Blue"), "20");

    // The lower right corner of the window is background, far from the one
    // thumbnail cell; the X server's pixel there is read with "gm import".
    Settle();
    const wxRect rect = window->GetScreenRect();
    const wxPoint corner(rect.GetRight() - 20, rect.GetBottom() - 20);
    const std::string command = "gm import -window root -crop 1x1+" + std::to_string(corner.x) +
                                "+" + std::to_string(corner.y) + " -depth 8 txt:- 2>&1";
    const std::string pixel = CommandOutput(command);
    EXPECT_NE(pixel.find("( 10,140, 20)"), std::string::npos) << pixel;
}

// Set Thumbnail Fields and Set Grid Fields: the checked fields become the
// thumbnails' texts and the grid's columns, and are stored.
TEST_F(ViewMenuTest, SetFieldsChangesTheThumbnailTextsAndTheGridColumns) {
    ImageSetChildFrame* frame = OpenNew(2);
    ASSERT_NE(frame, nullptr);
    // Only "Path" stays checked in both lists.
    auto onlyPath = ExpectDialog<SelectFieldsDialog>([](SelectFieldsDialog* d) {
        wxCheckListBox* list = d->GetFieldList();
        for (unsigned i = 0; i < list->GetCount(); ++i)
            list->Check(i, list->GetString(i) == "Path");
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        ok.SetEventObject(d->FindWindow(wxID_OK));
        d->ProcessWindowEvent(ok);
        return d->GetReturnCode();
    });
    wxTEST_DIALOG(Choose(frame, ID_SELECT_THUMB_FIELDS), onlyPath);
    wxArrayInt path;
    path.push_back(2);
    EXPECT_EQ(frame->GetImageSetWindow()->GetFields(), path);
    EXPECT_EQ(Stored(m_path, "Fields"), "2");

    wxTEST_DIALOG(Choose(frame, ID_SELECT_GRID_FIELDS), onlyPath);
    EXPECT_EQ(frame->GetGridTable()->GetFields(), path);
    ASSERT_EQ(frame->GetGrid()->GetNumberCols(), 1);
    EXPECT_EQ(frame->GetGrid()->GetColLabelValue(0), "Path");
    EXPECT_EQ(Stored(m_path, "GridFields"), "2");
}

// Auto Refresh is a program-wide switch kept in the configuration; Refresh
// (Ctrl+R) shows what changed in the Photheca behind the frame's back.
TEST_F(ViewMenuTest, AutoRefreshIsStoredAndRefreshShowsOutsideChanges) {
    ImageSetChildFrame* frame = OpenNew(3);
    ASSERT_NE(frame, nullptr);
    const bool was = App().m_autoRefresh;
    Choose(frame, ID_AUTO_REFRESH);
    EXPECT_EQ(App().m_autoRefresh, !was);
    EXPECT_EQ(wxConfigBase::Get()->ReadLong("AutoRefresh", -1), was ? 0 : 1);
    EXPECT_EQ(Checked(frame, ID_AUTO_REFRESH), !was);
    Choose(frame, ID_AUTO_REFRESH);
    EXPECT_EQ(App().m_autoRefresh, was);

    ASSERT_EQ(frame->GetShownIds().GetCount(), 3u);
    ASSERT_EQ(Sqlite(m_path, "select count(*) from imageinfo where imageid > 0"), "3");
    const std::string removed =
        "sqlite3 '" + m_path + "' 'delete from imageinfo where imageid = 2'";
    ASSERT_EQ(std::system(removed.c_str()), 0);
    frame->GetImageSetWindow()->SetFocus();
    Settle();
    wxUIActionSimulator().Char('R', wxMOD_CONTROL);
    Settle();
    EXPECT_EQ(frame->GetShownIds().GetCount(), 2u);
    EXPECT_EQ(frame->GetShownIds().Index(2), wxNOT_FOUND);
}

// The labels of the category tree's top items under its root.
std::vector<std::string> TreeCategories(ImageSetChildFrame* frame) {
    std::vector<std::string> names;
    CategoryTreeCtrl* tree = frame->GetCategoryTree();
    wxTreeItemIdValue cookie;
    for (wxTreeItemId item = tree->GetFirstChild(frame->GetCategoryTree()->GetRootItem(), cookie);
         item.IsOk(); item = tree->GetNextChild(frame->GetCategoryTree()->GetRootItem(), cookie))
        names.push_back(tree->GetItemText(item).utf8_string());
    return names;
}

// An Ok of the Photheca properties that stores the new category but fails on
// the image folder, then Cancel: the frame shows the stored category at once.
TEST_F(ViewMenuTest, CancelAfterAPartlyAppliedPropertiesOkShowsWhatWasStored) {
    ImageSetChildFrame* frame = OpenNew(2);
    ASSERT_NE(frame, nullptr);
    const std::vector<std::string> before = TreeCategories(frame);
    ASSERT_EQ(std::count(before.begin(), before.end(), "Zebra"), 0);
    LogCapture log(LogCapture::PassOn::Yes);
    int okResult = -1;
    wxTEST_DIALOG(Choose(frame, ID_PHOTHECA_PROPERTIES),
                  ExpectDialog<PhothecaPropDialog>([&okResult](PhothecaPropDialog* d) {
                      wxCommandEvent add(wxEVT_BUTTON, ID_CATEGORY_ADD);
                      add.SetEventObject(d->FindWindow(ID_CATEGORY_ADD));
                      d->ProcessWindowEvent(add);
                      auto* external =
                          dynamic_cast<wxCheckBox*>(d->FindWindow(ID_EXTERNAL_STORAGE));
                      auto* path = dynamic_cast<wxTextCtrl*>(d->FindWindow(ID_IMAGE_PATH));
                      if (external == nullptr || path == nullptr) return int(wxID_CANCEL);
                      external->SetValue(true);
                      path->SetValue("/no/such/folder");
                      d->SetReturnCode(0);
                      wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
                      ok.SetEventObject(d->FindWindow(wxID_OK));
                      d->ProcessWindowEvent(ok);
                      okResult = d->GetReturnCode();
                      return int(wxID_CANCEL);
                  }),
                  ExpectDialog<wxTextEntryDialog>([](wxTextEntryDialog* d) {
                      d->SetValue("Zebra");
                      return int(wxID_OK);
                  }));
    EXPECT_EQ(okResult, 0) << "the Ok did not fail in part";
    ASSERT_FALSE(log.Errors().empty());
    EXPECT_NE(log.Errors().front().find("The image storage folder was not applied"),
              std::string::npos)
        << log.Errors().front();
    EXPECT_EQ(Sqlite(m_path, "select desc from catdef where desc = 'Zebra'"), "Zebra");
    const std::vector<std::string> after = TreeCategories(frame);
    EXPECT_EQ(std::count(after.begin(), after.end(), "Zebra"), 1);
}

}  // namespace
}  // namespace lvtest
