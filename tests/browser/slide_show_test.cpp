// The slide show: stepping, the timer, keys and buttons over a small catalog
// with picture files and a missing one; the canvas painted at a fixed size;
// the options dialog and its settings.
#include "browser/slide_show.h"

#include "browser/slide_show_dialog.h"
#include "foundation/help_pages.h"
#include "foundation/rtype_ctrl.h"

#include "browser_fixture.h"
#include "widget_test_util.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

namespace {

using lvtest::CatalogFixture;
using lvtest::Storage;

// A PNG of w x h in one colour.
void WritePicture(const std::string& path, int w, int h, unsigned char red) {
    // The red value is the picture's mark: it tells the picture from a black or a white
    // background, while green and blue are the same in all of them.
    wxImage image(w, h);
    image.SetRGB(wxRect(0, 0, w, h), red, 10, 20);
    // A fatal assertion leaves only this function. The caller goes on and fails later, where the
    // picture is missing.
    ASSERT_TRUE(image.SaveFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG));
}

class SlideShowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fixture.Ok());
        // The image handlers are global to the program, so the PNG one is added by the first test
        // that needs it and found by the others. wxWidgets owns it from then on.
        if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
            wxImage::AddHandler(new wxPNGHandler);
        // Three pictures with their entries, in the order p0, p1, p2. The positions in the tests
        // are therefore 0 to 2.
        for (int i = 0; i < 3; ++i) {
            const std::string name = "p" + std::to_string(i) + ".png";
            WritePicture(fixture.dir.File(name), 40, 30, static_cast<unsigned char>(100 + i));
            ids.Add(fixture.AddEntry(name));
        }
        // An entry without a file behind it. It is not among the ids, so it is shown only by a
        // test that puts it there.
        missing = fixture.AddEntry("gone.png");
    }
    // The frame takes its ids when it is created, so a test has to change them before this call.
    // It has no parent and nobody else deletes it: a test ends it with Destroy or by a key that
    // closes it.
    SlideShowFrame* Open(int seconds, bool loop, bool controls = true) {
        SlideShowData data;
        data.catalog = fixture.photheca.get();
        data.imageIds = ids;
        data.seconds = seconds;
        data.loop = loop;
        data.showControls = controls;
        auto* frame = new SlideShowFrame;
        frame->Create(nullptr, "Slide Show", data);
        return frame;
    }
    // The key goes straight to the canvas, so the window needs no keyboard focus.
    void Key(SlideShowFrame* frame, int code) {
        wxKeyEvent event(wxEVT_CHAR);
        event.m_keyCode = code;
        frame->GetCanvas()->GetEventHandler()->ProcessEvent(event);
    }
    void Button(SlideShowFrame* frame, int id) {
        wxCommandEvent event(wxEVT_BUTTON, id);
        frame->OnButton(event);
    }
    // Calls the handler as if the interval had run out. The tests count such ticks and never wait
    // for the real timer.
    void Tick(SlideShowFrame* frame) {
        wxTimerEvent event(frame->GetTimer());
        frame->OnTimer(event);
    }

    CatalogFixture fixture{Storage::XBase};
    wxArrayLong ids;
    long missing = -1;
};

TEST_F(SlideShowTest, SteppingWithAndWithoutLoop) {
    // Without loop the ends hold: a third step right stays at 2, and a step left from 0 stays at
    // 0. With loop they join: left from 0 gives 2, and right from 2 gives 0. Return and Down step
    // forward, Up steps back.
    const struct {
        bool loop;
        std::vector<int> keys;
        std::vector<int> positions;  // after each key
    } cases[] = {
        {false, {WXK_RIGHT, WXK_RIGHT, WXK_RIGHT, WXK_HOME, WXK_LEFT, WXK_END}, {1, 2, 2, 0, 0, 2}},
        {true, {WXK_LEFT, WXK_RETURN, WXK_DOWN, WXK_UP, WXK_END, WXK_RIGHT}, {2, 0, 1, 0, 2, 0}},
    };
    for (const auto& c : cases) {
        SlideShowFrame* frame = Open(0, c.loop);
        EXPECT_EQ(0, frame->GetPosition());
        EXPECT_TRUE(frame->GetCanvas()->GetImage().Ok());
        for (size_t i = 0; i < c.keys.size(); ++i) {
            Key(frame, c.keys[i]);
            EXPECT_EQ(c.positions[i], frame->GetPosition()) << "loop " << c.loop << " step " << i;
        }
        frame->Destroy();
    }
}

TEST_F(SlideShowTest, TimerPlaysToTheLastImageAndPauses) {
    SlideShowFrame* frame = Open(5, false);
    ASSERT_NE(nullptr, frame->GetPlayButton());
    EXPECT_TRUE(frame->IsPlaying());
    EXPECT_TRUE(frame->GetTimer().IsRunning());
    // The option is in seconds, the timer in milliseconds. It repeats by itself, so it is not
    // started again for each picture.
    EXPECT_EQ(5000, frame->GetTimer().GetInterval());
    EXPECT_FALSE(frame->GetTimer().IsOneShot());
    EXPECT_EQ("Pause", frame->GetPlayButton()->GetLabel());
    Tick(frame);
    Button(frame, ID_SLIDE_NEXT);  // a manual step leaves the timer alone
    EXPECT_TRUE(frame->GetTimer().IsRunning());
    EXPECT_EQ(2, frame->GetPosition());
    // The show stops at the tick after the last picture, not on reaching it, so that picture too
    // stays up for its full delay.
    Tick(frame);
    EXPECT_EQ(2, frame->GetPosition());
    EXPECT_FALSE(frame->IsPlaying());
    EXPECT_EQ("Play", frame->GetPlayButton()->GetLabel());
    // Play on the last image of a show without loop starts over.
    Button(frame, ID_SLIDE_PLAY);
    EXPECT_EQ(0, frame->GetPosition());
    EXPECT_TRUE(frame->IsPlaying());
    // With a timer, Space pauses and resumes; without one it steps forward, as the next test
    // shows.
    Key(frame, WXK_SPACE);
    EXPECT_FALSE(frame->IsPlaying());
    frame->Destroy();

    SlideShowFrame* looping = Open(2, true);
    // Four ticks over three pictures: 1, 2, 0, 1. The show is still playing, since a loop has no
    // end to stop at.
    for (int i = 0; i < 4; ++i) Tick(looping);
    EXPECT_EQ(1, looping->GetPosition());
    EXPECT_TRUE(looping->IsPlaying());
    looping->Destroy();
}

// A delay of 0 means no timer at all. There is then nothing to pause, so the Play button is left
// out even though the controls are asked for.
TEST_F(SlideShowTest, WithoutDelayThereIsNoTimerAndSpaceSteps) {
    SlideShowFrame* frame = Open(0, false);
    EXPECT_EQ(nullptr, frame->GetPlayButton());
    EXPECT_FALSE(frame->IsPlaying());
    EXPECT_FALSE(frame->GetTimer().IsRunning());
    Key(frame, WXK_SPACE);
    EXPECT_EQ(1, frame->GetPosition());
    frame->Destroy();

    // Here the delay is set but the controls are not, so there are no buttons and the keys alone
    // steer the show.
    SlideShowFrame* bare = Open(3, false, false);
    EXPECT_EQ(nullptr, bare->GetPlayButton());
    EXPECT_EQ(nullptr, bare->FindWindow(ID_SLIDE_QUIT));
    Key(bare, WXK_END);
    EXPECT_EQ(2, bare->GetPosition());
    bare->Destroy();
}

TEST_F(SlideShowTest, AMissingFileShowsBlackAndTheShowGoesOn) {
    // The order is now p0, gone, p1, p2. The missing picture keeps its position and its delay
    // instead of being skipped.
    ids.Insert(missing, 1);
    SlideShowFrame* frame = Open(4, false);
    Tick(frame);
    EXPECT_EQ(1, frame->GetPosition());
    EXPECT_FALSE(frame->GetCanvas()->GetImage().Ok());
    Tick(frame);
    EXPECT_EQ(2, frame->GetPosition());
    // The picture after the gap loads again, so one failure does not stay with the canvas.
    EXPECT_TRUE(frame->GetCanvas()->GetImage().Ok());
    EXPECT_TRUE(frame->IsPlaying());
    frame->Destroy();
}

TEST_F(SlideShowTest, EscapeEndsTheShowAndEnablesTheOtherWindowsAgain) {
    auto* other = new wxFrame(nullptr, wxID_ANY, "other");
    // The other window exists before the show starts, because it is the start of the show that
    // disables it.
    other->Show();
    SlideShowFrame* frame = Open(5, true);
    EXPECT_FALSE(other->IsEnabled());
    Key(frame, WXK_ESCAPE);
    EXPECT_FALSE(frame->IsPlaying());
    // Escape stops the timer at once, but the frame goes away with events still in the queue. The
    // other windows are enabled only when these have been handled. The show's frame needs no
    // Destroy here, as it closes itself.
    lvtest::Pump();
    EXPECT_TRUE(other->IsEnabled());
    other->Destroy();
}

TEST_F(SlideShowTest, CanvasCentresThePictureOnBlack) {
    // All cases are drawn into 200 x 100. For 40 x 30 the height is the limit: 100 / 30 times 40
    // is 133.3, cut to 133, and the zoom is then worked out again from that width. 400 x 300 is
    // reduced to the same size although scaling is off, so the option decides only whether small
    // pictures are enlarged.
    const struct {
        int w, h;
        bool scale;
        wxSize bitmap;
    } cases[] = {
        {40, 30, false, {40, 30}},
        // The zoom 133 / 40 gives 99.75 rows, truncated.
        {40, 30, true, {133, 99}},
        {400, 300, false, {133, 99}},
        {200, 100, false, {200, 100}},
    };
    auto* host = new wxFrame(nullptr, wxID_ANY, "canvas");
    auto* canvas = new SlideShowCanvas(host, wxID_ANY);
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h << " scale " << c.scale);
        const std::string path = fixture.dir.File("c.png");
        WritePicture(path, c.w, c.h, 200);
        imImage image;
        ASSERT_TRUE(image.LoadFile(wxString::FromUTF8(path)));
        canvas->SetScaleToFit(c.scale);
        canvas->SetImage(image);
        wxBitmap target(200, 100);
        wxMemoryDC dc(target);
        // The bitmap starts out white, so a pixel that Render leaves out shows up in the checks
        // for black.
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        canvas->Render(dc, wxSize(200, 100));
        // The bitmap has to be released from the memory DC before its pixels are read.
        dc.SelectObject(wxNullBitmap);
        EXPECT_EQ(c.bitmap, canvas->GetBitmap().GetSize());
        const wxImage shot = target.ConvertToImage();
        EXPECT_EQ(200, shot.GetRed(100, 50));  // the picture in the middle
        // A picture of exactly this size leaves no band to look at.
        if (c.bitmap != wxSize(200, 100)) {
            EXPECT_EQ(0, shot.GetRed(0, 0));  // black bands, no pixel left white
            EXPECT_EQ(0, shot.GetRed(199, 99));
            EXPECT_EQ(0, shot.GetGreen(0, 99));
            if (c.bitmap.GetHeight() < 100) {
                // With 99 rows in 100 one row is left over. Half of it rounds down to an offset of
                // 0, so it lies at the bottom, where it is easily left unpainted.
                EXPECT_EQ(0, shot.GetRed(100, 99));
            }
        }
    }
    host->Destroy();
}

TEST_F(SlideShowTest, ButtonPicturesAreSixteenByFifteen) {
    const wxImage first = SlideShowFrame::ButtonPicture(ID_SLIDE_FIRST).ConvertToImage();
    EXPECT_EQ(16, first.GetWidth());
    EXPECT_EQ(15, first.GetHeight());
    EXPECT_EQ(0, first.GetRed(3, 2));  // bar
    EXPECT_EQ(0, first.GetRed(7, 7));  // point of the triangle
    EXPECT_NE(0, first.GetRed(7, 6));  // above the point is empty
    // The corner belongs to the background, which is masked out so that the button's own colour
    // shows through.
    EXPECT_TRUE(first.IsTransparent(0, 0));
}

class SlideShowDialogTest : public ::testing::Test {
protected:
    kvHelpPageStack helpPages;
    // The settings go to a configuration of the test's own, so each test starts as on first use
    // and leaves the user's settings alone.
    lvtest::ScopedConfig config;
    SlideShowData data;
    void PressOk(SlideShowDialog& dialog) {
        wxCommandEvent event(wxEVT_BUTTON, wxID_OK);
        dialog.ProcessWindowEvent(event);
    }
};

TEST_F(SlideShowDialogTest, FirstUseShowsTheDefaultsAndOkStoresTheOptions) {
    SlideShowDialog dialog(nullptr, &data);
    EXPECT_EQ("slideshowdialog.html", kvCurrentHelpPage());
    EXPECT_EQ("5", dialog.GetDelayField()->GetValue());
    EXPECT_FALSE(dialog.GetScaleBox()->GetValue());
    EXPECT_TRUE(dialog.GetLoopBox()->GetValue());
    EXPECT_TRUE(dialog.GetControlsBox()->GetValue());
    // 0 is the lowest delay allowed and the one that turns the timer off, so it must be stored as
    // it is and not be taken for an empty field.
    dialog.GetDelayField()->ChangeValue("0");
    dialog.GetScaleBox()->SetValue(true);
    PressOk(dialog);
    EXPECT_EQ(wxID_OK, dialog.GetReturnCode());
    EXPECT_EQ(0, data.seconds);
    EXPECT_TRUE(data.scaleToFit);
    // The default of -1 tells a setting that was never written from a stored 0.
    EXPECT_EQ(0, config.Config().ReadLong("/SlideShowDialog/Seconds", -1));
    EXPECT_EQ(1, config.Config().ReadLong("/SlideShowDialog/ScaleToFit", -1));
    EXPECT_EQ(1, config.Config().ReadLong("/SlideShowDialog/Loop", -1));
    EXPECT_EQ(1, config.Config().ReadLong("/SlideShowDialog/ShowControls", -1));

    SlideShowDialog again(nullptr, &data);
    EXPECT_EQ("0", again.GetDelayField()->GetValue());
    EXPECT_TRUE(again.GetScaleBox()->GetValue());
}

TEST_F(SlideShowDialogTest, ADelayOutOfRangeKeepsTheDialogOpen) {
    SlideShowDialog dialog(nullptr, &data);
    // One above the upper limit of 100.
    dialog.GetDelayField()->ChangeValue("101");
    // Takes the message from the log, so that it can be compared and does not come up as a dialog.
    lvtest::LogCapture log;
    PressOk(dialog);
    EXPECT_NE(wxID_OK, dialog.GetReturnCode());
    ASSERT_EQ(1u, log.Errors().size());
    EXPECT_EQ("Number must be between 0 and 100", log.Errors()[0]);
    // The check comes before the first write, so a refused OK leaves no setting behind.
    EXPECT_FALSE(config.Config().HasEntry("/SlideShowDialog/Seconds"));
}

}  // namespace
