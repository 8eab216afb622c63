// Tests of foundation/image.h: loading, pinging, saving, the error state,
// sharing, and conversion to wxImage/wxBitmap. Invariant numbers refer to the
// file comment of image.h.
#include "foundation/image.h"

#include "command_output.h"
#include "image_fixtures.h"
#include "test_env.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/utils.h>

#include <climits>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

using imtest::kQuadrants;
using imtest::Near;
using imtest::PixelAt;
using imtest::QuadrantImage;
using imtest::Rgb;
using imtest::WriteFixture;
using imtest::WriteOptions;

namespace {

// lstat looks at the name itself and does not follow a link, so a symbolic link whose target is
// gone still counts as existing.
bool Exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// The centre of each quadrant of a w x h picture, in kQuadrants order.
void ExpectQuadrants(const wxImage& image, int tolerance) {
    // Expects an image that converted successfully. For 40 x 30 the sample points are x = 10 or 30
    // and y = 7 or 22, in the order top left, top right, bottom left, bottom right. Points in the
    // middle of a quadrant stay clear of the edges, where JPEG blurs neighbouring colours
    // together. EXPECT rather than ASSERT lets one run report every wrong quadrant.
    const int w = image.GetWidth();
    const int h = image.GetHeight();
    const int xs[4] = {w / 4, 3 * w / 4, w / 4, 3 * w / 4};
    const int ys[4] = {h / 4, h / 4, 3 * h / 4, 3 * h / 4};
    for (int i = 0; i < 4; ++i) {
        const Rgb got = PixelAt(image, xs[i], ys[i]);
        EXPECT_TRUE(Near(got, kQuadrants[i], tolerance))
            << "quadrant " << i << ": " << got.red << "," << got.green << "," << got.blue;
    }
}

// An output stream that takes `capacity` bytes and then refuses every write.
class FullStream : public wxOutputStream {
public:
    explicit FullStream(size_t capacity) : m_capacity(capacity) {}

protected:
    size_t OnSysWrite(const void*, size_t size) override {
        // A write that does not fit is refused whole and not counted. With capacity 100, a write
        // of 60 passes; a following write of 50 would make 110, so it returns 0 and m_written
        // stays at 60.
        if (m_written + size > m_capacity) {
            m_lasterror = wxSTREAM_WRITE_ERROR;
            return 0;
        }
        m_written += size;
        return size;
    }

private:
    size_t m_capacity;
    size_t m_written = 0;
};

// An input stream that fails on its first read.
class BrokenStream : public wxInputStream {
protected:
    size_t OnSysRead(void*, size_t) override {
        // A read error, not end of file, is what tells this stream apart from one that is merely
        // empty.
        m_lasterror = wxSTREAM_READ_ERROR;
        return 0;
    }
};

}  // namespace

// ---------------------------------------------------------------------------
// Round trips

struct FormatCase {
    const char* name;
    // Used for writing the fixture. Its cmyk flag also makes the test skip the pixel comparisons.
    WriteOptions options;
    const char* extension;
    const char* magick;  // what the ping reports
    // The largest difference allowed per sample. Lossless formats use 0. The CMYK case also has 0,
    // but its pixels are not compared, so the value has no effect there.
    int tolerance;       // per sample, for lossy formats
};

class ImageFormatRoundTrip : public ::testing::TestWithParam<FormatCase> {};

// The first file comes from the fixture writer and the second from the object under test. Loading
// is thus checked against a file that SaveFile had no part in, before SaveFile's own output is
// loaded back.
TEST_P(ImageFormatRoundTrip, LibraryFileLoadsPingsAndSavesBack) {
    const FormatCase& c = GetParam();
    lvtest::ScopedTempDir dir;
    const std::string path = dir.File(std::string("in.") + c.extension);
    ASSERT_TRUE(WriteFixture(QuadrantImage(40, 30), path, c.options));

    // The pings are static and run before any object has loaded the file, so their answers cannot
    // come from an earlier load.
    EXPECT_EQ(imImage::GetImageSize(path), wxSize(40, 30));
    EXPECT_EQ(imImage::GetImageFormat(path), c.magick);

    imImage image;
    ASSERT_TRUE(image.LoadFile(path)) << image.GetErrorReason();
    EXPECT_EQ(image.GetWidth(), 40);
    EXPECT_EQ(image.GetHeight(), 30);
    EXPECT_EQ(image.GetFileName(), wxString(path));
    // A CMYK frame converts to an invalid wxImage, which has no pixels to sample.
    if (!c.options.cmyk) ExpectQuadrants(image.ConvertToImage(), c.tolerance);

    // Saved by the object under the same format, the pixels come back.
    const std::string out = dir.File(std::string("out.") + c.extension);
    // With an empty format name the extension chooses the encoder. For JPEG this is a second lossy
    // pass at quality 90, and the result must still lie within the same tolerance of the original
    // colours.
    ASSERT_TRUE(image.SaveFile(out, "", 90)) << image.GetErrorReason();
    imImage again(out);
    ASSERT_TRUE(again.Ok()) << again.GetErrorReason();
    EXPECT_EQ(imImage::GetImageFormat(out), c.magick);
    EXPECT_EQ(again.GetWidth(), 40);
    if (!c.options.cmyk) ExpectQuadrants(again.ConvertToImage(), c.tolerance);
}

// The lambda turns the case name into the last part of the test name. GoogleTest needs those names
// to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Formats, ImageFormatRoundTrip,
    ::testing::Values(FormatCase{"Jpeg", {"JPEG"}, "jpg", "JPEG", 24},
                      FormatCase{"Png", {"PNG"}, "png", "PNG", 0},
                      FormatCase{"Tiff", {"TIFF"}, "tif", "TIFF", 0},
                      FormatCase{"Gif", {"GIF"}, "gif", "GIF", 0},
                      FormatCase{"Bmp", {"BMP"}, "bmp", "BMP", 0},
                      FormatCase{"CmykJpeg", {"JPEG", true}, "jpg", "JPEG", 0}),
    [](const ::testing::TestParamInfo<FormatCase>& info) { return info.param.name; });

TEST(ImageConversion, CmykFrameConvertsToNothingUntilMadeTrueColour) {
    lvtest::ScopedTempDir dir;
    WriteOptions cmyk;
    cmyk.format = "JPEG";
    cmyk.cmyk = true;
    ASSERT_TRUE(WriteFixture(QuadrantImage(40, 30), dir.File("cmyk.jpg"), cmyk));
    imImage image(dir.File("cmyk.jpg"));
    ASSERT_TRUE(image.Ok());
    // Confirms that the fixture really is CMYK. Without this, the failed conversions below could
    // have some other cause.
    EXPECT_EQ(image.GetImage()->colorspace, CMYKColorspace);
    EXPECT_FALSE(image.ConvertToImage().IsOk());
    EXPECT_FALSE(image.ConvertToBitmap().IsOk());

    // Taken before the type changes, so the lines below can show that the change reaches only the
    // object it was called on.
    imImage shared = image;
    image.SetImageType(TrueColorType, 0);
    EXPECT_TRUE(image != shared) << "SetImageType unshares";
    EXPECT_EQ(shared.GetImage()->colorspace, CMYKColorspace);
    // The source was a JPEG, so the colours come back only approximately, within the tolerance of
    // 24 that the JPEG round trip also uses.
    ExpectQuadrants(image.ConvertToImage(), 24);
}

// The expected 16777216 is 2 to the power 24. Three 16-bit samples could make 2 to the power 48
// colours, which does not fit a 32-bit int, so deeper images report the 24-bit figure instead.
TEST(ImageColours, PaletteTrueColourAndDeepImagesCountWithoutOverflow) {
    lvtest::ScopedTempDir dir;
    ASSERT_TRUE(WriteFixture(QuadrantImage(40, 30), dir.File("p.gif"), {"GIF"}));
    imImage palette(dir.File("p.gif"));
    ASSERT_TRUE(palette.Ok());
    EXPECT_EQ(palette.GetImage()->storage_class, PseudoClass);
    // The quadrant picture has four colours, and a palette image counts its palette entries.
    EXPECT_EQ(palette.GetColourCount(), 4);

    // Samples that need all 8 bits, and all 16 bits.
    std::vector<unsigned char> eight(40 * 30 * 3);
    std::vector<unsigned short> sixteen(40 * 30 * 3);
    for (size_t i = 0; i < eight.size(); ++i) {
        // 37 is odd, so the products taken modulo 256 run through every byte value, and no smaller
        // depth could hold the samples.
        eight[i] = static_cast<unsigned char>(i * 37);
        // The samples wrap modulo 65536. The first is 1, which is not a multiple of 257 and so
        // cannot be an 8-bit value widened to 16 bits.
        sixteen[i] = static_cast<unsigned short>(i * 4099 + 1);
    }
    imImage photo;
    ASSERT_TRUE(photo.Create(40, 30, "RGB", CharPixel, eight.data()));
    EXPECT_EQ(photo.GetDepth(), 8);
    EXPECT_EQ(photo.GetColourCount(), 16777216);

    imImage deep;
    ASSERT_TRUE(deep.Create(40, 30, "RGB", ShortPixel, sixteen.data()));
    // The deep image goes through a PNG file so that depth and colour count are also checked on a
    // loaded image, not only on one built in memory.
    ASSERT_TRUE(deep.SaveFile(dir.File("deep.png")));
    imImage loaded(dir.File("deep.png"));
    ASSERT_TRUE(loaded.Ok());
    EXPECT_EQ(loaded.GetDepth(), 16);
    EXPECT_EQ(loaded.GetColourCount(), 16777216);
    // Pixel (1, 0) starts at sample 3, which is 3 * 4099 + 1 = 12298. Dividing by 257 maps 65535
    // to 255 and gives 47 here. Keeping just the high byte would give 48, so this sample tells the
    // two ways of scaling apart.
    EXPECT_EQ(PixelAt(loaded.ConvertToImage(), 1, 0).red, sixteen[3] / 257);
    // Memory is counted as the library's 8-byte pixels.
    EXPECT_EQ(loaded.GetMemorySize(), 40u * 30u * 8u);
}

// Files written by GraphicsMagick's own tool: a true-colour file counts the
// colours of its stored depth however few its pixels hold (the least depth
// that holds black and white is 1 bit), a palette file its palette.
TEST(ImageColours, TrueColourFilesCountTheirStoredDepthNotTheirPixels) {
    lvtest::ScopedTempDir dir;
    struct Case {
        const char* file;
        // Has to end with the format prefix, because the quoted path is appended straight after it
        // and the shell joins the two into one word.
        const char* written;  // the tool's options and format prefix
        int colours;
    };
    // Four of the pictures hold the same black and white pixels in different containers. The
    // true-colour ones expect 2 to the power 24 even at 16 bits per sample, the GIF its 2 palette
    // entries, and the 8-bit grey one 256 levels.
    const Case cases[] = {
        {"bw.png", "-type TrueColor PNG24:", 16777216},
        {"bw.tif", "-type TrueColor TIFF:", 16777216},
        {"bw16.png", "-type TrueColor -depth 16 PNG:", 16777216},
        {"bw.gif", "GIF:", 2},
        {"grey.png", "-type Grayscale -depth 8 PNG:", 256},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = dir.File(c.file);
        // Draws a black 20 x 10 picture with its left half white. The redirection at the end sends
        // the tool's error text into made.output, so a failed assertion shows why the command
        // failed.
        const lvtest::CommandResult made = lvtest::RunCommand(
            "gm convert -size 20x10 xc:black -fill white -draw 'rectangle 0,0 9,9' " +
            std::string(c.written) + lvtest::ShellQuoted(path) + " 2>&1");
        ASSERT_EQ(made.status, 0) << made.output;
        imImage image(wxString::FromUTF8(path));
        ASSERT_TRUE(image.Ok());
        EXPECT_EQ(image.GetColourCount(), c.colours);
    }
}

TEST(ImageConversion, TransparencySurvivesBothDirections) {
    wxImage source = QuadrantImage(8, 8);
    // InitAlpha starts with every pixel opaque. Only the pixels set below differ from 255.
    source.InitAlpha();
    for (int x = 0; x < 8; ++x) source.SetAlpha(x, 0, 0);  // top row clear
    source.SetAlpha(3, 3, 128);                            // one half-clear pixel

    imImage image(source);
    ASSERT_TRUE(image.Ok());
    // matte is the library's flag that the opacity samples count. Without it they would be
    // ignored.
    EXPECT_TRUE(image.GetImage()->matte);
    wxImage back = image.ConvertToImage();
    ASSERT_TRUE(back.HasAlpha());
    EXPECT_EQ(back.GetAlpha(0, 0), 0);
    // GraphicsMagick stores opacity, where 0 is opaque, while wxImage stores alpha, where 255 is
    // opaque. A half-clear value and the two ends together show that the scale is turned round in
    // both directions.
    EXPECT_EQ(back.GetAlpha(3, 3), 128);
    EXPECT_EQ(back.GetAlpha(6, 6), 255);
    // Pixel (6, 6) lies in the bottom right quadrant, which is entry 3. Adding alpha must not
    // disturb its colour.
    EXPECT_TRUE(Near(PixelAt(back, 6, 6), kQuadrants[3], 0));

    // Through a PNG file and the bitmap too.
    lvtest::ScopedTempDir dir;
    ASSERT_TRUE(image.SaveFile(dir.File("a.png")));
    imImage loaded(dir.File("a.png"));
    EXPECT_EQ(loaded.ConvertToImage().GetAlpha(3, 3), 128);
    wxBitmap bitmap = loaded.ConvertToBitmap();
    ASSERT_TRUE(bitmap.IsOk());
    EXPECT_TRUE(bitmap.ConvertToImage().HasAlpha());

    // A mask becomes transparency as well.
    wxImage masked = QuadrantImage(8, 8);
    // The mask colour is that of the top left quadrant, so (0, 0) turns clear while (7, 7), in the
    // opposite corner, stays opaque.
    masked.SetMaskColour(255, 0, 0);
    wxImage unmasked = imImage(masked).ConvertToImage();
    ASSERT_TRUE(unmasked.HasAlpha());
    EXPECT_EQ(unmasked.GetAlpha(0, 0), 0);
    EXPECT_EQ(unmasked.GetAlpha(7, 7), 255);

    // An opaque picture gets no alpha channel.
    EXPECT_FALSE(imImage(QuadrantImage(8, 8)).ConvertToImage().HasAlpha());
}

TEST(ImageConversion, ZoomSamplesAndTooSmallZoomGivesNothing) {
    imImage three(QuadrantImage(3, 3));
    // 3 * 0.5 = 1.5 is cut down to 1, not rounded up to 2.
    EXPECT_EQ(three.ConvertToImage(0.5).GetSize(), wxSize(1, 1));
    // 5 * 0.1 = 0.5 is cut down to 0. A picture without a side cannot exist, so the result is an
    // invalid image rather than one forced up to a single pixel.
    EXPECT_FALSE(imImage(QuadrantImage(5, 5)).ConvertToImage(0.1).IsOk());
    EXPECT_EQ(imImage(QuadrantImage(40, 30)).ConvertToImage(2.0).GetSize(), wxSize(80, 60));
    EXPECT_EQ(imImage(QuadrantImage(40, 30)).ConvertToBitmap(0.5).GetSize(), wxSize(20, 15));
    // The null image must be convertible without a check by the caller. It gives an invalid
    // result, as an image that failed to load does.
    EXPECT_FALSE(imNullImage.ConvertToImage().IsOk());
    EXPECT_FALSE(imNullImage.ConvertToBitmap().IsOk());
}

TEST(ImageFrames, SubimageAndSubrangePickFrames) {
    lvtest::ScopedTempDir dir;
    WriteOptions anim;
    anim.format = "GIF";
    anim.frames = 3;
    ASSERT_TRUE(WriteFixture(QuadrantImage(16, 16), dir.File("anim.gif"), anim));
    EXPECT_EQ(imImage(dir.File("anim.gif")).GetFrameCount(), 3);
    // The last two arguments are the first frame to take, counted from 0, and how many to take.
    EXPECT_EQ(imImage(dir.File("anim.gif"), "", 0, 1).GetFrameCount(), 1);

    WriteOptions pages;
    pages.format = "TIFF";
    pages.frames = 3;
    ASSERT_TRUE(WriteFixture(QuadrantImage(16, 16), dir.File("pages.tif"), pages));
    imImage second(dir.File("pages.tif"), "", 1, 1);
    ASSERT_TRUE(second.Ok());
    EXPECT_EQ(second.GetFrameCount(), 1);
    // Page 1 has its channels rotated once: its red quadrant is blue.
    EXPECT_TRUE(Near(PixelAt(second.ConvertToImage(), 2, 2), {0, 0, 255}, 0));
}

// ---------------------------------------------------------------------------
// Size hint

struct HintCase {
    int width, height;  // hint
    // True only if both sides of the hint can be met by a smaller decode. 1000 x 10 and 10 x 1000
    // each ask for more than the picture has on one side, so it stays at 400 x 300.
    bool reduces;       // the 400 x 300 JPEG decodes smaller (else at its own size)
};

class ImageSizeHint : public ::testing::TestWithParam<HintCase> {};

// The hint is a lower bound and not a target size. For 120 x 80 a quarter-size decode of 100 x 75
// would be too small, so a larger step is needed. The test checks only that the result covers the
// hint and is narrower than 400, which leaves the exact step to the JPEG library.
TEST_P(ImageSizeHint, JpegDecodesSmallerButNeverLarger) {
    lvtest::ScopedTempDir dir;
    const std::string path = dir.File("hint.jpg");
    ASSERT_TRUE(WriteFixture(QuadrantImage(400, 300), path, {"JPEG"}));
    const std::string bytes = lvtest::ReadFile(path);
    const HintCase& c = GetParam();

    // A hint of 0 x 0, the first case, asks for no reduction.
    imImage fromFile(path, "", 0, 0, c.width, c.height);
    imImage fromBlob;
    // No mem.jpg is written by this test, so the pixels have to come from the bytes passed in. The
    // same hint must work for them as for a file.
    fromBlob.LoadFile("mem.jpg", "", 0, 0, c.width, c.height, bytes.data(), bytes.size());
    for (const imImage* image : {&fromFile, &fromBlob}) {
        ASSERT_TRUE(image->Ok());
        if (c.reduces) {
            EXPECT_GE(image->GetWidth(), c.width);
            EXPECT_GE(image->GetHeight(), c.height);
            EXPECT_LT(image->GetWidth(), 400);
        } else {
            EXPECT_EQ(image->GetWidth(), 400);
            EXPECT_EQ(image->GetHeight(), 300);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Hints, ImageSizeHint,
                         ::testing::Values(HintCase{0, 0, false}, HintCase{100, 75, true},
                                           HintCase{120, 80, true}, HintCase{400, 300, false},
                                           HintCase{800, 600, false}, HintCase{1000, 10, false},
                                           HintCase{10, 1000, false}));

// ---------------------------------------------------------------------------
// Errors

std::string Png() {
    // Built anew on each call. Encoding the same picture with the same options lets the callers
    // below cut and join pieces of separate calls.
    return imtest::FixtureBytes(QuadrantImage(40, 30), {"PNG"});
}
std::string Jpeg() {
    return imtest::FixtureBytes(QuadrantImage(40, 30), {"JPEG"});
}

struct BadFileCase {
    const char* name;
    // A function pointer, so the fixtures are encoded when a test runs and not while the program's
    // static tables are set up. The lambdas in the table convert to it because they capture
    // nothing.
    std::string (*bytes)();  // null: the file does not exist
};

// The file is called bad.png whatever bytes it gets. CorruptPngHeader keeps the 8-byte signature
// and the length and type of the first chunk, then overwrites bytes 16 to 79, so the data is
// recognised as PNG and fails later. Its substr(80) needs the intact PNG to be at least 80 bytes
// long, as std::string throws for a start beyond the end.
const BadFileCase kBadFiles[] = {
    {"Missing", nullptr},
    {"Empty", [] { return std::string(); }},
    {"TruncatedPng", [] { return Png().substr(0, Png().size() / 2); }},
    {"PngSignatureOnly", [] { return Png().substr(0, 8); }},
    {"CorruptPngHeader",
     [] { return Png().substr(0, 16) + std::string(64, '\x7f') + Png().substr(80); }},
    {"JpegMarkersOnly", [] { return Jpeg().substr(0, 4); }},
    {"Text", [] { return std::string("just some text, not a picture\n"); }},
};

class ImageBadFile : public ::testing::TestWithParam<BadFileCase> {};

TEST_P(ImageBadFile, GivesTheLibraryReasonAndNoImage) {
    const BadFileCase& c = GetParam();
    lvtest::ScopedTempDir dir;
    const std::string path = dir.File("bad.png");
    const std::string bytes = c.bytes != nullptr ? c.bytes() : std::string();
    // A null function and one that returns an empty string are different cases. The first leaves
    // no file at all, the second creates a file of zero bytes.
    if (c.bytes != nullptr) {
        ASSERT_TRUE(lvtest::WriteFile(path, bytes));
    }

    imImage image;
    EXPECT_FALSE(image.LoadFile(path));
    EXPECT_FALSE(image.Ok());
    // Severities are ordered, so this accepts errors and fatal errors but not a mere warning.
    EXPECT_GE(image.GetErrorSeverity(), ErrorException);
    EXPECT_FALSE(image.GetErrorReason().empty());
    // The name is recorded even though the load failed, so a caller can still say which file was
    // bad.
    EXPECT_EQ(image.GetFileName(), wxString(path));
    EXPECT_EQ(imImage::GetImageSize(path), wxDefaultSize);
    EXPECT_EQ(imImage::GetImageFormat(path), "");
    // Saving has to be refused before the output file is created, which the next line checks.
    EXPECT_FALSE(image.SaveFile(dir.File("never.png")));
    EXPECT_FALSE(Exists(dir.File("never.png")));
    EXPECT_EQ(image.GetWidth(), 0);
    EXPECT_EQ(image.GetMemorySize(), 0u);
    EXPECT_EQ(image.GetImage(), nullptr);

    // The same bytes from a stream: the copy works, the decode does not.
    if (c.bytes != nullptr) {
        // The stream reads straight from this buffer without copying it, so bytes must stay alive
        // and unchanged as long as the stream is used.
        wxMemoryInputStream in(bytes.data(), bytes.size());
        imImage streamed;
        // The return value covers only the reading of the stream. A caller has to ask Ok() as well
        // to learn whether there is a picture, unlike with the file version above, which returns
        // false here.
        EXPECT_TRUE(streamed.LoadFile(in));
        EXPECT_FALSE(streamed.Ok());
        EXPECT_GE(streamed.GetErrorSeverity(), ErrorException);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, ImageBadFile, ::testing::ValuesIn(kBadFiles),
                         [](const ::testing::TestParamInfo<BadFileCase>& info) {
                             return info.param.name;
                         });

TEST(ImageErrors, WarningIsKeptWithAGoodImageAndConversionResetsOnlyItsSeverity) {
    // A truncated JPEG decodes with a warning.
    wxImage noisy(256, 256, false);
    // The loop sets every sample, which is why the constructor may skip clearing them. The largest
    // product, 196607 * 7919 = 1556930833, still fits a 32-bit int. Such uneven data compresses
    // badly, giving a file long enough for the cut below.
    for (int i = 0; i < 256 * 256 * 3; ++i)
        noisy.GetData()[i] = static_cast<unsigned char>(i * 7919 >> 3);
    WriteOptions jpeg;
    jpeg.format = "JPEG";
    jpeg.quality = 95;
    const std::string bytes = imtest::FixtureBytes(noisy, jpeg);
    ASSERT_GT(bytes.size(), 8000u);
    lvtest::ScopedTempDir dir;
    // A third of the file keeps the header and the first part of the pixel data, enough for the
    // decoder to give a picture and complain about the rest.
    ASSERT_TRUE(lvtest::WriteFile(dir.File("cut.jpg"), bytes.substr(0, bytes.size() / 3)));

    imImage image(dir.File("cut.jpg"));
    ASSERT_TRUE(image.Ok());
    // The two bounds together pin down a warning: something was reported, yet it was below an
    // error.
    EXPECT_GT(image.GetErrorSeverity(), UndefinedException);
    EXPECT_LT(image.GetErrorSeverity(), ErrorException);
    // Kept before the conversion, which clears the severity, so that the text can be compared
    // afterwards.
    const wxString reason = image.GetErrorReason();
    EXPECT_FALSE(reason.empty());

    EXPECT_TRUE(image.ConvertToImage().IsOk());
    EXPECT_EQ(image.GetErrorSeverity(), UndefinedException);
    EXPECT_EQ(image.GetErrorReason(), reason);

    // Conversion of an image that is not Ok leaves the error state alone.
    imImage missing(dir.File("nothing.png"));
    const ExceptionType severity = missing.GetErrorSeverity();
    missing.ConvertToImage();
    EXPECT_EQ(missing.GetErrorSeverity(), severity);
}

TEST(ImageNames, NamesAreTakenAsPlainPathsAndOverlongOnesAreRefused) {
    // Relative names that the library would read as a format prefix, a frame
    // range or a pipe load, ping and save as the files they name.
    lvtest::ScopedTempDir dir;
    // Read as library syntax these would mean x.png decoded as GIF, frame 1 of x.png, and the
    // output of a command.
    const char* names[] = {"gif:x.png", "x.png[1]", "|x.png"};
    const wxString cwd = wxGetCwd();
    // The names must be relative to look like library syntax from their first character. The
    // working directory belongs to the whole process, so it is put back further down, once the
    // relative names are done with.
    ASSERT_TRUE(wxSetWorkingDirectory(dir.Path()));
    for (const char* name : names) {
        // The fixture is written through its full path, so only the calls under test see the bare
        // name.
        ASSERT_TRUE(WriteFixture(QuadrantImage(20, 10), dir.File(name), {"PNG"}));
        EXPECT_TRUE(imImage(wxString(name)).Ok()) << name;
        EXPECT_EQ(imImage::GetImageSize(name), wxSize(20, 10)) << name;
        EXPECT_EQ(imImage::GetImageFormat(name), "PNG") << name;
    }
    // A missing "gif:y.png" is missing, not the file "y.png" read as GIF.
    ASSERT_TRUE(WriteFixture(QuadrantImage(20, 10), dir.File("y.png"), {"GIF"}));
    EXPECT_FALSE(imImage(wxString("gif:y.png")).Ok());
    EXPECT_EQ(imImage::GetImageSize("gif:y.png"), wxDefaultSize);
    // The extension picks the encoder, not a prefix-like start of the name.
    EXPECT_TRUE(imImage(QuadrantImage(4, 4)).SaveFile("png:z.gif"));
    EXPECT_EQ(imImage::GetImageFormat("png:z.gif"), "GIF");
    wxSetWorkingDirectory(cwd);

    // Silences wxWidgets log output until the end of the test, since the failures below are
    // expected.
    wxLogNull quiet;
    const std::string longName = dir.Path() + "/" + std::string(2100, 'n') + ".png";
    imImage overlong(longName);
    EXPECT_FALSE(overlong.Ok());
    // An option error, not a file error, shows that the name was turned down for what it is and
    // not because no such file could be opened.
    EXPECT_EQ(overlong.GetErrorSeverity(), OptionError);
    EXPECT_FALSE(imImage(QuadrantImage(4, 4)).SaveFile(longName));
    // A format name is a name, never a path of its own.
    imImage image(QuadrantImage(4, 4));
    EXPECT_FALSE(image.SaveFile(dir.File("x.png"), "PNG:evil"));
    EXPECT_EQ(image.GetErrorSeverity(), OptionError);
}

TEST(ImagePing, SizesComeFromTheHeaderAndRawPixelsHaveNone) {
    lvtest::ScopedTempDir dir;
    ASSERT_TRUE(WriteFixture(QuadrantImage(640, 480), dir.File("vga.jpg"), {"JPEG"}));
    EXPECT_EQ(imImage::GetImageSize(dir.File("vga.jpg")), wxSize(640, 480));
    // Raw grey samples take their size from a hint; a ping has none to give.
    ASSERT_TRUE(lvtest::WriteFile(dir.File("raw.gray"), std::string(1000, '\x40')));
    EXPECT_EQ(imImage::GetImageSize(dir.File("raw.gray")), wxDefaultSize);
    EXPECT_EQ(imImage::GetImageSize(dir.File("none.png")), wxDefaultSize);
}

// ---------------------------------------------------------------------------
// Saving

TEST(ImageSave, FailedWritesAreReportedAndLeaveNothingOrTheOldFile) {
    wxLogNull quiet;
    lvtest::ScopedTempDir dir;
    imImage image(QuadrantImage(40, 30));

    // A device that takes no bytes.
    struct stat st;
    // /dev/full is a Linux device on which every write fails for lack of space. Where it does not
    // exist this part is skipped.
    if (::stat("/dev/full", &st) == 0 && S_ISCHR(st.st_mode)) {
        EXPECT_FALSE(image.SaveFile("/dev/full", "BMP"));
        EXPECT_GE(image.GetErrorSeverity(), ErrorException);
        // Asked again after the save, because a save that puts a finished file in place of the old
        // name would have turned the device into an ordinary file.
        ASSERT_EQ(::stat("/dev/full", &st), 0);
        EXPECT_TRUE(S_ISCHR(st.st_mode)) << "the device is written to, not replaced";
    }
    // A folder that does not exist.
    EXPECT_FALSE(image.SaveFile(dir.File("no/such/folder/a.png")));
    // A format the library does not have: the old file stays as it was.
    const std::string old = dir.File("old.png");
    ASSERT_TRUE(lvtest::WriteFile(old, "previous contents"));
    // The extension is a valid one, but the named format takes precedence over it and so the save
    // fails.
    EXPECT_FALSE(image.SaveFile(old, "NOSUCHFORMAT"));
    EXPECT_FALSE(image.GetErrorReason().empty());
    EXPECT_EQ(lvtest::ReadFile(old), "previous contents");
    // Nothing but the old file is in the folder: no leftover partial files.
    wxArrayString files;
    // Hidden files are included because a temporary file may well have a name starting with a dot.
    // The one file expected is old.png.
    wxDir::GetAllFiles(dir.Path(), &files, "", wxDIR_FILES | wxDIR_HIDDEN);
    EXPECT_EQ(files.size(), 1u);

    // A stream that fills up.
    FullStream full(100);
    EXPECT_FALSE(image.SaveFile(full, "BMP"));
    FullStream roomy(1 << 20);
    EXPECT_TRUE(image.SaveFile(roomy, "BMP"));

    // An image that is not Ok is refused without a trace.
    imImage none;
    EXPECT_FALSE(none.SaveFile(dir.File("none.png")));
    // Refusing an empty image is not recorded as an error, so the severity stays at its initial
    // value.
    EXPECT_EQ(none.GetErrorSeverity(), UndefinedException);
    EXPECT_FALSE(none.SaveFile(roomy, "PNG"));
}

TEST(ImageSave, ExistingFileIsReplacedKeepingItsModeAndLinks) {
    lvtest::ScopedTempDir dir;
    const std::string target = dir.File("t.png");
    ASSERT_TRUE(lvtest::WriteFile(target, "old"));
    // 0640 is set explicitly because a newly created file would usually get other permissions,
    // such as 0644. chmod is not affected by the umask.
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    ASSERT_EQ(::symlink(target.c_str(), dir.File("link.png").c_str()), 0);

    imImage image(QuadrantImage(12, 10));
    ASSERT_TRUE(image.SaveFile(dir.File("link.png")));
    struct stat st;
    // lstat reports on the link itself, whereas the stat below follows it to the target. Both are
    // needed: the link must still be a link, and the file behind it must be the one that changed.
    ASSERT_EQ(::lstat(dir.File("link.png").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    // The mask drops the file type bits and leaves the permissions.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(imImage::GetImageSize(target), wxSize(12, 10));
}

TEST(ImageSave, FormatNameWinsOverExtensionAndStaysInSharedData) {
    lvtest::ScopedTempDir dir;
    imImage a(QuadrantImage(10, 10));
    imImage b = a;
    ASSERT_TRUE(b.SaveFile(dir.File("a.jpg"), "PNG", 0));
    EXPECT_EQ(imImage::GetImageFormat(dir.File("a.jpg")), "PNG");
    // The save went through b, yet a reports the new name: SaveFile records it in the shared data
    // and does not unshare, unlike the setters.
    EXPECT_EQ(a.GetFileName(), wxString(dir.File("a.jpg")));

    // Quality stays in the options: a later save with quality 0 uses it.
    ASSERT_TRUE(a.SaveFile(dir.File("q10.jpg"), "JPEG", 10));
    ASSERT_TRUE(a.SaveFile(dir.File("q10again.jpg"), "JPEG", 0));
    // A fresh image, so the stored quality of 10 plays no part in the file it is compared with.
    ASSERT_TRUE(imImage(QuadrantImage(10, 10)).SaveFile(dir.File("q95.jpg"), "JPEG", 95));
    EXPECT_EQ(lvtest::ReadFile(dir.File("q10.jpg")).size(),
              lvtest::ReadFile(dir.File("q10again.jpg")).size());
    EXPECT_LT(lvtest::ReadFile(dir.File("q10.jpg")).size(),
              lvtest::ReadFile(dir.File("q95.jpg")).size());
}

// The encoders that reduce a picture (GIF to a palette, XBM to two colours)
// get a copy: after a save to a file or a stream the picture, and every
// sharer of it, holds the pixels it held before.
TEST(ImageSave, ReducingEncodersLeaveThePictureInMemoryAsItWas) {
    lvtest::ScopedTempDir dir;
    wxImage colours(40, 30);  // 1200 colours, more than a palette holds
    // x * 6 reaches 234, y * 8 reaches 232 and x + y reaches 68, so nothing wraps in a byte. Red
    // gives the column and green the row, which makes all 1200 colours different.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            colours.SetRGB(x, y, static_cast<unsigned char>(x * 6),
                           static_cast<unsigned char>(y * 8), static_cast<unsigned char>(x + y));
    imImage image(colours);
    // Shares the same data, so an encoder working on the original pixels would damage this object
    // as well.
    imImage sharer = image;
    for (const char* format : {"GIF", "XBM"}) {
        SCOPED_TRACE(format);
        ASSERT_TRUE(image.SaveFile(dir.File(std::string("saved.") + format), format));
        wxMemoryOutputStream out;
        ASSERT_TRUE(image.SaveFile(out, format));
        // Both are compared with the wxImage they were made from and not with an earlier
        // conversion, so damage done in the first round would not become the new reference.
        for (imImage* holder : {&image, &sharer}) {
            const wxImage now = holder->ConvertToImage();
            ASSERT_TRUE(now.IsOk());
            EXPECT_EQ(std::memcmp(now.GetData(), colours.GetData(), 40 * 30 * 3), 0);
        }
    }
}

// A picture of several frames (a GIF of three, a TIFF of two pages, each
// frame its own colours) saved to a file and to a stream: a type that holds
// several frames gets every one, each with the pixels of its source frame,
// in the type named; a type that holds one gets the first. The picture keeps
// its frames.
TEST(ImageSave, EveryFrameGoesToATypeThatHoldsSeveralAndTheFirstToOneThatHoldsOne) {
    lvtest::ScopedTempDir dir;
    // frames is the number written to the fixture and also the number expected after loading.
    const struct {
        const char* name;
        const char* format;
        int frames;
    } sources[] = {{"anim.gif", "GIF", 3}, {"pages.tif", "TIFF", 2}};
    const struct {
        const char* format;
        const char* extension;
        // Decides how many frames the saved file must contain: the source's full number, or 1.
        bool holdsSeveral;
    } types[] = {
        {"GIF", "gif", true},  {"TIFF", "tif", true}, {"MIFF", "miff", true},
        {"PNG", "png", false}, {"PCX", "pcx", false}, {"SGI", "sgi", false},
    };
    for (const auto& source : sources) {
        WriteOptions options;
        options.format = source.format;
        options.frames = source.frames;
        const std::string from = dir.File(source.name);
        ASSERT_TRUE(WriteFixture(QuadrantImage(16, 12), from, options));
        imImage picture(from);
        // Has to hold before any saving starts, otherwise the frame counts below would be measured
        // against the wrong number.
        ASSERT_EQ(picture.GetFrameCount(), source.frames);
        for (const auto& type : types) {
            for (const bool toStream : {false, true}) {
                const std::string saved =
                    dir.File(std::string(source.name) + (toStream ? "-s." : ".") + type.extension);
                SCOPED_TRACE(saved);
                if (toStream) {
                    wxMemoryOutputStream out;
                    ASSERT_TRUE(picture.SaveFile(out, type.format));
                    std::string bytes(out.GetSize(), '\0');
                    out.CopyTo(&bytes[0], bytes.size());
                    // The stream's bytes are put into a file because the checks below work on file
                    // names.
                    ASSERT_TRUE(lvtest::WriteFile(saved, bytes));
                } else {
                    ASSERT_TRUE(picture.SaveFile(saved, type.format));
                }
                const int frames = type.holdsSeveral ? source.frames : 1;
                // One format name and a space per frame: the three-frame GIF saved as TIFF gives
                // "TIFF TIFF TIFF ", and saved as PNG just "PNG ". Comparing the whole string
                // checks the number of frames and their type at once.
                std::string formats;
                for (int n = 0; n < frames; ++n) formats += std::string(type.format) + " ";
                EXPECT_EQ(lvtest::GmFrameFormats(saved), formats);
                for (int n = 0; n < frames; ++n) {
                    const std::string frame = "[" + std::to_string(n) + "]";
                    // "[n]" selects one frame of a file. A difference of exactly 0 can be asked
                    // for because the types listed store these few colours without loss.
                    EXPECT_EQ(lvtest::GmRmse(saved + frame, from + frame), 0.0) << "frame " << n;
                }
            }
        }
        // Checked after the one-frame types too, whose saves must not cut the picture in memory
        // down to its first frame.
        EXPECT_EQ(picture.GetFrameCount(), source.frames) << "the picture lost frames";
    }
}

TEST(ImageStream, SaveAndLoadThroughStreams) {
    imImage image(QuadrantImage(40, 30));
    wxMemoryOutputStream out;
    ASSERT_TRUE(image.SaveFile(out, "PNG"));
    const wxString name = image.GetFileName();

    std::vector<char> bytes(out.GetSize());
    out.CopyTo(bytes.data(), bytes.size());
    ASSERT_GT(bytes.size(), 8u);
    // The first four bytes of the PNG signature. The escape \x89 ends before the P, which is not a
    // hexadecimal digit.
    EXPECT_EQ(std::memcmp(bytes.data(), "\x89PNG", 4), 0);

    wxMemoryInputStream in(bytes.data(), bytes.size());
    imImage loaded;
    ASSERT_TRUE(loaded.LoadFile(in));
    ASSERT_TRUE(loaded.Ok());
    ExpectQuadrants(loaded.ConvertToImage(), 0);
    // The temporary copy is gone.
    EXPECT_FALSE(wxFileExists(loaded.GetFileName()));

    // A stream that cannot be read leaves the object as it was.
    wxLogNull quiet;
    BrokenStream broken;
    // Here the copying itself fails, so LoadFile returns false and the picture loaded before is
    // kept. Bytes that arrive but cannot be decoded return true and leave the object not Ok.
    EXPECT_FALSE(loaded.LoadFile(broken));
    EXPECT_TRUE(loaded.Ok());

    // FileToStream copies a file whole.
    lvtest::ScopedTempDir dir;
    const std::string big(40000, 'z');
    ASSERT_TRUE(lvtest::WriteFile(dir.File("f"), big));
    wxMemoryOutputStream copy;
    ASSERT_TRUE(imImage::FileToStream(dir.File("f"), copy));
    EXPECT_EQ(copy.GetSize(), big.size());
    EXPECT_FALSE(imImage::FileToStream(dir.File("missing"), copy));
    // Room for half of the 40000 bytes, so the copy must fail on the writing side although the
    // source can be read.
    FullStream full(20000);
    EXPECT_FALSE(imImage::FileToStream(dir.File("f"), full));
}

// ---------------------------------------------------------------------------
// Sharing and creation

TEST(ImageSharing, CopiesShareUntilASetterUnshares) {
    imImage a(QuadrantImage(10, 10));
    // Gives both objects a known resolution before they share, so the value left in a can be
    // checked after b changes.
    a.SetResolution(72, 72);
    imImage b;
    b = a;
    // != tells whether two objects hold different data blocks, which is why it is false for
    // sharers and true as soon as one of them unshares.
    EXPECT_FALSE(a != b);
    EXPECT_EQ(b.GetImage(), a.GetImage());

    // b gets its own copy before the value is written, so a keeps its 72.
    b.SetResolution(300, 300);
    EXPECT_TRUE(a != b);
    EXPECT_EQ(a.GetXResolution(), 72.0);
    EXPECT_EQ(b.GetXResolution(), 300.0);
    b.SetResolutionUnits(PixelsPerInchResolution);
    EXPECT_EQ(b.GetResolutionUnits(), PixelsPerInchResolution);
    EXPECT_NE(a.GetResolutionUnits(), PixelsPerInchResolution);

    // Construction from a pointer shares the data in the same way as copying does.
    imImage fromPointer(&a);
    EXPECT_FALSE(fromPointer != a);
    // The cast chooses this constructor. A bare nullptr would fit the one that takes a library
    // image equally well.
    imImage fromNull(static_cast<const imImage*>(nullptr));
    EXPECT_FALSE(fromNull.Ok());

    // A wrapped library image is not owned.
    Image* raw = imtest::ToLibrary(QuadrantImage(3, 2));
    {
        imImage wrapped(raw);
        EXPECT_TRUE(wrapped.Ok());
        EXPECT_EQ(wrapped.GetWidth(), 3);
        // A wrapped image answers questions about its size but reports no frames, since the count
        // belongs to loaded pictures.
        EXPECT_EQ(wrapped.GetFrameCount(), 0);
    }
    // Read after wrapped has been destroyed. The pixels still belong to the caller, who must free
    // them with DestroyImage, as the next line does.
    EXPECT_EQ(raw->columns, 3u);
    DestroyImage(raw);

    EXPECT_FALSE(imNullImage.Ok());
    EXPECT_EQ(imNullImage.GetWidth(), 0);
}

TEST(ImageCreate, StorageTypesAndImpossibleSizes) {
    // The highest and lowest possible samples must become 255 and 0, whatever the width of the
    // storage type.
    const unsigned long longs[3] = {~0UL, 0UL, ~0UL};  // 64-bit samples here
    imImage fromLongs(1, 1, "RGB", LongPixel);
    ASSERT_TRUE(fromLongs.Create(1, 1, "RGB", LongPixel, longs));
    EXPECT_TRUE(Near(PixelAt(fromLongs.ConvertToImage(), 0, 0), {255, 0, 255}, 0));

    const unsigned short shorts[3] = {0, 65535, 0};
    imImage fromShorts;
    ASSERT_TRUE(fromShorts.Create(1, 1, "RGB", ShortPixel, shorts));
    EXPECT_TRUE(Near(PixelAt(fromShorts.ConvertToImage(), 0, 0), {0, 255, 0}, 0));

    // Without pixel data the new image is black, also in its last corner.
    imImage black(3, 2);
    ASSERT_TRUE(black.Ok());
    EXPECT_TRUE(Near(PixelAt(black.ConvertToImage(), 2, 1), {0, 0, 0}, 0));

    // Zero and negative sides are refused, and so is a size whose memory cannot be counted:
    // INT_MAX squared is about 2 to the power 62, and 8 bytes for each pixel would need 2 to the
    // power 65, more than 64 bits hold.
    for (const wxSize& size : {wxSize(0, 5), wxSize(-1, 5), wxSize(INT_MAX, INT_MAX)}) {
        imImage bad;
        EXPECT_FALSE(bad.Create(size.x, size.y, "RGB", CharPixel));
        EXPECT_FALSE(bad.Ok());
    }
    EXPECT_FALSE(imImage(wxImage()).Ok());
}

TEST(ImageReduce, QuantizeAndDitherMakeNewImages) {
    imImage source(QuadrantImage(20, 20));
    imImage two = source.Quantize(2, false);
    ASSERT_TRUE(two.Ok());
    EXPECT_TRUE(two != source);
    // The number passed to Quantize is an upper limit, so fewer colours are also correct.
    EXPECT_LE(two.GetColourCount(), 2);
    // The four quadrant colours cannot all survive a reduction to two. The source is sampled
    // afterwards to show that the work was done on a copy.
    EXPECT_TRUE(Near(PixelAt(source.ConvertToImage(), 5, 5), kQuadrants[0], 0));
    EXPECT_TRUE(source.OrderedDither().Ok());
    EXPECT_FALSE(imNullImage.Quantize(2, false).Ok());
    EXPECT_FALSE(imNullImage.OrderedDither().Ok());
}

struct FitCase {
    int imageW, imageH, boxW, boxH, expectW, expectH;
};

TEST(ImageFit, FitSizeKeepsProportionsInsideTheBox) {
    // The side that reaches the box first sets the scale. 1000 x 750 in 160 x 160 is scaled by
    // 0.16 to 160 x 120, and 100 x 50 grows to 400 x 200. 1000 x 10 in 50 x 50 would get a height
    // of 0.5, which is raised to 1 so that no side disappears.
    const FitCase cases[] = {
        {1000, 750, 160, 160, 160, 120}, {750, 1000, 160, 160, 120, 160},
        {100, 50, 400, 400, 400, 200},   {1000, 10, 50, 50, 50, 1},
        {10, 1000, 50, 50, 1, 50},       {300, 300, 100, 50, 50, 50},
    };
    for (const FitCase& c : cases) {
        imImage image(c.imageW, c.imageH);
        // The box goes in through these two variables and the fitted size comes back in them, so
        // they are set afresh for every case.
        int w = c.boxW, h = c.boxH;
        image.FitSize(w, h);
        EXPECT_EQ(w, c.expectW) << c.imageW << "x" << c.imageH;
        EXPECT_EQ(h, c.expectH) << c.imageW << "x" << c.imageH;
    }
}
