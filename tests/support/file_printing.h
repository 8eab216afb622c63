// Test support: printing for real to a PDF file through the toolkit's GTK
// print system, and reading the file back with the poppler utilities.
//
// GTK's file printer ("Print to File") is a virtual printer, and GTK skips
// virtual printers when it looks for the printer of a job that shows no
// print dialog: such a job is cancelled. So a job prints with its dialog,
// the printer and the output file are preset in the job's GTK print
// settings, and the dialog is answered with Print as soon as it shows. Only
// GTK's file backend is loaded, so no print server is asked (none runs in
// CI, and asking one that is not there hangs).
#ifndef TESTS_SUPPORT_FILE_PRINTING_H
#define TESTS_SUPPORT_FILE_PRINTING_H

#include <wx/cmndata.h>
#include <wx/image.h>

#include <string>
#include <vector>

class wxPrinter;
class wxPrintout;
class wxWindow;

namespace lvtest {

// Print data for GTK's file printer writing a PDF file to `path` (absolute).
wxPrintData PdfFilePrintData(const std::string& path, wxPaperSize paper = wxPAPER_A4,
                             wxPrintOrientation orientation = wxPORTRAIT);

// While it lives, GTK's print dialog is answered with Print once it shows.
class PrintDialogPresser {
public:
    PrintDialogPresser();
    ~PrintDialogPresser();
    PrintDialogPresser(const PrintDialogPresser&) = delete;
    PrintDialogPresser& operator=(const PrintDialogPresser&) = delete;

    // How many print dialogs were answered.
    int Pressed() const { return m_pressed; }

private:
    static int Tick(void* self);
    unsigned m_source = 0;
    int m_pressed = 0;
};

// Makes GTK load only its file backend ("Print to File"), so that no print
// server is asked; before the first print dialog.
void UseOnlyTheFileBackend();

// While it lives, GTK's print dialog is answered as a user does who wants a
// PDF file: the printer "Print to File" picked in it, `path` (absolute) typed
// as its file name, then Print. Records the printer the dialog showed
// selected when it came up.
class PrintToFileChooser {
public:
    explicit PrintToFileChooser(const std::string& path, int copies = 1);
    ~PrintToFileChooser();
    PrintToFileChooser(const PrintToFileChooser&) = delete;
    PrintToFileChooser& operator=(const PrintToFileChooser&) = delete;

    // Dialogs answered with Print, and dialogs given up on (no file printer
    // or no file name field in them: answered with Cancel).
    int Printed() const { return m_printed; }
    int GivenUp() const { return m_givenUp; }
    // The printer each dialog showed selected when it came up ("" for none).
    const std::vector<std::string>& ShownPrinters() const { return m_shown; }

private:
    static int Tick(void* self);
    void Step(void* dialog);
    std::string m_path;
    int m_copies;
    unsigned m_source = 0;
    void* m_dialog = nullptr;    // the dialog being answered
    void* m_answered = nullptr;  // the last one answered, while it still shows
    int m_ticks = 0;
    bool m_fileAsked = false;   // the file option's chooser was opened
    bool m_fileChosen = false;  // and answered with the file name
    int m_fileTicks = 0;        // ticks the chooser has been seen
    int m_printed = 0;
    int m_givenUp = 0;
    std::vector<std::string> m_shown;
};

// Prints `printout` with `printer` (whose print data came from
// PdfFilePrintData) through its print dialog, answered with Print.
bool PrintThroughTheDialog(wxPrinter& printer, wxPrintout& printout, wxWindow* parent = nullptr);

// What pdfinfo says of a PDF file; pages is -1 when it cannot read it.
struct PdfInfo {
    int pages = -1;
    double width = 0;  // page 1, in points
    double height = 0;
    std::string text;  // pdfinfo's whole output
};
PdfInfo ReadPdfInfo(const std::string& path);

// Page `page` of the PDF file rendered by pdftoppm at `dpi`; not Ok when it
// cannot be rendered.
wxImage RenderPdfPage(const std::string& path, int dpi, int page = 1);

// True when pdfinfo and pdftoppm are installed.
bool HavePopplerTools();

}  // namespace lvtest

#endif  // TESTS_SUPPORT_FILE_PRINTING_H
