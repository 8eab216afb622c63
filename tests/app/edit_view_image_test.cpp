// Locating a moved image file with the "Locate File" dialog, and editing or
// viewing a catalog image in the built-in editor or an outside program.
#include "app/edit_view_image.h"

#include "app/application.h"
#include "app/doc_manager.h"
#include "app/document.h"
#include "app/image_locator.h"
#include "app/locate_file_dialog.h"
#include "app/main_frame.h"
#include "app/settings.h"
#include "catalog/image_info.h"
#include "catalog/photheca.h"
#include "catalog/xb_photheca.h"
#include "foundation/help_pages.h"
#include "sqlstore/sql_photheca.h"

#include "app_under_test.h"
#include "record_builder.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/config.h>
#include <wx/ffile.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/mstream.h>
#include <wx/textctrl.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using lvtest::App;
using lvtest::ChooseFile;
using lvtest::DialogScript;
using lvtest::ExpectMessage;

// Blanks are cut only at the end of the label: " Disk 1 \t" is shown as ' Disk 1', with its
// leading blank. A label of nothing but blanks counts as unknown and gives the shorter text.
TEST(LocateFileMessage, NamesTheTrimmedVolumeWhenOneIsKnown) {
    struct Case {
        const char* label;
        const char* expected;
    } cases[] = {
        {"", "Unable to locate the image file.\nBrowse to locate the desired file."},
        {"   ", "Unable to locate the image file.\nBrowse to locate the desired file."},
        {"PHOTOS_07",
         "Unable to locate the image file.\nInsert the volume labeled 'PHOTOS_07' and/or\n"
         "browse to locate the desired file."},
        {" Disk 1 \t",
         "Unable to locate the image file.\nInsert the volume labeled ' Disk 1' and/or\n"
         "browse to locate the desired file."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LocateFileMessage(c.label).utf8_string(), c.expected) << "'" << c.label << "'";
}

// Reads the file as UTF-8 text. A file that cannot be read gives a marker instead of an empty
// string, so a failed comparison shows what happened.
std::string ReadAll(const wxString& path) {
    wxFFile file(path, "rb");
    wxString text;
    if (!file.IsOpened() || !file.ReadAll(&text, wxConvUTF8)) return "<unreadable>";
    return text.utf8_string();
}

// Replaces a file that is already there. It is closed on return, so a program started afterwards
// sees the whole content. A failed assertion leaves only this helper, not the calling test.
void WriteFile(const wxString& path, const std::string& bytes) {
    wxFFile file(path, "wb");
    ASSERT_TRUE(file.IsOpened()) << path;
    ASSERT_TRUE(file.Write(bytes.data(), bytes.size()) == bytes.size());
}

// Answers the "Locate File" dialog as a user does: types `path` into its field
// and presses the button `id` (Ok or Cancel). Checks the text it showed and
// the help page on top meanwhile.
DialogScript::Answer TypeInLocateDialog(const wxString& path, int id, wxString* shownPath,
                                        wxString* helpPage) {
    // The pointers are copied into the answer and written through later, so the caller's strings
    // must outlive the dialog. Either may be null when the caller does not need the value.
    return [=](wxDialog* dialog) {
        auto* locate = dynamic_cast<LocateFileDialog*>(dialog);
        if (locate == nullptr) {
            ADD_FAILURE() << "expected the Locate File dialog, got "
                          << dialog->GetTitle().utf8_string();
            // Cancelling ends the unexpected dialog, so the test fails with a message instead of
            // hanging in it.
            return static_cast<int>(wxID_CANCEL);
        }
        // Read while the dialog is on top, because its help page is taken off again when the call
        // ends.
        if (helpPage != nullptr) *helpPage = kvCurrentHelpPage();
        // Queued so that it runs in the dialog's own event loop. Returning wxID_NONE below leaves
        // the dialog open, and the button press made here is what closes it.
        wxTheApp->CallAfter([locate, path, id, shownPath] {
            // The field is filled once the dialog is shown.
            if (shownPath != nullptr) *shownPath = locate->GetPathField()->GetValue();
            // Must come after the field was read above, or the path the dialog proposed would be
            // lost.
            locate->GetPathField()->SetValue(path);
            auto* button = wxDynamicCast(locate->FindWindow(id), wxButton);
            ASSERT_NE(button, nullptr);
            wxCommandEvent click(wxEVT_BUTTON, id);
            click.SetEventObject(button);
            button->ProcessWindowEvent(click);
        });
        return static_cast<int>(wxID_NONE);
    };
}

// Edit and view differ only in their keys and texts.
struct Command {
    // Found by GoogleTest when it prints a parameter. Without it the struct would be shown as raw
    // bytes, mostly addresses.
    friend void PrintTo(const Command& command, std::ostream* out) { *out << command.name; }

    const char* name;
    void (*run)(wxWindow*, ptPhotheca*, long, PhothecaDocument*);
    // Setting that selects the built-in window: 0 means the outside program; 1, or no entry at
    // all, means the built-in one.
    const char* useDefaultKey;
    // Setting that holds the outside program to start.
    const char* programKey;
    // Text of the message shown when that program does not start.
    const char* launchFailure;
    // Text of the question asked before an image kept inside the Photheca is copied out to a file.
    const char* question;
};

// Every EditViewImage test runs once for each row, so a difference in behaviour between the two
// commands shows as a failure of one of them.
const Command kCommands[] = {
    {"Edit", EditImage, "UseDefaultEditor", "Editor", "Unable to launch editor!",
     "External editor cannot edit an image stored in the Photheca"},
    {"View", ViewImage, "UseDefaultViewer", "Viewer", "Unable to launch viewer!",
     "External viewer cannot view an image stored in the Photheca"},
};

// Starts the application and prepares an outside program whose output shows whether, and with
// which arguments, it was launched. A test first makes an entry with LocalEntry or StoredEntry,
// which sets m_document, and only then uses Catalog() or Run().
class EditViewImage : public lvtest::ShellTest, public ::testing::WithParamInterface<Command> {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        m_folder = lvtest::MakeTestFolder();
        ASSERT_TRUE(Start());
        // An outside program that writes how many arguments it got and each
        // of them on a line.
        m_program = Path("outside program");
        m_output = Path("arguments.txt");
        // The script writes to a ".part" file and renames it when done. Arguments() waits only for
        // the final name to exist, so without the rename it could read a half-written list.
        WriteFile(m_program,
                  "#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do echo \"$a\"; done; } "
                  "> '" +
                      m_output.utf8_string() + ".part' && mv '" + m_output.utf8_string() +
                      ".part' '" + m_output.utf8_string() + "'\n");
        // A newly written file has no execute permission, and without it the script could not be
        // started.
        ASSERT_TRUE(wxFileName(m_program).SetPermissions(wxPOSIX_USER_READ | wxPOSIX_USER_WRITE |
                                                         wxPOSIX_USER_EXECUTE));
    }

    wxString Path(const std::string& name) const {
        return wxFileName(wxString::FromUTF8(m_folder), wxString::FromUTF8(name)).GetFullPath();
    }

    // Opens a new Photheca of the kind `catalog` is (created at `path`).
    PhothecaDocument* OpenNew(std::unique_ptr<ptPhotheca> catalog, const wxString& path) {
        // The catalog passed in only creates the file. It is destroyed before the document manager
        // opens the path, so the two never hold the file together, and the document works with a
        // catalog of its own.
        EXPECT_TRUE(catalog->Create(path)) << catalog->GetLastErrorText().utf8_string();
        catalog.reset();
        auto* document = dynamic_cast<PhothecaDocument*>(App().m_docManager->OpenSilently(path));
        EXPECT_NE(document, nullptr);
        return document;
    }

    // An XBase Photheca with one entry for the file `name` in the test folder
    // (which need not exist); returns the entry's id.
    long LocalEntry(const std::string& name) {
        // Returns -1 when the Photheca cannot be opened. The file name and its folder go into
        // separate fields of the record, which is why later checks read them separately.
        m_document = OpenNew(std::make_unique<xbPhotheca>(nullptr), Path("local.phb"));
        if (m_document == nullptr) return -1;
        std::unique_ptr<ptImageInfo> info = lvtest::RecordBuilder()
                                                .Catalog(Catalog())
                                                .Name(wxString::FromUTF8(name))
                                                .Path(wxString::FromUTF8(m_folder))
                                                .Type(1)
                                                .Build();
        EXPECT_TRUE(Catalog()->AddImage(info.get(), nullptr, nullptr));
        return info->GetImageId();
    }

    // An SQL Photheca that keeps the bytes `data` of "inside.png" itself.
    long StoredEntry(const std::string& data) {
        m_document = OpenNew(std::make_unique<sqlitePhotheca>(nullptr), Path("stored.phx"));
        if (m_document == nullptr) return -1;
        std::unique_ptr<ptImageInfo> info =
            lvtest::RecordBuilder().Catalog(Catalog()).Name("inside.png").Type(1).Build();
        // The stream reads from the caller's string without copying it, which is enough because
        // AddImage is done with it inside this function.
        wxMemoryInputStream bytes(data.data(), data.size());
        EXPECT_TRUE(Catalog()->AddImage(info.get(), &bytes, nullptr));
        // Confirms that the entry has no file of its own; otherwise the commands would take the
        // path for files on disk and not ask their question.
        EXPECT_FALSE(Catalog()->HasImageFile(info->GetImageId()));
        return info->GetImageId();
    }

    // Needs m_document to be set. It follows the entry made last: a second LocalEntry or
    // StoredEntry in the same test switches it to the new Photheca.
    ptPhotheca* Catalog() const { return m_document->GetPhotheca(); }

    void UseOutsideProgram(const Command& command, const wxString& program) {
        wxConfigBase::Get()->Write(command.useDefaultKey, 0L);
        wxConfigBase::Get()->Write(command.programKey, program);
    }

    // The lines the outside program wrote, waiting up to five seconds for it.
    std::vector<std::string> Arguments() {
        // 500 rounds of 10 ms make the five seconds; the loop ends as soon as the file is there.
        // Pump() keeps the application's events running meanwhile.
        for (int i = 0; i < 500 && !wxFileName::FileExists(m_output); ++i) {
            Pump();
            wxMilliSleep(10);
        }
        std::vector<std::string> lines;
        // An empty list never equals an expected one, so a program that did not run fails the
        // comparison.
        if (!wxFileName::FileExists(m_output)) return lines;
        const std::string text = ReadAll(m_output);
        size_t start = 0;
        // Each line ends at its newline: "1\n/a b.png\n" gives "1" and "/a b.png". Text after the
        // last newline would be left out, but the script ends each line with one.
        for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
            lines.push_back(text.substr(start, end - start));
        return lines;
    }

    // That nothing happens cannot be waited for, so this gives a launch 200 ms to show itself. The
    // output file is not removed between runs, so the answer is useful only before the first
    // launch a test expects.
    bool Launched() {
        Pump();
        wxMilliSleep(200);
        Pump();
        return wxFileName::FileExists(m_output);
    }

    void Run(const Command& command, long id) { command.run(Frame(), Catalog(), id, m_document); }

    std::string m_folder;
    wxString m_program;
    wxString m_output;
    // Not owned: the document belongs to the document manager.
    PhothecaDocument* m_document = nullptr;
};

TEST_P(EditViewImage, OutsideProgramGetsThePathAsItsOnlyArgument) {
    const Command& command = GetParam();
    const long id = LocalEntry("my picture.png");
    WriteFile(Path("my picture.png"), "picture");
    UseOutsideProgram(command, m_program);
    Run(command, id);
    // The first line is the number of arguments. A path split at its blank would give "2" and two
    // pieces.
    EXPECT_EQ(Arguments(), (std::vector<std::string>{"1", Path("my picture.png").utf8_string()}));
}

TEST_P(EditViewImage, ProgramThatCannotStartIsReported) {
    const Command& command = GetParam();
    const long id = LocalEntry("a.png");
    WriteFile(Path("a.png"), "picture");
    // Three ways to fail: a path with no file, a file without execute permission, and a bare name
    // that has to be looked up on the PATH.
    struct {
        const char* why;
        wxString program;
    } cases[] = {
        {"missing", Path("no such program")},
        {"not executable", Path("a.png")},
        {"not on PATH", "lumivault-no-such-program"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        UseOutsideProgram(command, c.program);
        m_dialogs.Add(ExpectMessage(command.launchFailure));
        Run(command, id);
        // No answer left means that the message did appear; a silent failure would leave it in the
        // queue.
        EXPECT_EQ(m_dialogs.Left(), 0u);
    }
}

TEST_P(EditViewImage, BuiltInChoiceOpensTheEditorWindowThroughTheModule) {
    const Command& command = GetParam();
    const long id = LocalEntry("a.png");
    std::vector<std::pair<PhothecaDocument*, long>> opened;
    // Stands in for the editor window and records what it is asked to open. It refers to a local
    // variable, so it is removed again before the test ends.
    App().m_modules.openCatalogImage = [&](PhothecaDocument* document, long imageId) {
        opened.emplace_back(document, imageId);
    };
    Run(command, id);  // the default: the built-in editor
    wxConfigBase::Get()->Write(command.useDefaultKey, 1L);
    Run(command, id);
    App().m_modules.openCatalogImage = nullptr;
    // Two equal pairs, one for the run without a setting and one for the run with the setting at
    // 1.
    EXPECT_EQ(opened, (std::vector<std::pair<PhothecaDocument*, long>>(2, {m_document, id})));
    EXPECT_FALSE(Launched());
}

TEST_P(EditViewImage, MovedFileIsAskedForAndCancelLaunchesNothing) {
    const Command& command = GetParam();
    // The entry names a file that is never written, which is what makes the command ask for it.
    const long id = LocalEntry("gone.png");
    UseOutsideProgram(command, m_program);
    wxString shown;
    wxString page;
    m_dialogs.Add(TypeInLocateDialog(Path("whatever.png"), wxID_CANCEL, &shown, &page));
    Run(command, id);
    // The dialog starts with the full path the entry had, so the user can correct it instead of
    // typing it anew.
    EXPECT_EQ(shown, Path("gone.png"));
    EXPECT_EQ(page, "locatefiledialog.html");
    EXPECT_NE(kvCurrentHelpPage(), "locatefiledialog.html") << "popped after the call";
    EXPECT_FALSE(Launched());
    std::unique_ptr<ptImageInfo> info(Catalog()->GetImageInfo(id));
    ASSERT_TRUE(info);
    // The name may come back padded with blanks, so they are stripped before the comparison.
    EXPECT_EQ(info->GetFilename().Strip(wxString::trailing), "gone.png") << "entry unchanged";
}

TEST_P(EditViewImage, FileChosenInTheDialogMovesTheEntryAndIsLaunched) {
    const Command& command = GetParam();
    const long id = LocalEntry("gone.png");
    ASSERT_TRUE(wxFileName::Mkdir(Path("moved")));
    const wxString moved = Path("moved") + "/found.png";
    WriteFile(moved, "picture");
    UseOutsideProgram(command, m_program);
    // A typed path that names no file, and a folder, are refused in a box
    // over the dialog that says why; the dialog stays with the path typed.
    wxString shown;
    m_dialogs.Add([this, moved, &shown](wxDialog* dialog) {
        auto* locate = dynamic_cast<LocateFileDialog*>(dialog);
        if (locate == nullptr) {
            ADD_FAILURE() << "expected the Locate File dialog, got "
                          << dialog->GetTitle().utf8_string();
            return static_cast<int>(wxID_CANCEL);
        }
        // The captured `shown` stays valid because Run() below does not return before the dialog
        // is closed.
        wxTheApp->CallAfter([this, locate, moved, &shown] {
            auto* ok = wxDynamicCast(locate->FindWindow(wxID_OK), wxButton);
            ASSERT_NE(ok, nullptr);
            auto press = [ok] {
                wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
                click.SetEventObject(ok);
                ok->ProcessWindowEvent(click);
            };
            const struct {
                wxString typed;
                std::string refusal;
            } refused[] = {
                {Path("typo.png"),
                 "The file '" + Path("typo.png").utf8_string() + "' was not found."},
                {Path("moved"), "'" + Path("moved").utf8_string() + "' is not a file."},
            };
            for (const auto& path : refused) {
                // The answer is queued right before the press that brings up the box. The press
                // returns only when the box is answered, so the two checks after it see the
                // finished refusal.
                m_dialogs.AddNext(ExpectMessage(path.refusal));
                locate->GetPathField()->SetValue(path.typed);
                press();
                EXPECT_TRUE(locate->IsModal()) << path.refusal;
                EXPECT_EQ(m_dialogs.Left(), 0u) << "not refused: " << path.refusal;
            }
            // Read before the good path is typed: it must still be the last refused one, the
            // folder "moved".
            shown = locate->GetPathField()->GetValue();
            locate->GetPathField()->SetValue(moved);
            press();
        });
        return static_cast<int>(wxID_NONE);
    });
    Run(command, id);
    EXPECT_EQ(shown, Path("moved"));
    EXPECT_EQ(Arguments(), (std::vector<std::string>{"1", moved.utf8_string()}));
    std::unique_ptr<ptImageInfo> info(Catalog()->GetImageInfo(id));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->GetFilename().Strip(wxString::trailing), "found.png");
    // DirName takes the whole text as a folder, so the comparison holds whether or not the stored
    // path ends in a separator.
    EXPECT_EQ(wxFileName::DirName(info->GetPath().Strip(wxString::trailing)).GetPath(),
              Path("moved"));
}

TEST_P(EditViewImage, ImageInsideTheDatabaseIsCopiedOnlyWhenTheUserAgrees) {
    const Command& command = GetParam();
    const long id = StoredEntry("stored bytes");
    UseOutsideProgram(command, m_program);

    // After No, no file dialog may follow, so no answer for one is queued.
    m_dialogs.Add(ExpectMessage(command.question, wxID_NO));
    Run(command, id);

    m_dialogs.Add(ExpectMessage(command.question, wxID_YES));
    m_dialogs.Add([](wxDialog*) { return static_cast<int>(wxID_CANCEL); });  // the file dialog
    Run(command, id);
    // Covers both runs above, and has to stand before the third, which does launch the program and
    // leaves its output file.
    EXPECT_FALSE(Launched());

    ASSERT_TRUE(wxFileName::Mkdir(Path("copies")));
    const wxString copy = Path("copies") + "/copy.png";
    m_dialogs.Add(ExpectMessage(command.question, wxID_YES));
    m_dialogs.Add(ChooseFile(copy));
    Run(command, id);
    // The program gets the path of the copy, since the entry itself has no file to hand over.
    EXPECT_EQ(Arguments(), (std::vector<std::string>{"1", copy.utf8_string()}));
    EXPECT_EQ(ReadAll(copy), "stored bytes");
    // The folder of the copy is remembered in the setting from which the next file dialog takes
    // its starting folder.
    EXPECT_EQ(wxConfigBase::Get()->Read(kKeyTempImagePath, ""), Path("copies"));
}

INSTANTIATE_TEST_SUITE_P(EachCommand, EditViewImage, ::testing::ValuesIn(kCommands),
                         [](const auto& info) { return std::string(info.param.name); });

// Reuses the fixture's set-up and entry helpers for tests that do not depend on a command. They
// have no parameter, so they must not call GetParam().
class ExtractImage : public EditViewImage {};

TEST_F(ExtractImage, StartsInTheLastFolderAndProposesTheStoredName) {
    const long id = StoredEntry("bytes");
    wxConfigBase::Get()->Write(kKeyTempImagePath, wxString::FromUTF8(m_folder));
    wxString folder;
    wxString name;
    m_dialogs.Add([&](wxDialog* dialog) {
        auto* files = dynamic_cast<wxFileDialog*>(dialog);
        if (files == nullptr) return static_cast<int>(wxID_CANCEL);
        folder = files->GetDirectory();
        name = files->GetFilename();
        // Cancelling the file dialog makes the extraction return an empty path, the same answer as
        // for a failure.
        return static_cast<int>(wxID_CANCEL);
    });
    EXPECT_EQ(ExtractImageToTempFile(Frame(), Catalog(), id), "");
    EXPECT_EQ(folder, wxString::FromUTF8(m_folder));
    EXPECT_EQ(name, "inside.png");
}

TEST_F(ExtractImage, NoDataOrAFailedCopyGivesNoPath) {
    // Captures over both halves of the test, so the number of errors adds up: 1 after the first
    // call, 2 after the second.
    lvtest::LogCapture errors;
    const long id = LocalEntry("missing.png");  // no file, so no data
    EXPECT_EQ(ExtractImageToTempFile(Frame(), Catalog(), id), "");
    EXPECT_EQ(errors.Errors(), std::vector<std::string>{"Unable to read image data!"});

    // Switches Catalog() to the new SQL Photheca, so the call below no longer sees the entry
    // without a file.
    const long stored = StoredEntry("bytes");
    // A folder GTK's chooser shows and takes, where no file can be made,
    // not even by the super-user.
    const wxString unwritable = "/proc/copy.png";
    m_dialogs.Add(ChooseFile(unwritable));
    // The data can be read this time and only the writing fails. The caller must get no path then,
    // or it would start a program on a file that does not exist.
    EXPECT_EQ(ExtractImageToTempFile(Frame(), Catalog(), stored), "");
    EXPECT_FALSE(wxFileName::FileExists(unwritable));
    EXPECT_EQ(errors.Errors().size(), 2u);
}

}  // namespace
