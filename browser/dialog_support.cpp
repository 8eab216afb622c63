// Shared dialog helpers. See dialog_support.h.
#include "browser/dialog_support.h"

#include "app/application.h"

#include <wx/app.h>
#include <wx/combobox.h>

#include <glib-object.h>

// The GTK 3 calls that take a combo box's arrow button out of the Tab order
// and hide its entry's caret. The GTK headers are not a build dependency; the
// functions are part of GTK 3's stable interface and the library is already
// loaded by the toolkit.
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
GType gtk_button_get_type();
GType gtk_container_get_type();
_GtkCssProvider* gtk_css_provider_new();
int gtk_css_provider_load_from_data(_GtkCssProvider* provider, const char* data, long length,
                                    GError** error);
_GtkStyleContext* gtk_widget_get_style_context(GtkWidget* widget);
void gtk_style_context_add_provider(_GtkStyleContext* context, _GtkStyleProvider* provider,
                                    unsigned priority);
}

namespace {

// GTK_STYLE_PROVIDER_PRIORITY_APPLICATION: above the theme's rules.
constexpr unsigned kApplicationStylePriority = 600;

bool IsA(GtkWidget* widget, GType type) {
    return g_type_check_instance_is_a(reinterpret_cast<GTypeInstance*>(widget), type) != 0;
}

// Takes every button below `widget` out of the Tab order.
void KeepButtonsOutOfTabOrder(GtkWidget* widget, void*) {
    if (IsA(widget, gtk_button_get_type())) gtk_widget_set_can_focus(widget, 0);
    if (IsA(widget, gtk_container_get_type()))
        gtk_container_forall(reinterpret_cast<_GtkContainer*>(widget), KeepButtonsOutOfTabOrder,
                             nullptr);
}

}  // namespace

wxString BrowserMessageCaption() {
    if (PhothecaApp* app = GetApplication()) return app->m_appTitle;
    return wxTheApp != nullptr ? wxTheApp->GetAppDisplayName() : wxString();
}

wxIcon BrowserAppIcon() {
    if (PhothecaApp* app = GetApplication()) return app->m_appIcon;
    return wxIcon();
}

void MakeChoiceComboOneStop(wxComboBox* combo) {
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
