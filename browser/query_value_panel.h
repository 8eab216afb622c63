// QueryValuePanel: the value entry of one query dialog row.
//
// It owns six value controls at its origin (a text field, a read-only choice
// box, an editable list box and three date/time controls), shows exactly one,
// chosen by the value type (QueryValueType, query_fields.h), and converts
// between the shown control and the value text a query condition stores:
//   0 text        the text without trailing white space
//   1/2/3 dates   the 14-digit packed form; zeros where the control has no part
//   4 number      the text in the stored form of the row's rtype
//   5 list        the edit text without trailing white space
//   6 categories  the chosen category id ("%ld"); "" without categories
//   7 types       the format name (ImageTypeName) of the chosen type
//   8/9/10        the chosen index ("%d")
//
// Thread: GUI thread only.
//
// Invariants:
//  (1) The panel takes no part in its dialog's validation and data transfer:
//      hidden rows must not block Ok. The dialog asks CheckValue() of the rows
//      in use instead.
//  (2) Lists 5-10 are rebuilt by every SetValueType and start on their first
//      item when they have one.
#ifndef BROWSER_QUERY_VALUE_PANEL_H
#define BROWSER_QUERY_VALUE_PANEL_H

#include <wx/panel.h>

class kvDateTimeCtrl;
class kvRTypeTextCtrl;
class ptPhotheca;
class wxComboBox;

class QueryValuePanel : public wxPanel {
public:
    // Value type 0, an empty text field limited by "A100", no custom field.
    QueryValuePanel(wxWindow* parent, int id, ptPhotheca* catalog);
    ~QueryValuePanel() override;

    // Hides every control, fills the list or choice box the type needs and
    // shows the type's control; an unknown type shows none.
    void SetValueType(int type);
    int GetValueType() const { return m_valueType; }
    // Takes effect at the next SetValueType(5).
    void SetCustomFieldId(long id) { m_fieldId = id; }
    long GetCustomFieldId() const { return m_fieldId; }
    // Gives the text field an unbound validator of `rtype` (it limits typing
    // and checks), empties it and keeps the rtype for value type 4.
    void SetRType(const wxString& rtype);
    const wxString& GetRType() const { return m_rtype; }

    // Shows a value text in the current control (see the file comment).
    void SetValue(const wxString& text);
    // The value text of the current control.
    wxString GetValue() const;

    // Enables or disables all six controls, hidden ones too, then the panel.
    bool Enable(bool enable = true) override;

    // Invariant (1).
    bool Validate() override { return true; }
    bool TransferDataToWindow() override { return true; }
    bool TransferDataFromWindow() override { return true; }
    // Checks the shown value: text types by the rtype's check (its message is
    // logged), dates by their fields. True for the list types.
    bool CheckValue();

    // The shown control; null for an unknown type.
    wxWindow* GetShownControl() const;
    kvRTypeTextCtrl* GetTextCtrl() const { return m_text; }
    wxComboBox* GetChoiceBox() const { return m_choice; }
    wxComboBox* GetListBox() const { return m_list; }

private:
    ptPhotheca* m_catalog;
    int m_valueType = 0;
    long m_fieldId = -1;
    kvRTypeTextCtrl* m_text = nullptr;
    wxComboBox* m_choice = nullptr;
    wxComboBox* m_list = nullptr;
    kvDateTimeCtrl* m_dateTime = nullptr;
    kvDateTimeCtrl* m_date = nullptr;
    kvDateTimeCtrl* m_time = nullptr;
    wxString m_rtype;
};

// The number at the start of `text` as the C library's atoi reads it: blanks
// skipped, a sign, digits; 0 when there are none.
long QueryAtol(const wxString& text);

#endif  // BROWSER_QUERY_VALUE_PANEL_H
