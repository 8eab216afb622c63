// PhothecaPropDialog: edits what belongs to one Photheca as a whole on five
// pages: General (thumbnail storage size, image storage folder), Custom
// Fields (with "attrs.csv"), Categories (with "catdefs.csv"), Saved Queries
// and Users (with the login requirement).
//
// The pages change only the pending copies (PhothecaPending,
// photheca_properties.h). "Ok" applies them through the catalog in one
// transaction (ApplyPhothecaPending); when a part fails the dialog says what
// was not applied and stays open with everything the user typed, so the user
// can correct it or cancel. Cancel drops the pending copies.
//
// Every handler checks its own enabling rule again (keyboard accelerators
// reach handlers of disabled buttons).
//
// Thread: GUI thread only.
#ifndef ADMIN_PHOTHECA_PROP_DIALOG_H
#define ADMIN_PHOTHECA_PROP_DIALOG_H

#include "admin/photheca_properties.h"
#include "admin/thumb_size_link.h"
#include "foundation/smart_dialog.h"

#include <functional>

class kvRecurNotebook;
class ptPhotheca;
class wxCheckBox;
class wxGrid;
class wxGridEvent;
class wxListBox;
class wxScrollEvent;
class wxSlider;
class wxTextCtrl;

class PhothecaPropDialog : public kvSmartDialog {
public:
    // Edits the conditions of a saved query; true when accepted.
    using QueryEditor =
        std::function<bool(wxWindow* parent, SavedQuery& query, ptPhotheca* photheca,
                           const wxString& prompt, const wxString& title)>;

    // Loads the pending copies from `photheca`, which must outlive the dialog.
    // `queryEditor` edits saved queries; empty: the registered one, if any.
    PhothecaPropDialog(wxWindow* parent, ptPhotheca* photheca, QueryEditor queryEditor = nullptr);
    ~PhothecaPropDialog() override;

    PhothecaPending& GetPending() { return m_pending; }
    // Whether an Ok stored anything, also one that failed in part and was
    // followed by Cancel: the windows showing the catalog need a refresh.
    bool StoredAny() const { return m_storedAny; }
    kvRecurNotebook* GetNotebook() const { return m_notebook; }
    // Refills the user grid from the pending users, keeping the cursor row.
    void RefreshUserList();
    // Shows the pending values; the size lock does not act meanwhile.
    bool TransferDataToWindow() override;

private:
    wxWindow* CreateGeneralPage(wxWindow* parent);
    wxWindow* CreateCustomFieldsPage(wxWindow* parent);
    wxWindow* CreateCategoriesPage(wxWindow* parent);
    wxWindow* CreateSavedQueriesPage(wxWindow* parent);
    wxWindow* CreateUsersPage(wxWindow* parent);

    bool Allowed(int id) const;
    // Whether `folder`, a new image storage folder, keeps another Photheca's
    // pictures (ptPhotheca::ForeignStoredFile); if so the user is told so in a
    // box over the dialog.
    bool RefusesImageFolder(const wxString& folder);
    int UserRow() const;
    // Asks for a category name until it is empty (false) or no other entry
    // than `except` has it without regard to case.
    bool AskCategory(const wxString& message, wxString* answer, int except);

    void OnOK(wxCommandEvent& event);
    void OnScroll(wxScrollEvent& event);
    void OnText(wxCommandEvent& event);
    void OnSelectPage(wxCommandEvent& event);
    void OnUpdateUI(wxUpdateUIEvent& event);
    void OnBrowseImagePath(wxCommandEvent& event);
    void OnAddCustomField(wxCommandEvent& event);
    void OnRemoveCustomField(wxCommandEvent& event);
    void OnEditCustomField(wxCommandEvent& event);
    void OnMoveCustomFieldUp(wxCommandEvent& event);
    void OnMoveCustomFieldDown(wxCommandEvent& event);
    void OnImportCustomFields(wxCommandEvent& event);
    void OnExportCustomFields(wxCommandEvent& event);
    void OnAddCategory(wxCommandEvent& event);
    void OnRemoveCategory(wxCommandEvent& event);
    void OnEditCategory(wxCommandEvent& event);
    void OnImportCategories(wxCommandEvent& event);
    void OnExportCategories(wxCommandEvent& event);
    void OnAddQuery(wxCommandEvent& event);
    void OnRemoveQuery(wxCommandEvent& event);
    void OnEditQuery(wxCommandEvent& event);
    void OnAddUser(wxCommandEvent& event);
    void OnEditUser(wxCommandEvent& event);
    void OnEditUserCell(wxGridEvent& event);
    void OnRemoveUser(wxCommandEvent& event);
    void OnChangeUserPassword(wxCommandEvent& event);

    // Runs the custom field dialog on `def` until its name is unique (except
    // at `except`); true when accepted.
    bool RunFieldDialog(CustomFieldDef* def, wxArrayString* choices, int except);

    ptPhotheca* m_photheca;
    QueryEditor m_queryEditor;
    PhothecaPending m_pending;
    kvRecurNotebook* m_notebook = nullptr;
    bool m_admin;
    bool m_write;
    bool m_storedAny = false;
    wxString m_thumbWidth;
    wxString m_thumbHeight;
    ThumbSizeLink m_thumbLink;
    wxTextCtrl* m_imagePathText = nullptr;
    wxCheckBox* m_externalStorage = nullptr;
    wxListBox* m_customFieldList = nullptr;
    wxListBox* m_categoryList = nullptr;
    wxListBox* m_queryList = nullptr;
    wxGrid* m_userGrid = nullptr;
    wxCheckBox* m_loginRequired = nullptr;

    wxDECLARE_EVENT_TABLE();
};

// The Photheca properties of `photheca`, shown modally over `parent`. True
// when anything was applied, also by an Ok that failed in part before Cancel
// (the caller then re-runs its views' queries, hint code 2). Registered as the shell's editor of a
// newly created Photheca.
bool EditPhothecaProperties(wxWindow* parent, ptPhotheca* photheca);

#endif  // ADMIN_PHOTHECA_PROP_DIALOG_H
