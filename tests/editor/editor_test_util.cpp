// Helpers of the editor tests. See editor_test_util.h.
#include "editor_test_util.h"

#include <wx/app.h>
#include <wx/utils.h>

#include <vector>

namespace edtest {

// Makes in-memory images for the editor tests, compares them and swaps in a temporary
// configuration. GradientImage and FlatImage fill a packed buffer of three bytes per pixel, row by
// row, and hand it to imImage::Create. SamePixels then compares two such images pixel by pixel.
// ScopedConfig stands apart: it replaces the global wxConfigBase for its lifetime and puts the
// former one back.
imImage GradientImage(int width, int height) {
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            unsigned char* p = &pixels[(static_cast<size_t>(y) * width + x) * 3];
            // Red runs from 30 to 220 across the width. The max keeps a one-pixel-wide picture
            // from dividing by zero; its red is 30.
            p[0] = static_cast<unsigned char>(30 + x * 190 / std::max(1, width - 1));
            p[1] = static_cast<unsigned char>(20 + y * 200 / std::max(1, height - 1));
            p[2] = static_cast<unsigned char>((x * 7 + y * 3) % 200 + 20);
        }
    }
    imImage image;
    image.Create(width, height, "RGB", CharPixel, pixels.data());
    return image;
}

imImage FlatImage(int width, int height, unsigned char red, unsigned char green,
                  unsigned char blue) {
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 3);
    for (size_t i = 0; i < pixels.size(); i += 3) {
        pixels[i] = red;
        pixels[i + 1] = green;
        pixels[i + 2] = blue;
    }
    imImage image;
    image.Create(width, height, "RGB", CharPixel, pixels.data());
    return image;
}

bool SamePixels(const imImage& a, const imImage& b) {
    // Two invalid images do not count as the same.
    if (!a.Ok() || !b.Ok()) return false;
    if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight()) return false;
    for (int y = 0; y < a.GetHeight(); ++y) {
        for (int x = 0; x < a.GetWidth(); ++x) {
            imPixel p = a.GetPixel(x, y), q = b.GetPixel(x, y);
            if (p.red != q.red || p.green != q.green || p.blue != q.blue ||
                p.opacity != q.opacity) {
                return false;
            }
        }
    }
    return true;
}

ScopedConfig::ScopedConfig()
    : m_config(new wxFileConfig("lvtest", "lvtest", m_dir.File("settings.ini"), wxString(),
                                wxCONFIG_USE_LOCAL_FILE)) {
    // Set returns the configuration that was global until now, which the destructor needs. m_dir
    // is declared before m_config, so the directory exists when the file path is built.
    m_previous = wxConfigBase::Set(m_config);
}

ScopedConfig::~ScopedConfig() {
    // The old configuration goes back first, so the global pointer never refers to a deleted
    // object. Deleting m_config writes pending changes to its file, and m_dir is still there
    // because members are destroyed after this body.
    wxConfigBase::Set(m_previous);
    delete m_config;
}

}  // namespace edtest
