// The threshold, motion blur, colorize and shade dialogs. See
// channel_dialogs.h.
#include "editor/operations/channel_dialogs.h"

#include "editor/operations/operation_specs.h"
#include "foundation/small_widgets.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/colordlg.h>
#include <wx/config.h>
#include <wx/sizer.h>

// ---------------------------------------------------------------------------
// imThresholdDialog

imThresholdDialog::imThresholdDialog(wxWindow* parent, const imImage& image, const wxBitmap& bitmap)
    : imPreviewingDialog(parent, wxGetTranslation("Threshold"), "imagethresholddialog.html",
                         imThresholdSettings()) {
    // Build is called from this constructor's body, where virtual calls reach this class's
    // overrides; during the base constructor they would not.
    Build(image, bitmap);
}

int imThresholdDialog::GetRed() const {
    return FieldInt(0);
}

int imThresholdDialog::GetGreen() const {
    return FieldInt(1);
}

int imThresholdDialog::GetBlue() const {
    return FieldInt(2);
}

int imThresholdDialog::GetOpacity() const {
    return FieldInt(3);
}

// The order here is a contract with Filter, which picks the values by index: red, green, blue,
// opacity.
std::vector<double> imThresholdDialog::GetValues() const {
    return {static_cast<double>(GetRed()), static_cast<double>(GetGreen()),
            static_cast<double>(GetBlue()), static_cast<double>(GetOpacity())};
}

// Works from the passed values alone and never reads the fields, so the result matches the values
// given even if the user has typed since.
imImage imThresholdDialog::Filter(const imImage& image, const std::vector<double>& values) const {
    imImage source(image);
    return source.ChannelThreshold(static_cast<int>(values[0]), static_cast<int>(values[1]),
                                   static_cast<int>(values[2]), static_cast<int>(values[3]));
}

// ---------------------------------------------------------------------------
// imMotionBlurDialog

imMotionBlurDialog::imMotionBlurDialog(wxWindow* parent, const imImage& image,
                                       const wxBitmap& bitmap)
    : imPreviewingDialog(parent, wxGetTranslation("Motion Blur"), "imagemotionblurdialog.html",
                         imMotionBlurSettings()) {
    Build(image, bitmap);
}

double imMotionBlurDialog::GetRadius() const {
    // A ticked box overrides whatever the radius field holds: with 7 typed and the box ticked the
    // result is 0. IsRowEnabled tests the same box, so the two must change together.
    return IsChecked(0) ? 0.0 : FieldNumber(0);
}

double imMotionBlurDialog::GetSigma() const {
    return FieldNumber(1);
}

double imMotionBlurDialog::GetAngle() const {
    return FieldNumber(2);
}

std::vector<double> imMotionBlurDialog::GetValues() const {
    return {GetRadius(), GetSigma(), GetAngle()};
}

imImage imMotionBlurDialog::Filter(const imImage& image, const std::vector<double>& values) const {
    imImage source(image);
    return source.MotionBlur(values[0], values[1], values[2]);
}

// Only row 0, the radius, depends on the box; sigma and angle stay enabled either way.
bool imMotionBlurDialog::IsRowEnabled(size_t row) const {
    return row != 0 || !IsChecked(0);
}

// ---------------------------------------------------------------------------
// imColorizeDialog

namespace {

// Shared by the button made in AddRowsBefore and the Bind call in the constructor; with differing
// ids a click would not reach OnSelectColour.
constexpr int kSelectColourId = 4001;

}  // namespace

imColorizeDialog::imColorizeDialog(wxWindow* parent, const imImage& image, const wxBitmap& bitmap)
    : imPreviewingDialog(parent, wxGetTranslation("Colorize"), "imagecolorizedialog.html",
                         imColorizeSettings(), {4002}) {
    Build(image, bitmap);
    // Bound on the dialog rather than the button: button events are command events, which travel
    // up to the parent window.
    Bind(wxEVT_BUTTON, &imColorizeDialog::OnSelectColour, this, kSelectColourId);
}

// Adds one full grid row ahead of the others and loads the stored colour. The button has to exist
// before ShowColour runs, since that paints it.
void imColorizeDialog::AddRowsBefore(wxFlexGridSizer* grid, int columns) {
    grid->Add(new kvColoredStaticText(this, wxID_ANY, wxGetTranslation("Color:"), *wxBLUE,
                                      wxDefaultPosition, wxDefaultSize, wxALIGN_RIGHT),
              0, wxALIGN_RIGHT | wxALL, 5);
    m_colourButton = new wxButton(this, kSelectColourId, "Select Color");
    grid->Add(m_colourButton, 0, wxEXPAND | wxALL, 5);
    // The label and the button take two cells; spacers fill the rest so that the next row starts
    // in the first column. With 4 columns, two spacers are added.
    for (int i = 2; i < columns; ++i) grid->Add(1, 1, 0, wxEXPAND);
    m_colour = imReadStoredColour(wxConfigBase::Get(), GetSettings().group);
    ShowColour();
}

// Must follow each change of m_colour, as the button is the swatch and does not track the member
// by itself. The label colour is derived from the swatch colour at the same time.
void imColorizeDialog::ShowColour() {
    m_colourButton->SetBackgroundColour(m_colour);
    m_colourButton->SetForegroundColour(imSwatchLabelColour(m_colour));
    m_colourButton->Refresh();
}

double imColorizeDialog::GetOpacity() const {
    return FieldNumber(0);
}

// Index 1 tells a set colour from an unset one, which black's 0, 0, 0 could not do by itself.
// Opacity 50 with pure red gives {50, 1, 255, 0, 0}.
std::vector<double> imColorizeDialog::GetValues() const {
    return {GetOpacity(), m_colour.IsOk() ? 1.0 : 0.0, static_cast<double>(m_colour.Red()),
            static_cast<double>(m_colour.Green()), static_cast<double>(m_colour.Blue())};
}

std::vector<double> imColorizeDialog::InitialLastValues() const {
    // The last colour starts unset, so it differs from every chosen colour.
    return {-1.0, 0.0, 0.0, 0.0, 0.0};
}

// Skips values[1], the set flag: {50, 1, 255, 0, 0} becomes Colorize(50, 255, 0, 0).
imImage imColorizeDialog::Filter(const imImage& image, const std::vector<double>& values) const {
    imImage source(image);
    return source.Colorize(values[0], static_cast<unsigned char>(values[2]),
                           static_cast<unsigned char>(values[3]),
                           static_cast<unsigned char>(values[4]));
}

void imColorizeDialog::ChooseColour(const wxColour& colour) {
    if (!colour.IsOk()) return;
    // Rebuilding from the three components drops any alpha, so (10, 20, 30, 128) is kept as opaque
    // (10, 20, 30). The member is set before the timer restarts because GetValues reads the colour
    // from it.
    m_colour = wxColour(colour.Red(), colour.Green(), colour.Blue());
    ShowColour();
    RestartPreviewTimer();
}

void imColorizeDialog::OnSelectColour(wxCommandEvent&) {
    // A cancelled chooser returns an unset colour: the colour stays as it was.
    ChooseColour(wxGetColourFromUser(this, m_colour));
}

// Changes only the member and the swatch; the stored colour is written in WriteExtraSettings.
void imColorizeDialog::ResetExtraDefaults() {
    m_colour = *wxBLACK;
    ShowColour();
}

// Uses the same settings group that AddRowsBefore reads, so the colour saved here is the one the
// next dialog starts with.
void imColorizeDialog::WriteExtraSettings(wxConfigBase* config) {
    imWriteStoredColour(config, GetSettings().group, m_colour);
}

// ---------------------------------------------------------------------------
// imShadeDialog

imShadeDialog::imShadeDialog(wxWindow* parent, const imImage& image, const wxBitmap& bitmap)
    : imPreviewingDialog(parent, wxGetTranslation("Shade"), "shadedialog.html", imShadeSettings()) {
    Build(image, bitmap);
}

double imShadeDialog::GetAzimuth() const {
    return FieldInt(0);
}

double imShadeDialog::GetElevation() const {
    return FieldNumber(1);
}

bool imShadeDialog::GetGray() const {
    return IsChecked(0);
}

// The tick travels as 1.0 or 0.0 because the vector holds only doubles; Filter turns it back with
// a comparison against 0.
std::vector<double> imShadeDialog::GetValues() const {
    return {GetAzimuth(), GetElevation(), GetGray() ? 1.0 : 0.0};
}

// Has the same length and order as GetValues, so the two can be compared entry by entry.
std::vector<double> imShadeDialog::InitialLastValues() const {
    return {-1.0, -1.0, 0.0};
}

imImage imShadeDialog::Filter(const imImage& image, const std::vector<double>& values) const {
    imImage source(image);
    // The argument order differs from the vector's: {30, 45, 1} becomes Shade(true, 30, 45).
    return source.Shade(values[2] != 0.0, values[0], values[1]);
}

void imShadeDialog::ResetExtraDefaults() {
    // SetValue sends no checkbox event, so nothing bound to the box's click runs because of this
    // reset.
    GetCheck(0)->SetValue(false);
}
