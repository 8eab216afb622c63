// Help pages: which page of the help book belongs to the window the user works
// in, and starting the help viewer on a page.
//
// The main window puts its page at the bottom of the process-wide stack; each
// dialog pushes its page in its constructor and pops it in its destructor, so
// the top is the page of the dialog opened last. The Help command shows the
// page on top.
//
// Thread: GUI thread only; nothing is locked.
//
// Invariants:
//  (1) There is at most one process-wide stack: the kvHelpPageStack constructed
//      last (the application object's member). Before one exists, and after it
//      is destroyed, pushing and popping do nothing and the current page is "".
//  (2) The newest page is at index 0. A pop removes index 0 whatever page it
//      holds; pushes and pops pair up because dialogs nest.
//  (3) The help viewer is started with an argument array, never through a
//      shell (kvShellOpen), and only after it was found as a runnable file.
#ifndef FOUNDATION_HELP_PAGES_H
#define FOUNDATION_HELP_PAGES_H

#include <wx/arrstr.h>
#include <wx/string.h>

// A list of help-book page names ("index.html"), newest first.
class kvHelpPageStack : public wxArrayString {
public:
    // Makes the new stack the process-wide one.
    kvHelpPageStack();
    // When it is still the process-wide stack, there is none afterwards.
    virtual ~kvHelpPageStack();

    kvHelpPageStack(const kvHelpPageStack&) = delete;
    kvHelpPageStack& operator=(const kvHelpPageStack&) = delete;
};

// Inserts `page` at the top of the process-wide stack; nothing without a stack.
void kvPushHelpPage(const wxString& page);
// Removes the top page; nothing without a stack or on an empty one.
void kvPopHelpPage();
// The top page; "" without a stack or on an empty one.
wxString kvCurrentHelpPage();

// Starts, without waiting, `viewer` with the two arguments `book` and `page`
// (`page` is passed even when empty), through kvShellOpen. A `viewer` without
// a '/' is looked up first in the program's own folder, then along PATH.
// False when the viewer is not found, not runnable or cannot be started; the
// caller words the message.
bool kvStartHelpViewer(const wxString& viewer, const wxString& book, const wxString& page);

#endif  // FOUNDATION_HELP_PAGES_H
