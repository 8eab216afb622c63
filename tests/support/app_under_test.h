// The application under test: the test binary's application object is a
// PhothecaApp (TestedApp), and AppUnderTest starts and stops the program
// around each test with a fresh settings file. Modal dialogs are answered by
// the test's dialog script (dialog_script.h), which runs the layout check on
// each; every frame still shown when a test ends goes through the layout
// check too.
//
// Without window modules, TestedApp registers RecordedSetView as the first
// view of catalog documents; a support file of a higher folder registers the
// modules its binary tests instead (SetModuleRegistration), as the browser's
// frame fixture does.
#ifndef TESTS_SUPPORT_APP_UNDER_TEST_H
#define TESTS_SUPPORT_APP_UNDER_TEST_H

#include "app/application.h"
#include "app/view.h"
#include "catalog/query_conditions.h"

#include "dialog_script.h"
#include "test_helpers.h"

#include <gtest/gtest.h>
#include <wx/arrstr.h>
#include <wx/evtloop.h>
#include <wx/log.h>
#include <wx/modalhook.h>

#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class MainFrame;
class wxDialog;

namespace lvtest {

// The first view the shell makes when the test binary registers it in place
// of a window module's: it keeps the set, the query and the name it was given.
class RecordedSetView : public PhothecaView {
public:
    ~RecordedSetView() override;

    ptImageSet* m_set = nullptr;
    SavedQuery m_query;
    wxString m_setName;
};

// The binary's application object: OnInit starts nothing (the tests do). It
// registers RecordedSetView as the first view of catalog documents.
// Fills the application object's module registry in place of the default;
// set from a static initialiser, before the test main makes the object.
using ModuleRegistration = void (*)(ModuleRegistry& registry);
void SetModuleRegistration(ModuleRegistration registration);

class TestedApp : public PhothecaApp {
public:
    TestedApp();
    bool OnInit() override { return true; }
    using PhothecaApp::DeletePendingObjects;
};

TestedApp& App();

// Answers a file or folder chooser with `path`: a file chooser through GTK's
// chooser on the screen, the path typed into it (chooser_answers.h); a
// folder chooser directly, with the path it answers after Ok.
DialogScript::Answer ChooseFile(const wxString& path);
// Answers a single-choice dialog with the line at `index`.
DialogScript::Answer ChooseLine(int index);
// Answers a message box with `id`, expecting its message to contain `text`.
DialogScript::Answer ExpectMessage(const std::string& text, int id = wxID_OK);

// While it lives, what is logged goes to the program's own log target, which
// shows it in boxes as the program does (the test binary's log writes to
// standard error); the test answers those boxes.
class ProgramLog {
public:
    ProgramLog();
    ~ProgramLog();
    ProgramLog(const ProgramLog&) = delete;
    ProgramLog& operator=(const ProgramLog&) = delete;

private:
    wxLog* m_previous;
};

class AppUnderTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes settings before Start (the program reads them at start-up).
    void WriteSetting(const wxString& key, const wxString& value);
    void WriteSetting(const wxString& key, long value);

    // Runs the start-up sequence with `files` on the command line; with
    // m_skipStartupDialog the settings say not to show the start-up dialog
    // and the events of the start run before it returns.
    bool Start(const wxArrayString& files = wxArrayString());
    // Closes the main frame as the user would, then runs the exit steps.
    void Stop();

    MainFrame* Frame() const;
    // Lets pending events, idle handlers and deferred deletions run.
    void Pump(int rounds = 5);
    // A fresh folder below the test root.
    std::string Folder();

    // An active (not running) event loop stands in for the main loop, so
    // that yields are seen as yields, as they are in the program.
    wxGUIEventLoop m_loop;
    wxEventLoopActivator m_activator{&m_loop};
    DialogScript m_dialogs;
    bool m_started = false;
    bool m_skipStartupDialog = false;
};

// The shell tests' name for the fixture (a class, so that derived fixtures
// can name their base).
class ShellTest : public AppUnderTest {};

// A fresh folder for a test's files.
std::string MakeTestFolder();

}  // namespace lvtest

#endif  // TESTS_SUPPORT_APP_UNDER_TEST_H
