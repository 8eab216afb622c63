// A report of work that is mostly short (PROGRESS_AFTER_DELAY: a sort over its frame,
// the update of an earlier version's indexes at an open for the whole program): no
// window while the work is younger than the delay, then the framework's dialog with its
// Cancel button from the first update after it, which answers "stop" once pressed.
#include "app/catalog_progress_dialog.h"
#include "catalog/progress.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/progdlg.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include <memory>

namespace {

wxGenericProgressDialog* FindShownProgress() {
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* dialog = dynamic_cast<wxGenericProgressDialog*>(w))
            if (dialog->IsShown()) return dialog;
    return nullptr;
}

TEST(DelayedProgress, NoWindowBeforeTheDelayThenTheDialogWithCancel) {
    wxFrame parent(nullptr, wxID_ANY, "parent");
    parent.Show();
    // A sort over its frame; the update of an earlier version's indexes at an open,
    // which has no window of its own yet and holds back the whole program.
    const struct {
        const char* title;
        wxWindow* parent;
        int flags;
    } reports[] = {
        {"Sorting", &parent, PROGRESS_AFTER_DELAY},
        {"Opening Photheca", nullptr, PROGRESS_WHOLE_PROGRAM | PROGRESS_AFTER_DELAY},
    };
    for (const auto& r : reports) {
        SCOPED_TRACE(r.title);
        const size_t windows = wxTopLevelWindows.GetCount();
        {
            std::unique_ptr<ptProgress> report = CreateWindowProgress(r.parent);
            report->Begin(r.title, "", {1001}, r.flags);
            EXPECT_EQ(windows, wxTopLevelWindows.GetCount()) << "no window at the start";
            EXPECT_TRUE(report->Update(0, 100));
            EXPECT_EQ(nullptr, FindShownProgress()) << "no window before the delay";

            wxMilliSleep(kProgressDelayMs + 50);
            EXPECT_TRUE(report->Update(0, 500));
            wxGenericProgressDialog* dialog = FindShownProgress();
            ASSERT_NE(nullptr, dialog) << "the first update after the delay shows the window";
            EXPECT_EQ(r.title, dialog->GetTitle());
            EXPECT_EQ(500, dialog->GetValue());
            auto* cancel = dynamic_cast<wxButton*>(dialog->FindWindow(wxID_CANCEL));
            ASSERT_NE(nullptr, cancel);
            EXPECT_TRUE(cancel->IsShown());
            EXPECT_FALSE(parent.IsEnabled()) << "the rest of the program waits for the work";

            wxCommandEvent press(wxEVT_BUTTON, wxID_CANCEL);
            press.SetEventObject(cancel);
            cancel->ProcessWindowEvent(press);
            EXPECT_FALSE(report->Update(0, 600));
            EXPECT_FALSE(report->Update(0, 700)) << "a stop is kept";
        }
        wxYield();
        EXPECT_EQ(nullptr, FindShownProgress()) << "the window goes with the report";
        EXPECT_TRUE(parent.IsEnabled());
    }
}

}  // namespace
