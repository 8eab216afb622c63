// The image info dialog's texts (editor/image_info_texts.h) and the dialog.
#include "editor/image_info_texts.h"

#include "editor/image_info_dialog.h"

#include "editor_test_util.h"

#include <gtest/gtest.h>

#include <vector>

TEST(ImageInfo, ColourCountTexts) {
    struct Case {
        std::uint64_t n;
        const char* text;
    } cases[] = {
        {256, "256 colors"},
        {1000000, "1000000 colors"},
        {1000001, "1 millon colors"},
        {1999999, "1 millon colors"},
        {16777216, "16 millon colors"},
        {281474976710656ull, "281474976 millon colors"},  // 2^48: a 16-bit image
    };
    for (const Case& c : cases) EXPECT_EQ(imColourCountText(c.n), c.text);
    EXPECT_EQ(imDimensionsText(640, 480, "16 millon colors"), "640 x 480, 16 millon colors");
}

TEST(ImageInfo, PrintSizeTexts) {
    struct Case {
        int w, h;
        double ppi;
        const char* text;
    } cases[] = {
        {640, 480, 72, "8.9\" x 6.7\" @ 72 dpi"},
        {2400, 3000, 300, "8\" x 10\" @ 300 dpi"},
        {1000, 500, 254, "3.9\" x 2\" @ 254 dpi"},
        {100, 100, 71.9, "1.4\" x 1.4\" @ 71 dpi"},
        {30000, 20000, 72, "4.2e+02\" x 2.8e+02\" @ 72 dpi"},
    };
    for (const Case& c : cases) EXPECT_EQ(imPrintSizeText(c.w, c.h, c.ppi), c.text);
}

namespace {

imImage Deep(int w, int h) {
    std::vector<unsigned short> pixels(static_cast<size_t>(w) * h * 3);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<unsigned short>(i * 7919 + 1);
    imImage image;
    image.Create(w, h, "RGB", ShortPixel, pixels.data());
    return image;
}

}  // namespace

// The real depth of the library: palette, grey, 16-bit, CMYK.
TEST(ImageInfo, ColoursOfFixtures) {
    imImage palette = edtest::GradientImage(32, 32).Quantize(16, false);
    ASSERT_TRUE(palette.Ok());
    EXPECT_LE(imImageColourCount(palette), 16u);
    EXPECT_GE(imImageColourCount(palette), 2u);

    imImage gray = edtest::GradientImage(32, 32);
    gray.SetImageType(GrayscaleType, 0);
    EXPECT_EQ(imImageColourCount(gray), std::uint64_t{1} << gray.GetDepth());
    EXPECT_LE(imImageColourCount(gray), 65536u);

    imImage deep = Deep(16, 16);
    EXPECT_EQ(deep.GetDepth(), 16);
    EXPECT_EQ(imImageColourCount(deep), std::uint64_t{1} << 48);
    EXPECT_EQ(imColourCountText(imImageColourCount(deep)), "281474976 millon colors");

    imImage cmyk = edtest::GradientImage(16, 16);
    cmyk.SetImageType(ColorSeparationType, 0);
    EXPECT_EQ(imImageColourCount(cmyk), std::uint64_t{1} << 32);

    imImage rgb = edtest::GradientImage(16, 16);
    EXPECT_EQ(imImageColourCount(rgb), 16777216u);
}

TEST(ImageInfo, DialogShowsTheFourValues) {
    imImage image = edtest::GradientImage(640, 480);
    image.SetResolution(100, 100);
    image.SetResolutionUnits(PixelsPerCentimeterResolution);
    auto* dialog = new ImageInfoDialog(nullptr, "/photos/a.png", image);
    EXPECT_EQ(dialog->GetValue(0), "/photos/a.png");
    EXPECT_EQ(dialog->GetValue(2), "640 x 480, 16 millon colors");
    EXPECT_EQ(dialog->GetValue(3), "2.5\" x 1.9\" @ 254 dpi");
    dialog->Destroy();
    dialog = new ImageInfoDialog(nullptr, "", image);
    EXPECT_EQ(dialog->GetValue(0), "");
    dialog->Destroy();
}
