// The image-set frame's commands chosen from its menus with the keyboard, as
// a user chooses them, each over a small SQL Photheca of its own, with the
// result read back by programs of their own: Update Thumbnail(s), Update
// Meta Data and Update Image from File (sqlite3, stat), Move Images to Folder
// (ls, sqlite3), Copy and Move Images into Photheca (sqlite3, ls), Page Setup
// kept in the Photheca (sqlite3) and shown again, the Slide Show opened,
// walked with the keys and ended with Escape, and Acquire Image(s) and Insert
// from the test scanner (gm identify, sqlite3). After the slide show (every
// way into and out of it) and after the commands that show a progress window
// or a dialog, the view that had the keyboard has it again: keys typed
// through the X server move it, as the status bar reads.
#include "app/doc_manager.h"
#include "app/locate_file_dialog.h"
#include "app/main_frame.h"
#include "app/meta_data_maps.h"
#include "browser/image_set_drop_target.h"
#include "browser/image_set_frame.h"
#include "browser/image_set_grid_table.h"
#include "browser/image_set_page_setup_dialog.h"
#include "browser/image_set_window.h"
#include "browser/slide_show.h"
#include "browser/slide_show_dialog.h"
#include "catalog/image_info.h"
#include "catalog/image_set.h"
#include "catalog/image_types.h"
#include "catalog/photheca.h"
#include "catalog/xb_photheca.h"
#include "editor/image_child_frame.h"
#include "foundation/message_box.h"
#include "foundation/rtype_ctrl.h"
#include "intake/acquire_images_dialog.h"
#include "intake/image_dialogs.h"
#include "intake/insert_files_dialog.h"
#include "intake/meta_data_action_dialog.h"
#include "intake/meta_data_apply.h"
#include "sqlstore/sql_photheca.h"

#include "chooser_answers.h"
#include "journey_fixture.h"
#include "journey_menu_steps.h"
#include "journey_pictures.h"
#include "real_input.h"
#include "scan_driver.h"
#include "screen_helpers.h"
#include "slow_progress.h"
#include "step_walk.h"
#include "toolkit_messages.h"

#include <wx/checkbox.h>
#include <wx/clipbrd.h>
#include <wx/combobox.h>
#include <wx/dataobj.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/mdi.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/radiobox.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>
#include <wx/wfstream.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace journeys {
namespace {

constexpr int kWidth = 120;
constexpr int kHeight = 90;

std::string Trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

// Waits, running the event loop, until `done` holds (asked at most five times
// a second, since it may start a reader) or half a minute has gone.
bool Eventually(const std::function<bool()>& done) {
    auto last = std::chrono::steady_clock::now() - std::chrono::seconds(1);
    bool met = false;
    RunLoopUntil(
        [&] {
            const auto now = std::chrono::steady_clock::now();
            if (now - last < std::chrono::milliseconds(200)) return false;
            last = now;
            met = done();
            return met;
        },
        std::chrono::seconds(30));
    return met;
}

// Answers a dialog of class T with `steps` (what the user does in it, ending
// it); any other dialog fails the test and is cancelled at once, so that a
// command wired to the wrong dialog cannot leave the journey waiting.
template <class T>
DialogScript::Answer InDialog(const char* what, std::function<void(T*)> steps) {
    return [what, steps](wxDialog* dialog) {
        if (dynamic_cast<T*>(dialog) == nullptr) {
            ADD_FAILURE() << what << " expected, shown: " << dialog->GetTitle().utf8_string();
            return static_cast<int>(wxID_CANCEL);
        }
        return Later([steps](wxDialog* shown) { steps(static_cast<T*>(shown)); })(dialog);
    };
}

class Commands : public JourneyTest {
protected:
    // A new SQL Photheca "commands_<name>.phx" with `count` entries of the
    // pictures p0.jpg ... in the folder "commands_<name>", each with an 8 x 8
    // thumbnail of another colour than its picture; the pictures are linked
    // files, or stored in the Photheca when `stored`. The program is started
    // and the Photheca opened; its frame, or null.
    ImageSetChildFrame* Open(const std::string& name, int count, bool stored,
                             const std::function<void(ptPhotheca&)>& prepare = nullptr) {
        if (!Make(name, count, stored, false, prepare)) return nullptr;
        WriteSetting("ShowSplash", 0L);
        if (!Start()) return nullptr;
        ImageSetChildFrame* frame = OpenThroughMenu(m_path);
        if (frame == nullptr || frame->GetImageSetWindow() == nullptr) return nullptr;
        return frame;
    }

    // Makes the Photheca of Open, in XBase "commands_<name>.phb" when `xbase`,
    // without starting the program; m_path and m_pictures name it.
    bool Make(const std::string& name, int count, bool stored, bool xbase,
              const std::function<void(ptPhotheca&)>& prepare = nullptr) {
        m_path = PathOf("commands_" + name + (xbase ? ".phb" : ".phx"));
        m_pictures = PathOf("commands_" + name);
        if (!wxFileName::Mkdir(wxString::FromUTF8(m_pictures), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL))
            return false;
        const std::string thumb = m_pictures + "/stale-thumbnail.jpg";
        if (!WritePicture(thumb, 40, 8, 8)) return false;
        {
            std::unique_ptr<ptPhotheca> made;
            if (xbase)
                made = std::make_unique<xbPhotheca>(nullptr);
            else
                made = std::make_unique<sqlitePhotheca>();
            ptPhotheca& catalog = *made;
            if (!catalog.Create(m_path)) return false;
            if (prepare) prepare(catalog);
            const wxDateTime when(1, wxDateTime::Jan, 2020, 12, 0, 0);
            for (int i = 0; i < count; ++i) {
                const std::string file = m_pictures + "/" + Name(i);
                if (!WritePicture(file, i, kWidth, kHeight)) return false;
                std::unique_ptr<ptImageInfo> info(catalog.CreateImageInfo(
                    0, wxString::FromUTF8(Name(i)), wxString::FromUTF8(m_pictures), wxString(),
                    ImageTypeFromExtension("jpg"), kWidth, kHeight,
                    static_cast<long>(wxFileName::GetSize(file).GetValue()), 0, when, when, when,
                    when, nullptr, nullptr));
                wxFFileInputStream data(wxString::FromUTF8(file));
                wxFFileInputStream thumbnail(wxString::FromUTF8(thumb));
                if (!catalog.AddImage(info.get(), stored ? &data : nullptr, &thumbnail))
                    return false;
            }
            if (!catalog.Close()) return false;
        }
        return true;
    }

    static std::string Name(int i) { return "p" + std::to_string(i) + ".jpg"; }

    std::string Query(const std::string& sql) const { return SqliteQuery(m_path, sql); }

    // The stored thumbnails, one line per entry: its id and its encoded text.
    std::string Thumbnails() const {
        return Query(
            "select imageid, hex(data) from imagedata where datatype = 'T' order by imageid, "
            "blocknum");
    }

    // The stored thumbnail of entry `id` as encoded text.
    std::string Thumbnail(long id) const {
        return Query("select hex(data) from imagedata where datatype = 'T' and imageid = " +
                     std::to_string(id) + " order by blocknum");
    }

    // The width, height and format of entry `id`'s stored thumbnail as
    // gm identify reads them, the blocks read with Python's sqlite3 module
    // and decoded there (an offset byte, then each byte less the offset, with
    // 01 01, 01 02 and 01 03 for 00, 01 and 27).
    std::string ThumbnailFormat(long id) const {
        const std::string script = PathOf("commands_thumbnail.py");
        if (!wxFileName::FileExists(wxString::FromUTF8(script))) {
            wxFFile out(wxString::FromUTF8(script), "w");
            out.Write(
                "import sqlite3, sys\n"
                "db = sqlite3.connect(sys.argv[1])\n"
                "db.text_factory = bytes\n"
                "rows = db.execute(\"select data from imagedata where datatype = 'T' and \"\n"
                "                  \"imageid = ? order by blocknum\", (int(sys.argv[2]),))\n"
                "out = bytearray()\n"
                "for (data,) in rows:\n"
                "    data = bytes(data)\n"
                "    i = 1\n"
                "    while i < len(data):\n"
                "        x = data[i]\n"
                "        if x == 1:\n"
                "            i += 1\n"
                "            x = {1: 0, 2: 1, 3: 0x27}[data[i]]\n"
                "        out.append((x + data[0]) % 256)\n"
                "        i += 1\n"
                "sys.stdout.buffer.write(out)\n");
        }
        return RunCommand("/usr/bin/python3 " + Quoted(script) + " " + Quoted(m_path) + " " +
                          std::to_string(id) + " | gm identify -format '%w %h %m' -")
            .output;
    }

    std::string m_path;
    std::string m_pictures;
};

TEST_F(Commands, UpdateThumbnailsMakesTheSelectedThumbnailsFromTheirPictures) {
    ImageSetChildFrame* frame = Open("thumbnails", 3, false);
    ASSERT_NE(frame, nullptr);
    const std::string before[] = {Thumbnail(1), Thumbnail(2), Thumbnail(3)};
    ASSERT_EQ(before[0].size(), before[1].size()) << "one stale thumbnail for all";
    ClickThumbnail(frame->GetImageSetWindow(), 0, false);
    ClickThumbnail(frame->GetImageSetWindow(), 2, true);
    ASSERT_EQ(2u, frame->GetSelection().size());

    ASSERT_TRUE(ChooseMenuPath(Frame(), {"Edit", "Update Thumbnail(s)"}));
    // The two selected thumbnails are made anew, the third keeps the stale one.
    EXPECT_TRUE(Eventually([&] { return Thumbnail(1) != before[0] && Thumbnail(3) != before[2]; }))
        << Thumbnails();
    EXPECT_EQ(before[1], Thumbnail(2));
    // Made from the 120 x 90 pictures: of their proportions, larger than the
    // stale 8 x 8.
    EXPECT_EQ(ThumbnailFormat(2), "8 8 JPEG\n");
    for (long id : {1L, 3L}) {
        int width = 0, height = 0;
        const std::string format = ThumbnailFormat(id);
        ASSERT_EQ(2, std::sscanf(format.c_str(), "%d %d", &width, &height)) << format;
        EXPECT_GT(width, 8) << format;
        EXPECT_EQ(width * kHeight, height * kWidth) << format;
    }
    EXPECT_FALSE(wxIsBusy());
}

// Ctrl+W closes the last Photheca, and the empty main frame's status bar no longer reads
// its position and selection.
TEST_F(Commands, ClosingTheLastPhothecaEmptiesTheStatusBar) {
    ImageSetChildFrame* frame = Open("close_status", 2, false);
    ASSERT_NE(frame, nullptr);
    ClickThumbnail(frame->GetImageSetWindow(), 0, false);
    UserKey('A', wxMOD_CONTROL);
    wxStatusBar* bar = Frame()->GetStatusBar();
    ASSERT_NE(bar, nullptr);
    auto texts = [bar] {
        wxString all;
        for (int i = 0; i < bar->GetFieldsCount(); ++i) all << bar->GetStatusText(i) << "|";
        return all;
    };
    ASSERT_TRUE(Eventually([&] { return texts().Contains("2 images selected"); }))
        << texts().utf8_string();
    UserKey('W', wxMOD_CONTROL);
    ASSERT_TRUE(Eventually([] { return App().m_docManager->GetDocumentsVector().empty(); }))
        << "Ctrl+W closed no Photheca";
    const std::string empty(bar->GetFieldsCount(), '|');
    EXPECT_TRUE(Eventually([&] { return texts().utf8_string() == empty; }))
        << texts().utf8_string();
}

// The thumbnails and grid rows of `frame` that the X server holds blank, as
// xwd reads the main frame's window into `shot` (nothing is asked to draw): a
// cell or a row's first cell of one or two colours has drawn nothing. "" when
// all drew.
std::string BlankParts(ImageSetChildFrame* frame, const std::string& shot,
                       const wxRect& covered = wxRect()) {
    wxWindow* top = wxGetTopLevelParent(frame);
    if (lvtest::ColoursHeld(lvtest::XidOf(top), shot) == 0) return "the frame cannot be read";
    const wxImage image(wxString::FromUTF8(shot), wxBITMAP_TYPE_PNG);
    const wxPoint origin = top->GetScreenPosition();
    auto colours = [&](wxWindow* window, wxRect rect) {
        if (!covered.IsEmpty() &&
            covered.Intersects(wxRect(window->ClientToScreen(rect.GetPosition()), rect.GetSize())))
            return 99;
        rect.SetPosition(window->ClientToScreen(rect.GetPosition()) - origin);
        rect.Deflate(2);
        rect.Intersect(wxRect(image.GetSize()));
        return rect.IsEmpty() ? 0 : ColourCount(image.GetSubImage(rect));
    };
    std::string blank;
    ImageSetWindow* thumbnails = frame->GetImageSetWindow();
    const ThumbnailLayout& layout = thumbnails->GetLayout();
    for (size_t p = 0; p < frame->GetShownIds().size(); ++p) {
        int x = 0, y = 0;
        thumbnails->GetCellPosition(static_cast<int>(p), x, y);
        const wxPoint at = thumbnails->CalcScrolledPosition(wxPoint(x, y));
        if (colours(thumbnails, wxRect(at, wxSize(layout.cellWidth, layout.cellHeight))) < 3)
            blank += "thumbnail " + std::to_string(p) + "; ";
    }
    ImageSetGrid* grid = frame->GetGrid();
    if (!grid->IsShownOnScreen()) return blank + "the grid is not on the screen";
    for (int row = 0; row < grid->GetNumberRows(); ++row) {
        const wxRect cell = grid->CellToRect(row, 0);
        const wxRect shown(grid->CalcScrolledPosition(cell.GetPosition()), cell.GetSize());
        if (colours(grid->GetGridWindow(), shown) < 3)
            blank += "grid row " + std::to_string(row) + "; ";
    }
    return blank;
}

// A file list (as a file manager copies or drops files) naming a file no
// longer there, pasted with Ctrl+V and dropped on the thumbnails, in each
// storage: a box names the missing file, the Insert Files dialog lists the
// file that is there, and after the box every thumbnail and grid row is
// drawn, whether the insert is cancelled or confirmed (the pixels read with
// xwd; the entries counted by sqlite3 and dbfread).
TEST_F(Commands, PasteOrDropOfFilesTellsWhichWereNotTakenAndTheFrameStaysDrawn) {
    struct Photheca {
        std::string path, pictures;
        bool xbase;
    };
    std::vector<Photheca> made;
    for (bool xbase : {false, true}) {
        ASSERT_TRUE(Make(xbase ? "paste_xbase" : "paste_sql", 3, false, xbase));
        made.push_back({m_path, m_pictures, xbase});
    }
    const std::string shot = PathOf("commands_frame_drawn.png");
    // The Insert Files dialog, not its wizard: Ok confirms it at once.
    WriteSetting("UseWizards", 0L);
    WriteSetting("ShowSplash", 0L);
    ASSERT_TRUE(Start());
    for (const Photheca& photheca : made) {
        SCOPED_TRACE(photheca.path);
        auto entries = [&] {
            if (!photheca.xbase)
                return SqliteQuery(photheca.path,
                                   "select count(*) from imageinfo where imageid <> 0");
            const std::string base = photheca.path.substr(0, photheca.path.size() - 4);
            const std::string rows = DbfRows(base + "_imageinfo.dbf", {"IMAGEID"});
            return std::to_string(std::count(rows.begin(), rows.end(), '\n') - 1) + "\n";
        };
        ImageSetChildFrame* frame = OpenThroughMenu(photheca.path);
        ASSERT_NE(frame, nullptr);
        ASSERT_EQ(frame->GetShownIds().size(), 3u);
        const std::string here = photheca.pictures + "/here.jpg";
        const std::string gone = photheca.pictures + "/gone.jpg";
        ASSERT_TRUE(WritePicture(here, 3, kWidth, kHeight));
        wxArrayString names;
        names.Add(wxString::FromUTF8(here));
        names.Add(wxString::FromUTF8(gone));
        const struct {
            const char* road;
            bool paste;       // Edit > Paste, else a drop on the thumbnails
            bool windowOver;  // a window over the frame while the dialog is up
            bool confirm;     // Ok in the Insert Files dialog, else Cancel
            const char* count;
        } cases[] = {{"paste, cancelled", true, false, false, "3\n"},
                     {"drop, a window over the frame, confirmed", false, true, true, "4\n"}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.road);
            wxString told;
            m_dialogs.Add([&told](wxDialog* dialog) {
                if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) told = box->GetMessage();
                return static_cast<int>(wxID_OK);
            });
            wxArrayString listed;
            m_dialogs.Add(InDialog<InsertFilesDialog>("the Insert Files dialog", [&](auto* insert) {
                listed = insert->m_fileList->GetStrings();
                if (c.windowOver) {
                    // Another window comes and goes over the thumbnails and the
                    // grid: what it uncovered is drawn again while the dialog is up.
                    lvtest::DrawWatch drawn;
                    wxWindow* thumbnails = frame->GetImageSetWindow();
                    auto* over = new wxFrame(
                        nullptr, wxID_ANY, "over", thumbnails->GetScreenPosition(),
                        wxSize(insert->GetScreenRect().x - thumbnails->GetScreenPosition().x,
                               frame->GetSize().y),
                        wxBORDER_NONE | wxFRAME_NO_TASKBAR);
                    over->SetBackgroundColour(*wxRED);
                    over->Show();
                    EXPECT_TRUE(Eventually([&] { return drawn.Drew(over->GetHandle()); }))
                        << "the window over the frame did not draw";
                    over->Destroy();
                    std::string blank;
                    EXPECT_TRUE(Eventually([&] {
                        return (blank = BlankParts(frame, shot, insert->GetScreenRect())).empty();
                    })) << "blank beside the dialog: "
                        << blank;
                }
                UserClick(insert->FindWindow(c.confirm ? wxID_OK : wxID_CANCEL));
            }));
            if (c.paste) {
                auto* files = new wxFileDataObject;
                for (const wxString& name : names) files->AddFile(name);
                ASSERT_TRUE(wxTheClipboard->Open());
                wxTheClipboard->SetData(files);
                wxTheClipboard->Close();
                // The menu closes over the thumbnails and the grid as the
                // command starts: they draw again behind its box.
                ASSERT_TRUE(ChooseMenuPath(Frame(), {"Edit", "Paste"}));
            } else {
                auto* target =
                    dynamic_cast<ImageSetDropTarget*>(frame->GetImageSetWindow()->GetDropTarget());
                ASSERT_NE(target, nullptr);
                target->OnDropFiles(10, 10, names);
            }
            EXPECT_TRUE(Eventually([&] { return m_dialogs.Left() == 0; })) << "no box or no dialog";
            EXPECT_NE(told.Find(wxString::FromUTF8(gone)), wxNOT_FOUND) << told.utf8_string();
            EXPECT_EQ(told.Find(wxString::FromUTF8(here)), wxNOT_FOUND) << told.utf8_string();
            ASSERT_EQ(listed.size(), 1u);
            EXPECT_EQ(listed[0], wxString::FromUTF8(here));
            EXPECT_TRUE(Eventually([&] { return entries() == c.count; })) << entries();
            std::string blank;
            EXPECT_TRUE(Eventually([&] { return (blank = BlankParts(frame, shot)).empty(); }))
                << "blank after the box: " << blank;
        }
    }
}

// A file list (as a file manager copies files) of which no file is there
// any more, pasted with Edit > Paste, in each storage: the box names the
// files, its Ok is clicked through the X server, and nothing opens after it
// (neither the Insert wizard nor its dialog); the entries stay as they were
// (sqlite3, dbfread).
TEST_F(Commands, APastedListOfMissingFilesOpensNothingAfterItsBox) {
    std::vector<std::pair<std::string, bool>> made;
    for (bool xbase : {false, true}) {
        ASSERT_TRUE(Make(xbase ? "paste_gone_xbase" : "paste_gone_sql", 2, false, xbase));
        made.emplace_back(m_path, xbase);
    }
    WriteSetting("ShowSplash", 0L);
    ASSERT_TRUE(Start());
    for (const auto& [path, xbase] : made) {
        SCOPED_TRACE(path);
        ImageSetChildFrame* frame = OpenThroughMenu(path);
        ASSERT_NE(frame, nullptr);
        const std::string folder = path.substr(0, path.size() - 4);
        auto* files = new wxFileDataObject;
        files->AddFile(wxString::FromUTF8(folder + "/gone1.jpg"));
        files->AddFile(wxString::FromUTF8(folder + "/gone2.jpg"));
        ASSERT_TRUE(wxTheClipboard->Open());
        wxTheClipboard->SetData(files);
        wxTheClipboard->Close();
        // Any dialog after the box has no answer: it fails the journey.
        const int before = m_dialogs.Shown();
        m_dialogs.Add(
            lvtest::ClickMessageBoxButton("These files no longer exist and were not taken:\n" +
                                              folder + "/gone1.jpg\n" + folder + "/gone2.jpg",
                                          wxID_OK));
        ASSERT_TRUE(ChooseMenuPath(Frame(), {"Edit", "Paste"}));
        EXPECT_EQ(m_dialogs.Left(), 0u) << "no box";
        EXPECT_EQ(m_dialogs.Shown(), before + 1) << "more than the box opened";
        m_dialogs.Clear();
        if (!xbase) {
            EXPECT_EQ(SqliteQuery(path, "select count(*) from imageinfo where imageid <> 0"),
                      "2\n");
        } else {
            const std::string rows = DbfRows(folder + "_imageinfo.dbf", {"IMAGEID"});
            EXPECT_EQ(std::count(rows.begin(), rows.end(), '\n'), 3) << rows;
        }
    }
    Stop();
}

TEST_F(Commands, UpdateMetaDataCopiesTheArtistIntoItsMappedField) {
    // The program's meta-data maps: the artist goes to "Credit".
    MetaDataMap map;
    map.m_description = "Artist";
    map.m_customField = "Credit";
    WriteSetting("/MetaDataMaps/0", map.ToString());
    ImageSetChildFrame* frame = Open("meta_data", 2, false, [](ptPhotheca& catalog) {
        catalog.AddCustomField("Credit", "A40", CUSTOM_FIELD_STRING, 1, 0);
    });
    ASSERT_NE(frame, nullptr);
    // The second picture gets an artist after it was catalogued.
    const CommandResult exif = RunCommand("exiftool -q -overwrite_original -Artist='Ansel Adams' " +
                                          Quoted(m_pictures + "/" + Name(1)));
    ASSERT_EQ(exif.status, 0) << exif.output;
    const std::string credits =
        "select imageid, value from attrvalue join attr using (attrid) where desc = 'Credit' "
        "and value <> '' order by imageid";
    ASSERT_EQ(Query(credits), "");

    ClickThumbnail(frame->GetImageSetWindow(), 0, false);
    UserKey('A', wxMOD_CONTROL);
    ASSERT_EQ(2u, frame->GetSelection().size());
    // The EXIF names no map covers are asked about once: the user ignores
    // them all.
    m_dialogs.Add(InDialog<MetaDataActionDialog>("the meta-data question", [](auto* action) {
        action->GetActionBox()->SetSelection(METADATA_IGNORE_ALL);
        UserClick(action->FindWindow(wxID_OK));
    }));
    ASSERT_TRUE(ChooseMenuPath(Frame(), {"Edit", "Update Meta Data"}));
    EXPECT_TRUE(Eventually([&] { return Query(credits) == "2|Ansel Adams\n"; })) << Query(credits);
    EXPECT_EQ(m_dialogs.Left(), 0u);
}

// Edit > Update Meta Data over an entry whose picture has EXIF names that no
// map or field covers: the question opens on "Ignore this Meta Data Field",
// the arrow keys typed through the X server choose (not only move the
// keyboard), and Return at once takes the choice reached. Down takes "Ignore
// All": asked once, no map stored; Up, Up then takes "Add New Custom Field
// for All": asked once, the artist's field added and filled. Python reads
// the maps in the settings file, sqlite3 the fields.
TEST_F(Commands, TheMetaDataQuestionIsAnsweredWithTheArrowKeysAndReturn) {
    ImageSetChildFrame* frame = Open("meta_keys", 1, false);
    ASSERT_NE(frame, nullptr);
    const CommandResult exif = RunCommand("exiftool -q -overwrite_original -Artist='Ansel Adams' " +
                                          Quoted(m_pictures + "/" + Name(0)));
    ASSERT_EQ(exif.status, 0) << exif.output;
    const std::string artist =
        "select value from attrvalue join attr using (attrid) where desc = 'Artist'";
    const struct {
        const char* keys;
        std::vector<int> typed;
        int chosen;
        const char* artistAfter;  // what sqlite3 reads of the field Artist
    } cases[] = {
        {"Down", {WXK_DOWN}, METADATA_IGNORE_ALL, ""},
        {"Up, Up", {WXK_UP, WXK_UP}, METADATA_ADD_ALL, "Ansel Adams\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        int asked = 0;
        m_dialogs.Add(InDialog<MetaDataActionDialog>("the meta-data question", [&](auto* action) {
            ++asked;
            EXPECT_TRUE(Eventually([&] { return lvtest::KeyboardControl(action) != nullptr; }))
                << "the question has no control with the keyboard";
            EXPECT_EQ(action->GetActionBox()->GetSelection(), METADATA_IGNORE) << "at the start";
            for (int key : c.typed) UserKey(key);
            EXPECT_EQ(action->GetActionBox()->GetSelection(), c.chosen) << "the keys chose";
            UserKey(WXK_RETURN);
        }));
        ClickThumbnail(frame->GetImageSetWindow(), 0, false);
        ASSERT_TRUE(ChooseMenuPath(Frame(), {"Edit", "Update Meta Data"}));
        EXPECT_TRUE(Eventually([&] { return asked > 0 && m_dialogs.Left() == 0; }));
        EXPECT_TRUE(Eventually([&] { return Query(artist) == c.artistAfter; })) << Query(artist);
        EXPECT_EQ(asked, 1) << "the question came again";
        EXPECT_EQ(StoredSetting("MetaDataMaps", "0"), "<none>\n") << "a map was stored";
        m_dialogs.Clear();
    }
}

TEST_F(Commands, UpdateImageFromFileStoresTheChosenPicture) {
    ImageSetChildFrame* frame = Open("from_file", 2, true);
    ASSERT_NE(frame, nullptr);
    const std::string bigger = m_pictures + "/bigger.png";
    ASSERT_TRUE(WritePicture(bigger, 7, 200, 150));
    const std::string bytes = RunCommand("stat -c %s " + Quoted(bigger)).output;
    ClickThumbnail(frame->GetImageSetWindow(), 1, false);
    ASSERT_EQ(1u, frame->GetSelection().size());

    m_dialogs.Add(ChooseFile(wxString::FromUTF8(bigger)));
    ASSERT_TRUE(ChooseMenuPath(Frame(), {"Edit", "Update Image from File"}));
    const std::string entries =
        "select imageid, width, height, datasize from imageinfo where "
        "imageid <> 0 order by imageid";
    const std::string expected =
        "1|120|90|" + Trimmed(RunCommand("stat -c %s " + Quoted(m_pictures + "/p0.jpg")).output) +
        "\n2|200|150|" + Trimmed(bytes) + "\n";
    EXPECT_TRUE(Eventually([&] { return Query(entries) == expected; })) << Query(entries);
    EXPECT_EQ(m_dialogs.Left(), 0u);
    // The stored picture is the chosen file's bytes.
    EXPECT_EQ(Query("select count(*) from imagedata where imageid = 2 and datatype = 'I'"), "1\n");
}

TEST_F(Commands, MoveImagesToFolderMovesTheFilesAndTheirEntries) {
    ImageSetChildFrame* frame = Open("to_folder", 2, false);
    ASSERT_NE(frame, nullptr);
    const std::string target = PathOf("commands_to_folder_target");
    ASSERT_TRUE(wxMkdir(wxString::FromUTF8(target)));
    ClickThumbnail(frame->GetImageSetWindow(), 0, false);
    UserKey('A', wxMOD_CONTROL);
    ASSERT_EQ(2u, frame->GetSelection().size());

    m_dialogs.Add(InDialog<MoveImagesDialog>("the Move dialog", [&target](auto* move) {
        UserType(move->m_path, wxString::FromUTF8(target));
        UserClick(move->FindWindow(wxID_OK));
    }));
    ASSERT_TRUE(ChooseMenuPath(Frame(), {"Edit", "Move Images to Folder"}));
    const std::string paths =
        "select filename, path from imageinfo where imageid <> 0 order by imageid";
    const std::string expected = "p0.jpg|" + target + "\np1.jpg|" + target + "\n";
    EXPECT_TRUE(Eventually([&] { return Query(paths) == expected; })) << Query(paths);
    EXPECT_EQ(m_dialogs.Left(), 0u);
    EXPECT_EQ(RunCommand("ls " + Quoted(target)).output, "p0.jpg\np1.jpg\n");
    EXPECT_EQ(RunCommand("ls " + Quoted(m_pictures)).output, "stale-thumbnail.jpg\n");
}

TEST_F(Commands, CopyAndMoveImagesIntoPhothecaStoreTheFilesAndMoveRemovesThem) {
    ImageSetChildFrame* frame = Open("into", 2, false);
    ASSERT_NE(frame, nullptr);
    const std::string storage =
        "select imageid, storagetype from imageinfo where imageid <> 0 order by imageid";
    ASSERT_EQ(Query(storage), "1|L\n2|L\n");

    ClickThumbnail(frame->GetImageSetWindow(), 0, false);
    m_dialogs.Add(ExpectMessage("copy selected image files"));
    ASSERT_TRUE(ChooseMenuPath(Frame(), {"Edit", "Copy Images into Photheca"}));
    EXPECT_TRUE(Eventually([&] { return Query(storage) == "1|I\n2|L\n"; })) << Query(storage);
    EXPECT_EQ(m_dialogs.Left(), 0u);

    ClickThumbnail(frame->GetImageSetWindow(), 1, false);
    ASSERT_EQ(1u, frame->GetSelection().size());
    m_dialogs.Add(ExpectMessage("move selected image files"));
    ASSERT_TRUE(ChooseMenuPath(Frame(), {"Edit", "Move Images into Photheca"}));
    EXPECT_TRUE(Eventually([&] { return Query(storage) == "1|I\n2|I\n"; })) << Query(storage);
    EXPECT_EQ(m_dialogs.Left(), 0u);
    EXPECT_EQ(Query("select imageid from imagedata where datatype = 'I' and blocknum = 0 order "
                    "by imageid"),
              "1\n2\n");
    // The copied file stays, the moved one is gone.
    EXPECT_EQ(RunCommand("ls " + Quoted(m_pictures)).output, "p0.jpg\nstale-thumbnail.jpg\n");
}

TEST_F(Commands, PageSetupIsKeptInThePhothecaAndShownAgain) {
    ImageSetChildFrame* frame = Open("page_setup", 1, false);
    ASSERT_NE(frame, nullptr);
    m_dialogs.Add(InDialog<PageSetupDialog>("the page setup", [](auto* setup) {
        UserType(setup->GetLayoutField(PageSetupDialog::ROWS), "7");
        UserType(setup->GetLayoutField(PageSetupDialog::COLS), "2");
        UserClick(setup->FindWindow(wxID_OK));
    }));
    ASSERT_TRUE(ChooseMenuPath(Frame(), {"File", "Page Setup"}));
    const std::string layout =
        "select configkey, value from config where configkey like '%Rows' or configkey like "
        "'%Cols' order by configkey";
    EXPECT_TRUE(Eventually([&] {
        return Query(layout) == "USER_/ImageSetPrintout/Cols|2\nUSER_/ImageSetPrintout/Rows|7\n";
    })) << Query(layout);
    EXPECT_EQ(m_dialogs.Left(), 0u);

    // The next page setup starts from what was kept.
    wxString rows, cols;
    m_dialogs.Add(InDialog<PageSetupDialog>("the page setup", [&](auto* setup) {
        rows = setup->GetLayoutField(PageSetupDialog::ROWS)->GetValue();
        cols = setup->GetLayoutField(PageSetupDialog::COLS)->GetValue();
        UserClick(setup->FindWindow(wxID_CANCEL));
    }));
    ASSERT_TRUE(ChooseMenuPath(Frame(), {"File", "Page Setup"}));
    EXPECT_TRUE(Eventually([&] { return m_dialogs.Left() == 0u && !rows.empty(); }));
    EXPECT_EQ(rows, "7");
    EXPECT_EQ(cols, "2");
}

// The full-screen show on the screen, if one is.
SlideShowFrame* ShownSlideShow() {
    for (wxWindow* top : wxTopLevelWindows)
        if (auto* found = dynamic_cast<SlideShowFrame*>(top))
            if (found->IsShown() && !found->IsBeingDeleted()) return found;
    return nullptr;
}

// The show's own advance is off (a delay of 0), so only the keys move it.
// After Escape the thumbnails have the keyboard again: Home and Right, sent
// through the X server, move the selection there.
TEST_F(Commands, SlideShowOpensWalksThePicturesWithTheKeysAndEndsWithEscape) {
    WriteSetting("/SlideShowDialog/Seconds", 0L);
    ImageSetChildFrame* frame = Open("slide_show", 3, false);
    ASSERT_NE(frame, nullptr);
    ClickThumbnail(frame->GetImageSetWindow(), 0, false);
    UserKey('A', wxMOD_CONTROL);
    ASSERT_EQ(3u, frame->GetSelection().size());

    m_dialogs.Add(InDialog<SlideShowDialog>(
        "the slide show dialog", [](auto* dialog) { UserClick(dialog->FindWindow(wxID_OK)); }));
    ASSERT_TRUE(ChooseMenuPath(Frame(), {"Tools", "Slide Show..."}));
    SlideShowFrame* show = nullptr;
    auto findShow = [&] { return show = ShownSlideShow(); };
    ASSERT_TRUE(Eventually([&] { return findShow() != nullptr && show->IsActive(); }))
        << "the slide show did not come up with the keyboard";
    EXPECT_EQ(0, show->GetPosition());
    UserKey(WXK_RIGHT);
    EXPECT_TRUE(Eventually([&] { return show->GetPosition() == 1; }));
    UserKey(WXK_END);
    EXPECT_TRUE(Eventually([&] { return show->GetPosition() == 2; }));
    UserKey(WXK_HOME);
    EXPECT_TRUE(Eventually([&] { return show->GetPosition() == 0; }));
    UserKey(WXK_ESCAPE);
    EXPECT_TRUE(Eventually([&] { return findShow() == nullptr; })) << "Escape left it open";
    EXPECT_EQ(m_dialogs.Left(), 0u);
    const wxArrayLong shown = frame->GetShownIds();
    lvtest::xinput::Key(0xff50);  // Home
    lvtest::xinput::Key(0xff53);  // Right
    EXPECT_TRUE(Eventually([&] {
        return frame->GetSelection().size() == 1u && frame->GetSelection()[0] == shown[1];
    })) << "the thumbnails did not get the keys back: "
        << frame->GetSelection().size() << " selected";
}

// A picture whose file is gone, reached in the full-screen show with Right:
// the Locate File box comes up over the show (no window manager places or
// raises it), drawn and holding what was drawn (its window's pixels read
// with xwd), with the X keyboard focus; the path typed reaches its field,
// Return takes it, and the show has the keys back for Escape.
TEST_F(Commands, SlideShowAsksForAMissingFileInABoxOverTheShowWithTheKeyboard) {
    ImageSetChildFrame* frame = Open("slide_show_missing", 2, false);
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(wxRemoveFile(wxString::FromUTF8(m_pictures + "/" + Name(1))));
    const std::string found = m_pictures + "/found.jpg";
    ASSERT_TRUE(WritePicture(found, 7, kWidth, kHeight));
    ClickThumbnail(frame->GetImageSetWindow(), 0, false);
    UserKey('A', wxMOD_CONTROL);
    ASSERT_EQ(2u, frame->GetSelection().size());

    m_dialogs.Add(InDialog<SlideShowDialog>(
        "the slide show dialog", [](auto* dialog) { UserClick(dialog->FindWindow(wxID_OK)); }));
    ASSERT_TRUE(ChooseMenuPath(Frame(), {"Tools", "Slide Show..."}));
    SlideShowFrame* show = nullptr;
    auto findShow = [&] { return show = ShownSlideShow(); };
    ASSERT_TRUE(Eventually([&] { return findShow() != nullptr && show->IsActive(); }))
        << "the slide show did not come up with the keyboard";

    const std::string shot = PathOf("slide_show_locate.png");
    lvtest::DrawWatch drawn;
    ASSERT_TRUE(drawn.Works());
    bool answered = false;
    m_dialogs.Add([&](wxDialog* dialog) {
        auto* locate = dynamic_cast<LocateFileDialog*>(dialog);
        EXPECT_NE(locate, nullptr) << "expected Locate File, got " << dialog->GetTitle();
        if (locate == nullptr) return static_cast<int>(wxID_CANCEL);
        EXPECT_EQ(locate->GetParent(), show) << "the box belongs to another window";
        wxWeakRef<wxDialog> box(dialog);
        const auto closeIt = [box] {
            if (box && box->IsModal()) box->EndModal(wxID_CANCEL);
        };
        std::vector<lvtest::WalkStep> steps;
        steps.push_back({"the box is drawn and has the X keyboard focus", nullptr,
                         [box, &drawn] {
                             return box && drawn.Drew(box->GetHandle()) &&
                                    lvtest::xinput::Focus() == lvtest::XidOf(box.get());
                         },
                         std::chrono::seconds(30), closeIt});
        steps.push_back({"the box holds what was drawn, over the show",
                         [box, &shot] {
                             const int colours =
                                 lvtest::ColoursHeld(lvtest::XidOf(box.get()), shot);
                             EXPECT_GT(colours, 8) << "the box is black over the show: " << shot;
                         },
                         nullptr});
        steps.push_back({"the path typed reaches the box's field",
                         [&found] {
                             lvtest::xinput::Key('a', true);
                             lvtest::xinput::Text(found);
                         },
                         [locate, box, &found] {
                             return box &&
                                    locate->GetPathField()->GetValue() == wxString::FromUTF8(found);
                         },
                         std::chrono::seconds(30), closeIt});
        steps.push_back({"Return takes the path", [] { lvtest::xinput::Key(0xff0d); },
                         [box] { return !box || !box->IsModal(); }, std::chrono::seconds(30),
                         closeIt});
        lvtest::StepWalk::Start(std::move(steps), [&answered] { answered = true; });
        return static_cast<int>(wxID_NONE);
    });
    lvtest::xinput::Key(0xff53);  // Right
    ASSERT_TRUE(Eventually([&] { return answered && m_dialogs.Left() == 0u; }))
        << "Locate File did not come";
    EXPECT_TRUE(Eventually([&] { return show->GetPosition() == 1; }));
    EXPECT_TRUE(Eventually([&] {
        return Query(
                   "select path || '/' || filename from imageinfo where filename = 'found.jpg'") ==
               found + "\n";
    })) << Query("select path, filename from imageinfo");
    lvtest::xinput::Key(0xff1b);  // Escape
    EXPECT_TRUE(Eventually([&] { return findShow() == nullptr; }))
        << "the show did not get the keys back";
    // The grid shows the entry under its new name, as the record holds it.
    ImageSetGrid* grid = frame->GetGrid();
    int nameColumn = -1;
    for (int col = 0; col < grid->GetNumberCols(); ++col)
        if (grid->GetColLabelValue(col) == "Filename") nameColumn = col;
    ASSERT_GE(nameColumn, 0) << "no Filename column";
    // Row 1: the second picture's entry, the one shown after Right.
    EXPECT_EQ(grid->GetCellValue(1, nameColumn).utf8_string(), "found.jpg");
}

// Edit > View Image of an entry whose file has gone: Locate File comes with
// the keyboard in its field, the path it holds selected whole and the field
// wide enough for a path of 60 characters. A path typed through X replaces
// it; one that names nothing, then a folder, is refused in a box over the
// dialog that says why, after which the field has the keyboard with the
// refused path selected; the picture's new path typed then is taken and the
// entry moved to it.
TEST_F(Commands, LocateFileSelectsItsPathAndSaysWhyATypedPathIsRefused) {
    ImageSetChildFrame* frame = Open("locate_refused", 1, false);
    ASSERT_NE(frame, nullptr);
    const std::string gone = m_pictures + "/" + Name(0);
    ASSERT_TRUE(wxRemoveFile(wxString::FromUTF8(gone)));
    const std::string found = m_pictures + "/found.jpg";
    ASSERT_TRUE(WritePicture(found, 7, kWidth, kHeight));
    const std::string missing = m_pictures + "/typo.jpg";
    ClickThumbnail(frame->GetImageSetWindow(), 0, false);
    ASSERT_EQ(1u, frame->GetSelection().size());

    // Shown as the user sees it: the layout check's first showing of the
    // dialog, which the user's road does not have, would give the field the
    // keyboard (and GTK's selection of its text) before the dialog runs.
    m_dialogs.CheckLayout(false);
    bool answered = false;
    m_dialogs.Add([&](wxDialog* dialog) {
        auto* locate = dynamic_cast<LocateFileDialog*>(dialog);
        EXPECT_NE(locate, nullptr) << "expected Locate File, got " << dialog->GetTitle();
        if (locate == nullptr) return static_cast<int>(wxID_CANCEL);
        wxTextCtrl* field = locate->GetPathField();
        wxWeakRef<wxDialog> box(dialog);
        const auto closeIt = [box] {
            if (box && box->IsModal()) box->EndModal(wxID_CANCEL);
        };
        // The field has the dialog's keyboard and holds `path` selected whole.
        // The X keyboard focus is on the dialog's window, or (a window manager
        // running) on the focus window GDK keeps inside it.
        const auto hasKeyboard = [box] {
            if (!box) return false;
            const unsigned long focus = lvtest::xinput::Focus(), xid = lvtest::XidOf(box.get());
            if (focus == xid) return true;
            // 0 and 1 (no window, the pointer's window) name no window; xwininfo
            // would wait for a click to choose one.
            if (focus <= 1) return false;
            const std::string parent =
                RunCommand("xwininfo -id " + std::to_string(focus) +
                           " -tree | sed -n 's/.*Parent window id: \\(0x[0-9a-f]*\\).*/\\1/p'")
                    .output;
            return std::strtoul(parent.c_str(), nullptr, 16) == xid;
        };
        const auto selected = [box, field, hasKeyboard](const std::string& path) {
            long from = -1, to = -1;
            if (box) field->GetSelection(&from, &to);
            return box && hasKeyboard() && lvtest::KeyboardControl(box.get()) == field &&
                   field->GetValue() == wxString::FromUTF8(path) && from == 0 &&
                   to == field->GetLastPosition();
        };
        // What the user would see instead, for the failure.
        const auto tell = [box, field, closeIt] {
            if (box) {
                long from = -1, to = -1;
                field->GetSelection(&from, &to);
                ADD_FAILURE() << "X focus " << lvtest::xinput::Focus() << " (the dialog "
                              << lvtest::XidOf(box.get()) << "), the field has the keyboard: "
                              << (lvtest::KeyboardControl(box.get()) == field) << ", it holds \""
                              << field->GetValue().utf8_string() << "\", selected " << from
                              << " to " << to;
            }
            closeIt();
        };
        std::vector<lvtest::WalkStep> steps;
        steps.push_back({"the dialog has the keyboard in its field, the path selected whole",
                         nullptr, [selected, &gone] { return selected(gone); },
                         std::chrono::seconds(30), tell});
        steps.push_back({"the field is wide enough for a path of 60 characters",
                         [field] {
                             // A path as a user's pictures have it.
                             const wxString path =
                                 wxString(
                                     "/home/photographer/Pictures/2024/harbour/boats-at-dusk-"
                                     "0042.jpg")
                                     .Left(60);
                             EXPECT_EQ(path.length(), 60u);
                             EXPECT_GE(field->GetSize().x,
                                       field->GetSizeFromTextSize(field->GetTextExtent(path).x).x)
                                 << "the field is " << field->GetSize().x << " pixels wide";
                         },
                         nullptr});
        const struct {
            std::string typed;
            std::string why;
        } refused[] = {
            {missing, "The file '" + missing + "' was not found."},
            {m_pictures, "'" + m_pictures + "' is not a file."},
        };
        for (const auto& path : refused) {
            steps.push_back(
                {"typed over the selected path, " + path.typed + " is refused",
                 [this, path] {
                     m_dialogs.AddNext(lvtest::PressKeyInMessageBox(path.why, WXK_RETURN));
                     lvtest::xinput::Text(path.typed);
                     lvtest::xinput::Key(0xff0d);  // Return
                 },
                 [this, selected, path] {
                     return m_dialogs.Left() == 0 && !kvBoxIsUp() && selected(path.typed);
                 },
                 std::chrono::seconds(30), tell});
        }
        steps.push_back({"the picture's path typed is taken",
                         [&found] {
                             lvtest::xinput::Text(found);
                             lvtest::xinput::Key(0xff0d);  // Return
                         },
                         [box] { return !box || !box->IsModal(); }, std::chrono::seconds(30),
                         closeIt});
        lvtest::StepWalk::Start(std::move(steps), [&answered] { answered = true; });
        return static_cast<int>(wxID_NONE);
    });
    ASSERT_TRUE(ChooseMenuPath(Frame(), {"Edit", "View Image"}));
    ASSERT_TRUE(Eventually([&] { return answered && m_dialogs.Left() == 0u; }))
        << "Locate File did not come";
    EXPECT_TRUE(Eventually([&] {
        return Query("select path || '/' || filename from imageinfo where imageid > 0") ==
               found + "\n";
    })) << Query("select path, filename from imageinfo where imageid > 0");
    App().m_docManager->CloseDocuments();
}

// ---- the keyboard back in the view after a command ----

// Waits, running an event loop as the program's main loop runs, until `done`
// holds (a cheap test, asked every 20 ms) or ten seconds have gone (a key is
// handled in milliseconds). A dialog's loop may run inside it: it ends once
// that one has.
bool Soon(const std::function<bool()>& done) {
    wxGUIEventLoop loop;
    wxTimer poll;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    poll.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (loop.IsRunning() && (done() || std::chrono::steady_clock::now() > until)) loop.Exit();
    });
    poll.Start(20);
    loop.Run();
    poll.Stop();
    return done();
}

// The main frame's status texts, joined by "|".
std::string StatusTexts(wxFrame* mainFrame) {
    wxStatusBar* bar = mainFrame != nullptr ? mainFrame->GetStatusBar() : nullptr;
    std::string all;
    if (bar != nullptr)
        for (int i = 0; i < bar->GetFieldsCount(); ++i)
            all += bar->GetStatusText(i).utf8_string() + "|";
    return all;
}

// Whether the status bar reads `text` in one of its fields.
bool StatusReads(wxFrame* mainFrame, const std::string& text) {
    return StatusTexts(mainFrame).find(text) != std::string::npos;
}

// The middle of `widget` (a GTK widget) on the screen, from its allocation in
// the GDK window that holds it; false when it is not mapped.
bool WidgetCentre(void* widget, int& x, int& y) {
    struct Allocation {
        int x, y, width, height;
    };
    using GetWindow = void* (*)(void*);
    using GetAllocation = void (*)(void*, Allocation*);
    using GetOrigin = int (*)(void*, int*, int*);
    using IsMapped = int (*)(void*);
    static auto getWindow =
        reinterpret_cast<GetWindow>(dlsym(RTLD_DEFAULT, "gtk_widget_get_window"));
    static auto getAllocation =
        reinterpret_cast<GetAllocation>(dlsym(RTLD_DEFAULT, "gtk_widget_get_allocation"));
    static auto getOrigin =
        reinterpret_cast<GetOrigin>(dlsym(RTLD_DEFAULT, "gdk_window_get_origin"));
    static auto isMapped = reinterpret_cast<IsMapped>(dlsym(RTLD_DEFAULT, "gtk_widget_get_mapped"));
    if (widget == nullptr || !getWindow || !getAllocation || !getOrigin || !isMapped) return false;
    if (isMapped(widget) == 0) return false;
    void* window = getWindow(widget);
    if (window == nullptr) return false;
    Allocation allocation{};
    getAllocation(widget, &allocation);
    int ox = 0, oy = 0;
    getOrigin(window, &ox, &oy);
    x = ox + allocation.x + allocation.width / 2;
    y = oy + allocation.y + allocation.height / 2;
    return allocation.width > 0 && allocation.height > 0;
}

// Chooses `title` > `label` of the active frame's menu bar with the mouse, as a
// user clicks them: a click on the menu's title, then, once the menu is open,
// a click on the item. False (and a test failure) when either is not there.
bool ClickMenuPath(wxFrame* mainFrame, const wxString& title, const wxString& label) {
    wxMenuBar* bar = mainFrame->GetMenuBar();
    if (auto* parent = dynamic_cast<wxMDIParentFrame*>(mainFrame))
        if (wxMDIChildFrame* child = parent->GetActiveChild())
            if (child->GetMenuBar() != nullptr) bar = child->GetMenuBar();
    const int index = bar != nullptr ? bar->FindMenu(title) : wxNOT_FOUND;
    if (index == wxNOT_FOUND) {
        ADD_FAILURE() << "no menu " << title.utf8_string();
        return false;
    }
    wxMenu* menu = bar->GetMenu(static_cast<size_t>(index));
    wxMenuItem* item = menu->FindItem(menu->FindItem(label));
    if (item == nullptr || !item->IsEnabled()) {
        ADD_FAILURE() << "no enabled item " << label.utf8_string();
        return false;
    }
    int x = 0, y = 0;
    if (!WidgetCentre(menu->m_owner, x, y)) {
        ADD_FAILURE() << "the menu's title is not on the screen";
        return false;
    }
    mainFrame->Raise();
    lvtest::xinput::MoveTo(x, y);
    lvtest::xinput::Click();
    if (!Soon([&] { return WidgetCentre(item->GetMenuItem(), x, y); })) {
        ADD_FAILURE() << title.utf8_string() << " did not open";
        return false;
    }
    lvtest::xinput::MoveTo(x, y);
    lvtest::xinput::Click();
    return true;
}

// A left click through the X server on the thumbnail at `position`.
void ClickThumbnailOnScreen(ImageSetWindow* window, int position) {
    int x = 0, y = 0;
    window->GetCellPosition(position, x, y);
    const wxPoint at =
        window->ClientToScreen(window->CalcScrolledPosition(wxPoint(x + 12, y + 12)));
    lvtest::xinput::MoveTo(at.x, at.y);
    lvtest::xinput::Click();
}

constexpr unsigned long kHome = 0xff50, kRight = 0xff53, kEnd = 0xff57, kEscape = 0xff1b,
                        kReturn = 0xff0d;

// The keyboard control of the main frame, by class, for failure messages.
std::string KeyboardHolder(wxFrame* mainFrame) {
    wxWindow* control = lvtest::KeyboardControl(mainFrame);
    return control != nullptr ? wxString(control->GetClassInfo()->GetClassName()).utf8_string()
                              : std::string("none");
}

// Home and Right typed through the X server reach the thumbnails: after Home
// the status bar reads the first image of `count` as the current one, after
// Right the second, with one image selected.
void ExpectThumbnailsHaveTheKeys(wxFrame* mainFrame, int count, const std::string& what) {
    const std::string of = " of " + std::to_string(count) + " ";
    lvtest::xinput::Key(kHome);
    EXPECT_TRUE(Soon([&] { return StatusReads(mainFrame, "Image 1" + of); }))
        << what << ": Home did not reach the thumbnails; the status bar reads "
        << StatusTexts(mainFrame) << "; X focus " << lvtest::xinput::Focus() << " (main frame "
        << lvtest::XidOf(mainFrame) << "), keyboard control " << KeyboardHolder(mainFrame);
    lvtest::xinput::Key(kRight);
    EXPECT_TRUE(Soon([&] {
        return StatusReads(mainFrame, "Image 2" + of) &&
               StatusReads(mainFrame, "1 images selected");
    })) << what
        << ": Right did not reach the thumbnails; the status bar reads " << StatusTexts(mainFrame);
}

// A way into and out of the slide show.
enum class ShowEnd { Escape, Quit, EndThenEscape };
struct ShowRoad {
    const char* name;
    bool menuByKeys;  // Alt+T, S; else clicks on the menu bar
    bool okByReturn;  // the settings dialog: "0" typed, then Return; else a click on Ok
    ShowEnd end;
    bool locate;  // the second picture's file is gone: Locate File over the show, Escape
};

// The settings dialog answered as a user does: once it has the X keyboard
// with the delay field's text selected, "0" typed over it, then Return or a
// click on Ok.
DialogScript::Answer AnswerShowSettings(bool byReturn, bool* answered) {
    return [byReturn, answered](wxDialog* dialog) {
        auto* settings = dynamic_cast<SlideShowDialog*>(dialog);
        EXPECT_NE(settings, nullptr)
            << "the slide show dialog expected, shown: " << dialog->GetTitle().utf8_string();
        if (settings == nullptr) return static_cast<int>(wxID_CANCEL);
        wxWeakRef<wxDialog> box(dialog);
        const auto closeIt = [box] {
            if (box && box->IsModal()) box->EndModal(wxID_CANCEL);
        };
        std::vector<lvtest::WalkStep> steps;
        steps.push_back({"the dialog has the keyboard in the delay field", nullptr,
                         [box, settings] {
                             return box && lvtest::xinput::Focus() == lvtest::XidOf(box.get()) &&
                                    lvtest::KeyboardControl(box.get()) ==
                                        static_cast<wxWindow*>(settings->GetDelayField());
                         },
                         std::chrono::seconds(30), closeIt});
        steps.push_back(
            {"\"0\" typed over the delay", [] { lvtest::xinput::Text("0"); },
             [box, settings] { return box && settings->GetDelayField()->GetValue() == "0"; },
             std::chrono::seconds(30), closeIt});
        steps.push_back(
            {byReturn ? "Return" : "a click on Ok",
             [byReturn, settings] {
                 if (byReturn) {
                     lvtest::xinput::Key(kReturn);
                 } else {
                     wxWindow* ok = settings->FindWindow(wxID_OK);
                     const wxPoint at =
                         ok->ClientToScreen(wxPoint(ok->GetSize().x / 2, ok->GetSize().y / 2));
                     lvtest::xinput::MoveTo(at.x, at.y);
                     lvtest::xinput::Click();
                 }
             },
             [box] { return !box || !box->IsModal(); }, std::chrono::seconds(30), closeIt});
        lvtest::StepWalk::Start(std::move(steps), [answered] { *answered = true; });
        return static_cast<int>(wxID_NONE);
    };
}

// Locate File over the show, answered with Escape once it has the X keyboard.
DialogScript::Answer CancelLocateByEscape(bool* answered) {
    return [answered](wxDialog* dialog) {
        EXPECT_NE(dynamic_cast<LocateFileDialog*>(dialog), nullptr)
            << "Locate File expected, shown: " << dialog->GetTitle().utf8_string();
        wxWeakRef<wxDialog> box(dialog);
        const auto closeIt = [box] {
            if (box && box->IsModal()) box->EndModal(wxID_CANCEL);
        };
        std::vector<lvtest::WalkStep> steps;
        steps.push_back(
            {"Locate File has the X keyboard", nullptr,
             [box] { return box && lvtest::xinput::Focus() == lvtest::XidOf(box.get()); },
             std::chrono::seconds(30), closeIt});
        steps.push_back({"Escape", [] { lvtest::xinput::Key(kEscape); },
                         [box] { return !box || !box->IsModal(); }, std::chrono::seconds(30),
                         closeIt});
        lvtest::StepWalk::Start(std::move(steps), [answered] { *answered = true; });
        return static_cast<int>(wxID_NONE);
    };
}

// Every way into the show (Tools > Slide Show by keys and by the menu bar, the
// settings dialog answered by Return and by a click on Ok) and out of it
// (Escape, a click on Quit, End then Escape), with and without a Locate File
// inside it: the thumbnails had the keyboard before (End moved to the last
// image, Ctrl+A selected all), and after the show Home and Right typed
// through the X server move the current image to the second (the status
// bar reads it) and select it alone. One Photheca and frame for every row.
TEST_F(Commands, AfterTheSlideShowTheThumbnailsHaveTheKeyboardAgainOnEveryRoad) {
    const ShowRoad roads[] = {
        {"keys, Return, Escape", true, true, ShowEnd::Escape, false},
        {"keys, Return, Locate File, Escape", true, true, ShowEnd::Escape, true},
        {"keys, Return, Quit", true, true, ShowEnd::Quit, false},
        {"keys, Return, Locate File, End then Escape", true, true, ShowEnd::EndThenEscape, true},
        {"keys, Ok, End then Escape", true, false, ShowEnd::EndThenEscape, false},
        {"menu bar, Ok, Escape", false, false, ShowEnd::Escape, false},
        {"menu bar, Ok, Locate File, Quit", false, false, ShowEnd::Quit, true},
        {"menu bar, Return, Locate File, Escape", false, true, ShowEnd::Escape, true},
    };
    constexpr int kCount = 3;
    ImageSetChildFrame* frame = Open("slide_show_keys", kCount, false);
    ASSERT_NE(frame, nullptr);
    const std::string missing = m_pictures + "/" + Name(1);
    const std::string kept = m_pictures + "/kept.jpg";
    ASSERT_TRUE(wxCopyFile(wxString::FromUTF8(missing), wxString::FromUTF8(kept)));
    const std::string last = "Image " + std::to_string(kCount) + " of " + std::to_string(kCount);
    const std::string all = std::to_string(kCount) + " images selected";
    for (const ShowRoad& road : roads) {
        SCOPED_TRACE(road.name);
        if (road.locate && wxFileExists(wxString::FromUTF8(missing))) {
            ASSERT_TRUE(wxRemoveFile(wxString::FromUTF8(missing)));
        } else if (!road.locate && !wxFileExists(wxString::FromUTF8(missing))) {
            ASSERT_TRUE(wxCopyFile(wxString::FromUTF8(kept), wxString::FromUTF8(missing)));
        }
        // The thumbnails take the keyboard with a click, move with End and
        // select all with Ctrl+A.
        ClickThumbnailOnScreen(frame->GetImageSetWindow(), 0);
        ASSERT_TRUE(Soon([&] { return StatusReads(Frame(), "Image 1 of"); }))
            << StatusTexts(Frame());
        lvtest::xinput::Key(kEnd);
        lvtest::xinput::Key('a', true);
        ASSERT_TRUE(Soon([&] { return StatusReads(Frame(), last) && StatusReads(Frame(), all); }))
            << "the thumbnails did not take the keys: " << StatusTexts(Frame());

        bool settingsAnswered = false;
        m_dialogs.Add(AnswerShowSettings(road.okByReturn, &settingsAnswered));
        if (road.menuByKeys)
            ASSERT_TRUE(ChooseMenuPath(Frame(), {"Tools", "Slide Show..."}));
        else
            ASSERT_TRUE(ClickMenuPath(Frame(), "Tools", "Slide Show..."));
        SlideShowFrame* show = nullptr;
        ASSERT_TRUE(Soon([&] {
            show = ShownSlideShow();
            return settingsAnswered && show != nullptr &&
                   lvtest::xinput::Focus() == lvtest::XidOf(show);
        })) << "the slide show did not come up with the keyboard";
        wxWeakRef<wxWindow> shown(show);
        bool located = false;
        if (road.locate) m_dialogs.Add(CancelLocateByEscape(&located));
        lvtest::xinput::Key(kRight);
        ASSERT_TRUE(Soon([&] {
            return shown && show->GetPosition() == 1 && (!road.locate || located) &&
                   lvtest::xinput::Focus() == lvtest::XidOf(show);
        })) << "Right did not move the show";
        EXPECT_EQ(m_dialogs.Left(), 0u);
        switch (road.end) {
            case ShowEnd::Escape:
                lvtest::xinput::Key(kEscape);
                break;
            case ShowEnd::Quit:
                UserClick(show->FindWindow(ID_SLIDE_QUIT));
                break;
            case ShowEnd::EndThenEscape:
                lvtest::xinput::Key(kEnd);
                ASSERT_TRUE(Soon([&] { return shown && show->GetPosition() == kCount - 1; }));
                lvtest::xinput::Key(kEscape);
                break;
        }
        ASSERT_TRUE(Soon([&] { return ShownSlideShow() == nullptr; })) << "the show stayed";
        ExpectThumbnailsHaveTheKeys(Frame(), kCount, road.name);
    }
}

// The commands that show only a progress window (Update Thumbnail(s), Update
// Meta Data, Tools > Pack Photheca), chosen from the menu bar with the keys
// while the thumbnails have the keyboard (End, Ctrl+A typed there): after
// each, Home and Right typed through the X server reach the thumbnails.
// Then the grid's Shift+F10 menu: Update Meta Data (a progress window) and
// Update Image from File (GTK's chooser, a picture's path typed) from it
// leave the keyboard
// in the grid, where Up moves the current image.
TEST_F(Commands, AfterACommandWithOrWithoutADialogTheViewHasTheKeyboardAgain) {
    constexpr int kCount = 3;
    ImageSetChildFrame* frame = Open("keyboard_back", kCount, false);
    ASSERT_NE(frame, nullptr);
    const std::string last = "Image " + std::to_string(kCount) + " of " + std::to_string(kCount);
    const std::string all = std::to_string(kCount) + " images selected";
    const std::vector<std::vector<wxString>> commands = {
        {"Edit", "Update Thumbnail(s)"}, {"Edit", "Update Meta Data"}, {"Tools", "Pack Photheca"}};
    for (const std::vector<wxString>& command : commands) {
        const std::string what = (command[0] + " > " + command[1]).utf8_string();
        SCOPED_TRACE(what);
        ClickThumbnailOnScreen(frame->GetImageSetWindow(), 0);
        ASSERT_TRUE(Soon([&] { return StatusReads(Frame(), "Image 1 of"); }))
            << StatusTexts(Frame());
        lvtest::xinput::Key(kEnd);
        lvtest::xinput::Key('a', true);
        ASSERT_TRUE(Soon([&] { return StatusReads(Frame(), last) && StatusReads(Frame(), all); }))
            << "the thumbnails did not take the keys: " << StatusTexts(Frame());
        ASSERT_TRUE(ChooseMenuPath(Frame(), command));
        EXPECT_EQ(m_dialogs.Left(), 0u);
        ExpectThumbnailsHaveTheKeys(Frame(), kCount, what);
    }

    // The grid's own menu, opened from the keyboard in the grid.
    ImageSetGrid* grid = frame->GetGrid();
    ASSERT_NE(grid, nullptr);
    struct FromGrid {
        const char* what;
        unsigned long mnemonic;
        bool dialog;
    };
    for (const FromGrid& item : {FromGrid{"Update Meta Data", 'm', false},
                                 FromGrid{"Update Image from File", 'i', true}}) {
        SCOPED_TRACE(item.what);
        ClickRow(grid, kCount - 1);
        ASSERT_TRUE(Soon([&] {
            return StatusReads(Frame(), last) && StatusReads(Frame(), "1 images selected");
        })) << StatusTexts(Frame());
        bool answered = !item.dialog;
        if (item.dialog) {
            const std::string picture = m_pictures + "/chosen.jpg";
            ASSERT_TRUE(WritePicture(picture, 5, kWidth, kHeight));
            m_dialogs.Add([&answered, picture](wxDialog* dialog) {
                answered = true;
                return lvtest::TypeIntoChooser(wxString::FromUTF8(picture))(dialog);
            });
        }
        int opened = 0;
        auto count = [&opened](wxMenuEvent& event) {
            ++opened;
            event.Skip();
        };
        frame->Bind(wxEVT_MENU_OPEN, count);
        bool walked = false;
        std::vector<lvtest::WalkStep> steps;
        steps.push_back({"Shift+F10 opens the grid's menu",
                         [] { lvtest::xinput::Key(0xffc7, false, true); },  // F10
                         [&opened] { return opened > 0; }, std::chrono::seconds(30), nullptr});
        steps.push_back({"the item's mnemonic chooses it",
                         [&item] { lvtest::xinput::Key(item.mnemonic); },
                         [&answered] { return answered; }, std::chrono::seconds(30), nullptr});
        lvtest::StepWalk::Start(std::move(steps), [&walked] { walked = true; });
        // The command has ended once no dialog of it is up.
        ASSERT_TRUE(Soon([&] {
            return walked && std::none_of(wxTopLevelWindows.begin(), wxTopLevelWindows.end(),
                                          [](wxWindow* top) {
                                              return top->IsShown() &&
                                                     dynamic_cast<wxDialog*>(top) != nullptr;
                                          });
        }));
        frame->Unbind(wxEVT_MENU_OPEN, count);
        EXPECT_EQ(m_dialogs.Left(), 0u);
        const std::string second =
            "Image " + std::to_string(kCount - 1) + " of " + std::to_string(kCount) + " ";
        lvtest::xinput::Key(0xff52);  // Up
        EXPECT_TRUE(Soon([&] { return StatusReads(Frame(), second); }))
            << "the grid did not get the keys back; the status bar reads " << StatusTexts(Frame())
            << ", keyboard control " << KeyboardHolder(Frame());
    }
}

// The outside viewer (Edit > View Image) and the help viewer (Help > Help),
// set in the settings as small scripts that write their environment to a
// file, get the environment the program was started with: not the drawing
// and scroll-bar settings the program makes for itself.
TEST_F(Commands, ProgramsItStartsGetTheUsersEnvironment) {
    const std::string scripts = PathOf("commands_environment");
    ASSERT_TRUE(wxFileName::Mkdir(wxString::FromUTF8(scripts), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    struct Started {
        const char* key;
        std::vector<wxString> menu;
        std::string script, record;
    };
    std::vector<Started> started = {{"Viewer", {"Edit", "View Image"}, "", ""},
                                    {"HelpViewer", {"Help", "Help"}, "", ""}};
    for (Started& program : started) {
        program.script = scripts + "/" + program.key + ".sh";
        program.record = scripts + "/" + program.key + ".env";
        ASSERT_TRUE(lvtest::WriteFile(
            program.script, "#!/bin/sh\nenv > " + Quoted(program.record) + ".part && mv " +
                                Quoted(program.record) + ".part " + Quoted(program.record) + "\n"));
        std::filesystem::permissions(program.script, std::filesystem::perms::owner_all);
        WriteSetting(program.key, wxString::FromUTF8(program.script));
    }
    WriteSetting("UseDefaultViewer", 0L);
    ImageSetChildFrame* frame = Open("environment", 1, false);
    ASSERT_NE(frame, nullptr);
    ClickThumbnail(frame->GetImageSetWindow(), 0, false);
    ASSERT_EQ(1u, frame->GetSelection().size());
    for (const Started& program : started) {
        SCOPED_TRACE(program.key);
        ASSERT_TRUE(ChooseMenuPath(Frame(), program.menu));
        ASSERT_TRUE(Eventually([&] {
            return wxFileName::FileExists(wxString::FromUTF8(program.record));
        })) << "the program did not start";
        const std::string environment = "\n" + lvtest::ReadFile(program.record);
        EXPECT_NE(environment.find("\nHOME="), std::string::npos) << environment;
        EXPECT_EQ(environment.find("\nGDK_GL="), std::string::npos) << environment;
        EXPECT_EQ(environment.find("\nGTK_OVERLAY_SCROLLING="), std::string::npos) << environment;
    }
    // The program itself keeps its own settings.
    EXPECT_STREQ(std::getenv("GDK_GL"), "disable");
}

// Edit > View Image of an entry whose file has gone, in the program's own
// viewer: Escape in the Locate File box (a real key, with the box holding the
// X keyboard) is the user's answer, not a failure: no error box follows and
// no editor opens. A picture that cannot be read is reported with a reason.
TEST_F(Commands, ViewImageReportsAFailureWithItsReasonAndACancelNotAtAll) {
    ImageSetChildFrame* frame = Open("locate_cancel", 1, false);
    ASSERT_NE(frame, nullptr);
    lvtest::ProgramLog boxes;  // the program's own log, which shows its boxes
    ASSERT_TRUE(wxRemoveFile(wxString::FromUTF8(m_pictures + "/" + Name(0))));
    ClickThumbnail(frame->GetImageSetWindow(), 0, false);
    ASSERT_EQ(1u, frame->GetSelection().size());
    bool answered = false;
    m_dialogs.Add([&](wxDialog* dialog) {
        EXPECT_NE(dynamic_cast<LocateFileDialog*>(dialog), nullptr)
            << "expected Locate File, got " << dialog->GetTitle();
        wxWeakRef<wxDialog> box(dialog);
        const auto closeIt = [box] {
            if (box && box->IsModal()) box->EndModal(wxID_CANCEL);
        };
        std::vector<lvtest::WalkStep> steps;
        steps.push_back(
            {"the box has the X keyboard focus", nullptr,
             [box] { return box && lvtest::xinput::Focus() == lvtest::XidOf(box.get()); },
             std::chrono::seconds(30), closeIt});
        steps.push_back({"Escape closes it", [] { lvtest::xinput::Key(0xff1b); },
                         [box] { return !box || !box->IsModal(); }, std::chrono::seconds(30),
                         closeIt});
        lvtest::StepWalk::Start(std::move(steps), [&answered] { answered = true; });
        return static_cast<int>(wxID_NONE);
    });
    ASSERT_TRUE(ChooseMenuPath(Frame(), {"Edit", "View Image"}));
    ASSERT_TRUE(Eventually([&] { return answered && m_dialogs.Left() == 0u; }))
        << "Locate File did not come";
    // What the command logged is shown now: a box here has no answer and
    // fails the test.
    wxLog::FlushActive();
    EXPECT_EQ(App().m_docManager->GetDocumentsVector().size(), 1u) << "an editor opened";

    // A real failure names its reason: a picture kept in the Photheca whose
    // data is gone.
    ASSERT_TRUE(Make("locate_failure", 1, true, false));
    ASSERT_EQ(RunCommand("sqlite3 " + Quoted(m_path) +
                         " \"delete from imagedata where "
                         "datatype = 'I'\"")
                  .status,
              0);
    ImageSetChildFrame* stored = OpenThroughMenu(m_path);
    ASSERT_NE(stored, nullptr);
    ClickThumbnail(stored->GetImageSetWindow(), 0, false);
    wxString told;
    m_dialogs.Add([&told](wxDialog* dialog) {
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) told = box->GetMessage();
        return static_cast<int>(wxID_OK);
    });
    ASSERT_TRUE(ChooseMenuPath(Frame(), {"Edit", "View Image"}));
    wxLog::FlushActive();
    EXPECT_EQ(m_dialogs.Left(), 0u) << "no box";
    // The text after the colon names why.
    const wxString start = "Unable to read image 0000000001: ";
    wxString reason = told.Mid(start.length());
    EXPECT_TRUE(told.StartsWith(start) && !reason.Trim().empty()) << told.utf8_string();
}

// A small colour page: 20 x 10 mm at 50 dpi.
const char kPage[] = "resolution 50\nbr_x 20.0\nbr_y 10.0\ntest-picture \"Color pattern\"\n";

// Answers the acquire dialog as a user does: scans named "scan" into
// `scans` as PNG, the picture reviewed in the editor first when `editImage`,
// no properties, defaults, copy or removal; then Ok.
DialogScript::Answer AnswerAcquireDialog(const std::string& scans, bool editImage) {
    return InDialog<AcquireImagesDialog>(
        "the acquire dialog", [scans, editImage](AcquireImagesDialog* acquire) {
            UserType(acquire->m_scanFolder, wxString::FromUTF8(scans));
            UserType(acquire->m_scanBase, "scan");
            UserSelect(acquire->m_imageType, ImageFormatDescription(ImageTypeFromName("PNG")));
            UserCheck(acquire->m_editImage, editImage);
            UserCheck(acquire->m_editProperties, false);
            UserCheck(acquire->m_useDefaults, false);
            UserCheck(acquire->m_copyFiles, false);
            UserCheck(acquire->m_removeFiles, false);
            UserClick(acquire->FindWindow(wxID_OK));
        });
}

TEST_F(Commands, AcquireAndInsertScansAPageIntoThePhotheca) {
    SaneTestConfig sane(kPage);
    const wxImage page = sane.Scanimage("test:0");
    ASSERT_TRUE(page.IsOk()) << "scanimage gave no page";
    ImageSetChildFrame* frame = Open("acquire", 1, false);
    ASSERT_NE(frame, nullptr);
    const std::string scans = PathOf("commands_scans");
    ASSERT_TRUE(wxMkdir(wxString::FromUTF8(scans)));

    m_dialogs.Add([](wxDialog* dialog) {
        EXPECT_EQ(dialog->GetName(), "TwainSelectSource");
        return ChooseLine(0)(dialog);
    });
    ASSERT_TRUE(ChooseMenuPath(Frame(), {"File", "Acquire Image(s)", "Select Source..."}));
    ASSERT_TRUE(Eventually([&] { return m_dialogs.Left() == 0u; }));

    m_dialogs.Add(AnswerAcquireDialog(scans, false));
    SourceDialogDriver scanner({"scan", "|", "close"});
    // The thumbnails have the keyboard before the command.
    ClickThumbnailOnScreen(frame->GetImageSetWindow(), 0);
    ASSERT_TRUE(Soon([&] { return StatusReads(Frame(), "Image 1 of 1 "); }))
        << StatusTexts(Frame());
    ASSERT_TRUE(
        ChooseMenuPath(Frame(), {"File", "Acquire Image(s)", "Acquire Image(s) and Insert..."}));
    const std::string entries =
        "select filename, path from imageinfo where imageid <> 0 order by imageid";
    const std::string expected = "p0.jpg|" + m_pictures + "\nscan000000.png|" + scans + "\n";
    EXPECT_TRUE(Eventually([&] { return Query(entries) == expected; })) << Query(entries);
    EXPECT_EQ(m_dialogs.Left(), 0u);
    EXPECT_EQ(scanner.Done(), 3u) << "the scanner's window was not worked through";
    // And have it again after it.
    ExpectThumbnailsHaveTheKeys(Frame(), 2, "Acquire Image(s) and Insert");
    EXPECT_EQ(
        RunCommand("gm identify -format '%w %h %m' " + Quoted(scans + "/scan000000.png")).output,
        std::to_string(page.GetWidth()) + " " + std::to_string(page.GetHeight()) + " PNG\n");
}

// The text GTK shows on the tab of the main window's child frame `child`.
std::string TabLabel(wxMDIParentFrame* main, wxWindow* child) {
    using LabelText = const char* (*)(void*, void*);
    static auto labelText =
        reinterpret_cast<LabelText>(dlsym(RTLD_DEFAULT, "gtk_notebook_get_tab_label_text"));
    if (labelText == nullptr || main->GetClientWindow() == nullptr) return "<no tab>";
    const char* text = labelText(main->GetClientWindow()->GetHandle(), child->GetHandle());
    return text != nullptr ? text : "<no tab>";
}

// Acquire Image(s) and Insert with "Edit image" ticked: the scanned picture
// opens in the editor, whose tab names it as the editor names a picture
// without a file ("unnamed"), not as a name of nothing (". [1:1]"); its Ok
// inserts it without a word from the toolkit on standard error; the scanner's
// window then comes back and Escape, typed through the X server, closes it as
// its Close button does, which ends the acquisition (the entries counted by
// sqlite3).
TEST_F(Commands, AnAcquiredPictureIsReviewedUnderANameAndEscapeClosesTheScanner) {
    SaneTestConfig sane(kPage);
    ImageSetChildFrame* frame = Open("acquire_review", 1, false);
    ASSERT_NE(frame, nullptr);
    const std::string scans = PathOf("commands_review_scans");
    ASSERT_TRUE(wxMkdir(wxString::FromUTF8(scans)));
    m_dialogs.Add(ChooseLine(0));
    ASSERT_TRUE(ChooseMenuPath(Frame(), {"File", "Acquire Image(s)", "Select Source..."}));
    ASSERT_TRUE(Eventually([&] { return m_dialogs.Left() == 0u; }));

    m_dialogs.Add(AnswerAcquireDialog(scans, true));
    SourceDialogDriver scanner({"scan", "|", "escape", "|"});
    ASSERT_TRUE(
        ChooseMenuPath(Frame(), {"File", "Acquire Image(s)", "Acquire Image(s) and Insert..."}));
    imImageChildFrame* editor = nullptr;
    ASSERT_TRUE(Eventually([&] {
        editor = dynamic_cast<imImageChildFrame*>(Frame()->GetActiveChild());
        return editor != nullptr;
    })) << "the scan did not open in the editor";
    ASSERT_TRUE(editor->IsInsertMode());
    const std::string tab = TabLabel(Frame(), editor);
    EXPECT_EQ(tab.rfind("unnamed [", 0), 0u)
        << "the acquired picture's tab reads \"" << tab << "\"";
    {
        lvtest::ToolkitMessageCheck quiet("Ok in the editor of the acquired picture");
        UserClick(editor->FindWindow(wxID_OK));
        const std::string entries =
            "select filename from imageinfo where imageid <> 0 order by imageid";
        EXPECT_TRUE(Eventually([&] { return Query(entries) == "p0.jpg\nscan000000.png\n"; }))
            << Query(entries);
        EXPECT_TRUE(Eventually([&] { return scanner.Done() == 4u; }))
            << "the scanner's window did not come back and close; steps done: " << scanner.Done();
    }
    EXPECT_EQ(scanner.Failure(), "");
    EXPECT_EQ(m_dialogs.Left(), 0u);
}

}  // namespace
}  // namespace journeys
