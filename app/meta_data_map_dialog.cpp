// MetaDataMapDialog. See meta_data_map_dialog.h.
#include "app/meta_data_map_dialog.h"

#include "app/meta_data_maps.h"
#include "catalog/definitions.h"
#include "catalog/photheca.h"
#include "foundation/help_pages.h"
#include "foundation/rtype_ctrl.h"
#include "foundation/small_widgets.h"

#include <wx/accel.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/sizer.h>

#include <memory>

namespace {

// Edits one meta-data map in a modal form. The constructor copies the map's three values into the
// controls, and from then on the user changes only the controls. OnUpdateUI greys the custom-field
// box while Ignore is ticked. OnOK checks the input and copies it back through m_map, which is
// borrowed and so must outlive the dialog.
enum {
    ID_MAP_IGNORE = 3121,
    ID_MAP_DESCRIPTION = 3123,
    ID_MAP_CUSTOM_FIELD = 3124,
};

}  // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(MetaDataMapDialog, kvSmartDialog)
    EVT_BUTTON(wxID_OK, MetaDataMapDialog::OnOK)
    EVT_UPDATE_UI(wxID_ANY, MetaDataMapDialog::OnUpdateUI)
wxEND_EVENT_TABLE();
// clang-format on

MetaDataMapDialog::MetaDataMapDialog(wxWindow* parent, MetaDataMap* map, ptPhotheca* photheca)
    : kvSmartDialog(parent, wxID_ANY, _("Meta Data Map"), wxDefaultPosition, wxDefaultSize,
                    wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX),
      m_map(map) {
    auto* grid = new wxFlexGridSizer(2, 0, 0);
    grid->Add(new kvColoredStaticText(this, wxID_ANY, _("Meta Data Desc:"), *wxBLUE,
                                      wxDefaultPosition, wxDefaultSize, wxALIGN_RIGHT),
              0, wxALL, 5);
    m_descriptionText =
        new kvRTypeTextCtrl(this, ID_MAP_DESCRIPTION, "A255", map->m_description, wxDefaultPosition,
                            wxSize(200, -1), 0, kvRTypeValidator("A255"));
    grid->Add(m_descriptionText, 0, wxALL, 5);
    m_ignoreCheck = new wxCheckBox(this, ID_MAP_IGNORE, _("Ignore"));
    grid->Add(m_ignoreCheck, 0, wxALL, 5);
    // Fills the cell beside the check box; without it the next label would slip into that cell and
    // the combo box would start a row of its own.
    grid->Add(1, 1, 1, wxEXPAND);
    grid->Add(new kvColoredStaticText(this, wxID_ANY, _("Map To Custom Field:"), *wxBLUE,
                                      wxDefaultPosition, wxDefaultSize, wxALIGN_RIGHT),
              0, wxALL, 5);
    m_customFieldCombo =
        new wxComboBox(this, ID_MAP_CUSTOM_FIELD, map->m_customField, wxDefaultPosition,
                       wxDefaultSize, 0, nullptr, wxCB_DROPDOWN);
    grid->Add(m_customFieldCombo, 0, wxEXPAND | wxALL, 5);

    m_ignoreCheck->SetValue(map->m_ignore);
    if (photheca != nullptr) {
        // The returned array is owned here and freed at the end of this block.
        std::unique_ptr<CustomFieldDefArray> fields(photheca->GetCustomFields());
        if (fields != nullptr) {
            for (size_t n = 0; n < fields->GetCount(); ++n) {
                const wxString name = (*fields)[n].GetDescription();
                const int item = m_customFieldCombo->Append(name);
                // The comparison is exact, case included. If two fields share the name, the later
                // one ends up selected.
                if (name == map->m_customField) m_customFieldCombo->SetSelection(item);
            }
        }
        // Appending items may clear the typed text of a name the catalog lacks.
        if (m_customFieldCombo->GetSelection() == wxNOT_FOUND)
            m_customFieldCombo->SetValue(map->m_customField);
    }

    auto* buttons = CreateButtonRow(kvBUTTONS_HELP_OK_CANCEL);

    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(grid, 0, wxALL, 5);
    top->Add(buttons, 1, wxEXPAND | wxALL, 5);
    SetSizer(top);
    top->SetSizeHints(this);
    Fit();
    InstallHelpAccelerator();
    Centre(wxBOTH);
    m_descriptionText->SetFocus();
    // Pushed once here and popped once by the destructor, so the two calls must stay paired.
    kvPushHelpPage("metadatamapdialog.html");
}

MetaDataMapDialog::~MetaDataMapDialog() {
    kvPopHelpPage();
}

void MetaDataMapDialog::OnOK(wxCommandEvent& /*event*/) {
    // All checks run before the record is touched, so each early return leaves it as it was.
    if (!Validate() || !TransferDataFromWindow()) return;
    // A map without a description applies to no meta data: the list would
    // show it as a blank row.
    if (StripTrailingWhiteSpace(m_descriptionText->GetValue()).empty()) {
        wxLogError(_("Meta Data Desc cannot be empty!"));
        m_descriptionText->SetFocus();
        return;
    }
    // The field name is stored even when Ignore is ticked, because a disabled combo box still
    // returns its text; unticking Ignore later brings the name back. An empty name is accepted
    // too.
    m_map->m_ignore = m_ignoreCheck->GetValue();
    m_map->m_description = StripTrailingWhiteSpace(m_descriptionText->GetValue());
    m_map->m_customField = StripTrailingWhiteSpace(m_customFieldCombo->GetValue());
    EndWithOk();
}

// The event table routes the update events of every control here. The toolkit sends them in idle
// time, so the combo box follows the check box without a click handler.
void MetaDataMapDialog::OnUpdateUI(wxUpdateUIEvent& event) {
    if (event.GetId() == ID_MAP_CUSTOM_FIELD) event.Enable(!m_ignoreCheck->GetValue());
}
