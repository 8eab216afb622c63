// Rows shared by the text dialogs. See wizard_rows.h.
#include "textio/wizard_rows.h"

#include "foundation/small_widgets.h"
#include "textio/textio_ids.h"

#include <wx/button.h>
#include <wx/font.h>
#include <wx/intl.h>
#include <wx/panel.h>
#include <wx/sizer.h>

kvColoredStaticText* TextioLabel(wxWindow* parent, const wxString& text, long style) {
    return new kvColoredStaticText(parent, wxID_ANY, text, *wxBLUE, wxDefaultPosition,
                                   wxDefaultSize, style);
}

kvColoredStaticText* TextioHeading(wxWindow* page, const wxString& text, const wxFont& heading,
                                   const wxFont& normal) {
    page->SetFont(heading);
    kvColoredStaticText* label = TextioLabel(page, text, 0);
    page->SetFont(normal);
    return label;
}

void FinishWizardPage(wxPanel* page, wxSizer* sizer) {
    page->SetAutoLayout(true);
    page->SetSizer(sizer);
    page->Fit();
}

wxButton* AddWizardButtons(wxWindow* dialog, wxSizer* buttons) {
    buttons->Add(new wxButton(dialog, wxID_HELP, _("&Help")), 0, wxALL, 5);
    buttons->Add(1, 1, 1, wxEXPAND, 0);
    buttons->Add(new wxButton(dialog, ID_TEXTIO_BACK, _("<< &Back")), 0, wxLEFT | wxTOP | wxBOTTOM,
                 5);
    auto* next = new wxButton(dialog, ID_TEXTIO_NEXT, _("&Next >>"));
    buttons->Add(next, 0, wxRIGHT | wxTOP | wxBOTTOM, 5);
    buttons->Add(new wxButton(dialog, wxID_CANCEL, _("Cancel")), 0, wxALL, 5);
    return next;
}
