// Rows shared by the text dialogs. See wizard_rows.h.
#include "textio/wizard_rows.h"

#include "foundation/small_widgets.h"

#include <wx/font.h>
#include <wx/intl.h>
#include <wx/panel.h>
#include <wx/sizer.h>

kvColoredStaticText* TextioLabel(wxWindow* parent, const wxString& text, long style) {
    return new kvColoredStaticText(parent, wxID_ANY, text, *wxBLUE, wxDefaultPosition,
                                   wxDefaultSize, style);
}

void FinishWizardPage(wxPanel* page, wxSizer* sizer) {
    page->SetAutoLayout(true);
    page->SetSizer(sizer);
    page->Fit();
}
