// The custom-value control factory; see custom_value_control.h.
#include "admin/custom_value_control.h"

#include "catalog/definitions.h"
#include "catalog/photheca.h"
#include "foundation/datetime_ctrl.h"
#include "foundation/rtype.h"
#include "foundation/rtype_ctrl.h"

#include <wx/combobox.h>

#include <memory>

namespace {

// A validator whose failure messages name the field.
kvRTypeValidator Named(const wxString& rtype, wxString* value, const CustomFieldDef& field) {
    // Returned by value, since a wxWidgets control keeps its own clone of the validator it is
    // given. The clone still works on the caller's `value`, which must therefore outlive the
    // control.
    kvRTypeValidator validator(rtype, value);
    validator.SetFieldName(field.GetDescription());
    return validator;
}

}  // namespace

int CustomValueCharacterLimit(const CustomFieldDef& field) {
    switch (field.GetType()) {
        case CUSTOM_FIELD_MEMO:
            return kMemoValueCharacters;
        case CUSTOM_FIELD_STRING:
        case CUSTOM_FIELD_STRING_LIST: {
            const wxString& rtype = field.GetRType();
            // The empty test comes first because rtype[0] needs a character to read. An rtype such
            // as "A40" goes on to the limits; an empty one, or one with another first letter,
            // gives 0.
            if (rtype.empty() || (rtype[0] != 'A' && rtype[0] != 'U')) return 0;
            return kvGetRTypeInputLimits(rtype).maxLength;
        }
        default:
            return 0;
    }
}

wxWindow* CreateCustomValueControl(wxWindow* parent, int id, const CustomFieldDef& field,
                                   ptPhotheca* catalog, long textStyle, wxString* value,
                                   const wxValidator& dateValidator, const wxSize& memoSize) {
    switch (field.GetType()) {
        case CUSTOM_FIELD_STRING:
            return new kvRTypeTextCtrl(parent, id, field.GetRType(), wxString(), wxDefaultPosition,
                                       wxSize(300, -1), textStyle,
                                       Named(field.GetRType(), value, field));
        case CUSTOM_FIELD_DATE:
        case CUSTOM_FIELD_TIME:
        case CUSTOM_FIELD_DATETIME: {
            // The last branch can only be Date/Time, as the case labels let in no fourth type.
            const int parts = field.GetType() == CUSTOM_FIELD_DATE ? kvDATETIME_DATE
                              : field.GetType() == CUSTOM_FIELD_TIME
                                  ? kvDATETIME_TIME
                                  : kvDATETIME_DATE | kvDATETIME_TIME;
            // The current time is just the starting content. `value` is not used in this branch:
            // the caller's validator alone connects the control with it.
            return new kvDateTimeCtrl(parent, id, wxDateTime::Now(), parts, wxDefaultPosition,
                                      wxDefaultSize, 0, dateValidator);
        }
        case CUSTOM_FIELD_STRING_LIST: {
            // Without wxCB_READONLY the combo takes text outside its list too, so a value that is
            // not among the choices can still be shown and kept.
            auto* combo =
                new wxComboBox(parent, id, wxString(), wxDefaultPosition, wxSize(300, -1), 0,
                               nullptr, wxCB_DROPDOWN, Named(field.GetRType(), value, field));
            // The array is freed here once its strings are in the combo. A null catalog or a null
            // array just leaves the drop-down empty.
            std::unique_ptr<wxArrayString> choices(
                catalog != nullptr ? catalog->GetCustomFieldChoices(field.GetId()) : nullptr);
            if (choices)
                for (const wxString& choice : *choices) combo->Append(choice);
            return combo;
        }
        case CUSTOM_FIELD_NUMBER:
            return new kvRTypeTextCtrl(parent, id, field.GetRType(), wxString(), wxDefaultPosition,
                                       wxSize(100, -1), textStyle,
                                       Named(field.GetRType(), value, field));
        case CUSTOM_FIELD_MEMO:
            // The rtype is made from the constant and not read from the field, which keeps the
            // control in step with what CustomValueCharacterLimit reports for a Memo field.
            return new kvRTypeTextCtrl(
                parent, id, wxString::Format("A%d", kMemoValueCharacters), wxString(),
                wxDefaultPosition, memoSize, wxTE_MULTILINE | textStyle,
                Named(wxString::Format("A%d", kMemoValueCharacters), value, field));
        default:
            return nullptr;
    }
}
