// kvDateTimeCtrl and kvDateTimeValidator; see datetime_ctrl.h.
#include "foundation/datetime_ctrl.h"

#include "foundation/choice_combo.h"
#include "foundation/rtype.h"
#include "foundation/rtype_ctrl.h"
#include "foundation/text_utils.h"

#include <wx/combobox.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include <algorithm>
#include <climits>
#include <cwchar>

namespace {

// Builds a date and time entry from separate fields and turns them into one wxDateTime or a packed
// text and back. SetDateTime fills the fields and GetDateTime reads them; SetValue and GetValue,
// the text forms, go through these two, and the validator uses them to tie the control to a
// caller's variable. Choosing a month or changing the year rebuilds the day list, which depends on
// both. Fields the flags leave out are null, so loops over the fields skip nulls. Blank or
// impossible input is passed around as wxInvalidDateTime.
enum {
    ID_MONTH = 1000,
    ID_DAY = 1001,
    ID_AMPM = 1002,
    ID_YEAR = 1003,
    ID_HOUR = 1004,
    ID_MINUTE = 1005,
    ID_SECOND = 1006,
};

}  // namespace

// Tells the control that one of its fields got the focus, so that a handler
// pushed onto the control as a whole (a focus scroller) sees it gain focus.
class kvDateTimeFocusForwarder : public wxEvtHandler {
public:
    explicit kvDateTimeFocusForwarder(kvDateTimeCtrl* control) : m_control(control) {}

private:
    void OnSetFocus(wxFocusEvent& event) {
        wxFocusEvent forwarded(wxEVT_SET_FOCUS, m_control->GetId());
        forwarded.SetEventObject(m_control);
        forwarded.SetWindow(m_control);
        // Sent through GetEventHandler, the top of the handler chain, because a call on the
        // control itself would pass by the handlers pushed onto it. Skip then lets the field
        // handle its own focus event as usual.
        m_control->GetEventHandler()->ProcessEvent(forwarded);
        event.Skip();
    }

    // Not owned. The control deletes its forwarders in its destructor, so it outlives them.
    kvDateTimeCtrl* m_control;

    wxDECLARE_EVENT_TABLE();
};

// clang-format off
wxBEGIN_EVENT_TABLE(kvDateTimeFocusForwarder, wxEvtHandler)
    EVT_SET_FOCUS(kvDateTimeFocusForwarder::OnSetFocus)
wxEND_EVENT_TABLE();
// clang-format on

namespace {
// The whole number at the start of a field's text (blanks skipped), like atoi.
int LeadingInt(const wxString& text) {
    // Text without leading digits gives 0, so callers that must tell blank from zero test the text
    // first. Numbers too large for an int end at its limits instead of wrapping.
    const long value = std::wcstol(text.wc_str(), nullptr, 10);
    return static_cast<int>(
        std::clamp(value, static_cast<long>(INT_MIN), static_cast<long>(INT_MAX)));
}

bool IsValidTime(int hour, int minute, int second) {
    // Seconds run to 61, the range wxDateTime itself accepts.
    return hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 61;
}

// The local date-time of the parts (month 1-12), or today at the time when
// `withDate` is false; wxInvalidDateTime for parts that make none. Years are
// kept to the four digits of the packed text.
wxDateTime MakeDateTime(bool withDate, int year, int month, int day, int hour, int minute,
                        int second) {
    // The parts are checked before any wxDateTime is built from them, since its setters treat
    // parts out of range as a programming error.
    if (!IsValidTime(hour, minute, second)) return wxInvalidDateTime;
    if (!withDate) {
        return wxDateTime::Today()
            .SetHour(static_cast<wxDateTime::wxDateTime_t>(hour))
            .SetMinute(static_cast<wxDateTime::wxDateTime_t>(minute))
            .SetSecond(static_cast<wxDateTime::wxDateTime_t>(second));
    }
    // The month is tested before kvDaysInMonth is called with it. The day limit follows month and
    // year: 29 February passes for 2024 and fails for 2023.
    if (year < 0 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > kvDaysInMonth(month, year)) {
        return wxInvalidDateTime;
    }
    // wxDateTime::Month counts from January = 0, hence the month - 1.
    return wxDateTime(
        static_cast<wxDateTime::wxDateTime_t>(day), static_cast<wxDateTime::Month>(month - 1), year,
        static_cast<wxDateTime::wxDateTime_t>(hour), static_cast<wxDateTime::wxDateTime_t>(minute),
        static_cast<wxDateTime::wxDateTime_t>(second));
}

// Keeps a list as wide as the running toolkit draws it with all its entries
// (its font, its arrow and frame), so that every entry shows whole whatever
// entries it holds later.
void KeepWidthOfEntries(wxComboBox* list) {
    // The cached best size is dropped first, so that the measurement takes in the entries the list
    // holds now.
    list->InvalidateBestSize();
    list->SetMinSize(list->GetBestSize());
}

void ReportInvalid(const wxString& message) {
    // Silent mode stops only the bell; the message is logged either way.
    if (!wxValidator::IsSilent()) wxBell();
    wxLogError("%s", message);
}

}  // namespace

// ---------------------------------------------------------------------------
// kvDateTimeCtrl

wxIMPLEMENT_ABSTRACT_CLASS(kvDateTimeCtrl, wxPanel);

// clang-format off
wxBEGIN_EVENT_TABLE(kvDateTimeCtrl, wxPanel)
    EVT_COMBOBOX(ID_MONTH, kvDateTimeCtrl::OnMonthSelected)
    EVT_TEXT(ID_YEAR, kvDateTimeCtrl::OnYearChanged)
wxEND_EVENT_TABLE();
// clang-format on

kvDateTimeCtrl::kvDateTimeCtrl(wxWindow* parent, wxWindowID id, wxDateTime value, int flags,
                               const wxPoint& pos, const wxSize& size, long style,
                               const wxValidator& validator, const wxString& name)
    : m_flags(flags) {
    // The flags are already set in the initializer list, because the choice of fields below
    // depends on them. The validator can be attached only once the window exists; SetValidator
    // keeps a clone, not the object passed in.
    Create(parent, id, pos, size, style | wxTAB_TRAVERSAL, name);
    SetValidator(validator);

    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    if (HasDate()) {
        wxArrayString months;
        // Entries stand in calendar order, so the selection index is the wxDateTime::Month value,
        // 0 for January to 11 for December.
        for (int month = 0; month < 12; ++month) {
            months.Add(wxDateTime::GetMonthName(static_cast<wxDateTime::Month>(month)));
        }
        m_month = new wxComboBox(this, ID_MONTH, wxString(), wxDefaultPosition, wxDefaultSize,
                                 months, wxCB_READONLY | wxCB_DROPDOWN);
        kvMakeChoiceComboOneStop(m_month);
        KeepWidthOfEntries(m_month);
        sizer->Add(m_month, 0);
        // Measured with the most days a month has; the value fills it anew.
        wxArrayString days;
        for (int day = 1; day <= 31; ++day) days.Add(wxString::Format("%d", day));
        m_day = new wxComboBox(this, ID_DAY, wxString(), wxDefaultPosition, wxDefaultSize, days,
                               wxCB_READONLY | wxCB_DROPDOWN);
        kvMakeChoiceComboOneStop(m_day);
        KeepWidthOfEntries(m_day);
        sizer->Add(m_day, 0, wxLEFT, 5);
        m_year = new kvRTypeTextCtrl(this, ID_YEAR, "DDDD,1950 2049", wxString(), wxDefaultPosition,
                                     wxDefaultSize, 0, kvRTypeValidator("DDDD,0 3000"));
        sizer->Add(m_year, 0, wxLEFT, 5);
    }
    if (HasDate() && HasTime()) sizer->Add(15, 1);
    if (HasTime()) {
        // The same type text goes to the field and to its validator, so both agree on the hours
        // allowed: 0 to 23, or 1 to 12 beside the am/pm list.
        const wxString hourType = Is24Hour() ? "2I,0 23" : "2I,1 12";
        m_hour = new kvRTypeTextCtrl(this, ID_HOUR, hourType, wxString(), wxDefaultPosition,
                                     wxDefaultSize, 0, kvRTypeValidator(hourType));
        sizer->Add(m_hour, 0);
        sizer->Add(new wxStaticText(this, wxID_ANY, ":"), 0);
        m_minute = new kvRTypeTextCtrl(this, ID_MINUTE, "DD,0 59", wxString(), wxDefaultPosition,
                                       wxDefaultSize, 0, kvRTypeValidator("DD,0 59"));
        sizer->Add(m_minute, 0);
        if ((m_flags & kvDATETIME_SECONDS) != 0) {
            m_second =
                new kvRTypeTextCtrl(this, ID_SECOND, "DD,0 59", wxString(), wxDefaultPosition,
                                    wxDefaultSize, 0, kvRTypeValidator("DD,0 59"));
            sizer->Add(m_second, 0, wxLEFT, 5);
        }
        if (!Is24Hour()) {
            // The order matters: GetDateTime takes index 1 as pm, and SetDateTime selects by the
            // same index.
            const wxString halves[] = {"am", "pm"};
            m_ampm = new wxComboBox(this, ID_AMPM, wxString(), wxDefaultPosition, wxDefaultSize, 2,
                                    halves, wxCB_READONLY | wxCB_DROPDOWN);
            kvMakeChoiceComboOneStop(m_ampm);
            sizer->Add(m_ampm, 0, wxLEFT, 5);
        }
    }
    // Done before the first SetFocus below, so that the control hears of that focus too.
    for (wxWindow* field : std::initializer_list<wxWindow*>{m_month, m_day, m_ampm, m_year, m_hour,
                                                            m_minute, m_second}) {
        if (field != nullptr) Forward(field);
    }

    // Filled before the sizer measures. The day list may now hold fewer than 31 entries, but keeps
    // the width set above.
    SetDateTime(value);
    SetSizer(sizer);
    sizer->Fit(this);
    if (m_month != nullptr) {
        m_month->SetFocus();
    } else if (m_hour != nullptr) {
        m_hour->SetFocus();
    }
}

kvDateTimeCtrl::~kvDateTimeCtrl() {
    // wxWidgets requires pushed handlers to be off a window before it is destroyed. The fields
    // still exist here, since the base class deletes the children after this body.
    // RemoveEventHandler finds the forwarder even when another handler was pushed on top of it,
    // and does not delete it.
    for (const auto& [field, forwarder] : m_forwarders) {
        field->RemoveEventHandler(forwarder);
        delete forwarder;
    }
}

void kvDateTimeCtrl::Forward(wxWindow* field) {
    auto* forwarder = new kvDateTimeFocusForwarder(this);
    field->PushEventHandler(forwarder);
    // The pair is recorded because the control owns the forwarder and has to take it off this very
    // field later.
    m_forwarders.emplace_back(field, forwarder);
}

// Switches each field along with the panel. The return value is that of the panel alone.
bool kvDateTimeCtrl::Enable(bool enable) {
    for (wxWindow* field : std::initializer_list<wxWindow*>{m_month, m_day, m_ampm, m_year, m_hour,
                                                            m_minute, m_second}) {
        if (field != nullptr) field->Enable(enable);
    }
    return wxPanel::Enable(enable);
}

wxDateTime kvDateTimeCtrl::GetDateTime() const {
    int day = 0, month = 0, year = 0, hour = 0, minute = 0, second = 0;
    if (HasDate()) {
        // A date part needs its month and day: without them there is no date,
        // and today's would be a value the user never chose.
        if (m_month->GetSelection() == wxNOT_FOUND || m_day->GetSelection() == wxNOT_FOUND) {
            return wxInvalidDateTime;
        }
        // Both lists count from 0: index 1 in the month list is February, month 2, and index 28 in
        // the day list is the 29th.
        month = m_month->GetSelection() + 1;
        day = m_day->GetSelection() + 1;
        year = LeadingInt(m_year->GetValue());
    }
    if (HasTime()) {
        // Empty time fields are no time, not midnight.
        for (const kvRTypeTextCtrl* field : {m_hour, m_minute, m_second}) {
            if (field != nullptr && wxString(field->GetValue()).Trim().empty()) {
                return wxInvalidDateTime;
            }
        }
        hour = LeadingInt(m_hour->GetValue());
        if (!Is24Hour()) {
            // From 12 hours to 24: 3 pm becomes 15, 12 pm stays 12, 12 am becomes 0, and 9 am
            // stays 9.
            if (m_ampm->GetSelection() == 1) {
                if (hour <= 11) hour += 12;
            } else if (hour == 12) {
                hour = 0;
            }
        }
        minute = LeadingInt(m_minute->GetValue());
        if (m_second != nullptr) second = LeadingInt(m_second->GetValue());
    }
    // Without a date the zeros in year, month and day are ignored and today is used; without a
    // time the result is midnight of the chosen day.
    return MakeDateTime(HasDate(), year, month, day, hour, minute, second);
}

void kvDateTimeCtrl::SetDateTime(wxDateTime value) {
    // The fields are disabled while they are filled and enabled again on both ways out, so a
    // caller that wants the control disabled calls Enable(false) afterwards.
    Enable(false);
    if (!value.IsValid()) {
        if (HasDate()) {
            m_month->SetSelection(wxNOT_FOUND);
            // No month is chosen, so there are no days to offer; FillDays brings them back once
            // the user picks a month.
            m_day->Clear();
            m_year->SetValue(wxString());
        }
        if (HasTime()) {
            m_hour->SetValue(wxString());
            m_minute->SetValue(wxString());
            if (m_second != nullptr) m_second->SetValue(wxString());
            if (m_ampm != nullptr) m_ampm->SetSelection(wxNOT_FOUND);
        }
        Enable(true);
        return;
    }
    const wxDateTime::Tm tm = value.GetTm(wxDateTime::Local);
    if (HasDate()) {
        // Month and year come first because FillDays reads them, and the day last because
        // refilling drops the selection. For 29 February 2024 the month index is 1, the list gets
        // 29 entries and index 28 is selected.
        m_month->SetSelection(tm.mon);
        m_year->SetValue(wxString::Format("%04d", tm.year));
        FillDays();
        m_day->SetSelection(tm.mday - 1);
    }
    if (HasTime()) {
        int hour = tm.hour;
        if (!Is24Hour()) {
            // The reverse of the conversion in GetDateTime: 0 shows as 12 am, 12 as 12 pm, 15 as 3
            // pm. The half is chosen from the 24-hour value, before hour is changed.
            m_ampm->SetSelection(hour >= 12 ? 1 : 0);
            if (hour == 0) {
                hour = 12;
            } else if (hour > 12) {
                hour -= 12;
            }
        }
        m_hour->SetValue(wxString::Format("%2d", hour));
        m_minute->SetValue(wxString::Format("%02d", tm.min));
        if (m_second != nullptr) m_second->SetValue(wxString::Format("%02d", tm.sec));
    }
    Enable(true);
}

wxString kvDateTimeCtrl::GetValue() const {
    return kvDateTimeToText(GetDateTime(), HasDate(), HasTime());
}

// Reads packed text by position: four characters of year, then two each for month, day, hour,
// minute and second. Blank text means the present moment, not blank fields.
void kvDateTimeCtrl::SetValue(const wxString& text) {
    wxString packed = text;
    packed.Trim(true);
    if (packed.empty()) {
        SetDateTime(wxDateTime::Now());
        return;
    }
    // A piece past the end of the text is empty and reads as 0, so short texts work: "202405" has
    // day 0, which becomes 1, and shows 1 May 2024 at midnight. Month 0 has no substitute and, in
    // a control with a date, leaves the fields blank.
    auto piece = [&packed](size_t from) { return LeadingInt(packed.Mid(from, from == 0 ? 4 : 2)); };
    int year = piece(0);
    const int month = piece(4);
    int day = piece(6);
    if (year == 0) year = 1969;
    if (day == 0) day = 1;
    const int hour = HasTime() ? piece(8) : 0;
    const int minute = HasTime() ? piece(10) : 0;
    const int second = HasTime() ? piece(12) : 0;
    SetDateTime(MakeDateTime(HasDate(), year, month, day, hour, minute, second));
}

void kvDateTimeCtrl::FillDays() {
    // The year field is created last of the three, so a text event sent during its construction
    // would find m_year still null.
    if (m_month == nullptr || m_day == nullptr || m_year == nullptr) return;
    const int month = m_month->GetSelection();
    if (month == wxNOT_FOUND) return;
    const int days = kvDaysInMonth(month + 1, LeadingInt(m_year->GetValue()));
    wxArrayString numbers;
    for (int day = 1; day <= days; ++day) numbers.Add(wxString::Format("%d", day));
    m_day->Enable(false);
    // Set replaces the entries and loses the selection; both callers of FillDays select a day
    // again afterwards.
    m_day->Set(numbers);
    m_day->Enable(true);
}

void kvDateTimeCtrl::KeepDayWhileRefilling() {
    const int day = m_day != nullptr ? m_day->GetSelection() : wxNOT_FOUND;
    FillDays();
    if (m_day == nullptr) return;
    // A day the new month also has stays chosen. From 31 January (index 30) to a February of 28
    // entries the index no longer fits, and the day is left unchosen instead of moved to the 28th,
    // so that CheckFields asks for it.
    if (day >= 0 && day < static_cast<int>(m_day->GetCount())) {
        m_day->SetSelection(day);
    } else {
        m_day->SetSelection(wxNOT_FOUND);
    }
}

void kvDateTimeCtrl::OnMonthSelected(wxCommandEvent& WXUNUSED(event)) {
    KeepDayWhileRefilling();
}

void kvDateTimeCtrl::OnYearChanged(wxCommandEvent& WXUNUSED(event)) {
    // A change of year can alter the length of February, so it needs the same refill as a change
    // of month.
    KeepDayWhileRefilling();
}

// Checks from the single field to the whole: the text fields' own validators, then the two lists,
// then the combined value. The first failure ends the check, so later messages do not pile up.
bool kvDateTimeCtrl::CheckFields() {
    for (kvRTypeTextCtrl* field : {m_year, m_hour, m_minute, m_second}) {
        if (field != nullptr && field->GetValidator() != nullptr &&
            !field->GetValidator()->Validate(this)) {
            return false;
        }
    }
    if (HasDate() &&
        (m_month->GetSelection() == wxNOT_FOUND || m_day->GetSelection() == wxNOT_FOUND)) {
        ReportInvalid(_("Please choose a month and a day."));
        // With both missing the month gets the focus, since the day list depends on it.
        wxComboBox* missing = m_month->GetSelection() == wxNOT_FOUND ? m_month : m_day;
        // Deferred until the current event is done, so that focus changes still under way do not
        // override it. The list is a child of this control, on which the call is queued.
        CallAfter([missing] { missing->SetFocus(); });
        return false;
    }
    // Catches what no single field shows, such as an empty hour or minute.
    if (!GetDateTime().IsValid()) {
        ReportInvalid(_("Invalid date or time"));
        return false;
    }
    return true;
}

bool kvDateTimeCtrl::Validate() {
    if (!CheckFields()) return false;
    wxValidator* validator = GetValidator();
    if (validator == nullptr || dynamic_cast<kvDateTimeValidator*>(validator) != nullptr) {
        return true;  // the date validator would only repeat CheckFields()
    }
    // A validator of another kind runs in addition, and only after the fields have passed.
    return validator->Validate(GetParent());
}

// ---------------------------------------------------------------------------
// kvDateTimeValidator

wxIMPLEMENT_DYNAMIC_CLASS(kvDateTimeValidator, wxValidator);

kvDateTimeValidator::kvDateTimeValidator() = default;

// The variable is not owned: it has to outlive the validator and its clones, which share the
// pointer. Each of these two constructors sets one target and leaves the other null.
kvDateTimeValidator::kvDateTimeValidator(wxDateTime* value) : m_dateTime(value) {}

kvDateTimeValidator::kvDateTimeValidator(wxString* value) : m_text(value) {}

kvDateTimeValidator::kvDateTimeValidator(const kvDateTimeValidator& other) : wxValidator() {
    // Copy also brings over the base class's state, which the default base constructor leaves
    // unset.
    Copy(other);
}

wxObject* kvDateTimeValidator::Clone() const {
    return new kvDateTimeValidator(*this);
}

bool kvDateTimeValidator::Copy(const kvDateTimeValidator& other) {
    wxValidator::Copy(other);
    m_dateTime = other.m_dateTime;
    m_text = other.m_text;
    return true;
}

bool kvDateTimeValidator::Validate(wxWindow* WXUNUSED(parent)) {
    kvDateTimeCtrl* control = dynamic_cast<kvDateTimeCtrl*>(GetWindow());
    // On a window of another class there is nothing to check, so it passes; the two transfers
    // below return false there.
    return control == nullptr || control->CheckFields();
}

bool kvDateTimeValidator::TransferToWindow() {
    kvDateTimeCtrl* control = dynamic_cast<kvDateTimeCtrl*>(GetWindow());
    if (control == nullptr) return false;
    // The targets treat emptiness differently: an invalid wxDateTime blanks the fields, while an
    // empty string shows the current time.
    if (m_dateTime != nullptr) {
        control->SetDateTime(*m_dateTime);
        return true;
    }
    if (m_text != nullptr) {
        control->SetValue(*m_text);
        return true;
    }
    return false;
}

bool kvDateTimeValidator::TransferFromWindow() {
    kvDateTimeCtrl* control = dynamic_cast<kvDateTimeCtrl*>(GetWindow());
    if (control == nullptr || (m_dateTime == nullptr && m_text == nullptr)) return false;
    const wxDateTime value = control->GetDateTime();
    // Tested before anything is written, so the caller's variable keeps its old value when the
    // fields make no date.
    if (!value.IsValid()) return false;
    if (m_dateTime != nullptr) {
        *m_dateTime = value;
    } else {
        *m_text = kvDateTimeToText(value, (control->GetFlags() & kvDATETIME_DATE) != 0,
                                   (control->GetFlags() & kvDATETIME_TIME) != 0);
    }
    return true;
}
