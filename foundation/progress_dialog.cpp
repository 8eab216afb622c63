// imProgressDialog; see progress_dialog.h.
#include "foundation/progress_dialog.h"

#include <algorithm>

imProgressDialog::imProgressDialog(wxWindow* parent, const wxString& title, const wxString& message,
                                   int style)
    : wxProgressDialog(title, message, 100, parent, style), m_aborted(false), m_percent(0) {}

bool imProgressDialog::Progress(wxString text, int quantum, int span) {
    if (span > 0) {
        const double percent = static_cast<double>(quantum) / span * 100.0;
        const double top = GetRange() - 1;
        // The clamp works on the double before the cast, so a quantum below zero or above span
        // cannot leave 0 to 99; 2 of 3 gives 66.
        m_percent = static_cast<int>(std::clamp(percent, 0.0, top));
    }
    const auto now = std::chrono::steady_clock::now();
    // m_shown starts at -1, so the first report always reaches Update; a skipped report repeats
    // the last answer.
    if (m_percent == m_shown && now - m_updated < std::chrono::milliseconds(kRefreshMs))
        return !m_aborted;
    m_shown = m_percent;
    m_updated = now;
    m_aborted = !Update(m_percent, text);
    return !m_aborted;
}
