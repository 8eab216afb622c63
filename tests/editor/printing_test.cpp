// Printing one image (editor/image_printout.h): placement in device pixels,
// the page drawn on a memory DC, a real print to a PDF file checked with the
// poppler utilities, and the page setup dialog's fields.
#include "editor/image_printout.h"
#include "editor/page_setup_dialog.h"
#include "editor/page_setup_preview.h"

#include "editor_test_util.h"
#include "file_printing.h"

#include <gtest/gtest.h>
#include <wx/cmndata.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/print.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <cstdlib>
#include <string>

namespace {

// A flat colour makes position checks simple, but white paper also has 255 in its red channel.
// Only low green and blue values tell the picture from the sheet.
imImage Red(int w, int h) {
    return edtest::FlatImage(w, h, 255, 0, 0);
}

// imPlaceOnPage() takes the page size in device pixels, then the horizontal and vertical pixels
// per inch. With fitting off the size comes from inches alone: 720 / 72 = 10 inches, times 600
// gives 6000, even though the page is only 5100 wide.
TEST(ImagePrintout, PlacementUsesEachDirectionsResolution) {
    ImImageDocPageSetup setup;
    setup.CenterImage = false;
    imImage image = Red(720, 360);  // no resolution: 72 per inch, 10 x 5 inches
    imPrintPlacement p = imPlaceOnPage(setup, image, 5100, 6600, 600, 600);
    EXPECT_EQ(p.width, 6000);
    EXPECT_EQ(p.height, 3000);
    setup.Left = 1;
    setup.Top = 1;
    p = imPlaceOnPage(setup, image, 5100, 3300, 600, 300);
    EXPECT_EQ(p.x, 600);
    EXPECT_EQ(p.y, 300);
    EXPECT_EQ(p.height, 1500);  // the vertical resolution for heights
    // Fitting overrides both the natural size and the offsets. The width is the tighter side, so
    // 720 x 360 becomes 850 x 425, and y is the centred 338 rather than the 100 that Top = 1 would
    // give.
    setup.ScaleToFit = true;
    p = imPlaceOnPage(setup, image, 850, 1100, 100, 100);
    EXPECT_EQ(p.width, 850);
    EXPECT_EQ(p.height, 425);
    EXPECT_EQ(p.y, (1100 - 425) / 2 + 1);  // 337.5 rounds up
    // An empty image or a zero resolution has no usable size. The placement then comes back with
    // width 0, which callers can test for.
    EXPECT_EQ(imPlaceOnPage(setup, imImage(), 850, 1100, 100, 100).width, 0);
    EXPECT_EQ(imPlaceOnPage(setup, image, 850, 1100, 0, 100).width, 0);
}

TEST(ImagePrintout, OnePageAndTheImageLandsWhereTheSetupSays) {
    ImImageDocPageSetup setup;
    setup.CenterImage = false;
    setup.Left = 1;
    setup.Top = 2;
    imImage image = Red(144, 72);  // 2 x 1 inches
    imImagePrintout printout(image, setup, "Printout");
    int minPage, maxPage, from, to;
    printout.GetPageInfo(&minPage, &maxPage, &from, &to);
    // The single page is reported as 1 for minimum, maximum, from and to, so the four values add
    // up to 4.
    EXPECT_EQ(minPage + maxPage + from + to, 4);
    EXPECT_TRUE(printout.HasPage(1));
    EXPECT_FALSE(printout.HasPage(2));

    wxBitmap page(850, 1100, 24);
    wxMemoryDC dc(page);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    // wxPrinter normally hands over the DC, resolution and page size before it asks for a page.
    // Without a printer the test must do so itself, ahead of OnPrintPage(). At 100 pixels per inch
    // the bitmap is an 8.5 x 11 inch sheet.
    printout.SetDC(&dc);
    printout.SetPPIPrinter(100, 100);
    printout.SetPageSizePixels(850, 1100);
    EXPECT_TRUE(printout.OnPrintPage(1));
    // The bitmap has to be released from the memory DC before its pixels are read.
    dc.SelectObject(wxNullBitmap);
    wxImage shot = page.ConvertToImage();
    auto at = [&](int x, int y) {
        return wxColour(shot.GetRed(x, y), shot.GetGreen(x, y), shot.GetBlue(x, y));
    };
    EXPECT_EQ(at(150, 220), wxColour(255, 0, 0));  // inside 100..300 x 200..300
    EXPECT_EQ(at(295, 295), wxColour(255, 0, 0));
    // These three points lie five pixels beyond the left, right and bottom edges, so a picture
    // that is shifted or too large shows up as red here.
    EXPECT_EQ(at(95, 250), wxColour(255, 255, 255));
    EXPECT_EQ(at(305, 250), wxColour(255, 255, 255));
    EXPECT_EQ(at(150, 305), wxColour(255, 255, 255));
}

// Runs the whole route from print data through wxPrinter to a file, then measures the result with
// outside tools. The ASSERTs stop the test early because each later stage reads what the one
// before it produced.
TEST(ImagePrintout, PrintsForRealToAPdfFile) {
    if (!lvtest::HavePopplerTools()) GTEST_SKIP() << "poppler-utils missing";
    lvtest::ScopedTempDir dir;
    const std::string pdf = dir.File("page.pdf");
    wxPrintDialogData dialogData(lvtest::PdfFilePrintData(pdf, wxPAPER_A4));
    wxPrinter printer(&dialogData);
    ImImageDocPageSetup setup;
    setup.CenterImage = false;
    setup.Left = 1;  // inches from the page's top left corner
    setup.Top = 2;
    imImage image = Red(288, 144);  // 4 x 2 inches at 72 per inch
    imImagePrintout printout(image, setup, "Printout");
    ASSERT_TRUE(lvtest::PrintThroughTheDialog(printer, printout))
        << "error " << wxPrinter::GetLastError();
    ASSERT_TRUE(wxFileExists(pdf));
    const lvtest::PdfInfo info = lvtest::ReadPdfInfo(pdf);
    EXPECT_EQ(info.pages, 1) << info.text;
    // A4 is 210 x 297 mm; 210 / 25.4 * 72 gives 595.3 points and 297 gives 841.9. Half a point is
    // allowed for rounding.
    EXPECT_NEAR(info.width, 595.3, 0.5) << info.text;  // A4 in points
    EXPECT_NEAR(info.height, 841.9, 0.5) << info.text;
    // At 20 dpi the picture covers x 20..100 and y 40..80 of the page.
    const wxImage shot = lvtest::RenderPdfPage(pdf, 20);
    ASSERT_TRUE(shot.IsOk());
    // Thresholds instead of exact values leave room for blending when the PDF is rendered.
    auto red = [&](int x, int y) {
        return shot.GetRed(x, y) > 200 && shot.GetGreen(x, y) < 60 && shot.GetBlue(x, y) < 60;
    };
    // Two points sit three pixels inside opposite corners and four sit four pixels outside the
    // edges. At 20 dpi that catches an offset of about 0.2 inch, such as one added by measuring
    // from the printable area instead of the paper's corner.
    const struct {
        int x, y;
        bool red;
    } points[] = {{60, 60, true},   {23, 43, true},  {97, 77, true},  {16, 60, false},
                  {104, 60, false}, {60, 36, false}, {60, 84, false}, {150, 200, false}};
    for (const auto& p : points) EXPECT_EQ(red(p.x, p.y), p.red) << p.x << "," << p.y;
    // Counts red pixels along a row and a column through the picture's middle, which checks its
    // size apart from its position: 4 inches * 20 = 80 across and 2 * 20 = 40 down.
    int across = 0, down = 0;
    for (int x = 0; x < shot.GetWidth(); ++x) across += red(x, 60);
    for (int y = 0; y < shot.GetHeight(); ++y) down += red(60, y);
    EXPECT_NEAR(across, 80, 2);
    EXPECT_NEAR(down, 40, 2);
}

// Each test gets a new fixture object. Settings are seeded through config before the dialog is
// built, and what OK stored is read back through it.
class PageSetupDialogTest : public ::testing::Test {
protected:
    edtest::ScopedConfig config;
};

// The same number is set for both directions; the units decide what it means, so 100 can be 100 or
// 254 pixels per inch.
imImage WithResolution(int w, int h, double resolution, ResolutionType units) {
    imImage image = Red(w, h);
    image.SetResolution(resolution, resolution);
    image.SetResolutionUnits(units);
    return image;
}

TEST_F(PageSetupDialogTest, OpensAtTheNaturalSizeTimesTheScaleInEitherUnit) {
    // A leftover stored width must not win over the image: the dialog still opens at 720 / 72 = 10
    // inches.
    config->Write("/ImImageDocPageSetup/Width", "99");
    imImage image = WithResolution(720, 360, 72, PixelsPerInchResolution);
    auto* dialog = new imImageDocPageSetupDialog(nullptr, image);
    EXPECT_DOUBLE_EQ(dialog->GetPrintWidth(), 10);
    EXPECT_DOUBLE_EQ(dialog->GetPrintHeight(), 5);
    // Index 1 is centimetres and 0 is inches. The field shows 10 * 2.54 = 25.4, and switching back
    // must give exactly 10 again, with no drift from the conversion.
    dialog->ChooseUnit(imImageDocPageSetupDialog::ID_SIZE_UNITS, 1);
    EXPECT_EQ(static_cast<wxTextCtrl*>(dialog->FindWindow(imImageDocPageSetupDialog::ID_WIDTH))
                  ->GetValue(),
              "25.4");
    dialog->ChooseUnit(imImageDocPageSetupDialog::ID_SIZE_UNITS, 0);
    EXPECT_DOUBLE_EQ(dialog->GetPrintWidth(), 10);
    dialog->Destroy();
    // 100 pixels per centimetre is 254 per inch.
    dialog = new imImageDocPageSetupDialog(
        nullptr, WithResolution(1000, 500, 100, PixelsPerCentimeterResolution));
    EXPECT_DOUBLE_EQ(dialog->GetResolution(), 254);
    dialog->Destroy();
}

// The natural size is 10 x 5 inches, so a height of 3.33 means a scale of 3.33 / 5 = 0.666 and a
// width of 6.66. A scale rounded to 0.67 would give 6.7 and fail the tight tolerance.
TEST_F(PageSetupDialogTest, HeightScaleAndWidthFollowEachOtherFromTheUnroundedRatio) {
    imImage image = WithResolution(1000, 500, 100, PixelsPerInchResolution);
    auto* dialog = new imImageDocPageSetupDialog(nullptr, image);
    dialog->TypeInto(imImageDocPageSetupDialog::ID_HEIGHT, "3.33");
    EXPECT_NEAR(dialog->GetScale(), 0.666, 1e-9);
    EXPECT_NEAR(dialog->GetPrintWidth(), 6.66, 1e-9);
    // An empty scale counts as zero, not as the last valid value. The scale is a plain factor, not
    // a percentage, so 2 then doubles the 10 inches.
    dialog->TypeInto(imImageDocPageSetupDialog::ID_SCALE, "");
    EXPECT_EQ(dialog->GetPrintWidth(), 0);
    dialog->TypeInto(imImageDocPageSetupDialog::ID_SCALE, "2");
    EXPECT_DOUBLE_EQ(dialog->GetPrintWidth(), 20);
    // Left 60 is outside -50..50: OK stores nothing and stays open.
    dialog->TypeInto(imImageDocPageSetupDialog::ID_LEFT, "60");
    lvtest::LogCapture log;
    // The dialog is not run modally, so OK is sent as an event and the return code shows whether
    // it was accepted. Clearing the code first gives that check a known start.
    dialog->SetReturnCode(0);
    wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
    dialog->GetEventHandler()->ProcessEvent(ok);
    EXPECT_NE(dialog->GetReturnCode(), wxID_OK);
    // One bad field holds back every value, including the valid scale.
    EXPECT_FALSE(config->HasEntry("/ImImageDocPageSetup/Scale"));
    dialog->TypeInto(imImageDocPageSetupDialog::ID_LEFT, "1");
    dialog->GetEventHandler()->ProcessEvent(ok);
    EXPECT_EQ(dialog->GetReturnCode(), wxID_OK);
    EXPECT_EQ(config->Read("/ImImageDocPageSetup/Scale", "?"), "2");
    EXPECT_EQ(config->Read("/ImImageDocPageSetup/Left", "?"), "1");
    // The fallback 9 is no unit index, so reading 0 proves that the entry was written.
    EXPECT_EQ(config->ReadLong("imImageDocPageSetupDialog/SizeUnits", 9), 0);
    dialog->Destroy();
}

// The position has its own unit setting, apart from the size. Stored offsets stay in inches: 1 is
// shown as 2.54, and OK must write 1 back, not 2.54.
TEST_F(PageSetupDialogTest, PositionInCentimetresStoresInches) {
    config->Write("imImageDocPageSetupDialog/PosUnits", 1L);
    config->Write("/ImImageDocPageSetup/Left", "1");
    auto* dialog = new imImageDocPageSetupDialog(nullptr, Red(100, 100));
    EXPECT_EQ(static_cast<wxTextCtrl*>(dialog->FindWindow(imImageDocPageSetupDialog::ID_LEFT))
                  ->GetValue(),
              "2.54");
    wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
    dialog->GetEventHandler()->ProcessEvent(ok);
    EXPECT_EQ(config->Read("/ImImageDocPageSetup/Left", "?"), "1");
    dialog->Destroy();
}

TEST_F(PageSetupDialogTest, PreviewShowsTheImageWhereItWillPrint) {
    config->Write("PrintData/PaperId", static_cast<long>(wxPAPER_LETTER));
    auto* dialog = new imImageDocPageSetupDialog(nullptr, Red(720, 360));
    PageSetupPreview* preview = dialog->GetPreview();
    double w, h, x, y;
    preview->GetPaperSize(&w, &h);
    EXPECT_NEAR(w, 8.5, 0.01);
    EXPECT_NEAR(h, 11, 0.01);
    preview->GetImageSize(&w, &h);
    EXPECT_DOUBLE_EQ(w, 10);
    preview->GetImagePosition(&x, &y);
    // The image is wider than the Letter sheet, so centring it gives a negative left edge: -0.75
    // inch.
    EXPECT_DOUBLE_EQ(x, (8.5 - 10) / 2);
    wxBitmap bitmap(200, 200, 24);
    wxMemoryDC dc(bitmap);
    // Grey differs from the white sheet, so a green value of 255 further down can only come from
    // drawn paper, not from the background.
    dc.SetBackground(*wxLIGHT_GREY_BRUSH);
    dc.Clear();
    preview->Render(dc, wxSize(200, 200));
    dc.SelectObject(wxNullBitmap);
    wxImage shot = bitmap.ConvertToImage();
    EXPECT_EQ(shot.GetRed(100, 100), 255);  // the red image in the middle of the sheet
    EXPECT_EQ(shot.GetGreen(100, 100), 0);
    EXPECT_EQ(shot.GetGreen(100, 20), 255);  // white sheet above it
    dialog->Destroy();
}

}  // namespace
