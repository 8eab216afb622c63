// kvMakeRadioBoxArrowsChoose; see radio_box_keys.h.
#include "foundation/radio_box_keys.h"

#include <wx/radiobox.h>

#include <dlfcn.h>

// GTK's calls that reach the box's buttons, declared as the other sources of
// this folder declare them (the toolkit's library is linked, its development
// files are not installed). GDK's event readers are looked up at run time:
// GDK's library is not on the link line.
extern "C" {
struct _GtkContainer;
struct _GdkEvent;
using GtkWidgetCallback = void (*)(GtkWidget* widget, void* data);
void gtk_container_forall(_GtkContainer* container, GtkWidgetCallback callback, void* data);
unsigned long gtk_radio_button_get_type();
unsigned long gtk_container_get_type();
int g_type_check_instance_is_a(void* instance, unsigned long type);
int gtk_toggle_button_get_active(GtkWidget* button);
void gtk_widget_grab_focus(GtkWidget* widget);
unsigned long g_signal_connect_data(void* instance, const char* signal, void (*handler)(),
                                    void* data, void* destroy, int flags);
}

namespace {

// GDK_KEY_PRESS and the arrow keys' values, the keypad's too.
constexpr int kKeyPress = 8;
enum : unsigned {
    kLeft = 0xff51,
    kUp = 0xff52,
    kRight = 0xff53,
    kDown = 0xff54,
    kPadLeft = 0xff96,
    kPadUp = 0xff97,
    kPadRight = 0xff98,
    kPadDown = 0xff99,
};

// -1 for a key that moves to the previous choice, 1 for the next, 0 else.
int StepOf(_GdkEvent* event) {
    using GetType = int (*)(const _GdkEvent*);
    using GetKeyval = int (*)(const _GdkEvent*, unsigned*);
    static auto getType =
        reinterpret_cast<GetType>(dlsym(RTLD_DEFAULT, "gdk_event_get_event_type"));
    static auto getKeyval =
        reinterpret_cast<GetKeyval>(dlsym(RTLD_DEFAULT, "gdk_event_get_keyval"));
    unsigned key = 0;
    if (getType == nullptr || getKeyval == nullptr || getType(event) != kKeyPress ||
        getKeyval(event, &key) == 0)
        return 0;
    switch (key) {
        case kUp:
        case kLeft:
        case kPadUp:
        case kPadLeft:
            return -1;
        case kDown:
        case kRight:
        case kPadDown:
        case kPadRight:
            return 1;
        default:
            return 0;
    }
}

// Gives the keyboard to the button below `widget` that is on.
void FocusChosen(GtkWidget* widget, void*) {
    if (g_type_check_instance_is_a(widget, gtk_radio_button_get_type()) != 0 &&
        gtk_toggle_button_get_active(widget) != 0)
        gtk_widget_grab_focus(widget);
    else if (g_type_check_instance_is_a(widget, gtk_container_get_type()) != 0)
        gtk_container_forall(reinterpret_cast<_GtkContainer*>(widget), FocusChosen, nullptr);
}

// "event" of a button of the box, emitted before its "key-press-event",
// where the toolkit's own handler stops the key.
int OnButtonEvent(GtkWidget*, _GdkEvent* event, void* data) {
    const int step = StepOf(event);
    auto* box = static_cast<wxRadioBox*>(data);
    const int count = static_cast<int>(box->GetCount());
    const int from = box->GetSelection();
    if (step == 0 || count == 0 || from < 0) return 0;
    int to = from;
    for (int tried = 1; tried < count; ++tried) {
        const int next = ((from + step * tried) % count + count) % count;
        if (box->IsItemEnabled(next) && box->IsItemShown(next)) {
            to = next;
            break;
        }
    }
    if (to != from) {
        box->SetSelection(to);
        wxCommandEvent selected(wxEVT_RADIOBOX, box->GetId());
        selected.SetInt(to);
        selected.SetString(box->GetString(to));
        selected.SetEventObject(box);
        box->HandleWindowEvent(selected);
    }
    // The keyboard goes to the chosen button.
    FocusChosen(box->GetHandle(), nullptr);
    return 1;
}

void ConnectButtons(GtkWidget* widget, void* box) {
    if (g_type_check_instance_is_a(widget, gtk_radio_button_get_type()) != 0)
        g_signal_connect_data(widget, "event", reinterpret_cast<void (*)()>(OnButtonEvent), box,
                              nullptr, 0);
    if (g_type_check_instance_is_a(widget, gtk_container_get_type()) != 0)
        gtk_container_forall(reinterpret_cast<_GtkContainer*>(widget), ConnectButtons, box);
}

}  // namespace

void kvMakeRadioBoxArrowsChoose(wxRadioBox* box) {
    GtkWidget* widget = box != nullptr ? box->GetHandle() : nullptr;
    if (widget == nullptr) return;
    // The buttons live as long as the box, so the box may be their data.
    ConnectButtons(widget, box);
}
