// The extract dialog. See extract_dialog.h.
#include "intake/extract_dialog.h"

#include "catalog/image_types.h"
#include "foundation/choice_combo.h"
#include "foundation/help_pages.h"
#include "foundation/image.h"
#include "foundation/message_box.h"
#include "foundation/rtype_ctrl.h"
#include "foundation/small_widgets.h"
#include "foundation/wizard_pager.h"
#include "intake/extract_data.h"
#include "intake/file_naming.h"
#include "intake/image_dialogs.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/config.h>
#include <wx/dirdlg.h>
#include <wx/filename.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>
#include <wx/valgen.h>
#include <wx/valtext.h>

namespace {

// Lets the user edit the extract options, as wizard pages or as groups in one window, from the
// same four sets of controls made by BuildPage. Check boxes, the name, the folder and the quality
// are tied to the caller's record by validators; the numbers pass through text members, and the
// two combos are filled and read by hand. The constructor therefore builds the pages first and
// fills the combos afterwards. Both forms finish in OnOK, which checks the input and completes the
// record, while OnUpdateUI keeps fields grey until the option they belong to is ticked.
constexpr int ID_FILENAME = 3040;
constexpr int ID_FOLDER = 3041;
constexpr int ID_START = 3042;
constexpr int ID_BROWSE = 3039;
constexpr int ID_WIDTH = 3016;
constexpr int ID_HEIGHT = 3017;
constexpr int ID_ASPECT = 3044;
constexpr int ID_TYPE = 3045;
constexpr int ID_QUALITY = 3046;
constexpr int ID_FILTER = 3047;
constexpr int ID_NEXT = 3140;
constexpr int ID_BACK = 3141;

// Indexed by page number, so the order must follow the cases of BuildPage. The array holds the
// untranslated text; wxGetTranslation looks it up when the page is built, once a locale can be in
// effect.
const char* const kHeadings[4] = {
    "Indicate how extracted image files should be named.\nCheck 'Rename' to rename the files or "
    "uncheck to use filename\nfrom the image properites.",
    "Select folder in which to place image files.\n",
    "Choose whether or not to resize the image(s).\n",
    "Choose whether or not to convert the images to a different file type.\n",
};

}  // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(ExtractDialog, kvSmartDialog)
    EVT_BUTTON(wxID_OK, ExtractDialog::OnOK)
    EVT_BUTTON(ID_BROWSE, ExtractDialog::OnBrowse)
    EVT_UPDATE_UI(wxID_ANY, ExtractDialog::OnUpdateUI)
wxEND_EVENT_TABLE();
// clang-format on

ExtractDialog::ExtractDialog(wxWindow* parent, ptPhotheca* catalog, const wxArrayLong& ids,
                             ExtractData* data, bool multiple)
    : kvSmartDialog(parent, wxID_ANY, _("Extract Image(s)"), wxDefaultPosition, wxSize(500, 300)),
      m_catalog(catalog),
      m_ids(ids),
      m_data(data),
      m_multiple(multiple) {
    // In the wizard the controls are children of the page panels, not of the dialog. Without this
    // style Validate and the data transfers would visit direct children only and pass the fields
    // by.
    SetExtraStyle(GetExtraStyle() | wxWS_EX_VALIDATE_RECURSIVELY);
    m_widthText = wxString::Format("%d", data->Width);
    m_heightText = wxString::Format("%d", data->Height);
    // Padding is the least number of digits: StartNum 7 with Padding 3 shows as "007". The
    // validators made in BuildPage receive the addresses of these strings, so they are filled
    // beforehand.
    m_startText = wxString::Format("%0*d", data->Padding, data->StartNum);

    const bool wizard = wxConfigBase::Get()->ReadLong("UseWizards", 1) != 0;
    auto* top = new wxBoxSizer(wxVERTICAL);
    if (wizard) {
        kvPushHelpPage("extractwizard.html");
        SetTitle(_("Extract Image(s) Wizard"));
        m_pager = new kvWizardPager(this, ID_BACK, ID_NEXT);
        for (int page = 0; page < 4; ++page) {
            m_pages[page] = m_pager->AddPage();
            auto* column = new wxBoxSizer(wxVERTICAL);
            column->Add(kvWizardHeading(m_pages[page], wxGetTranslation(kHeadings[page]), *wxBLUE),
                        0, wxALL, 5);
            BuildPage(page, m_pages[page], column);
            m_pages[page]->SetSizer(column);
        }
        m_next = m_pager->GetNextButton();
        m_next->SetDefault();
        m_pager->SetCanAdvance([this](int page) { return CanAdvance(page); });
        // Finish goes straight to OnOK with a made-up event, so the wizard ends through the same
        // checks as the Ok button of the single form.
        m_pager->SetFinish([this]() {
            wxCommandEvent finish(wxEVT_BUTTON, wxID_OK);
            OnOK(finish);
        });
        top->Add(m_pager, 1, wxEXPAND);
    } else {
        kvPushHelpPage("extractdialog.html");
        const char* const groups[4] = {"Filename Options", "Output Folder",
                                       "Image Resizing Options", "Image Type Options"};
        for (int page = 0; page < 4; ++page) {
            auto* box = new wxStaticBoxSizer(wxVERTICAL, this, wxGetTranslation(groups[page]));
            BuildPage(page, box->GetStaticBox(), box);
            top->Add(box, 0, wxEXPAND | wxALL, 5);
        }
        top->Add(CreateButtonRow(kvBUTTONS_HELP_OK_CANCEL), 0, wxEXPAND | wxALL, 5);
    }

    // Entry 0 is "None" and filter i sits at position i + 1, so the record's Filter of -1 selects
    // entry 0 and a Filter of 2 selects entry 3.
    m_filterCombo->Append(_("None"));
    for (int i = 0; i < imImage::GetFilterCount(); ++i)
        m_filterCombo->Append(imImage::GetFilterName(i));
    const int filter = data->Filter + 1;
    // A stored filter outside the list selects nothing here, and OnOK then records -1.
    if (filter >= 0 && filter < static_cast<int>(m_filterCombo->GetCount()))
        m_filterCombo->SetSelection(filter);
    FillImageTypeCombo(m_typeCombo, data->ImageType);
    if (m_typeCombo->GetSelection() == wxNOT_FOUND && m_typeCombo->GetCount() > 0)
        m_typeCombo->SetSelection(0);

    if (m_pager != nullptr) m_pager->Start();
    SetSizer(top);
    // Fit needs the sizer in place; it replaces the size given to the base class by what the
    // controls need, and centring has to follow because it depends on the final size.
    Fit();
    Centre(wxBOTH);
    InstallHelpAccelerator();
}

ExtractDialog::~ExtractDialog() {
    // Pairs with the single kvPushHelpPage that the constructor makes in either branch.
    kvPopHelpPage();
}

// The validators keep pointers into m_data and the text members, so the caller's record must
// outlive the dialog. They write there when OnOK transfers the data, not while the user types.
void ExtractDialog::BuildPage(int page, wxWindow* parent, wxSizer* sizer) {
    // True when the parent is a wizard page; the single form passes a wxStaticBox. It decides only
    // on the folder label, which the title of the group box makes needless.
    const bool wizard = parent != this && dynamic_cast<wxStaticBox*>(parent) == nullptr;
    switch (page) {
        case 0: {
            m_rename = new wxCheckBox(parent, wxID_ANY, _("Rename"), wxDefaultPosition,
                                      wxDefaultSize, 0, wxGenericValidator(&m_data->Rename));
            sizer->Add(m_rename, 0, wxALL, 5);
            auto* grid = new wxFlexGridSizer(2, 0, 0);
            grid->AddGrowableCol(1);
            grid->Add(kvNewFieldLabel(parent, m_multiple ? _("Base filename:") : _("Filename:")), 0,
                      wxALL | wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL, 5);
            m_fileName =
                new wxTextCtrl(parent, ID_FILENAME, wxString(), wxDefaultPosition, wxDefaultSize, 0,
                               wxTextValidator(wxFILTER_NONE, &m_data->Filename));
            grid->Add(m_fileName, 1, wxEXPAND | wxALL, 5);
            if (m_multiple) {
                grid->Add(kvNewFieldLabel(parent, _("Starting Image Number:")), 0,
                          wxALL | wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL, 5);
                m_startNumber = new kvRTypeTextCtrl(parent, ID_START, "5I,0 99999", wxString(),
                                                    wxDefaultPosition, wxDefaultSize, 0,
                                                    kvRTypeValidator("5I,0 99999", &m_startText));
                grid->Add(m_startNumber, 0, wxALL, 5);
            }
            sizer->Add(grid, 0, wxEXPAND | wxALL, 5);
            break;
        }
        case 1: {
            auto* row = new wxBoxSizer(wxHORIZONTAL);
            if (wizard)
                row->Add(kvNewFieldLabel(parent, _("Folder:")), 0, wxALL | wxALIGN_CENTER_VERTICAL,
                         5);
            m_folder =
                new wxTextCtrl(parent, ID_FOLDER, wxString(), wxDefaultPosition, wxSize(200, -1), 0,
                               wxTextValidator(wxFILTER_NONE, &m_data->Path));
            row->Add(m_folder, 1, wxEXPAND | wxALL, 5);
            row->Add(new wxButton(parent, ID_BROWSE, _("&Browse")), 0, wxALL, 5);
            sizer->Add(row, 0, wxEXPAND | wxALL, 5);
            break;
        }
        case 2: {
            m_resize = new wxCheckBox(parent, wxID_ANY, _("Resize"), wxDefaultPosition,
                                      wxDefaultSize, 0, wxGenericValidator(&m_data->Resize));
            sizer->Add(m_resize, 0, wxALL, 5);
            auto* filterRow = new wxBoxSizer(wxHORIZONTAL);
            filterRow->Add(kvNewFieldLabel(parent, _("Filter:")), 0,
                           wxALL | wxALIGN_CENTER_VERTICAL, 5);
            m_filterCombo =
                new wxComboBox(parent, ID_FILTER, wxString(), wxDefaultPosition, wxDefaultSize, 0,
                               nullptr, wxCB_READONLY | wxCB_DROPDOWN);
            kvMakeChoiceComboOneStop(m_filterCombo);
            filterRow->Add(m_filterCombo, 0, wxALL, 5);
            sizer->Add(filterRow, 0, wxALL, 0);
            auto* sizeRow = new wxBoxSizer(wxHORIZONTAL);
            sizeRow->Add(kvNewFieldLabel(parent, _("Width:")), 0, wxALL | wxALIGN_CENTER_VERTICAL,
                         5);
            m_width =
                new kvRTypeTextCtrl(parent, ID_WIDTH, "5I,1 99999", wxString(), wxDefaultPosition,
                                    wxDefaultSize, 0, kvRTypeValidator("5I,1 99999", &m_widthText));
            sizeRow->Add(m_width, 0, wxALL, 5);
            sizeRow->Add(kvNewFieldLabel(parent, _("Height:")), 0, wxALL | wxALIGN_CENTER_VERTICAL,
                         5);
            m_height = new kvRTypeTextCtrl(parent, ID_HEIGHT, "5I,1 99999", wxString(),
                                           wxDefaultPosition, wxDefaultSize, 0,
                                           kvRTypeValidator("5I,1 99999", &m_heightText));
            sizeRow->Add(m_height, 0, wxALL, 5);
            sizer->Add(sizeRow, 0, wxALL, 0);
            m_aspect =
                new wxCheckBox(parent, ID_ASPECT, _("Maintain Aspect Ratio"), wxDefaultPosition,
                               wxDefaultSize, 0, wxGenericValidator(&m_data->MaintainAspectRatio));
            sizer->Add(m_aspect, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
            break;
        }
        default: {
            m_convert = new wxCheckBox(parent, wxID_ANY, _("Convert"), wxDefaultPosition,
                                       wxDefaultSize, 0, wxGenericValidator(&m_data->Convert));
            sizer->Add(m_convert, 0, wxALL, 5);
            auto* grid = new wxFlexGridSizer(2, 0, 0);
            grid->AddGrowableCol(1);
            grid->Add(kvNewFieldLabel(parent, _("Image Type:")), 0,
                      wxALL | wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL, 5);
            // wxCB_SORT orders the entries by text, so a position says nothing about the type
            // code; the code is obtained through SelectedImageType.
            m_typeCombo =
                new wxComboBox(parent, ID_TYPE, wxString(), wxDefaultPosition, wxDefaultSize, 0,
                               nullptr, wxCB_READONLY | wxCB_DROPDOWN | wxCB_SORT);
            kvMakeChoiceComboOneStop(m_typeCombo);
            grid->Add(m_typeCombo, 1, wxEXPAND | wxALL, 5);
            grid->Add(kvNewFieldLabel(parent, _("Quality:")), 0,
                      wxALL | wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL, 5);
            grid->Add(new wxSlider(parent, ID_QUALITY, m_data->Quality, 1, 100, wxDefaultPosition,
                                   wxDefaultSize, wxSL_HORIZONTAL | wxSL_LABELS,
                                   wxGenericValidator(&m_data->Quality)),
                      1, wxEXPAND | wxALL, 5);
            sizer->Add(grid, 0, wxEXPAND | wxALL, 5);
            break;
        }
    }
}

// Looks at the controls, not at the record, because this class transfers the fields only in OnOK.
// The resizing page falls under the default; its numbers are checked by their validators in OnOK.
bool ExtractDialog::CanAdvance(int page) const {
    const bool rename = m_rename != nullptr && m_rename->GetValue();
    const bool convert = m_convert != nullptr && m_convert->GetValue();
    switch (page) {
        case 0:
            return !rename || !m_fileName->GetValue().empty();
        case 1:
            return !m_folder->GetValue().empty();
        case 3:
            return !convert || m_typeCombo->GetSelection() != wxNOT_FOUND;
        default:
            return true;
    }
}

void ExtractDialog::OnBrowse(wxCommandEvent& /*event*/) {
    wxDirDialog chooser(this, _("Select directory in which to extract image files"),
                        m_folder->GetValue(), wxDD_NEW_DIR_BUTTON);
    if (chooser.ShowModal() == wxID_OK) m_folder->SetValue(chooser.GetPath());
}

// Each early return leaves the dialog open. Once the transfer has run, the record already has the
// edited values even if a later check fails, so the caller may rely on it only after the dialog
// ended with wxID_OK.
void ExtractDialog::OnOK(wxCommandEvent& /*event*/) {
    // A field that fails its check keeps the dialog open (its validator has
    // reported it); the record then still holds what was loaded.
    if (!Validate() || !TransferDataFromWindow()) return;
    // These tests repeat those of CanAdvance, which only the wizard's pager calls; the single form
    // has no earlier check for a blank name or folder.
    if (m_data->Rename && m_data->Filename.empty()) {
        kvMessageBox(_("Must enter valid filename"), GetTitle(), wxOK, this);
        return;
    }
    if (m_data->Path.empty()) {
        kvMessageBox(_("Must enter/select valid folder"), GetTitle(), wxOK, this);
        return;
    }
    // Tests the folder as the run will use it: ExtractFolder turns "/home/pics/" into
    // "/home/pics".
    if (!wxFileName::DirExists(ExtractFolder(m_data->Path))) {
        kvMessageBox(wxString::Format(_("The folder '%s' does not exist."), m_data->Path),
                     GetTitle(), wxOK | wxICON_ERROR, this);
        return;
    }
    long number = 0;
    // Trim(true) strips the right end and Trim(false) the left. Text that is not a number makes
    // ToLong fail, and the width loaded earlier stays.
    if (m_widthText.Trim(true).Trim(false).ToLong(&number))
        m_data->Width = static_cast<int>(number);
    if (m_heightText.Trim(true).Trim(false).ToLong(&number))
        m_data->Height = static_cast<int>(number);
    if (m_startNumber != nullptr) {
        wxString start = m_startNumber->GetValue();
        start.Trim(true).Trim(false);
        if (start.ToLong(&number)) m_data->StartNum = static_cast<int>(number);
        // The length of the typed text becomes the padding, so leading zeros count: "007" gives
        // StartNum 7 and Padding 3, and numbering runs 007, 008. With one image there is no field,
        // and both values stay as loaded.
        m_data->Padding = static_cast<int>(start.length());
    }
    if (m_data->Convert && m_typeCombo->GetSelection() == wxNOT_FOUND) {
        kvMessageBox(_("Must select valid image file type"), GetTitle(), wxOK, this);
        return;
    }
    if (m_typeCombo->GetSelection() != wxNOT_FOUND)
        m_data->ImageType = SelectedImageType(m_typeCombo);
    // Undoes the shift of the constructor: position 0 gives -1, position 3 gives filter 2.
    m_data->Filter =
        m_filterCombo->GetSelection() == wxNOT_FOUND ? -1 : m_filterCombo->GetSelection() - 1;
    EndWithOk();
}

void ExtractDialog::OnUpdateUI(wxUpdateUIEvent& event) {
    const bool rename = m_rename != nullptr && m_rename->GetValue();
    const bool resize = m_resize != nullptr && m_resize->GetValue();
    const bool convert = m_convert != nullptr && m_convert->GetValue();
    switch (event.GetId()) {
        case ID_FILENAME:
        case ID_START:
            // The start number depends on Rename as well, because ExtractFileName uses the counter
            // only when renaming.
            event.Enable(rename);
            break;
        case ID_WIDTH:
        case ID_HEIGHT:
        case ID_FILTER:
        case ID_ASPECT:
            event.Enable(resize);
            break;
        case ID_TYPE:
            event.Enable(convert);
            break;
        case ID_QUALITY: {
            // Quality needs more than Convert: the selected format must be known and have a
            // nonzero quality entry, so choosing another type can switch the slider on or off.
            const ImageFormat* format = FindImageFormat(SelectedImageType(m_typeCombo));
            event.Enable(convert && format != nullptr && format->quality != 0);
            break;
        }
        default:
            // The event table catches update events of every id, so those not handled here are
            // skipped to let other handlers see them.
            event.Skip();
            break;
    }
}
