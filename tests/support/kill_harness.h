// Runs a change in a child process that is ended at a chosen point: the
// harness of the tests that kill the program in the middle of a write and
// then check what the files hold.
//
// The child is a fork of the test process. It makes and opens what it
// changes (`setUp`), optionally arms a write fault of the engine's file layer
// (catalog/xbase/io_faults.h), runs `change` and ends with an exit code; the
// parent waits for it and is told how it ended. Nothing the child does
// reaches the parent but through the files.
//
// No wxWidgets: the engine's own test binary runs without it.
#ifndef TESTS_SUPPORT_KILL_HARNESS_H
#define TESTS_SUPPORT_KILL_HARNESS_H

#include "catalog/xbase/io_faults.h"

#include <functional>
#include <string>

namespace lvtest {

// The child's exit codes.
constexpr int kChildDone = 0;          // `change` returned true
constexpr int kChildSetUpFailed = 3;   // `setUp` returned false
constexpr int kChildChangeFailed = 4;  // `change` returned false

// How a child process ended.
struct ChildEnd {
    bool exited = false;  // it called exit (with `code`), else a signal ended it
    int code = -1;
    int signal = 0;

    bool Killed() const;            // ended by SIGKILL
    bool Finished() const;          // exited with kChildDone
    bool EndedByKillFault() const;  // exited where an armed kKill fault ends the process
};

// Forks; the child runs `setUp`, then `change`, and exits with one of the
// codes above. The parent waits and returns how the child ended (a failed
// fork is reported as a test failure and an end with code -1).
ChildEnd RunInChild(const std::function<bool()>& setUp, const std::function<bool()>& change);

// The same with a write fault armed in the child between `setUp` and
// `change`: after `writes` more writes succeed, the next one fails as `kind`
// says (kSigKill: the child is killed before it).
ChildEnd RunWithFaultAt(long writes, xbfaults::Kind kind, const std::function<bool()>& setUp,
                        const std::function<bool()>& change);

// Runs a change again and again, ended before each of its writes in turn: `total` is the
// number of writes it makes when nothing ends it. For writes = 0 ... total, `fresh` puts
// the files back as they were, `runEndedAt(writes)` runs the change in a child that is
// ended before that write (RunWithFaultAt, or RunInChild with a counter of its own), and
// `check(when)` reads back what the files hold. The child must be ended (`ended`, SIGKILL
// by default) at every write before `total` and must finish at `total`; `when` names the
// change and the write for failure messages. The loop stops at the first failure, fatal
// or not: a caller returns when HasFailure() says so.
void EndBeforeEveryWrite(
    const std::string& what, long total, const std::function<void()>& fresh,
    const std::function<ChildEnd(long writes)>& runEndedAt,
    const std::function<void(const std::string& when)>& check,
    const std::function<bool(const ChildEnd&)>& ended = [](const ChildEnd& end) {
        return end.Killed();
    });

}  // namespace lvtest

#endif  // TESTS_SUPPORT_KILL_HARNESS_H
