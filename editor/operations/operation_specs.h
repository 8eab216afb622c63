// What each previewing operation dialog stores and how its fields read: the
// value rows, check boxes and key groups, and the conversions between the
// fields' texts and the values handed to the image object. No window here;
// the dialogs (adjust_dialogs.h, filter_dialogs.h, effect_dialogs.h,
// channel_dialogs.h) build their controls from these descriptions.
//
// Values reach the image object in their 8-bit meaning (levels, thresholds,
// colours 0-255; opacity 255 opaque): the image object scales them for the
// library, so nothing here scales them again.
#ifndef EDITOR_OPERATIONS_OPERATION_SPECS_H
#define EDITOR_OPERATIONS_OPERATION_SPECS_H

#include "editor/operations/operation_values.h"

#include <wx/string.h>

// Hue, saturation and lightness: rows Hue (-180 to 180 degrees), Saturation
// and Lightness (-100 to 100 percent); group "/HSLDialog".
imDialogSettings imHSLSettings();
// A saturation or lightness percentage as the factor HSL takes:
// (percent + 100) / 100, so -100 gives 0, 0 gives 1 and 100 gives 2.
double imPercentToFactor(double percent);

// Levels: rows BlackPoint, MidPoint, WhitePoint; group "/LevelsDialog".
imDialogSettings imLevelsSettings();

// Gamma: rows Red, Green, Blue (0.2 to 5) and the check box "Link";
// group "/GammaDialog".
imDialogSettings imGammaSettings();
// A gamma shifted by `delta` and held within 0.2 to 5.0.
double imShiftGamma(double value, double delta);

// The radius-and-sigma filters (Blur, Emboss, Gaussian Blur, Sharpen,
// Charcoal): rows Radius and Sigma, check box "Auto Radius" when asked for.
imDialogSettings imRadiusSigmaSettings(const wxString& group, bool hasAutoRadius, double radiusMin,
                                       double radiusMax, double radiusDefault, double sigmaMin,
                                       double sigmaMax, double sigmaDefault);
// The one-radius filters (Edge Detect, Median Filter, Reduce Noise, Spread,
// Oil Paint).
imDialogSettings imRadiusSettings(const wxString& group, bool hasAutoRadius, double radiusMin,
                                  double radiusMax, double radiusDefault);
// Spread takes whole pixels: the radius truncated toward zero, 0 for a
// negative radius.
unsigned int imSpreadPixels(double radius);

// Unsharp mask: Radius, Sigma (0.1 to 50 pixels), Amount (1 to 500 %),
// Threshold (0 to 255 levels), "Auto Radius"; group "/UnsharpDialog".
imDialogSettings imUnsharpSettings();
// Add noise: no value row, the stored list index "NoiseType"; group
// "/AddNoiseDialog".
imDialogSettings imAddNoiseSettings();
// A stored noise index, held to an entry of the noise table (0 when outside).
int imNoiseIndex(long stored);
// Implode: "Implode" (0.1 to 100 %); group "/ImplodeDialog".
imDialogSettings imImplodeSettings();
// Solarize: "Threshold" (1 to 255); group "/SolarizeDialog".
imDialogSettings imSolarizeSettings();
// Swirl: "Amount" (1 to 360 degrees); group "/SwirlDialog".
imDialogSettings imSwirlSettings();
// Wave: "Amplitude" (0.1 to 100) and "Wavelength" (1 to the image's width,
// default half of it); group "/WaveDialog". A width below 1 counts as 1.
imDialogSettings imWaveSettings(int imageWidth);

// Threshold: four levels 0-255 stored under "Radius" (red), "Sigma"
// (green), "Amount" (blue) and "Threshold" (opacity); group
// "/ThresholdDialog".
imDialogSettings imThresholdSettings();
// Motion blur: Radius, Sigma (0.1 to 50), Angle (0 to 359), "Auto Radius";
// group "/MotionBlurDialog".
imDialogSettings imMotionBlurSettings();
// Colorize: "Opacity" (1 to 100 %), the colour stored by
// imReadStoredColour; group "/ColorizeDialog".
imDialogSettings imColorizeSettings();
// Shade: Azimuth and Elevation (0 to 359 degrees), "Grayscale"; group
// "/ShadeDialog".
imDialogSettings imShadeSettings();

#endif  // EDITOR_OPERATIONS_OPERATION_SPECS_H
