// ThumbSizeLink: keeps the two controls of each thumbnail dimension in step
// (a number field and a slider, for width and for height) and, while the lock
// checkbox is checked, makes the other dimension take the same value.
//
// The dialogs that show a thumbnail size (ThumbnailSizeDialog, the General
// page of PhothecaPropDialog) create the controls themselves, hand them to
// the link and route every scroll and text event of the dialog to it; events
// of other windows change nothing. The lock is read from the checkbox at each
// event; it copies one value onto the other dimension and keeps no ratio.
//
// Thread: GUI thread only.
#ifndef ADMIN_THUMB_SIZE_LINK_H
#define ADMIN_THUMB_SIZE_LINK_H

#include <wx/string.h>

class wxCheckBox;
class wxCommandEvent;
class wxScrollEvent;
class wxSlider;
class wxTextCtrl;

// The number a text begins with, as a plain decimal conversion reads it:
// leading blanks and one sign are accepted, reading stops at the first
// character that is no digit, no digits give 0.
int LeadingNumber(const wxString& text);

class ThumbSizeLink {
public:
    // Any of the pointers may still be null while the dialog is built; the
    // handlers then do nothing.
    wxTextCtrl* widthText = nullptr;
    wxTextCtrl* heightText = nullptr;
    wxSlider* widthSlider = nullptr;
    wxSlider* heightSlider = nullptr;
    wxCheckBox* lock = nullptr;

    // A slider moved: its field shows the position ("%d"); with the lock the
    // other dimension's field and slider follow.
    void OnScroll(wxScrollEvent& event);
    // A field changed (typed or set by code): its slider takes the number the
    // text begins with; with the lock the other slider takes it too and the
    // other field gets the text unchanged.
    void OnText(wxCommandEvent& event);

    // While held, the handlers do nothing: a dialog holds the link while its
    // validators write both fields, so that the lock does not copy one of the
    // caller's values over the other.
    void Hold(bool held) { m_held = held; }
    // Sets both sliders to the numbers their fields begin with.
    void SyncSliders();

private:
    bool Ready() const;

    // Set while a handler writes the partner controls.
    bool m_updating = false;
    bool m_held = false;
};

#endif  // ADMIN_THUMB_SIZE_LINK_H
