// ExportDialog: the choices of one text export (output file, separators, the
// field-definition line, the fields and their order, selection only), as a
// three-page wizard or, with "UseWizards" 0, as one form. It edits the
// caller's ExportSettings only when it ends with OK (OnFinish).
//
// Invariant: m_fieldList and m_fieldIds have the same count and order; the
// file's columns follow the list's order.
//
// Thread: GUI thread.
#ifndef TEXTIO_EXPORT_DIALOG_H
#define TEXTIO_EXPORT_DIALOG_H

#include "foundation/smart_dialog.h"
#include "textio/separator_choices.h"

#include <vector>

class ExportSettings;
class kvRTypeTextCtrl;
class kvWizardPager;
class ptPhotheca;
class wxButton;
class wxCheckBox;
class wxCheckListBox;
class wxPanel;

class ExportDialog : public kvSmartDialog {
public:
    ExportDialog(wxWindow* parent, ExportSettings* settings, ptPhotheca* photheca);
    ~ExportDialog() override;

    void OnFinish(wxCommandEvent& event);
    void OnBrowse(wxCommandEvent& event);
    void OnUpdateUI(wxUpdateUIEvent& event);
    void OnFieldListDoubleClick(wxCommandEvent& event);
    // Whether wizard page `page` lets the user go on: a file name, a
    // delimiter.
    bool CanAdvance(int page) const;

    ExportSettings* m_settings;
    ptPhotheca* m_photheca;
    kvRTypeTextCtrl* m_filenameText = nullptr;
    SeparatorRow m_delimiter;
    SeparatorRow m_quote;
    SeparatorRow m_escape;
    wxCheckBox* m_selOnlyCheck = nullptr;
    wxCheckBox* m_firstLineCheck = nullptr;
    wxCheckListBox* m_fieldList = nullptr;
    std::vector<int> m_fieldIds;
    // The wizard's pages and buttons; null in the single form.
    kvWizardPager* m_pager = nullptr;

private:
    // The last name Browse's chooser gave, which it asked about if it existed.
    wxString m_chooserAsked;

    wxDECLARE_EVENT_TABLE();
};

#endif  // TEXTIO_EXPORT_DIALOG_H
