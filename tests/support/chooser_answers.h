// Answers for the toolkit's file and folder choosers that go through GTK's
// own chooser on the screen, as a user answers it: the chooser is shown, has
// read its folder, and gets the path typed into its location field with
// real key events (Ctrl+L, the text, Return) sent through the X server. What
// the program then reads from the chooser is what GTK made of the typing, so
// a program that reads anything but the chosen path sees the fault.
//
// GUI binaries under an X server only; the answers run on the main thread
// inside the chooser's modal loop.
#ifndef TESTS_SUPPORT_CHOOSER_ANSWERS_H
#define TESTS_SUPPORT_CHOOSER_ANSWERS_H

#include "dialog_script.h"

#include <wx/string.h>

#include <functional>
#include <string>
#include <vector>

namespace lvtest {

// Answers a file chooser (open, save or multiple selection) or a folder
// chooser by typing `typed` into its location field and pressing Return.
// `typed` is a full path or a path relative to the folder the chooser shows
// (GTK takes it relative to that folder). GTK's own question whether to
// replace an existing file is answered with its Replace button. The test
// fails, and the chooser is cancelled, when it is still open some seconds
// after Return.
DialogScript::Answer TypeIntoChooser(const wxString& typed);

// Answers a file or folder chooser with a name GTK itself refuses (one in a
// folder that does not exist): `typed` is typed as above and Return
// pressed; GTK's own error box must then come up over the chooser, be drawn
// (GTK's draw of it seen) and hold what was drawn (its window's pixels as
// the X server holds them, read with xwd without asking anything to draw,
// saved as the PNG `shot`), take the keyboard and close with Return; the
// user then leaves the chooser with its Cancel button. Each step waits on
// what the toolkit does, from a timer in the loop that runs (GTK's own
// loops included), handling no events itself. The test fails when no box
// comes, when it stays unpainted or when a key or click is not taken.
// `ended` runs once the chooser has been answered (or given up).
DialogScript::Answer TypeIntoChooserRefused(const wxString& typed, const std::string& shot,
                                            std::function<void()> ended = {});

// Answers the program's own message box (a wxMessageDialog, which GTK shows
// as its message dialog), asked after a chooser, as a user does: once it is
// on the screen, the mouse clicks its button of `id` (wxID_YES, wxID_NO,
// wxID_OK or wxID_CANCEL) through the X server. The test fails when the
// box's text does not contain `text`, when it has no such button or when the
// click is not taken; the box is then cancelled.
DialogScript::Answer ClickMessageBoxButton(const wxString& text, int id);

// Answers the program's own message box from the keyboard, as a user does
// who reads it and presses `key` (Return takes its default button): once it
// is on the screen, with the pointer moved off it (so that only the X
// keyboard focus, not the pointer, can take the key to the box), `key` is
// pressed through the X server. The test fails when the box's text does not
// contain `text`, when the box does not have the X keyboard focus, or when
// the key does not close it; the box is then cancelled.
DialogScript::Answer PressKeyInMessageBox(const wxString& text, int key);

// PressKeyInMessageBox with `keys` pressed in turn: every key but the last
// must leave the box up, the last must close it. With `ringOn` a button id
// (wxID_YES, wxID_NO, ...), the keys but the last must have moved the box's
// keyboard to that button and drawn its focus ring there: its place in the
// box's pixels, as xwd reads them, differs from before the first key.
DialogScript::Answer PressKeysInMessageBox(const wxString& text, std::vector<int> keys,
                                           int ringOn = wxID_NONE);

}  // namespace lvtest

#endif  // TESTS_SUPPORT_CHOOSER_ANSWERS_H
