// MetaDataActionDialog: asks what to do with a meta-data name that no map and
// no custom field of the catalog covers.
//
// Five actions (their index is the meta-data action state, meta_data_apply.h):
// add a field for this name, add fields for every unknown name, map it to a
// custom field chosen below, ignore it, ignore every unknown name. OK writes
// the choice into the caller's state; "map" and "ignore" also append a map to
// the program's map list and save the list at once. Closing the dialog any
// other way (close box, Escape) changes nothing.
//
// Thread: GUI thread only.
#ifndef INTAKE_META_DATA_ACTION_DIALOG_H
#define INTAKE_META_DATA_ACTION_DIALOG_H

#include "foundation/smart_dialog.h"

class MetaDataMapList;
class ptPhotheca;
class wxComboBox;
class wxRadioBox;

enum { ID_METADATA_FIELD_CHOICE = 3126 };

class MetaDataActionDialog : public kvSmartDialog {
public:
    // `action` and `maps` are borrowed and outlive the dialog; the catalog is
    // read once for its custom fields.
    MetaDataActionDialog(wxWindow* parent, const wxString& name, int* action, ptPhotheca* catalog,
                         MetaDataMapList* maps);
    ~MetaDataActionDialog() override;

    wxRadioBox* GetActionBox() const { return m_actionBox; }
    wxComboBox* GetFieldChoice() const { return m_fieldChoice; }

private:
    void OnOK(wxCommandEvent& event);
    void OnUpdateUI(wxUpdateUIEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void OnClose(wxCloseEvent& event);

    wxRadioBox* m_actionBox = nullptr;
    int* m_action;
    wxComboBox* m_fieldChoice = nullptr;
    MetaDataMapList* m_maps;
    wxString m_metaDataName;

    wxDECLARE_EVENT_TABLE();
};

// Runs the dialog modally over `parent` for `name`; the state and the list
// tell the outcome.
void AskMetaDataAction(wxWindow* parent, const wxString& name, int* action, ptPhotheca* catalog,
                       MetaDataMapList* maps);

#endif  // INTAKE_META_DATA_ACTION_DIALOG_H
