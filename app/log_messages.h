// AppLogGui: the program's log target for the windows. Several messages
// logged before the log is flushed are shown in one box, as the toolkit's
// target does, but the box shows its text whole: the last message wrapped
// over as many lines as it takes (the toolkit's box cuts it after about a
// hundred characters), and under "Details" every message, whole, one after
// the other in a scrolling text. A single message keeps the toolkit's
// message box.
//
// Thread: GUI thread (the log is flushed there).
#ifndef APP_LOG_MESSAGES_H
#define APP_LOG_MESSAGES_H

#include <wx/log.h>

class AppLogGui : public wxLogGui {
protected:
    void DoShowMultipleLogMessages(const wxArrayString& messages, const wxArrayInt& severities,
                                   const wxArrayLong& times, const wxString& title,
                                   int style) override;
};

#endif  // APP_LOG_MESSAGES_H
