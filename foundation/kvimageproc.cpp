// Pixel routines; see kvimageproc.h. The conversions work on doubles in 0-1
// so that the library's 16-bit samples keep their precision; the 8-bit
// functions are the same formulas at 255 steps.
#include "foundation/kvimageproc.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace {

const char kHslText[] = "  Adjusting image hue, saturation, and lightness...  ";

// Lightness here is the largest component, and saturation is the spread divided by it, so formulas
// for the more common HSL do not fit. (1, 0.5, 0) gives hue 30, saturation 1, lightness 1.
// HslToRgb is the inverse and must change together with this.
void RgbToHsl(double r, double g, double b, double* hue, double* saturation, double* lightness) {
    const double max = std::max({r, g, b});
    const double min = std::min({r, g, b});
    *lightness = max;
    *saturation = max > 0.0 ? (max - min) / max : 0.0;
    double h = 0.0;
    // Greys have no spread, so they keep hue 0 and avoid a division by zero.
    if (*saturation > 0.0) {
        const double d = max - min;
        if (max == r)
            h = (g - b) / d;
        else if (max == g)
            h = 2.0 + (b - r) / d;
        else
            h = 4.0 + (r - g) / d;
        h *= 60.0;
        // Only the red branch can go below 0: (1, 0, 0.5) gives -30, which becomes 330.
        if (h < 0.0) h += 360.0;
    }
    *hue = h;
}

// Infinities and NaN become 0, because converting them to an integer sample would be undefined.
double Unit(double x) {
    return std::isfinite(x) ? std::clamp(x, 0.0, 1.0) : 0.0;
}

// Red, green and blue in 0-1.
void HslToRgb(double hue, double s, double l, double* red, double* green, double* blue) {
    if (!std::isfinite(s)) s = 0.0;
    if (!(s > 0.0)) {
        *red = *green = *blue = Unit(l);
        return;
    }
    // Above 1, p would turn negative.
    s = std::min(s, 1.0);
    l = Unit(l);
    // fmod, not repeated subtraction: a hue of 1e300 must still end.
    double turn = std::isfinite(hue) ? std::fmod(hue, 360.0) : 0.0;
    if (turn < 0.0) turn += 360.0;
    if (turn >= 360.0) turn = 0.0;  // -1e-20 + 360 rounds to 360
    // Splits the circle into six sectors of 60 degrees. Hue 210, saturation 0.5, lightness 0.8
    // give h = 3.5, so i = 3 and f = 0.5; p is 0.4, q is 0.6, and the colour is (0.4, 0.6, 0.8).
    const double h = turn / 60.0;
    const int i = std::min(static_cast<int>(std::floor(h)), 5);
    const double f = h - i;
    const double p = l * (1.0 - s);
    const double q = l * (1.0 - s * f);
    const double t = l * (1.0 - s * (1.0 - f));
    double r = l, g = t, b = p;
    switch (i) {
        case 0:
            r = l;
            g = t;
            b = p;
            break;
        case 1:
            r = q;
            g = l;
            b = p;
            break;
        case 2:
            r = p;
            g = l;
            b = t;
            break;
        case 3:
            r = p;
            g = q;
            b = l;
            break;
        case 4:
            r = t;
            g = p;
            b = l;
            break;
        default:
            r = l;
            g = p;
            b = q;
            break;
    }
    *red = Unit(r);
    *green = Unit(g);
    *blue = Unit(b);
}

// One pixel or palette entry, in the library's quantum.
void AdjustPixel(PixelPacket* pixel, double hueShift, double saturationFactor,
                 double lightnessFactor) {
    double h, s, l;
    RgbToHsl(pixel->red / static_cast<double>(MaxRGB), pixel->green / static_cast<double>(MaxRGB),
             pixel->blue / static_cast<double>(MaxRGB), &h, &s, &l);
    double r, g, b;
    // Hue is shifted in degrees while the other two are multiplied. Results outside the range are
    // wrapped or clipped by HslToRgb, and opacity is left alone.
    HslToRgb(h + hueShift, s * saturationFactor, l * lightnessFactor, &r, &g, &b);
    // Adding 0.5 before cutting rounds to nearest; r is at most 1, so the result cannot exceed
    // MaxRGB.
    pixel->red = static_cast<Quantum>(std::trunc(r * MaxRGB + 0.5));
    pixel->green = static_cast<Quantum>(std::trunc(g * MaxRGB + 0.5));
    pixel->blue = static_cast<Quantum>(std::trunc(b * MaxRGB + 0.5));
}

}  // namespace

void kvRGBToHSL(int red, int green, int blue, double* hue, double* saturation, double* lightness) {
    RgbToHsl(red / 255.0, green / 255.0, blue / 255.0, hue, saturation, lightness);
}

void kvHSLToRGB(double hue, double saturation, double lightness, unsigned char* red,
                unsigned char* green, unsigned char* blue) {
    double r, g, b;
    HslToRgb(hue, saturation, lightness, &r, &g, &b);
    *red = static_cast<unsigned char>(std::trunc(r * 255.0 + 0.5));
    *green = static_cast<unsigned char>(std::trunc(g * 255.0 + 0.5));
    *blue = static_cast<unsigned char>(std::trunc(b * 255.0 + 0.5));
}

MagickPassFail kvHSLImage(Image* image, double hue, double saturation, double lightness) {
    assert(image != (Image*)NULL);
    assert(image->signature == MagickSignature);
    // Written as a negation so that NaN, which fails every comparison, also becomes 0.
    if (!(saturation > 0.0)) saturation = 0.0;
    if (!(lightness > 0.0)) lightness = 0.0;

    // For a palette image only the colormap is converted. SyncImage then rewrites the pixels from
    // their indexes; without it they would keep the old colours.
    if (image->storage_class == PseudoClass) {
        for (unsigned long i = 0; i < image->colors; ++i)
            AdjustPixel(&image->colormap[i], hue, saturation, lightness);
        return SyncImage(image);
    }

    const long rows = static_cast<long>(image->rows);
    for (long y = 0; y < rows; ++y) {
        PixelPacket* row = GetImagePixels(image, 0, y, image->columns, 1);
        if (row == nullptr) return MagickFail;
        for (unsigned long x = 0; x < image->columns; ++x)
            AdjustPixel(&row[x], hue, saturation, lightness);
        // Each row must be written back before the next is fetched. A failure leaves the earlier
        // rows converted.
        if (!SyncImagePixels(image)) return MagickFail;
        // Reports sparingly, but always on the last row: 600 rows report at 0, 256, 512 and 599.
        if (y % 256 == 0 || y == rows - 1) {
            if (!MagickMonitorFormatted(y, image->rows, &image->exception, "%s", kHslText))
                return MagickFail;
        }
    }
    return MagickPass;
}
