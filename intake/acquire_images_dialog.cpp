// The Acquire Images options dialog. See acquire_images_dialog.h.
#include "intake/acquire_images_dialog.h"

#include "admin/image_prop_dialog.h"
#include "admin/image_properties.h"
#include "catalog/image_info.h"
#include "catalog/image_types.h"
#include "catalog/photheca.h"
#include "foundation/choice_combo.h"
#include "foundation/help_pages.h"
#include "foundation/message_box.h"
#include "foundation/small_widgets.h"
#include "intake/insert_options.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/config.h>
#include <wx/dirdlg.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>
#include <wx/valgen.h>

#include <memory>

namespace {

const char kKeyScanFolder[] = "AcquireImagesDialog/ScanFolder";
const char kKeyScanBase[] = "AcquireImagesDialog/ScanBase";
const char kKeyImageType[] = "AcquireImagesDialog/ImageType";
const char kKeyQuality[] = "AcquireImagesDialog/Quality";
const char kKeyEditImage[] = "AcquireImagesDialog/EditImage";
const char kKeyEditProperties[] = "AcquireImagesDialog/EditProperties";
const char kKeyUseDefaults[] = "AcquireImagesDialog/UseDefaults";
const char kKeyCopyFiles[] = "AcquireImagesDialog/CopyFiles";
const char kKeyRemoveFiles[] = "AcquireImagesDialog/RemoveFiles";
const char kKeyIgnoreMetaData[] = "AcquireImagesDialog/IgnoreMetaData";

wxConfigBase* Config() {
    return wxConfigBase::Get();
}

long ReadLong(const char* key, long fallback) {
    wxConfigBase* config = Config();
    return config != nullptr ? config->ReadLong(key, fallback) : fallback;
}

wxString ReadText(const char* key, const wxString& fallback) {
    wxConfigBase* config = Config();
    return config != nullptr ? config->Read(key, fallback) : fallback;
}

}  // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(AcquireImagesDialog, kvSmartDialog)
    EVT_BUTTON(wxID_OK, AcquireImagesDialog::OnOK)
    EVT_BUTTON(ID_ACQUIRE_BROWSE, AcquireImagesDialog::OnBrowse)
    EVT_BUTTON(ID_ACQUIRE_DEFAULT_PROPERTIES, AcquireImagesDialog::OnDefaultProperties)
    EVT_UPDATE_UI(wxID_ANY, AcquireImagesDialog::OnUpdateUI)
wxEND_EVENT_TABLE();
// clang-format on

AcquireImagesDialog::AcquireImagesDialog(wxWindow* parent, AcquireData* data, ptPhotheca* photheca)
    : kvSmartDialog(parent, wxID_ANY, _("Acquire and Insert Images"), wxDefaultPosition,
                    wxSize(475, 450), wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX, wxString(),
                    "kvSmartDialog"),
      m_data(data),
      m_photheca(photheca) {
    kvPushHelpPage("acquireimagesdialog.html");

    // Image storage.
    auto* storageBox = new wxStaticBox(this, wxID_ANY, _("Image Storage"));
    auto* storage = new wxStaticBoxSizer(storageBox, wxVERTICAL);
    auto* storageGrid = new wxFlexGridSizer(3, 0, 0);
    storageGrid->Add(kvNewFieldLabel(storageBox, _("Folder:")), 0, wxALIGN_RIGHT | wxALL, 5);
    m_scanFolder = new wxTextCtrl(storageBox, ID_ACQUIRE_SCAN_FOLDER, ReadText(kKeyScanFolder, ""),
                                  wxDefaultPosition, wxSize(200, -1));
    m_scanFolder->SetToolTip(_("Folder to hold scanned images"));
    storageGrid->Add(m_scanFolder, 0, wxALL, 5);
    storageGrid->Add(new wxButton(storageBox, ID_ACQUIRE_BROWSE, _("Browse")), 0, wxALL, 5);
    storageGrid->Add(kvNewFieldLabel(storageBox, _("Base name:")), 0, wxALIGN_RIGHT | wxALL, 5);
    m_scanBase = new wxTextCtrl(storageBox, ID_ACQUIRE_SCAN_BASE, ReadText(kKeyScanBase, ""),
                                wxDefaultPosition, wxSize(100, -1));
    m_scanBase->SetToolTip(_("Base file name for images"));
    storageGrid->Add(m_scanBase, 0, wxALL, 5);
    storageGrid->Add(1, 1, 0, wxALL, 5);
    storage->Add(storageGrid, 1, wxEXPAND | wxALL, 5);

    // Image type options.
    auto* typeBox = new wxStaticBox(this, wxID_ANY, _("Image Type Options"));
    auto* type = new wxStaticBoxSizer(typeBox, wxVERTICAL);
    auto* typeGrid = new wxFlexGridSizer(2, 0, 0);
    typeGrid->AddGrowableCol(1);
    typeGrid->Add(kvNewFieldLabel(typeBox, _("Image Type:")), 0, wxALIGN_RIGHT | wxALL, 5);
    m_imageType =
        new wxComboBox(typeBox, ID_ACQUIRE_IMAGE_TYPE, wxString(), wxDefaultPosition,
                       wxSize(200, -1), 0, nullptr, wxCB_DROPDOWN | wxCB_READONLY | wxCB_SORT);
    kvMakeChoiceComboOneStop(m_imageType);
    for (int row = 0; row < IMAGE_FORMAT_ROWS; ++row) {
        const ImageFormat& format = ImageFormatTable[row];
        if (!IsImageFormatWritable(format.code)) continue;
        m_imageType->Append(ImageFormatDescription(format.code),
                            reinterpret_cast<void*>(static_cast<intptr_t>(format.code)));
    }
    m_data->imageType = ImageTypeFromName(ReadText(kKeyImageType, "JPEG"));
    if (m_imageType->GetCount() > 0) m_imageType->SetSelection(0);
    for (unsigned i = 0; i < m_imageType->GetCount(); ++i)
        if (reinterpret_cast<intptr_t>(m_imageType->GetClientData(i)) == m_data->imageType)
            m_imageType->SetSelection(static_cast<int>(i));
    typeGrid->Add(m_imageType, 1, wxEXPAND | wxALL, 5);
    m_data->quality = static_cast<int>(ReadLong(kKeyQuality, 75));
    typeGrid->Add(kvNewFieldLabel(typeBox, _("Quality:")), 0, wxALIGN_RIGHT | wxALL, 5);
    m_quality = new wxSlider(typeBox, ID_ACQUIRE_QUALITY, m_data->quality, 1, 100,
                             wxDefaultPosition, wxSize(200, -1), wxSL_HORIZONTAL | wxSL_LABELS,
                             wxGenericValidator(&m_data->quality));
    typeGrid->Add(m_quality, 1, wxEXPAND | wxALL, 5);
    type->Add(typeGrid, 1, wxEXPAND | wxALL, 5);

    // The check boxes.
    auto* checks = new wxBoxSizer(wxVERTICAL);
    m_editImage = NewConfigCheck(this, wxID_ANY, _("Edit Image on Insert"),
                                 _("Check to enable edit of image for each image when inserting"),
                                 kKeyEditImage, 0);
    m_editProperties =
        NewInsertOptionCheck(this, wxID_ANY, InsertOption::EditProperties, kKeyEditProperties, 0);
    m_useDefaults =
        NewInsertOptionCheck(this, wxID_ANY, InsertOption::UseDefaults, kKeyUseDefaults, 1);
    m_copyFiles = NewInsertOptionCheck(this, ID_ACQUIRE_COPY_FILES, InsertOption::CopyFiles,
                                       kKeyCopyFiles, 0);
    m_removeFiles = NewInsertOptionCheck(this, ID_ACQUIRE_REMOVE_FILES, InsertOption::RemoveFiles,
                                         kKeyRemoveFiles, 0);
    m_ignoreMetaData = NewInsertOptionCheck(this, ID_ACQUIRE_IGNORE_META_DATA,
                                            InsertOption::IgnoreMetaData, kKeyIgnoreMetaData, 0);
    for (wxCheckBox* box : {m_editImage, m_editProperties, m_useDefaults, m_copyFiles,
                            m_removeFiles, m_ignoreMetaData})
        checks->Add(box, 0, wxALL, 5);

    auto* main = new wxBoxSizer(wxVERTICAL);
    main->Add(storage, 0, wxEXPAND | wxALL, 10);
    main->Add(type, 0, wxEXPAND | wxALL, 10);
    main->Add(checks, 0, wxEXPAND | wxALL, 10);
    main->Add(CreateButtonRow(kvBUTTONS_HELP_OK_CANCEL,
                              {{ID_ACQUIRE_DEFAULT_PROPERTIES, _("&Default Properties")}}),
              0, wxEXPAND | wxALL, 10);
    SetSizer(main);
    SetAutoLayout(true);
    Fit();
    Centre(wxBOTH);
    InstallHelpAccelerator();
}

AcquireImagesDialog::~AcquireImagesDialog() {
    if (wxConfigBase* config = Config()) {
        config->Write(kKeyScanFolder, m_scanFolder->GetValue());
        config->Write(kKeyScanBase, m_scanBase->GetValue());
        config->Write(kKeyEditImage, m_editImage->GetValue() ? 1L : 0L);
        config->Write(kKeyEditProperties, m_editProperties->GetValue() ? 1L : 0L);
        config->Write(kKeyCopyFiles, m_copyFiles->GetValue() ? 1L : 0L);
        config->Write(kKeyRemoveFiles, m_removeFiles->GetValue() ? 1L : 0L);
        config->Write(kKeyIgnoreMetaData, m_ignoreMetaData->GetValue() ? 1L : 0L);
        const char* name = ImageTypeName(m_data->imageType);
        config->Write(kKeyImageType, wxString(name != nullptr ? name : "UNKWN"));
        config->Write(kKeyQuality, static_cast<long>(m_quality->GetValue()));
        config->Flush();
    }
    kvPopHelpPage();
}

void AcquireImagesDialog::OnOK(wxCommandEvent& /*event*/) {
    if (!Validate() || !TransferDataFromWindow()) return;
    m_data->scanFolder = m_scanFolder->GetValue();
    m_data->scanBase = m_scanBase->GetValue();
    if (m_data->scanFolder.empty() || !wxDirExists(m_data->scanFolder)) {
        wxLogError(_("Must enter/select a valid folder"));
        return;
    }
    if (m_data->scanBase.empty()) {
        wxLogError(_("Must enter a base file name"));
        return;
    }
    // The base name is joined to the folder: a folder part in it would put
    // the files somewhere else.
    if (m_data->scanBase.find_first_of(wxFileName::GetPathSeparators()) != wxString::npos ||
        m_data->scanBase == "." || m_data->scanBase == "..") {
        wxLogError(_("The base file name must not name a folder"));
        return;
    }
    m_data->editImage = m_editImage->GetValue();
    m_data->editProperties = m_editProperties->GetValue();
    m_data->copyFiles = m_copyFiles->GetValue();
    m_data->removeFiles = m_removeFiles->GetValue();
    m_data->useDefaults = m_useDefaults->GetValue();
    m_data->ignoreMetaData = m_ignoreMetaData->GetValue();
    const int selection = m_imageType->GetSelection();
    m_data->imageType = selection == wxNOT_FOUND
                            ? 34
                            : static_cast<int>(reinterpret_cast<intptr_t>(
                                  m_imageType->GetClientData(static_cast<unsigned>(selection))));
    EndWithOk();
}

void AcquireImagesDialog::OnBrowse(wxCommandEvent& /*event*/) {
    wxDirDialog dialog(this, _("Select folder in which to store images"), m_scanFolder->GetValue(),
                       wxDD_DEFAULT_STYLE);
    if (dialog.ShowModal() == wxID_OK) m_scanFolder->SetValue(dialog.GetPath());
}

void AcquireImagesDialog::OnDefaultProperties(wxCommandEvent& /*event*/) {
    std::unique_ptr<ptImageInfo> defaults(m_photheca != nullptr ? m_photheca->GetDefaultImageInfo()
                                                                : nullptr);
    if (!defaults) {
        wxLogError(_("Unable to get default image properties!"));
        return;
    }
    ImagePropDialog dialog(this, defaults.get(), m_photheca, nullptr, wxSize(128, 128), nullptr,
                           IMAGEPROP_DEFAULTS, nullptr);
    // The catalog reports its own failure; the result is logged, not lost.
    if (kvShowModalOver(dialog, dialog.GetParent()) == wxID_OK &&
        !m_photheca->SetDefaultImageInfo(defaults.get()))
        wxLogError(_("Unable to store the default image properties!"));
}

void AcquireImagesDialog::OnUpdateUI(wxUpdateUIEvent& event) {
    switch (event.GetId()) {
        case ID_ACQUIRE_REMOVE_FILES:
            event.Enable(m_copyFiles != nullptr && m_copyFiles->GetValue());
            break;
        case ID_ACQUIRE_QUALITY: {
            const int selection =
                m_imageType != nullptr ? m_imageType->GetSelection() : wxNOT_FOUND;
            const ImageFormat* format =
                selection == wxNOT_FOUND
                    ? nullptr
                    : FindImageFormat(static_cast<int>(reinterpret_cast<intptr_t>(
                          m_imageType->GetClientData(static_cast<unsigned>(selection)))));
            event.Enable(format != nullptr && format->quality != 0);
            break;
        }
        default:
            event.Skip();
            break;
    }
}
