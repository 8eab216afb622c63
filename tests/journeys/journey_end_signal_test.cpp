// The desktop ends the program (on the catalogs of the query journey). A logout or a shutdown sends
// a terminate signal, a terminal Ctrl+C an interrupt: the program ends as File > Exit ends it,
// without asking, and what the user typed but had not yet
// confirmed (an open grid editor, an edited field of the properties page) is
// stored. The catalog is read afterwards by the sqlite3 program, the settings
// file as text; the built program itself is ended by a signal too. A terminate
// during a folder insert (on a catalog of its own) lets the insert finish and
// ends the program with no message box left waiting.
#include "app/command_ids.h"
#include "app/settings.h"
#include "browser/browser_ids.h"
#include "browser/image_prop_page.h"
#include "browser/image_set_frame.h"
#include "browser/image_set_grid_table.h"
#include "intake/insert_files_dialog.h"
#include "sqlstore/sql_photheca.h"

#include "insert_wizard_steps.h"
#include "journey_fixture.h"
#include "journey_pictures.h"
#include "test_helpers.h"

#include <wx/checkbox.h>
#include <wx/grid.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

namespace journeys {
namespace {

class EndSignal : public JourneyTest {
protected:
    void SetUp() override {
        JourneyTest::SetUp();
        if (!Passed("journey3")) GTEST_SKIP() << "builds on the catalogs of journey 3";
    }

    // Sends `signal` to this process, as the desktop sends it to the
    // program, and lets the program end itself; false when its main frame is
    // still there after 10 s.
    bool SignalAndWaitForTheEnd(int signal) {
        kill(getpid(), signal);
        return WaitForTheEnd();
    }
    // Runs the event loop as the program's main loop runs it (dispatching,
    // not yielding: the program closes its windows only from the main loop)
    // until the main frame is gone; false when it is still there after 10 s.
    bool WaitForTheEnd() {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (Frame() != nullptr && std::chrono::steady_clock::now() < until) {
            m_loop.DispatchTimeout(20);
            App().ProcessPendingEvents();
            App().ProcessIdle();
            App().DeletePendingObjects();
        }
        return Frame() == nullptr;
    }
};

// Real key presses into whatever has the keyboard.
void Type(const char* text) {
    wxUIActionSimulator simulator;
    simulator.Text(text);
}

// A real click in the middle of `window`.
void ClickInto(wxWindow* window) {
    wxUIActionSimulator simulator;
    simulator.MouseMove(window->GetScreenRect().GetPosition() + window->GetSize() / 2);
    simulator.MouseClick();
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(EndSignal, TypedValuesAreStoredAndTheSettingsWritten) {
    const std::string catalog = PathOf("studio.phx");
    const struct {
        const char* name;
        int signal;   // 0: File > Exit
        bool inGrid;  // else on the properties page
        const char* typed;
    } cases[] = {
        {"terminate with the grid's editor open", SIGTERM, true, "ATTIC7"},
        {"interrupt with the properties page's Volume edited", SIGINT, false, "CELLAR9"},
        {"hang-up with the grid's editor open", SIGHUP, true, "LOFT3"},
        {"File > Exit with the grid's editor open", 0, true, "EXIT1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteSetting("ShowSplash", 0L);
        ASSERT_TRUE(Start());
        ImageSetChildFrame* frame = OpenThroughMenu(catalog);
        ASSERT_NE(frame, nullptr);
        ASSERT_FALSE(frame->GetShownIds().empty());
        const long id = frame->GetShownIds()[0];
        if (c.inGrid) {
            wxGrid* grid = frame->GetGrid();
            int column = -1;
            for (int n = 0; n < grid->GetNumberCols(); ++n)
                if (grid->GetColLabelValue(n) == "Volume") column = n;
            ASSERT_NE(column, -1);
            grid->SetFocus();
            grid->SetGridCursor(0, column);
            Pump();
            // Typing on a cell opens its editor with the key typed; the edit
            // is left open, as a user leaves it when the session ends.
            Type(c.typed);
            Pump();
            ASSERT_TRUE(grid->IsCellEditControlShown());
        } else {
            ClickThumbnail(frame->GetImageSetWindow(), 0, false);
            Command(ID_SHOW_PROPERTIES_PAGE);
            Pump();
            auto* volume = FindChild<wxTextCtrl>(frame, ID_PROP_VOLUME);
            ASSERT_NE(volume, nullptr);
            ASSERT_TRUE(volume->IsShownOnScreen());
            ClickInto(volume);
            Pump();
            volume->SelectAll();
            Type(c.typed);
            Pump();
            ASSERT_EQ(volume->GetValue(), c.typed);
        }
        if (c.signal != 0) {
            ASSERT_TRUE(SignalAndWaitForTheEnd(c.signal)) << "the program did not end";
        } else {
            Command(wxID_EXIT);
            ASSERT_TRUE(WaitForTheEnd()) << "the program did not end";
        }
        Stop();
        EXPECT_EQ(SqliteQuery(catalog,
                              "select volume from imageinfo where imageid = " + std::to_string(id)),
                  std::string(c.typed) + "\n");
        const std::string settings = ReadFile(GetSettingsFilePath().utf8_string());
        EXPECT_NE(settings.find("LastPhotheca=" + catalog), std::string::npos) << settings;
    }
}

TEST_F(EndSignal, AnOpenDialogIsCancelledWithoutAQuestion) {
    // A terminate signal while a question is up: the dialog ends unanswered
    // and the program ends, whether the dialog is the toolkit's own (the
    // preferences) or the desktop's native message box (About).
    const struct {
        const char* name;
        int command;
    } cases[] = {
        {"the Preferences dialog", ID_PREFERENCES},
        {"the About box", wxID_ABOUT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteSetting("ShowSplash", 0L);
        ASSERT_TRUE(Start());
        ASSERT_NE(OpenThroughMenu(PathOf("studio.phx")), nullptr);
        bool asked = false;
        m_dialogs.Add(Later([&asked](wxDialog*) {
            asked = true;
            kill(getpid(), SIGTERM);
        }));
        Command(c.command);
        EXPECT_TRUE(asked);
        EXPECT_TRUE(WaitForTheEnd()) << "the program did not end";
        Stop();
    }
}

TEST_F(EndSignal, TheBuiltProgramEndsCleanlyOnTerminate) {
    // The program in a process of its own with the catalog on its command
    // line: a terminate signal ends it with status 0 (the image library's
    // own signal handler, which ends the process at once, is not the one
    // that answers), also while it is still opening the catalog.
    const struct {
        const char* name;
        const char* wait;  // after the main frame is on the screen
        bool catalogOpened;
    } cases[] = {
        {"while the catalog is opened", "0", false},
        {"with the catalog open", "2", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string home = PathOf("signal-home");
        const std::string script =
            "rm -rf " + Quoted(home) + "; mkdir -p -m 700 " + Quoted(home) + "/config " +
            Quoted(home) + "/runtime; export HOME=" + Quoted(home) +
            " XDG_CONFIG_HOME=" + Quoted(home + "/config") +
            " XDG_RUNTIME_DIR=" + Quoted(home + "/runtime") + "; " + Quoted(LUMIVAULT_PROGRAM) +
            " " + Quoted(PathOf("studio.phx")) + " >" + Quoted(home + "/out.txt") +
            " 2>&1 & pid=$!; shown=no; "
            "for i in $(seq 1 200); do "
            "  if xwininfo -root -tree | grep -q '\"Lumivault Studio [0-9]'; then shown=yes; "
            "break; fi; "
            "  sleep 0.05; "
            "done; sleep " +
            c.wait +
            "; sent=$(date +%s%N); kill -TERM $pid; wait $pid; status=$?; "
            "echo \"$shown $status $(( ($(date +%s%N) - sent) / 1000000 ))\"";
        const CommandResult result = RunCommand("bash -c " + Quoted(script));
        ASSERT_EQ(result.status, 0) << result.output;
        const std::string output = ReadFile(home + "/out.txt");
        char shown[8] = "";
        int status = -1, milliseconds = -1;
        ASSERT_EQ(std::sscanf(result.output.c_str(), "%7s %d %d", shown, &status, &milliseconds), 3)
            << result.output;
        EXPECT_STREQ(shown, "yes");
        EXPECT_EQ(status, 0);
        // A desktop gives a program some seconds before it kills it.
        EXPECT_LT(milliseconds, 5000) << output;
        EXPECT_EQ(output.find("quitting due to signal"), std::string::npos) << output;
        if (!c.catalogOpened) continue;
        std::string settings;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(home + "/config"))
            if (entry.is_regular_file()) settings += ReadFile(entry.path().string());
        EXPECT_NE(settings.find("LastPhotheca=" + PathOf("studio.phx")), std::string::npos)
            << settings;
    }
}

// The files of `folder` (names only).
std::set<std::string> FilesIn(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Standard error sent to a file while it lives (the program's own log goes there
// once it ends itself).
class StandardErrorToFile {
public:
    explicit StandardErrorToFile(const std::string& path) {
        std::fflush(stderr);
        m_saved = ::dup(2);
        const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(file, 2);
        ::close(file);
    }
    ~StandardErrorToFile() {
        std::fflush(stderr);
        ::dup2(m_saved, 2);
        ::close(m_saved);
    }
    StandardErrorToFile(const StandardErrorToFile&) = delete;
    StandardErrorToFile& operator=(const StandardErrorToFile&) = delete;

private:
    int m_saved = -1;
};

// On a catalog and pictures of its own: needs no earlier journey.
class EndSignalDuringInsert : public EndSignal {
protected:
    void SetUp() override { JourneyTest::SetUp(); }
};

TEST_F(EndSignalDuringInsert, TheProgramEndsOnceTheInsertIsDoneWithoutAMessageBox) {
    // A folder insert that stores the pictures and removes their files, with the
    // program's own log (message boxes) in place of the tests' one; a terminate signal
    // arrives while the insert runs. The insert goes on to its end, every entry it made
    // is whole and only their files are gone, the program ends without a window
    // waiting for an answer, and what the insert logged meanwhile is on standard error.
    constexpr int kPictures = 150;
    const std::string pictures = PathOf("signal-insert-pictures");
    const std::string catalog = PathOf("signal-insert.phx");
    std::filesystem::remove_all(pictures);
    std::filesystem::remove(catalog);
    std::filesystem::create_directories(pictures);
    std::map<std::string, std::string> originals;  // name: bytes
    for (int n = 0; n < kPictures; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "sig%03d.jpg", n);
        ASSERT_TRUE(WritePicture(pictures + "/" + name, n, 24, 16));
        originals[name] = ReadFile(pictures + "/" + name);
    }
    {
        sqlitePhotheca made;
        ASSERT_TRUE(made.Create(catalog)) << made.GetLastErrorText();
    }
    WriteSetting("ShowSplash", 0L);
    ASSERT_TRUE(Start());
    ASSERT_NE(OpenThroughMenu(catalog), nullptr);

    // The wizard walked with the mouse: Scan folder, Store in the Photheca and Remove
    // image files after insert; the signal is sent from another thread as soon as the
    // insert has removed a few files.
    std::atomic<bool> finished{false};
    std::thread signaller;
    m_dialogs.Add(Later([&](wxDialog* dialog) {
        auto* insert = dynamic_cast<InsertFilesDialog*>(dialog);
        ASSERT_NE(insert, nullptr) << "the insert wizard expected";
        wxWindow* next = insert->FindWindow(ID_INSERT_NEXT);
        ASSERT_NE(next, nullptr);
        ScanFolderWithoutPreview(insert, m_dialogs, pictures);
        EXPECT_EQ(insert->m_fileList->GetCount(), static_cast<unsigned>(kPictures));
        ASSERT_NO_FATAL_FAILURE(StoreInPhotheca(insert, next, true, true));
        signaller = std::thread([&] {
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            while (!finished && std::chrono::steady_clock::now() < until &&
                   FilesIn(pictures).size() > kPictures - 5)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            kill(getpid(), SIGTERM);
        });
        UserClick(next);  // Finish
    }));
    // The warning that the files will be removed: Yes.
    m_dialogs.Add([](wxDialog* dialog) {
        EXPECT_NE(dynamic_cast<wxMessageDialog*>(dialog), nullptr) << "the warning expected";
        return static_cast<int>(wxID_YES);
    });
    const std::string errors = PathOf("signal-insert-stderr.txt");
    wxLog* testLog = wxLog::SetActiveTarget(new wxLogGui);
    bool ended = false;
    std::set<std::string> left;
    {
        StandardErrorToFile toFile(errors);
        Command(ID_INSERT_IMAGES);
        left = FilesIn(pictures);
        ended = WaitForTheEnd();
        // What the event loop does after the end: a message box would come up now.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (std::chrono::steady_clock::now() < until) {
            m_loop.DispatchTimeout(20);
            App().ProcessIdle();
        }
        finished = true;
        if (signaller.joinable()) signaller.join();
    }
    delete wxLog::SetActiveTarget(testLog);
    EXPECT_TRUE(ended) << "the program did not end";
    EXPECT_EQ(m_dialogs.Left(), 0u);
    EXPECT_EQ(m_dialogs.Shown(), 4)
        << "only the Open chooser, the wizard, its folder chooser and the warning: "
        << ::testing::PrintToString(m_dialogs.Seen());
    Stop();
    EXPECT_LT(left.size(), static_cast<size_t>(kPictures - 4)) << "the insert had begun";
    EXPECT_TRUE(left.empty()) << "the insert ran to its end";

    // Every entry is whole: its record, picture and thumbnail stored (sqlite3), and
    // the picture it gives back is the file it was made of; the files gone are
    // those of the entries.
    const std::string entries =
        SqliteQuery(catalog, "select filename from imageinfo where imageid > 0 order by filename");
    const std::string incomplete = SqliteQuery(
        catalog,
        "select i.filename from imageinfo i where i.imageid > 0 and (i.storagetype <> 'I' or "
        "i.datasize <= 0 or not exists (select 1 from imagedata d where d.imageid = i.imageid "
        "and d.datatype = 'I') or not exists (select 1 from imagedata t where t.imageid = "
        "i.imageid and t.datatype = 'T'))");
    EXPECT_EQ(incomplete, "");
    {
        sqlitePhotheca reader;
        ASSERT_TRUE(reader.Open(catalog)) << reader.GetLastErrorText();
        std::istringstream rows(
            SqliteQuery(catalog, "select imageid, filename from imageinfo where imageid > 0"));
        std::string row;
        while (std::getline(rows, row)) {
            const size_t bar = row.find('|');
            ASSERT_NE(bar, std::string::npos) << row;
            const long id = std::stol(row.substr(0, bar));
            EXPECT_EQ(lvtest::DrainStream(reader.GetImageStream(id, nullptr)),
                      originals[row.substr(bar + 1)])
                << row;
        }
    }
    std::string gone;
    for (int n = 0; n < kPictures; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "sig%03d.jpg", n);
        if (left.count(name) == 0) gone += std::string(name) + "\n";
    }
    EXPECT_EQ(entries, gone);
    const std::string logged = ReadFile(errors);
    EXPECT_NE(logged.find("Removed '"), std::string::npos) << logged;
}

}  // namespace
}  // namespace journeys
