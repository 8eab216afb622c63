// What the toolkit and the image library complain about on standard error.
//
// GTK and GLib report a misused widget (a window shown after it was
// destroyed, a control laid out at a negative size) only as a
// "Gtk-CRITICAL **" or "Gtk-WARNING **" line on standard error; wxWidgets
// prints its own debug messages ("Debug: window ... lost focus even though it
// didn't have it") the same way, and GraphicsMagick prints its warnings there
// too. Nothing else sees them, so a test that only looks at windows and files
// passes while a user's terminal fills up.
//
// The GUI test main sends the binary's standard error (file descriptor 2)
// through a file below the test root before wxWidgets starts, and copies every
// line on to the real standard error, so the output looks as before. The
// functions here read those lines back:
//   (1) A line counts as a toolkit message when IsToolkitMessage says so.
//   (2) Lines are numbered from the start of the capture; a mark is such a
//       number, and ToolkitMessagesSince gives the messages at or after it.
//   (3) Everything printed before the call is read: the C stdio buffer of
//       stderr and std::cerr are flushed first.
// Main thread only.
#ifndef TESTS_COMMON_TOOLKIT_MESSAGES_H
#define TESTS_COMMON_TOOLKIT_MESSAGES_H

#include <cstddef>
#include <string>
#include <vector>

namespace lvtest {

// Starts the capture (the GUI test main calls it once, before the toolkit
// starts); later calls do nothing. Also routes GraphicsMagick's warnings to
// standard error as "GraphicsMagick-WARNING **: reason (description)". A
// binary that dies of a fatal signal first copies to the terminal what it
// printed since the last read.
void StartToolkitMessageCapture();

// True for a GLib/GTK/GDK critical or warning, a wxWidgets debug message and
// an image-library warning.
bool IsToolkitMessage(const std::string& line);

// The number of lines printed so far: a mark for ToolkitMessagesSince.
std::size_t ToolkitMessageMark();
// The toolkit messages printed since `mark` (up to now), one string each.
std::vector<std::string> ToolkitMessagesSince(std::size_t mark);

// From now on every test of the binary fails on a toolkit message printed
// while it runs, one failure naming each line; the few messages whose cause is
// known but not yet mended (listed in the implementation) pass. A binary (or one test file)
// switches it on from a static initialiser:
//   static const bool kStrict = lvtest::FailTestsOnToolkitMessages();
bool FailTestsOnToolkitMessages();

// Fails the current test for each toolkit message printed between its
// construction and its destruction (or the last Check), naming the line and
// `where`. For a stretch of one test, as the dialog and menu tests use it.
class ToolkitMessageCheck {
public:
    explicit ToolkitMessageCheck(std::string where = std::string());
    ~ToolkitMessageCheck();
    ToolkitMessageCheck(const ToolkitMessageCheck&) = delete;
    ToolkitMessageCheck& operator=(const ToolkitMessageCheck&) = delete;

    // Reports what was printed since the last check and starts again.
    void Check();

private:
    std::string m_where;
    std::size_t m_mark;
};

}  // namespace lvtest

#endif  // TESTS_COMMON_TOOLKIT_MESSAGES_H
