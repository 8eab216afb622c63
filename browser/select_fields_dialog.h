// SelectFieldsDialog: which catalog fields are displayed, in which order, and
// the two display options ("Center fields", "Display field names"). The
// caller's SelectFieldsData is read when the dialog is built and written only
// by Ok.
//
// The list shows the displayed fields first, checked, in their order; then the
// other general fields; then the other custom fields, unchecked. A field index
// without a name (a deleted custom field) is left out, so Ok drops it.
//
// Thread: GUI thread only.
#ifndef BROWSER_SELECT_FIELDS_DIALOG_H
#define BROWSER_SELECT_FIELDS_DIALOG_H

#include "foundation/smart_dialog.h"

#include <wx/dynarray.h>

class ptPhotheca;
class wxCheckBox;
class wxCheckListBox;

enum {
    ID_SELECT_FIELDS_UP = 3315,
    ID_SELECT_FIELDS_DOWN = 3316,
};

struct SelectFieldsData {
    wxArrayInt fields;  // 0-13 general fields, 1000 + attribute id custom fields
    bool centerFields = true;
    bool displayFieldNames = true;
};

class SelectFieldsDialog : public kvSmartDialog {
public:
    // `data` and `catalog` (not owned) outlive the dialog; `disableOptions`
    // shows both option boxes disabled.
    SelectFieldsDialog(wxWindow* parent, SelectFieldsData* data, ptPhotheca* catalog,
                       bool disableOptions);
    ~SelectFieldsDialog() override;

    void OnOK(wxCommandEvent& event);
    void OnMoveUp(wxCommandEvent& event);
    void OnMoveDown(wxCommandEvent& event);
    void OnUpdateUI(wxUpdateUIEvent& event);

    wxCheckListBox* GetFieldList() const { return m_list; }
    wxCheckBox* GetCenterBox() const { return m_center; }
    wxCheckBox* GetNamesBox() const { return m_names; }

private:
    void FillList();
    void Move(int by);

    SelectFieldsData* m_data;
    ptPhotheca* m_catalog;
    wxCheckListBox* m_list = nullptr;
    wxCheckBox* m_center = nullptr;
    wxCheckBox* m_names = nullptr;

    wxDECLARE_EVENT_TABLE();
};

#endif  // BROWSER_SELECT_FIELDS_DIALOG_H
