// ExtractDialog: edits the options of the extract images command.
//
// While "UseWizards" (default 1) is not 0 it is a wizard of four pages
// (naming, folder, resizing, type) with Back and Next/Finish; otherwise one
// dialog with the four groups and an Ok button. Both forms have the same
// controls bound to the same fields of the caller's ExtractData.
//
// It ends with wxID_OK only when every field passed its check and the
// record holds the confirmed options: a file name while renaming, a folder,
// and a type while converting. A field that fails its check keeps the
// dialog open.
//
// Thread: GUI thread.
#ifndef INTAKE_EXTRACT_DIALOG_H
#define INTAKE_EXTRACT_DIALOG_H

#include "foundation/smart_dialog.h"
#include "foundation/wizard_pager.h"

#include <wx/dynarray.h>

class ptPhotheca;
class wxButton;
class wxCheckBox;
class wxComboBox;
class wxPanel;
class wxTextCtrl;
class wxUpdateUIEvent;
struct ExtractData;

class ExtractDialog : public kvSmartDialog {
public:
    // `multiple`: more than one image is extracted (a base name and a start
    // number are asked for).
    ExtractDialog(wxWindow* parent, ptPhotheca* catalog, const wxArrayLong& ids, ExtractData* data,
                  bool multiple);
    ~ExtractDialog() override;

    bool IsWizard() const { return m_pager != nullptr; }
    int GetCurrentPage() const { return m_pager != nullptr ? m_pager->GetCurrentPage() : 0; }
    // The wizard's pages and buttons; null in the single form.
    kvWizardPager* GetPager() const { return m_pager; }

    wxCheckBox* m_rename = nullptr;
    wxCheckBox* m_resize = nullptr;
    wxCheckBox* m_aspect = nullptr;
    wxCheckBox* m_convert = nullptr;
    wxComboBox* m_typeCombo = nullptr;
    wxComboBox* m_filterCombo = nullptr;
    wxTextCtrl* m_folder = nullptr;
    wxTextCtrl* m_fileName = nullptr;
    wxTextCtrl* m_startNumber = nullptr;  // only with several images
    wxTextCtrl* m_width = nullptr;
    wxTextCtrl* m_height = nullptr;
    wxButton* m_next = nullptr;

    void OnOK(wxCommandEvent& event);

private:
    // Builds the controls of one page (0-3) on `parent` into `sizer`.
    void BuildPage(int page, wxWindow* parent, wxSizer* sizer);
    // Whether wizard page `page` lets the user go on: a name while renaming,
    // a folder, a type while converting.
    bool CanAdvance(int page) const;
    void OnBrowse(wxCommandEvent& event);
    void OnUpdateUI(wxUpdateUIEvent& event);

    ptPhotheca* m_catalog;
    wxArrayLong m_ids;
    ExtractData* m_data;
    bool m_multiple;
    wxString m_widthText;
    wxString m_heightText;
    wxString m_startText;
    wxPanel* m_pages[4] = {nullptr, nullptr, nullptr, nullptr};
    kvWizardPager* m_pager = nullptr;

    wxDECLARE_EVENT_TABLE();
};

#endif  // INTAKE_EXTRACT_DIALOG_H
