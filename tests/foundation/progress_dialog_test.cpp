// Tests of foundation/progress_dialog.h: the gauge, the cancel button, and
// the dialog as the library's monitor during an operation.
#include "foundation/progress_dialog.h"

#include "foundation/image.h"

#include "image_fixtures.h"

#include <gtest/gtest.h>
#include <wx/button.h>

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

}  // namespace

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
