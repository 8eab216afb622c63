// The rtype text control and validator under Xvfb: key filtering, upper-casing,
// focus-loss checks, validation and transfers.
#include "foundation/rtype_ctrl.h"

#include "widget_test_util.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/log.h>
#include <wx/panel.h>
#include <wx/uiaction.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::string S(const wxString& s) {
    return s.ToStdString(wxConvUTF8);
}

// A shown frame with a panel to put fields on.
class FieldTest : public lvtest::ShownFrameTest {
protected:
    FieldTest() : ShownFrameTest(wxSize(500, 300)) {}

    kvRTypeTextCtrl* Field(const wxString& rtype, const wxString& text, bool withValidator,
                           int y = 10, wxString* variable = nullptr) {
        if (withValidator) {
            return new kvRTypeTextCtrl(panel, wxID_ANY, rtype, text, wxPoint(10, y), wxDefaultSize,
                                       0, kvRTypeValidator(rtype, variable));
        }
        return new kvRTypeTextCtrl(panel, wxID_ANY, rtype, text, wxPoint(10, y));
    }
};

// Offers one typed character to a window as the framework would; true when
// it was dropped.
bool Blocked(wxWindow* window, wxChar key) {
    wxKeyEvent event(wxEVT_CHAR);
    event.m_uniChar = key;
    event.m_keyCode = key < 128 ? static_cast<int>(key) : static_cast<int>(WXK_NONE);
    event.SetEventObject(window);
    event.SetId(window->GetId());
    return window->GetEventHandler()->ProcessEvent(event);
}

// The key filter is the same with the validator doing the work and with the
// control alone.
TEST_F(FieldTest, KeyFilterTable) {
    struct Case {
        const char* rtype;
        const char* text;
        bool selectAll;
        wxChar key;
        bool blocked;
    };
    const Case cases[] = {
        {"3I,0 255", "255", false, '1', true},  // full
        {"3I,0 255", "255", true, '1', false},  // the selection is replaced
        {"3I,0 255", "25", false, 'a', true},   // not allowed
        {"3I,0 255", "25", false, '-', false},
        {"3I,0 255", "255", false, WXK_BACK, false},
        {"3I,0 255", "255", false, 0xE9, false},  // codes of 128 and above always pass
        {"7I.DD", "1", false, '.', false},
        {"3I,0 255", "1", false, '.', true},
        {"Y", "", false, 'y', false},
        {"Y", "", false, 'x', true},
        {"A3,abc", "ab", false, 'c', false},
        {"A3,abc", "ab", false, 'C', true},  // compared as typed
        {"A3,abc", "abc", false, 'a', true},
        {"A0", "anything long", false, 'z', false},  // no limit
        {"T1", "12:3", false, ':', false},
        {"", "x", false, '#', false},
    };
    for (bool withValidator : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.rtype) + " '" + c.text + "' key " + std::to_string(c.key) +
                         (withValidator ? " validator" : " control"));
            kvRTypeTextCtrl* field = Field(c.rtype, c.text, withValidator);
            if (c.selectAll) field->SelectAll();
            EXPECT_EQ(Blocked(field, c.key), c.blocked);
            field->Destroy();
        }
    }
}

TEST_F(FieldTest, ValidatorFiltersComboBoxes) {
    auto* combo = new wxComboBox(panel, wxID_ANY, "12", wxPoint(10, 10), wxDefaultSize, 0, nullptr,
                                 0, kvRTypeValidator("2I,0 99"));
    EXPECT_TRUE(Blocked(combo, '3'));
    EXPECT_TRUE(Blocked(combo, 'x'));
    combo->SetValue("1");
    EXPECT_FALSE(Blocked(combo, '3'));
}

// Typed through the keyboard: dropped keys leave no trace, allowed ones land.
TEST_F(FieldTest, TypingIntoAFullFieldKeepsItsText) {
    kvRTypeTextCtrl* field = Field("3I,0 255", "", true);
    field->SetFocus();
    lvtest::Pump();
    wxUIActionSimulator sim;
    sim.Text("2x55");
    lvtest::Pump();
    EXPECT_EQ(field->GetValue(), "255");
    sim.Text("1");
    sim.Char(WXK_BACK);
    sim.Text("4");
    lvtest::Pump();
    EXPECT_EQ(field->GetValue(), "254");
}

TEST_F(FieldTest, UpperCaseFieldsShowWhatIsTypedInUpperCase) {
    for (bool withValidator : {true, false}) {
        SCOPED_TRACE(withValidator ? "validator" : "control");
        kvRTypeTextCtrl* upper = Field("U10", "", withValidator);
        kvRTypeTextCtrl* yesNo = Field("Y", "", withValidator, 50);
        wxUIActionSimulator sim;
        upper->SetFocus();
        lvtest::Pump();
        sim.Text("ab1c");
        lvtest::Pump();
        EXPECT_EQ(upper->GetValue(), "AB1C");
        yesNo->SetFocus();
        lvtest::Pump();
        sim.Text("y");
        lvtest::Pump();
        EXPECT_EQ(yesNo->GetValue(), "Y");
        upper->Destroy();
        yesNo->Destroy();
    }
}

TEST_F(FieldTest, ValidateTable) {
    struct Case {
        const char* rtype;
        const char* text;
        bool valid;
        const char* message;
        const char* textAfter;
    };
    const Case cases[] = {
        {"3I,0 255", "255", true, "", "255"},
        {"3I,0 255", "256", false, "Number must be between 0 and 255", "256"},
        {"3I,0 100", "12.5", false, "Invalid characters in value", "12.5"},
        {"T0", "2005-1-2", true, "", "2005-01-02"},
        {"T0", "", false, "Invalid month value - must be between 1 and 12", "0000-00-00"},
        {"C", "2-30-05", false, "Day must be between 1 and 28", "2-30-05"},
        {"A0", "", true, "", ""},
        {"A0", "x", false, "Input value too long", "x"},
        {"Y", "y", false, "Must be 'Y' or 'N'", "y"},
        {"", "anything", true, "", "anything"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rtype) + " / " + c.text);
        lvtest::LogCapture log;
        kvRTypeTextCtrl* field = Field(c.rtype, c.text, true);
        EXPECT_EQ(field->GetValidator()->Validate(panel), c.valid);
        EXPECT_EQ(S(field->GetValue()), c.textAfter);
        if (c.valid) {
            EXPECT_TRUE(log.Errors().empty());
        } else {
            EXPECT_EQ(log.Errors(), std::vector<std::string>{c.message});
        }
        field->Destroy();
    }
}

TEST_F(FieldTest, TransfersMoveTheValueInItsStoredForm) {
    struct Case {
        const char* rtype;
        const char* variable;
        const char* shown;       // after TransferToWindow
        const char* variableTo;  // the variable itself after TransferToWindow
        const char* typed;       // replaces the text before TransferFromWindow (null: keep)
        const char* stored;
    };
    const Case cases[] = {
        {"A10", "abc   ", "abc", "abc", nullptr, "abc       "},
        {"U5", "abc", "abc", "abc", nullptr, "ABC  "},  // shown as it is, stored upper-cased
        {"3I,0 255", "  7", "  7", "  7", "42", " 42"},
        {"10Z,0 9999999999", "0000000042", "0000000042", "0000000042", "9999999999", "9999999999"},
        {"CI", "A5/12/25", "12/25/05", "12/25/05", nullptr, "12/25/05"},
        {"T0", "2005-01-02", "2005-01-02", "2005-01-02", "2006-3-4", "2006-03-04"},
        {"", "free text ", "free text", "free text", "kept as typed", "kept as typed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rtype);
        wxString variable = c.variable;
        kvRTypeTextCtrl* field = Field(c.rtype, "", true, 10, &variable);
        wxValidator* validator = field->GetValidator();
        ASSERT_TRUE(validator->TransferToWindow());
        EXPECT_EQ(S(field->GetValue()), c.shown);
        EXPECT_EQ(S(variable), c.variableTo);
        lvtest::Pump();  // a deferred upper-casing would show here
        EXPECT_EQ(S(field->GetValue()), c.shown);
        if (c.typed != nullptr) field->ChangeValue(c.typed);
        ASSERT_TRUE(validator->TransferFromWindow());
        EXPECT_EQ(S(variable), c.stored);
        field->Destroy();
    }
}

TEST_F(FieldTest, TransfersWithoutVariableOrTextWindow) {
    kvRTypeTextCtrl* field = Field("3I", "5", true);
    EXPECT_TRUE(field->GetValidator()->TransferToWindow());
    EXPECT_TRUE(field->GetValidator()->TransferFromWindow());
    EXPECT_EQ(field->GetValue(), "5");

    wxString variable = "x";
    auto* box = new wxCheckBox(panel, wxID_ANY, "box", wxPoint(10, 50), wxDefaultSize, 0,
                               kvRTypeValidator("3I,1 9", &variable));
    EXPECT_TRUE(box->GetValidator()->Validate(panel));
    EXPECT_FALSE(box->GetValidator()->TransferToWindow());
    EXPECT_FALSE(box->GetValidator()->TransferFromWindow());
    EXPECT_EQ(variable, "x");

    const wxString items[] = {"RED", "GREEN"};
    wxString colour = "GREEN";
    auto* list = new wxListBox(panel, wxID_ANY, wxPoint(10, 90), wxDefaultSize, 2, items, 0,
                               kvRTypeValidator("U5", &colour));
    EXPECT_TRUE(list->GetValidator()->TransferToWindow());
    EXPECT_EQ(list->GetSelection(), 1);
    list->SetSelection(0);
    EXPECT_TRUE(list->GetValidator()->TransferFromWindow());
    EXPECT_EQ(colour, "RED  ");
}

// Leaving an invalid field logs one error and brings the focus back, even
// when the field the focus went to is invalid too: no ping-pong.
TEST_F(FieldTest, FocusLossCheckReportsOnceAndTakesTheFocusBack) {
    lvtest::LogCapture log;
    kvRTypeTextCtrl* first = Field("3I,1 100", "", true, 10);
    kvRTypeTextCtrl* second = Field("3I,1 100", "", true, 50);
    first->SetFocus();
    lvtest::Pump();
    ASSERT_EQ(wxWindow::FindFocus(), first);

    wxUIActionSimulator sim;
    sim.Char(WXK_TAB);
    lvtest::Pump(30);
    EXPECT_EQ(wxWindow::FindFocus(), first);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"Number must be between 1 and 100"});

    // Fixed, the field lets the focus go; the second field then reports itself.
    first->ChangeValue("50");
    second->SetFocus();
    lvtest::Pump(10);
    EXPECT_EQ(wxWindow::FindFocus(), second);
    EXPECT_EQ(log.Errors().size(), 1u);
    first->SetFocus();
    lvtest::Pump(30);
    EXPECT_EQ(wxWindow::FindFocus(), second);
    EXPECT_EQ(log.Errors().size(), 2u);
}

// Focus that leaves for another top-level window (an error message box, say)
// is no reason to check.
TEST_F(FieldTest, FocusLeavingTheWindowIsNotChecked) {
    lvtest::LogCapture log;
    kvRTypeTextCtrl* field = Field("3I,1 100", "", true);
    field->SetFocus();
    lvtest::Pump();
    auto* other = new wxDialog(nullptr, wxID_ANY, "other");
    auto* button = new wxButton(other, wxID_OK, "OK");
    other->Show();
    button->SetFocus();
    lvtest::Pump();
    EXPECT_TRUE(log.Errors().empty());
    other->Destroy();
    lvtest::Pump();
}

// Validation of a dialog descends into its panels; each field is checked once.
TEST_F(FieldTest, DialogValidationReachesNestedFieldsOnce) {
    lvtest::LogCapture log;
    wxDialog dialog(frame, wxID_ANY, "nested");
    auto* inner = new wxPanel(new wxPanel(&dialog));
    wxString value = "7";
    auto* field = new kvRTypeTextCtrl(inner, wxID_ANY, "3I,1 100", "", wxDefaultPosition,
                                      wxDefaultSize, 0, kvRTypeValidator("3I,1 100", &value));
    ASSERT_TRUE(dialog.TransferDataToWindow());
    EXPECT_EQ(field->GetValue(), "7");
    field->ChangeValue("0");
    EXPECT_FALSE(dialog.Validate());
    EXPECT_EQ(log.Errors().size(), 1u);
    field->ChangeValue("42");
    EXPECT_TRUE(dialog.Validate());
    ASSERT_TRUE(dialog.TransferDataFromWindow());
    EXPECT_EQ(value, " 42");
}

TEST_F(FieldTest, DefaultWidthFollowsTheMaximumLengthUpToACap) {
    struct Case {
        const char* rtype;
        int letters;
    };
    const Case cases[] = {
        {"3I,0 255", 4},
        {"DDDD,0 3000", 5},
        {"A100", kvRTypeTextCtrl::kMaxDefaultWidthChars + 1},
        {"A32000", kvRTypeTextCtrl::kMaxDefaultWidthChars + 1},
        {"", kvRTypeTextCtrl::kMaxDefaultWidthChars + 1},  // no limit
        {"Y", 2},
    };
    for (const Case& c : cases) {
        kvRTypeTextCtrl* field = Field(c.rtype, "", false);
        EXPECT_EQ(field->GetSize().x, field->GetTextExtent(wxString('M', c.letters)).x) << c.rtype;
        field->Destroy();
    }
    kvRTypeTextCtrl* sized =
        new kvRTypeTextCtrl(panel, wxID_ANY, "A100", "", wxPoint(0, 0), wxSize(77, -1));
    EXPECT_EQ(sized->GetSize().x, 77);
}

TEST(RTypeClasses, CanBeCreatedByName) {
    std::unique_ptr<wxObject> control(wxCreateDynamicObject("kvRTypeTextCtrl"));
    ASSERT_TRUE(control);
    auto* text = wxDynamicCast(control.get(), kvRTypeTextCtrl);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetMaxLength(), 0);
    std::unique_ptr<wxObject> validator(wxCreateDynamicObject("kvRTypeValidator"));
    ASSERT_NE(wxDynamicCast(validator.get(), kvRTypeValidator), nullptr);
}

}  // namespace
