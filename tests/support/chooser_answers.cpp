// Answers through GTK's own file and folder choosers. See chooser_answers.h.
#include "chooser_answers.h"

#include "command_output.h"
#include "screen_helpers.h"
#include "test_helpers.h"

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <cstdlib>
#include <dlfcn.h>
#include <string>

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

// GTK's own error box over a chooser (a name in a folder that does not
// exist), answered from a timer: GTK runs the box in a loop of its own from
// inside the chooser's handling of Return. Once the box is on the screen and
// painted (its window, captured by the X server into `shot`, shows more
// than a colour or two), the pointer is put on it and Return pressed through
// the X server; the watch notes when the box is gone.
class ErrorBoxAnswer : public wxTimer {
public:
    ErrorBoxAnswer(void* chooser, const std::string& shot) : m_chooser(chooser), m_shot(shot) {
        Start(100);
    }
    void Notify() override {
        const Gtk& gtk = Toolkit();
        void* box = WindowOver(m_chooser);
        const wxLongLong now = wxGetLocalTimeMillis();
        if (box == nullptr) {
            if (m_seen) m_gone = true;
            return;
        }
        if (!m_seen) {
            m_seen = true;
            m_since = now;
        }
        if (!m_painted) {
            if (now - m_since > 10000) {
                // The caller reports it unpainted; the box is answered as GTK
                // answers its Ok, so that its loop (run inside the caller's)
                // ends instead of waiting for good.
                if (!m_forced) gtk.dialogResponse(box, -5);  // GTK_RESPONSE_OK
                m_forced = true;
                return;
            }
            const std::string capture =
                "gm import -window " + std::to_string(gtk.windowGetXid(gtk.widgetGetWindow(box))) +
                " " + ShellQuoted(m_shot) + " && gm identify -format %k " + ShellQuoted(m_shot);
            m_colours = std::atoi(CommandOutput(capture).c_str());
            if (m_colours <= 2) return;
            m_painted = true;
            int x = 0, y = 0;
            gtk.windowGetOrigin(gtk.widgetGetWindow(box), &x, &y);
            wxUIActionSimulator sim;
            // The keyboard goes to the window under the pointer.
            sim.MouseMove(x + gtk.widgetGetWidth(box) / 2, y + gtk.widgetGetHeight(box) / 2);
            return;
        }
        // Return, again now and then while the box stays up (a busy machine
        // may take the first before the box has the keyboard). Without a
        // window manager nothing gives GTK's own box the keyboard once a
        // window has taken it explicitly, so the box is presented first, as a
        // user's click into it would.
        if (m_presses < 3 && now - m_pressedAt > 2000) {
            ++m_presses;
            m_pressedAt = now;
            if (gtk.windowPresent != nullptr) gtk.windowPresent(box);
            RunFor(100);
            wxUIActionSimulator sim;
            sim.Char(WXK_RETURN);
            return;
        }
        // Return never reached it: the box is answered as GTK answers its
        // Ok, so that its loop (run inside the caller's) ends and the caller
        // reports the fault instead of waiting for good.
        if (m_presses >= 3 && now - m_pressedAt > 2000 && !m_forced) {
            m_forced = true;
            gtk.dialogResponse(box, -5);  // GTK_RESPONSE_OK
        }
    }

    bool Seen() const { return m_seen; }
    bool Painted() const { return m_painted; }
    int Colours() const { return m_colours; }
    bool Gone() const { return m_gone && !m_forced; }

private:
    void* m_chooser;
    std::string m_shot;
    bool m_seen = false;
    bool m_painted = false;
    bool m_gone = false;
    bool m_forced = false;  // closed by the test, not by Return
    int m_colours = 0;
    int m_presses = 0;
    wxLongLong m_since = 0;
    wxLongLong m_pressedAt = 0;
};

void TypeRefused(wxDialog* dialog, const wxString& typed, const std::string& shot) {
    const Gtk& gtk = Toolkit();
    ASSERT_NE(gtk.windowGetXid, nullptr) << "the toolkit's window id function is not there";
    void* widget = dialog->GetHandle();
    TypeLocation(widget, typed);
    if (::testing::Test::HasFatalFailure()) return;
    ErrorBoxAnswer box(widget, shot);
    wxUIActionSimulator sim;
    sim.Char(WXK_RETURN);
    const wxLongLong deadline = wxGetLocalTimeMillis() + 20000;
    while (!box.Gone() && dialog->IsModal() && wxGetLocalTimeMillis() < deadline) RunFor(20);
    box.Stop();
    EXPECT_TRUE(box.Seen()) << "GTK showed no error box over the chooser for "
                            << typed.utf8_string();
    EXPECT_TRUE(!box.Seen() || box.Painted())
        << "the error box stayed unpainted (" << box.Colours() << " colours)";
    EXPECT_TRUE(!box.Painted() || box.Gone()) << "Return did not close the error box";
    if (void* left = WindowOver(widget)) gtk.dialogResponse(left, ResponseOf(wxID_OK));
    // The chooser is still up with the name in its field; the user reads it
    // and gives up with its Cancel button.
    RunFor(1000);
    EXPECT_TRUE(dialog->IsModal()) << "the chooser took the refused name";
    ClickResponseButton(widget, ResponseOf(wxID_CANCEL));
    const wxLongLong closing = wxGetLocalTimeMillis() + 5000;
    while (dialog->IsModal() && wxGetLocalTimeMillis() < closing) RunFor(20);
    if (dialog->IsModal()) {
        ADD_FAILURE() << "Cancel did not close the chooser";
        dialog->EndModal(wxID_CANCEL);
    }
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

void PressKeyIn(wxMessageDialog* box, int key) {
    const Gtk& gtk = Toolkit();
    ASSERT_TRUE(gtk.Ok() && gtk.signalConnectData && gtk.signalHandlerDisconnect &&
                gtk.mainIterationDo && gtk.eventsPending)
        << "the toolkit's dialog functions are not there";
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
    sim.Char(key);
    const wxLongLong deadline = wxGetLocalTimeMillis() + 3000;
    while (seen == 0 && wxGetLocalTimeMillis() < deadline) RunToolkitFor(20);
    gtk.signalHandlerDisconnect(widget, handler);
    EXPECT_NE(seen, 0) << "the key did not reach the message box";
    if (seen == 0) gtk.dialogResponse(widget, ResponseOf(wxID_CANCEL));
}

}  // namespace

DialogScript::Answer PressKeyInMessageBox(const wxString& text, int key) {
    return [text, key](wxDialog* dialog) {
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
        box->CallAfter([box, key]() { PressKeyIn(box, key); });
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

DialogScript::Answer TypeIntoChooserRefused(const wxString& typed, const std::string& shot) {
    return [typed, shot](wxDialog* dialog) {
        if (dynamic_cast<wxFileDialog*>(dialog) == nullptr) {
            ADD_FAILURE() << "expected a file chooser, got " << dialog->GetTitle().utf8_string();
            return static_cast<int>(wxID_CANCEL);
        }
        dialog->CallAfter([dialog, typed, shot]() {
            TypeRefused(dialog, typed, shot);
            if (::testing::Test::HasFatalFailure() && dialog->IsModal())
                dialog->EndModal(wxID_CANCEL);
        });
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
