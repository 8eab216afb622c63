// Entries copied between open Phothecas the way a user does it: Select All,
// Copy and Paste pressed as keys, under the "Inserting images..." progress
// dialog whose Cancel button is clicked part way; and thumbnails dragged onto
// a frame of their own Photheca, which copies (or moves) them under new ids.
// What was stored is read back with sqlite3 and dbfread.
#include "app/application.h"
#include "app/main_frame.h"
#include "browser/image_set_frame.h"
#include "browser/image_set_window.h"
#include "catalog/image_set.h"
#include "catalog/photheca.h"

#include "command_output.h"
#include "frame_fixture.h"
#include "screen_helpers.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/dnd.h>
#include <wx/gauge.h>
#include <wx/progdlg.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <cstdio>
#include <set>
#include <string>

namespace lvtest {
namespace {

// The image ids of the live records of a dBase table, one per line.
std::string DbfIds(const std::string& path) {
    return CommandOutput(
        "/usr/bin/python3 -c 'import sys, dbfread; "
        "[print(int(r[\"IMAGEID\"])) for r in dbfread.DBF(sys.argv[1])]' " +
        ShellQuoted(path));
}

// Watches for the copy's progress dialog while the copy runs (timers fire
// inside its updates) and, once its gauge has passed `after`, clicks its
// Cancel button through the X server, once.
class CancelWhenPast : public wxTimer {
public:
    explicit CancelWhenPast(int after) : m_after(after) { Start(5); }
    void Notify() override {
        for (wxWindow* top : wxTopLevelWindows) {
            auto* dialog = dynamic_cast<wxGenericProgressDialog*>(top);
            if (dialog == nullptr || !dialog->IsShown()) continue;
            seen = true;
            title = dialog->GetTitle().utf8_string();
            if (clicked) return;
            auto* gauge = FindIn<wxGauge>(dialog);
            auto* cancel = dynamic_cast<wxButton*>(dialog->FindWindow(wxID_CANCEL));
            if (gauge == nullptr || cancel == nullptr || gauge->GetValue() < m_after) return;
            const wxRect rect = cancel->GetScreenRect();
            wxUIActionSimulator sim;
            sim.MouseMove(rect.GetLeft() + rect.width / 2, rect.GetTop() + rect.height / 2);
            sim.MouseClick();
            clicked = true;
            clickedAt = gauge->GetValue();
        }
    }
    bool seen = false;
    bool clicked = false;
    int clickedAt = -1;
    std::string title;

private:
    template <class T>
    static T* FindIn(wxWindow* parent) {
        for (wxWindow* child : parent->GetChildren()) {
            if (auto* found = dynamic_cast<T*>(child)) return found;
            if (T* below = FindIn<T>(child)) return below;
        }
        return nullptr;
    }
    int m_after;
};

class CopyEntriesTest : public BrowserTest {
protected:
    ImageSetChildFrame* OpenCatalog(Storage kind, int count, const std::string& path) {
        if (!MakeCatalog(kind, path, count)) return nullptr;
        if (!m_started && !Start()) return nullptr;
        ImageSetChildFrame* frame = Open(path);
        Pump();
        return frame;
    }

    static void Keys(ImageSetChildFrame* frame, int key) {
        frame->Activate();
        frame->GetImageSetWindow()->SetFocus();
        Settle(frame);
        wxUIActionSimulator().Char(key, wxMOD_CONTROL);
        Settle(frame);
    }
};

TEST_F(CopyEntriesTest, PasteByKeysShowsTheProgressAndCancelStopsPartWayWithWholeEntries) {
    const std::string folder = Folder();
    const std::string sqlPath = folder + "/target.phx";
    ImageSetChildFrame* source = OpenCatalog(Storage::XBase, 150, folder + "/source.phb");
    ImageSetChildFrame* target = OpenCatalog(Storage::Sql, 0, sqlPath);
    ASSERT_TRUE(source && target);
    Frame()->SetSize(1200, 900);
    Keys(source, 'A');
    ASSERT_EQ(source->GetSelection().size(), 150u);
    Keys(source, 'C');
    ASSERT_EQ(App().m_clipboardPhotheca, source->GetPhotheca());

    CancelWhenPast watch(5);
    Keys(target, 'V');
    watch.Stop();
    EXPECT_TRUE(watch.seen) << "no progress dialog while copying";
    EXPECT_EQ(watch.title, "Inserting images...");
    ASSERT_TRUE(watch.clicked);

    // The copy ended soon after the click; every entry it stored is whole.
    const int copied = target->GetImageSet()->GetCount();
    EXPECT_GT(copied, 5);
    EXPECT_LT(copied, 150);
    EXPECT_LE(copied, watch.clickedAt + 3) << "Cancel was honoured late";
    EXPECT_EQ(SqliteRows(sqlPath, "select count(*) from imageinfo where imageid <> 0"),
              std::to_string(copied) + "\n");
    EXPECT_EQ(SqliteRows(sqlPath,
                         "select count(distinct imageid) from imagedata where datatype = 'T' "
                         "and imageid <> 0"),
              std::to_string(copied) + "\n")
        << "an entry without its thumbnail";
    // The copies are the first entries of the source, in order.
    EXPECT_EQ(
        SqliteRows(sqlPath,
                   "select min(filename), max(filename) from imageinfo "
                   "where imageid <> 0"),
        "img0001.jpg|img" + std::string(wxString::Format("%04d", copied).utf8_str()) + ".jpg\n");
}

// Presses on the thumbnail at `position` and moves the mouse (with Ctrl held
// when `copy`) through the X server until the drag starts; the toolkit's
// drag loop is replaced by the drop on `onto`.
wxDragResult DragOnto(ImageSetWindow* from, ImageSetWindow* onto, int position, bool copy) {
    wxDragResult dropped = wxDragNone;
    wxDropTarget* drop = onto->GetDropTarget();
    if (drop == nullptr) return dropped;
    from->m_runDrag = [&](wxDataObject&) {
        const wxDragResult suggested = copy ? wxDragCopy : wxDragMove;
        const wxDragResult over = drop->OnDragOver(20, 20, suggested);
        EXPECT_EQ(over, suggested) << "the drag is refused";
        if (over != wxDragNone && drop->OnDrop(20, 20)) dropped = drop->OnData(20, 20, over);
        return dropped;
    };
    int x = 0, y = 0;
    from->GetCellPosition(position, x, y);
    const wxPoint at = from->ClientToScreen(from->CalcScrolledPosition(wxPoint(x + 12, y + 12)));
    wxUIActionSimulator sim;
    if (copy) sim.KeyDown(WXK_CONTROL);
    sim.MouseMove(at);
    Settle(from);
    sim.MouseDown();
    Settle(from);
    sim.MouseMove(at + wxPoint(30, 30));
    Settle(from);
    sim.MouseUp();
    if (copy) sim.KeyUp(WXK_CONTROL);
    Settle(from);
    from->m_runDrag = nullptr;
    return dropped;
}

TEST_F(CopyEntriesTest, ThumbnailsDroppedOnTheirOwnFrameAreCopiedOrMovedUnderNewIds) {
    const std::string path = Folder() + "/own.phb";
    ImageSetChildFrame* frame = OpenCatalog(Storage::XBase, 3, path);
    ASSERT_NE(frame, nullptr);
    Frame()->SetSize(1200, 900);
    Settle(frame);
    ImageSetWindow* window = frame->GetImageSetWindow();
    ASSERT_EQ(frame->GetShownIds().size(), 3u);
    const struct {
        const char* what;
        bool copy;
        int count;  // entries afterwards
    } cases[] = {
        {"a Ctrl drag copies the entry", true, 4},
        {"a plain drag moves it: a copy under a new id, the original gone", false, 4},
    };
    std::set<long> seen(frame->GetShownIds().begin(), frame->GetShownIds().end());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int position = 0;
        const long dragged = frame->GetShownIds()[position];
        window->SelectCell(position, false, false);
        Settle(frame);
        ASSERT_EQ(frame->GetSelection().size(), 1u);
        EXPECT_EQ(DragOnto(window, window, position, c.copy), c.copy ? wxDragCopy : wxDragMove);
        Settle(frame);
        EXPECT_EQ(frame->GetImageSet()->GetCount(), c.count);
        long added = -1;
        for (long id : frame->GetShownIds())
            if (seen.insert(id).second) added = id;
        EXPECT_NE(added, -1) << "no new id";
        const std::string ids = DbfIds(path.substr(0, path.size() - 4) + "_imageinfo.dbf");
        const auto has = [&ids](long id) {
            return ("\n" + ids).find("\n" + std::to_string(id) + "\n") != std::string::npos;
        };
        EXPECT_TRUE(has(added)) << ids;
        EXPECT_EQ(has(dragged), c.copy) << ids;
    }
}

}  // namespace
}  // namespace lvtest
