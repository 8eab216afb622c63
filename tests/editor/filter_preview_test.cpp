// The filter preview window and panel (editor/filter_preview.h): zoom, drag,
// the requests they send, the sample and the repaint of a new preview.
#include "editor/filter_preview.h"

#include "editor_test_util.h"

#include <gtest/gtest.h>
#include <wx/bmpbuttn.h>
#include <wx/checkbox.h>
#include <wx/dcmemory.h>
#include <wx/dialog.h>

#include <memory>

namespace {

// A dialog that counts the panel's requests, as an operation dialog would
// handle them.
class CountingDialog : public wxDialog {
public:
    // Command events travel up from the panel to its parent dialog, which is how a request arrives
    // here. The binding names no id, so a request from a panel with any id is counted, and lastId
    // tells which id it carried.
    CountingDialog() : wxDialog(nullptr, wxID_ANY, "preview test") {
        Bind(imEVT_PREVIEW_UPDATE, [this](wxCommandEvent& event) {
            ++updates;
            lastId = event.GetId();
        });
    }
    int updates = 0;
    int lastId = 0;
};

class FilterPreviewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Created on the heap because the window is ended with Destroy, which also deletes the
        // panel as its child.
        dialog = new CountingDialog;
        image = edtest::GradientImage(640, 480);
        // The id 77 is what the tests expect to find in lastId, showing that requests carry the
        // panel's own id.
        panel = new FilterPreviewPanel(dialog, 77, image, wxNullBitmap);
        dialog->Show();
        // Lets the pending show and layout events run before a test reads client sizes.
        edtest::Pump();
    }
    void TearDown() override { dialog->Destroy(); }

    // Hands the panel a made-up button event. ProcessEvent is synchronous, so scales and counters
    // can be read as soon as this returns. The button's enabled state is not consulted, which is
    // why the tests ask Enabled separately.
    void Click(int id) {
        wxCommandEvent event(wxEVT_BUTTON, id);
        event.SetEventObject(panel->FindWindow(id));
        panel->GetEventHandler()->ProcessEvent(event);
    }
    // Positions are in the window's own coordinates. Only position, sender and id are filled in,
    // so a drag must be sent as a press, motions and a release in that order.
    void Mouse(FilterPreviewWindow* window, wxEventType type, int x, int y) {
        wxMouseEvent event(type);
        event.SetPosition(wxPoint(x, y));
        event.SetEventObject(window);
        event.SetId(window->GetId());
        window->GetEventHandler()->ProcessEvent(event);
    }
    void TickPreview(bool on) {
        auto* check =
            static_cast<wxCheckBox*>(panel->FindWindow(FilterPreviewPanel::ID_PREVIEW_CHECK));
        // SetValue changes the box without sending an event, so the event a user's click would
        // cause is sent by hand, with the state in its int.
        check->SetValue(on);
        wxCommandEvent event(wxEVT_CHECKBOX, FilterPreviewPanel::ID_PREVIEW_CHECK);
        event.SetInt(on ? 1 : 0);
        event.SetEventObject(check);
        panel->GetEventHandler()->ProcessEvent(event);
    }
    bool Enabled(int id) {
        // Runs the update-UI handlers first, as the buttons' enabled state may otherwise still be
        // that of the view before the last click.
        panel->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        return panel->FindWindow(id)->IsEnabled();
    }

    CountingDialog* dialog = nullptr;
    FilterPreviewPanel* panel = nullptr;
    imImage image;
};

TEST_F(FilterPreviewTest, ZoomStepsByTwoKeepsBothViewsTogetherAndRequestsOncePerClick) {
    FilterPreviewWindow* source = panel->GetSourceWindow();
    FilterPreviewWindow* preview = panel->GetPreviewWindow();
    // From scale 1 four clicks reach 16, where zooming in is disabled.
    const double in[] = {2, 4, 8, 16};
    for (double expected : in) {
        int before = dialog->updates;
        Click(FilterPreviewPanel::ID_ZOOM_IN);
        EXPECT_EQ(dialog->updates, before + 1);
        EXPECT_EQ(dialog->lastId, 77);
        EXPECT_DOUBLE_EQ(source->GetScale(), expected);
        EXPECT_DOUBLE_EQ(preview->GetScale(), expected);
        EXPECT_EQ(source->GetOrigin(), preview->GetOrigin());
    }
    EXPECT_FALSE(Enabled(FilterPreviewPanel::ID_ZOOM_IN));
    // Ten halvings lead from 16 to 1/64, the smallest scale, where zooming out is disabled in
    // turn.
    const double out[] = {8, 4, 2, 1, 0.5, 0.25, 0.125, 0.0625, 0.03125, 0.015625};
    for (double expected : out) {
        Click(FilterPreviewPanel::ID_ZOOM_OUT);
        EXPECT_DOUBLE_EQ(preview->GetScale(), expected);
    }
    EXPECT_FALSE(Enabled(FilterPreviewPanel::ID_ZOOM_OUT));
    EXPECT_TRUE(Enabled(FilterPreviewPanel::ID_ZOOM_IN));
}

TEST_F(FilterPreviewTest, ZoomKeepsTheCentreAndClampsAtTheEdge) {
    FilterPreviewWindow* source = panel->GetSourceWindow();
    wxSize visible = source->GetVisibleSize();
    source->SetOrigin(200, 150, false);
    // The point in the middle of the view should stay there. With a view 180 wide the centre is at
    // x 290; at scale 2 the view covers 90 image pixels and starts at 290 - 45 = 245.
    wxPoint centre(200 + visible.x / 2, 150 + visible.y / 2);
    Click(FilterPreviewPanel::ID_ZOOM_IN);
    wxSize half = source->GetVisibleSize();
    EXPECT_EQ(source->GetOrigin(), wxPoint(centre.x - half.x / 2, centre.y - half.y / 2));
    // Zooming back out must undo the step exactly: in the same example 290 - 90 gives 200 again,
    // with no drift from rounding.
    Click(FilterPreviewPanel::ID_ZOOM_OUT);
    EXPECT_EQ(source->GetOrigin(), wxPoint(200, 150));
    // Near the right edge the view ends at the image's edge.
    source->SetOrigin(10000, 10000, false);
    // The largest origin is the image size less the visible size, so a view of 180 x 180 stops at
    // (460, 300).
    EXPECT_EQ(source->GetOrigin(), wxPoint(640 - visible.x, 480 - visible.y));
    // Only the source window was moved, yet the preview has to follow.
    EXPECT_EQ(panel->GetPreviewWindow()->GetOrigin(), source->GetOrigin());
}

TEST_F(FilterPreviewTest, DragRequestsOnlyOnReleaseAndMovesBothViews) {
    FilterPreviewWindow* preview = panel->GetPreviewWindow();
    Mouse(preview, wxEVT_LEFT_DOWN, 100, 100);
    // The view moves against the pointer, measured from the press. At scale 1 this motion gives
    // (40, 30) and the next (50, 40), both without a request.
    Mouse(preview, wxEVT_MOTION, 60, 70);
    Mouse(preview, wxEVT_MOTION, 50, 60);
    EXPECT_EQ(dialog->updates, 0);
    EXPECT_EQ(preview->GetOrigin(), wxPoint(50, 40));
    Mouse(preview, wxEVT_LEFT_UP, 50, 60);
    EXPECT_EQ(dialog->updates, 1);
    EXPECT_EQ(panel->GetSourceWindow()->GetOrigin(), wxPoint(50, 40));
    // Dragging from the other window past the edge stops at the edge.
    FilterPreviewWindow* source = panel->GetSourceWindow();
    // Starts at origin (50, 40) and moves the pointer by 160 each way, which would give (-110,
    // -120) and is held at (0, 0).
    Mouse(source, wxEVT_LEFT_DOWN, 10, 10);
    Mouse(source, wxEVT_MOTION, 170, 170);
    Mouse(source, wxEVT_LEFT_UP, 170, 170);
    EXPECT_EQ(dialog->updates, 2);
    EXPECT_EQ(preview->GetOrigin(), wxPoint(0, 0));
    // A click without movement also asks once; a release alone does nothing.
    Mouse(preview, wxEVT_LEFT_DOWN, 20, 20);
    Mouse(preview, wxEVT_LEFT_UP, 20, 20);
    EXPECT_EQ(dialog->updates, 3);
    // The release before this one ended the drag, so no press is pending and the count stays at 3.
    Mouse(preview, wxEVT_LEFT_UP, 20, 20);
    EXPECT_EQ(dialog->updates, 3);
}

TEST_F(FilterPreviewTest, PreviewCheckBoxRequestsWhenTickedAndDropsWhenUnticked) {
    panel->EnablePreview(true);
    EXPECT_TRUE(panel->IsPreviewEnabled());
    EXPECT_EQ(dialog->updates, 0);  // EnablePreview sends nothing
    panel->SetPreviewImage(edtest::FlatImage(180, 180, 255, 0, 0));
    EXPECT_TRUE(panel->GetPreviewWindow()->HasPreview());
    // Unticking throws the picture away but asks for nothing. Ticking again finds no picture to
    // show and has to request one.
    TickPreview(false);
    EXPECT_FALSE(panel->GetPreviewWindow()->HasPreview());
    EXPECT_EQ(dialog->updates, 0);
    TickPreview(true);
    EXPECT_EQ(dialog->updates, 1);
    EXPECT_EQ(dialog->lastId, 77);
}

TEST_F(FilterPreviewTest, SampleIsTheVisiblePartAtTheImagesResolution) {
    FilterPreviewWindow* preview = panel->GetPreviewWindow();
    wxSize client = preview->GetClientSize();
    imImage sample = panel->GetSampleImage();
    ASSERT_TRUE(sample.Ok());
    EXPECT_EQ(sample.GetWidth(), client.x);
    EXPECT_EQ(sample.GetHeight(), client.y);
    Click(FilterPreviewPanel::ID_ZOOM_IN);
    preview->SetOrigin(100, 50, false);
    sample = panel->GetSampleImage();
    // At scale 2 the sample needs half as many image pixels, rounded up so that a partly visible
    // last pixel is included: 181 screen pixels need 91.
    EXPECT_EQ(sample.GetWidth(), (client.x + 1) / 2);
    EXPECT_EQ(sample.GetHeight(), (client.y + 1) / 2);
    // Comparing with a crop at the same origin shows that the sample starts at (100, 50) and is
    // not scaled. The gradient would give a shifted sample away.
    imImage crop = imImage(image).Crop(100, 50, sample.GetWidth(), sample.GetHeight());
    EXPECT_TRUE(edtest::SamePixels(sample, crop));
}

TEST(FilterPreviewSmallImage, WholeSmallImageIsTheSampleAndAnInvalidSourceGivesNone) {
    auto* dialog = new wxDialog(nullptr, wxID_ANY, "small");
    imImage small = edtest::GradientImage(40, 30);
    auto* panel = new FilterPreviewPanel(dialog, wxID_ANY, small, wxNullBitmap);
    imImage sample = panel->GetSampleImage();
    EXPECT_EQ(sample.GetWidth(), 40);
    EXPECT_EQ(sample.GetHeight(), 30);
    // The whole 40 x 30 image already fits in the view, so there is nothing to scroll and the
    // origin stays at (0, 0).
    panel->GetPreviewWindow()->SetOrigin(20, 20, false);
    EXPECT_EQ(panel->GetPreviewWindow()->GetOrigin(), wxPoint(0, 0));
    // A panel can be built on an invalid image; its sample is then invalid too and callers have to
    // test Ok.
    auto* empty = new FilterPreviewPanel(dialog, wxID_ANY, imImage(), wxNullBitmap);
    EXPECT_FALSE(empty->GetSampleImage().Ok());
    dialog->Destroy();
}

// A preview handed in is what the window paints, until the view changes.
TEST_F(FilterPreviewTest, NewPreviewIsPaintedAndDroppedByAChangeOfView) {
    FilterPreviewWindow* preview = panel->GetPreviewWindow();
    wxSize client = preview->GetClientSize();
    // Paints into a bitmap and reads one pixel back, so the result does not depend on the screen.
    // Each call renders afresh and thus shows the window's current state.
    auto paintedAt = [&](int x, int y) {
        wxBitmap bitmap(client.x, client.y, 24);
        wxMemoryDC dc(bitmap);
        preview->Render(dc);
        // The bitmap must leave the device context before its pixels are read.
        dc.SelectObject(wxNullBitmap);
        wxImage shot = bitmap.ConvertToImage();
        return wxColour(shot.GetRed(x, y), shot.GetGreen(x, y), shot.GetBlue(x, y));
    };
    imImage sample = panel->GetSampleImage();
    // At origin (0, 0) and scale 1, window pixel (10, 10) is sample pixel (10, 10), so the two can
    // be compared directly.
    imPixel original = sample.GetPixel(10, 10);
    EXPECT_EQ(paintedAt(10, 10), wxColour(original.red, original.green, original.blue));
    panel->SetPreviewImage(edtest::FlatImage(sample.GetWidth(), sample.GetHeight(), 255, 0, 0));
    EXPECT_EQ(paintedAt(10, 10), wxColour(255, 0, 0));
    preview->SetOrigin(30, 30, true);
    EXPECT_FALSE(preview->HasPreview());
    // The gradient's red ends at 220, so a painted pixel of the image itself can never equal this
    // red.
    EXPECT_NE(paintedAt(10, 10), wxColour(255, 0, 0));
    // At scale 2 one image pixel covers a sharp 2 x 2 square.
    Click(FilterPreviewPanel::ID_ZOOM_IN);
    panel->SetPreviewImage(edtest::FlatImage(sample.GetWidth(), sample.GetHeight(), 0, 0, 255));
    // Window pixel (1, 1) still belongs to the first image pixel, which at scale 2 covers window
    // pixels 0 and 1 each way.
    EXPECT_EQ(paintedAt(1, 1), wxColour(0, 0, 255));
}

}  // namespace
