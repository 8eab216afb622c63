// PhothecaDocManager. See doc_manager.h.
#include "app/doc_manager.h"

#include "app/app_utils.h"
#include "app/application.h"
#include "app/print_data.h"
#include "app/printing.h"
#include "app/view.h"
#include "foundation/choice_dialog.h"
#include "foundation/message_box.h"

#include <wx/dialog.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>
#include <wx/printdlg.h>

#include <memory>
#include <vector>

bool CatalogDocTemplate::FileMatchesTemplate(const wxString& path) {
    return wxFileName(path).GetExt().Lower() == GetDefaultExtension();
}

// clang-format off
wxBEGIN_EVENT_TABLE(PhothecaDocManager, wxDocManager)
    EVT_MENU(wxID_NEW, PhothecaDocManager::OnFileNew)
    EVT_MENU(wxID_CLOSE, PhothecaDocManager::OnFileClose)
    EVT_BUTTON(wxID_HELP, PhothecaDocManager::OnHelp)
    EVT_MENU(wxID_HELP, PhothecaDocManager::OnHelp)
    EVT_MENU(wxID_PRINT, PhothecaDocManager::OnPrint)
    EVT_MENU(wxID_PRINT_SETUP, PhothecaDocManager::OnPrintSetup)
    EVT_MENU(wxID_PREVIEW, PhothecaDocManager::OnPreview)
wxEND_EVENT_TABLE();
// clang-format on

PhothecaDocManager::PhothecaDocManager(long flags, bool initialize)
    : wxDocManager(flags, initialize) {}

wxDocument* PhothecaDocManager::OpenSilently(const wxString& path) {
    if (path.empty() || FindTemplateForPath(path) == nullptr) return nullptr;
    return CreateDocument(path, wxDOC_SILENT);
}

wxDocTemplate* PhothecaDocManager::SelectDocumentPath(wxDocTemplate** templates, int noTemplates,
                                                      wxString& path, long /*flags*/,
                                                      bool /*save*/) {
    wxString filter;
    for (int n = 0; n < noTemplates; ++n) {
        if (!templates[n]->IsVisible()) continue;
        if (!filter.empty()) filter += "|";
        filter += templates[n]->GetFileFilter();
    }
    wxWindow* parent = FindDialogParent();
    wxFileDialog dialog(parent, _("Select a file"), GetLastDirectory(), wxString(), filter,
                        wxFD_OPEN);
    const wxString chosen = dialog.ShowModal() == wxID_OK ? dialog.GetPath() : wxString();
    path.clear();
    if (chosen.empty()) return nullptr;
    if (!wxFileName::FileExists(chosen)) {
        wxString caption = wxTheApp != nullptr ? wxTheApp->GetAppName() : wxString();
        if (caption.empty()) caption = _("File error");
        wxMessageBox(_("Sorry, could not open this file."), caption, wxOK | wxICON_EXCLAMATION,
                     parent);
        return nullptr;
    }
    SetLastDirectory(wxFileName(chosen).GetPath());
    path = chosen;
    return FindTemplateForPath(path);
}

wxDocTemplate* PhothecaDocManager::SelectDocumentType(wxDocTemplate** templates, int noTemplates,
                                                      bool /*sort*/) {
    std::vector<wxDocTemplate*> kept;
    wxArrayString descriptions;
    for (int n = 0; n < noTemplates; ++n) {
        wxDocTemplate* candidate = templates[n];
        if (!candidate->IsVisible()) continue;
        bool duplicate = false;
        for (wxDocTemplate* earlier : kept) {
            if (earlier->GetDocumentName() == candidate->GetDocumentName() &&
                earlier->GetViewName() == candidate->GetViewName()) {
                duplicate = true;
                break;
            }
        }
        if (duplicate) continue;
        kept.push_back(candidate);
        descriptions.push_back(candidate->GetDescription());
    }
    if (kept.empty()) return nullptr;
    if (kept.size() == 1) return kept.front();

    kvChoiceDialog dialog(FindDialogParent(), _("Photheca Formats"), _("Select Photheca Format"),
                          descriptions);
    dialog.SetSize(300, 150);
    dialog.Centre();
    if (kvShowModalOver(dialog, dialog.GetParent()) != wxID_OK) return nullptr;
    const int chosen = dialog.GetSelection();
    if (chosen < 0 || chosen >= static_cast<int>(kept.size())) return nullptr;
    return kept[chosen];
}

wxWindow* PhothecaDocManager::FindDialogParent() const {
    for (wxWindow* window = wxWindow::FindFocus(); window != nullptr;
         window = window->GetParent()) {
        if (dynamic_cast<wxDialog*>(window) != nullptr || dynamic_cast<wxFrame*>(window) != nullptr)
            return window;
    }
    return wxTheApp != nullptr ? wxTheApp->GetTopWindow() : nullptr;
}

void PhothecaDocManager::OnFileNew(wxCommandEvent& /*event*/) {
    PhothecaApp* app = GetApplication();
    wxDocTemplate* image = app != nullptr ? app->m_imageTemplate : nullptr;
    if (image != nullptr) image->SetFlags(wxTEMPLATE_INVISIBLE);
    CreateDocument(wxString(), wxDOC_NEW);
    if (image != nullptr) image->SetFlags(wxTEMPLATE_VISIBLE);
}

void PhothecaDocManager::OnFileClose(wxCommandEvent& event) {
    wxDocument* document = GetCurrentDocument();
    if (document == nullptr) return;
    if (document->GetViewsVector().size() > 1) {
        wxView* view = GetCurrentView();
        if (view != nullptr && view->Close(true)) delete view;
        return;
    }
    event.Skip();
}

void PhothecaDocManager::OnHelp(wxCommandEvent& /*event*/) {
    if (PhothecaApp* app = GetApplication()) app->ShowHelp();
}

void PhothecaDocManager::OnPrint(wxCommandEvent& /*event*/) {
    wxPrintData data;
    LoadPrintData(data);
    wxView* view = GetCurrentView();
    if (view == nullptr) return;
    std::unique_ptr<wxPrintout> printout(view->OnCreatePrintout());
    if (!printout) return;
    PhothecaApp* app = GetApplication();
    PhothecaPrinter printer(nullptr);
    if (app != nullptr) app->m_currentPrinter = &printer;
    wxPrintDialogData& dialogData = printer.GetPrintDialogData();
    dialogData.SetPrintData(data);
    auto* phothecaView = dynamic_cast<PhothecaView*>(view);
    const bool selection = phothecaView != nullptr && phothecaView->HasSelection();
    dialogData.EnableSelection(selection);
    if (selection) OfferPrintSelection(printer);
    if (HasPagesToPrint(*printout)) {
        printer.Print(view->GetFrame(), printout.get(), true);
        // Also after Cancel: the settings the printer holds are then the loaded ones.
        SavePrintData(printer.GetPrintDialogData().GetPrintData());
    }
    printout.reset();
    if (app != nullptr) app->m_currentPrinter = nullptr;
}

void PhothecaDocManager::OnPrintSetup(wxCommandEvent& /*event*/) {
    wxView* view = GetCurrentView();
    // GTK makes its dialog transient for the parent's own widget: a child
    // frame is a page of the main frame's notebook, not a window, so the
    // dialog is given the frame's top-level window.
    wxWindow* parent = view != nullptr ? wxGetTopLevelParent(view->GetFrame()) : nullptr;
    if (parent == nullptr && wxTheApp != nullptr) parent = wxTheApp->GetTopWindow();
    wxPageSetupDialogData data;
    LoadPrintData(data.GetPrintData());
    // The toolkit has no printer-only setup form on GTK: its page setup
    // dialog chooses printer, paper and orientation.
    wxPageSetupDialog dialog(parent, &data);
    if (dialog.ShowModal() == wxID_OK) SavePrintData(dialog.GetPageSetupData().GetPrintData());
}

void PhothecaDocManager::OnPreview(wxCommandEvent& /*event*/) {
    if (!m_previewSettings) m_previewSettings = std::make_unique<wxPrintDialogData>();
    wxView* view = GetCurrentView();
    if (view == nullptr) return;
    wxPrintout* printout = view->OnCreatePrintout();
    if (printout == nullptr) return;
    if (!HasPagesToPrint(*printout)) {
        delete printout;
        return;
    }
    LoadPrintData(m_previewSettings->GetPrintData());
    wxPrintout* forPrinting = view->OnCreatePrintout();
    auto* preview = new PhothecaPrintPreview(printout, forPrinting, m_previewSettings.get());
    PhothecaApp* app = GetApplication();
    if (!preview->IsOk()) {
        // No printer to lay the pages out for (as on a machine without a
        // print server): say so instead of showing an empty frame.
        delete preview;
        wxMessageBox(_("Sorry, print preview needs a printer to be installed."),
                     app != nullptr ? app->m_appTitle : wxString(), wxOK | wxICON_EXCLAMATION);
        return;
    }
    auto* frame = new wxPreviewFrame(
        preview, wxTheApp != nullptr ? wxTheApp->GetTopWindow() : nullptr, _("Print Preview"),
        wxPoint(100, 100), wxSize(600, 650), wxDEFAULT_FRAME_STYLE, "frame");
    if (app != nullptr && app->m_appIcon.IsOk()) frame->SetIcon(app->m_appIcon);
    frame->Initialize();
    // The control bar's buttons can need more than the frame's width (the
    // theme's button padding decides); squeezed, the last one is given less
    // than its border and GTK warns. The frame is widened to the bar.
    if (wxWindow* bar = frame->GetControlBar()) {
        const int width = frame->ClientToWindowSize(bar->GetBestSize()).x;
        if (width > frame->GetSize().x) frame->SetSize(width, frame->GetSize().y);
    }
    frame->Centre(wxBOTH);
    frame->Show(true);
    // Without a window manager nothing gives a new frame the keyboard: raised
    // once shown, it takes it, and its own Escape closes it.
    frame->CallAfter([frame] { frame->Raise(); });
}
