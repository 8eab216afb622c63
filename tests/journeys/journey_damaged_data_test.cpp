// A damaged copy of a Photheca whose stored picture lost its last bytes (an SQL
// block cut together with the block's size column; an XBase picture file cut):
// File > Extract through the wizard tells the user the image data are damaged
// and writes no file. An XBase Photheca whose keyword index is damaged: New
// View > Query tells the user which index file is damaged and that Pack
// rebuilds it, and opens no view; Image Properties > Ok over it shows the
// error in a box and the entry keeps its value and keywords. One whose index of
// categories by entry is damaged: Image Properties of an entry there shows the
// error instead of the entry. An XBase Photheca whose entry table cannot be
// written: Edit > Delete Image(s) with "remove files" ticked shows the error in
// a box and removes nothing, the user's picture neither. A change refused over a
// damaged keyword index stays refused after Pack and a new start. An insert refused
// over a damaged keyword index leaves nothing of its entry, and the next start opens
// the Photheca whole.
#include "admin/image_prop_dialog.h"
#include "admin/image_properties.h"
#include "app/doc_manager.h"
#include "app/main_frame.h"
#include "browser/browser_ids.h"
#include "browser/category_tree.h"
#include "browser/image_set_frame.h"
#include "browser/image_set_view.h"
#include "browser/image_set_window.h"
#include "catalog/image_types.h"
#include "catalog/stop_words.h"
#include "catalog/vocabulary.h"
#include "catalog/xb_photheca.h"
#include "intake/extract_dialog.h"
#include "intake/image_dialogs.h"
#include "intake/insert_files_dialog.h"
#include "sqlstore/sql_photheca.h"

#include "chooser_answers.h"
#include "journey_fixture.h"
#include "journey_menu_steps.h"
#include "journey_query_steps.h"
#include "menu_keys.h"
#include "no_permission_override.h"
#include "real_input.h"
#include "test_env.h"
#include "test_helpers.h"
#include "tests/catalog/ndx_damage.h"
#include "whole_photheca_check.h"

#include <wx/checkbox.h>
#include <wx/listctrl.h>
#include <wx/msgdlg.h>
#include <wx/mstream.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sys/stat.h>

namespace journeys {
namespace {

constexpr int kNextButton = 3140;  // Next >> / Finish of the wizards

// The place of the custom field `name` among the catalog's fields, as Image
// Properties shows them; -1 when there is none.
int CustomFieldPosition(ImageSetChildFrame* frame, const wxString& name) {
    std::unique_ptr<CustomFieldDefArray> fields(frame->GetPhotheca()->GetCustomFields());
    for (size_t i = 0; fields && i < fields->GetCount(); ++i)
        if ((*fields)[i].GetDescription().Trim() == name) return static_cast<int>(i);
    return -1;
}

class DamagedData : public JourneyTest {
protected:
    // Makes `folder` afresh with an empty "out" folder in it, creates `catalog`
    // at `path` and stores in it one entry holding a 40 x 30 red PNG made for
    // it, whose file is then removed. The entry's id, or 0 on a failure.
    long StoreRedPicture(ptPhotheca& catalog, const std::string& folder, const std::string& path) {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder + "/out");
        const std::string picture = folder + "/red.png";
        if (RunCommand("gm convert -size 40x30 xc:red " + Quoted(picture)).status != 0) {
            ADD_FAILURE() << "gm convert failed";
            return 0;
        }
        const long id = StorePictureEntry(catalog, path, picture, 0, 40, 30);
        if (id == 0) return 0;
        std::filesystem::remove(picture);
        return id;
    }

    // Opens `path` through File > Open, selects all and extracts into `out`
    // through the wizard with clicks: an error holding `named` and "is damaged"
    // is expected, and nothing in `out`.
    void ExpectExtractRefusedAsDamaged(const std::string& path, const std::string& out,
                                       const std::string& named) {
        WriteSetting("ShowSplash", 0L);
        ASSERT_TRUE(Start());
        ImageSetChildFrame* frame = OpenThroughMenu(path);
        ASSERT_NE(frame, nullptr);
        Command(wxID_SELECTALL);
        ASSERT_EQ(frame->GetSelection().size(), 1u);
        lvtest::LogCapture log;
        m_dialogs.Add(Later([out](wxDialog* d) {
            auto* dialog = dynamic_cast<ExtractDialog*>(d);
            ASSERT_NE(dialog, nullptr) << "the extract wizard expected";
            UserClick(dialog->FindWindow(kNextButton));  // naming
            UserType(dialog->m_folder, wxString::FromUTF8(out));
            for (int page = 0; page < 3 && dialog->IsModal(); ++page)
                UserClick(dialog->FindWindow(kNextButton));  // folder, resizing, type: Finish
            EXPECT_FALSE(dialog->IsModal()) << "Finish did not end the wizard";
        }));
        Command(ID_EXTRACT_IMAGES);
        EXPECT_EQ(m_dialogs.Left(), 0u);
        bool damaged = false;
        for (const std::string& error : log.Errors()) {
            const bool isNamed = error.find(named) != std::string::npos;
            damaged = damaged || (isNamed && error.find("is damaged") != std::string::npos);
        }
        EXPECT_TRUE(damaged) << log.Text();
        EXPECT_EQ(RunCommand("ls -A " + Quoted(out)).output, "");
    }
};

TEST_F(DamagedData, ExtractOfACutStoredPictureSaysItIsDamagedAndWritesNothing) {
    const std::string folder = PathOf("damaged");
    const std::string out = folder + "/out";
    const std::string path = folder + "/damaged.phx";
    {
        sqlitePhotheca catalog;
        ASSERT_GT(StoreRedPicture(catalog, folder, path), 0);
        catalog.Close();
    }
    // The last bytes of the block go, and its size column is made to match.
    ASSERT_EQ(RunCommand("sqlite3 " + Quoted(path) +
                         " \"update imagedata set data = cast(substr(cast(data as blob), 1, "
                         "length(cast(data as blob)) - 4) as text), "
                         "size = length(cast(data as blob)) - 4 where datatype = 'I'\"")
                  .status,
              0);
    ASSERT_EQ(SqliteQuery(path, "select count(*) from imagedata where datatype = 'I'"), "1\n");

    ExpectExtractRefusedAsDamaged(path, out, "of the image data of image 0000000001 in ");
}

TEST_F(DamagedData, ExtractOfACutXBasePictureFileSaysItIsDamagedAndWritesNothing) {
    const std::string folder = PathOf("damaged-xbase");
    const std::string out = folder + "/out";
    const std::string path = folder + "/damaged.phb";
    wxString stored;
    {
        StopWordFilter stopWords;
        xbPhotheca catalog(&stopWords);
        const long id = StoreRedPicture(catalog, folder, path);
        ASSERT_GT(id, 0);
        stored = catalog.ImageDataFileName(id, 0);
        catalog.Close();
    }
    ASSERT_TRUE(std::filesystem::exists(stored.ToStdString()));
    ASSERT_EQ(RunCommand("truncate -s -4 " + Quoted(stored.ToStdString())).status, 0);

    ExpectExtractRefusedAsDamaged(path, out, "of the image data of image 0000000001 is damaged");
}

// An SQL Photheca that requires a login (the Administrator has a password),
// its settings' index page zeroed so that the login requirement cannot be
// read (sqlite3 answers "malformed" for it): File > Open through the menu
// bar and GTK's chooser shows the open's error naming the damage and opens
// nothing, neither the login nor a view as the Administrator; the entries
// stay (read back by sqlite3).
TEST_F(DamagedData, OpeningALoginProtectedSqlPhothecaWithItsSettingsDamagedFailsNamingIt) {
    const std::string folder = PathOf("damaged-settings");
    const std::string path = folder + "/guarded.phx";
    {
        sqlitePhotheca catalog;
        ASSERT_GT(StoreRedPicture(catalog, folder, path), 0);
        ASSERT_TRUE(catalog.SetUserPassword("Administrator", "s3cret"));
        ASSERT_TRUE(catalog.SetLoginRequired(true)) << catalog.GetLastErrorText();
    }
    // The first page of the settings' index written over with zeros, as a
    // failing disk leaves a page.
    const std::string zero = folder + "/zero_page.py";
    std::ofstream(zero) << "import sqlite3, sys\n"
                           "c = sqlite3.connect(sys.argv[1])\n"
                           "size = c.execute('pragma page_size').fetchone()[0]\n"
                           "root = c.execute(\"select rootpage from sqlite_master where name = "
                           "'sqlite_autoindex_config_1'\").fetchone()[0]\n"
                           "c.close()\n"
                           "f = open(sys.argv[1], 'r+b')\n"
                           "f.seek((root - 1) * size)\n"
                           "f.write(bytes(size))\n";
    ASSERT_EQ(RunCommand("/usr/bin/python3 " + Quoted(zero) + " " + Quoted(path)).status, 0);
    const std::string read = "sqlite3 " + Quoted(path) + " ";
    ASSERT_NE(RunCommand(read + "\"select value from config where configkey = 'SYS_AuthReq'\" 2>&1")
                  .output.find("malformed"),
              std::string::npos);

    WriteSetting("ShowSplash", 0L);
    ASSERT_TRUE(Start());
    m_dialogs.Add(lvtest::TypeIntoChooser(wxString::FromUTF8(path)));
    m_dialogs.Add(lvtest::ClickMessageBoxButton("malformed", wxID_OK));
    const lvtest::MenuChoice choice = lvtest::ChooseMenuItem(Frame(), "File > Open");
    EXPECT_EQ(choice.failure, "");
    EXPECT_EQ(m_dialogs.Left(), 0u) << "no error shown";
    EXPECT_TRUE(App().m_docManager->GetDocumentsVector().empty()) << "the Photheca was opened";
    EXPECT_EQ(ActiveSetFrame(), nullptr);
    EXPECT_EQ(RunCommand(read + "'select filename from imageinfo where imageid > 0' 2>&1").output,
              "red.png\n");
}

TEST_F(DamagedData, AQueryOverADamagedXBaseIndexNamesTheFileAndSuggestsPack) {
    const std::string folder = PathOf("damaged-index");
    const std::string path = folder + "/damaged.phb";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    {
        StopWordFilter stopWords;
        xbPhotheca catalog(&stopWords);
        ASSERT_TRUE(catalog.Create(wxString::FromUTF8(path))) << catalog.GetLastErrorText();
        const long memo = catalog.GetCustomFieldId(DefaultCustomFieldName(0));
        for (int n = 1; n <= 3; ++n) {
            auto* values = new CustomValueArray;
            values->Add(new CustomValue(memo, "harbour"));
            const wxDateTime now = wxDateTime::Now();
            std::unique_ptr<ptImageInfo> info(catalog.CreateImageInfo(
                0, wxString::Format("n%d.jpg", n), wxString::FromUTF8(folder), "", 34, 40, 30, 100,
                0, now, now, now, now, values, new wxArrayLong));
            ASSERT_TRUE(catalog.AddImage(info.get(), nullptr, nullptr))
                << catalog.GetLastErrorText();
        }
        catalog.Close();
    }
    // The word-and-id index of three entries is one leaf, its root: its key
    // count is made to read far more than a node holds.
    const std::string index = folder + "/damaged_fulltext2.ndx";
    ASSERT_TRUE(std::filesystem::exists(index));
    {
        ndxdamage::IndexFile damaged(index);
        ndxdamage::HugeKeyCount(damaged, damaged.Root());
        damaged.Save();
    }
    const std::string damaged = lvtest::ReadFile(index);

    WriteSetting("ShowSplash", 0L);
    ASSERT_TRUE(Start());
    ImageSetChildFrame* all = OpenThroughMenu(path);
    ASSERT_NE(all, nullptr);
    lvtest::LogCapture log;
    m_dialogs.Add(AskQuery(m_dialogs, "Keyword", "harbour"));
    Command(ID_NEW_VIEW_QUERY);
    EXPECT_EQ(m_dialogs.Left(), 0u);
    EXPECT_EQ(ActiveSetFrame(), all) << "a view opened over the damaged index";
    bool told = false;
    for (const std::string& error : log.Errors())
        told = told || (error.find(index) != std::string::npos &&
                        error.find("Pack Photheca") != std::string::npos);
    EXPECT_TRUE(told) << log.Text();
    EXPECT_TRUE(ndxdamage::UnchangedButMarked(damaged, lvtest::ReadFile(index)))
        << "the damaged index was written";
}

// The keywords are part of an entry's change: a word index that cannot be written
// fails Image Properties > Ok with a box that names the index, and the entry keeps
// its Location and its keywords (read back by dbfread).
TEST_F(DamagedData, ImagePropertiesOkOverADamagedWordIndexShowsTheErrorAndKeepsTheEntry) {
    const std::string folder = PathOf("damaged-words");
    const std::string path = folder + "/words.phb";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    {
        StopWordFilter stopWords;
        xbPhotheca catalog(&stopWords);
        ASSERT_TRUE(catalog.Create(wxString::FromUTF8(path))) << catalog.GetLastErrorText();
        auto* values = new CustomValueArray;
        values->Add(new CustomValue(catalog.GetCustomFieldId("Location"), "lighthouse"));
        const wxDateTime now = wxDateTime::Now();
        std::unique_ptr<ptImageInfo> info(
            catalog.CreateImageInfo(0, "n1.jpg", wxString::FromUTF8(folder), "", 34, 40, 30, 100, 0,
                                    now, now, now, now, values, new wxArrayLong));
        ASSERT_TRUE(catalog.AddImage(info.get(), nullptr, nullptr)) << catalog.GetLastErrorText();
        catalog.Close();
    }
    // The word index of one entry is one leaf, its root: its key count is made to read
    // far more than a node holds.
    const std::string index = folder + "/words_fulltext0.ndx";
    {
        ndxdamage::IndexFile damaged(index);
        ndxdamage::HugeKeyCount(damaged, damaged.Root());
        damaged.Save();
    }
    const std::string words = DbfRows(folder + "/words_fulltext.dbf", {"WORD", "IMAGEID"});
    const std::string values = DbfRows(folder + "/words_attrvalue.dbf", {"VALUE", "IMAGEID"});
    ASSERT_NE(words.find("lighthouse|0000000001"), std::string::npos) << words;

    WriteSetting("ShowSplash", 0L);
    ASSERT_TRUE(Start());
    ImageSetChildFrame* frame = OpenThroughMenu(path);
    ASSERT_NE(frame, nullptr);
    const int location = CustomFieldPosition(frame, "Location");
    ASSERT_GE(location, 0);
    ClickThumbnail(frame->GetImageSetWindow(), 0, false);
    m_dialogs.Add(Later([&](wxDialog* dialog) {
        UserClick(dialog->FindWindow(ID_IMAGEPROP_FILENAME));
        UserKey('U', wxMOD_ALT);
        Pump();
        UserType(dialog->FindWindow(ID_IMAGEPROP_CUSTOM_BASE + location), "lighthouse harbour");
        UserClick(dialog->FindWindow(wxID_OK));
        EXPECT_FALSE(dialog->IsModal()) << "Ok did not end the dialog";
    }));
    // The error goes to the screen as the program shows it: in a message box.
    wxLog* previous = wxLog::SetActiveTarget(new wxLogGui);
    wxString said;
    m_dialogs.Add([&said](wxDialog* box) {
        if (auto* message = dynamic_cast<wxMessageDialogBase*>(box)) said = message->GetMessage();
        return static_cast<int>(wxID_OK);
    });
    Command(ID_EDIT_IMAGE_PROPERTIES);
    Pump();
    wxLog::FlushActive();
    Pump();
    delete wxLog::SetActiveTarget(previous);
    EXPECT_EQ(m_dialogs.Left(), 0u) << "no error box was shown";
    EXPECT_NE(said.Find(wxString::FromUTF8(index)), wxNOT_FOUND) << said;
    EXPECT_NE(said.Find("Pack Photheca"), wxNOT_FOUND) << said;
    EXPECT_EQ(DbfRows(folder + "/words_attrvalue.dbf", {"VALUE", "IMAGEID"}), values)
        << "the Location was stored without its keywords";
    EXPECT_EQ(DbfRows(folder + "/words_fulltext.dbf", {"WORD", "IMAGEID"}), words);
    Stop();
}

// An entry whose categories cannot be read (a leaf of the index of categories by entry
// reads far more keys than a node holds; the open reads only the pairs at both ends):
// Image Properties shows the error in a box naming the index instead of the entry,
// whose categories Ok would otherwise store as none; nothing is written.
TEST_F(DamagedData, ImagePropertiesOfAnEntryWhoseCategoriesCannotBeReadShowsTheErrorOnly) {
    const std::string folder = PathOf("damaged-categories");
    const std::string path = folder + "/cats.phb";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    {
        StopWordFilter stopWords;
        xbPhotheca catalog(&stopWords);
        ASSERT_TRUE(catalog.Create(wxString::FromUTF8(path))) << catalog.GetLastErrorText();
        const long harbour = catalog.AddCategory("Harbour", 0);
        for (int n = 1; n <= 1000; ++n) {
            auto* categories = new wxArrayLong;
            categories->Add(harbour);
            const wxDateTime now = wxDateTime::Now();
            std::unique_ptr<ptImageInfo> info(catalog.CreateImageInfo(
                0, wxString::Format("n%04d.jpg", n), wxString::FromUTF8(folder), "", 34, 40, 30,
                100, 0, now, now, now, now, new CustomValueArray, categories));
            ASSERT_TRUE(catalog.AddImage(info.get(), nullptr, nullptr))
                << catalog.GetLastErrorText();
        }
        catalog.Close();
    }
    const std::string index = folder + "/cats_category1.ndx";
    ndxdamage::IndexFile byEntry(index);
    const std::uint32_t leaf = byEntry.Middle(ndxdamage::kToLeaf);
    ASSERT_NE(leaf, byEntry.Root());
    const long id = std::atol(byEntry.Key(leaf, byEntry.Keys(leaf) / 2).substr(0, 10).c_str());
    ndxdamage::HugeKeyCount(byEntry, leaf);
    byEntry.Save();
    const std::string memberships = DbfRows(folder + "/cats_category.dbf", {"CATID", "IMAGEID"});
    const std::string entries = DbfRows(folder + "/cats_imageinfo.dbf", {"IMAGEID", "FILENAME"});

    WriteSetting("ShowSplash", 0L);
    ASSERT_TRUE(Start());
    ImageSetChildFrame* frame = OpenThroughMenu(path);
    ASSERT_NE(frame, nullptr);
    // The entries show in id order.
    ClickThumbnail(frame->GetImageSetWindow(), static_cast<int>(id - 1), false);
    const wxArrayLong& selected = frame->GetImageSetWindow()->GetSelection();
    ASSERT_TRUE(selected.size() == 1 && selected[0] == id) << "entry " << id << " not selected";
    wxLog* previous = wxLog::SetActiveTarget(new wxLogGui);
    wxString said;
    bool properties = false;
    m_dialogs.Add([&](wxDialog* box) {
        if (auto* message = dynamic_cast<wxMessageDialogBase*>(box)) said = message->GetMessage();
        properties = dynamic_cast<ImagePropDialog*>(box) != nullptr;
        return static_cast<int>(wxID_OK);
    });
    Command(ID_EDIT_IMAGE_PROPERTIES);
    Pump();
    wxLog::FlushActive();
    Pump();
    delete wxLog::SetActiveTarget(previous);
    EXPECT_EQ(m_dialogs.Left(), 0u) << "no box was shown";
    EXPECT_FALSE(properties) << "Image Properties opened on entry " << id;
    EXPECT_NE(said.Find(wxString::FromUTF8(index)), wxNOT_FOUND) << said;
    EXPECT_NE(said.Find("Pack Photheca"), wxNOT_FOUND) << said;
    Stop();
    EXPECT_EQ(DbfRows(folder + "/cats_category.dbf", {"CATID", "IMAGEID"}), memberships);
    EXPECT_EQ(DbfRows(folder + "/cats_imageinfo.dbf", {"IMAGEID", "FILENAME"}), entries);
    EXPECT_TRUE(ndxdamage::UnchangedButMarked(byEntry.bytes, lvtest::ReadFile(index)))
        << "the damaged index was written";
}

// A delete is one change: when the entry's record cannot be deleted (its table is
// read-only for the user), Edit > Delete Image(s) chosen from the menu bar with
// "remove files" ticked shows the catalog's error in a box, and the entry keeps its
// rows (read by dbfread) and the user's picture outside the catalog stays.
TEST_F(DamagedData, DeleteOverAnUnwritableEntryTableShowsTheErrorAndRemovesNothing) {
    const std::string folder = PathOf("unwritable-entries");
    const std::string path = folder + "/own.phb";
    const std::string picture = folder + "/red.png";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    ASSERT_EQ(RunCommand("gm convert -size 40x30 xc:red " + Quoted(picture)).status, 0);
    const std::string bytes = lvtest::ReadFile(picture);
    {
        StopWordFilter stopWords;
        xbPhotheca catalog(&stopWords);
        ASSERT_TRUE(catalog.Create(wxString::FromUTF8(path))) << catalog.GetLastErrorText();
        auto* values = new CustomValueArray;
        values->Add(new CustomValue(catalog.GetCustomFieldId("Location"), "lighthouse"));
        const wxDateTime now = wxDateTime::Now();
        std::unique_ptr<ptImageInfo> info(catalog.CreateImageInfo(
            0, "red.png", wxString::FromUTF8(folder), "", 0, 40, 30,
            static_cast<long>(bytes.size()), 0, now, now, now, now, values, new wxArrayLong));
        ASSERT_TRUE(catalog.AddImage(info.get(), nullptr, nullptr)) << catalog.GetLastErrorText();
        catalog.Close();
    }
    const lvtest::CommandResult before = lvtest::XbaseEntryRows(folder + "/own_", 1);
    ASSERT_EQ(before.status, 0) << before.output;
    ASSERT_NE(before.output.find("lighthouse"), std::string::npos) << before.output;
    const std::string table = folder + "/own_imageinfo.dbf";
    ASSERT_EQ(::chmod(table.c_str(), 0444), 0);

    WriteSetting("ShowSplash", 0L);
    ASSERT_TRUE(Start());
    ImageSetChildFrame* frame = nullptr;
    {
        lvtest::NoPermissionOverride asUser;
        frame = OpenThroughMenu(path);
    }
    ASSERT_NE(frame, nullptr);
    ClickThumbnail(frame->GetImageSetWindow(), 0, false);
    ASSERT_EQ(frame->GetSelection().size(), 1u);
    m_dialogs.Add(Later([](wxDialog* dialog) {
        ASSERT_NE(dynamic_cast<DeleteImagesDialog*>(dialog), nullptr)
            << dialog->GetTitle().utf8_string();
        auto* remove = FindChild<wxCheckBox>(dialog);
        ASSERT_NE(remove, nullptr);
        UserCheck(remove, true);
        UserClick(dialog->FindWindow(wxID_OK));
        EXPECT_FALSE(dialog->IsModal()) << "Ok did not end the dialog";
    }));
    wxLog* previous = wxLog::SetActiveTarget(new wxLogGui);
    wxString said;
    m_dialogs.Add([&said](wxDialog* box) {
        if (auto* message = dynamic_cast<wxMessageDialogBase*>(box)) said = message->GetMessage();
        return static_cast<int>(wxID_OK);
    });
    EXPECT_EQ(lvtest::ChooseMenuItem(frame, "Edit > Delete Image(s)").failure, "");
    Pump();
    wxLog::FlushActive();
    Pump();
    delete wxLog::SetActiveTarget(previous);
    EXPECT_EQ(m_dialogs.Left(), 0u) << "no error box was shown";
    EXPECT_NE(said.Find("own_imageinfo.dbf is open read-only"), wxNOT_FOUND) << said;
    EXPECT_TRUE(std::filesystem::exists(picture)) << "the user's picture was removed";
    EXPECT_EQ(lvtest::XbaseEntryRows(folder + "/own_", 1).output, before.output)
        << "the entry lost rows although its delete failed";
    EXPECT_FALSE(std::filesystem::exists(folder + "/own_entry.journal"));
    Stop();
    ::chmod(table.c_str(), 0644);
}

// Edit > Delete Image(s) goes on after a failed delete: with the keyword table unwritable
// (read-only for the user), three selected entries are deleted from the menu bar, each
// failing on its keyword rows; once the table is writable again the next start opens the
// Photheca and finishes all three deletes, not only the last: dbfread lists no row of
// them in any entry table, their stored pictures and thumbnails are gone, and the two
// other entries keep theirs.
TEST_F(DamagedData, DeletesThatFailOnTheKeywordTableAreEachFinishedAtTheNextOpen) {
    const std::string folder = PathOf("unwritable-words");
    const std::string path = folder + "/words.phb";
    const std::string picture = folder + "/shot.jpg";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    ASSERT_EQ(RunCommand("gm convert -size 40x30 xc:teal " + Quoted(picture)).status, 0);
    const std::string bytes = lvtest::ReadFile(picture);
    const char* const places[] = {"lighthouse", "harbour", "meadow", "orchard", "quarry"};
    {
        StopWordFilter stopWords;
        xbPhotheca catalog(&stopWords);
        ASSERT_TRUE(catalog.Create(wxString::FromUTF8(path))) << catalog.GetLastErrorText();
        for (const char* place : places) {
            auto* values = new CustomValueArray;
            values->Add(new CustomValue(catalog.GetCustomFieldId("Location"), place));
            const wxDateTime now = wxDateTime::Now();
            std::unique_ptr<ptImageInfo> info(catalog.CreateImageInfo(
                0, wxString(place) + ".jpg", wxString::FromUTF8(folder), "",
                ImageTypeFromName("JPEG"), 40, 30, static_cast<long>(bytes.size()), 0, now, now,
                now, now, values, new wxArrayLong));
            wxMemoryInputStream data(bytes.data(), bytes.size());
            wxMemoryInputStream thumbnail(bytes.data(), bytes.size());
            ASSERT_TRUE(catalog.AddImage(info.get(), &data, &thumbnail))
                << catalog.GetLastErrorText();
        }
        catalog.Close();
    }
    auto files = [&](const char* which) {
        return std::distance(std::filesystem::directory_iterator(folder + "/words_" + which),
                             std::filesystem::directory_iterator());
    };
    ASSERT_EQ(files("images"), 5);
    ASSERT_EQ(files("thumbnails"), 5);
    std::vector<std::string> kept;
    for (long id : {1L, 5L}) kept.push_back(lvtest::XbaseEntryRows(folder + "/words_", id).output);
    for (long id = 2; id <= 4; ++id) {
        const std::string rows = lvtest::XbaseEntryRows(folder + "/words_", id).output;
        ASSERT_NE(rows.find("fulltext"), std::string::npos) << rows;
    }
    const std::string table = folder + "/words_fulltext.dbf";
    ASSERT_EQ(::chmod(table.c_str(), 0444), 0);

    WriteSetting("ShowSplash", 0L);
    ASSERT_TRUE(Start());
    ImageSetChildFrame* frame = nullptr;
    {
        lvtest::NoPermissionOverride asUser;
        frame = OpenThroughMenu(path);
    }
    ASSERT_NE(frame, nullptr);
    ClickThumbnail(frame->GetImageSetWindow(), 1, false);
    ClickThumbnail(frame->GetImageSetWindow(), 2, true);
    ClickThumbnail(frame->GetImageSetWindow(), 3, true);
    ASSERT_EQ(frame->GetSelection().size(), 3u);
    m_dialogs.Add(Later([](wxDialog* dialog) {
        ASSERT_NE(dynamic_cast<DeleteImagesDialog*>(dialog), nullptr)
            << dialog->GetTitle().utf8_string();
        UserClick(dialog->FindWindow(wxID_OK));
    }));
    wxLog* previous = wxLog::SetActiveTarget(new wxLogGui);
    wxString said;
    // The log shows several errors in one box: its texts and the lines of its list.
    m_dialogs.Add([&said](wxDialog* box) {
        if (auto* message = dynamic_cast<wxMessageDialogBase*>(box))
            said << message->GetMessage() << "\n";
        std::function<void(wxWindow*)> read = [&](wxWindow* window) {
            for (wxWindow* child : window->GetChildren()) {
                if (auto* label = dynamic_cast<wxStaticText*>(child))
                    said << label->GetLabel() << "\n";
                if (auto* list = dynamic_cast<wxListCtrl*>(child))
                    for (long row = 0; row < list->GetItemCount(); ++row)
                        said << list->GetItemText(row, list->GetColumnCount() > 1 ? 1 : 0) << "\n";
                read(child);
            }
        };
        read(box);
        return static_cast<int>(wxID_OK);
    });
    EXPECT_EQ(lvtest::ChooseMenuItem(frame, "Edit > Delete Image(s)").failure, "");
    Pump();
    wxLog::FlushActive();
    Pump();
    delete wxLog::SetActiveTarget(previous);
    EXPECT_NE(said.Find("words_fulltext.dbf"), wxNOT_FOUND) << said.utf8_string();
    Stop();
    ASSERT_EQ(::chmod(table.c_str(), 0644), 0);

    ASSERT_TRUE(Start());
    frame = OpenThroughMenu(path);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetPhotheca()->GetImageCount(), 2);
    Stop();
    for (long id = 2; id <= 4; ++id)
        EXPECT_EQ(lvtest::XbaseEntryRows(folder + "/words_", id).output, "--\n--\n--\n--\n")
            << "rows of entry " << id << " are left";
    for (size_t i = 0; i < kept.size(); ++i)
        EXPECT_EQ(lvtest::XbaseEntryRows(folder + "/words_", i == 0 ? 1 : 5).output, kept[i]);
    EXPECT_EQ(files("images"), 2);
    EXPECT_EQ(files("thumbnails"), 2);
    EXPECT_FALSE(std::filesystem::exists(folder + "/words_entry.journal"));
}

// A change refused over a damaged keyword index never comes back: Image Properties > Ok
// shows the error, the user packs as the box advises (Tools > Pack Photheca), exits and
// starts again, and the entry reads back as it was (dbfread), with no journal left
// beside the tables and its memo file as it was.
TEST_F(DamagedData, AnUpdateRefusedOverADamagedKeywordIndexStaysRefusedAfterPackAndRestart) {
    const std::string folder = PathOf("refused-words");
    const std::string path = folder + "/refused.phb";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    {
        StopWordFilter stopWords;
        xbPhotheca catalog(&stopWords);
        ASSERT_TRUE(catalog.Create(wxString::FromUTF8(path))) << catalog.GetLastErrorText();
        auto* values = new CustomValueArray;
        values->Add(new CustomValue(catalog.GetCustomFieldId("Location"), "lighthouse"));
        values->Add(new CustomValue(catalog.GetCustomFieldId(DefaultCustomFieldName(0)),
                                    "old pier at dusk"));
        const long category = catalog.AddCategory("Coast", 0);
        auto* categories = new wxArrayLong;
        categories->Add(category);
        const wxDateTime now = wxDateTime::Now();
        std::unique_ptr<ptImageInfo> info(
            catalog.CreateImageInfo(0, "n1.jpg", wxString::FromUTF8(folder), "", 34, 40, 30, 100, 0,
                                    now, now, now, now, values, categories));
        ASSERT_TRUE(catalog.AddImage(info.get(), nullptr, nullptr)) << catalog.GetLastErrorText();
        catalog.Close();
    }
    // The keyword table's index by image id of one entry is one leaf, its root: its key
    // count is made to read far more than a node holds.
    const std::string index = folder + "/refused_fulltext1.ndx";
    {
        ndxdamage::IndexFile damaged(index);
        ndxdamage::HugeKeyCount(damaged, damaged.Root());
        damaged.Save();
    }
    const std::string journal = folder + "/refused_entry.journal";
    auto entryRows = [&folder]() {
        return DbfRows(folder + "/refused_imageinfo.dbf", {"IMAGEID", "FILENAME", "PATH"}) +
               DbfRows(folder + "/refused_attrvalue.dbf", {"ATTRID", "IMAGEID", "VALUE", "MEMO"}) +
               DbfRows(folder + "/refused_category.dbf", {"CATID", "IMAGEID"}) +
               DbfRows(folder + "/refused_fulltext.dbf", {"WORD", "IMAGEID"});
    };
    const std::string before = entryRows();
    ASSERT_NE(before.find("lighthouse|0000000001"), std::string::npos) << before;
    ASSERT_NE(before.find("old pier at dusk"), std::string::npos) << before;
    const auto memoBytes = std::filesystem::file_size(folder + "/refused_attrvalue.dbt");

    WriteSetting("ShowSplash", 0L);
    ASSERT_TRUE(Start());
    ImageSetChildFrame* frame = OpenThroughMenu(path);
    ASSERT_NE(frame, nullptr);
    const int location = CustomFieldPosition(frame, "Location");
    ASSERT_GE(location, 0);
    ClickThumbnail(frame->GetImageSetWindow(), 0, false);
    m_dialogs.Add(Later([&](wxDialog* dialog) {
        UserClick(dialog->FindWindow(ID_IMAGEPROP_FILENAME));
        UserKey('U', wxMOD_ALT);
        Pump();
        UserType(dialog->FindWindow(ID_IMAGEPROP_CUSTOM_BASE + location), "quay boats west");
        UserClick(dialog->FindWindow(wxID_OK));
        EXPECT_FALSE(dialog->IsModal()) << "Ok did not end the dialog";
    }));
    wxLog* previous = wxLog::SetActiveTarget(new wxLogGui);
    wxString said;
    m_dialogs.Add([&said](wxDialog* box) {
        if (auto* message = dynamic_cast<wxMessageDialogBase*>(box)) said = message->GetMessage();
        return static_cast<int>(wxID_OK);
    });
    ASSERT_TRUE(ChooseMenuPath(Frame(), {"Edit", "View/Edit Image Properties"}));
    Pump();
    wxLog::FlushActive();
    Pump();
    delete wxLog::SetActiveTarget(previous);
    EXPECT_EQ(m_dialogs.Left(), 0u) << "no error box was shown";
    EXPECT_NE(said.Find(wxString::FromUTF8(index)), wxNOT_FOUND) << said;
    EXPECT_NE(said.Find("Pack Photheca"), wxNOT_FOUND) << said;
    EXPECT_EQ(entryRows(), before);
    EXPECT_FALSE(std::filesystem::exists(journal)) << "the refused change left its journal";
    EXPECT_EQ(std::filesystem::file_size(folder + "/refused_attrvalue.dbt"), memoBytes)
        << "the refused change wrote a memo";
    {
        SCOPED_TRACE("Tools > Pack Photheca, as the box advises");
        lvtest::LogCapture log;
        ASSERT_TRUE(ChooseMenuPath(Frame(), {"Tools", "Pack Photheca"}));
        Pump();
        EXPECT_TRUE(log.Errors().empty()) << log.Text();
    }
    Stop();
    ASSERT_TRUE(Start());
    {
        SCOPED_TRACE("the next start opens the Photheca again");
        lvtest::LogCapture log;
        ASSERT_NE(OpenThroughMenu(path), nullptr) << log.Text();
        EXPECT_TRUE(log.Errors().empty()) << log.Text();
    }
    Stop();
    EXPECT_EQ(entryRows(), before) << "the refused change came back";
    EXPECT_FALSE(std::filesystem::exists(journal));
}

// File > Insert Image(s) over a damaged index of keywords by entry: the insert is refused
// with the damaged-index message, and nothing of the new entry is left (dbfread, the
// folders' files counted). File > Exit and a new start: the Photheca opens (the index is
// rebuilt from its table), every entry as it was, and an insert then stores the picture.
TEST_F(DamagedData, AnInsertRefusedOverADamagedKeywordIndexLeavesNothingAndTheNextStartOpens) {
    const std::string folder = PathOf("refused-insert");
    const std::string path = folder + "/locked.phb";
    const std::string pictures = folder + "/pictures";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(pictures);
    ASSERT_EQ(RunCommand("gm convert -size 40x30 xc:blue " + Quoted(pictures + "/blue.jpg")).status,
              0);
    {
        StopWordFilter stopWords;
        xbPhotheca catalog(&stopWords);
        ASSERT_TRUE(catalog.Create(wxString::FromUTF8(path))) << catalog.GetLastErrorText();
        auto* values = new CustomValueArray;
        values->Add(new CustomValue(catalog.GetCustomFieldId("Location"), "lighthouse"));
        const wxDateTime now = wxDateTime::Now();
        std::unique_ptr<ptImageInfo> info(
            catalog.CreateImageInfo(0, "n1.jpg", wxString::FromUTF8(folder), "", 34, 40, 30, 100, 0,
                                    now, now, now, now, values, new wxArrayLong));
        ASSERT_TRUE(catalog.AddImage(info.get(), nullptr, nullptr)) << catalog.GetLastErrorText();
        catalog.Close();
    }
    const std::string index = folder + "/locked_fulltext1.ndx";
    {
        ndxdamage::IndexFile damaged(index);
        ndxdamage::HugeKeyCount(damaged, damaged.Root());
        damaged.Save();
    }
    auto entryRows = [&folder]() {
        return DbfRows(folder + "/locked_imageinfo.dbf", {"IMAGEID", "FILENAME", "PATH"}) +
               DbfRows(folder + "/locked_attrvalue.dbf", {"ATTRID", "IMAGEID", "VALUE"}) +
               DbfRows(folder + "/locked_category.dbf", {"CATID", "IMAGEID"}) +
               DbfRows(folder + "/locked_fulltext.dbf", {"WORD", "IMAGEID"});
    };
    auto fileCount = [&folder]() {
        return RunCommand("ls -A " + Quoted(folder + "/locked_images") + " " +
                          Quoted(folder + "/locked_thumbnails") + " | grep -c '^0'")
            .output;
    };
    const std::string before = entryRows();
    ASSERT_NE(before.find("lighthouse"), std::string::npos) << before;
    const std::string filesBefore = fileCount();
    // The wizard as the user walks it: the folder scanned, the pictures stored.
    auto insertFolder = [this, &pictures] {
        m_dialogs.Add(Later([this, &pictures](wxDialog* dialog) {
            auto* insert = dynamic_cast<InsertFilesDialog*>(dialog);
            ASSERT_NE(insert, nullptr) << "the insert wizard expected";
            wxWindow* next = insert->FindWindow(ID_INSERT_NEXT);
            ASSERT_NE(next, nullptr);
            UserCheck(insert->m_recurseCheck, false);
            UserCheck(insert->m_useFilterCheck, false);
            UserCheck(insert->m_previewCheck, false);
            m_dialogs.AddNext(ChooseFile(wxString::FromUTF8(pictures)));
            UserClick(insert->FindWindow(ID_INSERT_SCAN_FOLDER));
            EXPECT_EQ(insert->m_fileList->GetCount(), 1u);
            UserClick(next);
            UserCheck(insert->m_editPropertiesCheck, false);
            UserCheck(insert->m_useDefaultsCheck, false);
            UserClick(next);
            UserCheck(insert->m_copyFilesCheck, true);
            UserCheck(insert->m_removeFilesCheck, false);
            UserCheck(insert->m_skipDupsCheck, true);
            UserClick(next);
            UserCheck(insert->m_ignoreMetaDataCheck, true);
            UserClick(next);  // Finish
            EXPECT_FALSE(insert->IsModal()) << "Finish did not end the wizard";
        }));
        ASSERT_EQ(lvtest::ChooseMenuItem(ActiveSetFrame(), "File > Insert Image(s)").failure, "");
        Pump();
    };

    WriteSetting("ShowSplash", 0L);
    ASSERT_TRUE(Start());
    ASSERT_NE(OpenThroughMenu(path), nullptr);
    {
        SCOPED_TRACE("File > Insert Image(s) over the damaged index");
        lvtest::LogCapture log;
        insertFolder();
        bool named = false;
        for (const std::string& error : log.Errors())
            named =
                named || (error.find(index) != std::string::npos &&
                          error.find("open it again to rebuild the index") != std::string::npos);
        EXPECT_TRUE(named) << log.Text();
    }
    Stop();  // File > Exit
    EXPECT_EQ(entryRows(), before) << "the refused insert left rows";
    EXPECT_EQ(fileCount(), filesBefore) << "the refused insert left files";
    ASSERT_TRUE(Start());
    {
        SCOPED_TRACE("the next start opens the Photheca");
        lvtest::LogCapture log;
        ImageSetChildFrame* frame = OpenThroughMenu(path);
        ASSERT_NE(frame, nullptr) << log.Text();
        EXPECT_TRUE(log.Errors().empty()) << log.Text();
        EXPECT_EQ(frame->GetImageSet()->GetCount(), 1u);
        insertFolder();
        EXPECT_TRUE(log.Errors().empty()) << log.Text();
    }
    Stop();
    const std::string after = entryRows();
    for (const std::string& row : {std::string("0000000001|n1.jpg"), std::string("lighthouse")})
        EXPECT_NE(after.find(row), std::string::npos) << after;
    EXPECT_NE(after.find("blue.jpg"), std::string::npos) << after;
    EXPECT_EQ(std::stoi(fileCount()), std::stoi(filesBefore) + 2) << "picture and thumbnail";
    EXPECT_FALSE(std::filesystem::exists(folder + "/locked_entry.journal"));
}

// The frame of the first view of the open Photheca `path`; null when there is none.
ImageSetChildFrame* FrameOf(const std::string& path) {
    for (wxDocument* document : lvtest::App().m_docManager->GetDocumentsVector()) {
        if (document->GetFilename() != wxString::FromUTF8(path)) continue;
        for (wxView* view : document->GetViewsVector())
            if (auto* setView = dynamic_cast<ImageSetView*>(view))
                return setView->GetImageSetFrame();
    }
    return nullptr;
}

// A click on the category `name` in the tree of `frame`, through the X server.
void ClickCategory(ImageSetChildFrame* frame, const wxString& name) {
    CategoryTreeCtrl* tree = frame->GetCategoryTree();
    ASSERT_TRUE(tree->IsShownOnScreen());
    wxTreeItemIdValue cookie;
    wxTreeItemId item = tree->GetFirstChild(tree->GetRootItem(), cookie);
    while (item.IsOk() && tree->GetItemText(item).Strip(wxString::both) != name)
        item = tree->GetNextChild(tree->GetRootItem(), cookie);
    ASSERT_TRUE(item.IsOk()) << "no category " << name.utf8_string() << " in the tree";
    wxRect line;
    ASSERT_TRUE(tree->GetBoundingRect(item, line, true));
    ClickAt(tree,
            tree->ClientToScreen(line.GetPosition() + wxSize(line.width / 2, line.height / 2)));
    ASSERT_EQ(tree->GetSelection(), item) << "the click did not choose " << name.utf8_string();
}

// The message box the program shows for the log's errors while the scope lives,
// answered with Ok; its text.
class BoxShown {
public:
    explicit BoxShown(DialogScript& dialogs) : m_dialogs(dialogs) {
        m_previous = wxLog::SetActiveTarget(new wxLogGui);
        m_dialogs.Add([this](wxDialog* box) {
            if (auto* message = dynamic_cast<wxMessageDialogBase*>(box))
                m_said = message->GetMessage();
            return static_cast<int>(wxID_OK);
        });
    }
    ~BoxShown() { delete wxLog::SetActiveTarget(m_previous); }
    // Lets the log show what it holds; the box's text.
    wxString Said() {
        lvtest::Pump();
        wxLog::FlushActive();
        lvtest::Pump();
        EXPECT_EQ(m_dialogs.Left(), 0u) << "no box was shown";
        m_dialogs.Clear();
        return m_said;
    }

private:
    DialogScript& m_dialogs;
    wxLog* m_previous;
    wxString m_said;
};

// A Photheca the previous version wrote, with runs of deletes that left emptied leaves
// in its indexes (tests/catalog/data), opened through File > Open: a click on each of its
// categories shows the category's entries, and no box is shown.
TEST_F(DamagedData, AnEarlierVersionsPhothecaOpensAndShowsEachCategoryWithoutABox) {
    const std::string folder = PathOf("earlier-version");
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    ASSERT_EQ(
        RunCommand("tar -xJf " + Quoted(LV_EARLIER_PHOTHECA) + " -C " + Quoted(folder)).status, 0);
    WriteSetting("ShowSplash", 0L);
    ASSERT_TRUE(Start());
    lvtest::LogCapture log;
    ImageSetChildFrame* frame = OpenThroughMenu(folder + "/earlier.phb");
    ASSERT_NE(frame, nullptr) << log.Text();
    for (const auto& [name, count] : {std::pair<const char*, int>{"Trips", 125}, {"Family", 62}}) {
        SCOPED_TRACE(name);
        ClickCategory(frame, name);
        EXPECT_EQ(static_cast<int>(frame->GetShownIds().size()), count);
        EXPECT_NE(
            Frame()->GetStatusBar()->GetStatusText(0).Find(wxString::Format("%d Images", count)),
            wxNOT_FOUND)
            << Frame()->GetStatusBar()->GetStatusText(0).utf8_string();
    }
    EXPECT_TRUE(log.Errors().empty()) << log.Text();
    EXPECT_EQ(m_dialogs.Left(), 0u);
    Stop();
    StopWordFilter stopWords;
    xbPhotheca catalog(&stopWords);
    ASSERT_TRUE(catalog.Open(wxString::FromUTF8(folder + "/earlier.phb")))
        << catalog.GetLastErrorText();
    lvtest::ExpectWholePhotheca(catalog, "after the program");
}

// A click on the category over each kind of damage of the index of categories (each in a
// copy of its own, all on the program's command line): the box names the index file and
// the step that mends it.
TEST_F(DamagedData, ACategoryClickOverADamagedCategoryIndexNamesTheFileAndTheStep) {
    using ndxdamage::IndexFile;
    const struct {
        const char* what;
        std::function<void(IndexFile&)> damage;
    } kinds[] = {
        {"a leaf zeroed",
         [](IndexFile& f) { ndxdamage::ZeroNode(f, f.Middle(ndxdamage::kToLeaf)); }},
        {"a leaf's key count huge",
         [](IndexFile& f) { ndxdamage::HugeKeyCount(f, f.Middle(ndxdamage::kToLeaf)); }},
        {"a child pointer past the end",
         [](IndexFile& f) { ndxdamage::Put32(f.bytes, f.ChildAt(f.Root(), 1), 4000000u); }},
        {"a child pointer back to the root",
         [](IndexFile& f) { ndxdamage::Put32(f.bytes, f.ChildAt(f.Root(), 1), f.Root()); }},
        {"two children swapped",
         [](IndexFile& f) {
             const std::uint32_t a = f.Child(f.Root(), 0), b = f.Child(f.Root(), 1);
             ndxdamage::Put32(f.bytes, f.ChildAt(f.Root(), 0), b);
             ndxdamage::Put32(f.bytes, f.ChildAt(f.Root(), 1), a);
         }},
    };
    // One good Photheca of 1,000 entries in one category: its category index has a root
    // over five leaves.
    const std::string good = PathOf("category-damage/good");
    std::filesystem::remove_all(PathOf("category-damage"));
    std::filesystem::create_directories(good);
    {
        StopWordFilter stopWords;
        xbPhotheca catalog(&stopWords);
        ASSERT_TRUE(catalog.Create(wxString::FromUTF8(good + "/cats.phb")))
            << catalog.GetLastErrorText();
        const long harbour = catalog.AddCategory("Harbour", 0);
        catalog.Lock(true);
        for (int n = 1; n <= 1000; ++n) {
            auto* categories = new wxArrayLong;
            categories->Add(harbour);
            const wxDateTime now = wxDateTime::Now();
            std::unique_ptr<ptImageInfo> info(catalog.CreateImageInfo(
                0, wxString::Format("n%04d.jpg", n), wxString::FromUTF8(good), "", 34, 40, 30, 100,
                0, now, now, now, now, new CustomValueArray, categories));
            ASSERT_TRUE(catalog.AddImage(info.get(), nullptr, nullptr))
                << catalog.GetLastErrorText();
        }
        catalog.Unlock();
    }
    std::vector<std::string> copies;
    for (const auto& kind : kinds) {
        const std::string folder = PathOf("category-damage/" + std::to_string(copies.size()));
        std::filesystem::copy(good, folder, std::filesystem::copy_options::recursive);
        IndexFile index(folder + "/cats_category0.ndx");
        ASSERT_FALSE(index.Leaf(index.Root())) << kind.what;
        kind.damage(index);
        index.Save();
        copies.push_back(folder);
    }
    // The five copies on the program's command line, each opened in a frame of its own.
    wxArrayString files;
    for (const std::string& copy : copies) files.Add(wxString::FromUTF8(copy + "/cats.phb"));
    WriteSetting("ShowSplash", 0L);
    ASSERT_TRUE(Start(files));
    for (size_t k = 0; k < copies.size(); ++k) {
        SCOPED_TRACE(kinds[k].what);
        ImageSetChildFrame* frame = FrameOf(copies[k] + "/cats.phb");
        ASSERT_NE(frame, nullptr);
        frame->Activate();
        lvtest::Pump();
        wxString said;
        {
            BoxShown box(m_dialogs);
            ClickCategory(frame, "Harbour");
            said = box.Said();
        }
        const wxString index = wxString::FromUTF8(copies[k] + "/cats_category0.ndx");
        EXPECT_NE(said.Find(index), wxNOT_FOUND) << said;
        EXPECT_NE(said.Find("open it again to rebuild the index"), wxNOT_FOUND) << said;
    }
    Stop();
    // The step the box names: the next open rebuilds the index.
    for (size_t k = 0; k < copies.size(); ++k) {
        StopWordFilter stopWords;
        xbPhotheca catalog(&stopWords);
        ASSERT_TRUE(catalog.Open(wxString::FromUTF8(copies[k] + "/cats.phb")))
            << kinds[k].what << ": " << catalog.GetLastErrorText();
        lvtest::ExpectWholePhotheca(catalog, kinds[k].what);
    }
}

}  // namespace
}  // namespace journeys
