// A change run in a child process that is ended at a chosen write. See kill_harness.h.
#include "kill_harness.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace lvtest {

bool ChildEnd::Killed() const {
    return !exited && signal == SIGKILL;
}

bool ChildEnd::Finished() const {
    return exited && code == kChildDone;
}

bool ChildEnd::EndedByKillFault() const {
    // The engine's file layer ends the process with this code (catalog/xbase/file_io.cpp).
    return exited && code == 77;
}

namespace {

ChildEnd Run(const std::function<bool()>& setUp, const std::function<void()>& arm,
             const std::function<bool()>& change) {
    const pid_t child = ::fork();
    if (child < 0) {
        ADD_FAILURE() << "cannot fork";
        return ChildEnd();
    }
    if (child == 0) {
        // The child never returns into the test: _exit skips the parent's
        // exit handlers and stream buffers.
        if (!setUp()) ::_exit(kChildSetUpFailed);
        arm();
        const bool ok = change();
        xbfaults::Disarm();
        ::_exit(ok ? kChildDone : kChildChangeFailed);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ChildEnd end;
    end.exited = WIFEXITED(status);
    if (end.exited) end.code = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) end.signal = WTERMSIG(status);
    return end;
}

}  // namespace

ChildEnd RunInChild(const std::function<bool()>& setUp, const std::function<bool()>& change) {
    return Run(
        setUp, [] {}, change);
}

ChildEnd RunWithFaultAt(long writes, xbfaults::Kind kind, const std::function<bool()>& setUp,
                        const std::function<bool()>& change) {
    return Run(
        setUp, [writes, kind] { xbfaults::Arm(kind, writes); }, change);
}

void EndBeforeEveryWrite(const std::string& what, long total, const std::function<void()>& fresh,
                         const std::function<ChildEnd(long writes)>& runEndedAt,
                         const std::function<void(const std::string& when)>& check,
                         const std::function<bool(const ChildEnd&)>& ended) {
    bool finished = false;
    for (long writes = 0; writes <= total && !finished; ++writes) {
        const std::string when = what + ", killed before write " + std::to_string(writes);
        fresh();
        const ChildEnd end = runEndedAt(writes);
        // Every write before the last is one the child really died at.
        if (writes < total) {
            ASSERT_TRUE(ended(end)) << when << " of " << total << ": the child ended with code "
                                    << end.code << ", signal " << end.signal;
        } else {
            ASSERT_TRUE(end.Finished())
                << when << ": the child ended with code " << end.code << ", signal " << end.signal;
            finished = true;
        }
        check(when);
        if (::testing::Test::HasFailure()) return;
    }
    EXPECT_TRUE(finished) << what << " never ran to its end";
}

}  // namespace lvtest
