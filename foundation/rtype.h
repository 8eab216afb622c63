// Rtype field specifications: the short texts that say what a typed field holds,
// how it is typed, how it is checked and how its value is stored.
//
//   "A100"        text of at most 100 characters ("U" n: the same, kept in upper case)
//   "A20,abc"     text of at most 20 characters typed only from "abc"
//   "S" n, "SU" n text of at most n characters, no check
//   "3I,0 255"    whole number, 3 wide, from 0 to 255
//   "7I.DD"       decimal number with 2 decimals, 10 wide
//   "F10,-50 50"  decimal number 10 wide with up to 9 decimals
//   "DDDD,0 3000" exactly four digits, stored zero-filled
//   "10Z"         whole number 10 wide, stored zero-filled
//   "C", "CI"     short date MM/DD/YY ("CI": held as YY/MM/DD with 'A'-'E' for 0-4)
//   "T0" "T1" "T2" date YYYY-MM-DD, time HH:MM:SS, both
//   "Y"           one letter, Y or N
//   anything else untyped: no limits, no check, no stored form
//
// Number masks: any number of 'D' (exact digits before the point), then either
// a count followed by one letter ("3I", "10Z"; the letter is passed over
// whatever it is) or a lone 'I'/'Z' (10 digits), then optionally "." and one 'D'
// per decimal. Width = integer digits + exact digits (+ decimals + 1 with
// decimals). A range follows a comma: minimum after the first comma, maximum
// after the first blank; without a comma it is -999999999.99 to 999999999.99.
//
// Thread: any; nothing here keeps state.
//
// Invariants:
//  (1) Numbers read from rtypes and values, and written into stored forms and
//      messages, use the C locale ('.' as the decimal point) whatever the
//      user's locale.
//  (2) The first character decides the kind and is matched exactly (upper case);
//      only the number layout also takes the mask letters in lower case.
//  (3) A malformed rtype is never an error: unknown kinds are untyped, missing
//      numbers read 0, numbers are read like atoi/strtod (leading part only).
//  (4) Whole numbers are handled in 64 bits, so ten-digit masks ("10I", "10Z")
//      store every value their range admits.
//  (5) A mask without decimals refuses a decimal point instead of dropping the
//      fraction; February has 29 days by the Gregorian rule only.
#ifndef FOUNDATION_RTYPE_H
#define FOUNDATION_RTYPE_H

#include <wx/string.h>

// Layout of a number mask: sets all three outputs and returns the width
// (see the file comment). "F" w gives integer digits w, decimals w - 1 (never
// below 0) and width w.
int kvRTypeNumberLayout(const wxString& rtype, int& integerDigits, int& exactDigits, int& decimals);

// True when `value` is valid for the number rtype. On failure, and when
// `message` is given, it receives one of: "Invalid characters in value",
// "Number must be between %g and %g" (filled with the range), "Not enough
// digits", "Too many digits", "Too many decimals", "Invalid numeric format".
bool kvCheckRTypeNumber(const wxString& rtype, const wxString& value, wxString* message = nullptr);

// True when `value` is a valid short date month/day/year ('-' or '/' between
// the parts, blanks ignored). `value` is rewritten as "%02d/%02d/%02d" whatever
// the outcome. Messages: "Month must be between 1 and 12", "Day must be between
// 1 and %d".
bool kvCheckRTypeDate(wxString& value, wxString* message = nullptr);

// True when `value` is valid for "T0" (date), "T1" (time) or "T2" (both); any
// other form accepts every value. For "T2" a failing time's message wins over
// a failing date's.
bool kvCheckRTypeDateTime(const wxString& rtype, const wxString& value,
                          wxString* message = nullptr);

// Days of `month` (1-12) in `year`, Gregorian calendar; 0 for another month.
int kvDaysInMonth(int month, int year);

// The stored form of `value` under `rtype`: padded/cut text, upper-cased text,
// number printed to the mask's width, normalised date or time. Untyped rtypes
// (and "T" with a digit other than 0-2) give the empty text.
wxString kvFormatRTypeValue(const wxString& rtype, const wxString& value);

// A stored short date as shown: YY/MM/DD (eight characters, first year digit
// possibly 'A'-'E') gives MM/DD/YY; any other length gives the last five
// characters, "/", the first four (YYYY/MM/DD gives MM/DD/YYYY). Empty stays empty.
wxString kvShortDateToDisplay(const wxString& value);

// What the text control and validator enforce while keys are typed.
struct kvRTypeInputLimits {
    int maxLength = 0;      // 0: no limit
    wxString allowedChars;  // empty: any character (compared as typed)
};
kvRTypeInputLimits kvGetRTypeInputLimits(const wxString& rtype);

// True when the rtype has a stored form (it is not untyped).
bool kvRTypeHasStoredForm(const wxString& rtype);

// The validity check of a field by its kind: 'A'/'U' at most `maxLength`
// characters ("Input value too long", which names `fieldName` and the limit
// when a field name is given), 'Y' exactly "Y" or "N" ("Must be 'Y' or 'N'"),
// numbers, 'C' and 'T' by the checks above; every other rtype is valid. The
// 'C' check's rewriting is not passed back.
bool kvCheckRTypeValue(const wxString& rtype, const wxString& value, int maxLength,
                       wxString* message = nullptr, const wxString& fieldName = wxString());

#endif  // FOUNDATION_RTYPE_H
