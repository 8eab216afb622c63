// The Preferences dialog as the user sees it: on every page, at its first
// size and again at the size it remembered from the first opening, every
// control has its room (the shared layout check).
#include "app/main_frame.h"
#include "app/preferences_dialog.h"
#include "foundation/small_widgets.h"

#include "app_under_test.h"
#include "layout_check.h"
#include "screen_helpers.h"

#include <gtest/gtest.h>
#include <wx/notebook.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

class PreferencesLayout : public lvtest::ShellTest {};

TEST_F(PreferencesLayout, EveryPageHasRoomAtFirstAndAtTheRememberedSize) {
    ASSERT_TRUE(Start());
    for (int opening = 1; opening <= 2; ++opening) {
        auto* dialog = new PreferencesDialog(Frame());
        dialog->Show();
        Pump(20);
        for (size_t page = 0; page < dialog->GetNotebook()->GetPageCount(); ++page) {
            SCOPED_TRACE("opening " + std::to_string(opening) + ", page " + std::to_string(page));
            dialog->GetNotebook()->SetSelection(page);
            Pump(20);
            lvtest::ExpectCleanLayout(dialog);
            lvtest::SaveScreenshot(
                dialog, "preferences-" + std::to_string(opening) + "-" + std::to_string(page));
        }
        dialog->Destroy();
        Pump(10);
    }
}

// The labels of one column of a page end at the same edge: the Advanced
// page's "Bitmap Cache" labels stand right-aligned beside their values.
TEST_F(PreferencesLayout, TheBitmapCacheLabelsAreRightAligned) {
    ASSERT_TRUE(Start());
    auto* dialog = new PreferencesDialog(Frame());
    dialog->Show();
    Pump(20);
    wxNotebook* notebook = dialog->GetNotebook();
    for (size_t page = 0; page < notebook->GetPageCount(); ++page)
        if (notebook->GetPageText(page) == "&Advanced" || notebook->GetPageText(page) == "Advanced")
            notebook->SetSelection(page);
    Pump(20);
    const char* labels[] = {
        "Cache memory in use:", "Current max cache memory:", "Max memory to use (MB):"};
    std::vector<int> rights;
    for (const char* text : labels) {
        kvColoredStaticText* label = nullptr;
        for (wxWindow* child : notebook->GetCurrentPage()->GetChildren())
            if (auto* found = dynamic_cast<kvColoredStaticText*>(child))
                if (found->GetLabel() == text) label = found;
        ASSERT_NE(label, nullptr) << text;
        ASSERT_TRUE(label->IsShownOnScreen()) << text;
        rights.push_back(label->GetScreenRect().GetRight());
    }
    lvtest::SaveScreenshot(dialog, "preferences-advanced-labels");
    EXPECT_EQ(rights[0], rights[2]) << labels[0];
    EXPECT_EQ(rights[1], rights[2]) << labels[1];
    dialog->Destroy();
    Pump(10);
}

}  // namespace
