// The single-instance hand-over between a second start and the running
// program, over the Unix socket.
#include "app/application.h"
#include "app/doc_manager.h"
#include "app/instance_handover.h"
#include "app/main_frame.h"
#include "sqlstore/sql_photheca.h"

#include "app_under_test.h"

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/process.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>

#include <filesystem>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

class ChildProcess : public wxProcess {
public:
    void OnTerminate(int /*pid*/, int status) override {
        m_done = true;
        m_status = status;
    }
    bool m_done = false;
    int m_status = -1;
};

class HandOver : public lvtest::ShellTest {
protected:
    // Starts `args` in `folder` without waiting.
    long Launch(const std::vector<std::string>& args, const std::string& folder = "") {
        std::vector<const char*> argv;
        for (const std::string& arg : args) argv.push_back(arg.c_str());
        argv.push_back(nullptr);
        wxExecuteEnv env;
        env.cwd = wxString::FromUTF8(folder);
        wxGetEnvMap(&env.env);
        m_child = std::make_unique<ChildProcess>();
        m_pid = wxExecute(argv.data(), wxEXEC_ASYNC, m_child.get(), &env);
        return m_pid;
    }

    // Lets events run (nothing is opened while yielding) until the child
    // has ended and what it sent has arrived. False on a timeout.
    bool WaitForChild() {
        wxStopWatch waited;
        while (!m_child->m_done && waited.Time() < 15000) {
            lvtest::App().Yield(true);
            wxMilliSleep(5);
        }
        const bool done = m_child->m_done;
        if (!done) {
            // A killed child reports its end later: the process object must
            // outlive this test then.
            wxKill(m_pid, wxSIGKILL);
            m_child.release();
        }
        for (int n = 0; n < 20; ++n) {
            lvtest::App().Yield(true);
            wxMilliSleep(5);
        }
        return done;
    }

    wxArrayString Pending() const { return lvtest::App().GetPendingHandOvers(); }

    std::unique_ptr<ChildProcess> m_child;
    long m_pid = 0;
};

TEST_F(HandOver, SecondStartHandsEachFileOverMadeAbsoluteOnceAndInOrder) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(lvtest::App().HoldsInstanceLock());
    const std::string folder = lvtest::MakeTestFolder();
    const wxString photheca = wxString::FromUTF8(folder + "/first.phx");
    {
        sqlitePhotheca catalog(nullptr);
        ASSERT_TRUE(catalog.Create(photheca));
    }
    ASSERT_GT(
        Launch({LUMIVAULT_PROGRAM, "first.phx", "sub/../second.xyz", "/abs/third.xyz"}, folder), 0);
    ASSERT_TRUE(WaitForChild());
    // Its work done, the second start ends as a success.
    EXPECT_EQ(m_child->m_status, 0);
    const wxArrayString pending = Pending();
    ASSERT_EQ(pending.size(), 3u);
    EXPECT_EQ(pending[0], photheca);
    EXPECT_EQ(pending[1], wxString::FromUTF8(folder + "/second.xyz"));
    EXPECT_EQ(pending[2], "/abs/third.xyz");
    // One per idle turn: the Photheca opens, the others no template takes.
    EXPECT_TRUE(lvtest::App().ProcessHandOvers());
    wxDocVector documents = lvtest::App().m_docManager->GetDocumentsVector();
    ASSERT_EQ(documents.size(), 1u);
    EXPECT_EQ(documents[0]->GetFilename(), photheca);
    EXPECT_TRUE(lvtest::App().ProcessHandOvers());
    EXPECT_FALSE(lvtest::App().ProcessHandOvers());
    EXPECT_TRUE(Pending().empty());
    EXPECT_EQ(lvtest::App().m_docManager->GetDocumentsVector().size(), 1u);
}

TEST_F(HandOver, SecondStartWithoutFilesHandsOverOneEmptyText) {
    ASSERT_TRUE(Start());
    ASSERT_GT(Launch({LUMIVAULT_PROGRAM}), 0);
    ASSERT_TRUE(WaitForChild());
    const wxArrayString pending = Pending();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0], "");
    EXPECT_FALSE(lvtest::App().ProcessHandOvers());
    EXPECT_EQ(lvtest::App().m_docManager->GetDocumentsVector().size(), 0u);
}

TEST_F(HandOver, SecondStartWaitsForAFirstThatIsStillStarting) {
    // The lock is held (by this process) but nothing listens yet.
    ASSERT_GT(Launch({LUMIVAULT_PROGRAM, "/late/arrival.xyz"}), 0);
    wxMilliSleep(800);
    ASSERT_TRUE(Start());
    ASSERT_TRUE(WaitForChild());
    const wxArrayString pending = Pending();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0], "/late/arrival.xyz");
}

struct ClientCase {
    const char* name;
    const char* topic;
    std::vector<std::string> texts;
    std::vector<size_t> expectedLengths;  // of what is queued
};

class ForeignClient : public HandOver, public ::testing::WithParamInterface<ClientCase> {};

TEST_P(ForeignClient, QueuesOnlyWhatTheTopicAllows) {
    const ClientCase& c = GetParam();
    ASSERT_TRUE(Start());
    std::vector<std::string> args = {HANDOVER_CLIENT,
                                     lvtest::App().GetHandOverSocket().utf8_string(), c.topic};
    args.insert(args.end(), c.texts.begin(), c.texts.end());
    ASSERT_GT(Launch(args), 0);
    ASSERT_TRUE(WaitForChild());
    EXPECT_EQ(m_child->m_status, 0) << "the client could not connect";
    const wxArrayString pending = Pending();
    ASSERT_EQ(pending.size(), c.expectedLengths.size());
    for (size_t n = 0; n < pending.size(); ++n)
        EXPECT_EQ(pending[n].length(), c.expectedLengths[n]);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ForeignClient,
    ::testing::Values(
        // Another topic gets a conversation, but each request is refused.
        ClientCase{"OtherTopic", "OTHERTOPIC", {"/a.phx", "/b.phx"}, {}},
        ClientCase{"TopicIsCaseSensitive", "openphotheca", {"/a.phx"}, {}},
        // There is no fixed payload size.
        ClientCase{"LongPathArrivesWhole", "OPENPHOTHECA", {"@LONG:10000"}, {10000}},
        ClientCase{"SeveralRequests", "OPENPHOTHECA", {"/a.phx", "", "/c.phb"}, {6, 0, 6}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HandOver, QueuedPathWaitsUntilTheModalDialogCloses) {
    ASSERT_TRUE(Start());
    size_t pendingWhileModal = 0;
    m_dialogs.Add([&pendingWhileModal](wxDialog* dialog) {
        dialog->CallAfter([dialog, &pendingWhileModal] {
            lvtest::App().OnHandOver("/nowhere/x.xyz");
            lvtest::App().ProcessIdle();
            pendingWhileModal = lvtest::App().GetPendingHandOvers().size();
            dialog->EndModal(wxID_CANCEL);
        });
        return static_cast<int>(wxID_NONE);
    });
    wxDialog dialog(Frame(), wxID_ANY, "modal");
    dialog.ShowModal();
    EXPECT_EQ(pendingWhileModal, 1u);
    lvtest::App().ProcessIdle();
    EXPECT_TRUE(Pending().empty());
}

TEST(InstanceFolder, IsPrivateToTheUser) {
    const wxString folder = GetInstanceFolder();
    ASSERT_FALSE(folder.empty());
    struct stat st;
    ASSERT_EQ(::lstat(folder.utf8_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(st.st_uid, ::getuid());
}

}  // namespace
