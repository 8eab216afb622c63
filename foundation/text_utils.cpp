// Text utilities; see text_utils.h for the contracts and invariants.
#include "foundation/text_utils.h"

namespace {

// Windows-1252 bytes 0x80-0x9F. The rest of the code page is Latin-1, byte = code
// point. Written out because the system converters refuse the five unassigned bytes,
// and a line of text must never fail to decode.
const wchar_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

}  // namespace

wxString kvDateTimeToText(const wxDateTime& value, bool withDate, bool withTime) {
    if (!value.IsValid()) return wxString();
    const wxDateTime::Tm tm = value.GetTm(wxDateTime::Local);
    // wxDateTime numbers months from 0, the packed text from 1: March is 2 in `tm.mon` and is
    // written as "03".
    const int month = static_cast<int>(tm.mon) + 1;
    if (!withDate) return wxString::Format("00000000%02d%02d%02d", tm.hour, tm.min, tm.sec);
    if (!withTime) return wxString::Format("%04d%02d%02d000000", tm.year, month, tm.mday);
    return wxString::Format("%04d%02d%02d%02d%02d%02d", tm.year, month, tm.mday, tm.hour, tm.min,
                            tm.sec);
}

// Walks form and text in step, one character each, and checks the ranges only once every digit is
// in. Text beyond the form's length is ignored. A part the form leaves out stays 0, so
// "YYYY-MM-DD" gives midnight, while a form without month or day can only give an invalid date.
wxDateTime kvDateTimeFromForm(std::string_view text, std::string_view form) {
    if (text.size() < form.size()) return wxDateTime();
    constexpr std::string_view kParts = "YMDhms";
    int part[6] = {0, 0, 0, 0, 0, 0};
    for (size_t i = 0; i < form.size(); ++i) {
        // The position in `kParts` is the index into `part`; case matters, since 'M' is the month
        // and 'm' the minute.
        const size_t slot = kParts.find(form[i]);
        if (slot == std::string_view::npos) {
            if (text[i] != form[i]) return wxDateTime();
        } else if (text[i] >= '0' && text[i] <= '9') {
            // Digits build up from the left: "2024" under "YYYY" goes 2, 20, 202, 2024.
            part[slot] = part[slot] * 10 + (text[i] - '0');
        } else {
            return wxDateTime();
        }
    }
    const int year = part[0], month = part[1], day = part[2];
    // The month is tested first because it is cast to the enum for the day count. That count
    // depends on the year: 29 February passes for 2024 and is refused for 2023.
    if (month < 1 || month > 12 || day < 1 ||
        day > wxDateTime::GetNumberOfDays(static_cast<wxDateTime::Month>(month - 1), year) ||
        part[3] > 23 || part[4] > 59 || part[5] > 59)
        return wxDateTime();
    return wxDateTime(static_cast<wxDateTime::wxDateTime_t>(day),
                      static_cast<wxDateTime::Month>(month - 1), year,
                      static_cast<wxDateTime::wxDateTime_t>(part[3]),
                      static_cast<wxDateTime::wxDateTime_t>(part[4]),
                      static_cast<wxDateTime::wxDateTime_t>(part[5]));
}

bool kvIsValidUtf8(const char* bytes, size_t length) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    size_t i = 0;
    while (i < length) {
        const unsigned char lead = p[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        size_t extra;
        // Only four lead bytes narrow this range; later continuation bytes are always 80-BF.
        unsigned char low = 0x80, high = 0xBF;  // range of the first continuation byte
        if (lead >= 0xC2 && lead <= 0xDF) {
            extra = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            extra = 2;
            if (lead == 0xE0) low = 0xA0;   // overlong
            if (lead == 0xED) high = 0x9F;  // surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            extra = 3;
            if (lead == 0xF0) low = 0x90;   // overlong
            if (lead == 0xF4) high = 0x8F;  // above U+10FFFF
        } else {
            return false;  // continuation byte as lead, C0/C1 overlong, F5-FF
        }
        // A sequence cut off by the end fails here, before its bytes are read: E2 with one byte
        // after it leaves 2, and 2 <= 2. The subtraction cannot wrap, as i < length.
        if (length - i <= extra) return false;
        if (p[i + 1] < low || p[i + 1] > high) return false;
        for (size_t k = 2; k <= extra; ++k)
            if (p[i + k] < 0x80 || p[i + k] > 0xBF) return false;
        i += extra + 1;
    }
    return true;
}

// The choice is made once for all the bytes: a single malformed sequence turns the whole input
// into Windows-1252. "caf" followed by E9 is cut-off UTF-8, so E9 becomes U+00E9.
wxString kvDecodeText(const char* bytes, size_t length) {
    if (length == 0) return wxString();
    if (kvIsValidUtf8(bytes, length)) return wxString::FromUTF8Unchecked(bytes, length);
    wxString text;
    text.reserve(length);
    for (size_t i = 0; i < length; ++i) {
        // Plain char may be signed; without the cast, bytes from 0x80 up could be negative and
        // miss the table range.
        const unsigned char byte = static_cast<unsigned char>(bytes[i]);
        if (byte >= 0x80 && byte <= 0x9F)
            text += wxUniChar(kCp1252High[byte - 0x80]);
        else
            text += wxUniChar(static_cast<unsigned>(byte));
    }
    return text;
}

namespace {

// The same six characters as `kvWhiteSpace`; keep both in step, or text and bytes trim
// differently. A no-break space stays.
bool IsWhiteSpace(wxUniChar c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

wxString kvTrimRight(const wxString& text) {
    size_t end = text.length();
    while (end > 0 && IsWhiteSpace(text[end - 1])) --end;
    // `end` is one past the last character kept, and 0 for blank text, which gives an empty
    // result.
    return text.Left(end);
}

wxString kvTrimLeft(const wxString& text) {
    size_t start = 0;
    while (start < text.length() && IsWhiteSpace(text[start])) ++start;
    return text.Mid(start);
}

wxString kvTrim(const wxString& text) {
    return kvTrimLeft(kvTrimRight(text));
}

std::string_view kvTrimBytes(std::string_view text) {
    const size_t start = text.find_first_not_of(kvWhiteSpace);
    // Blank or empty input ends here; past this point the search from the back must find a byte
    // too.
    if (start == std::string_view::npos) return std::string_view();
    const size_t end = text.find_last_not_of(kvWhiteSpace);
    // For " ab " start is 1 and end is 2, so the length is 2.
    return text.substr(start, end - start + 1);
}
