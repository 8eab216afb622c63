// kvMakeRadioBoxArrowsChoose: the one step that makes the arrow keys choose
// in a radio box (a wxRadioBox), as they do in GTK's own radio groups. Every
// radio box of the program is made with it right after its construction.
//
// The toolkit's radio box takes the arrow keys on its buttons itself and only
// moves the keyboard to the next button: the choice stays where it was, so
// Return after Down pressed the dialog's default button with the old choice.
// The step takes Up and Left to the previous enabled choice and Down and
// Right to the next, round from the last to the first, before the toolkit
// sees them: the choice and the keyboard move together, and the box sends
// its selection event as a click on the choice does. Other keys (Tab,
// Return, Escape, letters) go on as before.
//
// Thread: GUI thread only.
#ifndef FOUNDATION_RADIO_BOX_KEYS_H
#define FOUNDATION_RADIO_BOX_KEYS_H

class wxRadioBox;

// REQUIRES: `box` is created with all its choices (null does nothing).
void kvMakeRadioBoxArrowsChoose(wxRadioBox* box);

#endif  // FOUNDATION_RADIO_BOX_KEYS_H
