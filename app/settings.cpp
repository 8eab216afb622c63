// Program configuration and branding. See settings.h.
#include "app/settings.h"

#include <wx/arrstr.h>
#include <wx/fileconf.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>

#include <memory>

// Finds the settings files and reads the program's configuration and branding. CreateProgramConfig
// builds a LayeredConfig from the paths given by GetSettingsFilePath and
// GetMachineSettingsFilePath, and a read then tries the user's file first and the machine-wide one
// second. The machine-wide file is picked once, when the configuration is created. Branding stands
// apart from these layers: BrandingTexts::Defaults supplies the texts and ApplyBrandingFile
// replaces those the branding file names.
const char kProductName[] = "Lumivault Studio";
const char kVendorName[] = "Orbelle Software";
const char kProgramVersion[] = "1.3.0";

// These texts are the entry names inside users' files. Changing one leaves the value already
// stored under the old name unread.
const char kKeyHelpFile[] = "HelpFile";
const char kDefaultHelpFile[] = "lumivaulthelp.zip";
const char kKeyHelpViewer[] = "HelpViewer";
const char kDefaultHelpViewer[] = "lumivault-help";
const char kKeyAutoRefresh[] = "AutoRefresh";
const char kKeyHideDeleted[] = "HideDeleted";
const char kKeyDateFormat[] = "ImportExportDateFormat";
const char kDefaultDateFormat[] = "%Y-%m-%d %H:%M:%S";
const char kKeyThumbnailCacheSize[] = "ThumbnailCacheSize";
const char kKeyPhothecaPath[] = "PhothecaPath";
const char kKeyMaximized[] = "Maximized";
const char kKeyAcquireSource[] = "AcquireSource";
const char kKeyAcquireSourceConfig[] = "AcquireSourceConfig";
const char kKeyShowSplash[] = "ShowSplash";
const char kKeyReopenLastDoc[] = "ReopenLastDoc";
const char kKeyLastPhotheca[] = "LastPhotheca";
const char kKeyLastUserName[] = "LastUserName";
const char kKeyInitialAdminPassword[] = "InitialAdministratorPassword";
const char kKeyUseDefaultEditor[] = "UseDefaultEditor";
const char kKeyEditor[] = "Editor";
const char kKeyUseDefaultViewer[] = "UseDefaultViewer";
const char kKeyViewer[] = "Viewer";
const char kKeyTempImagePath[] = "TempImagePath";
const char kKeyMaxImageMegapixels[] = "MaxImageMegapixels";
const char kKeyUseWizards[] = "UseWizards";

namespace {

const char kDefaultWebsite[] = "https://www.orbelle-software.com/lumivault-studio";

wxString ConfigHome() {
    wxString home;
    // A relative or empty value counts as unset: "conf" gives the ".config" folder under the home
    // folder.
    if (wxGetEnv("XDG_CONFIG_HOME", &home) && wxFileName(home).IsAbsolute()) return home;
    return wxFileName::GetHomeDir() + "/.config";
}

// The per-user file over the machine-wide one: a read that finds nothing in the
// user's file asks the machine-wide file; writes and deletions touch the user's file
// only, so deleting a user's value shows the machine-wide one again.
class LayeredConfig : public wxFileConfig {
public:
    LayeredConfig(const wxString& userFile, const wxString& machineFile)
        : wxFileConfig(kProductName, kVendorName, userFile, wxString(), wxCONFIG_USE_LOCAL_FILE) {
        // Without a machine-wide file m_machine stays null, so each fallback below tests it first.
        if (!machineFile.empty() && wxFileName::FileExists(machineFile)) {
            m_machine = std::make_unique<wxFileConfig>(wxString(), wxString(), machineFile,
                                                       wxString(), wxCONFIG_USE_LOCAL_FILE);
            // The fallback calls Read on this object, which expands by its own flag; switching
            // expansion off in the user's layer alone would not cover it.
            m_machine->SetExpandEnvVars(false);
        }
    }

    bool HasEntry(const wxString& name) const override {
        return wxFileConfig::HasEntry(name) || (m_machine && m_machine->HasEntry(Absolute(name)));
    }
    bool HasGroup(const wxString& name) const override {
        return wxFileConfig::HasGroup(name) || (m_machine && m_machine->HasGroup(Absolute(name)));
    }

protected:
    bool DoReadString(const wxString& key, wxString* value) const override {
        // An entry that is present but empty counts as found, so a user can blank out a
        // machine-wide text.
        if (wxFileConfig::DoReadString(key, value)) return true;
        return m_machine && m_machine->Read(Absolute(key), value);
    }
    bool DoReadLong(const wxString& key, long* value) const override {
        // The test is for presence, not for a successful read: if the user's entry holds "abc",
        // the read fails and the caller's default applies, not the machine-wide number.
        if (wxFileConfig::HasEntry(key)) return wxFileConfig::DoReadLong(key, value);
        return m_machine && m_machine->Read(Absolute(key), value);
    }
    bool DoReadBinary(const wxString& key, wxMemoryBuffer* value) const override {
        if (wxFileConfig::HasEntry(key)) return wxFileConfig::DoReadBinary(key, value);
        return m_machine && m_machine->Read(Absolute(key), value);
    }

private:
    // The machine-wide file is read by absolute keys: its own current path stays "/".
    wxString Absolute(const wxString& key) const {
        if (key.StartsWith("/")) return key;
        const wxString path = GetPath();
        // At the root, whether the path is given as empty or as "/", "Editor" becomes "/Editor";
        // under "/MetaDataMaps", "0" becomes "/MetaDataMaps/0".
        return (path.EndsWith("/") ? path : path + "/") + key;
    }

    std::unique_ptr<wxFileConfig> m_machine;
};

// The folders of machine-wide settings, most important first ($XDG_CONFIG_DIRS,
// "/etc/xdg" by default).
wxArrayString ConfigDirs() {
    wxString dirs;
    if (!wxGetEnv("XDG_CONFIG_DIRS", &dirs) || dirs.empty()) dirs = "/etc/xdg";
    wxArrayString out;
    // The '\0' turns off wxSplit's escape character, so a backslash in a folder name is kept.
    // Relative folders are dropped: "/etc/xdg:conf" yields "/etc/xdg" alone.
    for (const wxString& dir : wxSplit(dirs, ':', '\0'))
        if (wxFileName(dir).IsAbsolute()) out.Add(dir);
    return out;
}

}  // namespace

wxString GetMachineSettingsFilePath() {
    for (const wxString& dir : ConfigDirs()) {
        wxFileName path(dir, "lumivault.conf");
        // The order of the two calls sets the nesting, vendor folder outside and product folder
        // inside. GetSettingsFilePath must keep the same order, so that both layers share one
        // layout.
        path.AppendDir(kVendorName);
        path.AppendDir(kProductName);
        if (path.FileExists()) return path.GetFullPath();
    }
    return wxString();
}

wxString GetSettingsFilePath() {
    wxFileName path(ConfigHome(), "lumivault.conf");
    path.AppendDir(kVendorName);
    path.AppendDir(kProductName);
    return path.GetFullPath();
}

wxFileConfig* CreateProgramConfig() {
    wxFileName path(GetSettingsFilePath());
    // Acts on the folder part of the path only. The full flag also makes missing parents, and 0700
    // keeps the new folders private to the user.
    if (!path.DirExists()) path.Mkdir(0700, wxPATH_MKDIR_FULL);
    auto* config = new LayeredConfig(path.GetFullPath(), GetMachineSettingsFilePath());
    // Set before the object is handed out, so that no caller gets a text with "$HOME" or the like
    // replaced.
    config->SetExpandEnvVars(false);
    config->SetRecordDefaults(false);
    return config;
}

BrandingTexts BrandingTexts::Defaults() {
    BrandingTexts texts;
    texts.appTitle = kProductName;
    texts.appNameAbbrev = "LVS";
    texts.appVendor = kVendorName;
    texts.website = kDefaultWebsite;
    texts.extraAboutText = wxString("See our website at ") + kDefaultWebsite;
    return texts;
}

wxString GetBrandingFolder(const wxString& helpFile) {
    wxFileName help(helpFile);
    // Must be tested before MakeAbsolute, which would give a bare file name the current folder and
    // so hide the fallback to the program's folder.
    if (!help.GetPath().empty()) {
        help.MakeAbsolute();
        return help.GetPath();
    }
    return wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath();
}

wxString FindHelpBook(const wxString& helpFile) {
    const wxFileName book(helpFile);
    if (book.IsAbsolute() || helpFile.empty()) return helpFile;
    const wxFileName beside(wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath(),
                            helpFile);
    if (beside.FileExists()) return beside.GetFullPath();
    wxString found;
    wxString path;
    if (wxGetEnv("PATH", &path)) {
        wxPathList folders;
        folders.AddEnvList("PATH");
        found = folders.FindAbsoluteValidPath(helpFile);
    }
    // A book found nowhere, or an unset PATH, returns the setting unchanged and never an empty
    // text, so the caller still has a name to open or report.
    return found.empty() ? helpFile : found;
}

bool ApplyBrandingFile(const wxString& path, BrandingTexts& texts) {
    if (!wxFileName::FileExists(path)) return false;
    // Never installed as the current configuration and never written back.
    wxFileConfig file(wxString(), wxString(), path, wxString(), wxCONFIG_USE_LOCAL_FILE);
    file.SetExpandEnvVars(false);
    // Reads start at the top level, so the same key under a [section] has no effect.
    file.SetPath("/");
    // Passing the current text as the default lets a missing key keep it. A file with only
    // "Website" changes that one text, and the result is still true.
    texts.appTitle = file.Read("AppTitle", texts.appTitle);
    texts.appNameAbbrev = file.Read("AppNameAbbrev", texts.appNameAbbrev);
    texts.appVendor = file.Read("AppVendor", texts.appVendor);
    texts.website = file.Read("Website", texts.website);
    texts.extraAboutText = file.Read("ExtraAboutText", texts.extraAboutText);
    return true;
}
