// The "Locate File" dialog. See locate_file_dialog.h.
#include "app/locate_file_dialog.h"

#include "app/app_utils.h"
#include "app/application.h"
#include "app/image_locator.h"
#include "catalog/image_types.h"
#include "foundation/dialog_focus.h"
#include "foundation/message_box.h"
#include "foundation/small_widgets.h"
#include "foundation/smart_dialog.h"
#include "resources/locate_file.xpm"

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

namespace {
// How many characters of a path the field shows.
constexpr int kPathChars = 60;
}  // namespace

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
    m_pathField = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0,
                                 wxTextValidator(wxFILTER_NONE, &m_path));
    // Wide enough for the path of a picture a few folders down (about 60
    // characters) to be read whole.
    m_pathField->SetMinSize(
        wxSize(m_pathField->GetSizeFromTextSize(m_pathField->GetCharWidth() * kPathChars).x, -1));
    row->Add(m_pathField, 0, wxALL, 5);
    row->Add(new wxButton(this, ID_BROWSE, _("Browse")), 0, wxALL, 5);
    top->Add(row, 0, wxALL, 5);

    auto* buttons = kvSmartDialog::CreateButtonRow(this, kvBUTTONS_HELP_OK_CANCEL);
    top->Add(buttons, 0, wxALL | wxEXPAND, 5);

    SetSizerAndFit(top);
    Centre(wxBOTH);
    // The path shown is selected in its field, which has the keyboard: a path
    // typed replaces it instead of being joined onto it.
    Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent& /*event*/) {
        TransferDataToWindow();
        m_pathField->SelectAll();
    });
    kvStartKeyboardIn(this, m_pathField);

    kvSmartDialog::InstallHelpAccelerator(this);
}

void LocateFileDialog::OnOK(wxCommandEvent& /*event*/) {
    // A path that names no file is refused here, saying why: the catalog
    // would only ask again with the same box, and the user could not tell
    // what was wrong with the path typed.
    const wxString refusal = LocateFileRefusal(m_pathField->GetValue());
    if (!refusal.empty()) {
        // The box gives the keyboard back to the field with its text
        // selected, for typing over.
        m_pathField->SetFocus();
        kvMessageBox(refusal, GetTitle(), wxOK | wxICON_EXCLAMATION, this);
        return;
    }
    if (!Validate() || !TransferDataFromWindow()) return;
    EndModal(wxID_OK);
}

wxString LocateFileRefusal(const wxString& path) {
    if (wxFileName::FileExists(path)) return wxString();
    if (!path.empty() && wxFileName::Exists(path))
        return wxString::Format(_("'%s' is not a file."), path);
    return wxString::Format(_("The file '%s' was not found."), path);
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
