// The linked size fields of the resize dialog (geometry_dialogs.h), as plain
// text in and text out, so that the linking is tested without a display.
//
// The dialog shows the new size three ways that stay in step: pixels,
// percent of the image's own size (W x H), and a print size at a resolution.
// The values live only as texts; every step reads the texts again. Pixels are
// written "%d" (a real value + 0.5, truncated), percent and print sizes
// "%8.4f". A step whose divisor reads 0, or whose result is not a finite
// number in the int range, leaves its target text as it was; OK's range
// checks then report what stands in the fields.
#ifndef EDITOR_OPERATIONS_RESIZE_FIELDS_H
#define EDITOR_OPERATIONS_RESIZE_FIELDS_H

#include <wx/string.h>

struct imResizeFields {
    wxString pixelWidth, pixelHeight;
    wxString percentWidth, percentHeight;
    wxString printWidth, printHeight;
    wxString resolution;
    wxString aspectRatio;
    bool keepAspect = true;
};

// The field that the user edited.
enum class imResizeField {
    PixelWidth,
    PixelHeight,
    PercentWidth,
    PercentHeight,
    PrintWidth,
    PrintHeight,
    Resolution,
    AspectRatio,
};

// The six conversions; each writes the width of its target group, then the
// height. W and H are the image's own size.
void imPercentToPixel(imResizeFields& f, int W, int H);
void imPrintSizeToPixel(imResizeFields& f);
void imPixelToPercent(imResizeFields& f, int W, int H);
void imPrintSizeToPercent(imResizeFields& f, int W, int H);
void imPixelToPrintSize(imResizeFields& f);
void imPercentToPrintSize(imResizeFields& f, int W, int H);

// The user edited `field` (whose text is already in `f`): rewrites the
// fields that follow it. An edited text that is empty or blank changes
// nothing.
void imResizeFieldEdited(imResizeFields& f, imResizeField field, int W, int H);

// The state the dialog opens in: pixel texts as stored (or W and H), the
// resolution r0 ("%8.4f"), the ratio W / H, and with keepAspect the height
// that the ratio gives for the width; percent and print sizes follow.
imResizeFields imInitialResizeFields(const wxString& pixelWidth, const wxString& pixelHeight,
                                     bool keepAspect, int W, int H, double resolution);

#endif  // EDITOR_OPERATIONS_RESIZE_FIELDS_H
