// The radius-and-sigma and radius filter dialogs. See filter_dialogs.h.
#include "editor/operations/filter_dialogs.h"

#include "editor/operations/operation_specs.h"

#include <wx/checkbox.h>

namespace {

// Implements filters that take a radius, with or without a sigma, on top of two shared dialog
// classes. A concrete dialog passes its title, help page, settings group and ranges to the shared
// constructor and overrides the Filter overload that takes plain numbers. The preview's vector
// goes from GetValues to the shared Filter, which unpacks it and forwards to that overload. The
// auto-radius box ties several methods together: while ticked, it makes the radius 0, disables the
// radius row and takes that row out of validation.
constexpr int kSigmaAutoRadiusId = 4005;
// The number 4003 is also among the ids imRadiusSigmaDialog hands to its base; each handler is
// bound on its own dialog object, so the two uses stay apart.
constexpr int kRadiusAutoRadiusId = 4003;

}  // namespace

// ---------------------------------------------------------------------------
// imRadiusSigmaDialog

imRadiusSigmaDialog::imRadiusSigmaDialog(wxWindow* parent, const imImage& image,
                                         const wxBitmap& bitmap, const wxString& title,
                                         const wxString& helpPage, const wxString& keyGroup,
                                         bool hasAutoRadius, double radiusMin, double radiusMax,
                                         double radiusDefault, double sigmaMin, double sigmaMax,
                                         double sigmaDefault)
    : imPreviewingDialog(parent, title, helpPage,
                         imRadiusSigmaSettings(keyGroup, hasAutoRadius, radiusMin, radiusMax,
                                               radiusDefault, sigmaMin, sigmaMax, sigmaDefault),
                         {4001, 4003}, {kSigmaAutoRadiusId}),
      m_hasAutoRadius(hasAutoRadius) {
    // m_hasAutoRadius is already set here, so the row hooks can use it. The object is not yet the
    // concrete dialog, though: a virtual Filter call made now would not reach an override such as
    // the one in imBlurDialog, so filtering has to wait until construction has ended.
    Build(image, bitmap);
    Bind(wxEVT_CHECKBOX, &imRadiusSigmaDialog::OnAutoRadius, this, kSigmaAutoRadiusId);
}

double imRadiusSigmaDialog::GetRadius() const {
    // m_hasAutoRadius is tested first, so IsChecked(0) is not evaluated in a dialog set up without
    // the box. With the box ticked, a field showing 4.5 still yields 0.
    if (m_hasAutoRadius && IsChecked(0)) return 0.0;
    return FieldNumber(0);
}

double imRadiusSigmaDialog::GetSigma() const {
    return FieldNumber(1);
}

std::vector<double> imRadiusSigmaDialog::GetValues() const {
    return {GetRadius(), GetSigma()};
}

imImage imRadiusSigmaDialog::Filter(const imImage& image, const std::vector<double>& values) const {
    // Unpacks in the order GetValues packs and forwards to the concrete dialog's overload: {0, 3}
    // becomes radius 0 and sigma 3.
    return Filter(image, values[0], values[1]);
}

bool imRadiusSigmaDialog::IsRowEnabled(size_t row) const {
    // Row 1, the sigma, is enabled in every state. Row 0 is disabled only when the dialog has the
    // box and it is ticked.
    return row != 0 || !m_hasAutoRadius || !IsChecked(0);
}

bool imRadiusSigmaDialog::ShouldValidateRow(size_t row) const {
    // Leaves a disabled radius out of the check, so leftover text in a field that GetRadius
    // ignores does not count as an error.
    return IsRowEnabled(row);
}

void imRadiusSigmaDialog::OnAutoRadius(wxCommandEvent&) {
    // Ticking the box changes the radius in effect without any edit to the field, so the preview
    // is requested here.
    RequestPreview(false);
}

void imRadiusSigmaDialog::ResetExtraDefaults() {
    // SetValue sends no wxEVT_CHECKBOX, so OnAutoRadius does not run from here.
    if (m_hasAutoRadius) GetCheck(0)->SetValue(true);
}

namespace {

// The member pointer is to a non-const operation, which cannot be called on the const parameter,
// so a local object is constructed from it first. The pointer's signature selects between this
// overload and the one with a single number.
imImage Run(const imImage& image, imImage (imImage::*op)(double, double), double a, double b) {
    imImage source(image);
    return (source.*op)(a, b);
}

imImage Run(const imImage& image, imImage (imImage::*op)(double), double a) {
    imImage source(image);
    return (source.*op)(a);
}

}  // namespace

// After the flag, the numbers are minimum, maximum and default, first for the radius (0 to 10,
// default 0) and then for the sigma (0.1 to 10, default 3).
imBlurDialog::imBlurDialog(wxWindow* parent, const imImage& image, const wxBitmap& bitmap)
    : imRadiusSigmaDialog(parent, image, bitmap, "Blur", "imageblurdialog.html", "/BlurDialog",
                          true, 0.0, 10.0, 0.0, 0.1, 10.0, 3.0) {}

imImage imBlurDialog::Filter(const imImage& image, double radius, double sigma) const {
    return Run(image, &imImage::Blur, radius, sigma);
}

// Same ranges as the blur dialog, but a settings group of its own, so the two do not overwrite
// each other's stored values.
imEmbossDialog::imEmbossDialog(wxWindow* parent, const imImage& image, const wxBitmap& bitmap)
    : imRadiusSigmaDialog(parent, image, bitmap, "Emboss", "imageembossdialog.html",
                          "/EmbossDialog", true, 0.0, 10.0, 0.0, 0.1, 10.0, 3.0) {}

imImage imEmbossDialog::Filter(const imImage& image, double radius, double sigma) const {
    return Run(image, &imImage::Emboss, radius, sigma);
}

imGaussianBlurDialog::imGaussianBlurDialog(wxWindow* parent, const imImage& image,
                                           const wxBitmap& bitmap)
    : imRadiusSigmaDialog(parent, image, bitmap, "Gaussian Blur", "imagegaussianblurdialog.html",
                          "/GaussianBlurDialog", true, 0.0, 10.0, 0.0, 0.1, 10.0, 3.0) {}

imImage imGaussianBlurDialog::Filter(const imImage& image, double radius, double sigma) const {
    // The dialogs with radius and sigma differ in their texts, settings group and the operation
    // named here; both numbers reach it unchanged.
    return Run(image, &imImage::GaussianBlur, radius, sigma);
}

imSharpenDialog::imSharpenDialog(wxWindow* parent, const imImage& image, const wxBitmap& bitmap)
    : imRadiusSigmaDialog(parent, image, bitmap, "Sharpen", "imagesharpendialog.html",
                          "/SharpenDialog", true, 0.0, 10.0, 0.0, 0.1, 10.0, 3.0) {}

imImage imSharpenDialog::Filter(const imImage& image, double radius, double sigma) const {
    return Run(image, &imImage::Sharpen, radius, sigma);
}

imCharcoalDialog::imCharcoalDialog(wxWindow* parent, const imImage& image, const wxBitmap& bitmap)
    : imRadiusSigmaDialog(parent, image, bitmap, "Charcoal", "imagecharcoaldialog.html",
                          "/CharcoalDialog", true, 0.0, 10.0, 0.0, 0.1, 10.0, 3.0) {}

imImage imCharcoalDialog::Filter(const imImage& image, double radius, double sigma) const {
    return Run(image, &imImage::Charcoal, radius, sigma);
}

// ---------------------------------------------------------------------------
// imRadiusDialog

imRadiusDialog::imRadiusDialog(wxWindow* parent, const imImage& image, const wxBitmap& bitmap,
                               const wxString& title, const wxString& helpPage,
                               const wxString& keyGroup, bool hasAutoRadius, double radiusMin,
                               double radiusMax, double radiusDefault)
    : imPreviewingDialog(
          parent, title, helpPage,
          imRadiusSettings(keyGroup, hasAutoRadius, radiusMin, radiusMax, radiusDefault), {4001},
          {kRadiusAutoRadiusId}),
      m_hasAutoRadius(hasAutoRadius) {
    // As in imRadiusSigmaDialog, the object is not yet the concrete dialog at this point, so its
    // Filter override cannot be reached through a virtual call from Build.
    Build(image, bitmap);
    Bind(wxEVT_CHECKBOX, &imRadiusDialog::OnAutoRadius, this, kRadiusAutoRadiusId);
}

double imRadiusDialog::GetRadius() const {
    if (m_hasAutoRadius && IsChecked(0)) return 0.0;
    return FieldNumber(0);
}

std::vector<double> imRadiusDialog::GetValues() const {
    // Holds a single entry, which the vector Filter reads as values[0].
    return {GetRadius()};
}

imImage imRadiusDialog::Filter(const imImage& image, const std::vector<double>& values) const {
    return Filter(image, values[0]);
}

bool imRadiusDialog::IsRowEnabled(size_t) const {
    // The row number is ignored because the radius is the only row.
    return !m_hasAutoRadius || !IsChecked(0);
}

bool imRadiusDialog::ShouldValidateRow(size_t row) const {
    return IsRowEnabled(row);
}

void imRadiusDialog::OnAutoRadius(wxCommandEvent&) {
    RequestPreview(false);
}

void imRadiusDialog::ResetExtraDefaults() {
    if (m_hasAutoRadius) GetCheck(0)->SetValue(true);
}

imEdgeDialog::imEdgeDialog(wxWindow* parent, const imImage& image, const wxBitmap& bitmap)
    : imRadiusDialog(parent, image, bitmap, "Edge Detect", "imageedgedetectdialog.html",
                     "/EdgeDialog", true, 0.0, 10.0, 0.0) {}

imImage imEdgeDialog::Filter(const imImage& image, double radius) const {
    return Run(image, &imImage::Edge, radius);
}

// Without the auto-radius box GetRadius reads the field at all times, and the row stays enabled
// and validated. The default 0.0 equals the minimum and so passes the check.
imMedianFilterDialog::imMedianFilterDialog(wxWindow* parent, const imImage& image,
                                           const wxBitmap& bitmap)
    : imRadiusDialog(parent, image, bitmap, "Median Filter", "imagemedianfilterdialog.html",
                     "/MedianFilterDialog", false, 0.0, 10.0, 0.0) {}

imImage imMedianFilterDialog::Filter(const imImage& image, double radius) const {
    return Run(image, &imImage::MedianFilter, radius);
}

// The default 0.0 lies below the minimum 0.1. ResetExtraDefaults ticks the auto-radius box, which
// takes the row out of validation and makes GetRadius return 0 without reading the field.
imReduceNoiseDialog::imReduceNoiseDialog(wxWindow* parent, const imImage& image,
                                         const wxBitmap& bitmap)
    : imRadiusDialog(parent, image, bitmap, "Reduce Noise", "imagereducenoisedialog.html",
                     "/ReduceNoiseDialog", true, 0.1, 10.0, 0.0) {}

imImage imReduceNoiseDialog::Filter(const imImage& image, double radius) const {
    return Run(image, &imImage::ReduceNoise, radius);
}

imSpreadDialog::imSpreadDialog(wxWindow* parent, const imImage& image, const wxBitmap& bitmap)
    : imRadiusDialog(parent, image, bitmap, "Spread", "imagespreaddialog.html", "/SpreadDialog",
                     false, 0.0, 10.0, 0.0) {}

imImage imSpreadDialog::Filter(const imImage& image, double radius) const {
    imImage source(image);
    // Spread gets the result of imSpreadPixels instead of the raw radius, so it is called directly
    // and not through Run.
    return source.Spread(imSpreadPixels(radius));
}

// There is no auto-radius box to fall back on, so the default has to be valid by itself: 1.0 lies
// inside 0.1 to 50.
imOilPaintDialog::imOilPaintDialog(wxWindow* parent, const imImage& image, const wxBitmap& bitmap)
    : imRadiusDialog(parent, image, bitmap, "Oil Paint", "imageoilpaintdialog.html",
                     "/OilPaintDialog", false, 0.1, 50.0, 1.0) {}

imImage imOilPaintDialog::Filter(const imImage& image, double radius) const {
    return Run(image, &imImage::OilPaint, radius);
}
