// Small helpers for tests that look at windows as the X server shows them.
// GUI test binaries only; GUI thread only.
#ifndef TESTS_SUPPORT_SCREEN_HELPERS_H
#define TESTS_SUPPORT_SCREEN_HELPERS_H

#include <wx/timer.h>

#include <string>

class wxImage;

class wxFrame;
class wxWindow;

namespace lvtest {

// Runs a real event loop (not a yield) for `ms` milliseconds, so that a
// window maps, lays out and paints as it does under the program's main loop.
void RunEventLoopFor(int ms = 200);

// Raises the top-level window of `window` and lets the X server map and draw
// it: thirty rounds of pending events and yields, 10 ms apart.
void Settle(wxWindow* window);

// The X window of the top-level `window`, or of the GTK widget `widget` (a
// window of the toolkit's own dialogs); 0 when it has none yet.
unsigned long XidOf(wxWindow* window);
unsigned long XidOfWidget(void* widget);
// The window the X window `xid` is transient for, as xprop reads its
// WM_TRANSIENT_FOR; 0 for none.
unsigned long TransientFor(unsigned long xid);
// The X window that has the keyboard focus, as xdotool reads it; 0 when
// unknown.
unsigned long FocusedWindow();

// The control of the top-level window `top` that the keys typed go to: the
// one whose GTK widget holds GTK's focus of the window (without a window
// manager the window need not have the X focus for that, nor does the
// toolkit's FindFocus follow it then); null when no control has it.
wxWindow* KeyboardControl(wxWindow* top);

// With LV_SCREENSHOT_DIR set, saves the screen cut to `window` as
// LV_SCREENSHOT_DIR/name.png, for a person to look at; does nothing otherwise.
void SaveScreenshot(wxWindow* window, const std::string& name);

// "count bytes\n" read off the selection text ("N images selected - N bytes
// ...") of the status bar of `mainFrame`, as an outside reader prints a count and
// a sum; what it could not read otherwise.
std::string SelectionStatusTotal(wxFrame* mainFrame);

// The contrast (1 to 21, as the accessibility guidelines reckon it) of text
// in `image`, a piece of the screen: the background is the image's
// commonest colour, the text the pixel farthest from it in luminance.
// `background` (if given) receives the background colour as 0xRRGGBB.
double TextContrast(const wxImage& image, unsigned long* background = nullptr);

// Presses Cancel, with the mouse, in the first shown progress dialog once it
// is up (or, made with `press` false, only notes that one was up). Start it
// before the long operation; it checks at every tick.
class CancelProgressWhenShown : public wxTimer {
public:
    explicit CancelProgressWhenShown(bool press = true) : m_press(press) {}
    void Notify() override;
    bool Pressed() const { return m_pressed; }
    bool Seen() const { return m_seen; }

private:
    bool m_press;
    bool m_pressed = false;
    bool m_seen = false;
};

}  // namespace lvtest

#endif  // TESTS_SUPPORT_SCREEN_HELPERS_H
