// The editor view: titles, the reporting mode and its close event.
#include "app/application.h"
#include "app/doc_manager.h"
#include "editor/image_child_frame.h"
#include "editor/image_document.h"
#include "editor/image_view.h"

#include "editor_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace edtest {
namespace {

// Records the close events it receives.
class Target : public wxEvtHandler {
public:
    // The object binds its own method on itself, so the binding ends with the object and needs no
    // Unbind.
    Target() { Bind(imEVT_IMAGE_VIEW_CLOSED, &Target::OnClosed, this); }
    void OnClosed(imImageViewEvent& event) {
        ++m_events;
        m_result = event.GetResult();
        m_image = event.GetImage();
        m_id = event.GetId();
    }
    int m_events = 0;
    int m_result = -1;
    // Starts at 0 while the test expects -1, so an event that never arrived cannot pass the id
    // check.
    int m_id = 0;
    imImage m_image;
};

// The point always stands between base name and extension: "/pictures/photo" becomes "photo." and
// an empty name becomes a lone ".", each followed by the suffix.
TEST(ViewTitle, BaseNamePointExtensionAndSuffix) {
    const struct {
        const char* name;
        const char* suffix;
        const char* title;
    } cases[] = {
        {"/pictures/photo.jpg", " [50%]", "photo.jpg [50%]"},
        {"photo.jpg", "", "photo.jpg"},
        {"", " [100%]", ". [100%]"},
        {"/pictures/photo", " [25%]", "photo. [25%]"},
    };
    for (const auto& c : cases) EXPECT_EQ(imImageView::MakeTitle(c.name, c.suffix), c.title);
}

class View : public EditorTest {};

TEST_F(View, AWrongDocumentMakesNoFrame) {
    // A plain wxDocument is not an image document, so OnCreate must refuse it and leave the view
    // without a frame.
    wxDocument plain;
    imImageView view;
    EXPECT_FALSE(view.OnCreate(&plain, 0));
    EXPECT_EQ(view.GetFrame(), nullptr);
}

TEST_F(View, AnEmptyDocumentGetsAHiddenFrame) {
    // The document is put together by hand here, with its template, manager and command processor
    // set before the view is created on it. Document and view are on the heap because the wx
    // document framework deletes them when they are closed.
    auto* document = new imImageDocument;
    document->SetDocumentTemplate(lvtest::App().m_imageTemplate);
    lvtest::App().m_docManager->AddDocument(document);
    document->SetCommandProcessor(document->OnCreateCommandProcessor());
    auto* view = new imImageView;
    view->SetDocument(document);
    ASSERT_TRUE(view->OnCreate(document, wxDOC_SILENT));
    ASSERT_NE(view->GetImageFrame(), nullptr);
    EXPECT_FALSE(view->GetImageFrame()->GetImage().Ok());
}

TEST_F(View, ReportingViewPostsItsResultAndPictureAfterClosing) {
    Target target;
    imImageDocument* document = OpenImageDocument(TestPicture(), &target, true);
    ASSERT_NE(document, nullptr);
    imImageDocument* other = OpenImageDocument(TestPicture(), nullptr, true);
    ASSERT_NE(other, nullptr);
    auto* view = dynamic_cast<imImageView*>(document->GetFirstView());
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->IsReporting());
    EXPECT_TRUE(view->GetImageFrame()->IsInsertMode());

    // Replaces the picture after opening; the 20 pixel width checked below shows that the event
    // carries this one and not the picture first passed in.
    document->SetImage(TestPicture(20, 10));
    EXPECT_FALSE(document->IsModified()) << "a reporting document never stays modified";
    // Set directly on the view, with no button pressed; the close event has to carry this value to
    // the target.
    view->m_result = imImageView::RESULT_SKIP;
    ASSERT_TRUE(view->Close(true));
    EXPECT_EQ(target.m_events, 0) << "queued, not delivered at once";
    // The event waits in the target's queue until the event loop runs, so the counts change only
    // after this call.
    Pump();
    EXPECT_EQ(target.m_events, 1);
    EXPECT_EQ(target.m_result, imImageView::RESULT_SKIP);
    EXPECT_EQ(target.m_id, -1);
    EXPECT_EQ(target.m_image.GetWidth(), 20) << "the picture as it was when the close began";
    auto* otherView = other->GetFirstView();
    ASSERT_NE(otherView->GetFrame(), nullptr);
    EXPECT_TRUE(otherView->GetFrame()->IsEnabled()) << "the other frames are enabled again";
}

TEST_F(View, OtherFramesAreDisabledWhileAReportingViewIsOpen) {
    // This one is opened first and without a target, so that its frame already exists when the
    // reporting view opens and disables it.
    imImageDocument* other = OpenImageDocument(TestPicture(), nullptr, true);
    ASSERT_NE(other, nullptr);
    Target target;
    imImageDocument* document = OpenImageDocument(TestPicture(), &target, true);
    ASSERT_NE(document, nullptr);
    EXPECT_FALSE(other->GetFirstView()->GetFrame()->IsEnabled());
    EXPECT_TRUE(document->GetFirstView()->GetFrame()->IsEnabled());
    ASSERT_TRUE(document->GetFirstView()->Close(true));
    Pump();
    EXPECT_TRUE(other->GetFirstView()->GetFrame()->IsEnabled());
    // No result was set on the view before closing, so this checks the value a fresh reporting
    // view starts with.
    EXPECT_EQ(target.m_result, imImageView::RESULT_CANCEL)
        << "closed without a button: the series ends, nothing is inserted";
}

// Invariant (2). Another handler is then made where the dead target lay (an
// optional keeps its storage): a view that kept the target's address instead
// of watching it posts to that one, and the test sees the event rather than
// a crash.
TEST_F(View, ATargetThatDiedFirstIsNotPosted) {
    std::optional<Target> target;
    target.emplace();
    imImageDocument* document = OpenImageDocument(TestPicture(), &*target, true);
    ASSERT_NE(document, nullptr);
    target.reset();
    // The new target counts from zero, so one stray event is enough to fail the check at the end.
    target.emplace();
    ASSERT_TRUE(document->GetFirstView()->Close(true));
    Pump();
    EXPECT_EQ(target->m_events, 0) << "the closed view posted to the dead target's address";
}

TEST_F(View, ClosingAModifiedNormalViewAsksAndCancelKeepsIt) {
    Target target;
    imImageDocument* document = OpenImageDocument(TestPicture(), nullptr, false);
    ASSERT_NE(document, nullptr);
    // The question is asked only for a modified document, so without this the close below would
    // prove nothing.
    ASSERT_TRUE(document->IsModified());
    // Queues the answer before the close, because Close shows the question modally and returns
    // only once it is answered.
    m_dialogs.Add([](wxDialog*) { return static_cast<int>(wxID_CANCEL); });
    EXPECT_FALSE(document->GetFirstView()->Close(true));
    EXPECT_NE(document->GetFirstView(), nullptr);
    EXPECT_EQ(m_dialogs.Seen().size(), 1u);
}

TEST(ViewEvent, CloneSharesThePictureAndKeepsTheResult) {
    const imImage picture = TestPicture();
    std::unique_ptr<imImageViewEvent> event(
        new imImageViewEvent(imEVT_IMAGE_VIEW_CLOSED, picture, 1));
    // Queued delivery works on a clone of the event, so whatever Clone drops would never reach the
    // target.
    std::unique_ptr<wxEvent> clone(event->Clone());
    // Fails if Clone returned only a base class event, which would have lost the picture.
    auto* copy = dynamic_cast<imImageViewEvent*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetResult(), 1);
    EXPECT_EQ(copy->GetEventType(), imEVT_IMAGE_VIEW_CLOSED);
    EXPECT_TRUE(copy->GetImage() == picture);
    // With the original gone, the clone must keep the pixels alive by itself.
    event.reset();
    EXPECT_TRUE(SamePixels(copy->GetImage(), TestPicture()));
}

}  // namespace
}  // namespace edtest
