// Runs a libFuzzer binary over a corpus for a bounded time and fails the calling test
// with the fuzzer's report on any crash, hang, broken promise or sanitizer report.
#ifndef TESTS_COMMON_FUZZ_RUNNER_H
#define TESTS_COMMON_FUZZ_RUNNER_H

#include "test_env.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>

namespace lvtest {

// `fuzzer` runs for `seconds` over the folder `corpus` with leak detection on; its
// output goes to `log`. The closing figures (runs, coverage) are printed for whoever
// reads the test log.
inline void RunFuzzer(const std::string& fuzzer, const std::string& corpus, int seconds,
                      const std::string& log) {
    const std::string command =
        "ASAN_OPTIONS=detect_leaks=1 " + fuzzer + " -max_total_time=" + std::to_string(seconds) +
        " -timeout=10 -rss_limit_mb=2048 -seed=1 " + corpus + " > " + log + " 2>&1";
    const int status = std::system(command.c_str());
    const std::string report = ReadFile(log);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "fuzzer failed:\n"
        << report.substr(report.size() > 6000 ? report.size() - 6000 : 0);
    EXPECT_NE(std::string::npos, report.find("Done ")) << report;
    const std::size_t done = report.rfind("DONE");
    if (done != std::string::npos)
        std::printf("%s\n", report.substr(done, report.find('\n', done) - done).c_str());
}

}  // namespace lvtest

#endif  // TESTS_COMMON_FUZZ_RUNNER_H
