// The date-time control and its validator under Xvfb: what the fields show,
// what they read back, the day list, typed input and transfers.
#include "foundation/datetime_ctrl.h"

#include "foundation/text_utils.h"

#include "widget_test_util.h"

#include <gtest/gtest.h>
#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/log.h>
#include <wx/panel.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Converts to UTF-8, so that values compare with plain literals and print readably when a check
// fails.
std::string S(const wxString& s) {
    return s.ToStdString(wxConvUTF8);
}

// Takes the month as 1 to 12, while wxDateTime counts from 0: month 3 becomes 2, which is March.
// Milliseconds stay 0, so two values built from the same numbers compare equal.
wxDateTime Local(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return wxDateTime(
        static_cast<wxDateTime::wxDateTime_t>(day), static_cast<wxDateTime::Month>(month - 1), year,
        static_cast<wxDateTime::wxDateTime_t>(hour), static_cast<wxDateTime::wxDateTime_t>(minute),
        static_cast<wxDateTime::wxDateTime_t>(second));
}

class DateTimeTest : public lvtest::ShownFrameTest {
protected:
    DateTimeTest() : ShownFrameTest(wxSize(700, 300)) {}

    // The panel owns the new control. Tests that make one per table row destroy it before the
    // next, since all of them are placed at the same point and use the same child ids.
    kvDateTimeCtrl* Control(int flags, const wxDateTime& value = Local(2005, 3, 15, 13, 5, 9),
                            const wxValidator& validator = wxDefaultValidator) {
        return new kvDateTimeCtrl(panel, wxID_ANY, value, flags, wxPoint(10, 10), wxDefaultSize, 0,
                                  validator);
    }
    // The lists are 1000 for the month, 1001 for the day and 1002 for am/pm; the text fields are
    // 1003 for the year, 1004 for the hour, 1005 for the minute and 1006 for the seconds. The
    // result is null when the flags leave the field out or the id belongs to another class of
    // window.
    static wxComboBox* Combo(kvDateTimeCtrl* c, int id) {
        return wxDynamicCast(c->FindWindow(id), wxComboBox);
    }
    static wxTextCtrl* Text(kvDateTimeCtrl* c, int id) {
        return wxDynamicCast(c->FindWindow(id), wxTextCtrl);
    }
    // Chooses a month as the user does: the selection, then its event.
    static void ChooseMonth(kvDateTimeCtrl* c, int month) {
        wxComboBox* list = Combo(c, 1000);
        // SetSelection sends no event, so the day list would not follow without the one built
        // below. The list counts from 0: February is index 1.
        list->SetSelection(month - 1);
        wxCommandEvent event(wxEVT_COMBOBOX, 1000);
        event.SetEventObject(list);
        event.SetInt(month - 1);
        list->GetEventHandler()->ProcessEvent(event);
    }
};

TEST_F(DateTimeTest, FieldsFollowTheFlags) {
    struct Case {
        int flags;
        std::vector<int> ids;
    };
    // The am/pm list comes with the time part unless the 24 hour flag is set, and the seconds
    // field needs its own flag.
    const Case cases[] = {
        {kvDATETIME_DATE, {1000, 1001, 1003}},
        {kvDATETIME_TIME, {1002, 1004, 1005}},
        {kvDATETIME_DATE | kvDATETIME_TIME, {1000, 1001, 1002, 1003, 1004, 1005}},
        {kvDATETIME_TIME | kvDATETIME_SECONDS | kvDATETIME_24HOUR, {1004, 1005, 1006}},
    };
    for (const Case& c : cases) {
        kvDateTimeCtrl* control = Control(c.flags);
        // Goes through every id and not just the expected ones, so a field that should be missing
        // is caught too.
        for (int id = 1000; id <= 1006; ++id) {
            const bool expected = std::find(c.ids.begin(), c.ids.end(), id) != c.ids.end();
            EXPECT_EQ(control->FindWindow(id) != nullptr, expected)
                << "flags " << c.flags << " id " << id;
        }
        control->Destroy();  // takes its focus forwarders off first (a wx assert otherwise)
    }
}

// What a value shows, and what the fields read back.
TEST_F(DateTimeTest, ShowAndReadTable) {
    struct Case {
        int flags;
        wxDateTime value;
        const char* hour;
        int ampm;  // -1: no am/pm list
        const char* minute;
        const char* year;  // null: no date part
        const char* packed;
    };
    const int both = kvDATETIME_DATE | kvDATETIME_TIME;
    // On the 12 hour clock noon and midnight both show "12" and differ only in the am/pm index, 1
    // and 0. Hours are padded with a blank and years with zeros: 13:05 shows " 1" and year 999
    // shows "0999". Parts without a field read back as zero, so 9:07:42 without a seconds field
    // gives 090700, and a date alone gives 000000 for its time.
    const Case cases[] = {
        {both, Local(2005, 3, 15, 12, 0), "12", 1, "00", "2005", "20050315120000"},
        {both, Local(2005, 3, 15, 0, 0), "12", 0, "00", "2005", "20050315000000"},
        {both, Local(2005, 3, 15, 13, 5), " 1", 1, "05", "2005", "20050315130500"},
        {both, Local(2005, 3, 15, 9, 7, 42), " 9", 0, "07", "2005", "20050315090700"},
        {both, Local(999, 12, 31, 23, 59), "11", 1, "59", "0999", "09991231235900"},
        {both | kvDATETIME_24HOUR, Local(2005, 3, 15, 0, 5), " 0", -1, "05", "2005",
         "20050315000500"},
        {both | kvDATETIME_24HOUR | kvDATETIME_SECONDS, Local(2005, 3, 15, 23, 5, 9), "23", -1,
         "05", "2005", "20050315230509"},
        {kvDATETIME_DATE, Local(2004, 2, 29, 18, 30), nullptr, -1, nullptr, "2004",
         "20040229000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.packed);
        kvDateTimeCtrl* control = Control(c.flags, c.value);
        if (c.hour != nullptr) {
            EXPECT_EQ(S(Text(control, 1004)->GetValue()), c.hour);
            EXPECT_EQ(S(Text(control, 1005)->GetValue()), c.minute);
        }
        if (c.ampm >= 0) {
            EXPECT_EQ(Combo(control, 1002)->GetSelection(), c.ampm);
        }
        if (c.year != nullptr) {
            EXPECT_EQ(S(Text(control, 1003)->GetValue()), c.year);
        }
        // The packed form is 14 digits: four for the year, then two each for month, day, hour,
        // minute and second.
        EXPECT_EQ(S(control->GetValue()), c.packed);
        control->Destroy();
    }
}

TEST_F(DateTimeTest, TimeOnlyValuesCarryTodaysDate) {
    // The date 1 January 2001 is given only to be dropped: the packed text has eight zeros in its
    // place, while GetDateTime fills in today.
    kvDateTimeCtrl* control = Control(kvDATETIME_TIME, Local(2001, 1, 1, 14, 30));
    EXPECT_EQ(S(control->GetValue()), "00000000143000");
    const wxDateTime read = control->GetDateTime();
    EXPECT_TRUE(read.IsSameDate(wxDateTime::Today()));
    EXPECT_EQ(read.GetHour(), 14);
    EXPECT_EQ(read.GetMinute(), 30);
}

TEST_F(DateTimeTest, SetValueTable) {
    struct Case {
        int flags;
        const char* text;
        const char* packed;  // GetValue afterwards ("" when the fields make no date)
    };
    const int both = kvDATETIME_DATE | kvDATETIME_TIME;
    const Case cases[] = {
        {both, "20050102030405", "20050102030400"},  // no seconds field: seconds read back 0
        {both | kvDATETIME_SECONDS, "20050102030405", "20050102030405"},
        {both, "00000102030400", "19690102030400"},  // year 0 is 1969
        {both, "20050100030400", "20050101030400"},  // day 0 is the 1st
        {both, "20050102   ", "20050102000000"},     // trailing blanks, missing time
        {kvDATETIME_DATE, "20050102030405", "20050102000000"},
        {both, "20051301030400", ""},  // month 13: no date
        {both, "2005", ""},            // month missing: no date
        {both, "20050230000000", ""},  // 30 February
        {both, "20050102250000", ""},  // hour 25
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        kvDateTimeCtrl* control = Control(c.flags);
        control->SetValue(c.text);
        EXPECT_EQ(S(control->GetValue()), c.packed);
        // The two ways of reading must agree: an empty text goes with an invalid date, and any
        // other text with a valid one.
        EXPECT_EQ(control->GetDateTime().IsValid(), *c.packed != '\0');
        control->Destroy();
    }
    // Time only: the date digits are ignored.
    kvDateTimeCtrl* time = Control(kvDATETIME_TIME);
    time->SetValue("20050102030405");
    EXPECT_EQ(S(time->GetValue()), "00000000030400");
}

// An empty text stands for the present; transferred to the control and back,
// a variable holding it holds the present to the minute.
TEST_F(DateTimeTest, EmptyTextIsThePresent) {
    // Blanks alone count as empty.
    wxString variable = "   ";
    // Starts from a date long past, so that a transfer that did nothing could not be taken for the
    // present.
    kvDateTimeCtrl* control = Control(kvDATETIME_DATE | kvDATETIME_TIME, Local(2000, 1, 1),
                                      kvDateTimeValidator(&variable));
    // The clock is read before and after the transfers because the minute can change in between; a
    // match with either reading is accepted.
    const wxDateTime before = wxDateTime::Now();
    ASSERT_TRUE(control->GetValidator()->TransferToWindow());
    ASSERT_TRUE(control->GetValidator()->TransferFromWindow());
    const wxDateTime after = wxDateTime::Now();
    auto minute = [](const wxDateTime& t) {
        // Keeps the digits down to the minute and sets the seconds to 00, which is what a control
        // without a seconds field reads back.
        return kvDateTimeToText(t, true, true).Left(12) + "00";
    };
    EXPECT_TRUE(variable == minute(before) || variable == minute(after)) << S(variable);
}

TEST_F(DateTimeTest, DayListFollowsMonthAndYear) {
    kvDateTimeCtrl* control = Control(kvDATETIME_DATE | kvDATETIME_TIME, Local(2005, 1, 31));
    wxComboBox* days = Combo(control, 1001);
    // February 2005 has 28 days, so the chosen 31st has no entry to move to. The selection is
    // cleared and not moved to the 28th, and the control then holds no date.
    ChooseMonth(control, 2);
    EXPECT_EQ(days->GetCount(), 28u);
    EXPECT_EQ(days->GetSelection(), wxNOT_FOUND);  // the 31st is gone
    EXPECT_FALSE(control->GetDateTime().IsValid());
    EXPECT_EQ(S(control->GetValue()), "");

    control->SetDateTime(Local(2005, 3, 15));
    ChooseMonth(control, 2);
    // The list counts from 0, so index 14 is the 15th.
    EXPECT_EQ(days->GetSelection(), 14);  // the 15th stays

    struct Year {
        const char* text;
        unsigned days;
    };
    // 2000 is a leap year as a multiple of 400, and 1900 is not, being a multiple of 100 only.
    // With no year the list offers 29 days, so that the 29th can be chosen before the year is
    // typed.
    const Year years[] = {{"2004", 29}, {"2000", 29}, {"1900", 28}, {"2005", 28}, {"", 29}};
    for (const Year& y : years) {
        // SetValue sends a text event, unlike ChangeValue, and it is this event that refills the
        // day list. The month is still February from the step above.
        Text(control, 1003)->SetValue(y.text);
        EXPECT_EQ(days->GetCount(), y.days) << y.text;
        EXPECT_EQ(days->GetSelection(), 14) << y.text;
    }
}

TEST_F(DateTimeTest, SettingAValueEnablesTheControl) {
    kvDateTimeCtrl* control = Control(kvDATETIME_DATE | kvDATETIME_TIME);
    control->Enable(false);
    // IsThisEnabled looks at the field's own state and leaves its parents out, so this shows that
    // Enable reached the fields themselves.
    EXPECT_FALSE(Combo(control, 1000)->IsThisEnabled());
    EXPECT_FALSE(Text(control, 1005)->IsThisEnabled());
    control->SetDateTime(Local(2005, 3, 15));
    EXPECT_TRUE(control->IsThisEnabled());
    // Disabled once more, because SetValue has to enable the control as SetDateTime did.
    control->Enable(false);
    control->SetValue("20050102030400");
    EXPECT_TRUE(control->IsThisEnabled());
    EXPECT_TRUE(Text(control, 1005)->IsThisEnabled());
}

TEST_F(DateTimeTest, InvalidValueShowsEmptyFieldsWithoutAsserting) {
    kvDateTimeCtrl* control = Control(kvDATETIME_DATE | kvDATETIME_TIME);
    // Asking an invalid wxDateTime for its parts raises a wx assert, so the control has to test
    // the value before filling its fields.
    control->SetDateTime(wxInvalidDateTime);
    EXPECT_EQ(Combo(control, 1000)->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(Text(control, 1003)->GetValue(), "");
    EXPECT_EQ(Text(control, 1004)->GetValue(), "");
    EXPECT_EQ(S(control->GetValue()), "");
    // A time-only control takes its date from today, so empty fields could easily be read as 0:00
    // today; they must give an invalid value.
    kvDateTimeCtrl* time = Control(kvDATETIME_TIME);
    time->SetDateTime(wxInvalidDateTime);
    EXPECT_FALSE(time->GetDateTime().IsValid());  // empty fields are not midnight
}

TEST_F(DateTimeTest, ValidatorTransfers) {
    wxDateTime moment = Local(2006, 7, 8, 9, 10);
    kvDateTimeCtrl* control =
        Control(kvDATETIME_DATE | kvDATETIME_TIME, Local(2000, 1, 1), kvDateTimeValidator(&moment));
    // wxWidgets gives a window its own clone of the validator passed in, so the transfers go
    // through GetValidator. The clone still points at the same variable.
    ASSERT_TRUE(control->GetValidator()->TransferToWindow());
    EXPECT_EQ(S(control->GetValue()), "20060708091000");
    control->SetValue("20070102030400");
    ASSERT_TRUE(control->GetValidator()->TransferFromWindow());
    // The fields were changed after the first transfer, so the variable must follow them and no
    // longer hold its first value.
    EXPECT_EQ(moment, Local(2007, 1, 2, 3, 4));

    // Fields that make no date: nothing is transferred.
    ChooseMonth(control, 2);
    // Sets 31 January, so that the change to February below removes the chosen day and leaves the
    // fields without a date.
    control->SetValue("20050131000000");
    ChooseMonth(control, 2);
    EXPECT_FALSE(control->GetValidator()->TransferFromWindow());
    // A failed transfer must leave the variable as the last good one set it.
    EXPECT_EQ(moment, Local(2007, 1, 2, 3, 4));

    wxString text = "20050102030400";
    kvDateTimeCtrl* dateOnly =
        Control(kvDATETIME_DATE, Local(2000, 1, 1), kvDateTimeValidator(&text));
    ASSERT_TRUE(dateOnly->GetValidator()->TransferToWindow());
    ASSERT_TRUE(dateOnly->GetValidator()->TransferFromWindow());
    // The round trip through a date-only control loses the time: 030400 comes back as 000000.
    EXPECT_EQ(S(text), "20050102000000");

    // A validator made without a variable has nothing to read or write, so both transfers report
    // failure.
    kvDateTimeCtrl* unbound = Control(kvDATETIME_DATE, Local(2000, 1, 1), kvDateTimeValidator());
    EXPECT_FALSE(unbound->GetValidator()->TransferToWindow());
    EXPECT_FALSE(unbound->GetValidator()->TransferFromWindow());

    // On a foreign window the transfers fail, yet Validate passes, since there are no date fields
    // to find wrong.
    kvDateTimeValidator elsewhere(&moment);
    elsewhere.SetWindow(panel);  // not a date-time control
    EXPECT_FALSE(elsewhere.TransferToWindow());
    EXPECT_FALSE(elsewhere.TransferFromWindow());
    EXPECT_TRUE(elsewhere.Validate(panel));
}

// A dialog's validation checks each field of the control, then the date.
TEST_F(DateTimeTest, DialogValidationChecksTheFieldsAndTheDate) {
    lvtest::LogCapture log;
    wxDialog dialog(frame, wxID_ANY, "dialog");
    wxString text = "20050102030400";
    // The control sits on a panel and not directly on the dialog, so the dialog's validation and
    // transfers have to reach a grandchild.
    auto* control = new kvDateTimeCtrl(new wxPanel(&dialog), wxID_ANY, wxDateTime::Now(),
                                       kvDATETIME_DATE | kvDATETIME_TIME, wxDefaultPosition,
                                       wxDefaultSize, 0, kvDateTimeValidator(&text));
    ASSERT_TRUE(dialog.TransferDataToWindow());
    EXPECT_TRUE(dialog.Validate());

    struct Case {
        int field;
        const char* text;
        const char* message;
    };
    // The digit count and the range are separate checks: minute "7" lies between 0 and 59 but is
    // one digit short, while "60" has both digits and is too large. The hour runs from 1 to 12
    // here because the 24 hour flag is not set.
    const Case cases[] = {
        {1003, "05", "Not enough digits"},
        {1003, "3001", "Number must be between 0 and 3000"},
        {1004, "13", "Number must be between 1 and 12"},
        {1004, "", "Number must be between 1 and 12"},
        {1005, "7", "Not enough digits"},
        {1005, "60", "Number must be between 0 and 59"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Restores a good value first, so that the field under test is the only one wrong.
        control->SetValue("20050102030400");
        // Puts the text in directly, past the filter on typed keys, and without a text event.
        Text(control, c.field)->ChangeValue(c.text);
        log.Clear();
        EXPECT_FALSE(dialog.Validate());
        // Compares the whole list, so a second message for the same mistake fails as well.
        EXPECT_EQ(log.Errors(), std::vector<std::string>{c.message});
    }

    // Each field is acceptable by itself afterwards; only the missing day makes the date wrong,
    // which is what the last check has to find.
    control->SetValue("20050131030400");
    ChooseMonth(control, 2);  // no day chosen
    log.Clear();
    EXPECT_FALSE(dialog.Validate());
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"Please choose a month and a day."});
    EXPECT_FALSE(dialog.TransferDataFromWindow());
    EXPECT_EQ(S(text), "20050102030400");

    // Index 27 is the 28th. Choosing it completes the date, and the time 03:04 is still in the
    // fields.
    Combo(control, 1001)->SetSelection(27);
    EXPECT_TRUE(dialog.Validate());
    ASSERT_TRUE(dialog.TransferDataFromWindow());
    EXPECT_EQ(S(text), "20050228030400");
}

// Typed into the fields: what the rtypes refuse never lands, a typed year
// refills the day list.
TEST_F(DateTimeTest, TypedInput) {
    kvDateTimeCtrl* control = Control(kvDATETIME_DATE | kvDATETIME_TIME, Local(2005, 2, 10, 8, 30));
    wxUIActionSimulator sim;
    wxTextCtrl* year = Text(control, 1003);
    year->SetFocus();
    // Selects the old year so that the first typed digit replaces it; the field takes four digits
    // and would otherwise be full.
    year->SelectAll();
    // Lets the focus change take effect before the simulated keys are sent, as they go to
    // whichever window has the focus.
    lvtest::Pump();
    sim.Text("2x0045");  // 'x' refused, the fifth digit does not fit
    lvtest::Pump();
    EXPECT_EQ(year->GetValue(), "2004");
    // The typed year 2004 is a leap year, so February grows from 28 to 29 days.
    EXPECT_EQ(Combo(control, 1001)->GetCount(), 29u);

    wxTextCtrl* minute = Text(control, 1005);
    minute->SetFocus();
    minute->SelectAll();
    lvtest::Pump();
    // The colon is refused, which leaves "45".
    sim.Text("4:5");
    lvtest::Pump();
    EXPECT_EQ(minute->GetValue(), "45");
    EXPECT_EQ(S(control->GetValue()), "20040210084500");
}

// A handler pushed onto the control sees it gain the focus whenever one of its
// fields does.
TEST_F(DateTimeTest, FieldFocusIsForwardedToTheControl) {
    kvDateTimeCtrl* control = Control(kvDATETIME_DATE | kvDATETIME_TIME);
    struct Watcher : wxEvtHandler {
        int count = 0;
        wxObject* object = nullptr;
        void OnFocus(wxFocusEvent& event) {
            ++count;
            object = event.GetEventObject();
            // Lets the event go on to the handlers behind this one.
            event.Skip();
        }
    } watcher;
    watcher.Bind(wxEVT_SET_FOCUS, &Watcher::OnFocus, &watcher);
    control->PushEventHandler(&watcher);
    Text(control, 1003)->SetFocus();
    lvtest::Pump();
    Text(control, 1005)->SetFocus();
    lvtest::Pump();
    // The watcher lives on the stack, so it must leave the control's handler chain before the test
    // returns and the control is destroyed.
    control->RemoveEventHandler(&watcher);
    // At least two, since the window system may report further focus changes.
    EXPECT_GE(watcher.count, 2);
    // The event names the control as its source and not the field that took the focus.
    EXPECT_EQ(watcher.object, control);
}

TEST(DateTimeClasses, ValidatorCanBeCreatedByName) {
    // Creation by name needs the class to be registered with wxWidgets' run-time class information
    // and to have a default constructor.
    std::unique_ptr<wxObject> validator(wxCreateDynamicObject("kvDateTimeValidator"));
    ASSERT_NE(wxDynamicCast(validator.get(), kvDateTimeValidator), nullptr);
    EXPECT_EQ(wxCreateDynamicObject("kvDateTimeCtrl"), nullptr);  // no creator
}

}  // namespace
