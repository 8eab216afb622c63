// Journeys over SQL Phothecas that keep their pictures in an image folder, with
// the results read back by programs of their own:
//  - Edit > Update Image from File on entries stored in the Photheca (their
//    pictures go to the folder), refused by a full disk at the change's last
//    write and by another program (Python's sqlite3) reading the catalog when
//    the change commits, with the picture's type changed and kept: the stored
//    picture (md5sum), its thumbnail, the record (sqlite3) and the folder (ls)
//    stay as they were;
//  - File > Photheca Properties on a Photheca of the same name as one whose
//    pictures are in a folder: that folder is refused when chosen with Browse in
//    GTK's folder chooser and when typed, in a box over the dialog, and the
//    other Photheca's picture stays (md5sum); an empty folder is taken (sqlite3);
//  - an insert killed between its picture file and its commit: the next start's
//    File > Insert Image(s) through the wizard stores the picture (sqlite3, cmp);
//  - a stored picture changed in place by another program (gm convert): Photheca
//    Properties takes its folder again, File > Save from the editor stores into
//    it and Edit > Delete Image(s) removes it (sqlite3, gm identify, ls);
//  - a copy of the catalog file opened with File > Open: told it is a copy, its
//    Edit > Delete Image(s) and editor's File > Save refused; the original's
//    files unchanged (cmp).
#include "admin/photheca_prop_dialog.h"
#include "admin/photheca_properties.h"
#include "app/main_frame.h"
#include "browser/image_set_frame.h"
#include "browser/image_set_window.h"
#include "catalog/image_info.h"
#include "catalog/image_types.h"
#include "editor/image_child_frame.h"
#include "foundation/small_widgets.h"
#include "intake/image_dialogs.h"
#include "intake/insert_files_dialog.h"
#include "sqlstore/sql_photheca.h"

#include "chooser_answers.h"
#include "insert_wizard_steps.h"
#include "journey_fixture.h"
#include "journey_menu_steps.h"
#include "journey_pictures.h"
#include "kill_harness.h"
#include "menu_keys.h"
#include "real_input.h"
#include "slow_progress.h"
#include "sqlite_faults.h"
#include "test_helpers.h"
#include "whole_photheca_check.h"

#include <wx/checkbox.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/textctrl.h>
#include <wx/wfstream.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace journeys {
namespace {

constexpr int kWidth = 120;
constexpr int kHeight = 90;

// Runs the event loop until `done` holds (asked five times a second) or half a
// minute has gone; whether it held.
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

// Creates the SQL Photheca `path` with one entry per picture of `pictures`
// (their bytes stored in the Photheca, under an 8 x 8 thumbnail), then gives
// it the image folder `images` when not empty. False when a step fails.
bool MakePhotheca(const std::string& path, const std::vector<std::string>& pictures,
                  const std::string& images) {
    sqlitePhotheca catalog;
    if (!catalog.Create(wxString::FromUTF8(path))) return false;
    const wxDateTime when(1, wxDateTime::Jan, 2020, 12, 0, 0);
    const std::string thumb =
        wxFileName(wxString::FromUTF8(path)).GetPath().utf8_string() + "/made-thumbnail.jpg";
    if (!WritePicture(thumb, 40, 8, 8)) return false;
    for (const std::string& picture : pictures) {
        const wxFileName file(wxString::FromUTF8(picture));
        std::unique_ptr<ptImageInfo> info(
            catalog.CreateImageInfo(0, file.GetFullName(), file.GetPath(), wxString(),
                                    ImageTypeFromExtension(file.GetExt()), kWidth, kHeight,
                                    static_cast<long>(file.GetSize().GetValue()), 0, when, when,
                                    when, when, nullptr, nullptr));
        wxFFileInputStream data(file.GetFullPath());
        wxFFileInputStream thumbnail(wxString::FromUTF8(thumb));
        if (!catalog.AddImage(info.get(), &data, &thumbnail)) return false;
    }
    if (!images.empty() && (!wxFileName::Mkdir(wxString::FromUTF8(images)) ||
                            !catalog.SetImagePath(wxString::FromUTF8(images))))
        return false;
    return catalog.Close();
}

// Adds the picture at `picture` to `catalog` with its data (into the image
// folder) and an 8 x 8 thumbnail, made beside the catalog file; false when
// refused.
bool AddPicture(ptPhotheca& catalog, const std::string& picture) {
    const wxFileName file(wxString::FromUTF8(picture));
    const wxSize size = imImage::GetImageSize(file.GetFullPath());
    const wxDateTime when(1, wxDateTime::Jan, 2020, 12, 0, 0);
    std::unique_ptr<ptImageInfo> info(catalog.CreateImageInfo(
        0, file.GetFullName(), file.GetPath(), wxString(), ImageTypeFromExtension(file.GetExt()),
        size.GetWidth(), size.GetHeight(), static_cast<long>(file.GetSize().GetValue()), 0, when,
        when, when, when, nullptr, nullptr));
    const std::string thumb =
        wxFileName(catalog.GetFileName()).GetPath().utf8_string() + "/added-thumbnail.jpg";
    if (!WritePicture(thumb, 40, 8, 8)) return false;
    wxFFileInputStream data(file.GetFullPath());
    wxFFileInputStream thumbnail(wxString::FromUTF8(thumb));
    return catalog.AddImage(info.get(), &data, &thumbnail);
}

// Another program that reads the catalog: Python's sqlite3 module begins a
// transaction and reads a row, which holds the file's shared lock until the
// program ends (when its standard input closes, at the end of this object).
class ReadingProgram {
public:
    ReadingProgram(const std::string& catalog, const std::string& folder) {
        const std::string script = folder + "/reader.py";
        m_mark = folder + "/reader.held";
        std::remove(m_mark.c_str());
        wxFFile out(wxString::FromUTF8(script), "w");
        out.Write(
            "import sqlite3, sys\n"
            "db = sqlite3.connect(sys.argv[1], isolation_level=None)\n"
            "db.execute('begin')\n"
            "db.execute('select count(*) from imageinfo').fetchall()\n"
            "open(sys.argv[2], 'w').write('held')\n"
            "sys.stdin.read()\n"
            "db.execute('commit')\n");
        out.Close();
        m_pipe = popen(
            ("/usr/bin/python3 " + Quoted(script) + " " + Quoted(catalog) + " " + Quoted(m_mark))
                .c_str(),
            "w");
    }
    ~ReadingProgram() {
        if (m_pipe != nullptr) pclose(m_pipe);
    }
    ReadingProgram(const ReadingProgram&) = delete;
    ReadingProgram& operator=(const ReadingProgram&) = delete;

    // Waits until the program holds its read; whether it does.
    bool Holding() {
        return m_pipe != nullptr &&
               Eventually([&] { return wxFileName::FileExists(wxString::FromUTF8(m_mark)); });
    }

private:
    FILE* m_pipe = nullptr;
    std::string m_mark;
};

class ImageFolder : public JourneyTest {
protected:
    std::string Query(const std::string& sql) const { return SqliteQuery(m_path, sql); }

    // What the catalog and the folder hold of entry `id`, each read by a program
    // of its own: the record, the md5 of the stored picture's blocks and of its
    // thumbnail's (sqlite3, md5sum), and the files of the image folder (ls).
    std::string Entry(long id) const {
        const std::string where = " where imageid = " + std::to_string(id);
        const std::string blocks = "sqlite3 " + Quoted(m_path) +
                                   " \"select hex(data) from imagedata" + where +
                                   " and datatype = '%s' order by blocknum\" | md5sum";
        auto md5 = [&](const char* type) {
            std::string command = blocks;
            command.replace(command.find("%s"), 2, type);
            return RunCommand(command).output;
        };
        return Query(
                   "select filename, type, width, height, datasize, storagetype, icdate, "
                   "imdate from imageinfo" +
                   where) +
               "picture " + md5("I") + "thumbnail " + md5("T") + "folder:\n" +
               RunCommand("ls -A " + Quoted(m_images)).output;
    }

    // Edit > Update Image from File on the thumbnail at `position`, the file
    // `picture` typed into GTK's chooser; `refusal`, when not empty, is a text of
    // the error box the program then shows. Whether the command ran to its end.
    bool UpdateFromFile(ImageSetChildFrame* frame, int position, const std::string& picture,
                        const std::string& refusal) {
        ClickThumbnail(frame->GetImageSetWindow(), position, false);
        EXPECT_EQ(frame->GetSelection().size(), 1u);
        m_dialogs.Add(lvtest::TypeIntoChooser(wxString::FromUTF8(picture)));
        if (!refusal.empty()) m_dialogs.Add(ExpectMessage(refusal));
        if (!ChooseMenuPath(Frame(), {"Edit", "Update Image from File"})) return false;
        return Eventually([&] { return m_dialogs.Left() == 0 && !wxIsBusy(); });
    }

    std::string m_path;
    std::string m_images;
};

TEST_F(ImageFolder, ARefusedUpdateImageFromFileKeepsThePictureTheRecordAndTheFolder) {
    lvtest::ProgramLog boxes;
    const std::string folder = PathOf("image_folder_update");
    ASSERT_TRUE(wxFileName::Mkdir(wxString::FromUTF8(folder)));
    m_path = folder + "/photos.phx";
    m_images = folder + "/images";
    // Entries 1 and 2 are refused; 3 and 4, their twins, are updated from the same
    // files first, which counts the writes of such a change.
    std::vector<std::string> pictures;
    for (int i = 0; i < 4; ++i) {
        pictures.push_back(folder + "/p" + std::to_string(i) + ".jpg");
        ASSERT_TRUE(WritePicture(pictures.back(), i, kWidth, kHeight));
    }
    const std::string png = folder + "/new.png", jpg = folder + "/new.jpg";
    ASSERT_TRUE(WritePicture(png, 7, 200, 150));
    ASSERT_TRUE(WritePicture(jpg, 8, 200, 150));
    ASSERT_TRUE(MakePhotheca(m_path, pictures, m_images));
    lvtest::SqliteFaults faults;  // the program opens the catalog through it
    WriteSetting("ShowSplash", 0L);
    ASSERT_TRUE(Start());
    ImageSetChildFrame* frame = OpenThroughMenu(m_path);
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(frame->GetImageSetWindow(), nullptr);

    const struct {
        const char* what;
        long id;
        const std::string& picture;
        const char* stored;  // the name of the picture in the folder once updated
    } cases[] = {
        {"the type changed (a PNG)", 1, png, "photos_0000000001.png"},
        {"the type kept (a JPEG)", 2, jpg, "photos_0000000002.jpg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The twin's update, every write counted.
        faults.FillDiskAt(-1);
        ASSERT_TRUE(UpdateFromFile(frame, static_cast<int>(c.id) + 1, c.picture, ""));
        const long writes = faults.GrowingWrites();
        ASSERT_EQ(
            Query("select storagetype from imageinfo where imageid = " + std::to_string(c.id + 2)),
            "F\n");
        ASSERT_GT(writes, 1);

        const std::string before = Entry(c.id);
        ASSERT_NE(before.find("|I|"), std::string::npos) << before;
        {
            SCOPED_TRACE("the disk full at the change's last write");
            faults.FillDiskAt(writes - 1);
            EXPECT_TRUE(UpdateFromFile(frame, static_cast<int>(c.id) - 1, c.picture,
                                       "database or disk is full"));
            faults.FillDiskAt(-1);
            EXPECT_EQ(Entry(c.id), before);
        }
        {
            SCOPED_TRACE("another program reading the catalog");
            ReadingProgram reader(m_path, folder);
            ASSERT_TRUE(reader.Holding());
            EXPECT_TRUE(
                UpdateFromFile(frame, static_cast<int>(c.id) - 1, c.picture, "database is locked"));
        }
        EXPECT_EQ(Entry(c.id), before);
        // Nothing held it back any more: the update is taken.
        EXPECT_TRUE(UpdateFromFile(frame, static_cast<int>(c.id) - 1, c.picture, ""));
        EXPECT_EQ(Query("select width, height, storagetype from imageinfo where imageid = " +
                        std::to_string(c.id)),
                  "200|150|F\n");
        EXPECT_EQ(
            RunCommand("cmp " + Quoted(c.picture) + " " + Quoted(m_images + "/" + c.stored)).status,
            0);
    }
    EXPECT_EQ(m_dialogs.Left(), 0u);
    Stop();
    sqlitePhotheca catalog;
    ASSERT_TRUE(catalog.Open(wxString::FromUTF8(m_path))) << catalog.GetLastErrorText();
    lvtest::ExpectWholePhotheca(catalog, "after the refusals", {true, true});
}

TEST_F(ImageFolder, PhothecaPropertiesRefuseAFolderHoldingAnotherPhothecasPictures) {
    const std::string folder = PathOf("image_folder_properties");
    ASSERT_TRUE(
        wxFileName::Mkdir(wxString::FromUTF8(folder + "/A"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    ASSERT_TRUE(wxFileName::Mkdir(wxString::FromUTF8(folder + "/B")));
    ASSERT_TRUE(wxFileName::Mkdir(wxString::FromUTF8(folder + "/empty")));
    const std::string picture = folder + "/p0.jpg";
    ASSERT_TRUE(WritePicture(picture, 3, kWidth, kHeight));
    // A's picture goes into the shared folder: A is given it first.
    const std::string shared = folder + "/shared";
    {
        sqlitePhotheca a;
        ASSERT_TRUE(a.Create(wxString::FromUTF8(folder + "/A/photos.phx")));
        ASSERT_TRUE(wxFileName::Mkdir(wxString::FromUTF8(shared)));
        ASSERT_TRUE(a.SetImagePath(wxString::FromUTF8(shared)));
        ASSERT_TRUE(a.Close());
    }
    {
        sqlitePhotheca a;
        ASSERT_TRUE(a.Open(wxString::FromUTF8(folder + "/A/photos.phx")));
        std::unique_ptr<ptImageInfo> info(a.CreateImageInfo(
            0, "p0.jpg", wxString::FromUTF8(folder), wxString(), ImageTypeFromExtension("jpg"),
            kWidth, kHeight, static_cast<long>(wxFileName::GetSize(picture).GetValue()), 0,
            wxDateTime::Now(), wxDateTime::Now(), wxDateTime::Now(), wxDateTime::Now(), nullptr,
            nullptr));
        wxFFileInputStream data(wxString::FromUTF8(picture));
        ASSERT_TRUE(a.AddImage(info.get(), &data, nullptr)) << a.GetLastErrorText();
    }
    const std::string theirs = shared + "/photos_0000000001.jpg";
    const std::string md5 = RunCommand("md5sum < " + Quoted(theirs)).output;
    ASSERT_EQ(RunCommand("md5sum < " + Quoted(picture)).output, md5);
    m_path = folder + "/B/photos.phx";
    ASSERT_TRUE(MakePhotheca(m_path, {picture}, ""));

    WriteSetting("ShowSplash", 0L);
    ASSERT_TRUE(Start());
    ASSERT_NE(OpenThroughMenu(m_path), nullptr);
    const wxString sharedPath = wxString::FromUTF8(shared);
    const wxString emptyPath = wxString::FromUTF8(folder + "/empty");
    m_dialogs.Add(Later([&](wxDialog* dialog) {
        auto* properties = dynamic_cast<PhothecaPropDialog*>(dialog);
        ASSERT_NE(properties, nullptr);
        ClickTab(properties->GetNotebook(), 0);
        auto* external = dynamic_cast<wxCheckBox*>(dialog->FindWindow(ID_EXTERNAL_STORAGE));
        auto* path = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(ID_IMAGE_PATH));
        ASSERT_NE(external, nullptr);
        ASSERT_NE(path, nullptr);
        UserCheck(external, true);
        ASSERT_TRUE(Eventually([&] { return path->IsEnabled(); }));

        // Chosen with Browse in GTK's folder chooser, which opens in the folder
        // typed into the field: refused, the field unchanged.
        const wxString parent = wxString::FromUTF8(folder);
        UserType(path, parent);
        m_dialogs.Add(lvtest::TypeIntoChooser("shared"));
        m_dialogs.Add(lvtest::ClickMessageBoxButton(
            "already holds '.photos.owner', which this Photheca did not put there: the "
            "folder keeps the pictures or the owner mark of another Photheca of the same name",
            wxID_OK));
        UserClick(dialog->FindWindow(ID_IMAGE_PATH_BROWSE));
        EXPECT_TRUE(Eventually([&] { return m_dialogs.Left() == 0; })) << "Browse said nothing";
        EXPECT_EQ(path->GetValue().utf8_string(), folder)
            << "the refused folder was put into the field";

        // Typed, then Ok: refused, the dialog stays.
        UserType(path, sharedPath);
        m_dialogs.Add(lvtest::ClickMessageBoxButton(
            "already holds '.photos.owner', which this Photheca did not put there: the "
            "folder keeps the pictures or the owner mark of another Photheca of the same name",
            wxID_OK));
        UserClick(dialog->FindWindow(wxID_OK));
        EXPECT_TRUE(Eventually([&] { return m_dialogs.Left() == 0; })) << "Ok said nothing";
        ASSERT_TRUE(dialog->IsModal()) << "Ok took the folder";

        // A folder without pictures of this name is taken.
        UserType(path, emptyPath);
        UserClick(dialog->FindWindow(wxID_OK));
        EXPECT_FALSE(dialog->IsModal()) << "Ok did not take the empty folder";
    }));
    ASSERT_TRUE(ChooseMenuPath(Frame(), {"File", "Photheca Properties"}));
    EXPECT_TRUE(Eventually([&] { return m_dialogs.Left() == 0; }));
    Stop();
    EXPECT_EQ(Query("select value from config where configkey = 'SYS_ImagePath'"),
              folder + "/empty\n");
    EXPECT_EQ(RunCommand("ls -A " + Quoted(shared)).output,
              ".photos.owner\nphotos_0000000001.jpg\n");
    EXPECT_EQ(RunCommand("md5sum < " + Quoted(theirs)).output, md5);
}

// An insert killed after its picture went into the image folder and before its
// record was committed (another program's insert, killed with SIGKILL): the next
// start opens the Photheca, and File > Insert Image(s) through the wizard stores
// the picture under the id the killed one had (sqlite3, cmp), and the whole
// Photheca checks out.
TEST_F(ImageFolder, AfterAKilledInsertTheWizardInsertsThePicture) {
    const std::string folder = PathOf("image_folder_killed_insert");
    const std::string pictures = folder + "/pictures";
    ASSERT_TRUE(std::filesystem::create_directories(pictures));
    m_path = folder + "/photos.phx";
    m_images = folder + "/images";
    ASSERT_TRUE(std::filesystem::create_directories(m_images));
    const std::string first = folder + "/p0.jpg", picture = pictures + "/p1.jpg";
    ASSERT_TRUE(WritePicture(first, 0, kWidth, kHeight));
    ASSERT_TRUE(WritePicture(picture, 1, 64, 48));
    {
        sqlitePhotheca catalog;
        ASSERT_TRUE(catalog.Create(wxString::FromUTF8(m_path)));
        ASSERT_TRUE(catalog.SetImagePath(wxString::FromUTF8(m_images)));
        ASSERT_TRUE(AddPicture(catalog, first)) << catalog.GetLastErrorText();
    }
    std::unique_ptr<sqlitePhotheca> killed;
    const lvtest::ChildEnd end = lvtest::RunInChild(
        [&] {
            killed = std::make_unique<sqlitePhotheca>();
            return killed->Open(wxString::FromUTF8(m_path));
        },
        [&] {
            // The picture is in the folder, the record not yet committed.
            if (!killed->BeginTransaction() || !AddPicture(*killed, picture)) return false;
            std::raise(SIGKILL);
            return true;
        });
    ASSERT_TRUE(end.Killed());
    ASSERT_EQ(Query("select count(*) from imageinfo where imageid > 0"), "1\n");

    WriteSetting("ShowSplash", 0L);
    ASSERT_TRUE(Start());
    lvtest::LogCapture log;
    ImageSetChildFrame* frame = OpenThroughMenu(m_path);
    ASSERT_NE(frame, nullptr) << log.Text();
    m_dialogs.Add(Later([&](wxDialog* dialog) {
        auto* insert = dynamic_cast<InsertFilesDialog*>(dialog);
        ASSERT_NE(insert, nullptr) << "the insert wizard expected";
        wxWindow* next = insert->FindWindow(ID_INSERT_NEXT);
        ASSERT_NE(next, nullptr);
        ScanFolderWithoutPreview(insert, m_dialogs, pictures);
        EXPECT_EQ(insert->m_fileList->GetCount(), 1u);
        StoreInPhotheca(insert, next, false, true);
        UserClick(next);  // Finish
        EXPECT_FALSE(insert->IsModal()) << "Finish did not end the wizard";
    }));
    ASSERT_EQ(lvtest::ChooseMenuItem(frame, "File > Insert Image(s)").failure, "");
    EXPECT_TRUE(Eventually([&] { return m_dialogs.Left() == 0 && !wxIsBusy(); }));
    EXPECT_TRUE(log.Errors().empty()) << log.Text();
    Stop();
    EXPECT_EQ(Query("select imageid, filename, width, height, storagetype from imageinfo where "
                    "imageid > 0 order by imageid"),
              "1|p0.jpg|120|90|F\n2|p1.jpg|64|48|F\n");
    EXPECT_EQ(
        RunCommand("cmp " + Quoted(picture) + " " + Quoted(m_images + "/photos_0000000002.jpg"))
            .status,
        0);
    EXPECT_EQ(RunCommand("ls -A " + Quoted(m_images)).output,
              ".photos.owner\nphotos_0000000001.jpg\nphotos_0000000002.jpg\n");
    sqlitePhotheca catalog;
    ASSERT_TRUE(catalog.Open(wxString::FromUTF8(m_path))) << catalog.GetLastErrorText();
    lvtest::ExpectWholePhotheca(catalog, "after the insert", {true, true});
}

// The stored picture of an entry changed in place by another program (the
// user's outside editor, here `gm convert -rotate 90`): File > Photheca
// Properties takes the image folder again after it was switched off; Edit >
// Edit Image, a mirror and File > Save from the menu bar store the picture
// (sqlite3 against gm identify); Edit > Delete Image(s) removes its file (ls).
TEST_F(ImageFolder, APictureChangedByAnotherProgramIsSavedIntoAndDeleted) {
    const std::string folder = PathOf("image_folder_outside_edit");
    ASSERT_TRUE(std::filesystem::create_directories(folder));
    m_path = folder + "/photos.phx";
    m_images = folder + "/images";
    ASSERT_TRUE(std::filesystem::create_directories(m_images));
    const std::string picture = folder + "/p0.jpg";
    ASSERT_TRUE(WritePicture(picture, 0, kWidth, kHeight));
    {
        sqlitePhotheca catalog;
        ASSERT_TRUE(catalog.Create(wxString::FromUTF8(m_path)));
        ASSERT_TRUE(catalog.SetImagePath(wxString::FromUTF8(m_images)));
        ASSERT_TRUE(AddPicture(catalog, picture)) << catalog.GetLastErrorText();
    }
    const std::string stored = m_images + "/photos_0000000001.jpg";
    const std::string recordedSize = Query("select datasize from imageinfo where imageid = 1");
    ASSERT_EQ(RunCommand("gm convert " + Quoted(stored) + " -rotate 90 " + Quoted(stored)).status,
              0);
    ASSERT_NE(std::to_string(std::filesystem::file_size(stored)) + "\n", recordedSize);

    WriteSetting("ShowSplash", 0L);
    ASSERT_TRUE(Start());
    lvtest::LogCapture log;
    ImageSetChildFrame* frame = OpenThroughMenu(m_path);
    ASSERT_NE(frame, nullptr) << log.Text();
    // Photheca Properties: the folder switched off, then chosen again.
    const wxString images = wxString::FromUTF8(m_images);
    for (const bool external : {false, true}) {
        SCOPED_TRACE(external ? "the folder chosen again" : "the folder switched off");
        m_dialogs.Add(Later([&](wxDialog* dialog) {
            auto* properties = dynamic_cast<PhothecaPropDialog*>(dialog);
            ASSERT_NE(properties, nullptr);
            ClickTab(properties->GetNotebook(), 0);
            auto* box = dynamic_cast<wxCheckBox*>(dialog->FindWindow(ID_EXTERNAL_STORAGE));
            auto* path = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(ID_IMAGE_PATH));
            ASSERT_NE(box, nullptr);
            ASSERT_NE(path, nullptr);
            UserCheck(box, external);
            if (external) {
                ASSERT_TRUE(Eventually([&] { return path->IsEnabled(); }));
                UserType(path, images);
            }
            UserClick(dialog->FindWindow(wxID_OK));
            EXPECT_FALSE(dialog->IsModal()) << "Ok did not take the folder";
        }));
        ASSERT_TRUE(ChooseMenuPath(Frame(), {"File", "Photheca Properties"}));
        EXPECT_TRUE(Eventually([&] { return m_dialogs.Left() == 0; }));
        EXPECT_EQ(Query("select value from config where configkey = 'SYS_ImagePath'"),
                  external ? m_images + "\n" : "\n");
    }
    // The editor's save back into the changed file.
    ClickThumbnail(frame->GetImageSetWindow(), 0, false);
    ASSERT_EQ(lvtest::ChooseMenuItem(frame, "Edit > Edit Image").failure, "");
    auto* editor = dynamic_cast<imImageChildFrame*>(Frame()->GetActiveChild());
    ASSERT_NE(editor, nullptr) << "the entry did not open in the editor";
    ASSERT_EQ(lvtest::ChooseMenuItem(editor, "Image > Horizontal Mirror").failure, "");
    m_dialogs.Add(lvtest::ClickMessageBoxButton("overwrite the image information", wxID_YES));
    ASSERT_EQ(lvtest::ChooseMenuItem(editor, "File > Save").failure, "");
    EXPECT_EQ(m_dialogs.Left(), 0u) << "the question was not asked";
    EXPECT_TRUE(log.Errors().empty()) << log.Text();
    EXPECT_EQ(Query("select width, height, datasize, storagetype from imageinfo where imageid = 1"),
              std::to_string(kHeight) + "|" + std::to_string(kWidth) + "|" +
                  std::to_string(std::filesystem::file_size(stored)) + "|F\n");
    EXPECT_EQ(RunCommand("gm identify -format '%w %h' " + Quoted(stored)).output,
              std::to_string(kHeight) + " " + std::to_string(kWidth) + "\n");
    // Changed once more by the other program, then deleted.
    ASSERT_EQ(RunCommand("gm convert " + Quoted(stored) + " -rotate 90 " + Quoted(stored)).status,
              0);
    frame->Activate();
    for (int k = 0; k < 1000 && ActiveSetFrame() != frame; ++k) Pump(1);
    ASSERT_EQ(ActiveSetFrame(), frame);
    ClickThumbnail(frame->GetImageSetWindow(), 0, false);
    m_dialogs.Add(Later([](wxDialog* dialog) {
        ASSERT_NE(dynamic_cast<DeleteImagesDialog*>(dialog), nullptr)
            << dialog->GetTitle().utf8_string();
        UserClick(dialog->FindWindow(wxID_OK));
        EXPECT_FALSE(dialog->IsModal()) << "Ok did not end the dialog";
    }));
    ASSERT_EQ(lvtest::ChooseMenuItem(frame, "Edit > Delete Image(s)").failure, "");
    EXPECT_TRUE(Eventually([&] { return m_dialogs.Left() == 0 && !wxIsBusy(); }));
    EXPECT_TRUE(log.Errors().empty()) << log.Text();
    Stop();
    EXPECT_EQ(Query("select count(*) from imageinfo where imageid > 0"), "0\n");
    EXPECT_EQ(RunCommand("ls -A " + Quoted(m_images)).output, ".photos.owner\n");
}

// A copy of a Photheca's file in another folder (a trial copy, a backup)
// carries its image folder's token. File > Open of the copy says once that it
// is a copy; Edit > Delete Image(s) and the editor's File > Save (Edit > Edit
// Image, a mirror) are refused in a box that names Photheca Properties; the
// copy shows the original's pictures all along. The original's files stay as
// they were (cmp) and it checks out whole.
TEST_F(ImageFolder, ACopyOfThePhothecasFileNeverChangesOrRemovesTheOriginalsPictures) {
    lvtest::ProgramLog boxes;
    const std::string folder = PathOf("image_folder_copy");
    ASSERT_TRUE(std::filesystem::create_directories(folder + "/orig"));
    ASSERT_TRUE(std::filesystem::create_directories(folder + "/copy"));
    m_images = folder + "/images";
    ASSERT_TRUE(std::filesystem::create_directories(m_images));
    const std::string original = folder + "/orig/photos.phx";
    {
        sqlitePhotheca catalog;
        ASSERT_TRUE(catalog.Create(wxString::FromUTF8(original)));
        ASSERT_TRUE(catalog.SetImagePath(wxString::FromUTF8(m_images)));
        for (int n = 0; n < 2; ++n) {
            const std::string picture = folder + "/p" + std::to_string(n) + ".jpg";
            ASSERT_TRUE(WritePicture(picture, n, kWidth, kHeight));
            ASSERT_TRUE(AddPicture(catalog, picture)) << catalog.GetLastErrorText();
        }
    }
    // The original's files as they were, to compare with cmp at the end.
    const std::vector<std::string> files = {original, m_images + "/.photos.owner",
                                            m_images + "/photos_0000000001.jpg",
                                            m_images + "/photos_0000000002.jpg"};
    const std::string saved = folder + "/saved";
    ASSERT_TRUE(std::filesystem::create_directories(saved));
    for (size_t n = 0; n < files.size(); ++n)
        std::filesystem::copy_file(files[n], saved + "/" + std::to_string(n));
    m_path = folder + "/copy/photos.phx";
    std::filesystem::copy_file(original, m_path);

    WriteSetting("ShowSplash", 0L);
    ASSERT_TRUE(Start());
    // File > Open, the copy chosen; the box telling it is a copy comes once
    // the open is done.
    m_dialogs.Add(ChooseFile(wxString::FromUTF8(m_path)));
    m_dialogs.Add(lvtest::ClickMessageBoxButton(
        wxString::FromUTF8(m_path + " is a copy of " + original), wxID_OK));
    Command(wxID_OPEN);
    EXPECT_TRUE(Eventually([&] { return m_dialogs.Left() == 0; })) << "the copy was not told";
    ImageSetChildFrame* frame = ActiveSetFrame();
    ASSERT_NE(frame, nullptr);
    const wxString refusal = "of which this Photheca is a copy";

    // Edit > Delete Image(s) of entry 1: refused, the entry stays.
    ClickThumbnail(frame->GetImageSetWindow(), 0, false);
    m_dialogs.Add(Later([](wxDialog* dialog) {
        ASSERT_NE(dynamic_cast<DeleteImagesDialog*>(dialog), nullptr)
            << dialog->GetTitle().utf8_string();
        UserClick(dialog->FindWindow(wxID_OK));
        EXPECT_FALSE(dialog->IsModal()) << "Ok did not end the dialog";
    }));
    m_dialogs.Add(lvtest::ClickMessageBoxButton(refusal, wxID_OK));
    ASSERT_EQ(lvtest::ChooseMenuItem(frame, "Edit > Delete Image(s)").failure, "");
    EXPECT_TRUE(Eventually([&] { return m_dialogs.Left() == 0 && !wxIsBusy(); }))
        << "the delete was not refused";
    EXPECT_EQ(Query("select count(*) from imageinfo where imageid > 0"), "2\n");

    // The editor's save back of entry 1: refused.
    ClickThumbnail(frame->GetImageSetWindow(), 0, false);
    ASSERT_EQ(lvtest::ChooseMenuItem(frame, "Edit > Edit Image").failure, "");
    auto* editor = dynamic_cast<imImageChildFrame*>(Frame()->GetActiveChild());
    ASSERT_NE(editor, nullptr) << "the entry did not open in the editor";
    ASSERT_EQ(lvtest::ChooseMenuItem(editor, "Image > Horizontal Mirror").failure, "");
    m_dialogs.Add(lvtest::ClickMessageBoxButton("overwrite the image information", wxID_YES));
    m_dialogs.Add(lvtest::ClickMessageBoxButton(refusal, wxID_OK));
    ASSERT_EQ(lvtest::ChooseMenuItem(editor, "File > Save").failure, "");
    EXPECT_TRUE(Eventually([&] { return m_dialogs.Left() == 0 && !wxIsBusy(); }))
        << "the save was not refused";
    // The editor still holds the unsaved mirror: the program asks at the end.
    m_dialogs.Add(lvtest::ClickMessageBoxButton("Do you want to save changes", wxID_NO));
    Stop();
    EXPECT_EQ(m_dialogs.Left(), 0u);

    for (size_t n = 0; n < files.size(); ++n)
        EXPECT_EQ(
            RunCommand("cmp " + Quoted(saved + "/" + std::to_string(n)) + " " + Quoted(files[n]))
                .status,
            0)
            << files[n];
    EXPECT_EQ(RunCommand("ls -A " + Quoted(m_images)).output,
              ".photos.owner\nphotos_0000000001.jpg\nphotos_0000000002.jpg\n");
    sqlitePhotheca catalog;
    ASSERT_TRUE(catalog.Open(wxString::FromUTF8(original))) << catalog.GetLastErrorText();
    lvtest::ExpectWholePhotheca(catalog, "the original", {true, true});
}

}  // namespace
}  // namespace journeys
