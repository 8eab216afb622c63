// Screen helpers for GUI tests. See screen_helpers.h.
#include "screen_helpers.h"

#include "command_output.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/progdlg.h>
#include <wx/statusbr.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <functional>
#include <map>
#include <tuple>
#include <utility>

namespace lvtest {

// Lets GUI tests look at windows from outside the program: X window ids and the focused control
// come from GTK functions resolved at run time, while xprop and xdotool report what the X server
// holds. RunEventLoopFor and Settle give a window time to map and paint, so call them before
// reading its id, saving a screenshot or measuring contrast. Ids from XidOf can be compared with
// those of TransientFor and FocusedWindow. A failed lookup comes back as 0, null or a readable
// text, whereas a failed screenshot command fails the test.
unsigned long XidOfWidget(void* widget) {
    // The toolkit's functions are looked up in the program (no GTK headers
    // needed).
    using WindowOf = void* (*)(void*);
    using Xid = unsigned long (*)(void*);
    static auto windowOf = reinterpret_cast<WindowOf>(dlsym(RTLD_DEFAULT, "gtk_widget_get_window"));
    static auto xid = reinterpret_cast<Xid>(dlsym(RTLD_DEFAULT, "gdk_x11_window_get_xid"));
    if (windowOf == nullptr || xid == nullptr || widget == nullptr) return 0;
    void* gdkWindow = windowOf(widget);
    // A widget that is not realized yet has no GDK window, which gives 0.
    return gdkWindow != nullptr ? xid(gdkWindow) : 0;
}

unsigned long XidOf(wxWindow* window) {
    return window != nullptr ? XidOfWidget(window->GetHandle()) : 0;
}

wxWindow* KeyboardControl(wxWindow* top) {
    using GetFocus = void* (*)(void*);
    using IsAncestor = int (*)(void*, void*);
    static auto getFocus = reinterpret_cast<GetFocus>(dlsym(RTLD_DEFAULT, "gtk_window_get_focus"));
    static auto isAncestor =
        reinterpret_cast<IsAncestor>(dlsym(RTLD_DEFAULT, "gtk_widget_is_ancestor"));
    if (top == nullptr || getFocus == nullptr || isAncestor == nullptr) return nullptr;
    void* focus = getFocus(top->GetHandle());
    if (focus == nullptr) return nullptr;
    // The innermost window whose widget holds the focus widget.
    std::function<wxWindow*(wxWindow*)> holder = [&](wxWindow* window) -> wxWindow* {
        // Children are searched before the window itself, so the deepest match wins over the
        // panels around it. Top-level children are skipped because they keep a focus of their own.
        for (wxWindow* child : window->GetChildren()) {
            if (child->IsTopLevel()) continue;
            if (wxWindow* found = holder(child)) return found;
        }
        void* widget = window->GetHandle();
        // GTK does not count a widget as its own ancestor, hence the separate equality test. Focus
        // held directly by `top` gives null, as no control has it.
        if (window != top && (widget == focus || isAncestor(focus, widget) != 0)) return window;
        return nullptr;
    };
    return holder(top);
}

unsigned long TransientFor(unsigned long xid) {
    const CommandResult read =
        RunCommand("xprop -id " + std::to_string(xid) + " WM_TRANSIENT_FOR 2>&1");
    const std::string::size_type hash = read.output.find("# 0x");
    if (read.status != 0 || hash == std::string::npos) return 0;
    // Skips "# " so that parsing starts at "0x": "window id # 0x1c00007" gives 0x1c00007.
    return std::strtoul(read.output.c_str() + hash + 2, nullptr, 16);
}

unsigned long FocusedWindow() {
    const CommandResult read = RunCommand("xdotool getwindowfocus 2>&1");
    return read.status == 0 ? std::strtoul(read.output.c_str(), nullptr, 10) : 0;
}

void RunEventLoopFor(int ms) {
    wxGUIEventLoop loop;
    wxTimer timer;
    // The timer fires inside loop.Run() below, which blocks until this handler ends it.
    timer.Bind(wxEVT_TIMER, [&loop](wxTimerEvent&) { loop.Exit(); });
    timer.StartOnce(ms);
    loop.Run();
}

void Settle(wxWindow* window) {
    wxGetTopLevelParent(window)->Raise();
    for (int i = 0; i < 30; ++i) {
        wxTheApp->ProcessPendingEvents();
        // With true, a yield made while another is under way returns quietly instead of raising an
        // assertion.
        wxTheApp->Yield(true);
        wxMilliSleep(10);
    }
}

void SaveScreenshot(wxWindow* window, const std::string& name) {
    const char* folder = std::getenv("LV_SCREENSHOT_DIR");
    if (folder == nullptr) return;
    const wxRect r = window->GetScreenRect();
    const std::string path = std::string(folder) + "/" + name + ".png";
    // The geometry reads WIDTHxHEIGHT+X+Y: a 300x200 window at (10, 20) crops as "300x200+10+20".
    const std::string command = "gm import -window root -crop " + std::to_string(r.width) + "x" +
                                std::to_string(r.height) + "+" + std::to_string(r.x) + "+" +
                                std::to_string(r.y) + " '" + path + "'";
    EXPECT_EQ(0, std::system(command.c_str())) << command;
}

std::string SelectionStatusTotal(wxFrame* mainFrame) {
    wxStatusBar* bar = mainFrame != nullptr ? mainFrame->GetStatusBar() : nullptr;
    if (bar == nullptr) return "no status bar";
    wxString text = bar->GetStatusText(1);
    // Grouping commas would stop the number parsing early: "1,234 images selected - 5,678 bytes"
    // must end up as "1234 5678".
    text.Replace(",", "");
    unsigned long count = 0;
    unsigned long long bytes = 0;
    if (std::sscanf(text.utf8_str(), "%lu images selected - %llu bytes", &count, &bytes) != 2)
        return "unread: " + text.utf8_string();
    return std::to_string(count) + " " + std::to_string(bytes) + "\n";
}

void CancelProgressWhenShown::Notify() {
    if (m_pressed) return;
    for (wxWindow* top : wxTopLevelWindows) {
        auto* progress = dynamic_cast<wxGenericProgressDialog*>(top);
        if (progress == nullptr || !progress->IsShown()) continue;
        auto* cancel = dynamic_cast<wxButton*>(progress->FindWindow(wxID_CANCEL));
        if (cancel == nullptr || !cancel->IsShownOnScreen()) continue;
        // Set before the m_press test, so a watcher that does not press still reports the dialog.
        m_seen = true;
        if (!m_press) return;
        const wxRect rect = cancel->GetScreenRect();
        wxUIActionSimulator sim;
        sim.MouseMove(rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2));
        sim.MouseClick();
        // Later ticks return at the top, so Cancel is clicked once at most.
        m_pressed = true;
        return;
    }
}

namespace {

// The relative luminance of a colour given as 0xRRGGBB.
double Luminance(unsigned long rgb) {
    const double weight[3] = {0.2126, 0.7152, 0.0722};
    double sum = 0;
    for (int i = 0; i < 3; ++i) {
        // The shifts are 16, 8 and 0, taking red, green and blue in the order of the weights.
        const double c = ((rgb >> (16 - 8 * i)) & 0xff) / 255.0;
        // Undoes the sRGB curve, linear near black and a power above. For 0x808080, c is about
        // 0.502 and the sum about 0.216.
        sum += weight[i] * (c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
    }
    return sum;
}

}  // namespace

double TextContrast(const wxImage& image, unsigned long* background) {
    std::map<unsigned long, int> counts;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            ++counts[(static_cast<unsigned long>(image.GetRed(x, y)) << 16) |
                     (image.GetGreen(x, y) << 8) | image.GetBlue(x, y)];
    unsigned long commonest = 0;
    int most = 0;
    // The strict comparison over an ordered map settles a tie for the lowest colour value.
    for (const auto& [colour, count] : counts)
        if (count > most) std::tie(commonest, most) = std::make_pair(colour, count);
    if (background != nullptr) *background = commonest;
    const double lb = Luminance(commonest);
    // An image of one colour, or an empty one, stays at 1.
    double contrast = 1;
    for (const auto& entry : counts) {
        const double l = Luminance(entry.first);
        // The lighter luminance goes on top, so dark-on-light and light-on-dark count alike: black
        // on white is 1.05 / 0.05 = 21.
        contrast = std::max(contrast, (std::max(l, lb) + 0.05) / (std::min(l, lb) + 0.05));
    }
    return contrast;
}

}  // namespace lvtest
