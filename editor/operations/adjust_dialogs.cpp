// The colour adjustment dialogs. See adjust_dialogs.h.
#include "editor/operations/adjust_dialogs.h"

#include "editor/operations/operation_specs.h"
#include "foundation/rtype_ctrl.h"

#include <wx/checkbox.h>
#include <wx/log.h>
#include <wx/slider.h>
#include <wx/utils.h>

#include <algorithm>
#include <cmath>

namespace {

bool HasDigit(const wxString& text) {
    return std::any_of(text.begin(), text.end(), [](wxUniChar c) { return c >= '0' && c <= '9'; });
}

// The number of decimals `text` shows after its point (0 without one).
int DecimalsShown(const wxString& text) {
    const int point = text.Find('.');
    if (point == wxNOT_FOUND) return 0;
    const wxString after = text.Mid(static_cast<size_t>(point) + 1);
    return static_cast<int>(std::count_if(after.begin(), after.end(),
                                          [](wxUniChar c) { return c >= '0' && c <= '9'; }));
}

// `value` to hundredths, with `decimals` decimals (0 to 2), or more where the
// hundredths need them.
wxString FormatHundredths(double value, int decimals) {
    const long long hundredths = std::llround(value * 100.0);
    int shown = std::max(0, std::min(decimals, 2));
    while (shown < 2 && hundredths % (shown == 0 ? 100 : 10) != 0) ++shown;
    const char* formats[] = {"%.0f", "%.1f", "%4.2f"};
    return imFormatNumber(formats[shown], hundredths / 100.0);
}

}  // namespace

// ---------------------------------------------------------------------------
// imHSLDialog

imHSLDialog::imHSLDialog(wxWindow* parent, const imImage& image, const wxBitmap& bitmap)
    : imPreviewingDialog(parent, wxGetTranslation("Adjust Hue/Saturation/Lightness"),
                         "imagehsldialog.html", imHSLSettings()) {
    Build(image, bitmap);
}

double imHSLDialog::GetHue() const {
    return FieldNumber(0);
}

double imHSLDialog::GetSaturation() const {
    return imPercentToFactor(FieldNumber(1));
}

double imHSLDialog::GetLightness() const {
    return imPercentToFactor(FieldNumber(2));
}

std::vector<double> imHSLDialog::GetValues() const {
    return {GetHue(), GetSaturation(), GetLightness()};
}

imImage imHSLDialog::Filter(const imImage& image, const std::vector<double>& values) const {
    imImage source(image);
    return source.HSL(values[0], values[1], values[2]);
}

std::vector<double> imHSLDialog::InitialLastValues() const {
    return {0.0, 0.0, 0.0};
}

wxString imHSLDialog::GetInvalidSampleMessage() const {
    return wxGetTranslation("Invalid image returned by GetSampleImage()");
}

bool imHSLDialog::TransferDataFromWindow() {
    // The fields' own check reads a text without a digit ("", "-", ".") as 0,
    // which lies inside each range here: an emptied box would pass and add a
    // step that changes nothing. It is refused with the range message, as the
    // other dialogs' fields refuse it (their ranges leave 0 out).
    for (size_t row = 0; row < GetSettings().rows.size(); ++row) {
        if (HasDigit(GetFieldText(row))) continue;
        // The rows' sliders span their fields' ranges.
        const imValueRow& spec = GetSettings().rows[row];
        wxBell();
        wxLogError(wxGetTranslation("Number must be between %g and %g"),
                   static_cast<double>(spec.sliderMin), static_cast<double>(spec.sliderMax));
        GetField(row)->SetFocus();
        return false;
    }
    return imPreviewingDialog::TransferDataFromWindow();
}

// ---------------------------------------------------------------------------
// imLevelsDialog

imLevelsDialog::imLevelsDialog(wxWindow* parent, const imImage& image, const wxBitmap& bitmap)
    : imPreviewingDialog(parent, wxGetTranslation("Levels"), "imagelevelsdialog.html",
                         imLevelsSettings()) {
    Build(image, bitmap);
}

int imLevelsDialog::GetBlackPoint() const {
    return FieldInt(0);
}

double imLevelsDialog::GetMidPoint() const {
    return FieldNumber(1);
}

int imLevelsDialog::GetWhitePoint() const {
    return FieldInt(2);
}

std::vector<double> imLevelsDialog::GetValues() const {
    return {static_cast<double>(GetBlackPoint()), GetMidPoint(),
            static_cast<double>(GetWhitePoint())};
}

imImage imLevelsDialog::Filter(const imImage& image, const std::vector<double>& values) const {
    imImage source(image);
    return source.Level(values[0], values[1], values[2]);
}

std::vector<double> imLevelsDialog::InitialLastValues() const {
    return {0.0, 1.0, 255.0};
}

wxString imLevelsDialog::GetInvalidSampleMessage() const {
    return wxGetTranslation("Invalid image returned by GetSampleImage()");
}

wxString imLevelsDialog::GetProgressMessage() const {
    return wxGetTranslation("Adjusting levels...");
}

// ---------------------------------------------------------------------------
// imGammaDialog

imGammaDialog::imGammaDialog(wxWindow* parent, const imImage& image, const wxBitmap& bitmap)
    : imPreviewingDialog(parent, wxGetTranslation("Gamma Correct"), "imagegammacorrectdialog.html",
                         imGammaSettings()) {
    Build(image, bitmap);
}

double imGammaDialog::GetRed() const {
    return FieldNumber(0);
}

double imGammaDialog::GetGreen() const {
    return FieldNumber(1);
}

double imGammaDialog::GetBlue() const {
    return FieldNumber(2);
}

std::vector<double> imGammaDialog::GetValues() const {
    return {GetRed(), GetGreen(), GetBlue()};
}

imImage imGammaDialog::Filter(const imImage& image, const std::vector<double>& values) const {
    imImage source(image);
    return source.Gamma(values[0], values[1], values[2]);
}

std::vector<double> imGammaDialog::InitialLastValues() const {
    return {0.0, 0.0, 0.0};
}

void imGammaDialog::ShiftOthers(size_t row, double delta, int decimals) {
    if (!IsChecked(0)) return;
    for (size_t other = 0; other < 3; ++other) {
        if (other == row) continue;
        double value = imShiftGamma(FieldNumber(other), delta);
        SetFieldText(other, FormatHundredths(value, decimals));
        GetSlider(other)->SetValue(static_cast<int>(value * 100.0));
    }
}

void imGammaDialog::OnSliderMoved(size_t row, int position) {
    double old = FieldNumber(row);
    SetFieldText(row, imFormatNumber("%4.2f", position / 100.0));
    ShiftOthers(row, FieldNumber(row) - old);
}

void imGammaDialog::OnFieldEdited(size_t row) {
    // The difference is taken from the slider's value before the edit.
    double old = GetSlider(row)->GetValue() / 100.0;
    SetSliderFromField(row);
    // The linked fields take the typed text's form ("2.2" beside "2.2", not
    // "2.20"), with the hundredths where their values have them.
    ShiftOthers(row, FieldNumber(row) - old, DecimalsShown(GetFieldText(row)));
}
