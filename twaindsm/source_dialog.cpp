// The source's window. See source_dialog.h.
#include "twaindsm/source_dialog.h"

#include "twaindsm/sane_source.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

// Shows the source's mode and resolution choices and turns its buttons into calls on the
// SaneSource, which it borrows and does not own. The choices are filled once, here; OnScan writes
// the selected ones back to the device and starts the scan. The window does not watch for the end
// of a scan: the manager's poll does, and calls ShowScanEnded. Closing is likewise just a flag
// that the poll collects with TakeCloseRequest.
SourceDialog::SourceDialog(wxWindow* parent, SaneSource* source, const wxString& title)
    : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX, "TwainSourceDialog"),
      m_source(source) {
    auto* grid = new wxFlexGridSizer(2, 5, 5);
    grid->AddGrowableCol(1);

    wxArrayString modes;
    for (const std::string& mode : source->Modes()) modes.Add(wxString::FromUTF8(mode.c_str()));
    grid->Add(new wxStaticText(this, wxID_ANY, _("Mode:")), 0, wxALIGN_CENTER_VERTICAL);
    m_mode = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, modes, 0,
                          wxDefaultValidator, "mode");
    // A current mode that is not in the list selects nothing, and OnScan then leaves the device's
    // mode as it is.
    m_mode->SetStringSelection(wxString::FromUTF8(source->Mode().c_str()));
    m_mode->Enable(!modes.empty());
    grid->Add(m_mode, 1, wxEXPAND);

    wxArrayString resolutions;
    const int current = source->Resolution();
    int selection = -1;
    for (int dpi : source->Resolutions()) {
        if (dpi == current) selection = static_cast<int>(resolutions.size());
        resolutions.Add(wxString::Format("%d", dpi));
    }
    // The device may stand at a value the list lacks: at 240 dpi, with 200 and 300 offered from a
    // range, 240 is added at the end and selected. The index is taken before the Add, when the
    // size equals the new entry's position.
    if (selection < 0 && current > 0) {
        selection = static_cast<int>(resolutions.size());
        resolutions.Add(wxString::Format("%d", current));
    }
    grid->Add(new wxStaticText(this, wxID_ANY, _("Resolution (dpi):")), 0, wxALIGN_CENTER_VERTICAL);
    m_resolution = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, resolutions, 0,
                                wxDefaultValidator, "resolution");
    if (selection >= 0) m_resolution->SetSelection(selection);
    m_resolution->Enable(!resolutions.empty());
    grid->Add(m_resolution, 1, wxEXPAND);

    m_status = new wxStaticText(this, wxID_ANY, _("Ready"), wxDefaultPosition, wxSize(260, -1), 0,
                                "status");

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    m_scan = new wxButton(this, wxID_ANY, _("&Scan"), wxDefaultPosition, wxDefaultSize, 0,
                          wxDefaultValidator, "scan");
    m_cancelScan = new wxButton(this, wxID_ANY, _("C&ancel Scan"), wxDefaultPosition, wxDefaultSize,
                                0, wxDefaultValidator, "cancelscan");
    m_cancelScan->Disable();
    // Escape presses Close, as it presses Cancel in other dialogs: the
    // window has no Cancel button of its own for the toolkit to find.
    auto* close = new wxButton(this, wxID_CLOSE, _("&Close"), wxDefaultPosition, wxDefaultSize, 0,
                               wxDefaultValidator, "close");
    // Escape thus acts as a click on Close and sets the same flag as the handler below.
    SetEscapeId(wxID_CLOSE);
    buttons->Add(m_scan, 0, wxALL, 5);
    buttons->Add(m_cancelScan, 0, wxALL, 5);
    buttons->AddStretchSpacer(1);
    buttons->Add(close, 0, wxALL, 5);

    auto* main = new wxBoxSizer(wxVERTICAL);
    main->Add(grid, 0, wxEXPAND | wxALL, 10);
    main->Add(m_status, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);
    main->Add(buttons, 0, wxEXPAND | wxALL, 5);
    SetSizerAndFit(main);
    m_scan->SetDefault();
    CentreOnParent();

    m_scan->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnScan(); });
    m_cancelScan->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnCancelScan(); });
    // The next poll reads the flag, cancels a running scan and reports MSG_CLOSEDSREQ; the window
    // stays until the application disables the source.
    close->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { m_closeRequested = true; });
    // The close box asks to close; the window goes only when the source is
    // disabled.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { m_closeRequested = true; });
}

bool SourceDialog::TakeCloseRequest() {
    const bool requested = m_closeRequested;
    // Cleared on reading, so one click is reported once.
    m_closeRequested = false;
    return requested;
}

void SourceDialog::OnScan() {
    // After a scan the button is enabled again while the source may still be Done, its result
    // waiting for the application. A click then does nothing until TakeResult has run.
    if (m_source->GetState() != SaneSource::Idle) return;
    // Both settings go to the device before StartScan, because the setters refuse once the state
    // is no longer Idle. A refused value does not stop the scan.
    if (m_mode->GetSelection() != wxNOT_FOUND)
        m_source->SetMode(m_mode->GetStringSelection().ToStdString(wxConvUTF8));
    long dpi = 0;
    if (m_resolution->GetSelection() != wxNOT_FOUND &&
        m_resolution->GetStringSelection().ToLong(&dpi))
        m_source->SetResolution(static_cast<int>(dpi));
    m_source->StartScan();
    m_scan->Disable();
    m_mode->Disable();
    m_resolution->Disable();
    m_cancelScan->Enable();
    m_status->SetLabel(_("Scanning..."));
}

void SourceDialog::OnCancelScan() {
    // Returns without waiting for the worker; this label stays until the poll sees Done and calls
    // ShowScanEnded.
    m_source->CancelScan();
    m_status->SetLabel(_("Cancelling..."));
}

// Undoes what OnScan locked. An empty message means success and shows "Ready"; otherwise the text
// tells of the cancel or the SANE error.
void SourceDialog::ShowScanEnded(const wxString& message) {
    m_status->SetLabel(message.empty() ? _("Ready") : message);
    m_scan->Enable();
    // As in the constructor, a choice without entries stays disabled.
    m_mode->Enable(m_mode->GetCount() > 0);
    m_resolution->Enable(m_resolution->GetCount() > 0);
    m_cancelScan->Disable();
}
