// A damaged copy of a Photheca whose stored picture lost its last bytes (an SQL
// block cut together with the block's size column; an XBase picture file cut):
// File > Extract through the wizard tells the user the image data are damaged
// and writes no file. An XBase Photheca whose keyword index is damaged: New
// View > Query tells the user which index file is damaged and that Pack
// rebuilds it, and opens no view; Image Properties > Ok over it shows the
// error in a box and the entry keeps its value and keywords.
#include "admin/image_properties.h"
#include "app/main_frame.h"
#include "browser/browser_ids.h"
#include "browser/image_set_frame.h"
#include "browser/image_set_window.h"
#include "catalog/stop_words.h"
#include "catalog/vocabulary.h"
#include "catalog/xb_photheca.h"
#include "intake/extract_dialog.h"
#include "sqlstore/sql_photheca.h"

#include "journey_fixture.h"
#include "journey_menu_steps.h"
#include "journey_query_steps.h"
#include "test_env.h"

#include <wx/msgdlg.h>
#include <wx/mstream.h>
#include <wx/textctrl.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

namespace journeys {
namespace {

constexpr int kNextButton = 3140;  // Next >> / Finish of the wizards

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
        std::ifstream in(picture, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        if (!catalog.Create(wxString::FromUTF8(path))) {
            ADD_FAILURE() << catalog.GetLastErrorText();
            return 0;
        }
        const wxDateTime now = wxDateTime::Now();
        std::unique_ptr<ptImageInfo> info(
            catalog.CreateImageInfo(0, "red.png", wxString::FromUTF8(folder), "", 0, 40, 30,
                                    static_cast<long>(bytes.size()), 0, now, now, now, now,
                                    new CustomValueArray, new wxArrayLong));
        wxMemoryInputStream data(bytes.data(), bytes.size());
        if (!catalog.AddImage(info.get(), &data, nullptr)) {
            ADD_FAILURE() << catalog.GetLastErrorText();
            return 0;
        }
        std::filesystem::remove(picture);
        return info->GetImageId();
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
    ASSERT_EQ(RunCommand("/usr/bin/python3 -c \"import struct,sys; f=open(sys.argv[1],'r+b'); "
                         "root=struct.unpack('<I',f.read(4))[0]; f.seek(root*4096); "
                         "f.write(struct.pack('<I',0x6B6B6B6B))\" " +
                         Quoted(index))
                  .status,
              0);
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
    EXPECT_TRUE(lvtest::ReadFile(index) == damaged) << "the damaged index was written";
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
    ASSERT_EQ(RunCommand("/usr/bin/python3 -c \"import struct,sys; f=open(sys.argv[1],'r+b'); "
                         "root=struct.unpack('<I',f.read(4))[0]; f.seek(root*4096); "
                         "f.write(struct.pack('<I',0x6B6B6B6B))\" " +
                         Quoted(index))
                  .status,
              0);
    const std::string words = DbfRows(folder + "/words_fulltext.dbf", {"WORD", "IMAGEID"});
    const std::string values = DbfRows(folder + "/words_attrvalue.dbf", {"VALUE", "IMAGEID"});
    ASSERT_NE(words.find("lighthouse|0000000001"), std::string::npos) << words;

    WriteSetting("ShowSplash", 0L);
    ASSERT_TRUE(Start());
    ImageSetChildFrame* frame = OpenThroughMenu(path);
    ASSERT_NE(frame, nullptr);
    std::unique_ptr<CustomFieldDefArray> fields(frame->GetPhotheca()->GetCustomFields());
    int location = -1;
    for (size_t i = 0; fields && i < fields->GetCount(); ++i)
        if ((*fields)[i].GetDescription().Trim() == "Location") location = static_cast<int>(i);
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
    ASSERT_EQ(RunCommand("/usr/bin/python3 -c \"import struct,sys; f=open(sys.argv[1],'r+b'); "
                         "root=struct.unpack('<I',f.read(4))[0]; f.seek(root*4096); "
                         "f.write(struct.pack('<I',0x6B6B6B6B))\" " +
                         Quoted(index))
                  .status,
              0);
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
    std::unique_ptr<CustomFieldDefArray> fields(frame->GetPhotheca()->GetCustomFields());
    int location = -1;
    for (size_t i = 0; fields && i < fields->GetCount(); ++i)
        if ((*fields)[i].GetDescription().Trim() == "Location") location = static_cast<int>(i);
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

}  // namespace
}  // namespace journeys
