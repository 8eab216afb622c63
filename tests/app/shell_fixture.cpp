// Test support for the application shell. See shell_fixture.h.
#include "shell_fixture.h"

#include "app/document.h"
#include "app/main_frame.h"
#include "app/settings.h"
#include "app/startup_dialog.h"
#include "catalog/image_set.h"

#include "test_env.h"

#include <wx/choicdlg.h>
#include <wx/dirdlg.h>
#include <wx/fileconf.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>

#include <algorithm>
#include <filesystem>
#include <iterator>

namespace lvtest {
namespace {

// Runs the application shell inside a test. The factory makes a TestedApp, the type App() casts
// wxTheApp to, and its module hooks supply the image views and the image template. A test may call
// WriteSetting first, then Start. Dialogs opened after that go through DialogAnswers, which takes
// the queued answers front to back and notes what each dialog said. TearDown stops the shell and
// fails the test if answers are left over.
AppFactoryRegistration g_registration([]() -> wxAppConsole* { return new TestedApp; });

int g_folderCounter = 0;

}  // namespace

// The set handed to makeImageSetView belongs to the view and goes with it, so nobody else may
// delete it.
RecordedSetView::~RecordedSetView() {
    delete m_set;
}

TestedApp::TestedApp() {
    m_modules.makeImageSetView = [](PhothecaDocument* document, ptImageSet* set,
                                    const SavedQuery& query, const wxString& setName,
                                    long flags) -> PhothecaView* {
        auto* view = new RecordedSetView;
        view->m_set = set;
        view->m_query = query;
        view->m_setName = setName;
        // The document is attached before OnCreate runs, so code there can already reach it
        // through the view.
        view->SetDocument(document);
        if (!view->OnCreate(document, flags)) return nullptr;
        return view;
    };
    // The image template the New and Open commands hide and show again.
    m_modules.makeImageTemplate = [](wxDocManager* manager, const wxString& filter) {
        return new wxDocTemplate(manager, "Image", filter, wxString(), "tif", "Image", "Image",
                                 CLASSINFO(wxDocument), CLASSINFO(PhothecaView),
                                 wxTEMPLATE_VISIBLE);
    };
}

TestedApp& App() {
    // The cast is unchecked: it needs an application object that exists and came from the factory
    // above.
    return *static_cast<TestedApp*>(wxTheApp);
}

// Gives the id a dialog is to end with, or wxID_NONE to let it really run. A dialog that runs
// enters twice: the first call uses up an answer, the second just adds another entry to m_running,
// and each Exit takes one entry away.
int DialogAnswers::Enter(wxDialog* dialog) {
    // The second Enter of a dialog that its answer lets run.
    if (std::find(m_running.begin(), m_running.end(), dialog) != m_running.end()) {
        m_running.push_back(dialog);
        return wxID_NONE;
    }
    // The start-up dialog comes with every start that shows it; a test that
    // does not answer it closes it unanswered.
    if (m_answers.empty() && dynamic_cast<StartupDialog*>(dialog) != nullptr) return wxID_CANCEL;
    std::string seen = dialog->GetTitle().utf8_string();
    if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) seen = box->GetMessage().utf8_string();
    // Noted before the check for an answer, so an unexpected dialog is recorded too, while a
    // start-up dialog closed unanswered is not.
    m_seen.push_back(seen);
    if (m_answers.empty()) {
        ADD_FAILURE() << "unexpected dialog: " << seen;
        return wxID_CANCEL;
    }
    // The answer leaves the queue before it runs, so a dialog opened from inside it takes the next
    // answer and not the same one again.
    Answer answer = std::move(m_answers.front());
    m_answers.pop_front();
    const int id = answer(dialog);
    if (id == wxID_NONE) m_running.push_back(dialog);
    return id;
}

void DialogAnswers::Exit(wxDialog* dialog) {
    // Searches from the back, so the latest entry goes first. With {A, B, A} and dialog A, the
    // match is index 2, and std::next(last).base() is the forward iterator to that same element. A
    // dialog that never ran is not in the list, and nothing is erased.
    const auto last = std::find(m_running.rbegin(), m_running.rend(), dialog);
    if (last != m_running.rend()) m_running.erase(std::next(last).base());
}

DialogAnswers::Answer ChooseFile(const wxString& path) {
    return [path](wxDialog* dialog) {
        if (auto* files = dynamic_cast<wxFileDialog*>(dialog)) {
            files->SetPath(path);
            // The casts give each return the type int, because a lambda with a deduced return type
            // needs them all alike.
            return static_cast<int>(wxID_OK);
        }
        if (auto* folders = dynamic_cast<wxDirDialog*>(dialog)) {
            // GTK's chooser only moves to the folder; what it answers after
            // the user's Ok is the base class's path.
            folders->wxDirDialogBase::SetPath(path);
            return static_cast<int>(wxID_OK);
        }
        ADD_FAILURE() << "expected a file chooser, got " << dialog->GetTitle().utf8_string();
        return static_cast<int>(wxID_CANCEL);
    };
}

DialogAnswers::Answer ChooseLine(int index) {
    return [index](wxDialog* dialog) {
        auto* choice = dynamic_cast<wxSingleChoiceDialog*>(dialog);
        if (choice == nullptr) {
            ADD_FAILURE() << "expected a choice, got " << dialog->GetTitle().utf8_string();
            return static_cast<int>(wxID_CANCEL);
        }
        // The index counts from 0, so ChooseLine(1) picks the second line.
        choice->SetSelection(index);
        return static_cast<int>(wxID_OK);
    };
}

DialogAnswers::Answer ExpectMessage(const std::string& text, int id) {
    return [text, id](wxDialog* dialog) {
        auto* box = dynamic_cast<wxMessageDialog*>(dialog);
        if (box == nullptr) {
            ADD_FAILURE() << "expected a message box, got " << dialog->GetTitle().utf8_string();
            return static_cast<int>(wxID_CANCEL);
        }
        // A part of the message is enough. On a mismatch the test fails but the box still gets its
        // id, so the program runs on.
        EXPECT_NE(box->GetMessage().utf8_string().find(text), std::string::npos)
            << "message: " << box->GetMessage().utf8_string();
        return id;
    };
}

void ShellTest::SetUp() {
    // The error code overload does not throw, and a settings file that is not there is no failure.
    std::error_code ignored;
    std::filesystem::remove(GetSettingsFilePath().utf8_string(), ignored);
}

void ShellTest::TearDown() {
    // Stopping comes before the count, because dialogs shown while closing may still use up
    // answers.
    Stop();
    EXPECT_EQ(m_dialogs.Left(), 0u) << "dialogs expected but not shown";
}

void ShellTest::WriteSetting(const wxString& key, const wxString& value) {
    std::unique_ptr<wxFileConfig> config(CreateProgramConfig());
    config->Write(key, value);
    config->Flush();
}

void ShellTest::WriteSetting(const wxString& key, long value) {
    std::unique_ptr<wxFileConfig> config(CreateProgramConfig());
    config->Write(key, value);
    config->Flush();
}

bool ShellTest::Start(const wxArrayString& files) {
    m_started = App().StartUp(files);
    return m_started;
}

void ShellTest::Stop() {
    if (!m_started) return;
    // Cleared first, so that the Stop in TearDown does nothing after a test that has already
    // stopped the shell itself.
    m_started = false;
    if (wxWindow* top = App().GetTopWindow()) top->Close(true);
    // Closing a top-level window normally just queues its deletion; pumping carries it out before
    // OnExit runs.
    Pump();
    App().OnExit();
    App().ReleaseState();
}

MainFrame* ShellTest::Frame() const {
    return dynamic_cast<MainFrame*>(App().GetTopWindow());
}

void ShellTest::Pump(int rounds) {
    for (int n = 0; n < rounds; ++n) {
        // With true, a Yield inside another Yield returns quietly instead of raising an assertion.
        App().Yield(true);
        App().ProcessIdle();
        App().DeletePendingObjects();
    }
}

std::string MakeTestFolder() {
    std::string path = TestRoot() + "/shell" + std::to_string(++g_folderCounter);
    std::filesystem::create_directories(path);
    return path;
}

}  // namespace lvtest
