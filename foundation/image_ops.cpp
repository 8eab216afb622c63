// imImage operations: each makes a new image out of the current frame
// (image.h). Two shapes:
//  - Wrap: the library function returns a new image, which the result
//    adopts together with the frame's exception record.
//  - CopyAndChange: an orphan copy of the frame is changed in place and
//    adopted with its own record; a failure still gives the Ok copy.
// Colours, thresholds and levels arrive as 0-255 and are scaled here, and
// only here, to the library's quantum (image_internal.h).
#include "foundation/image.h"
#include "foundation/image_internal.h"
#include "foundation/kvimageproc.h"

#include <wx/colour.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

using imdetail::ScaleLevel;
using imdetail::ScaleOpacity;
using imdetail::ScaleSample;
using imdetail::ScopedException;

namespace {

// A result that is not Ok and says why the arguments were refused.
imImage Refused(const char* reason, const char* description) {
    // The reason travels in a local record, because there is no frame here whose own record could
    // carry it. ScopedException destroys that record on return, so KeepException has to run before
    // the function ends. No image is ever put into result, which is why it stays not Ok.
    imImage result;
    ScopedException exception;
    imdetail::Throw(exception.Get(), OptionError, reason, description);
    result.KeepException(exception.Get());
    return result;
}

// The library's Gaussian kernels never finish sizing themselves for a radius
// of 0 or less with a sigma of (nearly) 0, nor for values that are not finite.
bool KernelEnds(double radius, double sigma) {
    // This test must come first: an infinite radius would pass the comparison below, since
    // infinity is greater than 0.
    if (!std::isfinite(radius) || !std::isfinite(sigma)) return false;
    // Either value is enough to bound the kernel. Radius 2 with sigma 0 passes, and so does radius
    // 0 with sigma 1.5 or -1.5, because only the size of sigma counts. Radius 0 with sigma 0 is
    // refused.
    return radius > 0.0 || std::fabs(sigma) >= 1e-6;
}

// Shared by the filters that take both a radius and a sigma; the description passed beside it to
// Refused tells which filter was asked for.
const char kKernelReason[] = "A radius of 0 or less needs a sigma other than 0";

// Takes this program's sense of opacity and gives the library's, so callers must not invert it
// themselves. With the 16-bit quantum, red 128 becomes 128 * 257 = 32896, while opacity 128
// becomes 65535 - 32896 = 32639 and opacity 255 becomes 0.
PixelPacket LibraryColour(unsigned char red, unsigned char green, unsigned char blue,
                          unsigned char opacity) {
    PixelPacket colour;
    colour.red = ScaleSample(red);
    colour.green = ScaleSample(green);
    colour.blue = ScaleSample(blue);
    colour.opacity = ScaleOpacity(opacity);
    return colour;
}

// "%f" texts in the C locale, as the library parses them.
wxString Text3(double a, double b, double c) {
    // Six decimals are kept, so 1, 1.2 and 0.9 give "1.000000,1.200000,0.900000". snprintf never
    // writes past the buffer; a text that is too long is cut.
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, "%f,%f,%f", a, b, c);
    return wxString::FromAscii(buffer);
}

}  // namespace

// The call receives the frame and the frame's own exception record, and must return a new image,
// or null on failure. It must not return the frame itself, as the result takes ownership of what
// it gets. The lambdas may capture arguments by reference because the call runs before Wrap
// returns. When the source is not Ok the call is never made and an empty result comes back.
template <typename Call>
imImage imImage::Wrap(Call call) {
    imImage result;
    if (!Ok()) return result;
    Image* frame = Data()->m_image;
    Image* image = call(frame, &frame->exception);
    // Image and record are handed over together, so a null image still arrives with the library's
    // reason for it.
    result.AdoptImage(image, &frame->exception);
    return result;
}

// Serves the library functions that alter their argument instead of returning a new image; the
// source pixels stay as they were. The value returned by the change is not looked at, so a caller
// learns of a failure from the exception record of the copy, not from Ok().
template <typename Change>
imImage imImage::CopyAndChange(Change change) {
    imImage result;
    if (!Ok()) return result;
    Image* frame = Data()->m_image;
    // Zero columns and rows ask for a clone of the full size with its pixels. The 1 makes it an
    // orphan, outside the frame list, so the result can own it without touching the neighbours of
    // the source frame.
    Image* copy = CloneImage(frame, 0, 0, 1, &frame->exception);
    // Done before the null test, so the source frame's record is left empty whether or not the
    // clone succeeded.
    imdetail::ResetException(&frame->exception);
    if (copy == nullptr) return result;
    change(copy);
    result.AdoptImage(copy, nullptr);
    return result;
}

// ---------------------------------------------------------------------------
// Geometry

imImage imImage::Crop(int x, int y, int width, int height) {
    // Negative values have to stop here: cast to unsigned long below, a width of -1 would become
    // an enormous one. Zero is let through, and its meaning is left to the library.
    if (x < 0 || y < 0 || width < 0 || height < 0) return imImage();
    return Wrap([&](Image* frame, ExceptionInfo* exception) {
        RectangleInfo rect;
        rect.width = static_cast<unsigned long>(width);
        rect.height = static_cast<unsigned long>(height);
        rect.x = x;
        rect.y = y;
        return CropImage(frame, &rect, exception);
    });
}

imImage imImage::Crop(const wxRect& rect) {
    return Crop(rect.x, rect.y, rect.width, rect.height);
}

imImage imImage::Resize(int width, int height, FilterTypes filter, double blur) {
    // Refuses zero as well as negative sizes, before the casts to unsigned long. The answer is a
    // plain empty image with no recorded reason, unlike the filters that go through Refused. Scale
    // and Sample keep the same rule.
    if (width <= 0 || height <= 0) return imImage();
    return Wrap([&](Image* frame, ExceptionInfo* exception) {
        return ResizeImage(frame, static_cast<unsigned long>(width),
                           static_cast<unsigned long>(height), filter, blur, exception);
    });
}

// An unset wxSize, wxDefaultSize, is (-1, -1) and therefore ends as an empty image.
imImage imImage::Resize(const wxSize& size, FilterTypes filter, double blur) {
    return Resize(size.x, size.y, filter, blur);
}

imImage imImage::Scale(int width, int height) {
    if (width <= 0 || height <= 0) return imImage();
    return Wrap([&](Image* frame, ExceptionInfo* exception) {
        return ScaleImage(frame, static_cast<unsigned long>(width),
                          static_cast<unsigned long>(height), exception);
    });
}

imImage imImage::Scale(const wxSize& size) {
    return Scale(size.x, size.y);
}

imImage imImage::Sample(int width, int height) {
    if (width <= 0 || height <= 0) return imImage();
    return Wrap([&](Image* frame, ExceptionInfo* exception) {
        return SampleImage(frame, static_cast<unsigned long>(width),
                           static_cast<unsigned long>(height), exception);
    });
}

imImage imImage::Sample(const wxSize& size) {
    return Sample(size.x, size.y);
}

// FitSize works on the by-value parameters, so the box of the caller is untouched. The Ok test
// stands before it because fitting needs the dimensions of a loaded frame; Wrap's own test would
// come too late. ScaleToFit and SampleToFit follow the same order and differ only in how the
// pixels are resampled.
imImage imImage::ResizeToFit(int width, int height, FilterTypes filter, double blur) {
    if (!Ok()) return imImage();
    FitSize(width, height);
    return Resize(width, height, filter, blur);
}

imImage imImage::ResizeToFit(const wxSize& size, FilterTypes filter, double blur) {
    return ResizeToFit(size.x, size.y, filter, blur);
}

imImage imImage::ScaleToFit(int width, int height) {
    if (!Ok()) return imImage();
    FitSize(width, height);
    return Scale(width, height);
}

imImage imImage::ScaleToFit(const wxSize& size) {
    return ScaleToFit(size.x, size.y);
}

imImage imImage::SampleToFit(int width, int height) {
    if (!Ok()) return imImage();
    FitSize(width, height);
    return Sample(width, height);
}

imImage imImage::SampleToFit(const wxSize& size) {
    return SampleToFit(size.x, size.y);
}

// With one frame there is nothing to merge, so no library call is made and the image itself is
// returned. LoadScaled can therefore call this without counting the layers first.
imImage imImage::Flatten() {
    if (!Ok()) return imImage();
    if (GetFrameCount() > 1)
        return Wrap(
            [](Image* frame, ExceptionInfo* exception) { return FlattenImages(frame, exception); });
    return *this;
}

// Flip mirrors top to bottom and Flop, below, left to right; the two names are easily confused.
imImage imImage::Flip() {
    return Wrap([](Image* frame, ExceptionInfo* exception) { return FlipImage(frame, exception); });
}

imImage imImage::Flop() {
    return Wrap([](Image* frame, ExceptionInfo* exception) { return FlopImage(frame, exception); });
}

// Unless the angle is a multiple of 90 degrees, the library usually returns a larger canvas to
// hold the turned corners, so callers must read the size from the result.
imImage imImage::Rotate(double degrees) {
    return Wrap([&](Image* frame, ExceptionInfo* exception) {
        return RotateImage(frame, degrees, exception);
    });
}

// ---------------------------------------------------------------------------
// Decoration

imImage imImage::Border(int width, int height, unsigned char red, unsigned char green,
                        unsigned char blue, unsigned char opacity) {
    return Wrap([&](Image* frame, ExceptionInfo* exception) {
        // BorderImage takes no colour argument but reads it from the image, so the source frame is
        // written to here and keeps this border colour afterwards. Frame does the same with
        // matte_color.
        frame->border_color = LibraryColour(red, green, blue, opacity);
        RectangleInfo rect;
        // A negative thickness counts as 0 rather than being refused. The thickness applies to
        // each side: 100 x 80 with a border of 10 x 5 comes out as 120 x 90.
        rect.width = static_cast<unsigned long>(std::max(width, 0));
        rect.height = static_cast<unsigned long>(std::max(height, 0));
        rect.x = 0;
        rect.y = 0;
        return BorderImage(frame, &rect, exception);
    });
}

imImage imImage::Border(const wxSize& size, unsigned char red, unsigned char green,
                        unsigned char blue, unsigned char opacity) {
    return Border(size.x, size.y, red, green, blue, opacity);
}

// Here width and height are the totals for both sides together, not per side as in Border, and the
// bevels come on top. The library wants the outer size of the finished frame and the position of
// the picture in it, so both are worked out from the current frame.
imImage imImage::Frame(int width, int height, int inner, int outer, unsigned char red,
                       unsigned char green, unsigned char blue, unsigned char opacity) {
    return Wrap([&](Image* frame, ExceptionInfo* exception) {
        frame->matte_color = LibraryColour(red, green, blue, opacity);
        // Each side carries an inner and an outer bevel, hence the factor 2. For a 100 x 80
        // picture with width 20, height 10, inner 2 and outer 3, bevels is 10 and the outer size
        // is 130 x 100. The picture starts at x = 10 + 5 = 15 and y = 5 + 5 = 10, which leaves 15
        // on the right and 10 below.
        const long bevels = 2L * (inner + outer);
        FrameInfo info;
        info.width = static_cast<unsigned long>(
            std::max(0L, static_cast<long>(frame->columns) + width + bevels));
        info.height = static_cast<unsigned long>(
            std::max(0L, static_cast<long>(frame->rows) + height + bevels));
        info.x = width / 2 + inner + outer;
        info.y = height / 2 + inner + outer;
        info.inner_bevel = inner;
        info.outer_bevel = outer;
        return FrameImage(frame, &info, exception);
    });
}

// The library shades the edges of the image it is given, so this goes through a copy. With raise
// false, light and dark edges change places and the picture looks sunken. Negative edge sizes
// count as 0.
imImage imImage::Raise(int width, int height, bool raise) {
    return CopyAndChange([&](Image* copy) {
        RectangleInfo rect;
        rect.width = static_cast<unsigned long>(std::max(width, 0));
        rect.height = static_cast<unsigned long>(std::max(height, 0));
        rect.x = 0;
        rect.y = 0;
        RaiseImage(copy, &rect, raise ? 1 : 0);
    });
}

imImage imImage::Raise(const wxSize& size, bool raise) {
    return Raise(size.x, size.y, raise);
}

// ---------------------------------------------------------------------------
// Filters

imImage imImage::AddNoise(NoiseType type) {
    return Wrap([&](Image* frame, ExceptionInfo* exception) {
        return AddNoiseImage(frame, type, exception);
    });
}

// The arguments are checked before the library is entered, since a kernel that never finishes
// sizing would hang the program. A source that is not Ok gives a plain empty result, so the
// arguments are blamed only when there was an image to work on. The other filters with radius and
// sigma repeat this pattern.
imImage imImage::Blur(double radius, double sigma) {
    if (!KernelEnds(radius, sigma)) return Ok() ? Refused(kKernelReason, "Blur") : imImage();
    return Wrap([&](Image* frame, ExceptionInfo* exception) {
        return BlurImage(frame, radius, sigma, exception);
    });
}

imImage imImage::Charcoal(double radius, double sigma) {
    if (!KernelEnds(radius, sigma)) return Ok() ? Refused(kKernelReason, "Charcoal") : imImage();
    return Wrap([&](Image* frame, ExceptionInfo* exception) {
        return CharcoalImage(frame, radius, sigma, exception);
    });
}

imImage imImage::Emboss(double radius, double sigma) {
    if (!KernelEnds(radius, sigma)) return Ok() ? Refused(kKernelReason, "Emboss") : imImage();
    return Wrap([&](Image* frame, ExceptionInfo* exception) {
        return EmbossImage(frame, radius, sigma, exception);
    });
}

imImage imImage::GaussianBlur(double radius, double sigma) {
    if (!KernelEnds(radius, sigma))
        return Ok() ? Refused(kKernelReason, "Gaussian blur") : imImage();
    return Wrap([&](Image* frame, ExceptionInfo* exception) {
        return GaussianBlurImage(frame, radius, sigma, exception);
    });
}

imImage imImage::MotionBlur(double radius, double sigma, double angle) {
    if (!KernelEnds(radius, sigma) || !std::isfinite(angle))
        return Ok() ? Refused(kKernelReason, "Motion blur") : imImage();
    return Wrap([&](Image* frame, ExceptionInfo* exception) {
        return MotionBlurImage(frame, radius, sigma, angle, exception);
    });
}

imImage imImage::Sharpen(double radius, double sigma) {
    if (!KernelEnds(radius, sigma)) return Ok() ? Refused(kKernelReason, "Sharpen") : imImage();
    return Wrap([&](Image* frame, ExceptionInfo* exception) {
        return SharpenImage(frame, radius, sigma, exception);
    });
}

imImage imImage::UnsharpMask(double radius, double sigma, double amount, double threshold) {
    if (!KernelEnds(radius, sigma))
        return Ok() ? Refused(kKernelReason, "Unsharp mask") : imImage();
    // The library takes the threshold as a fraction of the full sample range.
    return Wrap([&](Image* frame, ExceptionInfo* exception) {
        // A fraction is wanted here, so ScaleLevel would be wrong: a threshold of 51 becomes 51 /
        // 255 = 0.2.
        return UnsharpMaskImage(frame, radius, sigma, amount, threshold / 255.0, exception);
    });
}

// opacity is a percentage, which the library reads from text; a single number applies to red,
// green and blue alike. The 255 makes the fill colour itself opaque, so only the percentage
// decides how strongly it covers the picture.
imImage imImage::Colorize(double opacity, unsigned char red, unsigned char green,
                          unsigned char blue) {
    return Wrap([&](Image* frame, ExceptionInfo* exception) {
        char text[64];
        std::snprintf(text, sizeof text, "%f", opacity);
        return ColorizeImage(frame, text, LibraryColour(red, green, blue, 255), exception);
    });
}

// The alpha of the wxColour is not used.
imImage imImage::Colorize(double opacity, const wxColour& colour) {
    return Colorize(opacity, colour.Red(), colour.Green(), colour.Blue());
}

imImage imImage::Despeckle() {
    return Wrap(
        [](Image* frame, ExceptionInfo* exception) { return DespeckleImage(frame, exception); });
}

// There is no sigma among the parameters, so KernelEnds is not consulted and the radius goes to
// the library as it is. The same holds for MedianFilter, OilPaint and ReduceNoise.
imImage imImage::Edge(double radius) {
    return Wrap([&](Image* frame, ExceptionInfo* exception) {
        return EdgeImage(frame, radius, exception);
    });
}

imImage imImage::Enhance() {
    return Wrap(
        [](Image* frame, ExceptionInfo* exception) { return EnhanceImage(frame, exception); });
}

imImage imImage::Implode(double amount) {
    return Wrap([&](Image* frame, ExceptionInfo* exception) {
        return ImplodeImage(frame, amount, exception);
    });
}

imImage imImage::MedianFilter(double radius) {
    return Wrap([&](Image* frame, ExceptionInfo* exception) {
        return MedianFilterImage(frame, radius, exception);
    });
}

imImage imImage::OilPaint(double radius) {
    return Wrap([&](Image* frame, ExceptionInfo* exception) {
        return OilPaintImage(frame, radius, exception);
    });
}

imImage imImage::ReduceNoise(double radius) {
    return Wrap([&](Image* frame, ExceptionInfo* exception) {
        return ReduceNoiseImage(frame, radius, exception);
    });
}

// Both angles are in degrees and give the direction of the light: azimuth around the picture,
// elevation above it.
imImage imImage::Shade(bool grey, double azimuth, double elevation) {
    return Wrap([&](Image* frame, ExceptionInfo* exception) {
        return ShadeImage(frame, grey ? 1 : 0, azimuth, elevation, exception);
    });
}

// ScaleLevel does not clamp, unlike ScaleSample. A threshold of 128 becomes 32896, while 300
// becomes 77100, which no sample can exceed, so nothing is inverted.
imImage imImage::Solarize(double threshold) {
    return CopyAndChange([&](Image* copy) { SolarizeImage(copy, ScaleLevel(threshold)); });
}

imImage imImage::Spread(unsigned int radius) {
    return Wrap([&](Image* frame, ExceptionInfo* exception) {
        return SpreadImage(frame, radius, exception);
    });
}

imImage imImage::Swirl(double degrees) {
    return Wrap([&](Image* frame, ExceptionInfo* exception) {
        return SwirlImage(frame, degrees, exception);
    });
}

// The canvas grows to hold the displaced columns: an amplitude of 10 adds 20 rows, so 100 rows
// become 120.
imImage imImage::Wave(double amplitude, double wavelength) {
    return Wrap([&](Image* frame, ExceptionInfo* exception) {
        return WaveImage(frame, amplitude, wavelength, exception);
    });
}

// ---------------------------------------------------------------------------
// Colour adjustments

imImage imImage::ChannelThreshold(int red, int green, int blue, int opacity) {
    return CopyAndChange([&](Image* copy) {
        // The library's opacity channel counts transparency: a pixel whose
        // opacity is below our level has more library opacity than the
        // inverted level.
        char text[96];
        // ScaleSample clamps, so each number lies between 0 and 65535 and the text fits the buffer
        // with room to spare. Levels 128, 300, -5 and opacity 255 give "32896,65535,0,0". The
        // casts make the arguments match %u, since a Quantum would be passed as an int.
        std::snprintf(text, sizeof text, "%u,%u,%u,%u", static_cast<unsigned>(ScaleSample(red)),
                      static_cast<unsigned>(ScaleSample(green)),
                      static_cast<unsigned>(ScaleSample(blue)),
                      static_cast<unsigned>(ScaleOpacity(opacity)));
        ChannelThresholdImage(copy, text);
    });
}

// sharpen is a switch, not an amount: any value but 0 raises the contrast by one step, and 0
// lowers it.
imImage imImage::Contrast(unsigned int sharpen) {
    return CopyAndChange([&](Image* copy) { ContrastImage(copy, sharpen); });
}

imImage imImage::Equalize() {
    return CopyAndChange([](Image* copy) { EqualizeImage(copy); });
}

imImage imImage::Gamma(double red, double green, double blue) {
    // The text and its ASCII buffer are temporaries that live until the end of this statement,
    // which is long enough for the call. A gamma of 1 leaves its channel unchanged.
    return CopyAndChange([&](Image* copy) { GammaImage(copy, Text3(red, green, blue).ToAscii()); });
}

imImage imImage::Level(double black, double mid, double white) {
    return CopyAndChange([&](Image* copy) {
        // Only black and white are sample levels and get scaled; mid is a gamma value and must
        // pass unscaled. Level(10, 1.2, 245) sends "2570.000000,1.200000,62965.000000".
        LevelImage(copy, Text3(ScaleLevel(black), mid, ScaleLevel(white)).ToAscii());
    });
}

// With grey set, only pixels whose red, green and blue are equal are inverted; coloured ones stay.
imImage imImage::Negate(bool grey) {
    return CopyAndChange([&](Image* copy) { NegateImage(copy, grey ? 1 : 0); });
}

imImage imImage::Normalize() {
    return CopyAndChange([](Image* copy) { NormalizeImage(copy); });
}

imImage imImage::HSL(double hue, double saturation, double lightness) {
    return CopyAndChange([&](Image* copy) {
        // A reason already recorded by the library is more exact and is kept. Only when the record
        // is still empty, as when the progress handler merely answered "stop", is a MonitorError
        // added, so that the half-adjusted copy can be told from a finished one.
        if (kvHSLImage(copy, hue, saturation, lightness) == MagickFail &&
            copy->exception.severity == UndefinedException)
            imdetail::Throw(&copy->exception, MonitorError,
                            "Hue, saturation and lightness adjustment stopped early",
                            "the rows after the stop are unchanged");
    });
}

// ---------------------------------------------------------------------------
// In place and single pixels

unsigned int imImage::Profile(const char* name, const unsigned char* data, size_t length) {
    // Unlike the operations above, this changes the current frame itself. The final 1 makes the
    // library copy the data, so the caller keeps ownership of its buffer. The const_cast only
    // satisfies the library's signature. The return value is the library's status, or 0 when there
    // is no image.
    if (!Ok()) return 0;
    return ProfileImage(Data()->m_image, name, const_cast<unsigned char*>(data), length, 1);
}

// Without an image the answer is all zeros, transparent black, which cannot be told from a real
// pixel of that value; callers who care must ask Ok() first. Opacity is turned back to this
// program's sense: a library value of 32639 gives the sample 127 and so 255 - 127 = 128.
imPixel imImage::GetPixel(long x, long y) const {
    imPixel pixel = {0, 0, 0, 0};
    if (!Ok()) return pixel;
    // Although the method is const, a failed read is noted in the frame's exception record.
    // Coordinates are not checked here.
    const PixelPacket p = AcquireOnePixel(Data()->m_image, x, y, &Data()->m_image->exception);
    pixel.red = imdetail::ToSample(p.red);
    pixel.green = imdetail::ToSample(p.green);
    pixel.blue = imdetail::ToSample(p.blue);
    // Without a matte channel the library leaves the opacity samples undefined
    // (an operation may write anything there): such an image is opaque.
    pixel.opacity = Data()->m_image->matte
                        ? static_cast<unsigned char>(255 - imdetail::ToSample(p.opacity))
                        : 255;
    return pixel;
}

// ---------------------------------------------------------------------------
// Scaled loading

namespace {

// Runs the library on one thread while it lives: a small decode is faster
// that way than spread over threads that wait for each other.
class OneThread {
public:
    // The old limit is read in the initialiser, before the body replaces it; the destructor puts
    // it back on every way out of the scope.
    OneThread() : m_before(GetMagickResourceLimit(ThreadsResource)) {
        SetMagickResourceLimit(ThreadsResource, 1);
    }
    ~OneThread() { SetMagickResourceLimit(ThreadsResource, m_before); }
    // Copying is forbidden because each copy's destructor would restore the limit, the first of
    // them while another was still in use.
    OneThread(const OneThread&) = delete;
    OneThread& operator=(const OneThread&) = delete;

private:
    magick_int64_t m_before;
};

}  // namespace

// Works in two stages: the decoder is given a size hint so that it may deliver a reduced picture
// cheaply, then ScaleToFit brings the result to its final size. Layered PSD pictures are merged in
// between.
imImage imImage::LoadScaled(const wxString& fileName, const wxSize& size) {
    // Declared first so that it covers everything below, including the final scaling, which is
    // finished before this object is destroyed.
    OneThread oneThread;
    const wxString format = GetImageFormat(fileName);
    const bool psd = format == "PSD";
    // The hint is the fitted size, so that a picture far wider than it is high
    // still decodes at a reduced size.
    int hintW = size.x, hintH = size.y;
    const wxSize full = GetImageSize(fileName);
    // Fitting needs both sizes known and positive; otherwise the requested box itself serves as
    // the hint. A 4000 x 500 picture for a 200 x 200 box gives the hint 200 x 25.
    if (full.x > 0 && full.y > 0 && hintW > 0 && hintH > 0)
        imdetail::FitInto(full.x, full.y, hintW, hintH);
    imImage image;
    image.LoadFile(fileName, wxEmptyString, 0, psd ? 0 : 1, hintW, hintH, nullptr, 0);
    // Returns the object that tried to load, not a new empty one, so anything it holds about the
    // failure stays with it.
    if (!image.Ok()) return image;
    // This asks the loaded image for its format, independently of the earlier answer that chose
    // the load arguments.
    if (std::strcmp(image.GetImage()->magick, "PSD") == 0) {
        // The type is set before merging, because Flatten may build a new image that then replaces
        // this one.
        image.SetImageType(TrueColorType, 0);
        image = image.Flatten();
    }
    // Fits against the caller's box, not the hint, since a decoder may treat the hint as a rough
    // guide and return a larger picture.
    return image.ScaleToFit(size.x, size.y);
}
