/*
 * Fills the query dialog through its controls and wraps that as an answer, to be queued before the
 * command that opens the dialog. When the dialog comes up, the answer fills row 0, saves the query
 * if a name was given and presses Ok. Field, condition and value are set in that order.
 */
#include "journey_query_steps.h"

#include "browser/browser_ids.h"
#include "browser/query_dialog.h"
#include "browser/query_value_panel.h"
#include "catalog/vocabulary.h"

#include <wx/combobox.h>

namespace journeys {

void FillRow(QueryDialog* dialog, int row, const wxString& field, const wxString& value) {
    wxComboBox* combo = dialog->GetFieldCombo(row);
    const int index = combo->FindString(field);
    ASSERT_NE(index, wxNOT_FOUND) << "no query field " << field.utf8_string();
    combo->SetSelection(index);
    // SetSelection sends no event, so the dialog is told of the choice by a hand-made one.
    wxCommandEvent chosen(wxEVT_COMBOBOX, combo->GetId());
    chosen.SetEventObject(combo);
    chosen.SetInt(index);
    combo->HandleWindowEvent(chosen);
    // The condition "equals" picked from the row's condition list.
    wxComboBox* condition = dialog->GetConditionCombo(row);
    dialog->SelectCondition(row, QUERY_OP_EQUAL);
    wxCommandEvent picked(wxEVT_COMBOBOX, condition->GetId());
    picked.SetEventObject(condition);
    picked.SetInt(condition->GetSelection());
    condition->HandleWindowEvent(picked);
    ASSERT_EQ(dialog->GetSelectedOperator(row), QUERY_OP_EQUAL);
    dialog->GetValuePanel(row)->SetValue(value);
}

DialogScript::Answer AskQuery(DialogScript& dialogs, const wxString& field, const wxString& value,
                              const wxString& saveAs) {
    return Later([&dialogs, field, value, saveAs](wxDialog* d) {
        auto* dialog = dynamic_cast<QueryDialog*>(d);
        ASSERT_NE(dialog, nullptr) << "the query dialog expected";
        FillRow(dialog, 0, field, value);
        if (!saveAs.empty()) {
            // Queued before the press, since the name is asked for while Save Query is handled.
            dialogs.AddNext(EnterText(saveAs));
            Press(dialog, ID_QUERY_SAVE);
        }
        Press(dialog, wxID_OK);
    });
}

}  // namespace journeys
