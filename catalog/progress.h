// ptProgress: how long storage work says how far it has come and learns whether to go
// on.
//
// The catalog and its storages never open a window. Work that takes long (Pack, a query
// walk) asks ptProgress::Create for a report, begins it with a title and its gauges,
// updates them as it goes, and stops at its next step once an update answers "stop".
// The shell installs a factory that shows a progress dialog (app/catalog_progress_dialog.h);
// while none is installed a report goes nowhere and every update answers "go on".
// Tests install a factory of their own that records the reports.
//
// Invariants:
//  (1) Create never returns null.
//  (2) Begin is called once, before any Update; the report ends when the object is
//      destroyed (a window it showed goes with it).
//  (3) Once an update has answered "stop", every later update answers "stop" too.
//
// Thread: GUI thread. The factory is one for the process.
#ifndef CATALOG_PROGRESS_H
#define CATALOG_PROGRESS_H

#include <wx/string.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

class wxWindow;

// Flags of ptProgress::Begin.
// Shown even without a parent window, with every other window of the program
// disabled while the report lives (Pack, the update of an earlier version's indexes at
// an open). Without it a report whose parent is null is shown nowhere.
constexpr int PROGRESS_WHOLE_PROGRAM = 1;
// The window may show the elapsed, estimated and remaining time (a full query walk).
constexpr int PROGRESS_SHOW_TIMES = 2;
// Work that is mostly short (a sort, the index update at an open): a window shows only
// once the work has lasted kProgressDelayMs; until then an update costs a clock reading
// and lets no events run.
constexpr int PROGRESS_AFTER_DELAY = 4;
constexpr int kProgressDelayMs = 500;

class ptProgress {
public:
    // Makes the report of one piece of work; `parent` is the window the work was
    // started from, or null.
    using Factory = std::function<std::unique_ptr<ptProgress>(wxWindow* parent)>;

    virtual ~ptProgress() = default;

    // Begins the report: a title, one gauge row per element of `ranges` (row 0 first,
    // row i going from 0 to ranges[i]), the first text of row 0 (may be empty) and
    // PROGRESS_* flags.
    virtual void Begin(const wxString& title, const wxString& text, const std::vector<int>& ranges,
                       int flags) = 0;
    // Moves gauge `row` to `position` (kept within its range) and, when `text` is not
    // empty, makes it the row's text. True: go on; false: the user asked to stop. A row
    // outside the rows moves nothing but still answers.
    virtual bool Update(int row, int position, const wxString& text) = 0;
    bool Update(int row, int position) { return Update(row, position, wxString()); }

    // Installs the factory that Create uses; an empty one brings back the silent report.
    static void SetFactory(Factory factory);
    // A new report from the installed factory (a silent one when none is installed or
    // the factory gives null).
    static std::unique_ptr<ptProgress> Create(wxWindow* parent);
};

// Counts the items of work over a report of one row and moves the row every kStride
// items, so work over a million items asks the report a few hundred times. The row's
// range is one above the items: a window that reaches its end may end itself.
class ptProgressSteps {
public:
    static constexpr std::size_t kStride = 1024;

    // Begins `report` (may be null: nothing is reported, the work never stops) with
    // `title`, `text` and one row for `total` items.
    ptProgressSteps(ptProgress* report, const wxString& title, const wxString& text,
                    std::size_t total, int flags)
        : m_report(report), m_total(total) {
        if (m_report != nullptr) m_report->Begin(title, text, {Position(total) + 1}, flags);
    }

    // One more item done (more than `total` may come; the row stays below its end).
    // False once the report has answered "stop" (invariant 3).
    bool Step() {
        if (m_stopped) return false;
        if (++m_done % kStride != 0 || m_report == nullptr) return true;
        m_stopped = !m_report->Update(0, Position(std::min(m_done, m_total)));
        return !m_stopped;
    }
    bool Stopped() const { return m_stopped; }

private:
    static int Position(std::size_t n) {
        return static_cast<int>(std::min<std::size_t>(n, 1 << 30));
    }

    ptProgress* m_report;
    std::size_t m_total;
    std::size_t m_done = 0;
    bool m_stopped = false;
};

#endif  // CATALOG_PROGRESS_H
