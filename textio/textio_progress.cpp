// The progress dialog of the text runs. See textio_progress.h.
#include "textio/textio_progress.h"

#include <wx/progdlg.h>

#include <algorithm>

TextIoProgressDialog::TextIoProgressDialog(wxWindow* parent, const wxString& title,
                                           const wxString& message, bool showTimes, int width)
    : m_parent(parent),
      m_title(title),
      m_message(message),
      m_showTimes(showTimes),
      m_width(width) {}

TextIoProgressDialog::~TextIoProgressDialog() = default;

void TextIoProgressDialog::Start(long maximum) {
    m_maximum = std::max(0L, maximum);
    int style = wxPD_CAN_ABORT | wxPD_APP_MODAL | wxPD_AUTO_HIDE;
    if (m_showTimes) style |= wxPD_ELAPSED_TIME | wxPD_ESTIMATED_TIME | wxPD_REMAINING_TIME;
    // A maximum of 0 still needs a range of one for the gauge.
    m_dialog = std::make_unique<wxProgressDialog>(
        m_title, m_message, static_cast<int>(std::max(1L, m_maximum)), m_parent, style);
    if (m_width > 0) {
        m_dialog->SetSize(-1, -1, m_width, -1);
        m_dialog->CentreOnParent();
    }
}

bool TextIoProgressDialog::Update(long value, const wxString& message) {
    if (!m_dialog) return true;
    const long top = std::max(1L, m_maximum);
    // Below the top: reaching it would hide the dialog before the run ends.
    const int clamped = static_cast<int>(std::clamp(value, 0L, top - 1));
    return m_dialog->Update(clamped, message);
}
