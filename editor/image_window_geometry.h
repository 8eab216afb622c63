// Coordinate arithmetic of the editor's image window, kept apart from the
// window so that it is tested without a display.
//
// Window pixels are client-area coordinates; image pixels are columns and
// rows of the shown image; the zoom is window pixels per image pixel. The
// view start is in window pixels (one scroll unit is one window pixel).
//
// Invariants:
//  (1) One mapping from window to image pixels serves the paint, the outline,
//      presses and the read-out: window x shows zoomed pixel x - destX + vx
//      (destX the centring offset in window pixels, vx the view start), which
//      is image column floor((x - destX + vx) / zoom). So the read-out always
//      names the pixel painted under the pointer, at every zoom and view
//      start, and the view reaches the image's last column at the end of the
//      scroll range even when the range is no multiple of the zoom.
//  (2) Rounding is v + 0.5 truncated toward zero (ImRound), truncation is
//      toward zero (ImTrunc), and integer halves are truncated.
//
// Thread: any (pure functions).
#ifndef EDITOR_IMAGE_WINDOW_GEOMETRY_H
#define EDITOR_IMAGE_WINDOW_GEOMETRY_H

#include <wx/gdicmn.h>

#include <cmath>

inline int ImRound(double v) {
    return static_cast<int>(v + 0.5);
}
inline int ImTrunc(double v) {
    return static_cast<int>(v);
}
// floor(a / zoom), robust against 1/N zooms that are not exact in binary:
// a quotient within a millionth below a whole number counts as that number.
inline int ImFloorDiv(double a, double zoom) {
    return static_cast<int>(std::floor(a / zoom + 1e-6));
}

// The state that every figure of the window is computed from.
struct imViewGeometry {
    int imageWidth = 0;  // W; 0 when there is no image
    int imageHeight = 0;
    double zoom = 1.0;
    int viewX = 0;  // view start, window pixels
    int viewY = 0;
    int clientWidth = 0;
    int clientHeight = 0;

    // Zoomed image size Wz, Hz: round(W x zoom).
    int ZoomedWidth() const { return ImRound(imageWidth * zoom); }
    int ZoomedHeight() const { return ImRound(imageHeight * zoom); }
    // Visible extent in image pixels: round(cw / zoom).
    int VisibleWidth() const { return ImRound(clientWidth / zoom); }
    int VisibleHeight() const { return ImRound(clientHeight / zoom); }
    // Centring offset in image pixels: (visW - W) / 2 when W < visW, else 0.
    int OffsetX() const;
    int OffsetY() const;
    // The centring offset in window pixels: round(offset x zoom); the width
    // of each hatched band.
    int DestX() const { return ImRound(OffsetX() * zoom); }
    int DestY() const { return ImRound(OffsetY() * zoom); }
    // Image column and row at the top-left of the view: trunc(v / zoom).
    // (The paint itself starts at the exact view start, invariant 1.)
    int ViewImageX() const { return ImTrunc(viewX / zoom); }
    int ViewImageY() const { return ImTrunc(viewY / zoom); }
    // The visible extent handed to the tile cache: visW, or trunc(Wz / zoom)
    // for a centred image.
    int PaintWidth() const;
    int PaintHeight() const;

    // The window rectangle the image covers, clipped to the client area;
    // empty without an image. Everything outside it is margin.
    wxRect ImageRect() const;

    // Window position to image position (invariant 1). Every position maps;
    // one in a margin gives coordinates outside the image.
    wxPoint ClientToImage(int x, int y) const;
    // Image position to its place in the view, still in image pixels:
    // x - trunc(vx / zoom) + offX.
    wxPoint ImageToView(int x, int y) const;
    // The window rectangle of a selection's outline (image rectangle, may
    // have negative sizes during a drag), normalised.
    wxRect OutlineRect(const wxRect& selection) const;

    // Largest view start in each direction: max(0, zoomed size - client).
    int MaxViewX() const;
    int MaxViewY() const;
};

// The view start (window pixels) that keeps the image point at the centre of
// the view in the centre when the zoom changes from geometry.zoom to
// newZoom: the centre C = round(vx / z0) + round(cw / z0) / 2, then
// round(C x z1) - cw / 2, kept within the new scroll range.
wxPoint ZoomViewStart(const imViewGeometry& geometry, double newZoom);

#endif  // EDITOR_IMAGE_WINDOW_GEOMETRY_H
