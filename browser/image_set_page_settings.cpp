// ImageSetPageSettings. See image_set_page_settings.h.
#include "browser/image_set_page_settings.h"

#include "app/application.h"
#include "app/doc_manager.h"
#include "browser/browser_text.h"
#include "browser/image_set_view.h"
#include "catalog/image_set.h"
#include "catalog/photheca.h"

#include <wx/config.h>
#include <wx/filename.h>
#include <wx/fontutil.h>
#include <wx/tokenzr.h>

#include <algorithm>

namespace {

// Loads and stores the contact-sheet page layout, in the program configuration or in a Photheca,
// and turns each value to and from its stored text on the way. Inches pass through FormatInches
// and ParseInches, font descriptions through FontFromDescription, and both loaders clamp the grid
// after reading it. Loading the configuration first and the Photheca second lays one over the
// other. For a read-only Photheca the save goes to a configuration group named after its file, and
// the load reads that group last. Keys are built by plain joining, so a path must end in a slash.
wxString FormatInches(double value) {
    return wxString::FromCDouble(value, 6);
}

// Reads a number with a decimal point after trimming blanks on both sides. Text that is not wholly
// a number gives 0, not the value the member held before.
double ParseInches(const wxString& text) {
    double value = 0.0;
    if (!text.Strip(wxString::both).ToCDouble(&value)) return 0.0;
    return value;
}

// A Windows native font description: "0;height;width;escapement;orientation;
// weight;italic;underline;strikeout;charset;out;clip;quality;pitchfamily;face"
// (newer versions "1;pointsize;height;..."). Null font when `text` is not one.
wxFont FontFromWindowsDescription(const wxString& text) {
    // The '\0' switches escaping off; with the default escape character of wxSplit, a backslash
    // would swallow the separator after it.
    wxArrayString parts = wxSplit(text, ';', '\0');
    // Version 0 needs 15 parts because the face is read from index 14, and the count is checked
    // before any part is indexed.
    if (parts.size() < 15) return wxNullFont;
    long version = -1;
    if (!parts[0].ToLong(&version) || (version != 0 && version != 1)) return wxNullFont;
    size_t base = 1;
    double points = 0.0;
    if (version == 1) {
        if (!parts[1].ToCDouble(&points) || parts.size() < 16) return wxNullFont;
        // Version 1 carries the point size at index 1, which moves the later parts up by one: the
        // weight goes from index 5 to 6 and the face from 14 to 15, hence the 16 parts asked for
        // above.
        base = 2;
    }
    long height = 0;
    long weight = 400;
    long italic = 0;
    long underline = 0;
    if (!parts[base].ToLong(&height) || !parts[base + 4].ToLong(&weight) ||
        !parts[base + 5].ToLong(&italic) || !parts[base + 6].ToLong(&underline))
        return wxNullFont;
    // Without a usable point size only the height is left, taken as pixels at 96 to the inch: -13
    // gives 13 * 72 / 96 = 9.75 points. A height of 0 gives 0 points, and the next line turns that
    // into 10.
    if (points <= 0.0) points = std::abs(height) * 72.0 / 96.0;
    if (points < 1.0) points = 10.0;
    const wxString face = parts[base + 13];
    wxFontInfo info(points);
    info.FaceName(face).Underlined(underline != 0);
    if (italic != 0) info.Italic();
    info.Weight(static_cast<int>(weight));
    wxFont font(info);
    return font.IsOk() ? font : wxNullFont;
}

// The current flag serves as the default, so a missing key leaves it as it was; a stored number
// other than 0 counts as true.
bool ReadFlag(wxConfigBase* config, const wxString& key, bool current) {
    long value = current ? 1 : 0;
    config->Read(key, &value, value);
    return value != 0;
}

wxString ReadText(wxConfigBase* config, const wxString& key, const wxString& current) {
    // Texts are read without environment expansion: a header is printed as
    // typed.
    const bool expanding = config->IsExpandingEnvVars();
    config->SetExpandEnvVars(false);
    const wxString value = config->Read(key, current);
    // The config object belongs to the caller, so its own expansion setting is put back after the
    // read.
    config->SetExpandEnvVars(expanding);
    return value;
}

}  // namespace

ImageSetPageSettings::ImageSetPageSettings()
    : Rows(5),
      Cols(4),
      StartPageNum(1),
      Padding(0.125),
      LMargin(0.5),
      RMargin(0.5),
      TMargin(0.5),
      BMargin(0.5),
      Font(DefaultFont()),
      DoPageNumbers(false),
      CenterFields(true),
      DisplayFieldNames(true),
      UseThumbnails(true) {}

wxFont ImageSetPageSettings::DefaultFont() {
    return wxFont(10, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                  wxEmptyString, wxFONTENCODING_DEFAULT);
}

// Tries the Windows form first, then the toolkit's own, and ends in DefaultFont when neither gives
// a font, so callers can use the result without a test of their own.
wxFont ImageSetPageSettings::FontFromDescription(const wxString& description) {
    if (description.empty()) return DefaultFont();
    wxFont windows = FontFromWindowsDescription(description);
    if (windows.IsOk()) return windows;
    // A Windows-looking text that did not convert is not handed to Pango,
    // which would make a nonsense font out of it.
    if (description.Freq(';') >= 10) return DefaultFont();
    wxNativeFontInfo info;
    if (!info.FromString(description)) return DefaultFont();
    wxFont font(info);
    // Pango accepts almost any text; a description without a size is none.
    return font.IsOk() && font.GetPointSize() > 0 ? font : DefaultFont();
}

// Only the name and extension are joined to the path, because a slash inside the file's directory
// would open further groups. The slash at the end lets the result serve as a path prefix itself.
wxString ImageSetPageSettings::ReadOnlyGroup(const wxString& path, const wxString& fileName) {
    return path + wxFileName(fileName).GetFullName() + "/";
}

// Both loaders call this after reading, since a stored grid may hold any number: 0 rows becomes 1
// and 250 becomes 99.
void ImageSetPageSettings::Clamp() {
    Rows = std::clamp(Rows, 1, 99);
    Cols = std::clamp(Cols, 1, 99);
}

// A null config leaves the members alone and counts as success. For the numbers, the flags, the
// header and the footer the current member is the default, so a missing Rows key keeps the Rows of
// an earlier load.
bool ImageSetPageSettings::LoadFromConfig(wxConfigBase* config, const wxString& path) {
    if (config == nullptr) return true;
    long value = Rows;
    config->Read(path + "Rows", &value, value);
    Rows = static_cast<int>(value);
    value = Cols;
    config->Read(path + "Cols", &value, value);
    Cols = static_cast<int>(value);
    // The fallback is the current value as text, so a missing key gives the same inches back, to
    // six decimals.
    Padding = ParseInches(ReadText(config, path + "Padding", FormatInches(Padding)));
    LMargin = ParseInches(ReadText(config, path + "LMargin", FormatInches(LMargin)));
    RMargin = ParseInches(ReadText(config, path + "RMargin", FormatInches(RMargin)));
    TMargin = ParseInches(ReadText(config, path + "TMargin", FormatInches(TMargin)));
    BMargin = ParseInches(ReadText(config, path + "BMargin", FormatInches(BMargin)));
    Font = FontFromDescription(ReadText(config, path + "Font", wxString()));
    Header = ReadText(config, path + "Header", Header);
    Footer = ReadText(config, path + "Footer", Footer);
    DoPageNumbers = ReadFlag(config, path + "DoPageNumbers", DoPageNumbers);
    value = StartPageNum;
    config->Read(path + "StartPageNum", &value, value);
    StartPageNum = static_cast<int>(value);

    // Field lists stored by old versions as a group of field names.
    if (config->HasGroup(path + "Fields")) {
        // Names can become field indexes only through a Photheca, and this method is not given
        // one, so it borrows the one behind the current view. When that view shows no image set,
        // the names are skipped on this load and stay in the configuration.
        PhothecaApp* app = GetApplication();
        wxView* view = app != nullptr && app->m_docManager != nullptr
                           ? app->m_docManager->GetCurrentView()
                           : nullptr;
        auto* setView = dynamic_cast<ImageSetView*>(view);
        if (setView != nullptr && setView->GetImageSet() != nullptr) {
            ptPhotheca* catalog = setView->GetImageSet()->GetPhotheca();
            // The first missing number ends the list: entries 0, 1 and 3 yield two names.
            for (int n = 0;; ++n) {
                const wxString key = wxString::Format("%s%s/%d", path, "Fields", n);
                if (!config->HasEntry(key)) break;
                const wxString name = ReadText(config, key, wxString()).Strip(wxString::trailing);
                if (!name.empty()) Fields.push_back(catalog->GetFieldIndex(name));
            }
        }
    }
    // The fallback is the list as it stands, including names converted just above, so they survive
    // when no entry in the newer form exists.
    const wxString fields = ReadText(config, path + "Fields", JoinIntArray(Fields));
    if (!fields.empty()) Fields = SplitIntArray(fields);
    CenterFields = ReadFlag(config, path + "CenterFields", CenterFields);
    DisplayFieldNames = ReadFlag(config, path + "DisplayFieldNames", DisplayFieldNames);
    UseThumbnails = ReadFlag(config, path + "UseThumbnails", UseThumbnails);
    Clamp();
    return true;
}

// Writes each value in the form LoadFromConfig reads back: inches as text with a decimal point,
// flags as 1 or 0, the fields as one joined list.
bool ImageSetPageSettings::SaveToConfig(wxConfigBase* config, const wxString& path) const {
    if (config == nullptr) return true;
    config->Write(path + "Rows", static_cast<long>(Rows));
    config->Write(path + "Cols", static_cast<long>(Cols));
    config->Write(path + "Padding", FormatInches(Padding));
    config->Write(path + "LMargin", FormatInches(LMargin));
    config->Write(path + "RMargin", FormatInches(RMargin));
    config->Write(path + "TMargin", FormatInches(TMargin));
    config->Write(path + "BMargin", FormatInches(BMargin));
    config->Write(path + "Font", Font.GetNativeFontInfoDesc());
    config->Write(path + "Header", Header);
    config->Write(path + "Footer", Footer);
    config->Write(path + "DoPageNumbers", DoPageNumbers ? 1L : 0L);
    config->Write(path + "StartPageNum", static_cast<long>(StartPageNum));
    // The old group of names goes when the list is written. Left in place, it would be converted
    // again on later loads, and its names would come back whenever the stored list is empty.
    if (config->HasGroup(path + "Fields")) config->DeleteGroup(path + "Fields");
    config->Write(path + "Fields", JoinIntArray(Fields));
    config->Write(path + "CenterFields", CenterFields ? 1L : 0L);
    config->Write(path + "DisplayFieldNames", DisplayFieldNames ? 1L : 0L);
    config->Write(path + "UseThumbnails", UseThumbnails ? 1L : 0L);
    config->Flush(false);
    return true;
}

// Reads over the current members, so a caller that wants the program default underneath runs
// LoadFromConfig first, as the dialog and the printout do.
bool ImageSetPageSettings::LoadFromPhotheca(wxConfigBase* config, ptPhotheca* photheca,
                                            const wxString& path) {
    if (photheca == nullptr) return true;
    Rows = static_cast<int>(photheca->GetConfigLong(path + "Rows", Rows));
    Cols = static_cast<int>(photheca->GetConfigLong(path + "Cols", Cols));
    Padding = ParseInches(photheca->GetConfig(path + "Padding", FormatInches(Padding)));
    LMargin = ParseInches(photheca->GetConfig(path + "LMargin", FormatInches(LMargin)));
    RMargin = ParseInches(photheca->GetConfig(path + "RMargin", FormatInches(RMargin)));
    TMargin = ParseInches(photheca->GetConfig(path + "TMargin", FormatInches(TMargin)));
    BMargin = ParseInches(photheca->GetConfig(path + "BMargin", FormatInches(BMargin)));
    Font = FontFromDescription(photheca->GetConfig(path + "Font", wxString()));
    Header = photheca->GetConfig(path + "Header", Header);
    Footer = photheca->GetConfig(path + "Footer", Footer);
    DoPageNumbers = photheca->GetConfigLong(path + "DoPageNumbers", DoPageNumbers ? 1 : 0) != 0;
    StartPageNum = static_cast<int>(photheca->GetConfigLong(path + "StartPageNum", StartPageNum));
    const wxString fields = photheca->GetConfig(path + "Fields", JoinIntArray(Fields));
    if (!fields.empty()) Fields = SplitIntArray(fields);
    CenterFields = photheca->GetConfigLong(path + "CenterFields", CenterFields ? 1 : 0) != 0;
    DisplayFieldNames =
        photheca->GetConfigLong(path + "DisplayFieldNames", DisplayFieldNames ? 1 : 0) != 0;
    UseThumbnails = photheca->GetConfigLong(path + "UseThumbnails", UseThumbnails ? 1 : 0) != 0;
    // Needed here although LoadFromConfig clamps too, because that method returns before its own
    // Clamp when the config is null.
    Clamp();
    // SaveToPhotheca puts the layout of a read-only Photheca into this group, so it is read last
    // and wins over the keys in the Photheca itself.
    if (photheca->IsReadOnly())
        LoadFromConfig(config, ReadOnlyGroup(path, photheca->GetFileName()));
    return true;
}

bool ImageSetPageSettings::SaveToPhotheca(wxConfigBase* config, ptPhotheca* photheca,
                                          const wxString& path) const {
    if (photheca == nullptr) return true;
    // The test and the group must match those in LoadFromPhotheca, or a saved layout would not be
    // found again.
    if (photheca->IsReadOnly())
        return SaveToConfig(config, ReadOnlyGroup(path, photheca->GetFileName()));
    bool written = true;
    // The call stands left of the && so that short-circuiting cannot skip it: after one refusal
    // the remaining keys are still written, and the result stays false.
    written = photheca->WriteConfigLong(path + "Rows", Rows) && written;
    written = photheca->WriteConfigLong(path + "Cols", Cols) && written;
    written = photheca->WriteConfig(path + "Padding", FormatInches(Padding)) && written;
    written = photheca->WriteConfig(path + "LMargin", FormatInches(LMargin)) && written;
    written = photheca->WriteConfig(path + "RMargin", FormatInches(RMargin)) && written;
    written = photheca->WriteConfig(path + "TMargin", FormatInches(TMargin)) && written;
    written = photheca->WriteConfig(path + "BMargin", FormatInches(BMargin)) && written;
    written = photheca->WriteConfig(path + "Font", Font.GetNativeFontInfoDesc()) && written;
    written = photheca->WriteConfig(path + "Header", Header) && written;
    written = photheca->WriteConfig(path + "Footer", Footer) && written;
    written = photheca->WriteConfigLong(path + "DoPageNumbers", DoPageNumbers ? 1 : 0) && written;
    written = photheca->WriteConfigLong(path + "StartPageNum", StartPageNum) && written;
    written = photheca->WriteConfig(path + "Fields", JoinIntArray(Fields)) && written;
    written = photheca->WriteConfigLong(path + "CenterFields", CenterFields ? 1 : 0) && written;
    written =
        photheca->WriteConfigLong(path + "DisplayFieldNames", DisplayFieldNames ? 1 : 0) && written;
    written = photheca->WriteConfigLong(path + "UseThumbnails", UseThumbnails ? 1 : 0) && written;
    return written;
}
