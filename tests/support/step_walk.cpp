// Input straight to the X server. See step_walk.h.
#include "step_walk.h"

#include "command_output.h"

#include <cstdlib>
#include <dlfcn.h>
#include <glib-object.h>

namespace lvtest {
namespace xinput {
namespace {

// The X and XTest functions, looked up in the program (the toolkit loads
// both libraries; their headers are not needed).
struct X {
    void* (*gdkDisplay)() = nullptr;
    void* (*xDisplay)(void*) = nullptr;
    int (*motion)(void*, int, int, int, unsigned long) = nullptr;
    int (*button)(void*, unsigned, int, unsigned long) = nullptr;
    int (*key)(void*, unsigned, int, unsigned long) = nullptr;
    unsigned char (*keycode)(void*, unsigned long) = nullptr;
    unsigned long (*keysym)(void*, unsigned char, int, int) = nullptr;
    int (*getFocus)(void*, unsigned long*, int*) = nullptr;
    int (*flush)(void*) = nullptr;
    unsigned long (*root)(void*) = nullptr;
    int (*queryTree)(void*, unsigned long, unsigned long*, unsigned long*, unsigned long**,
                     unsigned*) = nullptr;
    int (*free)(void*) = nullptr;

    // Goes from GDK's default display to the Xlib display that the other functions take. Null when
    // a lookup failed or GDK has no display open.
    void* Display() const {
        if (gdkDisplay == nullptr || xDisplay == nullptr) return nullptr;
        void* display = gdkDisplay();
        return display != nullptr ? xDisplay(display) : nullptr;
    }
};

template <class F>
void Find(F& function, const char* name) {
    // A name that is not loaded leaves the pointer null, so callers must test it before use.
    function = reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
}

const X& Server() {
    // Filled on the first call and shared from then on; the lookups are not repeated.
    static const X x = [] {
        X f;
        Find(f.gdkDisplay, "gdk_display_get_default");
        Find(f.xDisplay, "gdk_x11_display_get_xdisplay");
        Find(f.motion, "XTestFakeMotionEvent");
        Find(f.button, "XTestFakeButtonEvent");
        Find(f.key, "XTestFakeKeyEvent");
        Find(f.keycode, "XKeysymToKeycode");
        Find(f.keysym, "XkbKeycodeToKeysym");
        Find(f.getFocus, "XGetInputFocus");
        Find(f.flush, "XFlush");
        Find(f.root, "XDefaultRootWindow");
        Find(f.queryTree, "XQueryTree");
        Find(f.free, "XFree");
        return f;
    }();
    return x;
}

// The display with every input function there, or null (the test fails).
void* Ready() {
    const X& x = Server();
    void* display = x.Display();
    // The functions for reading the window tree are left out here, because Stacking checks them
    // itself.
    const bool ok = display != nullptr && x.motion && x.button && x.key && x.keycode && x.keysym &&
                    x.getFocus && x.flush;
    EXPECT_TRUE(ok) << "the X server's input functions are not there";
    return ok ? display : nullptr;
}

constexpr unsigned long kControl = 0xffe3;
constexpr unsigned long kShift = 0xffe1;

// XTest takes keycodes, so the keysym is translated through the current keyboard map; 0 means no
// key carries it, which fails the test and sends nothing. The event is only queued here: the
// caller flushes.
void Press(void* display, unsigned long keysym, bool down) {
    const X& x = Server();
    const unsigned code = x.keycode(display, keysym);
    EXPECT_NE(code, 0u) << "no key for keysym " << keysym;
    if (code != 0) x.key(display, code, down ? 1 : 0, 0);
}

}  // namespace

void MoveTo(int px, int py) {
    if (void* display = Ready()) {
        // Screen -1 means the screen the pointer is already on; the last 0 asks for no delay.
        Server().motion(display, -1, px, py, 0);
        // Xlib buffers requests, so without the flush the event could sit in the program until
        // some later call sends it.
        Server().flush(display);
    }
}

void Click() {
    if (void* display = Ready()) {
        // Button 1 goes down, then up; both are needed for a click.
        Server().button(display, 1, 1, 0);
        Server().button(display, 1, 0, 0);
        Server().flush(display);
    }
}

void Key(unsigned long keysym, bool ctrl, bool shift) {
    void* display = Ready();
    if (display == nullptr) return;
    if (ctrl) Press(display, kControl, true);
    if (shift) Press(display, kShift, true);
    Press(display, keysym, true);
    Press(display, keysym, false);
    // Modifiers are released after the key, in the reverse order of pressing, so none stays held
    // for later input.
    if (shift) Press(display, kShift, false);
    if (ctrl) Press(display, kControl, false);
    Server().flush(display);
}

void Text(const std::string& text) {
    void* display = Ready();
    if (display == nullptr) return;
    const X& x = Server();
    for (const char c : text) {
        // For printable ASCII the keysym equals the character code. The cast through unsigned char
        // keeps a negative char from widening into a huge value.
        const auto keysym = static_cast<unsigned long>(static_cast<unsigned char>(c));
        // 'A' (0x41) and 'a' (0x61) share a key whose unshifted level is 'a', so 'A' needs Shift
        // and 'a' does not.
        const unsigned char code = x.keycode(display, keysym);
        // Shift where the key's own level is another character.
        const bool shift = code != 0 && x.keysym(display, code, 0, 0) != keysym;
        if (shift) Press(display, kShift, true);
        Press(display, keysym, true);
        Press(display, keysym, false);
        if (shift) Press(display, kShift, false);
    }
    x.flush(display);
}

unsigned long Focus() {
    void* display = Ready();
    if (display == nullptr) return 0;
    unsigned long window = 0;
    int revert = 0;
    // This call waits for the server's reply, so no flush is needed. `revert` is a required output
    // that is not used.
    Server().getFocus(display, &window, &revert);
    return window;
}

std::vector<unsigned long> Stacking() {
    const X& x = Server();
    void* display = x.Display();
    std::vector<unsigned long> order;
    // Missing functions give an empty list without failing the test, unlike the calls that go
    // through Ready.
    if (display == nullptr || x.root == nullptr || x.queryTree == nullptr || x.free == nullptr)
        return order;
    unsigned long root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (x.queryTree(display, x.root(display), &root, &parent, &children, &count) == 0) return order;
    // Copied before XFree releases the array Xlib allocated. With no children the range is empty.
    order.assign(children, children + count);
    if (children != nullptr) x.free(children);
    return order;
}

}  // namespace xinput

struct DrawWatch::Watched {
    gpointer window;  // nulled by GLib when the window is finalized
    // The id GLib gave for the "draw" handler, needed to disconnect it.
    gulong handler;
};

namespace {

template <class F>
F Gtk(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
}

}  // namespace

// GTK emits "draw" only to a window with a handler, so a handler is
// connected to every top-level window as it maps (an emission hook on
// "map" sees each), before it can draw.
DrawWatch::DrawWatch() : m_watched(new std::list<Watched>) {
    static auto widgetType = Gtk<GType (*)()>("gtk_widget_get_type");
    static auto isToplevel = Gtk<int (*)(void*)>("gtk_widget_is_toplevel");
    // OnMap calls isToplevel without testing it, so the hook must not be installed when it is
    // missing.
    if (widgetType == nullptr || isToplevel == nullptr) return;
    m_mapSignal = g_signal_lookup("map", widgetType());
    if (m_mapSignal != 0)
        m_hook = g_signal_add_emission_hook(
            m_mapSignal, 0, reinterpret_cast<GSignalEmissionHook>(&DrawWatch::OnMap), this,
            nullptr);
}

DrawWatch::~DrawWatch() {
    // The hook goes first, so that no window mapped later calls back into a destroyed watch.
    if (m_hook != 0) g_signal_remove_emission_hook(m_mapSignal, m_hook);
    for (Watched& watched : *m_watched) {
        if (watched.window == nullptr) continue;
        g_signal_handler_disconnect(watched.window, watched.handler);
        // GLib holds the address of this field and would write to freed memory at the window's end
        // if it stayed registered.
        g_object_remove_weak_pointer(G_OBJECT(watched.window), &watched.window);
    }
    delete m_watched;
}

bool DrawWatch::Works() const {
    // When false, no draw is recorded, so Drew says false for every window; test this before
    // relying on it.
    return m_hook != 0;
}

bool DrawWatch::Drew(void* window) const {
    // The pointer serves as a key and is not dereferenced, so asking about a window already
    // destroyed is allowed.
    return m_drawn.count(window) != 0;
}

int DrawWatch::OnMap(void* /*hint*/, unsigned count, const void* values, void* data) {
    static auto isToplevel = Gtk<int (*)(void*)>("gtk_widget_is_toplevel");
    auto* self = static_cast<DrawWatch*>(data);
    // The first signal value is the widget that emitted "map". The hook sees all widgets, so
    // children are filtered out below.
    void* widget = count > 0 ? g_value_get_object(static_cast<const GValue*>(values)) : nullptr;
    if (widget == nullptr || !isToplevel(widget)) return TRUE;
    // Drawn since it was last mapped: a window shown again (the layout
    // check shows a dialog for a moment before it runs) needs a new draw.
    self->m_drawn.erase(widget);
    // A window mapped again keeps its first handler; a second would also leave two entries for one
    // window. Entries nulled by GLib cannot match, as `widget` is not null here.
    for (const Watched& watched : *self->m_watched)
        if (watched.window == widget) return TRUE;
    self->m_watched->push_back(
        {widget, g_signal_connect(widget, "draw", G_CALLBACK(&DrawWatch::OnDraw), self)});
    // GLib keeps the address of the list element's field, which is why the container is a list:
    // adding entries does not move existing ones, as a growing vector would.
    g_object_add_weak_pointer(G_OBJECT(widget), &self->m_watched->back().window);
    return TRUE;  // stays installed
}

int DrawWatch::OnDraw(void* window, void* /*cairo*/, void* data) {
    // Repeated draws leave the set unchanged; the entry lasts until the window is next mapped.
    static_cast<DrawWatch*>(data)->m_drawn.insert(window);
    return FALSE;  // GTK draws on
}

int ColoursHeld(unsigned long xid, const std::string& shot) {
    static auto sync = Gtk<void (*)(void*)>("gdk_display_sync");
    static auto display = Gtk<void* (*)()>("gdk_display_get_default");
    // What the program drew has reached the server before xwd reads it.
    if (sync != nullptr && display != nullptr) sync(display());
    // The count is read only if the PNG was written, because of the &&. %k prints the number of
    // unique colours.
    const std::string read = "xwd -silent -id " + std::to_string(xid) + " | gm convert xwd:- " +
                             ShellQuoted(shot) + " && gm identify -format %k " + ShellQuoted(shot);
    // Output that does not start with a number, or is empty, gives 0.
    return std::atoi(CommandOutput(read).c_str());
}

}  // namespace lvtest
