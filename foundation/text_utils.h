// Text utilities: the packed date-time text and the decoding of text read from files.
//
// Thread: any; nothing here keeps state.
//
// Invariants:
//  (1) A packed date-time text is exactly 14 decimal digits, "%04d%02d%02d%02d%02d%02d"
//      of year, month (1-12), day, hour, minute, second in local time; a part that is
//      not wanted is written as zeros ("00000000" for the date, "000000" for the time).
//  (2) Decoded text never loses a byte: bytes that are valid UTF-8 are read as UTF-8,
//      any other line is read as Windows-1252, where every byte stands for one
//      character (the five bytes Windows-1252 leaves unassigned become U+0081,
//      U+008D, U+008F, U+0090 and U+009D, as Windows itself maps them).
#ifndef FOUNDATION_TEXT_UTILS_H
#define FOUNDATION_TEXT_UTILS_H

#include <wx/datetime.h>
#include <wx/string.h>

#include <cstddef>
#include <string_view>

// The packed 14-digit text of `value`, broken down in the local time zone.
// Without `withDate` the result is "00000000" and the time, whatever `withTime`
// says; with the date only it is the date and "000000"; with both, all six fields.
// An invalid `value` gives the empty text.
wxString kvDateTimeToText(const wxDateTime& value, bool withDate, bool withTime);

// The local date and time that `text` begins with, read by `form`: in the form
// 'Y', 'M', 'D', 'h', 'm' and 's' stand for the digits of the year, month, day,
// hour, minute and second, and any other character must stand in the text as it
// is ("YYYYMMDDhhmmss", "YYYY-MM-DD hh:mm:ss"). Invalid when the text is
// shorter than the form, does not follow it, or names no existing date or time
// of day.
wxDateTime kvDateTimeFromForm(std::string_view text, std::string_view form);

// True when the bytes are well-formed UTF-8 (no overlong forms, no surrogates,
// nothing above U+10FFFF).
bool kvIsValidUtf8(const char* bytes, size_t length);

// The text of bytes read from a file: UTF-8 when they are valid UTF-8, else
// Windows-1252 (invariant 2). NUL bytes are kept as characters.
wxString kvDecodeText(const char* bytes, size_t length);

// White space wherever the program trims text: space, tab, line feed,
// vertical tab, form feed and carriage return (what wxString::Trim removes).
inline constexpr char kvWhiteSpace[] = " \t\n\v\f\r";

// `text` without trailing white space.
wxString kvTrimRight(const wxString& text);
// `text` without leading white space.
wxString kvTrimLeft(const wxString& text);
// `text` without leading and trailing white space.
wxString kvTrim(const wxString& text);
// The bytes of `text` without leading and trailing white space (a view into
// `text`).
std::string_view kvTrimBytes(std::string_view text);

#endif  // FOUNDATION_TEXT_UTILS_H
