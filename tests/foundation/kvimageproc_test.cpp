// Tests of foundation/kvimageproc.h: the colour conversions, the image
// routine on direct and palette images, its progress reports and its ending
// on extreme input (invariant 3).
#include "foundation/kvimageproc.h"

#include "foundation/image.h"
#include "foundation/image_hooks.h"

#include "image_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// Plain ints rather than bytes, so that -1 can stand in an expected colour and a failure prints
// numbers, not characters.
struct Rgb8 {
    int red, green, blue;
};

// Takes the colour through both conversions by hand, giving a result to hold against the image
// routine. The shifted hue is passed on unwrapped, so kvHSLToRGB has to bring values such as 540
// or -90 into range itself. Saturation and lightness are cut off at 0 only; products above 1 also
// reach kvHSLToRGB.
Rgb8 Adjust(Rgb8 c, double hue, double saturation, double lightness) {
    double h, s, l;
    kvRGBToHSL(c.red, c.green, c.blue, &h, &s, &l);
    unsigned char r, g, b;
    kvHSLToRGB(h + hue, s * std::max(saturation, 0.0), l * std::max(lightness, 0.0), &r, &g, &b);
    return {r, g, b};
}

// The same colour through kvHSLImage on a one-pixel image.
Rgb8 AdjustImage(Rgb8 c, double hue, double saturation, double lightness) {
    const unsigned char pixel[3] = {static_cast<unsigned char>(c.red),
                                    static_cast<unsigned char>(c.green),
                                    static_cast<unsigned char>(c.blue)};
    imImage image;
    image.Create(1, 1, "RGB", CharPixel, pixel);
    // EXPECT, not ASSERT: a fatal assertion needs a function that returns void.
    EXPECT_EQ(kvHSLImage(image.GetImage(), hue, saturation, lightness), MagickPass);
    const imPixel p = image.GetPixel(0, 0);
    return {p.red, p.green, p.blue};
}

// A negative out.red marks a case whose exact colour is left open; only the lightness is checked
// then.
struct HslCase {
    Rgb8 in;
    double hue, saturation, lightness;
    Rgb8 out;
};

}  // namespace

TEST(PixelRoutines, ColourAdjustmentsGiveTheHexconeResults) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Lightness is the largest channel over 255. For {200, 100, 50} at lightness 1.5 the product
    // 1.18 is held at 1, so red is 255; saturation 0.75 leaves blue at 255 * 0.25 = 63.75, giving
    // 64, and green at 127.5, giving 128.
    const HslCase cases[] = {
        {{255, 0, 0}, 120, 1, 1, {0, 255, 0}},
        {{255, 0, 0}, -90, 1, 1, {128, 0, 255}},
        {{0, 255, 255}, 180, 1, 1, {255, 0, 0}},  // lands on exactly 360
        {{200, 100, 50}, 0, 0.5, 1, {200, 150, 125}},
        {{200, 100, 50}, 0, 1, 1.5, {255, 128, 64}},
        {{200, 100, 50}, 0, 0, 1, {200, 200, 200}},
        {{200, 100, 50}, 0, 1, 0, {0, 0, 0}},
        {{200, 100, 50}, 0, -3, 1, {200, 200, 200}},  // negative acts as 0
        {{200, 100, 50}, 0, 1, -1, {0, 0, 0}},
        {{128, 128, 128}, 77, 3, 1, {128, 128, 128}},
        {{128, 128, 128}, 0, 1, 0.5, {64, 64, 64}},
        {{10, 200, 90}, 360, 1, 1, {10, 200, 90}},
        {{10, 200, 90}, -360, 1, 1, {10, 200, 90}},
        {{10, 200, 90}, 720, 1, 1, {10, 200, 90}},
        // Extreme hues end, in some colour of the same lightness.
        {{255, 0, 0}, 1e300, 1, 1, {-1, -1, -1}},
        {{255, 0, 0}, -1e300, 1, 1, {-1, -1, -1}},
        {{255, 0, 0}, inf, 1, 1, {-1, -1, -1}},
        {{255, 0, 0}, nan, 1, 1, {-1, -1, -1}},
    };
    for (const HslCase& c : cases) {
        for (const Rgb8& got : {Adjust(c.in, c.hue, c.saturation, c.lightness),
                                AdjustImage(c.in, c.hue, c.saturation, c.lightness)}) {
            if (c.out.red < 0) {
                // Full red has lightness 1, and no hue may change that, so one channel must still
                // be 255.
                EXPECT_EQ(std::max({got.red, got.green, got.blue}), 255) << c.hue;
                continue;
            }
            EXPECT_EQ(got.red, c.out.red)
                << c.in.red << "," << c.in.green << "," << c.in.blue << " " << c.hue << " "
                << c.saturation << " " << c.lightness;
            EXPECT_EQ(got.green, c.out.green);
            EXPECT_EQ(got.blue, c.out.blue);
        }
    }
}

TEST(PixelRoutines, ConversionFacts) {
    struct Fact {
        Rgb8 in;
        double hue, saturation, lightness;
    };
    // Black would divide by a zero maximum and must give zeros. Magenta must come out as 300, not
    // -60. For {10, 20, 30} blue is largest: hue 240 + 60 * (10 - 20) / 20 = 210, saturation 20 /
    // 30.
    for (const Fact& f : {Fact{{0, 0, 0}, 0, 0, 0}, Fact{{255, 0, 255}, 300, 1, 1},
                          Fact{{10, 20, 30}, 210, 2.0 / 3.0, 30.0 / 255.0}}) {
        double h, s, l;
        kvRGBToHSL(f.in.red, f.in.green, f.in.blue, &h, &s, &l);
        EXPECT_NEAR(h, f.hue, 1e-9);
        EXPECT_NEAR(s, f.saturation, 1e-9);
        EXPECT_NEAR(l, f.lightness, 1e-9);
    }
    // With no change every 8-bit colour comes back (a sample of the cube).
    for (int r = 0; r < 256; r += 15)
        for (int g = 0; g < 256; g += 17)
            for (int b = 0; b < 256; b += 5) {
                const Rgb8 got = Adjust({r, g, b}, 0, 1, 1);
                // ASSERT ends the test at the first wrong colour instead of reporting thousands.
                ASSERT_TRUE(got.red == r && got.green == g && got.blue == b)
                    << r << "," << g << "," << b;
            }
}

namespace {

// Notes the row of each report in the caller's vector, which must outlive the handler. The
// vector's length also serves as the report count for stopAfter.
class RowRecorder : public imMonitorHandler {
public:
    explicit RowRecorder(std::vector<int>* rows, int stopAfter = -1)
        : m_rows(rows), m_stopAfter(stopAfter) {}
    bool Progress(wxString text, int quantum, int span) override {
        // Only the routine's own reports; the library's palette sync has its own.
        if (!text.Contains("hue, saturation")) return true;
        m_rows->push_back(quantum);
        EXPECT_EQ(span, 600);
        // Returning false asks the routine to stop. With stopAfter 2 the first report gives 1 < 2
        // and goes on, the second 2 < 2 and stops.
        return m_stopAfter < 0 || static_cast<int>(m_rows->size()) < m_stopAfter;
    }

private:
    std::vector<int>* m_rows;
    int m_stopAfter;
};

}  // namespace

TEST(PixelRoutines, ImageReportsEvery256RowsAndStopsWhenAsked) {
    std::vector<int> rows;
    imImage image(imtest::QuadrantImage(8, 600));
    imImage::SetMonitor(new RowRecorder(&rows));
    EXPECT_EQ(kvHSLImage(image.GetImage(), 120, 1, 1), MagickPass);
    EXPECT_EQ(rows, (std::vector<int>{0, 256, 512, 599}));

    // Without this the four old entries would count, and the new handler would stop at its first
    // report.
    rows.clear();
    imImage::SetMonitor(new RowRecorder(&rows, 2));
    imImage other(imtest::QuadrantImage(8, 600));
    EXPECT_EQ(kvHSLImage(other.GetImage(), 120, 1, 1), MagickFail);
    // Detached before rows goes out of scope, since the handler keeps a pointer to it.
    imImage::SetMonitor(nullptr);
    EXPECT_EQ(rows.size(), 2u);
    // Rows up to the stop at 256 are changed, the rest are not.
    EXPECT_EQ(other.GetPixel(0, 256).green, 255);
    EXPECT_EQ(other.GetPixel(0, 257).red, 255);
}

TEST(PixelRoutines, PaletteImageChangesOnlyItsPaletteAndKeepsOpacity) {
    std::vector<int> rows;
    imImage image(imtest::QuadrantImage(8, 8));
    imImage palette = image.Quantize(4, false);
    ASSERT_EQ(palette.GetImage()->storage_class, PseudoClass);
    imImage::SetMonitor(new RowRecorder(&rows));
    EXPECT_EQ(kvHSLImage(palette.GetImage(), 120, 1, 1), MagickPass);
    imImage::SetMonitor(nullptr);
    // The palette path makes no row reports; going through the pixels would have reported row 0 at
    // least.
    EXPECT_TRUE(rows.empty());
    EXPECT_EQ(palette.GetPixel(0, 0).green, 255);

    wxImage clear = imtest::QuadrantImage(4, 4);
    // Starts every pixel opaque at 255, so the one set to 77 stands out from its neighbours.
    clear.InitAlpha();
    clear.SetAlpha(1, 1, 77);
    imImage withAlpha(clear);
    kvHSLImage(withAlpha.GetImage(), 45, 0.5, 0.7);
    EXPECT_EQ(withAlpha.GetPixel(1, 1).opacity, 77);
    EXPECT_EQ(withAlpha.GetPixel(0, 0).opacity, 255);
}
