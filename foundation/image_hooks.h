// The receivers of GraphicsMagick's process-wide reports: progress, errors
// and fatal errors.
//
// imImage::SetMonitor, SetErrorHandler and SetFatalErrorHandler (image.h)
// each keep one of these in a process-wide slot that owns it. Forwarding
// functions registered with the library pass each report on.
//
// Threads. The library runs most operations on several worker threads and
// reports progress from whichever thread finished a piece of work.
//  (1) imMonitorHandler::Progress is only ever called on the main thread, so
//      a handler may touch windows. A report from another thread is answered
//      from the cancel flag alone: once Progress has answered false, every
//      later report of that operation, from any thread, answers "stop".
//  (2) Progress is never re-entered: while it runs, the library has no monitor
//      registered, so an operation started from inside it (an event handler
//      that repaints from an image) runs unmonitored instead of waiting on the
//      library's monitor lock, which the outer report holds. A handler that
//      SetMonitor replaces during its own Progress is deleted when that
//      Progress returns.
//  (3) imErrorHandler::Report of the error slot may be called on any thread;
//      handlers only log there.
//  (4) The fatal-error slot's Report is called once; when it returns, the
//      program ends (exit code 1). Nothing returns into the library after a
//      fatal error.
//  (5) imStopMonitoredOperations (main thread) makes every later report, from
//      any thread, answer "stop" until the next imImage::SetMonitor: it is how
//      the main thread ends an operation that runs on another thread, whose
//      reports never reach Progress. It ends only operations that report, and
//      only while a monitor is installed.
#ifndef FOUNDATION_IMAGE_HOOKS_H
#define FOUNDATION_IMAGE_HOOKS_H

#include <magick/api.h>
#include <wx/string.h>

// Receives GraphicsMagick's progress reports while installed with
// imImage::SetMonitor.
class imMonitorHandler {
public:
    virtual ~imMonitorHandler() = default;

    // One report: the library's progress text, and quantum of span work done.
    // Returns whether the work may go on; false asks the library to stop the
    // running operation. Main thread only (see (1) above). The base answers
    // true.
    virtual bool Progress(wxString text, int quantum, int span);
};

// Receives GraphicsMagick's error or fatal-error reports while installed with
// imImage::SetErrorHandler or imImage::SetFatalErrorHandler. reason and
// description may be null.
class imErrorHandler {
public:
    virtual ~imErrorHandler() = default;

    // The base does nothing.
    virtual void Report(ExceptionType severity, const char* reason, const char* description);
};

// See (5) above. Main thread only.
void imStopMonitoredOperations();

#endif  // FOUNDATION_IMAGE_HOOKS_H
