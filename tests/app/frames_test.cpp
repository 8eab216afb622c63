// The child-frame base inside the main frame: activation, the toolbar slot
// and the status bar.
#include "app/child_frame.h"
#include "app/doc_manager.h"
#include "app/main_frame.h"
#include "app/view.h"

#include "app_under_test.h"

#include <gtest/gtest.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>

namespace {

using lvtest::App;

class ChildFrames : public lvtest::ShellTest {
protected:
    // A document with one view in its own child frame (not registered with
    // the document manager's templates).
    PhothecaChildFrame* MakeChild(const wxString& title) {
        auto* document = new wxDocument;
        document->SetDocumentName(title);
        App().m_docManager->AddDocument(document);
        auto* view = new PhothecaView;
        view->SetDocument(document);
        auto* frame = new PhothecaChildFrame(document, view, Frame(), title);
        view->SetFrame(frame);
        frame->Show();
        return frame;
    }
};

TEST_F(ChildFrames, ActiveChildShowsItsToolBarInTheMainFramesSlot) {
    ASSERT_TRUE(Start());
    MainFrame* main = Frame();
    wxToolBar* own = main->GetToolBar();
    ASSERT_EQ(own, main->GetOwnToolBar());

    PhothecaChildFrame* withTools = MakeChild("with tools");
    auto* childTools = new wxToolBar(main, wxID_ANY);
    childTools->AddTool(wxID_COPY, wxString(), wxBitmap(16, 15), "Copy");
    childTools->Realize();
    withTools->SetFrameToolBar(childTools);
    withTools->Activate();
    Pump();
    EXPECT_EQ(main->GetToolBar(), childTools);
    EXPECT_EQ(withTools->GetName(), "frame");
    // Its view became the current one.
    EXPECT_EQ(App().m_docManager->GetCurrentView(), withTools->GetView());

    PhothecaChildFrame* plain = MakeChild("plain");
    plain->Activate();
    Pump();
    EXPECT_EQ(main->GetToolBar(), own);
    EXPECT_EQ(App().m_docManager->GetCurrentView(), plain->GetView());

    withTools->Activate();
    Pump();
    EXPECT_EQ(main->GetToolBar(), childTools);
    // Closing the active frame with a toolbar brings the main frame's back.
    withTools->Close(true);
    Pump();
    EXPECT_EQ(main->GetToolBar(), own);
}

TEST_F(ChildFrames, StatusTextGoesToTheMainFrame) {
    ASSERT_TRUE(Start());
    PhothecaChildFrame* child = MakeChild("status");
    child->SetStatusText("12 images");
    EXPECT_EQ(Frame()->GetStatusBar()->GetStatusText(0), "12 images");
}

}  // namespace
