// Tests of foundation/image_hooks.h and the static services of imImage:
// handler slots, the threading rules of the monitor (invariants 1 and 2 of
// image_hooks.h), the fatal-error rule (invariant 4), format registry, tables
// and the memory limit.
#include "foundation/image_hooks.h"

#include "foundation/image.h"

#include "image_fixtures.h"
#include "test_env.h"

#include <gtest/gtest.h>
#include <wx/log.h>
#include <wx/thread.h>

#include <atomic>
#include <string>
#include <thread>

namespace {

// Counts reports; answers false from the report numbered stopAt on.
class CountingMonitor : public imMonitorHandler {
public:
    // A negative stopAt means the monitor never cancels. The flag behind deleted is written by the
    // destructor, so it must outlive the monitor, which belongs to the slot and not to the test.
    explicit CountingMonitor(int stopAt = -1, bool* deleted = nullptr)
        : m_stopAt(stopAt), m_deleted(deleted) {}
    ~CountingMonitor() override {
        if (m_deleted != nullptr) *m_deleted = true;
    }

    // Counts first and compares afterwards: with stopAt 1 the first report makes calls 1, and 1 <
    // 1 is false, so that very report cancels. False asks the library to stop.
    bool Progress(wxString text, int quantum, int span) override {
        if (!wxThread::IsMain()) offMain++;
        // The increment here and the decrement at the end bracket the call, so maxDepth exceeds 1
        // if a report made inside Progress comes back into it.
        if (++depth > maxDepth) maxDepth = depth;
        ++calls;
        lastText = text;
        if (nested) {
            // What an event handler starting another operation would do.
            ExceptionInfo exception;
            GetExceptionInfo(&exception);
            nestedAnswer = MagickMonitorFormatted(1, 2, &exception, "nested");
            DestroyExceptionInfo(&exception);
        }
        // The object goes on using depth, calls and m_stopAt after this line, so the slot has to
        // put off deleting it until Progress has returned.
        if (removeSelf) imImage::SetMonitor(nullptr);
        --depth;
        return m_stopAt < 0 || calls < m_stopAt;
    }

    // Atomic because it would be written from worker threads if the main-thread rule were broken.
    // The plain counters beside it rely on that rule.
    std::atomic<int> offMain{0};
    int calls = 0;
    int depth = 0;
    int maxDepth = 0;
    bool nested = false;
    bool removeSelf = false;
    MagickPassFail nestedAnswer = MagickPass;
    wxString lastText;

private:
    int m_stopAt;
    bool* m_deleted;
};

class RecordingErrorHandler : public imErrorHandler {
public:
    explicit RecordingErrorHandler(bool* deleted = nullptr) : m_deleted(deleted) {}
    ~RecordingErrorHandler() override {
        if (m_deleted != nullptr) *m_deleted = true;
    }
    // Copies the texts into strings, since the pointers are not known to last beyond the call; a
    // null pointer becomes an empty string.
    void Report(ExceptionType s, const char* r, const char* d) override {
        severity = s;
        reason = r ? r : "";
        description = d ? d : "";
    }
    ExceptionType severity = UndefinedException;
    std::string reason, description;

private:
    bool* m_deleted;
};

// A picture big enough that the library splits a blur over its threads.
Image* BigPicture() {
    return imtest::ToLibrary(imtest::QuadrantImage(800, 600));
}

// Sends one report, step 5 of 10, through the library's own entry point on whichever thread calls
// it. The answer is what a running operation would see: MagickFail means stop.
MagickPassFail ReportFromHere() {
    ExceptionInfo exception;
    GetExceptionInfo(&exception);
    const MagickPassFail answer = MagickMonitorFormatted(5, 10, &exception, "from a thread");
    DestroyExceptionInfo(&exception);
    return answer;
}

// Removes whatever a test left installed.
class ImageHooks : public ::testing::Test {
protected:
    // The slots are static and outlive each test. Flags passed as deleted are locals of the test
    // body and already gone here, so a test that uses them must have removed that handler itself.
    void TearDown() override {
        imImage::SetMonitor(nullptr);
        imImage::SetErrorHandler(nullptr);
    }
};

}  // namespace

TEST_F(ImageHooks, MonitorRunsOnTheMainThreadOnlyWhileWorkersRun) {
    CountingMonitor* monitor = new CountingMonitor;
    imImage::SetMonitor(monitor);
    Image* picture = BigPicture();
    ExceptionInfo exception;
    GetExceptionInfo(&exception);
    Image* blurred = BlurImage(picture, 4, 2, &exception);
    ASSERT_NE(blurred, nullptr);
    // Both checks are needed: without a report having arrived, the zero count of off-thread calls
    // would prove nothing.
    EXPECT_GT(monitor->calls, 0);
    EXPECT_EQ(monitor->offMain.load(), 0);
    EXPECT_FALSE(monitor->lastText.empty());
    DestroyImage(blurred);
    DestroyImage(picture);
    DestroyExceptionInfo(&exception);
}

TEST_F(ImageHooks, CancelStopsTheOperationAndEveryThreadSeesIt) {
    // The very first report is answered with false.
    CountingMonitor* monitor = new CountingMonitor(1);
    imImage::SetMonitor(monitor);
    Image* picture = BigPicture();
    ExceptionInfo exception;
    GetExceptionInfo(&exception);
    Image* blurred = BlurImage(picture, 8, 4, &exception);
    // The picture is released before the check, which afterwards looks just at the pointer's
    // value.
    if (blurred != nullptr) DestroyImage(blurred);
    EXPECT_EQ(blurred, nullptr) << "a cancelled blur gives no picture";
    // After the first "stop", no report reaches the handler again.
    EXPECT_EQ(monitor->calls, 1);
    // Starts as MagickPass, so a MagickFail can come only from the report. The worker gets it
    // without the handler being asked, because the stop is remembered.
    MagickPassFail fromWorker = MagickPass;
    std::thread([&] { fromWorker = ReportFromHere(); }).join();
    EXPECT_EQ(fromWorker, MagickFail);
    EXPECT_EQ(ReportFromHere(), MagickFail);
    EXPECT_EQ(monitor->calls, 1);

    // A new monitor starts with the flag clear.
    imImage::SetMonitor(new CountingMonitor);
    EXPECT_EQ(ReportFromHere(), MagickPass);
    DestroyImage(picture);
    DestroyExceptionInfo(&exception);
}

TEST_F(ImageHooks, ReportFromAnotherThreadNeverReachesTheHandler) {
    CountingMonitor* monitor = new CountingMonitor;
    imImage::SetMonitor(monitor);
    // Starts as MagickFail, so the pass below must come from the call itself.
    MagickPassFail answer = MagickFail;
    std::thread([&] { answer = ReportFromHere(); }).join();
    EXPECT_EQ(answer, MagickPass);
    EXPECT_EQ(monitor->calls, 0);
    // The same monitor still receives reports from the main thread, so the zero above was due to
    // the thread and not to an empty slot.
    EXPECT_EQ(ReportFromHere(), MagickPass);
    EXPECT_EQ(monitor->calls, 1);
}

TEST_F(ImageHooks, ReportDuringAReportDoesNotReenterTheHandlerNorWaitForItself) {
    CountingMonitor* monitor = new CountingMonitor;
    monitor->nested = true;
    imImage::SetMonitor(monitor);
    // The nested report is answered with a pass on the spot; had it waited for the outer one, this
    // call would not return.
    EXPECT_EQ(ReportFromHere(), MagickPass);
    EXPECT_EQ(monitor->calls, 1);
    EXPECT_EQ(monitor->maxDepth, 1);
    EXPECT_EQ(monitor->nestedAnswer, MagickPass);
    // The handler is registered again afterwards.
    EXPECT_EQ(ReportFromHere(), MagickPass);
    EXPECT_EQ(monitor->calls, 2);

    // A handler that removes itself is deleted once its report is done.
    bool gone = false;
    CountingMonitor* leaving = new CountingMonitor(-1, &gone);
    leaving->removeSelf = true;
    imImage::SetMonitor(leaving);
    EXPECT_EQ(ReportFromHere(), MagickPass);
    // The deletion has happened by the time the report returns, and the next report finds an empty
    // slot and passes.
    EXPECT_TRUE(gone);
    EXPECT_EQ(ReportFromHere(), MagickPass);
}

TEST_F(ImageHooks, SlotsOwnAndDeleteTheirHandlers) {
    bool firstGone = false, secondGone = false;
    imImage::SetMonitor(new CountingMonitor(-1, &firstGone));
    EXPECT_FALSE(firstGone);
    imImage::SetMonitor(new CountingMonitor(-1, &secondGone));
    // Installing a handler deletes the one before it, at once when no report is running.
    EXPECT_TRUE(firstGone);
    EXPECT_FALSE(secondGone);
    imImage::SetMonitor(nullptr);
    EXPECT_TRUE(secondGone);
    // An empty slot lets every operation run.
    EXPECT_EQ(ReportFromHere(), MagickPass);

    bool handlerGone = false;
    imImage::SetErrorHandler(new RecordingErrorHandler(&handlerGone));
    imImage::SetErrorHandler(nullptr);
    EXPECT_TRUE(handlerGone);
}

TEST_F(ImageHooks, ErrorsReachTheInstalledHandlerUnchanged) {
    RecordingErrorHandler* handler = new RecordingErrorHandler;
    imImage::SetErrorHandler(handler);
    MagickError(OptionError, "bad option", "the description");
    EXPECT_EQ(handler->severity, OptionError);
    EXPECT_EQ(handler->reason, "bad option");
    EXPECT_EQ(handler->description, "the description");
    // A null description must replace the text of the earlier error by an empty one, not leave it
    // standing.
    MagickError(ResourceLimitError, "no description", nullptr);
    EXPECT_EQ(handler->description, "");
}

TEST(ImageHooksDeathTest, FatalErrorEndsTheProgramAfterTheHandler) {
    // This style runs the binary again for the child process instead of continuing from a fork,
    // which matters when the library may have started threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    class Shout : public imErrorHandler {
        void Report(ExceptionType, const char* reason, const char*) override {
            // EXPECT_EXIT matches its pattern against the child's stderr, so the message has to go
            // there. The handler returns normally; the exit with code 1 comes after it.
            std::fprintf(stderr, "fatal handler saw: %s\n", reason);
        }
    };
    EXPECT_EXIT(
        {
            imImage::SetFatalErrorHandler(new Shout);
            MagickFatalError(ResourceLimitFatalError, "out of everything", "x");
        },
        ::testing::ExitedWithCode(1), "fatal handler saw: out of everything");
}

TEST(ImageFormats, RegistryListsAndForgetsFormats) {
    const wxArrayString formats = imImage::GetFormatList();
    EXPECT_NE(formats.Index("JPEG"), wxNOT_FOUND);
    EXPECT_NE(formats.Index("PNG"), wxNOT_FOUND);
    EXPECT_NE(formats.Index("SUN"), wxNOT_FOUND);

    // SUN is used by no other test in this binary.
    lvtest::ScopedTempDir dir;
    imtest::WriteOptions sun;
    sun.format = "SUN";
    ASSERT_TRUE(imtest::WriteFixture(imtest::QuadrantImage(8, 8), dir.File("a.sun"), sun));
    ASSERT_TRUE(imImage(dir.File("a.sun")).Ok());

    // The registry is shared by the whole process and the format is not put back. Reading the file
    // successfully beforehand shows that the later failure comes from the missing format.
    EXPECT_TRUE(imImage::UnregisterFormat("SUN"));
    EXPECT_EQ(imImage::GetFormatList().Index("SUN"), wxNOT_FOUND);
    EXPECT_FALSE(imImage(dir.File("a.sun")).Ok());
    // A second removal answers the same as for a name that was never known.
    EXPECT_FALSE(imImage::UnregisterFormat("SUN"));
    EXPECT_FALSE(imImage::UnregisterFormat("NO-SUCH-FORMAT"));
}

TEST(ImageTables, FilterAndNoiseRows) {
    // Callers address the tables by index, so name and type of a row must stay together and the
    // order counts. Rows 0 and 14 are the two ends of the filter table.
    ASSERT_EQ(imImage::GetFilterCount(), 15);
    EXPECT_EQ(imImage::GetFilterType(0), PointFilter);
    EXPECT_EQ(imImage::GetFilterName(0), "Point");
    EXPECT_EQ(imImage::GetFilterType(12), LanczosFilter);
    EXPECT_EQ(imImage::GetFilterName(14), "Sinc");
    EXPECT_EQ(imImage::GetFilterType(14), SincFilter);
    ASSERT_EQ(imImage::GetNoiseCount(), 6);
    EXPECT_EQ(imImage::GetNoiseName(2), "Multiplicative Gaussian noise");
    EXPECT_EQ(imImage::GetNoiseType(5), PoissonNoise);
    EXPECT_EQ(imImage::GetNoiseName(5), "Poisson noise");
}

TEST(ImageLimits, MemoryLimitIsSetInBytes) {
    const magick_int64_t before = GetMagickResourceLimit(MemoryResource);
    // 6 * 2^30 is 6442450944; cut to 32 bits it would become 2147483648, so a narrowing on the way
    // would show.
    const std::int64_t sixGigabytes = std::int64_t{6} << 30;  // beyond 32 bits
    imImage::SetMemoryLimit(sixGigabytes);
    EXPECT_EQ(GetMagickResourceLimit(MemoryResource), sixGigabytes);
    // The limit applies to the whole process and would otherwise carry over to later tests.
    SetMagickResourceLimit(MemoryResource, before);
}
