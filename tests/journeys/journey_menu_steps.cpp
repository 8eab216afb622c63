// Menu commands chosen with real keys. See journey_menu_steps.h.
#include "journey_menu_steps.h"

#include "slow_progress.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/mdi.h>
#include <wx/menu.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <chrono>
#include <string>

namespace journeys {
namespace {

// The limit for each single menu to open, the first one and each submenu in turn, not for the
// whole path.
constexpr std::chrono::seconds kMenuOpens(10);

// The letter after the single '&' of `label` (upper case), or 0.
int Mnemonic(const wxString& label) {
    // "&Open" gives 'O'; "Cut && &Paste" steps over the doubled '&', which stands for a literal
    // one, and gives 'P'. The bound i + 1 < size() keeps a trailing '&' from reading past the end
    // and makes an empty label return 0.
    for (size_t i = 0; i + 1 < label.size(); ++i) {
        if (label[i] != '&') continue;
        if (label[i + 1] == '&') {
            ++i;
            continue;
        }
        return static_cast<int>(wxToupper(label[i + 1]));
    }
    return 0;
}

// Tells which items the Down key stops at; ChooseMenuPath counts its key presses with it.
bool Selectable(const wxMenuItem* item) {
    return !item->IsSeparator() && item->IsEnabled();
}

// Lets the X server deliver a key and the program handle it.
void Settle() {
    // Simulated keys arrive asynchronously, so one pass may find nothing yet. Five rounds give
    // them at least 50 ms. Yield(true) returns quietly if a yield is already running.
    for (int i = 0; i < 5; ++i) {
        wxMilliSleep(10);
        wxTheApp->Yield(true);
    }
}

}  // namespace

// `path` holds the menu title, then any submenus, then the item, all without '&'. True means that
// the keys were sent, not that the command succeeded; each failure is also recorded in the running
// test.
bool ChooseMenuPath(wxFrame* frame, const std::vector<wxString>& path) {
    std::string where;
    for (const wxString& step : path) where += (where.empty() ? "" : " > ") + step.utf8_string();
    SCOPED_TRACE("menu " + where);
    // An active child frame's menus are the ones the parent shows.
    wxMenuBar* bar = frame != nullptr ? frame->GetMenuBar() : nullptr;
    // For a null `frame` the cast gives null too, so `bar` stays null and the check below reports
    // it.
    if (auto* parent = dynamic_cast<wxMDIParentFrame*>(frame))
        if (wxMDIChildFrame* child = parent->GetActiveChild())
            if (child->GetMenuBar() != nullptr) bar = child->GetMenuBar();
    if (bar == nullptr || path.size() < 2) {
        ADD_FAILURE() << "no menu bar or no item";
        return false;
    }
    const int index = bar->FindMenu(path[0]);
    if (index == wxNOT_FOUND) {
        ADD_FAILURE() << "no menu " << path[0].utf8_string();
        return false;
    }
    // GetMenuLabel keeps the '&' that Mnemonic looks for.
    const int titleKey = Mnemonic(bar->GetMenuLabel(static_cast<size_t>(index)));
    if (titleKey == 0) {
        ADD_FAILURE() << path[0].utf8_string() << " has no mnemonic";
        return false;
    }

    int opened = 0;
    auto count = [&opened](wxMenuEvent& event) {
        ++opened;
        // Without Skip() the frame's own menu-open handlers would not see the event.
        event.Skip();
    };
    frame->Bind(wxEVT_MENU_OPEN, count);
    // `menus` is a running total: for a path of three steps it waits for 1, then for 2.
    auto waitOpen = [&opened](int menus) {
        RunLoopUntil([&] { return opened >= menus; }, kMenuOpens);
        return opened >= menus;
    };

    wxUIActionSimulator sim;
    // The pointer away from where the menus drop, so that it selects nothing.
    const wxRect screen = wxDisplay(0u).GetGeometry();
    sim.MouseMove(screen.GetRight() - 1, screen.GetBottom() - 1);
    Settle();
    frame->Raise();
    Settle();
    sim.Char(titleKey, wxMOD_ALT);
    bool chosen = waitOpen(1);
    if (!chosen) ADD_FAILURE() << path[0].utf8_string() << " did not open";

    wxMenu* menu = bar->GetMenu(static_cast<size_t>(index));
    for (size_t level = 1; chosen && level < path.size(); ++level) {
        const bool last = level + 1 == path.size();
        const wxMenuItemList& items = menu->GetMenuItems();
        wxMenuItem* target = nullptr;
        int downs = 0;
        bool seenSelectable = false;
        for (wxMenuItem* item : items) {
            if (!item->IsSeparator() && item->GetItemLabelText() == path[level]) {
                target = item;
                break;
            }
            if (Selectable(item)) {
                // `downs` ends as the number of selectable items before the target. With New, a
                // separator, a disabled Save and then Open as target, New sets only the flag and
                // the line after the loop makes it 1: Home lands on New, one Down on Open.
                if (seenSelectable) ++downs;
                seenSelectable = true;
            }
        }
        if (seenSelectable) ++downs;
        if (target == nullptr) {
            ADD_FAILURE() << "no item " << path[level].utf8_string();
            chosen = false;
            break;
        }
        if (!target->IsEnabled()) {
            ADD_FAILURE() << path[level].utf8_string() << " is disabled";
            chosen = false;
            break;
        }
        if (!last && !target->IsSubMenu()) {
            ADD_FAILURE() << path[level].utf8_string() << " is no submenu";
            chosen = false;
            break;
        }
        const int key = Mnemonic(target->GetItemLabel());
        // The target counts itself, so 1 means that its letter is unique in this menu. With 0 (no
        // mnemonic) or 2 and more, the letter could not pick it for certain, and the arrow keys
        // are used.
        int sharing = 0;
        for (wxMenuItem* item : items)
            if (!item->IsSeparator() && key != 0 && Mnemonic(item->GetItemLabel()) == key)
                ++sharing;
        if (sharing == 1) {
            sim.Char(key);
        } else {
            // Home selects the first item that can be chosen; each Down the
            // next, past separators and disabled items.
            sim.Char(WXK_HOME);
            Settle();
            for (int i = 0; i < downs; ++i) {
                sim.Char(WXK_DOWN);
                Settle();
            }
            sim.Char(last ? WXK_RETURN : WXK_RIGHT);
        }
        if (!last) {
            chosen = waitOpen(static_cast<int>(level) + 1);
            if (!chosen) ADD_FAILURE() << path[level].utf8_string() << " did not open";
            // Not null here, since an item that is no submenu has already ended the loop.
            menu = target->GetSubMenu();
        }
    }
    // `count` refers to the local `opened`, so it must be unbound before returning; that is why
    // the loop above leaves with break and not return. Unbind needs the same functor object that
    // was bound.
    frame->Unbind(wxEVT_MENU_OPEN, count);
    if (!chosen) {
        // Whatever is open closes, as a user backs out.
        for (size_t i = 0; i < path.size(); ++i) {
            // One Escape per step of the path is enough to close as many menus as can be open.
            sim.Char(WXK_ESCAPE);
            Settle();
        }
        return false;
    }
    Settle();
    return true;
}

}  // namespace journeys
