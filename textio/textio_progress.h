// A wxProgressDialog behind TextIoProgress: application-modal, with Cancel,
// hiding itself at its maximum; values beyond the maximum are clamped (the
// toolkit asserts on them).
//
// Thread: GUI thread.
#ifndef TEXTIO_TEXTIO_PROGRESS_H
#define TEXTIO_TEXTIO_PROGRESS_H

#include "textio/text_export.h"

#include <memory>

class wxProgressDialog;
class wxWindow;

class TextIoProgressDialog : public TextIoProgress {
public:
    // `width` > 0 sets the dialog's width (centred again); `showTimes` adds
    // the elapsed, estimated and remaining times.
    TextIoProgressDialog(wxWindow* parent, const wxString& title, const wxString& message,
                         bool showTimes, int width);
    ~TextIoProgressDialog() override;

    void Start(long maximum) override;
    bool Update(long value, const wxString& message) override;

private:
    wxWindow* m_parent;
    wxString m_title;
    wxString m_message;
    bool m_showTimes;
    int m_width;
    long m_maximum = 0;
    std::unique_ptr<wxProgressDialog> m_dialog;
};

#endif  // TEXTIO_TEXTIO_PROGRESS_H
