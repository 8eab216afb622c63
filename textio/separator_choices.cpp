// The shared character rows. See separator_choices.h.
#include "textio/separator_choices.h"

#include "foundation/choice_combo.h"
#include "foundation/rtype_ctrl.h"
#include "foundation/small_widgets.h"

#include <wx/combobox.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <utility>

namespace {

// Packs a character into the client data of a list item. The step through unsigned char keeps
// values above 127 from being sign-extended: 0xE9 is stored as 233, not as a huge pointer value.
void* CharacterData(char character) {
    return reinterpret_cast<void*>(static_cast<wxUIntPtr>(static_cast<unsigned char>(character)));
}

// 0 stands both for the "Other" item and for no selection, so callers treat the two alike.
char ItemCharacter(const wxComboBox& box) {
    const int selection = box.GetSelection();
    if (selection == wxNOT_FOUND) return 0;
    return static_cast<char>(reinterpret_cast<wxUIntPtr>(box.GetClientData(selection)));
}

}  // namespace

// "Other" carries the character 0 and must stay last, because CreateSeparatorRow falls back to the
// last item. The table is built at the first call and keeps the translations in force then.
const SeparatorChoices& DelimiterChoices() {
    static const SeparatorChoices table = {{_("Tab"), '\t'},  {_("Semi-colon"), ';'},
                                           {_("Colon"), ':'}, {_("Comma"), ','},
                                           {_("Space"), ' '}, {_("Other"), 0}};
    return table;
}

const SeparatorChoices& QuoteChoices() {
    static const SeparatorChoices table = {{"\"", '"'}, {"'", '\''}, {_("Other"), 0}};
    return table;
}

const SeparatorChoices& EscapeChoices() {
    static const SeparatorChoices table = {{"\\", '\\'}, {_("Other"), 0}};
    return table;
}

// Adds three cells to `grid`: the label, the list and the box for "Other". The controls belong to
// `parent`; the row returned only points to them and must not be used after they are destroyed.
SeparatorRow CreateSeparatorRow(wxWindow* parent, wxSizer* grid, const wxString& label,
                                const SeparatorChoices& table, char current, int choiceId,
                                int textId) {
    SeparatorRow row;
    grid->Add(new kvColoredStaticText(parent, wxID_ANY, label, *wxBLUE, wxDefaultPosition,
                                      wxDefaultSize, wxALIGN_RIGHT),
              0, wxALL | wxALIGN_RIGHT, 5);
    row.choice = new wxComboBox(parent, choiceId, wxString(), wxDefaultPosition, wxDefaultSize, 0,
                                nullptr, wxCB_READONLY);
    kvMakeChoiceComboOneStop(row.choice);
    for (const SeparatorChoice& entry : table) {
        const int item = row.choice->Append(entry.label, CharacterData(entry.character));
        // A `current` of 0 matches the "Other" entry, whose box then stays empty.
        if (entry.character == current) row.choice->SetSelection(item);
    }
    row.text = new kvRTypeTextCtrl(parent, textId, "A1", wxString(), wxDefaultPosition,
                                   wxDefaultSize, 0, kvRTypeValidator("A1"));
    // Room for the one character it takes, as the toolkit draws a box.
    row.text->SetMinSize(row.text->GetSizeFromTextSize(row.text->GetTextExtent("W").x));
    // Reached when the table lacks the character. For a stored '|' the last item, "Other", is
    // selected and the box shows "|". ChangeValue is used because it sends no text event while the
    // dialog is still being built.
    if (row.choice->GetSelection() == wxNOT_FOUND) {
        row.choice->SetSelection(static_cast<int>(row.choice->GetCount()) - 1);
        if (current != 0) row.text->ChangeValue(wxString(wxUniChar(current)));
    }
    grid->Add(row.choice, 0, wxALL, 5);
    // The box is named for what it holds: the character used with "Other".
    auto* other = new wxBoxSizer(wxHORIZONTAL);
    other->Add(new wxStaticText(parent, wxID_ANY, _("Other:")), 0,
               wxRIGHT | wxALIGN_CENTER_VERTICAL, 5);
    other->Add(row.text, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(other, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    return row;
}

// The list goes first: text left in the box is ignored unless "Other" is selected. The result is 0
// when the box is empty or starts with a character outside ASCII, and no message is shown, so the
// preview can call this at each keystroke.
char ChosenSeparator(const SeparatorRow& row) {
    const char character = ItemCharacter(*row.choice);
    if (character != 0) return character;
    const wxString text = row.text->GetValue();
    if (text.empty() || !text[0].IsAscii()) return 0;
    return static_cast<char>(text[0].GetValue());
}

bool ReadSeparators(const SeparatorRow& delimiterRow, const SeparatorRow& quoteRow,
                    const SeparatorRow& escapeRow, char& field, char& quote, char& escape) {
    // All three rows are checked before the first output is written, so a refused character leaves
    // the caller's values as they were.
    for (const auto& row : {std::make_pair(&delimiterRow, _("field delimiter")),
                            std::make_pair(&quoteRow, _("quote character")),
                            std::make_pair(&escapeRow, _("escape character"))}) {
        const wxString refusal = RefusedSeparator(*row.first, row.second);
        if (!refusal.empty()) {
            wxLogError("%s", refusal);
            return false;
        }
    }
    field = ChosenSeparator(delimiterRow);
    // Only the delimiter is required. An empty box under "Other" gives 0 for the quote or escape,
    // and that is accepted.
    if (field == 0) {
        wxLogError("Must enter field delimiter!");
        return false;
    }
    quote = ChosenSeparator(quoteRow);
    escape = ChosenSeparator(escapeRow);
    return true;
}

bool SeparatorRowIsOther(const SeparatorRow& row) {
    return ItemCharacter(*row.choice) == 0;
}

wxString RefusedSeparator(const SeparatorRow& row, const wxString& role) {
    if (!SeparatorRowIsOther(row)) return wxString();
    const wxString text = row.text->GetValue();
    // An empty box is not refused here, since it is allowed for the quote and escape;
    // ReadSeparators reports it for the delimiter. Only the first character is tested, as only
    // that one is used.
    if (text.empty() || text[0].IsAscii()) return wxString();
    return wxString::Format(_("The character '%s' cannot be the %s: choose a character of the "
                              "ASCII set."),
                            wxString(text[0]), role);
}
