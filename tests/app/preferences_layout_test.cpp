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

}  // namespace
