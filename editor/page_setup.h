// ImImageDocPageSetup: where and how large one image prints on its page, and
// the arithmetic of placing it, shared by the printout (image_printout.h),
// the page preview and the page setup dialog (page_setup_dialog.h).
//
// Lengths are inches. Stored under absolute keys "/ImImageDocPageSetup/Top",
// "Left", "Scale", "Height", "Width" (texts written "%g" in the C locale) and
// "CenterImage", "ScaleToFit" (1 or 0).
//
// Placement rule:
//  (1) The natural print size is the pixel size divided by the image's
//      pixels per inch (imImagePixelsPerInch).
//  (2) ScaleToFit: the largest size with the image's proportions that fits
//      the page, centred; nothing else is consulted.
//  (3) Otherwise natural size x Scale, centred with CenterImage, else at
//      Left, Top. Width and Height take no part: the dialog keeps them as a
//      second way of entering Scale.
//
// Resolution: one pixels-per-inch value for both directions, from the
// horizontal resolution: a value in pixels per centimetre is multiplied by
// 2.54 (1 inch = 2.54 cm, so per cm = per inch / 2.54); 0 counts as 72.
#ifndef EDITOR_PAGE_SETUP_H
#define EDITOR_PAGE_SETUP_H

#include <wx/string.h>

class imImage;
class wxConfigBase;

struct ImImageDocPageSetup {
    double Top = 0.0;
    double Left = 0.0;
    double Scale = 1.0;
    double Height = 0.0;
    double Width = 0.0;
    bool CenterImage = true;
    bool ScaleToFit = false;

    // False with a null configuration (the record is then unchanged). A
    // missing key leaves its field; a stored text that is no number reads 0.
    bool Load(wxConfigBase* config);
    // False with a null configuration; otherwise writes every key, flushes.
    bool Save(wxConfigBase* config) const;
};

// Pixels per inch from a resolution and its GraphicsMagick unit (2 = per
// centimetre); 0 gives 72.
double imPixelsPerInch(double resolution, int units);
// The same for an image's horizontal resolution.
double imImagePixelsPerInch(const imImage& image);

// A rectangle in inches.
struct imInchRect {
    double x = 0, y = 0, width = 0, height = 0;
};

// The placement rule for an image of `pixelWidth` x `pixelHeight` at `ppi`
// on a page of `pageWidth` x `pageHeight` inches. An empty image or page
// gives an empty rectangle.
imInchRect imPlaceImage(const ImImageDocPageSetup& setup, int pixelWidth, int pixelHeight,
                        double ppi, double pageWidth, double pageHeight);

// Unit conversions of the dialog: unit 0 is inches, any other centimetres.
double imToUnit(double inches, long unit);
double imFromUnit(double value, long unit);

// A paper size given in tenths of a millimetre, in inches.
double imTenthsMmToInches(int tenths);

// Where the page preview draws, in window pixels: the sheet scaled so that
// its longer side fills the window (s pixels per inch), centred, and the
// image rectangle inside it. ok is false for a sheet without area (nothing
// is drawn then).
struct imSheetLayout {
    bool ok = false;
    double scale = 0;
    int sheetX = 0, sheetY = 0, sheetWidth = 0, sheetHeight = 0;
    int imageX = 0, imageY = 0, imageWidth = 0, imageHeight = 0;  // from the sheet's corner
};
imSheetLayout imLayoutSheet(int clientWidth, int clientHeight, double paperWidth,
                            double paperHeight, const imInchRect& image);

#endif  // EDITOR_PAGE_SETUP_H
