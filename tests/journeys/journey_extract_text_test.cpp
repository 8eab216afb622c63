// Journey 5: the selection extracted into a folder, renamed, resized and
// converted to PNG; the same selection exported to delimited text beside the
// pictures; a third Photheca made and the text imported into it.
#include "admin/custom_field_dialog.h"
#include "admin/photheca_prop_dialog.h"
#include "admin/photheca_properties.h"
#include "browser/browser_ids.h"
#include "browser/image_set_frame.h"
#include "browser/image_set_window.h"
#include "catalog/image_info.h"
#include "catalog/image_set.h"
#include "catalog/photheca.h"
#include "foundation/rtype_ctrl.h"
#include "intake/extract_dialog.h"
#include "textio/export_dialog.h"
#include "textio/import_dialog.h"
#include "textio/textio_ids.h"

#include "journey_fixture.h"

#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/combobox.h>
#include <wx/grid.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <filesystem>
#include <memory>

namespace journeys {
namespace {

constexpr int kNextButton = 3140;  // Next >> / Finish of the wizards

// Presses Next until the wizard ends (at most `pages` times).
void NextToTheEnd(wxDialog* dialog, int pages) {
    for (int n = 0; n < pages && dialog->IsModal(); ++n) Press(dialog, kNextButton);
    EXPECT_FALSE(dialog->IsModal()) << "the wizard did not finish";
}

void Click(wxCheckBox* box, bool value) {
    box->SetValue(value);
    wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
    event.SetEventObject(box);
    event.SetInt(value ? 1 : 0);
    box->HandleWindowEvent(event);
}

class ExtractAndText : public JourneyTest {
protected:
    void SetUp() override {
        JourneyTest::SetUp();
        if (!Passed("journey2")) GTEST_SKIP() << "builds on the pictures of journey 2";
    }
};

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
        int picked = 0;
        for (size_t p = 0; p < frame->m_shownIds.size() && picked < 4; ++p) {
            std::unique_ptr<ptImageInfo> info(catalog->GetImageInfo(frame->m_shownIds[p]));
            ASSERT_TRUE(info);
            if (info->GetPath().Trim().utf8_string() != pictures) continue;
            ClickThumbnail(frame->m_imageSetWindow, static_cast<int>(p), picked > 0);
            ++picked;
        }
        ASSERT_EQ(frame->GetSelection().size(), 4u);
    }
    {
        SCOPED_TRACE("File > Extract: renamed, resized to 60 x 45, converted to PNG");
        m_dialogs.Add(Later([extracted](wxDialog* d) {
            auto* dialog = dynamic_cast<ExtractDialog*>(d);
            ASSERT_NE(dialog, nullptr) << "the extract wizard expected";
            dialog->m_rename->SetValue(true);
            dialog->m_fileName->SetValue("trip");
            if (dialog->m_startNumber != nullptr) dialog->m_startNumber->SetValue("1");
            dialog->m_folder->SetValue(wxString::FromUTF8(extracted));
            dialog->m_resize->SetValue(true);
            dialog->m_aspect->SetValue(false);
            dialog->m_width->SetValue("60");
            dialog->m_height->SetValue("45");
            dialog->m_convert->SetValue(true);
            int png = wxNOT_FOUND;
            for (unsigned i = 0; i < dialog->m_typeCombo->GetCount(); ++i)
                if (dialog->m_typeCombo->GetString(i).Upper().Contains("PNG")) png = i;
            ASSERT_NE(png, wxNOT_FOUND);
            dialog->m_typeCombo->SetSelection(png);
            NextToTheEnd(dialog, 5);
        }));
        Command(ID_EXTRACT_IMAGES);
        ASSERT_EQ(m_dialogs.Left(), 0u);
        int files = 0;
        for (const auto& entry : std::filesystem::directory_iterator(extracted)) {
            ++files;
            EXPECT_EQ(entry.path().extension(), ".png") << entry.path();
            EXPECT_EQ(entry.path().filename().string().rfind("trip", 0), 0u) << entry.path();
            const CommandResult size =
                RunCommand("gm identify -format '%w %h %m' " + Quoted(entry.path().string()));
            EXPECT_EQ(size.output, "60 45 PNG\n") << entry.path();
        }
        EXPECT_EQ(files, 4);
    }
    {
        SCOPED_TRACE("Tools > Export: the selection's file names and credits");
        m_dialogs.Add(Later([list](wxDialog* d) {
            auto* dialog = dynamic_cast<ExportDialog*>(d);
            ASSERT_NE(dialog, nullptr) << "the export wizard expected";
            dialog->m_filenameText->SetValue(wxString::FromUTF8(list));
            dialog->m_selOnlyCheck->SetValue(true);
            dialog->m_firstLineCheck->SetValue(true);
            for (unsigned i = 0; i < dialog->m_fieldList->GetCount(); ++i) {
                const wxString name = dialog->m_fieldList->GetString(i);
                dialog->m_fieldList->Check(i, name == "Filename" || name == "Credit");
            }
            NextToTheEnd(dialog, 4);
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
        EXPECT_EQ(std::count(rows.output.begin(), rows.output.end(), '\n'), 5) << rows.output;
    }
    const std::string third = PathOf("third.phx");
    {
        SCOPED_TRACE("File > New: a third Photheca with the credit field");
        m_dialogs.Add(ChooseLine(0));
        m_dialogs.Add(ChooseFile(wxString::FromUTF8(third)));
        m_dialogs.Add(Later([this](wxDialog* dialog) {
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
    ASSERT_NE(imported, frame);
    {
        SCOPED_TRACE("Tools > Import: the text file, its file names as the images to insert");
        m_dialogs.Add(Later([list](wxDialog* d) {
            auto* dialog = dynamic_cast<ImportDialog*>(d);
            ASSERT_NE(dialog, nullptr) << "the import wizard expected";
            dialog->m_filenameText->SetValue(wxString::FromUTF8(list));
            Click(dialog->m_firstLineCheck, true);
            Press(dialog, kNextButton);  // separators
            Press(dialog, kNextButton);  // the fields
            wxGrid* grid = dialog->m_fieldGrid;
            ASSERT_EQ(grid->GetNumberRows(), 2);
            EXPECT_EQ(grid->GetCellValue(1, 1), "Credit") << "matched by the header";
            grid->SetCellValue(0, 1, "{Local Image Filename}");
            wxGridEvent changed(grid->GetId(), wxEVT_GRID_CELL_CHANGED, grid, 0, 1);
            grid->GetEventHandler()->ProcessEvent(changed);
            Press(dialog, kNextButton);  // the insert options
            dialog->m_ignoreMetaDataCheck->SetValue(true);
            dialog->m_useDefaultsCheck->SetValue(false);
            NextToTheEnd(dialog, 2);
        }));
        Command(ID_IMPORT_TEXT);
        ASSERT_EQ(m_dialogs.Left(), 0u);
        Pump();
        EXPECT_EQ(imported->GetImageSet()->GetCount(), 4);
    }
    CheckScreenshot("journey5");
    Stop();
    {
        SCOPED_TRACE("the third Photheca read by sqlite3");
        EXPECT_EQ(SqliteQuery(third, "select count(*) from imageinfo where imageid > 0"), "4\n");
        const std::string exported =
            SqliteQuery(PathOf("studio.phx"),
                        "select count(*) from attrvalue v join attr a on a.attrid = v.attrid where "
                        "a.desc = 'Credit'");
        EXPECT_EQ(SqliteQuery(third,
                              "select count(*) from attrvalue v join attr a on a.attrid = "
                              "v.attrid where a.desc = 'Credit' and v.value <> ''"),
                  SqliteQuery(third, "select count(*) from imageinfo where filename like '%.jpg'"))
            << "every JPEG of the four came with its credit; studio has " << exported;
    }
    if (!HasFailure()) MarkPassed("journey5");
}

}  // namespace
}  // namespace journeys
