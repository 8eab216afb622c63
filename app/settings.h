// Program configuration and branding.
//
// The program keeps its settings in one per-user text file,
//   $XDG_CONFIG_HOME/Orbelle Software/Lumivault Studio/lumivault.conf
// ($XDG_CONFIG_HOME defaults to ~/.config), read and written through a
// wxFileConfig that start-up installs as the current configuration. Every part
// of the program reads its keys from wxConfigBase::Get() with a default.
//
// "branding.cfg", an optional file in the same key = value format, changes
// the texts by which the program presents itself. It is read once at start-up
// and never written.
//
// GUI thread only.
//
// Invariants:
//  (1) Environment-variable expansion is off: a text read from the settings
//      comes back exactly as it was written ("%Y-%m-%d %H:%M:%S" stays).
//  (2) A read with a default never writes the default back.
//  (3) Only the five branding keys at the top of "branding.cfg" are read; a
//      key missing there leaves the default in place.
#ifndef APP_SETTINGS_H
#define APP_SETTINGS_H

#include <wx/string.h>

class wxFileConfig;

// Fixed names. The product name names the lock, the hand-over and the
// settings folder; branding does not change it.
extern const char kProductName[];     // "Lumivault Studio"
extern const char kVendorName[];      // "Orbelle Software"
extern const char kProgramVersion[];  // "1.3.0"

// Keys of the application object and their defaults.
extern const char kKeyHelpFile[];             // "HelpFile", default kDefaultHelpFile
extern const char kDefaultHelpFile[];         // "lumivaulthelp.zip"
extern const char kKeyHelpViewer[];           // "HelpViewer", default kDefaultHelpViewer
extern const char kDefaultHelpViewer[];       // "lumivault-help"
extern const char kKeyAutoRefresh[];          // "AutoRefresh", flag, default 1
extern const char kKeyHideDeleted[];          // "HideDeleted", flag, default 1
extern const char kKeyDateFormat[];           // "ImportExportDateFormat"
extern const char kDefaultDateFormat[];       // "%Y-%m-%d %H:%M:%S"
extern const char kKeyThumbnailCacheSize[];   // "ThumbnailCacheSize", MB, default 100
extern const char kKeyPhothecaPath[];         // "PhothecaPath"
extern const char kKeyMaximized[];            // "Maximized", flag, default 0
extern const char kKeyAcquireSource[];        // "AcquireSource"
extern const char kKeyAcquireSourceConfig[];  // "AcquireSourceConfig"
extern const char kKeyShowSplash[];           // "ShowSplash", flag, default 1
extern const char kKeyReopenLastDoc[];        // "ReopenLastDoc", flag, default 0
extern const char kKeyLastPhotheca[];         // "LastPhotheca"
extern const char kKeyLastUserName[];         // "LastUserName"
// "InitialAdministratorPassword": the password the "Administrator" user of a new
// SQL Photheca gets; default empty (an empty password, as before).
extern const char kKeyInitialAdminPassword[];
// The external editor and viewer of catalog images (preferences, editing and
// viewing an image).
extern const char kKeyUseDefaultEditor[];  // "UseDefaultEditor", flag, default 1
extern const char kKeyEditor[];            // "Editor", default empty
extern const char kKeyUseDefaultViewer[];  // "UseDefaultViewer", flag, default 1
extern const char kKeyViewer[];            // "Viewer", default empty
extern const char kKeyUseWizards[];        // "UseWizards", flag, default 1
// "TempImagePath": the folder last chosen for a copy of an image stored inside
// an SQL Photheca; default the temporary folder.
extern const char kKeyTempImagePath[];
// "MaxImageMegapixels": the largest picture, in millions of pixels, that the
// insert, the text import and the editor decode from a file; default 250.
extern const char kKeyMaxImageMegapixels[];

// The per-user settings file (see the file comment). Never empty.
wxString GetSettingsFilePath();

// The machine-wide settings file: "<vendor>/<product>/lumivault.conf" in the first
// folder of $XDG_CONFIG_DIRS (default "/etc/xdg") that has one; empty when none has.
wxString GetMachineSettingsFilePath();

// A new configuration over GetSettingsFilePath() with environment-variable expansion
// off. A value the user's file lacks is read from the machine-wide file; writes go to
// the user's file only. Creates the settings folder (0700) when it is missing. The
// caller owns the result.
wxFileConfig* CreateProgramConfig();

// The texts by which the program presents itself.
struct BrandingTexts {
    wxString appTitle;        // "AppTitle"
    wxString appNameAbbrev;   // "AppNameAbbrev"
    wxString appVendor;       // "AppVendor"
    wxString website;         // "Website"
    wxString extraAboutText;  // "ExtraAboutText"

    // The built-in texts; the extra about text names the default website.
    static BrandingTexts Defaults();
};

// The folder in which "branding.cfg", "smallicon.ico" and "splash.bmp" are
// looked for, given the "HelpFile" setting as read: the folder part of that
// path when it names one (a relative folder is taken from the current folder
// and made absolute), else the folder of the running program.
wxString GetBrandingFolder(const wxString& helpFile);

// The help book to open for the "HelpFile" setting `helpFile`: an absolute
// path as it is; a relative one beside the running program when it is there,
// else in the first folder of PATH that holds it, else as given (against the
// current folder).
wxString FindHelpBook(const wxString& helpFile);

// Overrides `texts` from the branding file at `path` when that file exists;
// each key read with the current value as its default. Returns whether a
// file was read.
bool ApplyBrandingFile(const wxString& path, BrandingTexts& texts);

#endif  // APP_SETTINGS_H
