// imEditProgress: the progress monitor of the editor's long image work
// (loading a picture, running an edit command).
//
// It is installed with imImage::SetMonitor like an imProgressDialog and
// behaves as one, but it makes the dialog only once the work has run for
// kShowAfterMs: a dialog of its own costs more than most edits of a screen
// sized picture take, and would flash for a moment on every quick one.
// From then on each report moves the dialog, and Cancel (when the style has
// it) answers "stop".
//
// Main thread only (the image layer calls Progress on the main thread).
#ifndef EDITOR_EDIT_PROGRESS_H
#define EDITOR_EDIT_PROGRESS_H

#include "foundation/image_hooks.h"

#include <wx/string.h>

#include <chrono>

class imProgressDialog;
class wxWindow;

class imEditProgress : public imMonitorHandler {
public:
    static constexpr int kShowAfterMs = 300;

    // The dialog, when it is made: over `parent`, with `title` and `message`,
    // `style` as for imProgressDialog, 300 pixels wide.
    imEditProgress(wxWindow* parent, const wxString& title, const wxString& message, int style);
    ~imEditProgress() override;

    bool Progress(wxString text, int quantum, int span) override;

    // Whether the user pressed Cancel.
    bool Aborted() const { return m_aborted; }
    // Whether the dialog was made (tests).
    bool Shown() const { return m_dialog != nullptr; }

private:
    wxWindow* m_parent;
    wxString m_title;
    wxString m_message;
    int m_style;
    std::chrono::steady_clock::time_point m_start;
    imProgressDialog* m_dialog = nullptr;
    bool m_aborted = false;
};

#endif  // EDITOR_EDIT_PROGRESS_H
