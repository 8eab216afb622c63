// The print settings in the configuration, the Print, Print Setup and Print
// Preview commands on the active view, and the printing progress dialog.
#include "app/printing.h"

#include "app/application.h"
#include "app/doc_manager.h"
#include "app/main_frame.h"
#include "app/print_data.h"
#include "app/view.h"

#include "app_under_test.h"
#include "file_printing.h"
#include "screen_helpers.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/cmndata.h>
#include <wx/config.h>
#include <wx/gauge.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>

#include <string>

namespace {

using lvtest::App;

class PrintSettings : public lvtest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can rely on
        // the running application and its configuration.
        ASSERT_TRUE(Start());
    }
};

TEST_F(PrintSettings, MissingKeysGiveTheDefaultsAndSavedOnesComeBack) {
    wxConfigBase* config = wxConfigBase::Get();
    config->DeleteGroup("PrintData");
    // The data starts with values that differ from the defaults. LoadPrintData must overwrite them
    // even when no key is stored: 7 copies become 1, and the printer name becomes empty.
    wxPrintData data;
    data.SetNoCopies(7);
    data.SetColour(true);
    data.SetPrinterName("somewhere");
    LoadPrintData(data);
    EXPECT_EQ(data.GetNoCopies(), 1);
    EXPECT_EQ(data.GetOrientation(), wxPORTRAIT);
    EXPECT_EQ(data.GetPaperId(), wxPAPER_LETTER);
    EXPECT_FALSE(data.GetColour());
    EXPECT_FALSE(data.GetCollate());
    EXPECT_EQ(data.GetDuplex(), wxDUPLEX_SIMPLEX);
    EXPECT_EQ(data.GetQuality(), wxPRINT_QUALITY_HIGH);
    EXPECT_EQ(data.GetPrinterName(), "");

    wxPrintData chosen;
    chosen.SetCollate(true);
    chosen.SetColour(true);
    chosen.SetDuplex(wxDUPLEX_VERTICAL);
    chosen.SetNoCopies(3);
    chosen.SetOrientation(wxLANDSCAPE);
    chosen.SetPaperId(wxPAPER_A4);
    chosen.SetPrinterName("Office");
    // In wxWidgets a positive quality is a resolution in dots per inch, while the named qualities
    // such as wxPRINT_QUALITY_HIGH are negative; both kinds have to survive storing.
    chosen.SetQuality(300);
    SavePrintData(chosen);
    // These check the raw numbers in the configuration, where wxLANDSCAPE and wxDUPLEX_VERTICAL
    // are both 2. The default of 0 makes a missing key fail too, and a change of the stored form
    // would show here even if load and save still agreed.
    EXPECT_EQ(config->ReadLong("PrintData/Orientation", 0), 2);
    EXPECT_EQ(config->ReadLong("PrintData/Duplex", 0), 2);
    wxPrintData back;
    LoadPrintData(back);
    EXPECT_TRUE(back.GetCollate());
    EXPECT_TRUE(back.GetColour());
    EXPECT_EQ(back.GetDuplex(), wxDUPLEX_VERTICAL);
    EXPECT_EQ(back.GetNoCopies(), 3);
    EXPECT_EQ(back.GetOrientation(), wxLANDSCAPE);
    EXPECT_EQ(back.GetPaperId(), wxPAPER_A4);
    EXPECT_EQ(back.GetPrinterName(), "Office");
    EXPECT_EQ(back.GetQuality(), 300);
    // Any non-zero flag reads as set.
    config->Write("PrintData/Collate", 5L);
    LoadPrintData(back);
    EXPECT_TRUE(back.GetCollate());
    // The group is removed again so that the choices made here do not outlive the test.
    config->DeleteGroup("PrintData");
}

// A printout of one page that counts what the framework asked of it.
class CountingPrintout : public wxPrintout {
public:
    // The count goes up once for each printout made, not for each page. It lives outside the
    // object because a preview deletes its printouts, so the int must outlive them.
    explicit CountingPrintout(int* made) : wxPrintout("Test") { ++*made; }
    bool HasPage(int page) override { return page == 1; }
    void GetPageInfo(int* minPage, int* maxPage, int* from, int* to) override {
        *minPage = *from = 1;
        *maxPage = *to = 1;
    }
    bool OnPrintPage(int /*page*/) override {
        // The page is drawn only when the framework has supplied a device context. Returning true
        // lets the job go on, since false from OnPrintPage cancels it.
        if (wxDC* dc = GetDC()) dc->DrawRectangle(10, 10, 50, 50);
        return true;
    }
};

// A view that makes counting printouts (or none) and says whether it has a
// selection.
class PrintingView : public PhothecaView {
public:
    // Each call makes a new printout that the caller has to own, and raises m_printouts by one.
    // With m_makes false it returns null, the case of a view that has nothing to print.
    wxPrintout* OnCreatePrintout() override {
        return m_makes ? new CountingPrintout(&m_printouts) : nullptr;
    }
    bool HasSelection() const override { return m_selection; }
    bool m_makes = true;
    bool m_selection = false;
    int m_printouts = 0;
};

class Printing : public lvtest::ShellTest {
protected:
    // The print commands work on the active view, so the view is given its document and frame,
    // then activated, and the last check confirms that the manager really returns it.
    void SetUp() override {
        ShellTest::SetUp();
        ASSERT_TRUE(Start());
        m_document = new wxDocument;
        App().m_docManager->AddDocument(m_document);
        m_view = new PrintingView;
        m_view->SetDocument(m_document);
        m_view->SetFrame(Frame());
        App().m_docManager->ActivateView(m_view, true);
        ASSERT_EQ(App().m_docManager->GetCurrentView(), m_view);
    }
    void TearDown() override {
        // The view lets go of the main frame first, so it holds no pointer to it while the base
        // class takes the application down.
        m_view->SetFrame(nullptr);
        ShellTest::TearDown();
    }

    // Sends a menu command to the main frame. The handlers run before ProcessWindowEvent returns,
    // so the tests can check the results on the next line.
    void Command(int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        Frame()->ProcessWindowEvent(event);
    }

    wxDocument* m_document = nullptr;
    PrintingView* m_view = nullptr;
};

TEST_F(Printing, PreviewShowsAFrameOrSaysThatItCannot) {
    // Whether the toolkit can lay pages out here (it needs a printer).
    int unused = 0;
    // The probe takes ownership of its printout and deletes it. It counts into a variable of its
    // own, so m_printouts later shows only what the command made.
    wxPrintPreview probe(new CountingPrintout(&unused), nullptr);
    const bool canPreview = probe.IsOk();
    const int framesBefore = static_cast<int>(wxTopLevelWindows.size());
    bool refused = false;
    // An answer is queued only when a message is expected; if the preview works, no dialog comes
    // up to use it.
    if (!canPreview) {
        m_dialogs.Add([&](wxDialog* dialog) {
            refused = dynamic_cast<wxMessageDialog*>(dialog) != nullptr;
            return static_cast<int>(wxID_OK);
        });
    }
    Command(wxID_PREVIEW);
    wxPreviewFrame* frame = nullptr;
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* preview = dynamic_cast<wxPreviewFrame*>(window)) frame = preview;
    if (frame == nullptr) {
        // No printer to lay out for: the message came instead.
        EXPECT_TRUE(refused);
        EXPECT_EQ(static_cast<int>(wxTopLevelWindows.size()), framesBefore);
    } else {
        EXPECT_EQ(frame->GetTitle(), "Print Preview");
        EXPECT_EQ(frame->GetName(), "frame");
        // Close(true) cannot be vetoed, but wxWidgets deletes a frame only later, from the event
        // loop, so Pump gives it the chance to go before the test ends.
        frame->Close(true);
        Pump();
    }
    // The count is the same in both branches: the command asks the view for both printouts before
    // it can tell whether the preview works.
    EXPECT_EQ(m_view->m_printouts, 2) << "one to show, one to print";
}

TEST_F(Printing, CommandsWithoutAPrintoutDoNothing) {
    m_view->m_makes = false;
    // The stored group is removed first, so a PrintData/NoCopies entry found afterwards could only
    // come from these two commands. No dialog answer is queued either, as neither command should
    // get as far as showing one.
    wxConfigBase::Get()->DeleteGroup("PrintData");
    Command(wxID_PRINT);
    Command(wxID_PREVIEW);
    EXPECT_FALSE(wxConfigBase::Get()->Exists("PrintData/NoCopies"));
    EXPECT_EQ(App().m_currentPrinter, nullptr);
}

TEST_F(Printing, PrinterPrintsForRealToAPdfFile) {
    if (!lvtest::HavePopplerTools()) GTEST_SKIP() << "poppler-utils missing";
    const std::string pdf = lvtest::MakeTestFolder() + "/job.pdf";
    wxPrintDialogData data(lvtest::PdfFilePrintData(pdf, wxPAPER_LETTER));
    PhothecaPrinter printer(&data);
    int made = 0;
    // The printout can live on the stack because wxPrinter, unlike the preview, does not take
    // ownership of it.
    CountingPrintout printout(&made);
    // The toolkit's print dialog runs; GTK's own dialog in it is answered.
    m_dialogs.Add([](wxDialog*) { return static_cast<int>(wxID_NONE); });
    ASSERT_TRUE(lvtest::PrintThroughTheDialog(printer, printout, Frame()))
        << "error " << wxPrinter::GetLastError();
    EXPECT_EQ(App().m_printProgress, nullptr) << "a progress dialog outlived the job";
    const lvtest::PdfInfo info = lvtest::ReadPdfInfo(pdf);
    EXPECT_EQ(info.pages, 1) << info.text;
    // Letter paper is 8.5 by 11 inches; at 72 points to the inch that is 612 by 792.
    EXPECT_NEAR(info.width, 612, 0.5) << info.text;  // letter in points
    EXPECT_NEAR(info.height, 792, 0.5) << info.text;
    const wxImage page = lvtest::RenderPdfPage(pdf, 72);
    ASSERT_TRUE(page.IsOk());
    int dark = 0;
    // Each comparison adds 1 for a pixel whose red value is below 128. A device context starts
    // with a black pen and a white brush, so it is the rectangle's outline that counts.
    for (int y = 0; y < page.GetHeight(); ++y)
        for (int x = 0; x < page.GetWidth(); ++x) dark += page.GetRed(x, y) < 128;
    EXPECT_GT(dark, 0) << "the rectangle is on the page";
}

// A printout of two pages that reports each page as the program's do, and
// notes whether the progress window had been drawn when the first page's
// work began.
class ReportingPrintout : public wxPrintout {
public:
    ReportingPrintout() : wxPrintout("Test") {}
    bool HasPage(int page) override { return page <= 2; }
    void GetPageInfo(int* minPage, int* maxPage, int* from, int* to) override {
        *minPage = *from = 1;
        *maxPage = *to = 2;
    }
    bool OnPrintPage(int page) override {
        // Pages are numbered from 1, so page - 1 is the number already finished: 0 of 2 for the
        // first page and 1 of 2 for the second. A false result is passed on and ends the job.
        if (!ReportPrintProgress(*this, page - 1, 2)) return false;
        if (page == 1 && App().m_printProgress != nullptr) {
            // The state is noted here, before this page draws anything, because a check after the
            // job would come too late: the dialog is gone by then.
            m_drawnAtFirstPage = App().m_printProgress->IsDrawn();
            lvtest::SaveScreenshot(App().m_printProgress, "print-progress-first-page");
        }
        if (wxDC* dc = GetDC()) dc->DrawRectangle(10, 10, 50, 50);
        return true;
    }
    // It stays false if page 1 is never printed or no progress dialog exists at that moment, so
    // the test fails in those cases too.
    bool m_drawnAtFirstPage = false;
};

// The progress window of a real print job is on the screen and drawn before
// the first page is sent, not left unpainted (showing the pixels of GTK's
// print dialog under it) until the page's work lets the event loop run.
TEST_F(Printing, ProgressWindowIsDrawnBeforeTheFirstPage) {
    const std::string pdf = lvtest::MakeTestFolder() + "/job.pdf";
    wxPrintDialogData data(lvtest::PdfFilePrintData(pdf, wxPAPER_LETTER));
    PhothecaPrinter printer(&data);
    ReportingPrintout printout;
    m_dialogs.Add([](wxDialog*) { return static_cast<int>(wxID_NONE); });
    ASSERT_TRUE(lvtest::PrintThroughTheDialog(printer, printout, Frame()))
        << "error " << wxPrinter::GetLastError();
    EXPECT_TRUE(printout.m_drawnAtFirstPage);
    EXPECT_EQ(App().m_printProgress, nullptr) << "a progress dialog outlived the job";
}

TEST_F(Printing, ProgressDialogFollowsTheJobAndItsCancel) {
    PhothecaPrinter printer;
    // The toolkit normally asks for this window during a print job. Calling it directly gives the
    // test a dialog it can inspect and cancel step by step, with no job or printout behind it.
    wxPrintAbortDialog* window = printer.CreateAbortWindow(Frame(), nullptr);
    auto* progress = dynamic_cast<PrintProgressDialog*>(window);
    ASSERT_NE(progress, nullptr);
    // The application keeps a pointer to the open progress dialog, which is how ReportingPrintout
    // finds it above. It has to be set as soon as the window exists.
    EXPECT_EQ(App().m_printProgress, progress);
    EXPECT_EQ(progress->GetTitle(), App().m_appTitle);
    EXPECT_EQ(progress->GetName(), "dialog");
    EXPECT_EQ(progress->m_messageText->GetLabel(), "Printing");
    EXPECT_EQ(progress->m_gauge->GetRange(), 100);
    // The abort flag is static and shared by all printers, so a value left from another job would
    // make the first Update report a cancelled one.
    wxPrinterBase::sm_abortIt = false;
    EXPECT_TRUE(progress->Update(40, "Printing page 2 of 5"));
    EXPECT_EQ(progress->m_gauge->GetValue(), 40);
    EXPECT_EQ(progress->m_messageText->GetLabel(), "Printing page 2 of 5");
    wxButton* cancel = nullptr;
    // The id alone is not enough: the button must also be shown, since a hidden one is nothing the
    // user could press.
    for (wxWindow* child : progress->GetChildren())
        if (child->GetId() == wxID_CANCEL && child->IsShown())
            cancel = dynamic_cast<wxButton*>(child);
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->GetLabel(), "&Cancel");
    wxPrinterBase::sm_abortWindow = progress;  // as the toolkit's printers set it
    wxCommandEvent click(wxEVT_BUTTON, wxID_CANCEL);
    click.SetEventObject(cancel);
    cancel->ProcessWindowEvent(click);
    // Update is where a running job learns of the cancel: it returned true for page 2 and must
    // return false from the click on.
    EXPECT_FALSE(progress->Update(60, "Printing page 3 of 5")) << "the job was cancelled";
    // Both statics outlive the test. A flag left set would cancel the next job at once, and the
    // window pointer would point to a deleted dialog.
    wxPrinterBase::sm_abortIt = false;
    wxPrinterBase::sm_abortWindow = nullptr;
    // The dialog is deleted directly rather than through Destroy, which may wait for the event
    // loop, so the application's pointer can be checked right away.
    delete progress;
    EXPECT_EQ(App().m_printProgress, nullptr);
}

}  // namespace
