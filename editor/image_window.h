// imImageWindow: the editor frame's client window. Shows one imImage at a
// zoom factor through its zoom tile cache, centres an image smaller than the
// window with hatched margins, and lets the user draw, move and resize a
// selection rectangle with the left mouse button while the status bar shows
// the pointer's pixel or the selection's size.
//
// Drawing: everything is drawn in OnPaint (background style wxBG_STYLE_PAINT;
// the erase handler does nothing). The selection outline is a white line over
// a black dashed one, visible on any picture; during a drag only the strips
// of the old and the new outline are invalidated, so the image is neither
// re-rendered nor repainted outside them. Scrolling repaints the client area
// from the cached tiles (no window pixels are moved).
//
// Keys and wheel: the arrow keys scroll by a line (16 window pixels), Page Up
// and Page Down by a screen, Home and End to the start and end (Ctrl with
// Home and End in the other direction too); the wheel scrolls vertically by
// three lines a notch, horizontally with Shift or a horizontal wheel.
//
// Invariants:
//  (1) The tile cache points at m_image and is destroyed before it.
//  (2) Between drags m_selection is normalised; (0, 0, 0, 0) is no selection.
//  (3) The mouse is captured exactly while m_dragging is set; a lost capture
//      ends the drag as a release does.
//  (4) Positions from the mouse map to image pixels with the paint's own
//      mapping (image_window_geometry.h, invariant 1).
//
// GUI thread only.
#ifndef EDITOR_IMAGE_WINDOW_H
#define EDITOR_IMAGE_WINDOW_H

#include "editor/image_tile_cache.h"
#include "editor/image_window_geometry.h"
#include "foundation/image.h"

#include <wx/bitmap.h>
#include <wx/cursor.h>
#include <wx/scrolwin.h>
#include <wx/statusbr.h>

class imImageWindow : public wxScrolledWindow {
public:
    // For creation by class name only: no native window.
    imImageWindow();
    imImageWindow(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                  const wxSize& size = wxDefaultSize, long style = wxHSCROLL | wxVSCROLL);
    // The constructor the editor frame uses.
    imImageWindow(wxWindow* parent, wxWindowID id, const imImage& image,
                  const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                  long style = wxHSCROLL | wxVSCROLL);
    // Loads fileName (format by content); a file that cannot be read gives
    // the no-image state.
    imImageWindow(wxWindow* parent, wxWindowID id, const wxString& fileName,
                  const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                  long style = wxHSCROLL | wxVSCROLL);
    ~imImageWindow() override;

    // Shows image (shared); the selection is kept. A not-Ok image leaves the
    // tiles and scroll bars as they are.
    void SetImage(const imImage& image);
    // zoom > 0: window pixels per image pixel. Keeps the image point at the
    // centre of the view in the centre as far as the scroll range allows.
    void SetZoom(double zoom);
    imImage GetImage() const { return m_image; }
    double GetZoom() const { return m_zoom; }

    wxRect GetSelection() const { return m_selection; }
    // Width and height both non-zero.
    bool HasSelection() const { return m_selection.width != 0 && m_selection.height != 0; }
    // Sets the rectangle as it stands (image pixels) and repaints.
    void SetSelection(const wxRect& selection);
    void SelectAll();
    void SelectNone();
    // The read-outs go to field of statusBar (not owned; null: none).
    void SetStatusBar(wxStatusBar* statusBar, int field);

    void ClientToImage(int x, int y, int* imageX, int* imageY) const;
    void ImageToView(int x, int y, int* viewX, int* viewY) const;
    // The figures of the current view.
    imViewGeometry GetGeometry() const;
    // The stock cursor last given to the window.
    wxStockCursor GetCursorId() const { return m_cursorId; }
    const imImageTileCache& GetTileCache() const { return m_tileCache; }

    // Paints the whole client area (or, with `damaged`, the part that
    // needs it) into dc: margins, tiles and the selection outline.
    void PaintTo(wxDC& dc, const wxRect* damaged = nullptr);

protected:
    void Init(const imImage& image);
    void UpdateBackBuffer();
    // -1 keeps the current view start in that direction.
    void UpdateScrollbars(int x, int y);
    void DrawSelection(wxDC& dc);
    // Invalidates the strips of the outline of `selection`.
    void RefreshOutline(const wxRect& selection);

    bool IsNear(int a, int b) const;
    bool IsInSelection(int x, int y, int margin) const;
    int HitTestSelection(int x, int y) const;
    void UpdateCursor(int x, int y);

    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnMouseWheel(wxMouseEvent& event);

    imImage m_image;
    imImageTileCache m_tileCache;
    wxBitmap m_backBuffer;
    wxRect m_selection;
    int m_dragOffsetX = 0;
    int m_dragOffsetY = 0;
    int m_statusField = 0;
    bool m_dragging = false;
    double m_zoom = 1.0;
    wxStatusBar* m_statusBar = nullptr;
    int m_dragMode = 0;
    wxCursor m_cursor;
    // GTK makes a new cursor object for each stock cursor, so the shape in
    // force is remembered by its stock id.
    wxStockCursor m_cursorId = wxCURSOR_NONE;
    int m_wheelRotation = 0;

private:
    void EndDrag();
    wxDECLARE_DYNAMIC_CLASS(imImageWindow);
    wxDECLARE_EVENT_TABLE();
};

#endif  // EDITOR_IMAGE_WINDOW_H
