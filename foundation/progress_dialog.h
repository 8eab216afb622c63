// imProgressDialog: a progress dialog that is also the library's progress
// monitor while an image operation runs.
//
// Use: create it with new, install it with imImage::SetMonitor, run the
// operation, read m_aborted, then imImage::SetMonitor(nullptr), which deletes
// the dialog.
//
// Invariants:
//  (1) The gauge never reaches its maximum while installed: an operation of
//      several passes reports 100% at the end of each pass, and a progress
//      dialog at its maximum hides itself (or waits for a Close click) and
//      loses its Cancel button. The gauge stops at 99 until the dialog goes.
//  (2) m_aborted is the answer to the last report: true once the user has
//      cancelled.
//  (3) The dialog is updated (and its events run) only when the shown
//      percentage changes or kRefreshMs have passed since its last update:
//      an operation reports thousands of times, and a dialog update costs
//      more than many of those steps. A Cancel click is answered at the
//      next update.
// Threads: main thread only; image_hooks.h keeps reports from other threads
// away from it.
#ifndef FOUNDATION_PROGRESS_DIALOG_H
#define FOUNDATION_PROGRESS_DIALOG_H

#include "foundation/image_hooks.h"

#include <wx/progdlg.h>

#include <chrono>

class imProgressDialog : public wxProgressDialog, public imMonitorHandler {
public:
    // A progress dialog over parent with maximum 100. The editor passes
    // wxPD_CAN_ABORT | wxPD_APP_MODAL | wxPD_AUTO_HIDE (7).
    imProgressDialog(wxWindow* parent, const wxString& title, const wxString& message,
                     int style = wxPD_CAN_ABORT | wxPD_APP_MODAL | wxPD_AUTO_HIDE);

    static constexpr int kRefreshMs = 100;

    // Moves the gauge to quantum / span x 100 (truncated, at most 99; a span
    // of 0 leaves it where it is) with the library's text as the message, and
    // answers false once the user has cancelled.
    bool Progress(wxString text, int quantum, int span) override;

    bool m_aborted;

private:
    int m_percent;
    int m_shown = -1;  // the percentage of the last update; -1 before the first
    std::chrono::steady_clock::time_point m_updated;
};

#endif  // FOUNDATION_PROGRESS_DIALOG_H
