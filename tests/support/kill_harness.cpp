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

}  // namespace lvtest
