// The application under test. See app_under_test.h.
#include "app_under_test.h"

#include "app/document.h"
#include "app/main_frame.h"
#include "app/settings.h"
#include "app/startup_dialog.h"
#include "catalog/image_set.h"

#include "chooser_answers.h"
#include "test_env.h"

#include <wx/apptrait.h>
#include <wx/choicdlg.h>
#include <wx/dirdlg.h>
#include <wx/fileconf.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>

#include <algorithm>
#include <filesystem>
#include <iterator>

namespace lvtest {
namespace {

// Runs during static initialisation and leaves a factory for TestedApp, the type that App() casts
// wxTheApp to without checking.
AppFactoryRegistration g_registration([]() -> wxAppConsole* { return new TestedApp; });

// Counts over the whole test process, so folders made by different tests never share a name.
int g_folderCounter = 0;

// Read once, in the TestedApp constructor, so it has to be set before the application object is
// made.
ModuleRegistration g_moduleRegistration = nullptr;

}  // namespace

// The view owns the image set it was given, so a test must not use the set after the view has
// closed.
RecordedSetView::~RecordedSetView() {
    delete m_set;
}

void SetModuleRegistration(ModuleRegistration registration) {
    g_moduleRegistration = registration;
}

TestedApp::TestedApp() {
    // A registration replaces everything below: m_modules then holds just what it put there.
    if (g_moduleRegistration != nullptr) {
        g_moduleRegistration(m_modules);
        return;
    }
    m_modules.makeImageSetView = [](PhothecaDocument* document, ptImageSet* set,
                                    const SavedQuery& query, const wxString& setName,
                                    long flags) -> PhothecaView* {
        // Keeps the arguments it was opened with, so that a test can see which set, query and name
        // the program asked for.
        auto* view = new RecordedSetView;
        view->m_set = set;
        view->m_query = query;
        view->m_setName = setName;
        view->SetDocument(document);
        if (!view->OnCreate(document, flags)) return nullptr;
        return view;
    };
    // The image template the New and Open commands hide and show again.
    m_modules.makeImageTemplate = [](wxDocManager* manager, const wxString& filter) {
        // The constructor enters the template in the manager's list, and the manager deletes it.
        return new wxDocTemplate(manager, "Image", filter, wxString(), "tif", "Image", "Image",
                                 CLASSINFO(wxDocument), CLASSINFO(PhothecaView),
                                 wxTEMPLATE_VISIBLE);
    };
}

TestedApp& App() {
    return *static_cast<TestedApp*>(wxTheApp);
}

DialogScript::Answer ChooseFile(const wxString& path) {
    // The path is captured by value because the answer runs later, when the dialog appears and the
    // caller's string may be gone.
    return [path](wxDialog* dialog) {
        // A file chooser is answered on the screen, as the user answers it.
        if (dynamic_cast<wxFileDialog*>(dialog) != nullptr) return TypeIntoChooser(path)(dialog);
        if (auto* folders = dynamic_cast<wxDirDialog*>(dialog)) {
            // GTK's chooser only moves to the folder; what it answers after
            // the user's Ok is the base class's path.
            folders->wxDirDialogBase::SetPath(path);
            return static_cast<int>(wxID_OK);
        }
        // A wrong dialog fails the test but is still cancelled, so that the program does not wait
        // on it for ever.
        ADD_FAILURE() << "expected a file chooser, got " << dialog->GetTitle().utf8_string();
        return static_cast<int>(wxID_CANCEL);
    };
}

DialogScript::Answer ChooseLine(int index) {
    return [index](wxDialog* dialog) {
        auto* choice = dynamic_cast<wxSingleChoiceDialog*>(dialog);
        if (choice == nullptr) {
            ADD_FAILURE() << "expected a choice, got " << dialog->GetTitle().utf8_string();
            return static_cast<int>(wxID_CANCEL);
        }
        // Counted from 0. The dialog also remembers the line as its result, so the program reads
        // it although Ok was never pressed.
        choice->SetSelection(index);
        return static_cast<int>(wxID_OK);
    };
}

DialogScript::Answer ExpectMessage(const std::string& text, int id) {
    return [text, id](wxDialog* dialog) {
        auto* box = dynamic_cast<wxMessageDialog*>(dialog);
        if (box == nullptr) {
            ADD_FAILURE() << "expected a message box, got " << dialog->GetTitle().utf8_string();
            return static_cast<int>(wxID_CANCEL);
        }
        // Part of the message is enough. The answer is given even when the text differs, so the
        // program carries on and the test reports the mismatch.
        EXPECT_NE(box->GetMessage().utf8_string().find(text), std::string::npos)
            << "message: " << box->GetMessage().utf8_string();
        return id;
    };
}

ProgramLog::ProgramLog()
    : m_previous(wxLog::SetActiveTarget(wxTheApp->GetTraits()->CreateLogTarget())) {}

ProgramLog::~ProgramLog() {
    // SetActiveTarget returns the target it replaces, here the one made by the constructor; that
    // one is deleted and the earlier one is active again.
    delete wxLog::SetActiveTarget(m_previous);
}

void AppUnderTest::SetUp() {
    std::error_code ignored;
    // Every test starts from default settings. The error code keeps a file that is not there from
    // throwing.
    std::filesystem::remove(GetSettingsFilePath().utf8_string(), ignored);
    // The start-up dialog comes with every start that shows it; a test that
    // does not answer it closes it unanswered.
    m_dialogs.SetUnanswered([](wxDialog* dialog) {
        return dynamic_cast<StartupDialog*>(dialog) != nullptr ? static_cast<int>(wxID_CANCEL)
                                                               : static_cast<int>(wxID_NONE);
    });
}

void AppUnderTest::TearDown() {
    if (m_started) {
        // The check lets idle handlers run, which may show what the program
        // had queued (a handed-over file that does not open): the test is
        // over, so such dialogs are closed unchecked.
        DialogScript closing([](wxDialog*) { return static_cast<int>(wxID_CANCEL); });
        closing.CheckLayout(false);
        for (wxWindow* window : wxTopLevelWindows)
            if (dynamic_cast<wxFrame*>(window) != nullptr && window->IsShownOnScreen())
                CheckWindowLayout(window);
    }
    // Comes after the layout check, which needs the windows open, and before the count, since
    // closing the program may still show a dialog that the test expected.
    Stop();
    EXPECT_EQ(m_dialogs.Left(), 0u) << "dialogs expected but not shown";
}

void AppUnderTest::WriteSetting(const wxString& key, const wxString& value) {
    std::unique_ptr<wxFileConfig> config(CreateProgramConfig());
    config->Write(key, value);
    // The program reads its settings through a config object of its own, so the value must be in
    // the file before Start.
    config->Flush();
}

void AppUnderTest::WriteSetting(const wxString& key, long value) {
    std::unique_ptr<wxFileConfig> config(CreateProgramConfig());
    config->Write(key, value);
    config->Flush();
}

bool AppUnderTest::Start(const wxArrayString& files) {
    if (m_skipStartupDialog) {
        std::unique_ptr<wxFileConfig> config(CreateProgramConfig());
        // Written just before StartUp, so it overrides a ShowSplash value the test has set itself.
        config->Write("ShowSplash", 0L);
        config->Flush();
    }
    // After a failed start this stays false, and Stop and the layout check then do nothing.
    m_started = App().StartUp(files);
    if (m_skipStartupDialog) Pump();
    return m_started;
}

void AppUnderTest::Stop() {
    // Lets a test stop the program itself; the call from TearDown then has no effect.
    if (!m_started) return;
    m_started = false;
    // Closing by force cannot be vetoed, but a frame is only destroyed later from the pending
    // list. Pump does that, so the windows are gone before OnExit.
    if (wxWindow* top = App().GetTopWindow()) top->Close(true);
    Pump();
    App().OnExit();
    App().ReleaseState();
}

MainFrame* AppUnderTest::Frame() const {
    // Null when there is no top window or when it is of another type.
    return dynamic_cast<MainFrame*>(App().GetTopWindow());
}

void AppUnderTest::Pump(int rounds) {
    for (int n = 0; n < rounds; ++n) {
        // With true, a call made while another Yield is running returns quietly instead of raising
        // an error.
        App().Yield(true);
        App().ProcessIdle();
        // Last in the round, so that windows closed by the events and idle handlers above are
        // deleted in the same round.
        App().DeletePendingObjects();
    }
}

std::string AppUnderTest::Folder() {
    return MakeTestFolder();
}

std::string MakeTestFolder() {
    // The counter is raised first, so the first folder ends in shell1.
    std::string path = TestRoot() + "/shell" + std::to_string(++g_folderCounter);
    std::filesystem::create_directories(path);
    return path;
}

}  // namespace lvtest
