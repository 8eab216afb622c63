// Answers through GTK's own file and folder choosers. See chooser_answers.h.
#include "chooser_answers.h"

#include "command_output.h"
#include "screen_helpers.h"
#include "step_walk.h"
#include "test_helpers.h"

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include <algorithm>
#include <cstdlib>
#include <dlfcn.h>
#include <glib-object.h>
#include <list>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace lvtest {
namespace {

// The few toolkit functions the answers need, looked up in the program (the
// toolkit library is loaded with it; its headers are not needed).
struct Gtk {
    int (*widgetGetMapped)(void*) = nullptr;
    void* (*widgetGetWindow)(void*) = nullptr;
    int (*widgetGetWidth)(void*) = nullptr;
    int (*widgetGetHeight)(void*) = nullptr;
    int (*windowGetOrigin)(void*, int*, int*) = nullptr;
    void* (*listToplevels)() = nullptr;
    void* (*windowGetTransientFor)(void*) = nullptr;
    void (*dialogResponse)(void*, int) = nullptr;
    void (*listFree)(void*) = nullptr;
    void* (*windowGetFocus)(void*) = nullptr;
    unsigned long (*entryGetType)() = nullptr;
    int (*typeCheckInstanceIsA)(void*, unsigned long) = nullptr;
    const char* (*entryGetText)(void*) = nullptr;
    void* (*dialogGetWidgetForResponse)(void*, int) = nullptr;
    int (*widgetTranslateCoordinates)(void*, void*, int, int, int*, int*) = nullptr;
    void* (*widgetGetToplevel)(void*) = nullptr;
    unsigned long (*signalConnectData)(void*, const char*, void (*)(), void*, void*, int) = nullptr;
    void (*signalHandlerDisconnect)(void*, unsigned long) = nullptr;
    int (*mainIterationDo)(int) = nullptr;
    int (*eventsPending)() = nullptr;
    unsigned long (*windowGetXid)(void*) = nullptr;
    void (*windowPresent)(void*) = nullptr;
    unsigned long (*dialogGetType)() = nullptr;
    int (*windowIsActive)(void*) = nullptr;
    int (*widgetIsToplevel)(void*) = nullptr;

    bool Ok() const {
        return widgetGetMapped && widgetGetWindow && widgetGetWidth && widgetGetHeight &&
               windowGetOrigin && listToplevels && windowGetTransientFor && dialogResponse &&
               listFree;
    }
};

template <class F>
void Find(F& function, const char* name) {
    function = reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
}

const Gtk& Toolkit() {
    static const Gtk gtk = [] {
        Gtk g;
        Find(g.widgetGetMapped, "gtk_widget_get_mapped");
        Find(g.widgetGetWindow, "gtk_widget_get_window");
        Find(g.widgetGetWidth, "gtk_widget_get_allocated_width");
        Find(g.widgetGetHeight, "gtk_widget_get_allocated_height");
        Find(g.windowGetOrigin, "gdk_window_get_origin");
        Find(g.listToplevels, "gtk_window_list_toplevels");
        Find(g.windowGetTransientFor, "gtk_window_get_transient_for");
        Find(g.dialogResponse, "gtk_dialog_response");
        Find(g.listFree, "g_list_free");
        Find(g.windowGetFocus, "gtk_window_get_focus");
        Find(g.entryGetType, "gtk_entry_get_type");
        Find(g.typeCheckInstanceIsA, "g_type_check_instance_is_a");
        Find(g.entryGetText, "gtk_entry_get_text");
        Find(g.dialogGetWidgetForResponse, "gtk_dialog_get_widget_for_response");
        Find(g.widgetTranslateCoordinates, "gtk_widget_translate_coordinates");
        Find(g.widgetGetToplevel, "gtk_widget_get_toplevel");
        Find(g.signalConnectData, "g_signal_connect_data");
        Find(g.signalHandlerDisconnect, "g_signal_handler_disconnect");
        Find(g.mainIterationDo, "gtk_main_iteration_do");
        Find(g.eventsPending, "gtk_events_pending");
        Find(g.windowGetXid, "gdk_x11_window_get_xid");
        Find(g.windowPresent, "gtk_window_present");
        Find(g.dialogGetType, "gtk_dialog_get_type");
        Find(g.windowIsActive, "gtk_window_is_active");
        Find(g.widgetIsToplevel, "gtk_widget_is_toplevel");
        return g;
    }();
    return gtk;
}

// The layout of GLib's list cell.
struct ListCell {
    void* data;
    ListCell* next;
    ListCell* prev;
};

const int kGtkResponseAccept = -3;

// Handles events for about `ms` milliseconds.
void RunFor(int ms) {
    const wxLongLong end = wxGetLocalTimeMillis() + ms;
    while (wxGetLocalTimeMillis() < end) {
        Pump(1);
        wxMilliSleep(5);
    }
}

// Waits until the chooser is on the screen and its folder is read: events
// handled until none has been waiting for a few rounds.
bool WaitUntilShown(void* widget) {
    const Gtk& gtk = Toolkit();
    const wxLongLong deadline = wxGetLocalTimeMillis() + 10000;
    while (!gtk.widgetGetMapped(widget) || gtk.widgetGetWidth(widget) < 50) {
        if (wxGetLocalTimeMillis() > deadline) return false;
        RunFor(20);
    }
    // The chooser keeps some events coming while it is up; a second at most.
    const wxLongLong settled = wxGetLocalTimeMillis() + 1000;
    for (int quiet = 0; quiet < 4 && wxGetLocalTimeMillis() < settled;) {
        RunFor(10);
        quiet = wxTheApp->Pending() ? 0 : quiet + 1;
    }
    RunFor(100);
    return true;
}

// The text of the chooser's field that has the keyboard (its location
// field after Ctrl+L); empty when that is no text field.
wxString LocationText(void* chooser) {
    const Gtk& gtk = Toolkit();
    void* focus = gtk.windowGetFocus(chooser);
    if (focus == nullptr || !gtk.typeCheckInstanceIsA(focus, gtk.entryGetType())) return wxString();
    return wxString::FromUTF8(gtk.entryGetText(focus));
}

// GTK's question whether to replace an existing file, asked over a save
// chooser, answered with its Replace button (the question's accept
// response). It is asked from inside the chooser's handling of Return, in a
// loop of its own, so a timer watches for it.
// The window GTK shows over the chooser (its replace question, its error
// box), mapped; null when there is none.
void* WindowOver(void* chooser) {
    const Gtk& gtk = Toolkit();
    void* found = nullptr;
    auto* list = static_cast<ListCell*>(gtk.listToplevels());
    for (ListCell* cell = list; cell != nullptr && found == nullptr; cell = cell->next) {
        if (cell->data == chooser || !gtk.widgetGetMapped(cell->data)) continue;
        // Only a dialog: the location field's completion list is a popup
        // window transient for the chooser too.
        if (gtk.dialogGetType != nullptr && gtk.typeCheckInstanceIsA != nullptr &&
            !gtk.typeCheckInstanceIsA(cell->data, gtk.dialogGetType()))
            continue;
        if (gtk.windowGetTransientFor(cell->data) == chooser) found = cell->data;
    }
    gtk.listFree(list);
    return found;
}

// Whether a window other than a dialog is mapped over the chooser: the
// location field's completion list, which takes Return while it is up.
bool PopupOver(void* chooser) {
    const Gtk& gtk = Toolkit();
    bool found = false;
    auto* list = static_cast<ListCell*>(gtk.listToplevels());
    for (ListCell* cell = list; cell != nullptr && !found; cell = cell->next) {
        if (cell->data == chooser || !gtk.widgetGetMapped(cell->data)) continue;
        if (gtk.typeCheckInstanceIsA(cell->data, gtk.dialogGetType())) continue;
        found = gtk.windowGetTransientFor(cell->data) == chooser;
    }
    gtk.listFree(list);
    return found;
}

class ReplaceQuestionAnswer : public wxTimer {
public:
    explicit ReplaceQuestionAnswer(void* chooser) : m_chooser(chooser) { Start(100); }
    void Notify() override {
        if (void* question = WindowOver(m_chooser))
            Toolkit().dialogResponse(question, kGtkResponseAccept);
    }

private:
    void* m_chooser;
};

// Waits for the chooser, then types `typed` into its location field as a
// user does (Ctrl+L, Ctrl+A, the text), taking back what GTK completes.
void TypeLocation(void* widget, const wxString& typed) {
    const Gtk& gtk = Toolkit();
    ASSERT_TRUE(gtk.Ok()) << "the toolkit's chooser functions are not there";
    ASSERT_NE(widget, nullptr);
    ASSERT_TRUE(WaitUntilShown(widget)) << "the chooser did not come up";
    int x = 0, y = 0;
    gtk.windowGetOrigin(gtk.widgetGetWindow(widget), &x, &y);
    wxUIActionSimulator sim;
    // The keyboard goes to the window under the pointer.
    sim.MouseMove(x + gtk.widgetGetWidth(widget) / 2, y + 12);
    RunFor(100);
    sim.Char('l', wxMOD_CONTROL);
    RunFor(300);
    // The location field may open with a name in it; the typing replaces it.
    sim.Char('a', wxMOD_CONTROL);
    RunFor(100);
    sim.Text(typed.utf8_str());
    RunFor(300);
    // GTK completes a name with the rest of a longer one it finds in the
    // folder ("stuck.phx" to "stuck.phx-journal/"); the user sees it and
    // takes it back with BackSpace before pressing Return.
    for (int round = 0; round < 5; ++round) {
        const wxString shown = LocationText(widget);
        if (shown == typed || !shown.StartsWith(typed)) break;
        sim.Char(WXK_END);
        for (size_t n = typed.length(); n < shown.length(); ++n) sim.Char(WXK_BACK);
        RunFor(300);
    }
    EXPECT_EQ(LocationText(widget), typed) << "the location field reads otherwise";
}

void TypeInto(wxDialog* dialog, const wxString& typed) {
    void* widget = dialog->GetHandle();
    TypeLocation(widget, typed);
    if (::testing::Test::HasFatalFailure()) return;
    wxUIActionSimulator sim;
    ReplaceQuestionAnswer replace(widget);
    sim.Char(WXK_RETURN);
    // On a busy machine GTK can drop a Return that comes while it still
    // works on the typing; the user, seeing the chooser still up with the
    // text in its field, presses Return again.
    for (int press = 0; press < 3; ++press) {
        const wxLongLong deadline = wxGetLocalTimeMillis() + 3000;
        while (dialog->IsModal() && wxGetLocalTimeMillis() < deadline) RunFor(20);
        if (!dialog->IsModal() || LocationText(widget) != typed) break;
        sim.Char(WXK_RETURN);
    }
    const wxLongLong deadline = wxGetLocalTimeMillis() + 3000;
    while (dialog->IsModal() && wxGetLocalTimeMillis() < deadline) RunFor(20);
    replace.Stop();
    if (dialog->IsModal()) {
        ADD_FAILURE() << "the chooser took no answer from typing " << typed.utf8_string();
        dialog->EndModal(wxID_CANCEL);
    }
}

int ResponseOf(int id);
// Clicks the button of `response` of the GTK dialog `widget` through the X
// server; the test fails when the click is not taken (the dialog is then
// given Cancel).
void ClickResponseButton(void* widget, int response);

// The state of one walk through a refused name, shared by its steps.
struct RefusedWalk {
    wxWeakRef<wxDialog> dialog;
    void* chooser = nullptr;
    wxString typed;
    std::string shot;
    DrawWatch drawn;
    void* box = nullptr;
    unsigned long boxXid = 0;
    bool completionTaken = false;
    int response = 0;
    unsigned long responseHandler = 0;
    // The location field's text when the chooser last told of a new
    // selection (it does so once the typing has come to rest).
    wxString selected;
    unsigned long selectionHandler = 0;
    bool folders = false;  // a folder chooser

    ~RefusedWalk() {
        if (!dialog) return;
        if (responseHandler != 0) Toolkit().signalHandlerDisconnect(chooser, responseHandler);
        if (selectionHandler != 0) Toolkit().signalHandlerDisconnect(chooser, selectionHandler);
    }
    static void OnSelectionChanged(void* chooser, void* self) {
        static_cast<RefusedWalk*>(self)->selected = LocationText(chooser);
    }
    // The chooser's box, while it is up.
    void* BoxUp() const { return dialog ? WindowOver(chooser) : nullptr; }
    // Ends what is left up: the box as GTK answers its Ok, the chooser with
    // Cancel.
    void Close() {
        if (void* left = BoxUp()) Toolkit().dialogResponse(left, ResponseOf(wxID_OK));
        if (dialog && dialog->IsModal()) dialog->EndModal(wxID_CANCEL);
    }
};

void NoteResponse(void* dialog, int response, void* seen);

// Types the refused name into the chooser, then answers GTK's box and the
// chooser as the user does, each step once the toolkit has done what the
// step before asked for.
// X keysyms of the keys the walk presses.
constexpr unsigned long kReturn = 0xff0d;
constexpr unsigned long kEnd = 0xff57;
constexpr unsigned long kBackSpace = 0xff08;

std::vector<WalkStep> RefusedSteps(const std::shared_ptr<RefusedWalk>& walk) {
    const Gtk& gtk = Toolkit();
    auto closeAll = [walk] { walk->Close(); };
    std::vector<WalkStep> steps;
    steps.push_back({"the chooser is drawn on the screen", nullptr,
                     [walk, &gtk] {
                         return walk->dialog && gtk.widgetGetMapped(walk->chooser) &&
                                gtk.widgetGetWidth(walk->chooser) >= 50 &&
                                walk->drawn.Drew(walk->chooser);
                     },
                     std::chrono::seconds(30), closeAll});
    steps.push_back({"Ctrl+L opens the chooser's location field",
                     [walk, &gtk] {
                         int x = 0, y = 0;
                         gtk.windowGetOrigin(gtk.widgetGetWindow(walk->chooser), &x, &y);
                         // The keyboard goes to the window under the pointer.
                         xinput::MoveTo(x + gtk.widgetGetWidth(walk->chooser) / 2, y + 12);
                         xinput::Key('l', true);
                     },
                     [walk, &gtk] {
                         void* focus = walk->dialog ? gtk.windowGetFocus(walk->chooser) : nullptr;
                         return focus != nullptr &&
                                gtk.typeCheckInstanceIsA(focus, gtk.entryGetType());
                     },
                     std::chrono::seconds(30), closeAll});
    steps.push_back(
        {"the chooser takes the name typed into its location field",
         [walk] {
             walk->selectionHandler = Toolkit().signalConnectData(
                 walk->chooser, "selection-changed",
                 reinterpret_cast<void (*)()>(&RefusedWalk::OnSelectionChanged), walk.get(),
                 nullptr, 0);
             // The field may open with a name in it; the typing
             // replaces it.
             xinput::Key('a', true);
             xinput::Text(walk->typed.utf8_string());
         },
         [walk] {
             if (!walk->dialog) return false;
             const wxString shown = LocationText(walk->chooser);
             // GTK may complete the name inline: the completion
             // is taken back, once, as the user would.
             if (shown != walk->typed && shown.StartsWith(walk->typed) && !walk->completionTaken) {
                 walk->completionTaken = true;
                 xinput::Key(kEnd);
                 for (size_t n = walk->typed.length(); n < shown.length(); ++n)
                     xinput::Key(kBackSpace);
             }
             // A file chooser tells of the name once the typing
             // has come to rest; a folder chooser does not.
             return shown == walk->typed && (walk->folders || walk->selected == walk->typed) &&
                    !PopupOver(walk->chooser);
         },
         std::chrono::seconds(30), closeAll});
    steps.push_back({"GTK's error box comes up over the chooser after Return",
                     [] { xinput::Key(kReturn); },
                     [walk] {
                         walk->box = walk->BoxUp();
                         return walk->box != nullptr;
                     },
                     std::chrono::seconds(30),
                     [walk] {
                         ADD_FAILURE() << "the location field reads '"
                                       << LocationText(walk->chooser).utf8_string() << "'";
                         walk->Close();
                     }});
    steps.push_back({"the chooser stands over the window it was opened from",
                     [walk] {
                         wxWindow* owner = walk->dialog
                                               ? wxGetTopLevelParent(walk->dialog->GetParent())
                                               : nullptr;
                         ASSERT_NE(owner, nullptr) << "the chooser has no owner";
                         const std::vector<unsigned long> order = xinput::Stacking();
                         const auto at = [&order](unsigned long xid) {
                             return std::find(order.begin(), order.end(), xid) - order.begin();
                         };
                         const unsigned long chooser = XidOfWidget(walk->chooser);
                         const unsigned long below = XidOfWidget(owner->GetHandle());
                         EXPECT_GT(at(chooser), at(below))
                             << "the window the chooser was opened from stands over it";
                     },
                     nullptr});
    steps.push_back({"GTK draws its error box", [walk] { walk->boxXid = XidOfWidget(walk->box); },
                     [walk] { return walk->BoxUp() == walk->box && walk->drawn.Drew(walk->box); },
                     std::chrono::seconds(30),
                     [walk] {
                         const int colours = ColoursHeld(walk->boxXid, walk->shot);
                         ADD_FAILURE()
                             << "the error box stayed unpainted (" << colours << " colours)";
                         walk->Close();
                     }});
    steps.push_back({"the error box holds what GTK drew",
                     [walk] {
                         const int colours = ColoursHeld(walk->boxXid, walk->shot);
                         EXPECT_GT(colours, 2)
                             << "the error box stayed unpainted (" << colours << " colours)";
                     },
                     nullptr});
    steps.push_back(
        {"the error box has the keyboard",
         [walk, &gtk] {
             // Without a window manager nothing gives GTK's own
             // box the keyboard once a window has taken it
             // explicitly: it is presented, as a user's click
             // into it would.
             if (gtk.windowPresent != nullptr) gtk.windowPresent(walk->box);
             int x = 0, y = 0;
             gtk.windowGetOrigin(gtk.widgetGetWindow(walk->box), &x, &y);
             xinput::MoveTo(x + gtk.widgetGetWidth(walk->box) / 2,
                            y + gtk.widgetGetHeight(walk->box) / 2);
         },
         [walk, &gtk] { return walk->BoxUp() == walk->box && gtk.windowIsActive(walk->box); },
         std::chrono::seconds(30), closeAll});
    steps.push_back({"Return closes the error box", [] { xinput::Key(kReturn); },
                     [walk] { return walk->BoxUp() == nullptr; }, std::chrono::seconds(30),
                     closeAll});
    steps.push_back({"Cancel closes the chooser, which kept the refused name",
                     [walk, &gtk] {
                         ASSERT_TRUE(walk->dialog && walk->dialog->IsModal())
                             << "the chooser took the refused name";
                         walk->responseHandler = gtk.signalConnectData(
                             walk->chooser, "response", reinterpret_cast<void (*)()>(&NoteResponse),
                             &walk->response, nullptr, 0);
                         void* button =
                             gtk.dialogGetWidgetForResponse(walk->chooser, ResponseOf(wxID_CANCEL));
                         ASSERT_NE(button, nullptr) << "the chooser has no Cancel button";
                         int x = 0, y = 0, bx = 0, by = 0;
                         gtk.windowGetOrigin(gtk.widgetGetWindow(walk->chooser), &x, &y);
                         gtk.widgetTranslateCoordinates(button, walk->chooser, 0, 0, &bx, &by);
                         xinput::MoveTo(x + bx + gtk.widgetGetWidth(button) / 2,
                                        y + by + gtk.widgetGetHeight(button) / 2);
                         xinput::Click();
                     },
                     [walk] {
                         return walk->response == ResponseOf(wxID_CANCEL) || !walk->dialog ||
                                !walk->dialog->IsModal();
                     },
                     std::chrono::seconds(30), closeAll});
    return steps;
}

void TypeRefused(wxDialog* dialog, const wxString& typed, const std::string& shot,
                 std::function<void()> ended) {
    const Gtk& gtk = Toolkit();
    auto walk = std::make_shared<RefusedWalk>();
    walk->dialog = dialog;
    walk->chooser = dialog->GetHandle();
    walk->typed = typed;
    walk->shot = shot;
    walk->folders = dynamic_cast<wxDirDialog*>(dialog) != nullptr;
    if (!gtk.Ok() || gtk.windowGetXid == nullptr || gtk.windowIsActive == nullptr ||
        gtk.widgetGetToplevel == nullptr || !walk->drawn.Works()) {
        ADD_FAILURE() << "the toolkit's chooser functions are not there";
        dialog->EndModal(wxID_CANCEL);
        if (ended) ended();
        return;
    }
    StepWalk::Start(RefusedSteps(walk), [walk, ended] {
        if (ended) ended();
    });
}

// GTK's response codes of the message dialog's buttons.
int ResponseOf(int id) {
    switch (id) {
        case wxID_YES:
            return -8;
        case wxID_NO:
            return -9;
        case wxID_OK:
            return -5;
        case wxID_CANCEL:
            return -6;
        default:
            return 0;
    }
}

// Handles the toolkit's own events for about `ms` milliseconds. The message
// box's answer runs inside an event handler that may itself be yielding (a
// click that opened the chooser), where a second wxYield does nothing.
void RunToolkitFor(int ms) {
    const Gtk& gtk = Toolkit();
    const wxLongLong end = wxGetLocalTimeMillis() + ms;
    while (wxGetLocalTimeMillis() < end) {
        while (gtk.eventsPending()) gtk.mainIterationDo(0);
        wxMilliSleep(5);
    }
}

// The response a message dialog was given, as its "response" signal reports.
void NoteResponse(void* /*dialog*/, int response, void* seen) {
    *static_cast<int*>(seen) = response;
}

void ClickButtonOf(wxMessageDialog* box, int id) {
    void* widget = box->GetHandle();
    ASSERT_NE(widget, nullptr) << "the message box has no window";
    ASSERT_TRUE(WaitUntilShown(widget)) << "the message box did not come up";
    // With LV_SCREENSHOT_DIR set, the box as the X server shows it, for a
    // person to look at.
    const Gtk& gtk = Toolkit();
    wxString shots;
    if (wxGetEnv("LV_SCREENSHOT_DIR", &shots) && gtk.windowGetXid != nullptr) {
        const std::string command = "gm import -window " +
                                    std::to_string(gtk.windowGetXid(gtk.widgetGetWindow(widget))) +
                                    " " + ShellQuoted(shots.utf8_string() + "/message-box.png");
        if (std::system(command.c_str()) != 0) ADD_FAILURE() << "no picture of the box";
    }
    ClickResponseButton(widget, ResponseOf(id));
}

void ClickResponseButton(void* widget, int response) {
    const Gtk& gtk = Toolkit();
    ASSERT_TRUE(gtk.Ok() && gtk.dialogGetWidgetForResponse && gtk.widgetTranslateCoordinates &&
                gtk.widgetGetToplevel && gtk.signalConnectData && gtk.signalHandlerDisconnect &&
                gtk.mainIterationDo && gtk.eventsPending)
        << "the toolkit's dialog functions are not there";
    void* button = gtk.dialogGetWidgetForResponse(widget, response);
    ASSERT_NE(button, nullptr) << "the dialog has no button of response " << response;
    int seen = 0;
    const unsigned long handler = gtk.signalConnectData(
        widget, "response", reinterpret_cast<void (*)()>(&NoteResponse), &seen, nullptr, 0);
    int x = 0, y = 0;
    gtk.windowGetOrigin(gtk.widgetGetWindow(widget), &x, &y);
    int bx = 0, by = 0;
    gtk.widgetTranslateCoordinates(button, gtk.widgetGetToplevel(button), 0, 0, &bx, &by);
    wxUIActionSimulator sim;
    sim.MouseMove(x + bx + gtk.widgetGetWidth(button) / 2,
                  y + by + gtk.widgetGetHeight(button) / 2);
    RunToolkitFor(200);
    sim.MouseClick();
    const wxLongLong deadline = wxGetLocalTimeMillis() + 3000;
    while (seen == 0 && wxGetLocalTimeMillis() < deadline) RunToolkitFor(20);
    gtk.signalHandlerDisconnect(widget, handler);
    EXPECT_EQ(seen, response) << "the click on the button was not taken";
    // Without the click's response the box is ended as the user gives up.
    if (seen == 0) gtk.dialogResponse(widget, ResponseOf(wxID_CANCEL));
}

// The pixels of the X window `xid` as the X server holds them (xwd reads
// them; nothing is asked to draw); an image that is not Ok when they could
// not be read.
wxImage HeldPixels(unsigned long xid) {
    static auto sync = reinterpret_cast<void (*)(void*)>(dlsym(RTLD_DEFAULT, "gdk_display_sync"));
    static auto display =
        reinterpret_cast<void* (*)()>(dlsym(RTLD_DEFAULT, "gdk_display_get_default"));
    if (sync != nullptr && display != nullptr) sync(display());
    const wxString file = wxFileName::CreateTempFileName("lv-box");
    wxImage image;
    if (file.empty()) return image;
    const std::string command = "xwd -silent -id " + std::to_string(xid) +
                                " | gm convert xwd:- png:" + ShellQuoted(file.utf8_string());
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) wxImage::AddHandler(new wxPNGHandler);
    if (std::system(command.c_str()) == 0) {
        wxLogNull quiet;
        image.LoadFile(file, wxBITMAP_TYPE_PNG);
    }
    wxRemoveFile(file);
    return image;
}

// How many pixels inside `rect` differ between `before` and `after`.
int ChangedPixels(const wxImage& before, const wxImage& after, const wxRect& rect) {
    if (!before.IsOk() || !after.IsOk() || before.GetSize() != after.GetSize()) return -1;
    const wxRect inside = rect.Intersect(wxRect(before.GetSize()));
    int changed = 0;
    for (int y = inside.GetTop(); y <= inside.GetBottom(); ++y)
        for (int x = inside.GetLeft(); x <= inside.GetRight(); ++x)
            if (before.GetRed(x, y) != after.GetRed(x, y) ||
                before.GetGreen(x, y) != after.GetGreen(x, y) ||
                before.GetBlue(x, y) != after.GetBlue(x, y))
                ++changed;
    return changed;
}

void PressKeysIn(wxMessageDialog* box, const std::vector<int>& keys, int ringOn) {
    const Gtk& gtk = Toolkit();
    ASSERT_TRUE(gtk.Ok() && gtk.signalConnectData && gtk.signalHandlerDisconnect &&
                gtk.mainIterationDo && gtk.eventsPending && gtk.windowGetFocus &&
                gtk.dialogGetWidgetForResponse && gtk.widgetTranslateCoordinates &&
                gtk.widgetGetToplevel)
        << "the toolkit's dialog functions are not there";
    ASSERT_FALSE(keys.empty());
    void* widget = box->GetHandle();
    ASSERT_NE(widget, nullptr) << "the message box has no window";
    ASSERT_TRUE(WaitUntilShown(widget)) << "the message box did not come up";
    int seen = 0;
    const unsigned long handler = gtk.signalConnectData(
        widget, "response", reinterpret_cast<void (*)()>(&NoteResponse), &seen, nullptr, 0);
    int x = 0, y = 0;
    gtk.windowGetOrigin(gtk.widgetGetWindow(widget), &x, &y);
    wxUIActionSimulator sim;
    // Below and to the right of the box: the key reaches it only through
    // the keyboard focus.
    sim.MouseMove(x + gtk.widgetGetWidth(widget) + 40, y + gtk.widgetGetHeight(widget) + 40);
    RunToolkitFor(200);
    const unsigned long xid = XidOfWidget(widget);
    EXPECT_EQ(FocusedWindow(), xid) << "the message box does not have the keyboard";
    wxString shots;
    if (wxGetEnv("LV_SCREENSHOT_DIR", &shots)) {
        const std::string command = "gm import -window " + std::to_string(xid) + " " +
                                    ShellQuoted(shots.utf8_string() + "/message-box-keyed.png");
        if (std::system(command.c_str()) != 0) ADD_FAILURE() << "no picture of the box";
    }
    const wxImage before = ringOn != wxID_NONE ? HeldPixels(xid) : wxImage();
    for (size_t i = 0; i + 1 < keys.size() && seen == 0; ++i) {
        sim.Char(keys[i]);
        RunToolkitFor(200);
    }
    EXPECT_EQ(seen, 0) << "the box closed before its last key";
    if (ringOn != wxID_NONE && seen == 0) {
        void* button = gtk.dialogGetWidgetForResponse(widget, ResponseOf(ringOn));
        EXPECT_NE(button, nullptr) << "the box has no button of response " << ResponseOf(ringOn);
        if (button != nullptr) {
            EXPECT_EQ(gtk.windowGetFocus(widget), button)
                << "the keys did not move the keyboard to the button of response "
                << ResponseOf(ringOn);
            int bx = 0, by = 0;
            gtk.widgetTranslateCoordinates(button, gtk.widgetGetToplevel(button), 0, 0, &bx, &by);
            const wxRect place(bx, by, gtk.widgetGetWidth(button), gtk.widgetGetHeight(button));
            EXPECT_GT(ChangedPixels(before, HeldPixels(xid), place), 0)
                << "no focus ring was drawn on the button that took the keyboard";
        }
    }
    if (seen == 0) sim.Char(keys.back());
    const wxLongLong deadline = wxGetLocalTimeMillis() + 3000;
    while (seen == 0 && wxGetLocalTimeMillis() < deadline) RunToolkitFor(20);
    gtk.signalHandlerDisconnect(widget, handler);
    EXPECT_NE(seen, 0) << "the key did not reach the message box";
    if (seen == 0) gtk.dialogResponse(widget, ResponseOf(wxID_CANCEL));
}

}  // namespace

DialogScript::Answer PressKeyInMessageBox(const wxString& text, int key) {
    return PressKeysInMessageBox(text, {key}, wxID_NONE);
}

DialogScript::Answer PressKeysInMessageBox(const wxString& text, std::vector<int> keys,
                                           int ringOn) {
    return [text, keys, ringOn](wxDialog* dialog) {
        auto* box = dynamic_cast<wxMessageDialog*>(dialog);
        if (box == nullptr) {
            ADD_FAILURE() << "expected a message box, got " << dialog->GetTitle().utf8_string();
            return static_cast<int>(wxID_CANCEL);
        }
        if (!box->GetMessage().Contains(text)) {
            ADD_FAILURE() << "expected a message with \"" << text.utf8_string() << "\", got \""
                          << box->GetMessage().utf8_string() << "\"";
            return static_cast<int>(wxID_CANCEL);
        }
        box->CallAfter([box, keys, ringOn]() { PressKeysIn(box, keys, ringOn); });
        return static_cast<int>(wxID_NONE);
    };
}

DialogScript::Answer ClickMessageBoxButton(const wxString& text, int id) {
    return [text, id](wxDialog* dialog) {
        auto* box = dynamic_cast<wxMessageDialog*>(dialog);
        if (box == nullptr) {
            ADD_FAILURE() << "expected a message box, got " << dialog->GetTitle().utf8_string();
            return static_cast<int>(wxID_CANCEL);
        }
        if (!box->GetMessage().Contains(text)) {
            ADD_FAILURE() << "expected a message with \"" << text.utf8_string() << "\", got \""
                          << box->GetMessage().utf8_string() << "\"";
            return static_cast<int>(wxID_CANCEL);
        }
        // GTK runs the box in a loop of its own once this answer has returned.
        box->CallAfter([box, id]() { ClickButtonOf(box, id); });
        return static_cast<int>(wxID_NONE);
    };
}

DialogScript::Answer TypeIntoChooserRefused(const wxString& typed, const std::string& shot,
                                            std::function<void()> ended) {
    return [typed, shot, ended](wxDialog* dialog) {
        if (dynamic_cast<wxFileDialog*>(dialog) == nullptr &&
            dynamic_cast<wxDirDialog*>(dialog) == nullptr) {
            ADD_FAILURE() << "expected a file chooser, got " << dialog->GetTitle().utf8_string();
            if (ended) ended();
            return static_cast<int>(wxID_CANCEL);
        }
        TypeRefused(dialog, typed, shot, ended);
        return static_cast<int>(wxID_NONE);
    };
}

DialogScript::Answer TypeIntoChooser(const wxString& typed) {
    return [typed](wxDialog* dialog) {
        if (dynamic_cast<wxFileDialog*>(dialog) == nullptr &&
            dynamic_cast<wxDirDialog*>(dialog) == nullptr) {
            ADD_FAILURE() << "expected a file chooser, got " << dialog->GetTitle().utf8_string();
            return static_cast<int>(wxID_CANCEL);
        }
        dialog->CallAfter([dialog, typed]() {
            TypeInto(dialog, typed);
            if (::testing::Test::HasFatalFailure() && dialog->IsModal())
                dialog->EndModal(wxID_CANCEL);
        });
        return static_cast<int>(wxID_NONE);
    };
}

}  // namespace lvtest
