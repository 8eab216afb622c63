// kvMakeChoiceComboOneStop: the one step that makes a read-only drop-down list
// (a wxComboBox with wxCB_READONLY) one Tab stop without a caret. Every
// read-only list of the program is made with it right after its construction.
//
// GTK builds such a list from a text entry that cannot be edited and an arrow
// button, and each takes the keyboard: Tab stops twice, the second time on the
// button, where no window of the framework has the focus, and the entry shows
// a caret though nothing can be typed. The step takes the button out of the
// Tab order and draws the caret transparent; the entry keeps the keyboard, so
// the arrow keys still move the choice and Alt+Down opens the list, and a
// click on the arrow still opens it.
//
// Thread: GUI thread only.
#ifndef FOUNDATION_CHOICE_COMBO_H
#define FOUNDATION_CHOICE_COMBO_H

class wxComboBox;

// REQUIRES: `combo` is created (null does nothing).
void kvMakeChoiceComboOneStop(wxComboBox* combo);

#endif  // FOUNDATION_CHOICE_COMBO_H
