// QueryDialog: the modal dialog in which the user states up to ten conditions
// for a new view, a find or a saved query, and gets them back as a SavedQuery.
//
// Row r (0-9) has a LogOp combo (rows 1-9, id 4000 + r: " ", "And", "Or"), a
// Field combo (4050 + r), a Condition combo (4100 + r, each item carrying its
// operator code as client data) and a QueryValuePanel (4150 + r). Row 0 always
// takes part; row r > 0 takes part while it is in use: its LogOp and the LogOps
// of every row above it show "And" or "Or" (IsRowInUse). A row that is not in
// use is shown disabled and builds no condition. The three combos are
// read-only drop-down lists, each one Tab stop without a caret
// (kvMakeChoiceComboOneStop); the arrow keys choose in them.
//
// Return codes of the modal run: wxID_OK (5100) after Ok, the opener's query
// then holding the built conditions and the dialog's description; wxID_CANCEL
// (5101) otherwise, the query untouched. Load Query (3500) and Save Query
// (3501) work on the catalog directly and never touch the opener's query.
//
// Thread: GUI thread only.
#ifndef BROWSER_QUERY_DIALOG_H
#define BROWSER_QUERY_DIALOG_H

#include "browser/query_fields.h"
#include "catalog/definitions.h"
#include "foundation/smart_dialog.h"

#include <memory>
#include <vector>

class QueryValuePanel;
class SavedQuery;
class ptPhotheca;
class wxComboBox;
class wxUpdateUIEvent;

enum {
    ID_QUERY_LOGOP = 4000,
    ID_QUERY_FIELD = 4050,
    ID_QUERY_CONDITION = 4100,
    ID_QUERY_VALUE = 4150,
    ID_QUERY_LOAD = 3500,
    ID_QUERY_SAVE = 3501,
};

constexpr int QUERY_DIALOG_ROWS = 10;

class QueryDialog : public kvSmartDialog {
public:
    // `query` (not owned) is shown and, on Ok, rewritten; it must outlive the
    // dialog. `catalog` (not owned) gives the custom fields and the value lists.
    QueryDialog(wxWindow* parent, SavedQuery* query, ptPhotheca* catalog, const wxString& prompt,
                const wxString& title, bool savedQueryButtons);
    ~QueryDialog() override;

    // Shows a query in the rows: its first ten conditions that name a field of
    // the list, packed from row 0 (a condition on a field the catalog no
    // longer has is left out with a warning); the rows after them are emptied.
    // The dialog's description takes the query's.
    void ShowQuery(const SavedQuery& query);
    // Replaces the conditions of `query` by those of the rows in use and sets
    // its description to the dialog's.
    void BuildQuery(SavedQuery& query);
    // Selects the row's first condition item whose code is `operatorCode`;
    // otherwise the selection stays.
    void SelectCondition(int row, int operatorCode);
    // Refills the row's Condition combo for field `position` (-1: empty) and
    // selects its first item.
    void UpdateConditionChoices(int row, int position);
    // Prepares the row's value panel for field `position`; -1 does nothing.
    void UpdateValuePanel(int row, int position);
    // Row 0 always; row r when the LogOps of rows 1..r all show And or Or.
    bool IsRowInUse(int row) const;

    const wxString& GetDescription() const { return m_description; }
    const std::vector<QueryFieldDescriptor>& GetFields() const { return m_fields; }
    wxComboBox* GetLogOpCombo(int row) const { return row > 0 ? m_logOp[row - 1] : nullptr; }
    wxComboBox* GetFieldCombo(int row) const { return m_field[row]; }
    wxComboBox* GetConditionCombo(int row) const { return m_condition[row]; }
    QueryValuePanel* GetValuePanel(int row) const { return m_value[row]; }
    // The operator code of the row's selected condition; -1 without one.
    int GetSelectedOperator(int row) const;

    void OnOK(wxCommandEvent& event);
    void OnLoadQuery(wxCommandEvent& event);
    void OnSaveQuery(wxCommandEvent& event);
    void OnFieldSelected(wxCommandEvent& event);
    void OnUpdateUI(wxUpdateUIEvent& event);

private:
    // Puts the row on " ", "Keyword" and that field's first condition.
    void EmptyRow(int row);
    // The first row in use whose keyword value holds a blank, or -1.
    int FindKeywordWithBlank() const;

    bool m_savedQueryButtons;
    ptPhotheca* m_catalog;
    SavedQuery* m_query;
    wxComboBox* m_logOp[QUERY_DIALOG_ROWS - 1] = {};
    wxComboBox* m_field[QUERY_DIALOG_ROWS] = {};
    wxComboBox* m_condition[QUERY_DIALOG_ROWS] = {};
    QueryValuePanel* m_value[QUERY_DIALOG_ROWS] = {};
    std::vector<QueryFieldDescriptor> m_fields;
    std::unique_ptr<CustomFieldDefArray> m_customFields;
    wxString m_description;

    wxDECLARE_EVENT_TABLE();
};

#endif  // BROWSER_QUERY_DIALOG_H
