// Journey 4: entries copied from the SQL Photheca to the XBase one, first by
// the clipboard (Copy, then Paste in the other frame), then by a drag of
// thumbnails with Ctrl held (the toolkit's drag loop is replaced by the drop
// on the other frame's thumbnails, as the window allows for this); then a
// value changed in the grid and one in the image properties dialog.
#include "admin/image_prop_dialog.h"
#include "admin/image_properties.h"
#include "browser/browser_ids.h"
#include "browser/image_set_frame.h"
#include "browser/image_set_grid_table.h"
#include "browser/image_set_window.h"
#include "catalog/image_info.h"
#include "catalog/image_set.h"
#include "catalog/photheca.h"

#include "grid_typing.h"
#include "journey_fixture.h"

#include <wx/dnd.h>
#include <wx/grid.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace journeys {
namespace {

// Presses on the thumbnail at `position` and moves the mouse with Ctrl held
// until the drag starts.
void CtrlDragFrom(ImageSetWindow* window, int position) {
    // The cell's position is a logical one. CalcScrolledPosition turns it into the window
    // coordinates a mouse event carries, so this works in a scrolled window too. The 12 pixels put
    // the press inside the cell rather than on its corner.
    int x = 0, y = 0;
    window->GetCellPosition(position, x, y);
    const wxPoint at = window->CalcScrolledPosition(wxPoint(x + 12, y + 12));
    wxMouseEvent down(wxEVT_LEFT_DOWN);
    down.SetPosition(at);
    down.m_controlDown = true;
    down.m_leftDown = true;
    down.SetEventObject(window);
    window->HandleWindowEvent(down);
    // The toolkit counts a motion as dragging only while a button is down, hence m_leftDown here
    // as well. A cell at (100, 50) in an unscrolled window is pressed at (112, 62) and the mouse
    // then moves to (142, 92).
    wxMouseEvent move(wxEVT_MOTION);
    move.SetPosition(at + wxPoint(30, 30));
    move.m_controlDown = true;
    move.m_leftDown = true;
    move.SetEventObject(window);
    window->HandleWindowEvent(move);
}

// Reads the entry anew from the catalog and owns the info it gets. A missing entry gives an empty
// string, just as a blank field does. Trim cuts trailing blanks only.
wxString CustomValue(ptPhotheca* catalog, long id, const wxString& field) {
    std::unique_ptr<ptImageInfo> info(catalog->GetImageInfo(id));
    wxString value;
    if (info) info->GetCustomValue(catalog->GetCustomFieldId(field), value);
    return value.Trim();
}

class Copy : public JourneyTest {
protected:
    void SetUp() override {
        JourneyTest::SetUp();
        // A skip in SetUp keeps the test body from running, so none of the steps below touch the
        // catalogs.
        if (!Passed("journey3")) GTEST_SKIP() << "builds on the catalogs of journey 3";
    }
};

// The image dates of the SQL entries, each pair of its own (a picture's two dates are
// one second as inserted, so a copy that swapped them would not show), put back as they
// were when the journey ends: the journeys after this one read the same catalog.
class DistinctImageDates {
public:
    // The checks here and in the destructor are EXPECT because ASSERT returns from its function,
    // which a constructor or destructor cannot do that way.
    explicit DistinctImageDates(std::string path) : m_path(std::move(path)) {
        // Must run before the update below, which overwrites these values. The query writes one
        // update statement per entry, and quote() makes each date an SQL literal, so a null comes
        // back as NULL. The parameter has been moved from, so m_path is used from here on.
        m_restore = SqliteQuery(m_path,
                                "select 'update imageinfo set icdate = ' || quote(icdate) || "
                                "', imdate = ' || quote(imdate) || ' where imageid = ' || "
                                "imageid || ';' from imageinfo where imageid > 0");
        // Days for one date and minutes for the other keep the pairs apart: entry 3 gets
        // 2001-02-06 04:05:06 and 2012-11-10 09:11:07.
        const CommandResult changed = RunCommand(
            "sqlite3 " + Quoted(m_path) + " " +
            Quoted("update imageinfo set icdate = datetime('2001-02-03 04:05:06', '+' || "
                   "imageid || ' days'), imdate = datetime('2012-11-10 09:08:07', '+' || "
                   "imageid || ' minutes') where imageid > 0") +
            " 2>&1");
        EXPECT_EQ(changed.status, 0) << changed.output;
    }
    // Runs on an early return from a failed ASSERT too. All the updates go in one transaction;
    // with no entries it is an empty one.
    ~DistinctImageDates() {
        const CommandResult restored = RunCommand(
            "sqlite3 " + Quoted(m_path) + " " + Quoted("begin;" + m_restore + "commit;") + " 2>&1");
        EXPECT_EQ(restored.status, 0) << restored.output;
    }
    // A copy would run the restore a second time.
    DistinctImageDates(const DistinctImageDates&) = delete;
    DistinctImageDates& operator=(const DistinctImageDates&) = delete;

private:
    std::string m_path;
    std::string m_restore;
};

// "2001-02-03 04:05:06" as the XBase tables store it: "20010203040506".
std::string PackedDate(std::string date) {
    date.erase(std::remove_if(date.begin(), date.end(),
                              [](char c) { return c == '-' || c == ' ' || c == ':'; }),
               date.end());
    return date;
}

TEST_F(Copy, SqlToXBaseByClipboardAndDragThenEditedInGridAndProperties) {
    // Declared first so that the dates change before the program opens the catalog, and stay
    // changed until the last block has read them from the same file.
    DistinctImageDates dates(PathOf("studio.phx"));
    WriteSetting("ShowSplash", 0L);
    ASSERT_TRUE(Start());
    ImageSetChildFrame* sql = OpenThroughMenu(PathOf("studio.phx"));
    ImageSetChildFrame* xbase = OpenThroughMenu(PathOf("archive.phb"));
    ASSERT_NE(sql, nullptr);
    ASSERT_NE(xbase, nullptr);
    ptPhotheca* target = xbase->GetPhotheca();
    // The counts of 3 and 5 expected below hold only for a target that starts empty.
    ASSERT_EQ(xbase->GetImageSet()->GetCount(), 0);
    // The positions of the pictures by Zoë Müller among the SQL thumbnails.
    std::vector<int> byZoe;
    for (size_t p = 0; p < sql->GetShownIds().size(); ++p)
        if (CustomValue(sql->GetPhotheca(), sql->GetShownIds()[p], "Credit") ==
            wxString::FromUTF8("Zoë Müller"))
            byZoe.push_back(static_cast<int>(p));
    const long sqlCount = sql->GetImageSet()->GetCount();
    {
        SCOPED_TRACE("three thumbnails clicked (Ctrl adds), Copy, then Paste in the XBase frame");
        sql->Activate();
        Pump();
        // Three pictures are pasted and two dragged; fewer than five would make byZoe[4] read past
        // the end.
        ASSERT_GE(byZoe.size(), 5u);
        ClickThumbnail(sql->GetImageSetWindow(), byZoe[0], false);
        ClickThumbnail(sql->GetImageSetWindow(), byZoe[1], true);
        ClickThumbnail(sql->GetImageSetWindow(), byZoe[2], true);
        ASSERT_EQ(sql->GetSelection().size(), 3u);
        Command(wxID_COPY);
        // Command names no frame, so the target is activated, and its events handled, before Paste
        // is sent.
        xbase->Activate();
        Pump();
        Command(wxID_PASTE);
        EXPECT_EQ(xbase->GetImageSet()->GetCount(), 3);
    }
    {
        SCOPED_TRACE("two thumbnails dragged with Ctrl onto the XBase frame");
        sql->Activate();
        Pump();
        // The click without Ctrl drops the earlier selection, so two entries are dragged and not
        // five.
        ClickThumbnail(sql->GetImageSetWindow(), byZoe[3], false);
        ClickThumbnail(sql->GetImageSetWindow(), byZoe[4], true);
        ASSERT_EQ(sql->GetSelection().size(), 2u);
        wxDropTarget* drop = xbase->GetImageSetWindow()->GetDropTarget();
        ASSERT_NE(drop, nullptr);
        wxDragResult dropped = wxDragNone;
        // Makes the drop target's calls in the toolkit's order: OnDragOver, OnDrop, then OnData
        // only if the drop was accepted. If the hook never runs or the drop is refused, `dropped`
        // stays wxDragNone and the check below fails.
        sql->GetImageSetWindow()->m_runDrag = [&](wxDataObject&) {
            const wxDragResult over = drop->OnDragOver(20, 20, wxDragCopy);
            EXPECT_EQ(over, wxDragCopy);
            if (over != wxDragNone && drop->OnDrop(20, 20)) dropped = drop->OnData(20, 20, over);
            return dropped;
        };
        CtrlDragFrom(sql->GetImageSetWindow(), byZoe[3]);
        // The hook refers to locals of this block and must not outlive them.
        sql->GetImageSetWindow()->m_runDrag = nullptr;
        Pump();
        EXPECT_EQ(dropped, wxDragCopy);
        EXPECT_EQ(xbase->GetImageSet()->GetCount(), 5);
        EXPECT_EQ(sql->GetImageSet()->GetCount(), sqlCount) << "a copy leaves the source";
    }
    xbase->Activate();
    Pump();
    ASSERT_EQ(xbase->GetShownIds().size(), 5u);
    const long first = xbase->GetShownIds()[0];
    const long second = xbase->GetShownIds()[1];
    {
        SCOPED_TRACE("the volume of the first entry typed into the grid");
        lvtest::TypeIntoGridCell(xbase->GetGrid(), 0, "Volume", "SHOEBOX");
        // A fatal failure inside the helper returns only from the helper, so it has to be looked
        // for here.
        ASSERT_FALSE(HasFatalFailure());
        Pump();
        std::unique_ptr<ptImageInfo> info(target->GetImageInfo(first));
        ASSERT_TRUE(info);
        EXPECT_EQ(info->GetVolume().Trim(), "SHOEBOX");
    }
    {
        SCOPED_TRACE("the place of the second entry in its properties dialog");
        ClickThumbnail(xbase->GetImageSetWindow(), 1, false);
        ASSERT_EQ(xbase->GetSelection().size(), 1u);
        // The dialog's text controls are numbered by the field's place in this array, not by its
        // field id: a "Place" found at index 3 is edited in control ID_IMAGEPROP_CUSTOM_BASE + 3.
        const int place = [&] {
            std::unique_ptr<CustomFieldDefArray> fields(target->GetCustomFields());
            for (size_t i = 0; i < fields->GetCount(); ++i)
                if ((*fields)[i].GetDescription().Trim() == "Place") return static_cast<int>(i);
            return -1;
        }();
        ASSERT_NE(place, -1);
        // The answer is queued before the command, since a modal dialog holds Command until it
        // closes.
        m_dialogs.Add(Later([place](wxDialog* d) {
            auto* dialog = dynamic_cast<ImagePropDialog*>(d);
            ASSERT_NE(dialog, nullptr) << "the image properties expected";
            auto* text = FindChild<wxTextCtrl>(dialog, ID_IMAGEPROP_CUSTOM_BASE + place);
            ASSERT_NE(text, nullptr);
            text->SetValue(wxString::FromUTF8("Tromsø"));
            Press(dialog, wxID_OK);
        }));
        Command(ID_EDIT_IMAGE_PROPERTIES);
        // An answer still queued means the dialog never came up and the checks inside it never
        // ran.
        ASSERT_EQ(m_dialogs.Left(), 0u);
        EXPECT_EQ(CustomValue(target, second, "Place"), wxString::FromUTF8("Tromsø"));
    }
    CheckScreenshot("journey4");
    // The program ends before other tools read its tables from disk.
    Stop();
    {
        SCOPED_TRACE("the XBase tables read by dbfread");
        // The custom values and the general fields of the five copies.
        bool found = false;
        std::string values;
        for (const auto& entry : std::filesystem::directory_iterator(Folder())) {
            const std::string name = entry.path().filename().string();
            // rfind from position 0 tests for the prefix alone.
            if (name.rfind("archive", 0) != 0 || entry.path().extension() != ".dbf") continue;
            found = true;
            values += name + ":\n" +
                      RunCommand(
                          "/usr/bin/python3 -c 'import sys, dbfread; "
                          "[print(list(r.values())) for r in "
                          "dbfread.DBF(sys.argv[1], encoding=\"utf-8\")]' " +
                          Quoted(entry.path().string()))
                          .output;
        }
        EXPECT_TRUE(found);
        EXPECT_NE(values.find("SHOEBOX"), std::string::npos) << values;
        EXPECT_NE(values.find("Tromsø"), std::string::npos) << values;
        EXPECT_NE(values.find("Zoë Müller"), std::string::npos) << values;
    }
    {
        SCOPED_TRACE("the copies' image dates (dbfread) are their sources' (sqlite3)");
        std::map<std::string, std::string> source;
        // A null date makes the whole joined row null, so it arrives without bars and fails the
        // ASSERT in the loop.
        std::istringstream rows(SqliteQuery(
            PathOf("studio.phx"),
            "select filename || '|' || icdate || '|' || imdate from imageinfo where imageid > 0"));
        for (std::string row; std::getline(rows, row);) {
            const std::size_t bar = row.find('|');
            const std::size_t second = row.find('|', bar + 1);
            ASSERT_NE(second, std::string::npos) << row;
            // "a.jpg|2001-02-06 04:05:06|2012-11-10 09:11:07" is kept under "a.jpg" as
            // "20010206040506|20121110091107", the form of the rest of a row of the copies.
            source[row.substr(0, bar)] = PackedDate(row.substr(bar + 1, second - bar - 1)) + "|" +
                                         PackedDate(row.substr(second + 1));
        }
        std::istringstream copies(
            DbfRows(PathOf("archive_imageinfo.dbf"), {"FILENAME", "ICDATE", "IMDATE"}));
        int compared = 0;
        for (std::string row; std::getline(copies, row);) {
            const std::size_t bar = row.find('|');
            if (row.substr(0, bar).empty()) continue;  // the default entry
            // Checked before the lookup below, because operator[] would add an empty entry for an
            // unknown name.
            ASSERT_EQ(source.count(row.substr(0, bar)), 1u) << row;
            EXPECT_EQ(row.substr(bar + 1), source[row.substr(0, bar)]) << row;
            ++compared;
        }
        // Three pasted and two dragged. Without this count a table with no copies would pass the
        // loop.
        EXPECT_EQ(compared, 5);
    }
    // HasFailure also sees failed EXPECTs, which do not end the test; a failed ASSERT in the body
    // returns before this line.
    if (!HasFailure()) MarkPassed("journey4");
}

}  // namespace
}  // namespace journeys
