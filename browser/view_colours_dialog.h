// ViewColorsDialog: the five colours of a thumbnail window (background, font,
// frame, selected frame, highlight), each shown as the face of a colour
// button. The caller's array of five colours is written only by Ok; Cancel,
// Escape and the close box leave it as the caller filled it.
//
// Thread: GUI thread only.
#ifndef BROWSER_VIEW_COLOURS_DIALOG_H
#define BROWSER_VIEW_COLOURS_DIALOG_H

#include "foundation/smart_dialog.h"

#include <wx/colour.h>

class wxButton;

enum {
    ID_VIEW_COLOUR_FIRST = 3090,  // 3090..3094: the five colour buttons
    ID_VIEW_COLOUR_LAST = 3094,
    ID_VIEW_COLOURS_DEFAULTS = 3095,
};

constexpr int VIEW_COLOUR_COUNT = 5;

// The Restore Defaults colours, in array order (also the defaults of the
// frame's colour settings).
wxColour DefaultViewColour(int index);

class ViewColorsDialog : public kvSmartDialog {
public:
    // `colours` (not owned) points at the first of five colours.
    ViewColorsDialog(wxWindow* parent, wxColour* colours);
    ~ViewColorsDialog() override;

    void OnOK(wxCommandEvent& event);
    void OnColorButton(wxCommandEvent& event);
    void OnRestoreDefaults(wxCommandEvent& event);
    void OnUpdateUI(wxUpdateUIEvent& event);

    wxButton* GetColourButton(int index) const { return m_buttons[index]; }

private:
    wxColour* m_colours;
    wxButton* m_buttons[VIEW_COLOUR_COUNT] = {};

    wxDECLARE_EVENT_TABLE();
};

#endif  // BROWSER_VIEW_COLOURS_DIALOG_H
