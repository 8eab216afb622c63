// Journey 5: the selection extracted into a folder, renamed, resized and
// converted to PNG; the same selection exported to delimited text beside the
// pictures; a third Photheca made and the text imported into it. And the
// export wizard's Finish with no field ticked, refused until one is.
#include "admin/custom_field_dialog.h"
#include "admin/photheca_prop_dialog.h"
#include "admin/photheca_properties.h"
#include "app/doc_manager.h"
#include "browser/browser_ids.h"
#include "browser/image_set_frame.h"
#include "browser/image_set_window.h"
#include "catalog/image_info.h"
#include "catalog/image_set.h"
#include "catalog/image_types.h"
#include "catalog/photheca.h"
#include "foundation/rtype_ctrl.h"
#include "foundation/wizard_pager.h"
#include "intake/extract_dialog.h"
#include "intake/yes_no_all_dialog.h"
#include "sqlstore/sql_photheca.h"
#include "textio/export_dialog.h"
#include "textio/import_dialog.h"
#include "textio/textio_ids.h"

#include "chooser_answers.h"
#include "journey_fixture.h"
#include "menu_keys.h"
#include "real_input.h"
#include "test_helpers.h"

#include <wx/apptrait.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/combobox.h>
#include <wx/grid.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <utility>

namespace journeys {
namespace {

// The extract, export and import wizards are all driven through this one id, so a wizard that
// numbered its button otherwise would make FindWindow return null here.
constexpr int kNextButton = 3140;  // Next >> / Finish of the wizards

// A click on the wizard's Next (Finish on the last page), after the page the
// user leaves was checked on screen.
void NextPage(wxDialog* dialog, const std::string& page) {
    // The check has to come before the click: afterwards the next page is showing, or the wizard
    // has ended, and `page` would name the wrong screen.
    ExpectCleanScreen(dialog, page);
    UserClick(dialog->FindWindow(kNextButton));
}

// The last page checked, Finish clicked: the wizard has ended.
void Finish(wxDialog* dialog, const std::string& page) {
    // An ASSERT returns from this helper only, so a caller goes on after a failure here. The label
    // is compared with its mnemonic, hence the ampersand.
    wxWindow* finish = dialog->FindWindow(kNextButton);
    ASSERT_NE(finish, nullptr);
    EXPECT_EQ(finish->GetLabel(), "&Finish") << page;
    NextPage(dialog, page);
    // Called from the answer to a dialog that is still running, so the object can be asked after
    // the click. A page that refuses its input keeps the dialog modal and is noticed here, not
    // later as a missing file.
    EXPECT_FALSE(dialog->IsModal()) << "Finish did not end the wizard";
}

// Lets the toolkit take a real input event and answer it.
void Wait() {
    // Simulated input reaches the program through the window system, so a single pass may run
    // before the event has arrived. Five rounds with 20 ms of sleep give it at least 100 ms.
    // Yield(true) makes a nested call return quietly instead of complaining about the recursion.
    for (int i = 0; i < 5; ++i) {
        wxTheApp->Yield(true);
        wxTheApp->ProcessIdle();
        wxMilliSleep(20);
    }
}

// MouseClick presses wherever the pointer is, so the move is given time to arrive first. The
// second wait lets the click take effect before the caller looks at the result.
void ClickAt(const wxPoint& point) {
    wxUIActionSimulator sim;
    sim.MouseMove(point);
    Wait();
    sim.MouseClick();
    Wait();
}

// Chooses `text` in the choice cell (row, col) of `grid` as a user does: a
// click on the cell, F2 to open its editor, the choice made in the editor's
// list, and a click on another cell to leave it.
void UserChooseInCell(wxGrid* grid, int row, int col, const wxString& text, int leaveRow,
                      int leaveCol) {
    // CellToRect answers in unscrolled coordinates, and the click needs screen ones. A cell at
    // (80, 500) of 100 x 20 in a grid scrolled down by 400 gives (80, 100) + (50, 10) = (130, 110)
    // within the grid window. That window, not the grid itself, is the origin, since the labels
    // lie outside it. The place is worked out anew for each click, so it follows a scroll made in
    // between.
    auto cellCentre = [grid](int r, int c) {
        const wxRect cell = grid->CellToRect(r, c);
        const wxPoint at = grid->CalcScrolledPosition(cell.GetPosition()) +
                           wxSize(cell.width / 2, cell.height / 2);
        return grid->GetGridWindow()->ClientToScreen(at);
    };
    // Only the cell to be changed is scrolled into view; the caller must pick a leave cell that is
    // visible along with it.
    grid->MakeCellVisible(row, col);
    Wait();
    ClickAt(cellCentre(row, col));
    // F2 edits the cell under the grid cursor, so a click that landed elsewhere has to stop the
    // helper before another cell is changed.
    ASSERT_EQ(grid->GetGridCursorRow(), row);
    ASSERT_EQ(grid->GetGridCursorCol(), col);
    UserKey(WXK_F2);
    ASSERT_TRUE(grid->IsCellEditControlShown()) << "F2 opened no editor";
    wxGridCellEditor* editor = grid->GetCellEditor(row, col);
    wxWindow* control = editor->GetControl();
    // GetCellEditor hands out a counted reference that the caller must give back. The grid keeps
    // its own, so the control fetched above stays usable while the editor is open.
    editor->DecRef();
    ASSERT_NE(control, nullptr);
    UserSelect(control, text);
    // Leaving the cell closes the editor and puts its choice into the table; GetCellValue reads
    // that table, so it is asked only after this click.
    ClickAt(cellCentre(leaveRow, leaveCol));
    EXPECT_FALSE(grid->IsCellEditControlShown()) << "the editor stayed open";
    EXPECT_EQ(grid->GetCellValue(row, col), text);
}

class ExtractAndText : public JourneyTest {
protected:
    void SetUp() override {
        JourneyTest::SetUp();
        // A skip during SetUp keeps the test body from running, so a run without journey 2 reports
        // a skip and not a row of failures over absent pictures.
        if (!Passed("journey2")) GTEST_SKIP() << "builds on the pictures of journey 2";
    }
};

// One selection carries the first half: the extract and the export both work on the four
// thumbnails clicked at the start, so nothing in between may change it. The exported text then
// feeds the import. It holds file names and credits but no folder, and it is written into the
// folder of the pictures themselves.
TEST_F(ExtractAndText, SelectionExtractedResizedConvertedExportedAndImported) {
    const std::string pictures = PathOf("pictures");
    const std::string extracted = PathOf("extracted");
    const std::string list = pictures + "/list.csv";
    std::filesystem::create_directories(extracted);
    WriteSetting("ShowSplash", 0L);
    ASSERT_TRUE(Start());
    ImageSetChildFrame* frame = OpenThroughMenu(PathOf("studio.phx"));
    ASSERT_NE(frame, nullptr);
    ptPhotheca* catalog = frame->GetPhotheca();
    {
        SCOPED_TRACE("four pictures of the top folder clicked");
        // The index of a shown id serves as the position of its thumbnail. The first click starts
        // a selection and the later ones add to it, which the size of 4 confirms. Comparing the
        // whole path leaves out pictures from subfolders, and fewer than four matches fail at that
        // same check.
        int picked = 0;
        for (size_t p = 0; p < frame->GetShownIds().size() && picked < 4; ++p) {
            std::unique_ptr<ptImageInfo> info(catalog->GetImageInfo(frame->GetShownIds()[p]));
            ASSERT_TRUE(info);
            if (info->GetPath().Trim().utf8_string() != pictures) continue;
            ClickThumbnail(frame->GetImageSetWindow(), static_cast<int>(p), picked > 0);
            ++picked;
        }
        ASSERT_EQ(frame->GetSelection().size(), 4u);
    }
    {
        SCOPED_TRACE("File > Extract: renamed, resized to 60 x 45, converted to PNG");
        // Answers are queued before the command that brings the dialog up, because the command
        // does not return while the dialog is open. Left() being 0 afterwards proves that the
        // wizard really appeared.
        m_dialogs.Add(Later([extracted](wxDialog* d) {
            auto* dialog = dynamic_cast<ExtractDialog*>(d);
            ASSERT_NE(dialog, nullptr) << "the extract wizard expected";
            UserCheck(dialog->m_rename, true);
            UserType(dialog->m_fileName, "trip");
            if (dialog->m_startNumber != nullptr) UserType(dialog->m_startNumber, "1");
            NextPage(dialog, "extract wizard, naming page");
            UserType(dialog->m_folder, wxString::FromUTF8(extracted));
            NextPage(dialog, "extract wizard, folder page");
            UserCheck(dialog->m_resize, true);
            // With the aspect kept, the width and the height could not both be met for a picture
            // of another shape. Switched off, each file must come out at exactly 60 x 45, as
            // checked below.
            UserCheck(dialog->m_aspect, false);
            UserType(dialog->m_width, "60");
            UserType(dialog->m_height, "45");
            NextPage(dialog, "extract wizard, resizing page");
            UserCheck(dialog->m_convert, true);
            // The entry is looked up by a part of its text, in either case, so the test does not
            // depend on its full wording. If several entries contain PNG, the last one is taken.
            wxString png;
            for (unsigned i = 0; i < dialog->m_typeCombo->GetCount(); ++i)
                if (dialog->m_typeCombo->GetString(i).Upper().Contains("PNG"))
                    png = dialog->m_typeCombo->GetString(i);
            ASSERT_FALSE(png.empty());
            UserSelect(dialog->m_typeCombo, png);
            EXPECT_EQ(dialog->m_typeCombo->GetStringSelection(), png);
            Finish(dialog, "extract wizard, type page");
        }));
        Command(ID_EXTRACT_IMAGES);
        ASSERT_EQ(m_dialogs.Left(), 0u);
        int files = 0;
        for (const auto& entry : std::filesystem::directory_iterator(extracted)) {
            ++files;
            EXPECT_EQ(entry.path().extension(), ".png") << entry.path();
            // rfind with position 0 is a prefix test: "trip1.png" gives 0, while "atrip1.png"
            // gives npos.
            EXPECT_EQ(entry.path().filename().string().rfind("trip", 0), 0u) << entry.path();
            // The extension alone would not show a conversion, so gm reads the file and reports
            // its real format along with the size.
            const CommandResult size =
                RunCommand("gm identify -format '%w %h %m' " + Quoted(entry.path().string()));
            EXPECT_EQ(size.output, "60 45 PNG\n") << entry.path();
        }
        // Pictures written over one another under the same name would give fewer than four files
        // here.
        EXPECT_EQ(files, 4);
    }
    {
        SCOPED_TRACE("Tools > Export: the selection's file names and credits");
        m_dialogs.Add(Later([list](wxDialog* d) {
            auto* dialog = dynamic_cast<ExportDialog*>(d);
            ASSERT_NE(dialog, nullptr) << "the export wizard expected";
            UserType(dialog->m_filenameText, wxString::FromUTF8(list));
            NextPage(dialog, "export wizard, file page");
            UserCheck(dialog->m_firstLineCheck, true);
            NextPage(dialog, "export wizard, separators page");
            // Each line is set one way or the other, so the result does not depend on which fields
            // the wizard ticks by itself.
            for (unsigned i = 0; i < dialog->m_fieldList->GetCount(); ++i) {
                const wxString name = dialog->m_fieldList->GetString(i);
                UserCheckLine(dialog->m_fieldList, i, name == "Filename" || name == "Credit");
            }
            UserCheck(dialog->m_selOnlyCheck, true);
            Finish(dialog, "export wizard, fields page");
        }));
        Command(ID_EXPORT_TEXT);
        ASSERT_EQ(m_dialogs.Left(), 0u);
        // Python's csv module reads what was written.
        const CommandResult rows = RunCommand(
            "/usr/bin/python3 -c 'import csv, sys; [print(\"|\".join(r)) for r in "
            "csv.reader(open(sys.argv[1], encoding=\"utf-8\", newline=\"\"))]' " +
            Quoted(list));
        ASSERT_EQ(rows.status, 0) << rows.output;
        EXPECT_EQ(rows.output.rfind("Filename|Credit\n", 0), 0u) << rows.output;
        // One header line and four pictures make 5 line ends.
        EXPECT_EQ(std::count(rows.output.begin(), rows.output.end(), '\n'), 5) << rows.output;
    }
    const std::string third = PathOf("third.phx");
    {
        SCOPED_TRACE("File > New: a third Photheca with the credit field");
        // The answers are used in the order the dialogs appear: a list whose first line is taken,
        // the file chooser, then the dialog with the fields.
        m_dialogs.Add(ChooseLine(0));
        m_dialogs.Add(ChooseFile(wxString::FromUTF8(third)));
        m_dialogs.Add(Later([this](wxDialog* dialog) {
            // The Add button opens a second dialog on top of this one, so its answer has to be put
            // next in the queue before the button is pressed.
            m_dialogs.AddNext(Later([](wxDialog* field) {
                std::vector<wxTextCtrl*> texts = TextControls(field);
                ASSERT_FALSE(texts.empty());
                texts[0]->SetValue("Credit");
                Press(field, wxID_OK);
            }));
            Press(dialog, ID_FIELD_ADD);
            Press(dialog, wxID_OK);
        }));
        Command(wxID_NEW);
        ASSERT_EQ(m_dialogs.Left(), 0u);
    }
    ImageSetChildFrame* imported = ActiveSetFrame();
    ASSERT_NE(imported, nullptr);
    // If File > New had left the first frame active, the import below would go into the catalog
    // the text came from.
    ASSERT_NE(imported, frame);
    {
        SCOPED_TRACE("Tools > Import: the text file, its file names as the images to insert");
        m_dialogs.Add(Later([this, list](wxDialog* d) {
            auto* dialog = dynamic_cast<ImportDialog*>(d);
            ASSERT_NE(dialog, nullptr) << "the import wizard expected";
            UserType(dialog->m_filenameText, wxString::FromUTF8(list));
            NextPage(dialog, "import wizard, file page");
            UserCheck(dialog->m_firstLineCheck, true);
            NextPage(dialog, "import wizard, separators page");
            wxGrid* grid = dialog->m_fieldGrid;
            // The grid has one row for each column of the text: row 0 is Filename, row 1 is
            // Credit. Column 1 holds the field that the text column goes to.
            ASSERT_EQ(grid->GetNumberRows(), 2);
            EXPECT_EQ(grid->GetCellValue(1, 1), "Credit") << "matched by the header";
            {
                SCOPED_TRACE("Next with no column for the image file, under the program's log");
                // The program's own log target turns the message into a box, whose parent window
                // can then be looked at. SetActiveTarget returns the target it replaces, so
                // putting `previous` back yields the temporary one, which is deleted.
                wxLog* previous = wxLog::SetActiveTarget(wxTheApp->GetTraits()->CreateLogTarget());
                wxWindow* parent = nullptr;
                wxString said;
                m_dialogs.AddNext([&parent, &said](wxDialog* box) {
                    parent = box->GetParent();
                    if (auto* message = dynamic_cast<wxMessageDialogBase*>(box))
                        said = message->GetMessage();
                    return static_cast<int>(wxID_OK);
                });
                UserClick(dialog->FindWindow(kNextButton));
                delete wxLog::SetActiveTarget(previous);
                EXPECT_EQ(parent, dialog) << "the box belongs to another window";
                EXPECT_NE(said.Find("Import fields must contain image filename!"), wxNOT_FOUND)
                    << said;
                // Pages count from 0: file, separators, fields.
                EXPECT_EQ(dialog->m_pager->GetCurrentPage(), 2) << "Next left the fields page";
            }
            // The file names are the images to insert.
            UserChooseInCell(grid, 0, 1, "{Local Image Filename}", 1, 0);
            NextPage(dialog, "import wizard, fields page");
            UserCheck(dialog->m_ignoreMetaDataCheck, true);
            UserCheck(dialog->m_useDefaultsCheck, false);
            Finish(dialog, "import wizard, options page");
        }));
        Command(ID_IMPORT_TEXT);
        ASSERT_EQ(m_dialogs.Left(), 0u);
        Pump();
        EXPECT_EQ(imported->GetImageSet()->GetCount(), 4);
    }
    CheckScreenshot("journey5");
    // The program is ended before sqlite3 reads the catalogs, so the queries see what it left in
    // the files.
    Stop();
    {
        SCOPED_TRACE("the third Photheca read by sqlite3");
        EXPECT_EQ(SqliteQuery(third, "select count(*) from imageinfo where imageid > 0"), "4\n");
        // This count appears only in the failure message; it is not compared with anything.
        const std::string exported =
            SqliteQuery(PathOf("studio.phx"),
                        "select count(*) from attrvalue v join attr a on a.attrid = v.attrid where "
                        "a.desc = 'Credit'");
        // Credits are compared with the JPEGs among the four, not with 4: three JPEGs and a PNG
        // must give "3\n" on both sides. LIKE ignores the case of ASCII letters, so a ".JPG"
        // counts too.
        EXPECT_EQ(SqliteQuery(third,
                              "select count(*) from attrvalue v join attr a on a.attrid = "
                              "v.attrid where a.desc = 'Credit' and v.value <> ''"),
                  SqliteQuery(third, "select count(*) from imageinfo where filename like '%.jpg'"))
            << "every JPEG of the four came with its credit; studio has " << exported;
    }
    // HasFailure also sees the EXPECTs, which do not end the test; a failed ASSERT in the test
    // body has returned before this line.
    if (!HasFailure()) MarkPassed("journey5");
}

// File > Export to Text File in a Photheca of two entries, the wizard walked
// with no field ticked (as a fresh start shows it): Finish is refused with a
// message and writes nothing; with Filename ticked it writes the file,
// which Python's csv reads back.
class ExportFields : public JourneyTest {};

TEST_F(ExportFields, FinishIsRefusedUntilAFieldIsTicked) {
    lvtest::ProgramLog boxes;
    const std::string catalog = PathOf("export-fields.phx");
    const std::string list = PathOf("export-fields.csv");
    {
        // The block closes the catalog before the program opens it. The entries have no picture
        // files behind them, which is enough here because only their records are exported.
        sqlitePhotheca made(nullptr);
        ASSERT_TRUE(made.Create(wxString::FromUTF8(catalog)));
        const wxDateTime when(1, wxDateTime::Jan, 2020, 12, 0, 0);
        for (const char* name : {"harbour.jpg", "bridge.jpg"}) {
            std::unique_ptr<ptImageInfo> info(
                made.CreateImageInfo(0, name, "/nowhere", wxString(), ImageTypeFromExtension("jpg"),
                                     64, 48, 1000L, 0, when, when, when, when, nullptr, nullptr));
            ASSERT_TRUE(made.AddImage(info.get(), nullptr, nullptr));
        }
    }
    WriteSetting("ShowSplash", 0L);
    ASSERT_TRUE(Start());
    ASSERT_NE(App().m_docManager->OpenSilently(wxString::FromUTF8(catalog)), nullptr);
    Pump();
    ASSERT_NE(ActiveSetFrame(), nullptr);
    m_dialogs.Add(Later([this, list](wxDialog* d) {
        auto* dialog = dynamic_cast<ExportDialog*>(d);
        ASSERT_NE(dialog, nullptr) << "the export wizard expected";
        UserType(dialog->m_filenameText, wxString::FromUTF8(list));
        NextPage(dialog, "export wizard, file page");
        NextPage(dialog, "export wizard, separators page");
        // Nothing has been selected in this test, so the export is set to take the whole set.
        UserCheck(dialog->m_selOnlyCheck, false);
        // A field ticked from the start would let Finish succeed, and the refusal would never be
        // put to the test.
        for (unsigned i = 0; i < dialog->m_fieldList->GetCount(); ++i)
            ASSERT_FALSE(dialog->m_fieldList->IsChecked(i)) << "a field is ticked at the start";
        m_dialogs.AddNext(
            lvtest::ClickMessageBoxButton("Must select at least one field to export!", wxID_OK));
        UserClick(dialog->FindWindow(kNextButton));
        // The message may come up only after the click has returned, so the events are run until
        // its answer has been used, for at most 50 rounds.
        for (int round = 0; round < 50 && m_dialogs.Left() != 0; ++round) lvtest::Pump(2);
        EXPECT_EQ(m_dialogs.Left(), 0u) << "Finish said nothing";
        ASSERT_TRUE(dialog->IsModal()) << "Finish ended the wizard without a field";
        const int filename = dialog->m_fieldList->FindString("Filename");
        ASSERT_NE(filename, wxNOT_FOUND);
        // FindString returns a signed number and wxNOT_FOUND is -1, so the cast is made only after
        // that value was ruled out; it would otherwise become a huge line number.
        UserCheckLine(dialog->m_fieldList, static_cast<unsigned>(filename), true);
        Finish(dialog, "export wizard, fields page");
    }));
    const lvtest::MenuChoice choice =
        lvtest::ChooseMenuItem(ActiveSetFrame(), "File > Export to Text File");
    EXPECT_EQ(choice.failure, "");
    ASSERT_EQ(m_dialogs.Left(), 0u);
    Stop();
    const CommandResult rows = RunCommand(
        "/usr/bin/python3 -c 'import csv, sys; [print(\"|\".join(r)) for r in "
        "csv.reader(open(sys.argv[1], encoding=\"utf-8\", newline=\"\"))]' " +
        Quoted(list));
    // The whole text is compared, so a third entry or another column would fail. The rows come in
    // the order the entries were added, not by name.
    EXPECT_EQ(rows.output, "Filename\nharbour.jpg\nbridge.jpg\n");
}

// File > Extract converting to a type the library cannot write from a picture
// ("Magick Vector Graphics"): the question and the error name the file the user asked
// for, never the hidden file the extract writes first, and nothing is left in the
// folder.
class ExtractErrors : public JourneyTest {};

TEST_F(ExtractErrors, ATypeThatCannotBeWrittenNamesTheFileAskedFor) {
    const std::string folder = PathOf("extract-mvg");
    const std::string out = folder + "/out";
    // The output folder is kept apart from the picture and the catalog, so the listing at the end
    // can be expected to be empty.
    std::filesystem::create_directories(out);
    const std::string picture = folder + "/boat.png";
    ASSERT_EQ(RunCommand("gm convert -size 30x20 xc:navy " + Quoted(picture)).status, 0);
    const std::string path = folder + "/mvg.phx";
    {
        sqlitePhotheca catalog(nullptr);
        ASSERT_GT(StorePictureEntry(catalog, path, picture, ImageTypeFromName("PNG"), 30, 20), 0);
    }
    WriteSetting("ShowSplash", 0L);
    ASSERT_TRUE(Start());
    ImageSetChildFrame* frame = OpenThroughMenu(path);
    ASSERT_NE(frame, nullptr);
    ClickThumbnail(frame->GetImageSetWindow(), 0, false);
    ASSERT_EQ(frame->GetSelection().size(), 1u);
    m_dialogs.Add(Later([out](wxDialog* d) {
        auto* dialog = dynamic_cast<ExtractDialog*>(d);
        ASSERT_NE(dialog, nullptr) << "the extract wizard expected";
        // Naming and resizing stay as the wizard offers them, so boat.png is asked for as
        // boat.mvg.
        NextPage(dialog, "extract wizard, naming page");
        UserType(dialog->m_folder, wxString::FromUTF8(out));
        NextPage(dialog, "extract wizard, folder page");
        NextPage(dialog, "extract wizard, resizing page");
        UserCheck(dialog->m_convert, true);
        UserSelect(dialog->m_typeCombo, "Magick Vector Graphics");
        ASSERT_EQ(dialog->m_typeCombo->GetStringSelection(), "Magick Vector Graphics");
        Finish(dialog, "extract wizard, type page");
    }));
    wxString question;
    // The question is a dialog with labels of its own, so its wording is gathered from the static
    // texts before No is clicked. It is read after the command, when the dialog may be gone, which
    // is why it is copied into `question`.
    m_dialogs.Add(Later([&question](wxDialog* dialog) {
        for (wxWindow* child : dialog->GetChildren())
            if (auto* text = dynamic_cast<wxStaticText*>(child)) question << text->GetLabel();
        UserClick(dialog->FindWindow(ID_YESNOALL_NO));
    }));
    // Capturing starts just before the command, so messages from opening the catalog stay out of
    // the text searched below.
    lvtest::LogCapture log;
    Command(ID_EXTRACT_IMAGES);
    EXPECT_EQ(m_dialogs.Left(), 0u);
    Pump();
    const std::string target = out + "/boat.mvg";
    EXPECT_NE(question.utf8_string().find(target), std::string::npos) << question.utf8_string();
    const std::string said = log.Text();
    EXPECT_NE(said.find("SaveFile(" + target + ", MVG)"), std::string::npos) << said;
    EXPECT_EQ(said.find(".lvextract"), std::string::npos) << said;
    // ls -A lists names that begin with a dot as well, so a hidden file left behind would show up
    // here.
    EXPECT_EQ(RunCommand("ls -A " + Quoted(out)).output, "");
}

}  // namespace
}  // namespace journeys
