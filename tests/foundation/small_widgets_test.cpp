// Small widgets: bitmap window, coloured label, fill panel,
// focus scroller and the notebook that transfers over its pages.
#include "foundation/small_widgets.h"

#include "widget_test_util.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/textctrl.h>

#include <vector>

namespace {

// Goes through wxImage so the colour is set as plain RGB bytes, with no device context needed.
wxBitmap Solid(int width, int height, const wxColour& colour) {
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), colour.Red(), colour.Green(), colour.Blue());
    return wxBitmap(image);
}

// Gives a test a shown frame to parent its widgets. The widgets are created with new and never
// deleted by the tests, because the frame destroys its children.
class WidgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        frame = new wxFrame(nullptr, wxID_ANY, "widgets", wxPoint(20, 20), wxSize(600, 500));
        frame->Show();
        lvtest::Pump();
    }
    void TearDown() override {
        frame->Destroy();
        // Destroy() on a frame only queues the deletion; pumping lets it happen before the next
        // test starts.
        lvtest::Pump(2);
    }
    wxFrame* frame = nullptr;
};

TEST_F(WidgetTest, BitmapWindowTakesTheBitmapsSizeAndKeepsIt) {
    auto* window = new kvBitmapWindow(frame, wxID_ANY, Solid(120, 90, *wxRED));
    EXPECT_EQ(window->GetClientSize(), wxSize(120, 90));
    EXPECT_EQ(window->GetMinSize(), window->GetSize());
    EXPECT_FALSE(window->IsEnabled());

    // A later bitmap leaves the window's size alone and is centred instead. Larger than the
    // window, it gets a negative origin: (120 - 200) / 2 = -40 and (90 - 100) / 2 = -5.
    window->SetBitmap(Solid(200, 100, *wxBLUE));
    EXPECT_EQ(window->GetClientSize(), wxSize(120, 90));
    EXPECT_EQ(window->GetBitmapOrigin(), wxPoint(-40, -5));

    auto* odd = new kvBitmapWindow(frame, wxID_ANY, 101, 50);
    EXPECT_EQ(odd->GetClientSize(), wxSize(101, 50));
    odd->SetBitmap(Solid(100, 50, *wxRED));
    EXPECT_EQ(odd->GetBitmapOrigin(), wxPoint(0, 0));  // 1 / 2 truncates

    // A null bitmap is accepted and gives an empty client area.
    auto* empty = new kvBitmapWindow(frame, wxID_ANY, wxNullBitmap);
    EXPECT_EQ(empty->GetClientSize(), wxSize(0, 0));
}

TEST_F(WidgetTest, BitmapWindowDrawsCentredOrNothing) {
    auto* window = new kvBitmapWindow(frame, wxID_ANY, 40, 30);
    // Draws into a white off-screen bitmap, so pixels the window leaves alone stay white. The
    // bitmap is deselected from the DC before it is converted, since it should not be read while
    // still selected.
    auto paint = [window] {
        wxBitmap target(40, 30, 24);
        wxMemoryDC dc(target);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        window->DrawBitmap(dc);
        dc.SelectObject(wxNullBitmap);
        return target.ConvertToImage();
    };
    const wxImage blank = paint();  // no bitmap: background only
    EXPECT_EQ(blank.GetRed(20, 15), 255);
    EXPECT_EQ(blank.GetGreen(20, 15), 255);

    window->SetBitmap(Solid(20, 10, *wxRED));
    const wxImage drawn = paint();
    struct Pixel {
        int x, y;
        bool red;
    };
    // A 20 x 10 bitmap in a 40 x 30 window starts at (10, 10) and ends at (29, 19). The table
    // takes both corners and their neighbours just outside, which catches an origin off by one.
    const Pixel pixels[] = {{10, 10, true}, {29, 19, true},  {9, 10, false},
                            {10, 9, false}, {30, 19, false}, {29, 20, false}};
    for (const Pixel& p : pixels) {
        // Green tells the colours apart: it is 0 in red and 255 in white, while the red channel is
        // 255 in both.
        EXPECT_EQ(drawn.GetGreen(p.x, p.y) == 0, p.red) << p.x << "," << p.y;
    }
}

TEST_F(WidgetTest, ColoredStaticTextKeepsItsColour) {
    auto* label = new kvColoredStaticText(frame, wxID_ANY, "Name:", *wxBLUE, wxDefaultPosition,
                                          wxDefaultSize, wxALIGN_RIGHT);
    EXPECT_EQ(label->GetForegroundColour(), *wxBLUE);
    EXPECT_EQ(label->GetName(), "kvColoredStaticText");
    EXPECT_EQ(label->GetLabel(), "Name:");
}

TEST_F(WidgetTest, FillPanelStretchesEveryChild) {
    auto* fill = new kvFillPanel(frame, wxID_ANY);
    auto* first = new wxPanel(fill, wxID_ANY, wxPoint(0, 0), wxSize(10, 10));
    auto* second = new wxPanel(fill, wxID_ANY, wxPoint(7, 3), wxSize(50, 20));
    // The size event is sent straight to the panel, so the result depends on its handler and not
    // on the real size the frame gives it.
    wxSizeEvent size(wxSize(400, 300), fill->GetId());
    size.SetEventObject(fill);
    fill->GetEventHandler()->ProcessEvent(size);
    EXPECT_EQ(first->GetRect(), wxRect(0, 0, 400, 300));
    // The child keeps its own origin and gets the full size, not the size less its offset, so it
    // reaches 7 pixels past the 400 wide area.
    EXPECT_EQ(second->GetRect(), wxRect(7, 3, 400, 300));
}

// Worked rows: a control ending at 190 + 30 = 220 in a view of 200 gives 220 + 5 - 200 = 25. One
// at 40 above a view starting at 100 gives 40 - 5 = 35. One at 3 would give -2 and is held at 0.
TEST(FocusScroller, ScrollTargetTable) {
    struct Case {
        int viewY, viewHeight, y, height, target;
    };
    const Case cases[] = {
        {0, 200, 150, 30, 0},     // wholly in view: left alone
        {0, 200, 190, 30, 25},    // reaches below: bottom edge 5 above the view's bottom
        {100, 200, 40, 30, 35},   // above: top edge 5 below the view's top
        {100, 200, 3, 30, 0},     // near the top of the area
        {100, 200, 100, 30, 95},  // exactly at the view's top still moves up 5
        {0, 200, 0, 30, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kvFocusScroller::ScrollTarget(c.viewY, c.viewHeight, c.y, c.height), c.target)
            << c.viewY << " " << c.y;
    }
}

TEST_F(WidgetTest, FocusScrollerBringsTheFocusedControlIntoView) {
    auto* scrolled = new wxScrolledWindow(frame, wxID_ANY, wxPoint(0, 0), wxSize(300, 200));
    auto* area = new wxPanel(scrolled, wxID_ANY, wxPoint(0, 0), wxSize(300, 1000));
    // One pixel per scroll unit, so GetViewStart() below returns pixels that compare directly with
    // control positions.
    scrolled->SetScrollbars(1, 1, 300, 1000, 0, 0);
    auto* top = new wxTextCtrl(area, wxID_ANY, "", wxPoint(10, 10), wxSize(100, 30));
    auto* low = new wxTextCtrl(area, wxID_ANY, "", wxPoint(10, 600), wxSize(100, 30));
    lvtest::Pump();
    // Read back and not taken as 200, because scrollbars or borders can take part of the height.
    const int clientHeight = scrolled->GetClientSize().y;

    kvFocusScrollerArray scrollers;
    for (wxWindow* control : {static_cast<wxWindow*>(top), static_cast<wxWindow*>(low)}) {
        // The constructor enters the scroller in the array, as the count below shows, and pushing
        // it puts it in front of the control's own event handling.
        control->PushEventHandler(new kvFocusScroller(scrolled, &scrollers, control));
    }
    EXPECT_EQ(scrollers.GetCount(), 2u);
    low->SetFocus();
    lvtest::Pump();
    int x = 0, y = 0;
    scrolled->GetViewStart(&x, &y);
    EXPECT_EQ(y, 600 + 30 - clientHeight + 5);
    top->SetFocus();
    lvtest::Pump();
    scrolled->GetViewStart(&x, &y);
    // The top control sits at 10, so the view starts 5 above it.
    EXPECT_EQ(y, 5);

    // A control destroyed before its scroller leaves no handler behind (a wx
    // assert otherwise), and the array still deletes the scroller safely.
    low->Destroy();
    lvtest::Pump(2);
    scrollers.Clear();
    // Clearing the array also took the scroller off the control that is still alive, leaving it as
    // its own handler.
    EXPECT_EQ(top->GetEventHandler(), top);
}

// A validator that answers transfers as told and counts them.
class CountingValidator : public wxValidator {
public:
    CountingValidator(bool ok, std::vector<int>* calls, int page)
        : m_ok(ok), m_calls(calls), m_page(page) {}
    // SetValidator() stores a clone, not the object passed in. The clones copy the pointer, so
    // their calls all land in the one list the test reads.
    wxObject* Clone() const override { return new CountingValidator(*this); }
    bool Validate(wxWindow*) override { return true; }
    bool TransferToWindow() override { return Record(); }
    bool TransferFromWindow() override { return Record(); }

private:
    bool Record() {
        // Recorded before the answer is given, so the page that fails is in the list too.
        m_calls->push_back(m_page);
        return m_ok;
    }
    bool m_ok;
    std::vector<int>* m_calls;
    int m_page;
};

TEST_F(WidgetTest, RecurNotebookTransfersPagesInOrderUntilOneFails) {
    auto* empty = new kvRecurNotebook(frame, wxID_ANY, wxDefaultPosition, wxSize(300, 200));
    // With no pages there is nothing to fail, so both transfers succeed.
    EXPECT_TRUE(empty->TransferDataToWindow());
    EXPECT_TRUE(empty->TransferDataFromWindow());

    std::vector<int> calls;
    auto* book = new kvRecurNotebook(frame, wxID_ANY, wxDefaultPosition, wxSize(300, 200));
    for (int i = 0; i < 3; ++i) {
        auto* page = new wxPanel(book);
        // Each page holds a field with the validator, so the framework's own
        // descent into the page is what reaches it, exactly once per page.
        auto* field = new wxTextCtrl(page, wxID_ANY);
        // Only page 1 answers false, so a transfer has to stop after pages 0 and 1.
        field->SetValidator(CountingValidator(i != 1, &calls, i));
        book->AddPage(page, wxString::Format("page %d", i));
    }
    EXPECT_FALSE(book->TransferDataToWindow());
    EXPECT_EQ(calls, (std::vector<int>{0, 1}));  // the third page is not asked
    calls.clear();
    EXPECT_FALSE(book->TransferDataFromWindow());
    EXPECT_EQ(calls, (std::vector<int>{0, 1}));
}

}  // namespace
