// The modal-dialog script (tests/support/dialog_script.h): it hands each
// dialog to its answer, checks the layout of the dialogs it answers, and
// fails the test on a dialog nobody answers.
#include "dialog_script.h"

#include "test_helpers.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include <string>

namespace {

// A dialog whose Ok and Cancel buttons overlap, or a sound one.
wxDialog* MakeDialog(bool overlapping) {
    // The title matters: the failure text is expected to quote it. The caller destroys the dialog.
    auto* dialog = new wxDialog(nullptr, wxID_ANY, overlapping ? "overlapping" : "sound",
                                wxPoint(10, 10), wxDefaultSize);
    if (overlapping) {
        dialog->SetClientSize(300, 100);
        // Ok covers x 10 to 110 and y 10 to 44, and Cancel starts at 60, 20, so they share an area
        // 50 wide and 24 high.
        new wxButton(dialog, wxID_OK, "Ok", wxPoint(10, 10), wxSize(100, 34));
        new wxButton(dialog, wxID_CANCEL, "Cancel", wxPoint(60, 20), wxSize(100, 34));
    } else {
        auto* top = new wxBoxSizer(wxVERTICAL);
        top->Add(new wxTextCtrl(dialog, wxID_ANY), 0, wxEXPAND | wxALL, 5);
        top->Add(dialog->CreateButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 5);
        dialog->SetSizerAndFit(top);
    }
    return dialog;
}

// The failures `run` reports, each one's text.
template <class Run>
std::vector<std::string> FailuresOf(Run run) {
    ::testing::TestPartResultArray results;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        // While the reporter is in scope, failures on this thread go into the results and do not
        // fail the test. This includes the checks written inside the callable, so callers must
        // look at the returned list.
        run();
    }
    std::vector<std::string> texts;
    for (int i = 0; i < results.size(); ++i)
        texts.push_back(results.GetTestPartResult(i).message());
    return texts;
}

TEST(DialogScript, ChecksTheLayoutOfEachDialogItAnswers) {
    const struct {
        bool overlapping;
        const char* expected;  // in the one failure; null for none
    } cases[] = {
        {false, nullptr},
        {true, "overlaps"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.overlapping ? "overlapping buttons" : "sound dialog");
        wxDialog* dialog = MakeDialog(c.overlapping);
        int answered = 0;
        int result = 0;
        // The script is made inside the callable so that what it reports is collected too.
        const std::vector<std::string> failures = FailuresOf([&] {
            lvtest::DialogScript script;
            script.Add([&](wxDialog* shown) {
                ++answered;
                // The dialog was shown for the check and hidden again.
                EXPECT_FALSE(shown->IsShown());
                // The answer's return value becomes the result of ShowModal.
                return static_cast<int>(wxID_OK);
            });
            result = dialog->ShowModal();
            // The one answer added has been used up.
            EXPECT_EQ(0u, script.Left());
        });
        EXPECT_EQ(1, answered);
        EXPECT_EQ(wxID_OK, result);
        if (c.expected == nullptr) {
            // The message is evaluated only when the check fails, so front() is never called on an
            // empty list.
            EXPECT_TRUE(failures.empty()) << failures.front();
        } else {
            ASSERT_EQ(1u, failures.size());
            EXPECT_NE(std::string::npos, failures[0].find(c.expected)) << failures[0];
            EXPECT_NE(std::string::npos, failures[0].find("\"overlapping\"")) << failures[0];
        }
        // Destroy only schedules a top-level window for deletion; the event loop run after it does
        // the deleting before the next case.
        dialog->Destroy();
        lvtest::Pump(2);
    }
}

TEST(DialogScript, ADialogWithoutAnAnswerFailsAndIsCancelled) {
    wxMessageDialog box(nullptr, "Replace the file?", "Question", wxYES_NO);
    int result = 0;
    const std::vector<std::string> failures = FailuresOf([&] {
        lvtest::DialogScript script;
        // The script must end the dialog itself, or this call would never return. The result is
        // wxID_CANCEL although the box offers just Yes and No.
        result = box.ShowModal();
        // A dialog without an answer is counted as shown all the same.
        EXPECT_EQ(1, script.Shown());
    });
    EXPECT_EQ(wxID_CANCEL, result);
    ASSERT_EQ(1u, failures.size());
    EXPECT_NE(std::string::npos, failures[0].find("unexpected dialog: Replace the file?"))
        << failures[0];
}

TEST(DialogScript, OneAnswerForEveryDialog) {
    int answered = 0;
    lvtest::DialogScript script(
        [&](wxDialog*) {
            ++answered;
            // An answer of wxID_NONE also makes ShowModal return wxID_CANCEL, but without a
            // failure, because the dialog did have an answer.
            return static_cast<int>(wxID_NONE);
        },
        true);
    // Two dialogs in a row show that the answer is not used up by the first.
    for (int i = 0; i < 2; ++i) {
        wxMessageDialog box(nullptr, "Continue?", "Question", wxYES_NO);
        EXPECT_EQ(wxID_CANCEL, box.ShowModal());
    }
    EXPECT_EQ(2, answered);
    EXPECT_EQ(2, script.Shown());
}

}  // namespace
