// The extract options record and the dialogs' settings, stored and restored.
#include "intake/image_dialogs.h"

#include "catalog/image_types.h"
#include "intake/extract_data.h"
#include "intake/extract_dialog.h"

#include "layout_check.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/config.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/radiobox.h>
#include <wx/testing.h>
#include <wx/textctrl.h>

#include <memory>

namespace {

// Every test gets its own configuration object in place of the global one, so settings written by
// one test can't reach another, and the dialogs read what the test has written through
// wxConfigBase::Get().
class DialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Style 0 asks for neither a local nor a global file, so the settings live in memory.
        // Set() hands back the earlier global object without deleting it, and TearDown needs it
        // again.
        m_previous = wxConfigBase::Set(new wxFileConfig("intake-test", "", "", "", 0));
        wxConfigBase::Get()->DeleteAll();
    }
    // Set() returns the object it replaces, so the earlier configuration is back in place before
    // the test's own is deleted and Get() never yields a freed object.
    void TearDown() override { delete wxConfigBase::Set(m_previous); }
    // Sends the OK event straight into the dialog's handlers without a modal loop. The handlers
    // have finished when it returns, so a test can read the return code at once, and can press
    // again if the dialog refused.
    static void PressOK(wxDialog& dialog) {
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        dialog.ProcessWindowEvent(ok);
    }
    wxConfigBase* m_previous = nullptr;
};

// The first Load() meets an empty configuration and so yields the defaults. The values saved
// afterwards differ from those defaults, so a field that was not stored would show up in the
// second record.
TEST_F(DialogsTest, ExtractDataDefaultsAndRoundTrip) {
    ExtractData data;
    data.Load();
    EXPECT_FALSE(data.Rename);
    EXPECT_TRUE(data.MaintainAspectRatio);
    EXPECT_EQ(data.ImageType, 0);
    EXPECT_EQ(data.Filter, 0);
    EXPECT_EQ(data.Quality, 75);
    EXPECT_EQ(data.Padding, 1);
    EXPECT_EQ(data.Width, 1);
    EXPECT_EQ(data.Height, 1);

    data.Rename = true;
    data.Filename = "img";
    data.Path = "/out";
    data.ImageType = IMAGE_TYPE_TIFF;
    data.StartNum = 19;
    data.Filter = -1;
    data.Save();
    // The type is a number in the record but a name in the configuration.
    EXPECT_EQ(wxConfigBase::Get()->Read("ExtractData/ImageType"), "TIF");
    // A fresh record is loaded, so its values can only have come from the configuration.
    ExtractData loaded;
    loaded.Load();
    EXPECT_TRUE(loaded.Rename);
    EXPECT_EQ(loaded.Filename, "img");
    EXPECT_EQ(loaded.ImageType, IMAGE_TYPE_TIFF);
    EXPECT_EQ(loaded.StartNum, 19);
    EXPECT_EQ(loaded.Filter, -1);
    // Reading is more lenient than writing: "tiff" gives the same type as the "TIF" that Save()
    // writes.
    wxConfigBase::Get()->Write("ExtractData/ImageType", "tiff");
    loaded.Load();
    EXPECT_EQ(loaded.ImageType, IMAGE_TYPE_TIFF);
}

// Three dialogs share one configuration: the first is destroyed without OK and must leave no path
// behind, the second is confirmed, and the third must start from what the second stored.
TEST_F(DialogsTest, MoveDialogStoresOnOkOnly) {
    wxConfigBase::Get()->Write("MoveImagesDialog/NamingOption", 2L);
    // Both stored numbers are outside the expected values: naming option 2 falls back to 0, while
    // overwrite 5 counts as true and is written back as 1 on OK.
    wxConfigBase::Get()->Write("MoveImagesDialog/Overwrite", 5L);
    {
        MoveImagesDialog dialog(nullptr);
        EXPECT_EQ(dialog.GetNamingOption(), 0);
        EXPECT_TRUE(dialog.GetOverwrite());
        EXPECT_EQ(dialog.GetFolder(), wxGetCwd());
        dialog.m_path->SetValue("/elsewhere");
    }
    EXPECT_FALSE(wxConfigBase::Get()->HasEntry("MoveImagesDialog/Path"));
    {
        MoveImagesDialog dialog(nullptr);
        dialog.m_path->SetValue("/pictures");
        dialog.m_namingOption->SetSelection(1);
        PressOK(dialog);
        EXPECT_EQ(dialog.GetReturnCode(), wxID_OK);
    }
    MoveImagesDialog again(nullptr);
    EXPECT_EQ(again.GetFolder(), "/pictures");
    EXPECT_EQ(again.GetNamingOption(), 1);
    EXPECT_EQ(wxConfigBase::Get()->ReadLong("MoveImagesDialog/Overwrite", -1), 1);
}

// An empty or blank folder would send the images to the root of the file
// system: OK says so and keeps the dialog open, writing no setting.
TEST_F(DialogsTest, MoveDialogRefusesAnEmptyFolder) {
    // Blanks alone count as an empty folder.
    for (const char* folder : {"", "   "}) {
        SCOPED_TRACE(std::string("folder '") + folder + "'");
        MoveImagesDialog dialog(nullptr);
        dialog.m_path->SetValue(folder);
        // Gives the return code a known value other than wxID_OK, so the check below shows that
        // this press did not accept the dialog.
        dialog.SetReturnCode(0);
        // The macro answers the message box with OK, which would otherwise wait for a user, and
        // fails the test if no box appears. Describe() only labels the expectation in a failure
        // report.
        wxTEST_DIALOG(PressOK(dialog), wxExpectModal<wxMessageDialog>(wxID_OK).Describe(
                                           "the message about the folder"));
        EXPECT_NE(dialog.GetReturnCode(), wxID_OK);
        EXPECT_FALSE(wxConfigBase::Get()->HasEntry("MoveImagesDialog/Path"));
    }
}

// The box starts from the key, but a tick confirmed with OK applies to that one dialog: the key
// stays absent. A stored -1 shows that a value other than 1 can also tick the box.
TEST_F(DialogsTest, DeleteDialogStartsFromTheKeyAndNeverWritesIt) {
    {
        DeleteImagesDialog dialog(nullptr);
        EXPECT_FALSE(dialog.RemoveFiles());
        dialog.m_removeExtImages->SetValue(true);
        PressOK(dialog);
    }
    EXPECT_FALSE(wxConfigBase::Get()->HasEntry("DeleteImagesDialog/RemoveExtImages"));
    wxConfigBase::Get()->Write("DeleteImagesDialog/RemoveExtImages", -1L);
    DeleteImagesDialog dialog(nullptr);
    EXPECT_TRUE(dialog.RemoveFiles());
}

// Type and quality are passed by pointer and written back, so both variables are declared before
// the dialog that uses them.
TEST_F(DialogsTest, FileTypeDialogQualityAndType) {
    int type = IMAGE_TYPE_JPEG;
    int quality = -1;
    {
        FileTypeDialog dialog(nullptr, "Select image storage type", &type, &quality);
        // The constructor has already replaced the unusable -1 with 75, without any OK.
        EXPECT_EQ(quality, 75);
        EXPECT_EQ(SelectedImageType(dialog.m_typeCombo), IMAGE_TYPE_JPEG);
    }
    wxConfigBase::Get()->Write("FileTypeDialog/Quality", 40L);
    // 101 is out of range too, but now a stored quality exists and is preferred to 75, giving 40.
    quality = 101;
    int unknown = 0;
    FileTypeDialog dialog(nullptr, "t", &unknown, &quality);
    EXPECT_EQ(quality, 40);
    // Type 0 matches no entry, so nothing is selected. OK then shows a message and leaves the
    // caller's type alone until an entry is chosen.
    EXPECT_EQ(dialog.m_typeCombo->GetSelection(), wxNOT_FOUND);
    wxTEST_DIALOG(PressOK(dialog), wxExpectModal<wxMessageDialog>(wxID_OK));
    EXPECT_EQ(unknown, 0);
    dialog.m_typeCombo->SetSelection(0);
    PressOK(dialog);
    EXPECT_NE(unknown, 0);
}

// Each wizard page and the single form as the user sees them: every control
// placed, with room, none over another (the shared layout check).
TEST_F(DialogsTest, ExtractWizardPagesAndFormAreLaidOutOnScreen) {
    for (long wizard : {1L, 0L}) {
        SCOPED_TRACE(wizard);
        // Must be written before the dialog is constructed, as each round builds the layout for
        // its own value.
        wxConfigBase::Get()->Write("UseWizards", wizard);
        ExtractData data;
        data.Load();
        // An existing folder is needed, since OK refuses one that does not exist.
        data.Path = "/tmp";
        ExtractDialog dialog(nullptr, nullptr, wxArrayLong(), &data, true);
        dialog.TransferDataToWindow();
        dialog.Show();
        lvtest::Pump();
        // The wizard takes four clicks on the same button id, the last of which accepts the
        // dialog; the form takes a single OK.
        const int pages = wizard != 0 ? 4 : 1;
        for (int page = 0; page < pages; ++page) {
            SCOPED_TRACE("page " + std::to_string(page));
            lvtest::ExpectCleanLayout(&dialog);
            wxWindow* button = dialog.FindWindow(wizard != 0 ? 3140 : wxID_OK);
            ASSERT_NE(button, nullptr);
            wxCommandEvent click(wxEVT_BUTTON, button->GetId());
            click.SetEventObject(button);
            button->GetEventHandler()->ProcessEvent(click);
        }
        EXPECT_EQ(dialog.GetReturnCode(), wxID_OK);
    }
}

// Form and wizard must apply the same checks. Each refused press is followed by correcting one
// more input on the same dialog, until the last press fills the record.
TEST_F(DialogsTest, ExtractDialogChecksAndStoresTheRecord) {
    for (long wizard : {0L, 1L}) {
        wxConfigBase::Get()->Write("UseWizards", wizard);
        ExtractData data;
        data.Load();
        data.StartNum = 7;
        data.Padding = 3;
        ExtractDialog dialog(nullptr, nullptr, wxArrayLong(), &data, true);
        EXPECT_EQ(dialog.IsWizard(), wizard != 0);
        dialog.TransferDataToWindow();
        // Number and padding share one text field: 7 with padding 3 is shown as "007", and "0001"
        // is later read back as number 1 with padding 4, the count of its digits.
        EXPECT_EQ(dialog.m_startNumber->GetValue(), "007");
        EXPECT_EQ(dialog.m_filterCombo->GetSelection(), 1);  // "Point"
        dialog.m_rename->SetValue(true);
        wxTEST_DIALOG(PressOK(dialog), wxExpectModal<wxMessageDialog>(wxID_OK));
        EXPECT_NE(dialog.GetReturnCode(), wxID_OK);
        dialog.m_fileName->SetValue("img");
        // A folder that does not exist is refused with the dialog left open.
        const wxString missing = wxFileName::GetTempDir() + "/no-such-folder-for-extract";
        dialog.m_folder->SetValue(missing);
        wxTEST_DIALOG(PressOK(dialog), wxExpectModal<wxMessageDialog>(wxID_OK).Describe(
                                           "The folder '" + missing + "' does not exist."));
        EXPECT_NE(dialog.GetReturnCode(), wxID_OK);
        EXPECT_EQ(dialog.m_fileName->GetValue(), "img") << "the settings made stay";
        dialog.m_folder->SetValue(wxFileName::GetTempDir());
        dialog.m_startNumber->SetValue("0001");
        dialog.m_width->SetValue("0");
        {
            // Silences log output for this one press; the block ends it before the press that must
            // succeed.
            wxLogNull quiet;
            PressOK(dialog);
        }
        EXPECT_NE(dialog.GetReturnCode(), wxID_OK) << "a width of 0 keeps it open";
        dialog.m_width->SetValue("640");
        PressOK(dialog);
        EXPECT_EQ(dialog.GetReturnCode(), wxID_OK);
        EXPECT_EQ(data.Filename, "img");
        EXPECT_EQ(data.StartNum, 1);
        EXPECT_EQ(data.Padding, 4);
        EXPECT_EQ(data.Width, 640);
    }
}

}  // namespace
