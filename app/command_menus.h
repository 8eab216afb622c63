// Menus, popup menus and toolbars built from the rows of a frame's command
// table (the image-set frame's and the image editor's).
//
// A table is an array of rows in the order the items appear; each row names
// its id and its place (a menu, the popup or the toolbar) and, for a row
// that opens a submenu, the place of that submenu. How a row is shown (its
// kind, texts and pictures) and whether it is shown at all is the frame's
// business: the frame hands the builder a view, a function that fills a
// CommandItem for a row and returns false to leave the row out.
//
// GUI thread only.
//
// Invariants:
//  (1) The items of a place appear in table order.
//  (2) A submenu is filled before the item that opens it is appended, so the
//      places are built in the order the frame gives: submenus first.
#ifndef APP_COMMAND_MENUS_H
#define APP_COMMAND_MENUS_H

#include <wx/bitmap.h>
#include <wx/defs.h>
#include <wx/menu.h>
#include <wx/string.h>

#include <cstddef>
#include <map>
#include <vector>

class wxToolBar;

// What a row of a table is, in every frame's table: an item, a check or
// radio item, a separator or the item that opens a submenu.
enum class CommandKind { Normal, Check, Radio, Separator, Submenu };

// One row as a menu item or a tool.
struct CommandItem {
    // wxITEM_NORMAL, wxITEM_CHECK, wxITEM_RADIO or wxITEM_SEPARATOR.
    wxItemKind kind = wxITEM_NORMAL;
    // The item opens the submenu of the row's `submenu` place.
    bool opensSubmenu = false;
    wxString label;
    wxString help;
    // The menu item's or tool's picture; null: a menu item without one (a
    // tool always has one).
    wxBitmap picture;
    // A tool's picture while disabled; null: the toolkit greys `picture`.
    wxBitmap disabledPicture;
    // A check item's first state.
    bool checked = false;
};

// A row's label or help text as shown: translated when `translate`, with
// the program's title in place of "%s" (the About and web-site rows). Empty
// for a null or empty text.
wxString CommandRowText(const char* text, bool translate);

// The item of a row of `kind` with `label` and `help` as CommandRowText shows
// them; a separator's has no texts. Without a picture: the frame adds its own.
CommandItem MakeCommandItem(CommandKind kind, const char* label, const char* help, bool translate);

// Appends `item` under `id` to `menu`; `submenu` (taken over by `menu`) is
// the menu it opens when item.opensSubmenu.
void AppendCommandItem(wxMenu* menu, int id, const CommandItem& item, wxMenu* submenu);
// Adds `item` under `id` to `toolbar` (a separator or a tool). The caller
// realizes the toolbar.
void AddCommandTool(wxToolBar* toolbar, int id, const CommandItem& item);

// Makes one menu for each place of `order` and fills each from the rows of
// `rows` (`count` of them) placed in it, in `order` (submenus first). `view`
// is called as bool view(const Row&, CommandItem&). The caller owns the
// menus (a menu bar, a popup, a submenu's parent).
template <class Row, class Place, class View>
std::map<Place, wxMenu*> BuildCommandMenus(const Row* rows, size_t count,
                                           const std::vector<Place>& order, View view) {
    std::map<Place, wxMenu*> menus;
    for (Place place : order) menus[place] = new wxMenu;
    for (Place place : order) {
        for (size_t i = 0; i < count; ++i) {
            const Row& row = rows[i];
            if (row.menu != place) continue;
            CommandItem item;
            if (!view(row, item)) continue;
            AppendCommandItem(menus[place], row.id, item,
                              item.opensSubmenu ? menus[row.submenu] : nullptr);
        }
    }
    return menus;
}

// Adds the rows of `rows` placed in `toolbar` to `bar`, in table order.
template <class Row, class Place, class View>
void AddCommandTools(wxToolBar* bar, const Row* rows, size_t count, Place toolbar, View view) {
    for (size_t i = 0; i < count; ++i) {
        const Row& row = rows[i];
        if (row.menu != toolbar) continue;
        CommandItem item;
        if (!view(row, item)) continue;
        AddCommandTool(bar, row.id, item);
    }
}

#endif  // APP_COMMAND_MENUS_H
