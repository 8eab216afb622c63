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
#include <wx/filename.h>
#include <wx/grid.h>
#include <wx/image.h>
#include <wx/imagpng.h>
#include <wx/notebook.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <tuple>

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

// The selected row of the Users page, clicked by the user who then tabs
// away: read off the screen, its text stands out from its background as
// text must (a contrast of at least 4.5 to 1).
TEST(PhothecaPropSelection, TheSelectedUserStaysReadableWithTheFocusElsewhere) {
    Catalog c{SQL};
    auto* dialog = new PhothecaPropDialog(nullptr, c.photheca.get());
    dialog->Show();
    lvtest::RunEventLoopFor();
    dialog->GetNotebook()->SetSelection(4);
    lvtest::RunEventLoopFor();
    auto* grid = wxDynamicCast(dialog->FindWindow(ID_USER_GRID), wxGrid);
    ASSERT_NE(grid, nullptr);
    ASSERT_GE(grid->GetNumberRows(), 1);
    const wxRect cell = grid->CellToRect(0, 0);
    wxWindow* cells = grid->GetGridWindow();
    const wxPoint screen = cells->ClientToScreen(grid->CalcScrolledPosition(cell.GetPosition()));
    wxUIActionSimulator sim;
    sim.MouseMove(screen + wxPoint(cell.width / 2, cell.height / 2));
    lvtest::RunEventLoopFor();
    sim.MouseClick();
    lvtest::RunEventLoopFor();
    ASSERT_TRUE(grid->IsInSelection(0, 0)) << "the click selected no user";
    // The keyboard goes elsewhere: two clicks on the access box leave it as
    // it was and give it the focus.
    wxWindow* access = dialog->FindWindow(ID_LOGIN_REQUIRED);
    ASSERT_NE(access, nullptr);
    sim.MouseMove(access->GetScreenRect().GetLeftTop() + wxPoint(8, access->GetSize().y / 2));
    lvtest::RunEventLoopFor();
    for (int click = 0; click < 2; ++click) {
        sim.MouseClick();
        lvtest::RunEventLoopFor(300);
    }
    ASSERT_FALSE(grid->HasFocus()) << "the grid kept the focus";

    const wxString shot = wxFileName::CreateTempFileName("lv-users") + ".png";
    // Three pixels inside the cell: its lines and the cursor's frame are
    // not its text.
    const std::string command = "gm import -window root -crop " + std::to_string(cell.width - 6) +
                                "x" + std::to_string(cell.height - 6) + "+" +
                                std::to_string(screen.x + 3) + "+" + std::to_string(screen.y + 3) +
                                " '" + shot.utf8_string() + "'";
    ASSERT_EQ(0, std::system(command.c_str())) << command;
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) wxImage::AddHandler(new wxPNGHandler);
    wxImage image;
    ASSERT_TRUE(image.LoadFile(shot, wxBITMAP_TYPE_PNG));
    unsigned long background = 0;
    const double contrast = lvtest::TextContrast(image, &background);
    EXPECT_GE(contrast, 4.5) << "the selected row's text on its background " << std::hex
                             << background << " (" << shot.utf8_string() << ")";
    dialog->Destroy();
    lvtest::RunEventLoopFor();
}

INSTANTIATE_TEST_SUITE_P(Storages, PhothecaPropLayoutTest, ::testing::Values(SQL, XBASE),
                         [](const ::testing::TestParamInfo<Storage>& info) {
                             return std::string(info.param == SQL ? "Sql" : "XBase");
                         });

}  // namespace
