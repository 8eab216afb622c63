// The colour adjustment dialogs. See adjust_dialogs.h.
#include "editor/operations/adjust_dialogs.h"

#include "editor/operations/operation_specs.h"

#include <wx/checkbox.h>
#include <wx/slider.h>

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

void imGammaDialog::ShiftOthers(size_t row, double delta) {
    if (!IsChecked(0)) return;
    for (size_t other = 0; other < 3; ++other) {
        if (other == row) continue;
        double value = imShiftGamma(FieldNumber(other), delta);
        SetFieldText(other, imFormatNumber("%4.2f", value));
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
    ShiftOthers(row, FieldNumber(row) - old);
}
