// Steps over a whole large view that last, as over a catalog not yet in memory,
// each cancelled in the progress window that comes up:
//  - a sort: the user sorts by a custom field (ties and entries without a value
//    among them), selects everything, then picks a sort by file name in the tool
//    bar's sort choice and presses Cancel. The view keeps the custom-field order
//    (as the sqlite3 program orders the same file), the whole selection and the
//    sort choice.
//  - Select All: run to its end, the status line sums what the sqlite3 program
//    sums; cancelled, the one entry selected before stays, and the status line
//    with it.
#include "app/catalog_progress_dialog.h"
#include "app/main_frame.h"
#include "browser/browser_ids.h"
#include "browser/image_set_frame.h"
#include "browser/image_set_window.h"
#include "catalog/image_info.h"
#include "catalog/image_types.h"
#include "catalog/progress.h"
#include "sqlstore/sql_photheca.h"

#include "journey_fixture.h"
#include "screen_helpers.h"
#include "slow_progress.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/evtloop.h>
#include <wx/progdlg.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace journeys {
namespace {

constexpr int kEntries = 30000;

// Entry i gets one of a few captions (many ties, in mixed case and with trailing
// blanks) or none at all.
wxString CaptionOf(int i) {
    static const char* const kCaptions[] = {"harbour", "Bridge  ", "BRIDGE", "meadow", "fog"};
    return kCaptions[(i * 7) % 5];
}

bool MakeCatalog(const std::string& path) {
    sqlitePhotheca catalog;
    if (!catalog.Create(path)) return false;
    const long caption = catalog.AddCustomField("Caption", "A60", CUSTOM_FIELD_STRING, 10, 0);
    const wxDateTime when(1, wxDateTime::Jan, 2020, 12, 0, 0);
    catalog.BeginTransaction();
    for (int i = 0; i < kEntries; ++i) {
        CustomValueArray* values = nullptr;
        if (i % 6 != 0) {
            values = new CustomValueArray;
            values->Add(new CustomValue(caption, CaptionOf(i)));
        }
        // File names in an order of their own, neither the id nor the caption order.
        std::unique_ptr<ptImageInfo> info(
            catalog.CreateImageInfo(0, wxString::Format("p%05d.jpg", (i * 7919) % kEntries),
                                    "/nowhere", wxString(), ImageTypeFromExtension("jpg"), 640, 480,
                                    1000L + i, 0, when, when, when, when, values, nullptr));
        if (!catalog.AddImage(info.get(), nullptr, nullptr)) return false;
    }
    catalog.CommitTransaction();
    return catalog.Close();
}

// Sends `press` (a key pressed in the program, run from the event loop as the
// program runs it) with the program's progress window slowed down, presses
// Cancel in that window once it is up when `cancel`, and waits until the step
// has ended. Fails when no window came up, or came up before its delay.
void RunSlowStep(wxWindow* frame, const std::function<void(wxUIActionSimulator&)>& press,
                 bool cancel) {
    ptProgress::SetFactory([](wxWindow* parent) { return std::make_unique<SlowReport>(parent); });
    wxUIActionSimulator sim;
    lvtest::CancelProgressWhenShown watch(cancel);
    watch.Start(50);
    const auto started = std::chrono::steady_clock::now();
    press(sim);
    RunLoopUntil(
        [&] {
            return watch.Seen() && !wxIsBusy() &&
                   FindChild<wxGenericProgressDialog>(frame) == nullptr;
        },
        std::chrono::seconds(60));
    watch.Stop();
    InstallCatalogProgress();
    ASSERT_TRUE(watch.Seen()) << "the progress window came up";
    ASSERT_EQ(cancel, watch.Pressed());
    EXPECT_GT(std::chrono::steady_clock::now() - started,
              std::chrono::milliseconds(kProgressDelayMs))
        << "the window waited for the delay";
}

class SortCancel : public JourneyTest {
protected:
    // Makes the large catalog `name` in the journeys' folder, starts the program
    // and opens the catalog through File > Open: m_path, m_frame and m_window.
    void OpenLargeCatalog(const std::string& name) {
        m_path = PathOf(name);
        ASSERT_TRUE(MakeCatalog(m_path));
        WriteSetting("ShowSplash", 0L);
        ASSERT_TRUE(Start());
        m_frame = OpenThroughMenu(m_path);
        ASSERT_NE(m_frame, nullptr);
        m_window = FindChild<ImageSetWindow>(m_frame);
        ASSERT_NE(m_window, nullptr);
    }

    std::string m_path;
    ImageSetChildFrame* m_frame = nullptr;
    ImageSetWindow* m_window = nullptr;
};

TEST_F(SortCancel, CancelInTheProgressOfALongSortKeepsTheOrderTheSelectionAndTheChoice) {
    ASSERT_NO_FATAL_FAILURE(OpenLargeCatalog("sort_cancel.phx"));
    const std::string& path = m_path;
    ImageSetChildFrame* frame = m_frame;
    ImageSetWindow* window = m_window;
    auto* sortBox = FindChild<wxComboBox>(frame, ID_SORT_BOX);
    if (sortBox == nullptr) sortBox = FindChild<wxComboBox>(Frame(), ID_SORT_BOX);
    ASSERT_NE(sortBox, nullptr);

    // The custom-field sort runs to its end.
    UserSelect(sortBox, "Caption");
    std::string attrId = SqliteQuery(path, "select attrid from attr where desc = 'Caption'");
    while (!attrId.empty() && attrId.back() == '\n') attrId.pop_back();
    const std::vector<long> byCaption = Numbers(SqliteQuery(
        path,
        "select t.imageid from imageinfo as t left join attrvalue as v on v.imageid = "
        "t.imageid and v.attrid = " +
            attrId +
            " where t.imageid <> 0 order by coalesce(rtrim(v.value), '') collate nocase, "
            "t.imageid"));
    ASSERT_EQ(static_cast<size_t>(kEntries), byCaption.size());
    const wxArrayLong& shown = window->GetShownIds();
    ASSERT_EQ(byCaption, std::vector<long>(shown.begin(), shown.end()));

    ClickThumbnail(window, 0, false);
    UserKey('A', wxMOD_CONTROL);
    ASSERT_EQ(static_cast<size_t>(kEntries), frame->GetSelection().size());

    // File name, taken with the Up key from the line below it in the focused
    // choice (each line the key reaches is a sort of its own); the sort runs from
    // the event loop, as a key pressed in the program runs.
    const int target = sortBox->FindString("Filename", true);
    ASSERT_NE(target, wxNOT_FOUND);
    sortBox->SetFocus();
    lvtest::Pump(5);
    ASSERT_TRUE(sortBox->HasFocus());
    sortBox->SetSelection(target + 1);
    ASSERT_NO_FATAL_FAILURE(RunSlowStep(
        frame, [](wxUIActionSimulator& sim) { sim.Char(WXK_UP); }, true));

    EXPECT_EQ(byCaption, std::vector<long>(shown.begin(), shown.end()));
    EXPECT_EQ(static_cast<size_t>(kEntries), frame->GetSelection().size());
    EXPECT_EQ("Caption", sortBox->GetStringSelection().utf8_string());
    EXPECT_FALSE(wxIsBusy());
}

// The thumbnails are read for the window's repaints while the progress window
// is up, on the connection the sizes are being read through.
TEST_F(SortCancel, ALongSelectAllRunsToItsEndOrIsCancelledInItsProgressWindow) {
    ASSERT_NO_FATAL_FAILURE(OpenLargeCatalog("select_all.phx"));
    const std::string& path = m_path;
    ImageSetChildFrame* frame = m_frame;
    ImageSetWindow* window = m_window;
    const auto ctrlA = [](wxUIActionSimulator& sim) { sim.Char('A', wxMOD_CONTROL); };

    window->SetFocus();
    lvtest::Pump(5);
    ASSERT_NO_FATAL_FAILURE(RunSlowStep(frame, ctrlA, false));
    lvtest::Settle(Frame());
    EXPECT_EQ(SqliteQuery(path,
                          "select count(*) || ' ' || sum(datasize) from imageinfo "
                          "where imageid <> 0"),
              lvtest::SelectionStatusTotal(Frame()));
    EXPECT_EQ(static_cast<size_t>(kEntries), frame->GetSelection().size());

    // One entry selected, then Select All cancelled: the one entry stays.
    ClickThumbnail(window, 0, false);
    lvtest::Settle(Frame());
    const long first = window->GetShownIds()[0];
    const std::string one =
        "1 " + SqliteQuery(
                   path, "select datasize from imageinfo where imageid = " + std::to_string(first));
    ASSERT_EQ(one, lvtest::SelectionStatusTotal(Frame()));
    window->SetFocus();
    lvtest::Pump(5);
    ASSERT_NO_FATAL_FAILURE(RunSlowStep(frame, ctrlA, true));
    lvtest::Settle(Frame());
    EXPECT_EQ(std::vector<long>{first},
              std::vector<long>(frame->GetSelection().begin(), frame->GetSelection().end()));
    EXPECT_EQ(one, lvtest::SelectionStatusTotal(Frame()));
    EXPECT_FALSE(wxIsBusy());
}

}  // namespace
}  // namespace journeys
