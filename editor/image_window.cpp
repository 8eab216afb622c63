// The editor's image window. See image_window.h.
#include "editor/image_window.h"

#include "editor/image_selection.h"

#include <wx/dcclient.h>
#include <wx/log.h>
#include <wx/region.h>
#include <wx/settings.h>

#include <algorithm>

namespace {

// Shows an image at a chosen zoom with scrolling and a draggable selection. Input handlers convert
// client pixels to image pixels through a fresh imViewGeometry from GetGeometry, change the
// selection or the scroll position, and only invalidate areas; the drawing happens later, from
// OnPaint through PaintTo to the tile cache. The selection is held in image pixels and so survives
// zooming, while the view start is held in zoomed pixels. The image, m_zoom, the scrollbars and
// the tile cache have to change together, which is the job of Init, SetImage and SetZoom. A drag
// starts in OnLeftDown, proceeds in OnMotion and ends in OnLeftUp or OnCaptureLost.
const int kTileSize = 128;
// Window pixels of one scroll line (arrow keys, one wheel line).
const int kLineStep = 16;

}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(imImageWindow, wxScrolledWindow);

// clang-format off
wxBEGIN_EVENT_TABLE(imImageWindow, wxScrolledWindow)
    EVT_LEFT_DOWN(imImageWindow::OnLeftDown)
    EVT_LEFT_UP(imImageWindow::OnLeftUp)
    EVT_MOTION(imImageWindow::OnMotion)
    EVT_PAINT(imImageWindow::OnPaint)
    EVT_ERASE_BACKGROUND(imImageWindow::OnEraseBackground)
    EVT_SIZE(imImageWindow::OnSize)
    EVT_MOUSE_CAPTURE_LOST(imImageWindow::OnCaptureLost)
    EVT_KEY_DOWN(imImageWindow::OnKeyDown)
    EVT_MOUSEWHEEL(imImageWindow::OnMouseWheel)
wxEND_EVENT_TABLE();
// clang-format on

imImageWindow::imImageWindow() : m_tileCache(nullptr, kTileSize) {}

// The wxWANTS_CHARS style makes the arrow keys reach OnKeyDown instead of being used for moving
// between controls.
imImageWindow::imImageWindow(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                             const wxSize& size, long style)
    : wxScrolledWindow(parent, id, pos, size, style | wxWANTS_CHARS, wxPanelNameStr),
      m_tileCache(nullptr, kTileSize) {
    Init(imNullImage);
}

imImageWindow::imImageWindow(wxWindow* parent, wxWindowID id, const imImage& image,
                             const wxPoint& pos, const wxSize& size, long style)
    : wxScrolledWindow(parent, id, pos, size, style | wxWANTS_CHARS, wxPanelNameStr),
      m_tileCache(nullptr, kTileSize) {
    Init(image);
}

imImageWindow::imImageWindow(wxWindow* parent, wxWindowID id, const wxString& fileName,
                             const wxPoint& pos, const wxSize& size, long style)
    : wxScrolledWindow(parent, id, pos, size, style | wxWANTS_CHARS, wxPanelNameStr),
      m_tileCache(nullptr, kTileSize) {
    Init(imImage(fileName, wxString(), 0, 0, 0, 0));
}

imImageWindow::~imImageWindow() {
    // wxWidgets does not allow a window to be destroyed while it holds the mouse capture, which
    // happens when it goes in mid-drag.
    if (HasCapture()) ReleaseMouse();
}

void imImageWindow::Init(const imImage& image) {
    m_statusBar = nullptr;
    m_statusField = 0;
    // No pixels are moved on a scroll: the paint draws the view from tiles.
    EnableScrolling(false, false);
    // Nothing erases the background before a paint, and OnEraseBackground is empty as well, which
    // avoids flicker. PaintTo must therefore cover every damaged pixel itself, margins included.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_zoom = 1.0;
    m_selection = wxRect(0, 0, 0, 0);
    m_dragging = false;
    if (m_image != image) m_image = image;
    // The cache keeps this address, not a copy of the image. Each later assignment to m_image has
    // to be followed by another SetImage on the cache, or tiles of the former picture would be
    // shown.
    m_tileCache.SetImage(&m_image);
    UpdateBackBuffer();
    UpdateScrollbars(-1, -1);
    SetForegroundColour(*wxWHITE);
}

imViewGeometry imImageWindow::GetGeometry() const {
    imViewGeometry g;
    if (m_image.Ok()) {
        g.imageWidth = m_image.GetWidth();
        g.imageHeight = m_image.GetHeight();
    }
    g.zoom = m_zoom;
    // The scroll unit is one pixel, so the view start is already in zoomed pixels.
    GetViewStart(&g.viewX, &g.viewY);
    GetClientSize(&g.clientWidth, &g.clientHeight);
    return g;
}

void imImageWindow::UpdateBackBuffer() {
    int cw = 0;
    int ch = 0;
    GetClientSize(&cw, &ch);
    // A client area without width or height drops the bitmap, and OnPaint then draws nothing.
    if (cw <= 0 || ch <= 0) {
        m_backBuffer = wxNullBitmap;
        return;
    }
    if (!m_backBuffer.IsOk() || m_backBuffer.GetWidth() != cw || m_backBuffer.GetHeight() != ch)
        m_backBuffer = wxBitmap(cw, ch);
    if (!m_backBuffer.IsOk()) wxLogError("invalid bitmap!  looking for %d, %d", cw, ch);
}

// Sets the scroll range from the present image and m_zoom, so both must be up to date before the
// call. A value of -1 keeps the present position on that axis; other negative values become 0.
// Without an Ok image the scrollbars stay as they are.
void imImageWindow::UpdateScrollbars(int x, int y) {
    int vx = 0;
    int vy = 0;
    GetViewStart(&vx, &vy);
    if (x == -1) x = vx;
    if (y == -1) y = vy;
    if (!m_image.Ok()) return;
    const imViewGeometry g = GetGeometry();
    SetScrollbars(1, 1, g.ZoomedWidth(), g.ZoomedHeight(), std::max(0, x), std::max(0, y), false);
}

// Zoom, selection and scroll position are kept. An image that is not Ok is not passed to the
// cache; PaintTo tests for this and fills the whole client area as margin instead of asking for
// tiles.
void imImageWindow::SetImage(const imImage& image) {
    if (m_image != image) m_image = image;
    if (m_image.Ok()) m_tileCache.SetImage(&m_image);
    UpdateScrollbars(-1, -1);
    Refresh();
}

void imImageWindow::SetZoom(double zoom) {
    // The new view start is worked out from the geometry at the old zoom, so this must come before
    // m_zoom changes. UpdateScrollbars then needs the new m_zoom for its range.
    const wxPoint start = ZoomViewStart(GetGeometry(), zoom);
    m_zoom = zoom;
    UpdateScrollbars(start.x, start.y);
    m_tileCache.SetZoom(zoom);
    Refresh();
}

void imImageWindow::SelectAll() {
    if (!m_image.Ok()) return;
    m_selection = wxRect(0, 0, m_image.GetWidth(), m_image.GetHeight());
    Refresh();
}

// Takes image pixels and stores them as given, without clipping to the image or normalising.
void imImageWindow::SetSelection(const wxRect& selection) {
    m_selection = selection;
    Refresh();
}

void imImageWindow::SelectNone() {
    m_selection = wxRect(0, 0, 0, 0);
    Refresh();
}

// The pointer is only kept, not owned, and must stay valid while it is set. Null switches the
// position readout off.
void imImageWindow::SetStatusBar(wxStatusBar* statusBar, int field) {
    m_statusBar = statusBar;
    m_statusField = field;
}

// The result can lie outside the image when the point is over the margin, so callers must check it
// before reading a pixel.
void imImageWindow::ClientToImage(int x, int y, int* imageX, int* imageY) const {
    const wxPoint p = GetGeometry().ClientToImage(x, y);
    *imageX = p.x;
    *imageY = p.y;
}

void imImageWindow::ImageToView(int x, int y, int* viewX, int* viewY) const {
    const wxPoint p = GetGeometry().ImageToView(x, y);
    *viewX = p.x;
    *viewY = p.y;
}

// ---------------------------------------------------------------------------
// Painting

namespace {

// Margin: the background colour with the foreground colour's hatching.
void FillMargin(wxDC& dc, const wxRect& rect, const wxColour& background,
                const wxColour& foreground) {
    if (rect.IsEmpty()) return;
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(background, wxBRUSHSTYLE_SOLID));
    dc.DrawRectangle(rect);
    // The hatch brush draws just its lines, so the solid fill has to come first to cover what was
    // there.
    dc.SetBrush(wxBrush(foreground, wxBRUSHSTYLE_CROSSDIAG_HATCH));
    dc.DrawRectangle(rect);
}

}  // namespace

// Works in client pixels and passes the scroll offset to the tile cache, so the DC must not be
// shifted for scrolling beforehand. The `damaged` rectangle limits the tiles only; the margins are
// drawn whole and left to the DC's clipping.
void imImageWindow::PaintTo(wxDC& dc, const wxRect* damaged) {
    const imViewGeometry g = GetGeometry();
    const wxColour background = GetBackgroundColour();
    const wxColour foreground = GetForegroundColour();
    const wxRect client(0, 0, g.clientWidth, g.clientHeight);
    const wxRect image = m_image.Ok() ? g.ImageRect() : wxRect();
    if (image.IsEmpty()) {
        FillMargin(dc, client, background, foreground);
    } else {
        // Everything around the image is margin: the centring bands, and the
        // strips at the right and bottom that neither the bands nor the
        // tiles reach.
        FillMargin(dc, wxRect(0, 0, image.x, g.clientHeight), background, foreground);
        // GetRight and GetBottom are inclusive, hence the + 1 and - 1. With a client area of 800 x
        // 600 and the image at (100, 50) sized 600 x 500, the right band starts at 700 and is 800
        // - 699 - 1 = 100 wide, and the bottom band starts at 550 and is 50 high. Where the image
        // fills an axis, the band has no size and FillMargin skips it.
        FillMargin(
            dc,
            wxRect(image.GetRight() + 1, 0, g.clientWidth - image.GetRight() - 1, g.clientHeight),
            background, foreground);
        FillMargin(dc, wxRect(image.x, 0, image.width, image.y), background, foreground);
        FillMargin(dc,
                   wxRect(image.x, image.GetBottom() + 1, image.width,
                          g.clientHeight - image.GetBottom() - 1),
                   background, foreground);
        m_tileCache.DrawZoomed(&dc, image.x, image.y, image.width, image.height, g.viewX, g.viewY,
                               damaged);
    }
    if (m_image.Ok()) DrawSelection(dc);
}

void imImageWindow::DrawSelection(wxDC& dc) {
    // Only 0 x 0 means no selection; one of 0 x 40 is still outlined.
    if (m_selection.width == 0 && m_selection.height == 0) return;
    const wxRect r = GetGeometry().OutlineRect(m_selection);
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    // A solid white outline under black dashes stays visible on both light and dark pictures.
    dc.SetPen(*wxWHITE_PEN);
    dc.DrawRectangle(r);
    dc.SetPen(wxPen(*wxBLACK, 1, wxPENSTYLE_SHORT_DASH));
    dc.DrawRectangle(r);
}

// Invalidates the four edges of an outline and not its inside, which keeps dragging a large
// selection cheap. Callers use it before changing m_selection, to wipe the old outline, and after,
// to show the new one. Each strip is 5 pixels thick and centred on its edge: for an outline at x =
// 100 with width 50, the left strip covers 98 to 102 and the right one 147 to 151, around the last
// drawn column 149.
void imImageWindow::RefreshOutline(const wxRect& selection) {
    if (selection.width == 0 && selection.height == 0) return;
    const wxRect r = GetGeometry().OutlineRect(selection);
    const int pad = 2;
    const int strip = 2 * pad + 1;
    RefreshRect(wxRect(r.x - pad, r.y - pad, r.width + 2 * pad + 1, strip), false);
    RefreshRect(wxRect(r.x - pad, r.y + r.height - pad - 1, r.width + 2 * pad + 1, strip), false);
    RefreshRect(wxRect(r.x - pad, r.y - pad, strip, r.height + 2 * pad + 1), false);
    RefreshRect(wxRect(r.x + r.width - pad - 1, r.y - pad, strip, r.height + 2 * pad + 1), false);
}

void imImageWindow::OnPaint(wxPaintEvent& /*event*/) {
    // The paint DC must be created even when nothing is drawn; on Windows the area would otherwise
    // stay invalid and paint events would keep coming.
    wxPaintDC dc(this);
    if (!m_backBuffer.IsOk()) return;
    // Only the damaged rectangles are filled from tiles; the DC is clipped
    // to them as well.
    const wxRegion& region = GetUpdateRegion();
    // The box encloses all damaged pieces, so after RefreshOutline the tiles inside the outline
    // are requested too, though clipping limits what reaches the screen.
    const wxRect box = region.GetBox();
    PaintTo(dc, &box);
}

void imImageWindow::OnEraseBackground(wxEraseEvent& /*event*/) {}

void imImageWindow::OnSize(wxSizeEvent& /*event*/) {
    UpdateBackBuffer();
    UpdateScrollbars(-1, -1);
    // The centring depends on the client size.
    Refresh();
}

// ---------------------------------------------------------------------------
// Mouse

bool imImageWindow::IsNear(int a, int b) const {
    return SelectionIsNear(a, b, m_zoom);
}

bool imImageWindow::IsInSelection(int x, int y, int margin) const {
    return SelectionContains(m_selection, x, y, margin);
}

int imImageWindow::HitTestSelection(int x, int y) const {
    const int w = m_image.Ok() ? m_image.GetWidth() : 0;
    const int h = m_image.Ok() ? m_image.GetHeight() : 0;
    // The leading :: selects the free function; without it the name would resolve to this member.
    // Without an Ok image the size passed is 0 x 0.
    return ::HitTestSelection(m_selection, x, y, m_zoom, w, h);
}

void imImageWindow::UpdateCursor(int x, int y) {
    const wxStockCursor id = SelectionCursor(HitTestSelection(x, y));
    // OnMotion calls this for each move without a drag, so the cursor is only replaced when its
    // kind changes.
    if (id == m_cursorId) return;
    m_cursorId = id;
    m_cursor = wxCursor(id);
    SetCursor(m_cursor);
}

// The hit code decides what the press does: inside the selection it prepares a move, on the bare
// image it starts a new selection, and outside it clears the selection without a drag. Any other
// code leaves the selection as it is and starts a drag that OnMotion resolves through m_dragMode.
void imImageWindow::OnLeftDown(wxMouseEvent& event) {
    if (!m_image.Ok()) return;
    SetFocus();
    m_dragging = true;
    wxPoint p;
    ClientToImage(event.GetX(), event.GetY(), &p.x, &p.y);
    m_dragMode = HitTestSelection(p.x, p.y);
    if (m_dragMode == imHIT_INSIDE) {
        // Remembers where the selection was gripped: with its corner at (40, 30) and a press at
        // (50, 45) the offset is (10, 15), so it need not jump to the pointer on the first move.
        m_dragOffsetX = p.x - m_selection.x;
        m_dragOffsetY = p.y - m_selection.y;
    } else if (m_dragMode == imHIT_IMAGE) {
        RefreshOutline(m_selection);
        // The press point becomes the anchor. Since 0 x 0 counts as no selection, a click without
        // a move leaves nothing selected.
        m_selection = wxRect(p.x, p.y, 0, 0);
    } else if (m_dragMode == imHIT_OUTSIDE) {
        RefreshOutline(m_selection);
        m_selection = wxRect(0, 0, 0, 0);
        m_dragging = false;
    }
    // Capture keeps moves and the release coming when the pointer leaves the window.
    if (m_dragging && !HasCapture()) CaptureMouse();
}

void imImageWindow::EndDrag() {
    m_dragging = false;
    // Normalising waits for the end of the drag, because each DragSelection step works on the
    // rectangle as the previous step left it.
    m_selection = NormaliseSelection(m_selection);
}

void imImageWindow::OnLeftUp(wxMouseEvent& /*event*/) {
    if (!m_dragging) return;
    if (HasCapture()) ReleaseMouse();
    EndDrag();
}

void imImageWindow::OnCaptureLost(wxMouseCaptureLostEvent& /*event*/) {
    // The capture is already gone here, so it must not be released again. wxWidgets expects a
    // window that captures the mouse to handle this event.
    if (m_dragging) EndDrag();
}

void imImageWindow::OnMotion(wxMouseEvent& event) {
    if (!m_image.Ok()) return;
    const imViewGeometry g = GetGeometry();
    // The scroll position is turned into image pixels so it can be compared with the pointer: a
    // view start of 300 at zoom 2 is image column 150.
    const int vx = ImRound(g.viewX / m_zoom);
    const int vy = ImRound(g.viewY / m_zoom);
    const int cw = g.VisibleWidth();
    const int ch = g.VisibleHeight();
    wxPoint p = g.ClientToImage(event.GetX(), event.GetY());
    const int w = m_image.GetWidth();
    const int h = m_image.GetHeight();

    if (!m_dragging) {
        if (m_statusBar != nullptr) {
            wxString colour;
            // Over the margin only the position is shown, as there is no pixel to read.
            if (p.x >= 0 && p.x < w && p.y >= 0 && p.y < h) {
                const imPixel pixel = m_image.GetPixel(p.x, p.y);
                colour =
                    wxString::Format(_(" - RGB: %d, %d, %d"), pixel.red, pixel.green, pixel.blue);
            }
            m_statusBar->SetStatusText(wxString::Format("(%d, %d)", p.x, p.y) + colour,
                                       m_statusField);
        }
        UpdateCursor(p.x, p.y);
        return;
    }

    // The upper limits are w and h, not one less, so that the far edge of a selection can lie on
    // the image border: in an image 100 pixels wide, 0 to 100 spans all the columns.
    p.x = std::clamp(p.x, 0, w);
    p.y = std::clamp(p.y, 0, h);
    if (m_statusBar != nullptr) m_statusBar->SetStatusText(DragReadout(m_selection), m_statusField);
    RefreshOutline(m_selection);
    m_selection =
        DragSelection(m_selection, m_dragMode, p, wxPoint(m_dragOffsetX, m_dragOffsetY), w, h);
    int nx = vx;
    int ny = vy;
    // Dragging past the visible part moves the view just far enough to bring the pointer back to
    // its edge. With the view at 50 and 200 pixels visible, a pointer at 260 gives 260 - 50 = 210
    // > 200, so the view moves to 60; a pointer at 30 moves it to 30.
    if (p.x < vx)
        nx = p.x;
    else if (p.x - vx > cw)
        nx = p.x - cw;
    if (p.y < vy)
        ny = p.y;
    else if (p.y - vy > ch)
        ny = p.y - ch;
    if (nx != vx || ny != vy) {
        // Scroll wants zoomed pixels, so 60 at zoom 2 becomes 120. The whole picture shifts then,
        // and refreshing the outline alone would not be enough.
        Scroll(ImRound(nx * m_zoom), ImRound(ny * m_zoom));
        Refresh();
    } else {
        RefreshOutline(m_selection);
    }
}

// ---------------------------------------------------------------------------
// Keys and wheel

namespace {

// The callers pass unchecked targets and rely on this clamp. std::clamp needs MaxViewX() and
// MaxViewY() to be at least 0.
void ScrollTo(imImageWindow* window, const imViewGeometry& g, int x, int y) {
    window->Scroll(std::clamp(x, 0, g.MaxViewX()), std::clamp(y, 0, g.MaxViewY()));
}

}  // namespace

void imImageWindow::OnKeyDown(wxKeyEvent& event) {
    const imViewGeometry g = GetGeometry();
    int x = g.viewX;
    int y = g.viewY;
    const bool control = event.ControlDown();
    switch (event.GetKeyCode()) {
        case WXK_LEFT:
        case WXK_NUMPAD_LEFT:
            x -= kLineStep;
            break;
        case WXK_RIGHT:
        case WXK_NUMPAD_RIGHT:
            x += kLineStep;
            break;
        case WXK_UP:
        case WXK_NUMPAD_UP:
            y -= kLineStep;
            break;
        case WXK_DOWN:
        case WXK_NUMPAD_DOWN:
            y += kLineStep;
            break;
        case WXK_PAGEUP:
        case WXK_NUMPAD_PAGEUP:
            // At least one pixel, so that the key still has an effect when the client area has no
            // height.
            y -= std::max(1, g.clientHeight);
            break;
        case WXK_PAGEDOWN:
        case WXK_NUMPAD_PAGEDOWN:
            y += std::max(1, g.clientHeight);
            break;
        case WXK_HOME:
        case WXK_NUMPAD_HOME:
            y = 0;
            if (control) x = 0;
            break;
        case WXK_END:
        case WXK_NUMPAD_END:
            y = g.MaxViewY();
            if (control) x = g.MaxViewX();
            break;
        default:
            // Keys not handled here must be passed on, or accelerators and parent windows might
            // miss them. The scroll keys are consumed even without an image.
            event.Skip();
            return;
    }
    if (!m_image.Ok()) return;
    ScrollTo(this, g, x, y);
}

void imImageWindow::OnMouseWheel(wxMouseEvent& event) {
    const int delta = event.GetWheelDelta();
    if (delta <= 0 || !m_image.Ok()) return;
    // Fine-grained wheels report parts of a notch, so the rotation is collected until it makes a
    // whole one. With a delta of 120 and three events of 40, the first two give 0 lines and the
    // third gives 1. Division truncates towards zero, so -150 gives -1 and leaves -30 for the next
    // event.
    m_wheelRotation += event.GetWheelRotation();
    const int lines = m_wheelRotation / delta;
    m_wheelRotation -= lines * delta;
    if (lines == 0) return;
    // One notch at 3 lines per action moves 1 x 3 x 16 = 48 pixels.
    const int step = lines * std::max(1, event.GetLinesPerAction()) * kLineStep;
    const imViewGeometry g = GetGeometry();
    // Positive rotation means right on the horizontal axis but away from the user on the vertical
    // one, so the step is added here and subtracted in the other two cases.
    if (event.GetWheelAxis() == wxMOUSE_WHEEL_HORIZONTAL)
        ScrollTo(this, g, g.viewX + step, g.viewY);
    else if (event.ShiftDown())
        ScrollTo(this, g, g.viewX - step, g.viewY);
    else
        ScrollTo(this, g, g.viewX, g.viewY - step);
}
