// Pictures the editor opens in a form of its own (a CMYK JPEG, a GIF of
// several frames, true-colour files of two colours), and Cancel pressed in
// the progress dialog of a long edit.
#include "app/doc_manager.h"
#include "app/main_frame.h"
#include "editor/editor_ids.h"
#include "editor/image_child_frame.h"
#include "editor/image_document.h"
#include "editor/image_view.h"
#include "foundation/progress_dialog.h"

#include "command_output.h"
#include "editor_fixture.h"
#include "screen_helpers.h"

#include <gtest/gtest.h>
#include <magick/api.h>
#include <wx/button.h>
#include <wx/cmdproc.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <string>
#include <vector>

namespace edtest {
namespace {

// Runs GraphicsMagick's own command-line tool (no shell: wxExecute splits
// the quoted words itself); `output` gets what it printed.
bool RunGm(const std::vector<std::string>& arguments, std::string* output = nullptr) {
    wxString command = "/usr/bin/gm";
    for (const std::string& a : arguments) command += " \"" + wxString::FromUTF8(a) + "\"";
    wxArrayString out, errors;
    const long code = wxExecute(command, out, errors, wxEXEC_SYNC);
    if (output != nullptr) {
        output->clear();
        for (const wxString& line : out) *output += line.utf8_string();
    }
    return code == 0;
}

class EditorOpen : public EditorTest {};

TEST_F(EditorOpen, ACmykJpegOpensAsRgbWithItsColours) {
    const std::string png = WritePicture("source.png", TestPicture(64, 48));
    const std::string jpeg = FilePath("cmyk.jpg");
    ASSERT_TRUE(RunGm({"convert", png, "-colorspace", "CMYK", "-quality", "95", jpeg}));
    std::string space;
    ASSERT_TRUE(RunGm({"identify", "-format", "%r", jpeg}, &space));
    ASSERT_NE(space.find("ColorSeparation"), std::string::npos) << space;  // CMYK

    imImageDocument* document = Open(jpeg);
    ASSERT_NE(document, nullptr);
    const imImage image = document->GetImage();
    ASSERT_TRUE(image.Ok());
    EXPECT_EQ(image.GetImage()->colorspace, RGBColorspace);
    // The colours are the library tool's own reading of the file in RGB.
    const std::string rgb = FilePath("rgb.png");
    ASSERT_TRUE(RunGm({"convert", jpeg, "-colorspace", "RGB", rgb}));
    imImage reference;
    ASSERT_TRUE(reference.LoadFile(wxString::FromUTF8(rgb)));
    const wxPoint probes[] = {{8, 16}, {48, 16}, {8, 40}, {48, 40}};
    for (const wxPoint& p : probes) {
        const imPixel pixel = image.GetPixel(p.x, p.y);
        const imPixel expected = reference.GetPixel(p.x, p.y);
        EXPECT_NEAR(pixel.red, expected.red, 2) << p.x << "," << p.y;
        EXPECT_NEAR(pixel.green, expected.green, 2) << p.x << "," << p.y;
        EXPECT_NEAR(pixel.blue, expected.blue, 2) << p.x << "," << p.y;
    }
    EXPECT_GT(image.GetPixel(8, 16).red, 2 * image.GetPixel(8, 16).green) << "still red";
    // The frame shows it: its window has a picture to draw.
    auto* view = dynamic_cast<imImageView*>(document->GetFirstView());
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->GetImageFrame(), nullptr);
    EXPECT_EQ(view->GetImageFrame()->GetImage().GetImage()->colorspace, RGBColorspace);
}

TEST_F(EditorOpen, AGifOfSeveralFramesKeepsThemAll) {
    std::vector<std::string> arguments = {"convert"};
    const unsigned char shades[] = {20, 120, 220};
    for (int i = 0; i < 3; ++i) {
        arguments.push_back(WritePicture("frame" + std::to_string(i) + ".png",
                                         FlatImage(20, 10, shades[i], 0, 255 - shades[i])));
    }
    const std::string gif = FilePath("frames.gif");
    arguments.push_back(gif);
    ASSERT_TRUE(RunGm(arguments));
    std::string frames;
    ASSERT_TRUE(RunGm({"identify", "-format", "%s\n", gif}, &frames));
    ASSERT_EQ(frames, "012");

    imImageDocument* document = Open(gif);
    ASSERT_NE(document, nullptr);
    const imImage image = document->GetImage();
    ASSERT_TRUE(image.Ok());
    EXPECT_EQ(image.GetFrameCount(), 3);
    EXPECT_EQ(image.GetWidth(), 20);
    EXPECT_NEAR(image.GetPixel(5, 5).red, 20, 8) << "the first frame is shown";
}

// A true-colour file is a 16-million-colour picture whatever its pixels
// hold: File > Open of a 24-bit PNG or TIFF of black and white says so in the
// status line and checks "16 Million Colors" in the Colors menu, and choosing
// that item changes nothing.
TEST_F(EditorOpen, ATrueColourFileOfTwoColoursShowsSixteenMillionColours) {
    struct Case {
        const char* format;  // the tool's format prefix
        const char* file;
        const char* header;  // what `file` reads in the file's header
    };
    for (const Case& c : {Case{"PNG24:", "bw.png", "8-bit/color RGB"},
                          Case{"TIFF:", "bw.tif", "PhotometricInterpretation=RGB"}}) {
        SCOPED_TRACE(c.file);
        const std::string path = FilePath(c.file);
        ASSERT_TRUE(RunGm({"convert", "-size", "20x10", "xc:black", "-fill", "white", "-draw",
                           "rectangle 0,0 9,9", "-type", "TrueColor", c.format + path}));
        const std::string header = lvtest::CommandOutput("file -b " + lvtest::ShellQuoted(path));
        ASSERT_NE(header.find(c.header), std::string::npos) << header;

        m_dialogs.Add(lvtest::ChooseFile(wxString::FromUTF8(path)));
        wxCommandEvent open(wxEVT_MENU, wxID_OPEN);
        open.SetEventObject(Frame());
        Frame()->ProcessWindowEvent(open);
        Pump();
        ASSERT_EQ(m_dialogs.Left(), 0u);
        auto* frame = dynamic_cast<imImageChildFrame*>(Frame()->GetActiveChild());
        ASSERT_NE(frame, nullptr);
        ASSERT_NE(Frame()->GetStatusBar(), nullptr);
        EXPECT_EQ(Frame()->GetStatusBar()->GetStatusText(1).utf8_string(),
                  "Image: 20x10 16 millon colors");

        wxMenuBar* bar =
            frame->GetMenuBar() != nullptr ? frame->GetMenuBar() : Frame()->GetMenuBar();
        ASSERT_NE(bar, nullptr);
        bar->UpdateMenus();  // as the menu does when it opens
        for (int id : {ID_COLORS_2, ID_COLORS_16, ID_COLORS_256, ID_COLORS_TRUE}) {
            wxMenuItem* item = bar->FindItem(id);
            ASSERT_NE(item, nullptr) << id;
            EXPECT_EQ(item->IsChecked(), id == ID_COLORS_TRUE) << id;
        }
        wxCommandEvent trueColour(wxEVT_MENU, ID_COLORS_TRUE);
        trueColour.SetEventObject(bar->FindItem(ID_COLORS_TRUE)->GetMenu());
        frame->ProcessWindowEvent(trueColour);
        Pump();
        imImageDocument* document = frame->GetImageDocument();
        ASSERT_NE(document, nullptr);
        EXPECT_EQ(document->GetCommandProcessor()->GetCommands().GetCount(), 0u);
        EXPECT_FALSE(document->IsModified());
        CloseAll();
    }
}

TEST_F(EditorOpen, CancelInTheEditProgressLeavesThePictureAndTheHistoryAsTheyWere) {
    // Large enough for the operation to outlast the dialog's delay by a wide margin,
    // even on a fast machine: the click lands at the next refresh after it shows.
    // The library runs on one thread meanwhile, so that the margin does not shrink
    // with the number of processors (on fifteen the whole operation took 0.4 s).
    imImageDocument* document = OpenImageDocument(TestPicture(5000, 3000), nullptr, true);
    ASSERT_NE(document, nullptr);
    auto* view = dynamic_cast<imImageView*>(document->GetFirstView());
    ASSERT_NE(view, nullptr);
    imImageChildFrame* frame = view->GetImageFrame();
    ASSERT_NE(frame, nullptr);
    Pump();
    const imImage before = document->GetImage();
    wxCommandProcessor* history = document->GetCommandProcessor();
    const bool modified = document->IsModified();

    lvtest::LogCapture log;
    lvtest::CancelProgressWhenShown cancel;
    cancel.Start(50);
    const magick_int64_t threads = GetMagickResourceLimit(ThreadsResource);
    SetMagickResourceLimit(ThreadsResource, 1);
    wxCommandEvent event(wxEVT_MENU, ID_DESPECKLE);
    event.SetEventObject(frame);
    frame->ProcessWindowEvent(event);
    SetMagickResourceLimit(ThreadsResource, threads);
    cancel.Stop();
    Pump();

    ASSERT_TRUE(cancel.Pressed()) << "the progress dialog came up";
    EXPECT_EQ(history->GetCommands().GetCount(), 0u);
    EXPECT_FALSE(history->CanUndo());
    EXPECT_TRUE(document->GetImage() == before) << "the same picture, not a partly changed one";
    EXPECT_TRUE(frame->GetImage() == before);
    EXPECT_EQ(document->IsModified(), modified);
    EXPECT_TRUE(log.Errors().empty()) << "a cancelled edit is no error: " << log.Errors().front();
    EXPECT_FALSE(wxIsBusy());
}

}  // namespace
}  // namespace edtest
