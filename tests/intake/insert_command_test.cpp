// Insert Image(s) through a real image-set frame: the warning before files
// are removed, the folder remembered for the next time, and Abort pressed in
// the progress dialog part way through a batch.
#include "browser/browser_ids.h"
#include "browser/image_set_frame.h"
#include "catalog/photheca.h"
#include "intake/insert_files_dialog.h"

#include "dialog_script.h"
#include "frame_fixture.h"
#include "test_env.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/config.h>
#include <wx/dirdlg.h>
#include <wx/image.h>
#include <wx/msgdlg.h>
#include <wx/progdlg.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using lvtest::Storage;

// Runs against both storage kinds listed at the end. The tests share one pattern: OpenEmpty
// prepares frame and pictures, a dialog script answers whatever opens, SendInsert runs the command
// to its end, and the checks follow. The folder chooser opens from inside FillInsertDialog, so the
// script is entered a second time while its first call is still running; m_choosing tells the two
// calls apart.
class InsertCommand : public lvtest::BrowserTest, public ::testing::WithParamInterface<Storage> {
protected:
    // An empty catalog open in a frame, and a folder of `count` pictures.
    ImageSetChildFrame* OpenEmpty(int count) {
        const std::string path =
            Folder() + (GetParam() == Storage::XBase ? "/insert.phb" : "/insert.phx");
        // Failure is reported as a null frame, which the ASSERT_NE at the start of each test
        // catches before the frame is used.
        if (!lvtest::MakeCatalog(GetParam(), path, 0)) return nullptr;
        m_pictures = Folder();
        // The handler list belongs to the whole process while this runs once per test, so the
        // handler is added only when missing. wxImage takes ownership of it.
        if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
            wxImage::AddHandler(new wxPNGHandler);
        for (int i = 0; i < count; ++i) {
            wxImage image(40, 30);
            // The red value differs from file to file (0, 30, 60, 90, 120 for five pictures), so
            // no two pictures have the same content. From i = 9 on the product passes 255 and no
            // longer fits a colour byte.
            image.SetRGB(wxRect(0, 0, 40, 30), 30 * i, 100, 200);
            const std::string name = m_pictures + "/pic" + std::to_string(i) + ".png";
            EXPECT_TRUE(image.SaveFile(name, wxBITMAP_TYPE_PNG));
            m_files.push_back(name);
        }
        if (!Start()) return nullptr;
        // Selects the single form before the command can build the dialog. FillInsertDialog
        // presses wxID_OK, a button the wizard layout does not have.
        wxConfigBase::Get()->Write("/UseWizards", 0L);
        ImageSetChildFrame* frame = Open(path);
        Pump();
        return frame;
    }
    // The Insert Files dialog as the user fills it: the options, then
    // "Scan Folder(s)" with the pictures' folder picked in the chooser, OK.
    int FillInsertDialog(InsertFilesDialog* insert, bool copy, bool remove, bool edit) {
        // SetValue changes a check box without sending the event a click would, so the options are
        // read from the boxes when OK is pressed.
        insert->m_useFilterCheck->SetValue(false);
        insert->m_copyFilesCheck->SetValue(copy);
        insert->m_removeFilesCheck->SetValue(remove);
        insert->m_editPropertiesCheck->SetValue(edit);
        // Set just around the press: the chooser is modal and is opened and answered before
        // PressButton returns. Left on, it would send later dialogs to ChooseFolder.
        m_choosing = true;
        lvtest::PressButton(insert, ID_INSERT_SCAN_FOLDER);
        m_choosing = false;
        // The chooser's own record of the folder, put aside, so that what the
        // command itself stores can be seen.
        wxConfigBase::Get()->Write("InsertPath", "/after-scan");
        // Zero marks a dialog that has not been ended. If the OK press leaves it at zero, the
        // dialog refused to close and the script answers Cancel for it.
        insert->SetReturnCode(0);
        lvtest::PressButton(insert, wxID_OK);
        return insert->GetReturnCode() == 0 ? wxID_CANCEL : insert->GetReturnCode();
    }
    // The folder chooser opened by "Scan Folder(s)".
    int ChooseFolder(wxDialog* dialog) {
        auto* folders = dynamic_cast<wxDirDialog*>(dialog);
        if (folders == nullptr) return wxID_CANCEL;
        // GTK's chooser only moves to the folder; what it answers after the
        // user's OK is the base class's path.
        folders->wxDirDialogBase::SetPath(wxString::FromUTF8(m_pictures));
        return wxID_OK;
    }
    void SendInsert(ImageSetChildFrame* frame) {
        // The event goes straight to the frame's handler, without a menu. ProcessEvent returns
        // when the command has finished, its modal dialogs included; the Pump then delivers what
        // the command left queued.
        wxCommandEvent command(wxEVT_MENU, ID_INSERT_IMAGES);
        command.SetEventObject(frame);
        frame->GetEventHandler()->ProcessEvent(command);
        Pump();
    }
    std::string m_pictures;
    // Full paths in the order they were written, kept so that a test can see afterwards which
    // files are still on disk.
    std::vector<std::string> m_files;
    bool m_choosing = false;
};

TEST_P(InsertCommand, TheRemovalWarningAnsweredNoInsertsNothingAndKeepsTheSettings) {
    ImageSetChildFrame* frame = OpenEmpty(3);
    ASSERT_NE(frame, nullptr);
    std::vector<std::string> warnings;
    lvtest::DialogScript user([&](wxDialog* dialog) -> int {
        // Has to come first: a chooser reaching the lines below would be counted as an unexpected
        // dialog.
        if (m_choosing) return ChooseFolder(dialog);
        if (auto* insert = dynamic_cast<InsertFilesDialog*>(dialog))
            return FillInsertDialog(insert, true, true, false);
        if (auto* message = dynamic_cast<wxMessageDialog*>(dialog)) {
            // The text is only collected here and compared once the command has returned, so a
            // second warning would show in the count as well.
            warnings.push_back(message->GetMessage().utf8_string());
            return wxID_NO;
        }
        ADD_FAILURE() << "unexpected dialog " << dialog->GetTitle();
        return wxID_CANCEL;
    });
    SendInsert(frame);
    // An assertion that stops the test, because the next check reads warnings[0].
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0],
              "WARNING:  You have elected to remove image files after\ninserting into the "
              "Photheca.  The image files will be\npermanently removed!  Make sure you have not "
              "included\nany necessary system files!\n\nDo you wish to continue?");
    ptPhotheca* catalog = frame->GetPhotheca();
    EXPECT_EQ(catalog->GetImageCount(), 0);
    // The command ends early on No, and that way out must not leave the catalog locked either.
    EXPECT_FALSE(catalog->IsLocked());
    for (const std::string& file : m_files) EXPECT_TRUE(std::filesystem::exists(file)) << file;
    EXPECT_EQ(wxConfigBase::Get()->Read("InsertPath", "?"), "/after-scan") << "not stored after No";
}

TEST_P(InsertCommand, YesToTheWarningStoresTheFilesRemovesThemAndRemembersTheFolder) {
    ImageSetChildFrame* frame = OpenEmpty(3);
    ASSERT_NE(frame, nullptr);
    int warnings = 0;
    lvtest::DialogScript user([&](wxDialog* dialog) -> int {
        if (m_choosing) return ChooseFolder(dialog);
        if (auto* insert = dynamic_cast<InsertFilesDialog*>(dialog))
            return FillInsertDialog(insert, true, true, false);
        // Counted without looking at the text, which the No test compares in full.
        if (dynamic_cast<wxMessageDialog*>(dialog) != nullptr) {
            ++warnings;
            return wxID_YES;
        }
        ADD_FAILURE() << "unexpected dialog " << dialog->GetTitle();
        return wxID_CANCEL;
    });
    SendInsert(frame);
    EXPECT_EQ(warnings, 1);
    ptPhotheca* catalog = frame->GetPhotheca();
    EXPECT_EQ(catalog->GetImageCount(), 3);
    for (const std::string& file : m_files) EXPECT_FALSE(std::filesystem::exists(file)) << file;
    // Here the command itself must have written the entry: FillInsertDialog had replaced the
    // chooser's value with "/after-scan", so finding the pictures' folder again cannot be a
    // leftover of the scan.
    EXPECT_EQ(wxConfigBase::Get()->Read("InsertPath", "?"), wxString::FromUTF8(m_pictures));
}

TEST_P(InsertCommand, RemoveWithoutStoreAsksNothingAndKeepsTheFiles) {
    ImageSetChildFrame* frame = OpenEmpty(2);
    ASSERT_NE(frame, nullptr);
    // There is no branch for a message box, so a removal warning would end in ADD_FAILURE. That is
    // how the test proves nothing was asked.
    lvtest::DialogScript user([&](wxDialog* dialog) -> int {
        if (m_choosing) return ChooseFolder(dialog);
        if (auto* insert = dynamic_cast<InsertFilesDialog*>(dialog))
            return FillInsertDialog(insert, false, true, false);
        ADD_FAILURE() << "unexpected dialog " << dialog->GetTitle();
        return wxID_CANCEL;
    });
    SendInsert(frame);
    // The remove option was checked but the copy option was not: the images are in the catalog and
    // the files must stay, since the catalog was given no copy of them.
    EXPECT_EQ(frame->GetPhotheca()->GetImageCount(), 2);
    for (const std::string& file : m_files) EXPECT_TRUE(std::filesystem::exists(file)) << file;
}

TEST_P(InsertCommand, AbortPartWayKeepsTheFilesInsertedSoFarAndInsertsNoMore) {
    ImageSetChildFrame* frame = OpenEmpty(5);
    ASSERT_NE(frame, nullptr);
    int properties = 0;
    bool aborted = false;
    lvtest::DialogScript user([&](wxDialog* dialog) -> int {
        if (m_choosing) return ChooseFolder(dialog);
        // Editing is switched on to get a modal dialog for each file, which gives the script a
        // point in the middle of the batch at which to act.
        if (auto* insert = dynamic_cast<InsertFilesDialog*>(dialog))
            return FillInsertDialog(insert, false, false, true);
        // The properties dialog of each file. While the second is up the
        // user presses Abort in the progress dialog behind it.
        if (++properties == 2) {
            // The progress dialog belongs to the running command and the test has no pointer to
            // it, so it is looked up by type among the top-level windows.
            for (wxWindow* top : wxTopLevelWindows) {
                auto* progress = dynamic_cast<wxProgressDialog*>(top);
                if (progress == nullptr) continue;
                wxWindow* abort = progress->FindWindow(wxID_CANCEL);
                // A progress dialog without the button is passed over; aborted then stays false
                // and the check after the command reports it.
                if (abort == nullptr) continue;
                lvtest::PressButton(progress, wxID_CANCEL);
                aborted = true;
            }
        }
        // The second file's properties are accepted even though Abort was pressed just before.
        // That file is therefore still completed: of five, two are inserted and the last three
        // never get a properties dialog.
        return wxID_OK;
    });
    SendInsert(frame);
    EXPECT_TRUE(aborted) << "the progress dialog had its Abort button";
    EXPECT_EQ(properties, 2) << "no file after the abort was started";
    ptPhotheca* catalog = frame->GetPhotheca();
    EXPECT_EQ(catalog->GetImageCount(), 2);
    EXPECT_FALSE(catalog->IsLocked());
    EXPECT_EQ(frame->GetShownIds().size(), 2u) << "the views were told";
}

// Gives each test above one run per storage, with the storage's name as the suffix of the test
// name.
INSTANTIATE_TEST_SUITE_P(Storages, InsertCommand, ::testing::Values(Storage::XBase, Storage::Sql),
                         [](const auto& info) { return lvtest::StorageName(info.param); });

}  // namespace
