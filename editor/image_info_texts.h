// The texts of the image info dialog (image_info_dialog.h), computed without
// a window: file type, dimensions with the number of colours, print size.
//
// The number of colours is the image's own count (imImage::GetColourCount),
// the one the editor's status line shows, so the two never differ.
#ifndef EDITOR_IMAGE_INFO_TEXTS_H
#define EDITOR_IMAGE_INFO_TEXTS_H

#include <wx/string.h>

class imImage;

// "%d millon colors" with n / 1,000,000 above a million, else "%d colors":
// the status line's count (imColourCountText) and " colors".
wxString imColoursText(int colours);
// "%d x %d, %s" with the width, the height and the colour text.
wxString imDimensionsText(int width, int height, const wxString& colours);
// "%.2g\" x %.2g\" @ %d dpi": the print size in inches at the image's pixels
// per inch (72 when it states none) and that number truncated.
wxString imPrintSizeText(int width, int height, double pixelsPerInch);
// The description of the image's format from the program's format table;
// empty when the format is not in it.
wxString imFileTypeText(const imImage& image);

#endif  // EDITOR_IMAGE_INFO_TEXTS_H
