// The keyboard's start in a dialog and its hand-on. See dialog_focus.h.
#include "foundation/dialog_focus.h"

#include <wx/dialog.h>
#include <wx/event.h>
#include <wx/toplevel.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <memory>

void kvStartKeyboardIn(wxDialog* dialog, wxWindow* control) {
    wxWeakRef<wxWindow> target(control);
    auto give = [dialog, target] {
        if (target && dialog->IsShown() && target->IsEnabled()) target->SetFocus();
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

// The control that had the keyboard of the active dialog at the last idle
// time.
wxWeakRef<wxWindow> g_lastKeyboard;

}  // namespace

void kvHandOnGreyedFocus() {
    wxDialog* dialog = nullptr;
    for (wxWindow* top : wxTopLevelWindows) {
        auto* candidate = wxDynamicCast(top, wxDialog);
        if (candidate != nullptr && candidate->IsShown() && candidate->IsActive())
            dialog = candidate;
    }
    if (dialog == nullptr) return;
    // GTK takes the keyboard from a widget it greys and gives it to nothing
    // (the toolkit's FindFocus then answers nothing too): the control that
    // had it is the one seen last.
    _GtkWidget* focus = gtk_window_get_focus(reinterpret_cast<_GtkWindow*>(dialog->GetHandle()));
    if (focus != nullptr) {
        g_lastKeyboard = HolderOf(dialog, focus);
        return;
    }
    wxWindow* last = g_lastKeyboard;
    if (last == nullptr || wxGetTopLevelParent(last) != dialog || EnabledInItsWindow(last)) return;
    g_lastKeyboard = nullptr;
    if (wxWindow* next = NextTakingKeys(last)) next->SetFocus();
}
