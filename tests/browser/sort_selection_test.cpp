// Sorting a frame that has a selection: the user clicks and Ctrl-clicks
// thumbnails, sorts by file name from the View menu, and the window shows the
// new order (as the sqlite3 program orders the same file) with the same entries
// selected, the same byte total and the same current entry.
#include "browser/browser_ids.h"
#include "browser/image_set_frame.h"
#include "browser/image_set_window.h"
#include "catalog/image_info.h"
#include "catalog/image_set.h"
#include "catalog/image_types.h"

#include "catalog_fixture.h"
#include "command_output.h"
#include "frame_fixture.h"
#include "screen_helpers.h"

#include <gtest/gtest.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace lvtest {
namespace {

constexpr int kEntries = 12;

// Entry i (ids from 1) is named so that the file-name order is the reverse of
// the id order, with a case tie ("b.jpg" / "B.jpg") broken by the id.
wxString NameOf(int i) {
    if (i == 4) return "B.jpg";
    if (i == 5) return "b.jpg";
    return wxString::Format("%c%02d.jpg", i < 4 ? 'z' : 'a', kEntries - i);
}

bool MakeShuffled(Storage kind, const std::string& path) {
    std::unique_ptr<ptPhotheca> catalog = NewPhotheca(kind);
    if (!catalog->Create(path)) return false;
    const wxDateTime when(1, wxDateTime::Jan, 2020, 12, 0, 0);
    for (int i = 0; i < kEntries; ++i) {
        std::unique_ptr<ptImageInfo> info(catalog->CreateImageInfo(
            0, NameOf(i), "/nowhere/pictures", wxString(), ImageTypeFromExtension("jpg"), 640, 480,
            1000L * (i + 1), 0, when, when, when, when, nullptr, nullptr));
        if (!catalog->AddImage(info.get(), nullptr, nullptr)) return false;
    }
    return catalog->Close();
}

// A real click on the thumbnail of `position`, with Ctrl held when asked.
void ClickCell(ImageSetWindow* window, int position, bool ctrl) {
    int x = 0;
    int y = 0;
    window->GetCellPosition(position, x, y);
    const wxPoint client = window->CalcScrolledPosition(wxPoint(x + 10, y + 10));
    const wxPoint screen = window->ClientToScreen(client);
    wxUIActionSimulator sim;
    sim.MouseMove(screen);
    Settle(window);
    if (ctrl) sim.KeyDown(WXK_CONTROL);
    sim.MouseClick();
    Settle(window);
    if (ctrl) sim.KeyUp(WXK_CONTROL);
    Settle(window);
}

std::vector<long> Shown(ImageSetWindow* window) {
    const wxArrayLong& ids = window->GetShownIds();
    return std::vector<long>(ids.begin(), ids.end());
}

// The ids in file-name order as the sqlite3 program gives them.
std::vector<long> Sqlite3Order(const std::string& path) {
    std::istringstream rows(SqliteRows(path,
                                       "select imageid from imageinfo where imageid <> 0 order by "
                                       "filename collate nocase, imageid"));
    std::vector<long> ids;
    for (long id = 0; rows >> id;) ids.push_back(id);
    return ids;
}

class SortSelectionTest : public BrowserTest, public ::testing::WithParamInterface<Storage> {};

TEST_P(SortSelectionTest, ASortKeepsTheSelectionItsBytesAndTheCurrentEntry) {
    const bool sql = GetParam() == Storage::Sql;
    const std::string path = Folder() + (sql ? "/sorted.phx" : "/sorted.phb");
    ASSERT_TRUE(MakeShuffled(GetParam(), path));
    ASSERT_TRUE(Start());
    ImageSetChildFrame* frame = Open(path);
    ASSERT_NE(frame, nullptr);
    Pump();
    ImageSetWindow* window = frame->GetImageSetWindow();
    ASSERT_NE(window, nullptr);
    Settle(window);
    ASSERT_EQ(kEntries, static_cast<int>(window->GetShownIds().size()));

    // Entries 2, 5 and 9 (positions 1, 4, 8 in id order), the last one current.
    ClickCell(window, 1, false);
    ClickCell(window, 4, true);
    ClickCell(window, 8, true);
    const wxArrayLong& selection = window->GetSelection();
    const std::set<long> selected(selection.begin(), selection.end());
    ASSERT_EQ((std::set<long>{2, 5, 9}), selected);
    const std::uint64_t bytes = window->GetSelectedBytes();
    EXPECT_EQ(2000u + 5000u + 9000u, bytes);
    const long current = window->GetCurrentImageId();
    EXPECT_EQ(9, current);

    wxCommandEvent sort(wxEVT_MENU, ID_SORT_GENERAL_FIRST + QUERY_FIELD_FILENAME);
    sort.SetEventObject(frame);
    frame->ProcessWindowEvent(sort);
    Settle(window);

    std::vector<long> expected;
    if (sql) {
        expected = Sqlite3Order(path);
    } else {
        // a01 .. a06, then the tie B.jpg (5) before b.jpg (6), then z09 .. z12.
        expected = {12, 11, 10, 9, 8, 7, 5, 6, 4, 3, 2, 1};
    }
    ASSERT_EQ(static_cast<size_t>(kEntries), expected.size());
    EXPECT_EQ(expected, Shown(window));
    const wxArrayLong& after = window->GetSelection();
    EXPECT_EQ(selected, std::set<long>(after.begin(), after.end()));
    EXPECT_EQ(bytes, window->GetSelectedBytes());
    EXPECT_EQ(current, window->GetCurrentImageId());
    Stop();
}

INSTANTIATE_TEST_SUITE_P(Storages, SortSelectionTest,
                         ::testing::Values(Storage::XBase, Storage::Sql),
                         [](const ::testing::TestParamInfo<Storage>& info) {
                             return lvtest::StorageName(info.param);
                         });

}  // namespace
}  // namespace lvtest
