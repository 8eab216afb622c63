// The three character rows shared by the import and export dialogs: field
// delimiter, quote and escape character. A row is a read-only combo box over a
// fixed table and, beside it, a one-character text box used when "Other" is
// chosen.
//
// Invariants:
//  (1) Each table ends with "Other", character 0; each item carries its
//      table character as client data.
//  (2) The chosen character is the selected item's character or, for "Other",
//      the first character of the text box (0 when empty or not ASCII; the
//      dialogs refuse a character that is not ASCII, RefusedSeparator).
//
// Thread: GUI thread. The tables are built on first use, so that their labels
// are translated once the locale exists.
#ifndef TEXTIO_SEPARATOR_CHOICES_H
#define TEXTIO_SEPARATOR_CHOICES_H

#include <wx/string.h>

#include <vector>

class wxComboBox;
class wxSizer;
class wxTextCtrl;
class wxWindow;

struct SeparatorChoice {
    wxString label;
    char character;
};
using SeparatorChoices = std::vector<SeparatorChoice>;

const SeparatorChoices& DelimiterChoices();
const SeparatorChoices& QuoteChoices();
const SeparatorChoices& EscapeChoices();

// One row of a dialog: the combo box and the text box.
struct SeparatorRow {
    wxComboBox* choice = nullptr;
    wxTextCtrl* text = nullptr;
};

// Creates the row's controls on `parent` (the combo box with window id
// `choiceId`, wxID_ANY for none, the text box with `textId`, rtype "A1", 20 pixels wide), fills the
// combo box from `table` with `current` selected, or "Other" with `current` in the text box, and
// adds the label, combo box and text box to `grid` (three columns).
SeparatorRow CreateSeparatorRow(wxWindow* parent, wxSizer* grid, const wxString& label,
                                const SeparatorChoices& table, char current, int choiceId,
                                int textId);

// The row's chosen character (invariant 2).
char ChosenSeparator(const SeparatorRow& row);
// Empty, or the message that refuses the character typed under "Other": the
// files are UTF-8, in which only an ASCII character is one byte, so any other
// character is named and refused. `role` names the row ("field delimiter").
wxString RefusedSeparator(const SeparatorRow& row, const wxString& role);
// Reads the three rows' characters into `field`, `quote` and `escape` for a
// dialog's Ok or a wizard's Next: false, with the reason sent to the error
// log (which shows it over the dialog), when a row's character is refused or
// no field delimiter is chosen.
bool ReadSeparators(const SeparatorRow& delimiterRow, const SeparatorRow& quoteRow,
                    const SeparatorRow& escapeRow, char& field, char& quote, char& escape);
// Whether "Other" is selected (the text box is then enabled).
bool SeparatorRowIsOther(const SeparatorRow& row);

#endif  // TEXTIO_SEPARATOR_CHOICES_H
