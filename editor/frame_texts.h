// The editor frame's logic that needs no window: the zoom steps, the title
// and status texts, and the search for the step at which a picture fits.
//
// Thread: any (pure functions over constant data).
//
// Invariants:
//  (1) imZoomTable has kZoomCount rows ordered from the strongest
//      magnification (index 0, "32:1") over "1:1" (kZoomOneToOne) to the
//      strongest reduction (index 52, "1:22"); label and factor of a row
//      always name the same ratio.
#ifndef EDITOR_FRAME_TEXTS_H
#define EDITOR_FRAME_TEXTS_H

#include <wx/gdicmn.h>
#include <wx/string.h>

struct imZoomEntry {
    const char* label;  // displayed pixels ":" image pixels
    double factor;      // displayed size = image size x factor
};

constexpr int kZoomCount = 53;
constexpr int kZoomOneToOne = 31;
extern const imZoomEntry imZoomTable[kZoomCount];

// The title suffix of zoom step `index`: " [" + label + "]".
wxString imZoomTitleSuffix(int index);

// "%d" of the count, or "%d millon" of count / 1000000 above one million.
wxString imColourCountText(int colourCount);
// "Image: %dx%d %s colors".
wxString imImageStatusText(int width, int height, int colourCount);

// The first (largest) step at which an image of `image` pixels fits a client
// area of `client` pixels (equality fits), or -1 when none does.
int imFitZoomIndex(const wxSize& image, const wxSize& client);

#endif  // EDITOR_FRAME_TEXTS_H
