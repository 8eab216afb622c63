// Choosing a menu item the way a user does from the keyboard: the menu's
// mnemonic with Alt, then Down until the item is highlighted (Right into a
// submenu), then Enter; each key is pressed once the menu it goes to is open
// or the item before it is highlighted, as the events of the toolkit report.
//
// Also lists every item of a menu bar by its path of labels, for tests that
// compare their own table of items with the menus a frame shows.
//
// GUI binaries only, under an X server (wxUIActionSimulator); main thread.
#ifndef TESTS_SUPPORT_MENU_KEYS_H
#define TESTS_SUPPORT_MENU_KEYS_H

#include <wx/string.h>

#include <string>
#include <vector>

class wxFrame;
class wxMenuBar;
class wxMenuItem;

namespace lvtest {

// One item of a menu bar: the labels from the menu's title down to the item,
// without mnemonics and accelerators, joined by " > " ("View > Sort > by
// Category..."); `item` is the item itself (an item that opens a submenu is
// not listed, its items are).
struct MenuBarItem {
    std::string path;
    wxMenuItem* item = nullptr;
};

// Every item of `bar` but separators, depth first in menu order.
std::vector<MenuBarItem> MenuBarItems(wxMenuBar* bar);
// The item of `bar` at `path` (as MenuBarItems spells it), or null.
wxMenuItem* FindMenuBarItem(wxMenuBar* bar, const std::string& path);

// What happened when an item was chosen from the keyboard.
struct MenuChoice {
    // Empty: the item's menu event was sent; else what went wrong (a menu
    // that did not open, an item never highlighted, no menu event).
    std::string failure;
    // Whether the item was enabled once its menu was open (a disabled item
    // cannot be highlighted: the walk stops there and closes the menus).
    bool enabled = false;
};

// Opens the menus of `path` in `frame`'s menu bar from the keyboard and, when
// the item is enabled and `choose`, presses Enter on it; with `choose` false,
// or when the item is disabled, closes the menus again with Escape. Returns
// once the item's menu event has been handled (a modal dialog it opened has
// been answered) or the menus are closed.
MenuChoice ChooseMenuItem(wxFrame* frame, const std::string& path, bool choose = true);

}  // namespace lvtest

#endif  // TESTS_SUPPORT_MENU_KEYS_H
