// QueryDialog: rows to conditions and back, the row vocabulary, the enable
// cascade, the keyword check and saved queries in a real catalog.
#include "browser/query_dialog.h"

#include "browser/query_value_panel.h"
#include "catalog/query_conditions.h"
#include "catalog/vocabulary.h"
#include "foundation/help_pages.h"
#include "foundation/rtype_ctrl.h"

#include "browser_fixture.h"
#include "dialog_expect.h"
#include "layout_check.h"
#include "screen_helpers.h"

#include <gtest/gtest.h>
#include <wx/choicdlg.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/textdlg.h>

namespace {

using lvtest::CatalogFixture;
using lvtest::ExpectDialog;
using lvtest::Storage;

// Selects item `index` of a combo as the user does: the selection, then the event.
void Choose(wxComboBox* combo, int index) {
    // SetSelection changes the combo without sending an event, so the dialog would not notice the
    // choice. The event below has to be made and processed by hand.
    combo->SetSelection(index);
    wxCommandEvent event(wxEVT_COMBOBOX, combo->GetId());
    event.SetEventObject(combo);
    // The event carries the index as well, so a handler that asks the event and one that asks the
    // combo get the same answer.
    event.SetInt(index);
    combo->GetEventHandler()->ProcessEvent(event);
}

// Sends the OK button's event to a dialog that is not running modally. The handler has finished
// when this returns, so a test can read the return code and the query at once.
void PressOk(QueryDialog& dialog) {
    wxCommandEvent event(wxEVT_BUTTON, wxID_OK);
    dialog.ProcessWindowEvent(event);
}

// Lists the operator codes of a condition combo in the order of its items. Each code is an integer
// kept in the item's client data pointer, so it is cast back through an integer of pointer width
// before it is narrowed to int.
std::vector<int> Operators(wxComboBox* combo) {
    std::vector<int> codes;
    for (unsigned int i = 0; i < combo->GetCount(); ++i)
        codes.push_back(static_cast<int>(reinterpret_cast<wxUIntPtr>(combo->GetClientData(i))));
    return codes;
}

// Makes a query from its text form, one condition a line: the LogOp, the kind of field, the
// operator, the field id and the value, parted by "|". In "0|3|2|0|sunset" the kind 3 is a keyword
// and the operator 2 is "is equal to". The description is not part of that text and is set apart
// from it.
SavedQuery QueryOf(const wxString& text, const wxString& description = "untitled") {
    SavedQuery query;
    query.Parse(text);
    query.SetDescription(description);
    return query;
}

// Each test runs once for each storage given at the end of the file, every time with a catalog of
// its own.
class QueryDialogTest : public ::testing::TestWithParam<Storage> {
protected:
    kvHelpPageStack helpPages;
    // A fatal failure in SetUp makes gtest skip the test body, so no test opens a dialog on a
    // catalog that could not be made.
    void SetUp() override { ASSERT_TRUE(fixture.Ok()); }
    // The dialog keeps the pointer and OK writes the rows back through it, so the query must
    // outlive the dialog. The tests declare the query first for that reason. The dialog has no
    // parent and belongs to the caller.
    std::unique_ptr<QueryDialog> Open(SavedQuery* query, bool buttons = true) {
        return std::make_unique<QueryDialog>(nullptr, query, fixture.photheca.get(),
                                             "Find images where:", "Find Image", buttons);
    }
    // The fields stand in the same order as the items of a row's field combo, so the result can be
    // given to Choose as it is. It is -1 for a text that no field has; Choose would then clear the
    // selection.
    int FieldIndex(const wxString& text, const QueryDialog& dialog) {
        const auto& fields = dialog.GetFields();
        for (size_t i = 0; i < fields.size(); ++i)
            if (fields[i].text == text) return static_cast<int>(i);
        return -1;
    }
    // GetParam() can be used in a member initializer because gtest sets the parameter before it
    // constructs the fixture.
    CatalogFixture fixture{GetParam()};
};

TEST_P(QueryDialogTest, EmptyQueryOkGivesOneEmptyKeywordCondition) {
    SavedQuery query = QueryOf("");
    auto dialog = Open(&query);
    EXPECT_EQ("querydialog.html", kvCurrentHelpPage());
    // The first row has no condition before it to be joined to, hence no LogOp combo.
    EXPECT_EQ(nullptr, dialog->GetLogOpCombo(0));
    EXPECT_EQ("Keyword", dialog->GetFieldCombo(0)->GetStringSelection());
    EXPECT_EQ("is equal to", dialog->GetConditionCombo(0)->GetStringSelection());
    PressOk(*dialog);
    EXPECT_EQ(wxID_OK, dialog->GetReturnCode());
    // A row left at its defaults still counts as a condition: kind 3 for the keyword, operator 2
    // for "is equal to", and nothing after the last "|". An empty query therefore does not stay
    // empty after OK.
    EXPECT_EQ("0|3|2|0|\n", query.Format());
    EXPECT_EQ(0, query[0].GetCustomType());
    EXPECT_EQ("untitled", query.GetDescription());
}

// Every field kind, operator set and value type: shown in the rows, built
// back, stored in the catalog, loaded into a new dialog and built again.
TEST_P(QueryDialogTest, ConditionsRoundTripThroughRowsTextAndCatalog) {
    const CatalogFixture& f = fixture;
    // The conditions are split over three texts because the dialog has ten rows; this text and the
    // next fill all of them. Values stand here in the form the panels give back, padding included,
    // or the comparison would fail: the image id 42 is ten digits with leading zeros, the width
    // 640 is five characters with leading blanks.
    const wxString text = wxString::Format(
        "0|3|2|0|sunset\n"
        "0|2|3|0|%ld\n"
        "1|0|6|0|0000000042\n"
        "0|0|12|1|img_\n"
        "1|0|9|2|/home/ann\n"
        "0|0|13|3|VOL\n"
        "0|0|2|4|GIF\n"
        "1|0|7|5|  640\n"
        "0|0|4|6|  480\n"
        "0|0|5|7|   1234567\n",
        f.categoryAnts);
    // The fourth part of a custom condition is the id the catalog gave to the field, so it has to
    // be filled in at run time. All dates and times have fourteen digits: a date alone ends in six
    // zeros, a time alone begins with eight.
    const wxString text2 = wxString::Format(
        "0|0|6|8|20200301103000\n"
        "0|0|4|11|20211231235900\n"
        "1|0|3|12|2\n"
        "0|0|2|13|1\n"
        "0|1|10|%ld|Paris\n"
        "1|1|4|%ld|20200301000000\n"
        "0|1|0|%ld|00000000103000\n"
        "0|1|7|%ld|20200301103000\n"
        "1|1|12|%ld|Canon\n"
        "0|1|6|%ld|  7\n",
        f.fieldString, f.fieldDate, f.fieldTime, f.fieldDateTime, f.fieldList, f.fieldNumber);
    const wxString text3 = wxString::Format("0|1|13|%ld|long note\n", f.fieldMemo);
    for (const wxString& expected : {text, text2, text3}) {
        SCOPED_TRACE(expected.ToStdString());
        SavedQuery query = QueryOf(expected, "round trip");
        auto dialog = Open(&query);
        SavedQuery built;
        dialog->BuildQuery(built);
        EXPECT_EQ(expected, built.Format());
        EXPECT_EQ("round trip", built.GetDescription());
        // What is saved is the query built from the rows, not the one parsed from the text. The
        // three rounds share one description, so each save has to replace the query of the round
        // before.
        ASSERT_TRUE(fixture.photheca->SaveQuery(built)) << fixture.photheca->GetLastErrorText();

        // The caller owns the loaded query.
        std::unique_ptr<SavedQuery> loaded(fixture.photheca->LoadQuery("round trip"));
        ASSERT_NE(nullptr, loaded);
        SavedQuery empty;
        auto second = Open(&empty);
        // This dialog was opened on an empty query, so whatever its rows now hold can only have
        // come from the catalog.
        second->ShowQuery(*loaded);
        SavedQuery again;
        second->BuildQuery(again);
        EXPECT_EQ(expected, again.Format());
    }
}

// The text form names a custom field by its id and has no part for its type. The type of a built
// condition therefore has to come from the field chosen in the row.
TEST_P(QueryDialogTest, BuiltCustomConditionsCarryTheFieldType) {
    const CatalogFixture& f = fixture;
    SavedQuery query = QueryOf(wxString::Format("0|1|2|%ld|x\n0|1|2|%ld|  1\n0|1|2|%ld|Canon\n",
                                                f.fieldString, f.fieldNumber, f.fieldList));
    auto dialog = Open(&query);
    SavedQuery built;
    dialog->BuildQuery(built);
    // Fatal, because the lines below index the conditions.
    ASSERT_EQ(3u, built.GetCount());
    EXPECT_EQ(CUSTOM_FIELD_STRING, built[0].GetCustomType());
    EXPECT_EQ(CUSTOM_FIELD_NUMBER, built[1].GetCustomType());
    EXPECT_EQ(CUSTOM_FIELD_STRING_LIST, built[2].GetCustomType());
}

// All choices are made in the same row, one after the other, so each case also shows that nothing
// of the field before it remains: value type, rtype, text and operators are all replaced.
TEST_P(QueryDialogTest, RowVocabularyFollowsTheChosenField) {
    // The operator codes offered fall into three sets: 2 and 3 alone, 2 to 7, and all fourteen
    // from 0 to 13. Keywords, categories and the fixed lists take the first, numbers and the
    // catalog's own dates the second, free text and the custom fields other than numbers the
    // third.
    const std::vector<int> equality = {2, 3};
    const std::vector<int> comparison = {2, 3, 4, 5, 6, 7};
    std::vector<int> full;
    for (int op = 0; op < 14; ++op) full.push_back(op);
    const struct {
        const char* field;
        int valueType;
        const char* rtype;  // the panel's rtype afterwards; null: not checked
        // Points to one of the vectors above, which must stay unchanged while the table is in use.
        const std::vector<int>* operators;
    } cases[] = {
        {"Keyword", QUERY_VALUE_TEXT, "A100", &equality},
        {"Category", QUERY_VALUE_CATEGORIES, nullptr, &equality},
        {"Image ID", QUERY_VALUE_NUMBER, "10Z,0 9999999999", &comparison},
        {"Filename", QUERY_VALUE_TEXT, "A100", &full},
        {"Path", QUERY_VALUE_TEXT, "A255", &full},
        {"Volume", QUERY_VALUE_TEXT, "A255", &full},
        {"Type", QUERY_VALUE_IMAGE_TYPES, nullptr, &equality},
        {"Width", QUERY_VALUE_NUMBER, "5I,0 99999", &comparison},
        {"Height", QUERY_VALUE_NUMBER, "5I,0 99999", &comparison},
        {"Datasize", QUERY_VALUE_NUMBER, "10I,0 9999999999", &comparison},
        {"Image Create Date", QUERY_VALUE_DATETIME, nullptr, &comparison},
        {"Image Mod Date", QUERY_VALUE_DATETIME, nullptr, &comparison},
        {"Entry Create Date", QUERY_VALUE_DATETIME, nullptr, &comparison},
        {"Entry Mod Date", QUERY_VALUE_DATETIME, nullptr, &comparison},
        {"Image Storage Type", QUERY_VALUE_STORAGE_TYPES, nullptr, &equality},
        {"Local File Available", QUERY_VALUE_YES_NO, nullptr, &equality},
        {"Location", QUERY_VALUE_TEXT, "A40", &full},
        {"Shot on", QUERY_VALUE_DATE, nullptr, &full},
        {"Shot at", QUERY_VALUE_TIME, nullptr, &full},
        {"Printed", QUERY_VALUE_DATETIME, nullptr, &full},
        {"Camera", QUERY_VALUE_CHOICES, nullptr, &full},
        {"Rating", QUERY_VALUE_NUMBER, "3I,0 100", &comparison},
        {"Notes", QUERY_VALUE_TEXT, "A100,", &full},
    };
    SavedQuery query;
    auto dialog = Open(&query);
    // The seven are the fixture's custom fields, from "Location" to "Notes" in the table. A field
    // added to the fixture changes this count and needs a case of its own.
    ASSERT_EQ(QUERY_FIXED_FIELD_COUNT + 7, static_cast<int>(dialog->GetFields().size()));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        const int index = FieldIndex(c.field, *dialog);
        ASSERT_GE(index, 0);
        // Put in before the choice so that the check for an empty text below has something to be
        // emptied.
        dialog->GetValuePanel(3)->SetValue("leftover");
        Choose(dialog->GetFieldCombo(3), index);
        EXPECT_EQ(c.valueType, dialog->GetValuePanel(3)->GetValueType());
        if (c.rtype != nullptr) {
            EXPECT_EQ(c.rtype, dialog->GetValuePanel(3)->GetRType());
            EXPECT_EQ("", dialog->GetValuePanel(3)->GetTextCtrl()->GetValue());
        }
        EXPECT_EQ(*c.operators, Operators(dialog->GetConditionCombo(3)));
        // Position 0 is not a fixed operator: it is code 2 in the two shorter sets and code 0 in
        // the full one. Code that selects by position has to know which set the field has.
        EXPECT_EQ(0, dialog->GetConditionCombo(3)->GetSelection());
    }
    // A field index of -1 stands for no field and leaves the row without operators.
    dialog->UpdateConditionChoices(3, -1);
    EXPECT_EQ(0u, dialog->GetConditionCombo(3)->GetCount());
}

// A date, time or date-time value shows its month, day and every field
// whole in the running toolkit: the shown dialog passes the layout check
// with each kind of date field chosen.
TEST_P(QueryDialogTest, DateValuesHaveRoomForTheirFields) {
    SavedQuery query;
    auto dialog = Open(&query);
    // Shown without a modal loop, so that the windows have their real sizes when the layout is
    // checked and the test keeps control.
    dialog->Show();
    for (const char* field : {"Image Create Date", "Shot on", "Shot at", "Printed"}) {
        SCOPED_TRACE(field);
        Choose(dialog->GetFieldCombo(0), FieldIndex(field, *dialog));
        lvtest::ExpectCleanLayout(dialog.get());
        // The field is part of the name, so the four pictures do not overwrite one another.
        lvtest::SaveScreenshot(dialog.get(), std::string("query-date-") + field);
    }
    dialog->Hide();
}

TEST_P(QueryDialogTest, RowsAreEnabledOneAfterTheOther) {
    SavedQuery query;
    auto dialog = Open(&query);
    // The enabled state follows from update events, which wxWidgets otherwise sends in idle time.
    // No event loop runs here, so they are forced after each change; the flag carries them down to
    // the controls inside the dialog.
    auto update = [&] { dialog->UpdateWindowUI(wxUPDATE_UI_RECURSE); };
    update();
    EXPECT_TRUE(dialog->GetFieldCombo(0)->IsEnabled());
    // The LogOp of row 1 is open while the rest of that row is not, because choosing it is what
    // brings the row into use.
    EXPECT_TRUE(dialog->GetLogOpCombo(1)->IsEnabled());
    EXPECT_FALSE(dialog->GetFieldCombo(1)->IsEnabled());
    EXPECT_FALSE(dialog->GetConditionCombo(1)->IsEnabled());
    EXPECT_FALSE(dialog->GetValuePanel(1)->IsEnabled());
    EXPECT_FALSE(dialog->GetLogOpCombo(2)->IsEnabled());

    // Item 0 of a LogOp combo is the blank one, so the items 1 and 2 both put their row in use.
    // With rows 1 and 2 in use, the LogOp of row 3 is the next to open.
    Choose(dialog->GetLogOpCombo(1), 1);
    Choose(dialog->GetLogOpCombo(2), 2);
    update();
    EXPECT_TRUE(dialog->GetFieldCombo(1)->IsEnabled());
    EXPECT_TRUE(dialog->GetValuePanel(2)->IsEnabled());
    EXPECT_TRUE(dialog->GetLogOpCombo(3)->IsEnabled());

    // "is empty" needs no value.
    Choose(dialog->GetFieldCombo(0), FieldIndex("Filename", *dialog));
    // Filename has the full operator set, so position 0 is "is empty". With the Keyword field of a
    // new row the same position would be "is equal to", which does need a value.
    Choose(dialog->GetConditionCombo(0), 0);
    update();
    EXPECT_FALSE(dialog->GetValuePanel(0)->IsEnabled());
    // In the full set position and code are the same, so this is code 2, "is equal to".
    Choose(dialog->GetConditionCombo(0), 2);
    update();
    EXPECT_TRUE(dialog->GetValuePanel(0)->IsEnabled());

    // A blank LogOp cuts off the rows below it, which keep their own LogOp but
    // are shown disabled and build no condition.
    Choose(dialog->GetLogOpCombo(1), 0);
    update();
    EXPECT_FALSE(dialog->GetLogOpCombo(2)->IsEnabled());
    // Kept, so that the row comes back as it was once row 1 gets a LogOp again.
    EXPECT_EQ(2, dialog->GetLogOpCombo(2)->GetSelection());
    EXPECT_FALSE(dialog->GetFieldCombo(2)->IsEnabled());
    // A LogOp of its own is not enough: a row is in use only if the rows above it are too.
    EXPECT_FALSE(dialog->IsRowInUse(2));
    PressOk(*dialog);
    // Only row 0 is left, although row 2 still has its LogOp chosen.
    EXPECT_EQ(1u, query.GetCount());
}

// A blank at the start or inside a keyword is refused, one at the end is cut off. The lower-casing
// happens on the way into the query: "SunSet" is typed and "sunset" is stored. For "a|b" the line
// form writes "%7C" in place of the "|" and adds a further part, "%", after the value.
TEST_P(QueryDialogTest, KeywordValuesAreCheckedAndLowerCased) {
    const struct {
        const char* typed;
        bool accepted;
        const char* stored;
    } cases[] = {
        {"two words", false, nullptr}, {" lead", false, nullptr}, {"trail ", true, "trail"},
        {"SunSet", true, "sunset"},    {"a|b", true, "a%7Cb|%"},  // kept whole; the line form
                                                                  // escapes the "|"
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // The query starts with a condition on another field, so that a refused OK can be told
        // from one that wrote the keyword.
        SavedQuery query = QueryOf("0|0|2|1|keep\n", "mine");
        auto dialog = Open(&query);
        dialog->GetValuePanel(0)->SetValue("ignored");
        // Choosing the field empties the value, so "ignored" is gone before the typed text is put
        // in. The order matters: a value set before the field would be lost.
        Choose(dialog->GetFieldCombo(0), 0);
        dialog->GetValuePanel(0)->SetValue(c.typed);
        if (c.accepted) {
            PressOk(*dialog);
            EXPECT_EQ(wxID_OK, dialog->GetReturnCode());
            EXPECT_EQ(wxString::Format("0|3|2|0|%s\n", c.stored), query.Format());
        } else {
            // The refusal is a message box, which would wait for an answer without end. The macro
            // answers it, and fails the test if it does not appear.
            wxTEST_DIALOG(PressOk(*dialog), wxExpectModal<wxMessageDialog>(wxID_OK));
            EXPECT_EQ("0|0|2|1|keep\n", query.Format());
            // With any other return code than OK the caller takes the dialog as not confirmed.
            EXPECT_NE(wxID_OK, dialog->GetReturnCode());
        }
    }
}

TEST_P(QueryDialogTest, ShowingAQueryPacksItsRowsAndLeavesOutFieldsThatAreGone) {
    // No custom field has the id 99999, as after a field has been deleted from the catalog while a
    // saved query still names it.
    SavedQuery query =
        QueryOf("0|0|6|5|  100\n1|1|2|99999|gone\n1|0|2|6|  200\n0|3|2|0|dog\n", "packed");
    std::unique_ptr<QueryDialog> dialog;
    {
        // The query is shown while the dialog is being constructed, so the capture has to exist
        // before Open. One field that is gone gives one warning.
        lvtest::LogCapture log;
        dialog = Open(&query);
        ASSERT_EQ(1u, log.Warnings().size());
        EXPECT_NE(std::string::npos, log.Warnings()[0].find("no longer"));
    }
    SavedQuery built;
    dialog->BuildQuery(built);
    // The second condition is left out and the two after it move up a row, each with its own
    // LogOp. The "Or" that stood in the third line is now in row 1.
    EXPECT_EQ("0|0|6|5|  100\n1|0|2|6|  200\n0|3|2|0|dog\n", built.Format());
    EXPECT_EQ("Width", dialog->GetFieldCombo(0)->GetStringSelection());
    EXPECT_EQ("Or", dialog->GetLogOpCombo(1)->GetStringSelection());

    // Showing a shorter query empties the rows after it.
    dialog->ShowQuery(QueryOf("0|0|2|1|a\n", "short"));
    // BuildQuery replaces what the query held: three conditions before, one now.
    dialog->BuildQuery(built);
    EXPECT_EQ("0|0|2|1|a\n", built.Format());
    // The rows after the last condition go back to the state of a new dialog, a blank LogOp and
    // the Keyword field, so no old condition comes back when a LogOp is chosen there.
    EXPECT_EQ(0, dialog->GetLogOpCombo(2)->GetSelection());
    EXPECT_EQ("Keyword", dialog->GetFieldCombo(2)->GetStringSelection());
    EXPECT_EQ("short", dialog->GetDescription());

    // A query without conditions changes only the description.
    dialog->ShowQuery(QueryOf("", "nothing"));
    dialog->BuildQuery(built);
    EXPECT_EQ("0|0|2|1|a\n", built.Format());
    EXPECT_EQ("nothing", built.GetDescription());
}

// Of the twelve conditions f0 to f11 the rows take the first ten. OK then writes only these back,
// so the opener's query loses f10 and f11.
TEST_P(QueryDialogTest, AtMostTenConditionsAreShownAndBuilt) {
    wxString text;
    for (int i = 0; i < 12; ++i) text += wxString::Format("0|0|2|1|f%d\n", i);
    SavedQuery query = QueryOf(text);
    auto dialog = Open(&query);
    PressOk(*dialog);
    ASSERT_EQ(10u, query.GetCount());
    EXPECT_EQ("f9", query[9].GetValue());
}

TEST_P(QueryDialogTest, SavedQueryButtonsExistOnlyWhenAsked) {
    SavedQuery query;
    EXPECT_NE(nullptr, Open(&query, true)->FindWindow(ID_QUERY_LOAD));
    auto without = Open(&query, false);
    EXPECT_EQ(nullptr, without->FindWindow(ID_QUERY_LOAD));
    EXPECT_EQ(nullptr, without->FindWindow(ID_QUERY_SAVE));
    // Help does not depend on the flag; it is there without the saved query buttons too.
    EXPECT_NE(nullptr, without->FindWindow(wxID_HELP));
}

TEST_P(QueryDialogTest, SaveAndLoadQueriesByDescription) {
    SavedQuery query = QueryOf("");  // a new query, "untitled"
    auto dialog = Open(&query);
    dialog->GetValuePanel(0)->SetValue("cat");
    wxCommandEvent save(wxEVT_BUTTON, ID_QUERY_SAVE);
    wxString proposed;
    // An empty description is refused and asked for again; then "mine  ".
    int round = 0;
    // The macro answers the dialogs in the order listed and fails on one that is missing or not
    // expected. The order is therefore part of the test: the question, the refusal, the question
    // again.
    wxTEST_DIALOG(dialog->ProcessWindowEvent(save),
                  ExpectDialog<wxTextEntryDialog>([&](wxTextEntryDialog* entry) {
                      proposed = entry->GetValue();
                      // Blanks alone count as empty, since the description is trimmed before it is
                      // checked.
                      entry->SetValue("   ");
                      ++round;
                      return wxID_OK;
                  }),
                  wxExpectModal<wxMessageDialog>(wxID_OK),
                  ExpectDialog<wxTextEntryDialog>([&](wxTextEntryDialog* entry) {
                      entry->SetValue("mine  ");
                      ++round;
                      return wxID_OK;
                  }));
    EXPECT_EQ(2, round);
    EXPECT_EQ("untitled", proposed);
    // The trimmed description becomes the dialog's own, which is why the next save proposes "mine"
    // and no longer "untitled".
    EXPECT_EQ("mine", dialog->GetDescription());
    wxArrayString names = fixture.photheca->GetQueryNames();
    ASSERT_EQ(1u, names.GetCount());
    EXPECT_EQ("mine", names[0]);

    // Saving again under the proposed description replaces the query.
    dialog->GetValuePanel(0)->SetValue("dog");
    // Only the text entry is listed, so replacing a query under its own description brings up no
    // further question.
    wxTEST_DIALOG(dialog->ProcessWindowEvent(save),
                  ExpectDialog<wxTextEntryDialog>([&](wxTextEntryDialog* entry) {
                      proposed = entry->GetValue();
                      return wxID_OK;
                  }));
    EXPECT_EQ("mine", proposed);
    EXPECT_EQ(1u, fixture.photheca->GetQueryNames().GetCount());
    std::unique_ptr<SavedQuery> stored(fixture.photheca->LoadQuery(names[0]));
    ASSERT_NE(nullptr, stored);
    EXPECT_EQ("0|3|2|0|dog\n", stored->Format());

    // Load another query into the rows; Cancel then leaves the opener's query.
    ASSERT_TRUE(fixture.photheca->SaveQuery(QueryOf("0|0|2|1|a\n1|0|12|2|b\n", "other")));
    wxCommandEvent load(wxEVT_BUTTON, ID_QUERY_LOAD);
    wxTEST_DIALOG(dialog->ProcessWindowEvent(load),
                  ExpectDialog<wxSingleChoiceDialog>([&](wxSingleChoiceDialog* choice) {
                      const wxArrayString all = fixture.photheca->GetQueryNames();
                      // Selects by position, which holds because the dialog lists the names in the
                      // order GetQueryNames gives them.
                      choice->SetSelection(all.Index("other"));
                      return wxID_OK;
                  }));
    SavedQuery built;
    dialog->BuildQuery(built);
    EXPECT_EQ("0|0|2|1|a\n1|0|12|2|b\n", built.Format());
    EXPECT_EQ("other", dialog->GetDescription());
    // Loading and saving work on the rows alone. The opener's query is written by OK, which has
    // not been pressed, so it still has no conditions.
    EXPECT_EQ(0u, query.GetCount());

    // Cancelling the choice changes nothing.
    wxTEST_DIALOG(dialog->ProcessWindowEvent(load),
                  wxExpectDismissableModal<wxSingleChoiceDialog>(wxID_CANCEL));
    EXPECT_EQ("other", dialog->GetDescription());
}

// The catalog is new and holds no query. A choice dialog would have nobody to answer it here and
// the test would hang.
TEST_P(QueryDialogTest, LoadWithoutSavedQueriesShowsNothing) {
    SavedQuery query = QueryOf("");
    auto dialog = Open(&query);
    wxCommandEvent load(wxEVT_BUTTON, ID_QUERY_LOAD);
    dialog->ProcessWindowEvent(load);  // no dialog is expected
    EXPECT_EQ("untitled", dialog->GetDescription());
}

// The storage's name becomes the end of each test's name, so a failure tells which storage it came
// from.
INSTANTIATE_TEST_SUITE_P(Storages, QueryDialogTest, ::testing::Values(Storage::XBase, Storage::Sql),
                         [](const auto& info) { return lvtest::StorageName(info.param); });

}  // namespace
