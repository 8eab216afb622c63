// The custom field dialog. See custom_field_dialog.h.
#include "admin/custom_field_dialog.h"

#include "admin/photheca_properties.h"
#include "catalog/definitions.h"
#include "catalog/vocabulary.h"
#include "foundation/choice_combo.h"
#include "foundation/choice_dialog.h"
#include "foundation/dialog_focus.h"
#include "foundation/help_pages.h"
#include "foundation/message_box.h"
#include "foundation/rtype.h"
#include "foundation/rtype_ctrl.h"
#include "foundation/small_widgets.h"
#include "foundation/text_utils.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/log.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/textdlg.h>

namespace {

// Lets the user define one custom field and hands the result to the caller's objects only on Ok.
// The constructor splits the stored rtype into options and fills three option panels, of which
// ShowTypePanel leaves visible the one that fits the type combo. OnOK runs the validators, then
// the range checks, then gathers the controls into a CustomFieldOptions and composes the new rtype
// from it. Until then the edits live in the controls and in m_description, so Cancel leaves the
// definition and the choices as they were.
long TextToLong(const wxString& text) {
    long value = 0;
    // The success result of ToLong is not looked at: an empty field gives 0.
    kvTrim(text).ToLong(&value);
    return value;
}

// One rtype drives both the control and its validator. The validator is given no string to fill,
// so OnOK reads these fields from the controls through TextToLong.
kvRTypeTextCtrl* OptionField(wxWindow* parent, const wxString& rtype, const wxString& value,
                             int width) {
    return new kvRTypeTextCtrl(parent, wxID_ANY, rtype, value, wxDefaultPosition, wxSize(width, -1),
                               0, kvRTypeValidator(rtype));
}

// The number the range fields hold.
const char kRangeRType[] = "F15";

// Min Value and Max Value: the keys of a decimal number and the comma. The
// comma a user of a decimal-comma locale types is kept, not dropped, so that
// Ok can say how to write the number (CheckRangeField) instead of storing
// "1,5" as 15.
kvRTypeTextCtrl* RangeField(wxWindow* parent, const wxString& value) {
    // The validator's rtype is built from the limits of the number rtype: for a length n and a
    // character set S it reads "An,S,". The first comma separates the set from the length, the
    // last one adds the comma itself to the set.
    const kvRTypeInputLimits number = kvGetRTypeInputLimits(kRangeRType);
    const wxString rtype = wxString::Format("A%d,%s,", number.maxLength, number.allowedChars);
    // The control keeps the number rtype; only the validator gets the wider character set, which
    // lets a typed comma survive until CheckRangeField sees it.
    return new kvRTypeTextCtrl(parent, wxID_ANY, kRangeRType, value, wxDefaultPosition,
                               wxSize(120, -1), 0, kvRTypeValidator(rtype));
}

// The check of a range field at Ok: a decimal comma is answered with how
// to write the number, anything else by the number check of the field.
// On failure the field has the focus.
bool CheckRangeField(wxTextCtrl* field) {
    // The comma is looked for before the number check, so "1,5" gets the hint about the decimal
    // point and not a general number error. An empty text passes, as the constructor itself leaves
    // both fields empty when there is no range.
    const wxString text = kvTrim(field->GetValue());
    wxString message;
    if (text.Contains(","))
        message = _("Enter the values with a decimal point, such as 1.5");
    else if (text.empty() || kvCheckRTypeNumber(kRangeRType, text, &message))
        return true;
    // Passed through "%s" so that a percent sign in the message is not taken for a format
    // specifier.
    wxLogError("%s", message);
    field->SetFocus();
    return false;
}

// With `inRow` the label goes into a horizontal box sizer, where wxALIGN_RIGHT has no meaning
// along the sizer's own direction and newer wxWidgets asserts on it. In the grids the flag stays
// and pushes the label towards its field.
void Label(wxWindow* parent, wxSizer* sizer, const wxString& text, bool inRow = false) {
    sizer->Add(new kvColoredStaticText(parent, wxID_ANY, text, *wxBLUE, wxDefaultPosition,
                                       wxDefaultSize, wxALIGN_RIGHT),
               0, (inRow ? 0 : wxALIGN_RIGHT) | wxALIGN_CENTER_VERTICAL | wxALL, 5);
}

}  // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(CustomFieldDialog, kvSmartDialog)
    EVT_BUTTON(wxID_OK, CustomFieldDialog::OnOK)
    EVT_COMBOBOX(ID_FIELD_TYPE, CustomFieldDialog::OnTypeSelected)
    EVT_BUTTON(ID_FIELD_STRING_ADD, CustomFieldDialog::OnAddString)
    EVT_BUTTON(ID_FIELD_STRING_REMOVE, CustomFieldDialog::OnRemoveString)
    EVT_BUTTON(ID_FIELD_STRING_EDIT, CustomFieldDialog::OnEditString)
    EVT_LISTBOX_DCLICK(ID_FIELD_STRINGS, CustomFieldDialog::OnEditString)
    EVT_UPDATE_UI(wxID_ANY, CustomFieldDialog::OnUpdateUI)
wxEND_EVENT_TABLE();
// clang-format on

CustomFieldDialog::CustomFieldDialog(wxWindow* parent, CustomFieldDef* def, wxArrayString* choices)
    : kvSmartDialog(parent, wxID_ANY,
                    def->GetId() != 0 ? _("Edit Custom Field") : _("New Custom Field")),
      m_def(def),
      m_choices(choices),
      m_description(kvTrimRight(def->GetDescription())) {
    // Holds the settings for all panels at once, so each panel can be filled whatever the type of
    // the field is.
    const CustomFieldOptions options = ReadCustomFieldRType(def->GetType(), def->GetRType());

    auto* main = new wxBoxSizer(wxVERTICAL);
    auto* head = new wxFlexGridSizer(2, 0, 0);
    Label(this, head, _("Description/Prompt:"));
    // The control starts empty because its validator works on m_description: the text is brought
    // in when the dialog transfers data to its controls, and comes back with
    // TransferDataFromWindow in OnOK.
    auto* description =
        new kvRTypeTextCtrl(this, wxID_ANY, "A100", wxString(), wxDefaultPosition, wxSize(200, -1),
                            0, kvRTypeValidator("A100", &m_description));
    head->Add(description, 0, wxALL, 5);
    // The description is typed over: its text selected.
    kvStartKeyboardIn(this, description);
    Label(this, head, _("Type:"));
    wxArrayString types;
    // The names are added in the order of the type numbers, so the combo's index is the type.
    // SetSelection below, ShowTypePanel and OnOK rely on this; a sorted combo would store the
    // wrong type.
    for (int i = 0; i < CUSTOM_FIELD_TYPE_COUNT; ++i)
        types.Add(wxGetTranslation(CustomFieldTypeNames[i]));
    m_type = new wxComboBox(this, ID_FIELD_TYPE, wxString(), wxDefaultPosition, wxDefaultSize,
                            types, wxCB_DROPDOWN | wxCB_READONLY);
    kvMakeChoiceComboOneStop(m_type);
    // A type number outside the table leaves the combo without a selection, a state that
    // ShowTypePanel and OnOK both test for.
    if (def->GetType() >= 0 && def->GetType() < CUSTOM_FIELD_TYPE_COUNT)
        m_type->SetSelection(def->GetType());
    // An existing field's values were stored for its type.
    m_type->Enable(def->GetId() == 0);
    head->Add(m_type, 0, wxALL, 5);
    main->Add(head, 0, wxEXPAND | wxALL, 5);

    auto* options_area = new wxBoxSizer(wxVERTICAL);
    // String panel.
    m_stringPanel = new wxPanel(this);
    {
        // The box sizer is the panel's only top sizer and its controls are children of the static
        // box, so showing or hiding the panel takes the whole group along.
        auto* box = new wxStaticBoxSizer(wxVERTICAL, m_stringPanel, _("String/Memo Options"));
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        Label(box->GetStaticBox(), row, _("Max Length:"), true);
        m_stringMaxLengthText = OptionField(box->GetStaticBox(), "3I,1 100",
                                            wxString::Format("%d", options.stringMaxLength), 50);
        row->Add(m_stringMaxLengthText, 0, wxALL, 5);
        box->Add(row);
        m_stringUpperCheck = new wxCheckBox(box->GetStaticBox(), wxID_ANY, _("Force Uppercase"));
        m_stringUpperCheck->SetValue(options.stringUpper);
        box->Add(m_stringUpperCheck, 0, wxALIGN_CENTER | wxALL, 5);
        m_stringPanel->SetSizer(box);
    }
    // String List panel.
    m_listPanel = new wxPanel(this);
    {
        auto* box = new wxStaticBoxSizer(wxVERTICAL, m_listPanel, _("String List Options"));
        wxWindow* inner = box->GetStaticBox();
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        Label(inner, row, _("Max Length:"), true);
        m_listMaxLengthText =
            OptionField(inner, "3I,1 100", wxString::Format("%d", options.listMaxLength), 50);
        row->Add(m_listMaxLengthText, 0, wxALL, 5);
        box->Add(row);
        m_listUpperCheck = new wxCheckBox(inner, wxID_ANY, _("Force Uppercase"));
        m_listUpperCheck->SetValue(options.listUpper);
        box->Add(m_listUpperCheck, 0, wxALL, 5);
        box->Add(new wxStaticText(inner, wxID_ANY, _("Strings:")), 0, wxALL, 5);
        m_strings = new wxListBox(inner, ID_FIELD_STRINGS, wxDefaultPosition, wxSize(-1, 120));
        // Without a caller's list the box stays empty, and OnUpdateUI keeps it and its buttons
        // disabled.
        if (choices != nullptr) m_strings->Append(*choices);
        box->Add(m_strings, 1, wxEXPAND | wxALL, 5);
        auto* buttons = new wxBoxSizer(wxHORIZONTAL);
        // The ids tie the buttons to their handlers in the event table and to the enabling rules
        // in OnUpdateUI, so a further button needs an entry in both.
        const struct {
            int id;
            wxString label, tip;
        } list[] = {{ID_FIELD_STRING_ADD, _("&Add"), _("Add new string")},
                    {ID_FIELD_STRING_REMOVE, _("&Remove"), _("Remove selected string")},
                    {ID_FIELD_STRING_EDIT, _("&Edit"), _("Edit selected string")}};
        for (const auto& b : list) {
            auto* button = new wxButton(inner, b.id, b.label);
            button->SetToolTip(b.tip);
            buttons->Add(button, 0, wxALL, 5);
        }
        box->Add(buttons);
        m_listPanel->SetSizer(box);
    }
    // Number panel.
    m_numberPanel = new wxPanel(this);
    {
        auto* box = new wxStaticBoxSizer(wxVERTICAL, m_numberPanel, _("Number Options"));
        wxWindow* inner = box->GetStaticBox();
        auto* grid = new wxFlexGridSizer(2, 0, 0);
        Label(inner, grid, _("Max Length:"));
        m_numberMaxLengthText =
            OptionField(inner, "2I,1 10", wxString::Format("%d", options.numberMaxLength), 50);
        grid->Add(m_numberMaxLengthText, 0, wxALL, 5);
        Label(inner, grid, _("Decimals:"));
        m_decimalsText = OptionField(inner, "1I,0 9", wxString::Format("%d", options.decimals), 50);
        grid->Add(m_decimalsText, 0, wxALL, 5);
        // Equal bounds stand for no range: 0 and 0 leave both fields empty, while 0 and 10 fill
        // both, the 0 included.
        const bool range = options.minValue != options.maxValue;
        Label(inner, grid, _("Min Value:"));
        m_minText =
            RangeField(inner, range ? FormatOptionNumber(options.minValue, options.decimals) : "");
        grid->Add(m_minText, 0, wxALL, 5);
        Label(inner, grid, _("Max Value:"));
        m_maxText =
            RangeField(inner, range ? FormatOptionNumber(options.maxValue, options.decimals) : "");
        grid->Add(m_maxText, 0, wxALL, 5);
        box->Add(grid);
        m_numberPanel->SetSizer(box);
    }
    // All three panels stay in the sizer, since hidden ones take no room in it. Only the list
    // panel has a proportion of 1, so it alone takes up extra height.
    options_area->Add(m_stringPanel, 0, wxEXPAND);
    options_area->Add(m_listPanel, 1, wxEXPAND);
    options_area->Add(m_numberPanel, 0, wxEXPAND);
    main->Add(options_area, 1, wxEXPAND | wxALL, 10);

    auto* buttons = CreateButtonRow(kvBUTTONS_HELP_OK_CANCEL);
    main->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 5);
    SetAutoLayout(true);
    SetSizer(main);
    // The option fields are children of static boxes inside the panels, not of the dialog itself;
    // this style makes Validate and the data transfer reach them.
    SetExtraStyle(GetExtraStyle() | wxWS_EX_VALIDATE_RECURSIVELY);
    // Comes after SetSizer, because it fits the dialog through GetSizer(), and before the
    // centring, which needs the final size.
    ShowTypePanel();
    CentreOnParent(wxBOTH);
    InstallHelpAccelerator();
    kvPushHelpPage("customfieldsdialog.html");
}

CustomFieldDialog::~CustomFieldDialog() {
    // Matches the push at the end of the constructor; without it the page would stay on the help
    // stack after the dialog is gone.
    kvPopHelpPage();
}

void CustomFieldDialog::ShowTypePanel() {
    const int type = m_type->GetSelection();
    if (type == wxNOT_FOUND) return;
    // At most one panel is visible. A type without options, such as Date, hides all three.
    m_stringPanel->Show(type == CUSTOM_FIELD_STRING);
    m_listPanel->Show(type == CUSTOM_FIELD_STRING_LIST);
    m_numberPanel->Show(type == CUSTOM_FIELD_NUMBER);
    // SetSizeHints below leaves a minimum size from the previous type. Lifting it first lets Fit
    // shrink the dialog when the new panel is smaller than the old one.
    SetMinSize(wxSize(1, 1));
    GetSizer()->Fit(this);
    GetSizer()->SetSizeHints(this);
}

void CustomFieldDialog::OnTypeSelected(wxCommandEvent& /*event*/) {
    ShowTypePanel();
}

void CustomFieldDialog::OnOK(wxCommandEvent& /*event*/) {
    // Each failed check returns with the dialog still open. Up to the first setter call on m_def
    // the only thing written is m_description, a copy, so a refused Ok leaves the caller's
    // definition alone.
    if (!Validate() || !TransferDataFromWindow()) return;
    // The range fields are checked here, also on a hidden panel, as the
    // validators check the other fields.
    if (!CheckRangeField(m_minText) || !CheckRangeField(m_maxText)) return;
    const int type = m_type->GetSelection();
    if (type == wxNOT_FOUND) return;
    CustomFieldOptions options;
    // The fields of hidden panels are read too; which options count for the rtype is left to
    // ComposeCustomFieldRType, which gets the type as well.
    options.stringMaxLength = static_cast<int>(TextToLong(m_stringMaxLengthText->GetValue()));
    options.stringUpper = m_stringUpperCheck->GetValue();
    options.listMaxLength = static_cast<int>(TextToLong(m_listMaxLengthText->GetValue()));
    options.listUpper = m_listUpperCheck->GetValue();
    options.numberMaxLength = static_cast<int>(TextToLong(m_numberMaxLengthText->GetValue()));
    options.decimals = static_cast<int>(TextToLong(m_decimalsText->GetValue()));
    // For the other types minValue and maxValue keep the defaults of CustomFieldOptions, whatever
    // text the hidden range fields hold.
    if (type == CUSTOM_FIELD_NUMBER) {
        // Read in the C locale: the stored range separates its numbers by a
        // blank and never carries a decimal comma.
        if (!ParseOptionNumber(m_minText->GetValue(), &options.minValue) ||
            !ParseOptionNumber(m_maxText->GetValue(), &options.maxValue)) {
            wxLogError(_("Enter the values with a decimal point, such as 1.5"));
            return;
        }
        // Refuses a minimum of 5 with a maximum of 1; equal values pass.
        if (options.minValue > options.maxValue) {
            kvMessageBox(_("Minimum value must be less than maximum"), GetTitle(), wxOK, this);
            return;
        }
    }
    // No check follows from here on, so description, type and rtype change together or not at all.
    m_def->SetDescription(kvTrimRight(m_description));
    m_def->SetType(type);
    m_def->SetRType(ComposeCustomFieldRType(type, options));
    // Any other type leaves the caller's list as it was. For a list field the old choices are
    // replaced as a whole, in the order of the box, which carries additions, removals and edits
    // alike.
    if (type == CUSTOM_FIELD_STRING_LIST && m_choices != nullptr) {
        m_choices->Clear();
        for (unsigned i = 0; i < m_strings->GetCount(); ++i)
            m_choices->Add(m_strings->GetString(i));
    }
    EndWithOk();
}

void CustomFieldDialog::OnAddString(wxCommandEvent& /*event*/) {
    const wxString value =
        kvGetTextFromUser(_("Enter new value:"), _("Custom Field String Value"), wxString(), this);
    // An empty result adds nothing, so no empty choice gets in this way. The text goes to the end
    // of the box and reaches m_choices only in OnOK.
    if (!value.empty()) m_strings->Append(value);
}

void CustomFieldDialog::OnRemoveString(wxCommandEvent& /*event*/) {
    const int selection = m_strings->GetSelection();
    if (selection != wxNOT_FOUND) m_strings->Delete(static_cast<unsigned>(selection));
}

void CustomFieldDialog::OnEditString(wxCommandEvent& /*event*/) {
    // This handler also serves a double click in the list, so it tests the selection itself and
    // does not count on the state of the Edit button.
    const int selection = m_strings->GetSelection();
    if (selection == wxNOT_FOUND) return;
    const wxString value =
        kvGetTextFromUser(_("Edit value:"), _("Custom Field String Value"),
                          m_strings->GetString(static_cast<unsigned>(selection)), this);
    // An empty result keeps the old string; taking a string out is left to OnRemoveString.
    if (!value.empty()) m_strings->SetString(static_cast<unsigned>(selection), value);
}

void CustomFieldDialog::OnUpdateUI(wxUpdateUIEvent& event) {
    // The choices stay pending until the field is stored, so a new field may
    // have them as well as an existing one; only a list needs a caller's list.
    switch (event.GetId()) {
        case ID_FIELD_STRINGS:
        case ID_FIELD_STRING_ADD:
            // Adding needs no selection, so an empty list can get its first string.
            event.Enable(m_choices != nullptr);
            break;
        case ID_FIELD_STRING_REMOVE:
        case ID_FIELD_STRING_EDIT:
            event.Enable(m_choices != nullptr && m_strings->GetSelection() != wxNOT_FOUND);
            break;
        default:
            // The event table sends the update events of all ids here; skipping passes the ones
            // not handled above on to further handlers.
            event.Skip();
    }
}
