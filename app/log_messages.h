// AppLogGui: the program's log target for the windows. Several messages
// logged before the log is flushed are shown in one box, as the toolkit's
// target does, but the box shows its text whole: the last message wrapped
// over as many lines as it takes (the toolkit's box cuts it after about a
// hundred characters), and under "Details" every message, whole, one after
// the other in a scrolling text. A single message keeps the toolkit's
// message box.
//
// Invariants:
// (1) A box shown while a modal dialog is on the screen belongs to the
//     innermost such dialog (PhothecaApp::InnermostShownModalDialog): it is
//     transient for that dialog, shown and raised over it with the keyboard,
//     and when it closes the dialog is raised again and has the keyboard
//     back (kvShowBoxOver, foundation/message_box.h). A refusal logged by
//     a dialog's Ok, by its validators or by the command that shows the
//     dialog again is flushed inside that dialog's modal loop, so it comes
//     up over the dialog it answers. Without a modal dialog the toolkit
//     chooses the owner (the main window).
// (2) Nothing but this target decides the owner of a box it shows. A
//     dialog that shows a box of its own (kvMessageBox) is that box's
//     owner, and the box comes up by the same step.
//
// Thread: GUI thread (the log is flushed there).
#ifndef APP_LOG_MESSAGES_H
#define APP_LOG_MESSAGES_H

#include <wx/log.h>

class AppLogGui : public wxLogGui {
protected:
    void DoShowSingleLogMessage(const wxString& message, const wxString& title, int style) override;
    void DoShowMultipleLogMessages(const wxArrayString& messages, const wxArrayInt& severities,
                                   const wxArrayLong& times, const wxString& title,
                                   int style) override;
};

#endif  // APP_LOG_MESSAGES_H
