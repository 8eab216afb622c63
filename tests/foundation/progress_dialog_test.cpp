// Tests of foundation/progress_dialog.h: the gauge, the cancel button, and
// the dialog as the library's monitor during an operation.
#include "foundation/progress_dialog.h"

#include "foundation/image.h"

#include "image_fixtures.h"

#include <gtest/gtest.h>
#include <wx/button.h>

#include <chrono>
#include <thread>

namespace {

// What a click on the dialog's Cancel button sends.
void ClickCancel(wxWindow* dialog) {
    wxWindow* button = dialog->FindWindow(wxID_CANCEL);
    ASSERT_NE(button, nullptr);
    wxCommandEvent click(wxEVT_BUTTON, wxID_CANCEL);
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
}

bool CancelEnabled(wxWindow* dialog) {
    wxWindow* button = dialog->FindWindow(wxID_CANCEL);
    return button != nullptr && button->IsShown() && button->IsEnabled();
}

// Counts the updates the monitor makes of the toolkit's dialog.
class CountingDialog : public imProgressDialog {
public:
    CountingDialog() : imProgressDialog(nullptr, "Lumivault Studio", "") {}
    bool Update(int value, const wxString& message, bool* skip) override {
        ++updates;
        return imProgressDialog::Update(value, message, skip);
    }
    int updates = 0;
};

}  // namespace

// An operation on a large picture reports some thousands of times; each
// update of the dialog costs more than many of those steps.
TEST(ProgressDialog, ThousandsOfReportsUpdateTheDialogOnlyWhenTheShownPercentChanges) {
    CountingDialog dialog;
    const auto start = std::chrono::steady_clock::now();
    constexpr int kReports = 4800;
    for (int i = 0; i < kReports; ++i) ASSERT_TRUE(dialog.Progress("working", i, kReports));
    const long ms = static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now() - start)
                                          .count());
    EXPECT_EQ(dialog.GetValue(), 99);
    // Every percentage from 0 to 99 once, and at most one more update for
    // each tenth of a second the loop took on a loaded machine.
    EXPECT_GE(dialog.updates, 100);
    EXPECT_LE(dialog.updates, 100 + ms / imProgressDialog::kRefreshMs + 1) << ms << " ms";
}

TEST(ProgressDialog, AReportAfterATenthOfASecondUpdatesTheSamePercentage) {
    CountingDialog dialog;
    ASSERT_TRUE(dialog.Progress("first pass", 10, 100));
    ASSERT_TRUE(dialog.Progress("first pass", 10, 100));
    EXPECT_EQ(dialog.updates, 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(imProgressDialog::kRefreshMs + 20));
    ASSERT_TRUE(dialog.Progress("second pass", 10, 100));
    EXPECT_EQ(dialog.updates, 2);
    EXPECT_EQ(dialog.GetMessage(), "second pass");
}

TEST(ProgressDialog, GaugeFollowsReportsAndNeverFinishesEarly) {
    struct Step {
        int quantum, span, expected;
    };
    const Step steps[] = {
        {50, 200, 25},  {199, 200, 99}, {0, 0, 99},    // span 0 keeps the gauge
        {200, 200, 99},                                // a pass ends: not finished
        {10, 200, 5},   {300, 200, 99}, {-5, 200, 0},  // a next pass starts again
    };
    imProgressDialog dialog(nullptr, "Lumivault Studio", "");
    for (const Step& s : steps) {
        EXPECT_TRUE(dialog.Progress("working", s.quantum, s.span));
        EXPECT_EQ(dialog.GetValue(), s.expected) << s.quantum << "/" << s.span;
        EXPECT_TRUE(dialog.IsShown());
        EXPECT_TRUE(CancelEnabled(&dialog));
        EXPECT_FALSE(dialog.m_aborted);
    }
}

TEST(ProgressDialog, CancelButtonMakesTheNextReportStop) {
    imProgressDialog dialog(nullptr, "Lumivault Studio", "");
    EXPECT_TRUE(dialog.Progress("a", 1, 10));
    ClickCancel(&dialog);
    EXPECT_FALSE(dialog.Progress("b", 2, 10));
    EXPECT_TRUE(dialog.m_aborted);
    EXPECT_FALSE(dialog.Progress("c", 3, 10));
}

TEST(ProgressDialog, InstalledDialogCancelsALongOperation) {
    imProgressDialog* dialog = new imProgressDialog(nullptr, "Lumivault Studio", "");
    const wxWindow* window = dialog;
    imImage::SetMonitor(dialog);
    ClickCancel(dialog);

    Image* picture = imtest::ToLibrary(imtest::QuadrantImage(1000, 800));
    ExceptionInfo exception;
    GetExceptionInfo(&exception);
    Image* blurred = GaussianBlurImage(picture, 10, 5, &exception);
    EXPECT_TRUE(dialog->m_aborted);
    EXPECT_EQ(blurred, nullptr);
    if (blurred != nullptr) DestroyImage(blurred);
    DestroyImage(picture);
    DestroyExceptionInfo(&exception);

    // Emptying the slot deletes the dialog; no top-level window is left.
    imImage::SetMonitor(nullptr);
    for (const wxWindow* open : wxTopLevelWindows) EXPECT_NE(open, window);
}
