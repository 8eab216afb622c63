// The keyboard's start in a dialog and its hand-on. See dialog_focus.h.
#include "foundation/dialog_focus.h"

#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/event.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <memory>

extern "C" {
struct _GtkWidget;
_GtkWidget* gtk_grab_get_current();
_GtkWidget* gtk_widget_get_toplevel(_GtkWidget* widget);
int gtk_window_get_modal(void* window);
}

namespace {

// Whether a modal window other than `dialog` holds the keyboard: one opened
// over it (GTK's chooser, a box, a dialog of its own), which has GTK's grab.
// Giving `dialog`'s control the keyboard then would raise `dialog` over it.
// A menu's grab (the menu that opened the dialog, still closing) is not
// such a window.
bool ModalOver(const wxDialog* dialog) {
    _GtkWidget* grab = gtk_grab_get_current();
    if (grab == nullptr) return false;
    _GtkWidget* top = gtk_widget_get_toplevel(grab);
    return top != reinterpret_cast<_GtkWidget*>(dialog->GetHandle()) &&
           gtk_window_get_modal(top) != 0;
}

// Whether `control` and its parents up to its top-level window are shown: a
// control of a page turned away from (a wizard's) is not.
bool ShownInItsWindow(const wxWindow* control) {
    for (; control != nullptr && !control->IsTopLevel(); control = control->GetParent()) {
        if (!control->IsShown()) return false;
    }
    return true;
}

}  // namespace

void kvStartKeyboardIn(wxDialog* dialog, wxWindow* control) {
    wxWeakRef<wxWindow> target(control);
    auto give = [dialog, target] {
        if (!target || !dialog->IsShown() || !target->IsEnabled() || !ShownInItsWindow(target) ||
            ModalOver(dialog))
            return;
        target->SetFocus();
        // GTK selects an entry's text only when the keyboard comes to it: a
        // field that had the keyboard before its text was written (by the
        // dialog's transfer to its window) shows the caret before the text.
        if (auto* text = dynamic_cast<wxTextCtrl*>(target.get())) {
            if (!text->IsMultiLine() && text->IsEditable()) text->SelectAll();
        }
    };
    // Set once the dialog's loop runs, and again when the dialog first becomes
    // the active window after being shown: GTK picks a control of its own
    // while the window is shown and mapped, as late as its activation.
    auto waiting = std::make_shared<bool>(false);
    dialog->Bind(wxEVT_SHOW, [dialog, give, waiting](wxShowEvent& event) {
        event.Skip();
        if (event.GetEventObject() != dialog) return;
        *waiting = event.IsShown();
        if (event.IsShown()) dialog->CallAfter(give);
    });
    dialog->Bind(wxEVT_ACTIVATE, [give, waiting](wxActivateEvent& event) {
        event.Skip();
        if (!event.GetActive() || !*waiting) return;
        *waiting = false;
        give();
    });
}

// GTK's own functions; the toolkit's library is linked, its development
// files are not installed.
extern "C" {
struct _GtkWindow;
_GtkWidget* gtk_window_get_focus(_GtkWindow* window);
int gtk_widget_is_ancestor(_GtkWidget* widget, _GtkWidget* ancestor);
int gtk_widget_is_sensitive(_GtkWidget* widget);
unsigned long g_signal_connect_data(void* instance, const char* signal, void (*handler)(),
                                    void* data, void* destroy, int flags);
void* g_object_get_data(void* object, const char* key);
void g_object_set_data(void* object, const char* key, void* data);
}

namespace {

// The control below `window` whose widget holds `focus`, the innermost one.
wxWindow* HolderOf(wxWindow* window, _GtkWidget* focus) {
    for (wxWindow* child : window->GetChildren()) {
        if (child->IsTopLevel()) continue;
        if (wxWindow* found = HolderOf(child, focus)) return found;
    }
    auto* widget = reinterpret_cast<_GtkWidget*>(window->GetHandle());
    if (!window->IsTopLevel() &&
        (widget == focus || (widget != nullptr && gtk_widget_is_ancestor(focus, widget) != 0)))
        return window;
    return nullptr;
}

// The first control at or below `window`, in creation order, that takes the
// keyboard now.
wxWindow* FirstTakingKeys(wxWindow* window) {
    if (window->IsTopLevel() || !window->IsShown() || !window->IsEnabled()) return nullptr;
    for (wxWindow* child : window->GetChildren()) {
        if (wxWindow* found = FirstTakingKeys(child)) return found;
    }
    return window->GetChildren().empty() && window->AcceptsFocusFromKeyboard() ? window : nullptr;
}

// The control Tab would go to from `from`: the next one in creation order
// that takes the keyboard, round to the dialog's first.
wxWindow* NextTakingKeys(wxWindow* from) {
    for (wxWindow* window = from; window != nullptr && !window->IsTopLevel();
         window = window->GetParent()) {
        wxWindow* parent = window->GetParent();
        if (parent == nullptr) break;
        const wxWindowList& siblings = parent->GetChildren();
        for (auto node = siblings.Find(window)->GetNext(); node; node = node->GetNext()) {
            if (wxWindow* found = FirstTakingKeys(node->GetData())) return found;
        }
        if (parent->IsTopLevel()) {
            for (wxWindow* child : siblings) {
                if (wxWindow* found = FirstTakingKeys(child)) return found;
            }
        }
    }
    return nullptr;
}

// Whether `window` and its parents below the top-level window are enabled:
// a dialog disabled as a whole (under an application-modal progress window)
// keeps its keyboard where it is.
bool EnabledInItsWindow(const wxWindow* window) {
    for (; window != nullptr && !window->IsTopLevel(); window = window->GetParent()) {
        if (!window->IsThisEnabled()) return false;
    }
    return true;
}

// The control whose greying took the keyboard of its dialog to no widget,
// not yet handed on.
wxWeakRef<wxWindow> g_greyed;

// GTK's "set-focus" of a dialog's window, before the change: a focus that
// goes to nothing from a greyed widget is remembered for the next idle time.
void OnSetFocus(_GtkWindow* window, _GtkWidget* widget, void*) {
    if (widget != nullptr) return;
    _GtkWidget* old = gtk_window_get_focus(window);
    if (old == nullptr || gtk_widget_is_sensitive(old) != 0) return;
    for (wxWindow* top : wxTopLevelWindows) {
        if (top->GetHandle() == reinterpret_cast<WXWidget>(window)) g_greyed = HolderOf(top, old);
    }
}

}  // namespace

void kvHandOnGreyedFocus() {
    // The innermost modal dialog: the keys reach it whether it has the X
    // focus or not (GTK hands them to the window that holds the grab).
    wxDialog* dialog = nullptr;
    for (wxWindow* top : wxTopLevelWindows) {
        // The frames are among them: the object is asked whether it is a
        // dialog (wxDynamicCast would first cast a frame to one).
        auto* candidate = dynamic_cast<wxDialog*>(top);
        if (candidate != nullptr && candidate->IsShown() && candidate->IsModal())
            dialog = candidate;
    }
    if (dialog == nullptr) return;
    auto* window = reinterpret_cast<_GtkWindow*>(dialog->GetHandle());
    if (g_object_get_data(window, "kv-hand-on") == nullptr) {
        g_signal_connect_data(window, "set-focus", reinterpret_cast<void (*)()>(&OnSetFocus),
                              nullptr, nullptr, 0);
        g_object_set_data(window, "kv-hand-on", dialog);
    }
    // GTK takes the keyboard from a widget it greys and gives it to nothing
    // (the toolkit's FindFocus then answers nothing too).
    wxWindow* greyed = g_greyed;
    if (greyed == nullptr || gtk_window_get_focus(window) != nullptr ||
        wxGetTopLevelParent(greyed) != dialog || EnabledInItsWindow(greyed))
        return;
    g_greyed = nullptr;
    if (wxWindow* next = NextTakingKeys(greyed)) next->SetFocus();
}

void kvSelectTextWithKeyboard(wxDialog* dialog) {
    if (dialog == nullptr || !dialog->IsShown()) return;
    _GtkWidget* focus = gtk_window_get_focus(reinterpret_cast<_GtkWindow*>(dialog->GetHandle()));
    wxWindow* holder = focus != nullptr ? HolderOf(dialog, focus) : nullptr;
    if (auto* text = dynamic_cast<wxTextCtrl*>(holder)) {
        // A memo keeps its caret: its whole text is seldom typed over.
        if (!text->IsMultiLine() && text->IsEditable()) text->SelectAll();
    } else if (auto* combo = dynamic_cast<wxComboBox*>(holder)) {
        if (!combo->HasFlag(wxCB_READONLY)) combo->SelectAll();
    }
}
