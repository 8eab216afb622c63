// Answers through GTK's own file and folder choosers. See chooser_answers.h.
#include "chooser_answers.h"

#include "test_helpers.h"

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <dlfcn.h>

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

// GTK's question whether to replace an existing file, asked over a save
// chooser, answered with its Replace button (the question's accept
// response). It is asked from inside the chooser's handling of Return, in a
// loop of its own, so a timer watches for it.
class ReplaceQuestionAnswer : public wxTimer {
public:
    explicit ReplaceQuestionAnswer(void* chooser) : m_chooser(chooser) { Start(100); }
    void Notify() override {
        const Gtk& gtk = Toolkit();
        auto* list = static_cast<ListCell*>(gtk.listToplevels());
        for (ListCell* cell = list; cell != nullptr; cell = cell->next) {
            if (cell->data == m_chooser || !gtk.widgetGetMapped(cell->data)) continue;
            if (gtk.windowGetTransientFor(cell->data) != m_chooser) continue;
            gtk.dialogResponse(cell->data, kGtkResponseAccept);
            break;
        }
        gtk.listFree(list);
    }

private:
    void* m_chooser;
};

void TypeInto(wxDialog* dialog, const wxString& typed) {
    const Gtk& gtk = Toolkit();
    ASSERT_TRUE(gtk.Ok()) << "the toolkit's chooser functions are not there";
    void* widget = dialog->GetHandle();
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
    ReplaceQuestionAnswer replace(widget);
    sim.Char(WXK_RETURN);
    const wxLongLong deadline = wxGetLocalTimeMillis() + 8000;
    while (dialog->IsModal() && wxGetLocalTimeMillis() < deadline) RunFor(20);
    replace.Stop();
    if (dialog->IsModal()) {
        ADD_FAILURE() << "the chooser took no answer from typing " << typed.utf8_string();
        dialog->EndModal(wxID_CANCEL);
    }
}

}  // namespace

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
