// The program's printing. See printing.h.
#include "app/printing.h"

#include "app/application.h"
#include "app/doc_manager.h"
#include "app/view.h"

#include <wx/button.h>
#include <wx/evtloop.h>
#include <wx/gauge.h>
#include <wx/gtk/print.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/stopwatch.h>

// GTK 3 (no development files are installed; the library is linked).
extern "C" void gtk_print_operation_cancel(GtkPrintOperation* operation);

namespace {

// The PhothecaPrinter whose job runs, if any.
PhothecaPrinter* g_printingJob = nullptr;

}  // namespace

PrintProgressDialog::PrintProgressDialog(wxWindow* parent, const wxString& title,
                                         const wxString& message, int maximum, const wxPoint& pos,
                                         const wxSize& size, long style)
    : wxPrintAbortDialog(parent, wxString(), pos, size, style, "dialog") {
    SetTitle(title);
    // The base lays out texts of its own; they stay (the toolkit's printers
    // may update them) but are hidden behind this dialog's layout. Its Cancel
    // handling, which raises the printer's abort flag, serves the new button.
    for (wxWindow* child : GetChildren()) child->Hide();
    auto* box = new wxBoxSizer(wxVERTICAL);
    m_messageText = new wxStaticText(this, wxID_ANY, message);
    box->Add(m_messageText, 0, wxALL | wxEXPAND, 5);
    m_gauge =
        new wxGauge(this, wxID_ANY, maximum, wxDefaultPosition, wxSize(200, -1), wxGA_HORIZONTAL);
    box->Add(m_gauge, 0, wxALL | wxEXPAND, 5);
    box->Add(new wxButton(this, wxID_CANCEL, _("&Cancel")), 0, wxALL | wxALIGN_CENTER, 5);
    SetSizer(box);  // the base's sizer goes; its hidden windows stay
    box->SetSizeHints(this);
    Bind(wxEVT_PAINT, [this](wxPaintEvent& event) {
        m_drawn = true;
        event.Skip();
    });
    if (PhothecaApp* app = GetApplication()) app->m_printProgress = this;
}

PrintProgressDialog::~PrintProgressDialog() {
    PhothecaApp* app = GetApplication();
    if (app != nullptr && app->m_printProgress == this) app->m_printProgress = nullptr;
}

bool PrintProgressDialog::Update(int value, const wxString& message) {
    m_messageText->SetLabel(message);
    m_gauge->SetValue(std::max(0, std::min(value, m_gauge->GetRange())));
    if (wxEventLoopBase* loop = wxEventLoopBase::GetActive())
        loop->YieldFor(wxEVT_CATEGORY_UI | wxEVT_CATEGORY_USER_INPUT);
    return !wxPrinterBase::sm_abortIt;
}

void PrintProgressDialog::ShowDrawn() {
    Show();
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    if (loop == nullptr) return;
    // Without a window manager the toolkit draws a new window only once the
    // X server has mapped it, a round trip later; a page drawn before then
    // would leave the window unpainted, showing what lay under it.
    const wxStopWatch clock;
    while (!m_drawn && clock.Time() < kDrawWaitMs) {
        loop->YieldFor(wxEVT_CATEGORY_UI);
        if (!m_drawn) wxMilliSleep(5);
    }
}

PhothecaPrinter::PhothecaPrinter(wxPrintDialogData* dialogData) : wxPrinter(dialogData) {}

PhothecaPrinter::~PhothecaPrinter() {
    EndProgress();
    if (g_printingJob == this) g_printingJob = nullptr;
}

bool PhothecaPrinter::Print(wxWindow* parent, wxPrintout* printout, bool prompt) {
    PhothecaPrinter* outer = g_printingJob;
    g_printingJob = this;
    m_parent = parent;
    m_cancelled = false;
    wxPrinterBase::sm_abortIt = false;
    const bool printed = wxPrinter::Print(parent, printout, prompt);
    EndProgress();
    wxPrinterBase::sm_abortIt = false;
    g_printingJob = outer;
    m_parent = nullptr;
    return printed && !m_cancelled;
}

void PhothecaPrinter::EndProgress() {
    m_disabler.reset();
    PhothecaApp* app = GetApplication();
    // The dialog clears m_printProgress when it is destroyed: a Cancel
    // destroys it already (later, as a window that was closed).
    if (m_progress != nullptr && app != nullptr && app->m_printProgress == m_progress)
        delete m_progress;
    if (wxPrinterBase::sm_abortWindow == m_progress) wxPrinterBase::sm_abortWindow = nullptr;
    m_progress = nullptr;
}

wxPrintAbortDialog* PhothecaPrinter::CreateAbortWindow(wxWindow* parent, wxPrintout* /*printout*/) {
    PhothecaApp* app = GetApplication();
    return new PrintProgressDialog(parent, app != nullptr ? app->m_appTitle : wxString(),
                                   _("Printing"), 100);
}

PhothecaPrintPreview::PhothecaPrintPreview(wxPrintout* printout, wxPrintout* printoutForPrinting,
                                           wxPrintDialogData* dialogData)
    : wxPrintPreview(printout, printoutForPrinting, dialogData) {}

bool PhothecaPrintPreview::Print(bool interactive) {
    wxPrintout* printout = GetPrintoutForPrinting();
    if (printout == nullptr) return false;
    PhothecaApp* app = GetApplication();
    PhothecaPrinter printer(&GetPrintDialogData());
    if (app != nullptr) app->m_currentPrinter = &printer;
    if (app != nullptr && app->m_docManager != nullptr) {
        auto* view = dynamic_cast<PhothecaView*>(app->m_docManager->GetCurrentView());
        const bool selection = view != nullptr && view->HasSelection();
        printer.GetPrintDialogData().EnableSelection(selection);
        printer.GetPrintDialogData().SetSelection(false);
        if (selection && interactive) OfferPrintSelection(printer);
    }
    const bool printed =
        HasPagesToPrint(*printout) && printer.Print(GetFrame(), printout, interactive);
    if (app != nullptr) app->m_currentPrinter = nullptr;
    return printed;
}

bool ReportPrintProgress(wxPrintout& printout, int pagesDone, int pageCount) {
    PhothecaPrinter* job = g_printingJob;
    if (job == nullptr || printout.IsPreview() || pageCount <= 0) return true;
    if (job->m_cancelled) return false;
    PhothecaApp* app = GetApplication();
    if (job->m_progress == nullptr) {
        wxPrintAbortDialog* window = job->CreateAbortWindow(job->m_parent, &printout);
        job->m_progress = dynamic_cast<PrintProgressDialog*>(window);
        if (job->m_progress == nullptr) {
            delete window;
            return true;
        }
        // The base's Cancel destroys the window the printer names here.
        wxPrinterBase::sm_abortWindow = job->m_progress;
        job->m_disabler = std::make_unique<wxWindowDisabler>(job->m_progress);
        job->m_progress->Update(
            pagesDone * 100 / pageCount,
            wxString::Format(_("Printing page %d of %d"), pagesDone + 1, pageCount));
        job->m_progress->ShowDrawn();
    }
    bool going = !wxPrinterBase::sm_abortIt;
    if (going && app != nullptr && app->m_printProgress == job->m_progress) {
        going = job->m_progress->Update(
            pagesDone * 100 / pageCount,
            wxString::Format(_("Printing page %d of %d"), pagesDone + 1, pageCount));
    }
    if (going) return true;
    job->m_cancelled = true;
    job->EndProgress();
    // GTK's job of this printer: its operation lives in the print data.
    auto* native = dynamic_cast<wxGtkPrintNativeData*>(
        job->GetPrintDialogData().GetPrintData().GetNativeData());
    if (native != nullptr && native->GetPrintJob() != nullptr)
        gtk_print_operation_cancel(native->GetPrintJob());
    return false;
}

bool HasPagesToPrint(wxPrintout& printout) {
    int minPage = 0;
    int maxPage = 0;
    int fromPage = 0;
    int toPage = 0;
    printout.GetPageInfo(&minPage, &maxPage, &fromPage, &toPage);
    if (maxPage >= 1) return true;
    PhothecaApp* app = GetApplication();
    wxMessageBox(_("There are no images to print."), app != nullptr ? app->m_appTitle : wxString(),
                 wxOK | wxICON_EXCLAMATION);
    return false;
}

void OfferPrintSelection(PhothecaPrinter& printer) {
    PhothecaApp* app = GetApplication();
    const int answer =
        wxMessageBox(_("Print selected images only?"),
                     app != nullptr ? app->m_appTitle : wxString(), wxYES_NO | wxICON_QUESTION);
    printer.m_selectionOnly = answer == wxYES;
}
