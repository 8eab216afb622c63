// The selection rules of the editor's image window: grab tolerance, hit
// codes, how a drag changes the rectangle, and the status read-outs. Pure
// functions over image pixels, so the rules are tested without a window.
//
// The rectangle is x, y, width, height in image pixels; during a drag width
// or height may be negative (the fixed side stays, the moving side crosses
// it); between drags it is normalised.
//
// Hit codes (imSelectionHit): 0 outside the image and away from the
// selection, 1 inside the image away from it, 2 left side, 3 right side,
// 4 top side, 5 bottom side, 6 top-left, 7 top-right, 8 bottom-left,
// 9 bottom-right corner, 10 inside the selection.
//
// Thread: any.
#ifndef EDITOR_IMAGE_SELECTION_H
#define EDITOR_IMAGE_SELECTION_H

#include <wx/cursor.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

enum imSelectionHit {
    imHIT_OUTSIDE = 0,
    imHIT_IMAGE = 1,
    imHIT_LEFT = 2,
    imHIT_RIGHT = 3,
    imHIT_TOP = 4,
    imHIT_BOTTOM = 5,
    imHIT_TOP_LEFT = 6,
    imHIT_TOP_RIGHT = 7,
    imHIT_BOTTOM_LEFT = 8,
    imHIT_BOTTOM_RIGHT = 9,
    imHIT_INSIDE = 10
};

// a and b are near when |a - b| < trunc(5 / zoom): 5 window pixels in image
// pixels. Above zoom 5 nothing is near.
bool SelectionIsNear(int a, int b, double zoom);
// The normalised rectangle widened by margin on every side contains (x, y);
// with margin 0 the plain inside test (an empty rectangle contains nothing).
bool SelectionContains(const wxRect& selection, int x, int y, int margin);
// The hit code of image position (x, y); imageWidth/Height 0 when the window
// has no image.
int HitTestSelection(const wxRect& selection, int x, int y, double zoom, int imageWidth,
                     int imageHeight);
// The stock cursor of a hit code.
wxStockCursor SelectionCursor(int hit);

// A drag in `mode` with the pointer at p (already clamped to 0..W, 0..H):
// the changed rectangle. Mode 10 moves by the pointer less `offset` and keeps
// the rectangle inside the image.
wxRect DragSelection(const wxRect& selection, int mode, const wxPoint& p, const wxPoint& offset,
                     int imageWidth, int imageHeight);
// Negative sizes turned positive, the origin moved to the top-left corner.
wxRect NormaliseSelection(const wxRect& selection);

// "(x, y) -> (x + w, y + h) = (|w|, |h|) [ratio]"; the ratio |w / h| with
// two decimals, "[-]" while the height is 0.
wxString DragReadout(const wxRect& selection);

#endif  // EDITOR_IMAGE_SELECTION_H
