// Contact-sheet page settings in both stores, and the printout: page math,
// a page drawn into a memory context, a real print to a PDF file, and a
// selection that fills one sheet printed from the frame's menu.
#include "browser/image_set_frame.h"
#include "browser/image_set_page_settings.h"
#include "browser/image_set_printout.h"
#include "browser/image_set_window.h"
#include "catalog/image_set.h"
#include "catalog/xb_photheca.h"

#include "command_output.h"
#include "file_printing.h"
#include "frame_fixture.h"
#include "frame_keys_fixture.h"
#include "menu_keys.h"
#include "test_env.h"

#include <gtest/gtest.h>
#include <wx/dcgraph.h>
#include <wx/dcmemory.h>
#include <wx/fileconf.h>
#include <wx/graphics.h>
#include <wx/print.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <filesystem>
#include <memory>

// The few cairo calls the PDF test needs (the runtime library comes with
// GTK; its development headers are not installed).
extern "C" {
// Opaque types: only pointers to them are passed around, so no definition is needed. The
// declarations below must match the library's C interface exactly, since C linkage gives the
// linker no parameter types to compare.
typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo cairo_t;
// Width and height are in points, 72 to the inch. The file is complete only after
// cairo_surface_finish.
cairo_surface_t* cairo_pdf_surface_create(const char* filename, double width, double height);
cairo_t* cairo_create(cairo_surface_t* target);
void cairo_show_page(cairo_t* cr);
void cairo_destroy(cairo_t* cr);
void cairo_surface_finish(cairo_surface_t* surface);
void cairo_surface_destroy(cairo_surface_t* surface);
}

namespace lvtest {
namespace {

// The settings functions take the config as an argument, so this fixture leaves the global
// wxConfigBase object alone.
class PageSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(MakeCatalog(Storage::XBase, m_dir.File("Family.phb"), 0));
        ASSERT_TRUE(m_catalog.Open(m_dir.File("Family.phb")));
        m_config = std::make_unique<wxFileConfig>(wxString(), wxString(), m_dir.File("c.ini"),
                                                  wxString(), wxCONFIG_USE_LOCAL_FILE);
    }
    ScopedTempDir m_dir;
    xbPhotheca m_catalog;
    std::unique_ptr<wxFileConfig> m_config;
};

// Loading goes from general to particular: first the program-wide config, then the catalog on top.
// A key that is absent leaves the member as it was, so with both stores empty the built-in
// defaults must survive both calls.
TEST_F(PageSettingsTest, DefaultsWithNothingStored) {
    ImageSetPageSettings settings;
    settings.LoadFromConfig(m_config.get(), "/ImageSetPrintout/");
    settings.LoadFromPhotheca(m_config.get(), &m_catalog, "/ImageSetPrintout/");
    EXPECT_EQ(settings.Rows, 5);
    EXPECT_EQ(settings.Cols, 4);
    EXPECT_EQ(settings.StartPageNum, 1);
    EXPECT_DOUBLE_EQ(settings.Padding, 0.125);
    EXPECT_DOUBLE_EQ(settings.LMargin, 0.5);
    EXPECT_EQ(settings.Font.GetPointSize(), 10);
    EXPECT_TRUE(settings.CenterFields && settings.DisplayFieldNames && settings.UseThumbnails);
    EXPECT_FALSE(settings.DoPageNumbers);
    EXPECT_TRUE(settings.Fields.empty());
}

// Values are compared as raw text first, then loaded into a new object. Numbers are stored with a
// decimal point whatever the user's locale, so that a file written under one locale can be read
// under another.
TEST_F(PageSettingsTest, StoredFormsRoundTripInBothStoresInTheCLocale) {
    ImageSetPageSettings settings;
    settings.Rows = 3;
    settings.Cols = 2;
    settings.Padding = 0.25;
    // wxConfigBase expands $NAME on reading by default, which would turn this header into a folder
    // path.
    settings.Header = "Trip to $HOME";
    settings.Fields.push_back(1);
    settings.Fields.push_back(2);
    settings.Fields.push_back(1003);
    settings.DoPageNumbers = true;
    settings.SaveToConfig(m_config.get(), "/ImageSetPrintout/");
    // Six decimals, so 0.25 becomes "0.250000"; the field ids below are joined with semicolons in
    // the order they were added.
    EXPECT_EQ(m_config->Read("/ImageSetPrintout/Padding"), "0.250000");
    EXPECT_EQ(m_config->Read("/ImageSetPrintout/Fields"), "1;2;1003");
    settings.SaveToPhotheca(m_config.get(), &m_catalog, "/ImageSetPrintout/");
    EXPECT_EQ(m_catalog.GetConfig("/ImageSetPrintout/LMargin", ""), "0.500000");
    EXPECT_EQ(m_catalog.GetConfig("/ImageSetPrintout/Rows", ""), "3");

    ImageSetPageSettings loaded;
    loaded.LoadFromConfig(m_config.get(), "/ImageSetPrintout/");
    loaded.LoadFromPhotheca(m_config.get(), &m_catalog, "/ImageSetPrintout/");
    EXPECT_EQ(loaded.Rows, 3);
    EXPECT_DOUBLE_EQ(loaded.Padding, 0.25);
    EXPECT_EQ(loaded.Header, "Trip to $HOME");  // not expanded
    EXPECT_EQ(loaded.Fields.size(), 3u);
    EXPECT_TRUE(loaded.DoPageNumbers);
}

// Stored text is not taken at face value: a row count out of range is brought back into it, and a
// font description from another platform is translated, or replaced by the default when it can't
// be read.
TEST_F(PageSettingsTest, BadValuesAndForeignFontsAreTamed) {
    m_catalog.WriteConfig("/ImageSetPrintout/Rows", "0");
    // A font description as wxWidgets writes it on Windows. The height of -16 means 16 pixels,
    // which at 96 to the inch gives 16 * 72 / 96 = 12 points; weight 700 is bold, and the nonzero
    // value after it is italic.
    m_catalog.WriteConfig("/ImageSetPrintout/Font", "0;-16;0;0;0;700;255;0;0;0;3;2;1;34;Arial");
    ImageSetPageSettings settings;
    settings.LoadFromPhotheca(m_config.get(), &m_catalog, "/ImageSetPrintout/");
    EXPECT_EQ(settings.Rows, 1);  // never 0: the printout divides by it
    EXPECT_EQ(settings.Font.GetPointSize(), 12);
    EXPECT_EQ(settings.Font.GetWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_EQ(settings.Font.GetStyle(), wxFONTSTYLE_ITALIC);
    // Has separators but no usable numbers, so the 10-point default is returned.
    EXPECT_EQ(ImageSetPageSettings::FontFromDescription("0;garbage;;;;").GetPointSize(), 10);
    // Only the file name goes into the group; the folder plays no part. The closing slash lets a
    // key such as Rows be appended directly.
    EXPECT_EQ(ImageSetPageSettings::ReadOnlyGroup("/ImageSetPrintout/", "/x/y/Family.phx"),
              "/ImageSetPrintout/Family.phx/");
}

// Entries divided by rows times columns, rounded up: 21 / 20 needs a second page, 20 / 20 exactly
// one, and no entries give no pages.
TEST(ContactSheet, PageCount) {
    EXPECT_EQ(ContactSheetPageCount(21, 5, 4), 2);
    EXPECT_EQ(ContactSheetPageCount(20, 5, 4), 1);
    EXPECT_EQ(ContactSheetPageCount(0, 5, 4), 0);
    EXPECT_EQ(ContactSheetPageCount(100000, 5, 4), 5000);
}

// The catalog holds 21 entries, one more than the 5 x 4 cells of a default page, so a full print
// needs a second page and a wrong rounding shows.
class PrintoutTest : public BrowserTest {
protected:
    void SetUp() override {
        BrowserTest::SetUp();
        ASSERT_TRUE(MakeCatalog(Storage::XBase, m_dir.File("p.phb"), 21));
        ASSERT_TRUE(m_catalog.Open(m_dir.File("p.phb")));
        // No conditions, so every entry is in the set. The raw pointer that Query returns is owned
        // by m_set from here on.
        m_set.reset(m_catalog.Query(QueryConditionList(), false, nullptr));
    }
    // The set goes first because it was queried from the catalog, which must still be open at that
    // point; the base fixture is taken down last.
    void TearDown() override {
        m_set.reset();
        m_catalog.Close();
        BrowserTest::TearDown();
    }
    ScopedTempDir m_dir;
    xbPhotheca m_catalog;
    std::unique_ptr<ptImageSet> m_set;
};

TEST_F(PrintoutTest, PreviewPageDrawsPicturesFieldsAndPageNumber) {
    ImageSetPrintout printout(m_set.get(), nullptr, "Printout");
    printout.MutableSettings().Fields.push_back(1);
    printout.MutableSettings().DoPageNumbers = true;
    printout.MutableSettings().StartPageNum = 10;
    int minPage = 0, maxPage = 0, from = 0, to = 0;
    // The page range is known before any DC is attached, since it needs only the entry count and
    // the layout: 21 entries at 20 a page give 2.
    printout.GetPageInfo(&minPage, &maxPage, &from, &to);
    EXPECT_EQ(maxPage, 2);
    // A letter page at 100 pixels per inch.
    wxBitmap page(850, 1100);
    wxMemoryDC dc(page);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    // These calls hand over what the print framework normally supplies before it starts a
    // document: the DC, the preview flag, and the page in millimetres and pixels. 216 x 279 mm is
    // letter size, rounded.
    printout.SetDC(&dc);
    printout.SetPreviewMode(true);
    printout.SetPageSizeMM(216, 279);
    printout.SetPageSizePixels(850, 1100);
    printout.SetPPIPrinter(100, 100);
    ASSERT_TRUE(printout.OnBeginDocument(0, 0));
    EXPECT_TRUE(printout.HasPage(2));
    EXPECT_FALSE(printout.HasPage(3));
    int ppiX = 0, ppiY = 0;
    printout.GetDevicePPI(ppiX, ppiY);
    // Letter is 215.9 mm wide, so 850 pixels over 216 mm come to about 99.95 per inch. The
    // tolerance allows for 99 as well as 100, and the next check uses ppiX / 2 rather than 50 for
    // the same reason.
    EXPECT_NEAR(ppiX, 100, 1);
    EXPECT_EQ(printout.InchesToDeviceX(0.5), ppiX / 2);
    EXPECT_TRUE(printout.OnPrintPage(1));
    printout.OnEndDocument();
    // Takes the bitmap out of the DC before its pixels are read through ConvertToImage.
    dc.SelectObject(wxNullBitmap);
    const wxImage image = page.ConvertToImage();
    // The first cell's picture (red) is drawn in the first cell.
    const int cellWidth = (850 - 100) / 4;
    // The half-inch margin puts the first cell at (50, 50). It is (850 - 100) / 4 = 187 pixels
    // wide and (1100 - 100) / 5 = 200 high, so the loops cover x 50 to 236 and y 50 to 249.
    int red = 0;
    for (int y = 50; y < 250; ++y)
        for (int x = 50; x < 50 + cellWidth; ++x)
            if (image.GetRed(x, y) > 180 && image.GetGreen(x, y) < 80) ++red;
    EXPECT_GT(red, 1000);
    // Text in the bottom margin: the page number line.
    int dark = 0;
    // The columns searched, 300 to 549, are centred on the middle of the page at 425. A red value
    // under 80 means dark ink, so the red of a picture, above 180, is not counted.
    for (int y = 1000; y < 1100; ++y)
        for (int x = 300; x < 550; ++x)
            if (image.GetRed(x, y) < 80) ++dark;
    EXPECT_GT(dark, 20);
}

// HasSelection answers whether a list was passed in, not whether it holds anything: a null pointer
// gives false, an empty array true.
TEST_F(PrintoutTest, ASelectionIsOfferedWheneverAListWasGivenEvenAnEmptyOne) {
    ImageSetPrintout without(m_set.get(), nullptr, "Printout");
    EXPECT_FALSE(without.HasSelection());
    const wxArrayLong empty;
    ImageSetPrintout with(m_set.get(), &empty, "Printout");
    // Called through the base class to make sure that the override is reached that way too.
    const PhothecaPrintout& base = with;
    EXPECT_TRUE(base.HasSelection());
}

TEST_F(PrintoutTest, PreviewAsksAboutTheSelectionOnlyWhenSomethingIsSelected) {
    const wxArrayLong none;
    wxArrayLong two;
    // The list holds entry ids, not positions in the set.
    two.push_back(m_set->GetId(0));
    two.push_back(m_set->GetId(1));
    // Where no question is expected, the answer column has no effect. Two selected entries fit on
    // one page; all 21 need two.
    const struct {
        const char* what;
        const wxArrayLong* selection;
        int answer;
        int asked;
        bool selectionOnly;
        int pages;  // of 20 per page, 21 entries
    } cases[] = {
        {"no list", nullptr, wxYES, 0, false, 2},
        {"an empty list", &none, wxYES, 0, false, 2},
        {"two selected, Yes", &two, wxYES, 1, true, 1},
        {"two selected, No", &two, wxNO, 1, false, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ImageSetPrintout printout(m_set.get(), c.selection, "Printout");
        int asked = 0;
        // Stands in for the message box, so the test can count the questions and choose the
        // answer. It captures by reference and is called only inside this pass of the loop.
        printout.m_ask = [&](const wxString& text, const wxString&, long) {
            ++asked;
            EXPECT_EQ(text, "Preview selected images only?");
            return c.answer;
        };
        printout.SetPreviewMode(true);
        // The choice is made here, so this call has to come before GetPageInfo, whose page count
        // depends on it.
        printout.OnPreparePrinting();
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(printout.IsSelectionOnly(), c.selectionOnly);
        int minPage = 0, maxPage = 0, from = 0, to = 0;
        printout.GetPageInfo(&minPage, &maxPage, &from, &to);
        EXPECT_EQ(maxPage, c.pages);
    }
}

// The answer No is remembered: both attempts to print page 1 fail, the question appears only once,
// and HasPage turns false so that a loop over the pages stops.
TEST_F(PrintoutTest, TooTightLayoutAsksOnceAndDecliningEndsTheJob) {
    ImageSetPrintout printout(m_set.get(), nullptr, "Printout");
    // Far too many for the 50 mm sheet below: about 1.97 inches less two half-inch margins leaves
    // 0.97, or under 0.01 inch a column, while the padding alone is 0.125.
    printout.MutableSettings().Cols = 99;
    int asked = 0;
    printout.m_ask = [&](const wxString& text, const wxString&, long) {
        ++asked;
        EXPECT_TRUE(text.StartsWith("Warning:  page settings")) << text;
        return wxNO;
    };
    wxBitmap page(200, 200);
    wxMemoryDC dc(page);
    printout.SetDC(&dc);
    printout.SetPreviewMode(true);
    printout.SetPageSizeMM(50, 50);
    ASSERT_TRUE(printout.OnBeginDocument(0, 0));
    EXPECT_FALSE(printout.OnPrintPage(1));
    EXPECT_FALSE(printout.OnPrintPage(1));
    EXPECT_FALSE(printout.HasPage(1));
    EXPECT_EQ(asked, 1);
}

// The toolkit's GTK print operation cannot run unattended here (it waits
// for printer discovery), so the job is driven as the print framework drives
// it, onto a real vector PDF device: a cairo PDF surface behind the
// toolkit's cairo graphics context, the same drawing path GTK printing uses.
TEST_F(PrintoutTest, PrintsForRealToAPdfFile) {
    const std::string pdf = m_dir.File("sheet.pdf");
    const double width = 612;  // letter, in points
    const double height = 792;
    cairo_surface_t* surface = cairo_pdf_surface_create(pdf.c_str(), width, height);
    cairo_t* cr = cairo_create(surface);
    {
        // The wxGCDC below takes ownership of this context. Both it and the printout live in this
        // inner block, so they are gone before the cairo objects they draw on are released.
        wxGraphicsContext* context =
            wxGraphicsRenderer::GetCairoRenderer()->CreateContextFromNativeContext(cr);
        ASSERT_NE(context, nullptr);
        wxGCDC dc(context);
        ImageSetPrintout printout(m_set.get(), nullptr, "Printout");
        printout.MutableSettings().Fields.push_back(1);
        printout.MutableSettings().Cols = 2;  // wide cells: the field lines fit whole
        printout.SetDC(&dc);
        // At 72 pixels per inch one device pixel is one point, so the page measures 612 x 792 in
        // either unit.
        printout.SetPPIPrinter(72, 72);
        printout.SetPageSizePixels(static_cast<int>(width), static_cast<int>(height));
        printout.SetPageSizeMM(216, 279);
        // From here the calls follow the framework's order: prepare, ask for the page range, begin
        // printing, begin the document, print each page, then end both. The page count is read
        // after the preparation, which may change it.
        printout.OnPreparePrinting();
        int minPage = 0, maxPage = 0, from = 0, to = 0;
        printout.GetPageInfo(&minPage, &maxPage, &from, &to);
        // 5 rows of 2 columns hold 10 entries, so 21 take three pages, the last with a single
        // picture.
        ASSERT_EQ(maxPage, 3);
        printout.OnBeginPrinting();
        ASSERT_TRUE(printout.OnBeginDocument(minPage, maxPage));
        for (int page = minPage; page <= maxPage && printout.HasPage(page); ++page) {
            ASSERT_TRUE(printout.OnPrintPage(page));
            // Pushes out drawing that the graphics context may still hold; otherwise it could land
            // on the page after cairo_show_page.
            dc.GetGraphicsContext()->Flush();
            cairo_show_page(cr);
        }
        printout.OnEndDocument();
        printout.OnEndPrinting();
    }
    cairo_destroy(cr);
    // Finishing the surface writes the end of the PDF, so it must come before the file is
    // examined. The drawing context is released first.
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
    ASSERT_TRUE(std::filesystem::exists(pdf));
    const CommandResult info = RunCommand("pdfinfo " + ShellQuoted(pdf));
    ASSERT_EQ(info.status, 0);
    // The run of blanks matches the column layout of pdfinfo's output.
    EXPECT_NE(info.output.find("Pages:           3"), std::string::npos) << info.output;
    const std::string text = m_dir.File("text.txt");
    ASSERT_EQ(RunCommand("pdftotext " + ShellQuoted(pdf) + " " + ShellQuoted(text)).status, 0);
    // Field 1 is printed with its name in front, as DisplayFieldNames is on by default. Finding
    // the first and the last file name shows that text reached page one as well as page three.
    EXPECT_NE(ReadFile(text).find("Filename: img0001.jpg"), std::string::npos) << ReadFile(text);
    EXPECT_NE(ReadFile(text).find("img0021.jpg"), std::string::npos);
    // The pictures are in the file: pdfimages lists them.
    const CommandResult images = RunCommand("pdfimages -list " + ShellQuoted(pdf));
    ASSERT_EQ(images.status, 0);
    const std::string& listing = images.output;
    EXPECT_GE(std::count(listing.begin(), listing.end(), '\n'),
              2 + 21);  // two header lines, one line per picture
}

// The same contact sheet printed by the toolkit itself: GTK's print
// operation and its file printer write the PDF file.
TEST_F(PrintoutTest, PrintsThroughTheToolkitToAPdfFile) {
    if (!HavePopplerTools()) GTEST_SKIP() << "poppler-utils missing";
    const std::string pdf = m_dir.File("toolkit.pdf");
    // The target file and paper size travel in the print data, which wxPrinter gets before the job
    // starts.
    wxPrintDialogData data(PdfFilePrintData(pdf, wxPAPER_LETTER));
    wxPrinter printer(&data);
    ImageSetPrintout printout(m_set.get(), nullptr, "Printout");
    printout.MutableSettings().Fields.push_back(1);
    printout.MutableSettings().Cols = 2;
    ASSERT_TRUE(PrintThroughTheDialog(printer, printout)) << "error " << wxPrinter::GetLastError();
    const PdfInfo info = ReadPdfInfo(pdf);
    EXPECT_EQ(info.pages, 3) << info.text;
    // Letter width is 8.5 * 72 = 612 points; half a point is allowed for rounding.
    EXPECT_NEAR(info.width, 612, 0.5) << info.text;
    const wxImage page = RenderPdfPage(pdf, 20);
    ASSERT_TRUE(page.IsOk());
    int dark = 0;
    // Each comparison adds 0 or 1, so the sum is the number of pixels whose red value is below
    // 200.
    for (int y = 0; y < page.GetHeight(); ++y)
        for (int x = 0; x < page.GetWidth(); ++x) dark += page.GetRed(x, y) < 200;
    EXPECT_GT(dark, 100) << "pictures and texts are on page 1";
}

// Twenty of 23 entries selected with the mouse fill one sheet of 4 x 5
// cells: File > Print, taken through the menu bar, answered "only the
// selection" and printed by GTK to a PDF file, gives one page; answered No,
// every entry, two.
class FramePrint : public FrameKeysFixture {};

TEST_F(FramePrint, ASelectionThatFillsOneSheetPrintsOnePage) {
    if (!HavePopplerTools()) GTEST_SKIP() << "poppler-utils missing";
    UseOnlyTheFileBackend();
    // 4 rows of 5 give 20 cells, the same number that is selected below. The layout has to be
    // stored before the print command reads it.
    WriteSetting("/ImageSetPrintout/Rows", 4L);
    WriteSetting("/ImageSetPrintout/Cols", 5L);
    // 23 entries leave 3 over after the first sheet, so printing all of them takes two pages and
    // the two answers can be told apart.
    ImageSetChildFrame* frame = OpenNew("sheet.phx", 23);
    ASSERT_NE(frame, nullptr);
    ImageSetWindow* window = frame->GetImageSetWindow();
    // A click on the first thumbnail, a Shift+click on the twentieth.
    for (const int position : {0, 19}) {
        int x = 0, y = 0;
        window->GetCellPosition(position, x, y);
        // Turns a position in the scrolled content into one in the visible window. The 12 pixels
        // move the point off the cell's corner and into the thumbnail.
        const wxPoint at = window->CalcScrolledPosition(wxPoint(x + 12, y + 12));
        // The simulator moves the real pointer, so a point outside the window would click on
        // something else.
        ASSERT_TRUE(window->GetClientRect().Contains(at)) << position << " is not on the screen";
        wxUIActionSimulator sim;
        sim.MouseMove(window->ClientToScreen(at));
        Settle();
        // Shift is held only around the second click, which extends the selection from the first.
        // It must be released again, or it would affect the input that follows.
        if (position != 0) sim.KeyDown(WXK_SHIFT);
        sim.MouseClick();
        if (position != 0) sim.KeyUp(WXK_SHIFT);
        Settle();
    }
    // Positions 0 to 19, both ends included.
    ASSERT_EQ(frame->GetSelection().size(), 20u);
    // The answers are dialog ids, wxID_YES and wxID_NO, because a message dialog is being
    // answered; the m_ask hook in the tests above returns wxYES and wxNO instead.
    const struct {
        int answer;
        int pages;
    } cases[] = {{wxID_YES, 1}, {wxID_NO, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer == wxID_YES ? "only the selection" : "every entry");
        const std::string pdf = Folder() + (c.answer == wxID_YES ? "/selection.pdf" : "/all.pdf");
        PrintToFileChooser chooser(pdf);
        // The chooser and the expected question are both set up before the menu command, which
        // opens its dialogs while ChooseMenuItem is still running.
        m_dialogs.Add(ExpectMessage("Print selected images only?", c.answer));
        window->SetFocus();
        Settle();
        EXPECT_EQ(ChooseMenuItem(frame, "File > Print").failure, "");
        Settle();
        // Nothing left over means that the question was really asked; without this check a print
        // that never asked could go unnoticed.
        EXPECT_EQ(m_dialogs.Left(), 0u);
        EXPECT_EQ(chooser.Printed(), 1) << "GTK's print dialog was not answered";
        const PdfInfo info = ReadPdfInfo(pdf);
        EXPECT_EQ(info.pages, c.pages) << info.text;
    }
}

}  // namespace
}  // namespace lvtest
