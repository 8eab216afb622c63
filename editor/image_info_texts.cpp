// The image info dialog's texts. See image_info_texts.h.
#include "editor/image_info_texts.h"

#include "catalog/image_types.h"
#include "editor/operations/operation_values.h"
#include "foundation/image.h"

#include <wx/intl.h>

#include <limits>

namespace {

std::uint64_t PowerOfTwo(int bits) {
    if (bits >= 64) return std::numeric_limits<std::uint64_t>::max();
    if (bits <= 0) return 1;
    return std::uint64_t{1} << bits;
}

}  // namespace

wxString imColourCountText(std::uint64_t colours) {
    if (colours > 1000000) {
        return wxString::Format("%llu millon colors",
                                static_cast<unsigned long long>(colours / 1000000));
    }
    return wxString::Format("%llu colors", static_cast<unsigned long long>(colours));
}

std::uint64_t imImageColourCount(imImage& image) {
    if (!image.Ok()) return 0;
    int depth = image.GetDepth();
    Image* frame = image.GetImage();
    switch (image.GetImageType()) {
        case BilevelType:
            return 2;
        case GrayscaleType:
        case GrayscaleMatteType:
            return PowerOfTwo(depth);
        case PaletteType:
        case PaletteMatteType:
            if (frame != nullptr && frame->colors > 0) return frame->colors;
            return PowerOfTwo(3 * depth);
        case ColorSeparationType:
        case ColorSeparationMatteType:
            return PowerOfTwo(4 * depth);
        default:
            return PowerOfTwo(3 * depth);
    }
}

wxString imDimensionsText(int width, int height, const wxString& colours) {
    return wxString::Format(wxGetTranslation("%d x %d, %s"), width, height, colours);
}

wxString imPrintSizeText(int width, int height, double pixelsPerInch) {
    wxString format = wxGetTranslation("%.2g\" x %.2g\" @ %d dpi");
    // The number formats are written in the C locale, one at a time.
    wxString w = imFormatNumber("%.2g", width / pixelsPerInch);
    wxString h = imFormatNumber("%.2g", height / pixelsPerInch);
    wxString dpi = imFormatNumber("%d", static_cast<int>(pixelsPerInch));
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
