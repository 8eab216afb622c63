// Menu items chosen from the keyboard. See menu_keys.h.
#include "menu_keys.h"

#include <wx/app.h>
#include <wx/eventfilter.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <chrono>
#include <functional>

namespace lvtest {
namespace {

// Reduces a label to the plain text that paths are compared by: "&Open...\tCtrl+O" becomes
// "Open...". Spaces at both ends go too.
std::string Label(const wxString& text) {
    return wxMenuItem::GetLabelText(text).Trim().Trim(false).utf8_string();
}

// Recurses into submenus with the path so far as the new prefix, so an item that opens a submenu
// adds no entry of its own, and an empty submenu adds nothing.
void AddItems(wxMenu* menu, const std::string& prefix, std::vector<MenuBarItem>& items) {
    for (wxMenuItem* item : menu->GetMenuItems()) {
        if (item->IsSeparator()) continue;
        const std::string path = prefix + " > " + Label(item->GetItemLabel());
        if (item->IsSubMenu())
            AddItems(item->GetSubMenu(), path, items);
        else
            items.push_back({path, item});
    }
}

// The menu events of the whole program as they are sent: menus opened and
// closed, items highlighted, items chosen.
class MenuWatch : public wxEventFilter {
public:
    // The filter list holds the address of this object, so it is registered for exactly its
    // lifetime and cannot be copied.
    MenuWatch() { wxEvtHandler::AddFilter(this); }
    ~MenuWatch() override { wxEvtHandler::RemoveFilter(this); }
    MenuWatch(const MenuWatch&) = delete;
    MenuWatch& operator=(const MenuWatch&) = delete;

    int FilterEvent(wxEvent& event) override {
        const wxEventType type = event.GetEventType();
        if (type == wxEVT_MENU_OPEN) {
            ++opened;
        } else if (type == wxEVT_MENU_CLOSE) {
            ++closed;
        } else if (type == wxEVT_MENU_HIGHLIGHT) {
            // Highlight events that name no real item are ignored, so a rise of `highlights` means
            // the keyboard reached an item.
            if (event.GetId() != wxID_NONE && event.GetId() != wxID_SEPARATOR) {
                ++highlights;
                highlighted = event.GetId();
            }
        } else if (type == wxEVT_MENU) {
            chosen.push_back(event.GetId());
        }
        // Event_Skip lets each event go on to its normal handlers; the watch only counts.
        return Event_Skip;
    }

    int opened = 0;
    int closed = 0;
    int highlights = 0;
    int highlighted = wxID_NONE;
    std::vector<int> chosen;
};

// Runs the event loop until `done` or 10 seconds have passed.
bool WaitFor(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        // The time is looked at only after `done` has failed, so a round that overran the limit (a
        // handler running a dialog, say) still succeeds if it brought the result.
        if (std::chrono::steady_clock::now() > end) return false;
        wxTheApp->ProcessPendingEvents();
        wxTheApp->Yield(true);
        wxMilliSleep(2);
    }
    return true;
}

// The menu of `bar` titled `title` and its mnemonic, or -1.
int TopMenu(wxMenuBar* bar, const std::string& title, wxChar& mnemonic) {
    for (size_t i = 0; i < bar->GetMenuCount(); ++i) {
        if (Label(bar->GetMenuLabel(i)) != title) continue;
        const wxString text = bar->GetMenuLabel(i);
        const int amp = text.Find('&');
        // "&File" gives 'F'; a label without an ampersand gives 0, which ChooseMenuItem refuses
        // because it has no key to press with Alt.
        mnemonic = amp == wxNOT_FOUND ? wxChar(0) : wxChar(text[amp + 1]);
        return static_cast<int>(i);
    }
    return -1;
}

std::vector<std::string> Split(const std::string& path) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t at = path.find(" > ", start);
        // For the last part `at` is npos and the count is far too large; substr cuts it at the end
        // of the string. In "View > Sort" the first part ends at 4 and the next starts at 7. There
        // is always at least one part, even for an empty path.
        parts.push_back(path.substr(start, at - start));
        if (at == std::string::npos) return parts;
        start = at + 3;
    }
}

wxMenuItem* ItemLabelled(wxMenu* menu, const std::string& label) {
    for (wxMenuItem* item : menu->GetMenuItems())
        if (!item->IsSeparator() && Label(item->GetItemLabel()) == label) return item;
    return nullptr;
}

}  // namespace

std::vector<MenuBarItem> MenuBarItems(wxMenuBar* bar) {
    std::vector<MenuBarItem> items;
    if (bar == nullptr) return items;
    for (size_t i = 0; i < bar->GetMenuCount(); ++i)
        AddItems(bar->GetMenu(i), Label(bar->GetMenuLabel(i)), items);
    return items;
}

wxMenuItem* FindMenuBarItem(wxMenuBar* bar, const std::string& path) {
    for (const MenuBarItem& item : MenuBarItems(bar))
        if (item.path == path) return item.item;
    return nullptr;
}

MenuChoice ChooseMenuItem(wxFrame* frame, const std::string& path, bool choose) {
    MenuChoice result;
    wxMenuBar* bar = frame != nullptr ? frame->GetMenuBar() : nullptr;
    const std::vector<std::string> parts = Split(path);
    wxChar mnemonic = 0;
    const int top = bar != nullptr ? TopMenu(bar, parts[0], mnemonic) : -1;
    if (top < 0 || mnemonic == 0) {
        result.failure = "no menu titled \"" + parts[0] + "\" with a mnemonic";
        return result;
    }

    // Must exist before the first key is sent, or the opening of the first menu would go
    // uncounted.
    MenuWatch watch;
    wxUIActionSimulator sim;
    int depth = 0;
    // Closes the menus opened so far, one Escape for each, each once the one
    // before has closed.
    auto closeAll = [&]() {
        // `depth` falls even when a wait times out, so the number of Escapes is bounded by the
        // menus this call opened.
        while (depth > 0 && watch.opened > watch.closed) {
            const int closed = watch.closed;
            sim.Char(WXK_ESCAPE);
            WaitFor([&] { return watch.closed > closed; });
            --depth;
        }
        WaitFor([&] { return watch.opened <= watch.closed; });
    };

    frame->Raise();
    frame->SetFocus();
    sim.Char(mnemonic, wxMOD_ALT);
    if (!WaitFor([&] { return watch.opened >= 1; })) {
        result.failure = "Alt+" + wxString(mnemonic).utf8_string() + " did not open the menu";
        return result;
    }
    depth = 1;
    wxMenu* menu = bar->GetMenu(top);
    for (size_t level = 1; level < parts.size(); ++level) {
        wxMenuItem* item = ItemLabelled(menu, parts[level]);
        if (item == nullptr) {
            result.failure = "no item \"" + parts[level] + "\" in its menu";
            closeAll();
            return result;
        }
        // A disabled item leaves `failure` empty and `enabled` false, which is how the caller
        // tells it from an error.
        if (!item->IsEnabled()) {
            closeAll();
            return result;
        }
        // Down until the item is highlighted; the toolkit passes over
        // separators and disabled items and wraps at the menu's end.
        const int limit = 2 * static_cast<int>(menu->GetMenuItemCount()) + 2;
        // No key is pressed if the item is highlighted already. The count is taken before each
        // Down so that the wait sees only a new highlight. A menu of 5 items allows 12 presses,
        // two full turns and two to spare, before the walk gives up.
        for (int press = 0; watch.highlighted != item->GetId(); ++press) {
            const int highlights = watch.highlights;
            if (press == limit ||
                (sim.Char(WXK_DOWN), !WaitFor([&] { return watch.highlights > highlights; }))) {
                result.failure = "\"" + parts[level] + "\" was never highlighted";
                closeAll();
                return result;
            }
        }
        if (level + 1 < parts.size()) {
            // `opened` counts every menu since the start, so the submenu shows as a rise above
            // this value.
            const int opened = watch.opened;
            sim.Char(WXK_RIGHT);
            if (!WaitFor([&] { return watch.opened > opened; })) {
                result.failure = "Right did not open \"" + parts[level] + "\"";
                closeAll();
                return result;
            }
            ++depth;
            // The toolkit may highlight the submenu's first item as it opens.
            menu = item->GetSubMenu();
            continue;
        }
        result.enabled = true;
        if (!choose) {
            closeAll();
            return result;
        }
        // Read before Enter, since the handler may change the menus and `item` with them.
        const int id = item->GetId();
        sim.Char(WXK_RETURN);
        // The filter records the event before its handler runs, but this test is repeated only
        // when the event round returns, by which time a handler run in that round has finished.
        if (!WaitFor([&] {
                for (int chosen : watch.chosen)
                    if (chosen == id) return true;
                return false;
            })) {
            result.failure = "Enter on \"" + parts[level] + "\" sent no menu event";
            closeAll();
            return result;
        }
        // A timeout here is not reported as a failure: the item's event has already been seen.
        WaitFor([&] { return watch.opened <= watch.closed; });
    }
    return result;
}

}  // namespace lvtest
