// Tests of foundation/text_utils.h and foundation/quoted_line_stream.h.
#include "foundation/text_utils.h"

#include "foundation/quoted_line_stream.h"

#include <gtest/gtest.h>
#include <wx/mstream.h>

#include <string>
#include <vector>

namespace {

// A narrow literal reaches wxString through the current locale, so non-ASCII expectations are
// given as wide code points and do not depend on the machine running the test.
wxString W(const wchar_t* text) {
    return wxString(text);
}

// Collects lines until the reader returns false, then checks the end state itself, so each table
// row that comes through here also tests how the stream ends. Quote, escape and cap are public
// fields of the reader and are set before the first read; zero is the default for escape and cap.
std::vector<wxString> ReadAllLines(const std::string& bytes, char quote, char escape = 0,
                                   size_t maxLineBytes = 0) {
    // The stream reads from the caller's buffer without copying it, so the bytes must outlive the
    // reader. Passing the size keeps NUL bytes inside the data.
    wxMemoryInputStream source(bytes.data(), bytes.size());
    kvQuotedLineStream reader(source);
    reader.m_quoteChar = quote;
    reader.m_escapeChar = escape;
    reader.m_maxLineBytes = maxLineBytes;
    std::vector<wxString> lines;
    wxString line;
    while (reader.ReadLine(line)) {
        lines.push_back(line);
        // The break comes at the 101st line. The expected lists have at most four entries, so a
        // reader stuck in a loop shows up as a failed comparison instead of a hanging test run.
        if (lines.size() > 100) break;  // a reader that never ends
    }
    EXPECT_TRUE(line.empty()) << "the final false call leaves an empty line";
    EXPECT_FALSE(reader.ReadLine(line)) << "the end stays the end";
    return lines;
}

}  // namespace

// Invariant (1) of text_utils.h.
TEST(DateTimeToText, WritesTheWantedPartsAndZerosForTheRest) {
    // Hour, minute and second have one digit each, so a missing zero pad would shorten the text.
    // Months are an enumeration counted from zero: Nov has the value 10 and must be written as 11.
    const wxDateTime value(22, wxDateTime::Nov, 2005, 9, 5, 3);
    struct Case {
        bool withDate, withTime;
        const char* expected;
    } cases[] = {
        {true, true, "20051122090503"},
        {true, false, "20051122000000"},
        {false, true, "00000000090503"},
        {false, false, "00000000090503"},  // without the date the time is always written
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(kvDateTimeToText(value, c.withDate, c.withTime), c.expected);
    }
    // Every field is zero-padded, the year to four digits.
    EXPECT_EQ(kvDateTimeToText(wxDateTime(1, wxDateTime::Jan, 987, 0, 0, 0), true, true),
              "09870101000000");
    // The upper end of each field after the year: Dec has the value 11 and is written as 12.
    EXPECT_EQ(kvDateTimeToText(wxDateTime(31, wxDateTime::Dec, 2024, 23, 59, 59), true, true),
              "20241231235959");
    // A default-constructed wxDateTime is invalid. It gives an empty text, not fourteen zeros,
    // although both parts were asked for.
    EXPECT_EQ(kvDateTimeToText(wxDateTime(), true, true), "");
}

TEST(DateTimeFromForm, ReadsTheDigitsTheFormNamesAndRefusesTheRest) {
    // Each row marked valid spells this same moment, which is why the table needs no column for
    // the expected date.
    const wxDateTime leapDay(29, wxDateTime::Feb, 2024, 23, 59, 58);
    // Separators in the form must match the text exactly, and each field must be in range. The
    // last four rows each break one field: month 13, day 00, hour 24 and minute 60.
    const struct {
        const char* text;
        const char* form;
        bool valid;
    } cases[] = {
        {"20240229235958", "YYYYMMDDhhmmss", true},
        {"20240229235958 and more", "YYYYMMDDhhmmss", true},  // the text only begins with it
        {"2024-02-29 23:59:58", "YYYY-MM-DD hh:mm:ss", true},
        {"2024022923595", "YYYYMMDDhhmmss", false},             // short
        {"2024-02-29T23:59:58", "YYYY-MM-DD hh:mm:ss", false},  // another separator
        {"2024022923595x", "YYYYMMDDhhmmss", false},
        {"20230229000000", "YYYYMMDDhhmmss", false},  // no 29 February in 2023
        {"20241301000000", "YYYYMMDDhhmmss", false},
        {"20240100000000", "YYYYMMDDhhmmss", false},
        {"20240101240000", "YYYYMMDDhhmmss", false},
        {"20240101006000", "YYYYMMDDhhmmss", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const wxDateTime read = kvDateTimeFromForm(c.text, c.form);
        // A wrong verdict ends the test here, so the comparison below is reached only with a valid
        // date.
        ASSERT_EQ(read.IsValid(), c.valid);
        if (c.valid) {
            EXPECT_EQ(read, leapDay);
        }
    }
}

// Invariant (2) of text_utils.h: valid UTF-8 is UTF-8, everything else Windows-1252.
TEST(DecodeText, ReadsUtf8AndFallsBackToWindows1252) {
    // In the fallback rows each byte becomes one character. The three bytes ED A0 80 would be one
    // surrogate if decoded loosely, but must come out as U+00ED, U+00A0 and U+20AC. The five bytes
    // Windows-1252 leaves unassigned keep their own value as the code point, so no byte is lost or
    // replaced.
    struct Case {
        std::string bytes;
        wxString expected;
    } cases[] = {
        {"plain", "plain"},
        {"caf\xC3\xA9", W(L"caf\u00E9")},
        {"\xE2\x82\xAC 5", W(L"\u20AC 5")},
        {"\xF0\x9F\x98\x80", wxString::FromUTF8("\xF0\x9F\x98\x80")},    // outside the BMP
        {"caf\xE9", W(L"caf\u00E9")},                                    // Latin-1 range
        {"\x80 \x8A\x9F", W(L"\u20AC \u0160\u0178")},                    // the 80-9F table
        {"\x81\x8D\x8F\x90\x9D", W(L"\u0081\u008D\u008F\u0090\u009D")},  // unassigned bytes
        {"\xC0\x80", W(L"\u00C0\u20AC")},                      // overlong form is not UTF-8
        {"\xED\xA0\x80", W(L"\u00ED\u00A0\u20AC")},            // a surrogate is not UTF-8
        {"\xF4\x90\x80\x80", W(L"\u00F4\u0090\u20AC\u20AC")},  // above U+10FFFF
        {"\xE2\x82", W(L"\u00E2\u201A")},                      // cut-off sequence
        {"\xFF", W(L"\u00FF")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(kvDecodeText(c.bytes.data(), c.bytes.size()), c.expected);
    }
    // The explicit length 3 keeps the NUL and the b behind it; built from the literal alone the
    // string would end after the a. A decoder that stops at the NUL would return length 1.
    const std::string withNul("a\0b", 3);
    EXPECT_EQ(kvDecodeText(withNul.data(), withNul.size()).length(), 3u);
}

// Invariants (1)-(4) of quoted_line_stream.h.
TEST(QuotedLineStream, SplitsLinesAsTheQuotesSay) {
    // Quote characters stay in the returned line; they only decide whether a LF ends it. In the
    // first row the quote before b opens, the LF after b is kept, the quote after c closes, and
    // the LF after d ends the line. A doubled quote closes and reopens at once, so it leaves the
    // state unchanged. Some literals are split in two because a hex escape swallows following hex
    // digits: FF followed directly by b would be read as one escape.
    struct Case {
        const char* name;
        std::string bytes;
        char quote;
        std::vector<wxString> lines;
    } cases[] = {
        {"quoted value spanning lines", "a,\"b\nc\",d\ne", '"', {"a,\"b\nc\",d", "e"}},
        {"no quoting: every LF ends a line", "a,\"b\nc\",d\ne", 0, {"a,\"b", "c\",d", "e"}},
        {"CR LF line ends", "one\r\ntwo\r\n", '"', {"one", "two"}},
        {"CR inside quotes is dropped too", "\"x\r\ny\"\r\n", '"', {"\"x\ny\""}},
        {"last line without LF", "one\ntwo", 0, {"one", "two"}},
        {"lone LF is an empty line", "\n", 0, {""}},
        {"empty lines in between", "a\n\n\nb\n", 0, {"a", "", "", "b"}},
        {"empty stream", "", '"', {}},
        {"CRs not before a LF are data", "\r\r", 0, {"\r\r"}},
        {"a CR of the value stays", "\"a\rb\"\r\nc\r", '"', {"\"a\rb\"", "c\r"}},
        {"CR CR LF, a value's CR LF in text mode, keeps one CR",
         "\"x\r\r\ny\"\r\n",
         '"',
         {"\"x\r\ny\""}},
        {"unclosed quote takes the rest", "a\n\"b\nc\nd", '"', {"a", "\"b\nc\nd"}},
        {"doubled quote stays inside",
         "\"say \"\"hi\nthere\"\"\"\nz",
         '"',
         {"\"say \"\"hi\nthere\"\"\"", "z"}},
        {"other quote character", "'a\nb'\n\"c\nd\"", '\'', {"'a\nb'", "\"c", "d\""}},
        {"UTF-8 line", "caf\xC3\xA9\n", 0, {W(L"caf\u00E9")}},
        {"Windows-1252 line", "caf\xE9\n", 0, {W(L"caf\u00E9")}},
        {"encodings decided per line", "\xE9\n\xC3\xA9\n", 0, {W(L"\u00E9"), W(L"\u00E9")}},
        {"byte FF is data",
         "a\xFF"
         "b\n",
         0,
         {W(L"a\u00FFb")}},
        {"NUL byte is data", std::string("a\0b\nc", 5), 0, {wxString("a\0b", 3), "c"}},
        {"byte-order mark before the first line",
         "\xEF\xBB\xBF\"Filename\",Path\nx",
         '"',
         {"\"Filename\",Path", "x"}},
        {"byte-order mark alone", "\xEF\xBB\xBF", 0, {}},
        {"byte-order mark later is data",
         "a\n\xEF\xBB\xBF"
         "b\n",
         0,
         {"a", W(L"\uFEFFb")}},
        {"two bytes of a mark are data", "\xEF\xBB\n", 0, {W(L"\u00EF\u00BB")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Failures of the end checks inside the helper carry the row's name too, as the trace is
        // still in scope during the call.
        EXPECT_EQ(ReadAllLines(c.bytes, c.quote), c.lines);
    }
}

// An escaped quote does not toggle quoting, so a value holding one odd quote
// (written escaped by the export) stays on its own line.
TEST(QuotedLineStream, EscapedQuotesDoNotToggleQuoting) {
    // The escape character stays in the returned line. In the row without an escape, three quotes
    // are counted, so quoting is still open at the first LF and both line feeds become data. In
    // the row with two backslashes the first escapes the second, which leaves the quote free to
    // close.
    struct Case {
        const char* name;
        std::string bytes;
        char escape;
        std::vector<wxString> lines;
    } cases[] = {
        {"escaped quote inside quotes", "\"a\\\"b\"\r\nnext\r\n", '\\', {"\"a\\\"b\"", "next"}},
        {"without the escape the quote joins lines",
         "\"a\\\"b\"\nnext\n",
         0,
         {"\"a\\\"b\"\nnext\n"}},
        {"escaped escape before a closing quote", "\"a\\\\\"\nb\n", '\\', {"\"a\\\\\"", "b"}},
        {"escaped line feed inside quotes is kept", "\"a\\\nb\"\nc", '\\', {"\"a\\\nb\"", "c"}},
        {"a stray escape never joins lines", "a\\\nb\n", '\\', {"a\\", "b"}},
        {"an escape before CR LF ends the line", "a\\\r\nb", '\\', {"a\\", "b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadAllLines(c.bytes, '"', c.escape), c.lines);
    }
}

// A capped reader never reads more than the cap into one line, also when a quote
// is never closed; the next read starts outside quotes.
TEST(QuotedLineStream, CapEndsOverlongLines) {
    // Seven letters with a cap of 3 give abc, def and g. The LF then ends the piece g, so no empty
    // line appears before hi.
    EXPECT_EQ(ReadAllLines("abcdefg\nhi\n", '"', 0, 3),
              (std::vector<wxString>{"abc", "def", "g", "hi"}));
    // The cap cuts after the quote and three letters. The next read starts outside quotes, so the
    // LF ends it after n; had the open quote been carried over, that LF would have become part of
    // the line.
    EXPECT_EQ(ReadAllLines("\"open\nstill\n", '"', 0, 4),
              (std::vector<wxString>{"\"ope", "n", "stil", "l"}));
}

TEST(QuotedLineStream, LongLinesCrossTheReadBuffer) {
    std::string first(5000, 'x');
    // This line is 1 + 3000 + 1 + 3000 + 1 = 6003 bytes with its LF in the middle, so the quote
    // state has to last through thousands of bytes for the two halves to stay together.
    std::string second = "\"" + std::string(3000, 'y') + "\n" + std::string(3000, 'z') + "\"";
    EXPECT_EQ(ReadAllLines(first + "\n" + second + "\n", '"'),
              (std::vector<wxString>{first, second}));
}

// Invariant (5): an import shows its progress by the reader's position.
TEST(QuotedLineStream, PositionCountsTheBytesOfTheLinesRead) {
    const std::string bytes = "ab\r\n\"c\nd\"\nlast";
    // The reader is built here rather than by the helper because its position is needed between
    // two reads.
    wxMemoryInputStream source(bytes.data(), bytes.size());
    kvQuotedLineStream reader(source);
    reader.m_quoteChar = '"';
    wxString line;
    ASSERT_TRUE(reader.ReadLine(line));
    // The position includes the line end that the returned text lacks: ab, CR and LF make 4. The
    // quoted line adds 6 bytes with both its line feeds, giving 10, and last adds 4, giving 14.
    // Bytes merely read ahead from the source must not count.
    EXPECT_EQ(reader.TellI(), 4);
    ASSERT_TRUE(reader.ReadLine(line));
    EXPECT_EQ(reader.TellI(), 10);
    ASSERT_TRUE(reader.ReadLine(line));
    EXPECT_EQ(reader.TellI(), static_cast<wxFileOffset>(bytes.size()));
}

TEST(Trim, RemovesTheSixWhiteSpaceCharactersAtTheChosenEnds) {
    // The three results name the end that was trimmed, so the one for the right end still has its
    // leading white space. White space between other characters stays.
    struct Case {
        const char* text;
        const char* right;
        const char* left;
        const char* both;
    };
    const Case cases[] = {
        {"", "", "", ""},
        {" \t\n\v\f\r", "", "", ""},
        {"  a b  ", "  a b", "a b  ", "a b"},
        {"\va\f", "\va", "a\f", "a"},
        {"x\xc2\xa0", "x\xc2\xa0", "x\xc2\xa0", "x\xc2\xa0"},  // no-break space is kept
    };
    for (const Case& c : cases) {
        const wxString text = wxString::FromUTF8(c.text);
        EXPECT_EQ(kvTrimRight(text), wxString::FromUTF8(c.right)) << c.text;
        EXPECT_EQ(kvTrimLeft(text), wxString::FromUTF8(c.left)) << c.text;
        EXPECT_EQ(kvTrim(text), wxString::FromUTF8(c.both)) << c.text;
        // This variant works on raw bytes, where the no-break space is the pair C2 A0. Taking A0
        // alone for white space would cut the character in half and leave broken UTF-8.
        EXPECT_EQ(std::string(kvTrimBytes(c.text)), c.both) << c.text;
    }
}
