// The Photheca properties dialog as the user sees it: on every page, at its
// first size and again at the size it remembered from the first opening,
// every control has its room (the shared layout check).
#include "admin/photheca_prop_dialog.h"
#include "foundation/small_widgets.h"

#include "admin_fixture.h"
#include "layout_check.h"
#include "screen_helpers.h"

#include <gtest/gtest.h>
#include <wx/evtloop.h>
#include <wx/notebook.h>
#include <wx/timer.h>

#include <cstdlib>
#include <string>

using namespace admintest;

namespace {

class PhothecaPropLayoutTest : public ::testing::TestWithParam<Storage> {};

TEST_P(PhothecaPropLayoutTest, EveryPageHasRoomAtFirstAndAtTheRememberedSize) {
    Catalog c{GetParam()};
    const std::string kind = GetParam() == SQL ? "sql" : "xbase";
    for (int opening = 1; opening <= 2; ++opening) {
        auto* dialog = new PhothecaPropDialog(nullptr, c.photheca.get());
        dialog->Show();
        lvtest::RunEventLoopFor();
        for (size_t page = 0; page < dialog->GetNotebook()->GetPageCount(); ++page) {
            SCOPED_TRACE(kind + ", opening " + std::to_string(opening) + ", page " +
                         std::to_string(page));
            dialog->GetNotebook()->SetSelection(page);
            lvtest::RunEventLoopFor();
            lvtest::ExpectCleanLayout(dialog);
            lvtest::SaveScreenshot(dialog, "phothecaprop-" + kind + "-" + std::to_string(opening) +
                                               "-" + std::to_string(page));
        }
        dialog->Destroy();
        lvtest::RunEventLoopFor();
    }
}

INSTANTIATE_TEST_SUITE_P(Storages, PhothecaPropLayoutTest, ::testing::Values(SQL, XBASE),
                         [](const ::testing::TestParamInfo<Storage>& info) {
                             return std::string(info.param == SQL ? "Sql" : "XBase");
                         });

}  // namespace
