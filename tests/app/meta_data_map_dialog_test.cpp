// The meta-data map dialog, driven with the mouse and keyboard: what OK
// writes into the record, what Cancel and a refused description leave, and
// the custom-field box that Ignore disables.
#include "app/meta_data_map_dialog.h"

#include "app/meta_data_maps.h"
#include "catalog/definitions.h"
#include "catalog/xb_photheca.h"
#include "foundation/rtype_ctrl.h"

#include "test_env.h"
#include "test_helpers.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/log.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

void Settle() {
    for (int i = 0; i < 5; ++i) {
        wxYield();
        wxMilliSleep(20);
    }
}

void ClickOn(wxWindow* window) {
    wxUIActionSimulator sim;
    const wxRect rect = window->GetScreenRect();
    sim.MouseMove(rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2));
    Settle();
    sim.MouseClick();
    Settle();
}

// Replaces the text of a field: a click into it, Ctrl+A, then the keys.
void TypeInto(wxWindow* field, const std::string& text) {
    ClickOn(field);
    wxUIActionSimulator sim;
    sim.Char('A', wxMOD_CONTROL);
    Settle();
    if (text.empty()) {
        sim.Char(WXK_DELETE);
    } else {
        sim.Text(text.c_str());
    }
    Settle();
}

struct DialogRun {
    int result = 0;
    std::vector<std::string> items;  // of the custom-field box
    int selection = wxNOT_FOUND;
    std::string fieldText;
    bool comboEnabledAtStart = false;
    bool comboEnabledAfterInput = false;
    std::string errors;
};

// Shows the dialog over `map`, runs `input` once it is up, then presses
// `button` with the mouse (Cancel after a refused OK).
DialogRun RunDialog(MetaDataMap* map, const std::function<void(MetaDataMapDialog*)>& input,
                    int button, ptPhotheca* catalog = nullptr) {
    DialogRun run;
    lvtest::LogCapture errors;
    MetaDataMapDialog dialog(nullptr, map, catalog);
    dialog.CallAfter([&] {
        Settle();
        wxComboBox* combo = dialog.GetCustomFieldCombo();
        for (const wxString& item : combo->GetStrings()) run.items.push_back(item.utf8_string());
        run.selection = combo->GetSelection();
        run.fieldText = combo->GetValue().utf8_string();
        dialog.UpdateWindowUI(wxUPDATE_UI_RECURSE);
        run.comboEnabledAtStart = dialog.GetCustomFieldCombo()->IsEnabled();
        input(&dialog);
        dialog.UpdateWindowUI(wxUPDATE_UI_RECURSE);
        run.comboEnabledAfterInput = dialog.GetCustomFieldCombo()->IsEnabled();
        ClickOn(dialog.FindWindow(button));
        if (dialog.IsModal()) dialog.EndModal(-1);  // refused: stays open
    });
    run.result = dialog.ShowModal();
    for (const std::string& error : errors.Errors()) run.errors += error + "\n";
    return run;
}

MetaDataMap Map(bool ignore, const char* description, const char* field) {
    MetaDataMap map;
    map.m_ignore = ignore;
    map.m_description = wxString::FromUTF8(description);
    map.m_customField = wxString::FromUTF8(field);
    return map;
}

TEST(MetaDataMapDialog, OkWritesTheRecordAsTypedWithTrailingBlanksRemoved) {
    const struct Case {
        const char* name;
        MetaDataMap start;
        const char* description;  // null: left as it is
        const char* field;        // null: left as it is
        bool toggleIgnore;
        MetaDataMap expected;
    } cases[] = {
        {"new map", Map(false, "", ""), "EXIF Model", "Camera", false,
         Map(false, "EXIF Model", "Camera")},
        {"trailing blanks go, leading stay", Map(false, "", ""), "  Lens  ", " Optics\t ", false,
         Map(false, "  Lens", " Optics")},
        {"ignored keeps the field name", Map(false, "Flash", "Flash Used"), nullptr, nullptr, true,
         Map(true, "Flash", "Flash Used")},
        {"a field the catalog lacks is kept", Map(false, "ISO", "No Such Field"), nullptr, nullptr,
         false, Map(false, "ISO", "No Such Field")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MetaDataMap map = c.start;
        const DialogRun run = RunDialog(
            &map,
            [&c](MetaDataMapDialog* dialog) {
                if (c.description != nullptr) TypeInto(dialog->GetDescriptionText(), c.description);
                if (c.field != nullptr) TypeInto(dialog->GetCustomFieldCombo(), c.field);
                if (c.toggleIgnore) ClickOn(dialog->GetIgnoreCheck());
            },
            wxID_OK);
        EXPECT_EQ(run.result, wxID_OK);
        EXPECT_EQ(map.m_ignore, c.expected.m_ignore);
        EXPECT_EQ(map.m_description, c.expected.m_description);
        EXPECT_EQ(map.m_customField, c.expected.m_customField);
        EXPECT_EQ(run.errors, "");
    }
}

TEST(MetaDataMapDialog, IgnoreDisablesTheFieldBoxAndUncheckingEnablesIt) {
    MetaDataMap map = Map(true, "Orientation", "Turn");
    const DialogRun run = RunDialog(
        &map, [](MetaDataMapDialog* dialog) { ClickOn(dialog->GetIgnoreCheck()); }, wxID_OK);
    EXPECT_FALSE(run.comboEnabledAtStart);
    EXPECT_TRUE(run.comboEnabledAfterInput);
    EXPECT_EQ(run.result, wxID_OK);
    EXPECT_FALSE(map.m_ignore);
    EXPECT_EQ(map.m_customField, "Turn");
}

TEST(MetaDataMapDialog, CancelATooLongAndAnEmptyDescriptionLeaveTheRecordUntouched) {
    MetaDataMap map = Map(false, "Artist", "Author");
    DialogRun run = RunDialog(
        &map,
        [](MetaDataMapDialog* dialog) {
            TypeInto(dialog->GetDescriptionText(), "Changed");
            ClickOn(dialog->GetIgnoreCheck());
        },
        wxID_CANCEL);
    EXPECT_EQ(run.result, wxID_CANCEL);
    EXPECT_FALSE(map.m_ignore);
    EXPECT_EQ(map.m_description, "Artist");

    // Typing stops at 255 characters; a longer text that got there
    // otherwise is refused by OK.
    map = Map(false, std::string(256, 'x').c_str(), "Author");
    run = RunDialog(
        &map, [](MetaDataMapDialog*) {}, wxID_OK);
    EXPECT_NE(run.result, wxID_OK) << "the dialog stayed open";
    EXPECT_NE(run.errors.find("Input value too long"), std::string::npos) << run.errors;
    EXPECT_EQ(map.m_description.length(), 256u);

    // A map without a description would be a row nobody can see or match:
    // OK refuses it, naming the box, and the record keeps its old values.
    map = Map(false, "Old", "F");
    run = RunDialog(
        &map, [](MetaDataMapDialog* dialog) { TypeInto(dialog->GetDescriptionText(), ""); },
        wxID_OK);
    EXPECT_NE(run.result, wxID_OK) << "the dialog stayed open";
    EXPECT_EQ(run.errors, "Meta Data Desc cannot be empty!\n");
    EXPECT_EQ(map.m_description, "Old");
}

// With a catalog the box offers its custom fields in the catalog's order,
// with the record's field selected; a name the catalog lacks is shown as
// text with nothing selected, and both are kept by OK.
TEST(MetaDataMapDialog, TheFieldBoxOffersTheCatalogsCustomFields) {
    lvtest::ScopedTempDir folder;
    xbPhotheca catalog(nullptr);
    ASSERT_TRUE(catalog.Create(folder.File("fields.phb")));
    std::vector<std::string> names;
    {
        std::unique_ptr<CustomFieldDefArray> fields(catalog.GetCustomFields());
        ASSERT_TRUE(fields);
        for (size_t i = 0; i < fields->GetCount(); ++i)
            names.push_back(fields->Item(i).GetDescription().utf8_string());
    }
    ASSERT_GE(names.size(), 3u);
    const struct {
        std::string field;
        int selection;
    } cases[] = {{names[2], 2}, {names[0], 0}, {"No Such Field", wxNOT_FOUND}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        MetaDataMap map = Map(false, "Keywords", c.field.c_str());
        const DialogRun run = RunDialog(
            &map, [](MetaDataMapDialog*) {}, wxID_OK, &catalog);
        EXPECT_EQ(run.items, names);
        EXPECT_EQ(run.selection, c.selection);
        EXPECT_EQ(run.fieldText, c.field);
        EXPECT_EQ(run.result, wxID_OK);
        EXPECT_EQ(map.m_customField.utf8_string(), c.field);
    }
    catalog.Close();
}

}  // namespace
