// Entries travel between two open Phothecas of different kinds: an
// in-process clipboard round trip (XBase -> SQL) and a faked drag back
// (SQL -> a second XBase) keep every value, category and thumbnail; a marker
// without this process's token, or from a refused copy, pastes files instead.
#include "app/application.h"
#include "browser/browser_ids.h"
#include "browser/image_set_commands.h"
#include "browser/image_set_drop_target.h"
#include "browser/image_set_frame.h"
#include "browser/image_set_window.h"
#include "catalog/definitions.h"
#include "catalog/image_info.h"
#include "catalog/image_set.h"
#include "catalog/photheca.h"
#include "catalog/vocabulary.h"

#include "frame_fixture.h"

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/process.h>
#include <wx/stream.h>
#include <wx/utils.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lvtest {
namespace {

// What an entry holds, apart from its id and entry dates: general fields,
// custom values by field name, category names and the thumbnail bytes.
std::vector<std::string> Contents(ptPhotheca* catalog, long id) {
    std::vector<std::string> out;
    std::unique_ptr<ptImageInfo> record(catalog->GetImageInfo(id));
    if (!record) return {"<missing>"};
    for (int field = FIELD_FILENAME; field <= FIELD_IMAGE_MOD_DATE; ++field) {
        wxString text;
        record->GetFieldText(field, text);
        out.push_back(text.utf8_string());
    }
    std::unique_ptr<CustomFieldDefArray> fields(catalog->GetCustomFields());
    for (size_t i = 0; fields && i < fields->GetCount(); ++i) {
        wxString value;
        catalog->GetCustomValue(id, (*fields)[i].GetAttrId(), value);
        out.push_back(((*fields)[i].GetDescription() + "=" + value).utf8_string());
    }
    std::unique_ptr<CategoryDefArray> categories(catalog->GetCategories());
    for (size_t i = 0; categories && i < categories->GetCount(); ++i)
        if (catalog->IsImageInCategory(id, (*categories)[i].GetId()))
            out.push_back("cat:" + (*categories)[i].GetDescription().utf8_string());
    std::unique_ptr<wxInputStream> thumb(catalog->GetThumbnailStream(id));
    std::string bytes;
    if (thumb) {
        char buffer[4096];
        while (!thumb->Eof()) {
            thumb->Read(buffer, sizeof buffer);
            bytes.append(buffer, thumb->LastRead());
            if (thumb->LastRead() == 0) break;
        }
    }
    out.push_back("thumb bytes " + std::to_string(bytes.size()));
    return out;
}

// Cancels every modal dialog at once; Seen() keeps their titles.
class CancelDialogs : public DialogScript {
public:
    CancelDialogs() : DialogScript([](wxDialog*) { return static_cast<int>(wxID_CANCEL); }) {}
};

// A stand-in for the insert road of dropped or pasted files: keeps the
// names it is offered.
struct OfferedFiles {
    static void Keep(ImageSetFrameContext& /*frame*/, const wxArrayString& offered) {
        for (const wxString& name : offered) names.push_back(name.utf8_string());
    }
    static std::vector<std::string> names;
};
std::vector<std::string> OfferedFiles::names;

class ClipboardTest : public BrowserTest {
protected:
    // Two categories and a custom value on the first two entries.
    static void Decorate(ptPhotheca* catalog, const wxArrayLong& ids) {
        const long trees = catalog->AddCategory("Trees", 0);
        const long sky = catalog->AddCategory("Sky", 0);
        const long place = catalog->AddCustomField("Place", "A40", 0, 0, 0);
        ASSERT_GT(place, 0);
        for (size_t i = 0; i < 2 && i < ids.size(); ++i) {
            std::unique_ptr<ptImageInfo> record(catalog->GetImageInfo(ids[i]));
            ASSERT_TRUE(record);
            record->AddCategory(trees);
            if (i == 1) record->AddCategory(sky);
            ASSERT_TRUE(record->SetCustomValue(place, i == 0 ? "Lake shore" : "Hill"));
            ASSERT_TRUE(catalog->UpdateImage(record.get()));
        }
    }
};

TEST_F(ClipboardTest, EntriesGoXBaseToSqlByClipboardAndBackByDragUnchanged) {
    ImageSetChildFrame* source = MakeAndOpen(Storage::XBase, 3, Folder() + "/source.phb");
    ImageSetChildFrame* middle = MakeAndOpen(Storage::Sql, 0, Folder() + "/middle.phx");
    ImageSetChildFrame* back = MakeAndOpen(Storage::XBase, 0, Folder() + "/back.phb");
    ASSERT_TRUE(source && middle && back);
    ptPhotheca* from = source->GetPhotheca();
    ASSERT_NO_FATAL_FAILURE(Decorate(from, source->GetShownIds()));
    const wxArrayLong ids = source->GetShownIds();
    std::vector<std::vector<std::string>> original;
    for (long id : ids) original.push_back(Contents(from, id));

    // Copy and paste through the clipboard of this process.
    source->GetImageSetWindow()->SelectAll();
    Command(source, wxID_COPY);
    EXPECT_EQ(App().m_clipboardPhotheca, from);
    EXPECT_EQ(App().m_clipboardIds, ids);
    EXPECT_FALSE(ImageSetChildFrame::s_clipboardToken.empty());
    Command(middle, wxID_PASTE);
    Pump();
    ptPhotheca* sql = middle->GetPhotheca();
    ASSERT_EQ(middle->GetShownIds().size(), 3u);
    for (size_t i = 0; i < ids.size(); ++i)
        EXPECT_EQ(Contents(sql, middle->GetShownIds()[i]), original[i]) << i;

    // A faked drag of the SQL entries onto the second XBase frame: moved.
    ImageSetDropTarget target(back);
    App().m_dragPhotheca = sql;
    App().m_dragIds = middle->GetShownIds();
    App().m_dragMove = true;
    App().m_dropDone = false;
    EXPECT_EQ(target.OnDragOver(5, 5, wxDragMove), wxDragMove);
    EXPECT_EQ(target.OnData(5, 5, wxDragMove), wxDragMove);
    EXPECT_TRUE(App().m_dropDone);
    App().m_dragPhotheca = nullptr;
    Pump();
    ptPhotheca* end = back->GetPhotheca();
    ASSERT_EQ(back->GetShownIds().size(), 3u);
    for (size_t i = 0; i < ids.size(); ++i)
        EXPECT_EQ(Contents(end, back->GetShownIds()[i]), original[i]) << i;
    // Moved: the SQL entries are gone.
    std::unique_ptr<ptImageInfo> gone(sql->GetImageInfo(App().m_dragIds[0]));
    EXPECT_FALSE(gone);

    // Entries dragged over a frame of their own Photheca are taken (and copied
    // under new ids, see copy_entries_test.cpp).
    ImageSetDropTarget own(source);
    App().m_dragPhotheca = from;
    EXPECT_EQ(own.OnDragOver(5, 5, wxDragCopy), wxDragCopy);
    App().m_dragPhotheca = nullptr;
}

TEST_F(ClipboardTest, AForeignMarkerOrClearedClipboardPastesNoEntries) {
    ImageSetChildFrame* source = MakeAndOpen(Storage::XBase, 2, Folder() + "/a.phb");
    ImageSetChildFrame* target = MakeAndOpen(Storage::Sql, 0, Folder() + "/b.phx");
    ASSERT_TRUE(source && target);
    // Another process's marker (another token) over our recorded state.
    ASSERT_NO_FATAL_FAILURE(CopyUnderForeignMarker(source));
    {
        // The foreign marker's file names are offered to the insert road
        // (intake's Insert Files dialog in the program; this binary has a
        // stand-in that only keeps them); nothing is added.
        FrameActionRegistry& actions = ImageSetFrameActions();
        const FrameInsertFilesAction previous = actions.InsertFiles();
        actions.AttachInsertFiles(&OfferedFiles::Keep);
        OfferedFiles::names.clear();
        CancelDialogs dialogs;
        Command(target, wxID_PASTE);
        Pump();
        actions.AttachInsertFiles(previous);
        EXPECT_EQ(OfferedFiles::names.size(), 2u);
        EXPECT_TRUE(dialogs.Seen().empty());
    }
    EXPECT_EQ(target->GetShownIds().size(), 0u);
    // After Clear Clipboard nothing is pasted, though the state still names
    // the copied entries.
    Command(source, wxID_COPY);
    Command(source, ID_CLEAR_CLIPBOARD);
    EXPECT_EQ(App().m_clipboardIds.size(), 2u);
    Command(target, wxID_PASTE);
    Pump();
    EXPECT_EQ(target->GetShownIds().size(), 0u);
    // And a paste of our own copy adds them.
    Command(source, wxID_COPY);
    Command(target, wxID_PASTE);
    Pump();
    EXPECT_EQ(target->GetShownIds().size(), 2u);
}

// Whether the frame's update-UI enables Paste, as its menu item and tool show it.
bool PasteEnabled(ImageSetChildFrame* frame) {
    wxUpdateUIEvent update(wxID_PASTE);
    update.SetEventObject(frame);
    frame->GetEventHandler()->ProcessEvent(update);
    return update.GetSetEnabled() && update.GetEnabled();
}

// Events handled until `done` holds, for `seconds` at most; whether it held.
bool PumpUntil(const std::function<bool()>& done, int seconds) {
    const wxLongLong end = wxGetLocalTimeMillis() + 1000L * seconds;
    while (!done() && wxGetLocalTimeMillis() < end) {
        Pump();
        wxMilliSleep(10);
    }
    return done();
}

// Paste is offered while the clipboard holds entries or files, whichever
// program put them there: this one's Copy, another program's file list;
// not after Clear Clipboard, nor once the other program has ended. The frames
// learn it from the toolkit's notice of each change, a moment later.
TEST_F(ClipboardTest, PasteIsOfferedWhileThisOrAnotherProgramHoldsFilesOnTheClipboard) {
    ImageSetChildFrame* source = MakeAndOpen(Storage::XBase, 2, Folder() + "/own.phb");
    ImageSetChildFrame* target = MakeAndOpen(Storage::Sql, 0, Folder() + "/target.phx");
    ASSERT_TRUE(source && target);
    Command(source, ID_CLEAR_CLIPBOARD);
    EXPECT_TRUE(PumpUntil([&] { return !PasteEnabled(target); }, 5)) << "after Clear Clipboard";
    source->GetImageSetWindow()->SelectAll();
    Command(source, wxID_COPY);
    EXPECT_TRUE(PumpUntil([&] { return PasteEnabled(target); }, 5)) << "after this program's Copy";
    Command(source, ID_CLEAR_CLIPBOARD);
    EXPECT_TRUE(PumpUntil([&] { return !PasteEnabled(target); }, 5)) << "after Clear Clipboard";

    const std::string file = Folder() + "/outside.jpg";
    const long pid = wxExecute(
        wxString::Format("%s %s", LV_CLIPBOARD_OWNER, wxString::FromUTF8(file)), wxEXEC_ASYNC);
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(PumpUntil([&] { return PasteEnabled(target); }, 10))
        << "another program's file list";
    wxProcess::Kill(static_cast<int>(pid), wxSIGTERM);
    EXPECT_TRUE(PumpUntil([&] { return !PasteEnabled(target); }, 10))
        << "after the other program ended";
    // The other program's end is seen before the test leaves.
    PumpUntil([&] { return !wxProcess::Exists(static_cast<int>(pid)); }, 5);
}

}  // namespace
}  // namespace lvtest
