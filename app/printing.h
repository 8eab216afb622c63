// The program's printing: the printer and preview classes behind the Print,
// Print Setup and Print Preview commands of the document manager, and the
// printing progress dialog.
//
// A print job runs on the active view's printout. While one runs the
// application's m_currentPrinter is its PhothecaPrinter (a printout reads the
// print dialog's choices through it, above all whether to print only the
// Selection), and m_printProgress is the progress dialog while one exists.
//
// On GTK the toolkit draws the pages itself and never asks the printer for
// an abort window, nor shows a progress window of its own. So the printout
// reports each page it prints for real through ReportPrintProgress, which
// shows the job's PrintProgressDialog (made by the printer's
// CreateAbortWindow on the first page, removed when the job ends) and ends
// the job after the page under way once the user pressed its Cancel. A
// preview reports nothing.
//
// GTK's print dialog, as the toolkit runs it, shows no Selection choice: the
// program asks its own question before the dialog (OfferPrintSelection).
//
// GUI thread only.
//
// Invariants:
//  (1) m_currentPrinter is set for exactly the length of one job (Print, or
//      Print from a preview), whatever its outcome.
//  (2) m_printProgress points to a living dialog or is null.
//  (3) A job's progress dialog, and the disabling of the other windows, end
//      when its PhothecaPrinter::Print returns.
#ifndef APP_PRINTING_H
#define APP_PRINTING_H

#include <wx/print.h>
#include <wx/prntbase.h>
#include <wx/utils.h>

#include <memory>

class wxGauge;
class wxStaticText;

class PrintProgressDialog : public wxPrintAbortDialog {
public:
    // The window name is "dialog"; the gauge runs from 0 to `maximum`.
    PrintProgressDialog(wxWindow* parent, const wxString& title, const wxString& message,
                        int maximum, const wxPoint& pos = wxDefaultPosition,
                        const wxSize& size = wxDefaultSize, long style = wxDEFAULT_DIALOG_STYLE);
    ~PrintProgressDialog() override;

    // Shows `message` and the gauge at `value`, and lets pending window
    // events run so that the dialog repaints and Cancel can be pressed.
    // False once the job was cancelled.
    bool Update(int value, const wxString& message);
    // Shows the dialog and lets window events run until the toolkit has drawn
    // it (at most kDrawWaitMs), so that it is on the screen, painted, before
    // the first page's work holds the event loop.
    void ShowDrawn();
    // Whether the toolkit has drawn the dialog since it was shown.
    bool IsDrawn() const { return m_drawn; }

    static constexpr int kDrawWaitMs = 1000;

    wxStaticText* m_messageText = nullptr;
    wxGauge* m_gauge = nullptr;

private:
    bool m_drawn = false;
};

class PhothecaPrinter : public wxPrinter {
public:
    // Starts with a copy of `dialogData`, or the toolkit's defaults when null.
    explicit PhothecaPrinter(wxPrintDialogData* dialogData = nullptr);
    ~PhothecaPrinter() override;

    // The toolkit's print job, with this printer as the job that
    // ReportPrintProgress serves; the progress dialog goes when it ends.
    // False also when the user cancelled it in the progress dialog.
    bool Print(wxWindow* parent, wxPrintout* printout, bool prompt = true) override;

    // A new PrintProgressDialog titled with the application title, showing
    // "Printing".
    wxPrintAbortDialog* CreateAbortWindow(wxWindow* parent, wxPrintout* printout) override;

    // Whether the user chose to print only the selection: in the print
    // dialog, or in the program's own question before it.
    bool PrintsSelection() const { return m_selectionOnly || GetPrintDialogData().GetSelection(); }

    // Set by OfferPrintSelection. Kept out of the dialog data: the toolkit
    // turns a Selection there into GTK's "current page", which prints an
    // empty page.
    bool m_selectionOnly = false;

private:
    friend bool ReportPrintProgress(wxPrintout& printout, int pagesDone, int pageCount);
    void EndProgress();

    wxWindow* m_parent = nullptr;               // of the job under way
    PrintProgressDialog* m_progress = nullptr;  // the job's, while it lives
    std::unique_ptr<wxWindowDisabler> m_disabler;
    bool m_cancelled = false;  // the user pressed Cancel in this job
};

// Called by a printout at the start of each page it prints for real, before
// it draws: `pagesDone` pages of `pageCount` are done. Shows the running
// job's progress dialog with "Printing page %d of %d" and the gauge at the
// share done, and lets window events run so that it repaints and its Cancel
// is served; every other window is disabled while the dialog shows. False
// once the user cancelled the job: the printout then draws nothing more, and
// the toolkit's job is ended (GTK then writes nothing). True and nothing
// shown for a preview or outside a PhothecaPrinter's job.
bool ReportPrintProgress(wxPrintout& printout, int pagesDone, int pageCount);

class PhothecaPrintPreview : public wxPrintPreview {
public:
    // Takes over both printouts; `printoutForPrinting` may be null.
    PhothecaPrintPreview(wxPrintout* printout, wxPrintout* printoutForPrinting,
                         wxPrintDialogData* dialogData);

    // Prints the printout for printing with this preview's settings (not
    // saved), offering the Selection when the current view has one. False
    // without a printout for printing or when the job did not print.
    bool Print(bool interactive) override;
};

// Whether `printout` has a page to print (the page count it gives is not 0),
// asked before any print dialog or preview. When it has none, says "There
// are no images to print." instead: the toolkit cannot run a job of no pages.
bool HasPagesToPrint(wxPrintout& printout);

// Before a print dialog for a view with selected entries: asks "Print
// selected images only?" and keeps the answer in `printer`, where the
// printout reads it through m_currentPrinter.
void OfferPrintSelection(PhothecaPrinter& printer);

#endif  // APP_PRINTING_H
