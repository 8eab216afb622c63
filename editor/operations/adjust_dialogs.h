// The colour adjustment dialogs: hue/saturation/lightness, levels and gamma.
// Each previews its operation on the panel's sample (previewing_dialog.h)
// and, after OK, hands its values to the editor's command through the
// accessors below; the command applies the same imImage operation with the
// same values to the whole image.
#ifndef EDITOR_OPERATIONS_ADJUST_DIALOGS_H
#define EDITOR_OPERATIONS_ADJUST_DIALOGS_H

#include "editor/operations/previewing_dialog.h"

// "Adjust Hue/Saturation/Lightness": imImage::HSL(GetHue(), GetSaturation(),
// GetLightness()).
class imHSLDialog : public imPreviewingDialog {
public:
    imHSLDialog(wxWindow* parent, const imImage& image, const wxBitmap& bitmap);

    double GetHue() const;         // degrees, as typed
    double GetSaturation() const;  // factor: (percent + 100) / 100
    double GetLightness() const;   // factor: (percent + 100) / 100

    std::vector<double> GetValues() const override;
    imImage Filter(const imImage& image, const std::vector<double>& values) const override;

    // OK's last check: a field without a digit (emptied, or "-" alone) is
    // refused with its range message, and the field takes the focus.
    bool TransferDataFromWindow() override;

protected:
    std::vector<double> InitialLastValues() const override;
    wxString GetInvalidSampleMessage() const override;
};

// "Levels": imImage::Level(GetBlackPoint(), GetMidPoint(), GetWhitePoint()),
// points 0-255 and the mid point a gamma.
class imLevelsDialog : public imPreviewingDialog {
public:
    imLevelsDialog(wxWindow* parent, const imImage& image, const wxBitmap& bitmap);

    int GetBlackPoint() const;
    double GetMidPoint() const;
    int GetWhitePoint() const;

    std::vector<double> GetValues() const override;
    imImage Filter(const imImage& image, const std::vector<double>& values) const override;

protected:
    std::vector<double> InitialLastValues() const override;
    wxString GetInvalidSampleMessage() const override;
    wxString GetProgressMessage() const override;
};

// "Gamma Correct": imImage::Gamma(GetRed(), GetGreen(), GetBlue()). With
// "Link" ticked, a change of one channel moves the other two by the same
// difference, each held within 0.2 to 5; a slider writes them "%4.2f", a
// typed value in the typed text's form.
class imGammaDialog : public imPreviewingDialog {
public:
    imGammaDialog(wxWindow* parent, const imImage& image, const wxBitmap& bitmap);

    double GetRed() const;
    double GetGreen() const;
    double GetBlue() const;

    std::vector<double> GetValues() const override;
    imImage Filter(const imImage& image, const std::vector<double>& values) const override;

protected:
    std::vector<double> InitialLastValues() const override;
    void OnSliderMoved(size_t row, int position) override;
    void OnFieldEdited(size_t row) override;

private:
    // Shifts the two channels other than `row` by `delta` when linked, each
    // written with `decimals` decimals (or more, to hundredths, where its
    // value needs them).
    void ShiftOthers(size_t row, double delta, int decimals = 2);
};

#endif  // EDITOR_OPERATIONS_ADJUST_DIALOGS_H
