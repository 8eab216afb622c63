// A menu command chosen as a user chooses it from the keyboard: Alt with the
// menu's mnemonic, then in each menu the item's mnemonic (when no other item
// of that menu shares it) or Home and the arrow keys down to it, Right into a
// submenu and Return on the item. Each key goes once the menu it is meant for
// has opened, so the steps hold on a loaded machine.
#ifndef TESTS_JOURNEYS_JOURNEY_MENU_STEPS_H
#define TESTS_JOURNEYS_JOURNEY_MENU_STEPS_H

#include <wx/string.h>

#include <vector>

class wxFrame;

namespace journeys {

// Chooses the item at `path` in `frame`'s menu bar: the menu's title, then
// the labels of the submenus and of the item, each as shown without its
// mnemonic and accelerator ("File", "Acquire Image(s)", "Select Source...").
// Fails the test (and returns false) when a menu does not open, a label is
// not there or an item on the way is disabled, as the user could not choose
// it either. The command runs from the key press; a modal dialog it shows is
// answered by the journey's dialog script.
bool ChooseMenuPath(wxFrame* frame, const std::vector<wxString>& path);

}  // namespace journeys

#endif  // TESTS_JOURNEYS_JOURNEY_MENU_STEPS_H
