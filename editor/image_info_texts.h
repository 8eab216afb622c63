// The texts of the image info dialog (image_info_dialog.h), computed without
// a window: file type, dimensions with the number of colours, print size.
//
// Colours are counted in 64 bits from the library's real sample depth: a
// 16-bit true-colour image has 2^48 colours, a grey one 2^depth, a CMYK one
// 2^(4 x depth) (held at the largest 64-bit number), a palette image its
// palette size and a bilevel one 2.
#ifndef EDITOR_IMAGE_INFO_TEXTS_H
#define EDITOR_IMAGE_INFO_TEXTS_H

#include <wx/string.h>

#include <cstdint>

class imImage;

// "%d millon colors" with n / 1,000,000 above a million, else "%d colors".
wxString imColourCountText(std::uint64_t colours);
// The image's number of colours as above; 0 for an image that is not Ok.
std::uint64_t imImageColourCount(imImage& image);
// "%d x %d, %s" with the width, the height and the colour text.
wxString imDimensionsText(int width, int height, const wxString& colours);
// "%.2g\" x %.2g\" @ %d dpi": the print size in inches at the image's pixels
// per inch (72 when it states none) and that number truncated.
wxString imPrintSizeText(int width, int height, double pixelsPerInch);
// The description of the image's format from the program's format table;
// empty when the format is not in it.
wxString imFileTypeText(const imImage& image);

#endif  // EDITOR_IMAGE_INFO_TEXTS_H
