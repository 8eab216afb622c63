/*
 * Builds test pictures as wxImage objects, converts them to GraphicsMagick images and has the
 * library write them in a chosen format, colourspace, depth and number of frames. FixtureBytes
 * goes through WriteFixture and a temporary file to get the encoded bytes. PixelAt and Near then
 * compare decoded pictures with the expected colours, with a tolerance for lossy formats.
 */
#include "image_fixtures.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace imtest {

const Rgb kQuadrants[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};

wxImage QuadrantImage(int width, int height) {
    wxImage image(width, height, false);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The index is 0 or 2 for the row plus 0 or 1 for the column. Halves round down: at
            // height 5, rows 0 and 1 are the top and rows 2 to 4 the bottom.
            const Rgb& c = kQuadrants[(y < height / 2 ? 0 : 2) + (x < width / 2 ? 0 : 1)];
            image.SetRGB(x, y, c.red, c.green, c.blue);
        }
    }
    return image;
}

Image* ToLibrary(const wxImage& image) {
    const int w = image.GetWidth();
    const int h = image.GetHeight();
    const bool alpha = image.HasAlpha();
    // wxImage keeps alpha in a separate plane, while the library is given interleaved samples,
    // hence 4 or 3 bytes per pixel.
    std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * (alpha ? 4 : 3));
    for (int i = 0; i < w * h; ++i) {
        unsigned char* out = &pixels[static_cast<size_t>(i) * (alpha ? 4 : 3)];
        out[0] = image.GetData()[3 * i];
        out[1] = image.GetData()[3 * i + 1];
        out[2] = image.GetData()[3 * i + 2];
        if (alpha) out[3] = image.GetAlpha()[i];
    }
    ExceptionInfo exception;
    GetExceptionInfo(&exception);
    Image* result =
        ConstituteImage(w, h, alpha ? "RGBA" : "RGB", CharPixel, pixels.data(), &exception);
    DestroyExceptionInfo(&exception);
    return result;
}

namespace {

// Each turn moves the samples one place to the left, so red (255, 0, 0) becomes blue and then
// green, while white stays white. Three turns restore the colours, so frame 3 looks like frame 0.
// The work is done on a copy because wxImage objects share their pixels.
wxImage Rotated(const wxImage& image, int times) {
    wxImage copy = image.Copy();
    for (int i = 0; i < copy.GetWidth() * copy.GetHeight(); ++i) {
        unsigned char* p = copy.GetData() + 3 * i;
        for (int t = 0; t < times % 3; ++t) {
            const unsigned char r = p[0];
            p[0] = p[1];
            p[1] = p[2];
            p[2] = r;
        }
    }
    return copy;
}

}  // namespace

bool WriteFixture(const wxImage& image, const std::string& path, const WriteOptions& options) {
    Image* list = nullptr;
    for (int i = 0; i < options.frames; ++i) {
        Image* frame = ToLibrary(Rotated(image, i));
        if (frame == nullptr) return false;
        if (options.cmyk) TransformColorspace(frame, CMYKColorspace);
        if (options.depth != 0) frame->depth = static_cast<unsigned int>(options.depth);
        AppendImageToList(&list, frame);
    }
    list = GetFirstImageInList(list);  // the append leaves list at the last frame
    ImageInfo* info = CloneImageInfo(nullptr);
    // The prefix, as in "PNG:/tmp/x", selects the format whatever the file's extension.
    // FixtureBytes needs this, as its temporary name has none.
    const std::string target = std::string(options.format) + ":" + path;
    std::snprintf(info->filename, MaxTextExtent, "%s", target.c_str());
    std::snprintf(list->filename, MaxTextExtent, "%s", target.c_str());
    // Asks for all frames in one file, where the format can hold them.
    info->adjoin = 1;
    if (options.quality != 0) info->quality = static_cast<unsigned long>(options.quality);
    const bool ok = WriteImage(info, list) != MagickFail;
    DestroyImageInfo(info);
    DestroyImageList(list);
    return ok;
}

std::string FixtureBytes(const wxImage& image, const WriteOptions& options) {
    // mkstemp replaces the X characters in place, so this must be a writable array. It also
    // creates the file, which is removed below even when writing fails.
    char name[] = "/tmp/lvfixture-XXXXXX";
    const int fd = ::mkstemp(name);
    if (fd < 0) return std::string();
    ::close(fd);
    std::string bytes;
    if (WriteFixture(image, name, options)) {
        std::ifstream in(name, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::remove(name);
    return bytes;
}

Rgb PixelAt(const wxImage& image, int x, int y) {
    return {image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)};
}

bool Near(const Rgb& a, const Rgb& b, int tolerance) {
    return std::abs(a.red - b.red) <= tolerance && std::abs(a.green - b.green) <= tolerance &&
           std::abs(a.blue - b.blue) <= tolerance;
}

}  // namespace imtest
