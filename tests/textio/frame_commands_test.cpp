// Tests of the frame side of text import and export
// (textio/textio_frame_commands.cpp): the runs started from an open frame,
// their attached actions, and the views told of new entries.
#include "browser/browser_ids.h"
#include "browser/image_set_commands.h"
#include "browser/image_set_frame.h"
#include "catalog/image_set.h"
#include "catalog/photheca.h"
#include "foundation/image.h"
#include "textio/textio_frame_commands.h"
#include "textio/textio_settings.h"

#include "frame_fixture.h"
#include "test_env.h"

#include <gtest/gtest.h>
#include <wx/msgdlg.h>

#include <string>

namespace {

class FrameCommands : public lvtest::BrowserTest {};

// `in` set to import `file`, whose one column is the picture's file name,
// without the defaults.
void SetPictureNameImport(ImportSettings& in, const std::string& file) {
    in.Filename = file;
    in.UseDefaults = false;
    in.Fields.Add(FieldMap(13, "{Local Image Filename}"));
}

TEST_F(FrameCommands, ExportAndImportRunFromTheFrame) {
    const FrameCommand* import = FindFrameCommand(ID_IMPORT_TEXT);
    const FrameCommand* exportRow = FindFrameCommand(ID_EXPORT_TEXT);
    ASSERT_TRUE(import && exportRow);
    EXPECT_NE(FindFrameAction(ID_IMPORT_TEXT), nullptr);
    EXPECT_NE(FindFrameAction(ID_EXPORT_TEXT), nullptr);

    const std::string folder = Folder();
    ImageSetChildFrame* frame = MakeAndOpen(lvtest::Storage::XBase, 3, folder + "/cmds.phb");
    ASSERT_NE(frame, nullptr);

    ExportSettings out;
    out.Filename = folder + "/out.csv";
    out.SelOnly = false;
    out.Fields.Add(FieldMap(2, "Filename"));
    ExportToTextFile(*frame, out);
    EXPECT_EQ(lvtest::ReadFile(folder + "/out.csv"),
              "\"Filename\"\r\n\"img0001.jpg\"\r\n\"img0002.jpg\"\r\n\"img0003.jpg\"\r\n");

    imImage picture(8, 6, "RGB", CharPixel);
    ASSERT_TRUE(picture.SaveFile(folder + "/new.png", "PNG"));
    ASSERT_TRUE(lvtest::WriteFile(folder + "/in.csv", "new.png\r\n"));
    ImportSettings in;
    SetPictureNameImport(in, folder + "/in.csv");
    lvtest::LogCapture log(lvtest::LogCapture::PassOn::Yes);
    ImportFromTextFile(*frame, in);
    Pump();
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    ptPhotheca* catalog = frame->GetImageSet()->GetPhotheca();
    EXPECT_EQ(catalog->GetImageCount(), 4);
    EXPECT_FALSE(catalog->IsLocked());
    Stop();
}

// A file whose status cannot be read (gone since it was chosen) is said in a
// box captioned "Import Image" over the frame, and only there.
TEST_F(FrameCommands, AnImportFileThatCannotBeExaminedIsSaidInAMessageBox) {
    const std::string folder = Folder();
    ImageSetChildFrame* frame = MakeAndOpen(lvtest::Storage::XBase, 1, folder + "/stat.phb");
    ASSERT_NE(frame, nullptr);
    ImportSettings in;
    SetPictureNameImport(in, folder + "/gone.csv");
    wxString caption, message;
    m_dialogs.Add([&](wxDialog* dialog) {
        caption = dialog->GetTitle();
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) message = box->GetMessage();
        return static_cast<int>(wxID_OK);
    });
    lvtest::LogCapture log;
    ImportFromTextFile(*frame, in);
    Pump();
    EXPECT_EQ(m_dialogs.Left(), 0u) << "no message box";
    EXPECT_EQ(caption, "Import Image");
    EXPECT_EQ(message, "Unable to stat '" + in.Filename + "'");
    EXPECT_TRUE(log.Errors().empty()) << "said twice: " << log.Text();
    EXPECT_EQ(frame->GetImageSet()->GetPhotheca()->GetImageCount(), 1);
    Stop();
}

}  // namespace
