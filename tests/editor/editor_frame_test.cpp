// The editor frame: zoom steps and texts, the menus and toolbar against the
// command table, the enabling rules, the commands sent to a frame over a
// small picture, the clipboard, every operation of the table run through its
// dialog and undone, and the dialogs of the menus answered with typed values.
#include "app/command_ids.h"
#include "app/doc_manager.h"
#include "app/main_frame.h"
#include "editor/editor_commands.h"
#include "editor/editor_ids.h"
#include "editor/frame_texts.h"
#include "editor/image_child_frame.h"
#include "editor/image_document.h"
#include "editor/image_view.h"
#include "editor/image_window.h"
#include "editor/operations/edge_dialogs.h"
#include "editor/operations/geometry_dialogs.h"
#include "editor/operations/previewing_dialog.h"
#include "editor/undo_history.h"
#include "foundation/image_data_object.h"

#include "command_output.h"
#include "editor_fixture.h"
#include "menu_keys.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/clipbrd.h>
#include <wx/cmdproc.h>
#include <wx/config.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/dialog.h>
#include <wx/menu.h>
#include <wx/radiobox.h>
#include <wx/slider.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace edtest {
namespace {

// Drives the editor from outside and compares the resulting picture, history, menus and status
// texts with values worked out separately. Most tests open a picture with OpenFrame, which also
// sets m_document, then push commands through Send and read the enabling rules through Update.
// Dialogs are answered by functions queued in m_dialogs before the command that opens them,
// because Send returns after the dialog has ended. The last tests click and type through the X
// server, so there the windows must be shown and focused first. Tests that loop over cases undo
// and clear the history after each one.
TEST(ZoomTable, LabelsAndFactorsFollowOneRule) {
    // Index 31 is 1:1. Below it the label is (32 - index):1, so 0 gives 32:1 and 30 gives 2:1;
    // above it the label is 1:(index - 30), so 32 gives 1:2 and 52 gives 1:22.
    const struct {
        int index;
        const char* label;
        double factor;
    } cases[] = {{0, "32:1", 32.0}, {30, "2:1", 2.0},     {31, "1:1", 1.0},
                 {32, "1:2", 0.5},  {33, "1:3", 1.0 / 3}, {52, "1:22", 1.0 / 22}};
    for (const auto& c : cases) {
        EXPECT_STREQ(imZoomTable[c.index].label, c.label);
        EXPECT_DOUBLE_EQ(imZoomTable[c.index].factor, c.factor);
    }
    EXPECT_EQ(imZoomTitleSuffix(32), " [1:2]");
}

TEST(FrameTexts, ColourCountAndStatusLine) {
    // The change of form lies just above one million: 1000000 is still written in digits, 1000001
    // is not. The millions are cut off, not rounded, so 16777216 reads as 16 and not 17.
    const struct {
        int count;
        const char* text;
    } cases[] = {{1, "1"},
                 {256, "256"},
                 {1000000, "1000000"},
                 {1000001, "1 millon"},
                 {16777216, "16 millon"}};
    for (const auto& c : cases) EXPECT_EQ(imColourCountText(c.count), c.text) << c.count;
    EXPECT_EQ(imImageStatusText(640, 480, 16777216), "Image: 640x480 16 millon colors");
}

TEST(FrameTexts, FitSearchTakesTheLargestStepThatFits) {
    // Both sides must fit. 640x480 at 1:2 is exactly 320x240, so one column less forces 1:3. For
    // 10x10 in 400x300 the height decides: 30 times gives 300, 31 times gives 310, hence index 32
    // - 30 = 2. 2300 / 22 is about 104, still wider than 100, so no step fits and the answer is
    // -1.
    const struct {
        wxSize image, client;
        int index;
    } cases[] = {
        {{640, 480}, {320, 240}, 32},                                // equality fits: 1:2
        {{640, 480}, {319, 240}, 33},                                // 1:3
        {{10, 10}, {400, 300}, 2},                                   // 30:1
        {{100, 100}, {100, 100}, 31}, {{2300, 10}, {100, 100}, -1},  // wider than 22 client widths
    };
    for (const auto& c : cases)
        EXPECT_EQ(imFitZoomIndex(c.image, c.client), c.index)
            << c.image.x << "x" << c.image.y << " in " << c.client.x << "x" << c.client.y;
}

class EditorFrame : public EditorTest {
protected:
    // Passing a target opens the frame in insert mode, null opens it for ordinary editing. Each
    // call replaces m_document, so after a second call HistoryLength speaks of the second
    // document. The result is null when the document or its view could not be had, which is why
    // the tests assert on it first.
    imImageChildFrame* OpenFrame(const imImage& picture, wxEvtHandler* target = nullptr) {
        m_document = OpenImageDocument(picture, target, true);
        if (m_document == nullptr) return nullptr;
        auto* view = dynamic_cast<imImageView*>(m_document->GetFirstView());
        return view != nullptr ? view->GetImageFrame() : nullptr;
    }
    // Sends the command as a menu item or tool does.
    static void Send(imImageChildFrame* frame, int id) {
        // The event is handled before this returns, including a modal dialog that the command
        // opens. An answer for such a dialog must therefore be queued before the call.
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(frame);
        frame->ProcessWindowEvent(event);
    }
    // setEnabled and setChecked tell whether a handler gave an answer at all. Without them, an
    // item that a rule disables could not be told from one that no rule covers; EnablingRules
    // checks both cases.
    struct UpdateState {
        bool setEnabled, enabled, setChecked, checked;
    };
    static UpdateState Update(imImageChildFrame* frame, int id) {
        wxUpdateUIEvent event(id);
        event.SetEventObject(frame);
        frame->ProcessWindowEvent(event);
        return {event.GetSetEnabled(), event.GetEnabled(), event.GetSetChecked(),
                event.GetChecked()};
    }
    // Waits until GTK has given the frame's tab its size and the new
    // picture's fit has followed it.
    void WaitForTheTab(imImageChildFrame* frame) {
        // A height of 300 or less is taken to mean that the tab has no real size yet. The wait
        // ends after 100 rounds of 20 ms, about two seconds plus the pumping, and does not report
        // a failure, so a caller has to check the size itself.
        for (int i = 0; i < 100 && frame->GetImageClientSize().GetHeight() <= 300; ++i) {
            Pump();
            wxMilliSleep(20);
        }
        Pump();
    }
    // Undone commands are still in the list and count here: after one operation and its Undo the
    // length is 1. It drops to 0 through ID_CLEAR_COMMAND_HISTORY.
    size_t HistoryLength() const {
        return m_document->GetCommandProcessor()->GetCommands().GetCount();
    }

    imImageDocument* m_document = nullptr;
};

// The labels of a menu's items in order ("-" for a separator).
std::vector<std::string> Labels(wxMenu* menu) {
    std::vector<std::string> labels;
    for (wxMenuItem* item : menu->GetMenuItems())
        labels.push_back(item->IsSeparator() ? "-" : item->GetItemLabel().utf8_string());
    return labels;
}

// The table's rows of one menu as the frame should show them.
std::vector<int> TableIds(EditorMenu menu, bool insertMode) {
    std::vector<int> ids;
    size_t count = 0;
    // EditorCommands stores the number of rows in count. The ids are collected in table order, so
    // comparing them with a menu checks the order of its items as well as their presence.
    const EditorCommand* rows = EditorCommands(count);
    for (size_t i = 0; i < count; ++i)
        if (rows[i].menu == menu && (!insertMode || rows[i].insertMode)) ids.push_back(rows[i].id);
    return ids;
}

std::vector<int> MenuIds(wxMenu* menu) {
    // A separator is entered as wxID_SEPARATOR, the id that the table's separator rows carry, so
    // that the list can be compared with TableIds item by item.
    std::vector<int> ids;
    for (wxMenuItem* item : menu->GetMenuItems())
        ids.push_back(item->IsSeparator() ? wxID_SEPARATOR : item->GetId());
    return ids;
}

TEST_F(EditorFrame, MenusAndToolbarFollowTheCommandTable) {
    imImageChildFrame* frame = OpenFrame(TestPicture());
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(frame->IsInsertMode());
    wxMenuBar* bar = frame->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    const char* titles[] = {"&File", "&Edit", "&View", "&Image", "&Help"};
    ASSERT_EQ(bar->GetMenuCount(), 5u);
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(bar->GetMenuLabel(i), titles[i]);

    // The bar has five titles but nine menus are compared here, because Enhance, Effects,
    // Decorate, Colors and Acquire have no title of their own on the bar.
    const struct {
        wxMenu* menu;
        EditorMenu kind;
    } menus[] = {
        {frame->m_editMenu, EditorMenu::Edit},       {frame->m_viewMenu, EditorMenu::View},
        {frame->m_imageMenu, EditorMenu::Image},     {frame->m_enhanceMenu, EditorMenu::Enhance},
        {frame->m_effectsMenu, EditorMenu::Effects}, {frame->m_decorateMenu, EditorMenu::Decorate},
        {frame->m_colorsMenu, EditorMenu::Colors},   {frame->m_helpMenu, EditorMenu::Help},
        {frame->m_acquireMenu, EditorMenu::Acquire}};
    for (const auto& m : menus) {
        ASSERT_NE(m.menu, nullptr);
        EXPECT_EQ(MenuIds(m.menu), TableIds(m.kind, false));
    }
    // The File menu: the table's rows, then the recent files.
    std::vector<int> fileIds = MenuIds(frame->m_fileMenu);
    const std::vector<int> tableFile = TableIds(EditorMenu::File, false);
    // The size is asserted before the resize below, which would otherwise pad a menu that is too
    // short with zeros. The cut drops the recent files, whose number depends on the stored
    // settings and not on the table.
    ASSERT_GE(fileIds.size(), tableFile.size());
    fileIds.resize(tableFile.size());
    EXPECT_EQ(fileIds, tableFile);

    // Texts as written, including the shortcut of each label.
    EXPECT_EQ(Labels(frame->m_viewMenu),
              (std::vector<std::string>{"Zoom &In\tShift-I", "Zoom &Out\tShift-O", "-",
                                        "Fit Window to Image", "Fit Image to Window"}));
    EXPECT_EQ(frame->m_enhanceMenu->FindItemByPosition(1)->GetItemLabel(), "Descrease Contrast");
    EXPECT_EQ(frame->m_enhanceMenu->FindItemByPosition(4)->GetId(), ID_GAMMA_CORRECT)
        << "Gamma Correct comes before Equalize";
    EXPECT_EQ(frame->m_effectsMenu->FindItemByPosition(0)->GetId(), ID_CHARCOAL);
    EXPECT_TRUE(frame->m_colorsMenu->FindItem(ID_COLORS_256)->IsCheckable());
    EXPECT_NE(frame->m_effectsMenu->FindItem(ID_SHADE), nullptr);

    // The toolbar: ten tools in four groups, with the table's tooltips.
    wxToolBar* tools = frame->GetEditorToolBar();
    ASSERT_NE(tools, nullptr);
    EXPECT_EQ(tools->GetParent(), Frame()) << "in the main frame's toolbar slot";
    size_t count = 0;
    const EditorCommand* rows = EditorCommands(count);
    std::vector<int> toolIds, tableTools;
    for (size_t i = 0; i < tools->GetToolsCount(); ++i) {
        const wxToolBarToolBase* tool = tools->GetToolByPos(static_cast<int>(i));
        toolIds.push_back(tool->IsSeparator() ? wxID_SEPARATOR : tool->GetId());
        if (!tool->IsSeparator()) {
            // wxWidgets shows a tool's short help as its tooltip and its long help in the status
            // bar, so a tool here must have the first and leave the second empty.
            EXPECT_FALSE(tool->GetShortHelp().empty());
            EXPECT_TRUE(tool->GetLongHelp().empty());
        }
    }
    for (size_t i = 0; i < count; ++i)
        if (rows[i].menu == EditorMenu::Toolbar) tableTools.push_back(rows[i].id);
    EXPECT_EQ(toolIds, tableTools);
    // Ten tools in four groups need three separators, 10 + 3 = 13 rows. This number has to follow
    // when a tool is added to the table.
    EXPECT_EQ(tableTools.size(), 13u);
}

TEST_F(EditorFrame, InsertReviewKeepsOnlySaveAndSaveAs) {
    wxEvtHandler target;
    imImageChildFrame* frame = OpenFrame(TestPicture(), &target);
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->IsInsertMode());
    EXPECT_EQ(MenuIds(frame->m_fileMenu), (std::vector<int>{wxID_SAVE, wxID_SAVEAS}));
    EXPECT_EQ(frame->m_acquireMenu, nullptr);
    // Insert mode leaves the Edit menu whole, so it is compared with the unfiltered rows although
    // the frame is in insert mode.
    EXPECT_EQ(MenuIds(frame->m_editMenu), TableIds(EditorMenu::Edit, false));
    EXPECT_NE(frame->FindWindow(ID_INSERT_SKIP), nullptr);
}

TEST_F(EditorFrame, InsertButtonsStoreTheirResultAndClose) {
    const struct {
        int id;
        int result;
    } cases[] = {{wxID_OK, imImageView::RESULT_INSERT},
                 {ID_INSERT_SKIP, imImageView::RESULT_SKIP},
                 {wxID_CANCEL, imImageView::RESULT_CANCEL}};
    for (const auto& c : cases) {
        // The value is reset for each button, so the result of the round before cannot pass for
        // the present one.
        int received = -1;
        wxEvtHandler target;
        target.Bind(imEVT_IMAGE_VIEW_CLOSED,
                    [&received](imImageViewEvent& event) { received = event.GetResult(); });
        imImageChildFrame* frame = OpenFrame(TestPicture(), &target);
        ASSERT_NE(frame, nullptr);
        wxCommandEvent click(wxEVT_BUTTON, c.id);
        click.SetEventObject(frame->FindWindow(c.id));
        frame->ProcessWindowEvent(click);
        // The close event may arrive after the click handler has returned; pumping here lets it
        // come in before the result is read.
        Pump();
        EXPECT_EQ(received, c.result) << c.id;
    }
}

TEST_F(EditorFrame, EnablingRules) {
    imImageChildFrame* frame = OpenFrame(TestPicture(16, 12));
    ASSERT_NE(frame, nullptr);
    // These three commands share one rule: they need a selection with an area. The list is walked
    // twice, once with nothing selected and once after Select All.
    const int selectionIds[] = {ID_IMAGE_SELECT_NONE, ID_CROP, wxID_COPY};
    for (int id : selectionIds) {
        const UpdateState state = Update(frame, id);
        EXPECT_TRUE(state.setEnabled && !state.enabled) << id << " without a selection";
    }
    EXPECT_FALSE(Update(frame, ID_CLEAR_COMMAND_HISTORY).enabled);
    EXPECT_TRUE(Update(frame, ID_COLORS_TRUE).checked);
    EXPECT_FALSE(Update(frame, ID_COLORS_256).checked);
    EXPECT_FALSE(Update(frame, ID_ZOOM_IN).setEnabled) << "no rule: left enabled";

    // A width of 200 alone does not make a selection. The rectangle also reaches past the 16 pixel
    // wide picture, but the height of 0 is what the check is about.
    frame->SetSelection(wxRect(0, 0, 200, 0));
    EXPECT_FALSE(Update(frame, wxID_COPY).enabled) << "a selection of height 0 is none";
    Send(frame, wxID_SELECTALL);
    EXPECT_EQ(frame->GetSelection(), wxRect(0, 0, 16, 12));
    for (int id : selectionIds) EXPECT_TRUE(Update(frame, id).enabled) << id;

    // Mirroring keeps the size at 16x12, so the old rectangle would still fit. It is emptied all
    // the same, because the rule depends on the picture being replaced and not on its size.
    Send(frame, ID_HMIRROR);
    EXPECT_EQ(frame->GetSelection(), wxRect()) << "a new picture empties the selection";
    EXPECT_FALSE(Update(frame, wxID_COPY).enabled);
    EXPECT_TRUE(Update(frame, ID_CLEAR_COMMAND_HISTORY).enabled);
    // After this Undo nothing is left to undo, yet the command can still be redone, so there is
    // still a history to clear.
    Send(frame, wxID_UNDO);
    EXPECT_TRUE(Update(frame, ID_CLEAR_COMMAND_HISTORY).enabled) << "undone commands remain";
    Send(frame, ID_CLEAR_COMMAND_HISTORY);
    EXPECT_EQ(HistoryLength(), 0u);
    EXPECT_FALSE(Update(frame, ID_CLEAR_COMMAND_HISTORY).enabled);

    // The acquisition items are the main frame's: the frame passes them on.
    EXPECT_FALSE(Update(frame, ID_ACQUIRE_IMAGE).enabled);
}

TEST_F(EditorFrame, ZoomStepsAndTitle) {
    imImageChildFrame* frame = OpenFrame(TestPicture(16, 12));
    ASSERT_NE(frame, nullptr);
    auto* view = dynamic_cast<imImageView*>(m_document->GetFirstView());
    // Zooming in lowers the index and zooming out raises it, one per command. The ends hold: 31
    // steps in from 31 reach 0 and 40 steps stay there; 21 steps out reach 52 and 30 steps stay
    // there.
    const struct {
        int from;
        int id;
        int steps;
        int to;
    } cases[] = {
        {31, ID_ZOOM_IN, 1, 30},   {31, ID_ZOOM_OUT, 1, 32}, {31, ID_ZOOM_OUT, 3, 34},
        {31, ID_ZOOM_IN, 31, 0},   {31, ID_ZOOM_IN, 40, 0},  {31, ID_ZOOM_OUT, 21, 52},
        {31, ID_ZOOM_OUT, 30, 52},
    };
    for (const auto& c : cases) {
        frame->SetImage(m_document->GetImage(), true);
        Send(frame, ID_FIT_IMAGE_TO_WINDOW);  // any step, then back to 1:1
        // Whatever zoom this leaves, at most one of the two loops below has work to do, and it
        // walks the index to the starting value. They rely on each command moving the index by
        // one; a zoom command that did nothing would keep them running.
        frame->SetImage(m_document->GetImage(), false);
        while (frame->GetZoomIndex() < c.from) Send(frame, ID_ZOOM_OUT);
        while (frame->GetZoomIndex() > c.from) Send(frame, ID_ZOOM_IN);
        for (int i = 0; i < c.steps; ++i) Send(frame, c.id);
        EXPECT_EQ(frame->GetZoomIndex(), c.to) << c.steps << " x " << c.id;
        EXPECT_EQ(view->GetTitleSuffix(), imZoomTitleSuffix(c.to));
    }
}

TEST_F(EditorFrame, ANewPictureIsFittedToTheTab) {
    imImageChildFrame* frame = OpenFrame(TestPicture(16, 12));
    ASSERT_NE(frame, nullptr);
    // The tab gets its size from GTK some time after it is shown.
    for (int i = 0; i < 100 && frame->GetImageClientSize().GetHeight() <= 300; ++i) {
        Pump();
        wxMilliSleep(20);
    }
    Pump();
    const wxSize client = frame->GetImageClientSize();
    ASSERT_GT(client.GetHeight(), 300) << "the tab has its size";
    // The expected index is computed from the size measured just now, since the desktop decides
    // how big the tab becomes. In a client area of 400x301, for example, 12 rows fit 25 times
    // (300), which is 25:1 and index 7.
    EXPECT_EQ(frame->GetZoomIndex(), imFitZoomIndex(wxSize(16, 12), client))
        << "a small picture comes up magnified";
    EXPECT_EQ(frame->GetImageStatusText(), "Image: 16x12 16 millon colors");
}

TEST_F(EditorFrame, ZoomToFitSwitchDecidesWhetherANewPictureIsFitted) {
    // Both switches are static and so shared by all frames of the process. The test checks their
    // starting values and sets both back to true at the end, since the tests after it count on a
    // new picture being fitted.
    EXPECT_TRUE(imImageChildFrame::GetZoomToFit()) << "on at start";
    EXPECT_TRUE(imImageChildFrame::GetFitFrameToImage()) << "on at start";
    imImageChildFrame* frame = OpenFrame(TestPicture(16, 12));
    ASSERT_NE(frame, nullptr);
    for (int i = 0; i < 100 && frame->GetImageClientSize().GetHeight() <= 300; ++i) {
        Pump();
        wxMilliSleep(20);
    }
    Pump();
    const int fitted = imFitZoomIndex(wxSize(16, 12), frame->GetImageClientSize());
    // The cases tell a fitted picture from an unfitted one by the index, 34 (1:4) against the
    // fitted value. That works only while the two are well apart, and the loop below, which just
    // zooms out, needs to start below 34.
    ASSERT_LT(fitted, 30) << "the small picture fits magnified";
    // The switch goes off, on and off again, so that a value read once and kept would show. In the
    // off cases the new picture has to stay at the 34 that was set before it.
    const struct {
        bool zoomToFit;
        int expected;  // -1: the fitted zoom
    } cases[] = {{false, 34}, {true, -1}, {false, 34}};
    for (const auto& c : cases) {
        imImageChildFrame::SetZoomToFit(c.zoomToFit);
        EXPECT_EQ(imImageChildFrame::GetZoomToFit(), c.zoomToFit);
        frame->SetImage(m_document->GetImage(), false);
        while (frame->GetZoomIndex() < 34) Send(frame, ID_ZOOM_OUT);
        frame->SetImage(m_document->GetImage(), true);
        Pump();
        EXPECT_EQ(frame->GetZoomIndex(), c.expected < 0 ? fitted : c.expected)
            << "zoom to fit " << c.zoomToFit;
    }
    imImageChildFrame::SetZoomToFit(true);
    imImageChildFrame::SetFitFrameToImage(false);
    EXPECT_FALSE(imImageChildFrame::GetFitFrameToImage());
    imImageChildFrame::SetFitFrameToImage(true);
}

TEST_F(EditorFrame, ScreenshotShowsThePictureWhereItsPixelsAre) {
    const imImage picture = TestPicture(64, 48);
    // The picture goes through a file and the document manager instead of OpenFrame, so m_document
    // stays null in this test and the local document is used.
    imImageDocument* document = Open(WritePicture("shot.png", picture));
    ASSERT_NE(document, nullptr);
    auto* view = dynamic_cast<imImageView*>(document->GetFirstView());
    ASSERT_NE(view, nullptr);
    imImageChildFrame* frame = view->GetImageFrame();
    ASSERT_NE(frame, nullptr);
    WaitForTheTab(frame);
    imImageWindow* window = frame->GetImageWindow();
    ASSERT_TRUE(window->IsShownOnScreen());
    const wxSize size = window->GetClientSize();
    ASSERT_GT(size.y, 300);
    const std::vector<imPixel> pixels = Pixels(picture);
    // The X server draws when it gets to it: on a loaded machine the first
    // capture can come before the paint, so the window is captured again
    // (a few times at most) until what it shows is complete.
    int shown = 0, wrong = 0, margin = 0;
    std::set<int> quadrants;
    std::vector<std::string> faults;
    for (int attempt = 0; attempt < 10; ++attempt) {
        // Refresh marks the window as needing a repaint, Update has it repainted at once, and Pump
        // handles what is still queued. From the second attempt on, a pause gives the X server
        // time to finish drawing.
        window->Refresh();
        window->Update();
        Pump();
        if (attempt > 0) wxMilliSleep(100);
        wxBitmap shot(size.x, size.y);
        {
            // The inner block destroys the memory DC, and with it releases the bitmap, before the
            // bitmap is converted to an image.
            wxMemoryDC memory(shot);
            wxClientDC client(window);
            memory.Blit(0, 0, size.x, size.y, &client, 0, 0);
        }
        const wxImage screen = shot.ConvertToImage();
        // Every sampled window point that shows an image pixel (away from the
        // edges between pixels) has that pixel's colour; the rest is margin.
        shown = wrong = margin = 0;
        quadrants.clear();
        faults.clear();
        // Starting 4 points inside the window keeps the probes at 2 points distance within it. The
        // step of 7 samples the window without reading each point.
        for (int y = 4; y < size.y - 4; y += 7) {
            for (int x = 4; x < size.x - 4; x += 7) {
                int ix = 0, iy = 0, ax = 0, ay = 0, bx = 0, by = 0;
                window->ClientToImage(x, y, &ix, &iy);
                // Two more points, 2 up and left and 2 down and right, are mapped too. If all
                // three fall on the same image pixel, the sample lies well inside it. At 8:1 a
                // pixel covers offsets 0 to 7, of which 2 to 5 pass; at 4:1 or less none would, so
                // the test needs a magnified picture.
                window->ClientToImage(x - 2, y - 2, &ax, &ay);
                window->ClientToImage(x + 2, y + 2, &bx, &by);
                const bool inside = ix >= 0 && iy >= 0 && ix < 64 && iy < 48;
                if (!inside) {
                    ++margin;
                    continue;
                }
                // A sample near the border of an image pixel is left out without being counted,
                // neither as shown nor as wrong. This also drops samples at the rim of the
                // picture, where a probe falls outside it.
                if (ax != ix || bx != ix || ay != iy || by != iy) continue;
                // Pixels returns the rows one after another, so the index is row times 64 plus
                // column.
                const imPixel& p = pixels[static_cast<size_t>(iy) * 64 + ix];
                // Each channel may be off by up to 8, which leaves room for a display with fewer
                // bits per colour: a red of 200 passes as 192 but not as 191.
                const bool same = std::abs(screen.GetRed(x, y) - p.red) <= 8 &&
                                  std::abs(screen.GetGreen(x, y) - p.green) <= 8 &&
                                  std::abs(screen.GetBlue(x, y) - p.blue) <= 8;
                if (same) {
                    ++shown;
                    // Right counts 1 and bottom counts 2, so image pixel (40, 30) gives 3 and the
                    // four quadrants give 0 to 3. Row 0 is left out, because the grey gradient
                    // there belongs to no quadrant.
                    if (iy > 0) quadrants.insert((ix >= 32 ? 1 : 0) + (iy >= 24 ? 2 : 0));
                } else if (++wrong <= 5) {
                    // Each wrong sample is counted, but just the first five are described, so that
                    // a blank window does not flood the log.
                    std::ostringstream fault;
                    fault << "window " << x << "," << y << " shows image pixel " << ix << "," << iy
                          << " as " << int(screen.GetRed(x, y)) << "/" << int(screen.GetGreen(x, y))
                          << "/" << int(screen.GetBlue(x, y));
                    faults.push_back(fault.str());
                }
            }
        }
        // No wrong sample is not enough to stop: a capture with hardly any usable samples would
        // have none either. After the tenth attempt the last capture stands as it is and the
        // expectations below report it.
        if (wrong == 0 && shown > 500) break;
    }
    {
        // The whole main window, for a person to look at.
        const wxSize whole = Frame()->GetClientSize();
        wxBitmap all(whole.x, whole.y);
        wxMemoryDC memory(all);
        wxClientDC client(Frame());
        memory.Blit(0, 0, whole.x, whole.y, &client, 0, 0);
        // The bitmap has to be taken out of the memory DC before it is saved. The picture is
        // written before the checks below, so it is there for a failed run as well.
        memory.SelectObject(wxNullBitmap);
        all.SaveFile(wxString(FilePath("editor_screenshot.png")), wxBITMAP_TYPE_PNG);
    }
    for (const std::string& fault : faults) ADD_FAILURE() << fault;
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(shown, 500) << "the fitted picture fills most of the tab";
    EXPECT_EQ(quadrants.size(), 4u) << "all four quadrants are on screen";
    EXPECT_GT(margin, 0) << "a 4:3 picture in the tab leaves a margin";
}

TEST_F(EditorFrame, MenuHelpShowsInTheMainStatusBar) {
    imImageChildFrame* frame = OpenFrame(TestPicture(16, 12));
    ASSERT_NE(frame, nullptr);
    wxStatusBar* bar = Frame()->GetStatusBar();
    ASSERT_NE(bar, nullptr);
    // This text stands for whatever field 0 held before the menu opened. It must come back on
    // closing, which an empty field would not prove.
    bar->SetStatusText("before", 0);
    // The highlight and close events are built by hand and sent to the frame, so no menu has to
    // open on screen. Both name the View menu as their source, as the real events would.
    wxMenuEvent highlight(wxEVT_MENU_HIGHLIGHT, ID_ZOOM_IN, frame->m_viewMenu);
    highlight.SetEventObject(frame->m_viewMenu);
    frame->ProcessWindowEvent(highlight);
    EXPECT_EQ(bar->GetStatusText(0), "Zoom in");
    EXPECT_EQ(bar->GetStatusText(1), frame->GetImageStatusText()) << "field 1 is left alone";
    wxMenuEvent close(wxEVT_MENU_CLOSE, wxID_ANY, frame->m_viewMenu);
    close.SetEventObject(frame->m_viewMenu);
    frame->ProcessWindowEvent(close);
    EXPECT_EQ(bar->GetStatusText(0), "before") << "the text comes back when the menu closes";
}

// The status bar is the main frame's: the tab that comes to the front when
// another is closed (Ctrl+W, pressed on the keyboard) shows none of the texts
// the closed one left, such as a Photheca's "Image 18 of 58 Images".
TEST_F(EditorFrame, ATabInFrontAgainShowsNoTextOfTheTabClosed) {
    imImageChildFrame* first = OpenFrame(TestPicture(16, 12));
    ASSERT_NE(first, nullptr);
    // The two pictures differ in size, so the status text in field 1 tells at the end which tab it
    // belongs to. From here on m_document is the second document.
    imImageChildFrame* second = OpenFrame(TestPicture(20, 10));
    ASSERT_NE(second, nullptr);
    ASSERT_NE(first, second);
    Pump();
    ASSERT_EQ(Frame()->GetActiveChild(), second);
    wxStatusBar* bar = Frame()->GetStatusBar();
    ASSERT_NE(bar, nullptr);
    bar->SetStatusText("Image 18 of 58 Images", 0);
    // The key press goes through the X server to whichever window has the focus, so the main frame
    // is raised and the second tab's picture focused first.
    Frame()->Raise();
    second->GetImageWindow()->SetFocus();
    Pump();
    wxUIActionSimulator().Char('W', wxMOD_CONTROL);
    // The key arrives as an ordinary event some time later. The loop ends as soon as the first tab
    // is active and gives up after 20 rounds; the assertion below then reports it.
    for (int n = 0; n < 20 && Frame()->GetActiveChild() != first; ++n) {
        Pump();
        wxMilliSleep(10);
    }
    ASSERT_EQ(Frame()->GetActiveChild(), first) << "Ctrl+W closed the tab in front";
    EXPECT_EQ(bar->GetStatusText(0), "");
    EXPECT_EQ(bar->GetStatusText(1), "Image: 16x12 16 millon colors");
}

TEST_F(EditorFrame, CommandsChangeThePictureAsTheirOperation) {
    imImageChildFrame* frame = OpenFrame(TestPicture(16, 12));
    ASSERT_NE(frame, nullptr);
    imImage before = m_document->GetImage();

    Send(frame, ID_HMIRROR);
    // The horizontal mirror is Flop and the vertical one is Flip. The test picture differs from
    // left to right and from top to bottom, so a mix-up of the two would show.
    EXPECT_TRUE(SamePixels(m_document->GetImage(), before.Flop()));
    // Undo comes between the two mirrors so that each is compared with the same starting picture.
    Send(frame, wxID_UNDO);
    Send(frame, ID_VMIRROR);
    EXPECT_TRUE(SamePixels(m_document->GetImage(), before.Flip()));
    Send(frame, wxID_UNDO);
    EXPECT_TRUE(SamePixels(m_document->GetImage(), before));

    // The message is queued as expected before the command is sent, and an empty queue afterwards
    // proves that it was shown. The width then shows that the picture was not cut.
    m_dialogs.Add(lvtest::ExpectMessage("Nothing selected!"));
    Send(frame, ID_CROP);
    EXPECT_EQ(m_dialogs.Left(), 0u);
    EXPECT_EQ(m_document->GetImage().GetWidth(), 16);
    frame->SetSelection(wxRect(2, 3, 5, 4));
    Send(frame, ID_CROP);
    EXPECT_TRUE(SamePixels(m_document->GetImage(), before.Crop(wxRect(2, 3, 5, 4))));
    EXPECT_EQ(frame->GetImage().GetWidth(), 5) << "the frame shows the new picture";
    EXPECT_EQ(frame->GetImageStatusText(), "Image: 5x4 16 millon colors");

    // The colour depth: a true-colour picture asked for true colour stays.
    const size_t length = HistoryLength();
    Send(frame, ID_COLORS_TRUE);
    EXPECT_EQ(HistoryLength(), length);
    Send(frame, ID_COLORS_2);
    EXPECT_EQ(frame->GetColourCount(), 2);
    EXPECT_TRUE(Update(frame, ID_COLORS_2).checked);
    EXPECT_EQ(HistoryLength(), length + 1);
    Send(frame, ID_COLORS_2);
    EXPECT_EQ(HistoryLength(), length + 1) << "already two colours";

    // Cancelling a dialog changes nothing.
    const bool modified = m_document->IsModified();
    // The answer ends the Blur dialog with Cancel. Both the history and the modified mark are
    // compared, because a command could leave the picture alike and still mark the document as
    // changed.
    m_dialogs.Add([](wxDialog*) { return static_cast<int>(wxID_CANCEL); });
    Send(frame, ID_BLUR);
    EXPECT_EQ(HistoryLength(), length + 1);
    EXPECT_EQ(m_document->IsModified(), modified);
    EXPECT_FALSE(wxIsBusy()) << "every path ends its busy cursor";
}

TEST_F(EditorFrame, NoOperationStartsWhileACommandRuns) {
    imImageChildFrame* frame = OpenFrame(TestPicture(16, 12));
    ASSERT_NE(frame, nullptr);
    // A command whose work sends another operation to the frame, as an
    // event delivered from inside its progress report would.
    struct Reentering : imImageDocCmd {
        Reentering(imImageDocument* document, imImageChildFrame* frame)
            : imImageDocCmd(document, "Reentering"), m_frame(frame) {}
        imImage Apply() override {
            Send(m_frame, ID_NEGATE);
            // Here m_document is the member inherited from the command class: a local struct has
            // no access to the members of the test object around it. The frame is handed in
            // through the constructor for the same reason.
            return m_document->GetImage().Flop();
        }
        imImageChildFrame* m_frame;
    };
    // The command processor takes ownership of the command and stores it, so it is not deleted
    // here. The flipped picture makes the one entry expected below; an accepted Negate would have
    // added another.
    m_document->GetCommandProcessor()->Submit(new Reentering(m_document, frame), true);
    EXPECT_EQ(HistoryLength(), 1u) << "the inner operation was refused";
}

TEST_F(EditorFrame, CopyPutsTheSelectionOnTheClipboard) {
    imImageChildFrame* frame = OpenFrame(TestPicture(16, 12));
    ASSERT_NE(frame, nullptr);
    const imImage before = m_document->GetImage();
    Send(frame, ID_ZOOM_IN);  // the zoom does not change what is copied
    frame->SetSelection(wxRect(1, 2, 6, 5));
    Send(frame, wxID_COPY);

    const struct {
        imImageDataObject::Encoding encoding;
        const char* form;
    } forms[] = {{imImageDataObject::Png, "PNG"}, {imImageDataObject::BitmapFile, "BMP"}};
    for (const auto& f : forms) {
        // The clipboard is opened and closed for each form, since wxWidgets needs it open to read,
        // and leaving it open would block later use.
        ASSERT_TRUE(wxTheClipboard->Open());
        imImageDataObject received(f.encoding);
        ASSERT_TRUE(wxTheClipboard->GetData(received)) << f.form;
        wxTheClipboard->Close();
        const wxImage pasted = received.GetImage();
        ASSERT_TRUE(pasted.IsOk()) << f.form;
        EXPECT_EQ(pasted.GetSize(), wxSize(6, 5)) << f.form;
        imImage crop = before;
        crop = crop.Crop(wxRect(1, 2, 6, 5));
        // The last pixel of the 6x5 crop is pixel (1 + 5, 2 + 4) = (6, 6) of the picture, in the
        // blue quadrant: red 10 + 6 = 16, green 0, blue 210. Rows in reverse order would give a
        // red pixel from row 2 instead, so this corner also checks the direction of the rows.
        const imPixel corner = crop.GetPixel(5, 4);
        EXPECT_EQ(pasted.GetRed(5, 4), corner.red) << f.form;
        EXPECT_EQ(pasted.GetGreen(5, 4), corner.green) << f.form;
        EXPECT_EQ(pasted.GetBlue(5, 4), corner.blue) << f.form;
    }

    Send(frame, ID_IMAGE_CLEAR_CLIPBOARD);
    ASSERT_TRUE(wxTheClipboard->Open());
    EXPECT_FALSE(wxTheClipboard->IsSupported(imImageDataObject::BitmapFileFormat()));
    EXPECT_FALSE(wxTheClipboard->IsSupported(wxDataFormat(wxDF_BITMAP)));
    wxTheClipboard->Close();
}

TEST_F(EditorFrame, PageSetupShowsItsDialog) {
    imImageChildFrame* frame = OpenFrame(TestPicture(16, 12));
    ASSERT_NE(frame, nullptr);
    m_dialogs.Add([](wxDialog*) { return static_cast<int>(wxID_CANCEL); });
    Send(frame, ID_IMAGE_PAGE_SETUP);
    ASSERT_EQ(m_dialogs.Seen().size(), 1u);
    EXPECT_EQ(m_dialogs.Seen()[0], "Page Setup");
}

// What an operation's answer saw: the picture the command must make from
// the one before, computed with the image object's own call and the values
// the dialog gave at OK. Empty for a random operation (noise, spread).
struct Foreseen {
    bool random = false;
    // Left unset when no answer foresaw a picture. The test asserts Ok() on it, so an operation
    // nobody computed a result for fails instead of passing unchecked.
    imImage expected;
};

// Moves every value slider of a previewing dialog to a position of its own,
// (unticking "Auto Radius" and "Link", which tie values together), so that
// each argument has a value the others do not; then presses OK and records
// what the command must make of `before`.
lvtest::DialogScript::Answer ChooseValuesAndPressOk(const imImage& before, Foreseen* foreseen) {
    // The picture is captured by value because the answer runs long after this function has
    // returned. foreseen is a plain pointer, so what it points to must live until the dialog has
    // ended.
    return [before, foreseen](wxDialog* dialog) {
        // The work is put off with CallAfter so that it runs inside the dialog's own modal loop.
        // The answer itself returns wxID_NONE, which leaves the ending of the dialog to the OK
        // sent below.
        dialog->CallAfter([dialog, before, foreseen] {
            auto* previewing = dynamic_cast<imPreviewingDialog*>(dialog);
            if (previewing != nullptr) {
                const imDialogSettings& settings = previewing->GetSettings();
                for (size_t i = 0; i < settings.checks.size(); ++i) {
                    if (settings.checks[i].key == "AutoRadius" || settings.checks[i].key == "Link")
                        previewing->GetCheck(i)->SetValue(false);
                }
                const size_t rows = settings.rows.size();
                for (size_t i = 0; i < rows; ++i) {
                    wxSlider* slider = previewing->GetSlider(i);
                    // In the lowest tenth of the range, where the operations stay
                    // quick on a small picture.
                    const int step = std::max(1, (slider->GetMax() - slider->GetMin()) /
                                                     static_cast<int>(10 * (rows + 1)));
                    const int position = slider->GetMin() + step * static_cast<int>(i + 1);
                    slider->SetValue(position);
                    // Setting a slider's value from code sends no event, so the scroll event of a
                    // dragged thumb is sent by hand to let the dialog take the value over.
                    wxScrollEvent scroll(wxEVT_SCROLL_THUMBTRACK, slider->GetId(), position);
                    scroll.SetEventObject(slider);
                    previewing->GetEventHandler()->ProcessEvent(scroll);
                }
                imImage source(before);
                // The expected picture is made before OK is pressed, from the same values the
                // dialog holds at that point. The filter works on a copy, so before stays as it
                // was.
                foreseen->expected = previewing->Filter(source, previewing->GetValues());
            }
            wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
            ok.SetEventObject(dialog->FindWindow(wxID_OK));
            dialog->ProcessWindowEvent(ok);
            imImage source(before);
            // For these dialogs the values are read after OK, when the fields have been taken
            // over. The dialog object still exists, because its modal loop has not returned yet. A
            // dialog of another kind matches no branch and leaves the expected picture alone.
            if (auto* rotate = dynamic_cast<imRotateDialog*>(dialog)) {
                foreseen->expected = source.Rotate(rotate->m_degrees);
            } else if (auto* border = dynamic_cast<imBorderDialog*>(dialog)) {
                const wxColour c = border->GetColour();
                foreseen->expected = source.Border(border->GetWidth(), border->GetHeight(), c.Red(),
                                                   c.Green(), c.Blue(), border->GetOpacity());
            } else if (auto* frame = dynamic_cast<imFrameDialog*>(dialog)) {
                const wxColour c = frame->GetColour();
                foreseen->expected = source.Frame(
                    frame->GetWidth(), frame->GetHeight(), frame->GetInnerBevel(),
                    frame->GetOuterBevel(), c.Red(), c.Green(), c.Blue(), frame->GetOpacity());
            } else if (auto* raise = dynamic_cast<imRaiseDialog*>(dialog)) {
                foreseen->expected =
                    source.Raise(raise->GetWidth(), raise->GetHeight(), raise->GetRaise());
            }
            // This second call runs after the loop has handled the OK. A dialog that is still
            // modal then has refused its values; it is ended with Cancel so that the test fails
            // instead of hanging.
            dialog->CallAfter([dialog] {
                if (!dialog->IsModal()) return;
                ADD_FAILURE() << "OK refused in " << dialog->GetTitle().utf8_string();
                dialog->EndModal(wxID_CANCEL);
            });
        });
        return static_cast<int>(wxID_NONE);
    };
}

// Every operation of the table, through the frame and its dialog, makes the
// picture that the image object's own call makes of the one before, and
// Undo gives that one back.
TEST_F(EditorFrame, EveryOperationRunsThroughItsDialogAsTheDirectCallAndUndoes) {
    // Large enough for the blur kernels of the default sigma of 3.
    imImageChildFrame* frame = OpenFrame(TestPicture(40, 30));
    ASSERT_NE(frame, nullptr);
    const imImage before = m_document->GetImage();
    // The operations without a dialog, as the image object's call.
    const std::map<int, std::function<imImage(imImage&)>> plain = {
        {ID_CROP, [](imImage& i) { return i.Crop(2, 2, 8, 6); }},
        {ID_HMIRROR, [](imImage& i) { return i.Flop(); }},
        {ID_VMIRROR, [](imImage& i) { return i.Flip(); }},
        {ID_INCREASE_CONTRAST, [](imImage& i) { return i.Contrast(1); }},
        {ID_DECREASE_CONTRAST, [](imImage& i) { return i.Contrast(0); }},
        {ID_EQUALIZE, [](imImage& i) { return i.Equalize(); }},
        {ID_NORMALIZE, [](imImage& i) { return i.Normalize(); }},
        {ID_ENHANCE, [](imImage& i) { return i.Enhance(); }},
        {ID_DESPECKLE, [](imImage& i) { return i.Despeckle(); }},
        {ID_NEGATE, [](imImage& i) { return i.Negate(false); }},
        {ID_COLORS_2, [](imImage& i) { return i.OrderedDither(); }},
        {ID_COLORS_16, [](imImage& i) { return i.Quantize(16, true); }},
        {ID_COLORS_256, [](imImage& i) { return i.Quantize(256, true); }},
    };
    size_t count = 0;
    const EditorCommand* rows = EditorCommands(count);
    int run = 0;
    for (size_t i = 0; i < count; ++i) {
        const EditorCommand& row = rows[i];
        // Rows without an operation, such as separators, have nothing to run. Toolbar rows are
        // passed over and do not count towards the total at the end.
        if (row.operation == nullptr || row.menu == EditorMenu::Toolbar) continue;
        SCOPED_TRACE(row.label);
        // The selection is set anew in each round because a new picture empties it. The rectangle
        // is the one that the Crop entry above uses.
        frame->SetSelection(wxRect(2, 2, 8, 6));
        const size_t seen = m_dialogs.Seen().size();
        Foreseen foreseen;
        foreseen.random = row.id == ID_SPREAD || row.id == ID_ADD_NOISE;
        // The prediction has two sources: the dialog's answer, which fills it in while Send runs,
        // or the call in the map above, made beforehand. A new operation without a dialog needs
        // its entry in that map.
        if (row.dialog != nullptr) m_dialogs.Add(ChooseValuesAndPressOk(before, &foreseen));
        auto direct = plain.find(row.id);
        if (direct != plain.end()) {
            imImage source(before);
            foreseen.expected = direct->second(source);
        }
        Send(frame, row.id);
        Pump();
        if (row.dialog != nullptr) {
            ASSERT_EQ(m_dialogs.Seen().size(), seen + 1);
            EXPECT_EQ(m_dialogs.Seen().back(), row.dialog);
        }
        // Properties makes no new picture, the picture is already true colour, and Resize is
        // confirmed with the size it opened with. All three must leave the history empty.
        const bool makesCommand = row.id != ID_IMAGE_PROPERTIES && row.id != ID_COLORS_TRUE &&
                                  row.id != ID_RESIZE;  // the unchanged dialog: nothing to do
        if (!makesCommand) {
            EXPECT_EQ(HistoryLength(), 0u);
            continue;
        }
        ASSERT_EQ(HistoryLength(), 1u);
        const imImage after = m_document->GetImage();
        ASSERT_TRUE(after.Ok());
        if (foreseen.random) {
            // The outcome of a random operation cannot be foreseen, so it is merely required to
            // differ from the picture before.
            EXPECT_FALSE(SamePixels(after, before)) << "the picture changed";
        } else {
            ASSERT_TRUE(foreseen.expected.Ok()) << "an expected picture for every operation";
            EXPECT_TRUE(SamePixels(after, foreseen.expected)) << "as the direct call makes it";
        }
        EXPECT_TRUE(SamePixels(frame->GetImage(), after)) << "the frame shows the new picture";
        Send(frame, wxID_UNDO);
        EXPECT_TRUE(SamePixels(m_document->GetImage(), before)) << "Undo gives the picture back";
        EXPECT_TRUE(SamePixels(frame->GetImage(), before));
        // Undo alone leaves the command in the list. Clearing it brings the length back to 0,
        // which the next round relies on when it expects exactly 1.
        Send(frame, ID_CLEAR_COMMAND_HISTORY);
        ++run;
    }
    // The count keeps the loop from passing with operations skipped. It has to be raised when an
    // operation is added to the table.
    EXPECT_EQ(run, 40) << "43 operations, three of which make no command here";
    EXPECT_FALSE(wxIsBusy());
}

// A click through the X server on the middle of `window`.
void ClickOn(wxWindow* window) {
    const wxRect rect = window->GetScreenRect();
    wxUIActionSimulator sim;
    sim.MouseMove(rect.GetPosition() + wxSize(rect.width / 2, rect.height / 2));
    // Pumping between the move and the click lets the window notice the pointer before the button
    // goes down. The window must be on screen with its middle uncovered.
    Pump();
    sim.MouseClick();
    Pump();
}

// The file the gm program writes of `picture` (saved as PNG in `folder`) changed with
// `options`.
std::string ByGm(const std::string& folder, const imImage& picture, const std::string& options) {
    // Both file names are fixed, so each call overwrites the files of the one before, and a
    // returned path is good until the next call.
    const std::string in = folder + "/gm-in.png";
    const std::string out = folder + "/gm-out.png";
    imImage copy(picture);
    EXPECT_TRUE(copy.SaveFile(wxString::FromUTF8(in), "PNG", 0));
    const lvtest::CommandResult run =
        lvtest::RunCommand("gm convert " + lvtest::ShellQuoted(in) + " " + options + " " +
                           lvtest::ShellQuoted(out) + " 2>&1");
    EXPECT_EQ(run.status, 0) << run.output;
    return out;
}

// The text of `field` replaced by `text`, key by key.
void TypeInto(wxWindow* field, const std::string& text) {
    ClickOn(field);
    wxUIActionSimulator sim;
    // The old text is selected and deleted first; otherwise a typed 1 would join the number
    // already in the field.
    sim.Char('a', wxMOD_CONTROL);
    sim.Char(WXK_DELETE);
    sim.Text(text.c_str());
    Pump();
}

// Each dialog of the menus, chosen through the menu bar from the keyboard,
// answered as the user does (numbers typed into its fields, "Lower"
// clicked, Ok clicked), makes the picture that the image object's own call
// makes with the numbers typed. No two numbers of a dialog are
// alike, so a value swapped or not handed on shows; the ends of a field's
// range are typed (a 1 where the fields take 1 upwards, Solarize's 255).
TEST_F(EditorFrame, TypedValuesOfTheMenusDialogsReachTheirOperation) {
    imImageChildFrame* frame = OpenFrame(TestPicture(40, 30));
    ASSERT_NE(frame, nullptr);
    const imImage before = m_document->GetImage();
    // A case uses either expected or gm. The threshold levels are scaled by 257, since 255 * 257 =
    // 65535: 60 becomes 15420, and the opacity level 30 becomes 65535 - 7710 = 57825. For Resize,
    // 20 is half of the width 40, so the height 30 becomes 15.
    const struct {
        const char* path;
        std::vector<std::pair<int, std::string>> typed;  // field id, text
        bool lower;                                      // Raise/Lower: "Lower" clicked
        std::function<imImage(imImage&)> expected;
        // Or the options of the gm program that change the picture alike.
        std::string gm;
    } cases[] = {
        {"Image > Decorations > Border...",
         {{4002, "1"}, {4003, "7"}},
         false,
         [](imImage& i) { return i.Border(1, 7, 0, 0, 0, 255); },
         {}},
        {"Image > Decorations > Frame...",
         {{4002, "12"}, {4003, "16"}, {4004, "2"}, {4005, "5"}},
         false,
         [](imImage& i) { return i.Frame(12, 16, 2, 5, 0, 0, 0, 255); },
         {}},
        {"Image > Decorations > Raise/Lower...",
         {{4001, "3"}, {4002, "6"}},
         true,
         [](imImage& i) { return i.Raise(3, 6, false); },
         {}},
        // The top of the threshold's range.
        {"Image > Effects > Solarize...",
         {{4001, "255"}},
         false,
         [](imImage& i) { return i.Solarize(255); },
         {}},
        // The amount typed in percent; the picture as the gm program implodes it.
        {"Image > Effects > Implode...", {{4001, "35"}}, false, nullptr, "-implode 0.35"},
        // Each channel its own level, in the library's 16-bit samples (the opacity
        // level counts transparency), as the gm program thresholds them.
        {"Image > Effects > Threshold...",
         {{4001, "60"}, {4003, "120"}, {4005, "200"}, {4007, "30"}},
         false,
         nullptr,
         "-operator Red Threshold " + std::to_string(60 * 257) + " -operator Green Threshold " +
             std::to_string(120 * 257) + " -operator Blue Threshold " + std::to_string(200 * 257) +
             " -operator Opacity Threshold " + std::to_string(65535 - 30 * 257)},
        // The aspect ratio is kept: the height follows the width typed.
        {"Image > Resize...",
         {{imResizeDialog::ID_PIXEL_WIDTH, "20"}},
         false,
         [](imImage& i) { return i.Sample(20, 15); },
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Set by the answer below, it separates a dialog that never opened from one whose values
        // went wrong.
        bool answered = false;
        m_dialogs.Add([&c, &answered](wxDialog* dialog) {
            dialog->CallAfter([dialog, &c, &answered] {
                // Clicks go to screen positions, so the dialog has to be on screen before its
                // fields are used. The wait lasts about a second at most.
                for (int i = 0; i < 100 && !dialog->IsShownOnScreen(); ++i) {
                    lvtest::Pump();
                    wxMilliSleep(10);
                }
                for (const auto& field : c.typed) {
                    wxWindow* window = dialog->FindWindow(field.first);
                    EXPECT_NE(window, nullptr) << "no field " << field.first;
                    if (window != nullptr) TypeInto(window, field.second);
                }
                wxRadioBox* direction = nullptr;
                for (wxWindow* child : dialog->GetChildren())
                    if (auto* box = dynamic_cast<wxRadioBox*>(child)) direction = box;
                // The check works both ways: a direction box must be there when the case asks for
                // Lower and must be missing in the other dialogs.
                EXPECT_EQ(direction != nullptr, c.lower) << "a direction box";
                if (c.lower && direction != nullptr) {
                    // A click on "Lower": the box's row is clicked from its right
                    // end leftwards (past the empty end of the row) until the
                    // click lands on it, before it reaches "Raise".
                    const wxRect box = direction->GetScreenRect();
                    wxUIActionSimulator sim;
                    // Item 0 of the box is Raise, so the loop stops as soon as the selection moves
                    // away from it. The clicks go to 70 percent of the height, below the title of
                    // the box, in steps of 8 points.
                    for (int x = box.GetRight() - 4;
                         x > box.GetLeft() && direction->GetSelection() == 0; x -= 8) {
                        sim.MouseMove(x, box.GetTop() + box.GetHeight() * 7 / 10);
                        lvtest::Pump(2);
                        sim.MouseClick();
                        lvtest::Pump(2);
                    }
                    EXPECT_EQ(direction->GetStringSelection(), "Lower") << "the click took Lower";
                }
                ClickOn(dialog->FindWindow(wxID_OK));
                for (int i = 0; i < 100 && dialog->IsModal(); ++i) {
                    lvtest::Pump();
                    wxMilliSleep(10);
                }
                // This says that the answer ran to its end, even if Ok was refused. A refused
                // dialog is reported and then cancelled below, so that the test can go on.
                answered = true;
                if (!dialog->IsModal()) return;
                ADD_FAILURE() << "the click on Ok did not end " << dialog->GetTitle().utf8_string();
                dialog->EndModal(wxID_CANCEL);
            });
            return static_cast<int>(wxID_NONE);
        });
        // The menu is worked from the keyboard, so the frame must be in front and hold the focus
        // again after the dialog of the round before.
        Frame()->Raise();
        frame->GetImageWindow()->SetFocus();
        Pump();
        const lvtest::MenuChoice choice = lvtest::ChooseMenuItem(frame, c.path);
        Pump();
        EXPECT_EQ(choice.failure, "");
        EXPECT_TRUE(answered) << "no dialog";
        EXPECT_EQ(HistoryLength(), 1u);
        // Without a command there is no new picture to compare and nothing to undo, so the next
        // case can start straight away.
        if (HistoryLength() == 0) continue;
        const imImage after = m_document->GetImage();
        if (!c.gm.empty()) {
            // Compared as the files gm reads and writes: eight bits a sample.
            const std::string reference = ByGm(FilePath("."), before, c.gm);
            const std::string shown = FilePath("typed.png");
            imImage copy(after);
            ASSERT_TRUE(copy.SaveFile(wxString::FromUTF8(shown), "PNG", 0));
            const double rmse = lvtest::GmRmse(shown, reference);
            // A negative value would slip under the upper limit, so the lower one is checked as
            // well.
            EXPECT_GE(rmse, 0.0);
            EXPECT_LT(rmse, 1e-9) << "as gm " << c.gm << " on the same picture";
            // Undo restores the starting picture and clearing empties the list, so the next case
            // again works on before and finds exactly one command.
            Send(frame, wxID_UNDO);
            Send(frame, ID_CLEAR_COMMAND_HISTORY);
            continue;
        }
        imImage source(before);
        const imImage expected = c.expected(source);
        EXPECT_EQ(after.GetWidth(), expected.GetWidth());
        EXPECT_EQ(after.GetHeight(), expected.GetHeight());
        EXPECT_TRUE(SamePixels(after, expected)) << "as the direct call with the values typed";
        Send(frame, wxID_UNDO);
        Send(frame, ID_CLEAR_COMMAND_HISTORY);
    }
    EXPECT_EQ(m_dialogs.Left(), 0u);
    // The numbers typed are kept under their own fields' keys, for the next opening.
    const std::pair<const char*, const char*> stored[] = {
        {"/ImplodeDialog/Implode", "35"},     {"/ThresholdDialog/Radius", "60"},
        {"/ThresholdDialog/Sigma", "120"},    {"/ThresholdDialog/Amount", "200"},
        {"/ThresholdDialog/Threshold", "30"},
    };
    for (const auto& key : stored)
        EXPECT_EQ(wxConfigBase::Get()->Read(key.first, "<none>"), key.second) << key.first;
}

}  // namespace
}  // namespace edtest
