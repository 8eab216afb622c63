// The filter preview window and panel. See filter_preview.h.
#include "editor/filter_preview.h"

#include "editor/preview_geometry.h"

#include <wx/bmpbuttn.h>
#include <wx/checkbox.h>
#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <cmath>

// Shows an image in two linked views and asks the surrounding dialog for a processed version of
// the visible part. Zoom clicks and mouse drags end in SetScale or SetOrigin, which drop the
// processed bitmap, change the view and repeat the change in the partner window. The m_propagating
// flag stops that change from coming back to the window that started it. Reports travel upwards as
// events handled at once: from window to panel, then from panel to dialog. Render draws the
// processed bitmap if there is one, otherwise the source bitmap at the current origin.
wxDEFINE_EVENT(imEVT_PREVIEW_VIEW_CHANGED, wxCommandEvent);
wxDEFINE_EVENT(imEVT_PREVIEW_UPDATE, wxCommandEvent);

namespace geo = imPreviewGeometry;

// ---------------------------------------------------------------------------
// FilterPreviewWindow

FilterPreviewWindow::FilterPreviewWindow(wxWindow* parent, wxWindowID id, const imImage& image,
                                         const wxBitmap& bitmap, const wxPoint& pos,
                                         const wxSize& size, long style)
    : m_image(image) {
    // The window paints every pixel from its back buffer, so the system never
    // erases it (no flicker).
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // wxWANTS_CHARS asks for Tab and Enter as ordinary key events, which is why the key handler
    // below has to do the Tab navigation itself.
    Create(parent, id, pos, size, style | wxWANTS_CHARS, "panel");
    // If neither the bitmap nor the image is valid, m_sourceBitmap stays invalid and Render paints
    // only the background.
    if (bitmap.IsOk()) {
        m_sourceBitmap = bitmap;
    } else if (m_image.Ok()) {
        m_sourceBitmap = m_image.ConvertToBitmap(1.0, 0);
    }
    SetCursor(wxCursor(wxCURSOR_HAND));
    Bind(wxEVT_PAINT, &FilterPreviewWindow::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &FilterPreviewWindow::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &FilterPreviewWindow::OnLeftUp, this);
    Bind(wxEVT_MOTION, &FilterPreviewWindow::OnMotion, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &FilterPreviewWindow::OnCaptureLost, this);
    // The window takes every key, Tab too: Tab and Shift+Tab go on to the
    // dialog's next and previous control.
    Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) {
        if (!HandleAsNavigationKey(event)) event.Skip();
    });
}

FilterPreviewWindow::~FilterPreviewWindow() {
    // A window must not be destroyed while it holds the mouse capture, which is the case if the
    // dialog closes during a drag.
    if (HasCapture()) ReleaseMouse();
}

wxSize FilterPreviewWindow::GetVisibleSize() const {
    return geo::VisibleSize(GetClientSize(), m_scale);
}

imImage FilterPreviewWindow::GetSampleImage() const {
    if (!m_image.Ok()) return imImage();
    wxSize imageSize(m_image.GetWidth(), m_image.GetHeight());
    wxRect rect = geo::SampleRect(GetOrigin(), imageSize, GetVisibleSize());
    // An empty rectangle gives an invalid image instead of a crop of no pixels, so callers have to
    // test the result with Ok().
    if (rect.IsEmpty()) return imImage();
    imImage source(m_image);
    return source.Crop(rect);
}

void FilterPreviewWindow::SetPreviewImage(const imImage& image) {
    imImage copy(image);
    // With the null bitmap Render falls back to the source bitmap. The partner is not told, so
    // only this window shows the processed sample.
    m_previewBitmap = copy.Ok() ? copy.ConvertToBitmap(1.0, 0) : wxNullBitmap;
    Refresh(false);
}

void FilterPreviewWindow::SetScale(double scale) {
    // The partner calls back into this method while it is being updated; the flag ends that round
    // trip here.
    if (m_propagating) return;
    // m_scale is set nowhere else, so this test keeps it finite and positive for the size and
    // coordinate calculations. NaN fails isfinite.
    if (!std::isfinite(scale) || scale <= 0.0) return;
    m_previewBitmap = wxNullBitmap;
    // The centre must be read before m_scale changes, because it depends on the visible size at
    // the old scale. With origin 40 and a visible width of 90 it is 85; if the width then shrinks
    // to 45, CenterOn moves the origin to 85 - 22 = 63, unless clamping shifts it.
    wxPoint centre = GetCenter();
    m_scale = scale;
    // Re-centre without moving the partner to this intermediate origin.
    FilterPreviewWindow* partner = m_partner;
    m_partner = nullptr;
    CenterOn(centre.x, centre.y, false);
    m_partner = partner;
    // The flag is raised only now: CenterOn runs through SetOrigin, which would return at once if
    // it were already set, and which clears it on the way out.
    m_propagating = true;
    // The partner still has the old scale and origin, so it finds the same centre by itself. It
    // also reports from inside this call; a preview that the dialog sets in response survives, as
    // nothing after this line drops it.
    if (m_partner != nullptr) m_partner->SetScale(scale);
    m_propagating = false;
    // Sent after the flag is cleared, so that a handler may change the view of this window again.
    SendViewChanged();
}

void FilterPreviewWindow::SetOrigin(int x, int y, bool notify) {
    if (m_propagating) return;
    m_previewBitmap = wxNullBitmap;
    wxSize imageSize(m_image.GetWidth(), m_image.GetHeight());
    // The clamped origin, not the requested one, is stored and passed on, so the partner starts
    // from a position that is already valid here.
    wxPoint origin = geo::ClampOrigin(wxPoint(x, y), imageSize, GetVisibleSize());
    m_originX = origin.x;
    m_originY = origin.y;
    // The repaint is requested even if the origin has not moved. EndDrag relies on this after a
    // plain click, since OnLeftDown drops the preview without refreshing.
    Refresh(false);
    m_propagating = true;
    if (m_partner != nullptr) m_partner->SetOrigin(origin.x, origin.y, notify);
    m_propagating = false;
    if (notify) SendViewChanged();
}

wxPoint FilterPreviewWindow::ClientToImage(const wxPoint& window) const {
    wxSize visible = GetVisibleSize();
    // A missing bitmap counts as 0 x 0, because an invalid wxBitmap must not be asked for its
    // size.
    wxSize bitmap = m_sourceBitmap.IsOk() ? m_sourceBitmap.GetSize() : wxSize(0, 0);
    return geo::ClientToImage(window, GetOrigin(), m_scale, geo::Margin(visible, bitmap));
}

wxPoint FilterPreviewWindow::GetCenter() const {
    wxSize visible = GetVisibleSize();
    return wxPoint(m_originX + visible.x / 2, m_originY + visible.y / 2);
}

void FilterPreviewWindow::CenterOn(int x, int y, bool notify) {
    wxSize visible = GetVisibleSize();
    // The halving matches GetCenter, rounding included, so passing its result back at an unchanged
    // visible size gives the same origin.
    SetOrigin(x - visible.x / 2, y - visible.y / 2, notify);
}

void FilterPreviewWindow::SendViewChanged() {
    wxWindow* parent = GetParent();
    if (parent == nullptr || parent->GetEventHandler() == nullptr) return;
    wxCommandEvent event(imEVT_PREVIEW_VIEW_CHANGED, GetId());
    // ProcessEvent returns only after the handler has run, so the scale and origin must be final
    // before this method is called.
    parent->GetEventHandler()->ProcessEvent(event);
}

void FilterPreviewWindow::Render(wxDC& dc) {
    wxSize client = dc.GetSize();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(GetBackgroundColour()));
    // The system does not erase the window, so this fill has to cover the whole area, including
    // the margins around a small image.
    dc.DrawRectangle(0, 0, client.x, client.y);
    if (!m_sourceBitmap.IsOk()) return;

    wxSize visible = geo::VisibleSize(client, m_scale);
    wxSize bitmapSize = m_sourceBitmap.GetSize();
    // The margin is taken from the full visible size, before the next two lines cut that size down
    // to the bitmap.
    wxPoint margin = geo::Margin(visible, bitmapSize);
    if (bitmapSize.x < visible.x) visible.x = bitmapSize.x;
    if (bitmapSize.y < visible.y) visible.y = bitmapSize.y;

    const wxBitmap& source = m_previewBitmap.IsOk() ? m_previewBitmap : m_sourceBitmap;
    // The processed bitmap holds just the sample, so it is read from its own corner; the source
    // bitmap holds the whole image and is read from the origin.
    wxPoint from = m_previewBitmap.IsOk() ? wxPoint(0, 0) : GetOrigin();
    // One extra column and row draw the partly visible last pixels; nothing
    // is taken from beyond the bitmap's edge.
    int width = std::min(visible.x + 1, source.GetWidth() - from.x);
    int height = std::min(visible.y + 1, source.GetHeight() - from.y);
    // GetSubBitmap needs a non-empty block inside the bitmap. With 90 visible rows, origin 110 and
    // a bitmap 200 high, the height is min(91, 90) = 90; an origin at or past the edge gives
    // nothing to draw.
    if (width <= 0 || height <= 0) return;
    wxRect block(from.x, from.y, width, height);
    int left = static_cast<int>(margin.x * m_scale);
    int top = static_cast<int>(margin.y * m_scale);

    if (m_scale >= 1.0) {
        // Enlarging: each image pixel becomes a sharp square. The toolkit's
        // scaled drawing would interpolate and blur the pixels.
        wxImage part = source.GetSubBitmap(block).ConvertToImage();
        // Rounding up keeps the last, partly covered square: 61 pixels at scale 1.5 make 91.5 and
        // become 92.
        int w = std::max(1, static_cast<int>(std::ceil(width * m_scale)));
        int h = std::max(1, static_cast<int>(std::ceil(height * m_scale)));
        part.Rescale(w, h, wxIMAGE_QUALITY_NEAREST);
        dc.DrawBitmap(wxBitmap(part), left, top, false);
    } else {
        wxMemoryDC from_dc;
        // Selecting as a source is enough for reading and suits a bitmap whose data may be shared
        // with the partner window.
        from_dc.SelectObjectAsSource(source);
        dc.SetUserScale(m_scale, m_scale);
        // The user scale applies to positions too, so the margin is given in image pixels here,
        // unlike left and top above: 20 at scale 0.25 lands at 5.
        dc.Blit(margin.x, margin.y, width, height, &from_dc, block.x, block.y, wxCOPY, false);
        // OnPaint goes on to copy from this dc in unscaled coordinates, so the scale must be put
        // back.
        dc.SetUserScale(1.0, 1.0);
        from_dc.SelectObject(wxNullBitmap);
    }
}

void FilterPreviewWindow::OnPaint(wxPaintEvent&) {
    // A paint handler has to create its wxPaintDC even if it then draws nothing, hence its place
    // before the early returns.
    wxPaintDC paint(this);
    wxSize client = GetClientSize();
    // The back buffer is kept between paints and made anew only when the client size changes.
    if (!m_backBuffer.IsOk() || m_backBuffer.GetSize() != client) {
        if (client.x <= 0 || client.y <= 0) return;
        m_backBuffer = wxBitmap(client.x, client.y);
        if (!m_backBuffer.IsOk()) return;
    }
    wxMemoryDC buffer(m_backBuffer);
    Render(buffer);
    paint.Blit(0, 0, client.x, client.y, &buffer, 0, 0);
    buffer.SelectObject(wxNullBitmap);
}

void FilterPreviewWindow::OnLeftDown(wxMouseEvent& event) {
    if (!m_image.Ok()) return;
    // The unprocessed image shows from the next repaint on.
    m_previewBitmap = wxNullBitmap;
    m_dragging = true;
    // The anchor is the image point under the pointer at the press; OnMotion keeps that point
    // under the pointer.
    wxPoint anchor = ClientToImage(event.GetPosition());
    m_anchorX = anchor.x;
    m_anchorY = anchor.y;
    if (!HasCapture()) CaptureMouse();
}

void FilterPreviewWindow::OnMotion(wxMouseEvent& event) {
    if (!m_image.Ok() || !m_dragging) return;
    wxPoint p = ClientToImage(event.GetPosition());
    // Both points are in image coordinates, and p already includes the current origin. With origin
    // 100 and anchor 130, a pointer now over 135 gives 100 + 130 - 135 = 95, which brings 130 back
    // under it.
    SetOrigin(m_originX + m_anchorX - p.x, m_originY + m_anchorY - p.y, false);
}

void FilterPreviewWindow::OnLeftUp(wxMouseEvent&) {
    // The second press of a double click arrives as a different event, so its release comes
    // without a drag.
    if (!m_dragging) return;
    EndDrag();
}

void FilterPreviewWindow::OnCaptureLost(wxMouseCaptureLostEvent&) {
    // The drag ends where it stands, as a release there would end it.
    if (m_dragging) EndDrag();
}

void FilterPreviewWindow::EndDrag() {
    // After a lost capture there is nothing to release, and ReleaseMouse without capture is an
    // error.
    if (HasCapture()) ReleaseMouse();
    m_dragging = false;
    // The position stays the same; the call is made for its report, the first of the whole drag. A
    // click without movement needs it too, because the press dropped the preview.
    SetOrigin(m_originX, m_originY, true);
}

// ---------------------------------------------------------------------------
// FilterPreviewPanel

namespace {

// 16 x 16 magnifying glasses: blank transparent, '.' black, 'X' white.
const char* const kZoomInXpm[] = {
    "16 16 3 1",        "  c None",         ". c Black",        "X c Gray100",
    "    ....        ", "  ..XXXX..      ", " .XXXXXXXX.     ", " .XXX..XXX.     ",
    ".XXXX..XXXX.    ", ".XX......XX.    ", ".XX......XX.    ", ".XXXX..XXXX.    ",
    " .XXX..XXX.     ", " .XXXXXXXX.     ", "  ..XXXX...     ", "    .... ...    ",
    "          ...   ", "           ...  ", "            ... ", "             .. ",
};

const char* const kZoomOutXpm[] = {
    "16 16 3 1",        "  c None",         ". c Black",        "X c Gray100",
    "    ....        ", "  ..XXXX..      ", " .XXXXXXXX.     ", " .XXXXXXXX.     ",
    ".XXXXXXXXXX.    ", ".XX......XX.    ", ".XX......XX.    ", ".XXXXXXXXXX.    ",
    " .XXXXXXXX.     ", " .XXXXXXXX.     ", "  ..XXXX...     ", "    .... ...    ",
    "          ...   ", "           ...  ", "            ... ", "             .. ",
};

}  // namespace

FilterPreviewPanel::FilterPreviewPanel(wxWindow* parent, wxWindowID id, const imImage& image,
                                       const wxBitmap& bitmap, const wxPoint& pos,
                                       const wxSize& size, long style)
    : wxPanel(parent, id, pos, size, style) {
    // Converting once here lets both windows start from the same bitmap instead of each making its
    // own.
    wxBitmap initial = bitmap;
    if (!initial.IsOk()) {
        imImage copy(image);
        initial = copy.ConvertToBitmap(1.0, 0);
    }

    auto* grid = new wxFlexGridSizer(3, 0, 0);
    m_sourceWindow = new FilterPreviewWindow(this, ID_SOURCE_WINDOW, image, initial,
                                             wxDefaultPosition, wxSize(180, 180), wxSUNKEN_BORDER);
    grid->Add(m_sourceWindow, 0, wxALL | wxALIGN_CENTER, 5);

    auto* buttons = new wxBoxSizer(wxVERTICAL);
    auto* zoomIn = new wxBitmapButton(this, ID_ZOOM_IN, wxBitmap(kZoomInXpm));
    buttons->Add(zoomIn, 0, wxALL, 5);
    zoomIn->SetToolTip(wxGetTranslation("Zoom in"));
    auto* zoomOut = new wxBitmapButton(this, ID_ZOOM_OUT, wxBitmap(kZoomOutXpm));
    buttons->Add(zoomOut, 0, wxALL, 5);
    zoomOut->SetToolTip(wxGetTranslation("Zoom out"));
    grid->Add(buttons, 0, wxALL | wxALIGN_CENTER, 5);

    // Both windows get the same size, so they show equally large parts and clamp an origin alike.
    m_previewWindow = new FilterPreviewWindow(this, ID_PREVIEW_WINDOW, image, initial,
                                              wxDefaultPosition, wxSize(180, 180), wxSUNKEN_BORDER);
    grid->Add(m_previewWindow, 0, wxALL | wxALIGN_CENTER, 5);

    grid->Add(new wxStaticText(this, wxID_ANY, wxGetTranslation("Original")), 0,
              wxALL | wxALIGN_CENTER, 5);
    // This spacer fills the middle column of the second row; without it the check box would slide
    // under the zoom buttons.
    grid->Add(1, 1, 0, wxEXPAND);
    m_previewCheck = new wxCheckBox(this, ID_PREVIEW_CHECK, "Preview");
    grid->Add(m_previewCheck, 0, wxALL | wxALIGN_CENTER, 5);
    m_previewCheck->SetToolTip(wxGetTranslation("Check to enable preview"));

    // The link goes both ways, so a drag may begin in either window. The pointers own nothing:
    // both windows are children of the panel, which destroys them.
    m_sourceWindow->SetPartnerWindow(m_previewWindow);
    m_previewWindow->SetPartnerWindow(m_sourceWindow);

    SetAutoLayout(true);
    SetSizer(grid);
    grid->Fit(this);

    Bind(wxEVT_BUTTON, &FilterPreviewPanel::OnZoomIn, this, ID_ZOOM_IN);
    Bind(wxEVT_BUTTON, &FilterPreviewPanel::OnZoomOut, this, ID_ZOOM_OUT);
    Bind(imEVT_PREVIEW_VIEW_CHANGED, &FilterPreviewPanel::OnViewChanged, this);
    Bind(wxEVT_CHECKBOX, &FilterPreviewPanel::OnPreviewCheck, this, ID_PREVIEW_CHECK);
    Bind(wxEVT_UPDATE_UI, &FilterPreviewPanel::OnUpdateUI, this);
}

FilterPreviewPanel::~FilterPreviewPanel() = default;

imImage FilterPreviewPanel::GetSampleImage() const {
    // The sample comes from the window that will show the result, so the processed bitmap fits its
    // view.
    return m_previewWindow->GetSampleImage();
}

void FilterPreviewPanel::SetPreviewImage(const imImage& image) {
    m_previewWindow->SetPreviewImage(image);
}

bool FilterPreviewPanel::IsPreviewEnabled() const {
    return m_previewCheck->GetValue();
}

void FilterPreviewPanel::EnablePreview(bool enable) {
    m_previewCheck->SetValue(enable);
}

void FilterPreviewPanel::SendUpdate() {
    wxWindow* parent = GetParent();
    if (parent == nullptr || parent->GetEventHandler() == nullptr) return;
    // The request goes out on a view change whether or not "Preview" is ticked; the receiver can
    // ask IsPreviewEnabled.
    wxCommandEvent event(imEVT_PREVIEW_UPDATE, GetId());
    parent->GetEventHandler()->ProcessEvent(event);
}

void FilterPreviewPanel::OnZoomIn(wxCommandEvent&) {
    // Only the source window is told; the preview window follows as its partner and its report
    // triggers the update.
    m_sourceWindow->SetScale(2.0 * m_sourceWindow->GetScale());
}

void FilterPreviewPanel::OnZoomOut(wxCommandEvent&) {
    m_sourceWindow->SetScale(0.5 * m_sourceWindow->GetScale());
}

void FilterPreviewPanel::OnViewChanged(wxCommandEvent& event) {
    // Both windows report every change; only the preview window's report is
    // acted upon, so one change makes one request (invariant 4).
    if (event.GetId() == ID_PREVIEW_WINDOW) SendUpdate();
}

void FilterPreviewPanel::OnPreviewCheck(wxCommandEvent&) {
    if (m_previewCheck->GetValue()) {
        SendUpdate();
    } else {
        // An invalid image removes the processed bitmap, so the source shows again without a
        // request to the dialog.
        m_previewWindow->SetPreviewImage(imImage());
    }
}

void FilterPreviewPanel::OnUpdateUI(wxUpdateUIEvent& event) {
    double scale = m_sourceWindow->GetScale();
    if (event.GetId() == ID_ZOOM_IN) {
        // The zoom limits take effect through the buttons' state; the click handlers do not test
        // them. Scale 8 is below 10 and still allows the step to 16, where the button goes off;
        // 1/32 = 0.03125 is above 0.03 and allows 1/64.
        event.Enable(CanZoomIn(scale));
    } else if (event.GetId() == ID_ZOOM_OUT) {
        event.Enable(CanZoomOut(scale));
    }
}
