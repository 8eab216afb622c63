// The standard-error reading every GUI test binary has (common/toolkit_messages.h).
#include "toolkit_messages.h"

#include <gtest/gtest.h>
#include <magick/api.h>

#include <cstdio>
#include <glib.h>
#include <string>

namespace {

// The word WARNING or the Gtk prefix is not enough to count: a Gtk-Message line and a WARNING
// without stars are both ordinary. The lost-focus text counts in either form of log prefix, while
// another wxlog line does not.
TEST(ToolkitMessages, TellsToolkitComplaintsFromOrdinaryOutput) {
    struct Case {
        const char* line;
        bool message;
    } cases[] = {
        {"(journeys_tests:4711): Gtk-CRITICAL **: 04:01:02.345: gtk_box_gadget_distribute: "
         "assertion 'size >= 0' failed in GtkScrollbar",
         true},
        {"(lumivault:12): Gtk-WARNING **: 04:01:02.345: Drawing a gadget with negative "
         "dimensions. Did you forget to allocate a size? (node tab owner GtkNotebook)",
         true},
        {"(lumivault:12): GLib-GObject-CRITICAL **: 10:00:00.000: g_object_ref: assertion "
         "'G_IS_OBJECT (object)' failed",
         true},
        {"(lumivault:12): Gdk-CRITICAL **: 10:00:00.000: gdk_window_show_internal: assertion "
         "'GDK_IS_WINDOW (window)' failed",
         true},
        {"** (lumivault:12): WARNING **: 10:00:00.000: something", true},
        {"04:01:02: Debug: window ImageSetWindow@0x55d0 (\"panel\") lost focus even though it "
         "didn't have it",
         true},
        {"[wxlog 6] window ImageSetWindow@0x55d0 (\"panel\") lost focus even though it didn't "
         "have it",
         true},
        {"SetImageAttribute: Extending attribute value text is deprecated! (key=\"comment\")",
         true},
        {"GraphicsMagick-WARNING **: Unsupported marker type (0xe1)", true},
        // Ordinary output of the tests and the program.
        {"[wxlog 1] Cannot open the file", false},
        {"Gtk-Message: 10:00:00.000: Failed to load module \"canberra-gtk-module\"", false},
        {"[       OK ] Journey.Editor (1200 ms)", false},
        {"a WARNING without stars", false},
    };
    for (const Case& c : cases) EXPECT_EQ(lvtest::IsToolkitMessage(c.line), c.message) << c.line;
}

// What the toolkit and the image library print reaches the reading; the
// test's own lines before and after do not count.
TEST(ToolkitMessages, ReadsWhatTheLibrariesPrint) {
    std::fprintf(stderr, "before the mark\n");
    // The mark has to be taken after the first print and before the two library calls, as it
    // decides which lines the later reading covers.
    std::size_t mark = lvtest::ToolkitMessageMark();
    // A critical message is not fatal by default in GLib, so the test goes on after it.
    g_log("Gtk", G_LOG_LEVEL_CRITICAL, "made-up criticism %d", 1);
    MagickWarning(CoderWarning, "made-up warning", "for the test");
    std::fprintf(stderr, "an ordinary line\n");
    std::vector<std::string> lines = lvtest::ToolkitMessagesSince(mark);
    // Of the four lines printed, the first lies before the mark and the last is ordinary, which
    // leaves two. The assertion stops the test before a shorter list is indexed.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("Gtk-CRITICAL **"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("made-up criticism 1"), std::string::npos) << lines[0];
    // The library puts the description in parentheses after the reason, so this one search covers
    // both arguments of the call.
    EXPECT_NE(lines[1].find("made-up warning (for the test)"), std::string::npos) << lines[1];
    // A new mark lies behind all that was printed so far, so the same messages are not reported
    // twice.
    EXPECT_TRUE(lvtest::ToolkitMessagesSince(lvtest::ToolkitMessageMark()).empty());
}

}  // namespace
