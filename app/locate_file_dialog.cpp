// The "Locate File" dialog. See locate_file_dialog.h.
#include "app/locate_file_dialog.h"

#include "app/app_utils.h"
#include "app/application.h"
#include "app/image_locator.h"
#include "catalog/image_types.h"
#include "foundation/small_widgets.h"
#include "foundation/smart_dialog.h"
#include "resources/locate_file.xpm"

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

// clang-format off
wxBEGIN_EVENT_TABLE(LocateFileDialog, wxDialog)
    EVT_BUTTON(wxID_OK, LocateFileDialog::OnOK)
    EVT_BUTTON(LocateFileDialog::ID_BROWSE, LocateFileDialog::OnBrowse)
    EVT_BUTTON(wxID_HELP, LocateFileDialog::OnHelp)
    EVT_MENU(wxID_HELP, LocateFileDialog::OnHelp)
wxEND_EVENT_TABLE();
// clang-format on

LocateFileDialog::LocateFileDialog(wxWindow* parent, const wxString& path,
                                   const wxString& volumeLabel)
    : wxDialog(parent, wxID_ANY, _("Locate File")), m_path(path) {
    auto* top = new wxBoxSizer(wxVERTICAL);

    auto* intro = new wxFlexGridSizer(2);
    intro->Add(new kvBitmapWindow(this, wxID_ANY, wxBitmap(locate_file_xpm)), 0, wxALL, 10);
    intro->Add(new wxStaticText(this, wxID_ANY, LocateFileMessage(volumeLabel)), 0, wxALL, 10);
    top->Add(intro, 0, wxALL, 5);

    auto* row = new wxFlexGridSizer(3);
    row->Add(new wxStaticText(this, wxID_ANY, _("Image file:"), wxDefaultPosition, wxDefaultSize,
                              wxALIGN_RIGHT),
             0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    m_pathField = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(200, -1), 0,
                                 wxTextValidator(wxFILTER_NONE, &m_path));
    row->Add(m_pathField, 0, wxALL, 5);
    row->Add(new wxButton(this, ID_BROWSE, _("Browse")), 0, wxALL, 5);
    top->Add(row, 0, wxALL, 5);

    auto* buttons = kvSmartDialog::CreateButtonRow(this, kvBUTTONS_HELP_OK_CANCEL);
    top->Add(buttons, 0, wxALL | wxEXPAND, 5);

    SetSizerAndFit(top);
    Centre(wxBOTH);
    m_pathField->SetFocus();

    kvSmartDialog::InstallHelpAccelerator(this);
}

void LocateFileDialog::OnOK(wxCommandEvent& /*event*/) {
    if (!Validate() || !TransferDataFromWindow()) return;
    EndModal(wxID_OK);
}

void LocateFileDialog::OnBrowse(wxCommandEvent& /*event*/) {
    wxFileDialog dialog(this, _("Select file"), wxString(), m_pathField->GetValue(),
                        MakeImageFileFilter(_("All Image Files"), true), wxFD_OPEN);
    if (dialog.ShowModal() != wxID_OK) return;
    const wxString chosen = dialog.GetPath();
    if (!chosen.empty()) m_pathField->SetValue(chosen);
}

void LocateFileDialog::OnHelp(wxCommandEvent& /*event*/) {
    if (PhothecaApp* app = GetApplication()) app->ShowHelp();
}
