// Coordinate arithmetic of the image window. See image_window_geometry.h.
#include "editor/image_window_geometry.h"

#include <algorithm>

// Computes where an image sits in a scrolled, zoomed client area and converts between window and
// image pixels, with every figure derived afresh from the fields of one imViewGeometry. The
// centring offsets come first: DestX and DestY scale them to window pixels, and ImageRect,
// ClientToImage and OutlineRect all build on those, so they agree on where the image starts. A
// zoom of zero is not handled, since the visible extents divide by it.
int imViewGeometry::OffsetX() const {
    const int visible = VisibleWidth();
    return imageWidth < visible ? (visible - imageWidth) / 2 : 0;
}

int imViewGeometry::OffsetY() const {
    const int visible = VisibleHeight();
    return imageHeight < visible ? (visible - imageHeight) / 2 : 0;
}

int imViewGeometry::PaintWidth() const {
    return imageWidth < VisibleWidth() ? ImTrunc(ZoomedWidth() / zoom) : VisibleWidth();
}

int imViewGeometry::PaintHeight() const {
    return imageHeight < VisibleHeight() ? ImTrunc(ZoomedHeight() / zoom) : VisibleHeight();
}

wxRect imViewGeometry::ImageRect() const {
    if (imageWidth <= 0 || imageHeight <= 0) return wxRect();
    const int left = DestX();
    const int top = DestY();
    // The image shows from the view start to its zoomed end.
    const int width = std::min(ZoomedWidth() - viewX, clientWidth - left);
    const int height = std::min(ZoomedHeight() - viewY, clientHeight - top);
    if (width <= 0 || height <= 0) return wxRect();
    return wxRect(left, top, width, height);
}

// Flooring keeps margin positions outside the image: at zoom 2 with DestX 100 and viewX 0, x = 99
// gives floor(-0.5) = -1, where truncation would give column 0.
wxPoint imViewGeometry::ClientToImage(int x, int y) const {
    return wxPoint(ImFloorDiv(x - DestX() + viewX, zoom), ImFloorDiv(y - DestY() + viewY, zoom));
}

wxPoint imViewGeometry::ImageToView(int x, int y) const {
    return wxPoint(x - ViewImageX() + OffsetX(), y - ViewImageY() + OffsetY());
}

wxRect imViewGeometry::OutlineRect(const wxRect& selection) const {
    // A drag to the left can give x 10 and width -4; left is then 6 and the width 4.
    const int left = std::min(selection.x, selection.x + selection.width);
    const int top = std::min(selection.y, selection.y + selection.height);
    // The window pixel where the paint shows image column `left` begins.
    const int x = ImRound(left * zoom) - viewX + DestX();
    const int y = ImRound(top * zoom) - viewY + DestY();
    return wxRect(x, y, ImRound(std::abs(selection.width) * zoom),
                  ImRound(std::abs(selection.height) * zoom));
}

int imViewGeometry::MaxViewX() const {
    return std::max(0, ZoomedWidth() - clientWidth);
}

int imViewGeometry::MaxViewY() const {
    return std::max(0, ZoomedHeight() - clientHeight);
}

wxPoint ZoomViewStart(const imViewGeometry& geometry, double newZoom) {
    const double z0 = geometry.zoom;
    const int centreX = ImRound(geometry.viewX / z0) + ImRound(geometry.clientWidth / z0) / 2;
    const int centreY = ImRound(geometry.viewY / z0) + ImRound(geometry.clientHeight / z0) / 2;
    imViewGeometry next = geometry;
    next.zoom = newZoom;
    // With viewX 100, clientWidth 400 and zoom 1 to 2, centreX is 100 + 200 = 300 and x is 600 -
    // 200 = 400.
    const int x = ImRound(centreX * newZoom) - geometry.clientWidth / 2;
    const int y = ImRound(centreY * newZoom) - geometry.clientHeight / 2;
    return wxPoint(std::clamp(x, 0, next.MaxViewX()), std::clamp(y, 0, next.MaxViewY()));
}
