// The editor's deferred progress monitor. See edit_progress.h.
#include "editor/edit_progress.h"

#include "foundation/progress_dialog.h"

// The delay is counted from construction, not from the first report, so the monitor is made just
// before the work starts.
imEditProgress::imEditProgress(wxWindow* parent, const wxString& title, const wxString& message,
                               int style)
    : m_parent(parent),
      m_title(title),
      m_message(message),
      m_style(style),
      m_start(std::chrono::steady_clock::now()) {}

imEditProgress::~imEditProgress() {
    // Null when the work ended before a dialog was due; delete accepts that.
    delete m_dialog;
}

bool imEditProgress::Progress(wxString text, int quantum, int span) {
    if (m_aborted) return false;
    if (m_dialog == nullptr) {
        const auto elapsed = std::chrono::steady_clock::now() - m_start;
        if (elapsed < std::chrono::milliseconds(kShowAfterMs)) return true;
        m_dialog = new imProgressDialog(m_parent, m_title, m_message, m_style);
        const wxSize size = m_dialog->GetSize();
        m_dialog->SetSize(300, size.GetHeight());
    }
    // A refusal stays in m_aborted, so later reports return false at once without reaching the
    // dialog.
    if (!m_dialog->Progress(text, quantum, span)) m_aborted = true;
    return !m_aborted;
}
