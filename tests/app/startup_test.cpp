// Start-up and exit: title, menus and toolbar, the keys read with their
// defaults, branding, memory budgets, and what exit and closing write.
#include "app/application.h"
#include "app/doc_manager.h"
#include "app/main_frame.h"
#include "app/settings.h"
#include "foundation/object_cache.h"
#include "foundation/platform_helpers.h"

#include "app_under_test.h"
#include "test_env.h"

#include <gtest/gtest.h>
#include <magick/api.h>
#include <wx/config.h>
#include <wx/display.h>
#include <wx/fileconf.h>
#include <wx/filehistory.h>
#include <wx/imagbmp.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/toolbar.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <vector>

namespace {

using lvtest::App;

// The ids of a menu's items in order, 0 for a separator.
std::vector<int> ItemIds(wxMenu* menu) {
    std::vector<int> ids;
    for (wxMenuItem* item : menu->GetMenuItems())
        ids.push_back(item->IsSeparator() ? 0 : item->GetId());
    return ids;
}

// Unlike ShellHelpers, this fixture leaves Start to the test, because settings must be in the file
// before the shell reads them.
class StartUp : public lvtest::ShellTest {};

TEST_F(StartUp, MainFrameHasTheTitleMenusAndToolsOfTheProgram) {
    ASSERT_TRUE(Start());
    MainFrame* frame = Frame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetTitle(), "Lumivault Studio 1.3.0");
    EXPECT_TRUE(frame->IsShown());

    wxMenuBar* bar = frame->GetMenuBar();
    ASSERT_EQ(bar->GetMenuCount(), 3u);
    EXPECT_EQ(bar->GetMenuLabel(0), "&File");
    EXPECT_EQ(bar->GetMenuLabel(1), "&Tools");
    EXPECT_EQ(bar->GetMenuLabel(2), "&Help");

    // With an empty file history the File menu ends with Exit.
    EXPECT_EQ(ItemIds(bar->GetMenu(0)), (std::vector<int>{wxID_NEW, wxID_OPEN, 0, ID_ACQUIRE_MENU,
                                                          0, ID_PREFERENCES, 0, wxID_EXIT}));
    // FindItem also looks inside submenus, which is how the checks further down reach the two
    // acquisition items by id.
    wxMenuItem* acquire = bar->FindItem(ID_ACQUIRE_MENU);
    ASSERT_NE(acquire->GetSubMenu(), nullptr);
    EXPECT_EQ(ItemIds(acquire->GetSubMenu()),
              (std::vector<int>{ID_ACQUIRE_IMAGE, ID_SELECT_SOURCE}));
    EXPECT_EQ(bar->FindItem(wxID_NEW)->GetItemLabel(), "&New\tCtrl-N");
    EXPECT_EQ(ItemIds(bar->GetMenu(1)), (std::vector<int>{ID_DELETE_PHOTHECA}));
    EXPECT_EQ(ItemIds(bar->GetMenu(2)),
              (std::vector<int>{wxID_HELP, 0, ID_VISIT_WEBSITE, wxID_ABOUT}));
    EXPECT_EQ(bar->FindItem(ID_VISIT_WEBSITE)->GetItemLabelText(),
              "Visit Lumivault Studio Website");
    EXPECT_EQ(bar->FindItem(wxID_ABOUT)->GetHelp(), "About Lumivault Studio");

    wxToolBar* tools = frame->GetToolBar();
    ASSERT_NE(tools, nullptr);
    std::vector<int> toolIds;
    for (size_t n = 0; n < tools->GetToolsCount(); ++n) {
        const wxToolBarToolBase* tool = tools->GetToolByPos(static_cast<int>(n));
        // Separators become 0, as in ItemIds, so the expected list shows the grouping as well as
        // the order.
        toolIds.push_back(tool->IsSeparator() ? 0 : tool->GetId());
    }
    EXPECT_EQ(toolIds,
              (std::vector<int>{wxID_NEW, wxID_OPEN, wxID_SAVE, 0, wxID_PRINT, 0, wxID_HELP}));
    ASSERT_NE(frame->GetStatusBar(), nullptr);
    EXPECT_EQ(frame->GetStatusBar()->GetFieldsCount(), 1);

    // Without a scanner provider both acquisition items are off, the
    // submenu itself stays on.
    frame->UpdateWindowUI();
    bar->GetMenu(0)->UpdateUI();
    acquire->GetSubMenu()->UpdateUI();
    EXPECT_FALSE(bar->IsEnabled(ID_ACQUIRE_IMAGE));
    EXPECT_FALSE(bar->IsEnabled(ID_SELECT_SOURCE));
    EXPECT_TRUE(bar->IsEnabled(ID_ACQUIRE_MENU));
}

// One start of the program: the keys put into the settings file beforehand, as text, and the
// values the application must hold afterwards. A key missing from the stored list must come out
// with its default.
struct KeyCase {
    const char* name;
    std::vector<std::pair<const char*, const char*>> stored;
    bool autoRefresh;
    bool hideDeleted;
    const char* dateFormat;
    const char* lastFolder;  // nullptr: the default Photheca folder
};

class KeysAtStartUp : public StartUp, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeysAtStartUp, AreReadWithTheirDefaultsAndTheDefaultsAreNotWritten) {
    const KeyCase& c = GetParam();
    // Written before Start, since the application takes these values over while it starts.
    for (const auto& [key, value] : c.stored) WriteSetting(key, value);
    ASSERT_TRUE(Start());
    EXPECT_EQ(App().m_autoRefresh, c.autoRefresh);
    EXPECT_EQ(App().m_hideDeleted, c.hideDeleted);
    EXPECT_EQ(App().m_dateFormat, c.dateFormat);
    const wxString expectedFolder =
        c.lastFolder != nullptr ? wxString(c.lastFolder) : GetDocumentsFolder() + "/My Phothecas";
    EXPECT_EQ(App().m_docManager->GetLastDirectory(), expectedFolder);

    wxConfigBase* config = wxConfigBase::Get();
    // Reading a key with a default must not put that default into the file. So a key may exist
    // after the start just when the case stored it.
    for (const char* key : {"AutoRefresh", "HideDeleted", "ImportExportDateFormat",
                            "ThumbnailCacheSize", "ShowSplash", "ReopenLastDoc"}) {
        bool stored = false;
        // True if one of the stored pairs has this key. In "AllStored" that holds for three of the
        // six keys; in "NothingStored" for none, so all six must be absent.
        for (const auto& entry : c.stored) stored |= wxString(entry.first) == key;
        EXPECT_EQ(config->HasEntry(key), stored) << key;
    }
}

// The last argument makes the case name part of the test name, so names must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeysAtStartUp,
    ::testing::Values(KeyCase{"NothingStored", {}, true, true, "%Y-%m-%d %H:%M:%S", nullptr},
                      KeyCase{"AllStored",
                              {{"AutoRefresh", "0"},
                               {"HideDeleted", "0"},
                               {"ImportExportDateFormat", "%d.%m.%Y"},
                               {"PhothecaPath", "/photos/catalogs"}},
                              false,
                              false,
                              "%d.%m.%Y",
                              "/photos/catalogs"},
                      // Any number but 0 is on; percent signs are not variables.
                      KeyCase{"FlagsAndPercents",
                              {{"AutoRefresh", "7"}, {"ImportExportDateFormat", "%HOME% %S"}},
                              true,
                              true,
                              "%HOME% %S",
                              nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartUp, BrandingBesideTheHelpBookRenamesTheProgram) {
    const std::string folder = lvtest::MakeTestFolder();
    ASSERT_TRUE(lvtest::WriteFile(folder + "/branding.cfg", "AppTitle=My Catalog\n"));
    // Saving an icon needs its handler, and the picture is written before the shell starts. The
    // check avoids adding the handler a second time.
    if (wxImage::FindHandler(wxBITMAP_TYPE_ICO) == nullptr) wxImage::AddHandler(new wxICOHandler);
    wxImage picture(32, 32);
    picture.SetRGB(wxRect(0, 0, 32, 32), 200, 40, 40);
    ASSERT_TRUE(picture.SaveFile(wxString::FromUTF8(folder + "/smallicon.ico"), wxBITMAP_TYPE_ICO));
    // The branding is looked up in the folder of this path. The help book itself is not created by
    // the test, and the branding is found all the same.
    WriteSetting("HelpFile", wxString::FromUTF8(folder + "/lumivaulthelp.zip"));

    ASSERT_TRUE(Start());
    EXPECT_EQ(Frame()->GetTitle(), "My Catalog 1.3.0");
    EXPECT_EQ(wxTheApp->GetAppName(), "My Catalog");
    // The branding file sets the title alone, so the vendor keeps its built-in value.
    EXPECT_EQ(App().m_appVendor, "Orbelle Software");
    // 32 is the width of the icon written above. The built-in one is 16 wide, as the next test
    // shows, so the width tells which of the two was loaded.
    EXPECT_EQ(App().m_appIcon.GetWidth(), 32);
    wxMenuBar* bar = Frame()->GetMenuBar();
    EXPECT_EQ(bar->FindItem(ID_VISIT_WEBSITE)->GetItemLabelText(), "Visit My Catalog Website");
    EXPECT_EQ(bar->FindItem(wxID_ABOUT)->GetHelp(), "About My Catalog");

    std::vector<wxString> descriptions;
    std::vector<wxString> filters;
    for (wxDocTemplate* t : App().m_docManager->GetTemplatesVector()) {
        descriptions.push_back(t->GetDescription());
        filters.push_back(t->GetFileFilter());
    }
    // A fatal check, because the lines below index both lists up to the third entry.
    ASSERT_EQ(descriptions.size(), 3u);
    EXPECT_EQ(descriptions[0], "My Catalog Photheca PHX");
    EXPECT_EQ(descriptions[1], "My Catalog Photheca PHB");
    // This template comes from the makeImageTemplate hook of TestedApp, which gives it a fixed
    // description, so the new title does not appear in it.
    EXPECT_EQ(descriptions[2], "Image");
    EXPECT_EQ(filters[0], "My Catalog Photheca PHX|*.phx");
    EXPECT_EQ(filters[1], "My Catalog Photheca PHB|*.phb");
}

TEST_F(StartUp, WithoutBrandingTheBuiltInIconIsUsed) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(App().m_appIcon.IsOk());
    EXPECT_EQ(App().m_appIcon.GetWidth(), 16);
}

TEST_F(StartUp, MemoryBudgetsAreShareOfThePhysicalMemory) {
    // Read from the running machine, so the expected limits fit whatever memory it has.
    const std::uint64_t total = GetTotalMemory();
    ASSERT_GT(total, 0u);
    const std::uint64_t mb = 1048576;
    // {stored "ThumbnailCacheSize", megabytes used}: kept within 10-999, a
    // value below 1 takes the default.
    const std::vector<std::pair<long, std::uint64_t>> cases = {
        {100, 100}, {4096, 999}, {999999, 999}, {0, 100}, {-5, 100}, {5, 10}};
    for (const auto& [stored, megabytes] : cases) {
        // The size is read at start-up, so each case needs a whole round of writing, starting and
        // stopping.
        WriteSetting("ThumbnailCacheSize", stored);
        ASSERT_TRUE(Start());
        // The stored size is brought into its range first and then capped at half of the memory. A
        // stored 4096 becomes 999 MB; with 1024 MB of memory the cap of 512 MB would win.
        EXPECT_EQ(kvObjectCache::GetMaxSize(), std::min(megabytes * mb, total / 2)) << stored;
        EXPECT_EQ(UndoMemoryLimit, total / 4);
        EXPECT_EQ(static_cast<std::uint64_t>(GetMagickResourceLimit(MemoryResource)), total / 2);
        // Ends this round so the next setting is written while no shell is running. After the last
        // round, the Stop in TearDown finds nothing left to do.
        Stop();
    }
}

TEST_F(StartUp, NewFrameWithoutStoredPlacementTakesMostOfItsDisplay) {
    ASSERT_TRUE(Start());
    // Display 0 is the first one. Its client area leaves out task bars and the like, so it is
    // smaller than the full screen on many desktops.
    const wxRect area = wxDisplay(0u).GetClientArea();
    const wxRect frame = Frame()->GetRect();
    // The 1 allows for rounding in the division: of a width of 1366, three quarters are 1024.5,
    // cut to 1024, and a frame of 1023 still passes.
    EXPECT_GE(frame.width, area.width * 3 / 4 - 1);
    EXPECT_GE(frame.height, area.height * 3 / 4 - 1);
    // Just the top left corner is checked; the frame may reach beyond the area on the right or at
    // the bottom.
    EXPECT_TRUE(area.Contains(frame.GetTopLeft()));
    Stop();
}

TEST_F(StartUp, CloseAndExitWriteFolderPlacementAndFileHistory) {
    ASSERT_TRUE(Start());
    App().m_docManager->SetLastDirectory("/photos/last");
    // The history puts the newest file first, so the second file added is expected as "file1" and
    // this one as "file2".
    App().m_docManager->AddFileToHistory("/photos/first.phx");
    App().m_docManager->AddFileToHistory("/photos/second.phb");
    // The values are written while the frame closes and the application exits, so the file can be
    // checked only after this.
    Stop();

    // A new config object reads what is in the file, not what the stopped shell held in memory.
    std::unique_ptr<wxFileConfig> config(CreateProgramConfig());
    EXPECT_EQ(config->Read("PhothecaPath", ""), "/photos/last");
    EXPECT_EQ(config->Read("file1", ""), "/photos/second.phb");
    EXPECT_EQ(config->Read("file2", ""), "/photos/first.phx");
    // The -1 would show a missing key, which a default of 0 would hide.
    EXPECT_EQ(config->ReadLong("Maximized", -1), 0);
    EXPECT_TRUE(config->HasEntry("Width"));
    // No catalog was current: nothing to remember.
    EXPECT_FALSE(config->HasEntry("LastPhotheca"));
    // Released before the restart, so this object is not still open on the settings file while the
    // shell uses it.
    config.reset();

    ASSERT_TRUE(Start());
    EXPECT_EQ(App().m_docManager->GetHistoryFilesCount(), 2u);
    wxMenu* file = Frame()->GetMenuBar()->GetMenu(0);
    const wxMenuItemList& items = file->GetMenuItems();
    // History entries follow Exit, numbered from 1 with the newest first. The older of the two
    // files is therefore the last item, with the number 2.
    EXPECT_EQ(items.GetLast()->GetData()->GetItemLabel(), "&2 /photos/first.phx");
}

// A file that no document type takes, missing or there, is passed over
// without a word: no window, no logged message (the program's log shows
// messages in a box), no status text, no file history entry.
TEST_F(StartUp, CommandLineFileThatNoTemplateTakesIsSkippedSilently) {
    const std::string present = lvtest::MakeTestFolder() + "/notes.txt";
    // The temporary stream closes the file at the end of the statement, so the text is on disk
    // before the shell looks at it.
    std::ofstream(present) << "notes\n";
    wxArrayString files;
    files.push_back("/nowhere/notes.txt");
    files.push_back(wxString::FromUTF8(present));
    // Set up before Start, so that messages logged during the start are caught too.
    lvtest::LogCapture log;
    ASSERT_TRUE(Start(files));
    // Lets events and idle work left over from the start run, so that a late window or message
    // would be there for the checks.
    Pump();
    EXPECT_TRUE(App().m_docManager->GetDocumentsVector().empty());
    EXPECT_EQ(m_dialogs.Shown(), 0);
    EXPECT_EQ(log.Text(), "");
    EXPECT_EQ(Frame()->GetStatusBar()->GetStatusText(0), "");
    EXPECT_EQ(App().m_docManager->GetHistoryFilesCount(), 0u);
}

}  // namespace
