// The dialog base (geometry, sizing, help routing) and the help-page stack.
#include "foundation/smart_dialog.h"

#include "foundation/help_pages.h"

#include "test_env.h"
#include "widget_test_util.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>

#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// Stands in for the main window until the application shell exists: puts the
// main page at the bottom of the stack and answers the Help command by noting
// the page it would show.
class HelpFrame : public wxFrame {
public:
    // A kvHelpPageStack must exist before this is constructed, or the push does nothing. Both
    // event types are bound because the Help button sends a button event and F1 a menu event.
    HelpFrame() : wxFrame(nullptr, wxID_ANY, "main", wxPoint(40, 40), wxSize(500, 400)) {
        kvPushHelpPage("index.html");
        Bind(wxEVT_MENU, &HelpFrame::OnHelp, this, wxID_HELP);
        Bind(wxEVT_BUTTON, &HelpFrame::OnHelp, this, wxID_HELP);
    }
    wxString shownPage;
    int helpCount = 0;

private:
    void OnHelp(wxCommandEvent&) {
        // The page is read when the command arrives, so it is the one on top at that moment.
        shownPage = kvCurrentHelpPage();
        ++helpCount;
    }
};

// A dialog of the usual shape: content of a given minimum size, its page
// pushed for its lifetime.
class TestDialog : public kvSmartDialog {
public:
    TestDialog(wxWindow* parent, const wxString& key, const wxSize& initial,
               const wxSize& content = wxSize(300, 200), const wxString& page = wxString())
        : kvSmartDialog(parent, wxID_ANY, "Test", wxDefaultPosition, initial,
                        wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER, key),
          m_page(page) {
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        auto* panel = new wxPanel(this);
        panel->SetMinSize(content);
        sizer->Add(panel, 1, wxEXPAND);
        help = new wxButton(this, wxID_HELP, "&Help");
        sizer->Add(help);
        SetSizer(sizer);
        // The sizer has to be in place first, because the fitted size comes from it.
        Fit();
        InstallHelpAccelerator();
        if (!m_page.empty()) kvPushHelpPage(m_page);
    }
    // Tests the same condition as the constructor, and m_page does not change in between, so a pop
    // matches a push. A dialog without a page must not pop the page of the window below it.
    ~TestDialog() override {
        if (!m_page.empty()) kvPopHelpPage();
    }
    // The smallest client size the content allows, which includes the Help button's row as well as
    // the panel.
    wxSize ContentMinimum() const { return GetSizer()->GetMinSize(); }
    wxButton* help = nullptr;

private:
    wxString m_page;
};

// The event is processed before this returns, so callers can check the outcome without pumping. As
// a command event it can travel up from the dialog to its parents.
void ClickHelp(wxWindow* dialog) {
    wxCommandEvent click(wxEVT_BUTTON, wxID_HELP);
    click.SetEventObject(dialog);
    dialog->GetEventHandler()->ProcessEvent(click);
}

// LONG_MIN marks an entry to leave out, so a test can store a size without a position.
void WriteGeometry(wxConfigBase& config, const wxString& key, long x, long y, long w, long h) {
    if (x != LONG_MIN) config.Write(key + "/X", x);
    if (y != LONG_MIN) config.Write(key + "/Y", y);
    if (w != LONG_MIN) config.Write(key + "/Width", w);
    if (h != LONG_MIN) config.Write(key + "/Height", h);
}

// Zero or -1 would not do for "absent", as the tests store real positions of 0, -20 and -5000.
constexpr long kNone = LONG_MIN;

TEST(HelpPages, StackWorksOnlyWhileItExists) {
    kvPushHelpPage("before.html");  // no stack yet: nothing happens
    EXPECT_EQ(kvCurrentHelpPage(), "");
    kvPopHelpPage();
    {
        // The free functions work on this object from here to the end of the block; nobody passes
        // it to them.
        kvHelpPageStack stack;
        EXPECT_EQ(kvCurrentHelpPage(), "");
        kvPopHelpPage();  // empty: nothing happens
        kvPushHelpPage("index.html");
        kvPushHelpPage("outer.html");
        kvPushHelpPage("inner.html");
        EXPECT_EQ(stack.GetCount(), 3u);
        // Index 0 is the top of the stack, the page pushed last.
        EXPECT_EQ(stack[0], "inner.html");
        kvPopHelpPage();
        EXPECT_EQ(kvCurrentHelpPage(), "outer.html");
    }
    EXPECT_EQ(kvCurrentHelpPage(), "");  // the stack is gone, not dangling
    kvPushHelpPage("after.html");
    EXPECT_EQ(kvCurrentHelpPage(), "");
}

// Help from nested dialogs reaches the main window, which sees the page of
// the innermost dialog still open.
TEST(SmartDialog, HelpGoesUpToTheMainWindowWithTheTopPage) {
    // Comes before the frame, whose constructor pushes "index.html" onto it.
    kvHelpPageStack stack;
    auto* frame = new HelpFrame;
    frame->Show();
    {
        TestDialog outer(frame, wxString(), wxDefaultSize, wxSize(100, 100), "outer.html");
        {
            // The inner block ends first, so this dialog pops its own page and leaves "outer.html"
            // on top for the next click.
            TestDialog inner(&outer, wxString(), wxDefaultSize, wxSize(100, 100), "inner.html");
            ClickHelp(&inner);
            EXPECT_EQ(frame->shownPage, "inner.html");
            wxCommandEvent menu(wxEVT_MENU, wxID_HELP);  // what F1 sends
            inner.GetEventHandler()->ProcessEvent(menu);
            EXPECT_EQ(frame->helpCount, 2);
        }
        ClickHelp(&outer);
        EXPECT_EQ(frame->shownPage, "outer.html");
    }
    wxCommandEvent menu(wxEVT_MENU, wxID_HELP);
    frame->GetEventHandler()->ProcessEvent(menu);
    EXPECT_EQ(frame->shownPage, "index.html");

    // Two requests from the inner dialog, one from the outer and one from the frame itself. A
    // higher count would mean a request was handled twice on its way up.
    EXPECT_EQ(frame->helpCount, 4);

    TestDialog orphan(nullptr, wxString(), wxDefaultSize);
    ClickHelp(&orphan);  // no parent: ignored
    EXPECT_EQ(frame->helpCount, 4);
    frame->Destroy();
    lvtest::Pump(2);
}

// F1 and the Help button both ask for help; the help table keeps a window's
// own keys beside F1, on a dialog and, through the static form, on a window of
// another base.
TEST(SmartDialog, F1KeyAndHelpButtonBothAskForHelp) {
    // Above wxID_HIGHEST, so it cannot collide with a stock id such as wxID_HELP.
    constexpr int kPageKey = wxID_HIGHEST + 10;
    kvHelpPageStack stack;
    auto* frame = new HelpFrame;
    kvSmartDialog::InstallHelpAccelerator(frame, {{wxACCEL_ALT, 'G', kPageKey}});
    // Both windows use the same key and the same id, so two counters are needed to tell which of
    // them handled a press.
    int frameKeys = 0, dialogKeys = 0;
    frame->Bind(
        wxEVT_MENU, [&](wxCommandEvent&) { ++frameKeys; }, kPageKey);
    auto* inFrame = new wxButton(frame, wxID_ANY, "x");  // takes the focus back
    frame->Show();
    auto* dialog = new TestDialog(frame, wxString(), wxDefaultSize, wxSize(100, 100), "dlg.html");
    // The constructor already installed the help table without extra keys. This second call brings
    // in Alt+G, and F1 must still work after it.
    dialog->InstallHelpAccelerator({{wxACCEL_ALT, 'G', kPageKey}});
    dialog->Bind(
        wxEVT_MENU, [&](wxCommandEvent&) { ++dialogKeys; }, kPageKey);
    dialog->Show();
    lvtest::Pump();
    dialog->help->SetFocus();
    lvtest::Pump();
    wxUIActionSimulator sim;
    // Simulated keys go to whichever window has the focus, and their effect comes through the
    // event loop. That is why the windows are really shown and focused and each press is followed
    // by a pump.
    auto press = [&sim](int key, int modifiers) {
        sim.Char(key, modifiers);
        lvtest::Pump();
    };
    press(WXK_F1, wxMOD_NONE);
    EXPECT_EQ(frame->helpCount, 1);
    press(WXK_SPACE, wxMOD_NONE);  // presses the focused Help button
    EXPECT_EQ(frame->helpCount, 2);
    EXPECT_EQ(frame->shownPage, "dlg.html");
    press('g', wxMOD_ALT);
    EXPECT_EQ(dialogKeys, 1);
    // The dialog's handler does not skip the event, so it must not go on to the parent frame.
    EXPECT_EQ(frameKeys, 0);
    dialog->Destroy();
    // The pump carries out the queued deletion, and the dialog's destructor pops "dlg.html". The
    // frame's help page can only be "index.html" again after that.
    lvtest::Pump(2);

    frame->Raise();
    inFrame->SetFocus();
    lvtest::Pump();
    press(WXK_F1, wxMOD_NONE);
    EXPECT_EQ(frame->helpCount, 3);
    EXPECT_EQ(frame->shownPage, "index.html");
    press('g', wxMOD_ALT);
    EXPECT_EQ(frameKeys, 1);
    frame->Destroy();
    lvtest::Pump(2);
}

// The end of an OK handler: a modal dialog leaves ShowModal() with the code, a
// dialog shown without a modal loop keeps the code and hides; the same for a
// dialog of another base.
TEST(SmartDialog, EndWithEndsModalAndModelessDialogsWithTheCode) {
    struct Case {
        bool modal;
        bool plainDialog;
        int code;  // wxID_OK ends through EndWithOk()
    };
    const Case cases[] = {
        {true, false, wxID_OK},  {false, false, wxID_OK}, {true, false, wxID_HIGHEST + 7},
        {false, false, wxID_NO}, {true, true, wxID_YES},  {false, true, wxID_HIGHEST + 7},
    };
    for (const Case& c : cases) {
        // Both dialogs are made in each round but only one is used, so the two kinds share the
        // same checks.
        kvSmartDialog smart(nullptr, wxID_ANY, "end", wxDefaultPosition, wxSize(200, 100));
        wxDialog plain(nullptr, wxID_ANY, "end", wxDefaultPosition, wxSize(200, 100));
        wxDialog* dialog = c.plainDialog ? &plain : &smart;
        dialog->Bind(
            wxEVT_BUTTON,
            [&](wxCommandEvent&) {
                // A plain wxDialog has no EndWith() of its own and goes through the static form.
                if (c.plainDialog)
                    kvSmartDialog::EndWith(dialog, c.code);
                else if (c.code == wxID_OK)
                    smart.EndWithOk();
                else
                    smart.EndWith(c.code);
            },
            wxID_OK);
        auto pressOk = [dialog] {
            wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
            click.SetEventObject(dialog);
            dialog->GetEventHandler()->ProcessEvent(click);
        };
        // Labels a failure with the two flags and the code: "10 5" would be modal, not plain, code
        // 5.
        const std::string which =
            std::to_string(c.modal) + std::to_string(c.plainDialog) + " " + std::to_string(c.code);
        if (c.modal) {
            // ShowModal() does not return until the dialog ends, so the click is queued beforehand
            // and runs inside the modal loop.
            dialog->CallAfter(pressOk);
            EXPECT_EQ(dialog->ShowModal(), c.code) << which;
            EXPECT_FALSE(dialog->IsModal()) << which;
        } else {
            dialog->Show();
            lvtest::Pump();
            pressOk();
            // Without a modal loop no call returns the code, so it is read from the dialog.
            EXPECT_EQ(dialog->GetReturnCode(), c.code) << which;
        }
        EXPECT_FALSE(dialog->IsShown()) << which;
    }
}

TEST(SmartDialog, WithoutKeyTheConfigurationIsNeverTouched) {
    lvtest::ScopedConfig config;
    // With an empty key these entries lie exactly where a dialog would look if it used its key
    // unchecked. A restore from them would give 900 x 800 and fail the size check below.
    WriteGeometry(config.Config(), "", 10, 20, 900, 800);  // "/X" ... at the root
    // Puts the entries into the file first, so the text compared later already holds them.
    config.Config().Flush();
    const std::string before = config.FileText();
    {
        // The block makes the destructor run before the comparison, so a save at the end of the
        // dialog's life would be noticed. The 50 x 50 passed in is smaller than the content and
        // gives way to the fitted size.
        TestDialog dialog(nullptr, wxString(), wxSize(50, 50));
        EXPECT_EQ(dialog.GetClientSize(), dialog.ContentMinimum());  // always fitted
    }
    config.Config().Flush();
    EXPECT_EQ(config.FileText(), before);
}

// Restoring: which stored entries give which geometry. The content's minimum
// client size is 300 x 200 plus the Help button's row.
TEST(SmartDialog, RestoreTable) {
    // The usable part of the display, without panels or taskbars; a stored size that is too large
    // is cut down to it.
    const wxRect area = wxDisplay(0u).GetClientArea();
    struct Case {
        const char* name;
        long x, y, w, h;   // stored entries (kNone: absent)
        wxSize initial;    // size passed to the constructor
        bool fitted;       // the sizer had to fit the dialog
        wxPoint position;  // expected before the dialog is shown
        wxSize size;       // expected outer size when not fitted
    };
    // Position and size are judged separately. A stored width of 250 is under the content's 300,
    // so the whole size is dropped and the dialog fitted, although the height of 600 would do; the
    // position (100, 120) stays. With y at -20 the position falls back to (0, 0), while 520 x 410
    // is kept.
    const Case cases[] = {
        {"nothing stored, initial size fits", kNone, kNone, kNone, kNone, wxSize(500, 400), false,
         wxPoint(0, 0), wxSize(500, 400)},
        {"nothing stored, initial size too small", kNone, kNone, kNone, kNone, wxSize(200, 400),
         true, wxPoint(0, 0), wxSize()},
        {"stored geometry on screen", 100, 120, 520, 410, wxDefaultSize, false, wxPoint(100, 120),
         wxSize(520, 410)},
        {"stored width below the minimum", 100, 120, 250, 600, wxDefaultSize, true,
         wxPoint(100, 120), wxSize()},
        {"stored position off every display", -5000, -5000, 520, 410, wxDefaultSize, false,
         wxPoint(0, 0), wxSize(520, 410)},
        {"caption above the display", 100, -20, 520, 410, wxDefaultSize, false, wxPoint(0, 0),
         wxSize(520, 410)},
        {"stored size larger than the display", 0, 0, 9000, 9000, wxDefaultSize, false,
         wxPoint(0, 0), wxSize(area.width, area.height)},
        {"size stored without a position", kNone, kNone, 530, 420, wxDefaultSize, false,
         wxPoint(0, 0), wxSize(530, 420)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lvtest::ScopedConfig config;
        // Written before the dialog exists, because the checks expect the geometry to be restored
        // by the time its constructor returns.
        WriteGeometry(config.Config(), "TestDialog", c.x, c.y, c.w, c.h);
        TestDialog dialog(nullptr, "TestDialog", c.initial);
        const wxSize minimum = dialog.ContentMinimum();
        EXPECT_EQ(dialog.GetPosition(), c.position);
        if (c.fitted) {
            // A fitted dialog is compared by client size, since its outer size depends on the
            // window manager's borders.
            EXPECT_EQ(dialog.GetClientSize(), minimum);
        } else {
            EXPECT_EQ(dialog.GetSize(), c.size);
        }
        // Whatever happened, the content's minimum is the smallest client size.
        EXPECT_EQ(dialog.GetMinClientSize(), minimum);
        // Asks for 100 less each way; the minimum has to hold against the program's own calls too.
        dialog.SetClientSize(minimum.x - 100, minimum.y - 100);
        EXPECT_GE(dialog.GetClientSize().x, minimum.x);
        EXPECT_GE(dialog.GetClientSize().y, minimum.y);
    }
}

// Shown, moved and closed again and again, a dialog comes back where it was
// left, and its stored values do not drift.
TEST(SmartDialog, GeometrySurvivesRoundTripsWithoutCreeping) {
    lvtest::ScopedConfig config;
    // Opens the dialog, moves it on request, and returns the outer rectangle it had while shown.
    // Position and size are read before Destroy(), and the pump after it lets the destruction
    // finish, so the stored values can be checked on return.
    auto run = [](bool move) {
        auto* dialog = new TestDialog(nullptr, "RoundTrip", wxDefaultSize);
        dialog->Show();
        lvtest::Pump();
        if (move) {
            dialog->SetSize(130, 140, 560, 430);
            lvtest::Pump();
        }
        const wxRect shown(dialog->GetPosition(), dialog->GetSize());
        dialog->Destroy();
        lvtest::Pump(2);
        return shown;
    };
    // Only this first run moves the dialog. The later ones just open and close it, so a change in
    // them can only come from saving and restoring.
    run(true);
    long x = 0, y = 0, w = 0, h = 0;
    // Asserted because the remaining reads and comparisons mean nothing if no geometry was stored.
    ASSERT_TRUE(config.Config().Read("RoundTrip/X", &x));
    config.Config().Read("RoundTrip/Y", &y);
    config.Config().Read("RoundTrip/Width", &w);
    config.Config().Read("RoundTrip/Height", &h);
    EXPECT_EQ(wxRect(x, y, w, h), wxRect(130, 140, 560, 430));
    // Taken without a Flush() here, so the dialog itself must have written the file. Comparing the
    // text in each round would show a drift of even one pixel, such as a border counted twice.
    const std::string first = config.FileText();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(run(false), wxRect(130, 140, 560, 430)) << "round " << i;
        EXPECT_EQ(config.FileText(), first) << "round " << i;
    }
}

TEST(SmartDialog, CancelledDialogStillSavesItsGeometry) {
    lvtest::ScopedConfig config;
    {
        TestDialog dialog(nullptr, "Cancelled", wxDefaultSize);
        dialog.SetSize(70, 80, 510, 390);
        // Queued so that it runs once ShowModal() has started its loop; EndModal() is valid only
        // for a modal dialog.
        dialog.CallAfter([&dialog] { dialog.EndModal(wxID_CANCEL); });
        EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
    }
    // Read after the block, when the dialog has been destroyed.
    long width = 0;
    EXPECT_TRUE(config.Config().Read("Cancelled/Width", &width));
    EXPECT_EQ(width, 510);
    EXPECT_NE(config.FileText().find("Cancelled"), std::string::npos);  // flushed
}

TEST(HelpPages, ViewerStartsWithBookAndPageAsSeparateArguments) {
    lvtest::ScopedTempDir dir;
    const std::string out = dir.File("args.txt");
    // The space in the name, like the one in the book's path, would split the command if it were
    // passed through a shell unquoted.
    const std::string viewer = dir.File("my viewer");
    // Prints both arguments and then their number. The result is renamed into place, so the loop
    // below cannot read a half-written file.
    ASSERT_TRUE(lvtest::WriteFile(viewer, "#!/bin/sh\nprintf '%s|%s|%d' \"$1\" \"$2\" $# > '" +
                                              out + ".tmp'\nmv '" + out + ".tmp' '" + out + "'\n"));
    ::chmod(viewer.c_str(), 0700);

    ASSERT_TRUE(kvStartHelpViewer(viewer, "/books/help book.zip", ""));
    for (int i = 0; i < 400 && lvtest::ReadFile(out).empty(); ++i) lvtest::Pump(1);
    // The empty page is still passed as an argument of its own: nothing stands between the two
    // bars, yet the count is 2.
    EXPECT_EQ(lvtest::ReadFile(out), "/books/help book.zip||2");

    const std::string notRunnable = dir.File("plain");
    lvtest::WriteFile(notRunnable, "x");
    // A path that does not exist, a bare name that is not on the PATH, and a file that was never
    // made executable: each must be reported as false and not as a viewer started.
    for (const std::string& bad :
         {dir.File("missing"), std::string("no-such-help-viewer"), notRunnable}) {
        EXPECT_FALSE(kvStartHelpViewer(bad, "book.zip", "index.html")) << bad;
    }
}

}  // namespace

TEST(SmartDialogButtonRow, MakesTheChosenButtonsWithHelpAtTheLeftAndTheDefault) {
    struct Case {
        long buttons;
        std::vector<int> ids;
        int defaultId;
        int escapeId;
    };
    // A lone Close button is both the default and the Escape button. In a Yes/No row, Escape means
    // No.
    const Case cases[] = {
        {kvBUTTONS_HELP_OK_CANCEL, {wxID_HELP, wxID_OK, wxID_CANCEL}, wxID_OK, wxID_CANCEL},
        {kvBUTTON_CLOSE, {wxID_CLOSE}, wxID_CLOSE, wxID_CLOSE},
        {kvBUTTON_YES | kvBUTTON_NO, {wxID_YES, wxID_NO}, wxID_YES, wxID_NO},
    };
    for (const Case& c : cases) {
        kvSmartDialog dialog(nullptr, wxID_ANY, "row");
        auto* top = new wxBoxSizer(wxVERTICAL);
        top->Add(dialog.CreateButtonRow(c.buttons), wxSizerFlags().Expand().Border());
        dialog.SetSizer(top);
        dialog.Fit();
        // The buttons have no meaningful positions until the layout has run, and the Help check
        // below compares them.
        dialog.Layout();
        for (int id : c.ids) EXPECT_NE(dialog.FindWindow(id), nullptr) << id;
        // None of the cases chooses Apply, so finding it would mean the row adds buttons nobody
        // asked for.
        EXPECT_EQ(dialog.FindWindow(wxID_APPLY), nullptr);
        auto* preferred = dynamic_cast<wxButton*>(dialog.FindWindow(c.defaultId));
        // Stops the test here, because the pointer is dereferenced further down.
        ASSERT_NE(preferred, nullptr);
        EXPECT_EQ(dialog.GetDefaultItem(), preferred);
        EXPECT_EQ(dialog.GetEscapeId(), c.escapeId);
        // Only the first case has a Help button. Its default is the OK button, which is why the
        // label can be checked here too.
        if (wxWindow* help = dialog.FindWindow(wxID_HELP)) {
            EXPECT_LT(help->GetPosition().x, preferred->GetPosition().x);
            EXPECT_EQ(preferred->GetLabel(), "Ok");
        }
    }
}
