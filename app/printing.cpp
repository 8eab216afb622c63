// The program's printing. See printing.h.
#include "app/printing.h"

#include "app/application.h"
#include "app/doc_manager.h"
#include "app/view.h"

#include <wx/button.h>
#include <wx/evtloop.h>
#include <wx/gauge.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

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

PhothecaPrinter::PhothecaPrinter(wxPrintDialogData* dialogData) : wxPrinter(dialogData) {}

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
