// Test support for the application shell: the test binary's application
// object is a PhothecaApp, and ShellTest starts and stops the program around
// each test with a fresh settings file; modal dialogs are answered by the test.
#ifndef TESTS_APP_SHELL_FIXTURE_H
#define TESTS_APP_SHELL_FIXTURE_H

#include "app/application.h"
#include "app/view.h"
#include "catalog/query_conditions.h"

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
class TestedApp : public PhothecaApp {
public:
    TestedApp();
    bool OnInit() override { return true; }
    using PhothecaApp::DeletePendingObjects;
};

TestedApp& App();

// Answers modal dialogs in order. Each answer gets the dialog and returns the
// id ShowModal is to return at once, or wxID_NONE to let the dialog run (the
// answer then typically posts what it does with CallAfter). A dialog with no
// answer left fails the test and is cancelled.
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
    // Titles (or message texts for message boxes) of the dialogs seen.
    const std::vector<std::string>& Seen() const { return m_seen; }

    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog* dialog) override;

private:
    std::deque<Answer> m_answers;
    std::vector<std::string> m_seen;
    // Dialogs let run, once for every Enter not yet matched by its Exit: a
    // file chooser enters twice (its own ShowModal, then its base class's).
    std::vector<wxDialog*> m_running;
};

// Answers a file or folder chooser with `path`.
DialogAnswers::Answer ChooseFile(const wxString& path);
// Answers a single-choice dialog with the line at `index`.
DialogAnswers::Answer ChooseLine(int index);
// Answers a message box with `id`, expecting its message to contain `text`.
DialogAnswers::Answer ExpectMessage(const std::string& text, int id = wxID_OK);

using CapturedErrors = LogCapture;

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes settings before Start (the program reads them at start-up).
    void WriteSetting(const wxString& key, const wxString& value);
    void WriteSetting(const wxString& key, long value);

    // Runs the start-up sequence with `files` on the command line.
    bool Start(const wxArrayString& files = wxArrayString());
    // Closes the main frame as the user would, then runs the exit steps.
    void Stop();

    MainFrame* Frame() const;
    // Lets pending events, idle handlers and deferred deletions run.
    void Pump(int rounds = 5);

    // An active (not running) event loop stands in for the main loop, so
    // that yields are seen as yields, as they are in the program.
    wxGUIEventLoop m_loop;
    wxEventLoopActivator m_activator{&m_loop};
    DialogAnswers m_dialogs;
    bool m_started = false;
};

// A fresh folder for a test's files.
std::string MakeTestFolder();

}  // namespace lvtest

#endif  // TESTS_APP_SHELL_FIXTURE_H
