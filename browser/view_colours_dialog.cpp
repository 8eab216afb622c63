// The view colours dialog. See view_colours_dialog.h.
#include "browser/view_colours_dialog.h"

#include "foundation/help_pages.h"
#include "foundation/small_widgets.h"

#include <wx/button.h>
#include <wx/colordlg.h>
#include <wx/sizer.h>

namespace {

// Shows one button per view colour and uses each button's background as the working copy of that
// colour until Ok. The constructor paints the buttons from the caller's array, the chooser and
// Restore Defaults repaint them, and OnOK reads them back into the array. One index from 0 to 4
// ties together the labels, the defaults, the button ids and the caller's array, so a change of
// order has to be made in all of them.
const char* const kLabels[VIEW_COLOUR_COUNT] = {"Background Color:", "Font Color:", "Frame Color:",
                                                "Selected Frame Color:", "Highlight Color:"};
const unsigned char kDefaults[VIEW_COLOUR_COUNT][3] = {
    {128, 128, 128}, {255, 255, 255}, {0, 0, 128}, {0, 0, 255}, {255, 255, 255}};

}  // namespace

// An index out of range gives an invalid colour, for which IsOk() is false, instead of reading
// past the table.
wxColour DefaultViewColour(int index) {
    if (index < 0 || index >= VIEW_COLOUR_COUNT) return wxColour();
    return wxColour(kDefaults[index][0], kDefaults[index][1], kDefaults[index][2]);
}

// clang-format off
wxBEGIN_EVENT_TABLE(ViewColorsDialog, kvSmartDialog)
    EVT_BUTTON(wxID_OK, ViewColorsDialog::OnOK)
    EVT_COMMAND_RANGE(ID_VIEW_COLOUR_FIRST, ID_VIEW_COLOUR_LAST, wxEVT_BUTTON, ViewColorsDialog::OnColorButton)
    EVT_BUTTON(ID_VIEW_COLOURS_DEFAULTS, ViewColorsDialog::OnRestoreDefaults)
    EVT_UPDATE_UI(wxID_ANY, ViewColorsDialog::OnUpdateUI)
wxEND_EVENT_TABLE();
// clang-format on

ViewColorsDialog::ViewColorsDialog(wxWindow* parent, wxColour* colours)
    : kvSmartDialog(parent, wxID_ANY, _("View Colors"), wxDefaultPosition, wxSize(500, 300),
                    wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX),
      m_colours(colours) {
    auto* grid = new wxFlexGridSizer(2, 0, 0);
    for (int i = 0; i < VIEW_COLOUR_COUNT; ++i) {
        // The table holds the untranslated text; looking it up here uses the language in force
        // when the dialog opens.
        grid->Add(new kvColoredStaticText(this, wxID_ANY, wxGetTranslation(kLabels[i]), *wxBLUE,
                                          wxDefaultPosition, wxDefaultSize, wxALIGN_RIGHT),
                  0, wxALL | wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL, 5);
        // The id carries the index, which OnColorButton gets back by subtraction.
        m_buttons[i] = new wxButton(this, ID_VIEW_COLOUR_FIRST + i, wxEmptyString);
        m_buttons[i]->SetBackgroundColour(m_colours[i]);
        grid->Add(m_buttons[i], 0, wxALL, 5);
    }
    wxSizer* buttons = CreateButtonRow(kvBUTTONS_HELP_OK_CANCEL,
                                       {{ID_VIEW_COLOURS_DEFAULTS, _("Restore Defaults")}});

    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(grid, 1, wxEXPAND | wxALL, 5);
    top->Add(buttons, 0, wxEXPAND | wxALL, 5);
    SetAutoLayout(true);
    SetSizer(top);
    top->Fit(this);
    // Has to follow Fit, so that the fitted size, not the one passed to the base class, becomes
    // the minimum.
    SetMinSize(GetSize());
    Centre(wxBOTH);
    InstallHelpAccelerator();
    kvPushHelpPage("viewcolorsdialog.html");
}

// Takes off the help page pushed by the constructor; the two calls must stay paired.
ViewColorsDialog::~ViewColorsDialog() {
    kvPopHelpPage();
}

void ViewColorsDialog::OnOK(wxCommandEvent& /*event*/) {
    for (int i = 0; i < VIEW_COLOUR_COUNT; ++i) m_colours[i] = m_buttons[i]->GetBackgroundColour();
    EndWithOk();
}

void ViewColorsDialog::OnColorButton(wxCommandEvent& event) {
    // For example, id 3092 gives index 2, the frame colour.
    const int index = event.GetId() - ID_VIEW_COLOUR_FIRST;
    if (index < 0 || index >= VIEW_COLOUR_COUNT) return;
    wxButton* button = m_buttons[index];
    // A new record each time: the chooser opens in its basic form with the
    // default custom colours.
    wxColourData data;
    data.SetColour(button->GetBackgroundColour());
    data.SetChooseFull(false);
    wxColourDialog dialog(this, &data);
    // Leaving the chooser without Ok keeps the button's present colour.
    if (dialog.ShowModal() != wxID_OK) return;
    button->SetBackgroundColour(dialog.GetColourData().GetColour());
    button->Refresh();
}

// Repaints the buttons only; the caller's array still changes only through OnOK, so Cancel also
// undoes a restore.
void ViewColorsDialog::OnRestoreDefaults(wxCommandEvent& /*event*/) {
    for (int i = 0; i < VIEW_COLOUR_COUNT; ++i) {
        m_buttons[i]->SetBackgroundColour(DefaultViewColour(i));
        m_buttons[i]->Refresh();
    }
}

void ViewColorsDialog::OnUpdateUI(wxUpdateUIEvent& /*event*/) {}
