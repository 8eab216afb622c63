// Grid cell editors. See grid_cell_editors.h.
#include "browser/grid_cell_editors.h"

#include "catalog/photheca.h"
#include "foundation/rtype.h"
#include "foundation/rtype_ctrl.h"

#include <wx/combobox.h>
#include <wx/log.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <algorithm>
#include <memory>

namespace {

// Invariant (1).
bool CheckEdit(const wxString& rtype, const wxString& value, const wxString& fieldName) {
    wxString message;
    // A maxLength of 0 or less sets no limit when a key is tested (KeyFits); here the same limits
    // go to the check of the finished text, which also catches what was pasted.
    const kvRTypeInputLimits limits = kvGetRTypeInputLimits(rtype);
    if (kvCheckRTypeValue(rtype, value, limits.maxLength, &message, fieldName)) return true;
    wxBell();
    wxLogError("%s", message.IsEmpty() ? wxString(_("Invalid value")) : message);
    return false;
}

// Whether a key of the framework text entry's ordinary input fits the rtype.
bool KeyFits(const wxString& rtype, wxChar key, const wxString& text) {
    const kvRTypeInputLimits limits = kvGetRTypeInputLimits(rtype);
    // A maxLength of 0 or less sets no limit. With 8, a field of 7 characters takes one more and a
    // field of 8 refuses the key. An empty allowedChars on the next line lets any character
    // through.
    if (limits.maxLength > 0 && static_cast<int>(text.length()) >= limits.maxLength) return false;
    return limits.allowedChars.IsEmpty() || limits.allowedChars.Find(key) != wxNOT_FOUND;
}

}  // namespace

wxRect GridEditorRect(const wxRect& cell) {
    const int dx = cell.x > 2 ? 2 : 1;
    // A cell at (100, 40) of 80 x 20 gives (98, 38) and 84 x 24. At x = 0, dx is 1 and the clamp
    // holds x at 0 while the width still grows by 2, so the extra falls on the right.
    return wxRect(std::max(0, cell.x - dx), std::max(0, cell.y - 2), cell.width + 2 * dx,
                  cell.height + 4);
}

bool GridEditorAcceptsKey(const wxKeyEvent& event) {
    if (event.ControlDown() || event.AltDown()) return false;
    const int code = event.GetKeyCode();
    if (code >= WXK_NUMPAD0 && code <= WXK_NUMPAD9) return true;
    switch (code) {
        case WXK_MULTIPLY:
        case WXK_ADD:
        case WXK_SUBTRACT:
        case WXK_DECIMAL:
        case WXK_DIVIDE:
        case WXK_NUMPAD_MULTIPLY:
        case WXK_NUMPAD_ADD:
        case WXK_NUMPAD_SUBTRACT:
        case WXK_NUMPAD_DECIMAL:
        case WXK_NUMPAD_DIVIDE:
            return true;
        default:
            break;
    }
    // Letters of every script start an edit, not only Latin-1 ones.
    const wxChar key = event.GetUnicodeKey();
    // Drops the control characters: those below 32 (Tab, Escape), 127, and 0x80 to 0x9F. U+00E9
    // passes because it is above 0xA0.
    if (key != WXK_NONE) return key >= 32 && key != 127 && (key < 0x80 || key >= 0xA0);
    // Without a Unicode character only a printable ASCII key code counts; wx gives function and
    // arrow keys codes above 127, so they start no edit.
    return code >= 32 && code < 127;
}

// ---- RTypeCellEditor ----

RTypeCellEditor::RTypeCellEditor(const wxString& rtype, long style)
    : m_rtype(rtype), m_style(style) {}

RTypeCellEditor::~RTypeCellEditor() = default;

wxTextCtrl* RTypeCellEditor::Text() const {
    return static_cast<wxTextCtrl*>(m_control);
}

void RTypeCellEditor::Create(wxWindow* parent, wxWindowID id, wxEvtHandler* evtHandler) {
    // The control must be in m_control before the base Create runs, which pushes the grid's event
    // handler onto it. Text() relies on this type too.
    m_control = new kvRTypeTextCtrl(parent, id, m_rtype, wxString(), wxDefaultPosition,
                                    wxDefaultSize, m_style, kvRTypeValidator(m_rtype));
    wxGridCellEditor::Create(parent, id, evtHandler);
}

void RTypeCellEditor::SetSize(const wxRect& rect) {
    wxGridCellEditor::SetSize(GridEditorRect(rect));
}

void RTypeCellEditor::PaintBackground(wxDC&, const wxRect&, const wxGridCellAttr&) {}

void RTypeCellEditor::BeginEdit(int row, int col, wxGrid* grid) {
    m_startValue = grid->GetTable()->GetValue(row, col);
    DoBeginEdit(m_startValue);
}

void RTypeCellEditor::DoBeginEdit(const wxString& start) {
    Text()->ChangeValue(start);
    Text()->SetInsertionPointEnd();
    Text()->SelectAll();
    Text()->SetFocus();
}

bool RTypeCellEditor::EndEdit(int, int, const wxGrid*, const wxString&, wxString* newval) {
    const wxString value = Text()->GetValue();
    // Compares with m_startValue and leaves the grid's old value unused. Unchanged text skips the
    // check, so a stored value that would fail it can be opened and closed without a complaint.
    const bool changed = value != m_startValue && CheckEdit(m_rtype, value, m_fieldName);
    m_startValue.clear();
    Text()->ChangeValue(wxString());
    if (changed) {
        // ApplyEdit runs after the control has been emptied, so the accepted text has to wait
        // here.
        m_newValue = value;
        if (newval != nullptr) *newval = value;
    }
    return changed;
}

void RTypeCellEditor::ApplyEdit(int row, int col, wxGrid* grid) {
    grid->GetTable()->SetValue(row, col, m_newValue);
    m_newValue.clear();
}

void RTypeCellEditor::Reset() {
    DoReset(m_startValue);
}

void RTypeCellEditor::DoReset(const wxString& start) {
    Text()->ChangeValue(start);
    Text()->SetInsertionPointEnd();
}

bool RTypeCellEditor::IsAcceptedKey(wxKeyEvent& event) {
    return GridEditorAcceptsKey(event);
}

void RTypeCellEditor::StartingKey(wxKeyEvent& event) {
    // The key that started the edit is typed into the field, as the framework's
    // text editor does; the rtype's key filter is applied here because writing
    // the text bypasses it.
    const wxChar key = event.GetUnicodeKey();
    if (key == WXK_NONE || !KeyFits(m_rtype, key, Text()->GetValue())) {
        event.Skip();
        return;
    }
    wxString typed(key);
    // For an rtype beginning with U a typed 'a' goes in as 'A'.
    if (m_rtype.StartsWith("U")) typed.MakeUpper();
    Text()->WriteText(typed);
}

void RTypeCellEditor::HandleReturn(wxKeyEvent& event) {
    event.Skip();
}

wxGridCellEditor* RTypeCellEditor::Clone() const {
    auto* copy = new RTypeCellEditor(m_rtype, m_style);
    // The constructor does not take the field name, so it is copied separately for the clone's
    // refusal messages. The text of an edit in progress is not carried over.
    copy->SetFieldName(m_fieldName);
    return copy;
}

wxString RTypeCellEditor::GetValue() const {
    return Text()->GetValue();
}

// ---- ValueComboCellEditor ----

ValueComboCellEditor::ValueComboCellEditor(const wxString& rtype, ptPhotheca* catalog, long fieldId,
                                           long style)
    : wxGridCellChoiceEditor(wxArrayString(), true),
      m_rtype(rtype),
      m_style(style),
      m_catalog(catalog),
      m_fieldId(fieldId) {}

ValueComboCellEditor::~ValueComboCellEditor() = default;

void ValueComboCellEditor::Create(wxWindow* parent, wxWindowID id, wxEvtHandler* evtHandler) {
    // The framework's choice editor keeps the grid from closing the editor
    // while the combo's list is open (the list takes the focus on GTK).
    wxGridCellChoiceEditor::Create(parent, id, evtHandler);
    Combo()->SetValidator(kvRTypeValidator(m_rtype));
}

void ValueComboCellEditor::SetSize(const wxRect& rect) {
    // GTK's combo is taller than a grid row: keep its own height, centred.
    wxRect placed = GridEditorRect(rect);
    const int best = Combo()->GetBestSize().GetHeight();
    if (best > placed.height) {
        // With a placed rectangle at y = 38 and height 24, a combo that needs 34 moves up by (34 -
        // 24) / 2 = 5 to y = 33 and overhangs the row evenly. Near the top the clamp stops it at
        // 0.
        placed.y = std::max(0, placed.y - (best - placed.height) / 2);
        placed.height = best;
    }
    wxGridCellEditor::SetSize(placed);
}

void ValueComboCellEditor::PaintBackground(wxDC&, const wxRect&, const wxGridCellAttr&) {}

void ValueComboCellEditor::BeginEdit(int row, int col, wxGrid* grid) {
    // The unique_ptr takes over the list the catalog returns. A null result gives an empty list,
    // and the user can still type a value, because the constructor lets the base editor accept
    // others.
    std::unique_ptr<wxArrayString> choices(m_catalog->GetCustomFieldChoices(m_fieldId));
    m_choices = choices ? *choices : wxArrayString();
    // The list is filled before the base BeginEdit, which then puts the cell's text into the
    // combo.
    Combo()->Set(m_choices);
    wxGridCellChoiceEditor::BeginEdit(row, col, grid);
    Combo()->SetInsertionPointEnd();
    Combo()->SelectAll();
}

bool ValueComboCellEditor::EndEdit(int row, int col, const wxGrid* grid, const wxString& oldval,
                                   wxString* newval) {
    const wxString value = Combo()->GetValue();
    // A refused text returns before the base EndEdit can take it as the new value, and the old
    // text goes back into the combo.
    if (value != oldval && !CheckEdit(m_rtype, value, m_fieldName)) {
        Combo()->ChangeValue(oldval);
        return false;
    }
    return wxGridCellChoiceEditor::EndEdit(row, col, grid, oldval, newval);
}

bool ValueComboCellEditor::IsAcceptedKey(wxKeyEvent& event) {
    return GridEditorAcceptsKey(event);
}

void ValueComboCellEditor::StartingKey(wxKeyEvent& event) {
    event.Skip();
}

void ValueComboCellEditor::HandleReturn(wxKeyEvent& event) {
    event.Skip();
}

wxGridCellEditor* ValueComboCellEditor::Clone() const {
    // The clone shares the catalog pointer, which neither editor owns, and reads its list at its
    // own BeginEdit.
    auto* copy = new ValueComboCellEditor(m_rtype, m_catalog, m_fieldId, m_style);
    copy->SetFieldName(m_fieldName);
    return copy;
}
