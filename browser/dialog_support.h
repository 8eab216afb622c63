// Small helpers the browser's dialogs and windows share: the caption of their
// message boxes and the program's icon, which come from the application object
// when the program runs and from the framework otherwise (test binaries); and
// the keyboard set-up of a read-only drop-down list.
//
// Thread: GUI thread only.
#ifndef BROWSER_DIALOG_SUPPORT_H
#define BROWSER_DIALOG_SUPPORT_H

#include <wx/icon.h>
#include <wx/string.h>

class wxComboBox;

// The application title (branding "AppTitle"); the framework's display name
// when no PhothecaApp runs.
wxString BrowserMessageCaption();

// The application's icon; an empty icon when no PhothecaApp runs.
wxIcon BrowserAppIcon();

// Makes a read-only combo box one Tab stop without a caret. GTK builds it from
// a text entry that cannot be edited and an arrow button, and each takes the
// keyboard: Tab stops twice, the second time on the button, where no window of
// the framework has the focus, and the entry shows a caret though nothing can
// be typed. The button leaves the Tab order and the caret is drawn
// transparent; the entry keeps the keyboard, so the arrow keys still move the
// choice and Alt+Down opens the list, and a click on the arrow
// still opens it.
void MakeChoiceComboOneStop(wxComboBox* combo);

#endif  // BROWSER_DIALOG_SUPPORT_H
