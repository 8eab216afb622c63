// The meta-data question and error messages as a user meets them: an error
// logged before the question is shown first, alone, and the question opens
// only once the user closed it; an error logged while the question waits
// opens no box over it. Each window is closed with a real Escape key.
#include "app/meta_data_maps.h"
#include "catalog/definitions.h"
#include "intake/meta_data_action_dialog.h"
#include "intake/meta_data_apply.h"

#include "test_helpers.h"

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/log.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <string>
#include <vector>

namespace {

// Records which modal windows open and whether one opens while another is
// still up; with `logDuringQuestion`, an error is logged once the question
// is up.
class ModalRecorder : public wxModalDialogHook {
public:
    ModalRecorder() { Register(); }
    ~ModalRecorder() override { Unregister(); }

    std::vector<std::string> opened;
    int open = 0;
    bool nested = false;
    bool logDuringQuestion = false;
    wxDialog* top = nullptr;  // the modal window opened last, while it is up

protected:
    int Enter(wxDialog* dialog) override {
        if (open > 0) nested = true;
        ++open;
        top = dialog;
        const bool question = dynamic_cast<MetaDataActionDialog*>(dialog) != nullptr;
        opened.push_back(question ? "question" : "message");
        if (question && logDuringQuestion)
            wxTheApp->CallAfter([] { wxLogError("A second error while the question waits."); });
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {
        --open;
        top = nullptr;
    }
};

// Presses Escape, as a user does, in whatever modal window is up, once it was
// up for a few rounds of the timer (shown and painted).
class EscapePresser : public wxTimer {
public:
    explicit EscapePresser(ModalRecorder& recorder) : m_recorder(recorder) { Start(150); }
    void Notify() override {
        if (m_recorder.open == 0) {
            m_upFor = 0;
            return;
        }
        if (++m_upFor < 3) return;
        m_upFor = 0;
        // Without a window manager the keys go to the window under the
        // pointer.
        wxUIActionSimulator sim;
        if (m_recorder.top != nullptr) {
            const wxRect rect = m_recorder.top->GetScreenRect();
            sim.MouseMove(rect.x + rect.width / 2, rect.y + rect.height / 2);
        }
        sim.Char(WXK_ESCAPE);
    }

private:
    ModalRecorder& m_recorder;
    int m_upFor = 0;
};

class MetaDataQuestionTest : public ::testing::Test {
protected:
    void SetUp() override { m_previous = wxLog::SetActiveTarget(&m_gui); }
    void TearDown() override {
        wxLog::SetActiveTarget(m_previous);
        lvtest::Pump();
    }
    wxGUIEventLoop m_loop;
    wxEventLoopActivator m_activator{&m_loop};
    wxLogGui m_gui;
    wxLog* m_previous = nullptr;
    MetaDataMapList m_maps;
};

TEST_F(MetaDataQuestionTest, OneModalWindowAtATime) {
    const struct {
        const char* name;
        bool errorBefore;
        bool errorDuring;
        std::vector<std::string> order;
    } cases[] = {
        {"an error before the question", true, false, {"message", "question"}},
        {"an error while it waits", false, true, {"question", "message"}},
        {"both", true, true, {"message", "question", "message"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ModalRecorder recorder;
        recorder.logDuringQuestion = c.errorDuring;
        EscapePresser presser(recorder);
        if (c.errorBefore) wxLogError("The import refused an entry.");
        int action = METADATA_IGNORE;
        AskMetaDataAction(nullptr, "Model", &action, nullptr, &m_maps);
        // What was held back while the question waited shows now.
        for (int i = 0; i < 40 && recorder.opened.size() < c.order.size(); ++i) {
            lvtest::Pump(2);
            wxLog::FlushActive();
            wxMilliSleep(20);
        }
        presser.Stop();
        EXPECT_FALSE(recorder.nested) << "a modal window opened over another";
        EXPECT_EQ(recorder.opened, c.order);
    }
}

}  // namespace
