// Pictures for the image tests, made and written by GraphicsMagick itself so
// that no binary fixture is checked in and the files do not depend on the
// code under test.
#ifndef TESTS_SUPPORT_IMAGE_FIXTURES_H
#define TESTS_SUPPORT_IMAGE_FIXTURES_H

#include <magick/api.h>
#include <wx/image.h>

#include <string>
#include <vector>

namespace imtest {

struct Rgb {
    int red, green, blue;
};

// The four quadrant colours of QuadrantImage: top left red, top right green,
// bottom left blue, bottom right white.
extern const Rgb kQuadrants[4];

// A width x height picture of four flat quadrants (kQuadrants).
wxImage QuadrantImage(int width, int height);
// A library image of the wxImage (with its alpha channel when it has one).
// The caller destroys it.
Image* ToLibrary(const wxImage& image);

// How a fixture file is written.
struct WriteOptions {
    const char* format = "PNG";
    bool cmyk = false;  // turn into CMYK first
    int depth = 0;      // sample depth to write (0: the library's choice)
    int frames = 1;     // frames; frame i has its colours rotated i times
    int quality = 0;
};

// Writes the picture to path with the library; false on failure.
bool WriteFixture(const wxImage& image, const std::string& path, const WriteOptions& options);
// Writes a fixture and returns its bytes ("" on failure).
std::string FixtureBytes(const wxImage& image, const WriteOptions& options);

// The pixel at (x, y) of a wxImage.
Rgb PixelAt(const wxImage& image, int x, int y);
// True when each sample differs by at most tolerance.
bool Near(const Rgb& a, const Rgb& b, int tolerance);

}  // namespace imtest

#endif  // TESTS_SUPPORT_IMAGE_FIXTURES_H
