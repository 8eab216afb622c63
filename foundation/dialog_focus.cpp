// The keyboard's start in a dialog and its hand-on. See dialog_focus.h.
#include "foundation/dialog_focus.h"

#include <wx/dialog.h>
#include <wx/event.h>
#include <wx/eventfilter.h>
#include <wx/weakref.h>
#include <wx/window.h>

void kvStartKeyboardIn(wxDialog* dialog, wxWindow* control) {
    wxWeakRef<wxWindow> target(control);
    dialog->Bind(wxEVT_SHOW, [dialog, target](wxShowEvent& event) {
        event.Skip();
        if (!event.IsShown() || event.GetEventObject() != dialog) return;
        // GTK picks its own control while the dialog is shown.
        dialog->CallAfter([dialog, target] {
            if (target && dialog->IsShown() && target->IsEnabled()) target->SetFocus();
        });
    });
}

namespace {

// Invariant (2): the idle event of the control that has the keyboard
// follows its own update-UI step, so the control's enabled state is current.
class FocusHandOn : public wxEventFilter {
public:
    int FilterEvent(wxEvent& event) override {
        if (event.GetEventType() != wxEVT_IDLE) return Event_Skip;
        auto* window = wxDynamicCast(event.GetEventObject(), wxWindow);
        if (window == nullptr || window->IsTopLevel() || window != wxWindow::FindFocus())
            return Event_Skip;
        // Only the control's own state and its parents' up to the dialog: a
        // dialog disabled as a whole (under an application-modal progress
        // window) keeps its keyboard where it is.
        bool enabled = true;
        for (wxWindow* up = window; up != nullptr && !up->IsTopLevel(); up = up->GetParent())
            enabled = enabled && up->IsThisEnabled();
        if (enabled || wxDynamicCast(wxGetTopLevelParent(window), wxDialog) == nullptr)
            return Event_Skip;
        window->Navigate(wxNavigationKeyEvent::IsForward);
        return Event_Skip;
    }
};

}  // namespace

void kvInstallFocusHandOn() {
    static FocusHandOn* installed = nullptr;
    if (installed != nullptr) return;
    installed = new FocusHandOn;
    wxEvtHandler::AddFilter(installed);
}
