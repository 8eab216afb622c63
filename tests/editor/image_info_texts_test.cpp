// The image info dialog's texts (editor/image_info_texts.h) and the dialog.
#include "editor/image_info_texts.h"

#include "editor/image_info_dialog.h"

#include "editor_test_util.h"

#include <gtest/gtest.h>

#include <vector>

// Checks the info dialog's wording first as plain functions and then in the dialog itself.
// imColoursText, imPrintSizeText and imDimensionsText turn numbers into text, and tables pin their
// exact output at the points where the form changes. The dialog tests build ImageInfoDialog on
// images of several kinds and read its lines by index through GetValue, expecting the same texts
// for the image's own numbers.
TEST(ImageInfo, ColourCountTexts) {
    struct Case {
        int n;
        const char* text;
    } cases[] = {
        {256, "256 colors"},          {1000000, "1000000 colors"},    {1000001, "1 millon colors"},
        {1999999, "1 millon colors"}, {16777216, "16 millon colors"},
    };
    // Up to 1000000 the count is written out. Above that it becomes whole millions, cut and not
    // rounded, so 1999999 still gives 1.
    for (const Case& c : cases) EXPECT_EQ(imColoursText(c.n), c.text);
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
    // Sizes are pixels divided by resolution with two significant digits: 640 / 72 = 8.89 becomes
    // 8.9, and 30000 / 72 = 416.7 becomes 4.2e+02. The resolution is cut to a whole number for
    // display only: 71.9 shows as 71, but the size is computed with 71.9.
    for (const Case& c : cases) EXPECT_EQ(imPrintSizeText(c.w, c.h, c.ppi), c.text);
}

namespace {

imImage Deep(int w, int h) {
    std::vector<unsigned short> pixels(static_cast<size_t>(w) * h * 3);
    // The cast keeps the low 16 bits, so values wrap past 65535: sample 9 is 71272 and is stored
    // as 5736. The samples are thus spread over the 16-bit range and are not just widened bytes.
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<unsigned short>(i * 7919 + 1);
    imImage image;
    image.Create(w, h, "RGB", ShortPixel, pixels.data());
    return image;
}

}  // namespace

// The dialog counts colours as the image does (the editor's status line
// shows the same count): a palette its palette, every true-colour picture
// 16777216 whatever its depth, grey and CMYK ones too.
TEST(ImageInfo, DialogCountsColoursAsTheImage) {
    imImage palette = edtest::GradientImage(32, 32).Quantize(16, false);
    imImage gray = edtest::GradientImage(32, 32);
    gray.SetImageType(GrayscaleType, 0);
    imImage cmyk = edtest::GradientImage(16, 16);
    cmyk.SetImageType(ColorSeparationType, 0);
    imImage deep = Deep(16, 16);
    struct Case {
        const char* name;
        imImage image;
        const char* colours;  // null: the palette's own count
    } cases[] = {
        {"palette", palette, nullptr},
        {"grey", gray, nullptr},
        {"16-bit", deep, "16 millon colors"},
        {"CMYK", cmyk, nullptr},
        {"true colour", edtest::GradientImage(16, 16), "16 millon colors"},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.image.Ok());
        // Where no text is given, the expected one is built from the image's own count, so the
        // case checks that dialog and image agree and not a fixed number.
        const wxString colours =
            c.colours != nullptr ? wxString(c.colours) : imColoursText(c.image.GetColourCount());
        auto* dialog = new ImageInfoDialog(nullptr, "a.png", c.image);
        EXPECT_EQ(dialog->GetValue(2),
                  imDimensionsText(c.image.GetWidth(), c.image.GetHeight(), colours));
        dialog->Destroy();
    }
    EXPECT_EQ(deep.GetDepth(), 16) << "the 16-bit fixture needs its 16 bits";
    // Sixteen is an upper bound, as quantizing may end with fewer colours.
    EXPECT_LE(palette.GetColourCount(), 16);
}

TEST(ImageInfo, DialogShowsTheFourValues) {
    imImage image = edtest::GradientImage(640, 480);
    image.SetResolution(100, 100);
    // The image is given in pixels per centimetre but shown per inch: 100 x 2.54 = 254, so 640
    // pixels are 2.52 inches and 480 are 1.89, shown as 2.5 and 1.9.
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
