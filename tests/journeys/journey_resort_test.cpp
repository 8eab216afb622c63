// The sorts the user does not pick: a refresh (Ctrl-R) and a new view (View >
// New View > from All Images) sort their set by the frame's remembered sort.
// Over a large catalog that sort shows its progress window like a sort the
// user picks, and its Cancel leaves a sound view: the refreshed entries (one
// more than before, added while the view was open) in the catalog's order with
// the selection kept, or the new view in the catalog's order; each sort choice
// shows {None}. The orders are read back with the sqlite3 program.
#include "app/doc_manager.h"
#include "app/main_frame.h"
#include "browser/image_set_frame.h"
#include "browser/image_set_view.h"
#include "browser/image_set_window.h"
#include "catalog/image_info.h"
#include "catalog/image_set.h"
#include "catalog/image_types.h"
#include "catalog/photheca.h"
#include "sqlstore/sql_photheca.h"

#include "journey_fixture.h"
#include "screen_helpers.h"
#include "slow_progress.h"

#include <wx/combobox.h>
#include <wx/menu.h>
#include <wx/progdlg.h>
#include <wx/uiaction.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace journeys {
namespace {

constexpr int kEntries = 30000;

ptImageInfo* NewEntry(ptPhotheca& catalog, int i) {
    const wxDateTime when(1, wxDateTime::Jan, 2020, 12, 0, 0);
    // File names in an order of their own, not the id order.
    return catalog.CreateImageInfo(0, wxString::Format("p%05d.jpg", (i * 7919) % kEntries),
                                   "/nowhere", wxString(), ImageTypeFromExtension("jpg"), 640, 480,
                                   1000L + i, 0, when, when, when, when, nullptr, nullptr);
}

bool MakeCatalog(const std::string& path) {
    sqlitePhotheca catalog;
    if (!catalog.Create(path)) return false;
    catalog.BeginTransaction();
    for (int i = 0; i < kEntries; ++i) {
        std::unique_ptr<ptImageInfo> info(NewEntry(catalog, i));
        if (!catalog.AddImage(info.get(), nullptr, nullptr)) return false;
    }
    catalog.CommitTransaction();
    return catalog.Close();
}

std::vector<long> Shown(ImageSetChildFrame* frame) {
    const wxArrayLong& ids = frame->GetImageSetWindow()->GetShownIds();
    return std::vector<long>(ids.begin(), ids.end());
}

bool ProgressShown() {
    for (wxWindow* top : wxTopLevelWindows)
        if (dynamic_cast<wxGenericProgressDialog*>(top) != nullptr && top->IsShown()) return true;
    return false;
}

class Resort : public JourneyTest {
protected:
    // Opens a new catalog at `name` and sorts its view by file name from the
    // tool bar's sort choice (with the program's own progress window).
    ImageSetChildFrame* OpenSortedByName(const std::string& name) {
        m_path = PathOf(name);
        if (!MakeCatalog(m_path)) return nullptr;
        WriteSetting("ShowSplash", 0L);
        if (!Start()) return nullptr;
        ImageSetChildFrame* frame = OpenThroughMenu(m_path);
        if (frame == nullptr || frame->GetImageSetWindow() == nullptr) return nullptr;
        UserSelect(frame->GetSortBox(), "Filename");
        return frame;
    }

    std::vector<long> ByName() const {
        return Numbers(SqliteQuery(m_path,
                                   "select imageid from imageinfo where imageid <> 0 order by "
                                   "filename collate nocase, imageid"));
    }
    std::vector<long> ById() const {
        return Numbers(SqliteQuery(
            m_path, "select imageid from imageinfo where imageid <> 0 order by imageid"));
    }

    // Presses Cancel with the mouse in the progress window that `keys` bring
    // up, the keys pressed from the event loop as a user presses them; true
    // when the window came up and was gone afterwards.
    bool CancelTheSortOf(const std::function<void(wxUIActionSimulator&)>& keys) {
        ptProgress::SetFactory(
            [](wxWindow* parent) { return std::make_unique<SlowReport>(parent); });
        wxUIActionSimulator sim;
        lvtest::CancelProgressWhenShown cancel;
        cancel.Start(50);
        keys(sim);
        RunLoopUntil([&] { return cancel.Pressed() && !wxIsBusy() && !ProgressShown(); },
                     std::chrono::seconds(60));
        cancel.Stop();
        InstallCatalogProgress();
        return cancel.Pressed() && !ProgressShown();
    }

    std::string m_path;
};

TEST_F(Resort, CancelInTheSortOfARefreshShowsTheRefreshedEntriesInTheCatalogsOrder) {
    ImageSetChildFrame* frame = OpenSortedByName("resort_refresh.phx");
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(static_cast<size_t>(kEntries), ByName().size());
    ASSERT_EQ(ByName(), Shown(frame));

    ClickThumbnail(frame->GetImageSetWindow(), 0, false);
    UserKey('A', wxMOD_CONTROL);
    ASSERT_EQ(static_cast<size_t>(kEntries), frame->GetSelection().size());

    // A refresh that runs to its end keeps the sort.
    UserKey('R', wxMOD_CONTROL);
    ASSERT_EQ(ByName(), Shown(frame));

    // One more entry, as another user adds it; the view learns of it only
    // from the refresh.
    {
        std::unique_ptr<ptImageInfo> info(NewEntry(*frame->GetPhotheca(), kEntries));
        ASSERT_TRUE(frame->GetPhotheca()->AddImage(info.get(), nullptr, nullptr));
    }
    ASSERT_EQ(static_cast<size_t>(kEntries), Shown(frame).size());

    ASSERT_TRUE(CancelTheSortOf([](wxUIActionSimulator& sim) { sim.Char('R', wxMOD_CONTROL); }))
        << "the refresh's sort showed its progress window";

    const std::vector<long> byId = ById();
    ASSERT_EQ(static_cast<size_t>(kEntries + 1), byId.size());
    EXPECT_EQ(byId, Shown(frame));
    EXPECT_EQ(static_cast<size_t>(kEntries), frame->GetSelection().size());
    EXPECT_EQ("{None}", frame->GetSortBox()->GetStringSelection().utf8_string());
    EXPECT_EQ(SORT_NONE, frame->GetImageSet()->GetSortKind());
    EXPECT_FALSE(wxIsBusy());
}

TEST_F(Resort, CancelInTheSortOfANewViewOpensItInTheCatalogsOrder) {
    ImageSetChildFrame* frame = OpenSortedByName("resort_new_view.phx");
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(ByName(), Shown(frame));
    ClickThumbnail(frame->GetImageSetWindow(), 0, false);

    // View > New View > from All Images, from the keyboard, each key once the
    // menu it goes to is open.
    int opened = 0;
    auto count = [&opened](wxMenuEvent& event) {
        ++opened;
        event.Skip();
    };
    Frame()->Bind(wxEVT_MENU_OPEN, count);
    const bool cancelled = CancelTheSortOf([&](wxUIActionSimulator& sim) {
        sim.Char('V', wxMOD_ALT);
        RunLoopUntil([&] { return opened >= 1; }, std::chrono::seconds(10));
        sim.Char('N');
        RunLoopUntil([&] { return opened >= 2; }, std::chrono::seconds(10));
        sim.Char('A');
    });
    Frame()->Unbind(wxEVT_MENU_OPEN, count);
    ASSERT_EQ(2, opened) << "View and New View opened";
    ASSERT_TRUE(cancelled) << "the new view's sort showed its progress window";

    ImageSetChildFrame* shown = nullptr;
    RunLoopUntil(
        [&] {
            shown = ActiveSetFrame();
            return shown != nullptr && shown != frame;
        },
        std::chrono::seconds(10));
    int frames = 0;
    for (wxDocument* document : App().m_docManager->GetDocumentsVector())
        for (wxView* view : document->GetViewsVector())
            if (auto* setView = dynamic_cast<ImageSetView*>(view))
                if (setView->GetImageSetFrame() != nullptr) ++frames;
    ASSERT_EQ(2, frames);
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(shown, frame) << "the new view is the active one";
    EXPECT_EQ(ById(), Shown(shown));
    EXPECT_EQ("{None}", shown->GetSortBox()->GetStringSelection().utf8_string());
    EXPECT_EQ(SORT_NONE, shown->GetImageSet()->GetSortKind());
    // The first view keeps its sort.
    EXPECT_EQ(ByName(), Shown(frame));
    EXPECT_FALSE(wxIsBusy());
}

}  // namespace
}  // namespace journeys
