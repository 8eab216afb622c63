// Select All pressed as Ctrl+A over a catalog larger than one statement of ids
// (so the sizes are read in one pass over the catalog), in both storages: the
// status line's count and byte total are those the sqlite3 program or dbfread
// sum over the stored file; a Ctrl-click then takes one entry out and puts it
// back, and the total moves by that entry's stored size. A Select All whose read
// fails keeps the selection it had.
#include "app/main_frame.h"
#include "browser/image_set_frame.h"
#include "browser/image_set_window.h"

#include "command_output.h"
#include "frame_fixture.h"
#include "screen_helpers.h"
#include "test_helpers.h"

#include <gtest/gtest.h>
#include <wx/uiaction.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace lvtest {
namespace {

constexpr int kEntries = 600;

// "count sum" of the stored entries whose id is in `ids` ("" for all), as an
// outside reader of the file sums them.
std::string StoredTotal(Storage kind, const std::string& path, const std::string& ids = "") {
    if (kind == Storage::Sql) {
        const std::string where = ids.empty() ? "imageid <> 0" : "imageid in (" + ids + ")";
        return CommandOutput(
            "sqlite3 -separator ' ' " + ShellQuoted(path) + " " +
            ShellQuoted("select count(*), sum(datasize) from imageinfo where " + where));
    }
    const std::string table = path.substr(0, path.size() - 4) + "_imageinfo.dbf";
    const std::string keep = ids.empty() ? "i != 0" : "i in (" + ids + ",)";
    return CommandOutput(
        "/usr/bin/python3 -c 'import sys, dbfread\n"
        "rows = [(int(r[\"IMAGEID\"]), int(r[\"DATASIZE\"])) for r in dbfread.DBF(sys.argv[1])]\n"
        "sizes = [s for i, s in rows if " +
        keep +
        "]\n"
        "print(len(sizes), sum(sizes))' " +
        ShellQuoted(table));
}

// A real click with Ctrl held on the thumbnail at `position`.
void CtrlClick(ImageSetWindow* window, int position) {
    int x = 0;
    int y = 0;
    window->GetCellPosition(position, x, y);
    const wxPoint client = window->CalcScrolledPosition(wxPoint(x + 10, y + 10));
    wxUIActionSimulator sim;
    sim.MouseMove(window->ClientToScreen(client));
    Settle(window);
    sim.KeyDown(WXK_CONTROL);
    sim.MouseClick();
    Settle(window);
    sim.KeyUp(WXK_CONTROL);
    Settle(window);
}

class SelectAllTest : public BrowserTest {
protected:
    // Starts the program, opens the catalog at `path` in a frame of 1200 x 900 and
    // puts the keyboard in its thumbnail window.
    void StartWith(const std::string& path, ImageSetChildFrame*& frame, ImageSetWindow*& window) {
        ASSERT_TRUE(Start());
        frame = Open(path);
        ASSERT_NE(frame, nullptr);
        Frame()->SetSize(1200, 900);
        window = frame->GetImageSetWindow();
        ASSERT_NE(window, nullptr);
        frame->Activate();
        window->SetFocus();
        Settle(window);
    }
};

class SelectAllTotalTest : public SelectAllTest, public ::testing::WithParamInterface<Storage> {};

TEST_P(SelectAllTotalTest, StatusLineSumsTheStoredSizesAndFollowsACtrlClick) {
    const Storage kind = GetParam();
    const std::string path = Folder() + "/total." + CatalogExtension(kind);
    ASSERT_TRUE(MakeCatalog(kind, path, kEntries));
    ImageSetChildFrame* frame = nullptr;
    ImageSetWindow* window = nullptr;
    ASSERT_NO_FATAL_FAILURE(StartWith(path, frame, window));

    wxUIActionSimulator().Char('A', wxMOD_CONTROL);
    Settle(window);
    const std::string all = StoredTotal(kind, path);
    ASSERT_EQ(all, std::to_string(kEntries) + " " +
                       std::to_string(1000LL * kEntries * (kEntries + 1) / 2) + "\n")
        << "the fixture's sizes as read from the file";
    EXPECT_EQ(SelectionStatusTotal(frame->GetMDIParent()), all);
    EXPECT_EQ(window->GetSelection().size(), static_cast<size_t>(kEntries));

    // Out and back in: the total moves by that entry's stored size.
    const long id = window->GetShownIds()[3];
    unsigned long count = 0;
    unsigned long long bytes = 0;
    ASSERT_EQ(std::sscanf(all.c_str(), "%lu %llu", &count, &bytes), 2);
    unsigned long oneCount = 0;
    unsigned long long oneBytes = 0;
    ASSERT_EQ(std::sscanf(StoredTotal(kind, path, std::to_string(id)).c_str(), "%lu %llu",
                          &oneCount, &oneBytes),
              2);
    ASSERT_EQ(oneCount, 1u);
    CtrlClick(window, 3);
    EXPECT_FALSE(window->IsSelected(id));
    EXPECT_EQ(SelectionStatusTotal(frame->GetMDIParent()),
              std::to_string(count - 1) + " " + std::to_string(bytes - oneBytes) + "\n");
    CtrlClick(window, 3);
    EXPECT_EQ(SelectionStatusTotal(frame->GetMDIParent()), all);
}

// The entries' table cut short by another program while the catalog is open: the
// read of the sizes fails part way, the user is told why, and the selection stays
// as it was rather than becoming the entries read before the cut.
TEST_F(SelectAllTest, AReadThatFailsSaysWhyAndKeepsTheSelection) {
    const std::string path = Folder() + "/cut.phb";
    ASSERT_TRUE(MakeCatalog(Storage::XBase, path, kEntries));
    ImageSetChildFrame* frame = nullptr;
    ImageSetWindow* window = nullptr;
    ASSERT_NO_FATAL_FAILURE(StartWith(path, frame, window));
    CtrlClick(window, 2);
    const long kept = window->GetShownIds()[2];
    ASSERT_EQ(SelectionStatusTotal(frame->GetMDIParent()),
              StoredTotal(Storage::XBase, path, std::to_string(kept)));

    const std::string table = path.substr(0, path.size() - 4) + "_imageinfo.dbf";
    std::filesystem::resize_file(table, std::filesystem::file_size(table) / 2);
    LogCapture log(LogCapture::PassOn::No);
    window->SetFocus();
    wxUIActionSimulator().Char('A', wxMOD_CONTROL);
    Settle(window);
    EXPECT_TRUE(log.Mentions("cannot read records of table")) << log.Text();
    EXPECT_EQ(std::vector<long>{kept},
              std::vector<long>(window->GetSelection().begin(), window->GetSelection().end()));
    EXPECT_EQ(SelectionStatusTotal(frame->GetMDIParent()).substr(0, 2), "1 ");
}

INSTANTIATE_TEST_SUITE_P(Storages, SelectAllTotalTest,
                         ::testing::Values(Storage::XBase, Storage::Sql),
                         [](const auto& info) { return StorageName(info.param); });

}  // namespace
}  // namespace lvtest
