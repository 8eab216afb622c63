// The image-set view: its update decision and title as tables, and views of
// a real catalog reacting to hints.
#include "app/doc_manager.h"
#include "app/update_hint.h"
#include "browser/image_info_data_object.h"
#include "browser/image_set_frame.h"
#include "browser/image_set_view.h"
#include "browser/image_set_window.h"
#include "catalog/image_info.h"
#include "catalog/image_set.h"
#include "catalog/photheca.h"

#include "frame_fixture.h"

#include <gtest/gtest.h>
#include <wx/clipbrd.h>

#include <memory>

namespace lvtest {
namespace {

TEST(ImageSetViewRules, UpdateDecisionTable) {
    using A = ViewUpdateAction;
    struct Case {
        bool sender, hint;
        int code;
        bool autoRefresh, hasQuery;
        A expected;
    } cases[] = {
        {false, false, 0, true, true, A::Nothing},
        {false, true, 1, true, true, A::Requery},
        {false, true, 1, false, true, A::Repaint},
        {false, true, 2, false, true, A::Requery},
        {false, true, 0, true, true, A::Repaint},
        {false, true, 3, true, true, A::Repaint},
        {true, false, 0, false, true, A::Requery},
        {false, true, 2, true, false, A::Repaint},  // a view of a selection only repaints
        {true, false, 0, true, false, A::Repaint},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecideViewUpdate(c.sender, c.hint, c.code, c.autoRefresh, c.hasQuery), c.expected)
            << c.sender << c.hint << c.code << c.autoRefresh << c.hasQuery;
}

TEST(ImageSetViewRules, TitleTable) {
    EXPECT_EQ(MakeViewTitle("/p/family.phx", "All Images", "Administrator"),
              "/p/family.phx: All Images (Administrator)");
    EXPECT_EQ(MakeViewTitle("/p/family.phb", "All Images", ""), "/p/family.phb: All Images");
    EXPECT_EQ(MakeViewTitle("/p/family.phx", "", "Ann"), "/p/family.phx (Ann)");
}

class ViewTest : public BrowserTest {};

TEST_F(ViewTest, HintsRequeryOrRepaintAndClosingTheDocumentClosesTheFrame) {
    const std::string path = Folder() + "/v.phx";
    ASSERT_TRUE(MakeCatalog(Storage::Sql, path, 5));
    ASSERT_TRUE(Start());
    ImageSetChildFrame* frame = Open(path);
    ASSERT_NE(frame, nullptr);
    ImageSetView* view = frame->GetImageSetView();
    ptImageSet* before = view->GetImageSet();
    // Neither sender nor hint: nothing.
    frame->GetDocument()->UpdateAllViews(nullptr, nullptr);
    EXPECT_EQ(view->GetImageSet(), before);
    // Code 2 runs the query again: a deleted entry is gone from every window.
    ptPhotheca* catalog = frame->GetPhotheca();
    ASSERT_TRUE(catalog->DeleteImage(frame->GetShownIds()[0], false));
    App().m_autoRefresh = false;
    PhothecaUpdateHint changed(HINT_ENTRIES_CHANGED);
    frame->GetDocument()->UpdateAllViews(nullptr, &changed);
    EXPECT_EQ(view->GetImageSet(), before);  // auto refresh off: repaint only
    PhothecaUpdateHint requery(HINT_REQUERY);
    frame->GetDocument()->UpdateAllViews(nullptr, &requery);
    Pump();
    EXPECT_NE(view->GetImageSet(), before);
    EXPECT_EQ(frame->GetShownIds().size(), 4u);
    EXPECT_EQ(frame->GetImageSetWindow()->GetShownIds().size(), 4u);
    EXPECT_EQ(frame->GetImageSetWindow()->GetImageSet(), view->GetImageSet());
    EXPECT_TRUE(view->GetFrame() != nullptr);
    EXPECT_TRUE(frame->GetTitle().EndsWith("All Images (Administrator)")) << frame->GetTitle();
    // File > Close: the view saves the frame's settings and goes with it.
    ASSERT_TRUE(App().m_docManager->CloseDocuments(true));
    Pump();
    EXPECT_TRUE(App().m_docManager->GetDocumentsVector().empty());
}

TEST_F(ViewTest, ClipboardCarriesFilesPictureAndPrivateFormat) {
    const std::string path = Folder() + "/c.phb";
    ASSERT_TRUE(MakeCatalog(Storage::XBase, path, 3));
    ASSERT_TRUE(Start());
    ImageSetChildFrame* frame = Open(path);
    ASSERT_NE(frame, nullptr);
    ptImageSet* set = frame->GetImageSet();
    wxArrayLong two;
    two.push_back(frame->GetShownIds()[0]);
    two.push_back(frame->GetShownIds()[1]);
    {
        ImageInfoDataObject data(set, &two, true);
        // An XBase entry always reports a file; two entries never a picture.
        EXPECT_EQ(data.GetFormatCount(), 2u);
        EXPECT_EQ(data.GetPreferredFormat(), wxDataFormat(kImageInfoFormatName));
        EXPECT_EQ(data.m_fileDataObject->GetFilenames().size(), 2u);
    }
    {
        ImageInfoDataObject none(set, nullptr, true);
        EXPECT_EQ(none.GetFormatCount(), 0u);
    }
    // The drag state is not touched by building an object.
    EXPECT_EQ(App().m_dragPhotheca, nullptr);
    ImageInfoDataObject receiving;
    EXPECT_EQ(receiving.GetFormatCount(), 2u);
    EXPECT_EQ(receiving.GetPreferredFormat(), wxDataFormat(kImageInfoFormatName));
    // An in-process round trip through the system clipboard.
    ASSERT_TRUE(wxTheClipboard->Open());
    EXPECT_TRUE(wxTheClipboard->SetData(new ImageInfoDataObject(set, &two, true)));
    wxTheClipboard->Close();
    ASSERT_TRUE(wxTheClipboard->Open());
    EXPECT_TRUE(wxTheClipboard->IsSupported(wxDataFormat(kImageInfoFormatName)));
    EXPECT_TRUE(wxTheClipboard->IsSupported(wxDF_FILENAME));
    wxFileDataObject files;
    EXPECT_TRUE(wxTheClipboard->GetData(files));
    wxTheClipboard->Clear();
    wxTheClipboard->Close();
    EXPECT_EQ(files.GetFilenames().size(), 2u);
    EXPECT_TRUE(files.GetFilenames()[0].EndsWith("img0001.jpg")) << files.GetFilenames()[0];
    // A missing record logs its message and gives no picture.
    LogCapture log(LogCapture::PassOn::Yes);
    EXPECT_FALSE(PhothecaImageDataObject::LoadPicture(frame->GetPhotheca(), 99999).IsOk());
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(log.Errors()[0], "Unable to locate image!");
}

}  // namespace
}  // namespace lvtest
