// Boxes shown over their window with the keyboard. See message_box.h.
#include "foundation/message_box.h"

#include "foundation/dialog_focus.h"

#include <wx/dialog.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>
#include <wx/toplevel.h>
#include <wx/weakref.h>

namespace {

// Whether `box` runs its modal loop. A dialog of the toolkit's own loop is
// modal then; a message box gets its GTK window when its ShowModal makes it,
// just before it runs GTK's dialog loop.
bool RunsItsLoop(wxDialog& box) {
    if (dynamic_cast<wxMessageDialogBase*>(&box) != nullptr) return box.GetHandle() != nullptr;
    return box.IsModal();
}

// Boxes shown by kvShowBoxOver that are still up (they nest).
int g_boxesUp = 0;

}  // namespace

// GTK's own functions; the toolkit's library is linked, its development
// files are not installed.
extern "C" {
struct _GtkWidget;
struct _GtkContainer;
void gtk_container_forall(_GtkContainer* container, void (*callback)(_GtkWidget*, void*),
                          void* data);
unsigned long gtk_container_get_type();
unsigned long gtk_label_get_type();
int g_type_check_instance_is_a(void* instance, unsigned long type);
void gtk_widget_set_can_focus(_GtkWidget* widget, int canFocus);
}

namespace {

// Takes the labels at or below `widget` out of the Tab order.
void KeepKeysOffLabels(_GtkWidget* widget, void* /*data*/) {
    if (g_type_check_instance_is_a(widget, gtk_label_get_type()) != 0)
        gtk_widget_set_can_focus(widget, 0);
    if (g_type_check_instance_is_a(widget, gtk_container_get_type()) != 0)
        gtk_container_forall(reinterpret_cast<_GtkContainer*>(widget), &KeepKeysOffLabels, nullptr);
}

// A message box's Tab and arrow keys move between its buttons only. GTK
// makes the message text a selectable label, which is a Tab stop of its
// own: Tab from the default button moved the keyboard onto the text, where
// Return presses the default button again (a Yes the user meant to leave).
void KeepKeysOnButtons(wxDialog& box) {
    if (dynamic_cast<wxMessageDialogBase*>(&box) == nullptr || box.GetHandle() == nullptr) return;
    KeepKeysOffLabels(reinterpret_cast<_GtkWidget*>(box.GetHandle()), nullptr);
}

}  // namespace

bool kvBoxIsUp() {
    return g_boxesUp > 0;
}

int kvShowModalOver(wxDialog& dialog, wxWindow* owner) {
    // Raised once its modal loop runs: a present before the dialog is mapped is
    // lost, and one made while it is shown for a moment before (as a modal
    // dialog hook may do) is undone when it is hidden again. The timer runs
    // in whatever loop runs, GTK's dialog loop too. A box that came up over
    // the dialog first (a refusal logged just before it was shown) keeps the
    // keyboard: the dialog is raised when that box closes.
    const int boxesUnder = g_boxesUp;
    wxTimer raise;
    raise.Bind(wxEVT_TIMER, [&dialog, &raise, boxesUnder](wxTimerEvent&) {
        if (!RunsItsLoop(dialog) || g_boxesUp > boxesUnder) return;
        raise.Stop();
        // Before the keyboard comes: without a window manager no key reaches
        // the box until it is raised.
        KeepKeysOnButtons(dialog);
        dialog.Raise();
    });
    raise.Start(20);
    wxWindow* top = owner != nullptr ? wxGetTopLevelParent(owner) : nullptr;
    wxWeakRef<wxWindow> under(top);
    const int answer = dialog.ShowModal();
    raise.Stop();
    if (under && under->IsShown()) under->Raise();
    return answer;
}

int kvShowBoxOver(wxDialog& box, wxWindow* owner) {
    ++g_boxesUp;
    const int answer = kvShowModalOver(box, owner);
    --g_boxesUp;
    // The field under the box loses its selection while the box is up: it
    // is selected again, for typing over (invariant 5).
    if (auto* dialog =
            dynamic_cast<wxDialog*>(owner != nullptr ? wxGetTopLevelParent(owner) : nullptr))
        kvSelectTextWithKeyboard(dialog);
    return answer;
}

int kvMessageBox(const wxString& message, const wxString& caption, long style, wxWindow* parent) {
    // wxMessageBox's own icon rule.
    if (!(style & wxICON_NONE) && !(style & wxICON_MASK))
        style |= (style & wxYES) ? wxICON_QUESTION : wxICON_INFORMATION;
    wxMessageDialog box(parent, message, caption, style);
    switch (kvShowBoxOver(box, parent)) {
        case wxID_YES:
            return wxYES;
        case wxID_NO:
            return wxNO;
        case wxID_OK:
            return wxOK;
        case wxID_HELP:
            return wxHELP;
        default:
            // Closed without an answer.
            return wxCANCEL;
    }
}
