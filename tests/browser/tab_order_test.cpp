// The main frame's bars as a user sees them while moving between the tabs of
// several image-set frames with real clicks: the menu bar on top, the tool
// bar below it, the tabs below both, whichever tab was clicked last.
#include "app/main_frame.h"
#include "browser/image_set_frame.h"

#include "frame_fixture.h"

#include <gtest/gtest.h>
#include <wx/menu.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>

#include <string>

namespace lvtest {
namespace {

class TabOrderTest : public BrowserTest {
protected:
    ImageSetChildFrame* OpenNew(const std::string& name) {
        const std::string path = Folder() + "/" + name + ".phb";
        if (!MakeCatalog(Storage::XBase, path, 3)) return nullptr;
        if (!m_started && !Start()) return nullptr;
        ImageSetChildFrame* frame = Open(path);
        Pump();
        return frame;
    }

    void Settle() {
        for (int i = 0; i < 5; ++i) {
            Pump();
            wxMilliSleep(20);
        }
    }

    // A real click on the tab strip at `x` pixels from the client area's left
    // edge; the child frame active after it.
    wxMDIChildFrame* ClickTabAt(int x) {
        wxWindow* client = Frame()->GetClientWindow();
        const wxPoint origin = client->GetScreenPosition();
        wxUIActionSimulator sim;
        sim.MouseMove(origin + wxSize(x, 12));
        Settle();
        sim.MouseClick();
        Settle();
        return Frame()->GetActiveChild();
    }

    // Clicks along the tab strip until `wanted` is the active frame.
    bool ClickTabOf(wxMDIChildFrame* wanted) {
        const int width = Frame()->GetClientWindow()->GetClientSize().x;
        for (int x = 20; x < width; x += 40)
            if (ClickTabAt(x) == wanted) return true;
        return false;
    }

    // The bars of the main frame from top to bottom: the shown menu bar ends
    // where the tool bar starts or above, the tool bar above the tabs.
    void ExpectBarsInOrder(const std::string& after) {
        SCOPED_TRACE(after);
        wxMenuBar* menuBar = nullptr;
        if (wxMDIChildFrame* child = Frame()->GetActiveChild()) menuBar = child->GetMenuBar();
        if (menuBar == nullptr) menuBar = Frame()->GetMenuBar();
        wxToolBar* toolBar = Frame()->GetToolBar();
        ASSERT_NE(menuBar, nullptr);
        ASSERT_NE(toolBar, nullptr);
        ASSERT_TRUE(menuBar->IsShownOnScreen());
        ASSERT_TRUE(toolBar->IsShownOnScreen());
        const wxRect menu = menuBar->GetScreenRect();
        const wxRect tools = toolBar->GetScreenRect();
        const wxRect tabs = Frame()->GetClientWindow()->GetScreenRect();
        EXPECT_LE(menu.GetBottom(), tools.GetTop())
            << "menu bar at y " << menu.y << ", tool bar at y " << tools.y;
        EXPECT_LE(tools.GetBottom(), tabs.GetTop())
            << "tool bar at y " << tools.y << ", tabs at y " << tabs.y;
    }
};

TEST_F(TabOrderTest, ToolBarStaysBelowTheMenuBarAcrossTabClicks) {
    ImageSetChildFrame* first = OpenNew("first");
    ASSERT_NE(first, nullptr);
    ImageSetChildFrame* second = OpenNew("second");
    ASSERT_NE(second, nullptr);
    ImageSetChildFrame* third = OpenNew("third");
    ASSERT_NE(third, nullptr);
    Settle();
    ExpectBarsInOrder("the third Photheca opened");
    const struct {
        const char* name;
        ImageSetChildFrame* frame;
    } clicks[] = {{"first", first}, {"third", third}, {"second", second}, {"first", first}};
    for (const auto& click : clicks) {
        ASSERT_TRUE(ClickTabOf(click.frame)) << "no tab of the " << click.name << " Photheca";
        ExpectBarsInOrder(std::string("a click on the tab of the ") + click.name + " Photheca");
    }
}

}  // namespace
}  // namespace lvtest
