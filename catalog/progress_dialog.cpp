// ProgressDialog: see progress_dialog.h.
#include "catalog/progress_dialog.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

namespace {
// Shows a dialog with one label and gauge per row and keeps it responsive while the caller works
// on the same thread. The constructor takes input away from the parent or from every other window,
// and the destructor gives it back. Each Update runs pending events, so a click on the abort
// button reaches OnAbort, whose flag Update then returns.
constexpr int kAbortId = 5101;
}

wxBEGIN_EVENT_TABLE(ProgressDialog, wxDialog) EVT_BUTTON(kAbortId, ProgressDialog::OnAbort)
    wxEND_EVENT_TABLE()

        ProgressDialog::ProgressDialog(wxWindow* parent, const wxString& title, int rows,
                                       const wxPoint& pos, const wxSize& size, int flags)
    : wxDialog(parent, wxID_ANY, title, pos, size, wxCAPTION | wxRESIZE_BORDER),
      m_flags(flags),
      m_rows(rows < 0 ? 0 : rows) {
    auto* rowsSizer = new wxBoxSizer(wxVERTICAL);
    const int width = static_cast<int>(size.GetWidth() * 0.9);
    for (int i = 0; i < m_rows; ++i) {
        auto* label =
            new wxStaticText(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(width, -1));
        // The gauge starts with range 0, so SetRange must come before Update, which would
        // otherwise hold every value at 0.
        auto* gauge =
            new wxGauge(this, wxID_ANY, 0, wxDefaultPosition, wxSize(width, -1), wxGA_HORIZONTAL);
        rowsSizer->Add(label, 0, wxALL, 5);
        rowsSizer->Add(gauge, 0, wxALL, 5);
        m_labels.push_back(label);
        m_gauges.push_back(gauge);
    }
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(rowsSizer, 0, wxALL, 5);
    if (m_flags & PROGRESS_ABORT_BUTTON) {
        auto* buttons = new wxBoxSizer(wxHORIZONTAL);
        buttons->Add(10, 10, 1);
        m_abort = new wxButton(this, kAbortId, _("&Abort"));
        buttons->Add(m_abort, 0, wxALL, 5);  // right-aligned by the stretching spacer
        top->Add(buttons, 1, wxEXPAND | wxALL, 5);
    }
    SetSizer(top);
    Layout();
    Centre(wxBOTH);
    if (m_flags & PROGRESS_DISABLE_OTHERS)
        m_disabler = std::make_unique<wxWindowDisabler>(this);
    else if (parent != nullptr)
        parent->Disable();
    Show();
    Enable();
    wxYieldIfNeeded();
    wxYieldIfNeeded();
}

ProgressDialog::~ProgressDialog() {
    // Undoes what the constructor disabled, under the same flag test, before the base class tears
    // the window down.
    m_disabler.reset();
    if (!(m_flags & PROGRESS_DISABLE_OTHERS) && GetParent() != nullptr) GetParent()->Enable();
}

void ProgressDialog::SetRange(int row, int range) {
    if (row >= 0 && row < m_rows) m_gauges[static_cast<size_t>(row)]->SetRange(range);
}

bool ProgressDialog::Update(int row, int value, const wxString* text) {
    if (row >= 0 && row < m_rows) {
        wxGauge* gauge = m_gauges[static_cast<size_t>(row)];
        // Keeps the value within the gauge: with range 100, 120 becomes 100 and -3 becomes 0.
        if (value > gauge->GetRange()) value = gauge->GetRange();
        gauge->SetValue(value < 0 ? 0 : value);
        if (text != nullptr) m_labels[static_cast<size_t>(row)]->SetLabel(*text);
    }
    // The click is handled inside this call, so the answer below already reflects it.
    wxYieldIfNeeded();
    return !m_aborted;
}

void ProgressDialog::OnAbort(wxCommandEvent&) {
    if (m_abort == nullptr) return;
    m_aborted = true;
    m_abort->Disable();
}
