// The import and export dialogs as a user meets them on screen, driven by
// real mouse clicks: each opening, the first and a later one, fits the
// screen's work area with its lists given room (the shared layout check), and
// a click in the export's field list gives that list the keyboard.
#include "foundation/rtype_ctrl.h"
#include "foundation/wizard_pager.h"
#include "textio/export_dialog.h"
#include "textio/field_map.h"
#include "textio/import_dialog.h"
#include "textio/textio_ids.h"
#include "textio/textio_settings.h"

#include "layout_check.h"
#include "test_helpers.h"
#include "textio_fixture.h"

#include <gtest/gtest.h>
#include <wx/checklst.h>
#include <wx/display.h>
#include <wx/fileconf.h>
#include <wx/grid.h>
#include <wx/uiaction.h>

#include <memory>
#include <string>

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
        wxConfigBase::Set(m_previous);
        delete m_config;
        textiotest::CatalogTest::TearDown();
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

TEXTIO_INSTANTIATE_STORAGES(TextDialogScreens);

}  // namespace
