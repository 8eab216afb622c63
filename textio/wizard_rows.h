// The rows both text dialogs (import and export) build alike: the blue
// labels and a finished wizard page.
//
// Thread: GUI thread.
#ifndef TEXTIO_WIZARD_ROWS_H
#define TEXTIO_WIZARD_ROWS_H

#include <wx/defs.h>
#include <wx/string.h>

class kvColoredStaticText;
class wxPanel;
class wxSizer;
class wxWindow;

// A blue label on `parent`.
kvColoredStaticText* TextioLabel(wxWindow* parent, const wxString& text,
                                 long style = wxALIGN_RIGHT);
// Gives `page` its sizer and fits it.
void FinishWizardPage(wxPanel* page, wxSizer* sizer);

#endif  // TEXTIO_WIZARD_ROWS_H
