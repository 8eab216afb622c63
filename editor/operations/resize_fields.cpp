// The resize dialog's linked fields. See resize_fields.h.
#include "editor/operations/resize_fields.h"

#include "editor/operations/operation_values.h"

#include <cmath>
#include <limits>

namespace {

// Keeps the resize dialog's pixel, percent and print-size texts in step by parsing them,
// converting and writing them back. An edit first settles the other side of its own group when the
// aspect ratio is kept, and the other two groups are then derived from that group. The order
// matters, because each conversion reads texts that an earlier step may just have written,
// rounding included. Both write helpers leave their target alone when the result is unusable, and
// the conversions here ignore what they return.
double Read(const wxString& text) {
    return imLeadingNumber(text);
}

// Whole pixels: value + 0.5 truncated; false when the value has no sound
// whole number.
bool WritePixels(wxString& target, double value) {
    if (!std::isfinite(value)) return false;
    double rounded = value + 0.5;
    // Tested before the cast, because converting a double outside the int range is undefined
    // behaviour.
    if (rounded >= std::numeric_limits<int>::max() || rounded <= std::numeric_limits<int>::min()) {
        return false;
    }
    target = imFormatNumber("%d", static_cast<int>(rounded));
    return true;
}

bool WriteDecimal(wxString& target, double value) {
    if (!std::isfinite(value)) return false;
    // Pads to eight characters, so 50 becomes " 50.0000"; Read must therefore cope with leading
    // blanks.
    target = imFormatNumber("%8.4f", value);
    return true;
}

}  // namespace

// With W = 801 and 50 percent the real width is 400.5, which is written as 401.
void imPercentToPixel(imResizeFields& f, int W, int H) {
    WritePixels(f.pixelWidth, W * (Read(f.percentWidth) / 100.0));
    WritePixels(f.pixelHeight, H * (Read(f.percentHeight) / 100.0));
}

void imPrintSizeToPixel(imResizeFields& f) {
    double r = Read(f.resolution);
    WritePixels(f.pixelWidth, r * Read(f.printWidth));
    WritePixels(f.pixelHeight, r * Read(f.printHeight));
}

void imPixelToPercent(imResizeFields& f, int W, int H) {
    // The cast forces real division: 400 of 800 pixels gives 50 percent. A zero W or H skips only
    // its own side.
    if (W > 0) WriteDecimal(f.percentWidth, imLeadingInt(f.pixelWidth) / double(W) * 100.0);
    if (H > 0) WriteDecimal(f.percentHeight, imLeadingInt(f.pixelHeight) / double(H) * 100.0);
}

// Works from the unrounded product instead of the pixel texts: 5 inches at 72 is 360, or 50
// percent of W = 720.
void imPrintSizeToPercent(imResizeFields& f, int W, int H) {
    double r = Read(f.resolution);
    if (W > 0) WriteDecimal(f.percentWidth, Read(f.printWidth) * r / W * 100.0);
    if (H > 0) WriteDecimal(f.percentHeight, Read(f.printHeight) * r / H * 100.0);
}

void imPixelToPrintSize(imResizeFields& f) {
    double r = Read(f.resolution);
    if (r == 0.0) return;
    WriteDecimal(f.printWidth, Read(f.pixelWidth) / r);
    WriteDecimal(f.printHeight, Read(f.pixelHeight) / r);
}

void imPercentToPrintSize(imResizeFields& f, int W, int H) {
    double r = Read(f.resolution);
    if (r == 0.0) return;
    WriteDecimal(f.printWidth, W * (Read(f.percentWidth) / 100.0) / r);
    WriteDecimal(f.printHeight, H * (Read(f.percentHeight) / 100.0) / r);
}

namespace {

const wxString& Text(const imResizeFields& f, imResizeField field) {
    switch (field) {
        case imResizeField::PixelWidth:
            return f.pixelWidth;
        case imResizeField::PixelHeight:
            return f.pixelHeight;
        case imResizeField::PercentWidth:
            return f.percentWidth;
        case imResizeField::PercentHeight:
            return f.percentHeight;
        case imResizeField::PrintWidth:
            return f.printWidth;
        case imResizeField::PrintHeight:
            return f.printHeight;
        case imResizeField::Resolution:
            return f.resolution;
        case imResizeField::AspectRatio:
            return f.aspectRatio;
    }
    // Reached only by a value outside the enumerators; it gives every path a return.
    return f.resolution;
}

}  // namespace

void imResizeFieldEdited(imResizeFields& f, imResizeField field, int W, int H) {
    if (Text(f, field).Strip(wxString::both).empty()) return;
    double ratio = Read(f.aspectRatio);
    switch (field) {
        // A changed ratio acts like a changed width: the width stays and the height follows, so
        // width 300 with ratio 1.5 gives height 200.
        case imResizeField::PixelWidth:
        case imResizeField::AspectRatio:
            if (f.keepAspect && ratio != 0.0)
                WritePixels(f.pixelHeight, Read(f.pixelWidth) / ratio);
            imPixelToPercent(f, W, H);
            imPixelToPrintSize(f);
            break;
        case imResizeField::PixelHeight:
            if (f.keepAspect) WritePixels(f.pixelWidth, Read(f.pixelHeight) * ratio);
            imPixelToPercent(f, W, H);
            imPixelToPrintSize(f);
            break;
        case imResizeField::PercentWidth:
            // Equal percentages keep the image's own proportions, so the text is copied and the
            // ratio field plays no part.
            if (f.keepAspect) f.percentHeight = f.percentWidth;
            imPercentToPixel(f, W, H);
            imPercentToPrintSize(f, W, H);
            break;
        case imResizeField::PercentHeight:
            if (f.keepAspect) f.percentWidth = f.percentHeight;
            imPercentToPixel(f, W, H);
            imPercentToPrintSize(f, W, H);
            break;
        case imResizeField::PrintWidth:
            if (f.keepAspect && ratio != 0.0)
                WriteDecimal(f.printHeight, Read(f.printWidth) / ratio);
            imPrintSizeToPixel(f);
            imPrintSizeToPercent(f, W, H);
            break;
        case imResizeField::PrintHeight:
            if (f.keepAspect) WriteDecimal(f.printWidth, Read(f.printHeight) * ratio);
            imPrintSizeToPixel(f);
            imPrintSizeToPercent(f, W, H);
            break;
        // Starts from the image's own size, so earlier size edits are replaced. With W = 800 and
        // resolution 72 the print width becomes 11.1111, which gives 800 pixels again but 99.9999
        // percent.
        case imResizeField::Resolution: {
            double r = Read(f.resolution);
            if (r == 0.0) break;
            WriteDecimal(f.printWidth, W / r);
            WriteDecimal(f.printHeight, H / r);
            imPrintSizeToPixel(f);
            imPrintSizeToPercent(f, W, H);
            break;
        }
    }
}

imResizeFields imInitialResizeFields(const wxString& pixelWidth, const wxString& pixelHeight,
                                     bool keepAspect, int W, int H, double resolution) {
    imResizeFields f;
    f.pixelWidth = pixelWidth;
    f.pixelHeight = pixelHeight;
    f.resolution = imFormatNumber("%8.4f", resolution > 0.0 ? resolution : 72.0);
    // The ratio is read back from this four-decimal text: 800 x 600 gives 1.3333, and 800 / 1.3333
    // = 600.015 still rounds to 600.
    f.aspectRatio = H > 0 ? imFormatNumber("%8.4f", W / double(H)) : wxString("  1.0000");
    f.keepAspect = keepAspect;
    double ratio = Read(f.aspectRatio);
    // Replaces the passed height, and must come before the two conversions that read it.
    if (keepAspect && ratio != 0.0) WritePixels(f.pixelHeight, Read(f.pixelWidth) / ratio);
    imPixelToPercent(f, W, H);
    imPixelToPrintSize(f);
    return f;
}
