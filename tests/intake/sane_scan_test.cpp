// Scanning end to end: the provider, the TWAIN layer, the program's manager
// library and SANE's "test" backend, against what scanimage gives for the
// same settings.
#include "intake/acquire/scanner_threads.h"
#include "intake/acquire/twain_provider.h"
#include "intake/acquire/twain_unix.h"

#include "scan_driver.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/log.h>
#include <wx/timer.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#include <dlfcn.h>
#include <memory>
#include <pthread.h>
#include <thread>

namespace {

// A small page: 20 x 10 mm at 50 dpi, the colour pattern.
const char kSmallPage[] = "resolution 50\nbr_x 20.0\nbr_y 10.0\ntest-picture \"Color pattern\"\n";

std::string Page(const std::string& extra) {
    return std::string(kSmallPage) + extra;
}

void ExpectSameImage(const wxImage& scanned, const wxImage& expected) {
    ASSERT_TRUE(expected.IsOk());
    ASSERT_TRUE(scanned.IsOk());
    ASSERT_EQ(scanned.GetWidth(), expected.GetWidth());
    ASSERT_EQ(scanned.GetHeight(), expected.GetHeight());
    const int w = expected.GetWidth();
    const int h = expected.GetHeight();
    const int points[][2] = {{0, 0}, {w - 1, 0}, {w / 2, h / 2}, {w / 3, h - 1}, {w - 1, h - 1}};
    for (const auto& p : points) {
        EXPECT_EQ(scanned.GetRed(p[0], p[1]), expected.GetRed(p[0], p[1])) << p[0] << "," << p[1];
        EXPECT_EQ(scanned.GetGreen(p[0], p[1]), expected.GetGreen(p[0], p[1]));
        EXPECT_EQ(scanned.GetBlue(p[0], p[1]), expected.GetBlue(p[0], p[1]));
    }
    EXPECT_EQ(0, std::memcmp(scanned.GetData(), expected.GetData(), size_t(w) * h * 3));
}

TEST(SaneScan, ListsTheTestDevicesAndSelectsByExactName) {
    SaneTestConfig config(kSmallPage);
    wxAQTwainProvider provider;
    ASSERT_TRUE(provider.Ok());
    // The manager (and with it SANE) is opened by the first listing only.
    EXPECT_FALSE(provider.GetTwain()->IsSourceManagerOpen());
    EXPECT_EQ(provider.GetName(), "TWAIN");
    ASSERT_EQ(provider.GetSourceCount(), 2);
    EXPECT_EQ(provider.GetSourceInfo(0).GetName(), "test:0");
    EXPECT_EQ(provider.GetSourceInfo(1).GetName(), "test:1");
    EXPECT_EQ(provider.GetSourceInfo(0).GetVendor(), "Noname");
    EXPECT_EQ(provider.GetSourceInfo(2).GetName(), "");
    EXPECT_EQ(provider.SetSourceConfig(""), wxAQ_RC_NOTSUPPORTED);

    EXPECT_EQ(provider.SelectSource("test:1", 0, nullptr), 0);
    EXPECT_EQ(provider.GetSelectedSourceInfo().GetName(), "test:1");
    // Case and blanks count; an unknown name is no success.
    EXPECT_EQ(provider.SelectSource("TEST:1", 0, nullptr), wxAQ_RC_NOSOURCE);
    EXPECT_FALSE(provider.IsSourceSelected());
    EXPECT_EQ(provider.SelectDefaultSource(), 0);
    EXPECT_EQ(provider.GetSelectedSourceInfo().GetName(), "test:0");
}

// The scanner of the last session is selected by name at start-up; the
// manager stays closed until a scanner is used, and then selects it, or the
// default source when it is no longer there.
TEST(SaneScan, ASourceSelectedBeforeTheManagerOpensIsSelectedWhenItOpens) {
    SaneTestConfig config(kSmallPage);
    const struct {
        const char* name;
        const char* selected;
    } cases[] = {{"test:1", "test:1"}, {"gone:0", "test:0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        wxAQTwainProvider provider;
        EXPECT_EQ(provider.SelectSource(c.name, 0, nullptr), 0);
        EXPECT_FALSE(provider.GetTwain()->IsSourceManagerOpen());
        EXPECT_TRUE(provider.IsSourceSelected());
        EXPECT_EQ(provider.GetSelectedSourceInfo().GetName(), c.name);
        ASSERT_EQ(provider.GetSourceCount(), 2);
        EXPECT_TRUE(provider.GetTwain()->IsSourceManagerOpen());
        EXPECT_TRUE(provider.IsSourceSelected());
        EXPECT_EQ(provider.GetSelectedSourceInfo().GetName(), c.selected);
    }
    // A scan opens the manager as well, and scans from the remembered source.
    wxAQTwainProvider provider;
    EXPECT_EQ(provider.SelectSource("test:0", 0, nullptr), 0);
    SourceDialogDriver driver({"scan"});
    EXPECT_EQ(provider.AcquireImage(1, nullptr, nullptr), 0);
    EXPECT_EQ(provider.GetSelectedSourceInfo().GetName(), "test:0");
    EXPECT_EQ(provider.GetImage().GetSize(), config.Scanimage("test:0").GetSize());
}

TEST(SaneScan, ColourGreyAndLineArtMatchScanimage) {
    const struct {
        const char* what;
        const char* settings;
    } cases[] = {
        {"colour", "mode Color\ndepth 8\n"},
        {"grey", "mode Gray\ndepth 8\n"},
        {"line art", "mode Gray\ndepth 1\n"},
        {"three-pass colour", "mode Color\ndepth 8\nthree-pass true\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SaneTestConfig config(Page(c.settings));
        const wxImage expected = config.Scanimage("test:0");
        wxAQTwainProvider provider;
        ASSERT_EQ(provider.SelectSource("test:0", 0, nullptr), 0);
        SourceDialogDriver driver({"scan"});
        ASSERT_EQ(provider.AcquireImage(1, nullptr, nullptr), 0);
        const wxImage scanned = provider.GetImage();
        ExpectSameImage(scanned, expected);
        EXPECT_FALSE(provider.GetImage().IsOk());  // handed over once
        EXPECT_FALSE(provider.GetBitmap().IsOk());
        wxWindow* window = wxWindow::FindWindowByName("TwainSourceDialog");
        // Gone, or hidden and waiting for deletion.
        EXPECT_TRUE(window == nullptr || !window->IsShown() ||
                    wxTheApp->IsScheduledForDestruction(window));
    }
}

TEST(SaneScan, SeveralPagesInARowAndAHandScanner) {
    SaneTestConfig config(Page("mode Gray\nhand-scanner true\n"));
    wxAQTwainProvider provider;
    ASSERT_EQ(provider.SelectDefaultSource(), 0);
    const wxImage expected = config.Scanimage("test:0");
    for (int page = 0; page < 3; ++page) {
        SCOPED_TRACE(page);
        SourceDialogDriver driver({"scan"});
        ASSERT_EQ(provider.AcquireImage(1, nullptr, nullptr), 0);
        ExpectSameImage(provider.GetImage(), expected);
    }
}

// The program's main window can be replaced while the provider lives on;
// the source's window then belongs to the new one, not to the one that was
// the top window when the provider was made (and may be destroyed since).
TEST(SaneScan, TheSourceWindowBelongsToTheTopWindowOfTheScan) {
    SaneTestConfig config(kSmallPage);
    wxWindow* const previous = wxTheApp->GetTopWindow();
    auto* first = new wxFrame(nullptr, wxID_ANY, "first");
    first->Show();
    wxTheApp->SetTopWindow(first);
    wxAQTwainProvider provider;
    ASSERT_EQ(provider.SelectDefaultSource(), 0);
    auto* second = new wxFrame(nullptr, wxID_ANY, "second");
    second->Show();
    wxTheApp->SetTopWindow(second);
    // Notes the parent of the source's window while it is open.
    struct ParentWatch : wxTimer {
        wxWindow* parent = nullptr;
        void Notify() override {
            for (wxWindow* top : wxTopLevelWindows)
                if (top->GetName() == "TwainSourceDialog" && top->IsShown() &&
                    !wxTheApp->IsScheduledForDestruction(top))
                    parent = top->GetParent();
        }
    } watch;
    watch.Start(5);
    SourceDialogDriver driver({"scan"});
    EXPECT_EQ(provider.AcquireImage(1, nullptr, nullptr), 0);
    watch.Stop();
    EXPECT_EQ(watch.parent, second);
    wxTheApp->SetTopWindow(previous);
    delete first;
    delete second;
}

TEST(SaneScan, CancelledScanThenCloseIsACancellation) {
    // Slow reads, so the scan is still running when Cancel Scan is clicked
    // on a busy machine: a 10 x 10 cm page at 0.2 s a buffer takes 4 s; a
    // cancel ends it at once.
    SaneTestConfig config(
        "resolution 50\nbr_x 100.0\nbr_y 100.0\ntest-picture \"Color pattern\"\n"
        "read-limit true\nread-limit-size 64\nread-delay true\nread-delay-duration 200000\n");
    wxAQTwainProvider provider;
    ASSERT_EQ(provider.SelectDefaultSource(), 0);
    SourceDialogDriver driver({"scan", "cancelscan", "scan", "close"});
    // After the cancel, "scan" is only there to wait for the window to be
    // ready again; it starts a second slow scan that Close cancels.
    EXPECT_EQ(provider.AcquireImage(1, nullptr, nullptr), wxAQ_RC_CANCELLED);
    EXPECT_FALSE(provider.GetImage().IsOk());
}

TEST(SaneScan, ClosingWithoutScanningIsACancellation) {
    SaneTestConfig config(kSmallPage);
    wxAQTwainProvider provider;
    ASSERT_EQ(provider.SelectDefaultSource(), 0);
    SourceDialogDriver driver({"close"});
    EXPECT_EQ(provider.AcquireImage(1, nullptr, nullptr), wxAQ_RC_CANCELLED);
    EXPECT_FALSE(provider.GetImage().IsOk());
}

TEST(SaneScan, DeviceErrorsReachTheUserAsTheirResultCodes) {
    const struct {
        const char* status;
        int code;
    } cases[] = {
        {"SANE_STATUS_JAMMED", wxAQ_RC_FEEDERJAM},     {"SANE_STATUS_NO_MEM", wxAQ_RC_NOMEMORY},
        {"SANE_STATUS_ACCESS_DENIED", wxAQ_RC_DENIED}, {"SANE_STATUS_COVER_OPEN", wxAQ_RC_NOTREADY},
        {"SANE_STATUS_IO_ERROR", wxAQ_RC_UNKNOWN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        SaneTestConfig config(Page(std::string("read-status-code \"") + c.status + "\"\n"));
        wxAQTwainProvider provider;
        ASSERT_EQ(provider.SelectDefaultSource(), 0);
        SourceDialogDriver driver({"scan"});
        EXPECT_EQ(provider.AcquireImage(1, nullptr, nullptr), c.code);
        EXPECT_FALSE(provider.GetImage().IsOk());
    }
}

// SANE's reader threads ask for asynchronous cancellation; cancelled inside
// the allocator at the end of a scan, such a thread never finishes and the
// scan waits for it for good (seen about once in a few thousand scans). A
// library loaded at run time finds the program's pthread_setcanceltype first
// and gets deferred cancellation.
TEST(SaneScan, ReaderThreadsAskingForAsynchronousCancellationGetDeferredCancellation) {
    ASSERT_TRUE(ScannerThreadsCancelSafely());
    using SetCancelType = int (*)(int, int*);
    const auto asLoadedLibrariesSee =
        reinterpret_cast<SetCancelType>(dlsym(RTLD_DEFAULT, "pthread_setcanceltype"));
    ASSERT_NE(asLoadedLibrariesSee, nullptr);
    int answer = -1;
    int type = -1;
    std::thread([&] {
        int old = -1;
        answer = asLoadedLibrariesSee(PTHREAD_CANCEL_ASYNCHRONOUS, &old);
        asLoadedLibrariesSee(PTHREAD_CANCEL_DEFERRED, &type);
    }).join();
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(type, PTHREAD_CANCEL_DEFERRED);
}

TEST(SaneScan, WithoutTheLibraryEverythingIsNotInitialised) {
    lvtest::ScopedTempDir dir;
    const std::string missing = dir.File("missing-dsm.so");
    ::setenv("LUMIVAULT_TWAIN_DSM", missing.c_str(), 1);
    wxLogNull quiet;
    wxAQTwainProvider provider;
    EXPECT_FALSE(provider.Ok());
    EXPECT_EQ(provider.GetName(), "TWAIN");
    EXPECT_EQ(provider.GetSourceCount(), 0);
    EXPECT_EQ(provider.SelectSource("", 1, nullptr), wxAQ_RC_NOTINIT);
    EXPECT_EQ(provider.AcquireImage(1, nullptr, nullptr), wxAQ_RC_NOTINIT);
    EXPECT_EQ(provider.SetSourceConfig("x"), wxAQ_RC_NOTINIT);
    EXPECT_TRUE(provider.GetSourceConfig().empty());
    EXPECT_FALSE(provider.IsSourceSelected());
    ::setenv("LUMIVAULT_TWAIN_DSM", LV_TWAIN_DSM_PATH, 1);
}

}  // namespace
