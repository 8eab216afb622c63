// Shared logic of the operation dialogs (editor/operations/operation_values.h).
#include "editor/operations/operation_values.h"

#include "editor_test_util.h"

#include <gtest/gtest.h>

#include <clocale>

// Parsing takes the longest decimal prefix after leading blanks and yields 0 when there is none.
// "1e" gives 1 because an exponent without digits is not consumed, and "1,5" stops at the comma.
// Unlike C99 strtod, the words nan and inf and the hex form 0x10 count as no number or as the 0
// before the x.
TEST(OperationValues, LeadingNumberReadsLikeAtofInTheCLocale) {
    struct Case {
        const char* text;
        double value;
    } cases[] = {
        {"2.5", 2.5}, {"    3", 3.0}, {" -12.7x", -12.7}, {"", 0.0},
        {"abc", 0.0}, {".5", 0.5},    {"1.", 1.0},        {"-", 0.0},
        {".", 0.0},   {"1e2", 100.0}, {"1e", 1.0},        {"nan", 0.0},
        {"inf", 0.0}, {"0x10", 0.0},  {"1,5", 1.0},       {"  72.0000", 72.0},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(imLeadingNumber(c.text), c.value) << c.text;
}

TEST(OperationValues, LeadingIntReadsLikeAtoi) {
    EXPECT_EQ(imLeadingInt("  7"), 7);
    EXPECT_EQ(imLeadingInt("-5"), -5);
    EXPECT_EQ(imLeadingInt("1.9"), 1);
    EXPECT_EQ(imLeadingInt("x1"), 0);
    // Too large for a 32-bit int: the result is held at the maximum instead of wrapping.
    EXPECT_EQ(imLeadingInt("99999999999"), 2147483647);
}

TEST(OperationValues, NumbersAreWrittenWithAPointUnderAnyLocale) {
    // A null locale only queries the current setting. The returned string may be overwritten by
    // the next setlocale call, so it is copied before the switch.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    std::string saved = previous != nullptr ? previous : "C";
    // When the locale is not installed, setlocale returns null and changes nothing, so the checks
    // below still run under the locale already set.
    bool comma = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    EXPECT_EQ(imFormatNumber("%5.2g", 2.57), "  2.6");
    EXPECT_EQ(imFormatNumber("%8.4f", 72.0), " 72.0000");
    EXPECT_EQ(imFormatNumber("%3d", 7), "  7");
    EXPECT_EQ(imFormatNumber("%ld", 255), "255");
    EXPECT_DOUBLE_EQ(imLeadingNumber("2.5"), 2.5);
    // The locale is process-wide; left switched, it would affect number formatting in later tests.
    std::setlocale(LC_NUMERIC, saved.c_str());
    if (!comma) GTEST_LOG_(INFO) << "no comma locale installed; checked in the C locale only";
}

// Plain %.3g would turn 1234 into 1.23e+03. The digits are still cut to the format's precision,
// and zeros fill the remaining places, giving 1230.
TEST(OperationValues, PlainFormatNeverWritesAnExponent) {
    EXPECT_EQ(imFormatPlain("%.3g", 1234.0), "1230");
    EXPECT_EQ(imFormatPlain("%.2g", 123.0), "120");
    EXPECT_EQ(imFormatPlain("%.3g", 0.00001234), "0.0000123");
    EXPECT_EQ(imFormatPlain("%.3g", 2.54), "2.54");
}

TEST(OperationValues, SliderPairingByScale) {
    imValueRow tenths;
    tenths.scale = imSliderScale::Tenths;
    tenths.sliderFormat = "%5.2g";
    imValueRow hundredths;
    hundredths.scale = imSliderScale::Hundredths;
    hundredths.sliderFormat = "%5.2g";
    imValueRow whole;
    // In binary floating point 0.29 * 100 comes out just below 29, so truncation gives 28.
    EXPECT_EQ(imSliderFromText(hundredths, "0.29"), 28);  // truncated, not rounded
    EXPECT_EQ(imSliderFromText(hundredths, "2.999"), 299);
    EXPECT_EQ(imSliderFromText(tenths, "2.59"), 25);
    // The third argument switches from truncating to rounding: 0.25 * 10 = 2.5 becomes 3, not 2.
    EXPECT_EQ(imSliderFromText(tenths, "0.25", true), 3);
    EXPECT_EQ(imSliderFromText(whole, "1.5"), 1);
    EXPECT_EQ(imTextFromSlider(hundredths, 257), "  2.6");
    // 999 stands for 9.99, which two significant digits round to 10, padded to five characters.
    EXPECT_EQ(imTextFromSlider(hundredths, 999), "   10");
    EXPECT_EQ(imTextFromSlider(tenths, 155), "   16");  // glibc rounds the tie to even
    // 12.5 is an exact tie too, but its even neighbour lies below.
    EXPECT_EQ(imTextFromSlider(tenths, 125), "   12");
    EXPECT_EQ(imTextFromSlider(whole, 45), "45");
}

TEST(OperationValues, SettingsRoundTripKeepsBlanksAndUsesDefaultsForMissingKeys) {
    edtest::ScopedConfig config;
    imDialogSettings settings;
    settings.group = "/BlurDialog";
    imValueRow radius;
    radius.key = "Radius";
    radius.defaultText = "    0";
    settings.rows.push_back(radius);
    settings.checks.push_back({"Auto Radius", "AutoRadius", 1});
    // Nothing is stored yet, so the row's default text, the check's default of 1 and a cleared
    // preview come back.
    imStoredValues values = imReadSettings(config.Get(), settings);
    EXPECT_EQ(values.texts[0], "    0");
    EXPECT_TRUE(values.checks[0]);
    EXPECT_FALSE(values.preview);
    values.texts[0] = "  2.6";
    values.checks[0] = false;
    values.preview = true;
    imWriteSettings(config.Get(), settings, values);
    EXPECT_EQ(config->Read("/BlurDialog/Radius", ""), "  2.6");
    // The fallback 7 is neither 0 nor 1, so a key that was never written fails the check.
    EXPECT_EQ(config->ReadLong("/BlurDialog/AutoRadius", 7), 0);
    EXPECT_EQ(config->ReadLong("/BlurDialog/DoPreview", 7), 1);
    imStoredValues back = imReadSettings(config.Get(), settings);
    EXPECT_EQ(back.texts[0], "  2.6");
    EXPECT_FALSE(back.checks[0]);
    EXPECT_TRUE(back.preview);
    // An existing empty text stays empty: the default is only for a missing key.
    config->Write("/BlurDialog/Radius", "");
    EXPECT_EQ(imReadSettings(config.Get(), settings).texts[0], "");
}

TEST(OperationValues, StoredColourKeepsItsLowEightBits) {
    edtest::ScopedConfig config;
    EXPECT_EQ(imReadStoredColour(config.Get(), "/BorderDialog"), wxColour(0, 0, 0));
    // Amplitude holds red and Wavelength green. Masking to eight bits gives 300 - 256 = 44, 256
    // becomes 0 and -1 becomes 255.
    config->Write("/BorderDialog/Amplitude", 300L);
    config->Write("/BorderDialog/Wavelength", 256L);
    config->Write("/BorderDialog/Blue", -1L);
    EXPECT_EQ(imReadStoredColour(config.Get(), "/BorderDialog"), wxColour(44, 0, 255));
    imWriteStoredColour(config.Get(), "/FrameDialog", wxColour(10, 20, 30));
    EXPECT_EQ(config->ReadLong("/FrameDialog/Amplitude", 0), 10);
    EXPECT_EQ(config->ReadLong("/FrameDialog/Wavelength", 0), 20);
    EXPECT_EQ(config->ReadLong("/FrameDialog/Blue", 0), 30);
    EXPECT_EQ(imSwatchLabelColour(wxColour(255, 255, 255)), *wxBLACK);
    // One step below full white in a single channel is enough to switch the label from black to
    // white.
    EXPECT_EQ(imSwatchLabelColour(wxColour(255, 255, 254)), *wxWHITE);
}
