// Menu items and tools from command rows (command_menus.h).
#include "app/command_menus.h"

#include "app/application.h"

#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/toolbar.h>

wxString CommandRowText(const char* text, bool translate) {
    if (text == nullptr || *text == '\0') return wxString();
    wxString shown = translate ? wxGetTranslation(text) : wxString(text);
    // The search runs on the translated text, so a translation can place "%s" anywhere; with no
    // application object the marker is replaced by nothing.
    if (shown.Contains("%s")) {
        PhothecaApp* app = GetApplication();
        shown.Replace("%s", app != nullptr ? app->m_appTitle : wxString());
    }
    return shown;
}

CommandItem MakeCommandItem(CommandKind kind, const char* label, const char* help, bool translate) {
    CommandItem item;
    switch (kind) {
        // Returns before the texts are looked up, so a separator row's label and help are ignored
        // and may be null.
        case CommandKind::Separator:
            item.kind = wxITEM_SEPARATOR;
            return item;
        case CommandKind::Submenu:
            // The kind stays wxITEM_NORMAL; this flag alone makes AppendCommandItem attach the
            // submenu.
            item.opensSubmenu = true;
            break;
        case CommandKind::Check:
            item.kind = wxITEM_CHECK;
            break;
        case CommandKind::Radio:
            item.kind = wxITEM_RADIO;
            break;
        case CommandKind::Normal:
            break;
    }
    item.label = CommandRowText(label, translate);
    item.help = CommandRowText(help, translate);
    return item;
}

void AppendCommandItem(wxMenu* menu, int id, const CommandItem& item, wxMenu* submenu) {
    if (item.kind == wxITEM_SEPARATOR) {
        menu->AppendSeparator();
        return;
    }
    if (item.opensSubmenu) {
        menu->Append(id, item.label, submenu, item.help);
        return;
    }
    // GTK draws no owner-drawn items: a picture goes in as the item's bitmap.
    auto* menuItem = new wxMenuItem(menu, id, item.label, item.help, item.kind);
    // Set before the append, because GTK builds the item's widget, picture included, when the menu
    // takes it.
    if (item.picture.IsOk()) menuItem->SetBitmap(item.picture);
    menu->Append(menuItem);
    // Must follow the append: until then there is no GTK widget to check. Only check and radio
    // items may have `checked` set.
    if (item.checked) menuItem->Check(true);
}

void AddCommandTool(wxToolBar* toolbar, int id, const CommandItem& item) {
    if (item.kind == wxITEM_SEPARATOR) {
        toolbar->AddSeparator();
        return;
    }
    // The help text becomes the tooltip. `checked` and `opensSubmenu` are not read here.
    toolbar->AddTool(id, item.label, item.picture, item.disabledPicture, item.kind, item.help,
                     wxEmptyString, nullptr);
}
