// Tests of the image operations of foundation/image.h: one table over every
// operation, the 8-bit scaling at the library boundary, refused arguments,
// the error state, and scaled loading.
#include "foundation/image.h"
#include "foundation/image_hooks.h"

#include "image_fixtures.h"
#include "test_env.h"

#include <gtest/gtest.h>
#include <wx/colour.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

using imtest::kQuadrants;
using imtest::Near;
using imtest::PixelAt;
using imtest::QuadrantImage;
using imtest::Rgb;

namespace {

// The colours of the quadrant picture: red top left, green top right, blue bottom left, white
// bottom right. The probes in the table below rely on this placing.
const Rgb kRed = {255, 0, 0}, kGreen = {0, 255, 0}, kBlue = {0, 0, 255}, kWhite = {255, 255, 255};

// A 256 x 1 grey ramp: pixel x has the grey x.
imImage GreyRamp() {
    // One intensity sample of 8 bits per pixel. With the grey equal to the column, a test can name
    // an input value by its x.
    std::vector<unsigned char> grey(256);
    for (int i = 0; i < 256; ++i) grey[i] = static_cast<unsigned char>(i);
    imImage ramp;
    ramp.Create(256, 1, "I", CharPixel, grey.data());
    return ramp;
}

// Red stands for all three samples, which are equal in a grey picture.
int GreyAt(imImage& image, int x) {
    return PixelAt(image.ConvertToImage(), x, 0).red;
}

// A point of the result with the colour expected there. Tolerance 0 asks for an exact match,
// larger values allow for filtering or rounding, and a negative one makes the test skip the probe.
struct Probe {
    int x, y;
    Rgb colour;
    int tolerance;
};

// One row of the operation table. The test calls apply twice, on a valid picture and on an image
// that is not Ok, so the function must not depend on the image holding pixels.
struct OpCase {
    const char* name;
    std::function<imImage(imImage&)> apply;
    int width, height;          // of the result of a 40 x 30 quadrant picture
    // Points are chosen away from quadrant borders where an operation mixes neighbours. Expected
    // colours follow from the source: Colorize at 25 percent blue turns red into 255 * 0.75 = 191
    // and blue into 255 * 0.25 = 64, and a hue turn of 120 degrees makes red green and green blue,
    // while white has no hue and stays.
    std::vector<Probe> probes;  // pixels of the result
    // False makes no claim that the picture is unchanged; the comparison is just left out. It is
    // also left out when the result has another size than the source.
    bool changesPixels;         // the result differs somewhere from the source
};

// The table is built at the first call and kept, so the reference stays valid for the rest of the
// run. A new operation needs one row here, with a name that differs from the others.
const std::vector<OpCase>& Cases() {
    // Sizes follow from 40 x 30, with quadrants of 20 x 15. Fitting uses the smaller ratio: a box
    // of 80 x 80 gives min(2, 2.67) = 2, so 80 x 60, and 20 x 100 gives 20 x 15. Border(2, 3) adds
    // both sides, 44 x 36. Frame(10, 6, 2, 3) adds 10 + 2 * (2 + 3) = 20 across and 6 + 10 = 16
    // down. Wave adds twice its amplitude: 30 + 2 * 3 = 36. Rotate90 turns clockwise, bringing
    // blue to the top left.
    static const std::vector<OpCase> cases = {
        {"Crop",
         [](imImage& i) { return i.Crop(20, 15, 20, 15); },
         20,
         15,
         {{0, 0, kWhite, 0}},
         true},
        {"CropRect",
         [](imImage& i) { return i.Crop(wxRect(0, 15, 10, 5)); },
         10,
         5,
         {{5, 2, kBlue, 0}},
         true},
        {"Resize",
         [](imImage& i) { return i.Resize(20, 16, LanczosFilter, 1.0); },
         20,
         16,
         {{2, 2, kRed, 8}, {17, 13, kWhite, 8}},
         true},
        {"ResizeToFit",
         [](imImage& i) { return i.ResizeToFit(wxSize(80, 80), TriangleFilter, 1.0); },
         80,
         60,
         {{70, 5, kGreen, 8}},
         true},
        {"Scale",
         [](imImage& i) { return i.Scale(wxSize(80, 60)); },
         80,
         60,
         {{5, 55, kBlue, 0}},
         true},
        {"ScaleToFit",
         [](imImage& i) { return i.ScaleToFit(20, 100); },
         20,
         15,
         {{15, 2, kGreen, 8}},
         true},
        {"Sample",
         [](imImage& i) { return i.Sample(4, 2); },
         4,
         2,
         {{0, 0, kRed, 0}, {3, 1, kWhite, 0}},
         true},
        {"SampleToFit",
         [](imImage& i) { return i.SampleToFit(wxSize(8, 8)); },
         8,
         6,
         {{7, 5, kWhite, 0}},
         true},
        {"Flip",
         [](imImage& i) { return i.Flip(); },
         40,
         30,
         {{2, 2, kBlue, 0}, {38, 28, kGreen, 0}},
         true},
        {"Flop",
         [](imImage& i) { return i.Flop(); },
         40,
         30,
         {{2, 2, kGreen, 0}, {38, 28, kBlue, 0}},
         true},
        {"Rotate90",
         [](imImage& i) { return i.Rotate(90); },
         30,
         40,
         {{2, 2, kBlue, 0}, {28, 2, kRed, 0}},
         true},
        {"Rotate180", [](imImage& i) { return i.Rotate(180); }, 40, 30, {{2, 2, kWhite, 0}}, true},
        {"Border",
         [](imImage& i) { return i.Border(2, 3, 255, 0, 0, 255); },
         44,
         36,
         {{0, 0, kRed, 0}, {43, 35, kRed, 0}, {40, 30, kWhite, 0}},
         true},
        {"BorderSize",
         [](imImage& i) { return i.Border(wxSize(1, 1), 0, 0, 255, 255); },
         42,
         32,
         {{41, 0, kBlue, 0}},
         true},
        {"Frame",
         [](imImage& i) { return i.Frame(10, 6, 2, 3, 0, 255, 0, 255); },
         60,
         46,
         {{0, 23, {0, 0, 0}, -1}, {30, 23, kWhite, 0}},
         true},
        {"Raise",
         [](imImage& i) { return i.Raise(3, 3, true); },
         40,
         30,
         {{20, 10, kGreen, 0}},
         true},
        {"Lower",
         [](imImage& i) { return i.Raise(wxSize(3, 3), false); },
         40,
         30,
         {{20, 10, kGreen, 0}},
         true},
        {"AddNoise", [](imImage& i) { return i.AddNoise(ImpulseNoise); }, 40, 30, {}, true},
        {"Blur", [](imImage& i) { return i.Blur(2, 1); }, 40, 30, {{2, 2, kRed, 2}}, true},
        {"Charcoal", [](imImage& i) { return i.Charcoal(1, 0.5); }, 40, 30, {}, true},
        {"Colorize",
         [](imImage& i) { return i.Colorize(100, 0, 0, 255); },
         40,
         30,
         {{2, 2, kBlue, 1}, {38, 28, kBlue, 1}},
         true},
        {"ColorizeColour",
         [](imImage& i) { return i.Colorize(25, wxColour(0, 0, 255)); },
         40,
         30,
         {{2, 2, {191, 0, 64}, 2}},
         true},
        {"Despeckle", [](imImage& i) { return i.Despeckle(); }, 40, 30, {{2, 2, kRed, 0}}, false},
        {"Edge", [](imImage& i) { return i.Edge(1); }, 40, 30, {{5, 5, {0, 0, 0}, 0}}, true},
        {"Emboss", [](imImage& i) { return i.Emboss(1, 0.5); }, 40, 30, {}, true},
        {"Enhance", [](imImage& i) { return i.Enhance(); }, 40, 30, {{5, 5, kRed, 0}}, true},
        {"GaussianBlur",
         [](imImage& i) { return i.GaussianBlur(0, 1); },
         40,
         30,
         {{2, 2, kRed, 2}},
         true},
        {"Implode", [](imImage& i) { return i.Implode(0.5); }, 40, 30, {{0, 0, kRed, 0}}, false},
        {"MedianFilter",
         [](imImage& i) { return i.MedianFilter(1); },
         40,
         30,
         {{5, 5, kRed, 0}},
         false},
        {"MotionBlur",
         [](imImage& i) { return i.MotionBlur(3, 1, 45); },
         40,
         30,
         {{5, 5, kRed, 2}},
         true},
        {"OilPaint", [](imImage& i) { return i.OilPaint(1); }, 40, 30, {{5, 5, kRed, 0}}, false},
        {"ReduceNoise",
         [](imImage& i) { return i.ReduceNoise(1); },
         40,
         30,
         {{5, 5, kRed, 0}},
         false},
        {"Shade", [](imImage& i) { return i.Shade(true, 30, 30); }, 40, 30, {}, true},
        {"Sharpen", [](imImage& i) { return i.Sharpen(1, 0.5); }, 40, 30, {{5, 5, kRed, 0}}, false},
        {"Solarize",
         [](imImage& i) { return i.Solarize(127); },
         40,
         30,
         {{5, 5, {0, 0, 0}, 0}, {38, 28, {0, 0, 0}, 0}},
         true},
        {"Spread", [](imImage& i) { return i.Spread(2); }, 40, 30, {{5, 5, kRed, 0}}, true},
        {"Swirl", [](imImage& i) { return i.Swirl(90); }, 40, 30, {{0, 0, kRed, 0}}, true},
        {"Wave", [](imImage& i) { return i.Wave(3, 20); }, 40, 36, {}, true},
        {"ChannelThreshold",
         [](imImage& i) { return i.ChannelThreshold(128, 128, 128, 0); },
         40,
         30,
         {{5, 5, kRed, 0}},
         false},
        {"UnsharpMask",
         [](imImage& i) { return i.UnsharpMask(2, 1, 1.0, 0); },
         40,
         30,
         {{5, 5, kRed, 0}},
         false},
        {"ContrastUp", [](imImage& i) { return i.Contrast(1); }, 40, 30, {}, false},
        {"Equalize", [](imImage& i) { return i.Equalize(); }, 40, 30, {}, false},
        {"GammaIdentity",
         [](imImage& i) { return i.Gamma(1, 1, 1); },
         40,
         30,
         {{5, 5, kRed, 0}},
         false},
        {"LevelIdentity",
         [](imImage& i) { return i.Level(0, 1, 255); },
         40,
         30,
         {{38, 28, kWhite, 0}},
         false},
        {"Negate",
         [](imImage& i) { return i.Negate(false); },
         40,
         30,
         {{5, 5, {0, 255, 255}, 0}, {38, 28, {0, 0, 0}, 0}},
         true},
        {"Normalize", [](imImage& i) { return i.Normalize(); }, 40, 30, {{5, 5, kRed, 0}}, false},
        {"HSL",
         [](imImage& i) { return i.HSL(120, 1, 1); },
         40,
         30,
         {{5, 5, kGreen, 0}, {38, 5, kBlue, 0}, {38, 28, kWhite, 0}},
         true},
    };
    return cases;
}

class ImageOperation : public ::testing::TestWithParam<OpCase> {};

// Runs the contract shared by the operations for one row: a separate result of the stated size,
// expected pixels, an untouched source, and a quiet refusal of an image that is not Ok.
TEST_P(ImageOperation, GivesANewImageOfTheRightSizeAndLeavesTheSourceAlone) {
    const OpCase& c = GetParam();
    imImage source(QuadrantImage(40, 30));
    // Taken before the operation, because it is the reference both for the change in the result
    // and for the unchanged source.
    const wxImage before = source.ConvertToImage();
    imImage result = c.apply(source);
    ASSERT_TRUE(result.Ok()) << result.GetErrorReason() << " " << result.GetErrorDescription();
    // Inequality of two imImage objects is about the frame they hold, not about equal pixels; the
    // pointer check below confirms that the frames differ.
    EXPECT_TRUE(result != source);
    EXPECT_NE(result.GetImage(), source.GetImage());
    EXPECT_EQ(result.GetWidth(), c.width);
    EXPECT_EQ(result.GetHeight(), c.height);
    // Warnings are tolerated; anything from ErrorException upwards is not.
    EXPECT_LT(result.GetErrorSeverity(), ErrorException);

    const wxImage after = result.ConvertToImage();
    for (const Probe& p : c.probes) {
        if (p.tolerance < 0) continue;
        const Rgb got = PixelAt(after, p.x, p.y);
        EXPECT_TRUE(Near(got, p.colour, p.tolerance))
            << "(" << p.x << "," << p.y << ") is " << got.red << "," << got.green << ","
            << got.blue;
    }
    // Equal sizes are a condition for comparing: both buffers then hold 40 * 30 * 3 = 3600 bytes.
    // For a cropped or enlarged result the size check has already shown the change.
    if (c.changesPixels && after.GetSize() == before.GetSize()) {
        EXPECT_NE(std::memcmp(after.GetData(), before.GetData(), 40 * 30 * 3), 0);
    }

    // The source: same size, same pixels, empty exception record.
    EXPECT_EQ(source.GetWidth(), 40);
    EXPECT_EQ(std::memcmp(source.ConvertToImage().GetData(), before.GetData(), 40 * 30 * 3), 0);
    // An operation must not leave its report on the source frame, or a later call on the same
    // image could seem to have failed.
    EXPECT_EQ(source.GetImage()->exception.severity, UndefinedException);

    // On an image that is not Ok: not Ok, empty error state.
    imImage none;
    // The same arguments on an empty image must give an empty error state, which sets this case
    // apart from a refused argument or a failed library call.
    imImage nothing = c.apply(none);
    EXPECT_FALSE(nothing.Ok());
    EXPECT_EQ(nothing.GetErrorSeverity(), UndefinedException);
    EXPECT_TRUE(nothing.GetErrorReason().empty());
}

INSTANTIATE_TEST_SUITE_P(All, ImageOperation, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<OpCase>& info) {
                             // The name becomes part of the gtest name, so it must be unique and
                             // use just letters, digits and underscores.
                             return std::string(info.param.name);
                         });

}  // namespace

// ---------------------------------------------------------------------------
// 8-bit meaning at the library boundary

TEST(ImageScaling, SolarizeAt127ChangesOnlyTheUpperHalfOfAGreyRamp) {
    imImage ramp = GreyRamp();
    imImage solarized = ramp.Solarize(127);
    // The limit itself is still left alone: 127 stays 127.
    for (int v : {0, 1, 64, 126, 127}) EXPECT_EQ(GreyAt(solarized, v), v) << v;
    // Above the limit the value is mirrored: 128 becomes 127, 200 becomes 55 and 255 becomes 0.
    for (int v : {128, 200, 255}) EXPECT_EQ(GreyAt(solarized, v), 255 - v) << v;
}

TEST(ImageScaling, ThresholdsAndLevelsAreInSampleUnits) {
    imImage ramp = GreyRamp();
    imImage threshold = ramp.ChannelThreshold(128, 128, 128, 0);
    EXPECT_EQ(GreyAt(threshold, 100), 0);
    // A sample must exceed the threshold to become 255, so 128 itself falls to 0 and 129 is the
    // first to pass.
    EXPECT_EQ(GreyAt(threshold, 128), 0);
    EXPECT_EQ(GreyAt(threshold, 129), 255);

    // Stretches 64 to 191 over the full range and clips what lies outside. With gamma 1 the middle
    // is (128 - 64) * 255 / 127 = 128.5, hence the tolerance of 2 for rounding.
    imImage levels = ramp.Level(64, 1.0, 191);
    EXPECT_EQ(GreyAt(levels, 32), 0);
    EXPECT_EQ(GreyAt(levels, 64), 0);
    EXPECT_NEAR(GreyAt(levels, 128), 128, 2);
    EXPECT_EQ(GreyAt(levels, 191), 255);

    // Unsharp mask: a step of 10 levels is sharpened under a threshold of 5
    // and left alone under a threshold of 20.
    std::vector<unsigned char> step(64);
    for (int i = 0; i < 64; ++i) step[i] = i < 32 ? 100 : 110;
    imImage edge;
    ASSERT_TRUE(edge.Create(64, 1, "I", CharPixel, step.data()));
    imImage sharpened = edge.UnsharpMask(2, 1, 2.0, 5);
    // Pixel 31 is the last one of the darker side, next to the step, where the blurred picture
    // differs clearly from the original.
    EXPECT_NE(GreyAt(sharpened, 31), 100);
    // No pixel can differ from its blurred value by more than the step of 10, so a threshold of 20
    // in sample units rules out every change. A threshold scaled wrongly would alter one of the
    // two results.
    imImage kept = edge.UnsharpMask(2, 1, 2.0, 20);
    EXPECT_EQ(GreyAt(kept, 31), 100);
}

TEST(ImageScaling, ColoursArePureAndOpacity255IsOpaque) {
    imImage source(QuadrantImage(10, 10));
    imImage border = source.Border(2, 2, 255, 0, 0, 255);
    // A fully opaque border must not switch on the matte channel, otherwise the converted picture
    // would gain an alpha channel for nothing.
    EXPECT_FALSE(border.GetImage()->matte);
    const imPixel corner = border.GetPixel(0, 0);
    EXPECT_EQ(corner.red, 255);
    EXPECT_EQ(corner.green, 0);
    EXPECT_EQ(corner.blue, 0);
    // imPixel counts 255 as opaque, while the library's own field counts 0 as opaque, which is why
    // the frame's border colour is checked against 0 further down.
    EXPECT_EQ(corner.opacity, 255);
    EXPECT_FALSE(border.ConvertToImage().HasAlpha());
    // The colour stays on the source frame, at full scale.
    EXPECT_EQ(source.GetImage()->border_color.red, MaxRGB);
    EXPECT_EQ(source.GetImage()->border_color.opacity, 0u);

    // Opacity 0 is a clear border.
    imImage clear = source.Border(2, 2, 255, 0, 0, 0);
    // The border is 2 pixels wide, so (0, 0) is clear border and (5, 5) lies inside the picture,
    // which must stay opaque although the result now has a matte channel.
    wxImage clearImage = clear.ConvertToImage();
    ASSERT_TRUE(clearImage.HasAlpha());
    EXPECT_EQ(clearImage.GetAlpha(0, 0), 0);
    EXPECT_EQ(clearImage.GetAlpha(5, 5), 255);
    EXPECT_EQ(clear.GetPixel(0, 0).opacity, 0);

    // Without bevels the frame is plain matte colour, 2 pixels on each side, so the corner shows
    // the blue exactly.
    imImage framed = source.Frame(4, 4, 0, 0, 0, 0, 255, 255);
    EXPECT_TRUE(Near(PixelAt(framed.ConvertToImage(), 0, 0), kBlue, 0));
    EXPECT_FALSE(framed.ConvertToImage().HasAlpha());
}

TEST(ImageScaling, OpacityThresholdClearsWhatIsLessOpaque) {
    wxImage picture = QuadrantImage(4, 1);
    picture.InitAlpha();
    const unsigned char alphas[4] = {0, 100, 200, 255};
    for (int x = 0; x < 4; ++x) picture.SetAlpha(x, 0, alphas[x]);
    imImage source(picture);
    // The opacity threshold is in alpha terms: 0 and 100 lie below 150 and become clear, 200 and
    // 255 become opaque. A mix-up with the library's inverted scale would swap the two groups.
    imImage result = source.ChannelThreshold(255, 255, 255, 150);
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(result.GetPixel(x, 0).opacity, alphas[x] < 150 ? 0 : 255) << x;
}

TEST(ImageScaling, GetPixelGivesEightBitSamples) {
    imImage image(QuadrantImage(10, 10));
    const imPixel p = image.GetPixel(9, 0);
    EXPECT_EQ(p.red, 0);
    EXPECT_EQ(p.green, 255);
    EXPECT_EQ(p.blue, 0);
    EXPECT_EQ(p.opacity, 255);

    // Without a matte channel the opacity samples are whatever an operation
    // left there (motion blur leaves noise): the pixel is still opaque.
    Image* frame = image.GetImage();
    ASSERT_FALSE(frame->matte);
    PixelPacket* row = GetImagePixels(frame, 0, 0, frame->columns, 1);
    ASSERT_NE(row, nullptr);
    // Half-transparent samples are planted in row 0 while matte stays off. SyncImagePixels must
    // follow, since it is the call that hands the edited pixels back to the image.
    for (unsigned long x = 0; x < frame->columns; ++x) row[x].opacity = MaxRGB / 2;
    ASSERT_TRUE(SyncImagePixels(frame));
    EXPECT_EQ(image.GetPixel(3, 0).opacity, 255);

    // The shared null image answers with zero in all four samples, opacity included, instead of
    // failing.
    const imPixel none = imNullImage.GetPixel(0, 0);
    EXPECT_EQ(none.red + none.green + none.blue + none.opacity, 0);
}

// ---------------------------------------------------------------------------
// Refused arguments and the error state

TEST(ImageRefused, KernelsThatWouldNeverEndAreRefusedBeforeTheCall) {
    // Every ordered comparison with NaN is false, so a test such as sigma <= 0 lets it through; it
    // needs a check of its own.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    imImage source(QuadrantImage(16, 16));
    // The calls are wrapped so that they run one at a time in the loop under their own label.
    // Radius 0 and sigma 0 together give the library nothing from which to choose a kernel width.
    // 1e-300 is above zero, but its square underflows to 0 in a double, so a plain test for zero
    // would not catch it.
    const std::vector<std::pair<const char*, std::function<imImage()>>> refused = {
        {"GaussianBlur(0,0)", [&] { return source.GaussianBlur(0, 0); }},
        {"GaussianBlur(-1,0)", [&] { return source.GaussianBlur(-1, 0); }},
        {"GaussianBlur(0,1e-300)", [&] { return source.GaussianBlur(0, 1e-300); }},
        {"Sharpen(0,0)", [&] { return source.Sharpen(0, 0); }},
        {"MotionBlur(0,0,0)", [&] { return source.MotionBlur(0, 0, 0); }},
        {"Blur(0,0)", [&] { return source.Blur(0, 0); }},
        {"Blur(nan,1)", [&] { return source.Blur(nan, 1); }},
        {"UnsharpMask(0,0)", [&] { return source.UnsharpMask(0, 0, 1, 0); }},
        {"Charcoal(0,0)", [&] { return source.Charcoal(0, 0); }},
        {"Emboss(0,0)", [&] { return source.Emboss(0, 0); }},
    };
    for (const auto& r : refused) {
        imImage result = r.second();
        EXPECT_FALSE(result.Ok()) << r.first;
        // Refused kernel arguments carry an error with a reason, unlike the refused sizes in the
        // next test.
        EXPECT_EQ(result.GetErrorSeverity(), OptionError) << r.first;
        EXPECT_FALSE(result.GetErrorReason().empty()) << r.first;
    }
    // A radius picks its own sigma, and a sigma its own radius.
    EXPECT_TRUE(source.GaussianBlur(1, 0).Ok());
    EXPECT_TRUE(source.Sharpen(0, 0.5).Ok());
}

TEST(ImageRefused, SizeChecksGiveAnEmptyErrorState) {
    imImage source(QuadrantImage(16, 16));
    // A negative offset, a zero width, a negative height and an empty size: one case for each kind
    // of bad geometry.
    const std::vector<std::function<imImage()>> refused = {
        [&] { return source.Crop(-1, 0, 10, 10); },
        [&] { return source.Resize(0, 5, BoxFilter, 1); },
        [&] { return source.Scale(5, -1); },
        [&] { return source.Sample(0, 0); },
    };
    for (const auto& r : refused) {
        imImage result = r();
        EXPECT_FALSE(result.Ok());
        // Callers can tell this refusal just by Ok(), since neither severity nor reason is set.
        EXPECT_EQ(result.GetErrorSeverity(), UndefinedException);
    }
}

TEST(ImageErrorState, FailedLibraryCallKeepsItsReasonAndEmptiesTheSource) {
    imImage source(QuadrantImage(16, 16));
    // The arguments are valid in themselves and pass the size checks; the rectangle lies wholly
    // outside the 16 x 16 picture, so it is the library that refuses.
    imImage outside = source.Crop(100, 100, 10, 10);
    EXPECT_FALSE(outside.Ok());
    // The lower bound is a warning, so the test does not depend on how severe the library
    // considers an empty crop.
    EXPECT_GE(outside.GetErrorSeverity(), WarningException);
    EXPECT_FALSE(outside.GetErrorReason().empty());
    // The report has moved to the result and the source's record is empty again, so the source can
    // be used as before.
    EXPECT_EQ(source.GetImage()->exception.severity, UndefinedException);
    EXPECT_TRUE(source.Ok());
}

TEST(ImageErrorState, CancelledHslIsOkButSaysItStopped) {
    class Stop : public imMonitorHandler {
        bool Progress(wxString, int, int) override { return false; }
    };
    // 600 rows give the operation many chances to report before it is done, and put row 200 inside
    // the red upper half.
    imImage source(QuadrantImage(20, 600));
    imImage::SetMonitor(new Stop);
    imImage result = source.HSL(120, 1, 1);
    // Removed before the checks, so that Stop can't cancel work done by the conversions and does
    // not remain installed if an assertion ends the test.
    imImage::SetMonitor(nullptr);
    // A cancelled HSL still returns a picture, unlike a cancelled blur, so Ok() alone does not
    // tell a caller that the work is complete; the severity does.
    ASSERT_TRUE(result.Ok());
    EXPECT_EQ(result.GetErrorSeverity(), MonitorError);
    // Row 0 was done before the stop; the rest was not.
    EXPECT_TRUE(Near(PixelAt(result.ConvertToImage(), 2, 0), kGreen, 0));
    EXPECT_TRUE(Near(PixelAt(result.ConvertToImage(), 2, 200), kRed, 0));
}

// ---------------------------------------------------------------------------
// Frames, fitting, profiles and scaled loading

TEST(ImageGeometry, FitOperationsEnlargeAndShrinkToTheBox) {
    struct Fit {
        int w, h, expectW, expectH;
    };
    // The smaller ratio decides: 400 x 200 gives min(0.25, 0.5), so 100 x 50. For 1000 x 1 the
    // factor 0.1 would reduce the height to 0.1, which is held at 1. The last case shows that
    // small pictures are enlarged.
    for (const Fit& f : {Fit{400, 200, 100, 50}, Fit{200, 400, 50, 100}, Fit{1000, 1, 100, 1},
                         Fit{50, 25, 100, 50}}) {
        imImage image(f.w, f.h);
        imImage fitted = image.ScaleToFit(100, 100);
        EXPECT_EQ(fitted.GetWidth(), f.expectW) << f.w << "x" << f.h;
        EXPECT_EQ(fitted.GetHeight(), f.expectH) << f.w << "x" << f.h;
    }
}

TEST(ImageGeometry, FramePlacesThePictureByHalfTheWidthPlusBevels) {
    imImage picture(QuadrantImage(100, 80));
    // The width argument counts once for both sides, the bevels once per side: 100 + 10 + 2 * (2 +
    // 3) = 120 and 80 + 6 + 2 * (2 + 3) = 96.
    imImage framed = picture.Frame(10, 6, 2, 3, 0, 255, 0, 255);
    EXPECT_EQ(framed.GetWidth(), 120);
    EXPECT_EQ(framed.GetHeight(), 96);
    imImage plain = picture.Frame(7, 7, 0, 0, 0, 0, 255, 255);
    ASSERT_EQ(plain.GetWidth(), 107);
    const wxImage image = plain.ConvertToImage();
    // An odd width of 7 puts 7 / 2 = 3 pixels at the left and top, so (2, 2) is the last frame
    // pixel on the diagonal and (3, 3) the first of the picture.
    EXPECT_TRUE(Near(PixelAt(image, 2, 2), kBlue, 0));
    EXPECT_TRUE(Near(PixelAt(image, 3, 3), kRed, 0));
    // The matte colour is left on the source frame at the library's full scale, just as Border
    // leaves its colour there.
    EXPECT_EQ(picture.GetImage()->matte_color.blue, MaxRGB);
}

TEST(ImageGeometry, FlattenSharesOneFrameAndMergesSeveral) {
    imImage one(QuadrantImage(8, 8));
    imImage same = one.Flatten();
    // Not unequal means that both objects hold the same frame: a single picture is shared, not
    // copied. Changes made directly to that frame show in both.
    EXPECT_FALSE(same != one);

    lvtest::ScopedTempDir dir;
    imtest::WriteOptions anim;
    anim.format = "GIF";
    anim.frames = 3;
    ASSERT_TRUE(imtest::WriteFixture(QuadrantImage(8, 8), dir.File("a.gif"), anim));
    imImage three(dir.File("a.gif"));
    ASSERT_EQ(three.GetFrameCount(), 3);
    imImage flat = three.Flatten();
    ASSERT_TRUE(flat.Ok());
    // With several frames the result is a new picture, and the source keeps its three.
    EXPECT_TRUE(flat != three);
    EXPECT_EQ(flat.GetFrameCount(), 1);
    EXPECT_EQ(three.GetFrameCount(), 3);
}

TEST(ImageProfile, StrippingProfilesReachesEverySharer) {
    imImage a(QuadrantImage(8, 8));
    const unsigned char bytes[] = "a profile that is only bytes";
    // The content need not be a valid IPTC record; the library stores the bytes as they are.
    // sizeof counts the closing zero of the string as well.
    ASSERT_TRUE(SetImageProfile(a.GetImage(), "IPTC", bytes, sizeof bytes));
    // The copy shares the frame and makes no second one, which is why the profile set through a is
    // visible here and its removal later reaches b.
    imImage b = a;
    size_t length = 0;
    ASSERT_NE(GetImageProfile(b.GetImage(), "IPTC", &length), nullptr);
    // The name "*" removes every profile, and a nonzero answer means success. The null image
    // answers 0 because it has no frame to work on.
    EXPECT_NE(a.Profile("*", nullptr, 0), 0u);
    EXPECT_EQ(GetImageProfile(b.GetImage(), "IPTC", &length), nullptr);
    EXPECT_EQ(imNullImage.Profile("*", nullptr, 0), 0u);
}

TEST(ImageLoadScaled, FitsTheBoxReadsOnePageAndRestoresThreads) {
    lvtest::ScopedTempDir dir;
    ASSERT_TRUE(imtest::WriteFixture(QuadrantImage(1000, 100), dir.File("wide.jpg"), {"JPEG"}));
    // LoadScaled may alter this limit while it reads. The limit belongs to the whole process, so a
    // value left changed would affect later operations.
    const magick_int64_t threads = GetMagickResourceLimit(ThreadsResource);
    imImage wide = imImage::LoadScaled(dir.File("wide.jpg"), wxSize(160, 160));
    ASSERT_TRUE(wide.Ok());
    EXPECT_EQ(wide.GetWidth(), 160);
    // The factor is min(160 / 1000, 160 / 100) = 0.16, so 1000 x 100 becomes 160 x 16.
    EXPECT_EQ(wide.GetHeight(), 16);
    EXPECT_EQ(GetMagickResourceLimit(ThreadsResource), threads);

    ASSERT_TRUE(imtest::WriteFixture(QuadrantImage(40, 30), dir.File("small.png"), {"PNG"}));
    // A picture smaller than the box is enlarged: min(80 / 40, 80 / 30) = 2 gives 80 x 60.
    imImage enlarged = imImage::LoadScaled(dir.File("small.png"), wxSize(80, 80));
    EXPECT_EQ(enlarged.GetWidth(), 80);
    EXPECT_EQ(enlarged.GetHeight(), 60);

    imtest::WriteOptions pages;
    pages.format = "TIFF";
    pages.frames = 3;
    ASSERT_TRUE(imtest::WriteFixture(QuadrantImage(40, 30), dir.File("pages.tif"), pages));
    imImage first = imImage::LoadScaled(dir.File("pages.tif"), wxSize(20, 20));
    // The file holds three pages, yet a single frame comes back; a caller that needs the others
    // must load the file in the ordinary way.
    EXPECT_EQ(first.GetFrameCount(), 1);
    EXPECT_TRUE(Near(PixelAt(first.ConvertToImage(), 2, 2), kRed, 8));

    imImage missing = imImage::LoadScaled(dir.File("missing.png"), wxSize(20, 20));
    EXPECT_FALSE(missing.Ok());
    // A missing file is reported through the returned image as a real error, not a warning, so
    // callers check the result.
    EXPECT_GE(missing.GetErrorSeverity(), ErrorException);
}
