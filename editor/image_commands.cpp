// The edit commands. See image_commands.h.
#include "editor/image_commands.h"

#include "editor/image_document.h"

namespace {

// Clamps an int to 0..255 before narrowing it, because the bare cast would wrap: 300 would become
// 44 and -5 would become 251, while here they give 255 and 0. Border and Frame pass their colour
// and opacity values through it.
unsigned char Byte(int value) {
    return static_cast<unsigned char>(value < 0 ? 0 : value > 255 ? 255 : value);
}

}  // namespace

// Registers the class with wxWidgets' run-time type information. The second argument must be the
// direct base, or IsKindOf and wxDynamicCast would follow the wrong chain. This form makes no
// default-construction entry, which suits commands that need a document and parameters to exist.
wxIMPLEMENT_CLASS(imImageCropCmd, imImageDocCmd);

// Like the other constructors here, it only hands the document and a label to the base and stores
// the operation's parameters. No pixel is touched until Apply runs, so building a command is cheap
// and cannot fail on the picture itself.
imImageCropCmd::imImageCropCmd(imImageDocument* document, const wxRect& rect)
    : imImageDocCmd(document, "Crop"), m_rect(rect) {}

// Defaulted, as for the other commands: the derived class releases nothing by hand, and the
// document pointer it was given is not deleted here.
imImageCropCmd::~imImageCropCmd() = default;

// Sets the pattern for the Apply methods below: read the document's picture at call time, run one
// operation with the stored parameters and return the result. The picture is not kept from
// construction, so a repeated Apply works on whatever the document holds by then. No result is
// handed back to the document here; that is left to the caller. The document pointer is used
// unchecked, so it must be non-null and still alive.
imImage imImageCropCmd::Apply() {
    imImage image = m_document->GetImage();
    // The rectangle goes on exactly as given, with no test for an empty one or one reaching past
    // the picture's edges. It must be in image pixels, not window pixels scaled by the zoom.
    return image.Crop(m_rect.x, m_rect.y, m_rect.width, m_rect.height);
}

wxIMPLEMENT_CLASS(imImageHMirrorCmd, imImageDocCmd);

imImageHMirrorCmd::imImageHMirrorCmd(imImageDocument* document)
    : imImageDocCmd(document, "Horizontal Mirror") {}

imImageHMirrorCmd::~imImageHMirrorCmd() = default;

imImage imImageHMirrorCmd::Apply() {
    imImage image = m_document->GetImage();
    // The horizontal mirror is Flop and the vertical one is Flip. The two names are easy to swap,
    // and a swap would still compile while the command's label named the wrong direction.
    return image.Flop();
}

wxIMPLEMENT_CLASS(imImageVMirrorCmd, imImageDocCmd);

imImageVMirrorCmd::imImageVMirrorCmd(imImageDocument* document)
    : imImageDocCmd(document, "Vertical Mirror") {}

imImageVMirrorCmd::~imImageVMirrorCmd() = default;

imImage imImageVMirrorCmd::Apply() {
    imImage image = m_document->GetImage();
    return image.Flip();
}

wxIMPLEMENT_CLASS(imImageRotateCmd, imImageDocCmd);

// The angle is kept as a double in degrees, so fractions of a degree reach the image operation
// unrounded.
imImageRotateCmd::imImageRotateCmd(imImageDocument* document, double degrees)
    : imImageDocCmd(document, "Rotate"), m_degrees(degrees) {}

imImageRotateCmd::~imImageRotateCmd() = default;

imImage imImageRotateCmd::Apply() {
    imImage image = m_document->GetImage();
    return image.Rotate(m_degrees);
}

wxIMPLEMENT_CLASS(imImageResizeCmd, imImageDocCmd);

// Width and height are independent targets in pixels; nothing here keeps the aspect ratio, so the
// caller must work out matching values if it wants one. The filter is an int whose value 0 has a
// meaning of its own in Apply, which stands near the end of the file, apart from this constructor.
imImageResizeCmd::imImageResizeCmd(imImageDocument* document, int width, int height, int filter,
                                   double resolution, int resolutionUnits)
    : imImageDocCmd(document, "Resize"),
      m_width(width),
      m_height(height),
      m_filter(filter),
      m_resolution(resolution),
      m_resolutionUnits(resolutionUnits) {}

imImageResizeCmd::~imImageResizeCmd() = default;

wxIMPLEMENT_CLASS(imImageContrastCmd, imImageDocCmd);

// One class serves both directions: the flag picks the label here and the argument in Apply, so
// the two cannot disagree. With true the label is "Increase Contrast" and Apply passes 1; with
// false it is "Decrease Contrast" and 0.
imImageContrastCmd::imImageContrastCmd(imImageDocument* document, bool sharpen)
    : imImageDocCmd(document, sharpen ? "Increase Contrast" : "Decrease Contrast"),
      m_sharpen(sharpen) {}

imImageContrastCmd::~imImageContrastCmd() = default;

imImage imImageContrastCmd::Apply() {
    imImage image = m_document->GetImage();
    return image.Contrast(m_sharpen ? 1 : 0);
}

wxIMPLEMENT_CLASS(imImageNegateCmd, imImageDocCmd);

// The label is "Negate" for both values of the flag, so the flag cannot be told from the label,
// unlike the contrast command.
imImageNegateCmd::imImageNegateCmd(imImageDocument* document, bool grey)
    : imImageDocCmd(document, "Negate"), m_grey(grey) {}

imImageNegateCmd::~imImageNegateCmd() = default;

imImage imImageNegateCmd::Apply() {
    imImage image = m_document->GetImage();
    return image.Negate(m_grey);
}

wxIMPLEMENT_CLASS(imImageNormalizeCmd, imImageDocCmd);

imImageNormalizeCmd::imImageNormalizeCmd(imImageDocument* document)
    : imImageDocCmd(document, "Normalize") {}

imImageNormalizeCmd::~imImageNormalizeCmd() = default;

imImage imImageNormalizeCmd::Apply() {
    imImage image = m_document->GetImage();
    return image.Normalize();
}

wxIMPLEMENT_CLASS(imImageEqualizeCmd, imImageDocCmd);

imImageEqualizeCmd::imImageEqualizeCmd(imImageDocument* document)
    : imImageDocCmd(document, "Equalize") {}

imImageEqualizeCmd::~imImageEqualizeCmd() = default;

imImage imImageEqualizeCmd::Apply() {
    imImage image = m_document->GetImage();
    return image.Equalize();
}

wxIMPLEMENT_CLASS(imImageHSLCmd, imImageDocCmd);

imImageHSLCmd::imImageHSLCmd(imImageDocument* document, double hue, double saturation,
                             double lightness)
    : imImageDocCmd(document, "Hue/Saturation/Lightness"),
      m_hue(hue),
      m_saturation(saturation),
      m_lightness(lightness) {}

imImageHSLCmd::~imImageHSLCmd() = default;

imImage imImageHSLCmd::Apply() {
    imImage image = m_document->GetImage();
    // Hue, saturation and lightness are all doubles, so swapping two of them would compile without
    // complaint; the order must match the constructor's and HSL's.
    return image.HSL(m_hue, m_saturation, m_lightness);
}

wxIMPLEMENT_CLASS(imImageLevelsCmd, imImageDocCmd);

imImageLevelsCmd::imImageLevelsCmd(imImageDocument* document, int blackPoint, double midPoint,
                                   int whitePoint)
    : imImageDocCmd(document, "Levels"),
      m_blackPoint(blackPoint),
      m_midPoint(midPoint),
      m_whitePoint(whitePoint) {}

imImageLevelsCmd::~imImageLevelsCmd() = default;

imImage imImageLevelsCmd::Apply() {
    imImage image = m_document->GetImage();
    // The call takes black, middle, white in that order. The two end points are kept as whole
    // numbers and widened to double without loss, while the middle value is a double from the
    // start and may carry a fraction.
    return image.Level(static_cast<double>(m_blackPoint), m_midPoint,
                       static_cast<double>(m_whitePoint));
}

wxIMPLEMENT_CLASS(imImageGammaCmd, imImageDocCmd);

imImageGammaCmd::imImageGammaCmd(imImageDocument* document, double red, double green, double blue)
    : imImageDocCmd(document, "Gamma Correction"), m_red(red), m_green(green), m_blue(blue) {}

imImageGammaCmd::~imImageGammaCmd() = default;

imImage imImageGammaCmd::Apply() {
    imImage image = m_document->GetImage();
    // Red, green and blue each have their own factor, so one overall correction is made by storing
    // the same value three times.
    return image.Gamma(m_red, m_green, m_blue);
}

wxIMPLEMENT_CLASS(imImageBlurCmd, imImageDocCmd);

imImageBlurCmd::imImageBlurCmd(imImageDocument* document, double radius, double sigma)
    : imImageDocCmd(document, "Blur"), m_radius(radius), m_sigma(sigma) {}

imImageBlurCmd::~imImageBlurCmd() = default;

imImage imImageBlurCmd::Apply() {
    imImage image = m_document->GetImage();
    return image.Blur(m_radius, m_sigma);
}

wxIMPLEMENT_CLASS(imImageEmbossCmd, imImageDocCmd);

imImageEmbossCmd::imImageEmbossCmd(imImageDocument* document, double radius, double sigma)
    : imImageDocCmd(document, "Emboss"), m_radius(radius), m_sigma(sigma) {}

imImageEmbossCmd::~imImageEmbossCmd() = default;

imImage imImageEmbossCmd::Apply() {
    imImage image = m_document->GetImage();
    return image.Emboss(m_radius, m_sigma);
}

wxIMPLEMENT_CLASS(imImageGaussianBlurCmd, imImageDocCmd);

imImageGaussianBlurCmd::imImageGaussianBlurCmd(imImageDocument* document, double radius,
                                               double sigma)
    : imImageDocCmd(document, "Gaussian Blur"), m_radius(radius), m_sigma(sigma) {}

imImageGaussianBlurCmd::~imImageGaussianBlurCmd() = default;

imImage imImageGaussianBlurCmd::Apply() {
    imImage image = m_document->GetImage();
    // Differs from the plain blur command only in its label and in the image operation called;
    // radius and sigma are stored and passed on in the same way.
    return image.GaussianBlur(m_radius, m_sigma);
}

wxIMPLEMENT_CLASS(imImageSharpenCmd, imImageDocCmd);

imImageSharpenCmd::imImageSharpenCmd(imImageDocument* document, double radius, double sigma)
    : imImageDocCmd(document, "Sharpen"), m_radius(radius), m_sigma(sigma) {}

imImageSharpenCmd::~imImageSharpenCmd() = default;

imImage imImageSharpenCmd::Apply() {
    imImage image = m_document->GetImage();
    return image.Sharpen(m_radius, m_sigma);
}

wxIMPLEMENT_CLASS(imImageEnhanceCmd, imImageDocCmd);

imImageEnhanceCmd::imImageEnhanceCmd(imImageDocument* document)
    : imImageDocCmd(document, "Enhance") {}

imImageEnhanceCmd::~imImageEnhanceCmd() = default;

imImage imImageEnhanceCmd::Apply() {
    imImage image = m_document->GetImage();
    return image.Enhance();
}

wxIMPLEMENT_CLASS(imImageDespeckleCmd, imImageDocCmd);

imImageDespeckleCmd::imImageDespeckleCmd(imImageDocument* document)
    : imImageDocCmd(document, "Despeckle") {}

imImageDespeckleCmd::~imImageDespeckleCmd() = default;

imImage imImageDespeckleCmd::Apply() {
    imImage image = m_document->GetImage();
    return image.Despeckle();
}

wxIMPLEMENT_CLASS(imImageEdgeCmd, imImageDocCmd);

imImageEdgeCmd::imImageEdgeCmd(imImageDocument* document, double radius)
    : imImageDocCmd(document, "Edge Detect"), m_radius(radius) {}

imImageEdgeCmd::~imImageEdgeCmd() = default;

imImage imImageEdgeCmd::Apply() {
    imImage image = m_document->GetImage();
    return image.Edge(m_radius);
}

wxIMPLEMENT_CLASS(imImageMedianFilterCmd, imImageDocCmd);

imImageMedianFilterCmd::imImageMedianFilterCmd(imImageDocument* document, double radius)
    : imImageDocCmd(document, "Median Filter"), m_radius(radius) {}

imImageMedianFilterCmd::~imImageMedianFilterCmd() = default;

imImage imImageMedianFilterCmd::Apply() {
    imImage image = m_document->GetImage();
    return image.MedianFilter(m_radius);
}

wxIMPLEMENT_CLASS(imImageReduceNoiseCmd, imImageDocCmd);

imImageReduceNoiseCmd::imImageReduceNoiseCmd(imImageDocument* document, double radius)
    : imImageDocCmd(document, "Reduce Noise"), m_radius(radius) {}

imImageReduceNoiseCmd::~imImageReduceNoiseCmd() = default;

imImage imImageReduceNoiseCmd::Apply() {
    imImage image = m_document->GetImage();
    return image.ReduceNoise(m_radius);
}

wxIMPLEMENT_CLASS(imImageSpreadCmd, imImageDocCmd);

imImageSpreadCmd::imImageSpreadCmd(imImageDocument* document, double radius)
    : imImageDocCmd(document, "Spread"), m_radius(radius) {}

imImageSpreadCmd::~imImageSpreadCmd() = default;

imImage imImageSpreadCmd::Apply() {
    imImage image = m_document->GetImage();
    // The stored double is cut to a whole number toward zero, not rounded: 2.9 spreads by 2 and
    // 0.9 by 0. The value must be above -1 and within the range of unsigned int, since converting
    // a double outside that range is undefined in C++.
    return image.Spread(static_cast<unsigned int>(m_radius));
}

wxIMPLEMENT_CLASS(imImageUnsharpMaskCmd, imImageDocCmd);

imImageUnsharpMaskCmd::imImageUnsharpMaskCmd(imImageDocument* document, double radius, double sigma,
                                             double amount, double threshold)
    : imImageDocCmd(document, "Unsharp Mask"),
      m_radius(radius),
      m_sigma(sigma),
      m_amount(amount),
      m_threshold(threshold) {}

imImageUnsharpMaskCmd::~imImageUnsharpMaskCmd() = default;

imImage imImageUnsharpMaskCmd::Apply() {
    imImage image = m_document->GetImage();
    // Four doubles in a row, so the compiler cannot catch a changed order: radius, sigma, amount,
    // threshold, as in the constructor.
    return image.UnsharpMask(m_radius, m_sigma, m_amount, m_threshold);
}

wxIMPLEMENT_CLASS(imImageAddNoiseCmd, imImageDocCmd);

imImageAddNoiseCmd::imImageAddNoiseCmd(imImageDocument* document, int noiseType)
    : imImageDocCmd(document, "Add Noise"), m_noiseType(noiseType) {}

imImageAddNoiseCmd::~imImageAddNoiseCmd() = default;

imImage imImageAddNoiseCmd::Apply() {
    imImage image = m_document->GetImage();
    // The int is cast to the enumeration without a check, so the creator of the command must
    // supply a number that is a valid NoiseType value.
    return image.AddNoise(static_cast<NoiseType>(m_noiseType));
}

wxIMPLEMENT_CLASS(imImageOilPaintCmd, imImageDocCmd);

imImageOilPaintCmd::imImageOilPaintCmd(imImageDocument* document, double radius)
    : imImageDocCmd(document, "Oil Paint"), m_radius(radius) {}

imImageOilPaintCmd::~imImageOilPaintCmd() = default;

imImage imImageOilPaintCmd::Apply() {
    imImage image = m_document->GetImage();
    return image.OilPaint(m_radius);
}

wxIMPLEMENT_CLASS(imImageCharcoalCmd, imImageDocCmd);

imImageCharcoalCmd::imImageCharcoalCmd(imImageDocument* document, double radius, double sigma)
    : imImageDocCmd(document, "Charcoal"), m_radius(radius), m_sigma(sigma) {}

imImageCharcoalCmd::~imImageCharcoalCmd() = default;

imImage imImageCharcoalCmd::Apply() {
    imImage image = m_document->GetImage();
    return image.Charcoal(m_radius, m_sigma);
}

wxIMPLEMENT_CLASS(imImageImplodeCmd, imImageDocCmd);

imImageImplodeCmd::imImageImplodeCmd(imImageDocument* document, double amount)
    : imImageDocCmd(document, "Implode"), m_amount(amount) {}

imImageImplodeCmd::~imImageImplodeCmd() = default;

imImage imImageImplodeCmd::Apply() {
    imImage image = m_document->GetImage();
    return image.Implode(m_amount);
}

wxIMPLEMENT_CLASS(imImageSolarizeCmd, imImageDocCmd);

imImageSolarizeCmd::imImageSolarizeCmd(imImageDocument* document, double threshold)
    : imImageDocCmd(document, "Solarize"), m_threshold(threshold) {}

imImageSolarizeCmd::~imImageSolarizeCmd() = default;

imImage imImageSolarizeCmd::Apply() {
    imImage image = m_document->GetImage();
    return image.Solarize(m_threshold);
}

wxIMPLEMENT_CLASS(imImageSwirlCmd, imImageDocCmd);

imImageSwirlCmd::imImageSwirlCmd(imImageDocument* document, double degrees)
    : imImageDocCmd(document, "Swirl"), m_degrees(degrees) {}

imImageSwirlCmd::~imImageSwirlCmd() = default;

imImage imImageSwirlCmd::Apply() {
    imImage image = m_document->GetImage();
    return image.Swirl(m_degrees);
}

wxIMPLEMENT_CLASS(imImageColorizeCmd, imImageDocCmd);

imImageColorizeCmd::imImageColorizeCmd(imImageDocument* document, double opacity,
                                       const wxColour& colour)
    : imImageDocCmd(document, "Colorize"), m_opacity(opacity), m_colour(colour) {}

imImageColorizeCmd::~imImageColorizeCmd() = default;

imImage imImageColorizeCmd::Apply() {
    imImage image = m_document->GetImage();
    // The colour's components are already unsigned char, so they need no clamping through Byte.
    // The colour's own alpha is not read; the strength of the tint comes from the separate opacity
    // value alone.
    return image.Colorize(m_opacity, m_colour.Red(), m_colour.Green(), m_colour.Blue());
}

wxIMPLEMENT_CLASS(imImageWaveCmd, imImageDocCmd);

imImageWaveCmd::imImageWaveCmd(imImageDocument* document, double amplitude, double wavelength)
    : imImageDocCmd(document, "Wave"), m_amplitude(amplitude), m_wavelength(wavelength) {}

imImageWaveCmd::~imImageWaveCmd() = default;

imImage imImageWaveCmd::Apply() {
    imImage image = m_document->GetImage();
    return image.Wave(m_amplitude, m_wavelength);
}

wxIMPLEMENT_CLASS(imImageThresholdCmd, imImageDocCmd);

imImageThresholdCmd::imImageThresholdCmd(imImageDocument* document, int red, int green, int blue,
                                         int opacity)
    : imImageDocCmd(document, "Threshold"),
      m_red(red),
      m_green(green),
      m_blue(blue),
      m_opacity(opacity) {}

imImageThresholdCmd::~imImageThresholdCmd() = default;

imImage imImageThresholdCmd::Apply() {
    imImage image = m_document->GetImage();
    // The four values go on as the ints that were stored. Byte is not applied here, unlike in the
    // border and frame commands, so a value such as 300 reaches ChannelThreshold as 300.
    return image.ChannelThreshold(m_red, m_green, m_blue, m_opacity);
}

wxIMPLEMENT_CLASS(imImageMotionBlurCmd, imImageDocCmd);

imImageMotionBlurCmd::imImageMotionBlurCmd(imImageDocument* document, double radius, double sigma,
                                           double angle)
    : imImageDocCmd(document, "Motion Blur"), m_radius(radius), m_sigma(sigma), m_angle(angle) {}

imImageMotionBlurCmd::~imImageMotionBlurCmd() = default;

imImage imImageMotionBlurCmd::Apply() {
    imImage image = m_document->GetImage();
    // The angle follows radius and sigma as a third double, so the argument order has to be kept
    // by hand.
    return image.MotionBlur(m_radius, m_sigma, m_angle);
}

wxIMPLEMENT_CLASS(imImageShadeCmd, imImageDocCmd);

imImageShadeCmd::imImageShadeCmd(imImageDocument* document, bool grey, double azimuth,
                                 double elevation)
    : imImageDocCmd(document, "Shade"), m_grey(grey), m_azimuth(azimuth), m_elevation(elevation) {}

imImageShadeCmd::~imImageShadeCmd() = default;

imImage imImageShadeCmd::Apply() {
    imImage image = m_document->GetImage();
    return image.Shade(m_grey, m_azimuth, m_elevation);
}

wxIMPLEMENT_CLASS(imImageBorderCmd, imImageDocCmd);

imImageBorderCmd::imImageBorderCmd(imImageDocument* document, int width, int height, int red,
                                   int green, int blue, int opacity)
    : imImageDocCmd(document, "Border"),
      m_width(width),
      m_height(height),
      m_red(red),
      m_green(green),
      m_blue(blue),
      m_opacity(opacity) {}

imImageBorderCmd::~imImageBorderCmd() = default;

imImage imImageBorderCmd::Apply() {
    imImage image = m_document->GetImage();
    // Only the colour and opacity are clamped; width and height are pixel counts and go on
    // unchanged. A red of 300 therefore gives 255, while a width of 300 stays 300.
    return image.Border(m_width, m_height, Byte(m_red), Byte(m_green), Byte(m_blue),
                        Byte(m_opacity));
}

wxIMPLEMENT_CLASS(imImageFrameCmd, imImageDocCmd);

imImageFrameCmd::imImageFrameCmd(imImageDocument* document, int width, int height, int innerBevel,
                                 int outerBevel, int red, int green, int blue, int opacity)
    : imImageDocCmd(document, "Frame"),
      m_width(width),
      m_height(height),
      m_innerBevel(innerBevel),
      m_outerBevel(outerBevel),
      m_red(red),
      m_green(green),
      m_blue(blue),
      m_opacity(opacity) {}

imImageFrameCmd::~imImageFrameCmd() = default;

imImage imImageFrameCmd::Apply() {
    imImage image = m_document->GetImage();
    // Sizes come first, then the inner bevel before the outer one, then the colour. All are ints
    // in the constructor, so exchanged bevels would compile. As with the border, only the colour
    // and opacity pass through Byte.
    return image.Frame(m_width, m_height, m_innerBevel, m_outerBevel, Byte(m_red), Byte(m_green),
                       Byte(m_blue), Byte(m_opacity));
}

wxIMPLEMENT_CLASS(imImageRaiseCmd, imImageDocCmd);

imImageRaiseCmd::imImageRaiseCmd(imImageDocument* document, int width, int height, bool raise)
    : imImageDocCmd(document, "Raise"), m_width(width), m_height(height), m_raise(raise) {}

imImageRaiseCmd::~imImageRaiseCmd() = default;

imImage imImageRaiseCmd::Apply() {
    imImage image = m_document->GetImage();
    // One command covers both settings of the flag, under the single label "Raise".
    return image.Raise(m_width, m_height, m_raise);
}

wxIMPLEMENT_CLASS(imImageSetImageTypeCmd, imImageDocCmd);

// Takes two descriptions of the target, and the colour count has priority: Apply looks at the
// image type only when the count is 0. A caller that wants a plain type change must therefore pass
// 0 colours.
imImageSetImageTypeCmd::imImageSetImageTypeCmd(imImageDocument* document, int imageType,
                                               int colours)
    : imImageDocCmd(document, "Reduce/Increase Colors"),
      m_imageType(imageType),
      m_colours(colours) {}

imImageSetImageTypeCmd::~imImageSetImageTypeCmd() = default;

// Works in two steps, resampling if the size differs and then setting the resolution. Asking for
// 800x600 on an 800x600 picture skips the resampling and changes only the resolution, so no pixels
// are recomputed. One differing side is enough: 400x600 on the same picture does resample.
imImage imImageResizeCmd::Apply() {
    imImage image = m_document->GetImage();
    if (image.GetWidth() != m_width || image.GetHeight() != m_height) {
        // Filter 0 selects Sample, which takes no filter; any other number is cast unchecked to
        // FilterTypes for Resize, so it must be a valid value of that enumeration.
        imImage resized = m_filter == 0 ? image.Sample(m_width, m_height)
                                        : image.Resize(m_width, m_height,
                                                       static_cast<FilterTypes>(m_filter), 1.0);
        // The new picture is adopted only if it compares unequal to the source. Otherwise the
        // source handle is kept, and the command still goes on to set the resolution.
        if (resized != image) image = resized;
    }
    // Must come after the replacement above, so that the resolution and its units land on the
    // image that is returned, whether or not it was resampled. The same figure is used for both
    // directions.
    image.SetResolution(m_resolution, m_resolution);
    image.SetResolutionUnits(static_cast<ResolutionType>(m_resolutionUnits));
    return image;
}

// The colour count decides the route. 2 goes to ordered dithering, any other non-zero count to
// Quantize, and 0 to the stored image type. So 16 calls Quantize with 16, and the image type is
// ignored in that case.
imImage imImageSetImageTypeCmd::Apply() {
    imImage image = m_document->GetImage();
    // This test has to stand before the next one, which would otherwise take 2 as an ordinary
    // count and quantize instead of dithering.
    if (m_colours == 2) return image.OrderedDither();
    if (m_colours != 0) return image.Quantize(m_colours, true);
    // Unlike the two routes above, which return a new result, this call changes the local image
    // object in place, so that object is what must be returned. The stored type is cast unchecked
    // and must be a valid ImageType value.
    image.SetImageType(static_cast<ImageType>(m_imageType), 0);
    return image;
}
