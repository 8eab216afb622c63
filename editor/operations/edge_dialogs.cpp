// The border, frame and raise/lower dialogs. See edge_dialogs.h.
#include "editor/operations/edge_dialogs.h"

#include "editor/operations/operation_dialog.h"
#include "editor/operations/operation_values.h"
#include "foundation/help_pages.h"
#include "foundation/radio_box_keys.h"
#include "foundation/rtype_ctrl.h"
#include "foundation/small_widgets.h"

#include <wx/button.h>
#include <wx/colordlg.h>
#include <wx/config.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>

namespace {

// Builds dialogs made of whole-number fields and an optional colour, loads them from the
// configuration and writes them back when OK is accepted. A derived constructor hands its row
// table to the base constructor, which creates the controls, and then calls Finish, which adds the
// buttons and the layout. Accessors read the controls by row index, so the order of a row table
// has to match the indexes used in that dialog's getters. Defaults changes the controls alone; the
// configuration is touched in OnOK, after the checks.
constexpr const char* kSizeRType = "5I,1 10000";
// The raise dialog uses the same number for its width field. The two do not meet, because that
// dialog has no colour row and so never binds the button handler.
constexpr int kEdgeColourId = 4001;

}  // namespace

imEdgeDialogBase::imEdgeDialogBase(wxWindow* parent, const wxString& title,
                                   const wxString& helpPage, const wxString& group,
                                   std::vector<Row> rows, bool hasColour)
    : kvSmartDialog(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize,
                    wxDEFAULT_DIALOG_STYLE, wxString(), "kvSmartDialog"),
      m_group(group),
      m_helpPage(helpPage),
      m_rows(std::move(rows)),
      m_hasColour(hasColour) {
    wxConfigBase* config = wxConfigBase::Get();
    m_grid = new wxFlexGridSizer(3, 0, 0);
    // One pass fills the three cells of a grid line and appends one field, so m_fields[i] stays
    // the field of m_rows[i]; FieldInt and OnOK rely on that.
    for (const Row& row : m_rows) {
        m_grid->Add(new kvColoredStaticText(this, wxID_ANY, wxGetTranslation(row.label), *wxBLUE,
                                            wxDefaultPosition, wxDefaultSize, wxALIGN_RIGHT),
                    0, wxALL | wxALIGN_RIGHT, 5);
        // The stored value goes in as text, with "10" when the key is absent. The same type string
        // configures the control and its validator, so both apply one range.
        auto* field = new kvRTypeTextCtrl(
            this, row.id, kSizeRType, config->Read(imSettingKey(m_group, row.key), "10"),
            wxDefaultPosition, wxDefaultSize, 0, kvRTypeValidator(kSizeRType));
        m_grid->Add(field, 0, wxALL | wxEXPAND, 5);
        m_fields.push_back(field);
        m_grid->Add(new kvColoredStaticText(this, wxID_ANY, wxGetTranslation("pixels"), *wxBLACK),
                    0, wxALL, 5);
    }
    if (m_hasColour) {
        m_grid->Add(new kvColoredStaticText(this, wxID_ANY, wxGetTranslation("Color:"), *wxBLUE,
                                            wxDefaultPosition, wxDefaultSize, wxALIGN_RIGHT),
                    0, wxALL | wxALIGN_RIGHT, 5);
        m_colourButton = new wxButton(this, kEdgeColourId, "Select Color");
        m_grid->Add(m_colourButton, 0, wxALL | wxEXPAND, 5);
        // The blank cell stands where the other rows have "pixels" and keeps the line at three
        // cells.
        m_grid->Add(1, 1, 0, wxEXPAND);
        m_colour = imReadStoredColour(config, m_group);
        ShowColour();
        Bind(wxEVT_BUTTON, &imEdgeDialogBase::OnSelectColour, this, kEdgeColourId);
    }
    Bind(wxEVT_BUTTON, &imEdgeDialogBase::OnOK, this, wxID_OK);
    Bind(wxEVT_BUTTON, &imEdgeDialogBase::OnDefaults, this, imID_DEFAULTS);
}

imEdgeDialogBase::~imEdgeDialogBase() {
    // Balances the help page pushed through Finish, so each derived constructor has to call Finish
    // exactly once.
    kvPopHelpPage();
}

void imEdgeDialogBase::Finish(wxWindow* extra) {
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(m_grid, 0, wxALL | wxEXPAND, 5);
    if (extra != nullptr) top->Add(extra, 0, wxALL | wxEXPAND, 5);
    imFinishOperationDialog(this, top, m_helpPage, true);
}

// Parses the field's current text at each call. The result is known to be in range only after the
// check in OnOK has passed; index must be below the number of rows.
int imEdgeDialogBase::FieldInt(size_t index) const {
    return imLeadingInt(m_fields[index]->GetValue());
}

// m_colourButton is null in a dialog without a colour row, so callers test m_hasColour first.
void imEdgeDialogBase::ShowColour() {
    m_colourButton->SetBackgroundColour(m_colour);
    m_colourButton->SetForegroundColour(imSwatchLabelColour(m_colour));
    m_colourButton->Refresh();
}

void imEdgeDialogBase::ChooseColour(const wxColour& colour) {
    if (!m_hasColour || !colour.IsOk()) return;
    // Rebuilding the colour from its three components drops any alpha, in line with the fixed
    // opacity of 255.
    m_colour = wxColour(colour.Red(), colour.Green(), colour.Blue());
    ShowColour();
}

void imEdgeDialogBase::OnSelectColour(wxCommandEvent&) {
    // wxGetColourFromUser returns an invalid colour on cancel, which ChooseColour ignores.
    ChooseColour(wxGetColourFromUser(this, m_colour));
}

// Nothing is stored here: Cancel afterwards leaves the configuration as it was.
void imEdgeDialogBase::OnDefaults(wxCommandEvent&) {
    if (m_hasColour) {
        m_colour = *wxBLACK;
        ShowColour();
    }
    for (kvRTypeTextCtrl* field : m_fields) field->SetValue("10");
    ResetExtraDefaults();
}

void imEdgeDialogBase::OnOK(wxCommandEvent&) {
    // Both checks come before the first write, so a refused field cannot leave a half-updated
    // group behind.
    if (!Validate() || !TransferDataFromWindow()) return;
    wxConfigBase* config = wxConfigBase::Get();
    if (m_hasColour) imWriteStoredColour(config, m_group, m_colour);
    for (size_t i = 0; i < m_rows.size(); ++i) {
        config->Write(imSettingKey(m_group, m_rows[i].key), m_fields[i]->GetValue());
    }
    WriteExtraSettings(config);
    config->Flush();
    EndWithOk();
}

imBorderDialog::imBorderDialog(wxWindow* parent, const imImage&, const wxBitmap&)
    : imEdgeDialogBase(parent, wxGetTranslation("Border"), "imageborderdialog.html",
                       "/BorderDialog", {{"Width:", "Width", 4002}, {"Height:", "Height", 4003}},
                       true) {
    Finish(nullptr);
}

imFrameDialog::imFrameDialog(wxWindow* parent, const imImage&, const wxBitmap&)
    : imEdgeDialogBase(parent, wxGetTranslation("Frame"), "imageframedialog.html", "/FrameDialog",
                       {{"Width:", "Width", 4002},
                        {"Height:", "Height", 4003},
                        {"Inner Bevel:", "Inner", 4004},
                        {"Outer Bevel:", "Outer", 4005}},
                       true) {
    Finish(nullptr);
}

// The direction box is created after the base constructor has run, then handed to Finish to be
// placed below the grid.
imRaiseDialog::imRaiseDialog(wxWindow* parent, const imImage&, const wxBitmap&)
    : imEdgeDialogBase(parent, wxGetTranslation("Raise/Lower"), "imageraiselowerdialog.html",
                       "/RaiseDialog", {{"Width:", "Width", 4001}, {"Height:", "Height", 4002}},
                       false) {
    wxString choices[] = {wxGetTranslation("Raise"), wxGetTranslation("Lower")};
    m_directionBox =
        new wxRadioBox(this, wxID_ANY, wxGetTranslation("Direction"), wxDefaultPosition,
                       wxDefaultSize, 2, choices, 1, wxRA_SPECIFY_ROWS);
    kvMakeRadioBoxArrowsChoose(m_directionBox);
    long raise = wxConfigBase::Get()->ReadLong(imSettingKey(m_group, "Raise"), 1);
    // Entry 0 is Raise and entry 1 is Lower, the reverse of the stored flag: a stored 1 selects
    // entry 0, a stored 0 selects entry 1. Any other nonzero number counts as Raise.
    m_directionBox->SetSelection(raise != 0 ? 0 : 1);
    Finish(m_directionBox);
}

bool imRaiseDialog::GetRaise() const {
    return m_directionBox->GetSelection() == 0;
}

void imRaiseDialog::ResetExtraDefaults() {
    m_directionBox->SetSelection(0);
}

void imRaiseDialog::WriteExtraSettings(wxConfigBase* config) {
    config->Write(imSettingKey(m_group, "Raise"), GetRaise() ? 1L : 0L);
}
