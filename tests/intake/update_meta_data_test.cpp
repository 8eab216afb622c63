// Update Meta Data in a real image-set frame: the comment of a stored JPEG
// (written by exiftool) becomes the value of the custom field of that name,
// and a field the picture does not name keeps its value. The values are read
// back by an outside reader of the catalog's file (sqlite3, dbfread).
#include "browser/browser_ids.h"
#include "browser/image_set_frame.h"
#include "browser/image_set_window.h"
#include "catalog/image_info.h"
#include "catalog/image_set.h"
#include "catalog/photheca.h"
#include "foundation/image.h"
#include "intake/frame_commands.h"

#include "frame_fixture.h"
#include "intake_fixture.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using lvtest::Storage;

class UpdateMetaDataTest : public lvtest::BrowserTest,
                           public ::testing::WithParamInterface<Storage> {
protected:
    ptPhotheca* Catalog() { return m_frame->GetImageSet()->GetPhotheca(); }
    // The value of custom field `attrId` of entry `id` as the catalog's file
    // holds it, read by a program of its own.
    std::string StoredValue(long id, long attrId) {
        std::string command;
        if (GetParam() == Storage::Sql) {
            command = "sqlite3 " + intaketest::ShellQuoted(m_path) + " " +
                      intaketest::ShellQuoted(
                          "select value from attrvalue where imageid = " + std::to_string(id) +
                          " and attrid = " + std::to_string(attrId));
        } else {
            const std::string table = m_path.substr(0, m_path.size() - 4) + "_attrvalue.dbf";
            command =
                "/usr/bin/python3 -c " +
                intaketest::ShellQuoted(
                    "import sys, dbfread\nfor r in dbfread.DBF(sys.argv[1]):\n"
                    "  if int(r['IMAGEID']) == " +
                    std::to_string(id) + " and int(r['ATTRID']) == " + std::to_string(attrId) +
                    ": print(r['VALUE'].strip())") +
                " " + intaketest::ShellQuoted(table);
        }
        std::string out = intaketest::CommandOutput(command + " 2>&1");
        while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
        return out;
    }

    std::string m_path;
    ImageSetChildFrame* m_frame = nullptr;
};

TEST_P(UpdateMetaDataTest, TheCommandStoresThePicturesCommentAndKeepsOtherValues) {
    const std::string folder = Folder();
    m_path = folder + (GetParam() == Storage::XBase ? "/meta.phb" : "/meta.phx");
    ASSERT_TRUE(lvtest::MakeCatalog(GetParam(), m_path, 0));
    ASSERT_TRUE(Start());
    m_frame = Open(m_path);
    ASSERT_NE(m_frame, nullptr);
    // A stored picture with a comment, inserted without its meta data.
    const std::string file = folder + "/harbour.jpg";
    ASSERT_TRUE(imImage(40, 30, "RGB", CharPixel).SaveFile(file, "JPEG"));
    ASSERT_TRUE(intaketest::RunExiftool("-Comment='harbour at dawn'", file));
    bool cancel = false;
    ASSERT_TRUE(InsertImageFile(*m_frame, file, false, &cancel, true, false, nullptr, true, false));
    std::unique_ptr<ptImageInfo> entry(Catalog()->FindImage(file));
    ASSERT_TRUE(entry);
    const long id = entry->GetImageId();
    const long comment = Catalog()->AddCustomField("comment", "A100", CUSTOM_FIELD_STRING, 0, 0);
    const long note = Catalog()->AddCustomField("Note", "A100", CUSTOM_FIELD_STRING, 1, 0);
    ASSERT_GT(comment, 0);
    entry.reset(Catalog()->GetImageInfo(id));
    entry->SetCustomValue(comment, "old comment");
    entry->SetCustomValue(note, "kept");
    ASSERT_TRUE(Catalog()->UpdateImage(entry.get()));
    m_frame->RefreshAll();
    Pump();

    wxArrayLong selection;
    selection.Add(id);
    m_frame->GetImageSetWindow()->SetSelection(selection, 0);
    wxUpdateUIEvent update(ID_UPDATE_META_DATA);
    update.SetEventObject(m_frame);
    m_frame->GetEventHandler()->ProcessEvent(update);
    EXPECT_TRUE(update.GetEnabled());
    lvtest::LogCapture log(lvtest::LogCapture::PassOn::Yes);
    wxCommandEvent command(wxEVT_MENU, ID_UPDATE_META_DATA);
    command.SetEventObject(m_frame);
    m_frame->GetEventHandler()->ProcessEvent(command);
    Pump();
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    EXPECT_EQ(StoredValue(id, comment), "harbour at dawn");
    EXPECT_EQ(StoredValue(id, note), "kept");
    Stop();
}

INSTANTIATE_TEST_SUITE_P(Storages, UpdateMetaDataTest,
                         ::testing::Values(Storage::XBase, Storage::Sql),
                         [](const ::testing::TestParamInfo<Storage>& info) {
                             return lvtest::StorageName(info.param);
                         });

}  // namespace
