// The settings records of text import ("/ImportDialog/") and text export
// ("/ExportDialog/"), loaded from the application's configuration before their
// dialog and stored after it ends with OK.
//
// Stored forms: booleans as the numbers 1 and 0 (any non-zero reads true);
// the three characters as one-character texts, an empty text meaning the
// character 0 (none); the columns as "Fields/<i>" = FieldMap text "%d;%s",
// i from 0, read up to the first missing or empty entry. The characters are
// single ASCII bytes: a stored first character outside ASCII loads as the
// key's default.
//
// Thread: GUI thread (wxConfigBase::Get()).
#ifndef TEXTIO_TEXTIO_SETTINGS_H
#define TEXTIO_TEXTIO_SETTINGS_H

#include "textio/field_map.h"

#include <wx/string.h>

class ptImageInfo;
class ptPhotheca;

extern const char kImportSettingsGroup[];  // "/ImportDialog/"
extern const char kExportSettingsGroup[];  // "/ExportDialog/"

class ImportSettings {
public:
    ImportSettings() = default;
    ~ImportSettings();
    ImportSettings(const ImportSettings&) = delete;
    ImportSettings& operator=(const ImportSettings&) = delete;

    // Reads every stored member (defaults for missing keys).
    void Load();
    // Writes every stored member, replacing the stored columns, and flushes.
    void Save() const;

    ptPhotheca* TargetPhotheca = nullptr;     // not owned, not stored
    ptImageInfo* DefaultImageInfo = nullptr;  // owned, not stored; may be null
    wxString Filename;
    bool SelOnly = true;  // kept and stored only
    bool UseDefaults = true;
    bool CopyFiles = false;
    bool RemoveFiles = false;
    bool IgnoreMetaData = false;
    bool SkipDups = false;
    bool FirstLineIsFieldDefs = false;
    char FieldDelimiter = ',';
    char QuoteChar = '"';
    char EscapeChar = '\\';
    long FirstDataLine = 0;
    FieldMapArray Fields;
};

class ExportSettings {
public:
    void Load();
    void Save() const;
    // Whether Fields holds an item of exactly this name (case-sensitive).
    bool HasFieldName(const wxString& name) const;
    // Whether Fields holds an item of this field id.
    bool HasFieldId(int id) const;

    wxString Filename;
    bool SelOnly = true;
    bool FieldDefsFirstLine = true;  // never stored: on at the start of every export
    char FieldDelimiter = ',';
    char QuoteChar = '"';
    char EscapeChar = '\\';
    FieldMapArray Fields;
};

#endif  // TEXTIO_TEXTIO_SETTINGS_H
