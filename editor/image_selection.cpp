// Selection rules of the image window. See image_selection.h.
#include "editor/image_selection.h"

#include "editor/image_window_geometry.h"

#include <algorithm>
#include <cstdlib>

// Turns pointer positions into hit codes, cursors and changed rectangles, keeping no state: the
// caller holds the rectangle, the mode and the offset. A code from HitTestSelection serves
// DragSelection as its mode, and NormaliseSelection tidies the rectangle after the drag. Hit
// testing measures the sides from the rectangle as given, so left and top are named correctly once
// it is normalised.
bool SelectionIsNear(int a, int b, double zoom) {
    // At zoom 1 distances 0 to 4 are near; at zoom 2 the tolerance is 2, so 0 and 1 are.
    const int tolerance = ImTrunc(5.0 / zoom);
    return std::abs(a - b) < tolerance;
}

bool SelectionContains(const wxRect& selection, int x, int y, int margin) {
    const wxRect r = NormaliseSelection(selection);
    // The far edges are exclusive: x 10, width 20 and margin 5 accept 5 to 34.
    return x + margin >= r.x && x - margin < r.x + r.width && y + margin >= r.y &&
           y - margin < r.y + r.height;
}

int HitTestSelection(const wxRect& s, int x, int y, double zoom, int imageWidth, int imageHeight) {
    // Nearness alone would match a side's whole endless line; this limits it to the neighbourhood
    // of the rectangle.
    const bool widened = SelectionContains(s, x, y, 5);
    const bool nearTop = SelectionIsNear(y, s.y, zoom);
    const bool nearBottom = SelectionIsNear(y, s.y + s.height, zoom);
    // Corners are decided before plain sides, since a corner is near both. In a rectangle so small
    // that opposite sides are both near, left wins over right and top over bottom.
    if (widened && SelectionIsNear(x, s.x, zoom))
        return nearTop ? imHIT_TOP_LEFT : nearBottom ? imHIT_BOTTOM_LEFT : imHIT_LEFT;
    if (widened && SelectionIsNear(x, s.x + s.width, zoom))
        return nearTop ? imHIT_TOP_RIGHT : nearBottom ? imHIT_BOTTOM_RIGHT : imHIT_RIGHT;
    if (widened && nearTop) return imHIT_TOP;
    if (widened && nearBottom) return imHIT_BOTTOM;
    if (SelectionContains(s, x, y, 0)) return imHIT_INSIDE;
    if (x >= 0 && x < imageWidth && y >= 0 && y < imageHeight) return imHIT_IMAGE;
    return imHIT_OUTSIDE;
}

wxStockCursor SelectionCursor(int hit) {
    switch (hit) {
        case imHIT_IMAGE:
            return wxCURSOR_CROSS;
        case imHIT_LEFT:
        case imHIT_RIGHT:
            return wxCURSOR_SIZEWE;
        case imHIT_TOP:
        case imHIT_BOTTOM:
            return wxCURSOR_SIZENS;
        case imHIT_TOP_LEFT:
        case imHIT_BOTTOM_RIGHT:
            return wxCURSOR_SIZENWSE;
        case imHIT_TOP_RIGHT:
        case imHIT_BOTTOM_LEFT:
            return wxCURSOR_SIZENESW;
        case imHIT_INSIDE:
            return wxCURSOR_HAND;
        default:
            return wxCURSOR_ARROW;
    }
}

namespace {

void MoveLeft(wxRect& r, int px) {
    // The width changes first because it needs the old x: x 10, width 20 moved to 4 gives width
    // 26, and the right edge stays at 30.
    r.width += r.x - px;
    r.x = px;
}
void MoveTop(wxRect& r, int py) {
    r.height += r.y - py;
    r.y = py;
}
void MoveRight(wxRect& r, int px) {
    r.width = px - r.x;
}
void MoveBottom(wxRect& r, int py) {
    r.height = py - r.y;
}

// Keeps [start, start + size) inside [0, limit).
int KeepInside(int start, int size, int limit) {
    // Expects size to be at most limit. Start 90, size 20, limit 100 gives 80.
    if (start < 0) return 0;
    if (start + size > limit) return limit - size;
    return start;
}

}  // namespace

wxRect DragSelection(const wxRect& selection, int mode, const wxPoint& p, const wxPoint& offset,
                     int imageWidth, int imageHeight) {
    wxRect r = selection;
    switch (mode) {
        // A new selection: the origin stays as the anchor and the pointer sets signed sizes.
        case imHIT_IMAGE:
            r.width = p.x - r.x;
            r.height = p.y - r.y;
            break;
        case imHIT_LEFT:
            MoveLeft(r, p.x);
            break;
        case imHIT_RIGHT:
            MoveRight(r, p.x);
            break;
        case imHIT_TOP:
            MoveTop(r, p.y);
            break;
        case imHIT_BOTTOM:
            MoveBottom(r, p.y);
            break;
        case imHIT_TOP_LEFT:
            MoveLeft(r, p.x);
            MoveTop(r, p.y);
            break;
        case imHIT_TOP_RIGHT:
            MoveRight(r, p.x);
            MoveTop(r, p.y);
            break;
        case imHIT_BOTTOM_LEFT:
            MoveLeft(r, p.x);
            MoveBottom(r, p.y);
            break;
        case imHIT_BOTTOM_RIGHT:
            MoveRight(r, p.x);
            MoveBottom(r, p.y);
            break;
        // The offset is the pointer's distance from the rectangle's origin. The sizes must not be
        // negative here, or the limits would be tested at the wrong edge.
        case imHIT_INSIDE:
            r.x = KeepInside(p.x - offset.x, r.width, imageWidth);
            r.y = KeepInside(p.y - offset.y, r.height, imageHeight);
            break;
        default:
            break;
    }
    return r;
}

wxRect NormaliseSelection(const wxRect& selection) {
    wxRect r = selection;
    if (r.width < 0) {
        // The origin moves while the width is still negative: x 30, width -10 becomes x 20, width
        // 10.
        r.x += r.width;
        r.width = -r.width;
    }
    if (r.height < 0) {
        r.y += r.height;
        r.height = -r.height;
    }
    return r;
}

wxString DragReadout(const wxRect& s) {
    const wxString ratio =
        s.height == 0 ? wxString("[-]")
                      : wxString::Format("[%0.2f]", std::abs(static_cast<double>(s.width) /
                                                             static_cast<double>(s.height)));
    // The second corner keeps the drag's direction while the sizes are absolute: x 50, y 20, width
    // -40, height 20 reads (50, 20) -> (10, 40) = (40, 20) [2.00].
    return wxString::Format("(%d, %d) -> (%d, %d) = (%d, %d) ", s.x, s.y, s.x + s.width,
                            s.y + s.height, std::abs(s.width), std::abs(s.height)) +
           ratio;
}
