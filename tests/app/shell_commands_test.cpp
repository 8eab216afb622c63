// The main frame's own commands (Delete Photheca, About, Preferences), the
// start-up dialog with its picture and choices, and Help starting the viewer.
// Commands run by their ids on a real main frame; the dialogs they show are
// answered by the test.
#include "app/application.h"
#include "app/doc_manager.h"
#include "app/main_frame.h"
#include "app/main_frame_commands.h"
#include "app/meta_data_maps.h"
#include "app/preferences_dialog.h"
#include "app/settings.h"
#include "app/startup_dialog.h"
#include "catalog/xb_photheca.h"
#include "foundation/help_pages.h"
#include "foundation/object_cache.h"
#include "foundation/rtype_ctrl.h"
#include "sqlstore/sql_photheca.h"

#include "app_under_test.h"
#include "chooser_answers.h"
#include "command_output.h"
#include "test_env.h"
#include "toolkit_messages.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/config.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

using lvtest::App;
using lvtest::ChooseFile;
using lvtest::ExpectMessage;

// Gives each test a folder of its own and ways to fill it. SetUp does not start the application: a
// test calls Start() itself, after it has written the catalogs, settings or dialog answers that
// the start is to find. The answers in m_dialogs are used in the order they were added.
class ShellCommands : public lvtest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        m_folder = lvtest::MakeTestFolder();
    }
    wxString PathOf(const std::string& name) const {
        return wxString::FromUTF8(m_folder + "/" + name);
    }
    bool Exists(const std::string& name) const {
        return std::filesystem::exists(m_folder + "/" + name);
    }
    // The event is handled before this returns, including any modal dialog the command shows. The
    // answers must therefore be in m_dialogs beforehand, and Start() must have made the frame.
    void Command(int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        Frame()->ProcessWindowEvent(event);
    }
    // The catalog object ends with this function, so it no longer holds the file when the test
    // goes on. A failed ASSERT leaves only this helper: the test is marked as failed, but its next
    // lines still run.
    static void MakeXb(const wxString& path) {
        xbPhotheca catalog(nullptr);
        ASSERT_TRUE(catalog.Create(path));
    }
    static void MakeSql(const wxString& path) {
        sqlitePhotheca catalog(nullptr);
        ASSERT_TRUE(catalog.Create(path));
    }
    std::string m_folder;
};

// ---- Delete Photheca ----

enum class Setup { Closed, Open, HandedOverMeanwhile, NoSideFiles, Stuck, UpperCase, Answered_No };

// The setup decides both how the files are prepared and which dialogs are expected, while the
// extension of the file picks the kind of catalog to create. UpperCase has no branch of its own in
// the test: it runs like Closed, and the name "LOUD.PHB" makes the difference.
struct DeleteCase {
    const char* name;
    const char* file;
    Setup setup;
    bool deleted;             // the main file is gone afterwards
    const char* lastMessage;  // text of the last message box, or null
};

// ShellCommands already is a gtest fixture, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class DeleteCommand : public ShellCommands, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(DeleteCommand, DecidesAndReports) {
    const DeleteCase& c = GetParam();
    const wxString path = PathOf(c.file);
    // The extension is lowered first, so that "LOUD.PHB" is made as an xBase catalog too.
    if (wxFileName(path).GetExt().Lower() == "phb")
        MakeXb(path);
    else
        MakeSql(path);
    // The side folders are named after the file without its extension: "gone.phb" goes with
    // "gone_images" and "gone_thumbnails".
    const std::string base = wxFileName(path).GetName().utf8_string();
    // A side folder that is already missing must not count as a failed removal: this row expects a
    // deletion with no message after the confirmation.
    if (c.setup == Setup::NoSideFiles)
        std::filesystem::remove_all(m_folder + "/" + base + "_thumbnails");
    if (c.setup == Setup::Stuck) {
        // A "-journal" that is a folder with a file in it cannot be unlinked.
        std::filesystem::create_directories(m_folder + "/" + std::string(c.file) + "-journal/x");
    }
    ASSERT_TRUE(Start());
    // Kept from before the command, to show below that a refused or declined deletion leaves the
    // last folder as it was.
    const wxString lastFolder = App().m_docManager->GetLastDirectory();
    if (c.setup == Setup::Open) {
        ASSERT_NE(App().m_docManager->OpenSilently(path), nullptr);
    }

    // The command asks for the file first, so the chooser's answer goes in ahead of the message
    // boxes.
    m_dialogs.Add(ChooseFile(path));
    if (c.setup == Setup::Open) {
        m_dialogs.Add(ExpectMessage("is currently open.  Close before deleting!"));
    } else if (c.setup == Setup::HandedOverMeanwhile) {
        // The catalog is opened while the confirmation is on screen. It was closed when the
        // command began, so only a check made after the Yes can find it open and refuse.
        m_dialogs.Add([&](wxDialog*) {
            App().m_docManager->OpenSilently(path);
            return static_cast<int>(wxID_YES);
        });
        m_dialogs.Add(ExpectMessage("is currently open"));
    } else {
        m_dialogs.Add(ExpectMessage("Confirm:  Deleting the selected Photheca",
                                    c.setup == Setup::Answered_No ? wxID_NO : wxID_YES));
        if (c.lastMessage != nullptr) m_dialogs.Add(ExpectMessage(c.lastMessage));
    }
    Command(ID_DELETE_PHOTHECA);

    // In the Stuck row the main file does go and only the "-journal" folder stays, which is why
    // that row expects both a deletion and the "only partly deleted" message.
    EXPECT_EQ(!Exists(c.file), c.deleted);
    if (c.deleted) {
        EXPECT_FALSE(Exists(base + "_images"));
        EXPECT_FALSE(Exists(base + "_thumbnails"));
        // After a deletion the last folder is the one the catalog was in, even though the catalog
        // itself no longer exists.
        EXPECT_EQ(App().m_docManager->GetLastDirectory(), wxString::FromUTF8(m_folder));
    } else if (c.setup != Setup::Stuck) {
        EXPECT_EQ(App().m_docManager->GetLastDirectory(), lastFolder);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, DeleteCommand,
    ::testing::Values(
        DeleteCase{"XBaseClosed", "gone.phb", Setup::Closed, true, nullptr},
        DeleteCase{"SqlClosed", "gone.phx", Setup::Closed, true, nullptr},
        DeleteCase{"Open", "open.phb", Setup::Open, false, nullptr},
        DeleteCase{"HandedOverMeanwhile", "late.phx", Setup::HandedOverMeanwhile, false, nullptr},
        DeleteCase{"MissingSideFiles", "thin.phb", Setup::NoSideFiles, true, nullptr},
        DeleteCase{"AFileThatCannotBeRemoved", "stuck.phx", Setup::Stuck, true,
                   "only partly deleted"},
        DeleteCase{"ExtensionInUpperCase", "LOUD.PHB", Setup::UpperCase, true, nullptr},
        DeleteCase{"AnsweredNo", "kept.phb", Setup::Answered_No, false, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DeletePhothecaFiles, AnUnknownExtensionRemovesNothing) {
    lvtest::ScopedTempDir dir;
    ASSERT_TRUE(lvtest::WriteFile(dir.File("notes.txt"), "x"));
    wxArrayString notRemoved;
    EXPECT_FALSE(DeletePhothecaFiles(wxString::FromUTF8(dir.File("notes.txt")), notRemoved));
    EXPECT_TRUE(std::filesystem::exists(dir.File("notes.txt")));
    // The kind is told from the name alone, whatever the case of its letters; there is no file
    // "a.Phx".
    EXPECT_EQ(PhothecaKindOf("a.Phx"), PhothecaKind::Sql);
}

// ---- About ----

TEST(AboutMessage, NamesTheBuildAndKeepsPercentSignsLiteral) {
    // The title and the extra text contain "%s" and "%d", which would be replaced or read missing
    // arguments if either text were used as a format. The numbers 6 and 1 come out as "OS Version
    // 6.1".
    const wxString message = MakeAboutMessage("My %s Catalog", "See %d here", 6, 1);
    EXPECT_TRUE(message.StartsWith("My %s Catalog, Version 1.3.0\n")) << message;
    EXPECT_NE(message.Find("Quantum Depth: 16\n"), wxNOT_FOUND);
    EXPECT_NE(message.Find("OS Version 6.1\nMulti-User\n\nSee %d here"), wxNOT_FOUND);
    EXPECT_NE(message.Find("GraphicsMagick 1.3"), wxNOT_FOUND);
    EXPECT_NE(message.Find("SQLite 3."), wxNOT_FOUND);
    // With an empty extra text the message stops after the blank line that would have come before
    // it.
    EXPECT_TRUE(MakeAboutMessage("T", "", 1, 0).EndsWith("Multi-User\n\n"));
}

TEST_F(ShellCommands, AboutShowsTheMessageUnderTheProgramsTitle) {
    ASSERT_TRUE(Start());
    m_dialogs.Add([](wxDialog* dialog) {
        EXPECT_EQ(dialog->GetTitle(), "About Lumivault Studio");
        EXPECT_NE(static_cast<wxMessageDialog*>(dialog)->GetMessage().Find(
                      "Lumivault Studio, Version 1.3.0"),
                  wxNOT_FOUND);
        return static_cast<int>(wxID_OK);
    });
    Command(wxID_ABOUT);
}

// ---- Preferences ----

TEST(CacheBudget, IsBoundedAndCappedInSixtyFourBits) {
    // The type makes the products below 64 bits wide: 64 * 1024 MB is 2^36 bytes, more than 32
    // bits can hold.
    const std::uint64_t MB = 1048576;
    EXPECT_EQ(CacheBudgetBytes(100, 0), 100 * MB);
    // With 0 as the second argument only the bounds apply: 5000 is cut to 999 and 0 is raised to
    // 10. Otherwise half of the second argument is a further cap, so 1000 MB allows 500, while
    // half of 64 GB is far above 999 and changes nothing.
    EXPECT_EQ(CacheBudgetBytes(5000, 0), 999 * MB);
    EXPECT_EQ(CacheBudgetBytes(0, 0), 10 * MB);
    EXPECT_EQ(CacheBudgetBytes(999, 64 * 1024 * MB), 999 * MB);
    EXPECT_EQ(CacheBudgetBytes(999, 1000 * MB), 500 * MB);
}

TEST_F(ShellCommands, PreferencesCommandShowsTheDialogWithItsHelpPage) {
    ASSERT_TRUE(Start());
    m_dialogs.Add([](wxDialog* dialog) {
        EXPECT_NE(dynamic_cast<PreferencesDialog*>(dialog), nullptr);
        // The page belongs to the dialog only while it is shown; once the command has returned,
        // the page is "index.html" again.
        EXPECT_EQ(kvCurrentHelpPage(), "prefdialog.html");
        return static_cast<int>(wxID_CANCEL);
    });
    Command(ID_PREFERENCES);
    EXPECT_EQ(kvCurrentHelpPage(), "index.html");
}

class Preferences : public ShellCommands {
protected:
    // Sends the click straight to the dialog, which needs no modal loop for it. The tests of this
    // fixture create the dialog without ShowModal and so read its result with GetReturnCode.
    void Press(PreferencesDialog& dialog, int id) {
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(dialog.FindWindow(id));
        dialog.ProcessWindowEvent(click);
    }
};

TEST_F(Preferences, OpensWithTheDefaultsAndCancelStoresNothing) {
    ASSERT_TRUE(Start());
    const std::uint64_t budget = kvObjectCache::GetMaxSize();
    {
        // The dialog is changed and then destroyed without OK. Everything checked after this block
        // would differ if an edit were stored or applied as it is typed.
        PreferencesDialog dialog(Frame());
        EXPECT_TRUE(dialog.GetUseDefaultEditor()->GetValue());
        EXPECT_TRUE(dialog.GetShowSplash()->GetValue());
        EXPECT_FALSE(dialog.GetReopenLastDoc()->GetValue());
        EXPECT_EQ(dialog.GetCacheSizeText()->GetValue(), "100");
        EXPECT_EQ(dialog.GetDateFormatText()->GetValue(), "%Y-%m-%d %H:%M:%S");
        dialog.GetCacheSizeText()->SetValue("20");
        dialog.GetReopenLastDoc()->SetValue(true);
        dialog.GetDateFormatText()->SetValue("%d.%m.%Y");
    }
    wxConfigBase* config = wxConfigBase::Get();
    // The list also holds keys whose controls were not touched, since showing a default must not
    // write it either.
    for (const char* key : {"ThumbnailCacheSize", "ReopenLastDoc", "ImportExportDateFormat",
                            "Editor", "ShowSplash", "UseWizards"})
        EXPECT_FALSE(config->HasEntry(key)) << key;
    EXPECT_EQ(kvObjectCache::GetMaxSize(), budget);
    EXPECT_EQ(App().m_dateFormat, "%Y-%m-%d %H:%M:%S");
}

TEST_F(Preferences, OkWritesEveryPageAndAppliesAtOnce) {
    ASSERT_TRUE(Start());
    PreferencesDialog dialog(Frame());
    dialog.GetUseDefaultEditor()->SetValue(false);
    dialog.GetEditorText()->SetValue("/usr/bin/gimp");
    dialog.GetShowSplash()->SetValue(false);
    dialog.GetCacheSizeText()->SetValue("20");
    // The spaces at the end are cut and the one at the start is kept: " %d.%m.%Y  " is stored as "
    // %d.%m.%Y".
    dialog.GetDateFormatText()->SetValue(" %d.%m.%Y  ");
    Press(dialog, wxID_OK);
    EXPECT_EQ(dialog.GetReturnCode(), wxID_OK);

    wxConfigBase* config = wxConfigBase::Get();
    // The fallback -1 tells a missing entry from a stored 0.
    EXPECT_EQ(config->ReadLong("UseDefaultEditor", -1), 0);
    EXPECT_EQ(config->Read("Editor", ""), "/usr/bin/gimp");
    EXPECT_EQ(config->ReadLong("ShowSplash", -1), 0);
    EXPECT_EQ(config->ReadLong("ThumbnailCacheSize", -1), 20);
    EXPECT_EQ(config->Read("ImportExportDateFormat", ""), " %d.%m.%Y");
    EXPECT_EQ(App().m_dateFormat, " %d.%m.%Y");
    // The new size reaches the cache with the OK itself, without a restart: 20 MB are 20 * 1048576
    // bytes.
    EXPECT_EQ(kvObjectCache::GetMaxSize(), 20u * 1048576u);
}

TEST_F(Preferences, ACacheSizeOutOfRangeKeepsTheDialogOpenAndStoresNothing) {
    ASSERT_TRUE(Start());
    // Has to exist before the button is pressed, to catch the error that the refused size reports.
    lvtest::LogCapture errors;
    PreferencesDialog dialog(Frame());
    // CacheBudgetBytes raises a size that is too low, but the dialog does not accept 5 and adjust
    // it: it refuses the OK.
    dialog.GetCacheSizeText()->SetValue("5");
    dialog.GetShowSplash()->SetValue(false);
    Press(dialog, wxID_OK);
    EXPECT_NE(dialog.GetReturnCode(), wxID_OK);
    EXPECT_FALSE(wxConfigBase::Get()->HasEntry("ThumbnailCacheSize"));
    // The splash setting was valid by itself. That it is missing too shows that one bad value
    // holds back the others.
    EXPECT_FALSE(wxConfigBase::Get()->HasEntry("ShowSplash"));
    EXPECT_FALSE(errors.Errors().empty());
}

TEST_F(Preferences, MapsAddedAndImportedReachTheApplicationOnlyWithOk) {
    const wxString file = PathOf("metamap.csv");
    ASSERT_TRUE(lvtest::WriteFile(file.utf8_string(), "\"1\",\"EXIF:Make\",\"Camera\"\n"));
    ASSERT_TRUE(Start());
    // The first round ends without OK, so its import must be lost: the second round again finds
    // exactly one map in the list and none in the application before its own OK.
    for (bool ok : {false, true}) {
        PreferencesDialog dialog(Frame());
        m_dialogs.Add(ChooseFile(file));
        Press(dialog, 3127);  // Import
        ASSERT_EQ(dialog.GetMapListBox()->GetCount(), 1u);
        EXPECT_EQ(dialog.GetMapListBox()->GetString(0), "EXIF:Make");
        EXPECT_EQ(App().m_metaDataMaps.GetCount(), 0u);
        if (ok) {
            Press(dialog, wxID_OK);
            ASSERT_EQ(App().m_metaDataMaps.GetCount(), 1u);
            // The first column of the imported line is the ignore flag, and its "1" arrives as
            // true.
            EXPECT_TRUE(App().m_metaDataMaps.Find("EXIF:Make")->m_ignore);
        }
    }
}

// Export writes the maps to the file typed into GTK's save chooser, in a
// folder other than the one the chooser shows; Python's csv reads it back.
TEST_F(Preferences, ExportWritesTheFileTypedIntoTheChooser) {
    std::filesystem::create_directories(m_folder + "/exported");
    const std::string out = m_folder + "/exported/maps.csv";
    ASSERT_TRUE(Start());
    {
        // The map is saved to the settings before the dialog is created, because the dialog fills
        // its list from there. Its text holds the ignore flag, the key and the label, one to a
        // line.
        MetaDataMapList stored;
        stored.Add(new MetaDataMap("0\nEXIF:Make\nCamera"));
        stored.Save(wxConfigBase::Get());
    }
    PreferencesDialog dialog(Frame());
    ASSERT_EQ(dialog.GetMapListBox()->GetCount(), 1u);
    m_dialogs.Add(lvtest::TypeIntoChooser(wxString::FromUTF8(out)));
    Press(dialog, 3128);  // Export
    // Nothing left over means that the chooser did appear and took its answer.
    EXPECT_EQ(m_dialogs.Left(), 0u);
    // The slice [1:3] leaves out the first column and keeps key and label. Error output is joined
    // to the normal output, so a failure in Python shows up in the comparison below.
    const lvtest::CommandResult read = lvtest::RunCommand(
        "/usr/bin/python3 -c 'import csv, sys; print([r[1:3] for r in "
        "csv.reader(open(sys.argv[1]))])' " +
        lvtest::ShellQuoted(out) + " 2>&1");
    EXPECT_EQ(read.output, "[['EXIF:Make', 'Camera']]\n");
}

// ---- Start-up dialog and picture ----

TEST_F(ShellCommands, TheBuiltInPictureOrSplashBmpBesideTheHelpBook) {
    ASSERT_TRUE(Start());
    lvtest::ToolkitMessageCheck quiet("reading the built-in picture");
    wxBitmap builtIn = MakeSplashBitmap();
    quiet.Check();
    ASSERT_TRUE(builtIn.IsOk());
    EXPECT_EQ(builtIn.GetSize(), wxSize(420, 319));
    EXPECT_FALSE(SplashCameFromFile());

    wxImage replacement(200, 120);
    // The picture is filled with a dark grey of 20, so a red value above 128 can come only from
    // the text drawn over it.
    replacement.SetRGB(wxRect(0, 0, 200, 120), 20, 20, 20);
    ASSERT_TRUE(replacement.SaveFile(PathOf("splash.bmp"), wxBITMAP_TYPE_BMP));
    // The book itself is not created; its folder is enough to find the picture beside it.
    wxConfigBase::Get()->Write("HelpFile", PathOf("lumivaulthelp.zip"));
    wxBitmap replaced = MakeSplashBitmap();
    EXPECT_EQ(replaced.GetSize(), wxSize(200, 120));
    EXPECT_TRUE(SplashCameFromFile());
    // The white version line is drawn near the top left.
    const wxImage drawn = replaced.ConvertToImage();
    // Counts bright pixels in a field 90 wide and 12 high. Asking for more than 10 of those 1080
    // proves that there is text without depending on the font.
    int bright = 0;
    for (int y = 10; y < 22; ++y)
        for (int x = 10; x < 100; ++x) bright += drawn.GetRed(x, y) > 128;
    EXPECT_GT(bright, 10);

    // A file that cannot be read as a picture leads back to the built-in one, and
    // SplashCameFromFile() follows the latest call, not the earlier success.
    ASSERT_TRUE(lvtest::WriteFile(PathOf("splash.bmp").utf8_string(), "not a picture"));
    EXPECT_EQ(MakeSplashBitmap().GetSize(), wxSize(420, 319));
    EXPECT_FALSE(SplashCameFromFile());
}

TEST_F(ShellCommands, StartUpShowsTheDialogAndAChoiceBecomesTheMainFramesCommand) {
    // Written before Start(), as the dialog is shown during the start.
    WriteSetting("ShowSplash", 1L);
    bool sawOpenDialog = false;
    m_dialogs.Add([](wxDialog* dialog) {
        auto* startup = dynamic_cast<StartupDialog*>(dialog);
        EXPECT_NE(startup, nullptr);
        EXPECT_FALSE(startup->HasLastPhotheca());
        EXPECT_EQ(kvCurrentHelpPage(), "startupdialog.html");
        // The user clears the box and chooses Open.
        startup->CallAfter([startup] {
            startup->GetShowAtStartup()->SetValue(false);
            wxCommandEvent click(wxEVT_BUTTON, wxID_OPEN);
            click.SetEventObject(startup->FindWindow(wxID_OPEN));
            startup->ProcessWindowEvent(click);
        });
        // wxID_NONE leaves the dialog open, so the click queued with CallAfter is handled in the
        // dialog's own event loop, as a user's click would be.
        return static_cast<int>(wxID_NONE);
    });
    // Open leads to a second dialog, the file chooser. Cancelling it ends the choice without a
    // document.
    m_dialogs.Add([&](wxDialog* dialog) {
        sawOpenDialog = dynamic_cast<wxFileDialog*>(dialog) != nullptr;
        // The choice runs while the start-up dialog still exists.
        EXPECT_EQ(kvCurrentHelpPage(), "startupdialog.html");
        // The cleared box is already stored when the command runs, not only once the start-up
        // dialog has closed.
        EXPECT_EQ(wxConfigBase::Get()->ReadLong("ShowSplash", -1), 0);
        return static_cast<int>(wxID_CANCEL);
    });
    ASSERT_TRUE(Start());
    EXPECT_TRUE(sawOpenDialog);
    EXPECT_EQ(kvCurrentHelpPage(), "index.html");
}

TEST_F(ShellCommands, OpenLastReopensTheStoredPhothecaAndClosingWritesTheBox) {
    const wxString path = PathOf("last.phb");
    MakeXb(path);
    WriteSetting("ShowSplash", 1L);
    WriteSetting("LastPhotheca", path);
    m_dialogs.Add([](wxDialog* dialog) {
        EXPECT_TRUE(static_cast<StartupDialog*>(dialog)->HasLastPhotheca());
        // An id other than wxID_NONE ends the dialog with that result, as if its button had been
        // chosen.
        return static_cast<int>(ID_OPEN_LAST_PHOTHECA);
    });
    ASSERT_TRUE(Start());
    // The document is there as soon as Start() returns, so the choice was carried out within the
    // start.
    ASSERT_EQ(App().m_docManager->GetDocumentsVector().size(), 1u);
    EXPECT_EQ(App().m_docManager->GetDocumentsVector()[0]->GetFilename(), path);

    // Closing without a choice still stores the check box.
    StartupDialog dialog(Frame());
    dialog.GetShowAtStartup()->SetValue(false);
    // Closes the dialog from within its event loop, as the window's close button would; ShowModal
    // below then returns wxID_CANCEL.
    m_dialogs.Add([](wxDialog* shown) {
        shown->CallAfter([shown] { shown->Close(); });
        return static_cast<int>(wxID_NONE);
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
    EXPECT_EQ(wxConfigBase::Get()->ReadLong("ShowSplash", -1), 0);
}

// ---- Help ----

TEST_F(ShellCommands, HelpStartsTheViewerOnTheBookAtThePageOnTop) {
    const std::string record = m_folder + "/args.txt";
    const std::string viewer = m_folder + "/viewer with space";
    // The viewer is a shell script that writes each of its arguments on a line of its own. It
    // writes to a ".tmp" file and renames that at the end, so the record is complete from the
    // moment it exists. The spaces in the script's name show that the command is not split at
    // them.
    ASSERT_TRUE(lvtest::WriteFile(viewer, "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '" +
                                              record + ".tmp'\nmv '" + record + ".tmp' '" + record +
                                              "'\n"));
    std::filesystem::permissions(viewer, std::filesystem::perms::owner_all);
    WriteSetting("HelpViewer", wxString::FromUTF8(viewer));
    WriteSetting("HelpFile", PathOf("book.zip"));
    ASSERT_TRUE(Start());
    for (const char* page : {"index.html", "prefdialog.html"}) {
        // The record of the round before would end the wait below at once and be taken for the new
        // one.
        std::filesystem::remove(record);
        if (std::string(page) == "prefdialog.html") {
            // Help is pressed while the preferences are open, so their page is the one on top; the
            // dialog is cancelled only afterwards.
            m_dialogs.Add([](wxDialog* dialog) {
                wxCommandEvent help(wxEVT_BUTTON, wxID_HELP);
                dialog->ProcessWindowEvent(help);
                return static_cast<int>(wxID_CANCEL);
            });
            Command(ID_PREFERENCES);
        } else {
            Command(wxID_HELP);
        }
        // The viewer runs as a separate process, so the test waits for its record, up to 100 times
        // 20 ms, or two seconds. If none appears, the comparison below fails.
        for (int n = 0; n < 100 && !std::filesystem::exists(record); ++n) wxMilliSleep(20);
        EXPECT_EQ(lvtest::ReadFile(record), (PathOf("book.zip") + "\n" + page + "\n").utf8_string())
            << page;
    }
}

TEST(HelpBookLookup, ARelativeBookIsFoundBesideTheProgramThenOnThePath) {
    lvtest::ScopedTempDir dir;
    // An absolute path comes back as it is, whether or not the file exists.
    EXPECT_EQ(FindHelpBook("/abs/book.zip"), "/abs/book.zip");
    // A book that is found nowhere keeps its relative name instead of becoming empty.
    EXPECT_EQ(FindHelpBook("nowhere-book.zip"), "nowhere-book.zip");
    ASSERT_TRUE(lvtest::WriteFile(dir.File("pathbook.zip"), "x"));
    wxString path;
    wxGetEnv("PATH", &path);
    // The folder is put in front of the old PATH, which is set back at the end because the
    // variable belongs to the whole process and later tests start programs too.
    wxSetEnv("PATH", wxString::FromUTF8(dir.Path()) + ":" + path);
    EXPECT_EQ(FindHelpBook("pathbook.zip"), wxString::FromUTF8(dir.File("pathbook.zip")));
    wxSetEnv("PATH", path);
}

}  // namespace
