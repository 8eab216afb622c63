// kvRTypeTextCtrl and kvRTypeValidator; see rtype_ctrl.h.
#include "foundation/rtype_ctrl.h"

#include "foundation/message_box.h"
#include "foundation/rtype.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/log.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include <algorithm>

namespace {

// The field that failed its check last (invariant 3), until it loses the
// focus again or is destroyed. While its focus is on the way back, focus moves
// of other fields are not the user's and are not checked.
kvRTypeValidator* g_refocusOwner = nullptr;

bool IsUpperCaseRType(const wxString& rtype) {
    return !rtype.empty() && (rtype[0] == 'U' || rtype[0] == 'Y');
}

// Invariant (1). Judged twice for a typed key: at its key-down, before GTK's
// entry hands it to its input method, and at its character event. The first
// is what keeps a refused key from touching the text: the entry deletes its
// selection when the input method commits the character, before the
// character event is sent, so refusing only the character left a selected
// text deleted (and the fields that follow it emptied too).
bool IsKeyBlocked(const wxKeyEvent& event, long textLength, long selectedLength, int maxLength,
                  const wxString& allowedChars) {
    const wxChar key = event.GetUnicodeKey();
    if (key == WXK_NONE || key < 32 || key > 126) return false;
    // A letter with Alt or Ctrl is no character of the field but a command
    // of its window (a button's Alt+N, a menu's accelerator).
    if (event.AltDown() || event.ControlDown() || event.MetaDown()) return false;
    if (maxLength != 0 && textLength - selectedLength >= maxLength) return true;
    return !allowedChars.empty() && allowedChars.Find(key) == wxNOT_FOUND;
}

// The windows a validator can work on, and the five operations it needs.
class TextWindow {
public:
    explicit TextWindow(wxWindow* window)
        : m_text(dynamic_cast<wxTextCtrl*>(window)),
          m_combo(m_text ? nullptr : dynamic_cast<wxComboBox*>(window)),
          m_list(m_text || m_combo ? nullptr : dynamic_cast<wxListBox*>(window)) {}

    bool IsOk() const { return m_text || m_combo || m_list; }
    bool IsTextControl() const { return m_text != nullptr; }

    wxString Text() const {
        if (m_text) return m_text->GetValue();
        if (m_combo) return m_combo->GetValue();
        return m_list ? m_list->GetStringSelection() : wxString();
    }
    wxString SelectedText() const {
        if (m_text) return m_text->GetStringSelection();
        if (m_combo) {
            const int item = m_combo->GetSelection();
            return item == wxNOT_FOUND ? wxString() : m_combo->GetString(item);
        }
        return wxString();
    }
    void SetText(const wxString& text) const {
        if (m_text) {
            m_text->SetValue(text);
        } else if (m_combo) {
            m_combo->SetValue(text);  // a read-only combo box selects the matching item
        } else if (m_list) {
            const int item = m_list->FindString(text, true);
            if (item != wxNOT_FOUND) m_list->SetSelection(item);
        }
    }
    long InsertionPoint() const {
        if (m_text) return m_text->GetInsertionPoint();
        if (m_combo && !m_combo->HasFlag(wxCB_READONLY)) return m_combo->GetInsertionPoint();
        return 0;
    }
    void SetInsertionPoint(long position) const {
        if (m_text) {
            m_text->SetInsertionPoint(position);
        } else if (m_combo && !m_combo->HasFlag(wxCB_READONLY)) {
            m_combo->SetInsertionPoint(position);
        }
    }

private:
    wxTextCtrl* m_text;
    wxComboBox* m_combo;
    wxListBox* m_list;
};

}  // namespace

// ---------------------------------------------------------------------------
// kvRTypeTextCtrl

wxIMPLEMENT_DYNAMIC_CLASS(kvRTypeTextCtrl, wxTextCtrl);

// clang-format off
wxBEGIN_EVENT_TABLE(kvRTypeTextCtrl, wxTextCtrl)
    EVT_KEY_DOWN(kvRTypeTextCtrl::OnKey)
    EVT_CHAR(kvRTypeTextCtrl::OnKey)
    EVT_TEXT(wxID_ANY, kvRTypeTextCtrl::OnText)
wxEND_EVENT_TABLE();
// clang-format on

kvRTypeTextCtrl::kvRTypeTextCtrl() = default;

kvRTypeTextCtrl::kvRTypeTextCtrl(wxWindow* parent, wxWindowID id, const wxString& rtype,
                                 const wxString& value, const wxPoint& pos, const wxSize& size,
                                 long style, const wxValidator& validator)
    : m_rtype(rtype) {
    const kvRTypeInputLimits limits = kvGetRTypeInputLimits(rtype);
    m_maxLength = limits.maxLength;
    m_allowedChars = limits.allowedChars;
    Create(parent, id, value, pos, size, style | wxBORDER_SUNKEN, validator);
    if (size == wxDefaultSize) {
        // A field without a limit gets the widest default rather than room for
        // a single letter, which is narrower than the native entry itself.
        const int counted = m_maxLength == 0 ? kMaxDefaultWidthChars : m_maxLength;
        const int letters = std::min(counted, kMaxDefaultWidthChars) + 1;
        SetInitialSize(wxSize(GetTextExtent(wxString('M', letters)).x, wxDefaultCoord));
    }
}

kvRTypeTextCtrl::~kvRTypeTextCtrl() = default;

void kvRTypeTextCtrl::OnKey(wxKeyEvent& event) {
    if (GetValidator() == nullptr) {
        long from = 0, to = 0;
        GetSelection(&from, &to);
        if (IsKeyBlocked(event, GetValue().length(), to - from, m_maxLength, m_allowedChars)) {
            wxBell();
            return;
        }
    }
    event.Skip();
}

void kvRTypeTextCtrl::OnText(wxCommandEvent& event) {
    event.Skip();
    if (GetValidator() != nullptr || m_inTextUpdate || !IsUpperCaseRType(m_rtype)) return;
    if (!m_updatePending) {
        m_updatePending = true;
        CallAfter(&kvRTypeTextCtrl::ApplyUpperCase);
    }
}

void kvRTypeTextCtrl::ApplyUpperCase() {
    m_updatePending = false;
    const wxString text = GetValue();
    const wxString upper = text.Upper();
    if (upper == text) return;
    m_inTextUpdate = true;
    SetValue(upper);
    SetInsertionPointEnd();
    m_inTextUpdate = false;
}

// ---------------------------------------------------------------------------
// kvRTypeValidator

wxIMPLEMENT_DYNAMIC_CLASS(kvRTypeValidator, wxValidator);

// clang-format off
wxBEGIN_EVENT_TABLE(kvRTypeValidator, wxValidator)
    EVT_KEY_DOWN(kvRTypeValidator::OnKey)
    EVT_CHAR(kvRTypeValidator::OnKey)
    EVT_TEXT(wxID_ANY, kvRTypeValidator::OnText)
    EVT_KILL_FOCUS(kvRTypeValidator::OnKillFocus)
    EVT_IDLE(kvRTypeValidator::OnIdle)
wxEND_EVENT_TABLE();
// clang-format on

kvRTypeValidator::kvRTypeValidator() = default;

kvRTypeValidator::kvRTypeValidator(const wxString& rtype, wxString* value)
    : m_value(value), m_rtype(rtype) {
    const kvRTypeInputLimits limits = kvGetRTypeInputLimits(rtype);
    m_maxLength = limits.maxLength;
    m_allowedChars = limits.allowedChars;
}

kvRTypeValidator::kvRTypeValidator(const kvRTypeValidator& other) : wxValidator() {
    Copy(other);
}

kvRTypeValidator::~kvRTypeValidator() {
    ReleaseRefocusClaim();
}

wxObject* kvRTypeValidator::Clone() const {
    return new kvRTypeValidator(*this);
}

bool kvRTypeValidator::Copy(const kvRTypeValidator& other) {
    wxValidator::Copy(other);
    m_rtype = other.m_rtype;
    m_value = other.m_value;
    m_maxLength = other.m_maxLength;
    m_allowedChars = other.m_allowedChars;
    m_fieldName = other.m_fieldName;
    m_updatePending = m_checkPending = m_inKillFocus = m_refocusPending = m_inTextUpdate = false;
    return true;
}

void kvRTypeValidator::SetWindowText(const wxString& text) {
    const bool wasUpdating = m_inTextUpdate;
    m_inTextUpdate = true;
    TextWindow(GetWindow()).SetText(text);
    m_inTextUpdate = wasUpdating;
}

void kvRTypeValidator::ReleaseRefocusClaim() {
    if (g_refocusOwner == this) g_refocusOwner = nullptr;
}

bool kvRTypeValidator::Validate(wxWindow* WXUNUSED(parent)) {
    const TextWindow window(GetWindow());
    if (!window.IsOk()) return true;
    const wxString text = window.Text();
    if (!m_rtype.empty() && m_rtype[0] == 'T') {
        const wxString stored = kvFormatRTypeValue(m_rtype, text);
        if (stored != text) SetWindowText(stored);
    }
    wxString message;
    if (kvCheckRTypeValue(m_rtype, text, m_maxLength, &message, m_fieldName)) return true;
    if (!wxValidator::IsSilent()) wxBell();
    wxLogError("%s", message);
    m_refocusPending = true;
    g_refocusOwner = this;
    return false;
}

bool kvRTypeValidator::IsTextValid() const {
    const TextWindow window(GetWindow());
    return !window.IsOk() || kvCheckRTypeValue(m_rtype, window.Text(), m_maxLength);
}

bool kvRTypeValidator::TransferToWindow() {
    if (!TextWindow(GetWindow()).IsOk()) return false;
    if (m_value == nullptr) return true;
    if (m_rtype.StartsWith("CI")) *m_value = kvShortDateToDisplay(*m_value);
    m_value->Trim(true);
    SetWindowText(*m_value);
    return true;
}

bool kvRTypeValidator::TransferFromWindow() {
    const TextWindow window(GetWindow());
    if (!window.IsOk()) return false;
    if (m_value == nullptr) return true;
    const wxString text = window.Text();
    // An untyped rtype has no stored form; its text is kept rather than lost.
    *m_value = kvRTypeHasStoredForm(m_rtype) ? kvFormatRTypeValue(m_rtype, text) : text;
    return true;
}

void kvRTypeValidator::OnKey(wxKeyEvent& event) {
    const TextWindow window(GetWindow());
    if (window.IsOk() && IsKeyBlocked(event, window.Text().length(), window.SelectedText().length(),
                                      m_maxLength, m_allowedChars)) {
        wxBell();
        return;
    }
    event.Skip();
}

void kvRTypeValidator::OnText(wxCommandEvent& event) {
    event.Skip();
    if (m_inTextUpdate || !IsUpperCaseRType(m_rtype) || !TextWindow(GetWindow()).IsOk()) return;
    if (!m_updatePending) {
        m_updatePending = true;
        CallAfter(&kvRTypeValidator::ApplyUpperCase);
    }
}

void kvRTypeValidator::ApplyUpperCase() {
    m_updatePending = false;
    const TextWindow window(GetWindow());
    if (!window.IsOk()) return;
    const wxString text = window.Text();
    const wxString upper = text.Upper();
    if (upper == text) return;
    const long caret = window.InsertionPoint();
    SetWindowText(upper);
    window.SetInsertionPoint(std::min(caret, static_cast<long>(upper.length())));
}

void kvRTypeValidator::OnKillFocus(wxFocusEvent& event) {
    event.Skip();
    if (m_inKillFocus || m_refocusPending || m_checkPending || !TextWindow(GetWindow()).IsOk()) {
        return;
    }
    // Leaving the field again after it got the focus back: its error has
    // been answered, and it is checked like any other field.
    ReleaseRefocusClaim();
    // The framework does not say yet where the focus goes (GTK names the next
    // window only after this event), so the check runs once it has gone.
    m_checkPending = true;
    CallAfter(&kvRTypeValidator::CheckAfterFocusLoss);
}

void kvRTypeValidator::CheckAfterFocusLoss() {
    m_checkPending = false;
    if (m_refocusPending) return;
    wxWindow* window = GetWindow();
    wxWindow* focus = wxWindow::FindFocus();
    // Another field failed: while its focus is on the way back, or the focus
    // has just been given back to it, the move is not the user's.
    const kvRTypeValidator* owner = g_refocusOwner;
    if (owner != nullptr && owner != this &&
        (owner->m_refocusPending || focus == owner->GetWindow())) {
        return;
    }
    if (window == nullptr || focus == nullptr || focus == window ||
        wxGetTopLevelParent(focus) != wxGetTopLevelParent(window)) {
        return;
    }
    // Going for Cancel is no reason to complain about the field left behind.
    if (focus->GetId() == wxID_CANCEL && dynamic_cast<wxButton*>(focus) != nullptr) return;
    m_inKillFocus = true;
    Validate(window->GetParent());
    m_inKillFocus = false;
}

void kvRTypeValidator::OnIdle(wxIdleEvent& event) {
    event.Skip();
    // Idle events also run inside the refusal's box: giving the field its
    // focus there would take the keyboard from the box.
    if (!m_refocusPending || kvBoxIsUp()) return;
    m_refocusPending = false;
    if (wxWindow* window = GetWindow()) window->SetFocus();
}
