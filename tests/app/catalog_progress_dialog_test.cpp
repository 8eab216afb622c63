// The catalog's progress reports in windows (app/catalog_progress_dialog.h): which reports show a
// window, what their gauges show, and the Abort button's answer.
#include "app/catalog_progress_dialog.h"

#include "catalog/progress.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/stattext.h>
#include <wx/toplevel.h>

#include <vector>

namespace {

// Installs the window reports for one test and removes them again.
struct WindowReports {
    // The factory belongs to ptProgress itself, not to one report, so it would outlast the test if
    // the destructor did not clear it. Each test declares this object first: locals go in reverse
    // order, so the reports made through the factory are gone before it is.
    WindowReports() { InstallCatalogProgress(); }
    ~WindowReports() { ptProgress::SetFactory(nullptr); }
};

// The ProgressDialog among the top-level windows, or null.
ProgressDialog* FindProgressDialog() {
    // wxTopLevelWindows can still list a window whose deletion is deferred, so a test yields
    // before it expects null here.
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* dialog = dynamic_cast<ProgressDialog*>(w)) return dialog;
    return nullptr;
}

// Looks at direct children only, in the order the parent lists them. The tests rely on that order:
// element 0 is row 0 of the report, element 1 is row 1.
template <class T>
std::vector<T*> Children(wxWindow* parent) {
    std::vector<T*> found;
    for (wxWindow* w : parent->GetChildren())
        if (auto* t = dynamic_cast<T*>(w)) found.push_back(t);
    return found;
}

}  // namespace

TEST(CatalogProgress, AOneRowReportWithoutAParentShowsNothingAndGoesOn) {
    WindowReports reports;
    // Counting top-level windows, rather than looking for a ProgressDialog, notices a window of
    // any class.
    const size_t windows = wxTopLevelWindows.GetCount();
    std::unique_ptr<ptProgress> progress = ptProgress::Create(nullptr);
    progress->Begin("Querying Photheca...", "0 records scanned", {1000}, 0);
    EXPECT_EQ(windows, wxTopLevelWindows.GetCount());
    EXPECT_TRUE(progress->Update(0, 100, "100 records scanned"));
}

TEST(CatalogProgress, AWholeProgramReportShowsItsRowsAndDisablesOtherWindows) {
    WindowReports reports;
    wxFrame other(nullptr, wxID_ANY, "other");
    other.Show();
    {
        std::unique_ptr<ptProgress> progress = ptProgress::Create(nullptr);
        // Two ranges make two rows: row 0 runs to 100, row 1 to 12.
        progress->Begin("Packing Photheca", "", {100, 12}, PROGRESS_WHOLE_PROGRAM);
        ProgressDialog* dialog = FindProgressDialog();
        ASSERT_NE(nullptr, dialog);
        EXPECT_EQ("Packing Photheca", dialog->GetTitle());
        EXPECT_FALSE(other.IsEnabled());
        // Row 1 goes first and alone brings a text, so a mix-up of rows would show in both the
        // gauges and the labels.
        EXPECT_TRUE(progress->Update(1, 3, "Overall progress"));
        EXPECT_TRUE(progress->Update(0, 250));  // held at the range
        const std::vector<wxGauge*> gauges = Children<wxGauge>(dialog);
        ASSERT_EQ(2u, gauges.size());
        EXPECT_EQ(100, gauges[0]->GetRange());
        EXPECT_EQ(100, gauges[0]->GetValue());
        EXPECT_EQ(12, gauges[1]->GetRange());
        EXPECT_EQ(3, gauges[1]->GetValue());
        const std::vector<wxStaticText*> labels = Children<wxStaticText>(dialog);
        ASSERT_EQ(2u, labels.size());
        EXPECT_EQ("Overall progress", labels[1]->GetLabel());
        EXPECT_TRUE(progress->Update(5, 1));  // no such row: still answers
    }
    // The end of the inner block destroyed the report, which must enable the other windows at
    // once. The dialog itself may go later, hence the yield before the search.
    EXPECT_TRUE(other.IsEnabled());
    wxYield();
    EXPECT_EQ(nullptr, FindProgressDialog());
}

TEST(CatalogProgress, AbortMakesThisAndEveryLaterUpdateAnswerStop) {
    WindowReports reports;
    std::unique_ptr<ptProgress> progress = ptProgress::Create(nullptr);
    progress->Begin("Packing Photheca", "", {100, 2}, PROGRESS_WHOLE_PROGRAM);
    ProgressDialog* dialog = FindProgressDialog();
    ASSERT_NE(nullptr, dialog);
    EXPECT_TRUE(progress->Update(0, 10));
    std::vector<wxButton*> buttons = Children<wxButton>(dialog);
    ASSERT_EQ(1u, buttons.size());
    // The click is sent straight to the button's handler and is processed before ProcessEvent
    // returns, so the very next Update must see it.
    wxCommandEvent click(wxEVT_BUTTON, buttons[0]->GetId());
    click.SetEventObject(buttons[0]);
    buttons[0]->GetEventHandler()->ProcessEvent(click);
    EXPECT_FALSE(progress->Update(0, 20));
    // The other row answers stop as well: the abort holds for the report, not for the row being
    // updated.
    EXPECT_FALSE(progress->Update(1, 1, "Overall progress"));
}

TEST(CatalogProgress, AOneRowReportOverAParentIsTheFrameworksDialog) {
    WindowReports reports;
    wxFrame parent(nullptr, wxID_ANY, "parent");
    parent.Show();
    const size_t windows = wxTopLevelWindows.GetCount();
    {
        std::unique_ptr<ptProgress> progress = ptProgress::Create(&parent);
        progress->Begin("Querying Photheca...", "Scanning record 0 of 10", {10},
                        PROGRESS_SHOW_TIMES);
        // One window more, yet no ProgressDialog: the report over a parent uses another dialog
        // class.
        EXPECT_EQ(windows + 1, wxTopLevelWindows.GetCount());
        EXPECT_EQ(nullptr, FindProgressDialog());
        EXPECT_TRUE(progress->Update(0, 5, "Scanning record 5 of 10"));
        EXPECT_TRUE(progress->Update(0, 50));  // held at the maximum
    }
    wxYield();
    EXPECT_EQ(windows, wxTopLevelWindows.GetCount());
}
