// The editor frame's texts and zoom steps. See frame_texts.h.
#include "editor/frame_texts.h"

// Holds the zoom steps and the pure functions that turn steps, sizes and colour counts into texts
// or find a fitting step. Up to index 31 the factor is 32 - index, after that 1 / (index - 30).
const imZoomEntry imZoomTable[kZoomCount] = {
    {"32:1", 32.0},     {"31:1", 31.0},     {"30:1", 30.0},     {"29:1", 29.0},
    {"28:1", 28.0},     {"27:1", 27.0},     {"26:1", 26.0},     {"25:1", 25.0},
    {"24:1", 24.0},     {"23:1", 23.0},     {"22:1", 22.0},     {"21:1", 21.0},
    {"20:1", 20.0},     {"19:1", 19.0},     {"18:1", 18.0},     {"17:1", 17.0},
    {"16:1", 16.0},     {"15:1", 15.0},     {"14:1", 14.0},     {"13:1", 13.0},
    {"12:1", 12.0},     {"11:1", 11.0},     {"10:1", 10.0},     {"9:1", 9.0},
    {"8:1", 8.0},       {"7:1", 7.0},       {"6:1", 6.0},       {"5:1", 5.0},
    {"4:1", 4.0},       {"3:1", 3.0},       {"2:1", 2.0},       {"1:1", 1.0},
    {"1:2", 1.0 / 2},   {"1:3", 1.0 / 3},   {"1:4", 1.0 / 4},   {"1:5", 1.0 / 5},
    {"1:6", 1.0 / 6},   {"1:7", 1.0 / 7},   {"1:8", 1.0 / 8},   {"1:9", 1.0 / 9},
    {"1:10", 1.0 / 10}, {"1:11", 1.0 / 11}, {"1:12", 1.0 / 12}, {"1:13", 1.0 / 13},
    {"1:14", 1.0 / 14}, {"1:15", 1.0 / 15}, {"1:16", 1.0 / 16}, {"1:17", 1.0 / 17},
    {"1:18", 1.0 / 18}, {"1:19", 1.0 / 19}, {"1:20", 1.0 / 20}, {"1:21", 1.0 / 21},
    {"1:22", 1.0 / 22},
};

wxString imZoomTitleSuffix(int index) {
    // Out-of-range steps are clamped: -5 gives " [32:1]" and 60 gives " [1:22]".
    if (index < 0) index = 0;
    if (index >= kZoomCount) index = kZoomCount - 1;
    return wxString(" [") + imZoomTable[index].label + "]";
}

wxString imColourCountText(int colourCount) {
    // The division truncates, so 2500000 gives "2 millon"; exactly 1000000 is still written out.
    if (colourCount > 1000000) return wxString::Format("%d millon", colourCount / 1000000);
    return wxString::Format("%d", colourCount);
}

wxString imImageStatusText(int width, int height, int colourCount) {
    return wxString::Format("Image: %dx%d %s colors", width, height,
                            imColourCountText(colourCount));
}

int imFitZoomIndex(const wxSize& image, const wxSize& client) {
    // The factors fall with the index, so the first hit is the largest. An 800x600 image in a
    // 400x400 area fails at 1:1 and fits at 1:2 as 400x300, index 32.
    for (int i = 0; i < kZoomCount; ++i) {
        const double f = imZoomTable[i].factor;
        if (image.GetWidth() * f <= client.GetWidth() &&
            image.GetHeight() * f <= client.GetHeight())
            return i;
    }
    return -1;
}
