// The program's printing: the printer and preview classes behind the Print,
// Print Setup and Print Preview commands of the document manager, and the
// printing progress dialog.
//
// A print job runs on the active view's printout. While one runs the
// application's m_currentPrinter is its PhothecaPrinter (a printout reads the
// print dialog's choices through it, above all whether to print only the
// Selection), and m_printProgress is the progress dialog while one exists.
//
// On GTK the toolkit draws the pages itself and shows its own progress: it
// never asks the printer for an abort window, so the progress dialog appears
// only with printers that ask for one; m_printProgress is then null, and a
// printout's progress calls are skipped.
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
#ifndef APP_PRINTING_H
#define APP_PRINTING_H

#include <wx/print.h>
#include <wx/prntbase.h>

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

    wxStaticText* m_messageText = nullptr;
    wxGauge* m_gauge = nullptr;
};

class PhothecaPrinter : public wxPrinter {
public:
    // Starts with a copy of `dialogData`, or the toolkit's defaults when null.
    explicit PhothecaPrinter(wxPrintDialogData* dialogData = nullptr);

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
};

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
