// ImportDialog: the choices of one text import (input file, separators, lines
// to skip, the column-to-field mapping, insert options), as a four-page wizard
// or, with the configuration value "UseWizards" 0, as one form. It edits the
// caller's ImportSettings only when it ends with OK (OnFinish).
//
// Invariants:
//  (1) The grid has one row per column of the file's first data line; row i
//      maps column i. Each row remembers the target it was given or chosen
//      (by position in the target list), so two targets of one name never
//      swap; the cell shows the target's own name.
//  (2) A stored mapping is matched to the targets by field id first, then by
//      name; a header line by name only.
//  (3) The preview reads at most the skipped lines + 2 lines, each capped,
//      and only from a regular file.
//
// Thread: GUI thread.
#ifndef TEXTIO_IMPORT_DIALOG_H
#define TEXTIO_IMPORT_DIALOG_H

#include "foundation/smart_dialog.h"
#include "textio/field_map.h"
#include "textio/separator_choices.h"

#include <vector>

class ImportSettings;
class kvRTypeTextCtrl;
class kvWizardPager;
class ptPhotheca;
class wxButton;
class wxCheckBox;
class wxGrid;
class wxGridEvent;
class wxPanel;

class ImportDialog : public kvSmartDialog {
public:
    ImportDialog(wxWindow* parent, ImportSettings* settings, ptPhotheca* photheca);
    ~ImportDialog() override;

    void BuildTargetFieldList();
    wxGrid* CreateFieldGrid(wxWindow* parent);
    // The first target whose name (trailing blanks removed) equals `text`
    // (trailing blanks removed, case counts); -1 when none.
    int FindTargetField(const wxString& text) const;
    // The target of a stored item: the same field id, else the same name; -1.
    int FindStoredTarget(const FieldMap& item) const;
    void ReadPreviewLines();
    void ParsePreview();

    void OnFinish(wxCommandEvent& event);
    void OnBrowse(wxCommandEvent& event);
    void OnSeparatorSelected(wxCommandEvent& event);
    void OnFileNameChanged(wxCommandEvent& event);
    void OnFirstDataLineChanged(wxCommandEvent& event);
    void OnSeparatorTextChanged(wxCommandEvent& event);
    void OnFirstLineToggled(wxCommandEvent& event);
    void OnUpdateUI(wxUpdateUIEvent& event);
    void OnDefaultProperties(wxCommandEvent& event);
    // Whether wizard page `page` lets the user go on: a file name, a
    // delimiter, at least one column.
    bool CanAdvance(int page) const;
    // Whether Next may leave wizard page `page`: the characters typed under
    // "Other" are ASCII, the mapping takes the image file from a column; else
    // the reason is shown over the dialog.
    bool MayLeavePage(int page);
    // The grid's mapping, one item per column (unknown targets as the first).
    FieldMapArray MappedFields();
    void OnGridCellChanged(wxGridEvent& event);

    bool m_ready = false;
    ImportSettings* m_settings;
    ptPhotheca* m_photheca;
    kvRTypeTextCtrl* m_filenameText = nullptr;
    SeparatorRow m_delimiter;
    SeparatorRow m_quote;
    SeparatorRow m_escape;
    kvRTypeTextCtrl* m_firstDataLineText = nullptr;
    wxGrid* m_fieldGrid = nullptr;
    wxString m_headerLine;
    wxString m_sampleLine;
    wxCheckBox* m_firstLineCheck = nullptr;
    wxCheckBox* m_useDefaultsCheck = nullptr;
    wxCheckBox* m_copyFilesCheck = nullptr;
    wxCheckBox* m_removeFilesCheck = nullptr;
    wxCheckBox* m_ignoreMetaDataCheck = nullptr;
    wxCheckBox* m_skipDupsCheck = nullptr;
    FieldMapArray m_targetFields;
    // The target (position in m_targetFields) of each grid row (invariant 1).
    std::vector<int> m_rowTargets;
    // The wizard's pages and buttons; null in the single form.
    kvWizardPager* m_pager = nullptr;

private:
    long FirstDataLineNumber() const;
    wxDECLARE_EVENT_TABLE();
};

#endif  // TEXTIO_IMPORT_DIALOG_H
