// Insert Image(s) driven through a real image-set frame: the command opens the
// Insert Files dialog, the user scans a folder of pictures and confirms, and
// the new entries with their thumbnails show in the frame, over both storages.
#include "app/main_frame.h"
#include "browser/browser_ids.h"
#include "browser/image_set_frame.h"
#include "browser/image_set_grid_table.h"
#include "browser/image_set_window.h"
#include "catalog/image_info.h"
#include "catalog/image_set.h"
#include "catalog/photheca.h"
#include "intake/insert_files_dialog.h"

#include "dialog_script.h"
#include "frame_fixture.h"
#include "test_env.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/config.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/listbox.h>
#include <wx/modalhook.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>

namespace {

using lvtest::kThumbColours;
using lvtest::Storage;

// Pixels of the window's client area within 40 of each thumbnail colour.
std::vector<int> ShownColourCounts(wxWindow* window) {
    window->Update();
    const wxSize size = window->GetClientSize();
    wxBitmap shot(size.x, size.y);
    {
        wxMemoryDC memory(shot);
        wxClientDC client(window);
        memory.Blit(0, 0, size.x, size.y, &client, 0, 0);
    }
    const wxImage image = shot.ConvertToImage();
    std::vector<int> counts(4, 0);
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            for (int c = 0; c < 4; ++c)
                if (std::abs(image.GetRed(x, y) - kThumbColours[c][0]) < 40 &&
                    std::abs(image.GetGreen(x, y) - kThumbColours[c][1]) < 40 &&
                    std::abs(image.GetBlue(x, y) - kThumbColours[c][2]) < 40)
                    ++counts[c];
    return counts;
}

class InsertFrameTest : public lvtest::BrowserTest, public ::testing::WithParamInterface<Storage> {
protected:
    // A folder of four pictures, one per thumbnail colour, and a file the
    // scan passes over.
    std::string MakePictures() {
        const std::string folder = Folder();
        if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
            wxImage::AddHandler(new wxPNGHandler);
        if (wxImage::FindHandler(wxBITMAP_TYPE_JPEG) == nullptr)
            wxImage::AddHandler(new wxJPEGHandler);
        for (int c = 0; c < 4; ++c) {
            wxImage image(240, 180);
            image.SetRGB(wxRect(0, 0, 240, 180), kThumbColours[c][0], kThumbColours[c][1],
                         kThumbColours[c][2]);
            const bool png = c % 2 == 0;
            const std::string name = folder + "/pic" + std::to_string(c) + (png ? ".png" : ".jpg");
            EXPECT_TRUE(image.SaveFile(name, png ? wxBITMAP_TYPE_PNG : wxBITMAP_TYPE_JPEG));
        }
        EXPECT_TRUE(lvtest::WriteFile(folder + "/notes.txt", "not a picture"));
        return folder;
    }
};

TEST_P(InsertFrameTest, ScannedPicturesBecomeEntriesWithThumbnailsInTheFrame) {
    const std::string path =
        Folder() + (GetParam() == Storage::XBase ? "/insert.phb" : "/insert.phx");
    ASSERT_TRUE(lvtest::MakeCatalog(GetParam(), path, 0));
    const std::string pictures = MakePictures();
    ASSERT_TRUE(Start());
    ImageSetChildFrame* frame = Open(path);
    ASSERT_NE(frame, nullptr);
    Frame()->SetSize(1200, 900);
    Pump();
    ASSERT_TRUE(frame->GetShownIds().empty());

    wxConfigBase::Get()->Write("/UseWizards", 0L);
    int insertDialogs = 0;
    lvtest::DialogScript user([&](wxDialog* dialog) -> int {
        auto* insert = dynamic_cast<InsertFilesDialog*>(dialog);
        if (insert == nullptr) {
            ADD_FAILURE() << "unexpected dialog " << dialog->GetTitle();
            return wxID_CANCEL;
        }
        ++insertDialogs;
        insert->m_copyFilesCheck->SetValue(GetParam() == Storage::Sql);
        insert->m_useFilterCheck->SetValue(false);
        // The folder the user picks in the (native) folder chooser of "Scan
        // Folder", scanned as that button scans it.
        insert->ScanFolder(wxString::FromUTF8(pictures), wxString(),
                           insert->m_recurseCheck->GetValue());
        EXPECT_EQ(insert->m_fileList->GetCount(), 4u);
        insert->SetReturnCode(0);
        lvtest::PressButton(insert, wxID_OK);
        return insert->GetReturnCode() == 0 ? wxID_CANCEL : insert->GetReturnCode();
    });
    lvtest::LogCapture log(lvtest::LogCapture::PassOn::Yes);
    wxCommandEvent command(wxEVT_MENU, ID_INSERT_IMAGES);
    command.SetEventObject(frame);
    ASSERT_TRUE(frame->GetEventHandler()->ProcessEvent(command));
    Pump();
    EXPECT_EQ(insertDialogs, 1);
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();

    // The entries: in the catalog, in the frame's shown list and its grid.
    ptPhotheca* catalog = frame->GetImageSet()->GetPhotheca();
    ASSERT_EQ(catalog->GetImageCount(), 4);
    ASSERT_EQ(frame->GetShownIds().size(), 4u);
    EXPECT_EQ(frame->GetGridTable()->GetNumberRows(), 4);
    EXPECT_FALSE(catalog->IsLocked());
    std::set<wxString> names;
    for (long id : frame->GetShownIds()) {
        std::unique_ptr<ptImageInfo> info(catalog->GetImageInfo(id));
        ASSERT_TRUE(info);
        // XBase reads its text columns back padded to their width.
        names.insert(info->GetFilename().Strip(wxString::trailing));
        EXPECT_EQ(info->GetWidth(), 240);
        EXPECT_EQ(info->GetHeight(), 180);
    }
    EXPECT_EQ(names, (std::set<wxString>{"pic0.png", "pic1.jpg", "pic2.png", "pic3.jpg"}));

    // The thumbnails: each picture's colour is painted in the frame's window.
    ImageSetWindow* window = frame->GetImageSetWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->IsShownOnScreen());
    Pump();
    const std::vector<int> counts = ShownColourCounts(window);
    for (int c = 0; c < 4; ++c) EXPECT_GT(counts[c], 1000) << "colour " << c;
    Stop();
}

INSTANTIATE_TEST_SUITE_P(Storages, InsertFrameTest, ::testing::Values(Storage::XBase, Storage::Sql),
                         [](const ::testing::TestParamInfo<Storage>& info) {
                             return lvtest::StorageName(info.param);
                         });

}  // namespace
