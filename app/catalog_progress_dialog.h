// The catalog's progress reports shown in windows.
//
// ProgressDialog: a small dialog of labelled gauges with an optional Abort button,
// shown while a long catalog operation (Pack) runs in place on the GUI thread.
//
// Each Update sets one gauge and label and then lets the event loop run once, so the
// dialog repaints and its Abort button works; the caller checks the answer and stops
// at its next step. The dialog lives only as long as the operation.
//
// InstallCatalogProgress makes these windows the catalog's progress reports
// (catalog/progress.h): a report of several rows (Pack) is a ProgressDialog; a report of
// one row over a parent window (a query walk), or of one row for the whole program (the
// update of an earlier version's indexes at an open), is the framework's progress
// dialog with Cancel, modal for the application (the whole program's stands over the
// application's top window, the main frame, and takes the keyboard, so that Escape
// presses its Cancel); a report of one row without a parent
// and not for the whole program shows nothing. A report that asks for the delay shows
// its window at its first update after kProgressDelayMs.
//
// Thread: GUI thread.
#ifndef APP_CATALOG_PROGRESS_DIALOG_H
#define APP_CATALOG_PROGRESS_DIALOG_H

#include <wx/dialog.h>

#include <memory>
#include <vector>

class ptProgress;
class wxButton;
class wxGauge;
class wxStaticText;
class wxWindowDisabler;

// Flags of ProgressDialog.
constexpr int PROGRESS_ABORT_BUTTON = 1;    // show an Abort button
constexpr int PROGRESS_DISABLE_OTHERS = 2;  // disable every other top-level window

class ProgressDialog : public wxDialog {
public:
    // `rows` label-and-gauge rows; shown and painted before the constructor returns.
    // Without PROGRESS_DISABLE_OTHERS only the parent (when given) is disabled.
    ProgressDialog(wxWindow* parent, const wxString& title, int rows, const wxPoint& pos,
                   const wxSize& size, int flags);
    ~ProgressDialog() override;

    // Sets the range of a row's gauge; a row outside 0..rows-1 is ignored.
    void SetRange(int row, int range);
    // Sets the row's gauge to value (and its label to text when given), then lets
    // pending events run. False once Abort was pressed. A row outside the rows changes
    // nothing but still yields and answers.
    bool Update(int row, int value, const wxString* text = nullptr);
    bool WasAborted() const { return m_aborted; }

private:
    void OnAbort(wxCommandEvent& event);

    int m_flags;
    int m_rows;
    std::vector<wxGauge*> m_gauges;
    std::vector<wxStaticText*> m_labels;
    bool m_aborted = false;
    std::unique_ptr<wxWindowDisabler> m_disabler;
    wxButton* m_abort = nullptr;

    wxDECLARE_EVENT_TABLE();
};

// The report that InstallCatalogProgress's factory makes.
std::unique_ptr<ptProgress> CreateWindowProgress(wxWindow* parent);
// Makes the windows above the catalog's progress reports, for the whole process.
void InstallCatalogProgress();

#endif  // APP_CATALOG_PROGRESS_DIALOG_H
