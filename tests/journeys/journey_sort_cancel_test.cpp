// A sort that lasts: the user sorts a large view by a custom field (ties and
// entries without a value among them), selects everything, then picks a sort
// by file name in the tool bar's sort choice and presses Cancel in the progress
// window that comes up. The view keeps the custom-field order (as the sqlite3
// program orders the same file), the whole selection and the sort choice.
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

class SortCancel : public JourneyTest {};

TEST_F(SortCancel, CancelInTheProgressOfALongSortKeepsTheOrderTheSelectionAndTheChoice) {
    const std::string path = PathOf("sort_cancel.phx");
    ASSERT_TRUE(MakeCatalog(path));
    WriteSetting("ShowSplash", 0L);
    ASSERT_TRUE(Start());
    ImageSetChildFrame* frame = OpenThroughMenu(path);
    ASSERT_NE(frame, nullptr);
    auto* window = FindChild<ImageSetWindow>(frame);
    auto* sortBox = FindChild<wxComboBox>(frame, ID_SORT_BOX);
    if (sortBox == nullptr) sortBox = FindChild<wxComboBox>(Frame(), ID_SORT_BOX);
    ASSERT_NE(window, nullptr);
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
    ptProgress::SetFactory([](wxWindow* parent) { return std::make_unique<SlowReport>(parent); });
    const int target = sortBox->FindString("Filename", true);
    ASSERT_NE(target, wxNOT_FOUND);
    sortBox->SetFocus();
    lvtest::Pump(5);
    ASSERT_TRUE(sortBox->HasFocus());
    sortBox->SetSelection(target + 1);
    wxUIActionSimulator sim;
    lvtest::CancelProgressWhenShown cancel;
    cancel.Start(50);
    const auto started = std::chrono::steady_clock::now();
    sim.Char(WXK_UP);
    RunLoopUntil(
        [&] {
            return cancel.Pressed() && !wxIsBusy() &&
                   FindChild<wxGenericProgressDialog>(frame) == nullptr;
        },
        std::chrono::seconds(60));
    cancel.Stop();
    InstallCatalogProgress();
    ASSERT_TRUE(cancel.Pressed()) << "the progress window came up";
    EXPECT_GT(std::chrono::steady_clock::now() - started,
              std::chrono::milliseconds(kProgressDelayMs))
        << "the window waited for the delay";

    EXPECT_EQ(byCaption, std::vector<long>(shown.begin(), shown.end()));
    EXPECT_EQ(static_cast<size_t>(kEntries), frame->GetSelection().size());
    EXPECT_EQ("Caption", sortBox->GetStringSelection().utf8_string());
    EXPECT_FALSE(wxIsBusy());
}

}  // namespace
}  // namespace journeys
