// Paste Image (Update Image) in a real image-set frame with a picture on the
// real clipboard: the stored picture of the one selected entry is replaced in
// the chosen type; a cancelled type dialog, a referenced picture or two
// selected entries change nothing, and no temporary file is left behind.
#include "browser/browser_ids.h"
#include "browser/image_set_frame.h"
#include "browser/image_set_window.h"
#include "catalog/image_info.h"
#include "catalog/image_set.h"
#include "catalog/image_types.h"
#include "catalog/photheca.h"
#include "catalog/vocabulary.h"
#include "foundation/image.h"
#include "foundation/image_data_object.h"
#include "intake/frame_commands.h"
#include "intake/image_dialogs.h"

#include "dialog_script.h"
#include "frame_fixture.h"
#include "test_env.h"

#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/combobox.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/modalhook.h>

#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

namespace {

using lvtest::Storage;

wxArrayLong Ids(std::initializer_list<long> ids) {
    wxArrayLong list;
    for (long id : ids) list.Add(id);
    return list;
}

// The names in the temporary folder that the paste's temporary files take.
int TemporaryFiles() {
    wxArrayString found;
    // The directory is looked up on each call, so the count follows TMPDIR as SetUp has set it.
    // With wxDIR_FILES alone the search stays out of subfolders.
    wxDir::GetAllFiles(wxFileName::GetTempDir(), &found, "Photheca*", wxDIR_FILES);
    return static_cast<int>(found.size());
}

// Each test calls OpenWithStoredEntry first: m_frame is null until then, and the other helpers
// that work on the frame use it unchecked. The parameter picks both the catalog's storage and the
// clipboard format.
class PasteImageTest : public lvtest::BrowserTest, public ::testing::WithParamInterface<Storage> {
protected:
    // The temporary files go to a folder of this test alone.
    void SetUp() override {
        lvtest::BrowserTest::SetUp();
        const char* previous = std::getenv("TMPDIR");
        // The value is copied before setenv, which may invalidate the pointer that getenv
        // returned. An unset and an empty variable both become "", so TearDown unsets it in either
        // case.
        m_previousTemp = previous != nullptr ? previous : "";
        setenv("TMPDIR", Folder().c_str(), 1);
    }
    void TearDown() override {
        // The base class tears down while TMPDIR still names the test's folder; the earlier value
        // comes back only afterwards.
        lvtest::BrowserTest::TearDown();
        if (m_previousTemp.empty())
            unsetenv("TMPDIR");
        else
            setenv("TMPDIR", m_previousTemp.c_str(), 1);
    }
    // A frame over a catalog with one referenced entry (id 1) and one whose
    // 40 x 30 JPEG is stored in it (returned).
    long OpenWithStoredEntry() {
        // Any step that fails returns -1, which the tests check before they use the id.
        const std::string folder = Folder();
        const std::string path =
            folder + (GetParam() == Storage::XBase ? "/paste.phb" : "/paste.phx");
        if (!lvtest::MakeCatalog(GetParam(), path, 1) || !Start()) return -1;
        m_frame = Open(path);
        if (m_frame == nullptr) return -1;
        imImage picture(40, 30, "RGB", CharPixel);
        const std::string file = folder + "/stored.jpg";
        // Saving as JPEG gives the entry the type that the type dialog is later expected to
        // preselect.
        if (!picture.SaveFile(file, "JPEG")) return -1;
        bool cancel = false;
        if (!InsertImageFile(*m_frame, file, false, &cancel, true, false, nullptr, true, false))
            return -1;
        m_frame->RefreshAll();
        Pump();
        // The id is not known from the insert, so the entry is looked up by the path of its file.
        std::unique_ptr<ptImageInfo> entry(Catalog()->FindImage(file));
        return entry ? entry->GetImageId() : -1;
    }
    ptPhotheca* Catalog() { return m_frame->GetImageSet()->GetPhotheca(); }
    void Select(const wxArrayLong& ids) { m_frame->GetImageSetWindow()->SetSelection(ids, 0); }
    // The picture as a BMP file over XBase, as PNG over SQL: both forms
    // other programs paste are read.
    void PutPictureOnClipboard(int width, int height) {
        wxImage image(width, height);
        image.SetRGB(wxRect(0, 0, width, height), 10, 200, 30);
        ASSERT_TRUE(wxTheClipboard->Open());
        // The clipboard takes ownership of the data object, so it is not deleted here.
        wxTheClipboard->SetData(new imImageDataObject(image, GetParam() == Storage::XBase
                                                                 ? imImageDataObject::BitmapFile
                                                                 : imImageDataObject::Png));
        wxTheClipboard->Close();
        // The frames learn of the change from the toolkit's notice, a moment later.
        for (int i = 0; i < 500 && !ImageSetChildFrame::ClipboardOffers(ClipboardNeed::Picture);
             ++i) {
            // Each round handles waiting events, so the notice can arrive. The loop gives up after
            // 500 rounds, about five seconds of sleep, and reports nothing itself.
            Pump();
            wxMilliSleep(10);
        }
    }
    // True only if a handler answered the update event and enabled the command; an event that
    // nobody answers counts as disabled.
    bool PasteImageEnabled() {
        wxUpdateUIEvent update(ID_PASTE_IMAGE);
        update.SetEventObject(m_frame);
        m_frame->GetEventHandler()->ProcessEvent(update);
        return update.GetSetEnabled() && update.GetEnabled();
    }
    // Sends the command straight to the frame, whatever the update event said, so a disabled
    // command can be tried as well.
    void PasteImage() {
        wxCommandEvent command(wxEVT_MENU, ID_PASTE_IMAGE);
        command.SetEventObject(m_frame);
        m_frame->GetEventHandler()->ProcessEvent(command);
        Pump();
    }

    ImageSetChildFrame* m_frame = nullptr;
    std::string m_previousTemp;
};

TEST_P(PasteImageTest, TheClipboardPictureReplacesTheStoredImageInTheChosenType) {
    const long id = OpenWithStoredEntry();
    ASSERT_NE(id, -1);
    PutPictureOnClipboard(64, 48);
    // Counted before the first paste, so that the cancelled and the confirmed paste are both held
    // to the same number.
    const int before = TemporaryFiles();
    Select(Ids({id}));
    EXPECT_TRUE(PasteImageEnabled());

    // The order matters: the cancelled paste must still find the 40 pixels of the stored picture,
    // and the confirmed one then makes them 64.
    struct Case {
        bool confirm;
        long width;  // of the entry afterwards
    } cases[] = {{false, 40}, {true, 64}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.confirm);
        int dialogs = 0;
        lvtest::DialogScript user([&](wxDialog* dialog) -> int {
            auto* types = dynamic_cast<FileTypeDialog*>(dialog);
            // Any other dialog is a failure, but it is cancelled so that the test can run on to
            // its end.
            if (types == nullptr) {
                ADD_FAILURE() << "unexpected dialog " << dialog->GetTitle();
                return wxID_CANCEL;
            }
            ++dialogs;
            EXPECT_EQ(types->GetTitle(), "Select image storage type");
            EXPECT_EQ(SelectedImageType(types->m_typeCombo), IMAGE_TYPE_JPEG);  // the entry's
            if (!c.confirm) return wxID_CANCEL;
            // Steps through the list until the selected line stands for PNG. Without such a line
            // the last one stays selected, and the type check at the end of the test fails.
            for (unsigned i = 0; i < types->m_typeCombo->GetCount(); ++i) {
                types->m_typeCombo->SetSelection(static_cast<int>(i));
                if (SelectedImageType(types->m_typeCombo) == ImageTypeFromName("PNG")) break;
            }
            // The code is cleared first, so a value other than 0 shows that the OK handler ended
            // the dialog. If it did not, the answer is a cancel and the width stays 40 instead of
            // 64.
            types->SetReturnCode(0);
            wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
            ok.SetEventObject(types);
            types->GetEventHandler()->ProcessEvent(ok);
            return types->GetReturnCode() == 0 ? wxID_CANCEL : types->GetReturnCode();
        });
        lvtest::LogCapture log(lvtest::LogCapture::PassOn::Yes);
        PasteImage();
        EXPECT_EQ(dialogs, 1);
        // The message is built only when the expectation fails, so front() is never called on an
        // empty list.
        EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
        // Read from the catalog again after each paste, so the width is the recorded one.
        std::unique_ptr<ptImageInfo> entry(Catalog()->GetImageInfo(id));
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->GetWidth(), c.width);
        EXPECT_EQ(TemporaryFiles(), before);
    }
    // The stored data is now the pasted picture, as PNG.
    std::unique_ptr<ptImageInfo> entry(Catalog()->GetImageInfo(id));
    EXPECT_EQ(entry->GetHeight(), 48);
    EXPECT_EQ(entry->GetImageType(), ImageTypeFromName("PNG"));
    // The entry's fields could change without its data, so the stored bytes are decoded as well.
    std::unique_ptr<wxInputStream> stored(Catalog()->GetImageStream(id, nullptr));
    ASSERT_TRUE(stored);
    imImage back(*stored);
    ASSERT_TRUE(back.Ok());
    EXPECT_EQ(back.GetWidth(), 64);
    Stop();
}

TEST_P(PasteImageTest, ReferencedPicturesAndTwoSelectedEntriesAreLeftAlone) {
    const long id = OpenWithStoredEntry();
    ASSERT_NE(id, -1);
    // At 16 x 12 the picture differs from both entries, 40 and 640 wide, so a wrong replacement
    // would show in the widths.
    PutPictureOnClipboard(16, 12);
    int dialogs = 0;
    lvtest::DialogScript user([&](wxDialog*) -> int {
        ++dialogs;
        return wxID_CANCEL;
    });
    // Two selected entries disable the command, and sending it anyway logs nothing. The referenced
    // entry alone leaves it enabled, and the refusal comes as a logged error.
    const struct {
        wxArrayLong ids;
        bool enabled;
        const char* error;  // part of the one error logged, or null
    } cases[] = {{Ids({1L, id}), false, nullptr},
                 {Ids({1L}), true, "is not stored in the Photheca"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ids.size());
        Select(c.ids);
        EXPECT_EQ(PasteImageEnabled(), c.enabled);
        lvtest::LogCapture log(lvtest::LogCapture::PassOn::Yes);
        PasteImage();
        if (c.error == nullptr) {
            EXPECT_TRUE(log.Errors().empty());
        } else {
            // Fatal, because the next line reads the first error.
            ASSERT_EQ(log.Errors().size(), 1u);
            EXPECT_NE(log.Errors()[0].find(c.error), std::string::npos) << log.Errors()[0];
        }
    }
    // Both refusals come before the type dialog would open.
    EXPECT_EQ(dialogs, 0);
    std::unique_ptr<ptImageInfo> stored(Catalog()->GetImageInfo(id));
    std::unique_ptr<ptImageInfo> referenced(Catalog()->GetImageInfo(1));
    EXPECT_EQ(stored->GetWidth(), 40);
    EXPECT_EQ(referenced->GetWidth(), 640);
    Stop();
}

INSTANTIATE_TEST_SUITE_P(Storages, PasteImageTest, ::testing::Values(Storage::XBase, Storage::Sql),
                         [](const ::testing::TestParamInfo<Storage>& info) {
                             // Names each run after its storage instead of by a bare index.
                             return lvtest::StorageName(info.param);
                         });

}  // namespace
