// Shared logic of the operation dialogs. See operation_values.h.
#include "editor/operations/operation_values.h"

#include <wx/config.h>
#include <wx/gdicmn.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <locale.h>
#include <string>

namespace {

// Runs snprintf with the C locale's decimal point, whatever the process
// locale says.
template <typename T>
std::string FormatInC(const char* format, T value) {
    // Made once for each T, at the first call, and kept for the life of the process.
    static locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    // uselocale affects only the calling thread, so other threads keep their own number format.
    // The previous locale must be restored before returning, or the caller would go on in the C
    // locale.
    locale_t previous = uselocale(c);
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, format, value);
    uselocale(previous);
    return buffer;
}

bool IsIntFormat(const char* format) {
    const char* percent = std::strchr(format, '%');
    if (percent == nullptr) return false;
    // Skips flags, width, precision and the l modifier to reach the conversion letter: "%5.2g"
    // stops at g, "%ld" at d. Only the first percent sign counts.
    const char* conversion = percent + 1 + std::strspn(percent + 1, "-+ #0123456789.l");
    return *conversion == 'd' || *conversion == 'i';
}

bool IsLongFormat(const char* format) {
    return std::strstr(format, "%l") != nullptr || std::strstr(format, "ld") != nullptr;
}

}  // namespace

double imLeadingNumber(const wxString& text) {
    // The end of the number is found by hand and only that part goes to strtod_l, which by itself
    // would also take "inf", "nan" and "0x1F". Here "0x1F" ends after its first digit and gives 0.
    std::string s = text.ToStdString(wxConvUTF8);
    size_t i = 0;
    while (i < s.size() && std::strchr(" \t\n\r\f\v", s[i]) != nullptr) ++i;
    size_t start = i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t digits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
    }
    // A lone sign or point is no number. "5." and ".5" each count one digit and pass.
    if (digits == 0) return 0.0;
    size_t end = i;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        if (j < s.size() && s[j] >= '0' && s[j] <= '9') {
            while (j < s.size() && s[j] >= '0' && s[j] <= '9') ++j;
            // The exponent is taken only if a digit follows it: "2e3" gives 2000, while "2e" and
            // "2e+" give 2.
            end = j;
        }
    }
    std::string number = s.substr(start, end - start);
    static locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    double value = strtod_l(number.c_str(), nullptr, c);
    // "1e999" is well formed but overflows to infinity; it comes back as 0, not as the largest
    // double.
    return std::isfinite(value) ? value : 0.0;
}

int imLeadingInt(const wxString& text) {
    std::string s = text.ToStdString(wxConvUTF8);
    size_t i = 0;
    while (i < s.size() && std::strchr(" \t\n\r\f\v", s[i]) != nullptr) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    long long value = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
        value = value * 10 + (s[i++] - '0');
        if (value > std::numeric_limits<int>::max()) {
            // Pinning the value at 2147483648 keeps a long run of digits from overflowing: the
            // next step reaches at most 21474836489 and is pinned again. The extra 1 lets
            // "-2147483648" come out exactly after negation.
            value = static_cast<long long>(std::numeric_limits<int>::max()) + 1;
        }
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

wxString imFormatNumber(const char* format, double value) {
    // printf reads its argument by the conversion letter, so a d format must be given an integer.
    // The cast truncates: 2.9 with "%d" gives "2". The value must fit the integer type.
    if (IsIntFormat(format)) {
        if (IsLongFormat(format)) return FormatInC(format, static_cast<long>(value));
        return FormatInC(format, static_cast<int>(value));
    }
    return FormatInC(format, value);
}

wxString imFormatPlain(const char* format, double value) {
    std::string text = imFormatNumber(format, value).ToStdString();
    // Text without an exponent needs no rewriting, and an infinity or NaN has no decimal digits to
    // write.
    if (text.find_first_of("eE") == std::string::npos || !std::isfinite(value)) return text;
    // Re-write the rounded value (the digits %g kept) in plain decimals.
    double rounded = std::strtod(FormatInC("%.17g", std::atof(text.c_str())).c_str(), nullptr);
    // For 150 and "%5.2g" the text "1.5e+02" becomes "150.0000000000", is trimmed to "150" and
    // padded to "  150".
    std::string plain = FormatInC("%.10f", rounded);
    // Without this test, the trimming would eat zeros of a whole number; with a point present it
    // stops there.
    if (plain.find('.') != std::string::npos) {
        while (!plain.empty() && plain.back() == '0') plain.pop_back();
        if (!plain.empty() && plain.back() == '.') plain.pop_back();
    }
    // Keep the width the format asked for.
    const char* percent = std::strchr(format, '%');
    // atoi stops at the precision's point, so "%5.2g" gives 5; "%g" gives 0 and no padding.
    int width = percent != nullptr ? std::atoi(percent + 1) : 0;
    if (static_cast<int>(plain.size()) < width) plain.insert(0, width - plain.size(), ' ');
    return plain;
}

int imSliderFromText(const imValueRow& row, const wxString& text, bool rounded) {
    if (row.scale == imSliderScale::Whole && row.atoiText) return imLeadingInt(text);
    // The enumerator's number is the multiplier: "2.5" in a Tenths row gives 25.
    double position = imLeadingNumber(text) * static_cast<int>(row.scale);
    if (rounded) position += 0.5;
    // Compared as a double, because converting an out-of-range double to int is undefined. The
    // result may still lie outside the row's slider range; callers clamp it.
    if (position >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (position <= std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(position);
}

wxString imTextFromSlider(const imValueRow& row, int position) {
    // A d format gets the bare position, undivided by the scale, so it suits Whole rows. Position
    // 25 of a Tenths row with "%.1f" gives "2.5".
    if (IsIntFormat(row.sliderFormat)) return imFormatNumber(row.sliderFormat, position);
    return imFormatNumber(row.sliderFormat,
                          position / static_cast<double>(static_cast<int>(row.scale)));
}

wxString imSettingKey(const wxString& group, const wxString& name) {
    return group + "/" + name;
}

imStoredValues imReadSettings(wxConfigBase* config, const imDialogSettings& settings) {
    // Starting from the defaults sizes both lists to the description, so the loops below can index
    // them, and a null config still yields a complete state.
    imStoredValues values = imDefaultValues(settings);
    if (config == nullptr) return values;
    for (size_t i = 0; i < settings.rows.size(); ++i) {
        values.texts[i] = config->Read(imSettingKey(settings.group, settings.rows[i].key),
                                       settings.rows[i].defaultText);
    }
    for (size_t i = 0; i < settings.checks.size(); ++i) {
        long value = settings.checks[i].defaultValue;
        config->Read(imSettingKey(settings.group, settings.checks[i].key), &value,
                     settings.checks[i].defaultValue);
        values.checks[i] = value != 0;
    }
    if (settings.hasPreview) {
        long preview = 0;
        config->Read(imSettingKey(settings.group, "DoPreview"), &preview, 0L);
        values.preview = preview != 0;
    }
    return values;
}

void imWriteSettings(wxConfigBase* config, const imDialogSettings& settings,
                     const imStoredValues& values) {
    if (config == nullptr) return;
    // The second bound allows a shorter list of texts; rows beyond it keep what is already stored.
    for (size_t i = 0; i < settings.rows.size() && i < values.texts.size(); ++i) {
        config->Write(imSettingKey(settings.group, settings.rows[i].key), values.texts[i]);
    }
    for (size_t i = 0; i < settings.checks.size() && i < values.checks.size(); ++i) {
        config->Write(imSettingKey(settings.group, settings.checks[i].key),
                      values.checks[i] ? 1L : 0L);
    }
    if (settings.hasPreview) {
        config->Write(imSettingKey(settings.group, "DoPreview"), values.preview ? 1L : 0L);
    }
    // Commits the changes now instead of leaving them to the config object's end. Anything the
    // caller wrote to the same object beforehand is committed too.
    config->Flush();
}

imStoredValues imDefaultValues(const imDialogSettings& settings) {
    imStoredValues values;
    for (const imValueRow& row : settings.rows) values.texts.push_back(row.defaultText);
    for (const imCheckRow& check : settings.checks)
        values.checks.push_back(check.defaultValue != 0);
    return values;
}

wxColour imReadStoredColour(wxConfigBase* config, const wxString& group) {
    long red = 0, green = 0, blue = 0;
    if (config != nullptr) {
        config->Read(imSettingKey(group, "Blue"), &blue, 0L);
        config->Read(imSettingKey(group, "Wavelength"), &green, 0L);
        config->Read(imSettingKey(group, "Amplitude"), &red, 0L);
    }
    // The mask brings any stored long into a channel's range: 256 becomes 0 and -1 becomes 255.
    return wxColour(static_cast<unsigned char>(red & 0xff),
                    static_cast<unsigned char>(green & 0xff),
                    static_cast<unsigned char>(blue & 0xff));
}

// Does not flush, so it depends on a later Flush, such as the one in imWriteSettings. Alpha is not
// stored.
void imWriteStoredColour(wxConfigBase* config, const wxString& group, const wxColour& colour) {
    if (config == nullptr) return;
    config->Write(imSettingKey(group, "Amplitude"), static_cast<long>(colour.Red()));
    config->Write(imSettingKey(group, "Wavelength"), static_cast<long>(colour.Green()));
    config->Write(imSettingKey(group, "Blue"), static_cast<long>(colour.Blue()));
}

wxColour imSwatchLabelColour(const wxColour& colour) {
    // IsOk comes first because the channels of an invalid colour have no meaning; such a colour
    // counts as not white.
    bool white =
        colour.IsOk() && colour.Red() == 255 && colour.Green() == 255 && colour.Blue() == 255;
    return white ? *wxBLACK : *wxWHITE;
}
