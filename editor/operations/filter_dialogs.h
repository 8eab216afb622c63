// The radius-and-sigma filter dialogs (Blur, Emboss, Gaussian Blur, Sharpen,
// Charcoal) and the radius filter dialogs (Edge Detect, Median Filter, Reduce
// Noise, Spread, Oil Paint), on their two bases.
//
// "Auto Radius" stands for a radius of 0 (the library chooses it): while it
// is ticked GetRadius() gives 0, the radius field and slider are disabled
// and OK does not check the radius field (it stores its text unchanged), so
// a stored or default radius outside the field's range never blocks OK.
// Ticking or clearing it previews at once.
#ifndef EDITOR_OPERATIONS_FILTER_DIALOGS_H
#define EDITOR_OPERATIONS_FILTER_DIALOGS_H

#include "editor/operations/previewing_dialog.h"

class imRadiusSigmaDialog : public imPreviewingDialog {
public:
    // 0 while "Auto Radius" is ticked, else the radius field's number.
    double GetRadius() const;
    double GetSigma() const;

    std::vector<double> GetValues() const override;
    imImage Filter(const imImage& image, const std::vector<double>& values) const override;
    // The subclass's operation.
    virtual imImage Filter(const imImage& image, double radius, double sigma) const = 0;

protected:
    imRadiusSigmaDialog(wxWindow* parent, const imImage& image, const wxBitmap& bitmap,
                        const wxString& title, const wxString& helpPage, const wxString& keyGroup,
                        bool hasAutoRadius, double radiusMin, double radiusMax,
                        double radiusDefault, double sigmaMin, double sigmaMax,
                        double sigmaDefault);
    bool IsRowEnabled(size_t row) const override;
    bool ShouldValidateRow(size_t row) const override;

protected:
    // Defaults ticks Auto Radius again: the radius's default, 0, is a value
    // only the worked-out radius takes.
    void ResetExtraDefaults() override;

private:
    void OnAutoRadius(wxCommandEvent& event);
    bool m_hasAutoRadius;
};

class imBlurDialog : public imRadiusSigmaDialog {
public:
    imBlurDialog(wxWindow* parent, const imImage& image, const wxBitmap& bitmap);
    using imRadiusSigmaDialog::Filter;
    imImage Filter(const imImage& image, double radius, double sigma) const override;
};

class imEmbossDialog : public imRadiusSigmaDialog {
public:
    imEmbossDialog(wxWindow* parent, const imImage& image, const wxBitmap& bitmap);
    using imRadiusSigmaDialog::Filter;
    imImage Filter(const imImage& image, double radius, double sigma) const override;
};

class imGaussianBlurDialog : public imRadiusSigmaDialog {
public:
    imGaussianBlurDialog(wxWindow* parent, const imImage& image, const wxBitmap& bitmap);
    using imRadiusSigmaDialog::Filter;
    imImage Filter(const imImage& image, double radius, double sigma) const override;
};

class imSharpenDialog : public imRadiusSigmaDialog {
public:
    imSharpenDialog(wxWindow* parent, const imImage& image, const wxBitmap& bitmap);
    using imRadiusSigmaDialog::Filter;
    imImage Filter(const imImage& image, double radius, double sigma) const override;
};

class imCharcoalDialog : public imRadiusSigmaDialog {
public:
    imCharcoalDialog(wxWindow* parent, const imImage& image, const wxBitmap& bitmap);
    using imRadiusSigmaDialog::Filter;
    imImage Filter(const imImage& image, double radius, double sigma) const override;
};

class imRadiusDialog : public imPreviewingDialog {
public:
    // 0 while "Auto Radius" is ticked, else the radius field's number.
    double GetRadius() const;

    std::vector<double> GetValues() const override;
    imImage Filter(const imImage& image, const std::vector<double>& values) const override;
    virtual imImage Filter(const imImage& image, double radius) const = 0;

protected:
    imRadiusDialog(wxWindow* parent, const imImage& image, const wxBitmap& bitmap,
                   const wxString& title, const wxString& helpPage, const wxString& keyGroup,
                   bool hasAutoRadius, double radiusMin, double radiusMax, double radiusDefault);
    bool IsRowEnabled(size_t row) const override;
    bool ShouldValidateRow(size_t row) const override;

protected:
    // Defaults ticks Auto Radius again: the radius's default, 0, is a value
    // only the worked-out radius takes.
    void ResetExtraDefaults() override;

private:
    void OnAutoRadius(wxCommandEvent& event);
    bool m_hasAutoRadius;
};

class imEdgeDialog : public imRadiusDialog {
public:
    imEdgeDialog(wxWindow* parent, const imImage& image, const wxBitmap& bitmap);
    using imRadiusDialog::Filter;
    imImage Filter(const imImage& image, double radius) const override;
};

class imMedianFilterDialog : public imRadiusDialog {
public:
    imMedianFilterDialog(wxWindow* parent, const imImage& image, const wxBitmap& bitmap);
    using imRadiusDialog::Filter;
    imImage Filter(const imImage& image, double radius) const override;
};

class imReduceNoiseDialog : public imRadiusDialog {
public:
    imReduceNoiseDialog(wxWindow* parent, const imImage& image, const wxBitmap& bitmap);
    using imRadiusDialog::Filter;
    imImage Filter(const imImage& image, double radius) const override;
};

// Spread takes whole pixels: the radius truncated (imSpreadPixels), by the
// preview and by the editor's command alike.
class imSpreadDialog : public imRadiusDialog {
public:
    imSpreadDialog(wxWindow* parent, const imImage& image, const wxBitmap& bitmap);
    using imRadiusDialog::Filter;
    imImage Filter(const imImage& image, double radius) const override;
};

class imOilPaintDialog : public imRadiusDialog {
public:
    imOilPaintDialog(wxWindow* parent, const imImage& image, const wxBitmap& bitmap);
    using imRadiusDialog::Filter;
    imImage Filter(const imImage& image, double radius) const override;
};

#endif  // EDITOR_OPERATIONS_FILTER_DIALOGS_H
