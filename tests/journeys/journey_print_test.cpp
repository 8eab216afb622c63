// Journey 8: printing and scanning from the menus. A picture opened in the
// editor is printed to a PDF file through File > Print, with "Print to File"
// picked in GTK's own print dialog, and previewed through File > Print
// Preview; the SQL Photheca of journey 2 is printed as contact sheets, all
// of it and then only six selected thumbnails; the printer picked in the
// first print dialog comes back in the next one and is in the settings file;
// File > Acquire Image > Acquire Image... opens the scan of SANE's test
// backend in the editor. Every page is read back with the poppler utilities.
#include "app/command_ids.h"
#include "app/doc_manager.h"
#include "app/main_frame.h"
#include "app/module_registry.h"
#include "app/printing.h"
#include "browser/image_set_frame.h"
#include "browser/image_set_printout.h"
#include "browser/image_set_window.h"
#include "catalog/image_set.h"
#include "editor/editor_ids.h"
#include "editor/image_child_frame.h"
#include "editor/page_setup.h"
#include "foundation/image.h"
#include "program/modules.h"
#include "sqlstore/sql_photheca.h"

#include "file_printing.h"
#include "journey_fixture.h"
#include "journey_menu_steps.h"
#include "scan_driver.h"
#include "screen_helpers.h"
#include "toolkit_messages.h"

#include <wx/config.h>
#include <wx/filefn.h>
#include <wx/gauge.h>
#include <wx/msgdlg.h>
#include <wx/print.h>
#include <wx/stattext.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <dlfcn.h>
#include <functional>

namespace journeys {
namespace {

const char kFilePrinter[] = "Print to File";

// The red of the test picture: a pixel of it on a rendered page.
bool IsRed(const wxImage& page, int x, int y) {
    return page.GetRed(x, y) > 200 && page.GetGreen(x, y) < 60 && page.GetBlue(x, y) < 60;
}

// The box around the red pixels of a page, and how many there are.
struct RedBox {
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
    long count = 0;
};
RedBox FindRedBox(const wxImage& page) {
    RedBox box;
    for (int y = 0; y < page.GetHeight(); ++y)
        for (int x = 0; x < page.GetWidth(); ++x) {
            if (!IsRed(page, x, y)) continue;
            box.left = std::min(box.left, x);
            box.top = std::min(box.top, y);
            box.right = std::max(box.right, x + 1);
            box.bottom = std::max(box.bottom, y + 1);
            ++box.count;
        }
    return box;
}

// Expects the red picture exactly where `place` (inches) says on a page
// drawn at `dpi`: its box within a pixel and a picture without holes.
void ExpectPictureAt(const wxImage& page, const imInchRect& place, double dpi) {
    ASSERT_TRUE(page.IsOk());
    const RedBox box = FindRedBox(page);
    ASSERT_GT(box.count, 0) << "no picture on the page";
    EXPECT_NEAR(box.left, place.x * dpi, 1.5);
    EXPECT_NEAR(box.top, place.y * dpi, 1.5);
    EXPECT_NEAR(box.right, (place.x + place.width) * dpi, 1.5);
    EXPECT_NEAR(box.bottom, (place.y + place.height) * dpi, 1.5);
    EXPECT_GE(box.count, static_cast<long>((box.right - box.left) * (box.bottom - box.top) * 0.95));
}

// The pixels of `canvas` as the X server shows them, read from its top
// window by id (a grab of the screen shows this frame black) into `path`.
wxImage CanvasPixels(wxFrame* frame, wxWindow* canvas, const std::string& path) {
    Screenshot(canvas);  // lets the frame map and paint
    auto gdkWindow =
        reinterpret_cast<void* (*)(void*)>(dlsym(RTLD_DEFAULT, "gtk_widget_get_window"));
    auto xid =
        reinterpret_cast<unsigned long (*)(void*)>(dlsym(RTLD_DEFAULT, "gdk_x11_window_get_xid"));
    if (gdkWindow == nullptr || xid == nullptr || frame->GetHandle() == nullptr) return wxImage();
    const CommandResult grab =
        RunCommand("gm import -window " + std::to_string(xid(gdkWindow(frame->GetHandle()))) + " " +
                   Quoted(path) + " 2>&1");
    if (grab.status != 0) {
        ADD_FAILURE() << "cannot grab the preview: " << grab.output;
        return wxImage();
    }
    const wxImage window(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG);
    if (!window.IsOk()) return wxImage();
    wxRect rect = canvas->GetScreenRect();
    rect.Offset(-frame->GetScreenPosition());
    return window.GetSubImage(rect.Intersect(wxRect(0, 0, window.GetWidth(), window.GetHeight())));
}

// Watches the print progress dialog from GTK's main loop while a job runs
// (GTK draws each page from an idle call of its loop; this timer runs between
// them): the message texts and gauge values it showed, in order. With
// `cancelAt` set, clicks the dialog's Cancel, as a user does, once it shows
// that message between two pages.
class ProgressWatcher {
public:
    explicit ProgressWatcher(const wxString& cancelAt = wxString()) : m_cancelAt(cancelAt) {
        auto add = reinterpret_cast<unsigned (*)(unsigned, int (*)(void*), void*)>(
            dlsym(RTLD_DEFAULT, "g_timeout_add"));
        if (add != nullptr) m_source = add(1, &ProgressWatcher::Tick, this);
    }
    ~ProgressWatcher() {
        auto remove = reinterpret_cast<int (*)(unsigned)>(dlsym(RTLD_DEFAULT, "g_source_remove"));
        if (m_source != 0 && remove != nullptr) remove(m_source);
    }
    ProgressWatcher(const ProgressWatcher&) = delete;
    ProgressWatcher& operator=(const ProgressWatcher&) = delete;

    std::vector<std::string> m_texts;  // each message once, as it changed
    std::vector<int> m_gauge;          // the gauge with each message
    bool m_clicked = false;
    bool m_otherWindowsDisabled = true;  // while the dialog showed

private:
    static int Tick(void* self) {
        static_cast<ProgressWatcher*>(self)->Look();
        return 1;
    }
    void Look() {
        PrintProgressDialog* dialog = App().m_printProgress;
        if (dialog == nullptr || !dialog->IsShown()) return;
        const wxString text = dialog->m_messageText->GetLabel();
        if (m_texts.empty() || m_texts.back() != text.utf8_string()) {
            m_texts.push_back(text.utf8_string());
            m_gauge.push_back(dialog->m_gauge->GetValue());
        }
        wxWindow* top = wxTheApp->GetTopWindow();
        if (top != nullptr && top != dialog && top->IsEnabled()) m_otherWindowsDisabled = false;
        if (m_clicked || m_cancelAt.empty() || text != m_cancelAt) return;
        wxWindow* cancel = nullptr;  // the shown one: the base keeps a hidden one
        for (wxWindow* child : dialog->GetChildren())
            if (child->GetId() == wxID_CANCEL && child->IsShownOnScreen()) cancel = child;
        if (cancel == nullptr || !cancel->IsEnabled()) return;
        m_clicked = true;
        const wxRect rect = cancel->GetScreenRect();
        {
            wxUIActionSimulator sim;
            sim.MouseMove(rect.GetLeft() + rect.width / 2, rect.GetTop() + rect.height / 2);
            sim.MouseClick();
        }  // its connection to the X server is flushed and closed
        // The click reaches the program's connection before GTK draws the
        // next page: its events come before GTK's idle call.
        auto display =
            reinterpret_cast<void* (*)()>(dlsym(RTLD_DEFAULT, "gdk_x11_get_default_xdisplay"));
        auto sync = reinterpret_cast<int (*)(void*, int)>(dlsym(RTLD_DEFAULT, "XSync"));
        if (display != nullptr && sync != nullptr) sync(display(), 0);
    }

    wxString m_cancelAt;
    unsigned m_source = 0;
};

// The toolkit's print dialog is let run: GTK's dialog in it is answered by
// a PrintToFileChooser.
DialogScript::Answer LetThePrintDialogRun() {
    return [](wxDialog*) { return static_cast<int>(wxID_NONE); };
}

class Print : public JourneyTest {
protected:
    void SetUp() override {
        JourneyTest::SetUp();
        if (!lvtest::HavePopplerTools()) GTEST_SKIP() << "poppler-utils missing";
        lvtest::UseOnlyTheFileBackend();
    }
    imImageChildFrame* ActiveEditor() const {
        return Frame() != nullptr ? dynamic_cast<imImageChildFrame*>(Frame()->GetActiveChild())
                                  : nullptr;
    }
    // A red picture of 4 x 2 inches (400 x 200 pixels at 100 per inch),
    // written by GraphicsMagick and opened through File > Open.
    void OpenRedPicture() {
        const std::string picture = PathOf("red-4x2in.png");
        const CommandResult made =
            RunCommand("gm convert -size 400x200 xc:red -units PixelsPerInch -density 100 " +
                       Quoted(picture) + " 2>&1");
        ASSERT_EQ(made.status, 0) << made.output;
        m_dialogs.Add(ChooseFile(wxString::FromUTF8(picture)));
        Command(wxID_OPEN);
        ASSERT_EQ(m_dialogs.Left(), 0u);
        ASSERT_NE(ActiveEditor(), nullptr);
        ASSERT_EQ(ActiveEditor()->GetImage().GetWidth(), 400);
    }
    // File > Print, GTK's dialog answered with "Print to File", `pdf` and
    // `copies`. The printer the dialog showed when it came up.
    std::string PrintToPdf(const std::string& pdf, int copies = 1) {
        if (wxFileExists(wxString::FromUTF8(pdf))) wxRemoveFile(wxString::FromUTF8(pdf));
        lvtest::PrintToFileChooser chooser(pdf, copies);
        m_dialogs.Add(LetThePrintDialogRun());
        Command(wxID_PRINT);
        EXPECT_EQ(m_dialogs.Left(), 0u);
        EXPECT_EQ(chooser.Printed(), 1) << "GTK's print dialog was not answered";
        EXPECT_EQ(chooser.GivenUp(), 0) << "no file printer or file name in GTK's dialog";
        return chooser.ShownPrinters().empty() ? std::string("<no dialog>")
                                               : chooser.ShownPrinters().front();
    }
};

TEST_F(Print, EditorPrintsThePictureWhereThePageSetupPlacesItAndKeepsThePrinter) {
    WriteSetting("ShowSplash", 0L);
    ASSERT_TRUE(Start());
    OpenRedPicture();
    const std::string first = PathOf("editor-print-1.pdf");
    {
        SCOPED_TRACE("File > Print of the picture");
        ProgressWatcher watcher;
        PrintToPdf(first);
        EXPECT_EQ(watcher.m_texts, std::vector<std::string>{"Printing page 1 of 1"});
        EXPECT_EQ(App().m_printProgress, nullptr) << "the dialog outlived the job";
        const lvtest::PdfInfo info = lvtest::ReadPdfInfo(first);
        ASSERT_EQ(info.pages, 1) << info.text;
        const double dpi = 20;
        // The stored page setup (none yet: the defaults) on the page printed.
        ImImageDocPageSetup setup;
        setup.Load(wxConfigBase::Get());
        const imInchRect place =
            imPlaceImage(setup, 400, 200, 100, info.width / 72.0, info.height / 72.0);
        EXPECT_NEAR(place.width, 4.0, 1e-9);
        ExpectPictureAt(lvtest::RenderPdfPage(first, static_cast<int>(dpi)), place, dpi);
    }
    {
        SCOPED_TRACE("File > Print again, two copies: the dialog shows the printer chosen");
        EXPECT_EQ(PrintToPdf(PathOf("editor-print-2.pdf"), 2), kFilePrinter);
        EXPECT_EQ(lvtest::ReadPdfInfo(PathOf("editor-print-2.pdf")).pages, 2);
    }
    Stop();
    EXPECT_EQ(StoredSetting("PrintData", "PrinterName"), std::string(kFilePrinter) + "\n");
    EXPECT_EQ(StoredSetting("PrintData", "NoCopies"), "2\n");
}

TEST_F(Print, EditorPreviewPageHoldsThePicture) {
    WriteSetting("ShowSplash", 0L);
    ASSERT_TRUE(Start());
    OpenRedPicture();
    Command(wxID_PREVIEW);
    wxPreviewFrame* frame = nullptr;
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* preview = dynamic_cast<wxPreviewFrame*>(window)) frame = preview;
    ASSERT_NE(frame, nullptr) << "no preview: " << testing::PrintToString(m_dialogs.Seen());
    auto* bar = FindChild<wxPreviewControlBar>(frame);
    auto* canvas = FindChild<wxPreviewCanvas>(frame);
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(canvas, nullptr);
    wxPrintPreviewBase* preview = bar->GetPrintPreview();
    ASSERT_NE(preview, nullptr);
    int widthMM = 0, heightMM = 0;
    preview->GetPrintout()->GetPageSizeMM(&widthMM, &heightMM);
    ASSERT_GT(widthMM, 0);
    // The whole page in the window, as the zoom choice of the bar makes it.
    preview->SetZoom(30);
    Pump(20);
    // The page as the preview drew it on the screen: the white sheet, and
    // the red picture on it.
    const wxImage shot = CanvasPixels(frame, canvas, PathOf("journey8-preview.png"));
    ASSERT_TRUE(shot.IsOk());
    int left = INT_MAX, top = INT_MAX, right = -1;
    for (int y = 0; y < shot.GetHeight(); ++y)
        for (int x = 0; x < shot.GetWidth(); ++x) {
            const bool white =
                shot.GetRed(x, y) > 250 && shot.GetGreen(x, y) > 250 && shot.GetBlue(x, y) > 250;
            if (!white && !IsRed(shot, x, y)) continue;
            left = std::min(left, x);
            top = std::min(top, y);
            right = std::max(right, x + 1);
        }
    ASSERT_GT(right, left) << "no page in the preview";
    const double widthIn = widthMM / 25.4, heightIn = heightMM / 25.4;
    const double dpi = (right - left) / widthIn;  // screen pixels per inch of paper
    ImImageDocPageSetup setup;
    setup.Load(wxConfigBase::Get());
    imInchRect place = imPlaceImage(setup, 400, 200, 100, widthIn, heightIn);
    place.x += left / dpi;
    place.y += top / dpi;
    ExpectPictureAt(shot, place, dpi);
    frame->Close(true);
    Pump();
}

// Contact sheets of 5 x 5 cells without field lines, header or footer: the
// journey's 48 entries take two pages.
const int kSide = 5;
const int kCells = kSide * kSide;

class ContactSheet : public Print {
protected:
    void SetUp() override {
        Print::SetUp();
        if (IsSkipped()) return;
        if (!Passed("journey2")) GTEST_SKIP() << "builds on the SQL Photheca of journey 2";
        WriteSetting("ShowSplash", 0L);
        WriteSetting("/ImageSetPrintout/Rows", static_cast<long>(kSide));
        WriteSetting("/ImageSetPrintout/Cols", static_cast<long>(kSide));
        for (const char* margin : {"LMargin", "RMargin", "TMargin", "BMargin"})
            WriteSetting(wxString("/ImageSetPrintout/") + margin, "0.5");
        WriteSetting("/ImageSetPrintout/Padding", "0.1");
        WriteSetting("/ImageSetPrintout/Fields", "");
        WriteSetting("/ImageSetPrintout/Header", "");
        WriteSetting("/ImageSetPrintout/Footer", "");
        WriteSetting("/ImageSetPrintout/DoPageNumbers", 0L);
    }

    // The cells of page 1 of `pdf` (of `pages` pages): the mean colour of the
    // middle of each cell, not Ok where it is white (no picture).
    static std::vector<wxColour> Cells(const std::string& pdf, int pages) {
        std::vector<wxColour> cells;
        const lvtest::PdfInfo info = lvtest::ReadPdfInfo(pdf);
        EXPECT_EQ(info.pages, pages) << info.text;
        const double dpi = 30;
        const wxImage page = lvtest::RenderPdfPage(pdf, static_cast<int>(dpi));
        if (!page.IsOk()) return cells;
        const double cellWidth = (info.width / 72.0 - 1.0) / kSide * dpi;
        const double cellHeight = (info.height / 72.0 - 1.0) / kSide * dpi;
        for (int cell = 0; cell < kCells; ++cell) {
            const int x = static_cast<int>(0.5 * dpi + (cell % kSide + 0.5) * cellWidth);
            const int y = static_cast<int>(0.5 * dpi + (cell / kSide + 0.5) * cellHeight);
            long red = 0, green = 0, blue = 0, drawn = 0, seen = 0;
            for (int py = y - 3; py <= y + 3; ++py)
                for (int px = x - 3; px <= x + 3; ++px) {
                    ++seen;
                    red += page.GetRed(px, py);
                    green += page.GetGreen(px, py);
                    blue += page.GetBlue(px, py);
                    drawn += page.GetRed(px, py) < 245 || page.GetGreen(px, py) < 245 ||
                             page.GetBlue(px, py) < 245;
                }
            cells.push_back(drawn * 2 > seen ? wxColour(red / seen, green / seen, blue / seen)
                                             : wxColour());
        }
        return cells;
    }
    static bool Near(const wxColour& a, const wxColour& b) {
        return a.IsOk() && b.IsOk() && std::abs(a.Red() - b.Red()) <= 12 &&
               std::abs(a.Green() - b.Green()) <= 12 && std::abs(a.Blue() - b.Blue()) <= 12;
    }
};

TEST_F(ContactSheet, AllEntriesThenOnlyTheSelectedThumbnails) {
    ASSERT_TRUE(Start());
    ImageSetChildFrame* frame = OpenThroughMenu(PathOf("studio.phx"));
    ASSERT_NE(frame, nullptr);
    const long count = frame->GetImageSet()->GetCount();
    ASSERT_GT(count, kCells) << "two pages expected";
    ASSERT_LE(count, 2 * kCells) << "two pages expected";
    ASSERT_TRUE(frame->GetSelection().empty());
    std::vector<wxColour> all;  // the sheet of every entry
    {
        SCOPED_TRACE("File > Print with nothing selected: every entry, no question");
        const std::string pdf = PathOf("sheet-all.pdf");
        PrintToPdf(pdf);
        all = Cells(pdf, 2);
        ASSERT_EQ(all.size(), static_cast<size_t>(kCells));
        for (int cell = 0; cell < kCells; ++cell) EXPECT_TRUE(all[cell].IsOk()) << cell;
    }
    {
        SCOPED_TRACE("File > Print Preview with nothing selected asks nothing");
        Command(wxID_PREVIEW);
        Pump();
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* preview = dynamic_cast<wxPreviewFrame*>(window)) preview->Close(true);
        Pump();
        for (const std::string& seen : m_dialogs.Seen())
            EXPECT_EQ(seen.find("selected images only"), std::string::npos) << seen;
    }
    // Six thumbnails selected with the mouse, not the first one.
    ClickThumbnail(frame->GetImageSetWindow(), 1, false);
    for (int position = 2; position <= 6; ++position)
        ClickThumbnail(frame->GetImageSetWindow(), position, true);
    Pump();
    ASSERT_EQ(frame->GetSelection().size(), 6u);
    const struct {
        const char* what;
        int answer;
        int pages;
        int filled;  // cells of page 1
        int first;   // the entry in the first cell
    } cases[] = {
        {"answered Yes: only the selection, on one page", wxID_YES, 1, 6, 1},
        {"answered No: every entry", wxID_NO, 2, kCells, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string pdf =
            PathOf(std::string("sheet-") + (c.answer == wxID_YES ? "yes" : "no") + ".pdf");
        m_dialogs.Add(ExpectMessage("Print selected images only?", c.answer));
        PrintToPdf(pdf);
        const std::vector<wxColour> cells = Cells(pdf, c.pages);
        ASSERT_EQ(cells.size(), static_cast<size_t>(kCells));
        for (int cell = 0; cell < kCells; ++cell) {
            EXPECT_EQ(cells[cell].IsOk(), cell < c.filled) << cell;
            // The entries in order: the selected ones are those at 1..6.
            if (cell < c.filled) {
                EXPECT_TRUE(Near(cells[cell], all[cell + c.first]))
                    << cell << ": " << cells[cell].GetAsString().utf8_string() << " against "
                    << all[cell + c.first].GetAsString().utf8_string();
            }
        }
    }
    Stop();
}

// A contact sheet of three pages: 4 x 5 cells for the journey's 49 or 50 entries.
class ContactSheetProgress : public ContactSheet {
protected:
    void SetUp() override {
        ContactSheet::SetUp();
        if (IsSkipped()) return;
        WriteSetting("/ImageSetPrintout/Rows", 4L);
        WriteSetting("/ImageSetPrintout/Cols", 5L);
    }
};

TEST_F(ContactSheetProgress, PrintShowsEachPageAndCancelEndsTheJob) {
    ASSERT_TRUE(Start());
    ImageSetChildFrame* frame = OpenThroughMenu(PathOf("studio.phx"));
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(ContactSheetPageCount(frame->GetImageSet()->GetCount(), 4, 5), 3);
    {
        SCOPED_TRACE("File > Print: the progress dialog names each page");
        const std::string pdf = PathOf("sheet-progress.pdf");
        ProgressWatcher watcher;
        PrintToPdf(pdf);
        EXPECT_EQ(lvtest::ReadPdfInfo(pdf).pages, 3);
        const std::vector<std::string> texts = {"Printing page 1 of 3", "Printing page 2 of 3",
                                                "Printing page 3 of 3"};
        EXPECT_EQ(watcher.m_texts, texts);
        EXPECT_EQ(watcher.m_gauge, (std::vector<int>{0, 33, 66}));
        EXPECT_TRUE(watcher.m_otherWindowsDisabled) << "the frame took input while printing";
        EXPECT_EQ(App().m_printProgress, nullptr) << "the dialog outlived the job";
        EXPECT_TRUE(Frame()->IsEnabled());
    }
    {
        SCOPED_TRACE("File > Print, Cancel pressed after page 1");
        const std::string pdf = PathOf("sheet-cancelled.pdf");
        ProgressWatcher watcher("Printing page 1 of 3");
        PrintToPdf(pdf);
        EXPECT_TRUE(watcher.m_clicked) << "the dialog never showed page 1";
        EXPECT_EQ(watcher.m_texts, std::vector<std::string>{"Printing page 1 of 3"});
        // GTK writes the file of a cancelled job not at all.
        EXPECT_FALSE(wxFileExists(wxString::FromUTF8(pdf)))
            << lvtest::ReadPdfInfo(pdf).pages << " pages: " << lvtest::ReadPdfInfo(pdf).text;
        EXPECT_EQ(App().m_printProgress, nullptr) << "the dialog outlived the job";
        EXPECT_TRUE(Frame()->IsEnabled());
    }
    {
        SCOPED_TRACE("the next job prints whole again");
        const std::string pdf = PathOf("sheet-after-cancel.pdf");
        ProgressWatcher watcher;
        PrintToPdf(pdf);
        EXPECT_EQ(lvtest::ReadPdfInfo(pdf).pages, 3);
        EXPECT_EQ(watcher.m_texts.size(), 3u);
    }
    Stop();
}

TEST_F(Print, EmptyPhothecaSaysThereIsNothingToPrint) {
    WriteSetting("ShowSplash", 0L);
    ASSERT_TRUE(Start());
    m_dialogs.Add(ChooseLine(0));  // "SQL Photheca"
    m_dialogs.Add(ChooseFile(wxString::FromUTF8(PathOf("empty.phx"))));
    m_dialogs.Add(Later([](wxDialog* dialog) { Press(dialog, wxID_OK); }));  // its properties
    Command(wxID_NEW);
    ASSERT_EQ(m_dialogs.Left(), 0u);
    ImageSetChildFrame* frame = ActiveSetFrame();
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->GetImageSet()->GetCount(), 0);
    const size_t windows = wxTopLevelWindows.size();
    {
        SCOPED_TRACE("Ctrl+P: the message, and no print dialog");
        lvtest::PrintToFileChooser chooser(PathOf("empty.pdf"));
        // A print dialog in the message's place runs, and GTK's is answered
        // with Print, as the user would: the toolkit's assertion that follows
        // fails the test through the handler every test binary installs.
        m_dialogs.Add([](wxDialog* dialog) {
            if (dynamic_cast<wxMessageDialog*>(dialog) == nullptr) {
                ADD_FAILURE() << "a print dialog instead of the message";
                return static_cast<int>(wxID_NONE);
            }
            return ExpectMessage("There are no images to print.", wxID_OK)(dialog);
        });
        frame->GetImageSetWindow()->SetFocus();
        Pump();
        UserKey('P', wxMOD_CONTROL);
        Pump();
        EXPECT_EQ(m_dialogs.Left(), 0u) << "no message came";
        EXPECT_EQ(chooser.Printed() + chooser.GivenUp(), 0) << "GTK's print dialog showed";
        EXPECT_FALSE(wxFileExists(wxString::FromUTF8(PathOf("empty.pdf"))));
    }
    {
        SCOPED_TRACE("File > Print Preview: the message, and no preview");
        m_dialogs.Add(ExpectMessage("There are no images to print.", wxID_OK));
        Command(wxID_PREVIEW);
        EXPECT_EQ(m_dialogs.Left(), 0u) << "no message came";
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* preview = dynamic_cast<wxPreviewFrame*>(window)) {
                ADD_FAILURE() << "a preview frame showed";
                preview->Close(true);
            }
        Pump();
    }
    EXPECT_EQ(wxTopLevelWindows.size(), windows);
    Stop();
}

// GTK's own page setup dialog (File > Printer Setup) as the X server shows
// it, looked at from GTK's loop while the dialog runs, half a second after
// it is mapped; then answered with Cancel. With LV_SCREENSHOT_DIR set, its
// window is kept there as `name`.png.
class GtkPageSetupWatch {
public:
    explicit GtkPageSetupWatch(std::string name) : m_name(std::move(name)) {
        auto add = reinterpret_cast<unsigned (*)(unsigned, int (*)(void*), void*)>(
            dlsym(RTLD_DEFAULT, "g_timeout_add"));
        if (add != nullptr) m_source = add(50, &GtkPageSetupWatch::Tick, this);
    }
    ~GtkPageSetupWatch() {
        auto remove = reinterpret_cast<int (*)(unsigned)>(dlsym(RTLD_DEFAULT, "g_source_remove"));
        if (m_source != 0 && remove != nullptr) remove(m_source);
    }
    GtkPageSetupWatch(const GtkPageSetupWatch&) = delete;
    GtkPageSetupWatch& operator=(const GtkPageSetupWatch&) = delete;

    int m_seen = 0;
    unsigned long m_xid = 0;
    unsigned long m_transientFor = 0;
    wxRect m_rect;  // on the screen

private:
    struct ListCell {
        void* data;
        ListCell* next;
        ListCell* prev;
    };
    template <class F>
    static F Find(const char* name) {
        return reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
    }
    static int Tick(void* self) {
        static_cast<GtkPageSetupWatch*>(self)->Look();
        return 1;
    }
    void Look() {
        auto list = Find<ListCell* (*)()>("gtk_window_list_toplevels");
        auto freeList = Find<void (*)(ListCell*)>("g_list_free");
        auto typeName = Find<const char* (*)(void*)>("g_type_name_from_instance");
        auto mapped = Find<int (*)(void*)>("gtk_widget_get_mapped");
        if (list == nullptr || freeList == nullptr || typeName == nullptr || mapped == nullptr)
            return;
        void* dialog = nullptr;
        ListCell* windows = list();
        for (ListCell* cell = windows; cell != nullptr; cell = cell->next)
            if (std::strcmp(typeName(cell->data), "GtkPageSetupUnixDialog") == 0 &&
                mapped(cell->data))
                dialog = cell->data;
        freeList(windows);
        if (dialog == nullptr) {
            m_ticks = 0;
            return;
        }
        if (++m_ticks < 10) return;
        ++m_seen;
        m_xid = lvtest::XidOfWidget(dialog);
        m_transientFor = lvtest::TransientFor(m_xid);
        auto windowOf = Find<void* (*)(void*)>("gtk_widget_get_window");
        auto origin = Find<int (*)(void*, int*, int*)>("gdk_window_get_origin");
        auto width = Find<int (*)(void*)>("gdk_window_get_width");
        auto height = Find<int (*)(void*)>("gdk_window_get_height");
        if (windowOf != nullptr && origin != nullptr && width != nullptr && height != nullptr) {
            void* window = windowOf(dialog);
            origin(window, &m_rect.x, &m_rect.y);
            m_rect.width = width(window);
            m_rect.height = height(window);
        }
        wxString shots;
        if (wxGetEnv("LV_SCREENSHOT_DIR", &shots))
            RunCommand("gm import -window " + std::to_string(m_xid) + " " +
                       Quoted(shots.utf8_string() + "/" + m_name + ".png"));
        Find<void (*)(void*, int)>("gtk_dialog_response")(dialog, -6);  // Cancel
        m_ticks = 0;
    }

    std::string m_name;
    unsigned m_source = 0;
    int m_ticks = 0;
};

// File > Printer Setup, chosen through the menu bar from the image-set
// frame and from the editor: GTK's page setup dialog is transient for the
// program's window, opens over it, and no toolkit message is printed (GTK
// was handed a notebook page, not a window). The editor's own File > Page
// Setup has the keyboard as it opens: one Escape, pressed with the pointer
// away from it, closes it.
TEST_F(Print, PrinterAndPageSetupOpenOverTheFrameThatAskedWithTheKeyboard) {
    WriteSetting("ShowSplash", 0L);
    const std::string catalog = PathOf("printer-setup.phx");
    {
        sqlitePhotheca made(nullptr);
        ASSERT_TRUE(made.Create(wxString::FromUTF8(catalog)));
    }
    ASSERT_TRUE(Start());
    ASSERT_NE(App().m_docManager->OpenSilently(wxString::FromUTF8(catalog)), nullptr);
    Pump();
    ASSERT_NE(ActiveSetFrame(), nullptr);
    const unsigned long frameXid = lvtest::XidOf(Frame());
    ASSERT_NE(frameXid, 0u);
    const wxRect frameRect = Frame()->GetScreenRect();
    auto printerSetup = [&](const std::string& from, const std::string& shot) {
        SCOPED_TRACE("File > Printer Setup from the " + from);
        lvtest::ToolkitMessageCheck quiet("File > Printer Setup from the " + from);
        GtkPageSetupWatch watch(shot);
        m_dialogs.Add([](wxDialog*) { return static_cast<int>(wxID_NONE); });
        EXPECT_TRUE(ChooseMenuPath(Frame(), {"File", "Printer Setup"}));
        EXPECT_EQ(m_dialogs.Left(), 0u);
        ASSERT_EQ(watch.m_seen, 1) << "GTK's page setup dialog did not show";
        EXPECT_EQ(watch.m_transientFor, frameXid) << "the dialog is transient for another window";
        EXPECT_TRUE(frameRect.Contains(watch.m_rect.GetPosition() +
                                       wxPoint(watch.m_rect.width / 2, watch.m_rect.height / 2)))
            << "the dialog is not over the frame: " << watch.m_rect.x << "," << watch.m_rect.y;
    };
    printerSetup("image-set frame", "printer-setup-image-set");
    OpenRedPicture();
    printerSetup("editor", "printer-setup-editor");
    {
        SCOPED_TRACE("the editor's File > Page Setup, closed with Escape");
        // The dialog runs its own loop inside the menu's handling: what is
        // done in it runs from timers.
        wxWeakRef<wxDialog> shown;
        unsigned long focus = 0, dialogXid = 0;
        bool leftOpen = false;
        wxTimer look, giveUp;
        look.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            if (!shown) return;
            dialogXid = lvtest::XidOf(shown.get());
            focus = lvtest::FocusedWindow();
            wxString shots;
            if (wxGetEnv("LV_SCREENSHOT_DIR", &shots))
                RunCommand("gm import -window " + std::to_string(dialogXid) + " " +
                           Quoted(shots.utf8_string() + "/editor-page-setup.png"));
            // Off the dialog: only the keyboard focus takes the key to it.
            const wxRect rect = shown->GetScreenRect();
            wxUIActionSimulator sim;
            sim.MouseMove(rect.GetRight() + 30, rect.GetBottom() + 30);
            sim.Char(WXK_ESCAPE);
            giveUp.StartOnce(3000);
        });
        giveUp.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            if (!shown || !shown->IsModal()) return;
            leftOpen = true;
            shown->EndModal(wxID_CANCEL);
        });
        m_dialogs.Add([&](wxDialog* dialog) {
            shown = dialog;
            look.StartOnce(1000);
            return static_cast<int>(wxID_NONE);
        });
        EXPECT_TRUE(ChooseMenuPath(Frame(), {"File", "Page Setup"}));
        look.Stop();
        giveUp.Stop();
        EXPECT_EQ(m_dialogs.Left(), 0u);
        EXPECT_NE(dialogXid, 0u);
        EXPECT_EQ(focus, dialogXid) << "the dialog does not have the keyboard";
        EXPECT_FALSE(leftOpen) << "Escape did not close the dialog";
    }
    Stop();
}

// A small colour page: 20 x 10 mm at 50 dpi.
const char kPage[] = "resolution 50\nbr_x 20.0\nbr_y 10.0\ntest-picture \"Color pattern\"\n";

TEST_F(Print, AcquireImageOpensTheScanInTheEditor) {
    SaneTestConfig sane(kPage);
    const wxImage page = sane.Scanimage("test:0");
    ASSERT_TRUE(page.IsOk()) << "scanimage gave no page";
    WriteSetting("ShowSplash", 0L);
    ASSERT_TRUE(Start());
    m_dialogs.Add(ChooseLine(0));
    Command(ID_SELECT_SOURCE);
    ASSERT_EQ(m_dialogs.Left(), 0u);
    SourceDialogDriver scanner({"scan"});
    Command(ID_ACQUIRE_IMAGE);
    Pump();
    EXPECT_EQ(scanner.Done(), 1u) << "the scanner's window was not worked through";
    imImageChildFrame* editor = ActiveEditor();
    ASSERT_NE(editor, nullptr) << "no editor window with the scan";
    EXPECT_EQ(editor->GetImage().GetWidth(), page.GetWidth());
    EXPECT_EQ(editor->GetImage().GetHeight(), page.GetHeight());
    // An untitled, modified document: the user saves the scan as a file.
    wxDocument* document = App().m_docManager->GetCurrentDocument();
    ASSERT_NE(document, nullptr);
    EXPECT_TRUE(document->IsModified());
    CheckScreenshot("journey8-acquired");
    // Leaving the program asks to save the scan; the user does not.
    m_dialogs.Add(ExpectMessage("Do you want to save changes", wxID_NO));
    Stop();
}

// Every hook of the module registry is filled by the program's modules: an
// empty one silently turns a command into nothing.
TEST(Modules, RegisterModulesFillsEveryHook) {
    // One std::function per hook and the view class: a new hook grows the
    // registry, and then belongs in the list below.
    static_assert(
        sizeof(ModuleRegistry) == 7 * sizeof(std::function<void()>) + sizeof(wxClassInfo*),
        "a hook was added to ModuleRegistry: check it below");
    ModuleRegistry registry;
    RegisterModules(registry);
    EXPECT_TRUE(registry.makeImageSetView);
    EXPECT_NE(registry.imageSetViewClass, nullptr);
    EXPECT_TRUE(registry.editQuery);
    EXPECT_TRUE(registry.editNewPhotheca);
    EXPECT_TRUE(registry.makeImageTemplate);
    EXPECT_TRUE(registry.defaultAcquireProvider);
    EXPECT_TRUE(registry.openAcquiredImage);
    EXPECT_TRUE(registry.openCatalogImage);
}

}  // namespace
}  // namespace journeys
