// The 38 edit commands of the image editor.
//
// Each command carries the parameters of one edit and runs one imImage
// operation (two of them a short sequence) on the document's picture in
// Apply; doing, undoing, the progress dialog and the byte budget are
// imImageDocCmd's (undo_history.h). The editor frame makes a command with
// new and submits it to the document's command processor, which owns it.
//
// Values keep the meanings of imImage's interface: colours, thresholds and
// levels 0-255, an opacity of 255 opaque (the image object scales them to
// the library's 16-bit samples).
//
// GUI thread only.
#ifndef EDITOR_IMAGE_COMMANDS_H
#define EDITOR_IMAGE_COMMANDS_H

#include "editor/undo_history.h"

#include <wx/colour.h>
#include <wx/gdicmn.h>

// Resize: when the size differs, samples pixels (filter 0) or resamples with
// the filter and a blur of 1.0 (the library reads 0 as point sampling,
// which would make every filter the same); then, also at the same size,
// sets both resolutions and the resolution units.
//
// SetImageType: 2 colours dither to two; another count quantizes to it with
// dithering; 0 only changes the image type.
class imImageCropCmd : public imImageDocCmd {
public:
    // m_rect is a value member, so the command need not rely on the caller's rectangle staying
    // alive once it is constructed.
    imImageCropCmd(imImageDocument* document, const wxRect& rect);
    ~imImageCropCmd() override;
    // Apply takes no arguments: whatever an edit needs must already be in the members when the
    // command is submitted.
    imImage Apply() override;
    // A wxRect is an origin and a size, not two corners: (10, 20, 100, 50) covers columns 10 to
    // 109 and rows 20 to 69.
    wxRect m_rect;

private:
    // Gives the class its wxWidgets run-time type without creation by name, since there is no
    // default constructor. The macro needs its wxIMPLEMENT_CLASS partner in one source file, and
    // it switches access to public, so a private member added below it would not be private.
    wxDECLARE_CLASS(imImageCropCmd);
};

// Has no parameters; the choice of class is the whole edit, and so the two mirror directions are
// two classes rather than one with a flag.
class imImageHMirrorCmd : public imImageDocCmd {
public:
    imImageHMirrorCmd(imImageDocument* document);
    ~imImageHMirrorCmd() override;
    imImage Apply() override;

private:
    wxDECLARE_CLASS(imImageHMirrorCmd);
};

class imImageVMirrorCmd : public imImageDocCmd {
public:
    imImageVMirrorCmd(imImageDocument* document);
    ~imImageVMirrorCmd() override;
    imImage Apply() override;

private:
    wxDECLARE_CLASS(imImageVMirrorCmd);
};

class imImageRotateCmd : public imImageDocCmd {
public:
    // The angle is in degrees, not radians, and may be fractional: a quarter turn is 90.0, not
    // 1.57.
    imImageRotateCmd(imImageDocument* document, double degrees);
    ~imImageRotateCmd() override;
    imImage Apply() override;
    double m_degrees;

private:
    wxDECLARE_CLASS(imImageRotateCmd);
};

// Because the resolution is set even when the size stays, passing the picture's current width and
// height makes an edit of the print density alone.
class imImageResizeCmd : public imImageDocCmd {
public:
    imImageResizeCmd(imImageDocument* document, int width, int height, int filter,
                     double resolution, int resolutionUnits);
    ~imImageResizeCmd() override;
    imImage Apply() override;
    int m_width;
    int m_height;
    int m_filter;
    // One value serves both axes and means nothing without the units beside it: 300 per inch is
    // about 118 per centimetre. A picture 3000 pixels wide prints 10 inches wide at 300 per inch
    // and 20 at 150.
    double m_resolution;
    int m_resolutionUnits;

private:
    wxDECLARE_CLASS(imImageResizeCmd);
};

// One class covers both directions: the flag picks more or less contrast. There is no strength, so
// a stronger change takes several commands, each its own step.
class imImageContrastCmd : public imImageDocCmd {
public:
    imImageContrastCmd(imImageDocument* document, bool sharpen);
    ~imImageContrastCmd() override;
    imImage Apply() override;
    bool m_sharpen;

private:
    wxDECLARE_CLASS(imImageContrastCmd);
};

// Negation maps a level v to 255 - v, so 40 becomes 215. In the library's negate operation the
// grey flag limits this to pixels whose three channels are equal.
class imImageNegateCmd : public imImageDocCmd {
public:
    imImageNegateCmd(imImageDocument* document, bool grey);
    ~imImageNegateCmd() override;
    imImage Apply() override;
    bool m_grey;

private:
    wxDECLARE_CLASS(imImageNegateCmd);
};

class imImageNormalizeCmd : public imImageDocCmd {
public:
    imImageNormalizeCmd(imImageDocument* document);
    ~imImageNormalizeCmd() override;
    imImage Apply() override;

private:
    wxDECLARE_CLASS(imImageNormalizeCmd);
};

class imImageEqualizeCmd : public imImageDocCmd {
public:
    imImageEqualizeCmd(imImageDocument* document);
    ~imImageEqualizeCmd() override;
    imImage Apply() override;

private:
    wxDECLARE_CLASS(imImageEqualizeCmd);
};

class imImageHSLCmd : public imImageDocCmd {
public:
    // The three amounts are all doubles, so swapped arguments compile without a warning; the order
    // is hue, saturation, lightness.
    imImageHSLCmd(imImageDocument* document, double hue, double saturation, double lightness);
    ~imImageHSLCmd() override;
    imImage Apply() override;
    double m_hue;
    double m_saturation;
    double m_lightness;

private:
    wxDECLARE_CLASS(imImageHSLCmd);
};

class imImageLevelsCmd : public imImageDocCmd {
public:
    // The middle value is a double between two integer levels, and a wrong order would convert
    // silently. With a black point of 50 and a white point of 200, level 125 lies halfway, as (125
    // - 50) / (200 - 50) is 0.5.
    imImageLevelsCmd(imImageDocument* document, int blackPoint, double midPoint, int whitePoint);
    ~imImageLevelsCmd() override;
    imImage Apply() override;
    int m_blackPoint;
    double m_midPoint;
    int m_whitePoint;

private:
    wxDECLARE_CLASS(imImageLevelsCmd);
};

// Each channel has its own gamma; equal values keep greys neutral and 1.0 leaves a channel as it
// is. By the usual 1/gamma power, 2.0 lifts level 64 to about 128.
class imImageGammaCmd : public imImageDocCmd {
public:
    imImageGammaCmd(imImageDocument* document, double red, double green, double blue);
    ~imImageGammaCmd() override;
    imImage Apply() override;
    double m_red;
    double m_green;
    double m_blue;

private:
    wxDECLARE_CLASS(imImageGammaCmd);
};

class imImageBlurCmd : public imImageDocCmd {
public:
    // Radius comes before sigma here and in the other commands that take the pair. The radius
    // bounds the window, 2 * radius + 1 pixels wide (3 gives 7), and sigma sets the falloff inside
    // it; the library reads a radius of 0 as a request to pick one to suit sigma.
    imImageBlurCmd(imImageDocument* document, double radius, double sigma);
    ~imImageBlurCmd() override;
    imImage Apply() override;
    double m_radius;
    double m_sigma;

private:
    wxDECLARE_CLASS(imImageBlurCmd);
};

class imImageEmbossCmd : public imImageDocCmd {
public:
    imImageEmbossCmd(imImageDocument* document, double radius, double sigma);
    ~imImageEmbossCmd() override;
    imImage Apply() override;
    double m_radius;
    double m_sigma;

private:
    wxDECLARE_CLASS(imImageEmbossCmd);
};

// Takes the same pair as imImageBlurCmd but stays a separate class, so the two can be told apart
// by run-time type.
class imImageGaussianBlurCmd : public imImageDocCmd {
public:
    imImageGaussianBlurCmd(imImageDocument* document, double radius, double sigma);
    ~imImageGaussianBlurCmd() override;
    imImage Apply() override;
    double m_radius;
    double m_sigma;

private:
    wxDECLARE_CLASS(imImageGaussianBlurCmd);
};

class imImageSharpenCmd : public imImageDocCmd {
public:
    imImageSharpenCmd(imImageDocument* document, double radius, double sigma);
    ~imImageSharpenCmd() override;
    imImage Apply() override;
    double m_radius;
    double m_sigma;

private:
    wxDECLARE_CLASS(imImageSharpenCmd);
};

class imImageEnhanceCmd : public imImageDocCmd {
public:
    imImageEnhanceCmd(imImageDocument* document);
    ~imImageEnhanceCmd() override;
    imImage Apply() override;

private:
    wxDECLARE_CLASS(imImageEnhanceCmd);
};

// There is no strength to set; a stronger effect comes from submitting the command again on its
// own result.
class imImageDespeckleCmd : public imImageDocCmd {
public:
    imImageDespeckleCmd(imImageDocument* document);
    ~imImageDespeckleCmd() override;
    imImage Apply() override;

private:
    wxDECLARE_CLASS(imImageDespeckleCmd);
};

class imImageEdgeCmd : public imImageDocCmd {
public:
    imImageEdgeCmd(imImageDocument* document, double radius);
    ~imImageEdgeCmd() override;
    imImage Apply() override;
    double m_radius;

private:
    wxDECLARE_CLASS(imImageEdgeCmd);
};

// A median takes the middle of the sorted samples around a pixel: a 3 by 3 window, radius 1,
// yields the fifth of nine. Cost grows with the square of the radius.
class imImageMedianFilterCmd : public imImageDocCmd {
public:
    imImageMedianFilterCmd(imImageDocument* document, double radius);
    ~imImageMedianFilterCmd() override;
    imImage Apply() override;
    double m_radius;

private:
    wxDECLARE_CLASS(imImageMedianFilterCmd);
};

class imImageReduceNoiseCmd : public imImageDocCmd {
public:
    imImageReduceNoiseCmd(imImageDocument* document, double radius);
    ~imImageReduceNoiseCmd() override;
    imImage Apply() override;
    double m_radius;

private:
    wxDECLARE_CLASS(imImageReduceNoiseCmd);
};

// The library moves pixels by random offsets within the radius, so two runs on the same picture
// need not give equal pixels.
class imImageSpreadCmd : public imImageDocCmd {
public:
    imImageSpreadCmd(imImageDocument* document, double radius);
    ~imImageSpreadCmd() override;
    imImage Apply() override;
    double m_radius;

private:
    wxDECLARE_CLASS(imImageSpreadCmd);
};

class imImageUnsharpMaskCmd : public imImageDocCmd {
public:
    // Four doubles in a row, so the order matters. An unsharp mask adds back amount times the
    // difference from the blurred picture: a sample of 120 with a blurred 100 and an amount of 1.5
    // becomes 120 + 1.5 * 20 = 150. Differences under the threshold are left alone.
    imImageUnsharpMaskCmd(imImageDocument* document, double radius, double sigma, double amount,
                          double threshold);
    ~imImageUnsharpMaskCmd() override;
    imImage Apply() override;
    double m_radius;
    double m_sigma;
    double m_amount;
    double m_threshold;

private:
    wxDECLARE_CLASS(imImageUnsharpMaskCmd);
};

class imImageAddNoiseCmd : public imImageDocCmd {
public:
    imImageAddNoiseCmd(imImageDocument* document, int noiseType);
    ~imImageAddNoiseCmd() override;
    imImage Apply() override;
    // A plain integer for the kind of noise, so the compiler does not catch a number that names no
    // kind. Noise is random, and a second run can differ from the first.
    int m_noiseType;

private:
    wxDECLARE_CLASS(imImageAddNoiseCmd);
};

class imImageOilPaintCmd : public imImageDocCmd {
public:
    imImageOilPaintCmd(imImageDocument* document, double radius);
    ~imImageOilPaintCmd() override;
    imImage Apply() override;
    double m_radius;

private:
    wxDECLARE_CLASS(imImageOilPaintCmd);
};

class imImageCharcoalCmd : public imImageDocCmd {
public:
    imImageCharcoalCmd(imImageDocument* document, double radius, double sigma);
    ~imImageCharcoalCmd() override;
    imImage Apply() override;
    double m_radius;
    double m_sigma;

private:
    wxDECLARE_CLASS(imImageCharcoalCmd);
};

class imImageImplodeCmd : public imImageDocCmd {
public:
    // In the library's implode operation a positive amount pulls pixels towards the centre and a
    // negative one pushes them outwards, so one command covers both.
    imImageImplodeCmd(imImageDocument* document, double amount);
    ~imImageImplodeCmd() override;
    imImage Apply() override;
    double m_amount;

private:
    wxDECLARE_CLASS(imImageImplodeCmd);
};

class imImageSolarizeCmd : public imImageDocCmd {
public:
    imImageSolarizeCmd(imImageDocument* document, double threshold);
    ~imImageSolarizeCmd() override;
    imImage Apply() override;
    // Solarizing inverts only levels above the threshold: at 128, a level of 200 becomes 55 while
    // 100 stays 100.
    double m_threshold;

private:
    wxDECLARE_CLASS(imImageSolarizeCmd);
};

class imImageSwirlCmd : public imImageDocCmd {
public:
    // The sign gives the direction of the twist, which is strongest at the centre and fades
    // outwards.
    imImageSwirlCmd(imImageDocument* document, double degrees);
    ~imImageSwirlCmd() override;
    imImage Apply() override;
    double m_degrees;

private:
    wxDECLARE_CLASS(imImageSwirlCmd);
};

class imImageColorizeCmd : public imImageDocCmd {
public:
    // Opacity comes before the colour and runs from 0 to 255, not as a percentage: 51 is one
    // fifth, which takes a level of 100 towards 200 as far as 120.
    imImageColorizeCmd(imImageDocument* document, double opacity, const wxColour& colour);
    ~imImageColorizeCmd() override;
    imImage Apply() override;
    double m_opacity;
    wxColour m_colour;

private:
    wxDECLARE_CLASS(imImageColorizeCmd);
};

// The library makes room for the displaced rows by growing the picture by twice the amplitude: 100
// rows at amplitude 10 become 120. The wavelength divides the column position, so it must not be
// zero.
class imImageWaveCmd : public imImageDocCmd {
public:
    imImageWaveCmd(imImageDocument* document, double amplitude, double wavelength);
    ~imImageWaveCmd() override;
    imImage Apply() override;
    double m_amplitude;
    double m_wavelength;

private:
    wxDECLARE_CLASS(imImageWaveCmd);
};

class imImageThresholdCmd : public imImageDocCmd {
public:
    // Separate levels let the channels switch at different points; equal red, green and blue
    // values treat them alike.
    imImageThresholdCmd(imImageDocument* document, int red, int green, int blue, int opacity);
    ~imImageThresholdCmd() override;
    imImage Apply() override;
    int m_red;
    int m_green;
    int m_blue;
    int m_opacity;

private:
    wxDECLARE_CLASS(imImageThresholdCmd);
};

class imImageMotionBlurCmd : public imImageDocCmd {
public:
    imImageMotionBlurCmd(imImageDocument* document, double radius, double sigma, double angle);
    ~imImageMotionBlurCmd() override;
    imImage Apply() override;
    double m_radius;
    double m_sigma;
    double m_angle;

private:
    wxDECLARE_CLASS(imImageMotionBlurCmd);
};

// Azimuth and elevation place the light, both in degrees: azimuth turns it around the picture, and
// an elevation of 90 puts it straight overhead.
class imImageShadeCmd : public imImageDocCmd {
public:
    imImageShadeCmd(imImageDocument* document, bool grey, double azimuth, double elevation);
    ~imImageShadeCmd() override;
    imImage Apply() override;
    bool m_grey;
    double m_azimuth;
    double m_elevation;

private:
    wxDECLARE_CLASS(imImageShadeCmd);
};

// The border goes on both sides of each axis: a width of 10 and a height of 5 turn 100 by 80
// pixels into 120 by 90.
class imImageBorderCmd : public imImageDocCmd {
public:
    imImageBorderCmd(imImageDocument* document, int width, int height, int red, int green, int blue,
                     int opacity);
    ~imImageBorderCmd() override;
    imImage Apply() override;
    int m_width;
    int m_height;
    int m_red;
    int m_green;
    int m_blue;
    int m_opacity;

private:
    wxDECLARE_CLASS(imImageBorderCmd);
};

class imImageFrameCmd : public imImageDocCmd {
public:
    // Inner bevel comes before outer. Both bevels are cut from the frame's own width, so their sum
    // must fit: 25 wide with bevels of 6 and 6 leaves 13 flat.
    imImageFrameCmd(imImageDocument* document, int width, int height, int innerBevel,
                    int outerBevel, int red, int green, int blue, int opacity);
    ~imImageFrameCmd() override;
    imImage Apply() override;
    int m_width;
    int m_height;
    int m_innerBevel;
    int m_outerBevel;
    int m_red;
    int m_green;
    int m_blue;
    int m_opacity;

private:
    wxDECLARE_CLASS(imImageFrameCmd);
};

// Lightens and darkens the edges in place, so unlike a border or frame it keeps the picture's
// size. The flag picks a raised or a sunken look.
class imImageRaiseCmd : public imImageDocCmd {
public:
    imImageRaiseCmd(imImageDocument* document, int width, int height, bool raise);
    ~imImageRaiseCmd() override;
    imImage Apply() override;
    int m_width;
    int m_height;
    bool m_raise;

private:
    wxDECLARE_CLASS(imImageRaiseCmd);
};

class imImageSetImageTypeCmd : public imImageDocCmd {
public:
    imImageSetImageTypeCmd(imImageDocument* document, int imageType, int colours);
    ~imImageSetImageTypeCmd() override;
    imImage Apply() override;
    // A colour type of the library, such as TrueColorType. imImageDocument has a member of the
    // same name that holds a file format code; the two numberings are unrelated.
    int m_imageType;
    int m_colours;

private:
    wxDECLARE_CLASS(imImageSetImageTypeCmd);
};

#endif  // EDITOR_IMAGE_COMMANDS_H
