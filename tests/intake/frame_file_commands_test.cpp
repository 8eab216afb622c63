// Delete, Copy Into and Move Into as the user reaches them: menu commands of
// a real image-set frame over both storages, with their confirmations
// answered, checked against the catalog and the files on disk.
#include "browser/browser_ids.h"
#include "browser/image_set_frame.h"
#include "catalog/image_info.h"
#include "catalog/image_types.h"
#include "catalog/photheca.h"
#include "foundation/image.h"
#include "intake/image_dialogs.h"

#include "commands_fixture.h"
#include "dialog_script.h"
#include "frame_fixture.h"
#include "test_env.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/msgdlg.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using lvtest::Storage;

// Each test runs once per storage. OpenWithFiles builds the catalog and opens the frame, Send
// issues the command, and a DialogScript that is alive during Send answers the dialogs it raises.
class FrameFileCommands : public lvtest::BrowserTest,
                          public ::testing::WithParamInterface<Storage> {
protected:
    // A catalog of three entries that refer to picture files beside it;
    // opens it in a frame with every entry selected.
    ImageSetChildFrame* OpenWithFiles() {
        const std::string folder = Folder();
        lvtest::Faults faults;
        const lvtest::Storage storage =
            GetParam() == Storage::XBase ? lvtest::Storage::XBase : lvtest::Storage::Sql;
        std::string path;
        {
            // This handle is closed and destroyed at the end of the block, before the frame opens
            // the same path. Only the path and the ids are carried over, so the frame works on
            // what was written to storage.
            std::unique_ptr<ptPhotheca> catalog = lvtest::NewCatalog(storage, folder, &faults);
            // A function that returns a value cannot use the ASSERT macros, so failure is reported
            // as null and the callers assert on it.
            if (!catalog) return nullptr;
            path = catalog->GetFileName().utf8_string();
            for (int i = 0; i < 3; ++i) {
                const std::string file = folder + "/pic" + std::to_string(i) + ".png";
                // The factor 40 * i gives 0, 40 and 80, so the three pictures differ and data
                // stored under the wrong entry would fail the byte comparison.
                m_bytes.push_back(lvtest::ImageBytes("PNG", 8, 6, 40 * i, 200, 10));
                m_files.push_back(file);
                m_ids.push_back(lvtest::AddLocal(catalog.get(), file, m_bytes.back(),
                                                 ImageTypeFromExtension("png"), 8, 6));
            }
            catalog->Close();
        }
        if (!Start()) return nullptr;
        ImageSetChildFrame* frame = Open(path);
        Pump();
        // The file commands work on the selection, so without this step they would have no entries
        // to act on.
        if (frame != nullptr) Send(frame, wxID_SELECTALL);
        return frame;
    }
    // The event is handled before ProcessWindowEvent returns, including any modal dialog, so the
    // dialog script must exist before the call. Pump then lets queued work finish, and the callers
    // can check the results directly.
    void Send(ImageSetChildFrame* frame, int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(frame);
        frame->ProcessWindowEvent(event);
        Pump();
    }
    void DeleteAll(bool removeFiles);

    // The three vectors run in parallel: index i is the same entry's file path, original bytes and
    // catalog id.
    std::vector<std::string> m_files;
    std::vector<std::string> m_bytes;
    std::vector<long> m_ids;
};

bool Exists(const std::string& path) {
    return std::filesystem::exists(path);
}

TEST_P(FrameFileCommands, CopyIntoStoresTheFilesAndKeepsThem) {
    ImageSetChildFrame* frame = OpenWithFiles();
    ASSERT_NE(frame, nullptr);
    ptPhotheca* catalog = frame->GetPhotheca();
    std::vector<std::string> asked;
    // The script captures this by reference, so changing it to OK later alters the answer without
    // a second script.
    int answer = wxID_CANCEL;
    lvtest::DialogScript confirm([&](wxDialog* dialog) {
        if (auto* message = dynamic_cast<wxMessageDialog*>(dialog))
            asked.push_back(message->GetMessage().utf8_string());
        return answer;
    });

    // Cancel in the confirmation: nothing happens.
    Send(frame, ID_COPY_IMAGES_INTO);
    // An ASSERT rather than an EXPECT, because the next line indexes asked[0].
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find("copy selected image files external to"), std::string::npos);
    for (long id : m_ids) EXPECT_NE(catalog->GetStorageType(id), STORAGE_PHOTHECA) << id;

    answer = wxID_OK;
    Send(frame, ID_COPY_IMAGES_INTO);
    for (size_t i = 0; i < m_ids.size(); ++i) {
        EXPECT_EQ(catalog->GetStorageType(m_ids[i]), STORAGE_PHOTHECA) << i;
        EXPECT_EQ(lvtest::StoredData(catalog, m_ids[i]), m_bytes[i]) << i;
        EXPECT_TRUE(Exists(m_files[i])) << "copied, not moved: " << m_files[i];
    }
}

TEST_P(FrameFileCommands, MoveIntoStoresTheFilesAndRemovesThem) {
    ImageSetChildFrame* frame = OpenWithFiles();
    ASSERT_NE(frame, nullptr);
    ptPhotheca* catalog = frame->GetPhotheca();
    std::vector<std::string> asked;
    lvtest::DialogScript confirm([&](wxDialog* dialog) {
        if (auto* message = dynamic_cast<wxMessageDialog*>(dialog))
            asked.push_back(message->GetMessage().utf8_string());
        return static_cast<int>(wxID_OK);
    });
    Send(frame, ID_MOVE_IMAGES_INTO);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find("WILL BE REMOVED"), std::string::npos);
    for (size_t i = 0; i < m_ids.size(); ++i) {
        EXPECT_EQ(catalog->GetStorageType(m_ids[i]), STORAGE_PHOTHECA) << i;
        EXPECT_EQ(lvtest::StoredData(catalog, m_ids[i]), m_bytes[i]) << i;
        // The bytes were compared with the copy kept in memory just above, so the file's absence
        // here means moved and not lost.
        EXPECT_FALSE(Exists(m_files[i])) << "moved: " << m_files[i];
    }
}

// Delete Image(s) with the dialog's "remove the files" box set as given.
void FrameFileCommands::DeleteAll(bool removeFiles) {
    ImageSetChildFrame* frame = OpenWithFiles();
    ASSERT_NE(frame, nullptr);
    ptPhotheca* catalog = frame->GetPhotheca();
    ASSERT_EQ(catalog->GetImageCount(), 3);
    int shown = 0;
    lvtest::DialogScript confirm([&](wxDialog* dialog) {
        auto* remove = dynamic_cast<DeleteImagesDialog*>(dialog);
        // Any other dialog is cancelled and not counted, so the check on shown fails if the
        // expected one never appears.
        if (remove == nullptr) return static_cast<int>(wxID_CANCEL);
        ++shown;
        for (wxWindow* child : remove->GetChildren()) {
            if (auto* check = dynamic_cast<wxCheckBox*>(child)) check->SetValue(removeFiles);
        }
        // SetValue sends no check box event, so this confirms that the dialog reports the box's
        // state as set by code before OK is returned.
        EXPECT_EQ(remove->RemoveFiles(), removeFiles);
        return static_cast<int>(wxID_OK);
    });
    Send(frame, ID_DELETE_IMAGES);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(catalog->GetImageCount(), 0);
    // The expectation flips with the parameter: with removeFiles false each file must still exist,
    // with true each must be gone.
    for (const std::string& file : m_files) EXPECT_EQ(Exists(file), !removeFiles) << file;
}

TEST_P(FrameFileCommands, DeleteRemovesTheEntriesAndKeepsTheFiles) {
    DeleteAll(false);
}

TEST_P(FrameFileCommands, DeleteWithTheBoxTickedRemovesTheFilesToo) {
    DeleteAll(true);
}

// Update Image from File on the one stored entry of a frame: the file chooser answered
// with a JPEG, whose bytes, size and thumbnail the entry then has.
TEST_P(FrameFileCommands, UpdateImageFromFileReplacesPictureRecordAndThumbnail) {
    const std::string folder = Folder();
    lvtest::Faults faults;
    std::string path;
    long id = 0;
    {
        std::unique_ptr<ptPhotheca> catalog = lvtest::NewCatalog(GetParam(), folder, &faults);
        ASSERT_TRUE(catalog);
        path = catalog->GetFileName().utf8_string();
        // The old entry is an 8 by 6 PNG and the new file a 64 by 32 JPEG, so a type, width or
        // thumbnail left from before would show up.
        id = lvtest::AddStored(catalog.get(), "old.png",
                               lvtest::ImageBytes("PNG", 8, 6, 40, 200, 10),
                               ImageTypeFromExtension("png"), 8, 6);
        catalog->Close();
    }
    const std::string jpeg = lvtest::ImageBytes("JPEG", 64, 32, 0, 0, 255);
    const std::string file = folder + "/new.jpg";
    ASSERT_TRUE(lvtest::WriteFile(file, jpeg));
    ASSERT_TRUE(Start());
    ImageSetChildFrame* frame = Open(path);
    ASSERT_NE(frame, nullptr);
    Pump();
    Send(frame, wxID_SELECTALL);
    // Exactly one entry may be selected, since the chooser supplies a single file.
    ASSERT_EQ(frame->GetSelection().size(), 1u);
    lvtest::DialogScript chooser(lvtest::ChooseFile(wxString::FromUTF8(file)));
    Send(frame, ID_UPDATE_IMAGE_FROM_FILE);
    EXPECT_EQ(chooser.Shown(), 1);
    ptPhotheca* catalog = frame->GetPhotheca();
    // The record is fetched by id after the command, so it shows the catalog's present state. The
    // caller owns it, as it does the thumbnail stream below.
    std::unique_ptr<ptImageInfo> entry(catalog->GetImageInfo(id));
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->GetImageType(), IMAGE_TYPE_JPEG);
    EXPECT_EQ(entry->GetWidth(), 64);
    EXPECT_EQ(lvtest::StoredData(catalog, id), jpeg);
    std::unique_ptr<wxInputStream> thumbnail(catalog->GetThumbnailStream(id));
    ASSERT_TRUE(thumbnail);
    imImage decoded;
    decoded.LoadFile(*thumbnail);
    ASSERT_TRUE(decoded.Ok());
    // The thumbnail is decoded rather than merely found: 64 by 32 shows it was rebuilt from the
    // new picture, as the old one was 8 by 6.
    EXPECT_EQ(wxSize(decoded.GetWidth(), decoded.GetHeight()), wxSize(64, 32));
}

// Five tests over two storages make ten runs, and the last argument puts the storage's name into
// each test name so that a failure tells which one broke.
INSTANTIATE_TEST_SUITE_P(Storages, FrameFileCommands,
                         ::testing::Values(Storage::XBase, Storage::Sql),
                         [](const auto& info) { return lvtest::StorageName(info.param); });

}  // namespace
