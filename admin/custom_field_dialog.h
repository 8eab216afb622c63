// CustomFieldDialog: defines one custom field: its description, its type and
// the options of the type, from which it composes the field's rtype
// (ComposeCustomFieldRType, photheca_properties.h); for a String List field
// also its list of choices.
//
// The dialog changes the definition handed in (description, type, rtype; not
// the attribute id or the display order) and the caller's pending choice list
// only when confirmed. It writes nothing to the catalog: the Photheca
// properties dialog stores the choices with the field when its own "Ok"
// applies the field, under the field's new id for a new field.
//
// Thread: GUI thread only.
#ifndef ADMIN_CUSTOM_FIELD_DIALOG_H
#define ADMIN_CUSTOM_FIELD_DIALOG_H

#include "foundation/smart_dialog.h"

#include <wx/arrstr.h>

class CustomFieldDef;
class wxCheckBox;
class wxComboBox;
class wxListBox;
class wxPanel;
class wxTextCtrl;

enum {
    ID_FIELD_TYPE = 3026,
    ID_FIELD_STRINGS = 3028,
    ID_FIELD_STRING_ADD = 3029,
    ID_FIELD_STRING_REMOVE = 3030,
    ID_FIELD_STRING_EDIT = 3031,
};

class CustomFieldDialog : public kvSmartDialog {
public:
    // `choices` (may be null for a field that is no String List) is the
    // field's current choice list; the dialog shows it and, on "Ok" of a
    // String List field, replaces it with the list shown.
    CustomFieldDialog(wxWindow* parent, CustomFieldDef* def, wxArrayString* choices);
    ~CustomFieldDialog() override;

    // The options' controls, for tests and callers that fill them.
    wxTextCtrl* GetNumberMaxLength() const { return m_numberMaxLengthText; }
    wxTextCtrl* GetDecimals() const { return m_decimalsText; }
    wxTextCtrl* GetMinValue() const { return m_minText; }
    wxTextCtrl* GetMaxValue() const { return m_maxText; }
    wxTextCtrl* GetStringMaxLength() const { return m_stringMaxLengthText; }
    wxCheckBox* GetStringUpper() const { return m_stringUpperCheck; }

private:
    void ShowTypePanel();
    void OnOK(wxCommandEvent& event);
    void OnTypeSelected(wxCommandEvent& event);
    void OnAddString(wxCommandEvent& event);
    void OnRemoveString(wxCommandEvent& event);
    void OnEditString(wxCommandEvent& event);
    void OnUpdateUI(wxUpdateUIEvent& event);

    CustomFieldDef* m_def;
    wxArrayString* m_choices;
    wxString m_description;
    wxTextCtrl* m_stringMaxLengthText = nullptr;
    wxCheckBox* m_stringUpperCheck = nullptr;
    wxTextCtrl* m_listMaxLengthText = nullptr;
    wxCheckBox* m_listUpperCheck = nullptr;
    wxTextCtrl* m_numberMaxLengthText = nullptr;
    wxTextCtrl* m_decimalsText = nullptr;
    wxTextCtrl* m_minText = nullptr;
    wxTextCtrl* m_maxText = nullptr;
    wxComboBox* m_type = nullptr;
    wxListBox* m_strings = nullptr;
    wxPanel* m_stringPanel = nullptr;
    wxPanel* m_listPanel = nullptr;
    wxPanel* m_numberPanel = nullptr;

    wxDECLARE_EVENT_TABLE();
};

#endif  // ADMIN_CUSTOM_FIELD_DIALOG_H
