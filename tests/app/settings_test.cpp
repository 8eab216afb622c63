// The settings file and "branding.cfg".
#include "app/settings.h"

#include "test_env.h"

#include <gtest/gtest.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>

#include <memory>
#include <sys/stat.h>

namespace {

// One row of the table: the text put into the file and the five texts expected once it has been
// applied. The last two may be null, and the test then compares them with what Defaults() returns;
// the first three are spelled out in every row, also where the file leaves them alone.
struct BrandingCase {
    const char* name;
    const char* file;  // nullptr: no file
    const char* title;
    const char* abbrev;
    const char* vendor;
    const char* website;  // nullptr: the default
    const char* extra;    // nullptr: the default
};

const BrandingCase kBrandingCases[] = {
    {"no file", nullptr, "Lumivault Studio", "LVS", "Orbelle Software", nullptr, nullptr},
    {"title only", "AppTitle=My Catalog\n", "My Catalog", "LVS", "Orbelle Software", nullptr,
     nullptr},
    {"every key",
     "AppTitle = Foto Box\nAppNameAbbrev = FB\nAppVendor = Box Ltd\nWebsite = https://box.test\n"
     "ExtraAboutText = Made by Box\n",
     "Foto Box", "FB", "Box Ltd", "https://box.test", "Made by Box"},
    // The extra about text keeps naming the default website.
    {"website alone", "Website=https://box.test\n", "Lumivault Studio", "LVS", "Orbelle Software",
     "https://box.test", nullptr},
    {"empty title", "AppTitle=\n", "", "LVS", "Orbelle Software", nullptr, nullptr},
    // Only the top of the file counts; comments are comments.
    {"grouped and commented",
     "; AppTitle=Not This\n# AppVendor=Nor This\n[Other]\nAppTitle=In A Group\n",
     "Lumivault Studio", "LVS", "Orbelle Software", nullptr, nullptr},
    // Percent signs are text, not environment variables.
    {"no expansion", "AppTitle=%HOME% and $HOME\n", "%HOME% and $HOME", "LVS", "Orbelle Software",
     nullptr, nullptr},
};

class BrandingFile : public ::testing::TestWithParam<BrandingCase> {};

TEST_P(BrandingFile, OverridesOnlyTheKeysItNames) {
    const BrandingCase& c = GetParam();
    lvtest::ScopedTempDir dir;
    const std::string path = dir.File("branding.cfg");
    if (c.file != nullptr) {
        ASSERT_TRUE(lvtest::WriteFile(path, c.file));
    }

    // The texts start as a copy of the defaults, so a key that the file does not name must still
    // hold its default after the call.
    const BrandingTexts defaults = BrandingTexts::Defaults();
    BrandingTexts texts = defaults;
    // The result tells whether there was a file, not whether a text changed: the "grouped and
    // commented" row changes nothing and still expects true.
    EXPECT_EQ(ApplyBrandingFile(path, texts), c.file != nullptr);
    EXPECT_EQ(texts.appTitle, c.title);
    EXPECT_EQ(texts.appNameAbbrev, c.abbrev);
    EXPECT_EQ(texts.appVendor, c.vendor);
    EXPECT_EQ(texts.website, c.website != nullptr ? wxString(c.website) : defaults.website);
    EXPECT_EQ(texts.extraAboutText,
              c.extra != nullptr ? wxString(c.extra) : defaults.extraAboutText);
    // The file is read, never written.
    if (c.file != nullptr) {
        EXPECT_EQ(lvtest::ReadFile(path), c.file);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BrandingFile, ::testing::ValuesIn(kBrandingCases),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             // gtest takes only letters, digits and underscores in these names and
                             // needs each to be unique. "no file" becomes "no_file", so two rows
                             // whose names differ only in punctuation would clash. The cast keeps
                             // a negative char out of isalnum, which is undefined for it.
                             for (char& ch : name)
                                 if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

TEST(Branding, DefaultExtraAboutTextNamesTheDefaultWebsite) {
    const BrandingTexts texts = BrandingTexts::Defaults();
    EXPECT_EQ(texts.extraAboutText, "See our website at " + texts.website);
    EXPECT_FALSE(texts.website.empty());
}

TEST(Branding, FolderIsTheHelpBookFolderElseTheProgramFolder) {
    lvtest::ScopedTempDir dir;
    // No help.zip is created in the folder, so the answer comes from the path alone.
    EXPECT_EQ(GetBrandingFolder(wxString::FromUTF8(dir.File("help.zip"))),
              wxString::FromUTF8(dir.Path()));
    const wxString programFolder = wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath();
    // A bare file name has no folder part to use, unlike "docs/help.zip" below, and so leads to
    // the program's folder.
    EXPECT_EQ(GetBrandingFolder("lumivaulthelp.zip"), programFolder);
    // A relative folder is taken from the current folder.
    const wxString cwd = wxGetCwd();
    EXPECT_EQ(GetBrandingFolder("docs/help.zip"), cwd + "/docs");
}

TEST(Settings, FileLivesInAPrivateFolderBelowTheConfigHome) {
    const wxString path = GetSettingsFilePath();
    wxString configHome;
    // The variable has to be set before the test runs; without it there is no expected path to
    // build.
    ASSERT_TRUE(wxGetEnv("XDG_CONFIG_HOME", &configHome));
    EXPECT_EQ(path, configHome + "/Orbelle Software/Lumivault Studio/lumivault.conf");

    // The config is created before the folder is looked at, as stat needs the folder to exist.
    std::unique_ptr<wxFileConfig> config(CreateProgramConfig());
    struct stat st;
    ASSERT_EQ(::stat(wxFileName(path).GetPath().utf8_str(), &st), 0);
    // The mask drops the file type bits, which leaves the permissions: everything for the owner,
    // nothing for group and others.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(Settings, TextsComeBackAsWrittenAndDefaultsAreNotWritten) {
    ::setenv("S", "seconds", 1);
    ::setenv("TEMP", "/tmp", 1);
    // The variables set above make an expansion visible: with S set, "${S}" would come back as
    // "seconds" if the config replaced it.
    const wxString texts[] = {"%Y-%m-%d %H:%M:%S", "%TEMP%\\x", "$HOME/x", "${S}"};
    {
        // This config is gone before the next one is created, so the texts read below come from
        // the file and not from memory.
        std::unique_ptr<wxFileConfig> config(CreateProgramConfig());
        int n = 0;
        for (const wxString& text : texts) config->Write(wxString::Format("Text%d", n++), text);
        // Reading with a fallback must not store the fallback; the HasEntry check on the second
        // config proves it.
        EXPECT_EQ(config->Read("Missing", "fallback"), "fallback");
        config->Flush();
    }
    std::unique_ptr<wxFileConfig> config(CreateProgramConfig());
    int n = 0;
    for (const wxString& text : texts)
        EXPECT_EQ(config->Read(wxString::Format("Text%d", n++), ""), text);
    EXPECT_FALSE(config->HasEntry("Missing"));
    // The settings file is shared by the tests of this program, so the entries are taken out
    // again.
    config->DeleteAll();
}

// Machine-wide values stand behind the user's: the user's file wins, writes never reach
// the machine-wide file, and a deleted user value uncovers the machine-wide one again.
TEST(Settings, MachineWideValuesStandBehindTheUsersOwn) {
    lvtest::ScopedTempDir machine, empty;
    const std::string folder = machine.Path() + "/Orbelle Software/Lumivault Studio";
    ASSERT_TRUE(wxFileName::Mkdir(folder, 0755, wxPATH_MKDIR_FULL));
    const std::string machineText =
        "Editor=gimp\nAutoRefresh=1\nThumbnailCacheSize=64\n[ImageSetFrame]\nViewType=2\n";
    lvtest::WriteFile(folder + "/lumivault.conf", machineText);
    // The first folder of the list that has a file is the one read.
    ::setenv("XDG_CONFIG_DIRS", (empty.Path() + ":" + machine.Path()).c_str(), 1);
    // The empty folder stands first in the list but holds no lumivault.conf, so the search goes on
    // to the second.
    EXPECT_EQ(GetMachineSettingsFilePath(), wxString::FromUTF8(folder + "/lumivault.conf"));
    {
        // Entries left in the user's file would win over the machine-wide ones, and "gimp" would
        // not show through.
        std::unique_ptr<wxFileConfig> config(CreateProgramConfig());
        config->DeleteAll();
    }
    std::unique_ptr<wxFileConfig> config(CreateProgramConfig());
    EXPECT_EQ(config->Read(kKeyEditor, ""), "gimp");
    EXPECT_EQ(config->ReadLong(kKeyThumbnailCacheSize, 0), 64);
    EXPECT_TRUE(config->ReadBool(kKeyAutoRefresh, false));
    EXPECT_TRUE(config->HasEntry(kKeyEditor));
    EXPECT_TRUE(config->HasGroup("ImageSetFrame"));
    // "ViewType" is relative to the current path, so the machine-wide values have to follow
    // SetPath as well. The path then returns to the root for the keys after it.
    config->SetPath("/ImageSetFrame");
    EXPECT_EQ(config->ReadLong("ViewType", 0), 2);
    config->SetPath("/");
    EXPECT_EQ(config->Read("Missing", "fallback"), "fallback");

    config->Write(kKeyEditor, "darktable");
    config->Write(kKeyThumbnailCacheSize, 128L);
    config->Flush();
    EXPECT_EQ(config->Read(kKeyEditor, ""), "darktable");
    EXPECT_EQ(config->ReadLong(kKeyThumbnailCacheSize, 0), 128);
    // Comparing the whole text after the Flush shows that neither new value went into the
    // machine-wide file.
    EXPECT_EQ(lvtest::ReadFile(folder + "/lumivault.conf"), machineText);

    config->DeleteEntry(kKeyEditor);
    EXPECT_EQ(config->Read(kKeyEditor, ""), "gimp");
    config->DeleteAll();
    ::unsetenv("XDG_CONFIG_DIRS");
    // With the variable gone the answer is empty, so the path found earlier is not remembered.
    EXPECT_EQ(GetMachineSettingsFilePath(), wxString());
}

}  // namespace
