// The previewing dialogs' preview work (previewing_dialog.h, (3) and (4)),
// driven with real input under Xvfb: a value outside its field's range runs
// no preview and says nothing while the user types (Ok names it); a slow
// preview leaves the dialog answering, Cancel ends it at once, its result
// reaches the picture when it comes late, and the result of an ended or
// outdated preview never does; the picture is read back from the X server.
#include "editor/filter_preview.h"
#include "editor/operations/adjust_dialogs.h"
#include "editor/operations/effect_dialogs.h"
#include "editor/operations/filter_dialogs.h"
#include "foundation/rtype_ctrl.h"

#include "app_under_test.h"
#include "dialog_script.h"
#include "editor_test_util.h"
#include "screen_helpers.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

long MsSince(Clock::time_point start) {
    return static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

// Runs the event loop until `done` holds or `ms` have passed; whether it held.
bool PumpUntil(const std::function<bool()>& done, int ms) {
    const auto start = Clock::now();
    while (!done()) {
        if (MsSince(start) > ms) return false;
        edtest::Pump(1);
        wxMilliSleep(5);
    }
    return true;
}

void Click(wxWindow* window) {
    wxUIActionSimulator sim;
    const wxRect rect = window->GetScreenRect();
    sim.MouseMove(rect.GetPosition() + wxSize(rect.width / 2, rect.height / 2));
    edtest::Pump();
    sim.MouseClick();
}

// Replaces the text of `field` by `text`, key by key.
void TypeInto(wxWindow* field, const char* text) {
    field->SetFocus();
    edtest::Pump();
    wxUIActionSimulator sim;
    sim.Char('a', wxMOD_CONTROL);
    sim.Char(WXK_DELETE);
    sim.Text(text);
    edtest::Pump();
}

// What the X server shows of `window`, grabbed with GraphicsMagick's screen
// reader (an outside program).
wxImage ScreenOf(wxWindow* window, const std::string& folder) {
    window->Refresh();
    edtest::Pump(20);
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) wxImage::AddHandler(new wxPNGHandler);
    const std::string path = folder + "/screen.png";
    const std::string command = "gm import -window root '" + path + "' 2>&1";
    if (std::system(command.c_str()) != 0) {
        ADD_FAILURE() << "cannot grab the screen";
        return wxImage();
    }
    wxImage screen(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG);
    std::remove(path.c_str());
    if (!screen.IsOk()) return wxImage();
    const wxRect rect = window->GetScreenRect();
    return screen.GetSubImage(rect.Intersect(wxRect(0, 0, screen.GetWidth(), screen.GetHeight())));
}

// Whether both grabs show the same pixels inside their 2-pixel borders.
bool SameInside(const wxImage& a, const wxImage& b) {
    if (!a.IsOk() || !b.IsOk() || a.GetSize() != b.GetSize()) return false;
    for (int y = 3; y < a.GetHeight() - 3; ++y) {
        for (int x = 3; x < a.GetWidth() - 3; ++x) {
            if (a.GetRed(x, y) != b.GetRed(x, y) || a.GetGreen(x, y) != b.GetGreen(x, y) ||
                a.GetBlue(x, y) != b.GetBlue(x, y))
                return false;
        }
    }
    return true;
}

// A Gaussian Blur whose preview waits `delay` before it starts: a late
// result stays late however many idle cores the library has to run on.
class LateBlurDialog : public imGaussianBlurDialog {
public:
    LateBlurDialog(const imImage& image, std::chrono::milliseconds delay)
        : imGaussianBlurDialog(nullptr, image, wxNullBitmap), m_delay(delay) {}
    using imGaussianBlurDialog::Filter;
    imImage Filter(const imImage& image, double radius, double sigma) const override {
        std::this_thread::sleep_for(m_delay);
        return imGaussianBlurDialog::Filter(image, radius, sigma);
    }

private:
    std::chrono::milliseconds m_delay;
};

class PreviewWork : public ::testing::Test {
protected:
    void TearDown() override {
        for (imPreviewingDialog* dialog : m_dialogs) dialog->Destroy();
        edtest::Pump();
    }

    // Shows `dialog` with "Preview" ticked (the tick itself sends nothing).
    template <typename D>
    D* Show(D* dialog) {
        m_dialogs.push_back(dialog);
        dialog->GetPreviewPanel()->EnablePreview(true);
        dialog->Show();
        dialog->Raise();
        edtest::Pump(20);
        return dialog;
    }

    // A Gaussian Blur at its largest sigma over a 1000 x 1000 picture: the
    // preview window is zoomed out `zoomOuts` times (three show all of it,
    // two a 720 x 720 part), so the sample is large and the preview takes
    // seconds; `delay` is added before the operation starts.
    imGaussianBlurDialog* SlowBlur(int zoomOuts = 3,
                                   std::chrono::milliseconds delay = std::chrono::milliseconds(0)) {
        auto* dialog = new LateBlurDialog(edtest::GradientImage(1000, 1000), delay);
        m_dialogs.push_back(dialog);
        dialog->Show();
        dialog->Raise();
        edtest::Pump(20);
        dialog->GetField(1)->SetValue("   10");
        wxWindow* zoomOut = dialog->FindWindow(FilterPreviewPanel::ID_ZOOM_OUT);
        for (int i = 0; i < zoomOuts; ++i) {
            Click(zoomOut);
            edtest::Pump();
        }
        EXPECT_EQ(dialog->GetPreviewPanel()->GetPreviewWindow()->GetScale(), 1.0 / (1 << zoomOuts));
        EXPECT_EQ(dialog->GetPreviewRuns(), 0);  // "Preview" is still off
        return dialog;
    }

    // Ticks "Preview" with the pointer; the slow preview starts.
    void StartSlowPreview(imPreviewingDialog* dialog) {
        wxWindow* check = dialog->FindWindow(FilterPreviewPanel::ID_PREVIEW_CHECK);
        Click(check);
        ASSERT_TRUE(PumpUntil([dialog] { return dialog->GetPreviewRuns() == 1; }, 2000));
        ASSERT_TRUE(dialog->IsPreviewRunning()) << "the preview was not slow";
    }

    edtest::ScopedConfig config;
    lvtest::ScopedTempDir folder;
    std::vector<imPreviewingDialog*> m_dialogs;
};

// A typed value outside its field's range, left for the preview timer, runs
// no operation (the library would search for a kernel for minutes, or take
// hundreds of megabytes, without reporting) and logs nothing: the message is
// Ok's.
TEST_F(PreviewWork, TypedValueOutOfRangeRunsNoPreviewAndSaysNothing) {
    struct Case {
        const char* name;
        std::function<imPreviewingDialog*(const imImage&)> make;
        size_t row;
        const char* typed;
        const char* message;
    };
    const Case cases[] = {
        {"Gaussian Blur sigma 400",
         [](const imImage& i) { return new imGaussianBlurDialog(nullptr, i, wxNullBitmap); }, 1,
         "400", "Number must be between 0.1 and 10"},
        {"Sharpen sigma 0",
         [](const imImage& i) { return new imSharpenDialog(nullptr, i, wxNullBitmap); }, 1, "0",
         "Number must be between 0.1 and 10"},
        {"Wave amplitude 99999",
         [](const imImage& i) { return new imWaveDialog(nullptr, i, wxNullBitmap); }, 0, "99999",
         "Number must be between 0.1 and 100"},
    };
    const imImage image = edtest::GradientImage(180, 180);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        imPreviewingDialog* dialog = Show(c.make(image));
        lvtest::LogCapture log;
        TypeInto(dialog->GetField(c.row), c.typed);
        ASSERT_EQ(dialog->GetFieldText(c.row).Strip(wxString::both), c.typed);
        ASSERT_TRUE(dialog->IsPreviewTimerRunning());
        const auto start = Clock::now();
        ASSERT_TRUE(PumpUntil([dialog] { return !dialog->IsPreviewTimerRunning(); }, 3000));
        EXPECT_LT(MsSince(start), 1500) << "the dialog did not answer";
        edtest::Pump();
        EXPECT_EQ(dialog->GetPreviewRuns(), 0);
        EXPECT_FALSE(dialog->IsPreviewRunning());
        EXPECT_FALSE(dialog->GetPreviewPanel()->GetPreviewWindow()->HasPreview());
        EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
        long from = 0, to = 0;
        dialog->GetField(c.row)->GetSelection(&from, &to);
        EXPECT_EQ(from, to) << "the typed text is selected";
    }
}

// The user's typing with "Preview" on, pausing longer than the preview's
// delay after each key: the field cleared to be retyped, then "0", "0." on
// the way to "0.25", each out of range for a while. No window comes up (the
// program's log shows its errors in message boxes, and the script answers
// none), the text stays as typed, and the value previews once it passes.
// Ok with a bad value shows the field's message and keeps the dialog open.
TEST_F(PreviewWork, TypingThroughBadValuesShowsNoMessageUntilOk) {
    struct Case {
        const char* name;
        std::function<imPreviewingDialog*(const imImage&)> make;
        size_t row;
        const char* message;
    };
    const Case cases[] = {
        {"Levels mid point",
         [](const imImage& i) { return new imLevelsDialog(nullptr, i, wxNullBitmap); }, 1,
         "Number must be between 0.1 and 10"},
        {"Gaussian Blur sigma",
         [](const imImage& i) { return new imGaussianBlurDialog(nullptr, i, wxNullBitmap); }, 1,
         "Number must be between 0.1 and 10"},
    };
    wxLogGui screenLog;  // the program's log target: errors come as message boxes
    wxLog* previous = wxLog::SetActiveTarget(&screenLog);
    const imImage image = edtest::GradientImage(120, 120);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lvtest::DialogScript windows;  // no answer: any window fails the test
        imPreviewingDialog* dialog = Show(c.make(image));
        wxTextCtrl* field = dialog->GetField(c.row);
        // Waits past the preview's delay, as a user pausing between keys.
        auto pause = [dialog] {
            EXPECT_TRUE(PumpUntil([dialog] { return !dialog->IsPreviewTimerRunning(); }, 3000));
            PumpUntil([] { return false; }, 200);
        };
        field->SetFocus();
        edtest::Pump();
        wxUIActionSimulator sim;
        sim.Char('a', wxMOD_CONTROL);
        sim.Char(WXK_DELETE);
        edtest::Pump();
        ASSERT_EQ(dialog->GetFieldText(c.row), "");
        pause();
        for (const char key : std::string("0.25")) {
            sim.Char(key);
            edtest::Pump();
            pause();
        }
        EXPECT_EQ(windows.Shown(), 0);
        EXPECT_EQ(dialog->GetFieldText(c.row), "0.25") << "a key replaced a selected text";
        EXPECT_EQ(dialog->GetPreviewRuns(), 2) << "0.2 and 0.25 preview";
        ASSERT_TRUE(PumpUntil([dialog] { return !dialog->IsPreviewRunning(); }, 5000));
        EXPECT_TRUE(dialog->GetPreviewPanel()->GetPreviewWindow()->HasPreview());

        sim.Char(WXK_BACK);
        sim.Char(WXK_BACK);
        sim.Char(WXK_BACK);
        edtest::Pump();
        ASSERT_EQ(dialog->GetFieldText(c.row), "0");
        windows.Add(lvtest::ExpectMessage(c.message));
        dialog->SetReturnCode(0);
        Click(dialog->FindWindow(wxID_OK));
        EXPECT_TRUE(PumpUntil([&windows] { return windows.Left() == 0; }, 3000))
            << "Ok showed no message";
        edtest::Pump();
        EXPECT_TRUE(dialog->IsShown());
        EXPECT_NE(dialog->GetReturnCode(), wxID_OK);
    }
    wxLog::SetActiveTarget(previous);
}

// Hue/Saturation/Lightness, whose ranges hold 0, at Ok with a box emptied or
// holding a sign or a point alone (texts that read as 0): refused with the
// box's range message, as the other dialogs refuse it, the dialog open and
// nothing stored; the same box with a number then closes it with Ok. The
// keys are typed and Ok clicked through the X server.
TEST_F(PreviewWork, HslOkRefusesABoxWithoutANumberWithItsRange) {
    struct Case {
        size_t row;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {0, "", "Number must be between -180 and 180"},
        {1, "-", "Number must be between -100 and 100"},
        {2, ".", "Number must be between -100 and 100"},
    };
    wxLogGui screenLog;  // the program's log target: errors come as message boxes
    wxLog* previous = wxLog::SetActiveTarget(&screenLog);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + " '" + c.text + "'");
        lvtest::DialogScript windows;  // no answer: any other window fails the test
        imHSLDialog* dialog =
            Show(new imHSLDialog(nullptr, edtest::GradientImage(60, 60), wxNullBitmap));
        TypeInto(dialog->GetField(c.row), c.text);
        ASSERT_EQ(dialog->GetFieldText(c.row), c.text);
        windows.Add(lvtest::ExpectMessage(c.message));
        dialog->SetReturnCode(0);
        Click(dialog->FindWindow(wxID_OK));
        EXPECT_TRUE(PumpUntil([&windows] { return windows.Left() == 0; }, 3000))
            << "Ok showed no message";
        edtest::Pump();
        EXPECT_TRUE(dialog->IsShown());
        EXPECT_NE(dialog->GetReturnCode(), wxID_OK);
        EXPECT_FALSE(config->HasEntry("/HSLDialog/Hue")) << "a refused Ok stored the values";

        TypeInto(dialog->GetField(c.row), "-12");
        Click(dialog->FindWindow(wxID_OK));
        EXPECT_TRUE(PumpUntil([dialog] { return !dialog->IsShown(); }, 3000));
        EXPECT_EQ(dialog->GetReturnCode(), wxID_OK);
        EXPECT_EQ(windows.Shown(), 1);
        config->DeleteAll();
    }
    wxLog::SetActiveTarget(previous);
}

// Gamma Correct with "Link" ticked (its first state): a value typed key by
// key into one channel shows in the other two in the typed text's form, not
// "2.20" beside "2.2".
TEST_F(PreviewWork, GammaLinkShowsTheTypedFormInTheLinkedChannels) {
    imGammaDialog* dialog =
        Show(new imGammaDialog(nullptr, edtest::GradientImage(60, 60), wxNullBitmap));
    ASSERT_TRUE(dialog->GetCheck(0)->GetValue());
    for (const char* typed : {"2.2", "1.75", "3", "0.5"}) {
        TypeInto(dialog->GetField(0), typed);
        ASSERT_EQ(dialog->GetFieldText(0), typed);
        EXPECT_EQ(dialog->GetFieldText(1), typed);
        EXPECT_EQ(dialog->GetFieldText(2), typed);
    }
    lvtest::SaveScreenshot(dialog, "gamma-linked");
}

// While a slow preview runs the dialog's event loop goes on (a timer fires);
// a click on Cancel ends the dialog and the operation within half a second,
// and the picture keeps the untouched sample.
TEST_F(PreviewWork, SlowPreviewLeavesTheDialogAnsweringAndCancelEndsIt) {
    imGaussianBlurDialog* dialog = SlowBlur();
    StartSlowPreview(dialog);

    int ticks = 0;
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&ticks](wxTimerEvent&) { ++ticks; });
    timer.Start(20);
    PumpUntil([] { return false; }, 300);
    timer.Stop();
    EXPECT_GE(ticks, 5) << "the event loop stood still";
    ASSERT_TRUE(dialog->IsPreviewRunning()) << "the preview ended by itself";
    EXPECT_FALSE(dialog->GetPreviewPanel()->GetPreviewWindow()->HasPreview());

    wxWindow* cancel = dialog->FindWindow(wxID_CANCEL);
    const wxRect rect = cancel->GetScreenRect();
    wxUIActionSimulator sim;
    sim.MouseMove(rect.GetPosition() + wxSize(rect.width / 2, rect.height / 2));
    edtest::Pump();
    const auto start = Clock::now();
    sim.MouseClick();
    ASSERT_TRUE(PumpUntil([dialog] { return !dialog->IsShown(); }, 5000));
    EXPECT_LT(MsSince(start), 500);
    EXPECT_FALSE(dialog->IsPreviewRunning());
    EXPECT_EQ(dialog->GetReturnCode(), wxID_CANCEL);
    EXPECT_FALSE(dialog->GetPreviewPanel()->GetPreviewWindow()->HasPreview());
}

// A slow preview's result, arriving after the dialog stopped waiting for
// it, reaches the picture when the view and the "Preview" switch are as they
// were when it started. One whose switch went off or whose view the user is
// dragging (a drag reports only when it ends) is left out: the picture
// still shows what the "Original" window shows.
TEST_F(PreviewWork, SlowPreviewResultReachesThePictureOnlyWhileItsViewStands) {
    struct Case {
        const char* name;
        int zoomOuts;
        std::function<void(imPreviewingDialog*)> act;
        bool released;  // whether the mouse button is up again
        bool shown;     // whether the result reaches the picture
    };
    const Case cases[] = {
        {"Left alone", 3, [](imPreviewingDialog*) {}, true, true},
        {"Preview unticked", 3,
         [](imPreviewingDialog* d) {
             Click(d->FindWindow(FilterPreviewPanel::ID_PREVIEW_CHECK));
             edtest::Pump();
         },
         true, false},
        // Two zoom-outs show a 720 x 720 part, so the view can move.
        {"View dragged, button held", 2,
         [](imPreviewingDialog* d) {
             const wxRect rect = d->GetPreviewPanel()->GetPreviewWindow()->GetScreenRect();
             const wxPoint centre = rect.GetPosition() + wxSize(rect.width / 2, rect.height / 2);
             wxUIActionSimulator sim;
             sim.MouseMove(centre);
             edtest::Pump();
             sim.MouseDown();
             edtest::Pump();
             for (int step = 1; step <= 4; ++step) {
                 sim.MouseMove(centre - wxSize(10 * step, 10 * step));
                 edtest::Pump();
             }
         },
         false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Run alone on many cores, the blur of a 720 x 720 sample can end
        // before the drag; the delay keeps the result late.
        imGaussianBlurDialog* dialog = SlowBlur(c.zoomOuts, std::chrono::milliseconds(2000));
        StartSlowPreview(dialog);
        // Past the double-click time of the click that ticked "Preview".
        PumpUntil([] { return false; }, 600);
        ASSERT_TRUE(dialog->IsPreviewRunning());
        const wxPoint origin = dialog->GetPreviewPanel()->GetPreviewWindow()->GetOrigin();
        c.act(dialog);
        if (!c.released) {
            EXPECT_NE(dialog->GetPreviewPanel()->GetPreviewWindow()->GetOrigin(), origin);
        }
        // The operation runs to its end (or is ended).
        ASSERT_TRUE(PumpUntil([dialog] { return !dialog->IsPreviewRunning(); }, 60000));
        edtest::Pump(10);
        FilterPreviewWindow* preview = dialog->GetPreviewPanel()->GetPreviewWindow();
        EXPECT_EQ(preview->HasPreview(), c.shown);
        const std::string where = folder.Path();
        EXPECT_EQ(SameInside(ScreenOf(preview, where),
                             ScreenOf(dialog->GetPreviewPanel()->GetSourceWindow(), where)),
                  !c.shown)
            << (c.shown ? "the picture shows the untouched sample"
                        : "the picture shows a processed image");
        if (!c.released) {
            wxUIActionSimulator().MouseUp();
            edtest::Pump();
        }
        wxCommandEvent cancel(wxEVT_BUTTON, wxID_CANCEL);
        cancel.SetEventObject(dialog->FindWindow(wxID_CANCEL));
        dialog->GetEventHandler()->ProcessEvent(cancel);
        EXPECT_FALSE(dialog->IsPreviewRunning());
    }
}

}  // namespace
