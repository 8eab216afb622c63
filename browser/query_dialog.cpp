// Query dialog. See query_dialog.h.
#include "browser/query_dialog.h"

#include "browser/dialog_support.h"
#include "browser/query_value_panel.h"
#include "catalog/photheca.h"
#include "catalog/query_conditions.h"
#include "catalog/vocabulary.h"
#include "foundation/choice_combo.h"
#include "foundation/choice_dialog.h"
#include "foundation/help_pages.h"
#include "foundation/message_box.h"
#include "foundation/small_widgets.h"

#include <wx/accel.h>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textdlg.h>

namespace {

// Translated once, by the first dialog of the process.
const wxString* LogOpTexts() {
    // The index of each text is its meaning to the rest of the dialog: 0 (blank) leaves the row
    // out, 1 is And and 2 is Or. ShowQuery and BuildQuery convert between these positions and the
    // stored conjunction, so a change of order here needs a change in both.
    static const wxString texts[3] = {" ", _("And"), _("Or")};
    return texts;
}

// Reads the operator code that UpdateConditionChoices stored as the entry's client data. `item`
// must be a valid index; GetSelectedOperator and SelectCondition make sure of that before they
// call.
wxUIntPtr ItemCode(wxComboBox* combo, int item) {
    return reinterpret_cast<wxUIntPtr>(combo->GetClientData(static_cast<unsigned int>(item)));
}

}  // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(QueryDialog, kvSmartDialog)
    EVT_BUTTON(wxID_OK, QueryDialog::OnOK)
    EVT_BUTTON(ID_QUERY_LOAD, QueryDialog::OnLoadQuery)
    EVT_BUTTON(ID_QUERY_SAVE, QueryDialog::OnSaveQuery)
    EVT_COMBOBOX(wxID_ANY, QueryDialog::OnFieldSelected)
    EVT_UPDATE_UI(wxID_ANY, QueryDialog::OnUpdateUI)
wxEND_EVENT_TABLE();
// clang-format on

QueryDialog::QueryDialog(wxWindow* parent, SavedQuery* query, ptPhotheca* catalog,
                         const wxString& prompt, const wxString& title, bool savedQueryButtons)
    : kvSmartDialog(parent, wxID_ANY, title, wxDefaultPosition, wxSize(500, 300),
                    wxDEFAULT_DIALOG_STYLE, wxString(), "kvSmartDialog"),
      m_savedQueryButtons(savedQueryButtons),
      m_catalog(catalog),
      m_query(query) {
    const wxString* logOpTexts = LogOpTexts();
    m_customFields.reset(m_catalog->GetCustomFields());
    // A null result from the catalog becomes an empty array, so that the field list can be built
    // without a null check.
    if (!m_customFields) m_customFields = std::make_unique<CustomFieldDefArray>();
    m_fields = MakeQueryFieldList(*m_customFields);
    wxArrayString fieldTexts;
    for (const QueryFieldDescriptor& field : m_fields) fieldTexts.Add(field.text);

    // The grid has four columns and fills from left to right, so each row must add exactly four
    // items.
    auto* grid = new wxFlexGridSizer(4, 0, 0);
    const int cellFlags = wxLEFT | wxRIGHT | wxTOP;
    const wxColour blue(0, 0, 255);
    for (const wxString& label : {_("LogOp:"), _("Field:"), _("Condition:"), _("Value:")}) {
        grid->Add(new kvColoredStaticText(this, wxID_ANY, label, blue), 0, cellFlags, 5);
    }
    const wxArrayString logOps(3, logOpTexts);
    wxArrayString allConditions;
    for (const char* name : QueryOperatorNames) allConditions.Add(name);
    for (int r = 0; r < QUERY_DIALOG_ROWS; ++r) {
        if (r == 0) {
            // The first row has no connector, so a spacer takes its cell and keeps the other three
            // controls under their headings.
            grid->Add(1, 1, 0, cellFlags, 5);
        } else {
            // The array index is one less than the row, since row 0 has no connector, but the
            // window id uses the row itself. The connector of row 2 is m_logOp[1] with the id
            // ID_QUERY_LOGOP + 2, and OnUpdateUI depends on this.
            m_logOp[r - 1] = new wxComboBox(this, ID_QUERY_LOGOP + r, " ", wxDefaultPosition,
                                            wxDefaultSize, logOps, wxCB_DROPDOWN | wxCB_READONLY);
            kvMakeChoiceComboOneStop(m_logOp[r - 1]);
            grid->Add(m_logOp[r - 1], 0, cellFlags, 5);
        }
        m_field[r] = new wxComboBox(this, ID_QUERY_FIELD + r, wxString(), wxDefaultPosition,
                                    wxDefaultSize, fieldTexts, wxCB_DROPDOWN | wxCB_READONLY);
        // Measured with every condition, so that the conditions of whichever
        // field is chosen later show whole.
        m_condition[r] =
            new wxComboBox(this, ID_QUERY_CONDITION + r, wxString(), wxDefaultPosition,
                           wxDefaultSize, allConditions, wxCB_DROPDOWN | wxCB_READONLY);
        m_condition[r]->SetMinSize(m_condition[r]->GetBestSize());
        kvMakeChoiceComboOneStop(m_field[r]);
        kvMakeChoiceComboOneStop(m_condition[r]);
        m_value[r] = new QueryValuePanel(this, ID_QUERY_VALUE + r, m_catalog);
        // Rows after the first start disabled because their connectors are blank; from then on
        // OnUpdateUI decides their state.
        if (r > 0) {
            m_field[r]->Disable();
            m_condition[r]->Disable();
            m_value[r]->Enable(false);
        }
        grid->Add(m_field[r], 0, cellFlags, 5);
        grid->Add(m_condition[r], 0, cellFlags, 5);
        grid->Add(m_value[r], 0, cellFlags, 5);
        // SetSelection sends no event, so OnFieldSelected does not run, and the value panel and
        // the conditions must be set up by hand. The same holds wherever the code changes a field.
        m_field[r]->SetSelection(0);
        UpdateValuePanel(r, 0);
        UpdateConditionChoices(r, 0);
    }
    for (wxComboBox* logOp : m_logOp) logOp->SetSelection(0);

    // This has to wait until the controls of all rows exist, since it fills or empties every row
    // of the dialog.
    ShowQuery(*m_query);

    std::vector<kvExtraButton> extra;
    if (m_savedQueryButtons)
        extra = {{ID_QUERY_LOAD, _("&Load Query")}, {ID_QUERY_SAVE, _("&Save Query")}};
    wxSizer* buttons = CreateButtonRow(kvBUTTONS_HELP_OK_CANCEL, extra);

    auto* main = new wxBoxSizer(wxVERTICAL);
    main->Add(new wxStaticText(this, wxID_ANY, prompt), 0, wxALL, 5);
    main->Add(grid, 0, wxEXPAND | wxALL, 5);
    main->Add(buttons, 0, wxEXPAND | wxALL, 5);
    SetAutoLayout(true);
    SetSizer(main);
    // Fit replaces the size given to the base class with the one the contents need, and
    // SetSizeHints makes that the smallest size allowed.
    main->Fit(this);
    main->SetSizeHints(this);
    Centre(wxBOTH);

    InstallHelpAccelerator();
    // The destructor pops this page again, so the two calls must stay paired.
    kvPushHelpPage("querydialog.html");
}

QueryDialog::~QueryDialog() {
    kvPopHelpPage();
}

// A row counts only when its own connector and all those above it are set. With And in row 1 and a
// blank in row 2, rows 0 and 1 are in use, while row 2 and any later row are not, whatever their
// connectors show. Row 0 is in use without a connector; a negative row or one past the end is not.
bool QueryDialog::IsRowInUse(int row) const {
    if (row <= 0) return row == 0;
    for (int r = 1; r <= row && r < QUERY_DIALOG_ROWS; ++r)
        if (m_logOp[r - 1]->GetSelection() <= 0) return false;
    return row < QUERY_DIALOG_ROWS;
}

// Returns the operator code, not the list position: the list holds only the operators of the row's
// field, so the same position can mean different operators in different rows. -1 means that
// nothing is selected.
int QueryDialog::GetSelectedOperator(int row) const {
    const int selection = m_condition[row]->GetSelection();
    if (selection == wxNOT_FOUND) return -1;
    return static_cast<int>(ItemCode(m_condition[row], selection));
}

// Puts a row back to its starting state: blank connector, first field, and the conditions and
// value type of that field. Row 0 has no connector to clear and so stays in use.
void QueryDialog::EmptyRow(int row) {
    if (row > 0) m_logOp[row - 1]->SetSelection(0);
    m_field[row]->SetSelection(0);
    UpdateValuePanel(row, 0);
    UpdateConditionChoices(row, 0);
}

void QueryDialog::ShowQuery(const SavedQuery& query) {
    m_description = query.GetDescription();
    if (query.GetCount() == 0) return;
    int row = 0;
    int dropped = 0;
    // `row` advances only for conditions that can be shown, so a dropped one leaves no gap that
    // would put the rows after it out of use. If the second of three conditions is dropped, the
    // third goes to row 1.
    for (size_t i = 0; i < query.GetCount() && row < QUERY_DIALOG_ROWS; ++i) {
        const QueryCondition& condition = query[i];
        const int position =
            FindQueryField(m_fields, condition.GetFieldKind(), condition.GetFieldId());
        // A condition on a field that is gone cannot be shown; keeping the row's
        // old field would make Ok build a different condition in its place.
        if (position < 0) {
            ++dropped;
            continue;
        }
        // A stored conjunction of 1 selects Or (position 2), any other value And (position 1).
        // BuildQuery subtracts one to get back to 1 or 0. The condition that lands in row 0 has no
        // connector to show.
        if (row > 0) m_logOp[row - 1]->SetSelection(condition.GetConjunction() == 1 ? 2 : 1);
        m_field[row]->SetSelection(position);
        UpdateValuePanel(row, position);
        UpdateConditionChoices(row, position);
        // The operator can be selected only after UpdateConditionChoices, which empties the list,
        // refills it and selects its first entry.
        SelectCondition(row, condition.GetOperator());
        m_value[row]->SetValue(condition.GetValue());
        ++row;
    }
    // Clears what an earlier query left in the remaining rows; their blank connectors keep them
    // out of the next BuildQuery.
    for (int r = row; r < QUERY_DIALOG_ROWS; ++r) EmptyRow(r);
    if (dropped > 0) {
        wxLogWarning(wxPLURAL("%d condition of the query names a field this Photheca no longer "
                              "has and was left out.",
                              "%d conditions of the query name fields this Photheca no longer "
                              "has and were left out.",
                              dropped),
                     dropped);
    }
}

void QueryDialog::BuildQuery(SavedQuery& query) {
    query.Clear();
    query.SetDescription(m_description);
    for (int r = 0; r < QUERY_DIALOG_ROWS; ++r) {
        if (!IsRowInUse(r)) continue;
        // The connector position less one is the stored value: And gives 0, Or gives 1. IsRowInUse
        // has already ruled out the blank, so the result cannot be negative here.
        const int conjunction = r == 0 ? 0 : m_logOp[r - 1]->GetSelection() - 1;
        const int position = m_field[r]->GetSelection();
        if (position < 0 || position >= static_cast<int>(m_fields.size())) continue;
        const QueryFieldDescriptor& field = m_fields[static_cast<size_t>(position)];
        wxString value = m_value[r]->GetValue();
        if (field.kind == QUERY_KIND_KEYWORD) value.MakeLower();
        // General fields are stored under their general field id, the other kinds under the
        // descriptor's own id. ShowQuery looks a field up by this id together with its kind.
        const long fieldId = field.kind == QUERY_KIND_GENERAL ? field.generalFieldId : field.id;
        const int customType =
            field.kind == QUERY_KIND_CUSTOM ? m_catalog->GetCustomFieldType(field.id) : 0;
        query.Add(new QueryCondition(conjunction, field.kind, GetSelectedOperator(r), fieldId,
                                     value, customType));
    }
}

void QueryDialog::SelectCondition(int row, int operatorCode) {
    wxComboBox* combo = m_condition[row];
    for (unsigned int i = 0; i < combo->GetCount(); ++i) {
        if (static_cast<int>(ItemCode(combo, static_cast<int>(i))) == operatorCode) {
            combo->SetSelection(static_cast<int>(i));
            return;
        }
    }
}

// Refills the row's conditions with the operators that suit the field at `position`. With a
// position outside the field list the combo stays empty, and GetSelectedOperator then gives -1.
void QueryDialog::UpdateConditionChoices(int row, int position) {
    wxComboBox* combo = m_condition[row];
    combo->Clear();
    if (position < 0 || position >= static_cast<int>(m_fields.size())) return;
    const QueryRowSpec spec = QueryRowSpecOf(m_fields[static_cast<size_t>(position)], m_catalog);
    for (int op : QueryOperatorsOf(spec.operatorSet)) {
        // The operator code travels as the entry's client data pointer, used as a plain number; it
        // points to nothing and must not be freed.
        combo->Append(wxString(QueryOperatorNames[op]),
                      reinterpret_cast<void*>(static_cast<wxUIntPtr>(op)));
    }
    combo->SetSelection(0);
}

// Passes on only the settings that the field's spec carries; a negative valueType leaves the
// panel's type alone. The type comes last, so the field id and rtype are already in place when it
// changes.
void QueryDialog::UpdateValuePanel(int row, int position) {
    if (position < 0 || position >= static_cast<int>(m_fields.size())) return;
    const QueryRowSpec spec = QueryRowSpecOf(m_fields[static_cast<size_t>(position)], m_catalog);
    QueryValuePanel* panel = m_value[row];
    if (spec.hasFieldId) panel->SetCustomFieldId(spec.fieldId);
    if (spec.hasRType) panel->SetRType(spec.rtype);
    if (spec.valueType >= 0) panel->SetValueType(spec.valueType);
}

void QueryDialog::OnFieldSelected(wxCommandEvent& event) {
    const int id = event.GetId();
    // The event table sends every combo selection here, those of the connectors and conditions
    // included. Only the field combos are handled; the rest are skipped so that other handlers can
    // still get them.
    if (id < ID_QUERY_FIELD || id >= ID_QUERY_FIELD + QUERY_DIALOG_ROWS) {
        event.Skip();
        return;
    }
    const int row = id - ID_QUERY_FIELD;
    UpdateConditionChoices(row, event.GetSelection());
    UpdateValuePanel(row, event.GetSelection());
}

void QueryDialog::OnUpdateUI(wxUpdateUIEvent& event) {
    const int id = event.GetId();
    // A connector can be used once the row above it is in use: ID_QUERY_LOGOP + 3 asks about row
    // 2. The connector of row 1 is left out because row 0 is in use at all times.
    if (id > ID_QUERY_LOGOP + 1 && id < ID_QUERY_LOGOP + QUERY_DIALOG_ROWS) {
        event.Enable(IsRowInUse(id - ID_QUERY_LOGOP - 1));
    } else if (id > ID_QUERY_FIELD && id < ID_QUERY_FIELD + QUERY_DIALOG_ROWS) {
        event.Enable(IsRowInUse(id - ID_QUERY_FIELD));
    } else if (id > ID_QUERY_CONDITION && id < ID_QUERY_CONDITION + QUERY_DIALOG_ROWS) {
        // Row 0 is left out for fields and conditions, as it never needs disabling. The value test
        // below does include it, because there the operator matters too.
        event.Enable(IsRowInUse(id - ID_QUERY_CONDITION));
    } else if (id >= ID_QUERY_VALUE && id < ID_QUERY_VALUE + QUERY_DIALOG_ROWS) {
        const int row = id - ID_QUERY_VALUE;
        const int op = GetSelectedOperator(row);
        event.Enable(IsRowInUse(row) && op != QUERY_OP_IS_EMPTY && op != QUERY_OP_IS_NOT_EMPTY);
    } else if (id == ID_QUERY_SAVE) {
        // The catalog stores queries for an administrator only.
        event.Enable(m_catalog->CurrentUserHasPermission(PERM_ADMIN));
    } else {
        event.Skip();
    }
}

// Gives the first row in use whose keyword value contains a blank, or -1. Blanks at the end do not
// count: "red " passes, while "red car" and " red" are found.
int QueryDialog::FindKeywordWithBlank() const {
    for (int r = 0; r < QUERY_DIALOG_ROWS; ++r) {
        if (!IsRowInUse(r)) continue;
        const int position = m_field[r]->GetSelection();
        if (position < 0 || position >= static_cast<int>(m_fields.size())) continue;
        if (m_fields[static_cast<size_t>(position)].kind != QUERY_KIND_KEYWORD) continue;
        wxString value = m_value[r]->GetValue();
        value.Trim(true);
        if (value.Find(' ') != wxNOT_FOUND) return r;
    }
    return -1;
}

void QueryDialog::OnOK(wxCommandEvent&) {
    if (!Validate() || !TransferDataFromWindow()) return;
    // The value panels stay out of the framework's validation (hidden rows
    // must not block Ok); the rows in use that need a value are checked here.
    for (int r = 0; r < QUERY_DIALOG_ROWS; ++r) {
        if (!IsRowInUse(r)) continue;
        const int op = GetSelectedOperator(r);
        // These two operators take no value, and OnUpdateUI disables the panel for them, so there
        // is nothing to check.
        if (op == QUERY_OP_IS_EMPTY || op == QUERY_OP_IS_NOT_EMPTY) continue;
        if (!m_value[r]->CheckValue()) return;
    }
    if (FindKeywordWithBlank() >= 0) {
        kvMessageBox(_("Keywords cannot contain spaces, use separate conditions for multiple "
                       "keywords"),
                     BrowserMessageCaption(), wxOK | wxICON_EXCLAMATION, this);
        return;
    }
    // The caller's query is rewritten only here, after all checks have passed, so a refused Ok
    // leaves it as it was.
    BuildQuery(*m_query);
    EndWithOk();
}

void QueryDialog::OnLoadQuery(wxCommandEvent&) {
    const wxArrayString names = m_catalog->GetQueryNames();
    // Without saved queries there is nothing to choose (the framework's
    // single-choice dialog does not take an empty list).
    if (names.IsEmpty()) return;
    const int chosen = kvGetChoiceIndex(_("Select Query to Load"), _("Saved Queries"), names, this);
    if (chosen < 0 || chosen >= static_cast<int>(names.GetCount())) return;
    const wxString name = names[static_cast<size_t>(chosen)];
    if (name.IsEmpty()) return;
    std::unique_ptr<SavedQuery> loaded(m_catalog->LoadQuery(name));
    if (!loaded) return;
    // This changes only the controls and the description. The loaded query is freed on return, and
    // the caller's query stays untouched until Ok.
    ShowQuery(*loaded);
}

void QueryDialog::OnSaveQuery(wxCommandEvent&) {
    // Save stores what Ok would build, so it refuses what Ok refuses.
    if (FindKeywordWithBlank() >= 0) {
        kvMessageBox(_("Keywords cannot contain spaces, use separate conditions for multiple "
                       "keywords"),
                     BrowserMessageCaption(), wxOK | wxICON_EXCLAMATION, this);
        return;
    }
    // A query of its own, so that saving does not change the caller's query.
    SavedQuery built;
    BuildQuery(built);
    wxTextEntryDialog entry(this, _("Query Description:"), _("Enter Query Description"),
                            m_description, wxOK | wxCANCEL | wxCENTRE);
    // Asks again until the description is more than blanks. Cancelling returns before
    // m_description changes and before anything is stored.
    for (;;) {
        if (kvShowModalOver(entry, entry.GetParent()) != wxID_OK) return;
        wxString description = entry.GetValue();
        description.Trim(true);
        if (!description.IsEmpty()) {
            // The new description is kept for the dialog too, so a later Ok or Save starts from
            // it. `built` needs it separately because BuildQuery gave it the old one.
            m_description = description;
            built.SetDescription(description);
            break;
        }
        kvMessageBox(_("Must enter a description to save query"), BrowserMessageCaption(), wxOK,
                     this);
    }
    if (!m_catalog->SaveQuery(built)) {
        kvMessageBox(m_catalog->GetLastErrorText(), BrowserMessageCaption(), wxOK | wxICON_ERROR,
                     this);
    }
}
