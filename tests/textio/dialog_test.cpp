// Tests of textio/import_dialog.h, textio/export_dialog.h and
// textio/separator_choices.h: both layouts of each dialog, the preview and
// mapping, navigation and validation, driven through events.
#include "foundation/rtype_ctrl.h"
#include "foundation/wizard_pager.h"
#include "textio/export_dialog.h"
#include "textio/field_map.h"
#include "textio/import_dialog.h"
#include "textio/separator_choices.h"
#include "textio/textio_ids.h"
#include "textio/textio_settings.h"

#include "dialog_script.h"
#include "layout_check.h"
#include "test_helpers.h"
#include "textio_fixture.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/combobox.h>
#include <wx/fileconf.h>
#include <wx/grid.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A click on the control `id`, sent where a real click starts: at the control,
// travelling up through its parents to the dialog.
void Press(wxWindow* dialog, int id) {
    wxWindow* control = dialog->FindWindow(id);
    ASSERT_NE(control, nullptr) << id;
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(control);
    control->GetEventHandler()->ProcessEvent(click);
}

// Whether the update rules over `id` (the control's, its parents', the
// dialog's) enable it (true when they leave it alone).
bool Enabled(wxWindow* dialog, int id) {
    wxWindow* control = dialog->FindWindow(id);
    if (control == nullptr) {
        ADD_FAILURE() << "no control " << id;
        return false;
    }
    wxUpdateUIEvent update(id);
    update.SetEventObject(control);
    control->GetEventHandler()->ProcessEvent(update);
    return !update.GetSetEnabled() || update.GetEnabled();
}

std::string Text(const wxString& text) {
    return text.utf8_string();
}

class TextDialogs : public textiotest::CatalogTest {
protected:
    void SetUp() override {
        textiotest::CatalogTest::SetUp();
        if (HasFatalFailure()) return;
        m_config = new wxFileConfig("", "", m_dir.File("dialogs.ini"), "", wxCONFIG_USE_LOCAL_FILE);
        m_previous = wxConfigBase::Set(m_config);
    }
    void TearDown() override {
        wxConfigBase::Set(m_previous);
        delete m_config;
        textiotest::CatalogTest::TearDown();
    }
    void UseWizards(long value) { m_config->Write("/UseWizards", value); }
    std::string WriteInput(const std::string& bytes) {
        const std::string path = m_dir.File("input.csv");
        EXPECT_TRUE(lvtest::WriteFile(path, bytes));
        return path;
    }

    wxFileConfig* m_config = nullptr;
    wxConfigBase* m_previous = nullptr;
};

// Both layouts: title, buttons, page count, and every control preset from the
// record, separators outside their lists shown under "Other".
TEST_P(TextDialogs, ImportLayoutsShowTheRecord) {
    struct Case {
        long useWizards;  // -1: absent
        bool wizard;
    } cases[] = {{-1, true}, {0, false}, {2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.useWizards);
        m_config->DeleteEntry("/UseWizards");
        if (c.useWizards >= 0) UseWizards(c.useWizards);
        ImportSettings settings;
        settings.FieldDelimiter = '|';
        settings.QuoteChar = 0;
        settings.EscapeChar = '\\';
        settings.FirstDataLine = 12;
        settings.FirstLineIsFieldDefs = settings.UseDefaults = settings.CopyFiles = true;
        settings.RemoveFiles = settings.IgnoreMetaData = settings.SkipDups = true;
        ImportDialog dialog(nullptr, &settings, m_catalog.get());
        EXPECT_EQ(Text(dialog.GetTitle()),
                  c.wizard ? "Import from Text File Wizard" : "Import from Text File");
        EXPECT_EQ(dialog.m_pager != nullptr ? dialog.m_pager->GetPageCount() : 0, c.wizard ? 4 : 0);
        EXPECT_EQ(dialog.FindWindow(ID_TEXTIO_NEXT) != nullptr, c.wizard);
        EXPECT_EQ(dialog.FindWindow(wxID_OK) != nullptr, !c.wizard);
        EXPECT_EQ(Text(dialog.m_delimiter.choice->GetValue()), "Other");
        EXPECT_EQ(Text(dialog.m_delimiter.text->GetValue()), "|");
        EXPECT_EQ(Text(dialog.m_quote.choice->GetValue()), "Other");
        EXPECT_EQ(Text(dialog.m_quote.text->GetValue()), "");
        EXPECT_EQ(Text(dialog.m_escape.choice->GetValue()), "\\");
        EXPECT_TRUE(Enabled(&dialog, ID_TEXTIO_QUOTE_TEXT));
        EXPECT_FALSE(Enabled(&dialog, ID_TEXTIO_ESCAPE_TEXT));
        EXPECT_EQ(Text(dialog.m_firstDataLineText->GetValue()), "12");
        for (wxCheckBox* check :
             {dialog.m_firstLineCheck, dialog.m_useDefaultsCheck, dialog.m_copyFilesCheck,
              dialog.m_removeFilesCheck, dialog.m_ignoreMetaDataCheck, dialog.m_skipDupsCheck})
            EXPECT_TRUE(check->GetValue()) << Text(check->GetLabel());
        if (c.wizard) {
            EXPECT_TRUE(dialog.m_pager->GetPage(0)->IsShown());
            EXPECT_FALSE(dialog.m_pager->GetPage(3)->IsShown());
        }
    }
}

// The preview: header names map their columns, a quoted line break stays in
// its value, the stored mapping is matched by id before name; Finish stores
// one item per row; "Other" with an empty box refuses to finish.
TEST_P(TextDialogs, ImportPreviewMapsColumnsAndFinishStoresThem) {
    UseWizards(0);
    ImportSettings settings;
    settings.Filename = WriteInput(
        "skip me\r\n\"{Local Image Filename}\",\"Author\",\"bogus\",\"x\"\r\n"
        "\"a.png\",\"two\r\nlines\",\"3\",\"4\"\r\n");
    settings.FirstDataLine = 1;
    settings.FirstLineIsFieldDefs = true;
    settings.Fields.Add(FieldMap(0, "{None}"));
    settings.Fields.Add(FieldMap(0, "{None}"));
    settings.Fields.Add(FieldMap(0, "{None}"));
    // A renamed custom field: its id still finds it.
    settings.Fields.Add(FieldMap(1000 + static_cast<int>(m_date), "Old name of Shot"));
    ImportDialog dialog(nullptr, &settings, m_catalog.get());
    // The header gives names for all four columns; the stored one is used
    // only without a header.
    ASSERT_EQ(dialog.m_fieldGrid->GetNumberRows(), 4);
    EXPECT_EQ(Text(dialog.m_fieldGrid->GetCellValue(1, 0)), "two\nlines");
    EXPECT_EQ(Text(dialog.m_fieldGrid->GetCellValue(0, 1)), "{Local Image Filename}");
    EXPECT_EQ(Text(dialog.m_fieldGrid->GetCellValue(1, 1)), "Author");
    EXPECT_EQ(Text(dialog.m_fieldGrid->GetCellValue(2, 1)), "{None}");
    dialog.m_firstLineCheck->SetValue(false);
    wxCommandEvent toggled(wxEVT_CHECKBOX, ID_TEXTIO_FIRST_LINE);
    dialog.GetEventHandler()->ProcessEvent(toggled);
    ASSERT_EQ(dialog.m_fieldGrid->GetNumberRows(), 4);  // the header line now previewed
    EXPECT_EQ(Text(dialog.m_fieldGrid->GetCellValue(3, 1)), "Shot");
    dialog.m_firstLineCheck->SetValue(true);
    dialog.GetEventHandler()->ProcessEvent(toggled);

    dialog.m_delimiter.choice->SetStringSelection("Other");
    Press(&dialog, wxID_OK);
    EXPECT_EQ(dialog.GetReturnCode(), 0) << "no delimiter: the dialog stays open";

    dialog.m_delimiter.choice->SetStringSelection("Comma");
    Press(&dialog, wxID_OK);
    ASSERT_EQ(dialog.GetReturnCode(), wxID_OK);
    ASSERT_EQ(settings.Fields.GetCount(), 4u);
    EXPECT_EQ(settings.Fields[0].FieldId, 13);
    EXPECT_EQ(settings.Fields[1].FieldId, 1000 + m_text);
    EXPECT_EQ(settings.Fields[2].FieldId, 0);
    EXPECT_EQ(settings.FieldDelimiter, ',');
    EXPECT_EQ(settings.FirstDataLine, 1);
    EXPECT_EQ(Text(settings.Filename), m_dir.File("input.csv"));
}

// The wizard moves page by page; Next waits for a file name and a delimiter.
TEST_P(TextDialogs, ImportWizardNavigation) {
    UseWizards(1);
    ImportSettings settings;
    settings.Fields.Add(FieldMap(FIELD_MAP_LOCAL_IMAGE_FILENAME, "{Local Image Filename}"));
    ImportDialog dialog(nullptr, &settings, m_catalog.get());
    EXPECT_FALSE(Enabled(&dialog, ID_TEXTIO_NEXT));
    EXPECT_FALSE(Enabled(&dialog, ID_TEXTIO_BACK));
    dialog.m_filenameText->SetValue(WriteInput("a.png,b\n"));
    EXPECT_TRUE(Enabled(&dialog, ID_TEXTIO_NEXT));
    Press(&dialog, ID_TEXTIO_NEXT);
    EXPECT_EQ(dialog.m_pager->GetCurrentPage(), 1);
    dialog.m_delimiter.choice->SetStringSelection("Other");
    EXPECT_FALSE(Enabled(&dialog, ID_TEXTIO_NEXT));
    dialog.m_delimiter.text->SetValue(",");
    EXPECT_TRUE(Enabled(&dialog, ID_TEXTIO_NEXT));
    Press(&dialog, ID_TEXTIO_NEXT);
    EXPECT_EQ(dialog.m_fieldGrid->GetNumberRows(), 2);
    Press(&dialog, ID_TEXTIO_NEXT);
    EXPECT_EQ(Text(dialog.m_pager->GetNextButton()->GetLabel()), "&Finish");
    EXPECT_FALSE(Enabled(&dialog, ID_TEXTIO_REMOVE_FILES));
    dialog.m_copyFilesCheck->SetValue(true);
    EXPECT_TRUE(Enabled(&dialog, ID_TEXTIO_REMOVE_FILES));
    Press(&dialog, ID_TEXTIO_BACK);
    EXPECT_EQ(Text(dialog.m_pager->GetNextButton()->GetLabel()), "&Next >>");
    Press(&dialog, ID_TEXTIO_NEXT);
    Press(&dialog, ID_TEXTIO_NEXT);
    EXPECT_EQ(dialog.GetReturnCode(), wxID_OK);
    EXPECT_TRUE(settings.CopyFiles);
    EXPECT_EQ(settings.Fields.GetCount(), 2u);
}

// The export dialog: offered fields, checks by name, double-click, Finish
// refused without a field, Finish in list order, and the missing delimiter;
// in both layouts.
TEST_P(TextDialogs, ExportFieldListAndFinish) {
    for (long wizard : {0L, 1L}) {
        SCOPED_TRACE(wizard);
        UseWizards(wizard);
        ExportSettings settings;
        settings.Filename = m_dir.File("out.csv");
        settings.Fields.Add(FieldMap(3, "Path"));
        settings.Fields.Add(FieldMap(1, "ID"));
        settings.Fields.Add(FieldMap(100000 + static_cast<int>(m_trips), "Category: Trips"));
        settings.Fields.Add(FieldMap(5000, "Gone"));
        ExportDialog dialog(nullptr, &settings, m_catalog.get());
        EXPECT_EQ(Text(dialog.GetTitle()),
                  wizard ? "Export to Text File Wizard" : "Export to Text File");
        wxCheckListBox* list = dialog.m_fieldList;
        std::unique_ptr<CustomFieldDefArray> custom(m_catalog->GetCustomFields());
        std::unique_ptr<CategoryDefArray> categories(m_catalog->GetCategories());
        ASSERT_EQ(list->GetCount(), 13u + custom->GetCount() + categories->GetCount());
        EXPECT_EQ(Text(list->GetString(list->GetCount() - 1)), "Category: Trips");
        EXPECT_EQ(Text(list->GetString(0)), "ID");
        EXPECT_EQ(Text(list->GetString(12)), "{Local Image Filename}");
        ASSERT_EQ(dialog.m_fieldIds.size(), list->GetCount());
        wxCommandEvent dclick(wxEVT_LISTBOX_DCLICK, ID_TEXTIO_FIELD_LIST);
        dialog.GetEventHandler()->ProcessEvent(dclick);
        for (unsigned int i = 0; i < list->GetCount(); ++i) EXPECT_TRUE(list->IsChecked(i));
        dialog.GetEventHandler()->ProcessEvent(dclick);
        for (unsigned int i = 0; i < list->GetCount(); ++i) EXPECT_FALSE(list->IsChecked(i));
        {
            SCOPED_TRACE("no field ticked");
            lvtest::LogCapture log;
            for (int page = 0; page < (wizard ? 3 : 1); ++page)
                Press(&dialog,
                      wizard ? static_cast<int>(ID_TEXTIO_NEXT) : static_cast<int>(wxID_OK));
            EXPECT_EQ(dialog.GetReturnCode(), 0);
            EXPECT_TRUE(log.Mentions("Must select at least one field to export!")) << log.Text();
            EXPECT_EQ(settings.Fields.GetCount(), 4u) << "the refused Finish changed the fields";
            if (wizard) {
                Press(&dialog, ID_TEXTIO_BACK);
                Press(&dialog, ID_TEXTIO_BACK);
            }
        }
        list->Check(2);
        list->Check(0);
        list->Check(list->GetCount() - 1);  // the last category, "Trips"
        dialog.m_delimiter.choice->SetStringSelection("Other");
        Press(&dialog, wizard ? static_cast<int>(ID_TEXTIO_NEXT) : static_cast<int>(wxID_OK));
        if (wizard) {  // page by page up to Finish
            Press(&dialog, ID_TEXTIO_NEXT);
            Press(&dialog, ID_TEXTIO_NEXT);
        }
        EXPECT_EQ(dialog.GetReturnCode(), 0);
        // The wizard keeps the page without a delimiter.
        if (wizard) {
            EXPECT_EQ(dialog.m_pager->GetCurrentPage(), 1);
        }
        dialog.m_delimiter.text->SetValue(";");
        if (wizard) Press(&dialog, ID_TEXTIO_NEXT);
        Press(&dialog, wizard ? static_cast<int>(ID_TEXTIO_NEXT) : static_cast<int>(wxID_OK));
        ASSERT_EQ(dialog.GetReturnCode(), wxID_OK);
        EXPECT_EQ(settings.FieldDelimiter, ';');
        ASSERT_EQ(settings.Fields.GetCount(), 3u);
        EXPECT_EQ(settings.Fields[0].FieldId, 1);
        EXPECT_EQ(settings.Fields[1].FieldId, 3);
        EXPECT_EQ(Text(settings.Fields[2].FieldName), "Category: Trips");
    }
}

// Finish with the name of an existing file in the box (typed, not chosen
// through Browse) asks before the export replaces it: No keeps the dialog
// open on the name, Yes ends it; a new name asks nothing.
TEST_P(TextDialogs, ExportFinishAsksBeforeReplacingTheFileNamed) {
    UseWizards(0);
    const std::string existing = m_dir.File("kept.csv");
    ASSERT_TRUE(lvtest::WriteFile(existing, "kept\n"));
    std::vector<std::string> asked;
    for (int answer : {wxID_NO, wxID_YES}) {
        SCOPED_TRACE(answer == wxID_NO ? "No" : "Yes");
        ExportSettings settings;
        settings.Fields.Add(FieldMap(1, "ID"));  // Finish wants a field
        ExportDialog dialog(nullptr, &settings, m_catalog.get());
        dialog.m_filenameText->SetValue(wxString::FromUTF8(existing));
        lvtest::DialogScript script([&asked, answer](wxDialog* box) {
            if (auto* message = dynamic_cast<wxMessageDialog*>(box))
                asked.push_back(message->GetMessage().utf8_string());
            return answer;
        });
        Press(&dialog, wxID_OK);
        EXPECT_EQ(dialog.GetReturnCode(), answer == wxID_YES ? wxID_OK : 0);
        EXPECT_EQ(lvtest::ReadFile(existing), "kept\n") << "the dialog itself writes nothing";
    }
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0],
              "File '" + existing + "' already exists, do you really want to overwrite it?");
    ExportSettings settings;
    settings.Fields.Add(FieldMap(1, "ID"));  // Finish wants a field
    ExportDialog dialog(nullptr, &settings, m_catalog.get());
    dialog.m_filenameText->SetValue(wxString::FromUTF8(m_dir.File("new.csv")));
    lvtest::DialogScript none;  // a question fails the test
    Press(&dialog, wxID_OK);
    EXPECT_EQ(dialog.GetReturnCode(), wxID_OK);
}

// A character outside ASCII typed under "Other" is refused by name in every
// row of both dialogs, never taken silently as "none".
TEST_P(TextDialogs, AnOtherCharacterOutsideAsciiIsRefusedByName) {
    UseWizards(0);
    const struct {
        const char* row;
        const wchar_t* typed;
        const char* role;
    } cases[] = {
        {"delimiter", L"\u00A7", "field delimiter"},
        {"quote", L"\u00AB", "quote character"},
        {"escape", L"\u00E9", "escape character"},
    };
    for (bool import : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(import ? "import " : "export ") + c.row);
            ImportSettings importSettings;
            importSettings.Filename = WriteInput("a.png,b\n");
            ExportSettings exportSettings;
            exportSettings.Filename = m_dir.File("out.csv");
            std::unique_ptr<wxDialog> dialog;
            SeparatorRow row;
            if (import) {
                auto* d = new ImportDialog(nullptr, &importSettings, m_catalog.get());
                dialog.reset(d);
                row = c.row[0] == 'd' ? d->m_delimiter : c.row[0] == 'q' ? d->m_quote : d->m_escape;
            } else {
                auto* d = new ExportDialog(nullptr, &exportSettings, m_catalog.get());
                dialog.reset(d);
                row = c.row[0] == 'd' ? d->m_delimiter : c.row[0] == 'q' ? d->m_quote : d->m_escape;
            }
            row.choice->SetStringSelection("Other");
            row.text->SetValue(wxString(c.typed));
            lvtest::LogCapture log;
            Press(dialog.get(), wxID_OK);
            EXPECT_EQ(dialog->GetReturnCode(), 0) << "the dialog stays open";
            const std::vector<std::string> errors = log.Errors();
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_NE(errors[0].find(wxString(c.typed).utf8_string()), std::string::npos)
                << errors[0];
            EXPECT_NE(errors[0].find(c.role), std::string::npos) << errors[0];
        }
    }
}

// Finish refuses a mapping without the local image file name and stays open
// with every setting made; the message names the field when the columns were
// mapped to "Filename" or "Path", which only describe the entry.
TEST_P(TextDialogs, FinishWithoutTheImageFileColumnStaysOpenAndNamesTheField) {
    UseWizards(0);
    const struct {
        const char* header;
        bool namesField;
        int result;
    } cases[] = {
        {"Filename,Path", true, 0},
        {"Author,Path", true, 0},
        {"Author,Volume", false, 0},
        {"{Local Image Filename},Path", false, wxID_OK},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header);
        ImportSettings settings;
        settings.Filename = WriteInput(std::string(c.header) + "\na.png,/pics\n");
        settings.FieldDelimiter = ',';
        settings.FirstLineIsFieldDefs = true;
        ImportDialog dialog(nullptr, &settings, m_catalog.get());
        dialog.m_skipDupsCheck->SetValue(!dialog.m_skipDupsCheck->GetValue());
        const bool skip = dialog.m_skipDupsCheck->GetValue();
        lvtest::LogCapture log;
        Press(&dialog, wxID_OK);
        EXPECT_EQ(dialog.GetReturnCode(), c.result);
        if (c.result == wxID_OK) continue;
        EXPECT_EQ(dialog.m_skipDupsCheck->GetValue(), skip) << "the settings made stay";
        const std::vector<std::string> errors = log.Errors();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("Import fields must contain image filename!"), std::string::npos);
        EXPECT_EQ(errors[0].find("{Local Image Filename}") != std::string::npos, c.namesField)
            << errors[0];
    }
}

// A byte-order mark before the header line does not hide the first column's
// name: "Filename" maps as it does without the mark.
TEST_P(TextDialogs, AByteOrderMarkBeforeTheHeaderIsSkipped) {
    UseWizards(0);
    std::vector<std::string> mapped;
    for (const char* mark : {"", "\xEF\xBB\xBF"}) {
        ImportSettings settings;
        settings.Filename = WriteInput(std::string(mark) + "Filename,Author\na.png,Ann\n");
        settings.FieldDelimiter = ',';
        settings.FirstLineIsFieldDefs = true;
        ImportDialog dialog(nullptr, &settings, m_catalog.get());
        ASSERT_EQ(dialog.m_fieldGrid->GetNumberRows(), 2);
        mapped.push_back(Text(dialog.m_fieldGrid->GetCellValue(0, 1)));
    }
    EXPECT_NE(mapped[0], "{None}");
    EXPECT_EQ(mapped[1], mapped[0]);
}

// Each wizard page as the user sees it: every control placed, with room, none
// over another (the shared layout check), page by page up to Finish.
TEST_P(TextDialogs, WizardPagesAreLaidOutOnScreen) {
    UseWizards(1);
    {
        ImportSettings settings;
        // Finish takes only a mapping that names the image file.
        settings.Fields.Add(FieldMap(FIELD_MAP_LOCAL_IMAGE_FILENAME, "{Local Image Filename}"));
        ImportDialog dialog(nullptr, &settings, m_catalog.get());
        dialog.Show();
        lvtest::Pump();
        for (int page = 0; page < 4; ++page) {
            SCOPED_TRACE("import page " + std::to_string(page));
            lvtest::ExpectCleanLayout(&dialog);
            if (page == 0) dialog.m_filenameText->SetValue(WriteInput("a.png,b,c\n"));
            Press(&dialog, ID_TEXTIO_NEXT);
        }
        EXPECT_EQ(dialog.GetReturnCode(), wxID_OK);
    }
    {
        ExportSettings settings;
        settings.Fields.Add(FieldMap(1, "ID"));  // Finish wants a field
        ExportDialog dialog(nullptr, &settings, m_catalog.get());
        dialog.Show();
        lvtest::Pump();
        for (int page = 0; page < 3; ++page) {
            SCOPED_TRACE("export page " + std::to_string(page));
            lvtest::ExpectCleanLayout(&dialog);
            if (page == 0) {
                // A path of the usual length shows whole, its start included.
                dialog.m_filenameText->SetValue("/home/ann/Pictures/exports/family.csv");
                lvtest::Pump();
                wxTextCtrl* box = dialog.m_filenameText;
                EXPECT_GE(box->GetSize().x,
                          box->GetSizeFromTextSize(box->GetTextExtent(box->GetValue()).x).x);
                dialog.m_filenameText->SetValue(m_dir.File("out.csv"));
            }
            Press(&dialog, ID_TEXTIO_NEXT);
        }
        EXPECT_EQ(dialog.GetReturnCode(), wxID_OK);
    }
}

// The single forms give their lists room: the import's grid shows rows, the
// export's list a dozen fields, and nothing else is cut.
TEST_P(TextDialogs, SingleFormsGiveTheirListsRoom) {
    UseWizards(0);
    {
        ImportSettings settings;
        settings.Filename = WriteInput("a.png,b,c\n");
        ImportDialog dialog(nullptr, &settings, m_catalog.get());
        dialog.Show();
        lvtest::Pump();
        lvtest::ExpectCleanLayout(&dialog);
        wxGrid* grid = dialog.m_fieldGrid;
        EXPECT_GE(grid->GetClientSize().y, grid->GetColLabelSize() + 3 * grid->GetDefaultRowSize());
    }
    {
        ExportSettings settings;
        ExportDialog dialog(nullptr, &settings, m_catalog.get());
        dialog.Show();
        lvtest::Pump();
        lvtest::ExpectCleanLayout(&dialog);
        EXPECT_GE(dialog.m_fieldList->GetClientSize().y, 10 * dialog.m_fieldList->GetCharHeight());
    }
}

TEXTIO_INSTANTIATE_STORAGES(TextDialogs);

}  // namespace
