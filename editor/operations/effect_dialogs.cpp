// The effect dialogs. See effect_dialogs.h.
#include "editor/operations/effect_dialogs.h"

#include "editor/operations/operation_specs.h"
#include "foundation/choice_combo.h"
#include "foundation/small_widgets.h"

#include <wx/combobox.h>
#include <wx/config.h>
#include <wx/sizer.h>

// ---------------------------------------------------------------------------
// imUnsharpDialog

imUnsharpDialog::imUnsharpDialog(wxWindow* parent, const imImage& image, const wxBitmap& bitmap)
    : imPreviewingDialog(parent, wxGetTranslation("Unsharp Mask"), "imageunsharpmaskdialog.html",
                         imUnsharpSettings()) {
    // Supplies previewing dialogs with their settings, their value lists and the image operation
    // to run. GetValues packs the accessors' results into a vector and Filter unpacks it by
    // position, so the two must change together. Percent fields are divided by 100 in the
    // accessor, which means that Filter receives numbers ready for the image object. Build is
    // called from each constructor's body, because virtual calls made in the base constructor
    // would not reach the overrides defined here.
    Build(image, bitmap);
}

double imUnsharpDialog::GetRadius() const {
    return IsChecked(0) ? 0.0 : FieldNumber(0);
}

double imUnsharpDialog::GetSigma() const {
    return FieldNumber(1);
}

// A field of 150 gives 1.5.
double imUnsharpDialog::GetAmount() const {
    return FieldNumber(2) / 100.0;
}

double imUnsharpDialog::GetThreshold() const {
    return FieldNumber(3);
}

std::vector<double> imUnsharpDialog::GetValues() const {
    return {GetRadius(), GetSigma(), GetAmount(), GetThreshold()};
}

// The operation runs on a local object constructed from image, not on the caller's. The indexes
// follow GetValues: radius, sigma, amount, threshold.
imImage imUnsharpDialog::Filter(const imImage& image, const std::vector<double>& values) const {
    imImage source(image);
    return source.UnsharpMask(values[0], values[1], values[2], values[3]);
}

// Row 0, the radius, is disabled while its box is ticked, matching the 0 that GetRadius then
// returns. The other rows are enabled in both states.
bool imUnsharpDialog::IsRowEnabled(size_t row) const {
    return row != 0 || !IsChecked(0);
}

// ---------------------------------------------------------------------------
// imAddNoiseDialog

namespace {

constexpr int kNoiseTypeId = 4001;

}  // namespace

imAddNoiseDialog::imAddNoiseDialog(wxWindow* parent, const imImage& image, const wxBitmap& bitmap)
    : imPreviewingDialog(parent, wxGetTranslation("Add Noise"), "imageaddnoisedialog.html",
                         imAddNoiseSettings()) {
    Build(image, bitmap);
    // The handler sits on the dialog and picks out the combo box by its id, as command events
    // propagate from a control to its parent.
    Bind(wxEVT_COMBOBOX, &imAddNoiseDialog::OnNoiseTypeSelected, this, kNoiseTypeId);
}

// Puts a label and the noise list into the first two cells of a grid line. m_noiseTypeCombo is
// null until this has run, so GetNoiseType and the settings hooks must not be called earlier.
void imAddNoiseDialog::AddRowsBefore(wxFlexGridSizer* grid, int columns) {
    grid->Add(new kvColoredStaticText(this, wxID_ANY, wxGetTranslation("Noise Type:"), *wxBLUE,
                                      wxDefaultPosition, wxDefaultSize, wxALIGN_RIGHT),
              0, wxALL | wxALIGN_RIGHT, 5);
    m_noiseTypeCombo = new wxComboBox(this, kNoiseTypeId, wxString(), wxDefaultPosition,
                                      wxDefaultSize, 0, nullptr, wxCB_READONLY | wxCB_DROPDOWN);
    kvMakeChoiceComboOneStop(m_noiseTypeCombo);
    // Entries are appended in table order, so a list position is also the index for GetNoiseName
    // and GetNoiseType.
    for (int i = 0; i < imImage::GetNoiseCount(); ++i) {
        m_noiseTypeCombo->Append(imImage::GetNoiseName(i));
    }
    long stored = 0;
    wxConfigBase::Get()->Read(imSettingKey(GetSettings().group, "NoiseType"), &stored, 0L);
    // A stored index outside the table selects the first entry, so the list
    // always has a selection to look the noise type up with.
    m_noiseTypeCombo->SetSelection(imNoiseIndex(stored));
    grid->Add(m_noiseTypeCombo, 0, wxALL | wxEXPAND, 5);
    // Pads the line to the grid's width so that the next row starts in the first column: with 3
    // columns one blank cell is added, with 2 none.
    for (int i = 2; i < columns; ++i) grid->Add(1, 1, 0, wxEXPAND);
}

int imAddNoiseDialog::GetNoiseType() const {
    // Translates the list position into the library's type. With nothing selected GetSelection
    // gives -1, which imNoiseIndex turns into the first entry.
    return static_cast<int>(imImage::GetNoiseType(imNoiseIndex(m_noiseTypeCombo->GetSelection())));
}

std::vector<double> imAddNoiseDialog::GetValues() const {
    // Carries the library's type, not the list position, as a double. Small whole numbers survive
    // the conversion exactly, so Filter can cast it back.
    return {static_cast<double>(GetNoiseType())};
}

imImage imAddNoiseDialog::Filter(const imImage& image, const std::vector<double>& values) const {
    imImage source(image);
    return source.AddNoise(static_cast<NoiseType>(static_cast<int>(values[0])));
}

void imAddNoiseDialog::ResetExtraDefaults() {
    // Selecting in code sends no wxEVT_COMBOBOX, so OnNoiseTypeSelected does not run from here.
    m_noiseTypeCombo->SetSelection(0);
}

void imAddNoiseDialog::WriteExtraSettings(wxConfigBase* config) {
    // Stores the list position, the form AddRowsBefore reads back; writing the library's type
    // instead would select a wrong entry next time.
    config->Write(imSettingKey(GetSettings().group, "NoiseType"),
                  static_cast<long>(imNoiseIndex(m_noiseTypeCombo->GetSelection())));
}

wxString imAddNoiseDialog::GetInvalidSampleMessage() const {
    return wxGetTranslation("Invalid image returned by GetSampleImage()");
}

void imAddNoiseDialog::OnNoiseTypeSelected(wxCommandEvent&) {
    RestartPreviewTimer();
}

// ---------------------------------------------------------------------------
// Implode, solarize, swirl, wave

imImplodeDialog::imImplodeDialog(wxWindow* parent, const imImage& image, const wxBitmap& bitmap)
    : imPreviewingDialog(parent, wxGetTranslation("Implode"), "imageimplodedialog.html",
                         imImplodeSettings()) {
    Build(image, bitmap);
}

double imImplodeDialog::GetAmount() const {
    // A field of 50 gives 0.5, and a negative percentage keeps its sign.
    return FieldNumber(0) / 100.0;
}

std::vector<double> imImplodeDialog::GetValues() const {
    return {GetAmount()};
}

imImage imImplodeDialog::Filter(const imImage& image, const std::vector<double>& values) const {
    imImage source(image);
    return source.Implode(values[0]);
}

imSolarizeDialog::imSolarizeDialog(wxWindow* parent, const imImage& image, const wxBitmap& bitmap)
    : imPreviewingDialog(parent, wxGetTranslation("Solarize"), "imagesolarizedialog.html",
                         imSolarizeSettings()) {
    Build(image, bitmap);
}

// Passed on as a level without scaling, unlike the percent fields.
double imSolarizeDialog::GetThreshold() const {
    return FieldNumber(0);
}

std::vector<double> imSolarizeDialog::GetValues() const {
    return {GetThreshold()};
}

imImage imSolarizeDialog::Filter(const imImage& image, const std::vector<double>& values) const {
    imImage source(image);
    return source.Solarize(values[0]);
}

imSwirlDialog::imSwirlDialog(wxWindow* parent, const imImage& image, const wxBitmap& bitmap)
    : imPreviewingDialog(parent, wxGetTranslation("Swirl"), "imageswirldialog.html",
                         imSwirlSettings()) {
    Build(image, bitmap);
}

// Degrees go through unchanged, although the accessor of the same name in imImplodeDialog divides
// by 100.
double imSwirlDialog::GetAmount() const {
    return FieldNumber(0);
}

std::vector<double> imSwirlDialog::GetValues() const {
    return {GetAmount()};
}

imImage imSwirlDialog::Filter(const imImage& image, const std::vector<double>& values) const {
    imImage source(image);
    return source.Swirl(values[0]);
}

imWaveDialog::imWaveDialog(wxWindow* parent, const imImage& image, const wxBitmap& bitmap)
    : imPreviewingDialog(parent, wxGetTranslation("Wave"), "imagewavedialog.html",
                         imWaveSettings(image.GetWidth())) {
    // The settings were already made from the image's width in the initializer list, so the
    // wavelength limit belongs to this image: a width of 400 allows 1 to 400 and defaults to 200.
    Build(image, bitmap);
}

double imWaveDialog::GetAmplitude() const {
    return FieldNumber(0);
}

double imWaveDialog::GetWavelength() const {
    return FieldNumber(1);
}

std::vector<double> imWaveDialog::GetValues() const {
    return {GetAmplitude(), GetWavelength()};
}

// Amplitude comes first and wavelength second, as packed by GetValues; swapping them would still
// compile, since both are doubles.
imImage imWaveDialog::Filter(const imImage& image, const std::vector<double>& values) const {
    imImage source(image);
    return source.Wave(values[0], values[1]);
}
