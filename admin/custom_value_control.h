// CreateCustomValueControl: the control that edits one custom value of an
// entry, chosen by the field's type. The properties dialog and the frame's
// properties page both build their custom-field rows from it.
//
// Thread: GUI thread only. The control is owned by its parent.
#ifndef ADMIN_CUSTOM_VALUE_CONTROL_H
#define ADMIN_CUSTOM_VALUE_CONTROL_H

#include <wx/gdicmn.h>
#include <wx/string.h>

class CustomFieldDef;
class ptPhotheca;
class wxValidator;
class wxWindow;

// The most characters a value of a Memo field may have.
constexpr int kMemoValueCharacters = 32000;

// The most characters the control of `field` takes: kMemoValueCharacters for a
// Memo field, the length its rtype allows for a String or String List field
// of an 'A' or 'U' rtype; 0 (no length limit of its own) for the other types.
int CustomValueCharacterLimit(const CustomFieldDef& field);

// A one-line text for String and Number fields (their RType's validator over
// `value`), a date/time control for Date, Time and Date/Time fields (with
// `dateValidator`, which the caller makes over `value`), a drop-down of the
// field's choices read from `catalog` for String List fields, and a
// multi-line text of `memoSize` for Memo fields. `textStyle` is added to the
// text controls (wxTE_READONLY for a read-only view). Null for a type it does
// not know.
wxWindow* CreateCustomValueControl(wxWindow* parent, int id, const CustomFieldDef& field,
                                   ptPhotheca* catalog, long textStyle, wxString* value,
                                   const wxValidator& dateValidator, const wxSize& memoSize);

#endif  // ADMIN_CUSTOM_VALUE_CONTROL_H
