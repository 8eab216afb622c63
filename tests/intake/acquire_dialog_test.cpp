// The Acquire Images options dialog: configuration defaults and round trip,
// the checks on OK, and which controls are enabled.
#include "catalog/image_types.h"
#include "intake/acquire_images_dialog.h"
#include "intake/acquire_insert.h"

#include "test_env.h"
#include "test_helpers.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/fileconf.h>
#include <wx/log.h>
#include <wx/slider.h>
#include <wx/textctrl.h>

#include <memory>

namespace {

// A configuration of its own and a log that keeps the error texts.
class AcquireDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The settings live in a file inside the temporary folder, so a test neither reads nor
        // changes the user's own configuration.
        m_config = new wxFileConfig("lvtest", "lvtest", m_dir.File("settings.ini"), wxString(),
                                    wxCONFIG_USE_LOCAL_FILE);
        // Set returns the configuration that was active before, which is kept for TearDown to put
        // back.
        m_previousConfig = wxConfigBase::Set(m_config);
    }
    void TearDown() override {
        // The old configuration is put back before the delete, so the global pointer never refers
        // to a freed object. Deleting a wxFileConfig writes out pending changes; the folder still
        // exists then, because fixture members are destroyed after TearDown.
        wxConfigBase::Set(m_previousConfig);
        delete m_config;
    }
    static wxString Selected(const AcquireImagesDialog& d) {
        return d.m_imageType->GetStringSelection();
    }
    // Enabled states are set by update-UI handlers, which normally run in idle time. Sending those
    // events to the dialog and its children first makes the answer reflect the current control
    // values.
    bool Enabled(AcquireImagesDialog& d, wxWindow* window) {
        d.UpdateWindowUI(wxUPDATE_UI_RECURSE);
        return window->IsEnabled();
    }

    lvtest::ScopedTempDir m_dir;
    // Owned by the fixture and deleted in TearDown; the previous configuration is only borrowed.
    wxFileConfig* m_config = nullptr;
    wxConfigBase* m_previousConfig = nullptr;
    lvtest::LogCapture m_log;
    // Dialogs keep working with this record through a pointer, so it has to outlive them; in these
    // tests they are locals of the test body.
    AcquireData data;
};

TEST_F(AcquireDialogTest, WithoutConfigurationJpegAt75AndOnlyUseDefaults) {
    AcquireImagesDialog dialog(nullptr, &data, nullptr);
    EXPECT_EQ(Selected(dialog), ImageFormatDescription(34));
    EXPECT_EQ(dialog.m_quality->GetValue(), 75);
    // The record already has the type after construction, without any OK.
    EXPECT_EQ(data.imageType, 34);
    EXPECT_TRUE(dialog.m_useDefaults->GetValue());
    EXPECT_FALSE(dialog.m_editImage->GetValue() || dialog.m_editProperties->GetValue() ||
                 dialog.m_copyFiles->GetValue() || dialog.m_removeFiles->GetValue() ||
                 dialog.m_ignoreMetaData->GetValue());
    EXPECT_TRUE(dialog.m_scanFolder->GetValue().empty());
    EXPECT_TRUE(dialog.m_scanBase->GetValue().empty());
    // Remove follows Store; quality only for formats with a quality.
    EXPECT_FALSE(Enabled(dialog, dialog.m_removeFiles));
    // SetValue sends no event, so the change in the Remove box can only come from the update
    // handlers that Enabled triggers.
    dialog.m_copyFiles->SetValue(true);
    EXPECT_TRUE(Enabled(dialog, dialog.m_removeFiles));
    EXPECT_TRUE(Enabled(dialog, dialog.m_quality));
    dialog.m_imageType->SetStringSelection(ImageFormatDescription(ImageTypeFromName("PNG")));
    EXPECT_FALSE(Enabled(dialog, dialog.m_quality));
}

TEST_F(AcquireDialogTest, OkChecksFolderAndBaseNameBeforeAccepting) {
    // With both texts empty only the folder is reported: it is checked first, and the first
    // failure ends the checks. A null error marks the row that must be accepted.
    const struct {
        std::string folder;
        const char* base;
        const char* error;
    } cases[] = {
        {"", "", "Must enter/select a valid folder"},
        {m_dir.File("missing"), "scan", "Must enter/select a valid folder"},
        {m_dir.Path(), "", "Must enter a base file name"},
        {m_dir.Path(), "../scan", "The base file name must not name a folder"},
        {m_dir.Path(), "scan", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.base);
        // The log is shared by the rows, and each refused row expects exactly one error.
        m_log.Clear();
        // A new record for each row, so that an accepted row could not leave copyFiles set for a
        // later one.
        AcquireData record;
        AcquireImagesDialog dialog(nullptr, &record, nullptr);
        dialog.m_scanFolder->SetValue(c.folder);
        dialog.m_scanBase->SetValue(c.base);
        dialog.m_copyFiles->SetValue(true);
        // Preset to Cancel, so a refusal can be told from an acceptance: only an accepted OK
        // changes the code to wxID_OK.
        dialog.SetReturnCode(wxID_CANCEL);
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        dialog.OnOK(ok);
        // Both texts are stored before they are checked.
        EXPECT_EQ(record.scanFolder, c.folder);
        EXPECT_EQ(record.scanBase, c.base);
        if (c.error != nullptr) {
            ASSERT_EQ(m_log.Errors().size(), 1u);
            EXPECT_EQ(m_log.Errors()[0], c.error);
            EXPECT_EQ(dialog.GetReturnCode(), wxID_CANCEL);
            // The box was ticked above, yet the record is unchanged: unlike the two texts, the
            // options are copied only once the checks have passed.
            EXPECT_FALSE(record.copyFiles);
        } else {
            EXPECT_TRUE(m_log.Errors().empty());
            EXPECT_EQ(dialog.GetReturnCode(), wxID_OK);
            EXPECT_TRUE(record.copyFiles);
            EXPECT_TRUE(record.useDefaults);
            EXPECT_EQ(record.imageType, 34);
        }
    }
}

TEST_F(AcquireDialogTest, SettingsAreStoredOnDestructionAndTiffIsWrittenAsTif) {
    m_config->Write("AcquireImagesDialog/ImageType", "TIFF");
    m_config->Write("AcquireImagesDialog/Quality", 40L);
    m_config->Write("AcquireImagesDialog/UseDefaults", 0L);
    {
        // The inner block ends the dialog's life before the configuration is read, since its
        // destruction is what stores the settings. No OK is sent, so the folder is stored without
        // having to exist.
        AcquireImagesDialog dialog(nullptr, &data, nullptr);
        EXPECT_EQ(data.imageType, ImageTypeFromName("TIFF"));
        EXPECT_EQ(Selected(dialog), ImageFormatDescription(data.imageType));
        EXPECT_EQ(data.quality, 40);
        EXPECT_FALSE(dialog.m_useDefaults->GetValue());
        dialog.m_scanFolder->SetValue("/some/folder");
        dialog.m_editImage->SetValue(true);
    }
    // The name read was TIFF, but what is written is the name belonging to the type code, and that
    // is TIF.
    EXPECT_EQ(m_config->Read("AcquireImagesDialog/ImageType", ""), "TIF");
    EXPECT_EQ(m_config->Read("AcquireImagesDialog/ScanFolder", ""), "/some/folder");
    EXPECT_EQ(m_config->ReadLong("AcquireImagesDialog/EditImage", 0), 1);
    EXPECT_EQ(m_config->ReadLong("AcquireImagesDialog/Quality", 0), 40);
    // Use Defaults is read, never written.
    m_config->DeleteEntry("AcquireImagesDialog/UseDefaults");
    { AcquireImagesDialog dialog(nullptr, &data, nullptr); }
    // The entry had been put there by the test itself, so it is deleted before a second dialog
    // comes and goes; finding it again would mean the dialog wrote it.
    EXPECT_FALSE(m_config->HasEntry("AcquireImagesDialog/UseDefaults"));
}

TEST_F(AcquireDialogTest, StoredTypesThatCannotBeOfferedKeepTheFirstItem) {
    const struct {
        const char* stored;
        const char* writtenBack;  // after Cancel: the record's type, not the list's
    } cases[] = {
        {"ICO", "ICO"},       // known but not writable
        {"NOSUCH", "UNKWN"},  // unknown: code 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        m_config->Write("AcquireImagesDialog/ImageType", c.stored);
        {
            AcquireImagesDialog dialog(nullptr, &data, nullptr);
            // The list falls back to its first item while the record keeps the type that was
            // loaded. Without an OK the two are never brought together, and the record's type is
            // the one stored.
            EXPECT_EQ(dialog.m_imageType->GetSelection(), 0);
        }
        EXPECT_EQ(m_config->Read("AcquireImagesDialog/ImageType", ""), c.writtenBack);
    }
    // After OK the chosen item's type is written.
    m_config->Write("AcquireImagesDialog/ImageType", "ICO");
    {
        AcquireImagesDialog dialog(nullptr, &data, nullptr);
        dialog.m_scanFolder->SetValue(m_dir.Path());
        dialog.m_scanBase->SetValue("scan");
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        dialog.OnOK(ok);
        // Each list item carries its type code as client data, stored as a pointer-sized integer,
        // so the code is cast back before comparing. OK has replaced the loaded ICO by the type of
        // item 0.
        EXPECT_EQ(
            data.imageType,
            static_cast<int>(reinterpret_cast<intptr_t>(dialog.m_imageType->GetClientData(0))));
    }
    EXPECT_EQ(m_config->Read("AcquireImagesDialog/ImageType", ""), ImageTypeName(data.imageType));
}

TEST_F(AcquireDialogTest, DefaultPropertiesWithoutACatalogRecordIsAnError) {
    AcquireImagesDialog dialog(nullptr, &data, nullptr);
    wxCommandEvent click(wxEVT_BUTTON, ID_ACQUIRE_DEFAULT_PROPERTIES);
    // The handler is called directly with a made-up event, so the dialog need not be shown.
    dialog.OnDefaultProperties(click);
    ASSERT_EQ(m_log.Errors().size(), 1u);
    EXPECT_EQ(m_log.Errors()[0], "Unable to get default image properties!");
}

}  // namespace

namespace {

TEST(AcquireFileName, SmallestFreeNumberWithTheFormatsExtension) {
    lvtest::ScopedTempDir dir;
    AcquireData data;
    data.scanFolder = dir.Path();
    data.scanBase = "scan";
    // Numbering starts at 0 and is padded to six digits. The jpg extension comes from the record's
    // default type, which was not touched here.
    EXPECT_EQ(NextAcquireFileName(data), dir.File("scan000000.jpg"));
    // A gap is filled first; a present file is never chosen.
    lvtest::WriteFile(dir.File("scan000000.jpg"), "x");
    lvtest::WriteFile(dir.File("scan000002.jpg"), "x");
    // Numbers 0 and 2 are taken, so 1 is the smallest free one; counting on from the highest would
    // have given 3.
    EXPECT_EQ(NextAcquireFileName(data), dir.File("scan000001.jpg"));
    data.imageType = ImageTypeFromName("PNG");
    // A number is taken only for its own extension: scan000000.jpg does not block scan000000.png.
    EXPECT_EQ(NextAcquireFileName(data), dir.File("scan000000.png"));
}

}  // namespace
