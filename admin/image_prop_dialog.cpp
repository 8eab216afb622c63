// The image properties dialog. See image_prop_dialog.h.
#include "admin/image_prop_dialog.h"

#include "catalog/image_info.h"
#include "catalog/image_types.h"
#include "catalog/photheca.h"
#include "foundation/help_pages.h"
#include "foundation/image.h"
#include "foundation/shell_open.h"
#include "foundation/text_utils.h"

#include <wx/accel.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/dirdlg.h>
#include <wx/display.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/scrolwin.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include <algorithm>

// clang-format off
wxBEGIN_EVENT_TABLE(ImagePropDialog, kvSmartDialog)
    EVT_BUTTON(wxID_OK, ImagePropDialog::OnOK)
    EVT_BUTTON(ID_IMAGEPROP_BROWSE, ImagePropDialog::OnBrowse)
    EVT_COMBOBOX(ID_IMAGEPROP_ROTATION, ImagePropDialog::OnThumbRotation)
    EVT_MENU(ID_PAGE_GENERAL, ImagePropDialog::OnSelectPage)
    EVT_MENU(ID_PAGE_CUSTOM, ImagePropDialog::OnSelectPage)
    EVT_MENU(ID_PAGE_CATEGORIES, ImagePropDialog::OnSelectPage)
    EVT_TEXT_URL(wxID_ANY, ImagePropDialog::OnTextURL)
    EVT_UPDATE_UI(wxID_ANY, ImagePropDialog::OnUpdateUI)
    EVT_BUTTON(ID_IMAGEPROP_SKIP, ImagePropDialog::OnSkip)
wxEND_EVENT_TABLE();
// clang-format on

ImagePropDialog::ImagePropDialog(wxWindow* parent, ptImageInfo* imageInfo, ptPhotheca* photheca,
                                 ThumbnailCache* thumbnailCache, wxSize thumbSize,
                                 ImagePropChanges* changes, int flags, imImage* image)
    : kvSmartDialog(parent, wxID_ANY,
                    _("Image Properties:  ") + kvTrimRight(imageInfo->GetFilename()),
                    wxDefaultPosition, wxSize(670, 500), wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER,
                    "ImagePropDialog"),
      m_flags(flags),
      m_photheca(photheca),
      m_imageInfo(imageInfo),
      m_thumbSize(thumbSize),
      m_image(image),
      m_thumbnailCache(thumbnailCache) {
    // In multiple mode the caller reads the user's changes from `changes`, so that mode must come
    // with one.
    wxASSERT(changes != nullptr || (flags & IMAGEPROP_MULTIPLE) == 0);
    // A caller may pass no cache, as EditDefaultImageProperties does. The dialog then owns one for
    // its lifetime; a cache passed in stays the caller's and is only pointed to.
    if (m_thumbnailCache == nullptr) {
        m_ownCache.reset(new ThumbnailCache(thumbSize));
        m_thumbnailCache = m_ownCache.get();
    }
    m_notebook =
        new kvRecurNotebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "kvRecurNotebook");
    m_form =
        std::make_unique<ImagePropForm>(m_notebook, photheca, flags, changes, wxSize(300, 100));
    m_form->Show(imageInfo);
    AskRoomForScrolledPages(m_notebook);

    const bool skip = (flags & IMAGEPROP_SKIP) != 0;
    std::vector<kvExtraButton> extra;
    // With this button the user has two ways out besides Ok: skipping ends with its own id, while
    // Cancel is relabelled because it stops the whole insert.
    if (skip) extra.push_back({ID_IMAGEPROP_SKIP, _("Skip this Image")});
    wxSizer* buttons =
        CreateButtonRow(kvBUTTONS_HELP_OK_CANCEL, extra, skip ? _("Cancel Insert") : _("Cancel"));

    m_thumbnailWindow =
        new kvBitmapWindow(this, wxID_ANY, thumbSize.GetWidth(), thumbSize.GetHeight(),
                           wxDefaultPosition, wxDefaultSize, 0, "kvBitmapWindow");
    auto* thumbColumn = new wxBoxSizer(wxVERTICAL);
    thumbColumn->Add(m_thumbnailWindow, 0, wxLEFT | wxTOP | wxBOTTOM, 10);
    // Needs both m_form, whose rotation combo decides how the picture is turned, and
    // m_thumbnailWindow, which receives the bitmap.
    LoadThumbnail();

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(thumbColumn, 0, wxEXPAND | wxRIGHT, 5);
    row->Add(m_notebook, 1, wxEXPAND | wxLEFT, 5);
    auto* main = new wxBoxSizer(wxVERTICAL);
    main->Add(row, 1, wxEXPAND | wxALL, 5);
    main->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 5);
    SetSizer(main);
    // Grows the remembered or initial size to the content where it is
    // smaller, and keeps the user from shrinking the dialog below it.
    Fit();

    // Follows Fit, as centring works with the size the dialog has at that moment.
    CentreOnParent(wxBOTH);
    // The controls sit on pages inside the notebook; the style lets validation and data transfer
    // go down to them.
    SetExtraStyle(GetExtraStyle() | wxWS_EX_VALIDATE_RECURSIVELY);

    // The keys arrive as menu events with the page ids, which the event table sends to
    // OnSelectPage.
    InstallHelpAccelerator({{wxACCEL_ALT, 'G', ID_PAGE_GENERAL},
                            {wxACCEL_ALT, 'U', ID_PAGE_CUSTOM},
                            {wxACCEL_ALT, 'C', ID_PAGE_CATEGORIES}});

    // Defaults win over multiple, here and in the title: with both flags set the dialog shows the
    // single-image help and the title for defaults.
    const bool multipleHelp = (flags & IMAGEPROP_MULTIPLE) && !(flags & IMAGEPROP_DEFAULTS);
    kvPushHelpPage(multipleHelp ? "imagepropdialogm.html" : "imagepropdialogs.html");
    if (flags & IMAGEPROP_DEFAULTS)
        SetTitle(_("Image Properties: Defaults"));
    else if (flags & IMAGEPROP_MULTIPLE)
        SetTitle(_("Image Properties: Multiple Images"));
}

ImagePropDialog::~ImagePropDialog() {
    // Invariant 3.
    m_form.reset();
    // Takes back the page pushed in the constructor.
    kvPopHelpPage();
}

bool ImagePropDialog::TransferDataToWindow() {
    const bool ok = kvSmartDialog::TransferDataToWindow();
    // Has to follow the base call, because only then do the controls hold the values their
    // validators bring in. It is taken even when the transfer reports a failure.
    m_form->TakeSnapshot();
    return ok;
}

// ---- Thumbnail ----

void ImagePropDialog::LoadThumbnail() {
    // The combo gives -1 when nothing is selected, so both uses below check the range first.
    const int selection = m_form != nullptr ? m_form->GetRotationCombo()->GetSelection() : 0;
    wxBitmap bitmap;
    if (m_image != nullptr && m_image->Ok()) {
        // Works on a copy, so the caller's image is not turned, and each call starts from the
        // unturned picture: choosing 1 and then 2 shows 180 degrees, not 270.
        imImage shown(*m_image);
        // The selection counts quarter turns: 1, 2 and 3 give 90, 180 and 270 degrees. 0 and -1
        // leave the picture as it is.
        if (selection >= 1 && selection <= 3) {
            imImage rotated = shown.Rotate(90.0 * selection);
            if (rotated != shown && rotated.Ok()) shown = rotated;
        }
        // Scaling comes after turning, since a quarter turn swaps width and height and with them
        // the side that limits the fit. A result that is not Ok is passed over and the picture
        // shown as it was.
        imImage scaled = shown.ScaleToFit(m_thumbSize);
        if (scaled != shown && scaled.Ok()) shown = scaled;
        bitmap = shown.ConvertToBitmap(1.0, 0);
    } else if (m_flags & (IMAGEPROP_DEFAULTS | IMAGEPROP_MULTIPLE)) {
        // These modes stand for no single entry, so a placeholder is shown even though the record
        // may carry an image id.
        bitmap = GetNoImageBitmap(m_thumbSize);
    } else {
        // The turn is handed over with the request, as there is no loaded picture to rotate here;
        // a selection outside 0 to 3 counts as no turn.
        bitmap = GetThumbnailBitmap(*m_thumbnailCache, m_photheca, m_imageInfo->GetImageId(),
                                    m_thumbSize, selection >= 0 && selection <= 3 ? selection : 0);
    }
    m_thumbnailWindow->SetBitmap(bitmap);
}

void ImagePropDialog::OnThumbRotation(wxCommandEvent& /*event*/) {
    // Just redraws the preview. The record gets the new rotation, like the other changes, no
    // earlier than OnOK.
    LoadThumbnail();
}

void ImagePropDialog::OnBrowse(wxCommandEvent& /*event*/) {
    wxTextCtrl* path = m_form->GetPathCtrl();
    // The form may have no path control, and then there is nothing to browse for.
    if (path == nullptr) return;
    wxDirDialog chooser(this, _("Choose path"), path->GetValue(), wxDD_DEFAULT_STYLE);
    if (chooser.ShowModal() == wxID_OK) path->SetValue(chooser.GetPath());
}

// ---- Accepting ----

void ImagePropDialog::OnOK(wxCommandEvent& /*event*/) {
    // Invariant 2: a read-only catalog takes nothing, so nothing is checked for it.
    if (m_flags & IMAGEPROP_READONLY) {
        EndWithOk();
        return;
    }
    // A failed check or transfer leaves the dialog open before WriteChanges runs. The order
    // matters: WriteChanges comes last so that it works with values that were checked and
    // transferred.
    if (!m_form->CheckChanged() || !TransferDataFromWindow()) return;
    // Nothing is stored in the catalog here; that is up to the code that opened the dialog, once
    // it sees wxID_OK.
    m_form->WriteChanges(m_imageInfo);
    EndWithOk();
}

void ImagePropDialog::OnSkip(wxCommandEvent& /*event*/) {
    // Leaves without checks, transfer or WriteChanges, so invalid input cannot keep the user from
    // skipping a file.
    EndWith(ID_IMAGEPROP_SKIP);
}

// ---- Enabling, page keys, links ----

void ImagePropDialog::OnUpdateUI(wxUpdateUIEvent& event) {
    const int id = event.GetId();
    const wxCheckBox* box = GoverningBox(id);
    // A control without a governing box is treated like one whose box is not ticked.
    const bool ticked = box != nullptr && box->GetValue();
    const bool isText = dynamic_cast<wxTextCtrl*>(event.GetEventObject()) != nullptr;
    // The decision is made from plain values and applied below, so a new enabling rule belongs in
    // ImagePropEnablingFor and not in this switch.
    switch (ImagePropEnablingFor(m_flags, id, m_form->GetCustomFieldCount(), ticked, isText)) {
        case ImagePropEnabling::Enable:
            event.Enable(true);
            break;
        case ImagePropEnabling::Disable:
            event.Enable(false);
            break;
        case ImagePropEnabling::Untouched:
            // Leaves the control's state alone and lets other handlers see the event.
            event.Skip();
            break;
    }
}

void ImagePropDialog::OnSelectPage(wxCommandEvent& event) {
    switch (event.GetId()) {
        case ID_PAGE_GENERAL:
            // The indexes 0, 1 and 2 must match the order in which the notebook's pages were
            // added; a page put in between shifts them.
            m_notebook->SetSelection(0);
            break;
        case ID_PAGE_CUSTOM:
            m_notebook->SetSelection(1);
            break;
        case ID_PAGE_CATEGORIES:
            m_notebook->SetSelection(2);
            break;
        default:
            break;
    }
}

void ImagePropDialog::OnTextURL(wxTextUrlEvent& event) {
    auto* text = wxDynamicCast(event.GetEventObject(), wxTextCtrl);
    // wxWidgets reports other mouse events over a link here as well, such as plain movement. Only
    // a left double click opens it, so that a single click can still place the caret; the rest is
    // passed on.
    if (text == nullptr || event.GetMouseEvent().GetEventType() != wxEVT_LEFT_DCLICK) {
        event.Skip();
        return;
    }
    // The event carries just the positions of the link, so its text is read back from the control.
    const wxString address = text->GetRange(event.GetURLStart(), event.GetURLEnd());
    if (address.empty()) return;
    if (!kvShellOpen(address)) {
        wxMessageBox(_("Unable to launch browswer!"), wxTheApp->GetAppDisplayName(),
                     wxOK | wxICON_EXCLAMATION);
    }
}
