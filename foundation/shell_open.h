// kvShellOpen: hands a document or web address to the desktop, or starts a
// configured program on a document (the website command, external viewer and
// editor, web addresses in dialogs).
//
// On this platform there is no shell "open" verb. A web address goes to the
// default browser (wxLaunchDefaultBrowser), a document to its default application
// (wxLaunchDefaultApplication), and a program is started directly with
// wxExecute and an argument array, never through a shell, so no argument is ever
// split, quoted or expanded. Whatever starts gets the environment the user
// started the program with (foundation/toolkit_setup.h).
//
// Thread: the GUI thread. Nothing is waited for.
//
// Invariants:
//  (1) Without arguments `file` is a web address or a document; with arguments it
//      is a program, and each argument reaches the program as one argument, as is.
//  (2) Whatever must exist is checked before anything starts: the document, the
//      program (an executable regular file, looked up on PATH when the name has no
//      slash) and the working folder, so a failure is reported, not lost.
#ifndef FOUNDATION_SHELL_OPEN_H
#define FOUNDATION_SHELL_OPEN_H

#include <wx/arrstr.h>
#include <wx/string.h>

// Opens `file` (no `arguments`): a web address ("scheme://...", "mailto:...",
// "www....") in the default browser, else an existing file or folder with its
// default application. Starts `file` as a program (with `arguments`), in the
// folder `directory` when that is not empty. True when the request was accepted
// (the browser, the default application or the program was started); false when
// something named does not exist or cannot be started. Shows no message: each
// caller words its own.
bool kvShellOpen(const wxString& file, const wxArrayString& arguments = wxArrayString(),
                 const wxString& directory = wxString());

// True when `file` is a web address as kvShellOpen takes it.
bool kvIsWebAddress(const wxString& file);

#endif  // FOUNDATION_SHELL_OPEN_H
