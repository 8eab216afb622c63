// The program as run.sh starts it on a fresh machine: its start-up dialog is
// on the screen within 3 seconds, whatever scanners SANE is set up to look for.
#include "app/settings.h"
#include "sqlstore/sql_photheca.h"

#include "journey_fixture.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace journeys {
namespace {

class ProgramStart : public JourneyTest {};

TEST_F(ProgramStart, StartUpDialogIsShownWithinThreeSeconds) {
    // The scanner configuration of the tests (only SANE's test backend) and
    // the system's own, which lists every backend SANE ships: opening the
    // scanner manager probes each of them, which must not hold up the start.
    const struct {
        const char* name;
        const char* environment;
    } configurations[] = {
        {"the tests' scanner configuration", ""},
        {"the system's scanner configuration", "unset SANE_CONFIG_DIR; "},
    };
    for (const auto& configuration : configurations) {
        SCOPED_TRACE(configuration.name);
        // The built program on this binary's display, with a home, settings
        // and runtime folder of its own (a fresh machine; this process's
        // program instance must not take its start for a second one); the
        // script waits for the dialog's window, prints how long that took and
        // ends the program it started.
        const std::string home = PathOf("fresh-home");
        const std::string script =
            "rm -rf " + Quoted(home) + "; mkdir -p -m 700 " + Quoted(home) + "/config " +
            Quoted(home) + "/runtime; " + configuration.environment +
            "export HOME=" + Quoted(home) + " XDG_CONFIG_HOME=" + Quoted(home + "/config") +
            " XDG_RUNTIME_DIR=" + Quoted(home + "/runtime") + "; " + "start=$(date +%s%N); " +
            Quoted(LUMIVAULT_PROGRAM) +
            " >/dev/null 2>&1 & pid=$!; shown=no; "
            "for i in $(seq 1 60); do "
            "  if xwininfo -root -tree | grep -q 'Welcome to '; then shown=yes; break; fi; "
            "  sleep 0.1; "
            "done; "
            "echo $shown $(( ($(date +%s%N) - start) / 1000000 )); "
            "kill $pid; wait $pid 2>/dev/null; true";
        const CommandResult result = RunCommand("bash -c " + Quoted(script));
        ASSERT_EQ(result.status, 0) << result.output;
        int milliseconds = -1;
        char shown[8] = "";
        ASSERT_EQ(std::sscanf(result.output.c_str(), "%7s %d", shown, &milliseconds), 2)
            << result.output;
        EXPECT_STREQ(shown, "yes") << "no start-up dialog within 6 s";
        EXPECT_LT(milliseconds, 3000) << "the start-up dialog took " << milliseconds << " ms";
    }
}

// A user's desktop has a window manager, which the tests' display has not: the
// start on a display of its own with one running, until the main window shows
// at its size behind the start-up dialog, prints nothing on standard error.
TEST_F(ProgramStart, UnderAWindowManagerTheStartPrintsNoToolkitMessage) {
    const std::string home = PathOf("wm-home");
    const std::string inner =
        "openbox >/dev/null 2>&1 & wm=$!; "
        "for i in $(seq 1 100); do "
        "  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; "
        "  sleep 0.1; "
        "done; "
        "rm -rf " +
        Quoted(home) + "; mkdir -p -m 700 " + Quoted(home) + "/config " + Quoted(home) +
        "/runtime; export HOME=" + Quoted(home) + " XDG_CONFIG_HOME=" + Quoted(home + "/config") +
        " XDG_RUNTIME_DIR=" + Quoted(home + "/runtime") + "; " + Quoted(LUMIVAULT_PROGRAM) +
        " >/dev/null 2>" + Quoted(home + "/stderr.txt") +
        " & pid=$!; shown=no; "
        // The dialog, then the main window mapped at more than a few pixels.
        "for i in $(seq 1 100); do "
        "  if xwininfo -root -tree | grep -q 'Welcome to ' && "
        "     xwininfo -root -tree | grep 'Lumivault Studio [0-9]' | "
        "       grep -q ' [0-9][0-9][0-9][0-9]*x[0-9][0-9][0-9][0-9]*+'; then shown=yes; break; "
        "fi; "
        "  sleep 0.1; "
        "done; "
        // What the toolkit does next it does within the next moments.
        "sleep 1; echo shown=$shown; kill $pid; wait $pid 2>/dev/null; kill $wm; "
        "wait $wm 2>/dev/null; cat " +
        Quoted(home + "/stderr.txt") + "; true";
    const CommandResult result =
        RunCommand("xvfb-run -a -s '-screen 0 1600x1200x24' bash -c " + Quoted(inner));
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_NE(result.output.find("shown=yes"), std::string::npos) << result.output;
    for (const char* kind : {"-CRITICAL", "-WARNING"})
        EXPECT_EQ(result.output.find(kind), std::string::npos) << result.output;
}

// The program started with a last Photheca in its settings: Return typed at
// the welcome, once it has the keyboard, presses its default button, "Open
// last Photheca". The program then holds the Photheca's file open (its
// process's open files, read from /proc) and no "Select Photheca Format"
// of File > New comes; ended as a desktop logout ends it, it lists the
// Photheca first in its stored file history.
TEST_F(ProgramStart, ReturnAtTheWelcomeOpensTheLastPhotheca) {
    const std::string home = PathOf("last-home");
    const std::string last = PathOf("last-home-photheca/last.phx");
    std::filesystem::create_directories(PathOf("last-home-photheca"));
    {
        sqlitePhotheca made(nullptr);
        ASSERT_TRUE(made.Create(wxString::FromUTF8(last)));
    }
    const std::string settings =
        home + "/config/" + kVendorName + "/" + kProductName + "/lumivault.conf";
    const std::string script =
        "rm -rf " + Quoted(home) + "; mkdir -p -m 700 " + Quoted(home) + "/runtime " +
        "\"$(dirname " + Quoted(settings) + ")\"; printf 'LastPhotheca=%s\\n' " + Quoted(last) +
        " > " + Quoted(settings) + "; export HOME=" + Quoted(home) +
        " XDG_CONFIG_HOME=" + Quoted(home + "/config") +
        " XDG_RUNTIME_DIR=" + Quoted(home + "/runtime") + "; " + Quoted(LUMIVAULT_PROGRAM) +
        " >/dev/null 2>&1 & pid=$!; welcome=; "
        // The welcome on the screen with the keyboard.
        "for i in $(seq 1 100); do "
        "  welcome=$(xdotool search --name '^Welcome to ' 2>/dev/null | head -1); "
        "  [ -n \"$welcome\" ] && [ \"$(xdotool getwindowfocus 2>/dev/null)\" = \"$welcome\" ] "
        "    && break; "
        "  sleep 0.1; "
        "done; "
        "xdotool key Return; outcome=none; "
        "for i in $(seq 1 100); do "
        "  if ls -l /proc/$pid/fd 2>/dev/null | grep -qF " +
        Quoted(last) +
        "; then "
        "    outcome=opened; break; fi; "
        "  if xdotool search --name '^Select Photheca Format' >/dev/null 2>&1; then "
        "    outcome=new; break; fi; "
        "  sleep 0.1; "
        "done; "
        "echo welcome=${welcome:-none} outcome=$outcome; "
        "kill $pid; wait $pid 2>/dev/null; "
        "grep '^file1=' " +
        Quoted(settings) + "; true";
    const CommandResult result = RunCommand("bash -c " + Quoted(script));
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(result.output.find("welcome=none"), std::string::npos)
        << "the welcome did not come up with the keyboard: " << result.output;
    EXPECT_NE(result.output.find("outcome=opened"), std::string::npos)
        << "Return did not open the last Photheca: " << result.output;
    EXPECT_NE(result.output.find("file1=" + last), std::string::npos) << result.output;
}

}  // namespace
}  // namespace journeys
