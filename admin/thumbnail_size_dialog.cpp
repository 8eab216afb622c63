// The thumbnail size dialog. See thumbnail_size_dialog.h.
#include "admin/thumbnail_size_dialog.h"

#include "admin/photheca_properties.h"
#include "foundation/help_pages.h"
#include "foundation/rtype_ctrl.h"

#include <wx/checkbox.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/valgen.h>

namespace {

// The lock, for the whole run of the program.
bool s_lockSize = true;

// Adds the first cell of a grid row. The grid has three columns, so each label must be followed by
// exactly one field and one slider, or the later rows shift.
wxStaticText* Label(wxWindow* parent, wxSizer* grid, const wxString& text) {
    auto* label =
        new wxStaticText(parent, wxID_ANY, text, wxDefaultPosition, wxDefaultSize, wxALIGN_RIGHT);
    grid->Add(label, 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    return label;
}

}  // namespace

// The lock checkbox's validator writes this value when the dialog's data is transferred out, so a
// click on the box alone does not change it.
bool ThumbnailSizeDialog::IsLocked() {
    return s_lockSize;
}

// Fills m_link control by control and binds the events last, so nothing sent during construction
// reaches the link. Both string pointers are dereferenced here and kept by the validators, so
// neither may be null.
ThumbnailSizeDialog::ThumbnailSizeDialog(wxWindow* parent, wxString* width, wxString* height)
    : kvSmartDialog(parent, wxID_ANY, _("Thumbnail Size")) {
    // Gives "4I,25 256"; field and validator get the same string, and the sliders use the same two
    // constants, so the limits agree.
    const wxString rtype = wxString::Format("4I,%d %d", kMinimum, kMaximum);
    auto* grid = new wxFlexGridSizer(3, 0, 0);
    // Columns count from 0: the slider column takes the spare width.
    grid->AddGrowableCol(2, 1);

    Label(this, grid, _("Width:"));
    m_link.widthText =
        new kvRTypeTextCtrl(this, ID_THUMB_WIDTH_TEXT, rtype, *width, wxDefaultPosition,
                            wxDefaultSize, 0, kvRTypeValidator(rtype, width));
    grid->Add(m_link.widthText, 0, wxALL, 5);
    m_link.widthSlider = new wxSlider(this, ID_THUMB_WIDTH_SLIDER, LeadingNumber(*width), kMinimum,
                                      kMaximum, wxDefaultPosition, wxSize(300, -1));
    grid->Add(m_link.widthSlider, 1, wxEXPAND | wxALL, 5);

    Label(this, grid, _("Height:"));
    m_link.heightText =
        new kvRTypeTextCtrl(this, ID_THUMB_HEIGHT_TEXT, rtype, *height, wxDefaultPosition,
                            wxDefaultSize, 0, kvRTypeValidator(rtype, height));
    grid->Add(m_link.heightText, 0, wxALL, 5);
    m_link.heightSlider = new wxSlider(this, ID_THUMB_HEIGHT_SLIDER, LeadingNumber(*height),
                                       kMinimum, kMaximum, wxDefaultPosition, wxSize(300, -1));
    grid->Add(m_link.heightSlider, 1, wxEXPAND | wxALL, 5);

    auto* lockRow = new wxBoxSizer(wxHORIZONTAL);
    // The validator reads and writes s_lockSize directly, which is how the next dialog opens with
    // the lock as it was last accepted.
    m_link.lock =
        new wxCheckBox(this, wxID_ANY, _("Lock width and height together"), wxDefaultPosition,
                       wxDefaultSize, 0, wxGenericValidator(&s_lockSize));
    lockRow->Add(m_link.lock, 0, wxALL, 5);

    wxSizer* buttons = CreateButtonRow(kvBUTTONS_HELP_OK_CANCEL);

    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(grid, 0, wxEXPAND | wxALL, 5);
    top->Add(lockRow, 0, wxEXPAND | wxALL, 5);
    top->Add(buttons, 0, wxEXPAND | wxALL, 5);
    SetAutoLayout(true);
    SetSizer(top);
    Fit();

    // Scroll and text events travel up from the child controls, so binding on the dialog covers
    // both dimensions, and the link sorts them by id. The checkbox itself has no binding: checking
    // it copies nothing until the next scroll or text event.
    Bind(wxEVT_SCROLL_TOP, &ThumbSizeLink::OnScroll, &m_link);
    Bind(wxEVT_SCROLL_BOTTOM, &ThumbSizeLink::OnScroll, &m_link);
    Bind(wxEVT_SCROLL_LINEUP, &ThumbSizeLink::OnScroll, &m_link);
    Bind(wxEVT_SCROLL_LINEDOWN, &ThumbSizeLink::OnScroll, &m_link);
    Bind(wxEVT_SCROLL_PAGEUP, &ThumbSizeLink::OnScroll, &m_link);
    Bind(wxEVT_SCROLL_PAGEDOWN, &ThumbSizeLink::OnScroll, &m_link);
    Bind(wxEVT_SCROLL_THUMBTRACK, &ThumbSizeLink::OnScroll, &m_link);
    Bind(wxEVT_SCROLL_THUMBRELEASE, &ThumbSizeLink::OnScroll, &m_link);
    Bind(wxEVT_SCROLL_CHANGED, &ThumbSizeLink::OnScroll, &m_link);
    Bind(wxEVT_TEXT, &ThumbSizeLink::OnText, &m_link);

    m_link.widthText->SetFocus();
    InstallHelpAccelerator();
    // Paired with kvPopHelpPage in the destructor.
    kvPushHelpPage("thumbnailsizedialog.html");
}

ThumbnailSizeDialog::~ThumbnailSizeDialog() {
    kvPopHelpPage();
}

// Without the hold, a locked pair "100" and "80" could be lost: filling the width would put 100 in
// the height, then filling the height would put 80 in the width.
bool ThumbnailSizeDialog::TransferDataToWindow() {
    m_link.Hold(true);
    const bool transferred = kvSmartDialog::TransferDataToWindow();
    m_link.Hold(false);
    // Must follow Hold(false), since SyncSliders does nothing while the link is held. It makes up
    // for the text events ignored during the transfer.
    m_link.SyncSliders();
    return transferred;
}
