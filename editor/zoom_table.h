// imZoomTable: the editor's 53 zoom steps, from "32:1" (index 0) through
// "1:1" (index 31, the start) to "1:22" (index 52), and the fit scan that
// picks the largest step at which an image fits a window.
//
// Thread: any (constant data and pure functions).
#ifndef EDITOR_ZOOM_TABLE_H
#define EDITOR_ZOOM_TABLE_H

struct imZoomEntry {
    const char* label;  // displayed pixels, a colon, image pixels; not translated
    double factor;      // displayed size = image size x factor
};

constexpr int imZoomCount = 53;
constexpr int imZoomStartIndex = 31;  // "1:1"
extern const imZoomEntry imZoomTable[imZoomCount];

// The first index (0 up to 52) at which width x factor <= clientWidth and
// height x factor <= clientHeight (unrounded). `noFit` when no step fits or
// the client area or the image is empty.
int FitZoomIndex(int width, int height, int clientWidth, int clientHeight, int noFit);

// The title text of a step: " [" + label + "]".
const char* ZoomTitleSuffix(int index);

#endif  // EDITOR_ZOOM_TABLE_H
