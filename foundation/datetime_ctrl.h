// kvDateTimeCtrl edits a date, a time of day, or both, in small fields: month
// list, day list, four-digit year, hour, minute, optional second, am/pm list.
// Its value is a wxDateTime or the packed 14-digit text of kvDateTimeToText
// (text_utils.h). kvDateTimeValidator moves the value between the control and
// a variable of either form when a dialog transfers its data.
//
// Fields, in order, with their child ids: month list 1000, day list 1001,
// year 1003 (rtype "DDDD,1950 2049", checked as "DDDD,0 3000"), hour 1004
// ("2I,1 12", or "2I,0 23" on the 24-hour clock), minute 1005 and second 1006
// ("DD,0 59"), am/pm list 1002 ("am", "pm"). The year, hour, minute and second
// fields check themselves when they lose the focus (rtype_ctrl.h).
//
// Thread: GUI thread only.
//
// Invariants:
//  (1) The control holds no value of its own: the value is what the fields
//      show. The day list always has the days of the shown month and year
//      (Gregorian calendar), rebuilt on every value, month choice and year edit.
//  (2) An invalid date-time is never handed on as valid: fields that do not
//      make a date-time (a date part without a chosen month or day, an empty
//      hour or minute, an hour above 23, ...) read as wxInvalidDateTime and as the empty text; the
//      control's validation fails on them and the validator transfers nothing.
//      An invalid value shown leaves the fields empty.
//  (3) Validating the control checks each field and the value once and goes no
//      further into its children.
//  (4) The focus forwarders the control pushes onto its fields are taken off
//      and deleted in its destructor, before the fields are destroyed.
#ifndef FOUNDATION_DATETIME_CTRL_H
#define FOUNDATION_DATETIME_CTRL_H

#include <wx/datetime.h>
#include <wx/panel.h>
#include <wx/validate.h>

#include <vector>

class wxComboBox;
class kvRTypeTextCtrl;
class kvDateTimeFocusForwarder;

// Style flags of kvDateTimeCtrl; at least one of the first two is set.
enum {
    kvDATETIME_DATE = 1,     // month, day and year
    kvDATETIME_TIME = 2,     // hour and minute
    kvDATETIME_SECONDS = 4,  // a seconds field (with kvDATETIME_TIME)
    kvDATETIME_24HOUR = 8,   // 24-hour clock, no am/pm list
};

class kvDateTimeCtrl : public wxPanel {
public:
    // Builds the fields for `flags`, shows `value`, fits itself to its fields
    // and puts the focus on the month list (or the hour without a date part).
    // The control keeps a copy of `validator`.
    kvDateTimeCtrl(wxWindow* parent, wxWindowID id, wxDateTime value = wxDateTime::Now(),
                   int flags = kvDATETIME_DATE | kvDATETIME_TIME,
                   const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                   long style = 0, const wxValidator& validator = wxDefaultValidator,
                   const wxString& name = "kvDateTimeCtrl");
    ~kvDateTimeCtrl() override;

    // Enables or disables every field, then the control; the control's result.
    bool Enable(bool enable = true) override;

    // The value the fields show, in local time; wxInvalidDateTime when they
    // do not make one. Without a date part the date is today's.
    virtual wxDateTime GetDateTime() const;
    // Shows `value`; an invalid one empties the fields. The control is enabled
    // afterwards.
    virtual void SetDateTime(wxDateTime value);
    // The packed text of GetDateTime(): "00000000" for the date without a
    // date part, "000000" for the time without a time part; "" when invalid.
    virtual wxString GetValue() const;
    // Shows a packed text, read by position (year 1-4, month 5-6, ...); a
    // year of 0 is 1969, a day of 0 the 1st. Empty text shows the present.
    virtual void SetValue(const wxString& text);

    // Refills the day list for the chosen month and the year text.
    void FillDays();

    // Checks each field (its own rtype check) and then that the fields make a
    // date-time; a failure rings the bell and logs its message. Runs the
    // control's validator too when it is of another kind.
    bool Validate() override;
    // The field and value checks of Validate(), for the control's validator.
    bool CheckFields();

    int GetFlags() const { return m_flags; }

private:
    bool HasDate() const { return (m_flags & kvDATETIME_DATE) != 0; }
    bool HasTime() const { return (m_flags & kvDATETIME_TIME) != 0; }
    bool Is24Hour() const { return (m_flags & kvDATETIME_24HOUR) != 0; }
    void KeepDayWhileRefilling();
    void OnMonthSelected(wxCommandEvent& event);
    void OnYearChanged(wxCommandEvent& event);
    void Forward(wxWindow* field);

    int m_flags;
    wxComboBox* m_month = nullptr;
    wxComboBox* m_day = nullptr;
    wxComboBox* m_ampm = nullptr;
    kvRTypeTextCtrl* m_year = nullptr;
    kvRTypeTextCtrl* m_hour = nullptr;
    kvRTypeTextCtrl* m_minute = nullptr;
    kvRTypeTextCtrl* m_second = nullptr;
    std::vector<std::pair<wxWindow*, kvDateTimeFocusForwarder*>> m_forwarders;

    wxDECLARE_ABSTRACT_CLASS(kvDateTimeCtrl);
    wxDECLARE_EVENT_TABLE();
};

class kvDateTimeValidator : public wxValidator {
public:
    kvDateTimeValidator();
    // The variable (not owned) must outlive the validator's window.
    explicit kvDateTimeValidator(wxDateTime* value);
    explicit kvDateTimeValidator(wxString* value);
    kvDateTimeValidator(const kvDateTimeValidator& other);

    wxObject* Clone() const override;
    // Takes over the window and both variables; true.
    bool Copy(const kvDateTimeValidator& other);

    // kvDateTimeCtrl::CheckFields() on its control; true for another window.
    bool Validate(wxWindow* parent) override;
    // Shows the variable; false without a variable or a kvDateTimeCtrl.
    bool TransferToWindow() override;
    // Stores the control's value in the variable; false without a variable
    // or a kvDateTimeCtrl, and false (the variable unchanged) when the fields
    // do not make a date-time.
    bool TransferFromWindow() override;

private:
    wxDateTime* m_dateTime = nullptr;
    wxString* m_text = nullptr;

    wxDECLARE_DYNAMIC_CLASS(kvDateTimeValidator);
};

#endif  // FOUNDATION_DATETIME_CTRL_H
