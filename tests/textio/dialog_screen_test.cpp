// The import and export dialogs as a user meets them on screen, driven by
// real mouse clicks: each opening, the first and a later one, fits the
// screen's work area with its lists given room (the shared layout check), a
// click in the export's field list gives that list the keyboard, and the
// mapping grid's selected cells stay readable with the keyboard elsewhere.
#include "foundation/rtype_ctrl.h"
#include "foundation/wizard_pager.h"
#include "textio/export_dialog.h"
#include "textio/field_map.h"
#include "textio/import_dialog.h"
#include "textio/separator_choices.h"
#include "textio/textio_ids.h"
#include "textio/textio_settings.h"

#include "command_output.h"
#include "dialog_script.h"
#include "layout_check.h"
#include "screen_helpers.h"
#include "test_helpers.h"
#include "textio_fixture.h"

#include <gtest/gtest.h>
#include <wx/apptrait.h>
#include <wx/checklst.h>
#include <wx/combobox.h>
#include <wx/display.h>
#include <wx/fileconf.h>
#include <wx/frame.h>
#include <wx/grid.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <dlfcn.h>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>

namespace {

// Lets the toolkit take the input and answer it.
void Settle() {
    for (int i = 0; i < 4; ++i) {
        lvtest::Pump(3);
        wxMilliSleep(20);
    }
}

// A real click at `point` of the screen.
void ClickAt(const wxPoint& point) {
    wxUIActionSimulator sim;
    sim.MouseMove(point);
    Settle();
    sim.MouseClick();
    Settle();
}

// A real click in the middle of `control`, which must be on screen.
void Click(wxWindow* control) {
    ASSERT_NE(control, nullptr);
    ASSERT_TRUE(control->IsShownOnScreen()) << control->GetLabel().utf8_string();
    ASSERT_TRUE(control->IsEnabled()) << control->GetLabel().utf8_string();
    const wxRect rect = control->GetScreenRect();
    ClickAt(rect.GetPosition() + wxSize(rect.width / 2, rect.height / 2));
}

// The current page of a wizard dialog.
int PageOf(wxWindow* dialog) {
    auto* pager = dynamic_cast<kvWizardPager*>(dialog->FindWindow(ID_TEXTIO_NEXT)->GetParent());
    return pager != nullptr ? pager->GetCurrentPage() : -1;
}

// Whether the Next button is enabled once the update rules have run.
bool NextEnabled(wxWindow* dialog) {
    dialog->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    return dialog->FindWindow(ID_TEXTIO_NEXT)->IsEnabled();
}

enum class Which { Import, Export };

struct Opening {
    const char* name;
    Which which;
    long wizard;  // the "UseWizards" setting
};

class TextDialogScreens : public textiotest::CatalogTest {
protected:
    void SetUp() override {
        textiotest::CatalogTest::SetUp();
        if (HasFatalFailure()) return;
        m_config = new wxFileConfig("", "", m_dir.File("screens.ini"), "", wxCONFIG_USE_LOCAL_FILE);
        m_previous = wxConfigBase::Set(m_config);
        // A hundred and thirty columns, as many as an export of every field
        // writes: the import's grid has far more rows than it can show.
        std::string header = "a.png";
        std::string line = "a.png";
        for (int column = 1; column < 130; ++column) {
            header += ",Column " + std::to_string(column);
            line += ",value " + std::to_string(column);
        }
        m_input = m_dir.File("input.csv");
        ASSERT_TRUE(lvtest::WriteFile(m_input, header + "\n" + line + "\n"));
    }
    void TearDown() override {
        // The wizard stores its geometry in the test's settings as it goes.
        m_wizard.reset();
        wxConfigBase::Set(m_previous);
        delete m_config;
        textiotest::CatalogTest::TearDown();
    }

    // The import wizard (m_wizard) over the file `name` holding `text`, read with
    // "," as the delimiter, shown and taken to its mapping page by two clicks on Next.
    void OpenMappingPage(const std::string& name, const std::string& text) {
        m_config->Write("/UseWizards", 1L);
        const std::string input = m_dir.File(name);
        ASSERT_TRUE(lvtest::WriteFile(input, text));
        m_wizardSettings.Filename = wxString::FromUTF8(input);
        m_wizardSettings.FieldDelimiter = ',';
        m_wizard = std::make_unique<ImportDialog>(nullptr, &m_wizardSettings, m_catalog.get());
        m_wizard->Show();
        Settle();
        Click(m_wizard->FindWindow(ID_TEXTIO_NEXT));
        Click(m_wizard->FindWindow(ID_TEXTIO_NEXT));
        ASSERT_EQ(PageOf(m_wizard.get()), 2);
    }

    // Opens the dialog, checks every page it shows and ends it with Cancel
    // (the geometry is stored as the dialog is destroyed); the size it had.
    wxSize OpenCheckAndCancel(const Opening& opening, const std::string& round) {
        m_config->Write("/UseWizards", opening.wizard);
        ImportSettings importSettings;
        importSettings.Filename = wxString::FromUTF8(m_input);
        ExportSettings exportSettings;
        exportSettings.Filename = wxString::FromUTF8(m_dir.File("out.csv"));
        std::unique_ptr<kvSmartDialog> dialog;
        if (opening.which == Which::Import)
            dialog = std::make_unique<ImportDialog>(nullptr, &importSettings, m_catalog.get());
        else
            dialog = std::make_unique<ExportDialog>(nullptr, &exportSettings, m_catalog.get());
        dialog->Show();
        Settle();
        const wxSize size = dialog->GetSize();
        const int pages = opening.wizard != 0 ? (opening.which == Which::Import ? 4 : 3) : 1;
        for (int page = 0; page < pages; ++page) {
            SCOPED_TRACE(round + " opening, page " + std::to_string(page));
            lvtest::ExpectCleanLayout(dialog.get());
            if (opening.which == Which::Import) {
                auto* import = static_cast<ImportDialog*>(dialog.get());
                // The grid's lines get the room the rest of the page leaves.
                if (page == pages - 2 || opening.wizard == 0) {
                    wxGrid* grid = import->m_fieldGrid;
                    EXPECT_GE(grid->GetClientSize().y,
                              grid->GetColLabelSize() + 6 * grid->GetDefaultRowSize())
                        << lvtest::layout_detail::SizeText(grid->GetClientSize());
                }
            }
            if (page + 1 < pages) Click(dialog->FindWindow(ID_TEXTIO_NEXT));
        }
        Click(dialog->FindWindow(wxID_CANCEL));
        EXPECT_FALSE(dialog->IsShown()) << "Cancel did not end the dialog";
        return size;
    }

    wxFileConfig* m_config = nullptr;
    wxConfigBase* m_previous = nullptr;
    ImportSettings m_wizardSettings;
    std::unique_ptr<ImportDialog> m_wizard;
    std::string m_input;
};

// Each layout opened three times, the second time after a use that left it
// larger than the screen (a larger display, a window manager that grew it):
// every opening fits the work area and passes the layout check on every
// page; the import starts from the same size each time, the export from the
// size it was left at, cut to the screen.
TEST_P(TextDialogScreens, EveryOpeningFitsTheWorkArea) {
    const Opening openings[] = {
        {"import wizard", Which::Import, 1},
        {"import form", Which::Import, 0},
        {"export wizard", Which::Export, 1},
        {"export form", Which::Export, 0},
    };
    const wxRect work = wxDisplay(0u).GetClientArea();
    for (const Opening& opening : openings) {
        SCOPED_TRACE(std::string(opening.name) + " on a work area of " +
                     lvtest::layout_detail::SizeText(work.GetSize()));
        const wxString key = opening.which == Which::Import ? "ImportDialog" : "ExportDialog";
        m_config->DeleteGroup(key);
        const wxSize first = OpenCheckAndCancel(opening, "first");
        m_config->Write(key + "/X", 0L);
        m_config->Write(key + "/Y", 0L);
        m_config->Write(key + "/Width", static_cast<long>(work.width + 400));
        m_config->Write(key + "/Height", static_cast<long>(work.height + 400));
        const wxSize second = OpenCheckAndCancel(opening, "after a larger use");
        const wxSize third = OpenCheckAndCancel(opening, "third");
        if (opening.which == Which::Import) {
            EXPECT_EQ(second, first);
        }
        EXPECT_EQ(third, second);
    }
}

// A click on a line of the export's field list gives the list the keyboard,
// so that Space then checks that line.
TEST_P(TextDialogScreens, AClickInTheExportListTakesTheKeyboard) {
    for (long wizard : {1L, 0L}) {
        SCOPED_TRACE(wizard != 0 ? "wizard" : "form");
        m_config->Write("/UseWizards", wizard);
        ExportSettings settings;
        ExportDialog dialog(nullptr, &settings, m_catalog.get());
        dialog.Show();
        Settle();
        // The file name typed first, as a user does.
        Click(dialog.m_filenameText);
        {
            wxUIActionSimulator sim;
            sim.Text(m_dir.File("out.csv").c_str());
            Settle();
        }
        if (wizard != 0) {
            Click(dialog.FindWindow(ID_TEXTIO_NEXT));
            Click(dialog.FindWindow(ID_TEXTIO_NEXT));
        }
        wxCheckListBox* list = dialog.m_fieldList;
        ASSERT_TRUE(list->IsShownOnScreen());
        const wxRect rect = list->GetScreenRect();
        ClickAt(wxPoint(rect.x + 12, rect.y + list->GetCharHeight() * 2));
        wxWindow* focus = wxWindow::FindFocus();
        EXPECT_TRUE(focus == list || list->IsDescendant(focus))
            << "the keyboard is in "
            << (focus != nullptr ? wxString(focus->GetClassInfo()->GetClassName()).utf8_string()
                                 : std::string("no window"));
        Click(dialog.FindWindow(wxID_CANCEL));
    }
}

// The export wizard's Next and Back, clicked, give the keyboard to the new
// page's first control: back on the first page a typed letter lands in the
// file name.
TEST_P(TextDialogScreens, AWizardPageChangeGivesTheKeyboardToThePagesFirstControl) {
    m_config->Write("/UseWizards", 1L);
    ExportSettings settings;
    ExportDialog dialog(nullptr, &settings, m_catalog.get());
    dialog.Show();
    Settle();
    Click(dialog.m_filenameText);
    {
        wxUIActionSimulator sim;
        sim.Text(m_dir.File("out.csv").c_str());
        Settle();
    }
    auto* pager =
        dynamic_cast<kvWizardPager*>(wxWindow::FindWindowByName("kvWizardPager", &dialog));
    ASSERT_NE(pager, nullptr);
    auto focusIn = [](wxWindow* page) {
        for (wxWindow* w = wxWindow::FindFocus(); w != nullptr; w = w->GetParent())
            if (w == page) return true;
        return false;
    };
    Click(dialog.FindWindow(ID_TEXTIO_NEXT));
    ASSERT_EQ(pager->GetCurrentPage(), 1);
    EXPECT_TRUE(focusIn(pager->GetPage(1))) << "Next left the keyboard off the new page";
    Click(dialog.FindWindow(ID_TEXTIO_BACK));
    ASSERT_EQ(pager->GetCurrentPage(), 0);
    EXPECT_EQ(wxWindow::FindFocus(), dialog.m_filenameText);
    {
        wxUIActionSimulator sim;
        sim.Text("x");
        Settle();
    }
    EXPECT_TRUE(dialog.m_filenameText->GetValue().EndsWith("x"))
        << dialog.m_filenameText->GetValue().utf8_string();
    Click(dialog.FindWindow(wxID_CANCEL));
}

// A character outside ASCII typed under "Other" in either wizard: Next stays
// usable and, pressed, names the character on that page; a valid character
// typed over it then lets Next go on.
TEST_P(TextDialogScreens, AWizardNamesAnOtherDelimiterOutsideAsciiAtNext) {
    m_config->Write("/UseWizards", 1L);
    for (Which which : {Which::Import, Which::Export}) {
        SCOPED_TRACE(which == Which::Import ? "import" : "export");
        ImportSettings importSettings;
        importSettings.Filename = wxString::FromUTF8(m_input);
        ExportSettings exportSettings;
        exportSettings.Filename = wxString::FromUTF8(m_dir.File("out.csv"));
        std::unique_ptr<kvSmartDialog> dialog;
        SeparatorRow row;
        if (which == Which::Import) {
            auto* d = new ImportDialog(nullptr, &importSettings, m_catalog.get());
            dialog.reset(d);
            row = d->m_delimiter;
        } else {
            auto* d = new ExportDialog(nullptr, &exportSettings, m_catalog.get());
            dialog.reset(d);
            row = d->m_delimiter;
        }
        dialog->Show();
        Settle();
        Click(dialog->FindWindow(ID_TEXTIO_NEXT));
        ASSERT_EQ(PageOf(dialog.get()), 1);
        row.choice->SetStringSelection("Other");
        wxCommandEvent chosen(wxEVT_COMBOBOX, row.choice->GetId());
        chosen.SetEventObject(row.choice);
        row.choice->GetEventHandler()->ProcessEvent(chosen);
        Settle();
        Click(row.text);
        // xdotool maps the character to a spare key only while it types:
        // it runs beside the event loop, so that the keys are read while
        // the mapping holds.
        const lvtest::CommandResult typed = lvtest::RunCommand(
            "(sleep 0.2; LC_ALL=C.UTF-8 xdotool type --delay 300 '§') >/dev/null 2>&1 &");
        ASSERT_EQ(typed.status, 0) << typed.output;
        for (int i = 0; i < 40 && row.text->GetValue().empty(); ++i) Settle();
        ASSERT_EQ(row.text->GetValue(), wxString::FromUTF8("§"));
        EXPECT_TRUE(NextEnabled(dialog.get())) << "Next greyed with no word";
        {
            lvtest::LogCapture log;
            Click(dialog->FindWindow(ID_TEXTIO_NEXT));
            EXPECT_EQ(PageOf(dialog.get()), 1) << "the refused character was taken";
            const std::vector<std::string> errors = log.Errors();
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_NE(errors[0].find("'§'"), std::string::npos) << errors[0];
            EXPECT_NE(errors[0].find("field delimiter"), std::string::npos) << errors[0];
        }
        // Mended on the same page: ";" typed over the refused character.
        Click(row.text);
        {
            wxUIActionSimulator sim;
            sim.Char('a', wxMOD_CONTROL);
            sim.Text(";");
            Settle();
        }
        ASSERT_EQ(row.text->GetValue(), ";");
        ASSERT_TRUE(NextEnabled(dialog.get()));
        {
            lvtest::LogCapture log;
            Click(dialog->FindWindow(ID_TEXTIO_NEXT));
            EXPECT_TRUE(log.Errors().empty()) << log.Text();
        }
        EXPECT_EQ(PageOf(dialog.get()), 2);
        Click(dialog->FindWindow(wxID_CANCEL));
    }
}

// A ";" file imported with "Comma" chosen, so that no column is the image
// file: Next on the mapping page says so at once, in a box that belongs to
// the wizard and is painted (a screenshot of the box's own window), and the
// wizard stays on that page.
TEST_P(TextDialogScreens, TheMappingPageRefusesNextWithoutTheImageFileInABoxOverTheWizard) {
    ASSERT_NO_FATAL_FAILURE(OpenMappingPage("semicolons.csv", "a.png;Ann\nb.png;Bob\n"));
    ImportDialog& dialog = *m_wizard;
    ASSERT_TRUE(NextEnabled(&dialog));

    // The program's own log target, which shows its messages in boxes.
    wxLog* previous = wxLog::SetActiveTarget(wxTheApp->GetTraits()->CreateLogTarget());
    const wxString caption = wxString::Format("%s Error", wxTheApp->GetAppDisplayName());
    const std::string shot = m_dir.File("box.png");
    wxString message;
    wxWindow* parent = nullptr;
    std::string mean;
    int page = -1;
    {
        lvtest::DialogScript script;
        script.Add([&](wxDialog* box) {
            auto* asked = dynamic_cast<wxMessageDialogBase*>(box);
            if (asked != nullptr) message = asked->GetMessage();
            parent = box->GetParent();
            EXPECT_EQ(box->GetTitle(), caption);
            auto* timer = new wxTimer;
            timer->Bind(wxEVT_TIMER, [&, timer, box](wxTimerEvent&) {
                timer->Stop();
                // The box's own window, shot and measured; then its Ok, as
                // GTK answers a press of it. The toolkit's functions are
                // looked up in the program (its headers are not needed).
                using WindowOf = void* (*)(void*);
                using XidOf = unsigned long (*)(void*);
                using Respond = void (*)(void*, int);
                auto windowOf =
                    reinterpret_cast<WindowOf>(dlsym(RTLD_DEFAULT, "gtk_widget_get_window"));
                auto xidOf = reinterpret_cast<XidOf>(dlsym(RTLD_DEFAULT, "gdk_x11_window_get_xid"));
                auto respond =
                    reinterpret_cast<Respond>(dlsym(RTLD_DEFAULT, "gtk_dialog_response"));
                void* widget = box->GetHandle();
                if (windowOf == nullptr || xidOf == nullptr || respond == nullptr ||
                    widget == nullptr || windowOf(widget) == nullptr) {
                    ADD_FAILURE() << "the box has no window";
                    return;
                }
                const unsigned long xid = xidOf(windowOf(widget));
                const lvtest::CommandResult taken = lvtest::RunCommand(
                    "gm import -window " + std::to_string(xid) + " " + shot + " && gm convert " +
                    shot + " -resize '1x1!' -depth 8 gray:- | od -An -tu1 2>&1");
                EXPECT_EQ(taken.status, 0) << taken.output;
                mean = taken.output;
                respond(widget, -5);  // GTK_RESPONSE_OK
                wxTheApp->CallAfter([timer] { delete timer; });
            });
            timer->StartOnce(400);
            return int(wxID_NONE);
        });
        // The program runs the wizard modally: Next is pressed inside its
        // modal loop, and the wizard ends once the box is answered.
        dialog.Hide();
        script.AddNext([&](wxDialog*) {
            wxTheApp->CallAfter([&] {
                Click(dialog.FindWindow(ID_TEXTIO_NEXT));
                for (int i = 0; i < 20 && script.Left() > 0; ++i) Settle();
                EXPECT_EQ(script.Left(), 0u) << "no box was shown";
                page = PageOf(&dialog);
                dialog.EndModal(wxID_CANCEL);
            });
            return int(wxID_NONE);
        });
        script.CheckLayout(false);
        dialog.ShowModal();
    }
    delete wxLog::SetActiveTarget(previous);
    EXPECT_NE(message.Find("Import fields must contain image filename!"), wxNOT_FOUND) << message;
    EXPECT_EQ(parent, &dialog) << "the box belongs to another window";
    // A box never painted is black: its mean grey level is 0.
    EXPECT_GT(std::atoi(mean.c_str()), 60) << mean << " (" << shot << ")";
    EXPECT_EQ(page, 2) << "Next left the mapping page";
}

// Two cells of the mapping grid selected by a click and a shift-click, then
// the keyboard taken by another window: read off the screen by `gm import`,
// the selected text stands out from its background as text must (a contrast
// of at least 4.5 to 1), not white on the toolkit's light grey.
TEST_P(TextDialogScreens, TheSelectedMappingCellsStayReadableWithTheKeyboardElsewhere) {
    ASSERT_NO_FATAL_FAILURE(OpenMappingPage("names.csv", "a.png,Ann\nb.png,Bob\n"));
    ImportDialog& dialog = *m_wizard;
    wxGrid* grid = dialog.m_fieldGrid;
    ASSERT_TRUE(grid->IsShownOnScreen());
    ASSERT_GE(grid->GetNumberRows(), 2);
    wxWindow* cells = grid->GetGridWindow();
    auto onScreen = [&](int row) {
        const wxRect cell = grid->CellToRect(row, 0);
        return wxRect(cells->ClientToScreen(grid->CalcScrolledPosition(cell.GetPosition())),
                      cell.GetSize());
    };
    wxUIActionSimulator sim;
    ClickAt(onScreen(0).GetPosition() + wxSize(10, 5));
    sim.MouseMove(onScreen(1).GetPosition() + wxSize(10, 5));
    Settle();
    sim.KeyDown(WXK_SHIFT);
    Settle();
    sim.MouseClick();
    Settle();
    sim.KeyUp(WXK_SHIFT);
    Settle();
    ASSERT_TRUE(grid->IsInSelection(0, 0) && grid->IsInSelection(1, 0))
        << "the clicks selected no cells";

    auto* other = new wxFrame(nullptr, wxID_ANY, "Other", wxPoint(0, 0), wxSize(200, 100));
    auto* text = new wxTextCtrl(other, wxID_ANY);
    other->Show();
    Settle();
    ClickAt(text->GetScreenRect().GetPosition() + wxSize(5, 5));
    Settle();
    ASSERT_FALSE(grid->HasFocus()) << "the grid kept the keyboard";
    ASSERT_TRUE(grid->IsInSelection(0, 0) && grid->IsInSelection(1, 0));
    // Three pixels inside the cell: its lines and the cursor's frame are not
    // its text.
    wxRect area = onScreen(1);
    area.Deflate(3);
    const std::string shot = m_dir.File("selected.png");
    const lvtest::CommandResult taken =
        lvtest::RunCommand("gm import -window root -crop " + std::to_string(area.width) + "x" +
                           std::to_string(area.height) + "+" + std::to_string(area.x) + "+" +
                           std::to_string(area.y) + " " + shot);
    ASSERT_EQ(taken.status, 0) << taken.output;
    other->Destroy();
    Settle();
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) wxImage::AddHandler(new wxPNGHandler);
    wxImage image;
    ASSERT_TRUE(image.LoadFile(shot, wxBITMAP_TYPE_PNG));
    unsigned long background = 0;
    const double contrast = lvtest::TextContrast(image, &background);
    EXPECT_GE(contrast, 4.5) << "the selected text on its background " << std::hex << background
                             << " (" << shot << ")";
    Click(dialog.FindWindow(wxID_CANCEL));
}

TEXTIO_INSTANTIATE_STORAGES(TextDialogScreens);

}  // namespace
