// A dialog whose content asks for more room than the display has: Fit() cuts
// it to the display's work area, whatever geometry was stored, so that its
// buttons stay on the screen; the list that takes the spare room is the part
// that shrinks.
#include "foundation/smart_dialog.h"

#include "test_env.h"
#include "widget_test_util.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/display.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/time.h>

#include <climits>
#include <cstdio>
#include <string>

namespace {

constexpr long kNone = LONG_MIN;

// A list that asks for `listMinimum` and takes the spare room, above an OK
// button, the shape of the import and export dialogs.
class TallDialog : public kvSmartDialog {
public:
    TallDialog(const wxString& key, const wxSize& listMinimum, const wxString& title = "Tall",
               long extraStyle = 0)
        : kvSmartDialog(nullptr, wxID_ANY, title, wxDefaultPosition, wxDefaultSize,
                        wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | extraStyle, key) {
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        list = new wxListBox(this, wxID_ANY);
        list->SetMinSize(listMinimum);
        sizer->Add(list, 1, wxEXPAND | wxALL, 5);
        ok = new wxButton(this, wxID_OK, "OK");
        sizer->Add(ok, 0, wxALL, 5);
        SetSizer(sizer);
        Fit();
    }
    wxListBox* list = nullptr;
    wxButton* ok = nullptr;
};

TEST(SmartDialogWorkArea, ContentLargerThanTheDisplayIsCutToItsWorkArea) {
    const wxRect area = wxDisplay(0u).GetClientArea();
    struct Case {
        const char* name;
        const char* key;  // empty: a fixed dialog that remembers nothing
        long w, h;        // stored size (kNone: nothing stored)
        wxSize list;      // the list's minimum
    };
    const Case cases[] = {
        {"no key, taller than the display", "", kNone, kNone, wxSize(200, area.height + 300)},
        {"no key, wider than the display", "", kNone, kNone, wxSize(area.width + 300, 100)},
        {"key, nothing stored", "Tall", kNone, kNone, wxSize(200, area.height + 300)},
        {"key, a small stored size grown to the content", "Tall", 300, 200,
         wxSize(area.width + 300, area.height + 300)},
        {"key, a stored size that fits, content too tall", "Tall", 400, area.height - 100,
         wxSize(200, area.height * 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lvtest::ScopedConfig config;
        if (c.w != kNone) {
            config.Config().Write(wxString(c.key) + "/Width", c.w);
            config.Config().Write(wxString(c.key) + "/Height", c.h);
        }
        TallDialog dialog(c.key, c.list);
        const wxSize size = dialog.GetSize();
        EXPECT_LE(size.x, area.width) << "width " << size.x << " on " << area.width;
        EXPECT_LE(size.y, area.height) << "height " << size.y << " on " << area.height;
        // The user cannot make it larger than the area by the minimum either.
        EXPECT_LE(dialog.GetMinClientSize().x, area.width);
        EXPECT_LE(dialog.GetMinClientSize().y, area.height);
        // Shown, the button row is inside the dialog and the list gave way.
        dialog.Show();
        lvtest::Pump();
        const wxRect client(wxPoint(0, 0), dialog.GetClientSize());
        const wxRect button(dialog.ok->GetPosition(), dialog.ok->GetSize());
        EXPECT_TRUE(client.Contains(button))
            << "OK at " << button.x << "," << button.y << " " << button.width << "x"
            << button.height << " in a client area of " << client.width << "x" << client.height;
        EXPECT_LT(dialog.list->GetSize().y, c.list.y + 1);
        dialog.Hide();
    }
}

// What a shell command prints, without the last line end.
std::string Output(const std::string& command) {
    std::string out;
    if (FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r")) {
        char buffer[512];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
        ::pclose(pipe);
    }
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

// The rectangle of the X window titled `title` as xwininfo reads it from the
// X server; empty while there is none.
wxRect ServerRect(const wxString& title) {
    const std::string text =
        Output("xwininfo -name '" + title.utf8_string() +
               "' | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} "
               "/Width:/{w=$2} /Height:/{h=$2} END{if (w) print x, y, w, h}'");
    int x = 0, y = 0, w = 0, h = 0;
    if (std::sscanf(text.c_str(), "%d %d %d %d", &x, &y, &w, &h) != 4) return wxRect();
    return wxRect(x, y, w, h);
}

// Runs the toolkit until `done` holds, for at most five seconds.
template <class Condition>
bool WaitUntil(Condition done) {
    const wxLongLong deadline = wxGetLocalTimeMillis() + 5000;
    while (!done()) {
        if (wxGetLocalTimeMillis() > deadline) return false;
        lvtest::Pump(1);
    }
    return true;
}

wxRect Stored(wxConfigBase& config, const wxString& key) {
    long x = 0, y = 0, w = 0, h = 0;
    config.Read(key + "/X", &x);
    config.Read(key + "/Y", &y);
    config.Read(key + "/Width", &w);
    config.Read(key + "/Height", &h);
    return wxRect(x, y, w, h);
}

// Opened, moved and sized from outside (the X requests a window manager makes
// for a user's drag), closed and opened again three times: the dialog comes
// back with the same rectangle, as the X server shows it, each time, inside
// the work area; a stored rectangle larger than the screen comes back inside
// it.
TEST(SmartDialogWorkArea, ReopenedDialogComesBackAsItWasClosed) {
    const wxRect area = wxDisplay(0u).GetClientArea();
    struct Case {
        const char* title;
        wxRect stored;  // written before the first opening (empty: nothing)
        wxRect moved;   // the user's move and size (empty: none)
        wxRect expected;
    };
    const wxRect moved(area.x + 150, area.y + 120, 640, 480);
    const Case cases[] = {
        {"Moved and sized", wxRect(), moved, moved},
        {"Full work area", wxRect(), area, area},
        {"Stored larger than the screen, off to the right and bottom",
         wxRect(area.GetRight() - 200, area.GetBottom() - 150, area.width + 3000,
                area.height + 3000),
         wxRect(), area},
        {"Stored wider than the screen, lower down",
         wxRect(area.x + 300, area.y + 100, area.width + 500, 400), wxRect(),
         wxRect(area.x, area.y + 100, area.width, 400)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        lvtest::ScopedConfig config;
        if (!c.stored.IsEmpty()) {
            config.Config().Write("Reopened/X", static_cast<long>(c.stored.x));
            config.Config().Write("Reopened/Y", static_cast<long>(c.stored.y));
            config.Config().Write("Reopened/Width", static_cast<long>(c.stored.width));
            config.Config().Write("Reopened/Height", static_cast<long>(c.stored.height));
        }
        for (int opening = 0; opening < 4; ++opening) {
            SCOPED_TRACE("opening " + std::to_string(opening));
            auto* dialog = new TallDialog("Reopened", wxSize(200, 100), c.title);
            dialog->Show();
            ASSERT_TRUE(WaitUntil([&] { return !ServerRect(c.title).IsEmpty(); }));
            if (opening == 0 && !c.moved.IsEmpty()) {
                const wxString id = "$(xdotool search --name '^" + wxString(c.title) + "$')";
                Output(wxString::Format("xdotool windowmove %s %d %d windowsize %s %d %d", id,
                                        c.moved.x, c.moved.y, id, c.moved.width, c.moved.height)
                           .utf8_string());
            }
            EXPECT_TRUE(WaitUntil([&] {
                return ServerRect(c.title) == c.expected &&
                       wxRect(dialog->GetPosition(), dialog->GetSize()) == c.expected;
            })) << "shown at "
                << ServerRect(c.title).x << "," << ServerRect(c.title).y << " "
                << ServerRect(c.title).width << "x" << ServerRect(c.title).height;
            EXPECT_TRUE(area.Contains(ServerRect(c.title)));
            dialog->Destroy();
            lvtest::Pump(2);
            EXPECT_EQ(Stored(config.Config(), "Reopened"), c.expected);
        }
    }
}

// The window manager reports its frame (_NET_FRAME_EXTENTS) only after the
// dialog is mapped; the property is set here from outside as a window manager
// does. A dialog whose content fills the work area may not grow past it by
// that frame, and it reopens at the size it was closed with, never creeping
// by the frame. The dialogs are tool windows: the toolkit remembers the frame
// per kind of window, and the other tests' dialogs have none.
TEST(SmartDialogWorkArea, AFrameReportedAfterMappingNeverPushesTheDialogPastTheWorkArea) {
    const wxRect area = wxDisplay(0u).GetClientArea();
    const wxSize frame(1 + 1, 20 + 5);  // left + right, top + bottom
    struct Case {
        const char* title;
        wxSize list;  // the list's minimum
    };
    const Case cases[] = {
        {"Framed taller than the screen", wxSize(200, area.height + 300)},
        {"Framed wider than the screen", wxSize(area.width + 300, 100)},
        {"Framed small", wxSize(200, 100)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        lvtest::ScopedConfig config;
        wxSize first;
        for (int opening = 0; opening < 3; ++opening) {
            SCOPED_TRACE("opening " + std::to_string(opening));
            auto* dialog = new TallDialog("Framed", c.list, c.title, wxFRAME_TOOL_WINDOW);
            dialog->Show();
            ASSERT_TRUE(WaitUntil([&] { return !ServerRect(c.title).IsEmpty(); }));
            Output("xprop -name '" + std::string(c.title) +
                   "' -f _NET_FRAME_EXTENTS 32c -set _NET_FRAME_EXTENTS '1, 1, 20, 5'");
            EXPECT_TRUE(WaitUntil([&] {
                return dialog->GetSize() - dialog->GetClientSize() == frame &&
                       dialog->GetSize().x <= area.width && dialog->GetSize().y <= area.height;
            })) << "outer "
                << dialog->GetSize().x << "x" << dialog->GetSize().y << " on " << area.width << "x"
                << area.height;
            lvtest::Pump(5);
            const wxSize size = dialog->GetSize();
            EXPECT_LE(size.x, area.width);
            EXPECT_LE(size.y, area.height);
            // The client window on the server leaves room for the frame.
            EXPECT_LE(ServerRect(c.title).width, area.width - frame.x);
            EXPECT_LE(ServerRect(c.title).height, area.height - frame.y);
            if (opening == 0) first = size;
            EXPECT_EQ(size, first) << size.x << "x" << size.y;
            // The ok button is inside the client area.
            const wxRect client(wxPoint(0, 0), dialog->GetClientSize());
            EXPECT_TRUE(client.Contains(wxRect(dialog->ok->GetPosition(), dialog->ok->GetSize())));
            dialog->Destroy();
            lvtest::Pump(2);
            EXPECT_EQ(Stored(config.Config(), "Framed").GetSize(), size);
        }
    }
}

}  // namespace
