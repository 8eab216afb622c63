// Program configuration and branding. See settings.h.
#include "app/settings.h"

#include <wx/fileconf.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>

const char kProductName[] = "Lumivault Studio";
const char kVendorName[] = "Orbelle Software";
const char kProgramVersion[] = "1.3.0";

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
const char kKeyUseWizards[] = "UseWizards";

namespace {

const char kDefaultWebsite[] = "https://www.orbelle-software.com/lumivault-studio";

wxString ConfigHome() {
    wxString home;
    if (wxGetEnv("XDG_CONFIG_HOME", &home) && wxFileName(home).IsAbsolute()) return home;
    return wxFileName::GetHomeDir() + "/.config";
}

}  // namespace

wxString GetSettingsFilePath() {
    wxFileName path(ConfigHome(), "lumivault.conf");
    path.AppendDir(kVendorName);
    path.AppendDir(kProductName);
    return path.GetFullPath();
}

wxFileConfig* CreateProgramConfig() {
    wxFileName path(GetSettingsFilePath());
    if (!path.DirExists()) path.Mkdir(0700, wxPATH_MKDIR_FULL);
    auto* config = new wxFileConfig(kProductName, kVendorName, path.GetFullPath(), wxString(),
                                    wxCONFIG_USE_LOCAL_FILE);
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
    return found.empty() ? helpFile : found;
}

bool ApplyBrandingFile(const wxString& path, BrandingTexts& texts) {
    if (!wxFileName::FileExists(path)) return false;
    // Never installed as the current configuration and never written back.
    wxFileConfig file(wxString(), wxString(), path, wxString(), wxCONFIG_USE_LOCAL_FILE);
    file.SetExpandEnvVars(false);
    file.SetPath("/");
    texts.appTitle = file.Read("AppTitle", texts.appTitle);
    texts.appNameAbbrev = file.Read("AppNameAbbrev", texts.appNameAbbrev);
    texts.appVendor = file.Read("AppVendor", texts.appVendor);
    texts.website = file.Read("Website", texts.website);
    texts.extraAboutText = file.Read("ExtraAboutText", texts.extraAboutText);
    return true;
}
