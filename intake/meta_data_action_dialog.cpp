// MetaDataActionDialog. See meta_data_action_dialog.h.
#include "intake/meta_data_action_dialog.h"

#include "app/meta_data_maps.h"
#include "catalog/definitions.h"
#include "catalog/photheca.h"
#include "foundation/choice_combo.h"
#include "foundation/help_pages.h"
#include "foundation/message_box.h"
#include "foundation/radio_box_keys.h"
#include "foundation/small_widgets.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/config.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include <memory>

// clang-format off
wxBEGIN_EVENT_TABLE(MetaDataActionDialog, kvSmartDialog)
    EVT_BUTTON(wxID_OK, MetaDataActionDialog::OnOK)
    EVT_UPDATE_UI(wxID_ANY, MetaDataActionDialog::OnUpdateUI)
    EVT_CHAR_HOOK(MetaDataActionDialog::OnCharHook)
    EVT_CLOSE(MetaDataActionDialog::OnClose)
wxEND_EVENT_TABLE();
// clang-format on

namespace {
// The five labels, translated once for the run.
const wxString* ActionLabels() {
    static const wxString labels[] = {
        _("Add New Custom Field for this Meta Data Field"),
        _("Add New Custom Field for All Unknown Meta Data Fields"),
        _("Map to Custom Field (below)"),
        _("Ignore this Meta Data Field"),
        _("Ignore All Unknown Meta Data Fields"),
    };
    return labels;
}

}  // namespace

MetaDataActionDialog::MetaDataActionDialog(wxWindow* parent, const wxString& name, int* action,
                                           ptPhotheca* catalog, MetaDataMapList* maps)
    : kvSmartDialog(parent, wxID_ANY, _("Unknown Meta Data Field"), wxDefaultPosition,
                    wxDefaultSize, wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX),
      m_action(action),
      m_maps(maps),
      m_metaDataName(name) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    const wxString message =
        wxString::Format(_("No matching mapping or field found for meta data field: '%s'!"), name);
    auto* question = new kvColoredStaticText(this, wxID_ANY, message, *wxBLUE);
    // Measured before the dialog is realized, the line comes out a few pixels
    // short of what the toolkit then draws, and a long field name ran to the
    // dialog's right edge: the line gets two letters of room more.
    question->SetMinSize(
        wxSize(question->GetTextExtent(message).x + 2 * question->GetCharWidth(), -1));
    column->Add(question, 0, wxEXPAND | wxALL, 10);

    m_actionBox = new wxRadioBox(this, wxID_ANY, _("Action"), wxDefaultPosition, wxDefaultSize, 5,
                                 ActionLabels(), 1, wxRA_SPECIFY_COLS);
    kvMakeRadioBoxArrowsChoose(m_actionBox);
    if (*m_action >= 0 && *m_action <= 4) m_actionBox->SetSelection(*m_action);
    column->Add(m_actionBox, 1, wxEXPAND | wxALL, 10);

    auto* box = new wxStaticBoxSizer(wxVERTICAL, this, _("Map to Custom Field"));
    m_fieldChoice =
        new wxComboBox(box->GetStaticBox(), ID_METADATA_FIELD_CHOICE, wxEmptyString,
                       wxDefaultPosition, wxDefaultSize, 0, nullptr, wxCB_DROPDOWN | wxCB_READONLY);
    kvMakeChoiceComboOneStop(m_fieldChoice);
    if (catalog != nullptr) {
        std::unique_ptr<CustomFieldDefArray> fields(catalog->GetCustomFields());
        if (fields) {
            for (size_t i = 0; i < fields->GetCount(); ++i)
                m_fieldChoice->Append(fields->Item(i).GetDescription());
        }
    }
    if (m_fieldChoice->GetCount() > 0) m_fieldChoice->SetSelection(0);
    box->Add(m_fieldChoice, 0, wxEXPAND | wxALL, 5);
    column->Add(box, 0, wxEXPAND | wxALL, 10);

    column->Add(CreateButtonRow(kvBUTTON_HELP | kvBUTTON_OK), 0, wxEXPAND | wxALL, 10);

    // Without a Cancel button the toolkit would take Escape and the close
    // box as "Ok"; both close the dialog without a choice instead.
    SetEscapeId(wxID_NONE);
    SetSizerAndFit(column);
    SetMinSize(GetSize());
    Centre(wxBOTH);
    InstallHelpAccelerator();
    kvPushHelpPage("metadataactiondialog.html");
}

MetaDataActionDialog::~MetaDataActionDialog() {
    kvPopHelpPage();
}

void MetaDataActionDialog::OnOK(wxCommandEvent& /*event*/) {
    if (!Validate() || !TransferDataFromWindow()) return;
    *m_action = m_actionBox->GetSelection();
    if (m_maps != nullptr && (*m_action == 2 || *m_action == 3)) {
        auto* map = new MetaDataMap;
        map->m_ignore = *m_action == 3;
        map->m_description = m_metaDataName;
        if (*m_action == 2) map->m_customField = m_fieldChoice->GetStringSelection();
        m_maps->Add(map);
        m_maps->Save(wxConfigBase::Get());
    }
    EndWithOk();
}

void MetaDataActionDialog::OnUpdateUI(wxUpdateUIEvent& event) {
    if (event.GetId() == ID_METADATA_FIELD_CHOICE) event.Enable(m_actionBox->GetSelection() == 2);
    // A map to no field would drop the name for good: "Ok" waits for a field.
    if (event.GetId() == wxID_OK)
        event.Enable(m_actionBox->GetSelection() != 2 || m_fieldChoice->GetSelection() >= 0);
}

void MetaDataActionDialog::OnCharHook(wxKeyEvent& event) {
    if (event.GetKeyCode() == WXK_ESCAPE) {
        if (IsModal()) EndModal(wxID_CANCEL);
        return;
    }
    event.Skip();
}

void MetaDataActionDialog::OnClose(wxCloseEvent& /*event*/) {
    if (IsModal())
        EndModal(wxID_CANCEL);
    else
        Hide();
}

void AskMetaDataAction(wxWindow* parent, const wxString& name, int* action, ptPhotheca* catalog,
                       MetaDataMapList* maps) {
    // Errors logged before the question (an entry refused earlier in the
    // same run) are shown first, each in its own box that the user closes;
    // while the question waits, new ones are held back, so that no message
    // box opens over it, and they are shown after it.
    wxLog::FlushActive();
    MetaDataActionDialog dialog(parent, name, action, catalog, maps);
    wxLog::Suspend();
    kvShowModalOver(dialog, dialog.GetParent());
    wxLog::Resume();
}
