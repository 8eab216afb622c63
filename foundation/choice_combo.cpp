// kvMakeChoiceComboOneStop; see choice_combo.h.
#include "foundation/choice_combo.h"

#include <wx/combobox.h>

// The GTK 3 calls that take a combo box's arrow button out of the Tab order
// and hide its entry's caret. The toolkit's library is linked, its
// development files are not installed; types are passed as GType (an
// unsigned long) and objects untyped, as the other sources of this folder
// declare GTK's functions.
extern "C" {
struct _GtkBin;
struct _GtkContainer;
struct _GtkCssProvider;
struct _GtkStyleContext;
struct _GtkStyleProvider;
using GtkWidgetCallback = void (*)(GtkWidget* widget, void* data);
void gtk_container_forall(_GtkContainer* container, GtkWidgetCallback callback, void* data);
void gtk_widget_set_can_focus(GtkWidget* widget, int canFocus);
GtkWidget* gtk_bin_get_child(_GtkBin* bin);
unsigned long gtk_button_get_type();
unsigned long gtk_container_get_type();
int g_type_check_instance_is_a(void* instance, unsigned long type);
void g_object_unref(void* object);
_GtkCssProvider* gtk_css_provider_new();
int gtk_css_provider_load_from_data(_GtkCssProvider* provider, const char* data, long length,
                                    void** error);
_GtkStyleContext* gtk_widget_get_style_context(GtkWidget* widget);
void gtk_style_context_add_provider(_GtkStyleContext* context, _GtkStyleProvider* provider,
                                    unsigned priority);
}

namespace {

// GTK_STYLE_PROVIDER_PRIORITY_APPLICATION: above the theme's rules.
constexpr unsigned kApplicationStylePriority = 600;

bool IsA(GtkWidget* widget, unsigned long type) {
    return g_type_check_instance_is_a(widget, type) != 0;
}

// Takes every button below `widget` out of the Tab order.
void KeepButtonsOutOfTabOrder(GtkWidget* widget, void*) {
    if (IsA(widget, gtk_button_get_type())) gtk_widget_set_can_focus(widget, 0);
    if (IsA(widget, gtk_container_get_type()))
        gtk_container_forall(reinterpret_cast<_GtkContainer*>(widget), KeepButtonsOutOfTabOrder,
                             nullptr);
}

}  // namespace

void kvMakeChoiceComboOneStop(wxComboBox* combo) {
    GtkWidget* widget = combo != nullptr ? combo->GetHandle() : nullptr;
    if (widget == nullptr) return;
    // The combo's own box (entry and arrow button) is an internal child, so
    // forall and not foreach.
    gtk_container_forall(reinterpret_cast<_GtkContainer*>(widget), KeepButtonsOutOfTabOrder,
                         nullptr);
    GtkWidget* entry = gtk_bin_get_child(reinterpret_cast<_GtkBin*>(widget));
    if (entry == nullptr) return;
    _GtkCssProvider* style = gtk_css_provider_new();
    static const char kNoCaret[] = "entry { caret-color: transparent; }";
    gtk_css_provider_load_from_data(style, kNoCaret, -1, nullptr);
    gtk_style_context_add_provider(gtk_widget_get_style_context(entry),
                                   reinterpret_cast<_GtkStyleProvider*>(style),
                                   kApplicationStylePriority);
    g_object_unref(style);
}
