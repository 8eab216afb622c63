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
#include "catalog/image_info.h"
#include "catalog/image_set.h"
#include "catalog/photheca.h"

#include "frame_fixture.h"
#include "grid_typing.h"
#include "screen_helpers.h"
#include "test_env.h"
#include "toolkit_messages.h"

#include <gtest/gtest.h>
#include <wx/config.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/grid.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>

#include <map>
#include <memory>

namespace lvtest {
namespace {

class FrameTest : public BrowserTest {
protected:
    ImageSetChildFrame* OpenNew(Storage kind, int count) {
        const std::string path = Folder() + (kind == Storage::XBase ? "/test.phb" : "/test.phx");
        if (!MakeCatalog(kind, path, count)) return nullptr;
        if (!m_started && !Start()) return nullptr;
        ImageSetChildFrame* frame = Open(path);
        Pump();
        return frame;
    }
};

TEST_F(FrameTest, OpeningAPhothecaShowsItsThumbnailsGridAndTree) {
    ImageSetChildFrame* frame = OpenNew(Storage::XBase, 30);
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(frame->GetImageSetWindow(), nullptr);
    EXPECT_EQ(frame->GetShownIds().size(), 30u);
    EXPECT_EQ(frame->GetGridTable()->GetNumberRows(), 30);
    EXPECT_EQ(frame->GetGridTable()->GetNumberCols(), 14);
    EXPECT_EQ(frame->GetNotebook()->GetPageCount(), 2u);
    EXPECT_TRUE(frame->GetCategoryTree()->GetRootItem().IsOk());
    EXPECT_EQ(frame->GetCategoryTree()->GetItemText(frame->GetCategoryTree()->GetRootItem()),
              "All Categories");
    EXPECT_EQ(frame->GetTitle().AfterLast(':'), " All Images");
}

// A value typed into a grid cell through the grid's own editor is stored, and
// the frame closes cleanly afterwards (the editor's control leaves with its
// pushed handlers removed).
TEST_F(FrameTest, ValueTypedIntoTheGridIsStoredAndTheFrameClosesCleanly) {
    ImageSetChildFrame* frame = OpenNew(Storage::XBase, 3);
    ASSERT_NE(frame, nullptr);
    lvtest::TypeIntoGridCell(frame->GetGrid(), 1, "Volume", "SHOEBOX");
    ASSERT_FALSE(HasFatalFailure());
    Pump();
    const long id = frame->GetShownIds()[1];
    std::unique_ptr<ptImageInfo> info(frame->GetPhotheca()->GetImageInfo(id));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->GetVolume().Trim(), "SHOEBOX");
    frame->Close(true);
    Pump();
}

// A step through the images (F5 to F8) after Select All moves the grid's
// cursor, which the frame takes as a grid selection; the selection itself is
// unchanged, so the step reads no entry: the selected size stays the one
// Select All summed, even when an entry's stored size changed since (which a
// step that read every selected entry would pick up).
TEST_F(FrameTest, StepsAfterSelectAllReadNoEntry) {
    ImageSetChildFrame* frame = OpenNew(Storage::XBase, 8);
    ASSERT_NE(frame, nullptr);
    wxCommandEvent command;
    frame->OnSelectAll(command);
    Pump();
    ImageSetWindow* window = frame->GetImageSetWindow();
    const std::uint64_t summed = window->GetSelectedBytes();
    EXPECT_EQ(summed, 36000u);
    ptPhotheca* catalog = frame->GetImageSet()->GetPhotheca();
    std::unique_ptr<ptImageInfo> entry(catalog->GetImageInfo(frame->GetShownIds()[2]));
    ASSERT_TRUE(entry);
    entry->SetDataSize(1);
    ASSERT_TRUE(catalog->UpdateImage(entry.get()));
    const struct {
        const char* key;
        void (ImageSetChildFrame::*step)(wxCommandEvent&);
        int position;
    } steps[] = {{"F5", &ImageSetChildFrame::OnFirstImage, 0},
                 {"F7", &ImageSetChildFrame::OnNextImage, 1},
                 {"F8", &ImageSetChildFrame::OnLastImage, 7},
                 {"F6", &ImageSetChildFrame::OnPrevImage, 6}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.key);
        (frame->*step.step)(command);
        Pump();
        EXPECT_EQ(frame->GetCurrentPosition(), step.position);
        EXPECT_EQ(window->GetSelection().size(), 8u);
        EXPECT_EQ(window->GetSelectedBytes(), summed);
    }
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

// A new frame's pages and the properties page that a refresh (Ctrl+R) puts in
// its place are laid out before the toolkit sizes their scrolled windows (the
// thumbnails, the properties form): none gets a scroll bar too small for it,
// which the toolkit reports on standard error.
TEST_F(FrameTest, NewFrameAndRefreshedPropertiesPageLayOutWithoutToolkitComplaints) {
    ToolkitMessageCheck quiet("opening the frame");
    ImageSetChildFrame* frame = OpenNew(Storage::XBase, 30);
    ASSERT_NE(frame, nullptr);
    RunEventLoopFor(300);
    quiet.Check();
    // The first size event laid the pages out at the frame's size.
    EXPECT_EQ(frame->GetImageSetWindow()->GetSize(), frame->GetThumbnailPage()->GetClientSize());
    EXPECT_EQ(frame->GetNotebook()->GetPage(0)->GetSize(),
              frame->GetNotebook()->GetPage(1)->GetSize());

    const wxWindowID oldPage = frame->GetNotebook()->GetPage(1)->GetId();
    frame->GetImageSetWindow()->SetFocus();
    Settle(frame);
    wxUIActionSimulator().Char('R', wxMOD_CONTROL);
    for (int n = 0; n < 100 && frame->GetNotebook()->GetPage(1)->GetId() == oldPage; ++n)
        RunEventLoopFor(50);
    ASSERT_NE(frame->GetNotebook()->GetPage(1)->GetId(), oldPage) << "Ctrl+R made no new page";
    RunEventLoopFor(300);
    quiet.Check();
    EXPECT_EQ(frame->GetNotebook()->GetPage(0)->GetSize(),
              frame->GetNotebook()->GetPage(1)->GetSize());
}

TEST_F(FrameTest, ScreenshotOfTheFrameShowsThumbnailCells) {
    ImageSetChildFrame* frame = OpenNew(Storage::Sql, 12);
    ASSERT_NE(frame, nullptr);
    Frame()->SetSize(1200, 900);
    Pump();
    ImageSetWindow* window = frame->GetImageSetWindow();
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

namespace lvtest {
namespace {

TEST_F(FrameTest, SettingsGoToThePhothecaWhenWritableElseToTheConfiguration) {
    ImageSetChildFrame* frame = OpenNew(Storage::XBase, 3);
    ASSERT_NE(frame, nullptr);
    ptPhotheca* catalog = frame->GetPhotheca();
    wxConfigBase* config = wxConfigBase::Get();
    struct Case {
        const char* key;
        bool colour;
    } cases[] = {{"/ImageSetChildFrame/ViewType", false}, {"/ImageSetChildFrame/BoxColor", true}};
    for (const Case& c : cases) {
        const wxString key = c.colour ? wxString(c.key) + "_Red" : wxString(c.key);
        // Writable: the Photheca holds it, the configuration does not.
        if (c.colour)
            frame->WriteColour(c.key, wxColour(300 & 0xff, 2, 3));
        else
            frame->WriteLong(c.key, 2);
        EXPECT_TRUE(catalog->HasConfig(key)) << key;
        EXPECT_FALSE(config->HasEntry(key)) << key;
        EXPECT_TRUE(frame->HasSetting(key));
    }
    EXPECT_EQ(frame->ReadColour("/ImageSetChildFrame/BoxColor", *wxBLACK), wxColour(44, 2, 3));
    // Component values are cut to 8 bits when read.
    catalog->WriteConfigLong("/ImageSetChildFrame/BoxColor_Green", 300);
    EXPECT_EQ(frame->ReadColour("/ImageSetChildFrame/BoxColor", *wxBLACK).Green(), 44);
    // Without a set (the frame being torn down) the configuration is used.
    ptImageSet* set = frame->GetImageSet();
    frame->SetImageSet(nullptr);
    frame->WriteLong("/ImageSetChildFrame/ViewType", 1);
    EXPECT_EQ(config->ReadLong("/ImageSetChildFrame/ViewType", 0), 1);
    EXPECT_EQ(frame->ReadLong("/ImageSetChildFrame/ViewType", 0), 1);
    frame->SetImageSet(set);
    EXPECT_EQ(frame->ReadLong("/ImageSetChildFrame/ViewType", 0), 2);
    // Closing saves the layout into the Photheca.
    frame->GetGrid()->SetColSize(0, 77);
    frame->SaveSettings();
    EXPECT_EQ(catalog->GetConfigLong("/ImageSetChildFrame/GridColSize0", 0), 77);
    EXPECT_TRUE(catalog->HasConfig("/ImageSetChildFrame/HSashPosition"));
    EXPECT_GT(catalog->GetConfigLong("/ImageSetChildFrame/HSashPosition", 0), 0);
}

TEST_F(FrameTest, MenuBarPopupAndToolbarAreTheCommandTable) {
    ImageSetChildFrame* frame = OpenNew(Storage::XBase, 3);
    ASSERT_NE(frame, nullptr);
    size_t count = 0;
    const FrameCommand* rows = FrameCommands(count);
    const std::map<FrameMenu, wxMenu*> menus = {
        {FrameMenu::File, frame->GetFrameMenu(FrameMenu::File)},
        {FrameMenu::Edit, frame->GetFrameMenu(FrameMenu::Edit)},
        {FrameMenu::View, frame->GetFrameMenu(FrameMenu::View)},
        {FrameMenu::Tools, frame->GetFrameMenu(FrameMenu::Tools)},
        {FrameMenu::Help, frame->GetFrameMenu(FrameMenu::Help)},
        {FrameMenu::Image, frame->GetFrameMenu(FrameMenu::Image)}};
    for (const auto& [kind, menu] : menus) {
        std::vector<const FrameCommand*> expected;
        for (size_t i = 0; i < count; ++i)
            if (rows[i].menu == kind && rows[i].label != nullptr &&
                !(rows[i].needsPack && !frame->GetPhotheca()->CanPack()))
                expected.push_back(&rows[i]);
        const wxMenuItemList& items = menu->GetMenuItems();
        ASSERT_GE(items.size(), expected.size());  // the file history may follow
        size_t n = 0;
        for (const wxMenuItem* item : items) {
            if (n == expected.size()) break;
            const FrameCommand& row = *expected[n++];
            if (row.kind == CommandKind::Separator) {
                EXPECT_TRUE(item->IsSeparator());
                continue;
            }
            EXPECT_EQ(item->GetId(), row.id);
            if (wxString(row.label).Contains("%s") || wxString(row.help).Contains("%s")) continue;
            EXPECT_EQ(item->GetItemLabel(), wxString(row.label));
            EXPECT_EQ(item->GetHelp(), wxString(row.help));
            EXPECT_EQ(item->IsCheckable(), row.kind == CommandKind::Check) << row.label;
        }
    }
    wxToolBar* toolbar = frame->GetToolBarOfFrame();
    ASSERT_NE(toolbar, nullptr);
    int position = 0;
    for (size_t i = 0; i < count; ++i) {
        if (rows[i].menu != FrameMenu::Toolbar || rows[i].label == nullptr) continue;
        const wxToolBarToolBase* tool = toolbar->GetToolByPos(position++);
        ASSERT_NE(tool, nullptr);
        if (rows[i].kind == CommandKind::Separator) {
            EXPECT_TRUE(tool->IsSeparator());
            continue;
        }
        EXPECT_EQ(tool->GetId(), rows[i].id);
        EXPECT_EQ(tool->GetShortHelp(), wxString(rows[i].help));
        EXPECT_EQ(tool->GetLabel(), wxString(rows[i].label));
        EXPECT_EQ(tool->CanBeToggled(), rows[i].kind != CommandKind::Normal);
    }
    // Then the label and the sort box.
    EXPECT_TRUE(toolbar->GetToolByPos(position)->IsControl());
    EXPECT_EQ(toolbar->GetToolByPos(position + 1)->GetId(), ID_SORT_BOX);
    // Every row with an action follows its enabling rule; a row whose action
    // another module attaches is greyed while none is attached (none is in
    // this binary), whatever its rule says (Insert's rule allows it here).
    frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    toolbar->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    Pump();
    EXPECT_EQ(FindFrameAction(ID_INSERT_IMAGES), nullptr);
    EXPECT_FALSE(frame->GetFrameMenu(FrameMenu::File)->IsEnabled(ID_INSERT_IMAGES));
    EXPECT_TRUE(frame->GetFrameMenu(FrameMenu::File)->IsEnabled(ID_PHOTHECA_PROPERTIES));
    EXPECT_TRUE(toolbar->GetToolEnabled(ID_NEXT_IMAGE));
    EXPECT_TRUE(toolbar->GetToolState(ID_DCLICK_EDITS));  // the default action
}

TEST_F(FrameTest, NavigationStatusAndSelectionStayInStep) {
    ImageSetChildFrame* frame = OpenNew(Storage::XBase, 8);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->StatusPositionText(), "8 Images");
    EXPECT_EQ(frame->StatusSelectionText(), "0 images selected - 0 bytes (0.00MB)");
    wxCommandEvent command;
    frame->OnNextImage(command);  // none current: to the first
    EXPECT_EQ(frame->GetCurrentPosition(), 0);
    EXPECT_EQ(frame->GetImageSetWindow()->GetCurrent(), 0);
    EXPECT_EQ(frame->GetGrid()->GetGridCursorRow(), 0);
    frame->OnLastImage(command);
    EXPECT_EQ(frame->GetCurrentPosition(), 7);
    frame->OnNextImage(command);  // at the end: the bell, nothing moves
    EXPECT_EQ(frame->GetCurrentPosition(), 7);
    EXPECT_EQ(frame->StatusPositionText(), "Image 8 of 8 Images");
    // Thumbnails to grid: whole rows follow at once.
    ImageSetWindow* window = frame->GetImageSetWindow();
    window->SelectCell(1, false, false);
    window->SelectCell(3, true, false);
    window->SetCurrent(3);
    window->SendSelChanged();
    EXPECT_EQ(frame->GetGrid()->SelectedRows(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(frame->GetCurrentPosition(), 3);
    EXPECT_EQ(frame->StatusSelectionText(), "3 images selected - 9,000 bytes (0.01MB)");
    // Grid to thumbnails: taken over at the next idle pass, in row order.
    frame->GetGrid()->SelectRows({5, 6});
    Pump();
    EXPECT_EQ(window->GetSelection().size(), 2u);
    EXPECT_EQ(window->GetSelection()[0], frame->GetShownIds()[5]);
    EXPECT_EQ(window->GetSelectedBytes(), 6000u + 7000u);
    // Select all and invert act on both.
    frame->OnSelectAll(command);
    EXPECT_EQ(frame->GetGrid()->SelectedRows().size(), 8u);
    frame->OnInvertSelection(command);
    EXPECT_TRUE(window->GetSelection().empty());
    EXPECT_TRUE(frame->GetGrid()->SelectedRows().empty());
    // The double-click action is one value for every frame and the setting.
    wxCommandEvent views(wxEVT_MENU, ID_DCLICK_VIEWS);
    frame->OnDClickAction(views);
    EXPECT_EQ(ImageSetChildFrame::s_dclickAction, 0);
    EXPECT_EQ(wxConfigBase::Get()->ReadLong("/ImageSetChildFrame/DClickAction", -1), 0);
}

}  // namespace
}  // namespace lvtest
