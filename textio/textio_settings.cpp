// Loading and storing the text import and export settings. See textio_settings.h.
#include "textio/textio_settings.h"

#include "catalog/image_info.h"

#include <wx/config.h>

// Keeps the text import and export settings in the application's wxConfig, each kind in a group of
// its own, so both can use the same key names without clashing. Load and Save go through the same
// small helpers, which fix how flags, characters and columns are stored, so a key or form changed
// on one side must change on the other. Load supplies a fallback for each missing flag, character
// or number, so an empty configuration works too. Save ends with Flush() to write the changes out
// at once.
const char kImportSettingsGroup[] = "/ImportDialog/";
const char kExportSettingsGroup[] = "/ExportDialog/";

namespace {

wxString Key(const char* group, const char* name) {
    return wxString::Format("%s%s", group, name);
}

// The import group with index 2 gives "/ImportDialog/Fields/2".
wxString FieldKey(const char* group, size_t index) {
    return wxString::Format("%s%s/%d", group, "Fields", static_cast<int>(index));
}

bool ReadFlag(wxConfigBase& config, const char* group, const char* name, long fallback) {
    return config.ReadLong(Key(group, name), fallback) != 0;
}

void WriteFlag(wxConfigBase& config, const char* group, const char* name, bool value) {
    config.Write(Key(group, name), value ? 1L : 0L);
}

// A missing key and an empty text differ: the first gives `fallback`, the second 0, meaning no
// such character. Characters after the first are ignored.
char ReadChar(wxConfigBase& config, const char* group, const char* name, char fallback) {
    const wxString text = config.Read(Key(group, name), wxString(fallback));
    if (text.empty()) return 0;
    const wxUniChar first = text[0];
    return first.IsAscii() ? static_cast<char>(first.GetValue()) : fallback;
}

// The 0 goes out as an empty text so that ReadChar returns 0 for it and not the fallback.
void WriteChar(wxConfigBase& config, const char* group, const char* name, char value) {
    config.Write(Key(group, name), value == 0 ? wxString() : wxString(value));
}

void ReadFields(wxConfigBase& config, const char* group, FieldMapArray& fields) {
    // Without this, a second Load on the same object would append the columns again.
    fields.Clear();
    for (size_t i = 0;; ++i) {
        const wxString text = config.Read(FieldKey(group, i), wxString());
        if (text.empty()) break;
        fields.Add(new FieldMap(text));
    }
}

void WriteFields(wxConfigBase& config, const char* group, const FieldMapArray& fields) {
    // Old entries must go first. If five columns were stored and three are written now, "Fields/3"
    // and "Fields/4" would remain, and ReadFields would read all five back.
    config.DeleteGroup(Key(group, "Fields"));
    for (size_t i = 0; i < fields.GetCount(); ++i)
        config.Write(FieldKey(group, i), fields[i].ToString());
}

wxString ReadFilename(wxConfigBase& config, const char* group) {
    wxString name = config.Read(Key(group, "Filename"), wxString());
    // Trims the right end only; leading blanks stay part of the name.
    return name.Trim(true);
}

}  // namespace

// TargetPhotheca is not owned and is left alone. Because of this delete the class forbids copying:
// two copies would delete the same object.
ImportSettings::~ImportSettings() {
    delete DefaultImageInfo;
}

// Leaves TargetPhotheca and DefaultImageInfo as they are, so a caller may set them before loading.
void ImportSettings::Load() {
    wxConfigBase& config = *wxConfigBase::Get();
    const char* g = kImportSettingsGroup;
    Filename = ReadFilename(config, g);
    // The fallbacks here and below repeat the member initialisers in the header; change both
    // together.
    SelOnly = ReadFlag(config, g, "SelOnly", 1);
    UseDefaults = ReadFlag(config, g, "UseDefaults", 1);
    CopyFiles = ReadFlag(config, g, "CopyFiles", 0);
    RemoveFiles = ReadFlag(config, g, "RemoveFiles", 0);
    IgnoreMetaData = ReadFlag(config, g, "IgnoreMetaData", 0);
    SkipDups = ReadFlag(config, g, "SkipDups", 0);
    FirstLineIsFieldDefs = ReadFlag(config, g, "FirstLineIsFieldDefs", 0);
    FieldDelimiter = ReadChar(config, g, "FieldDelimiter", ',');
    QuoteChar = ReadChar(config, g, "QuoteChar", '"');
    EscapeChar = ReadChar(config, g, "EscapeChar", '\\');
    FirstDataLine = config.ReadLong(Key(g, "FirstDataLine"), 0);
    ReadFields(config, g, Fields);
}

void ImportSettings::Save() const {
    wxConfigBase& config = *wxConfigBase::Get();
    const char* g = kImportSettingsGroup;
    config.Write(Key(g, "Filename"), Filename);
    WriteFlag(config, g, "SelOnly", SelOnly);
    WriteFlag(config, g, "UseDefaults", UseDefaults);
    WriteFlag(config, g, "CopyFiles", CopyFiles);
    WriteFlag(config, g, "RemoveFiles", RemoveFiles);
    WriteFlag(config, g, "IgnoreMetaData", IgnoreMetaData);
    WriteFlag(config, g, "SkipDups", SkipDups);
    WriteFlag(config, g, "FirstLineIsFieldDefs", FirstLineIsFieldDefs);
    WriteChar(config, g, "FieldDelimiter", FieldDelimiter);
    WriteChar(config, g, "QuoteChar", QuoteChar);
    WriteChar(config, g, "EscapeChar", EscapeChar);
    config.Write(Key(g, "FirstDataLine"), FirstDataLine);
    WriteFields(config, g, Fields);
    config.Flush();
}

void ExportSettings::Load() {
    wxConfigBase& config = *wxConfigBase::Get();
    const char* g = kExportSettingsGroup;
    Filename = ReadFilename(config, g);
    SelOnly = ReadFlag(config, g, "SelOnly", 1);
    FieldDelimiter = ReadChar(config, g, "FieldDelimiter", ',');
    QuoteChar = ReadChar(config, g, "QuoteChar", '"');
    EscapeChar = ReadChar(config, g, "EscapeChar", '\\');
    ReadFields(config, g, Fields);
}

void ExportSettings::Save() const {
    wxConfigBase& config = *wxConfigBase::Get();
    const char* g = kExportSettingsGroup;
    // Trim() changes its string in place, so it works on a copy and Filename stays as it was in
    // this const method.
    config.Write(Key(g, "Filename"), wxString(Filename).Trim(true));
    WriteFlag(config, g, "SelOnly", SelOnly);
    WriteChar(config, g, "FieldDelimiter", FieldDelimiter);
    WriteChar(config, g, "QuoteChar", QuoteChar);
    WriteChar(config, g, "EscapeChar", EscapeChar);
    WriteFields(config, g, Fields);
    config.Flush();
}

bool ExportSettings::HasFieldName(const wxString& name) const {
    for (size_t i = 0; i < Fields.GetCount(); ++i)
        if (Fields[i].FieldName == name) return true;
    return false;
}

// Compares the ids one by one; with no columns the answer is false.
bool ExportSettings::HasFieldId(int id) const {
    for (size_t i = 0; i < Fields.GetCount(); ++i)
        if (Fields[i].FieldId == id) return true;
    return false;
}
