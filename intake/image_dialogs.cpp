// The small dialogs of the image commands. See image_dialogs.h.
#include "intake/image_dialogs.h"

#include "catalog/image_types.h"
#include "foundation/choice_combo.h"
#include "foundation/dialog_focus.h"
#include "foundation/help_pages.h"
#include "foundation/message_box.h"
#include "foundation/radio_box_keys.h"
#include "foundation/small_widgets.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/config.h>
#include <wx/dirdlg.h>
#include <wx/filefn.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/textctrl.h>
#include <wx/valgen.h>

#include <cstdint>

namespace {

// Without wxRESIZE_BORDER the dialogs keep the size that Fit gives them.
constexpr long kFixedStyle = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX;
constexpr int ID_FOLDER = 3041;
constexpr int ID_BROWSE = 3039;
constexpr int ID_TYPE = 3045;
constexpr int ID_QUALITY = 3046;

}  // namespace

// The table ends at the row whose description is null. A format is offered only if its row is
// marked writable and IsImageFormatWritable agrees as well. Each item carries its type code, cast
// to a pointer, as client data, so the code never depends on the text or the position of the item.
void FillImageTypeCombo(wxComboBox* combo, int code) {
    for (const ImageFormat* row = ImageFormatTable; row->description != nullptr; ++row) {
        if (row->writable == 0 || !IsImageFormatWritable(row->code)) continue;
        combo->Append(ImageFormatDescription(row->code),
                      reinterpret_cast<void*>(static_cast<std::intptr_t>(row->code)));
    }
    // Needs a pass of its own after the filling: in a sorted combo, such as the one in
    // FileTypeDialog, a later Append can move items already there, so an index noted earlier could
    // point to another format. A `code` that is not on offer leaves the selection as it was.
    for (unsigned int i = 0; i < combo->GetCount(); ++i) {
        if (static_cast<int>(reinterpret_cast<std::intptr_t>(combo->GetClientData(i))) == code) {
            combo->SetSelection(static_cast<int>(i));
            break;
        }
    }
}

// Returns 0 when nothing is selected. Otherwise it reverses the cast made in FillImageTypeCombo,
// so it may be used only on a combo filled there.
int SelectedImageType(const wxComboBox* combo) {
    const int selection = combo->GetSelection();
    if (selection == wxNOT_FOUND) return 0;
    return static_cast<int>(reinterpret_cast<std::intptr_t>(
        combo->GetClientData(static_cast<unsigned int>(selection))));
}

// ---- DeleteImagesDialog ----

// clang-format off
wxBEGIN_EVENT_TABLE(DeleteImagesDialog, kvSmartDialog)
    EVT_BUTTON(wxID_OK, DeleteImagesDialog::OnOK)
wxEND_EVENT_TABLE();
// clang-format on

DeleteImagesDialog::DeleteImagesDialog(wxWindow* parent, int notShown)
    : kvSmartDialog(parent, wxID_ANY, _("Delete Image(s)"), wxDefaultPosition, wxDefaultSize,
                    kFixedStyle) {
    auto* grid = new wxFlexGridSizer(2, 0, 0);
    grid->Add(
        new kvBitmapWindow(this, wxID_ANY, wxArtProvider::GetBitmap(wxART_WARNING, wxART_OTHER)), 0,
        wxALL, 10);
    // The warning is larger and bold; the controls after it take the normal font.
    const wxFont normal = GetFont();
    wxFont large = normal;
    large.SetPointSize(normal.GetPointSize() + 2);
    large.SetWeight(wxFONTWEIGHT_BOLD);
    SetFont(large);
    wxString warning =
        _("Deleting the selected image(s) will permanently\nremove the image data from the "
          "Photheca!\nThere is no undelete!");
    // The extra line appears only when some of the images are out of sight. wxPLURAL picks the
    // wording by the count: 1 takes "is not shown", 3 takes "are not shown".
    if (notShown > 0)
        warning << "\n"
                << wxString::Format(
                       wxPLURAL("%d of the selected image(s) is not shown in this view!",
                                "%d of the selected image(s) are not shown in this view!",
                                notShown),
                       notShown);
    grid->Add(new kvColoredStaticText(this, wxID_ANY, warning, *wxRED), 1, wxALL, 10);
    SetFont(normal);
    // An empty cell under the warning icon. The grid fills row by row in two columns, so without
    // it the check box would land below the icon instead of below the text.
    grid->Add(1, 1);
    m_removeExtImages =
        new wxCheckBox(this, wxID_ANY,
                       _("Remove selected image files from system even if not stored in Photheca"));
    grid->Add(m_removeExtImages, 0, wxEXPAND | wxALL, 10);
    m_removeExtImages->SetValue(
        wxConfigBase::Get()->ReadLong("DeleteImagesDialog/RemoveExtImages", 0) != 0);

    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(grid, 1, wxEXPAND | wxALL, 5);
    top->Add(CreateButtonRow(kvBUTTONS_HELP_OK_CANCEL), 0, wxEXPAND | wxALL, 10);
    SetSizer(top);
    Fit();
    Centre(wxBOTH);
    InstallHelpAccelerator();
    // Pushed last and popped in the destructor, so the page stays current for as long as the
    // dialog object exists, not just while it is on screen.
    kvPushHelpPage("deleteimagesdialog.html");
}

DeleteImagesDialog::~DeleteImagesDialog() {
    kvPopHelpPage();
}

bool DeleteImagesDialog::RemoveFiles() const {
    return m_removeExtImages->GetValue();
}

void DeleteImagesDialog::OnOK(wxCommandEvent& /*event*/) {
    // A handler of its own replaces the default one for OK, so validation and transfer have to be
    // called here; if either fails the dialog stays open.
    if (!Validate() || !TransferDataFromWindow()) return;
    EndWithOk();
}

// ---- MoveImagesDialog ----

// clang-format off
wxBEGIN_EVENT_TABLE(MoveImagesDialog, kvSmartDialog)
    EVT_BUTTON(ID_BROWSE, MoveImagesDialog::OnBrowse)
    EVT_BUTTON(wxID_OK, MoveImagesDialog::OnOK)
wxEND_EVENT_TABLE();
// clang-format on

MoveImagesDialog::MoveImagesDialog(wxWindow* parent)
    : kvSmartDialog(parent, wxID_ANY, _("Move Images to Folder"), wxDefaultPosition,
                    wxSize(300, 200), kFixedStyle) {
    wxConfigBase* config = wxConfigBase::Get();
    const wxString choices[2] = {_("Use file name from image properties"),
                                 _("Generate file name from Image ID")};

    auto* folderRow = new wxFlexGridSizer(3, 0, 0);
    folderRow->Add(kvNewFieldLabel(this, _("Folder:")), 0,
                   wxALL | wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL, 5);
    // Created before the other controls although its row is added near the bottom: the Tab order
    // follows creation, while the sizer alone decides the place on screen.
    m_path = new wxTextCtrl(this, ID_FOLDER, wxString(), wxDefaultPosition, wxSize(200, -1));
    folderRow->Add(m_path, 0, wxALL, 5);
    folderRow->Add(new wxButton(this, ID_BROWSE, _("&Browse")), 0, wxALL, 5);
    m_path->SetValue(config->Read("MoveImagesDialog/Path", wxGetCwd()));

    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new kvColoredStaticText(
                 this, wxID_ANY, _("This will move selected images to the folder specified below."),
                 *wxBLUE),
             1, wxEXPAND | wxALL, 10);
    m_overwrite = new wxCheckBox(this, wxID_ANY, _("Overwrite existing files"));
    m_overwrite->SetValue(config->ReadLong("MoveImagesDialog/Overwrite", 0) != 0);
    top->Add(m_overwrite, 0, wxALL, 5);
    m_namingOption = new wxRadioBox(this, wxID_ANY, _("File Naming Options"), wxDefaultPosition,
                                    wxDefaultSize, 2, choices, 1, wxRA_SPECIFY_COLS);
    kvMakeRadioBoxArrowsChoose(m_namingOption);
    const long naming = config->ReadLong("MoveImagesDialog/NamingOption", 0);
    // A stored value is trusted only if it names one of the two choices. Anything else, say 5,
    // would be an invalid index for SetSelection and leaves the radio box at its initial choice.
    if (naming == 0 || naming == 1) m_namingOption->SetSelection(static_cast<int>(naming));
    top->Add(m_namingOption, 0, wxEXPAND | wxALL, 5);
    top->Add(folderRow, 0, wxEXPAND | wxALL, 5);
    top->Add(CreateButtonRow(kvBUTTONS_HELP_OK_CANCEL), 0, wxEXPAND | wxALL, 5);
    SetSizer(top);
    Fit();
    Centre(wxBOTH);
    // The keyboard starts in the Folder field, the first made.
    kvStartKeyboardIn(this, m_path);
    InstallHelpAccelerator();
    kvPushHelpPage("moveimagesdialog.html");
}

MoveImagesDialog::~MoveImagesDialog() {
    kvPopHelpPage();
}

wxString MoveImagesDialog::GetFolder() const {
    return m_path->GetValue();
}

bool MoveImagesDialog::GetOverwrite() const {
    return m_overwrite->GetValue();
}

// The index of the radio button is itself the naming option that MoveFileName understands: 0 for
// the entry's own file name, 1 for a name made from the image id. The order of the `choices` array
// must therefore not change, and the stored setting depends on it too.
int MoveImagesDialog::GetNamingOption() const {
    return m_namingOption->GetSelection();
}

void MoveImagesDialog::OnBrowse(wxCommandEvent& /*event*/) {
    wxDirDialog chooser(this, _("Select directory in which to place image files"),
                        m_path->GetValue(), wxDD_NEW_DIR_BUTTON);
    // A cancelled chooser leaves the typed text alone.
    if (chooser.ShowModal() == wxID_OK) m_path->SetValue(chooser.GetPath());
}

void MoveImagesDialog::OnOK(wxCommandEvent& /*event*/) {
    if (!Validate() || !TransferDataFromWindow()) return;
    // An empty folder would put the images at the root of the file system.
    if (wxString(m_path->GetValue()).Trim(true).Trim(false).empty()) {
        kvMessageBox(_("Must enter/select valid folder"), GetTitle(), wxOK, this);
        // The keyboard goes to the field the box is about, not the Ok button clicked.
        m_path->SetFocus();
        m_path->SelectAll();
        return;
    }
    // Reached only once the input has been accepted, so cancelling or a refused folder leaves the
    // remembered settings as they were.
    wxConfigBase* config = wxConfigBase::Get();
    config->Write("MoveImagesDialog/NamingOption", static_cast<long>(GetNamingOption()));
    config->Write("MoveImagesDialog/Path", m_path->GetValue());
    config->Write("MoveImagesDialog/Overwrite", GetOverwrite() ? 1L : 0L);
    config->Flush();
    EndWithOk();
}

// ---- FileTypeDialog ----

// clang-format off
wxBEGIN_EVENT_TABLE(FileTypeDialog, kvSmartDialog)
    EVT_BUTTON(wxID_OK, FileTypeDialog::OnOK)
    EVT_UPDATE_UI(wxID_ANY, FileTypeDialog::OnUpdateUI)
wxEND_EVENT_TABLE();
// clang-format on

FileTypeDialog::FileTypeDialog(wxWindow* parent, const wxString& title, int* typeCode, int* quality)
    : kvSmartDialog(parent, wxID_ANY, title, wxDefaultPosition, wxSize(300, 200), kFixedStyle),
      m_typeCode(typeCode) {
    // A quality outside 0 to 100 asks for the stored default: -1 becomes the saved setting, or 75
    // when none is saved, while 80 is kept. The caller's variable is changed right here, before
    // the dialog is shown, and so even if the user then cancels.
    if (*quality > 100 || *quality < 0)
        *quality = static_cast<int>(wxConfigBase::Get()->ReadLong("FileTypeDialog/Quality", 75));

    auto* grid = new wxFlexGridSizer(2, 0, 0);
    grid->Add(kvNewFieldLabel(this, _("Image Type:")), 0,
              wxALL | wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL, 5);
    m_typeCombo = new wxComboBox(this, ID_TYPE, wxString(), wxDefaultPosition, wxDefaultSize, 0,
                                 nullptr, wxCB_READONLY | wxCB_DROPDOWN | wxCB_SORT);
    kvMakeChoiceComboOneStop(m_typeCombo);
    grid->Add(m_typeCombo, 0, wxEXPAND | wxALL, 5);
    grid->Add(kvNewFieldLabel(this, _("Quality:")), 0,
              wxALL | wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL, 5);
    // The validator is tied to the caller's integer: it fills the slider when the dialog opens and
    // writes the position back in TransferDataFromWindow. `quality`, like `typeCode`, must
    // therefore outlive the dialog.
    auto* slider =
        new wxSlider(this, ID_QUALITY, *quality, 1, 100, wxDefaultPosition, wxDefaultSize,
                     wxSL_HORIZONTAL | wxSL_LABELS, wxGenericValidator(quality));
    grid->Add(slider, 0, wxEXPAND | wxALL, 5);
    FillImageTypeCombo(m_typeCombo, *typeCode);

    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(grid, 0, wxEXPAND | wxALL, 5);
    top->Add(CreateButtonRow(kvBUTTONS_HELP_OK_CANCEL), 0, wxEXPAND | wxALL, 5);
    SetSizer(top);
    Fit();
    Centre(wxBOTH);
    InstallHelpAccelerator();
    kvPushHelpPage("filetypedialog.html");
}

FileTypeDialog::~FileTypeDialog() {
    kvPopHelpPage();
}

void FileTypeDialog::OnOK(wxCommandEvent& /*event*/) {
    if (!Validate() || !TransferDataFromWindow()) return;
    // The combo has no validator, so a missing choice is caught here. The caller's type code is
    // written only after this test and keeps its old value when the dialog is cancelled.
    if (m_typeCombo->GetSelection() == wxNOT_FOUND) {
        kvMessageBox(_("Must select valid image file type"), GetTitle(), wxOK, this);
        return;
    }
    *m_typeCode = SelectedImageType(m_typeCombo);
    EndWithOk();
}

void FileTypeDialog::OnUpdateUI(wxUpdateUIEvent& event) {
    // The table routes the update events of all controls to this handler. Those not meant for the
    // slider are skipped, so that other handlers still get them.
    if (event.GetId() != ID_QUALITY) {
        event.Skip();
        return;
    }
    // Evaluated again at each update event, so the slider follows the type chosen in the combo
    // without a handler for the selection. With nothing selected the code is 0; if no format is
    // found for a code, the slider is disabled, just as for a format whose quality entry is 0.
    const ImageFormat* format = FindImageFormat(SelectedImageType(m_typeCombo));
    event.Enable(format != nullptr && format->quality != 0);
}
