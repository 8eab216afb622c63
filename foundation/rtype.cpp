// Rtype field specifications; see rtype.h.
#include "foundation/rtype.h"

#include <wx/intl.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <string>

namespace {

// Numbers taken from an rtype (lengths, digit counts) are bounded so that a
// damaged rtype in a catalog cannot ask for a field of billions of characters.
constexpr long long kMaxRTypeNumber = 1000000;

constexpr double kDefaultMinimum = -999999999.99;
constexpr double kDefaultMaximum = 999999999.99;

bool IsDigit(wxUniChar c) {
    return c >= '0' && c <= '9';
}

bool IsSpace(wxUniChar c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Reading past the end gives 0, which matches no letter, digit or sign tested here, so the parsers
// below can look ahead and loop without checking the length.
wxUniChar At(const wxString& s, size_t i) {
    return i < s.length() ? s[i] : wxUniChar(0);
}

// The whole number at the start of s.Mid(pos), read like atoi (leading white
// space, one sign, digits); 0 without digits. Saturates instead of overflowing.
long long ReadInt(const wxString& s, size_t pos = 0) {
    while (pos < s.length() && IsSpace(s[pos])) ++pos;
    bool negative = false;
    if (At(s, pos) == '-' || At(s, pos) == '+') {
        negative = At(s, pos) == '-';
        ++pos;
    }
    long long value = 0;
    for (; pos < s.length() && IsDigit(s[pos]); ++pos) {
        const int digit = static_cast<int>(s[pos].GetValue() - '0');
        // The limit is tested before the multiplication, since signed overflow is undefined. After
        // 922337203685477580 a digit 7 still gives LLONG_MAX exactly, while a digit 8 lowers the
        // quotient by one and saturates.
        if (value > (LLONG_MAX - digit) / 10) {
            value = LLONG_MAX;
            while (pos < s.length() && IsDigit(s[pos])) ++pos;
            break;
        }
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}

// A count read from an rtype: never negative, never above kMaxRTypeNumber.
int ReadCount(const wxString& s, size_t pos) {
    return static_cast<int>(std::clamp(ReadInt(s, pos), 0LL, kMaxRTypeNumber));
}

// The number at the start of s.Mid(pos), read like strtod in the C locale;
// 0 when nothing can be read.
double ReadDouble(const wxString& s, size_t pos = 0) {
    while (pos < s.length() && IsSpace(s[pos])) ++pos;
    bool negative = false;
    if (At(s, pos) == '-' || At(s, pos) == '+') {
        negative = At(s, pos) == '-';
        ++pos;
    }
    const std::string text(s.Mid(pos).ToStdString(wxConvUTF8));
    // One sign is already taken, and std::from_chars would accept a further minus by itself:
    // without this test "--5" would read as 5.
    if (text.empty() || text[0] == '-' || text[0] == '+') return 0.0;
    double value = 0.0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // Text after the number is ignored, which NumberRange relies on to read a minimum followed by
    // a blank. A number beyond the range of a double is an error here and gives 0 too.
    if (result.ec != std::errc()) return 0.0;
    return negative ? -value : value;
}

// "%g" in the C locale.
wxString FormatG(double value) {
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    return wxString(buffer, result.ptr - buffer);
}

// "%.*f" in the C locale.
wxString FormatFixed(double value, int precision) {
    // The largest double has 309 digits before the point; with a sign and the point that is 311,
    // so 330 on top of the precision leaves room for each finite value.
    std::string buffer(static_cast<size_t>(precision) + 330, '\0');
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed, precision);
    return wxString(buffer.data(), result.ptr - buffer.data());
}

// printf's minimum field width: blanks on the left, or zeros after the sign.
wxString PadNumber(wxString text, int width, bool zeroFill) {
    const size_t length = text.length();
    if (static_cast<int>(length) >= width) return text;
    const size_t fill = static_cast<size_t>(width) - length;
    if (!zeroFill) return wxString(' ', fill) + text;
    // Zeros go behind the sign: -5 at width 5 becomes -0005, while blank filling gives three
    // blanks and -5.
    const size_t signLength = (!text.empty() && (text[0] == '-' || text[0] == '+')) ? 1 : 0;
    return text.insert(signLength, wxString('0', fill));
}

// A translated message whose "%g" placeholders are filled, in order, with
// numbers in the C locale (wxString::Format would use the user's locale).
wxString FillG(const wxString& format, double first, double second) {
    wxString out = format;
    const double values[] = {first, second};
    size_t from = 0;
    for (double value : values) {
        const size_t at = out.find("%g", from);
        if (at == wxString::npos) break;
        const wxString number = FormatG(value);
        out.replace(at, 2, number);
        from = at + number.length();
    }
    return out;
}

void SetMessage(wxString* message, const wxString& text) {
    if (message != nullptr) *message = text;
}

// The first character of an rtype when it is plain ASCII, else 0 (untyped).
char Kind(const wxString& rtype) {
    if (rtype.empty() || rtype[0].GetValue() > 127) return 0;
    return static_cast<char>(rtype[0].GetValue());
}

// Takes capitals only, though kvRTypeNumberLayout reads small letters too. 0 is left out:
// kvFormatRTypeValue and kvRTypeHasStoredForm add it themselves, while the input limits and
// kvCheckRTypeValue apply no number rules to it.
bool IsNumberKind(char c) {
    return (c >= '1' && c <= '9') || c == 'D' || c == 'F' || c == 'I' || c == 'Z';
}

// The number after the 'T' of a date-time rtype ("T" alone counts as 0).
long long DateTimeForm(const wxString& rtype) {
    return ReadInt(rtype, 1);
}

// n of "A" n, "U" n, "S" n, "SU" n.
int TextLength(const wxString& rtype) {
    size_t pos = 1;
    // In "SU20" the count starts at index 2; read from index 1 it would meet the U and give 0.
    if (rtype[0] == 'S' && At(rtype, 1) == 'U') pos = 2;
    return ReadCount(rtype, pos);
}

// Reads a range written as comma, minimum, blank, maximum: "DDD,1 500" allows 1 to 500, and
// "DDD,1" keeps the default maximum. The first blank of the whole rtype is the one used, so none
// may stand before the minimum.
void NumberRange(const wxString& rtype, double& minimum, double& maximum) {
    minimum = kDefaultMinimum;
    maximum = kDefaultMaximum;
    const size_t comma = rtype.find(',');
    if (comma == wxString::npos) return;
    minimum = ReadDouble(rtype, comma + 1);
    const size_t blank = rtype.find(' ');
    if (blank != wxString::npos) maximum = ReadDouble(rtype, blank + 1);
}

// The parts of a date-time value: the text split at single separator
// characters, each part read like atoi, missing parts 0.
void SplitParts(const wxString& value, const wxString& separators, long long* parts, int count) {
    std::fill(parts, parts + count, 0LL);
    int index = 0;
    size_t start = 0;
    // start may equal the length, so an empty text or one ending in a separator still has a last,
    // empty part that reads as 0. Two separators in a row do the same: "2024--5" gives 2024, 0, 5.
    // Parts beyond count are ignored.
    while (index < count && start <= value.length()) {
        size_t end = start;
        while (end < value.length() && separators.find(value[end]) == wxString::npos) ++end;
        parts[index++] = ReadInt(value.Mid(start, end - start));
        start = end + 1;
    }
}

bool CheckDate(long long year, long long month, long long day, wxString* message) {
    if (year < 0 || year > 3000) {
        SetMessage(message, _("Invalid year value - must be between 0 and 3000"));
        return false;
    }
    if (month < 1 || month > 12) {
        SetMessage(message, _("Invalid month value - must be between 1 and 12"));
        return false;
    }
    const int days = kvDaysInMonth(static_cast<int>(month), static_cast<int>(year));
    if (day < 1 || day > days) {
        SetMessage(message,
                   wxString::Format(_("Invalid day value - must be between 1 and %d"), days));
        return false;
    }
    return true;
}

bool CheckTime(long long hours, long long minutes, long long seconds, wxString* message) {
    if (hours < 0 || hours > 23) {
        SetMessage(message, _("Invalid hours value - must be between 0 and 23"));
        return false;
    }
    if (minutes < 0 || minutes > 59) {
        SetMessage(message, _("Invalid minutes value - must be between 0 and 59"));
        return false;
    }
    if (seconds < 0 || seconds > 59) {
        SetMessage(message, _("Invalid seconds value - must be between 0 and 59"));
        return false;
    }
    return true;
}

wxString FormatNumber(const wxString& rtype, const wxString& value) {
    int integerDigits, exactDigits, decimals;
    const int width = kvRTypeNumberLayout(rtype, integerDigits, exactDigits, decimals);
    // A mask made only of D has no integerDigits and is filled with zeros: 7 under "DDD" is stored
    // as 007, under "3I" as two blanks and 7.
    const bool zeroFill = integerDigits == 0 || rtype.find('Z') != wxString::npos;
    // The test for F matters for "F1", whose decimals are 0: 2.7 is rounded to 3 here, but ReadInt
    // would cut it to 2. Whole-number masks stay in long long, which keeps digits a double would
    // lose.
    if (decimals != 0 || rtype.find('F') != wxString::npos) {
        return PadNumber(FormatFixed(ReadDouble(value), decimals), width, zeroFill);
    }
    return PadNumber(wxString::Format("%lld", ReadInt(value)), width, zeroFill);
}

// "%-*.*s" with n and n.
wxString PadText(const wxString& value, int n) {
    wxString out = value.Left(static_cast<size_t>(n));
    out.append(static_cast<size_t>(n) - out.length(), ' ');
    return out;
}

}  // namespace

int kvRTypeNumberLayout(const wxString& rtype, int& integerDigits, int& exactDigits,
                        int& decimals) {
    integerDigits = exactDigits = decimals = 0;
    if (rtype.empty()) return 0;
    if (rtype[0] == 'F' || rtype[0] == 'f') {
        integerDigits = ReadCount(rtype, 1);
        // For F the count is already the full width: "F5" gives width 5 with 4 decimals. The max
        // keeps "F0" and a bare F from yielding -1.
        decimals = std::max(integerDigits - 1, 0);
        return integerDigits;
    }
    size_t p = 0;
    while (At(rtype, p) == 'D' || At(rtype, p) == 'd') {
        ++exactDigits;
        ++p;
    }
    const wxUniChar c = At(rtype, p);
    if (IsDigit(c)) {
        integerDigits = ReadCount(rtype, p);
        while (IsDigit(At(rtype, p))) ++p;
        if (p < rtype.length()) ++p;  // the letter after the count, whatever it is
    } else if (c == 'I' || c == 'i' || c == 'Z' || c == 'z') {
        integerDigits = 10;
        ++p;
    }
    if (At(rtype, p) == '.') {
        ++p;
        while (At(rtype, p) == 'D' || At(rtype, p) == 'd') {
            ++decimals;
            ++p;
        }
    }
    int width = integerDigits + exactDigits;
    if (decimals != 0) width += decimals + 1;
    return width;
}

// The first failing test sets the message and ends the check. An empty value passes the character
// test and counts as 0, so it is accepted where the range includes 0 and no exact digits are asked
// for.
bool kvCheckRTypeNumber(const wxString& rtype, const wxString& value, wxString* message) {
    int integerDigits, exactDigits, decimals;
    kvRTypeNumberLayout(rtype, integerDigits, exactDigits, decimals);

    size_t p = 0;
    while (At(value, p) == ' ') ++p;
    if (At(value, p) == '-' || At(value, p) == '+') ++p;
    for (size_t i = p; i < value.length(); ++i) {
        const wxUniChar c = value[i];
        // A whole-number mask takes no decimal point: its stored form would
        // silently drop the fraction.
        if (!IsDigit(c) && !(c == '.' && decimals != 0)) {
            SetMessage(message, _("Invalid characters in value"));
            return false;
        }
    }

    double minimum, maximum;
    NumberRange(rtype, minimum, maximum);
    const double number = ReadDouble(value);
    if (number < minimum || number > maximum) {
        SetMessage(message, FillG(_("Number must be between %g and %g"), minimum, maximum));
        return false;
    }

    const size_t point = value.find('.');
    if (exactDigits != 0) {
        // Only digits before the point count, leading zeros included: "DDD" accepts 007 and
        // refuses 7.
        const wxString before = point == wxString::npos ? value : value.Left(point);
        const int digits = static_cast<int>(std::count_if(before.begin(), before.end(), IsDigit));
        if (digits < exactDigits) {
            SetMessage(message, _("Not enough digits"));
            return false;
        }
        if (digits > exactDigits) {
            SetMessage(message, _("Too many digits"));
            return false;
        }
    }
    if (decimals != 0 && point != wxString::npos) {
        const wxString after = value.Mid(point + 1);
        if (std::count_if(after.begin(), after.end(), IsDigit) > decimals) {
            SetMessage(message, _("Too many decimals"));
            return false;
        }
    }
    // ReadDouble stops at a second point, so 1.2.3 passes the range test; with two decimals
    // allowed it is refused only here.
    if (value.Freq('-') > 1 || value.Freq('.') > 1) {
        SetMessage(message, _("Invalid numeric format"));
        return false;
    }
    return true;
}

// Reads month, day and year in that order and rewrites value in place, on failure as well:
// "3-7-2024" becomes 03/07/2024. A two-digit year is used as typed, so "2/29/24" is tested against
// year 24, which the leap rule accepts.
bool kvCheckRTypeDate(wxString& value, wxString* message) {
    value.Replace(" ", "");
    const wxUniChar separator = value.find('-') != wxString::npos ? '-' : '/';
    const long long month = ReadInt(value);
    wxString rest = value;
    size_t at = rest.find(separator);
    if (at != wxString::npos) rest = rest.Mid(at + 1);
    const long long day = ReadInt(rest);
    at = rest.find(separator);
    if (at != wxString::npos) rest = rest.Mid(at + 1);
    const long long year = ReadInt(rest);

    bool valid = true;
    if (month < 1 || month > 12) {
        SetMessage(message, _("Month must be between 1 and 12"));
        valid = false;
    } else {
        const int days = kvDaysInMonth(static_cast<int>(month), static_cast<int>(year));
        if (day < 1 || day > days) {
            SetMessage(message, wxString::Format(_("Day must be between 1 and %d"), days));
            valid = false;
        }
    }
    value = wxString::Format("%02lld/%02lld/%02lld", month, day, year);
    return valid;
}

bool kvCheckRTypeDateTime(const wxString& rtype, const wxString& value, wxString* message) {
    long long parts[6];
    switch (DateTimeForm(rtype)) {
        case 0:
            SplitParts(value, "-", parts, 3);
            return CheckDate(parts[0], parts[1], parts[2], message);
        case 1:
            SplitParts(value, ":", parts, 3);
            return CheckTime(parts[0], parts[1], parts[2], message);
        case 2: {
            SplitParts(value, "-: ", parts, 6);
            // Both checks run whatever the first one says; when both fail, the message of the time
            // replaces that of the date.
            const bool dateValid = CheckDate(parts[0], parts[1], parts[2], message);
            const bool timeValid = CheckTime(parts[3], parts[4], parts[5], message);
            return dateValid && timeValid;
        }
        default:
            return true;
    }
}

// Years divisible by 100 are leap years only when 400 divides them: February has 28 days in 1900
// and 29 in 2000. A month outside 1 to 12 gives 0 instead of reading outside the table.
int kvDaysInMonth(int month, int year) {
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    if (month == 2 && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0)) return 29;
    return kDays[month - 1];
}

// Formats without checking: a number that cannot be read comes out as 0, and a text longer than
// its field is cut. An empty result can also mean that the rtype has no stored form;
// kvRTypeHasStoredForm tells the two apart.
wxString kvFormatRTypeValue(const wxString& rtype, const wxString& value) {
    const char kind = Kind(rtype);
    if (kind == '0' || IsNumberKind(kind)) return FormatNumber(rtype, value);
    switch (kind) {
        case 'A':
        case 'S':
            return PadText(value, TextLength(rtype));
        case 'U':
            return PadText(value, TextLength(rtype)).Upper();
        case 'C': {
            const wxString text = value.Left(8);
            return wxString(' ', 8 - text.length()) + text;
        }
        case 'T': {
            long long p[6];
            switch (DateTimeForm(rtype)) {
                case 0:
                    SplitParts(value, "-", p, 3);
                    return wxString::Format("%04lld-%02lld-%02lld", p[0], p[1], p[2]);
                case 1:
                    SplitParts(value, ":", p, 3);
                    return wxString::Format("%02lld:%02lld:%02lld", p[0], p[1], p[2]);
                case 2:
                    SplitParts(value, "-: ", p, 6);
                    return wxString::Format("%04lld-%02lld-%02lld %02lld:%02lld:%02lld", p[0], p[1],
                                            p[2], p[3], p[4], p[5]);
                default:
                    return wxString();
            }
        }
        case 'Y':
            return value.Upper();
        default:
            return wxString();
    }
}

// Has to name the same kinds and forms as the switch in kvFormatRTypeValue; a kind added there
// needs an entry here.
bool kvRTypeHasStoredForm(const wxString& rtype) {
    const char kind = Kind(rtype);
    if (kind == '0' || IsNumberKind(kind)) return true;
    if (kind == 'T') {
        const long long form = DateTimeForm(rtype);
        return form >= 0 && form <= 2;
    }
    return kind == 'A' || kind == 'S' || kind == 'U' || kind == 'C' || kind == 'Y';
}

wxString kvShortDateToDisplay(const wxString& value) {
    if (value.empty()) return value;
    if (value.length() == 8) {
        wxUniChar c0 = value[0];
        // Moves a letter down by 17 so that A becomes 0 and B becomes 1: "A4-03-07" is shown as
        // 03/07/04. A digit is kept, so "99-12-31" is shown as 12/31/99.
        if (c0 > '9') c0 = wxUniChar(c0.GetValue() - 17);
        wxString out;
        out << value[3] << value[4] << '/' << value[6] << value[7] << '/' << c0 << value[1];
        return out;
    }
    // Other lengths are read as a four-digit year, a separator and five characters of month and
    // day, whose own separator stays: "2024/03/07" gives 03/07/2024.
    return value.Right(5) + "/" + value.Left(4);
}

kvRTypeInputLimits kvGetRTypeInputLimits(const wxString& rtype) {
    kvRTypeInputLimits limits;
    const char kind = Kind(rtype);
    if (IsNumberKind(kind)) {
        int integerDigits, exactDigits, decimals;
        limits.maxLength = kvRTypeNumberLayout(rtype, integerDigits, exactDigits, decimals);
        limits.allowedChars = decimals != 0 ? "-0123456789." : "-0123456789";
        return limits;
    }
    switch (kind) {
        case 'A':
        case 'U': {
            limits.maxLength = TextLength(rtype);
            const size_t comma = rtype.find(',');
            // The whole text after the first comma is the set, so further commas belong to it:
            // "A10,X,Y" allows X, the comma and Y.
            if (comma != wxString::npos) limits.allowedChars = rtype.Mid(comma + 1);
            break;
        }
        case 'S':
            limits.maxLength = TextLength(rtype);
            break;
        case 'C':
            limits.maxLength = 8;
            break;
        case 'T':
            switch (DateTimeForm(rtype)) {
                case 0:
                    // 10, 8 and 19 are the lengths of the forms kvFormatRTypeValue writes, such as
                    // 2024-03-07, 10:20:30 and the two joined by a blank.
                    limits = {10, "-0123456789"};
                    break;
                case 1:
                    limits = {8, ":0123456789"};
                    break;
                case 2:
                    limits = {19, "-: 0123456789"};
                    break;
                default:
                    break;
            }
            break;
        case 'Y':
            // Small letters may be typed, but kvCheckRTypeValue takes only capitals, so the value
            // has to be upper-cased first, as kvFormatRTypeValue does.
            limits = {1, "yYnN"};
            break;
        default:
            break;
    }
    return limits;
}

// maxLength is the caller's own limit and serves A and U alone; fieldName appears only in their
// longer message. S, 0 and unknown kinds are accepted as they are.
bool kvCheckRTypeValue(const wxString& rtype, const wxString& value, int maxLength,
                       wxString* message, const wxString& fieldName) {
    const char kind = Kind(rtype);
    if (IsNumberKind(kind)) return kvCheckRTypeNumber(rtype, value, message);
    switch (kind) {
        case 'A':
        case 'U':
            if (static_cast<int>(value.length()) > maxLength) {
                if (fieldName.empty())
                    SetMessage(message, _("Input value too long"));
                else
                    SetMessage(
                        message,
                        wxString::Format(_("Input value too long: %s takes at most %d "
                                           "characters, the value has %d"),
                                         fieldName, maxLength, static_cast<int>(value.length())));
                return false;
            }
            return true;
        case 'Y':
            if (value != "Y" && value != "N") {
                SetMessage(message, _("Must be 'Y' or 'N'"));
                return false;
            }
            return true;
        case 'C': {
            // kvCheckRTypeDate rewrites its argument, so it works on a copy and the caller's value
            // stays as typed.
            wxString copy = value;
            return kvCheckRTypeDate(copy, message);
        }
        case 'T':
            return kvCheckRTypeDateTime(rtype, value, message);
        default:
            return true;
    }
}
