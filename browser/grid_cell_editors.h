// Cell editors of the image-set grid:
//  - RTypeCellEditor edits a cell in a kvRTypeTextCtrl typed by the column's
//    rtype (file name, path, volume, String, Number, Date/Time and Memo
//    custom fields);
//  - ValueComboCellEditor edits a String List custom field in an editable
//    combo box whose list is read from the catalog at every edit.
//
// The framework's grid drives both: BeginEdit shows the cell's text, EndEdit
// compares it with the text at the start (exactly, case-sensitive) and
// ApplyEdit stores a changed text through the grid's table (SetValue), which
// writes the entry back.
//
// Thread: GUI thread only.
//
// Invariants:
//  (1) A text that fails its rtype check (pasted or typed past the key filter,
//      an impossible date) is never stored: EndEdit rings the bell, logs why
//      and reports no change.
//  (2) Outside an edit the start value and the control's text are empty.
#ifndef BROWSER_GRID_CELL_EDITORS_H
#define BROWSER_GRID_CELL_EDITORS_H

#include <wx/grid.h>

class ptPhotheca;

// The editor's placement over a cell: one pixel left of it when its left edge
// is at most 2, else two; two pixels above; wider by twice that and four
// pixels taller; never left of or above 0.
wxRect GridEditorRect(const wxRect& cell);

// Whether a key press starts an edit: never with Ctrl or Alt; keypad digits
// and operators, and printable characters (the space included) do.
bool GridEditorAcceptsKey(const wxKeyEvent& event);

class RTypeCellEditor : public wxGridCellEditor {
public:
    RTypeCellEditor(const wxString& rtype, long style);
    ~RTypeCellEditor() override;

    void Create(wxWindow* parent, wxWindowID id, wxEvtHandler* evtHandler) override;
    void SetSize(const wxRect& rect) override;
    void PaintBackground(wxDC& dc, const wxRect& rect, const wxGridCellAttr& attr) override;
    void BeginEdit(int row, int col, wxGrid* grid) override;
    bool EndEdit(int row, int col, const wxGrid* grid, const wxString& oldval,
                 wxString* newval) override;
    void ApplyEdit(int row, int col, wxGrid* grid) override;
    void Reset() override;
    bool IsAcceptedKey(wxKeyEvent& event) override;
    void StartingKey(wxKeyEvent& event) override;
    void HandleReturn(wxKeyEvent& event) override;
    wxGridCellEditor* Clone() const override;
    wxString GetValue() const override;

    const wxString& GetRType() const { return m_rtype; }
    long GetStyle() const { return m_style; }
    // The name a refused value's message gives the field.
    void SetFieldName(const wxString& name) { m_fieldName = name; }

private:
    void DoBeginEdit(const wxString& start);
    void DoReset(const wxString& start);
    wxTextCtrl* Text() const;

    wxString m_rtype;
    wxString m_fieldName;
    wxString m_startValue;
    long m_style;
    wxString m_newValue;
};

class ValueComboCellEditor : public wxGridCellChoiceEditor {
public:
    // `catalog` (not owned) gives the value list of field `fieldId`.
    ValueComboCellEditor(const wxString& rtype, ptPhotheca* catalog, long fieldId, long style);
    ~ValueComboCellEditor() override;

    void Create(wxWindow* parent, wxWindowID id, wxEvtHandler* evtHandler) override;
    void SetSize(const wxRect& rect) override;
    void PaintBackground(wxDC& dc, const wxRect& rect, const wxGridCellAttr& attr) override;
    void BeginEdit(int row, int col, wxGrid* grid) override;
    bool EndEdit(int row, int col, const wxGrid* grid, const wxString& oldval,
                 wxString* newval) override;
    bool IsAcceptedKey(wxKeyEvent& event) override;
    void StartingKey(wxKeyEvent& event) override;
    void HandleReturn(wxKeyEvent& event) override;
    wxGridCellEditor* Clone() const override;

    const wxString& GetRType() const { return m_rtype; }
    long GetFieldId() const { return m_fieldId; }
    // The name a refused value's message gives the field.
    void SetFieldName(const wxString& name) { m_fieldName = name; }
    wxComboBox* GetCombo() const { return Combo(); }

private:
    wxString m_rtype;
    wxString m_fieldName;
    long m_style;
    ptPhotheca* m_catalog;
    long m_fieldId;
};

#endif  // BROWSER_GRID_CELL_EDITORS_H
