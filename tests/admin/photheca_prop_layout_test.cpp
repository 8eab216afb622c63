// The Photheca properties dialog as the user sees it: on every page, at its
// first size and again at the size it remembered from the first opening,
// every control has its room (the shared layout check).
#include "admin/photheca_prop_dialog.h"
#include "foundation/small_widgets.h"

#include "admin_fixture.h"
#include "layout_check.h"

#include <gtest/gtest.h>
#include <wx/evtloop.h>
#include <wx/notebook.h>
#include <wx/timer.h>

#include <cstdlib>
#include <string>

using namespace admintest;

namespace {

// Runs a real event loop for a moment, so that the dialog maps, lays out and
// paints.
void Settle() {
    wxGUIEventLoop loop;
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&loop](wxTimerEvent&) { loop.Exit(); });
    timer.StartOnce(200);
    loop.Run();
}

// With LV_SCREENSHOT_DIR set, the dialog's window as the X server draws it,
// for a person to look at.
void SaveScreenshot(wxWindow* dialog, const std::string& name) {
    const char* folder = std::getenv("LV_SCREENSHOT_DIR");
    if (folder == nullptr) return;
    const std::string command = "gm import -window \"$(xdotool search --onlyvisible --name '" +
                                dialog->GetLabel().utf8_string() + "' | head -1)\" '" + folder +
                                "/" + name + ".png'";
    EXPECT_EQ(0, std::system(command.c_str())) << command;
}

class PhothecaPropLayoutTest : public ::testing::TestWithParam<Storage> {};

TEST_P(PhothecaPropLayoutTest, EveryPageHasRoomAtFirstAndAtTheRememberedSize) {
    Catalog c{GetParam()};
    const std::string kind = GetParam() == SQL ? "sql" : "xbase";
    for (int opening = 1; opening <= 2; ++opening) {
        auto* dialog = new PhothecaPropDialog(nullptr, c.photheca.get());
        dialog->Show();
        Settle();
        for (size_t page = 0; page < dialog->GetNotebook()->GetPageCount(); ++page) {
            SCOPED_TRACE(kind + ", opening " + std::to_string(opening) + ", page " +
                         std::to_string(page));
            dialog->GetNotebook()->SetSelection(page);
            Settle();
            lvtest::ExpectCleanLayout(dialog);
            SaveScreenshot(dialog, "phothecaprop-" + kind + "-" + std::to_string(opening) + "-" +
                                       std::to_string(page));
        }
        dialog->Destroy();
        Settle();
    }
}

INSTANTIATE_TEST_SUITE_P(Storages, PhothecaPropLayoutTest, ::testing::Values(SQL, XBASE),
                         [](const ::testing::TestParamInfo<Storage>& info) {
                             return std::string(info.param == SQL ? "Sql" : "XBase");
                         });

}  // namespace
