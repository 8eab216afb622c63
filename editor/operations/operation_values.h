// The logic the operation dialogs share, with no window in it: reading and
// writing numbers in the C locale, the pairing of a value field with its
// slider, the description of a dialog's value rows and its stored settings.
//
// Every dialog keeps its values only as the texts of its fields (the texts
// are the master values; sliders mirror them). Texts are read the way the C
// library's atof and atoi read them, but always in the C locale and without
// "inf", "nan" or hexadecimal forms, so a stored text means the same under
// every user locale and never reaches the image library as a NaN.
//
// Settings are stored as absolute keys group + "/" + name: a field's text as
// a string exactly as the field shows it (leading blanks included), a check
// box and the preview flag as the long 1 or 0.
//
// Thread: any (pure functions); the settings functions use the configuration
// object they are given.
#ifndef EDITOR_OPERATIONS_OPERATION_VALUES_H
#define EDITOR_OPERATIONS_OPERATION_VALUES_H

#include <wx/colour.h>
#include <wx/string.h>

#include <vector>

class wxConfigBase;

// The leading decimal number of `text` (leading blanks and one sign, digits
// with at most one point, an optional exponent); 0.0 when the text does not
// begin with one.
double imLeadingNumber(const wxString& text);
// The leading whole number (leading blanks, one sign, digits); 0 when there
// are none. Values beyond the int range are held at its ends.
int imLeadingInt(const wxString& text);
// printf in the C locale with one double (for %f/%g/%e formats) or, when the
// format's conversion is d, one int.
wxString imFormatNumber(const char* format, double value);
// The same format applied without exponent notation: a %g result in exponent
// form is written in plain decimal digits instead (fields refuse exponents).
wxString imFormatPlain(const char* format, double value);

// How a slider position stands for a field's value.
enum class imSliderScale {
    Whole = 1,        // position = the value (atoi of the text)
    Tenths = 10,      // position = value x 10, truncated
    Hundredths = 100  // position = value x 100, truncated
};

// One value of a dialog: a label, a typed field with its rtype and, when
// sliderMin <= sliderMax, a slider.
struct imValueRow {
    wxString label;        // untranslated label ("Radius:")
    wxString unit;         // untranslated unit label, empty for none
    wxString key;          // key name in the dialog's group ("Radius")
    wxString rtype;        // field specification ("F5,.1 50")
    wxString defaultText;  // text when nothing is stored and after Defaults
    int sliderMin = 0;
    int sliderMax = -1;  // below sliderMin: the row has no slider
    imSliderScale scale = imSliderScale::Whole;
    const char* sliderFormat = "%d";  // field text written from a slider position
    bool roundOnEdit = false;         // a typed value moves the slider to the nearest step
    bool atoiText = true;             // Whole rows: the slider takes atoi of the text, else
                                      // the leading number truncated

    bool HasSlider() const { return sliderMin <= sliderMax; }
};

// The slider position that a field text stands for: the leading number
// times the scale, truncated toward zero (plus one half first when
// `rounded`). Whole rows with atoiText take the leading whole number.
int imSliderFromText(const imValueRow& row, const wxString& text, bool rounded = false);
// The field text that a slider position writes: sliderFormat applied to the
// position (d formats) or to position / scale.
wxString imTextFromSlider(const imValueRow& row, int position);

// A check box remembered with a dialog ("Auto Radius").
struct imCheckRow {
    wxString label;     // untranslated
    wxString key;       // key name in the group
    long defaultValue;  // 1 or 0 when nothing is stored
};

// What a dialog stores: its group ("/UnsharpDialog"), its value rows and
// check boxes, and whether the preview flag is remembered as "DoPreview".
struct imDialogSettings {
    wxString group;
    std::vector<imValueRow> rows;
    std::vector<imCheckRow> checks;
    bool hasPreview = true;
};

// The stored state of a dialog, or the state to store.
struct imStoredValues {
    std::vector<wxString> texts;  // one per value row
    std::vector<bool> checks;     // one per check row
    bool preview = false;
};

// The full key group + "/" + name.
wxString imSettingKey(const wxString& group, const wxString& name);
// Reads every key with its default (a missing key only; an empty stored text
// stays empty).
imStoredValues imReadSettings(wxConfigBase* config, const imDialogSettings& settings);
// Writes the texts in row order, then the check boxes, then "DoPreview"
// (when the dialog has a preview).
void imWriteSettings(wxConfigBase* config, const imDialogSettings& settings,
                     const imStoredValues& values);
// The default state: every row's default text, every check's default, no
// preview.
imStoredValues imDefaultValues(const imDialogSettings& settings);

// A colour stored as three longs under "Amplitude" (red), "Wavelength"
// (green) and "Blue", each cut to its low eight bits; default black.
wxColour imReadStoredColour(wxConfigBase* config, const wxString& group);
void imWriteStoredColour(wxConfigBase* config, const wxString& group, const wxColour& colour);
// The label colour for a button whose face shows `colour`: black on pure
// white, white on every other colour.
wxColour imSwatchLabelColour(const wxColour& colour);

#endif  // EDITOR_OPERATIONS_OPERATION_VALUES_H
