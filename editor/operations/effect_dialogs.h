// Unsharp mask, add noise, implode, solarize, swirl and wave: previewing
// operation dialogs (previewing_dialog.h) with their own values. Each
// accessor gives the value exactly as the editor's command hands it to the
// image object, which is also what the preview uses.
#ifndef EDITOR_OPERATIONS_EFFECT_DIALOGS_H
#define EDITOR_OPERATIONS_EFFECT_DIALOGS_H

#include "editor/operations/previewing_dialog.h"

class wxComboBox;

// imImage::UnsharpMask(GetRadius(), GetSigma(), GetAmount(), GetThreshold()).
class imUnsharpDialog : public imPreviewingDialog {
public:
    imUnsharpDialog(wxWindow* parent, const imImage& image, const wxBitmap& bitmap);

    double GetRadius() const;  // 0 while "Auto Radius" is ticked
    double GetSigma() const;
    double GetAmount() const;     // the percentage as a fraction
    double GetThreshold() const;  // levels 0-255 (the image object takes levels)

    std::vector<double> GetValues() const override;
    imImage Filter(const imImage& image, const std::vector<double>& values) const override;

protected:
    bool IsRowEnabled(size_t row) const override;
};

// imImage::AddNoise(GetNoiseType()).
class imAddNoiseDialog : public imPreviewingDialog {
public:
    imAddNoiseDialog(wxWindow* parent, const imImage& image, const wxBitmap& bitmap);

    // The library's noise type of the chosen entry.
    int GetNoiseType() const;
    wxComboBox* GetNoiseTypeCombo() const { return m_noiseTypeCombo; }

    std::vector<double> GetValues() const override;
    imImage Filter(const imImage& image, const std::vector<double>& values) const override;

protected:
    void AddRowsBefore(wxFlexGridSizer* grid, int columns) override;
    void ResetExtraDefaults() override;
    void WriteExtraSettings(wxConfigBase* config) override;
    wxString GetInvalidSampleMessage() const override;

private:
    void OnNoiseTypeSelected(wxCommandEvent& event);
    wxComboBox* m_noiseTypeCombo = nullptr;
};

// imImage::Implode(GetAmount()); the field holds percent.
class imImplodeDialog : public imPreviewingDialog {
public:
    imImplodeDialog(wxWindow* parent, const imImage& image, const wxBitmap& bitmap);
    double GetAmount() const;  // the percentage as a fraction
    std::vector<double> GetValues() const override;
    imImage Filter(const imImage& image, const std::vector<double>& values) const override;
};

// imImage::Solarize(GetThreshold()), a level 0-255.
class imSolarizeDialog : public imPreviewingDialog {
public:
    imSolarizeDialog(wxWindow* parent, const imImage& image, const wxBitmap& bitmap);
    double GetThreshold() const;
    std::vector<double> GetValues() const override;
    imImage Filter(const imImage& image, const std::vector<double>& values) const override;
};

// imImage::Swirl(GetAmount()), degrees.
class imSwirlDialog : public imPreviewingDialog {
public:
    imSwirlDialog(wxWindow* parent, const imImage& image, const wxBitmap& bitmap);
    double GetAmount() const;
    std::vector<double> GetValues() const override;
    imImage Filter(const imImage& image, const std::vector<double>& values) const override;
};

// imImage::Wave(GetAmplitude(), GetWavelength()), pixels; the wavelength
// runs from 1 to the image's width and defaults to half of it.
class imWaveDialog : public imPreviewingDialog {
public:
    imWaveDialog(wxWindow* parent, const imImage& image, const wxBitmap& bitmap);
    double GetAmplitude() const;
    double GetWavelength() const;
    std::vector<double> GetValues() const override;
    imImage Filter(const imImage& image, const std::vector<double>& values) const override;
};

#endif  // EDITOR_OPERATIONS_EFFECT_DIALOGS_H
