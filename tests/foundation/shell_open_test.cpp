// Tests of foundation/shell_open.h. Programs are started for real (a small script
// that records its arguments); the browser and default applications are not.
#include "foundation/shell_open.h"

#include "foundation/toolkit_setup.h"

#include "test_env.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <thread>

namespace fs = std::filesystem;

namespace {

// Paths and arguments are held here as UTF-8 bytes. FromUTF8 converts them whatever the locale,
// which the accented argument below relies on.
wxString U8(const std::string& text) {
    return wxString::FromUTF8(text);
}

// A program that writes its working folder and then each argument in brackets,
// one a line, to the file named by its first argument.
std::string MakeRecorder(const lvtest::ScopedTempDir& dir, const std::string& name) {
    const std::string path = dir.File(name);
    // The script takes its first argument as the output path and shifts it away, so only the
    // remaining arguments are recorded. It writes to a ".part" file and renames it at the end, so
    // the final name appears only once the content is complete.
    lvtest::WriteFile(
        path,
        "#!/bin/sh\n"
        "out=\"$1\"; shift\n"
        "{ pwd; for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done; } > \"$out.part\"\n"
        "mv \"$out.part\" \"$out\"\n");
    ::chmod(path.c_str(), 0755);
    return path;
}

// Polls up to 500 times, 10 ms apart, so about 5 seconds, then reads whatever is there. Waiting
// for mere existence is enough because the scripts rename a finished file into place. A program
// that never ran shows up as a failed comparison in the caller.
std::string WaitForFile(const std::string& path) {
    for (int i = 0; i < 500 && !fs::exists(path); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return lvtest::ReadFile(path);
}

}  // namespace

// Invariant (1): arguments reach the program one by one, unexpanded.
TEST(ShellOpen, StartsAProgramWithItsArgumentsAsGiven) {
    lvtest::ScopedTempDir dir;
    // Separate from dir, so the recorded working folder proves that the directory argument was
    // used.
    lvtest::ScopedTempDir work;
    const std::string recorder = MakeRecorder(dir, "record");
    const std::string out = dir.File("args.txt");
    wxArrayString args;
    args.Add(U8(out));
    args.Add("/photos/My Picture.jpg");
    // If a shell expanded this, it would create the file "injected", which the last check looks
    // for.
    args.Add("$(touch " + U8(dir.File("injected")) + ")");
    args.Add("it's \"quoted\"; *");
    args.Add(U8("caf\xC3\xA9"));
    // An empty argument must arrive as "[]" and not be dropped.
    args.Add("");
    ASSERT_TRUE(kvShellOpen(U8(recorder), args, U8(work.Path())));
    // The first line is the script's pwd. canonical() resolves links in the temporary path, so
    // both sides name the folder in the same way.
    EXPECT_EQ(WaitForFile(out), fs::canonical(work.Path()).string() +
                                    "\n[/photos/My Picture.jpg]\n[$(touch " + dir.File("injected") +
                                    ")]\n[it's \"quoted\"; *]\n[caf\xC3\xA9]\n[]\n");
    EXPECT_FALSE(fs::exists(dir.File("injected")));
}

TEST(ShellOpen, FindsAProgramNamedWithoutAFolderOnThePath) {
    lvtest::ScopedTempDir dir;
    MakeRecorder(dir, "lv-test-recorder");
    // Copied into a string because setenv may invalidate the pointer getenv returned. The PATH set
    // next starts with a folder that does not exist and an empty entry, so the search has to get
    // past both to find the recorder.
    const std::string oldPath = std::getenv("PATH");
    ::setenv("PATH", ("/nonexistent::" + dir.Path() + ":" + oldPath).c_str(), 1);
    const std::string out = dir.File("args.txt");
    wxArrayString args;
    args.Add(U8(out));
    args.Add("x");
    // The result is kept and PATH restored before it is asserted: ASSERT_TRUE leaves the test on
    // failure and would otherwise pass the changed PATH on to later tests.
    const bool started = kvShellOpen("lv-test-recorder", args);
    ::setenv("PATH", oldPath.c_str(), 1);
    ASSERT_TRUE(started);
    EXPECT_NE(WaitForFile(out).find("\n[x]\n"), std::string::npos);
}

// What starts gets the user's environment: not the variables the program's
// toolkit setup put in itself (the test binary sets them up as the program
// does), for a program as for a document's default application (xdg-open,
// here a script on the PATH that records its environment).
TEST(ShellOpen, WhatStartsGetsTheUsersEnvironment) {
    lvtest::ScopedTempDir dir;
    const std::string record = dir.File("environment.txt");
    const std::string script =
        "#!/bin/sh\nenv > '" + record + ".part' && mv '" + record + ".part' '" + record + "'\n";
    lvtest::WriteFile(dir.File("xdg-open"), script);
    lvtest::WriteFile(dir.File("program"), script);
    ::chmod(dir.File("xdg-open").c_str(), 0755);
    ::chmod(dir.File("program").c_str(), 0755);
    lvtest::WriteFile(dir.File("picture.jpg"), "picture");
    // Without such a variable the inner loop below would run zero times and prove nothing.
    ASSERT_FALSE(ProgramsOwnVariables().empty()) << "the test binary set up no variable";
    // The test's folder goes in front, so its xdg-open is found before an installed one.
    const std::string oldPath = std::getenv("PATH");
    ::setenv("PATH", (dir.Path() + ":" + oldPath).c_str(), 1);
    wxArrayString oneArgument;
    oneArgument.Add("x");
    struct Case {
        const char* what;
        wxString file;
        wxArrayString arguments;
    } cases[] = {
        {"a program", U8(dir.File("program")), oneArgument},
        {"a document", U8(dir.File("picture.jpg")), wxArrayString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the previous case's record, which WaitForFile would otherwise return at once.
        fs::remove(record);
        ASSERT_TRUE(kvShellOpen(c.file, c.arguments));
        // The added newline lets the first variable be found by the same "\nNAME=" search as the
        // others, without matching the tail of a longer name.
        const std::string environment = "\n" + WaitForFile(record);
        // Shows that the child did get this process's environment, including the PATH just
        // changed, so the absences checked next are not due to an empty one.
        EXPECT_NE(environment.find("\nPATH=" + dir.Path() + ":"), std::string::npos) << environment;
        for (const std::string& own : ProgramsOwnVariables()) {
            EXPECT_EQ(environment.find("\n" + own + "="), std::string::npos) << environment;
            // The variables are withheld from the child only; this process must still have them.
            EXPECT_NE(std::getenv(own.c_str()), nullptr) << own << " left the program";
        }
    }
    ::setenv("PATH", oldPath.c_str(), 1);
}

// Invariant (2): what must exist is checked first, and the failure reported.
TEST(ShellOpen, RefusesWhatDoesNotExistOrCannotRun) {
    lvtest::ScopedTempDir dir;
    const std::string recorder = MakeRecorder(dir, "record");
    // A proper script without execute permission, so only the permission can be the reason for
    // refusal.
    const std::string plain = dir.File("plain.sh");
    lvtest::WriteFile(plain, "#!/bin/sh\n");
    ::chmod(plain.c_str(), 0644);
    wxArrayString args;
    args.Add(U8(dir.File("never.txt")));
    struct Case {
        const char* name;
        wxString file;
        // Cases with arguments name programs to run; those without name documents.
        bool withArguments;
        wxString directory;
    } cases[] = {
        {"empty name", "", false, ""},
        {"missing document", U8(dir.File("missing.jpg")), false, ""},
        {"missing program", U8(dir.File("missing-program")), true, ""},
        {"program not executable", U8(plain), true, ""},
        {"folder as program", U8(dir.Path()), true, ""},
        {"name not on the path", "lv-no-such-program-anywhere", true, ""},
        {"missing working folder", U8(recorder), true, U8(dir.File("no-folder"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(kvShellOpen(c.file, c.withArguments ? args : wxArrayString(), c.directory));
    }
    // A program started by mistake needs a moment to write its file; checking at once could miss
    // it.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(fs::exists(dir.File("never.txt")));
}

TEST(ShellOpen, TellsWebAddressesFromFiles) {
    struct Case {
        const char* text;
        bool web;
    } cases[] = {
        {"http://www.example.com", true},
        {"https://example.com/a?b=c", true},
        {"ftp://host/file", true},
        {"mailto:someone@example.com", true},
        {"www.example.com", true},
        {"/home/user/a.jpg", false},
        {"a.jpg", false},
        {"C:\\Pictures\\a.jpg", false},
        {"://nothing", false},
        {"1http://x", false},
        {"/folder/http://x", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(kvIsWebAddress(c.text), c.web);
    }
}
