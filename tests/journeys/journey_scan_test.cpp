// Journey 6: two pages scanned from SANE's test backend (the only scanner the
// test binaries see) into the XBase Photheca: File > Acquire > Select Source
// picks the scanner, Acquire Image(s) and Insert asks where the pages go, the
// scanner's window scans twice and is closed. And Select Source on a machine
// without a scanner, from the menus of both frames: the user is told.
#include "app/command_ids.h"
#include "app/doc_manager.h"
#include "app/main_frame.h"
#include "browser/image_set_frame.h"
#include "catalog/image_set.h"
#include "catalog/image_types.h"
#include "intake/acquire/twain_provider.h"
#include "intake/acquire_images_dialog.h"
#include "sqlstore/sql_photheca.h"

#include "chooser_answers.h"
#include "journey_fixture.h"
#include "menu_keys.h"
#include "scan_driver.h"

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/filefn.h>
#include <wx/textctrl.h>

#include <algorithm>

namespace journeys {
namespace {

// A small colour page: 20 x 10 mm at 50 dpi.
const char kPage[] = "resolution 50\nbr_x 20.0\nbr_y 10.0\ntest-picture \"Color pattern\"\n";

class Scan : public JourneyTest {
protected:
    void SetUp() override {
        JourneyTest::SetUp();
        if (!Passed("journey1")) GTEST_SKIP() << "builds on the Phothecas of journey 1";
    }
};

TEST_F(Scan, TwoPagesFromTheTestScannerIntoAPhotheca) {
    // The test backend reads its settings when the scanner manager opens,
    // which the program does only when a scanner is first asked for.
    SaneTestConfig sane(kPage);
    const wxImage page = sane.Scanimage("test:0");
    ASSERT_TRUE(page.IsOk()) << "scanimage gave no page";
    const std::string pageFormat =
        std::to_string(page.GetWidth()) + " " + std::to_string(page.GetHeight()) + " JPEG\n";
    const std::string scans = PathOf("scans");
    ASSERT_TRUE(wxMkdir(wxString::FromUTF8(scans)));
    const std::string table = PathOf("archive_imageinfo.dbf");
    const std::string before = DbfRows(table, {"FILENAME"});
    WriteSetting("ShowSplash", 0L);
    ASSERT_TRUE(Start());
    ImageSetChildFrame* frame = OpenThroughMenu(PathOf("archive.phb"));
    ASSERT_NE(frame, nullptr);
    const long count = frame->GetImageSet()->GetCount();
    {
        SCOPED_TRACE("File > Acquire > Select Source: the test scanner");
        m_dialogs.Add([](wxDialog* dialog) {
            EXPECT_EQ(dialog->GetName(), "TwainSelectSource");
            return ChooseLine(0)(dialog);
        });
        Command(ID_SELECT_SOURCE);
        ASSERT_EQ(m_dialogs.Left(), 0u);
    }
    {
        SCOPED_TRACE("Acquire Image(s) and Insert: two pages, then the scanner closed");
        m_dialogs.Add(Later([&scans](wxDialog* dialog) {
            auto* acquire = dynamic_cast<AcquireImagesDialog*>(dialog);
            ASSERT_NE(acquire, nullptr) << "the acquire dialog expected";
            acquire->m_scanFolder->SetValue(wxString::FromUTF8(scans));
            acquire->m_scanBase->SetValue("page");
            acquire->m_imageType->SetStringSelection(
                ImageFormatDescription(ImageTypeFromName("JPEG")));
            acquire->m_editImage->SetValue(false);
            acquire->m_editProperties->SetValue(false);
            acquire->m_useDefaults->SetValue(false);
            acquire->m_copyFiles->SetValue(false);
            acquire->m_removeFiles->SetValue(false);
            Press(acquire, wxID_OK);
        }));
        lvtest::LogCapture log;
        SourceDialogDriver scanner({"scan", "|", "scan", "|", "close"});
        Command(ID_ACQUIRE_AND_INSERT);
        Pump();
        ASSERT_EQ(m_dialogs.Left(), 0u);
        EXPECT_EQ(scanner.Done(), 5u) << "the scanner's window was not worked through";
        EXPECT_TRUE(log.Errors().empty()) << log.Text();
        EXPECT_EQ(frame->GetImageSet()->GetCount(), count + 2);
    }
    CheckScreenshot("journey6");
    Stop();
    SCOPED_TRACE("the scanned files and the table read by dbfread");
    for (const char* name : {"page000000.jpg", "page000001.jpg"}) {
        const CommandResult format =
            RunCommand("gm identify -format '%w %h %m' " + Quoted(scans + "/" + name));
        EXPECT_EQ(format.output, pageFormat) << name;
    }
    const std::string after = DbfRows(table, {"FILENAME"});
    EXPECT_EQ(std::count(after.begin(), after.end(), '\n'),
              std::count(before.begin(), before.end(), '\n') + 2)
        << after;
    EXPECT_NE(after.find("page000000.jpg"), std::string::npos) << after;
    EXPECT_NE(after.find("page000001.jpg"), std::string::npos) << after;
    if (!HasFailure()) MarkPassed("journey6");
}

// Select Source with no scanner on the machine, from the main frame's menu
// and from a Photheca's: the selection dialog has nothing to offer, and the
// user reads that no scanner was found in a box closed with its Ok.
class NoScanner : public JourneyTest {};

TEST_F(NoScanner, SelectSourceSaysThatNoScannerWasFound) {
    lvtest::ProgramLog boxes;
    const std::string catalog = PathOf("no-scanner.phx");
    {
        sqlitePhotheca made(nullptr);
        ASSERT_TRUE(made.Create(wxString::FromUTF8(catalog)));
    }
    SaneWithoutScanners none;
    WriteSetting("ShowSplash", 0L);
    ASSERT_TRUE(Start());
    // The program's scanner manager lives as long as the process: closed, it
    // lists the scanners anew when Select Source opens it, as in a program
    // started on this machine.
    auto* provider = dynamic_cast<wxAQTwainProvider*>(App().m_acquireProvider);
    ASSERT_NE(provider, nullptr) << "the program has no scanner interface";
    provider->GetTwain()->CloseSourceManager();
    // Closed again at the end, so that later journeys of this process find
    // the test scanner.
    struct CloseAtEnd {
        wxAQTwainProvider* provider;
        ~CloseAtEnd() { provider->GetTwain()->CloseSourceManager(); }
    } closeAtEnd{provider};
    const struct {
        const char* name;
        bool photheca;     // from the frame of an open Photheca
        const char* item;  // the menu item
    } roads[] = {
        {"main frame", false, "File > Acquire Image > Select Source..."},
        {"Photheca frame", true, "File > Acquire Image(s) > Select Source..."},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.name);
        if (road.photheca) {
            ASSERT_NE(App().m_docManager->OpenSilently(wxString::FromUTF8(catalog)), nullptr);
            Pump();
            ASSERT_NE(ActiveSetFrame(), nullptr);
        }
        wxFrame* frame = road.photheca ? static_cast<wxFrame*>(ActiveSetFrame()) : Frame();
        m_dialogs.Add(lvtest::ClickMessageBoxButton("No scanner was found.", wxID_OK));
        const lvtest::MenuChoice choice = lvtest::ChooseMenuItem(frame, road.item);
        EXPECT_EQ(choice.failure, "");
        // The box comes when the program is idle.
        for (int round = 0; round < 50 && m_dialogs.Left() != 0; ++round) Pump(2);
        EXPECT_EQ(m_dialogs.Left(), 0u) << "Select Source said nothing";
        m_dialogs.Clear();
    }
    Stop();
}

}  // namespace
}  // namespace journeys
