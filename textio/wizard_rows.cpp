// Rows shared by the text dialogs. See wizard_rows.h.
#include "textio/wizard_rows.h"

#include "foundation/rtype_ctrl.h"
#include "foundation/small_widgets.h"
#include "foundation/wizard_pager.h"
#include "textio/separator_choices.h"
#include "textio/textio_ids.h"

#include <wx/button.h>
#include <wx/event.h>
#include <wx/font.h>
#include <wx/intl.h>
#include <wx/panel.h>
#include <wx/sizer.h>

// Builds the parts that the import and export dialogs share. AddGridWizardPage hands a
// three-column grid to the dialog's `rows` callback, which can fill it with TextioLabel and
// AddFileRow, and StartTextWizard puts the pager into the dialog. Controls are created with new
// and owned by their parent window, so nothing here deletes them.
kvColoredStaticText* TextioLabel(wxWindow* parent, const wxString& text, long style) {
    return new kvColoredStaticText(parent, wxID_ANY, text, *wxBLUE, wxDefaultPosition,
                                   wxDefaultSize, style);
}

// Adds exactly three cells, one full grid row, so the rows after it stay aligned.
kvRTypeTextCtrl* AddFileRow(wxWindow* holder, wxSizer* grid, const wxString& label,
                            wxString* filename, const wxSize& size) {
    grid->Add(TextioLabel(holder, label), 0, wxALL | wxALIGN_RIGHT, 5);
    // The validator gets the `filename` pointer itself, so the string must outlive the box.
    auto* box = new kvRTypeTextCtrl(holder, ID_TEXTIO_FILENAME, "A255", *filename,
                                    wxDefaultPosition, size, 0, kvRTypeValidator("A255", filename));
    grid->Add(box, 0, wxEXPAND | wxALL, 5);
    grid->Add(new wxButton(holder, ID_TEXTIO_BROWSE, _("&Browse")), 0, wxALL, 5);
    return box;
}

bool UpdateSeparatorTexts(wxUpdateUIEvent& event, const SeparatorRow& delimiter,
                          const SeparatorRow& quote, const SeparatorRow& escape) {
    switch (event.GetId()) {
        case ID_TEXTIO_DELIMITER_TEXT:
            event.Enable(SeparatorRowIsOther(delimiter));
            return true;
        case ID_TEXTIO_QUOTE_TEXT:
            event.Enable(SeparatorRowIsOther(quote));
            return true;
        case ID_TEXTIO_ESCAPE_TEXT:
            event.Enable(SeparatorRowIsOther(escape));
            return true;
        default:
            // Tells the caller that the event is for another control and still needs handling.
            return false;
    }
}

void AddGridWizardPage(kvWizardPager* pager, const wxString& heading, bool growMiddle,
                       const std::function<void(wxWindow* page, wxSizer* grid)>& rows,
                       const std::function<void(wxWindow* page, wxSizer* column)>& under) {
    // The lambda captures by reference, so it must run before this function returns.
    kvAddHeadedWizardPage(pager, heading, *wxBLUE, [&](wxPanel* page, wxSizer* column) {
        auto* grid = new wxFlexGridSizer(3, 0, 0);
        if (growMiddle) grid->AddGrowableCol(1);
        rows(page, grid);
        column->Add(grid, 0, wxEXPAND, 0);
        // `under` is empty by default, and calling an empty std::function throws.
        if (under) under(page, column);
    });
}

void StartTextWizard(wxSizer* top, kvWizardPager* pager,
                     const std::function<void(wxCommandEvent& event)>& onOk) {
    // `onOk` is captured by value because the pager keeps the callback after this function has
    // returned.
    pager->SetFinish([onOk]() {
        // A made-up OK click, so Finish can go through the same handler as a real OK button.
        wxCommandEvent finish(wxEVT_BUTTON, wxID_OK);
        onOk(finish);
    });
    pager->Start();
    top->Add(pager, 1, wxEXPAND, 0);
}
