// The arithmetic of the filter preview window (filter_preview.h), kept apart
// from the window so that it is tested without a display.
//
// All quantities are image pixels unless named otherwise; a scale is window
// pixels per image pixel and is always greater than 0 (the window refuses any
// other).
//
// Invariant (of ClampOrigin): the origin lies at 0 in a direction in which the
// image is narrower than the visible part, and otherwise between 0 and
// image size - visible size, so the view never leaves the image.
#ifndef EDITOR_PREVIEW_GEOMETRY_H
#define EDITOR_PREVIEW_GEOMETRY_H

#include <wx/gdicmn.h>

namespace imPreviewGeometry {

// v + 0.5 truncated toward zero: the nearest whole pixel for v >= 0.
int Nearest(double v);

// The image pixels that a client area of `client` window pixels shows at
// `scale`: nearest(client / scale) in each direction.
wxSize VisibleSize(const wxSize& client, double scale);

// The offset at which an image smaller than the visible part is drawn, so
// that it stands centred: (visible - image) / 2 where the image is narrower
// (lower), else 0.
wxPoint Margin(const wxSize& visible, const wxSize& image);

// The origin clamped to the invariant above.
wxPoint ClampOrigin(const wxPoint& origin, const wxSize& image, const wxSize& visible);

// The image point under window point `window`:
// origin + nearest(window / scale) - margin.
wxPoint ClientToImage(const wxPoint& window, const wxPoint& origin, double scale,
                      const wxPoint& margin);

// The part of the image that the view shows: `visible` at `origin`, never
// wider or higher than the image, and clipped at its right and bottom edges.
// An empty rectangle for an empty image.
wxRect SampleRect(const wxPoint& origin, const wxSize& image, const wxSize& visible);

}  // namespace imPreviewGeometry

#endif  // EDITOR_PREVIEW_GEOMETRY_H
