// What both text dialogs (import and export) build alike: the blue labels, the file row,
// the separator texts' enabling, the wizard pages of a grid (kvAddHeadedWizardPage of
// foundation/wizard_pager.h) and the wizard's start.
//
// Thread: GUI thread.
#ifndef TEXTIO_WIZARD_ROWS_H
#define TEXTIO_WIZARD_ROWS_H

#include <wx/defs.h>
#include <wx/string.h>

#include <functional>

class kvColoredStaticText;
class kvRTypeTextCtrl;
class kvWizardPager;
class wxCommandEvent;
class wxSizer;
class wxUpdateUIEvent;
class wxSize;
class wxWindow;
struct SeparatorRow;

// A blue label on `parent`.
kvColoredStaticText* TextioLabel(wxWindow* parent, const wxString& text,
                                 long style = wxALIGN_RIGHT);

// The file row on `holder`, added to `grid` (three columns): the blue `label`,
// the file name box (ID_TEXTIO_FILENAME, rtype "A255" over `filename`, of
// `size`) and "&Browse" (ID_TEXTIO_BROWSE). Returns the box.
kvRTypeTextCtrl* AddFileRow(wxWindow* holder, wxSizer* grid, const wxString& label,
                            wxString* filename, const wxSize& size);

// The enabling of the three separator rows' text boxes (ID_TEXTIO_DELIMITER_TEXT,
// ID_TEXTIO_QUOTE_TEXT, ID_TEXTIO_ESCAPE_TEXT), each while its row's "Other" is
// chosen: true when `event` is for one of them.
bool UpdateSeparatorTexts(wxUpdateUIEvent& event, const SeparatorRow& delimiter,
                          const SeparatorRow& quote, const SeparatorRow& escape);

// A page of `pager` headed `heading` (in blue) with a grid of three columns
// that `rows` fills, its middle column growing when `growMiddle`; `under`,
// when given, adds what stands below the grid.
void AddGridWizardPage(kvWizardPager* pager, const wxString& heading, bool growMiddle,
                       const std::function<void(wxWindow* page, wxSizer* grid)>& rows,
                       const std::function<void(wxWindow* page, wxSizer* column)>& under = {});

// Starts `pager`, whose Finish hands `onOk` an Ok button event, as the whole
// of a dialog whose sizer is `top`.
void StartTextWizard(wxSizer* top, kvWizardPager* pager,
                     const std::function<void(wxCommandEvent& event)>& onOk);

#endif  // TEXTIO_WIZARD_ROWS_H
