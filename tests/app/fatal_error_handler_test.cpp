// The fatal-error reporter that start-up installs in GraphicsMagick: a fatal
// library error is logged with its text, shown in a message box captioned
// "Fatal Error", and ends the process once the box is closed, without
// returning into the library.
#include "app/image_library_setup.h"
#include "foundation/image.h"

#include "command_output.h"

#include <gtest/gtest.h>
#include <magick/api.h>
#include <wx/log.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <string>

namespace {

// The message box is GTK's own, not a window of the toolkit's: its title
// and text are read through GTK's functions, looked up in the running
// process (the test has no GTK headers).
struct GtkCalls {
    struct List {
        void* data;
        List* next;
        List* prev;
    };
    using ListToplevels = List* (*)();
    using GetTitle = const char* (*)(void*);
    using ObjectGet = void (*)(void*, const char*, ...);
    using Respond = void (*)(void*, int);
    using Free = void (*)(void*);
    using ListFree = void (*)(List*);
    ListToplevels listToplevels = Find<ListToplevels>("gtk_window_list_toplevels");
    GetTitle getTitle = Find<GetTitle>("gtk_window_get_title");
    ObjectGet objectGet = Find<ObjectGet>("g_object_get");
    Respond respond = Find<Respond>("gtk_dialog_response");
    Free free = Find<Free>("g_free");
    ListFree listFree = Find<ListFree>("g_list_free");

    template <typename F>
    static F Find(const char* name) {
        return reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
    }
    bool Ok() const {
        return listToplevels && getTitle && objectGet && respond && free && listFree;
    }
};

// Finds the message box, writes its title and text to standard error
// (which the parent reads) and answers it with OK, as a user would.
class CloseTheMessageBox : public wxTimer {
public:
    void Notify() override {
        if (std::chrono::steady_clock::now() - m_start > std::chrono::seconds(20)) {
            std::fprintf(stderr, "the message box never came or never closed\n");
            std::_Exit(3);
        }
        // The X server names the window by its title.
        const std::string listing = lvtest::CommandOutput("/usr/bin/xwininfo -root -tree");
        if (listing.find("\"Fatal Error\"") == std::string::npos) return;
        const GtkCalls gtk;
        if (!gtk.Ok()) return;
        GtkCalls::List* toplevels = gtk.listToplevels();
        for (GtkCalls::List* item = toplevels; item != nullptr; item = item->next) {
            const char* title = gtk.getTitle(item->data);
            if (title == nullptr || std::string(title) != "Fatal Error") continue;
            char* text = nullptr;
            gtk.objectGet(item->data, "text", &text, nullptr);
            std::fprintf(stderr, "box [%s]: [%s]\n", title, text != nullptr ? text : "");
            std::fflush(stderr);
            gtk.free(text);
            gtk.respond(item->data, -5);  // GTK_RESPONSE_OK
        }
        gtk.listFree(toplevels);
    }

private:
    std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
};

bool EndedByTheFatalLog(int status) {
    return ::testing::KilledBySignal(SIGABRT)(status);
}

TEST(FatalErrorHandlerDeathTest, AFatalLibraryErrorIsShownAndEndsTheProcess) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string severity = std::to_string(static_cast<int>(ResourceLimitFatalError));
    const struct {
        const char* reason;
        const char* description;
        std::string shown;
    } cases[] = {
        {"out of everything", "no memory left",
         "box \\[Fatal Error\\]: \\[Fatal ImageMagick Error " + severity +
             ": out of everything - no memory left\\]"},
        {"no description", nullptr,
         "box \\[Fatal Error\\]: \\[Fatal ImageMagick Error " + severity +
             ": no description - \\]"},
    };
    for (const auto& c : cases) {
        EXPECT_EXIT(
            {
                CloseTheMessageBox closer;
                closer.Start(100);
                InstallImageErrorHandlers();
                MagickFatalError(ResourceLimitFatalError, c.reason, c.description);
                std::fprintf(stderr, "went on after the fatal error\n");
                std::_Exit(0);
            },
            EndedByTheFatalLog, c.shown);
    }
}

}  // namespace
