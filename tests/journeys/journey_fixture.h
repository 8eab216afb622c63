// The journeys' test support: the real program (its application object with
// every window module registered, its main frame, menus and commands) started
// and stopped around each journey with a temporary home and settings folder,
// dialogs answered as a user answers them, independent readers of the
// catalogs and screenshots of the main frame.
//
// The journeys build on each other's catalogs: they share one folder, kept
// (and named on the output) when a journey fails.
#ifndef TESTS_JOURNEYS_JOURNEY_FIXTURE_H
#define TESTS_JOURNEYS_JOURNEY_FIXTURE_H

#include "app/application.h"

#include <gtest/gtest.h>
#include <wx/evtloop.h>
#include <wx/image.h>
#include <wx/modalhook.h>
#include <wx/window.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

class ImageSetChildFrame;
class MainFrame;
class wxDialog;
class wxWindow;

namespace journeys {

// The program's application object, with the modules the program registers;
// OnInit starts nothing (each journey starts the program itself).
class JourneyApp : public PhothecaApp {
public:
    JourneyApp();
    bool OnInit() override { return true; }
    using PhothecaApp::DeletePendingObjects;
};

JourneyApp& App();

// Answers modal dialogs in order, as a user would: each answer gets the
// dialog and returns the id ShowModal is to return at once, or wxID_NONE to
// let the dialog run while what the answer posted (Later) presses its
// buttons. A dialog with no answer left fails the journey and is cancelled.
class DialogAnswers : public wxModalDialogHook {
public:
    using Answer = std::function<int(wxDialog*)>;
    DialogAnswers() { Register(); }
    ~DialogAnswers() override { Unregister(); }

    void Add(Answer answer) { m_answers.push_back(std::move(answer)); }
    // Puts `answer` before the answers waiting: for a dialog that a dialog
    // being answered opens.
    void AddNext(Answer answer) { m_answers.push_front(std::move(answer)); }
    size_t Left() const { return m_answers.size(); }
    void Clear() { m_answers.clear(); }
    // Titles (or texts of message boxes) of the dialogs seen, in order.
    const std::vector<std::string>& Seen() const { return m_seen; }

    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog*) override {}

private:
    std::deque<Answer> m_answers;
    std::vector<std::string> m_seen;
};

// Answers a file or folder chooser with `path`.
DialogAnswers::Answer ChooseFile(const wxString& path);
// Answers a save chooser by typing the folder and name of `path` into it and
// pressing its Save (for callers that read more than its path).
DialogAnswers::Answer TypeSaveName(const wxString& path);
// Answers a single-choice dialog with the line at `index`.
DialogAnswers::Answer ChooseLine(int index);
// Answers a text entry (or password entry) dialog with `text`.
DialogAnswers::Answer EnterText(const wxString& text);
// Answers a message box with `id`, expecting its text to hold `text`.
DialogAnswers::Answer ExpectMessage(const std::string& text, int id = wxID_OK);
// Lets the dialog run and posts `steps` to it: what a user does in it
// (typing, choosing, pressing its buttons). The steps must end the dialog.
DialogAnswers::Answer Later(std::function<void(wxDialog*)> steps);

// Clicks the button `id` of `window` (a dialog or a panel in it).
void Press(wxWindow* window, int id);
// The first window of class T below `parent` (depth first), optionally with
// id `id`; null when there is none.
template <class T>
T* FindChild(wxWindow* parent, int id = wxID_ANY);
// Every text control below `parent`, in window order.
std::vector<class wxTextCtrl*> TextControls(wxWindow* parent);

// What a journey sees of a window: its pixels as drawn on the screen.
wxImage Screenshot(wxWindow* window);
// The number of different colours in `image` (counted to `limit`).
int ColourCount(const wxImage& image, int limit = 1000);

// Output of a shell command with its exit code; the readers of the catalogs
// (sqlite3, Debian's python3 with dbfread) run through it.
struct CommandResult {
    int status = -1;
    std::string output;
};
CommandResult RunCommand(const std::string& command);
// The result rows of `sql` over the SQL catalog at `path`, as sqlite3 prints
// them ("|" between values, a line feed after each row).
std::string SqliteQuery(const std::string& path, const std::string& sql);
// The rows of the dBase table at `path` read by dbfread, one per line, the
// values of `fields` (blank-trimmed) joined by "|"; records marked deleted are
// left out.
std::string DbfRows(const std::string& path, const std::vector<std::string>& fields);
// Single-quotes a path for the shell.
std::string Quoted(const std::string& text);

class JourneyTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a setting before Start (the program reads them at start-up).
    void WriteSetting(const wxString& key, const wxString& value);
    void WriteSetting(const wxString& key, long value);

    // Runs the program's start-up sequence with `files` on its command line.
    bool Start(const wxArrayString& files = wxArrayString());
    // Closes the main frame as the user does, then runs the exit steps.
    void Stop();
    MainFrame* Frame() const;
    // Lets pending events, idle handlers and deferred deletions run.
    void Pump(int rounds = 5);

    // Chooses the menu command `id` in the main frame's menu bar (the active
    // child frame's menus while one is active).
    void Command(int id);
    // The child frame that is active, or null.
    ImageSetChildFrame* ActiveSetFrame() const;
    // Opens `path` through File > Open; the frame of its first view.
    ImageSetChildFrame* OpenThroughMenu(const std::string& path);

    // Saves a screenshot of the main frame as `name`.png in the journey folder,
    // checking that it is not blank; returns it.
    wxImage CheckScreenshot(const std::string& name);

    // The journeys' shared folder and a path in it.
    static const std::string& Folder();
    static std::string PathOf(const std::string& name);
    // Marks a journey's result in the folder, so that later journeys skip
    // when one they build on failed.
    static void MarkPassed(const std::string& journey);
    static bool Passed(const std::string& journey);

    wxGUIEventLoop m_loop;
    wxEventLoopActivator m_activator{&m_loop};
    DialogAnswers m_dialogs;
    bool m_started = false;
};

template <class T>
T* FindChild(wxWindow* parent, int id) {
    if (parent == nullptr) return nullptr;
    for (wxWindow* child : parent->GetChildren()) {
        if (auto* found = dynamic_cast<T*>(child))
            if (id == wxID_ANY || child->GetId() == id) return found;
        if (T* below = FindChild<T>(child, id)) return below;
    }
    return nullptr;
}

}  // namespace journeys

#endif  // TESTS_JOURNEYS_JOURNEY_FIXTURE_H
