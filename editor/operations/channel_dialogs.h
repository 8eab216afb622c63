// Threshold, motion blur, colorize and shade: previewing operation dialogs
// (previewing_dialog.h). The accessors give the values as the editor's
// command hands them to the image object: levels and colours 0-255 (the
// image object scales them for the library), angles in degrees.
#ifndef EDITOR_OPERATIONS_CHANNEL_DIALOGS_H
#define EDITOR_OPERATIONS_CHANNEL_DIALOGS_H

#include "editor/operations/previewing_dialog.h"

#include <wx/colour.h>

class wxButton;

// imImage::ChannelThreshold(GetRed(), GetGreen(), GetBlue(), GetOpacity()),
// each a level 0-255.
class imThresholdDialog : public imPreviewingDialog {
public:
    imThresholdDialog(wxWindow* parent, const imImage& image, const wxBitmap& bitmap);
    int GetRed() const;
    int GetGreen() const;
    int GetBlue() const;
    int GetOpacity() const;
    std::vector<double> GetValues() const override;
    imImage Filter(const imImage& image, const std::vector<double>& values) const override;
};

// imImage::MotionBlur(GetRadius(), GetSigma(), GetAngle()).
class imMotionBlurDialog : public imPreviewingDialog {
public:
    imMotionBlurDialog(wxWindow* parent, const imImage& image, const wxBitmap& bitmap);
    double GetRadius() const;  // 0 while "Auto Radius" is ticked
    double GetSigma() const;
    double GetAngle() const;
    std::vector<double> GetValues() const override;
    imImage Filter(const imImage& image, const std::vector<double>& values) const override;

protected:
    bool IsRowEnabled(size_t row) const override;
};

// imImage::Colorize(GetOpacity(), GetColour()): the opacity in percent, the
// colour's 8-bit components. "Select Color" opens the colour chooser; a
// cancelled chooser keeps the colour.
class imColorizeDialog : public imPreviewingDialog {
public:
    imColorizeDialog(wxWindow* parent, const imImage& image, const wxBitmap& bitmap);
    wxColour GetColour() const { return m_colour; }
    double GetOpacity() const;
    // Takes a colour as a confirmed choice in the chooser would.
    void ChooseColour(const wxColour& colour);
    wxButton* GetColourButton() const { return m_colourButton; }

    std::vector<double> GetValues() const override;
    imImage Filter(const imImage& image, const std::vector<double>& values) const override;

protected:
    std::vector<double> InitialLastValues() const override;
    void AddRowsBefore(wxFlexGridSizer* grid, int columns) override;
    void ResetExtraDefaults() override;
    void WriteExtraSettings(wxConfigBase* config) override;

private:
    void OnSelectColour(wxCommandEvent& event);
    void ShowColour();
    wxButton* m_colourButton = nullptr;
    wxColour m_colour;
};

// imImage::Shade(GetGray(), GetAzimuth(), GetElevation()).
class imShadeDialog : public imPreviewingDialog {
public:
    imShadeDialog(wxWindow* parent, const imImage& image, const wxBitmap& bitmap);
    double GetAzimuth() const;  // whole degrees
    double GetElevation() const;
    bool GetGray() const;
    std::vector<double> GetValues() const override;
    imImage Filter(const imImage& image, const std::vector<double>& values) const override;

protected:
    std::vector<double> InitialLastValues() const override;
    void ResetExtraDefaults() override;
};

#endif  // EDITOR_OPERATIONS_CHANNEL_DIALOGS_H
