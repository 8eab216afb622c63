// Crash safety (invariants (1), (2), (3) and (5) of dbf.h): a session killed at any point
// leaves a table that opens, holds every record whose change had returned, and whose
// indexes agree with it.
#include "catalog/xbase/io_faults.h"

#include "kill_harness.h"
#include "xbase_test_util.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <set>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using xbtest::Id;
using xbtest::People;

namespace {

std::string MemoFor(long id) {
    return "memo of " + std::to_string(id) + std::string(static_cast<std::size_t>(id % 700), '.');
}

int AppendWithMemo(People& p, long id) {
    p.table.BlankRecord();
    p.table.PutField("ID", Id(id));
    p.table.PutField("NAME", "n" + std::to_string(id % 97));
    std::string memo = MemoFor(id);
    int rc = p.table.UpdateMemoData(p.table.GetFieldNo("NOTE"), static_cast<long>(memo.size()),
                                    memo.data(), xbF_SETLKW);
    return rc == XB_NO_ERROR ? p.table.AppendRecord() : rc;
}

// Opens the table and checks it: every id of `present` is there with its memo, no id of
// `absent` is, and both indexes agree with the table.
void Verify(const std::string& folder, const std::set<long>& present, const std::set<long>& absent,
            const std::string& when) {
    People p(folder);
    ASSERT_EQ(XB_NO_ERROR, p.Open()) << when << ": " << p.env.GetLastErrorText();
    ASSERT_EQ(XB_NO_ERROR, p.byId.CheckIndexIntegrity())
        << when << ": " << p.byId.GetLastErrorText();
    ASSERT_EQ(XB_NO_ERROR, p.byName.CheckIndexIntegrity())
        << when << ": " << p.byName.GetLastErrorText();
    const int note = p.table.GetFieldNo("NOTE");
    for (long id : present) {
        ASSERT_EQ(XB_FOUND, p.byId.FindKey(Id(id))) << when << ": id " << id;
        long n = p.table.GetMemoFieldLen(note);
        std::string memo(static_cast<std::size_t>(n < 0 ? 0 : n), '\0');
        ASSERT_EQ(XB_NO_ERROR, p.table.GetMemoField(note, n, &memo[0], XB_NO_LOCK)) << when;
        ASSERT_EQ(MemoFor(id), memo) << when << ": id " << id;
    }
    for (long id : absent) {
        int rc = p.byId.FindKey(Id(id));
        ASSERT_TRUE(rc == XB_NOT_FOUND || rc == XB_EOF)
            << when << ": deleted id " << id << " is there";
    }
}

}  // namespace

// A child appends and deletes, flushing after each change like the catalog does, and
// reports each change that returned; the parent kills it at a random moment.
TEST(CrashSafety, ChildKilledAtRandomMomentsLosesNoFinishedChange) {
    lvtest::ScopedTempDir dir;
    {
        People p(dir.Path(), 512);
        ASSERT_EQ(XB_NO_ERROR, p.Create());
    }
    std::mt19937 rng(777);
    std::set<long> present, absent;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(6);
    int rounds = 0;
    for (; rounds < 60 && std::chrono::steady_clock::now() < deadline; ++rounds) {
        int fds[2];
        ASSERT_EQ(0, ::pipe(fds));
        const long firstId = 1000000L * (rounds + 1);
        std::vector<long> deletable(present.begin(), present.end());
        std::shuffle(deletable.begin(), deletable.end(), rng);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            People p(dir.Path());
            if (p.Open() != XB_NO_ERROR) ::_exit(3);
            for (long k = 0;; ++k) {
                long report;
                if (k % 4 == 3 && static_cast<std::size_t>(k / 4) < deletable.size()) {
                    long id = deletable[static_cast<std::size_t>(k / 4)];
                    if (p.byId.FindKey(Id(id)) != XB_FOUND || p.table.DeleteRecord() != XB_NO_ERROR)
                        ::_exit(4);
                    report = -id;
                } else {
                    long id = firstId + k;
                    if (AppendWithMemo(p, id) != XB_NO_ERROR) ::_exit(5);
                    report = id;
                }
                if (p.table.Flush() != XB_NO_ERROR) ::_exit(6);
                if (::write(fds[1], &report, sizeof report) != sizeof report) ::_exit(7);
            }
        }
        ::close(fds[1]);
        ::usleep(1000 + rng() % 30000);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "child ended by itself with " << WEXITSTATUS(status);
        long report;
        std::size_t deleted = 0;
        while (::read(fds[0], &report, sizeof report) == sizeof report) {
            if (report > 0) {
                present.insert(report);
            } else {
                present.erase(-report);
                absent.insert(-report);
                ++deleted;
            }
        }
        ::close(fds[0]);
        // The kill may have come after the next delete but before its report.
        if (deleted < deletable.size()) present.erase(deletable[deleted]);
        Verify(dir.Path(), present, absent, "round " + std::to_string(rounds));
        if (HasFatalFailure()) return;
    }
    EXPECT_GE(rounds, 5);
    EXPECT_FALSE(present.empty());
}

namespace {

struct Operation {
    const char* what;
    // Runs one change on the good table (records 1..40, every one with a memo).
    std::function<int(People&)> run;
    // The ids that must be there whatever write the change was killed at.
    std::set<long> kept;
    // Ids that may be there or not (the record the change was about).
    long maybe;
};

void BuildForty(const std::string& folder) {
    People p(folder, 512);
    ASSERT_EQ(XB_NO_ERROR, p.Create());
    for (long id = 1; id <= 40; ++id) ASSERT_EQ(XB_NO_ERROR, AppendWithMemo(p, id));
    ASSERT_EQ(XB_FOUND, p.byId.FindKey(Id(7)));
    ASSERT_EQ(XB_NO_ERROR, p.table.DeleteRecord());
    ASSERT_EQ(XB_NO_ERROR, p.table.CloseDatabase());
}

std::set<long> AllBut(std::initializer_list<long> out) {
    std::set<long> s;
    for (long id = 1; id <= 40; ++id) s.insert(id);
    for (long id : out) s.erase(id);
    return s;
}

}  // namespace

// The kill lands before each single write of a change in turn, from the first write
// to the last; after every one the table must open whole.
TEST(CrashSafety, KillBeforeEveryWriteOfAChangeLeavesAConsistentTable) {
    const Operation operations[] = {
        {"append into the freed slot", [](People& p) { return AppendWithMemo(p, 41); }, AllBut({7}),
         41},
        {"append at the end",
         [](People& p) {
             int rc = AppendWithMemo(p, 41);
             if (rc == XB_NO_ERROR) rc = p.table.Flush();
             return rc == XB_NO_ERROR ? AppendWithMemo(p, 42) : rc;
         },
         AllBut({7}), 42},
        {"delete",
         [](People& p) {
             int rc = p.byId.FindKey(Id(20));
             return rc == XB_FOUND ? p.table.DeleteRecord() : rc;
         },
         AllBut({7, 20}), 20},
        {"rewrite with new keys",
         [](People& p) {
             int rc = p.byId.FindKey(Id(30));
             if (rc != XB_FOUND) return rc;
             p.table.PutField("NAME", "renamed");
             return p.table.PutRecord();
         },
         AllBut({7}), 0},
        {"pack", [](People& p) { return p.table.PackDatabase(xbF_SETLKW, nullptr, nullptr); },
         AllBut({7}), 0},
    };
    for (const Operation& op : operations) {
        // The writes of the change when nothing ends it: the child must die at each
        // write before that count and finish at it.
        long total = 0;
        {
            lvtest::ScopedTempDir dir;
            BuildForty(dir.Path());
            People p(dir.Path());
            ASSERT_EQ(XB_NO_ERROR, p.Open());
            xbfaults::Arm(xbfaults::Kind::kNone, 0);
            const bool ran = op.run(p) == XB_NO_ERROR && p.table.Flush() == XB_NO_ERROR;
            total = xbfaults::Disarm();
            ASSERT_TRUE(ran) << op.what;
        }
        ASSERT_GT(total, 0) << op.what;
        std::unique_ptr<lvtest::ScopedTempDir> dir;
        std::unique_ptr<People> p;
        lvtest::EndBeforeEveryWrite(
            op.what, total,
            [&] {
                dir = std::make_unique<lvtest::ScopedTempDir>();
                BuildForty(dir->Path());
            },
            [&](long writes) {
                return lvtest::RunWithFaultAt(
                    writes, xbfaults::Kind::kKill,
                    [&] {
                        p = std::make_unique<People>(dir->Path());
                        return p->Open() == XB_NO_ERROR;
                    },
                    [&] { return op.run(*p) == XB_NO_ERROR && p->table.Flush() == XB_NO_ERROR; });
            },
            [&](const std::string& when) {
                std::set<long> kept = op.kept;
                Verify(dir->Path(), kept, {7}, when);
            },
            [](const lvtest::ChildEnd& end) { return end.EndedByKillFault(); });
        if (HasFailure()) return;
    }
}

// A full disk or a short write fails the change with a code; the table still opens
// whole afterwards.
TEST(CrashSafety, FailedWritesReportAnErrorAndKeepTheTableWhole) {
    for (xbfaults::Kind kind : {xbfaults::Kind::kFullDisk, xbfaults::Kind::kShortWrite}) {
        for (long writes = 0; writes < 12; ++writes) {
            lvtest::ScopedTempDir dir;
            BuildForty(dir.Path());
            int rc;
            {
                People p(dir.Path());
                ASSERT_EQ(XB_NO_ERROR, p.Open());
                xbfaults::Arm(kind, writes);
                rc = AppendWithMemo(p, 41);
                if (rc == XB_NO_ERROR) rc = AppendWithMemo(p, 42);
                if (rc == XB_NO_ERROR) rc = p.table.Flush();
                xbfaults::Disarm();
                if (rc != XB_NO_ERROR) {
                    EXPECT_EQ(XB_WRITE_ERROR, rc) << "write " << writes;
                    EXPECT_NE(std::string::npos, p.env.GetLastErrorText().find("No space left"))
                        << p.env.GetLastErrorText();
                }
            }
            Verify(dir.Path(), AllBut({7}), {7}, "failed write " + std::to_string(writes));
            if (HasFatalFailure()) return;
        }
    }
}
