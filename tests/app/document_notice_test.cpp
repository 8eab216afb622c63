// How a command tells the views of a Photheca what it changed: the
// document's NotifyViews drops the cached thumbnails of the entries whose
// pictures changed, and only those, then hands the hint to every view with
// no sender.
#include "app/document.h"
#include "app/update_hint.h"
#include "catalog/photheca.h"
#include "catalog/thumbnail_cache.h"

#include "catalog_fixture.h"

#include <gtest/gtest.h>
#include <wx/docview.h>
#include <wx/image.h>
#include <wx/imagpng.h>
#include <wx/mstream.h>

#include <memory>

namespace {

// A view that keeps what it was told.
class NoticeView : public wxView {
public:
    void OnDraw(wxDC* /*dc*/) override {}
    void OnUpdate(wxView* sender, wxObject* hint) override {
        ++notices;
        fromSender = sender != nullptr;
        auto* update = dynamic_cast<PhothecaUpdateHint*>(hint);
        code = update != nullptr ? update->m_code : -1;
    }

    int notices = 0;
    bool fromSender = false;
    int code = -1;
};

TEST(DocumentNotice, DropsTheChangedPicturesAndTellsEveryView) {
    lvtest::TestCatalog made(lvtest::Storage::XBase);
    ASSERT_TRUE(made.Ok());
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) wxImage::AddHandler(new wxPNGHandler);
    wxImage picture(40, 30);
    picture.SetRGB(wxRect(0, 0, 40, 30), 10, 120, 200);
    wxMemoryOutputStream encoded;
    ASSERT_TRUE(picture.SaveFile(encoded, wxBITMAP_TYPE_PNG));
    long ids[3];
    for (int i = 0; i < 3; ++i) {
        wxMemoryInputStream thumbnail(encoded);
        ids[i] = lvtest::AddPlainEntry(*made.photheca, i, &thumbnail);
        ASSERT_NE(ids[i], -1);
    }
    ptPhotheca* catalog = made.photheca.release();
    // The document goes with its last view (the toolkit's rule).
    auto* document = new PhothecaDocument;
    document->SetPhotheca(catalog);
    auto first = std::make_unique<NoticeView>();
    auto second = std::make_unique<NoticeView>();
    first->SetDocument(document);
    second->SetDocument(document);
    ThumbnailCache& cache = *document->GetThumbnailCache();
    for (const long id : ids)
        ASSERT_TRUE(GetThumbnailBitmap(cache, catalog, id, wxDefaultSize, 0).IsOk());
    ASSERT_EQ(cache.GetCount(), 3u);

    wxArrayLong changed;
    changed.Add(ids[0]);
    changed.Add(ids[2]);
    document->NotifyViews(HINT_ENTRIES_CHANGED, changed);
    EXPECT_EQ(cache.Find(catalog, ids[0]), nullptr);
    EXPECT_NE(cache.Find(catalog, ids[1]), nullptr);
    EXPECT_EQ(cache.Find(catalog, ids[2]), nullptr);
    for (const NoticeView* view : {first.get(), second.get()}) {
        EXPECT_EQ(view->notices, 1);
        EXPECT_FALSE(view->fromSender);
        EXPECT_EQ(view->code, HINT_ENTRIES_CHANGED);
    }

    // Without changed pictures the cache stays as it is.
    document->NotifyViews(HINT_REQUERY);
    EXPECT_EQ(cache.GetCount(), 1u);
    EXPECT_EQ(first->notices, 2);
    EXPECT_EQ(second->code, HINT_REQUERY);
}

}  // namespace
