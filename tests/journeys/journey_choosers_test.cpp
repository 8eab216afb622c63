// Journey: the file and folder choosers answered as a user answers GTK's
// chooser: the menus opened from the keyboard, the chooser showing one
// folder, and a path typed into its location field (Ctrl+L) that lies
// elsewhere: a full path into another folder, a path relative to the shown
// folder, or one spelled with "./", ".." or a linked folder. What the
// program did is read back by outside programs (sqlite3, dbfread, ls).
//
// One journey per kind of chooser: save (File > New), open (File > Open,
// Tools > Delete Photheca, Edit > Update Image from File), multiple files
// (the insert wizard's Select Files) and folder (its Scan Folder); and the
// exports whose answer the program completes with ".csv", each asking once,
// about the file it really writes.
#include "admin/image_properties.h"
#include "admin/photheca_properties.h"
#include "app/doc_manager.h"
#include "app/document.h"
#include "app/locate_file_dialog.h"
#include "app/main_frame.h"
#include "app/meta_data_maps.h"
#include "browser/image_prop_page.h"
#include "browser/image_set_frame.h"
#include "browser/image_set_window.h"
#include "catalog/image_types.h"
#include "catalog/stop_words.h"
#include "catalog/vocabulary.h"
#include "catalog/xb_photheca.h"
#include "intake/insert_files_dialog.h"
#include "sqlstore/sql_photheca.h"
#include "textio/textio_ids.h"

#include "chooser_answers.h"
#include "frame_fixture.h"
#include "insert_wizard_steps.h"
#include "journey_fixture.h"
#include "journey_pictures.h"
#include "menu_keys.h"
#include "real_input.h"
#include "screen_helpers.h"
#include "slow_progress.h"
#include "step_walk.h"
#include "test_env.h"
#include "test_helpers.h"
#include "whole_photheca_check.h"

#include <wx/checkbox.h>
#include <wx/config.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/mstream.h>
#include <wx/notebook.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace journeys {
namespace {

using lvtest::TypeIntoChooser;

// Runs the event loop until `done` holds with no modal loop (a chooser, a
// message box) running above it, or for `limit`.
void RunUntilSettled(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    wxGUIEventLoop loop;
    wxTimer poll;
    const auto until = std::chrono::steady_clock::now() + limit;
    poll.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (wxEventLoopBase::GetActive() != &loop) return;
        if (done() || std::chrono::steady_clock::now() > until) loop.Exit();
    });
    poll.Start(20);
    loop.Run();
    poll.Stop();
}

// A left click through the X server at the middle of `control`, sent and
// left to the loop that runs: nothing is handled here.
void ClickOn(wxWindow* control) {
    ASSERT_NE(control, nullptr) << "no control to click";
    ASSERT_TRUE(control->IsShownOnScreen() && control->IsEnabled())
        << control->GetLabel().utf8_string() << " cannot be clicked";
    const wxRect rect = control->GetScreenRect();
    lvtest::xinput::MoveTo(rect.GetLeft() + rect.width / 2, rect.GetTop() + rect.height / 2);
    lvtest::xinput::Click();
}

class Choosers : public JourneyTest {
protected:
    void WalkErrorBoxRoads(const std::vector<std::string>& names);
    void SetUp() override {
        JourneyTest::SetUp();
        m_shown = PathOf(std::string("choosers_") + Name() + "/shown");
        m_elsewhere = PathOf(std::string("choosers_") + Name() + "/elsewhere");
        std::filesystem::create_directories(m_shown);
        std::filesystem::create_directories(m_elsewhere);
        WriteSetting("ShowSplash", 0L);
    }

    static const char* Name() {
        return ::testing::UnitTest::GetInstance()->current_test_info()->name();
    }

    // The folder the next Photheca chooser shows.
    void ShowInChooser(const std::string& folder) {
        App().m_docManager->SetLastDirectory(wxString::FromUTF8(folder));
    }

    // Opens the menu `menu` of the shown menu bar with Alt and its mnemonic,
    // then chooses the item of mnemonic `item`, as the user does from the
    // keyboard; returns once every dialog answer queued was taken.
    void MenuKeys(char menu, char item) {
        ASSERT_NE(Frame(), nullptr);
        int opened = 0;
        auto count = [&opened](wxMenuEvent& event) {
            ++opened;
            event.Skip();
        };
        Frame()->Bind(wxEVT_MENU_OPEN, count);
        PointAtFrame();
        wxUIActionSimulator sim;
        sim.Char(menu, wxMOD_ALT);
        RunLoopUntil([&] { return opened >= 1; }, std::chrono::seconds(10));
        Frame()->Unbind(wxEVT_MENU_OPEN, count);
        ASSERT_GE(opened, 1) << "the menu did not open from Alt+" << menu;
        sim.Char(item);
        RunUntilSettled([&] { return m_dialogs.Left() == 0 && !wxIsBusy(); },
                        std::chrono::seconds(60));
        Pump();
        EXPECT_EQ(m_dialogs.Left(), 0u) << "dialogs not shown after Alt+" << menu << ", " << item;
    }

    // Raises the main frame and puts the pointer on it: the keyboard goes to
    // the window under the pointer.
    void PointAtFrame() {
        Frame()->Raise();
        const wxRect frame = Frame()->GetScreenRect();
        wxUIActionSimulator sim;
        sim.MouseMove(frame.x + frame.width / 2, frame.y + frame.height / 2);
        RunLoopUntil([] { return false; }, std::chrono::milliseconds(100));
    }

    wxDocVector Docs() const { return App().m_docManager->GetDocumentsVector(); }

    static bool Exists(const std::string& path) { return std::filesystem::exists(path); }

    std::string m_shown;
    std::string m_elsewhere;
};

// Ends the test binary with a failure when it has not been destroyed within
// `limit`: a program that no longer answers would hang the test run for
// good (its loop, stuck in a modal box that gets no events, ignores SIGTERM).
class HangWatch {
public:
    HangWatch(const std::string& what, std::chrono::seconds limit)
        : m_thread([this, what, limit] {
              std::unique_lock<std::mutex> lock(m_mutex);
              if (m_ended.wait_for(lock, limit, [this] { return m_finished; })) return;
              // On standard output: the test main keeps standard error in a file.
              std::fflush(stdout);
              std::printf("FAILED: %s: the program answered nothing for %lld s\n", what.c_str(),
                          static_cast<long long>(limit.count()));
              std::fflush(stdout);
              std::_Exit(1);
          }) {}
    ~HangWatch() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_finished = true;
        }
        m_ended.notify_one();
        m_thread.join();
    }
    HangWatch(const HangWatch&) = delete;
    HangWatch& operator=(const HangWatch&) = delete;

private:
    std::mutex m_mutex;
    std::condition_variable m_ended;
    bool m_finished = false;
    std::thread m_thread;  // last: starts once the rest is made
};

// Answers the properties dialog File > New shows with its Ok.
DialogScript::Answer AcceptProperties() {
    return Later([](wxDialog* dialog) { Press(dialog, wxID_OK); });
}

TEST_F(Choosers, NewAndOpenTakeThePathTypedNotTheFolderShown) {
    ASSERT_TRUE(Start());
    const std::string typed = m_elsewhere + "/typed.phx";
    {
        SCOPED_TRACE("File > New, an SQL Photheca, a full path into another folder");
        ShowInChooser(m_shown);
        m_dialogs.Add(ChooseLine(0));  // "SQL Photheca"
        m_dialogs.Add(TypeIntoChooser(wxString::FromUTF8(typed)));
        m_dialogs.Add(AcceptProperties());
        MenuKeys('F', 'N');
        EXPECT_TRUE(Exists(typed)) << RunCommand("ls -R " + Quoted(PathOf(""))).output;
        EXPECT_FALSE(Exists(m_shown + "/typed.phx"));
        EXPECT_EQ(SqliteQuery(typed, "select count(*) from imageinfo where imageid > 0"), "0\n");
    }
    {
        SCOPED_TRACE("File > New, an XBase Photheca, a path relative to the shown folder");
        std::filesystem::create_directories(m_shown + "/sub");
        ShowInChooser(m_shown);
        m_dialogs.Add(ChooseLine(1));  // "XBase Photheca"
        m_dialogs.Add(TypeIntoChooser("sub/relative.phb"));
        m_dialogs.Add(AcceptProperties());
        MenuKeys('F', 'N');
        EXPECT_TRUE(Exists(m_shown + "/sub/relative.phb"));
        EXPECT_FALSE(Exists(m_shown + "/relative.phb"));
        // The tables are there and read by another program.
        // Only the record of the defaults every Photheca keeps, without a file.
        EXPECT_EQ(DbfRows(m_shown + "/sub/relative_imageinfo.dbf", {"FILENAME"}), "\n");
    }
    ASSERT_TRUE(App().m_docManager->CloseDocuments());
    {
        SCOPED_TRACE("File > Open, a full path into another folder");
        ShowInChooser(m_shown);
        m_dialogs.Add(TypeIntoChooser(wxString::FromUTF8(typed)));
        MenuKeys('F', 'O');
        ASSERT_EQ(Docs().size(), 1u);
        EXPECT_TRUE(wxFileName(Docs()[0]->GetFilename()).SameAs(wxFileName(typed)))
            << Docs()[0]->GetFilename();
        EXPECT_NE(ActiveSetFrame(), nullptr);
    }
    Stop();
}

// File > New over what is already there under the completed name, the
// program's question answered Yes: a file of someone else's ("user bytes"),
// and an old Photheca with its contact sheet's page setup, entries with
// keywords, values and categories, and the journal of a delete cut short.
// No message about the old file comes, and the new settings file (read as
// text) and tables (read by dbfread) hold nothing of the old ones.
TEST_F(Choosers, NewOverAnExistingFileKeepsNothingOfIt) {
    const std::string foreign = m_shown + "/Zweit.phb";
    ASSERT_TRUE(lvtest::WriteFile(foreign, "user bytes\n"));
    const std::string old = m_shown + "/Alt.phb";
    {
        StopWordFilter words;
        xbPhotheca catalog(&words);
        ASSERT_TRUE(catalog.Create(wxString::FromUTF8(old))) << catalog.GetLastErrorText();
        const long place = catalog.GetCustomFieldId(DefaultCustomFieldName(3));
        const long beach = catalog.AddCategory("Beach", 0);
        for (const char* name : {"quay.jpg", "boats.jpg"}) {
            auto* values = new CustomValueArray;
            values->Add(new CustomValue(place, "harbour west"));
            auto* categories = new wxArrayLong;
            categories->Add(beach);
            std::unique_ptr<ptImageInfo> record(catalog.CreateImageInfo(
                0, name, "/old", "", 34, 640, 480, 1000, 0, StartupDateTime(), StartupDateTime(),
                StartupDateTime(), StartupDateTime(), values, categories));
            ASSERT_TRUE(catalog.AddImage(record.get(), nullptr, nullptr))
                << catalog.GetLastErrorText();
        }
        // The keys File > Page Setup of a set's window writes.
        ASSERT_TRUE(catalog.WriteConfig("/ImageSetPrintout/Header", "Old header"));
        ASSERT_TRUE(catalog.WriteConfigLong("/ImageSetPrintout/Rows", 9));
    }
    ASSERT_TRUE(
        lvtest::WriteFile(m_shown + "/Alt_entry.journal", "change 6\ndelete\nid 1\n1\nend 0\n\n"));
    ASSERT_NE(lvtest::ReadFile(old).find("Old header"), std::string::npos);
    ASSERT_NE(DbfRows(m_shown + "/Alt_fulltext.dbf", {"WORD"}), "");

    ASSERT_TRUE(Start());
    for (const char* name : {"Zweit", "Alt"}) {
        SCOPED_TRACE(std::string("File > New over ") + name + ".phb");
        const std::string base = m_shown + "/" + name;
        lvtest::LogCapture log(lvtest::LogCapture::PassOn::Yes);
        ShowInChooser(m_shown);
        m_dialogs.Add(ChooseLine(1));  // "XBase Photheca"
        m_dialogs.Add(TypeIntoChooser(name));
        m_dialogs.Add(lvtest::ClickMessageBoxButton("already exists", wxID_YES));
        m_dialogs.Add(AcceptProperties());
        MenuKeys('F', 'N');
        ASSERT_EQ(Docs().size(), 1u);
        EXPECT_TRUE(wxFileName(Docs()[0]->GetFilename()).SameAs(wxFileName(base + ".phb")));
        EXPECT_EQ(log.Text(), "") << "a message about the old file";
        ASSERT_TRUE(App().m_docManager->CloseDocuments());

        const std::string settings = lvtest::ReadFile(base + ".phb");
        for (const char* kept : {"user bytes", "ImageSetPrintout", "Old header"})
            EXPECT_EQ(settings.find(kept), std::string::npos) << kept << " in:\n" << settings;
        EXPECT_NE(settings.find("Encoding=UTF-8"), std::string::npos) << settings;
        // Only the record of the defaults every Photheca keeps, and no row of
        // the old entries.
        EXPECT_EQ(DbfRows(base + "_imageinfo.dbf", {"IMAGEID", "FILENAME"}), "0000000000|\n");
        for (const char* table : {"fulltext", "attrvalue", "category", "catdef", "query"})
            EXPECT_EQ(DbfRows(base + "_" + table + ".dbf", {}), "") << table;
        EXPECT_FALSE(Exists(base + "_entry.journal"));
    }
    Stop();
}

// File > New with a name typed without its extension, where the completed
// name is an existing Photheca: the program's question about replacing it
// has the keyboard and No as its default, so the Return a user types on
// through the chooser keeps the file byte for byte and opens nothing.
TEST_F(Choosers, NewKeepsAnExistingPhothecaWhenTheReplaceQuestionGetsReturn) {
    const std::string kept = m_shown + "/kept.phx";
    {
        sqlitePhotheca made(nullptr);
        ASSERT_TRUE(made.Create(wxString::FromUTF8(kept)));
        ASSERT_GT(made.AddCategory("Harbour", 0), 0);
    }
    const std::string copy = m_elsewhere + "/kept-before.phx";
    ASSERT_EQ(RunCommand("cp " + Quoted(kept) + " " + Quoted(copy)).status, 0);
    ASSERT_TRUE(Start());
    ShowInChooser(m_shown);
    m_dialogs.Add(ChooseLine(0));  // "SQL Photheca"
    m_dialogs.Add(TypeIntoChooser("kept"));
    m_dialogs.Add(lvtest::PressKeyInMessageBox(
        wxString::Format("File '%s' already exists", wxString::FromUTF8(kept)), WXK_RETURN));
    MenuKeys('F', 'N');
    const CommandResult compared = RunCommand("cmp " + Quoted(copy) + " " + Quoted(kept) + " 2>&1");
    EXPECT_EQ(compared.status, 0) << "the Photheca was replaced: " << compared.output;
    EXPECT_EQ(SqliteQuery(kept, "select desc from catdef"), "Harbour\n");
    EXPECT_TRUE(Docs().empty()) << "a document was opened";
    Stop();
}

// Beside "photos.phb" (entries with pictures, the journal of a change cut
// short and a pack's leftover), File > New of an XBase Photheca with
// "Photos" typed asks nothing (no file of the new set is there) and makes
// Photos.phb, and Tools > Delete Photheca of Photos.phb removes only that
// set: every file of photos compares equal (cmp) to its copy made before.
// File > New with "photos" typed asks before replacing that Photheca, naming
// the folders of its pictures and thumbnails first among its many files.
// Where files of a Photos set lie without its settings file, File > New
// asks before replacing them, naming each; Return keeps them.
TEST_F(Choosers, NewAndDeleteBesideAPhothecaOfAnotherLetterCaseKeepEveryFileOfIt) {
    {
        StopWordFilter words;
        xbPhotheca catalog(&words);
        ASSERT_TRUE(catalog.Create(wxString::FromUTF8(m_shown + "/photos.phb")));
        const std::string picture = "picture bytes", thumb = "thumbnail bytes";
        for (const char* name : {"quay.jpg", "boats.jpg", "harbour.jpg"}) {
            std::unique_ptr<ptImageInfo> record(catalog.CreateImageInfo(
                0, name, "/old", "", 34, 640, 480, static_cast<long>(picture.size()), 0,
                StartupDateTime(), StartupDateTime(), StartupDateTime(), StartupDateTime(),
                new CustomValueArray, new wxArrayLong));
            wxMemoryInputStream data(picture.data(), picture.size());
            wxMemoryInputStream thumbnail(thumb.data(), thumb.size());
            ASSERT_TRUE(catalog.AddImage(record.get(), &data, &thumbnail))
                << catalog.GetLastErrorText();
        }
    }
    ASSERT_TRUE(lvtest::WriteFile(m_shown + "/photos_entry.journal", "change 6\ndelete\nid 1\n"));
    ASSERT_TRUE(lvtest::WriteFile(m_shown + "/photos_imageinfo.dbf.pack", "packed rows"));
    const std::string copy = m_elsewhere + "/photos-before";
    ASSERT_EQ(RunCommand("mkdir " + Quoted(copy) + " && cd " + Quoted(m_shown) +
                         " && cp -a photos* " + Quoted(copy))
                  .status,
              0);
    // The files of photos that differ from their copies or are gone, and how
    // many files photos has.
    const std::string compare = "cd " + Quoted(copy) +
                                " && find . ! -type d | while read f; do cmp -s \"$f\" " +
                                Quoted(m_shown) + "/\"$f\" || echo \"$f differs\"; done; cd " +
                                Quoted(m_shown) + " && find photos* ! -type d | wc -l";
    const std::string same = RunCommand(compare).output;
    ASSERT_GE(std::stoi(same), 35) << same;

    ASSERT_TRUE(Start());
    {
        SCOPED_TRACE("File > New, XBase, Photos typed");
        ShowInChooser(m_shown);
        m_dialogs.Add(ChooseLine(1));  // "XBase Photheca"
        m_dialogs.Add(TypeIntoChooser("Photos"));
        m_dialogs.Add(AcceptProperties());
        MenuKeys('F', 'N');
        ASSERT_EQ(Docs().size(), 1u);
        EXPECT_TRUE(
            wxFileName(Docs()[0]->GetFilename()).SameAs(wxFileName(m_shown + "/Photos.phb")));
        ASSERT_TRUE(App().m_docManager->CloseDocuments());
        EXPECT_EQ(RunCommand(compare).output, same);
        EXPECT_EQ(RunCommand("test -f " + Quoted(m_shown + "/Photos_imageinfo.dbf")).status, 0);
    }
    {
        SCOPED_TRACE("Tools > Delete Photheca of Photos.phb");
        ShowInChooser(m_shown);
        m_dialogs.Add(TypeIntoChooser("Photos.phb"));
        m_dialogs.Add(lvtest::ClickMessageBoxButton("Deleting the selected Photheca", wxID_YES));
        MenuKeys('T', 'D');
        EXPECT_EQ(RunCommand(compare).output, same);
        EXPECT_EQ(RunCommand("find " + Quoted(m_shown) + " -maxdepth 1 -name 'Photos*'").output,
                  "");
    }
    {
        // The set's 35 files and more do not all fit the question: it names
        // the folders with the pictures first.
        SCOPED_TRACE("File > New, photos typed over the Photheca photos");
        ShowInChooser(m_shown);
        m_dialogs.Add(ChooseLine(1));  // "XBase Photheca"
        m_dialogs.Add(TypeIntoChooser("photos"));
        m_dialogs.Add(lvtest::PressKeyInMessageBox(
            wxString::Format("File '%s/photos.phb' already exists, do you really want to "
                             "overwrite it?\n\nThese files of its Photheca are deleted with "
                             "it:\nphotos_images (a folder, with every file in it)\n"
                             "photos_thumbnails (a folder, with every file in it)\n",
                             wxString::FromUTF8(m_shown)),
            WXK_RETURN));
        MenuKeys('F', 'N');
        EXPECT_TRUE(Docs().empty()) << "a document was opened";
        EXPECT_EQ(RunCommand(compare).output, same);
    }
    {
        SCOPED_TRACE("File > New, Photos typed where files of a Photos set lie");
        const std::string journal = m_shown + "/Photos_entry.journal";
        const std::string picture = m_shown + "/Photos_images/0000000001.jpg";
        std::filesystem::create_directories(m_shown + "/Photos_images");
        ASSERT_TRUE(lvtest::WriteFile(journal, "change 6\ndelete\nid 1\n"));
        ASSERT_TRUE(lvtest::WriteFile(picture, "a picture"));
        ShowInChooser(m_shown);
        m_dialogs.Add(ChooseLine(1));  // "XBase Photheca"
        m_dialogs.Add(TypeIntoChooser("Photos"));
        // Return takes No, the question's default.
        m_dialogs.Add(lvtest::PressKeyInMessageBox(
            wxString::Format("Files of a Photheca '%s/Photos.phb' already exist, do you really "
                             "want to overwrite them?\n\nPhotos_images (a folder, with every "
                             "file in it)\nPhotos_entry.journal",
                             wxString::FromUTF8(m_shown)),
            WXK_RETURN));
        MenuKeys('F', 'N');
        EXPECT_TRUE(Docs().empty()) << "a document was opened";
        EXPECT_EQ(RunCommand("cat " + Quoted(journal) + " " + Quoted(picture)).output,
                  "change 6\ndelete\nid 1\na picture");
        EXPECT_FALSE(Exists(m_shown + "/Photos.phb"));
        EXPECT_EQ(RunCommand(compare).output, same);
    }
    Stop();
}

// File > Open of "photos.phb" whose tables were moved away, beside
// "Photos.phb" (another Photheca, another letter case): the box of a
// missing table comes, naming Photos.phb's file and its owner; Ok closes it,
// no document of photos opens, and every file of Photos compares equal
// (cmp) to its copy made after an open and close of Photos.phb, with
// Photos.phb closed and with it open in its own tab, which still shows its
// three entries.
TEST_F(Choosers, OpenWithoutItsTablesNeverTakesThoseOfAnotherPhothecaOfAnotherLetterCase) {
    const std::string picture = "picture bytes", thumb = "thumbnail bytes";
    for (const auto& made : {std::make_pair("photos", 2), std::make_pair("Photos", 3)}) {
        StopWordFilter words;
        xbPhotheca catalog(&words);
        ASSERT_TRUE(catalog.Create(wxString::FromUTF8(m_shown + "/" + made.first + ".phb")));
        for (int n = 1; n <= made.second; ++n) {
            std::unique_ptr<ptImageInfo> record(catalog.CreateImageInfo(
                0, wxString::Format("%s%d.jpg", made.first, n), "/old", "", 34, 640, 480,
                static_cast<long>(picture.size()), 0, StartupDateTime(), StartupDateTime(),
                StartupDateTime(), StartupDateTime(), new CustomValueArray, new wxArrayLong));
            wxMemoryInputStream data(picture.data(), picture.size());
            wxMemoryInputStream thumbnail(thumb.data(), thumb.size());
            ASSERT_TRUE(catalog.AddImage(record.get(), &data, &thumbnail))
                << catalog.GetLastErrorText();
        }
    }
    const std::string moved = m_elsewhere + "/photos-tables";
    ASSERT_EQ(
        RunCommand("mkdir " + Quoted(moved) + " && cd " + Quoted(m_shown) +
                   " && mv photos_*.dbf photos_*.dbt photos_*.cpg photos_*.ndx " + Quoted(moved))
            .status,
        0);
    ASSERT_TRUE(Start());
    // What Photos' own open and close write into its settings file is in the
    // copy.
    ASSERT_NE(App().m_docManager->CreateDocument(wxString::FromUTF8(m_shown + "/Photos.phb"),
                                                 wxDOC_SILENT),
              nullptr);
    ASSERT_TRUE(App().m_docManager->CloseDocuments());
    const std::string copy = m_elsewhere + "/Photos-before";
    ASSERT_EQ(RunCommand("mkdir " + Quoted(copy) + " && cd " + Quoted(m_shown) +
                         " && cp -a Photos* " + Quoted(copy))
                  .status,
              0);
    // The files of Photos that differ from their copies or are gone, and how
    // many files Photos has.
    const std::string compare = "cd " + Quoted(copy) +
                                " && find . ! -type d | while read f; do cmp -s \"$f\" " +
                                Quoted(m_shown) + "/\"$f\" || echo \"$f differs\"; done; cd " +
                                Quoted(m_shown) + " && find Photos* ! -type d | wc -l";
    const std::string same = RunCommand(compare).output;
    ASSERT_GE(std::stoi(same), 35) << same;
    const wxString refusal = wxString::Format(
        "Unable to open %s/photos_imageinfo\nphotos_imageinfo.dbf is missing; "
        "Photos_imageinfo.dbf belongs to Photos.phb, another Photheca in this folder",
        wxString::FromUTF8(m_shown));
    {
        SCOPED_TRACE("File > Open of photos.phb, Photos.phb closed");
        ShowInChooser(m_shown);
        m_dialogs.Add(TypeIntoChooser("photos.phb"));
        m_dialogs.Add(lvtest::ClickMessageBoxButton(refusal, wxID_OK));
        MenuKeys('F', 'O');
        EXPECT_TRUE(Docs().empty()) << "a document was opened";
        EXPECT_EQ(RunCommand(compare).output, same);
    }
    {
        SCOPED_TRACE("File > Open of photos.phb, Photos.phb open");
        ShowInChooser(m_shown);
        m_dialogs.Add(TypeIntoChooser("Photos.phb"));
        MenuKeys('F', 'O');
        ASSERT_EQ(Docs().size(), 1u);
        ShowInChooser(m_shown);
        m_dialogs.Add(TypeIntoChooser("photos.phb"));
        m_dialogs.Add(lvtest::ClickMessageBoxButton(refusal, wxID_OK));
        MenuKeys('F', 'O');
        ASSERT_EQ(Docs().size(), 1u);
        EXPECT_TRUE(
            wxFileName(Docs()[0]->GetFilename()).SameAs(wxFileName(m_shown + "/Photos.phb")));
        ASSERT_NE(ActiveSetFrame(), nullptr);
        EXPECT_EQ(ActiveSetFrame()->GetImageSet()->GetCount(), 3u);
        lvtest::ExpectWholePhotheca(*ActiveSetFrame()->GetPhotheca(), "Photos.phb");
        ASSERT_TRUE(App().m_docManager->CloseDocuments());
        EXPECT_EQ(RunCommand(compare).output, same);
    }
    Stop();
}

// File > New over an existing Photheca, the replace question answered Yes
// with a click: the new Photheca's properties come up with the keyboard,
// and a thumbnail width below its range typed there is refused as soon as
// Tab leaves the field, in a box over the dialog.
TEST_F(Choosers, PropertiesAfterTheReplaceQuestionHaveTheKeyboardAndRefuseABadWidthOnTab) {
    const std::string kept = m_shown + "/kept.phx";
    {
        sqlitePhotheca made(nullptr);
        ASSERT_TRUE(made.Create(wxString::FromUTF8(kept)));
    }
    ASSERT_TRUE(Start());
    lvtest::ProgramLog boxes;
    ShowInChooser(m_shown);
    m_dialogs.Add(ChooseLine(0));  // "SQL Photheca"
    m_dialogs.Add(TypeIntoChooser("kept"));
    m_dialogs.Add(lvtest::ClickMessageBoxButton("already exists", wxID_YES));
    bool hadKeyboard = false;
    int refusals = -1;
    m_dialogs.Add(Later([&](wxDialog* dialog) {
        for (int i = 0; i < 200 && lvtest::FocusedWindow() != lvtest::XidOf(dialog); ++i) {
            lvtest::Pump(2);
            wxMilliSleep(10);
        }
        hadKeyboard = lvtest::FocusedWindow() == lvtest::XidOf(dialog);
        const int before = m_dialogs.Shown();
        m_dialogs.AddNext(
            lvtest::PressKeyInMessageBox("Number must be between 80 and 256", WXK_RETURN));
        UserType(dialog->FindWindow(ID_THUMB_WIDTH_TEXT), "5");
        UserKey(WXK_TAB);
        for (int i = 0; i < 200 && m_dialogs.Shown() == before; ++i) {
            lvtest::Pump(2);
            wxMilliSleep(10);
        }
        refusals = m_dialogs.Shown() - before;
        if (refusals == 0) m_dialogs.Clear();
        Press(dialog, wxID_CANCEL);
    }));
    MenuKeys('F', 'N');
    EXPECT_TRUE(hadKeyboard) << "the properties came up without the keyboard";
    EXPECT_EQ(refusals, 1) << "the width left by Tab was not refused";
    App().m_docManager->CloseDocuments();
    Stop();
}

// Tools > Delete Photheca refuses an open Photheca however its path is
// typed: through "./", "..", relative to the shown folder, or through a
// linked folder; a same-named Photheca in the shown folder is not touched.
TEST_F(Choosers, DeletePhothecaRefusesAnOpenPhothecaNamedAnyWay) {
    const std::string open = m_elsewhere + "/same.phx";
    const std::string twin = m_shown + "/same.phx";
    for (const std::string& path : {open, twin}) {
        sqlitePhotheca catalog(nullptr);
        ASSERT_TRUE(catalog.Create(wxString::FromUTF8(path))) << path;
    }
    std::filesystem::create_directory_symlink(m_elsewhere, m_shown + "/link");
    ASSERT_TRUE(Start());
    ASSERT_NE(App().m_docManager->OpenSilently(wxString::FromUTF8(open)), nullptr);
    Pump();

    const std::string spellings[] = {
        m_elsewhere + "/./same.phx",
        m_shown + "/../elsewhere/same.phx",
        "../elsewhere/same.phx",
        "link/same.phx",
    };
    for (const std::string& spelling : spellings) {
        SCOPED_TRACE(spelling);
        ShowInChooser(m_shown);
        m_dialogs.Add(TypeIntoChooser(wxString::FromUTF8(spelling)));
        m_dialogs.Add(ExpectMessage("is currently open.  Close before deleting!"));
        MenuKeys('T', 'D');
        m_dialogs.Clear();
    }
    Stop();
    EXPECT_EQ(RunCommand("ls " + Quoted(open) + " " + Quoted(twin)).status, 0);
    for (const std::string& path : {open, twin})
        EXPECT_EQ(SqliteQuery(path, "select count(*) from imageinfo where imageid > 0"), "0\n");
}

// Tools > Delete Photheca takes the deleted Photheca out of the file history: the
// File menu no longer lists it, nor does the settings file after Exit (read by
// Python's configparser); the other Photheca stays listed.
TEST_F(Choosers, DeletePhothecaTakesItOutOfTheFileHistory) {
    const std::string gone = m_shown + "/gone.phx";
    const std::string kept = m_shown + "/kept.phx";
    for (const std::string& path : {kept, gone}) {
        sqlitePhotheca catalog(nullptr);
        ASSERT_TRUE(catalog.Create(wxString::FromUTF8(path))) << path;
    }
    ASSERT_TRUE(Start());
    for (const std::string& path : {kept, gone})
        ASSERT_NE(App().m_docManager->OpenSilently(wxString::FromUTF8(path)), nullptr) << path;
    Pump();
    ASSERT_TRUE(App().m_docManager->CloseDocuments());
    Pump();
    auto fileMenu = [this] {
        std::string labels;
        for (const wxMenuItem* item : Frame()->GetMenuBar()->GetMenu(0)->GetMenuItems())
            labels += item->GetItemLabel().utf8_string() + "\n";
        return labels;
    };
    ASSERT_NE(fileMenu().find(gone), std::string::npos) << fileMenu();

    ShowInChooser(m_shown);
    m_dialogs.Add(TypeIntoChooser("gone.phx"));
    m_dialogs.Add(lvtest::ClickMessageBoxButton("Confirm:", wxID_YES));
    MenuKeys('T', 'D');
    ASSERT_FALSE(Exists(gone)) << "the Photheca was not deleted";
    EXPECT_EQ(fileMenu().find(gone), std::string::npos) << fileMenu();
    EXPECT_NE(fileMenu().find(kept), std::string::npos) << fileMenu();
    Stop();
    EXPECT_EQ(StoredSetting("/", "file1"), kept + "\n");
    for (int i = 2; i <= 9; ++i)
        EXPECT_EQ(StoredSetting("/", "file" + std::to_string(i)).find(gone), std::string::npos);
}

// Tools > Delete Photheca, chosen through the menu bar, asks before it deletes
// in a box that has the keyboard: Tab, or Left, moves it from Yes (the
// default) to No with a focus ring, and Return or Space then presses No:
// every file of the Photheca compares equal (cmp) to its copy. Return alone
// presses Yes and deletes it.
TEST_F(Choosers, DeletePhothecaQuestionTakesNoFromTheKeyboard) {
    const std::string path = m_shown + "/asked.phb";
    {
        StopWordFilter words;
        xbPhotheca catalog(&words);
        ASSERT_TRUE(catalog.Create(wxString::FromUTF8(path)));
        const std::string picture = "picture bytes", thumb = "thumbnail bytes";
        std::unique_ptr<ptImageInfo> record(catalog.CreateImageInfo(
            0, "quay.jpg", "/old", "", 34, 640, 480, static_cast<long>(picture.size()), 0,
            StartupDateTime(), StartupDateTime(), StartupDateTime(), StartupDateTime(),
            new CustomValueArray, new wxArrayLong));
        wxMemoryInputStream data(picture.data(), picture.size());
        wxMemoryInputStream thumbnail(thumb.data(), thumb.size());
        ASSERT_TRUE(catalog.AddImage(record.get(), &data, &thumbnail))
            << catalog.GetLastErrorText();
    }
    const std::string copy = m_elsewhere + "/asked-before";
    ASSERT_EQ(RunCommand("mkdir " + Quoted(copy) + " && cd " + Quoted(m_shown) +
                         " && cp -a asked* " + Quoted(copy))
                  .status,
              0);
    // The files that differ from their copies or are gone, and how many
    // files the Photheca has.
    const std::string compare = "cd " + Quoted(copy) +
                                " && find . ! -type d | while read f; do cmp -s \"$f\" " +
                                Quoted(m_shown) + "/\"$f\" || echo \"$f differs\"; done; cd " +
                                Quoted(m_shown) + " && find asked* ! -type d | wc -l";
    const std::string same = RunCommand(compare).output;
    ASSERT_GE(std::stoi(same), 10) << same;
    ASSERT_TRUE(Start());
    const wxString question = "Confirm:  Deleting the selected Photheca will remove all images";
    const struct {
        const char* name;
        std::vector<int> keys;
    } keepers[] = {
        {"Tab, Return", {WXK_TAB, WXK_RETURN}},
        {"Tab, Space", {WXK_TAB, WXK_SPACE}},
        {"Left, Return", {WXK_LEFT, WXK_RETURN}},
    };
    for (const auto& keeper : keepers) {
        SCOPED_TRACE(keeper.name);
        ShowInChooser(m_shown);
        m_dialogs.Add(TypeIntoChooser("asked.phb"));
        m_dialogs.Add(lvtest::PressKeysInMessageBox(question, keeper.keys, wxID_NO));
        const lvtest::MenuChoice choice =
            lvtest::ChooseMenuItem(Frame(), "Tools > Delete Photheca");
        ASSERT_EQ(choice.failure, "");
        EXPECT_EQ(m_dialogs.Left(), 0u);
        m_dialogs.Clear();
        EXPECT_EQ(RunCommand(compare).output, same);
    }
    {
        SCOPED_TRACE("Return");
        ShowInChooser(m_shown);
        m_dialogs.Add(TypeIntoChooser("asked.phb"));
        m_dialogs.Add(lvtest::PressKeysInMessageBox(question, {WXK_RETURN}));
        const lvtest::MenuChoice choice =
            lvtest::ChooseMenuItem(Frame(), "Tools > Delete Photheca");
        ASSERT_EQ(choice.failure, "");
        EXPECT_EQ(m_dialogs.Left(), 0u);
        EXPECT_EQ(RunCommand("find " + Quoted(m_shown) + " -maxdepth 1 -name 'asked*'").output, "");
    }
    Stop();
}

// The insert wizard's Select Files (a multiple-selection chooser) takes the
// picture typed, not the same-named one in the folder it showed, and its
// Scan Folder (a folder chooser) scans the folder typed; Edit > Update Image
// from File (an open chooser) takes the picture typed too.
TEST_F(Choosers, InsertAndUpdateTakeTheFilesAndFolderTyped) {
    const std::string catalog = m_elsewhere + "/insert.phx";
    {
        sqlitePhotheca made(nullptr);
        ASSERT_TRUE(made.Create(wxString::FromUTF8(catalog)));
    }
    const std::string pictures = m_elsewhere + "/pictures";
    const std::string scanned = m_elsewhere + "/scanned";
    std::filesystem::create_directories(pictures);
    std::filesystem::create_directories(scanned);
    // Each picture typed has a same-named one of another size in the folder
    // the choosers show.
    ASSERT_TRUE(WritePicture(pictures + "/pic.png", 1, 30, 20));
    ASSERT_TRUE(WritePicture(m_shown + "/pic.png", 2, 40, 10));
    ASSERT_TRUE(WritePicture(pictures + "/wide.png", 3, 50, 25));
    ASSERT_TRUE(WritePicture(m_shown + "/wide.png", 4, 60, 5));
    ASSERT_TRUE(WritePicture(scanned + "/one.jpg", 5, 30, 20));
    ASSERT_TRUE(WritePicture(scanned + "/two.jpg", 6, 30, 20));
    ASSERT_TRUE(WritePicture(m_shown + "/three.jpg", 7, 30, 20));

    ASSERT_TRUE(Start());
    ASSERT_NE(App().m_docManager->OpenSilently(wxString::FromUTF8(catalog)), nullptr);
    Pump();
    ImageSetChildFrame* frame = ActiveSetFrame();
    ASSERT_NE(frame, nullptr);

    wxArrayString listedAfterSelect;
    wxArrayString listedAfterScan;
    m_dialogs.Add(Later([&](wxDialog* dialog) {
        auto* insert = dynamic_cast<InsertFilesDialog*>(dialog);
        ASSERT_NE(insert, nullptr) << "the insert wizard expected";
        wxConfigBase::Get()->Write("InsertPath", wxString::FromUTF8(m_shown));
        m_dialogs.AddNext(TypeIntoChooser(wxString::FromUTF8(pictures + "/pic.png")));
        UserClick(insert->FindWindow(ID_INSERT_SELECT_FILES));
        listedAfterSelect = insert->m_fileList->GetStrings();
        // The folder, typed relative to the shown one.
        wxConfigBase::Get()->Write("InsertPath", wxString::FromUTF8(m_shown));
        UserCheck(insert->m_recurseCheck, false);
        UserCheck(insert->m_useFilterCheck, false);
        m_dialogs.AddNext(TypeIntoChooser("../elsewhere/scanned"));
        UserClick(insert->FindWindow(ID_INSERT_SCAN_FOLDER));
        listedAfterScan = insert->m_fileList->GetStrings();
        wxWindow* next = insert->FindWindow(ID_INSERT_NEXT);
        ASSERT_NE(next, nullptr);
        // Stored in the Photheca, so that the update can replace the data.
        ASSERT_NO_FATAL_FAILURE(StoreInPhotheca(insert, next, false, true));
        UserClick(next);  // Finish
        EXPECT_FALSE(insert->IsModal()) << "Finish did not end the wizard";
    }));
    PointAtFrame();
    UserKey('I', wxMOD_CONTROL);
    RunUntilSettled([&] { return m_dialogs.Left() == 0 && !wxIsBusy(); }, std::chrono::seconds(60));
    Pump();
    EXPECT_EQ(m_dialogs.Left(), 0u);
    ASSERT_EQ(listedAfterSelect.size(), 1u);
    EXPECT_TRUE(wxFileName(listedAfterSelect[0]).SameAs(wxFileName(pictures + "/pic.png")))
        << listedAfterSelect[0];
    EXPECT_EQ(listedAfterScan.size(), 3u) << "the picked picture and the two scanned";
    const std::string sizes =
        "select filename, width, height from imageinfo where imageid > 0 "
        "order by filename";
    EXPECT_EQ(SqliteQuery(catalog, sizes), "one.jpg|30|20\npic.png|30|20\ntwo.jpg|30|20\n");

    {
        SCOPED_TRACE("Edit > Update Image from File on pic.png");
        ClickThumbnail(frame->GetImageSetWindow(), 0, false);
        ASSERT_EQ(frame->GetSelection().size(), 1u);
        wxConfigBase::Get()->Write("InsertPath", wxString::FromUTF8(m_shown));
        m_dialogs.Add(TypeIntoChooser(wxString::FromUTF8(pictures + "/wide.png")));
        MenuKeys('E', 'I');
    }
    Stop();
    EXPECT_EQ(SqliteQuery(catalog, sizes), "one.jpg|30|20\npic.png|50|25\ntwo.jpg|30|20\n");
}

// The hidden name the images and thumbnails folders' files are written
// under is the same on every run. Links planted at both while the Photheca
// is open (a shared folder), Edit > Update Image from File writes neither
// of the files they name, and no link takes the place of the entry's
// picture or thumbnail: the stored picture is the one chosen (gm identify).
TEST_F(Choosers, UpdateImageFromFileWritesThroughNoLinkAtTheHiddenNames) {
    const std::string catalogPath = m_shown + "/shared.phb";
    const std::string pictures = m_elsewhere + "/pictures";
    std::filesystem::create_directories(pictures);
    ASSERT_TRUE(WritePicture(pictures + "/first.png", 1, 30, 20));
    ASSERT_TRUE(WritePicture(pictures + "/wide.png", 3, 50, 25));
    {
        StopWordFilter words;
        xbPhotheca catalog(&words);
        ASSERT_EQ(StorePictureEntry(catalog, catalogPath, pictures + "/first.png",
                                    ImageTypeFromName("PNG"), 30, 20),
                  1);
    }
    ASSERT_TRUE(Start());
    ASSERT_NE(App().m_docManager->OpenSilently(wxString::FromUTF8(catalogPath)), nullptr);
    Pump();
    ImageSetChildFrame* frame = ActiveSetFrame();
    ASSERT_NE(frame, nullptr);
    const std::string victimBytes = "a file outside the catalog\n";
    for (const char* folder : {"images", "thumbnails"}) {
        const std::string victim = m_elsewhere + "/victim-" + folder + ".txt";
        ASSERT_TRUE(lvtest::WriteFile(victim, victimBytes));
        const std::string hidden = m_shown + "/shared_" + folder + "/.pending-file";
        ASSERT_EQ(::symlink(victim.c_str(), hidden.c_str()), 0) << hidden;
    }
    ClickThumbnail(frame->GetImageSetWindow(), 0, false);
    ASSERT_EQ(frame->GetSelection().size(), 1u);
    wxConfigBase::Get()->Write("InsertPath", wxString::FromUTF8(m_shown));
    m_dialogs.Add(TypeIntoChooser(wxString::FromUTF8(pictures + "/wide.png")));
    MenuKeys('E', 'I');
    Stop();
    EXPECT_EQ(RunCommand("cat " + Quoted(m_elsewhere) + "/victim-*.txt").output,
              victimBytes + victimBytes);
    EXPECT_EQ(RunCommand("find " + Quoted(m_shown) + " -type l").output, "");
    EXPECT_EQ(DbfRows(m_shown + "/shared_imageinfo.dbf", {"IMAGEID", "WIDTH", "HEIGHT"}),
              "0000000000|0|0\n0000000001|50|25\n");
    for (const char* stored :
         {"/shared_images/0000000001.png", "/shared_thumbnails/0000000001.jpg"})
        EXPECT_EQ(RunCommand("gm identify -format '%w x %h' " + Quoted(m_shown + stored)).output,
                  "50 x 25\n")
            << stored;
}

// An SQL Photheca that keeps its pictures in an image folder writes each new
// picture under a hidden name known in advance (the next id is the highest
// plus one). With a link planted there, File > Insert Images stores the
// picture chosen without writing the file the link names, and no link takes
// the stored file's place (find, gm identify).
TEST_F(Choosers, InsertIntoAnImageFolderWritesThroughNoLinkAtTheHiddenName) {
    const std::string catalog = m_elsewhere + "/folder.phx";
    const std::string images = m_shown + "/images";
    std::filesystem::create_directories(images);
    {
        sqlitePhotheca made(nullptr);
        ASSERT_TRUE(made.Create(wxString::FromUTF8(catalog)));
        ASSERT_TRUE(made.SetImagePath(wxString::FromUTF8(images)));
    }
    const std::string pictures = m_elsewhere + "/pictures";
    std::filesystem::create_directories(pictures);
    ASSERT_TRUE(WritePicture(pictures + "/pic.png", 1, 30, 20));
    const std::string victim = m_elsewhere + "/victim.txt";
    const std::string victimBytes = "a file outside the catalog\n";
    ASSERT_TRUE(lvtest::WriteFile(victim, victimBytes));
    ASSERT_EQ(::symlink(victim.c_str(), (images + "/.folder_0000000001.png.new").c_str()), 0);

    ASSERT_TRUE(Start());
    ASSERT_NE(App().m_docManager->OpenSilently(wxString::FromUTF8(catalog)), nullptr);
    Pump();
    ASSERT_NE(ActiveSetFrame(), nullptr);
    m_dialogs.Add(Later([&](wxDialog* dialog) {
        auto* insert = dynamic_cast<InsertFilesDialog*>(dialog);
        ASSERT_NE(insert, nullptr) << "the insert wizard expected";
        wxConfigBase::Get()->Write("InsertPath", wxString::FromUTF8(m_shown));
        m_dialogs.AddNext(TypeIntoChooser(wxString::FromUTF8(pictures + "/pic.png")));
        UserClick(insert->FindWindow(ID_INSERT_SELECT_FILES));
        wxWindow* next = insert->FindWindow(ID_INSERT_NEXT);
        ASSERT_NE(next, nullptr);
        ASSERT_NO_FATAL_FAILURE(StoreInPhotheca(insert, next, false, true));
        UserClick(next);  // Finish
        EXPECT_FALSE(insert->IsModal()) << "Finish did not end the wizard";
    }));
    PointAtFrame();
    UserKey('I', wxMOD_CONTROL);
    RunUntilSettled([&] { return m_dialogs.Left() == 0 && !wxIsBusy(); }, std::chrono::seconds(60));
    Pump();
    EXPECT_EQ(m_dialogs.Left(), 0u);
    Stop();
    EXPECT_EQ(RunCommand("cat " + Quoted(victim)).output, victimBytes);
    EXPECT_EQ(RunCommand("find " + Quoted(images) + " -type l").output, "");
    EXPECT_EQ(SqliteQuery(catalog,
                          "select imageid, width, height, storagetype from imageinfo "
                          "where imageid > 0"),
              "1|30|20|F\n");
    EXPECT_EQ(
        RunCommand("gm identify -format '%w x %h' " + Quoted(images + "/folder_0000000001.png"))
            .output,
        "30 x 20\n");
}

// An export reached as the user reaches it: the menu item of the dialog, its
// page's tab and its Export button, all through the X server.
struct ExportRoad {
    const char* name;
    const char* menu;  // the menu item that opens the dialog
    int page;          // the tab of the export's page
    int button;        // its Export button
    const char* file;  // the file the export writes; its name without ".csv" is typed
    std::string rows;  // what Python's csv reads from the exported file
};

// Typed without its extension beside the existing file of the completed
// name, GTK's chooser asks nothing (the typed name does not exist) and the
// program asks about the completed one: No leaves its bytes as they were,
// Yes writes it. Typed with its extension, GTK asks (Replace) and the
// program does not ask again.
TEST_F(Choosers, ExportsAskOnceAboutTheCompletedNameBeforeReplacingIt) {
    const std::string catalog = m_elsewhere + "/exports.phx";
    long category = 0;
    {
        sqlitePhotheca made(nullptr);
        ASSERT_TRUE(made.Create(wxString::FromUTF8(catalog)));
        category = made.AddCategory("Harbour", 0);
        ASSERT_GT(category, 0);
    }
    MetaDataMap map;
    map.m_description = "EXIF:Make";
    map.m_customField = "Camera";
    WriteSetting("/MetaDataMaps/0", map.ToString());
    ASSERT_TRUE(Start());
    ASSERT_NE(App().m_docManager->OpenSilently(wxString::FromUTF8(catalog)), nullptr);
    Pump();
    ASSERT_NE(ActiveSetFrame(), nullptr);

    const ExportRoad roads[] = {
        {"Preferences > Meta Data Mapping > Export", "File > Preferences", 2, 3128, "maps.csv",
         "[['0', 'EXIF:Make', 'Camera']]\n"},
        {"Photheca Properties > Categories > Export", "File > Photheca Properties", 2,
         ID_CATEGORY_EXPORT, "catdefs.csv", "[['" + std::to_string(category) + "', 'Harbour']]\n"},
    };
    const std::string kept = "the file the user keeps\n";
    enum Round { kNo, kYes, kTypedWithExtension };
    for (const ExportRoad& road : roads) {
        const std::string file = m_shown + "/" + road.file;
        const std::string typedName = file.substr(0, file.size() - 4);  // without ".csv"
        for (Round round : {kNo, kYes, kTypedWithExtension}) {
            SCOPED_TRACE(std::string(road.name) + (round == kNo    ? ": No"
                                                   : round == kYes ? ": Yes"
                                                                   : ": typed with its extension"));
            ASSERT_TRUE(lvtest::WriteFile(file, kept));
            const bool typedWhole = round == kTypedWithExtension;
            m_dialogs.Add(Later([&](wxDialog* dialog) {
                auto* notebook = FindChild<wxNotebook>(dialog);
                ASSERT_NE(notebook, nullptr) << "no pages in " << dialog->GetTitle().utf8_string();
                ClickTab(notebook, road.page);
                m_dialogs.AddNext(
                    TypeIntoChooser(wxString::FromUTF8(typedWhole ? file : typedName)));
                if (!typedWhole)
                    m_dialogs.Add(lvtest::ClickMessageBoxButton(
                        wxString::Format("File '%s' already exists", wxString::FromUTF8(file)),
                        round == kYes ? wxID_YES : wxID_NO));
                UserClick(dialog->FindWindow(road.button));
                EXPECT_EQ(m_dialogs.Left(), 0u) << "the chooser or the question did not come";
                UserClick(dialog->FindWindow(wxID_CANCEL));
                EXPECT_FALSE(dialog->IsModal()) << "Cancel did not close the dialog";
            }));
            const lvtest::MenuChoice choice = lvtest::ChooseMenuItem(ActiveSetFrame(), road.menu);
            EXPECT_EQ(choice.failure, "");
            EXPECT_EQ(m_dialogs.Left(), 0u);
            m_dialogs.Clear();
            EXPECT_FALSE(Exists(typedName)) << "the name typed was written as it was";
            if (round == kNo) {
                EXPECT_EQ(RunCommand("cat " + Quoted(file)).output, kept);
            } else {
                const CommandResult read = RunCommand(
                    "/usr/bin/python3 -c 'import csv, sys; "
                    "print(list(csv.reader(open(sys.argv[1]))))' " +
                    Quoted(file) + " 2>&1");
                EXPECT_EQ(read.output, road.rows);
            }
        }
    }
    Stop();
}

// The text field made last before `button` in its parent: the field whose
// value the button's chooser starts from.
wxTextCtrl* FieldBefore(wxWindow* button) {
    wxTextCtrl* field = nullptr;
    for (wxWindow* child : button->GetParent()->GetChildren()) {
        if (child == button) break;
        if (auto* text = dynamic_cast<wxTextCtrl*>(child)) field = text;
    }
    return field;
}

// The user types `text` into the field before `button`: a click into it,
// Ctrl+A and the characters, through the X server.
void TypeIntoFieldBefore(wxWindow* button, const std::string& text) {
    wxTextCtrl* field = FieldBefore(button);
    ASSERT_NE(field, nullptr) << "no text field before the button";
    const wxRect rect = field->GetScreenRect();
    lvtest::xinput::MoveTo(rect.x + rect.width / 2, rect.y + rect.height / 2);
    lvtest::xinput::Click();
    lvtest::xinput::Key('a', true);
    lvtest::xinput::Text(text);
}

// GTK's chooser shows an error box of its own for a name typed in a folder
// that does not exist. With a Photheca open, over every chooser of the
// program, those the frame opens and those its dialogs open: the box is
// drawn and its window holds what was drawn (read as the X server holds it,
// without asking anything to draw), it takes the keyboard, Return closes
// it, the chooser's Cancel the chooser, and the program answers afterwards.
// Every step waits on what the program and the toolkit do (a window drawn,
// a field that reads the text, a dialog that has closed), from a timer in
// whichever loop runs. The roads walked are those named in `names`.
void Choosers::WalkErrorBoxRoads(const std::vector<std::string>& names) {
    const std::string catalog = m_elsewhere + "/errors.phx";
    // Entries whose files are not there: View Image asks to locate them.
    ASSERT_TRUE(lvtest::MakeCatalog(lvtest::Storage::Sql, catalog, 2));
    // An outside viewer: the program locates the file before it starts one.
    WriteSetting("UseDefaultViewer", 0L);
    WriteSetting("Viewer", "/bin/true");
    // The dialogs as one page each, every Browse in view.
    WriteSetting("UseWizards", 0L);
    ASSERT_TRUE(Start());
    ASSERT_NE(App().m_docManager->OpenSilently(wxString::FromUTF8(catalog)), nullptr);
    Pump();
    ImageSetChildFrame* set = ActiveSetFrame();
    ASSERT_NE(set, nullptr);
    const wxString typed = "../nofolder/x.jpg";

    // How the user reaches a chooser: a menu item whose command opens it, a
    // menu item whose dialog has a button that opens it (after `prepare`, a
    // page chosen in the dialog), or a button of the frame's properties
    // page.
    // A folder chooser opened from a field that names no folder on the disk
    // (an empty one, the entries' "/nowhere/pictures") shows GTK's Recent
    // list, where a typed name has no folder to be read in: there the user
    // first types a folder into the field beside the Browse button.
    struct Road {
        const char* name;
        const char* menu;  // null: the properties page's Browse
        int button;        // the dialog's button that opens the chooser; 0: none
        std::function<void(wxDialog*)> prepare;
        bool typeFolder = false;
    };
    auto tab = [](int page) {
        return [page](wxDialog* dialog) { ClickTab(FindChild<wxNotebook>(dialog), page); };
    };
    const Road roads[] = {
        {"File > Open", "File > Open", 0, nullptr},
        {"Edit > Update Image from File", "Edit > Update Image from File", 0, nullptr},
        {"the properties page's Browse", nullptr, 0, nullptr, true},
        {"Locate File's Browse", "Edit > View Image", LocateFileDialog::ID_BROWSE, nullptr},
        {"Preferences > Meta Data Mapping > Import", "File > Preferences", 3127, tab(2)},
        {"Tools > Delete Photheca", "Tools > Delete Photheca", 0, nullptr},
        {"Import from Text File's Browse", "File > Import from Text File", ID_TEXTIO_BROWSE,
         nullptr},
        {"Export to Text File's Browse", "File > Export to Text File", ID_TEXTIO_BROWSE, nullptr},
        {"Insert's Select Files", "File > Insert Image(s)", ID_INSERT_SELECT_FILES, nullptr},
        {"Insert's Scan Folder(s) for Images", "File > Insert Image(s)", ID_INSERT_SCAN_FOLDER,
         nullptr},
        {"Extract's folder Browse", "File > Extract Image(s)", 3039, nullptr, true},
        {"Edit > Move Images to Folder's Browse", "Edit > Move Images to Folder", 3039, nullptr},
        {"Image Properties' Path Browse", "Edit > View/Edit Image Properties", ID_IMAGEPROP_BROWSE,
         nullptr, true},
        {"Photheca Properties' Image Storage Path Browse", "File > Photheca Properties",
         ID_IMAGE_PATH_BROWSE,
         [](wxDialog* dialog) { ClickOn(dialog->FindWindow(ID_EXTERNAL_STORAGE)); }, true},
    };
    size_t walked = 0;
    for (const Road& road : roads) {
        if (std::find(names.begin(), names.end(), road.name) == names.end()) continue;
        ++walked;
        SCOPED_TRACE(road.name);
        HangWatch watch(road.name, std::chrono::seconds(150));
        const std::string shot =
            PathOf(std::string("choosers_") + Name() + "/box " + road.name + ".png");
        std::filesystem::remove(shot);
        ShowInChooser(m_shown);
        wxConfigBase::Get()->Write("InsertPath", wxString::FromUTF8(m_shown));
        ClickThumbnail(set->GetImageSetWindow(), 0, false);
        ASSERT_EQ(set->GetSelection().size(), 1u);
        bool ended = false;
        const DialogScript::Answer chooser =
            lvtest::TypeIntoChooserRefused(typed, shot, [&ended] { ended = true; });
        if (road.button != 0) {
            // In the dialog: the button clicked, then, once the chooser has
            // been answered, the dialog's Cancel, each a real click.
            m_dialogs.Add([&](wxDialog* dialog) {
                m_dialogs.AddNext(chooser);
                wxWeakRef<wxDialog> shown(dialog);
                std::vector<lvtest::WalkStep> steps;
                steps.push_back({"the dialog is on the screen", nullptr,
                                 [shown] { return shown && shown->IsShownOnScreen(); }});
                if (road.typeFolder) {
                    steps.push_back(
                        {"the field beside the button takes text",
                         [&road, shown] {
                             if (road.prepare) road.prepare(shown.get());
                         },
                         [&road, shown] {
                             return shown &&
                                    FieldBefore(shown->FindWindow(road.button))->IsEnabled();
                         }});
                    steps.push_back({"a folder typed into the field beside the button",
                                     [&road, shown, this] {
                                         TypeIntoFieldBefore(shown->FindWindow(road.button),
                                                             m_shown);
                                     },
                                     [&road, shown, this] {
                                         return shown && FieldBefore(shown->FindWindow(road.button))
                                                                 ->GetValue()
                                                                 .utf8_string() == m_shown;
                                     }});
                }
                steps.push_back({"the dialog's button opens the chooser, which is answered",
                                 [&road, shown] {
                                     if (road.prepare && !road.typeFolder)
                                         road.prepare(shown.get());
                                     ClickOn(shown->FindWindow(road.button));
                                 },
                                 [&ended] { return ended; }, std::chrono::seconds(140)});
                steps.push_back({"Cancel closes the dialog",
                                 [shown] { ClickOn(shown->FindWindow(wxID_CANCEL)); },
                                 [shown] { return !shown || !shown->IsModal(); },
                                 std::chrono::seconds(30),
                                 [shown] {
                                     if (shown && shown->IsModal()) shown->EndModal(wxID_CANCEL);
                                 }});
                lvtest::StepWalk::Start(std::move(steps));
                return static_cast<int>(wxID_NONE);
            });
        } else {
            m_dialogs.Add(chooser);
        }
        if (road.menu != nullptr) {
            const lvtest::MenuChoice choice = lvtest::ChooseMenuItem(set, road.menu);
            EXPECT_EQ(choice.failure, "");
            EXPECT_TRUE(choice.enabled);
        } else {
            ClickTab(set->GetNotebook(), 1);
            wxWindow* browse = set->FindWindow(ID_PROP_BROWSE);
            wxTextCtrl* field = FieldBefore(browse);
            const wxString stored = field->GetValue();
            TypeIntoFieldBefore(browse, m_shown);
            RunLoopUntil([&] { return field->GetValue().utf8_string() == m_shown; },
                         std::chrono::seconds(10));
            ClickOn(browse);
            // The entry's own folder back, so that nothing is left to store.
            RunLoopUntil([&] { return ended && !wxIsBusy(); }, std::chrono::seconds(120));
            TypeIntoFieldBefore(browse, stored.utf8_string());
            RunLoopUntil([&] { return field->GetValue() == stored; }, std::chrono::seconds(10));
            EXPECT_EQ(field->GetValue(), stored);
        }
        RunLoopUntil([&] { return ended && !wxIsBusy(); }, std::chrono::seconds(120));
        EXPECT_TRUE(ended) << "the chooser was not answered";
        EXPECT_EQ(m_dialogs.Left(), 0u);
        m_dialogs.Clear();
        EXPECT_TRUE(Exists(shot)) << "no picture of the error box";
        // The program answers: a call posted to the frame runs, the frame
        // is still the one open.
        bool answered = false;
        set->CallAfter([&answered] { answered = true; });
        RunLoopUntil([&] { return answered; }, std::chrono::seconds(10));
        EXPECT_TRUE(answered) << "the program no longer handles its events";
        EXPECT_EQ(ActiveSetFrame(), set);
        EXPECT_EQ(Docs().size(), 1u);
    }
    EXPECT_EQ(walked, names.size()) << "a road named is not in the table";
    Stop();
}

// Over the choosers of the main frame's commands and of a dialog the main
// frame owns.
TEST_F(Choosers, TheChoosersOwnErrorBoxIsPaintedAndClosesWithAPhothecaOpen) {
    WalkErrorBoxRoads({"File > Open", "Edit > Update Image from File",
                       "Preferences > Meta Data Mapping > Import", "Tools > Delete Photheca"});
}

// The same over the choosers the image-set frame and its dialogs open, the
// dialogs centred over the set's window, so that the chooser reaches past
// the main window (where GTK's windows of an OpenGL visual lose what they
// draw).
TEST_F(Choosers, TheErrorBoxOverAChooserOfTheSetFrameIsPainted) {
    WalkErrorBoxRoads({"the properties page's Browse", "Locate File's Browse",
                       "Insert's Select Files", "Insert's Scan Folder(s) for Images",
                       "Extract's folder Browse", "Edit > Move Images to Folder's Browse",
                       "Image Properties' Path Browse",
                       "Photheca Properties' Image Storage Path Browse",
                       "Import from Text File's Browse", "Export to Text File's Browse"});
}

}  // namespace
}  // namespace journeys
