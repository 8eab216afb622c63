// Query value panel. See query_value_panel.h.
#include "browser/query_value_panel.h"

#include "browser/query_fields.h"
#include "catalog/definitions.h"
#include "catalog/image_types.h"
#include "catalog/photheca.h"
#include "catalog/vocabulary.h"
#include "foundation/choice_combo.h"
#include "foundation/datetime_ctrl.h"
#include "foundation/rtype.h"
#include "foundation/rtype_ctrl.h"
#include "foundation/text_utils.h"

#include <wx/combobox.h>
#include <wx/intl.h>

#include <cstdlib>
#include <initializer_list>
#include <memory>

namespace {

// Gives a query row its value entry by keeping six controls stacked at one spot and showing at
// most one of them. SetValueType picks the control, fills it if it is a list, and records the type
// in m_valueType, on which SetValue, GetValue and CheckValue then branch. Values go in and out as
// text, while category ids and image type codes travel as client data of the combo items. Order
// matters: the custom field id and the rtype have to be set before SetValueType, and the value
// after it, since filling a list selects its first item again.
const wxString& YesNoChoice(int index) {
    static const wxString texts[2] = {_("No"), _("Yes")};
    return texts[index];
}

// The texts are translated at the first call and kept for the rest of the run. index must be 0 or
// 1.
const wxString& TrueFalseChoice(int index) {
    static const wxString texts[2] = {_("False"), _("True")};
    return texts[index];
}

}  // namespace

// Reads a leading decimal number and ignores what follows: "12abc" gives 12. Text without a
// leading number, the empty one included, gives 0, so for the index types it means the first item.
long QueryAtol(const wxString& text) {
    return std::strtol(text.utf8_str().data(), nullptr, 10);
}

// Creates all six controls once, as children that wxWidgets destroys with the panel, so the
// pointers stay valid for the panel's life and switching the type creates nothing.
QueryValuePanel::QueryValuePanel(wxWindow* parent, int id, ptPhotheca* catalog)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER),
      m_catalog(catalog) {
    const wxPoint origin(0, 0);
    m_text = new kvRTypeTextCtrl(this, wxID_ANY, "A100", wxString(), origin, wxSize(300, -1), 0);
    m_choice = new wxComboBox(this, wxID_ANY, wxString(), origin, wxSize(300, -1), 0, nullptr,
                              wxCB_DROPDOWN | wxCB_READONLY);
    kvMakeChoiceComboOneStop(m_choice);
    // Unlike m_choice this combo is editable, so the user can enter a value that is not in the
    // list.
    m_list = new wxComboBox(this, wxID_ANY, wxString(), origin, wxSize(300, -1), 0, nullptr,
                            wxCB_DROPDOWN);
    // One reading of the clock serves all three controls, so they start on the same moment.
    const wxDateTime now = wxDateTime::Now();
    m_dateTime = new kvDateTimeCtrl(this, wxID_ANY, now, kvDATETIME_DATE | kvDATETIME_TIME, origin);
    m_date = new kvDateTimeCtrl(this, wxID_ANY, now, kvDATETIME_DATE, origin);
    m_time = new kvDateTimeCtrl(this, wxID_ANY, now, kvDATETIME_TIME, origin);
    // Room for the largest of the value controls, whichever the field shows:
    // the date and time fields are as wide as the toolkit draws them.
    wxSize room;
    for (wxWindow* control :
         std::initializer_list<wxWindow*>{m_text, m_choice, m_list, m_dateTime, m_date, m_time}) {
        // IncTo keeps the larger width and the larger height separately: 300 x 24 followed by 340
        // x 22 gives 340 x 24. The current size and the effective minimum both count, as either
        // may be the larger.
        room.IncTo(control->GetSize());
        room.IncTo(control->GetEffectiveMinSize());
    }
    // Leaves only the text control visible; until here all six are shown on top of each other.
    SetValueType(QUERY_VALUE_TEXT);
    SetMinSize(room);
    SetSize(room);
}

QueryValuePanel::~QueryValuePanel() = default;

// Hides everything first, so the type shown before doesn't matter. A type outside the enum leaves
// no control visible, and GetValue then gives an empty string. List types are refilled on each
// call, which drops the previous selection.
void QueryValuePanel::SetValueType(int type) {
    m_valueType = type;
    m_text->Hide();
    m_choice->Hide();
    m_list->Hide();
    m_dateTime->Hide();
    m_date->Hide();
    m_time->Hide();
    switch (type) {
        case QUERY_VALUE_TEXT:
        // Numbers share the text control; they differ from text in GetValue, which formats them by
        // the rtype.
        case QUERY_VALUE_NUMBER:
            m_text->Show();
            break;
        case QUERY_VALUE_DATETIME:
            m_dateTime->Show();
            break;
        case QUERY_VALUE_DATE:
            m_date->Show();
            break;
        case QUERY_VALUE_TIME:
            m_time->Show();
            break;
        case QUERY_VALUE_CHOICES: {
            m_list->Clear();
            // -1 stands for no custom field: the catalog is not asked and the list stays empty.
            if (m_fieldId != -1) {
                // The panel takes ownership of the returned array, which may be null.
                std::unique_ptr<wxArrayString> choices(m_catalog->GetCustomFieldChoices(m_fieldId));
                if (choices) {
                    for (const wxString& choice : *choices) m_list->Append(choice);
                }
            }
            // Selecting item 0 of an empty combo is an invalid index in wxWidgets, hence the count
            // check.
            if (m_list->GetCount() > 0) m_list->SetSelection(0);
            m_list->Show();
            break;
        }
        case QUERY_VALUE_CATEGORIES: {
            m_choice->Clear();
            std::unique_ptr<CategoryDefArray> categories(m_catalog->GetCategories());
            if (categories) {
                for (size_t i = 0; i < categories->GetCount(); ++i) {
                    const CategoryDef& category = (*categories)[i];
                    // The id itself is stored in the pointer-sized client data. Nothing is
                    // allocated, so Clear has nothing to free, and the pointer must only be cast
                    // back, never followed.
                    m_choice->Append(
                        category.GetDescription(),
                        reinterpret_cast<void*>(static_cast<wxUIntPtr>(category.GetCatId())));
                }
            }
            if (m_choice->GetCount() > 0) m_choice->SetSelection(0);
            m_choice->Show();
            break;
        }
        case QUERY_VALUE_IMAGE_TYPES:
            m_choice->Clear();
            // A null description ends the table. The user sees the translated description, but the
            // item carries the code, so the value does not depend on the language.
            for (const ImageFormat* row = ImageFormatTable; row->description != nullptr; ++row) {
                m_choice->Append(wxGetTranslation(row->description),
                                 reinterpret_cast<void*>(static_cast<wxUIntPtr>(row->code)));
            }
            if (m_choice->GetCount() > 0) m_choice->SetSelection(0);
            m_choice->Show();
            break;
        // Choice lists 8-10 start on their first item, like the other lists:
        // an untouched list otherwise gives -1, which matches nothing.
        case QUERY_VALUE_STORAGE_TYPES:
            m_choice->Clear();
            // A null entry ends the names. Here the item's position is the value, so the order of
            // the names is part of what a condition means.
            for (int i = 0; StorageTypeNames[i] != nullptr; ++i)
                m_choice->Append(wxString(StorageTypeNames[i]));
            m_choice->SetSelection(0);
            m_choice->Show();
            break;
        case QUERY_VALUE_YES_NO:
            m_choice->Clear();
            // The order fixes the values: item 0, "No", is returned as "0" and item 1, "Yes", as
            // "1".
            m_choice->Append(YesNoChoice(0));
            m_choice->Append(YesNoChoice(1));
            m_choice->SetSelection(0);
            m_choice->Show();
            break;
        case QUERY_VALUE_TRUE_FALSE:
            m_choice->Clear();
            m_choice->Append(TrueFalseChoice(0));
            m_choice->Append(TrueFalseChoice(1));
            m_choice->SetSelection(0);
            m_choice->Show();
            break;
        default:
            break;
    }
}

// SetValidator stores a copy, so the temporary is enough. The text is emptied because the old one
// may not fit the new rtype; a value to be shown must therefore be set afterwards. ChangeValue
// raises no text event. The rtype is kept for GetValue.
void QueryValuePanel::SetRType(const wxString& rtype) {
    m_text->SetValidator(kvRTypeValidator(rtype));
    m_text->ChangeValue(wxString());
    m_rtype = rtype;
}

void QueryValuePanel::SetValue(const wxString& text) {
    switch (m_valueType) {
        case QUERY_VALUE_TEXT:
        case QUERY_VALUE_NUMBER:
            m_text->ChangeValue(text);
            break;
        case QUERY_VALUE_DATETIME:
            m_dateTime->SetValue(text);
            break;
        case QUERY_VALUE_DATE:
            m_date->SetValue(text);
            break;
        case QUERY_VALUE_TIME:
            m_time->SetValue(text);
            break;
        case QUERY_VALUE_CHOICES:
            m_list->SetValue(text);
            break;
        case QUERY_VALUE_CATEGORIES:
        case QUERY_VALUE_IMAGE_TYPES: {
            // Both types compare client data, but the text differs: a category arrives as its id,
            // an image type as its name, which is first turned into the code.
            const long wanted =
                m_valueType == QUERY_VALUE_CATEGORIES ? QueryAtol(text) : ImageTypeFromName(text);
            // Category text "12" selects the item whose client data is 12. Without a match the
            // selection stays, which right after SetValueType is the first item.
            for (unsigned int i = 0; i < m_choice->GetCount(); ++i) {
                const auto data = reinterpret_cast<wxUIntPtr>(m_choice->GetClientData(i));
                if (static_cast<long>(data) == wanted) {
                    m_choice->SetSelection(static_cast<int>(i));
                    break;
                }
            }
            break;
        }
        case QUERY_VALUE_STORAGE_TYPES:
        case QUERY_VALUE_YES_NO:
        case QUERY_VALUE_TRUE_FALSE: {
            const long index = QueryAtol(text);
            // With the two items of Yes/No, "1" selects the second, while "2" or "-1" clears the
            // selection, and GetValue then returns "-1".
            if (index >= 0 && index < static_cast<long>(m_choice->GetCount()))
                m_choice->SetSelection(static_cast<int>(index));
            else
                m_choice->SetSelection(wxNOT_FOUND);
            break;
        }
        default:
            break;
    }
}

// The counterpart of SetValue: the text returned for a type is in the form SetValue takes for it.
wxString QueryValuePanel::GetValue() const {
    switch (m_valueType) {
        case QUERY_VALUE_TEXT:
            return kvTrimRight(m_text->GetValue());
        case QUERY_VALUE_NUMBER:
            // Uses the rtype last given to SetRType, the same one the control's validator was made
            // from.
            return kvFormatRTypeValue(m_rtype, m_text->GetValue());
        case QUERY_VALUE_DATETIME:
            return m_dateTime->GetValue();
        case QUERY_VALUE_DATE:
            return m_date->GetValue();
        case QUERY_VALUE_TIME:
            return m_time->GetValue();
        case QUERY_VALUE_CHOICES:
            return kvTrimRight(m_list->GetValue());
        case QUERY_VALUE_CATEGORIES: {
            const int selection = m_choice->GetSelection();
            if (selection == wxNOT_FOUND) return wxString();
            const auto id = reinterpret_cast<wxUIntPtr>(m_choice->GetClientData(selection));
            return wxString::Format("%ld", static_cast<long>(id));
        }
        case QUERY_VALUE_IMAGE_TYPES: {
            const int selection = m_choice->GetSelection();
            if (selection == wxNOT_FOUND) return wxString();
            const auto code = reinterpret_cast<wxUIntPtr>(m_choice->GetClientData(selection));
            // The name is returned rather than the code, since SetValue looks the type up by name;
            // a code without a name gives an empty string.
            const char* name = ImageTypeName(static_cast<int>(code));
            return name != nullptr ? wxString(name) : wxString();
        }
        case QUERY_VALUE_STORAGE_TYPES:
        case QUERY_VALUE_YES_NO:
        case QUERY_VALUE_TRUE_FALSE:
            return wxString::Format("%d", m_choice->GetSelection());
        default:
            return wxString();
    }
}

// Hidden controls are switched too, so one that a later SetValueType shows already has the right
// state. The result is the panel's own.
bool QueryValuePanel::Enable(bool enable) {
    m_text->Enable(enable);
    m_choice->Enable(enable);
    m_list->Enable(enable);
    m_dateTime->Enable(enable);
    m_date->Enable(enable);
    m_time->Enable(enable);
    return wxPanel::Enable(enable);
}

// Text and numbers are judged by the validator from SetRType, date and time controls by their own
// field check. The list types have nothing to check and pass.
bool QueryValuePanel::CheckValue() {
    switch (m_valueType) {
        case QUERY_VALUE_TEXT:
        case QUERY_VALUE_NUMBER: {
            wxValidator* validator = m_text->GetValidator();
            return validator == nullptr || validator->Validate(this);
        }
        case QUERY_VALUE_DATETIME:
            return m_dateTime->CheckFields();
        case QUERY_VALUE_DATE:
            return m_date->CheckFields();
        case QUERY_VALUE_TIME:
            return m_time->CheckFields();
        default:
            return true;
    }
}

// SetValueType shows at most one control, so the first hit is the only one; null means the type
// has none. IsShown reads the control's own flag, so this also works before the dialog is on
// screen.
wxWindow* QueryValuePanel::GetShownControl() const {
    wxWindow* controls[] = {m_text, m_choice, m_list, m_dateTime, m_date, m_time};
    for (wxWindow* control : controls)
        if (control->IsShown()) return control;
    return nullptr;
}
