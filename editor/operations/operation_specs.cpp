// The previewing dialogs' descriptions. See operation_specs.h.
#include "editor/operations/operation_specs.h"

#include "foundation/image.h"

#include <algorithm>
#include <cmath>

namespace {

// The slider bounds are positions, meaning the value times the scale: 0.1 to 50 in Tenths is 1 to
// 500. roundOnEdit and atoiText keep the struct's defaults, so a caller that needs another rule
// changes the returned row before pushing it. format is kept as a bare pointer and must outlive
// the row, as a string literal does.
imValueRow Row(const wxString& label, const wxString& key, const wxString& rtype,
               const wxString& defaultText, int sliderMin, int sliderMax, imSliderScale scale,
               const char* format, const wxString& unit = wxString()) {
    imValueRow row;
    row.label = label;
    row.unit = unit;
    row.key = key;
    row.rtype = rtype;
    row.defaultText = defaultText;
    row.sliderMin = sliderMin;
    row.sliderMax = sliderMax;
    row.scale = scale;
    row.sliderFormat = format;
    return row;
}

// hasPreview keeps its default of true, so a description started here also stores "DoPreview". The
// group has no trailing slash because imSettingKey adds one before the key name.
imDialogSettings Settings(const wxString& group) {
    imDialogSettings settings;
    settings.group = group;
    return settings;
}

// "F5,%g %g" with the two bounds.
wxString NumberRType(double min, double max) {
    return "F5," + imFormatNumber("%g", min) + " " + imFormatNumber("%g", max);
}

int Hundredths(double value) {
    // Truncates as imSliderFromText does, so a bound and the same number typed in the field land
    // on one position: 0.29 * 100.0 falls just short of 29 and gives 28 in both places.
    return static_cast<int>(value * 100.0);
}

}  // namespace

imDialogSettings imHSLSettings() {
    imDialogSettings s = Settings("/HSLDialog");
    // The elements of the braced list are const, so each row is copied to be altered before the
    // push. Push order matters: the dialog finds a field, its slider and its stored text by row
    // index.
    for (imValueRow row :
         {Row("Hue:", "Hue", "F6,-180 180", "0", -180, 180, imSliderScale::Whole, "%6.2f"),
          Row("Saturation:", "Saturation", "F6,-100 100", "0", -100, 100, imSliderScale::Whole,
              "%6.2f"),
          Row("Lightness:", "Lightness", "F6,-100 100", "0", -100, 100, imSliderScale::Whole,
              "%6.2f")}) {
        // The text then goes through imLeadingNumber: "1e2" puts the slider at 100, where
        // imLeadingInt would stop at the e and give 1.
        row.atoiText = false;  // the slider takes the typed value truncated
        s.rows.push_back(row);
    }
    return s;
}

double imPercentToFactor(double percent) {
    // Nothing is clamped here: -150 would give -0.5, so the range has to be held by the field.
    return (percent + 100.0) / 100.0;
}

imDialogSettings imLevelsSettings() {
    imDialogSettings s = Settings("/LevelsDialog");
    s.rows.push_back(
        Row("Black Point:", "BlackPoint", "3I,0 255", "0", 0, 255, imSliderScale::Whole, "%3d"));
    imValueRow mid = Row("Mid Point/Gamma:", "MidPoint", "F4,0.1 10", "1.0", 1, 100,
                         imSliderScale::Tenths, "%4.2f");
    // A typed 2.37 becomes 23.7 + 0.5 = 24.2 and moves the slider to 24, where truncation would
    // give 23. The field keeps 2.37.
    mid.roundOnEdit = true;
    s.rows.push_back(mid);
    s.rows.push_back(
        Row("White Point:", "WhitePoint", "3I,0 255", "255", 0, 255, imSliderScale::Whole, "%3d"));
    return s;
}

imDialogSettings imGammaSettings() {
    imDialogSettings s = Settings("/GammaDialog");
    s.rows.push_back(
        Row("Red:", "Red", "F4,.2 5", "1.0", 20, 500, imSliderScale::Hundredths, "%4.2f"));
    s.rows.push_back(
        Row("Green:", "Green", "F4,.2 5", "1.0", 20, 500, imSliderScale::Hundredths, "%4.2f"));
    s.rows.push_back(
        Row("Blue:", "Blue", "F4,.2 5", "1.0", 20, 500, imSliderScale::Hundredths, "%4.2f"));
    // The stored default of 1 means linked until the user has saved a 0. The first string is the
    // label to translate, the second the key; changing the key would orphan saved choices.
    s.checks.push_back({"Link", "Link", 1});
    return s;
}

double imShiftGamma(double value, double delta) {
    double v = value + delta;
    // These bounds repeat those of the Gamma rows and must change with them. A shift held at an
    // end is not undone by its opposite: 4.9 + 0.3 gives 5.0, and 5.0 - 0.3 gives 4.7.
    if (v < 0.2) return 0.2;
    if (v > 5.0) return 5.0;
    return v;
}

imDialogSettings imRadiusSigmaSettings(const wxString& group, bool hasAutoRadius, double radiusMin,
                                       double radiusMax, double radiusDefault, double sigmaMin,
                                       double sigmaMax, double sigmaDefault) {
    imDialogSettings s = Settings(group);
    // Each bound is used twice, as text for the field and as a position for the slider, which
    // keeps the two ranges equal: 0.1 to 50 gives "F5,0.1 50" and 10 to 5000. The default keeps
    // two significant digits padded to five characters, so 2.0 becomes "    2"; imLeadingNumber
    // skips the blanks.
    s.rows.push_back(Row("Radius:", "Radius", NumberRType(radiusMin, radiusMax),
                         imFormatNumber("%5.2g", radiusDefault), Hundredths(radiusMin),
                         Hundredths(radiusMax), imSliderScale::Hundredths, "%5.2g"));
    s.rows.push_back(Row("Sigma:", "Sigma", NumberRType(sigmaMin, sigmaMax),
                         imFormatNumber("%5.2g", sigmaDefault), Hundredths(sigmaMin),
                         Hundredths(sigmaMax), imSliderScale::Hundredths, "%5.2g"));
    // Without the check box the list stays empty, and the dialog's IsChecked(0) then answers
    // false.
    if (hasAutoRadius) s.checks.push_back({"Auto Radius", "AutoRadius", 1});
    return s;
}

imDialogSettings imRadiusSettings(const wxString& group, bool hasAutoRadius, double radiusMin,
                                  double radiusMax, double radiusDefault) {
    imDialogSettings s = Settings(group);
    // The key is the same for every filter built here; only the group keeps their stored values
    // apart, so two dialogs given one group would share them.
    s.rows.push_back(Row("Radius:", "Radius", NumberRType(radiusMin, radiusMax),
                         imFormatNumber("%5.2g", radiusDefault), Hundredths(radiusMin),
                         Hundredths(radiusMax), imSliderScale::Hundredths, "%5.2g"));
    if (hasAutoRadius) s.checks.push_back({"Auto Radius", "AutoRadius", 1});
    return s;
}

unsigned int imSpreadPixels(double radius) {
    // The negated test also catches a NaN, which radius <= 0.0 would let through to the cast.
    if (!(radius > 0.0)) return 0;
    // Converting a double beyond the target's range is undefined, so large radii are held at the
    // 32-bit maximum first. Below it the cast truncates: 3.9 gives 3 and 0.7 gives 0.
    if (radius >= 4294967295.0) return 4294967295u;
    return static_cast<unsigned int>(radius);
}

imDialogSettings imUnsharpSettings() {
    imDialogSettings s = Settings("/UnsharpDialog");
    // Position 25 writes "  2.5". From 10 upwards the two digits of "%5.2g" leave whole numbers,
    // so position 123 writes "   12"; as the range ends at 50, no exponent appears.
    s.rows.push_back(Row("Radius:", "Radius", "F5,.1 50", "2.0", 1, 500, imSliderScale::Tenths,
                         "%5.2g", "pixels"));
    s.rows.push_back(Row("Sigma:", "Sigma", "F5,.1 50", "2.0", 1, 500, imSliderScale::Tenths,
                         "%5.2g", "pixels"));
    s.rows.push_back(
        Row("Amount:", "Amount", "3I,1 500", "100", 1, 500, imSliderScale::Whole, "%d", "%"));
    s.rows.push_back(Row("Threshold:", "Threshold", "3I,0 255", "0", 0, 255, imSliderScale::Whole,
                         "%d", "levels"));
    s.checks.push_back({"Auto Radius", "AutoRadius", 1});
    return s;
}

imDialogSettings imAddNoiseSettings() {
    return Settings("/AddNoiseDialog");
}

int imNoiseIndex(long stored) {
    // The test runs on the long before the cast, so a stored number too large for an int cannot
    // wrap round into a valid index.
    return stored >= 0 && stored < imImage::GetNoiseCount() ? static_cast<int>(stored) : 0;
}

imDialogSettings imImplodeSettings() {
    imDialogSettings s = Settings("/ImplodeDialog");
    s.rows.push_back(Row("Amount (%):", "Implode", "F5,0.1 100.0", "50.0", 1, 1000,
                         imSliderScale::Tenths, "%g"));
    return s;
}

imDialogSettings imSolarizeSettings() {
    imDialogSettings s = Settings("/SolarizeDialog");
    // The l in "%ld" makes imFormatNumber pass a long; printf needs the argument type to match the
    // format.
    s.rows.push_back(
        Row("Threshold:", "Threshold", "5I,1 255", "127", 1, 255, imSliderScale::Whole, "%ld"));
    return s;
}

imDialogSettings imSwirlSettings() {
    imDialogSettings s = Settings("/SwirlDialog");
    s.rows.push_back(
        Row("Amount (degrees):", "Amount", "F3,1 360", "1.0", 1, 360, imSliderScale::Whole, "%d"));
    return s;
}

imDialogSettings imWaveSettings(int imageWidth) {
    // With a width of 0 the slider's maximum would fall below its minimum of 1, and HasSlider
    // would then drop the slider.
    int width = std::max(1, imageWidth);
    imDialogSettings s = Settings("/WaveDialog");
    s.rows.push_back(Row("Amplitude:", "Amplitude", NumberRType(0.1, 100), "1.0", 1, 1000,
                         imSliderScale::Tenths, "%.1f"));
    // A width of 640 gives "5I,1 640" and the default "320". A wavelength saved with a wider image
    // can exceed this range when read back; the dialog then clamps the slider position.
    s.rows.push_back(Row("Wavelength:", "Wavelength", "5I,1 " + imFormatNumber("%d", width),
                         imFormatNumber("%d", width / 2), 1, width, imSliderScale::Whole, "%d"));
    return s;
}

imDialogSettings imThresholdSettings() {
    imDialogSettings s = Settings("/ThresholdDialog");
    const char* labels[] = {"Red Channel:", "Green Channel:", "Blue Channel:", "Opacity:"};
    const char* keys[] = {"Radius", "Sigma", "Amount", "Threshold"};
    // i pairs a label with its key, so both arrays must keep the same order.
    for (int i = 0; i < 4; ++i) {
        s.rows.push_back(
            Row(labels[i], keys[i], "5I,0 255", "0", 1, 255, imSliderScale::Whole, "%d"));
    }
    return s;
}

imDialogSettings imMotionBlurSettings() {
    imDialogSettings s = Settings("/MotionBlurDialog");
    s.rows.push_back(Row("Radius:", "Radius", "F5,.1 50", "2.0", 1, 500, imSliderScale::Tenths,
                         "%5.2g", "pixels"));
    s.rows.push_back(Row("Sigma:", "Sigma", "F5,.1 50", "2.0", 1, 500, imSliderScale::Tenths,
                         "%5.2g", "pixels"));
    s.rows.push_back(
        Row("Angle:", "Angle", "3I,0 359", "0", 0, 359, imSliderScale::Whole, "%d", "degrees"));
    s.checks.push_back({"Auto Radius", "AutoRadius", 1});
    return s;
}

imDialogSettings imColorizeSettings() {
    imDialogSettings s = Settings("/ColorizeDialog");
    // The colour is no row, so it is read and written apart from these settings. Its keys differ
    // from "Opacity", so both can share the group.
    s.rows.push_back(
        Row("Opacity:", "Opacity", "3D,1 100", "50", 1, 100, imSliderScale::Whole, "%d"));
    return s;
}

imDialogSettings imShadeSettings() {
    imDialogSettings s = Settings("/ShadeDialog");
    s.rows.push_back(Row("Azimuth:", "Azimuth", "3I,0 359", "180", 1, 359, imSliderScale::Whole,
                         "%d", "degrees"));
    s.rows.push_back(Row("Elevation:", "Elevation", "3I,0 359", "180", 1, 359, imSliderScale::Whole,
                         "%d", "degrees"));
    s.checks.push_back({"Grayscale", "Gray", 0});
    return s;
}
