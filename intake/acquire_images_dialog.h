// AcquireImagesDialog: the options of the Acquire Images command: where and
// under which names acquired images are saved, their format and quality, and
// how the saved files enter the Photheca; also edits the Photheca's default
// image properties.
//
// Caller contract: construct with the frame, its AcquireData and its
// Photheca; ShowModal; on wxID_OK use the record; destroy. Construction
// reloads the record's imageType and quality from the configuration;
// destruction (after OK or Cancel) stores the controls' settings under
// "AcquireImagesDialog/" (UseDefaults is read, never written) and pops the
// help page pushed at construction.
//
// GUI thread only.
#ifndef INTAKE_ACQUIRE_IMAGES_DIALOG_H
#define INTAKE_ACQUIRE_IMAGES_DIALOG_H

#include "foundation/smart_dialog.h"
#include "intake/acquire_data.h"

class ptPhotheca;
class wxCheckBox;
class wxComboBox;
class wxSlider;
class wxTextCtrl;
class wxUpdateUIEvent;

enum {
    ID_ACQUIRE_BROWSE = 4000,
    ID_ACQUIRE_SCAN_FOLDER = 4001,
    ID_ACQUIRE_SCAN_BASE = 4002,
    ID_ACQUIRE_COPY_FILES = 4005,
    ID_ACQUIRE_REMOVE_FILES = 4006,
    ID_ACQUIRE_IGNORE_META_DATA = 4008,
    ID_ACQUIRE_IMAGE_TYPE = 4009,
    ID_ACQUIRE_QUALITY = 4010,
    ID_ACQUIRE_DEFAULT_PROPERTIES = 4011,
};

class AcquireImagesDialog : public kvSmartDialog {
public:
    AcquireImagesDialog(wxWindow* parent, AcquireData* data, ptPhotheca* photheca);
    ~AcquireImagesDialog() override;

    void OnOK(wxCommandEvent& event);
    void OnBrowse(wxCommandEvent& event);
    void OnDefaultProperties(wxCommandEvent& event);
    void OnUpdateUI(wxUpdateUIEvent& event);

    AcquireData* m_data;
    ptPhotheca* m_photheca;
    wxTextCtrl* m_scanFolder = nullptr;
    wxTextCtrl* m_scanBase = nullptr;
    wxComboBox* m_imageType = nullptr;
    wxSlider* m_quality = nullptr;
    wxCheckBox* m_editImage = nullptr;
    wxCheckBox* m_editProperties = nullptr;
    wxCheckBox* m_useDefaults = nullptr;
    wxCheckBox* m_copyFiles = nullptr;
    wxCheckBox* m_removeFiles = nullptr;
    wxCheckBox* m_ignoreMetaData = nullptr;

private:
    wxDECLARE_EVENT_TABLE();
};

#endif  // INTAKE_ACQUIRE_IMAGES_DIALOG_H
