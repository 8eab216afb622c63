// The image info dialog's texts. See image_info_texts.h.
#include "editor/image_info_texts.h"

#include "catalog/image_types.h"
#include "editor/frame_texts.h"
#include "editor/operations/operation_values.h"
#include "foundation/image.h"

#include <wx/intl.h>

// Builds the dialog's texts from plain numbers and the image's frame; the colour text made here
// becomes the last part of the dimensions text.
wxString imColoursText(int colours) {
    return imColourCountText(colours) + " colors";
}

wxString imDimensionsText(int width, int height, const wxString& colours) {
    return wxString::Format(wxGetTranslation("%d x %d, %s"), width, height, colours);
}

// Divides by pixelsPerInch, which must not be 0. For example, 720 x 360 pixels at 72 give 10" x 5"
// @ 72 dpi.
wxString imPrintSizeText(int width, int height, double pixelsPerInch) {
    wxString format = wxGetTranslation("%.2g\" x %.2g\" @ %d dpi");
    // The number formats are written in the C locale, one at a time.
    wxString w = imFormatNumber("%.2g", width / pixelsPerInch);
    wxString h = imFormatNumber("%.2g", height / pixelsPerInch);
    wxString dpi = imFormatNumber("%d", static_cast<int>(pixelsPerInch));
    // Each call replaces the first match left, so the width takes the first %.2g and the height
    // the second; a translation must keep that order.
    format.Replace("%.2g", "\x01", false);
    format.Replace("%.2g", "\x02", false);
    format.Replace("%d", "\x03", false);
    format.Replace("\x01", w);
    format.Replace("\x02", h);
    format.Replace("\x03", dpi);
    return format;
}

wxString imFileTypeText(const imImage& image) {
    Image* frame = image.Ok() ? image.GetImage() : nullptr;
    if (frame == nullptr) return wxString();
    return ImageFormatDescription(ImageTypeFromName(wxString(frame->magick)));
}
