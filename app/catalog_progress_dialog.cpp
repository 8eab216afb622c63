// ProgressDialog: see catalog_progress_dialog.h.
#include "app/catalog_progress_dialog.h"

#include "catalog/progress.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/progdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

namespace {
constexpr int kAbortId = 5101;
}

// clang-format off
wxBEGIN_EVENT_TABLE(ProgressDialog, wxDialog)
    EVT_BUTTON(kAbortId, ProgressDialog::OnAbort)
wxEND_EVENT_TABLE();
// clang-format on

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
    m_disabler.reset();
    if (!(m_flags & PROGRESS_DISABLE_OTHERS) && GetParent() != nullptr) GetParent()->Enable();
}

void ProgressDialog::SetRange(int row, int range) {
    if (row >= 0 && row < m_rows) m_gauges[static_cast<size_t>(row)]->SetRange(range);
}

bool ProgressDialog::Update(int row, int value, const wxString* text) {
    if (row >= 0 && row < m_rows) {
        wxGauge* gauge = m_gauges[static_cast<size_t>(row)];
        if (value > gauge->GetRange()) value = gauge->GetRange();
        gauge->SetValue(value < 0 ? 0 : value);
        if (text != nullptr) m_labels[static_cast<size_t>(row)]->SetLabel(*text);
    }
    wxYieldIfNeeded();
    return !m_aborted;
}

void ProgressDialog::OnAbort(wxCommandEvent&) {
    if (m_abort == nullptr) return;
    m_aborted = true;
    m_abort->Disable();
}

namespace {

// One report of the catalog in a window; the window is made by Begin and goes with the
// report.
class WindowProgress : public ptProgress {
public:
    explicit WindowProgress(wxWindow* parent) : m_parent(parent) {}
    ~WindowProgress() override {
        if (m_rows) m_rows->Hide();
        m_rows.reset();
        if (m_single) m_single->Hide();
        m_single.reset();
    }

    void Begin(const wxString& title, const wxString& text, const std::vector<int>& ranges,
               int flags) override {
        m_ranges = ranges;
        const bool wholeProgram = (flags & PROGRESS_WHOLE_PROGRAM) != 0;
        if (ranges.size() == 1 && !wholeProgram && m_parent == nullptr) return;
        if ((flags & PROGRESS_AFTER_DELAY) && !m_delayed) {
            // Shown by the first update after the delay; most such work ends before.
            m_delayed = DelayedBegin{title, text, flags, std::chrono::steady_clock::now()};
            return;
        }
        if (ranges.size() == 1) {
            // Modal for the application: over the parent, or over every window of the
            // program when the work has none (an open).
            int style = wxPD_CAN_ABORT | wxPD_APP_MODAL;
            if (flags & PROGRESS_SHOW_TIMES)
                style |=
                    wxPD_AUTO_HIDE | wxPD_ELAPSED_TIME | wxPD_ESTIMATED_TIME | wxPD_REMAINING_TIME;
            // Work for the whole program stands over the main frame, which owns
            // it; without a window manager nothing else would give it the
            // keyboard, and Escape (its Cancel) would reach nothing.
            wxWindow* owner = m_parent;
            if (owner == nullptr && wholeProgram && wxTheApp != nullptr)
                owner = wxTheApp->GetTopWindow();
            m_single = std::make_unique<wxProgressDialog>(title, text, std::max(1, ranges[0]),
                                                          owner, style);
            if (wholeProgram && m_parent == nullptr) m_single->Raise();
            return;
        }
        int dialogFlags = PROGRESS_ABORT_BUTTON;
        if (wholeProgram) dialogFlags |= PROGRESS_DISABLE_OTHERS;
        m_rows = std::make_unique<ProgressDialog>(m_parent, title, static_cast<int>(ranges.size()),
                                                  wxDefaultPosition, wxSize(300, 200), dialogFlags);
        for (size_t row = 0; row < ranges.size(); ++row)
            m_rows->SetRange(static_cast<int>(row), ranges[row]);
        if (!text.empty()) m_rows->Update(0, 0, &text);
    }

    bool Update(int row, int position, const wxString& text) override {
        if (m_stopped) return false;
        if (m_delayed && !m_single && !m_rows) {
            if (std::chrono::steady_clock::now() - m_delayed->since <
                std::chrono::milliseconds(kProgressDelayMs))
                return true;
            Begin(m_delayed->title, m_delayed->text, m_ranges, m_delayed->flags);
        }
        if (m_rows) {
            m_stopped = !m_rows->Update(row, position, text.empty() ? nullptr : &text);
        } else if (m_single && row == 0) {
            // The framework's dialog hides itself at its maximum only with auto-hide;
            // a position past the range is held at it.
            position = std::min(std::max(position, 0), std::max(1, m_ranges[0]));
            m_stopped =
                !(text.empty() ? m_single->Update(position) : m_single->Update(position, text));
        }
        return !m_stopped;
    }

private:
    wxWindow* m_parent;
    std::vector<int> m_ranges;
    std::unique_ptr<ProgressDialog> m_rows;
    std::unique_ptr<wxProgressDialog> m_single;
    bool m_stopped = false;
    // A report of PROGRESS_AFTER_DELAY whose window is not shown yet.
    struct DelayedBegin {
        wxString title;
        wxString text;
        int flags;
        std::chrono::steady_clock::time_point since;
    };
    std::optional<DelayedBegin> m_delayed;
};

}  // namespace

std::unique_ptr<ptProgress> CreateWindowProgress(wxWindow* parent) {
    return std::make_unique<WindowProgress>(parent);
}

void InstallCatalogProgress() {
    ptProgress::SetFactory(CreateWindowProgress);
}
