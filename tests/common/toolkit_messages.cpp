// Standard error captured and read back. See toolkit_messages.h.
#include "toolkit_messages.h"

#include "test_env.h"

#include <gtest/gtest.h>
#include <magick/api.h>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <iostream>
#include <regex>
#include <unistd.h>
#include <utility>

namespace lvtest {
namespace {

struct Capture {
    int file = -1;          // the capture file, where descriptor 2 now writes
    int terminal = -1;      // the original standard error
    off_t readTo = 0;       // bytes of the file already read
    std::string partial;    // a line not yet ended
    std::size_t lines = 0;  // complete lines read
    // The toolkit messages among them, with their line numbers.
    std::vector<std::pair<std::size_t, std::string>> messages;
};

Capture& TheCapture() {
    static Capture capture;
    return capture;
}

void WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t written = ::write(fd, data, size);
        if (written <= 0) return;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

// Reads what was written since the last call, copies it to the terminal and
// files the complete lines.
void Drain() {
    Capture& c = TheCapture();
    if (c.file < 0) return;
    std::cerr.flush();
    std::fflush(stderr);
    char buffer[8192];
    for (;;) {
        ssize_t got = ::pread(c.file, buffer, sizeof buffer, c.readTo);
        if (got <= 0) break;
        c.readTo += got;
        WriteAll(c.terminal, buffer, static_cast<std::size_t>(got));
        c.partial.append(buffer, static_cast<std::size_t>(got));
    }
    std::size_t start = 0;
    for (std::size_t end; (end = c.partial.find('\n', start)) != std::string::npos;
         start = end + 1) {
        std::string line = c.partial.substr(start, end - start);
        if (IsToolkitMessage(line)) c.messages.emplace_back(c.lines, line);
        ++c.lines;
    }
    c.partial.erase(0, start);
}

void PrintMagickWarning(const ExceptionType, const char* reason, const char* description) {
    std::fprintf(stderr, "GraphicsMagick-WARNING **: %s (%s)\n", reason != nullptr ? reason : "",
                 description != nullptr ? description : "");
}

// Messages whose cause is known but not yet mended; the binary-wide check lets
// them pass (a stretch checked with ToolkitMessageCheck does not), so that any
// other message still fails the test that printed it.
//  - A tree view of GTK's file chooser is updated from GTK's idle callback
//    after the chooser was destroyed before its folder was read. The dialog
//    script now lets the reading end before it answers a chooser; a machine
//    slow enough to take longer than the script waits can still print it.
//  - A notebook tab drawn at a negative size: when a new Photheca's frame is
//    added to the main window while every processor is busy, GTK can draw
//    a tab before the notebook has its allocation (seen once in a full
//    suite run on eight busy cores, never with the frame opened alone).
//    Nothing shows on screen, the next draw has the real size, and a frame
//    opened on its own is still checked quiet by the browser's frame tests.
//  - GTK's own: the location field of its file chooser completes what is
//    typed against the folder the text names; typed into a folder that does
//    not exist, it asks a completion model that is not there (a few lines
//    per name typed into such a folder).
bool IsKnownOpenMessage(const std::string& line) {
    static const std::regex known(
        R"(gtk_tree_(view|selection)_\w+: assertion|)"
        R"(gtk_tree_model_get_iter_first: assertion 'GTK_IS_TREE_MODEL \(tree_model\)'|)"
        R"(Drawing a gadget with negative dimensions.*\(node tab owner GtkNotebook\))");
    return std::regex_search(line, known);
}

class FailOnMessagesListener : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { m_mark = ToolkitMessageMark(); }
    // The listeners' OnTestEnd run last-added first, while the test is still
    // the current one: a failure added here is the test's own and is printed
    // with it.
    void OnTestEnd(const ::testing::TestInfo&) override {
        for (const std::string& line : ToolkitMessagesSince(m_mark))
            if (!IsKnownOpenMessage(line)) ADD_FAILURE() << "printed on standard error: " << line;
    }
    std::size_t m_mark = 0;
};

// A binary that dies of a signal (GLib's fatal errors, an X error among them,
// end in a breakpoint trap) never drains the capture again: what it printed
// last, the reason of its death first of all, is copied to the terminal here,
// with only calls that are safe in a signal handler, before the signal takes
// its usual course.
void CopyUnreadOnFatalSignal(int signal) {
    Capture& c = TheCapture();
    char buffer[8192];
    off_t at = c.readTo;
    for (;;) {
        ssize_t got = ::pread(c.file, buffer, sizeof buffer, at);
        if (got <= 0) break;
        at += got;
        WriteAll(c.terminal, buffer, static_cast<std::size_t>(got));
    }
    // The handler was reset as it started; the signal is delivered again
    // once this returns.
    std::raise(signal);
}

void CopyUnreadOnFatalSignals() {
    for (int signal : {SIGTRAP, SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL}) {
        struct sigaction action {};
        action.sa_handler = CopyUnreadOnFatalSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND;
        ::sigaction(signal, &action, nullptr);
    }
}

}  // namespace

void StartToolkitMessageCapture() {
    Capture& c = TheCapture();
    if (c.file >= 0) return;
    std::string path = TestRoot() + "/stderr.txt";
    int file = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0600);
    if (file < 0) return;
    std::fflush(stderr);
    c.terminal = ::fcntl(2, F_DUPFD_CLOEXEC, 3);
    if (c.terminal < 0 || ::dup2(file, 2) < 0) {
        ::close(file);
        return;
    }
    c.file = file;
    // Unbuffered as before; the redirection made it a file.
    std::setvbuf(stderr, nullptr, _IONBF, 0);
    SetWarningHandler(PrintMagickWarning);
    CopyUnreadOnFatalSignals();
}

bool IsToolkitMessage(const std::string& line) {
    // GLib's own format: "(prog:pid): Gtk-CRITICAL **: time: text", and
    // "** (prog:pid): WARNING **: ..." for messages without a domain.
    static const std::regex glib(R"((^|[ :])([A-Za-z][A-Za-z0-9-]*-)?(CRITICAL|WARNING) \*\*)");
    // wxWidgets' debug messages: "Debug: ..." from its default log target,
    // "[wxlog 6] ..." from the test main's.
    static const std::regex wxDebug(R"(^(\d\d:\d\d:\d\d: )?Debug: |^\[wxlog 6\] )");
    // What GraphicsMagick prints itself: "SetImageAttribute: ... deprecated!".
    static const std::regex magick(R"(^[A-Z][A-Za-z]+: .*deprecated)");
    return std::regex_search(line, glib) || std::regex_search(line, wxDebug) ||
           std::regex_search(line, magick);
}

std::size_t ToolkitMessageMark() {
    Drain();
    return TheCapture().lines;
}

std::vector<std::string> ToolkitMessagesSince(std::size_t mark) {
    Drain();
    std::vector<std::string> found;
    for (const auto& [number, line] : TheCapture().messages)
        if (number >= mark) found.push_back(line);
    return found;
}

bool FailTestsOnToolkitMessages() {
    static bool installed = false;
    if (!installed) {
        ::testing::UnitTest::GetInstance()->listeners().Append(new FailOnMessagesListener);
        installed = true;
    }
    return true;
}

ToolkitMessageCheck::ToolkitMessageCheck(std::string where)
    : m_where(std::move(where)), m_mark(ToolkitMessageMark()) {}

ToolkitMessageCheck::~ToolkitMessageCheck() {
    Check();
}

void ToolkitMessageCheck::Check() {
    std::vector<std::string> lines = ToolkitMessagesSince(m_mark);
    for (const std::string& line : lines)
        ADD_FAILURE() << (m_where.empty() ? std::string() : m_where + ": ")
                      << "printed on standard error: " << line;
    m_mark = ToolkitMessageMark();
}

}  // namespace lvtest
