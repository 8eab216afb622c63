// MetaDataMapDialog: edits one meta-data map (meta_data_maps.h): the
// attribute it applies to, whether the attribute is ignored, and the custom
// field that receives the value. Opened by the preferences dialog's Meta Data
// Mapping page for a new map (Add) or the selected one (Edit).
//
// With a catalog, the custom-field combo box offers that catalog's custom
// fields in its order; any name can be typed either way.
//
// Thread: GUI thread; modal, built on the caller's stack.
//
// Invariants:
//  (1) The record is written only by OK, and only when validation passed
//      and the description is not empty; the dialog then ends with wxID_OK.
//      A refusal keeps the dialog open and the record unchanged; Cancel never
//      writes.
//  (2) The help page "metadatamapdialog.html" is on the help-page stack
//      exactly while the dialog exists.
#ifndef APP_META_DATA_MAP_DIALOG_H
#define APP_META_DATA_MAP_DIALOG_H

#include "foundation/smart_dialog.h"

class MetaDataMap;
class kvRTypeTextCtrl;
class ptPhotheca;
class wxCheckBox;
class wxComboBox;

class MetaDataMapDialog : public kvSmartDialog {
public:
    // `map` (borrowed) is the record to edit; `photheca` (may be null) offers
    // its custom fields.
    MetaDataMapDialog(wxWindow* parent, MetaDataMap* map, ptPhotheca* photheca);
    ~MetaDataMapDialog() override;

    wxCheckBox* GetIgnoreCheck() const { return m_ignoreCheck; }
    kvRTypeTextCtrl* GetDescriptionText() const { return m_descriptionText; }
    wxComboBox* GetCustomFieldCombo() const { return m_customFieldCombo; }

private:
    void OnOK(wxCommandEvent& event);
    void OnUpdateUI(wxUpdateUIEvent& event);

    MetaDataMap* m_map;
    wxCheckBox* m_ignoreCheck = nullptr;
    kvRTypeTextCtrl* m_descriptionText = nullptr;
    wxComboBox* m_customFieldCombo = nullptr;

    wxDECLARE_EVENT_TABLE();
};

#endif  // APP_META_DATA_MAP_DIALOG_H
