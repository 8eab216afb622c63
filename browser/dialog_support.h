// Small helpers the browser's dialogs and windows share: the caption of their
// message boxes and the program's icon, which come from the application object
// when the program runs and from the framework otherwise (test binaries).
//
// Thread: GUI thread only.
#ifndef BROWSER_DIALOG_SUPPORT_H
#define BROWSER_DIALOG_SUPPORT_H

#include <wx/icon.h>
#include <wx/string.h>

// The application title (branding "AppTitle"); the framework's display name
// when no PhothecaApp runs.
wxString BrowserMessageCaption();

// The application's icon; an empty icon when no PhothecaApp runs.
wxIcon BrowserAppIcon();

#endif  // BROWSER_DIALOG_SUPPORT_H
