// The menus and toolbar of a frame as the user reads them: each item's id,
// label with its shortcut and help text (a tool's tooltip), compared in order
// with the texts a test writes out. Header-only; GUI binaries only.
#ifndef TESTS_SUPPORT_MENU_TEXTS_H
#define TESTS_SUPPORT_MENU_TEXTS_H

#include <gtest/gtest.h>
#include <wx/menu.h>
#include <wx/toolbar.h>

#include <algorithm>
#include <string>
#include <vector>

namespace lvtest {

// Ids are the program's own numbers; the toolkit's stock commands go by
// their symbolic ids, whose numbers differ between toolkit versions.
struct MenuItemText {
    int id;  // wxID_SEPARATOR for a separator
    std::string label;
    std::string help;
};

const MenuItemText kMenuSeparator = {wxID_SEPARATOR, "", ""};

// The items of `menu`, in order (UTF-8).
inline std::vector<MenuItemText> MenuItemTexts(wxMenu* menu) {
    std::vector<MenuItemText> items;
    for (wxMenuItem* item : menu->GetMenuItems()) {
        if (item->IsSeparator()) {
            items.push_back(kMenuSeparator);
        } else {
            items.push_back(
                {item->GetId(), item->GetItemLabel().utf8_string(), item->GetHelp().utf8_string()});
        }
    }
    return items;
}

// What may follow the last expected item.
enum class AfterLastItem {
    Nothing,
    FileHistory,  // the recently opened files, as many as there are
};

// Expects `menu` (named `name` in failures) to hold the `expected` items, in
// order, and after them nothing or, with AfterLastItem::FileHistory, any
// number of items.
inline void ExpectMenuItems(wxMenu* menu, const std::vector<MenuItemText>& expected,
                            const char* name, AfterLastItem after = AfterLastItem::Nothing) {
    ASSERT_NE(menu, nullptr) << name;
    const std::vector<MenuItemText> items = MenuItemTexts(menu);
    const bool moreMayFollow = after == AfterLastItem::FileHistory;
    if (moreMayFollow)
        EXPECT_GE(items.size(), expected.size()) << name;
    else
        EXPECT_EQ(items.size(), expected.size()) << name;
    const size_t compared =
        moreMayFollow ? expected.size() : std::max(items.size(), expected.size());
    for (size_t i = 0; i < compared; ++i) {
        if (i >= items.size() || i >= expected.size()) {
            const MenuItemText& extra = i < items.size() ? items[i] : expected[i];
            ADD_FAILURE() << name << " item " << i << (i < items.size() ? " shown" : " missing")
                          << ": " << extra.id << " \"" << extra.label << "\"";
            continue;
        }
        EXPECT_EQ(items[i].id, expected[i].id) << name << " item " << i;
        EXPECT_EQ(items[i].label, expected[i].label) << name << " item " << i;
        EXPECT_EQ(items[i].help, expected[i].help) << name << " item " << i;
    }
}

// Expects the first tools of `toolbar` to be the `expected` ones, in order:
// id, label and tooltip (`help`); a separator is matched by its place only.
// What follows them is the caller's to check.
inline void ExpectToolTexts(wxToolBar* toolbar, const std::vector<MenuItemText>& expected) {
    for (size_t i = 0; i < expected.size(); ++i) {
        const wxToolBarToolBase* tool = toolbar->GetToolByPos(static_cast<int>(i));
        ASSERT_NE(tool, nullptr) << i;
        if (tool->IsSeparator()) {
            EXPECT_EQ(expected[i].id, wxID_SEPARATOR) << i;
            continue;
        }
        EXPECT_EQ(tool->GetId(), expected[i].id) << i;
        EXPECT_EQ(tool->GetLabel().utf8_string(), expected[i].label) << i;
        EXPECT_EQ(tool->GetShortHelp().utf8_string(), expected[i].help) << i;
    }
}

}  // namespace lvtest

#endif  // TESTS_SUPPORT_MENU_TEXTS_H
