// The filter preview's arithmetic. See preview_geometry.h.
#include "editor/preview_geometry.h"

#include <algorithm>

namespace imPreviewGeometry {

// Converts window pixels to image pixels by dividing by the scale and rounding, and keeps the view
// within the image. The functions hold no state; the visible size from VisibleSize is the input
// from which margin, clamped origin and sample rectangle follow.
int Nearest(double v) {
    return static_cast<int>(v + 0.5);
}

wxSize VisibleSize(const wxSize& client, double scale) {
    return wxSize(Nearest(client.x / scale), Nearest(client.y / scale));
}

wxPoint Margin(const wxSize& visible, const wxSize& image) {
    return wxPoint(image.x < visible.x ? (visible.x - image.x) / 2 : 0,
                   image.y < visible.y ? (visible.y - image.y) / 2 : 0);
}

namespace {

// For an image 1000 long with 300 visible, 900 becomes 700 and -5 becomes 0.
int ClampAxis(int value, int image, int visible) {
    if (image < visible || value < 0) return 0;
    if (value + visible > image) return image - visible;
    return value;
}

}  // namespace

wxPoint ClampOrigin(const wxPoint& origin, const wxSize& image, const wxSize& visible) {
    return wxPoint(ClampAxis(origin.x, image.x, visible.x),
                   ClampAxis(origin.y, image.y, visible.y));
}

wxPoint ClientToImage(const wxPoint& window, const wxPoint& origin, double scale,
                      const wxPoint& margin) {
    return wxPoint(origin.x + Nearest(window.x / scale) - margin.x,
                   origin.y + Nearest(window.y / scale) - margin.y);
}

wxRect SampleRect(const wxPoint& origin, const wxSize& image, const wxSize& visible) {
    // Also needed by std::clamp below, whose upper bound must not lie under its lower one.
    if (image.x <= 0 || image.y <= 0) return wxRect();
    int width = std::min(visible.x, image.x);
    int height = std::min(visible.y, image.y);
    int x = std::clamp(origin.x, 0, image.x - 1);
    int y = std::clamp(origin.y, 0, image.y - 1);
    // With x at 950 in an image 1000 wide, a width of 300 shrinks to 50.
    width = std::max(0, std::min(width, image.x - x));
    height = std::max(0, std::min(height, image.y - y));
    return wxRect(x, y, width, height);
}

}  // namespace imPreviewGeometry
