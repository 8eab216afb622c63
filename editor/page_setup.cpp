// The one-image page setup record and placement. See page_setup.h.
#include "editor/page_setup.h"

#include "editor/operations/operation_values.h"
#include "foundation/image.h"

#include <wx/config.h>

#include <algorithm>
#include <cmath>

namespace {

// Stores the page setup in the configuration, places an image on a page in inches, and scales page
// and image to pixels for a client area. The rectangle from imPlaceImage is in the form
// imLayoutSheet takes, so placement comes before layout. Lengths are inches throughout, with
// separate helpers converting to and from other units.
const char* const kNumberKeys[] = {"/ImImageDocPageSetup/Top", "/ImImageDocPageSetup/Left",
                                   "/ImImageDocPageSetup/Scale", "/ImImageDocPageSetup/Height",
                                   "/ImImageDocPageSetup/Width"};

}  // namespace

bool ImImageDocPageSetup::Load(wxConfigBase* config) {
    if (config == nullptr) return false;
    // Must keep the order of kNumberKeys, as must the array in Save; otherwise values land under
    // each other's keys.
    double* fields[] = {&Top, &Left, &Scale, &Height, &Width};
    for (int i = 0; i < 5; ++i) {
        // The current value serves as the default, so a missing key keeps it, to the six
        // significant digits of "%g".
        wxString text = config->Read(kNumberKeys[i], imFormatNumber("%g", *fields[i]));
        *fields[i] = imLeadingNumber(text);
    }
    long center = CenterImage ? 1 : 0;
    config->Read("/ImImageDocPageSetup/CenterImage", &center, center);
    CenterImage = center != 0;
    long fit = ScaleToFit ? 1 : 0;
    config->Read("/ImImageDocPageSetup/ScaleToFit", &fit, fit);
    ScaleToFit = fit != 0;
    return true;
}

bool ImImageDocPageSetup::Save(wxConfigBase* config) const {
    if (config == nullptr) return false;
    const double fields[] = {Top, Left, Scale, Height, Width};
    for (int i = 0; i < 5; ++i) config->Write(kNumberKeys[i], imFormatNumber("%g", fields[i]));
    config->Write("/ImImageDocPageSetup/CenterImage", CenterImage ? 1L : 0L);
    config->Write("/ImImageDocPageSetup/ScaleToFit", ScaleToFit ? 1L : 0L);
    // Writes the changes out now instead of leaving them buffered in the config object.
    config->Flush();
    return true;
}

// 100 pixels per centimetre give 254 per inch; a zero, infinite or NaN result becomes 72.
double imPixelsPerInch(double resolution, int units) {
    double ppi = units == PixelsPerCentimeterResolution ? resolution * 2.54 : resolution;
    return ppi == 0.0 || !std::isfinite(ppi) ? 72.0 : ppi;
}

double imImagePixelsPerInch(const imImage& image) {
    return imPixelsPerInch(image.GetXResolution(), image.GetResolutionUnits());
}

imInchRect imPlaceImage(const ImImageDocPageSetup& setup, int pixelWidth, int pixelHeight,
                        double ppi, double pageWidth, double pageHeight) {
    imInchRect r;
    // The negated comparison also rejects NaN, which "ppi <= 0.0" would let through.
    if (pixelWidth <= 0 || pixelHeight <= 0 || !(ppi > 0.0)) return r;
    if (setup.ScaleToFit) {
        if (!(pageWidth > 0.0) || !(pageHeight > 0.0)) return r;
        // The smaller factor makes both sides fit: 2000 x 1000 pixels on an 8 x 10 page give
        // 0.004, so 8 x 4 inches at y = 3. Scale, the margins and ppi have no effect here.
        double factor = std::min(pageWidth / pixelWidth, pageHeight / pixelHeight);
        r.width = pixelWidth * factor;
        r.height = pixelHeight * factor;
        r.x = (pageWidth - r.width) * 0.5;
        r.y = (pageHeight - r.height) * 0.5;
        return r;
    }
    r.width = pixelWidth / ppi * setup.Scale;
    r.height = pixelHeight / ppi * setup.Scale;
    if (setup.CenterImage) {
        // An image wider than the page gets a negative x and overhangs both edges equally.
        r.x = (pageWidth - r.width) * 0.5;
        r.y = (pageHeight - r.height) * 0.5;
    } else {
        r.x = setup.Left;
        r.y = setup.Top;
    }
    return r;
}

double imToUnit(double inches, long unit) {
    return unit == 0 ? inches : inches * 2.54;
}

double imFromUnit(double value, long unit) {
    return unit == 0 ? value : value / 2.54;
}

double imTenthsMmToInches(int tenths) {
    // 2100 tenths of a millimetre are 21 cm, about 8.27 inches.
    return tenths / 100.0 / 2.54;
}

imSheetLayout imLayoutSheet(int clientWidth, int clientHeight, double paperWidth,
                            double paperHeight, const imInchRect& image) {
    imSheetLayout l;
    if (!(paperWidth > 0.0) || !(paperHeight > 0.0)) return l;
    // Paper taller than wide fills the client height, other paper its width: 8 x 10 in a 400 x 400
    // area gives scale 40 and a 320 x 400 sheet at x = 40.
    l.scale = paperHeight > paperWidth ? clientHeight / paperHeight : clientWidth / paperWidth;
    l.sheetWidth = static_cast<int>(paperWidth * l.scale);
    l.sheetHeight = static_cast<int>(paperHeight * l.scale);
    l.sheetX = (clientWidth - l.sheetWidth) / 2;
    l.sheetY = (clientHeight - l.sheetHeight) / 2;
    auto pixels = [&](double inches) {
        double v = inches * l.scale;
        // Limits huge values before the cast, which is undefined outside the int range.
        if (v > 1e6) return 1000000;
        if (v < -1e6) return -1000000;
        return static_cast<int>(v);
    };
    // Relative to the sheet's corner, as sheetX and sheetY are not added.
    l.imageX = pixels(image.x);
    l.imageY = pixels(image.y);
    l.imageWidth = pixels(image.width);
    l.imageHeight = pixels(image.height);
    l.ok = true;
    return l;
}
