// Rtype specifications: layout, input limits, checks with their messages and
// stored forms, each as a table of cases.
#include "foundation/rtype.h"

#include "test_env.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

std::string S(const wxString& s) {
    return s.ToStdString(wxConvUTF8);
}

TEST(RType, NumberLayoutTable) {
    struct Case {
        const char* rtype;
        int integerDigits, exactDigits, decimals, width;
    };
    const Case cases[] = {
        {"3I,0 255", 3, 0, 0, 3},
        {"10Z,0 9999999999", 10, 0, 0, 10},
        {"I", 10, 0, 0, 10},
        {"DDDD,0 3000", 0, 4, 0, 4},
        {"7I.DD", 7, 0, 2, 10},
        {"3D,1 100", 3, 0, 0, 3},  // the letter after the count is passed over
        {"F10,-50 50", 10, 0, 9, 10},
        {"3I.DD", 3, 0, 2, 6},
        {"3.DD", 3, 0, 0, 3},  // the '.' is taken for the letter after the count
        {"ddz.d", 10, 2, 1, 14},
        {"F", 0, 0, 0, 0},
        {"", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        int integerDigits = -1, exactDigits = -1, decimals = -1;
        const int width = kvRTypeNumberLayout(c.rtype, integerDigits, exactDigits, decimals);
        EXPECT_EQ(width, c.width) << c.rtype;
        EXPECT_EQ(integerDigits, c.integerDigits) << c.rtype;
        EXPECT_EQ(exactDigits, c.exactDigits) << c.rtype;
        EXPECT_EQ(decimals, c.decimals) << c.rtype;
    }
}

TEST(RType, InputLimitsTable) {
    struct Case {
        const char* rtype;
        int maxLength;
        const char* allowed;
    };
    const Case cases[] = {
        {"3I,0 255", 3, "-0123456789"},
        {"7I.DD", 10, "-0123456789."},
        {"F1", 1, "-0123456789"},
        {"F2", 2, "-0123456789."},
        {"DDDD,0 3000", 4, "-0123456789"},
        {"A100,abc", 100, "abc"},
        {"A100,", 100, ""},
        {"U5", 5, ""},
        {"SU7", 7, ""},
        {"S7,abc", 7, ""},
        {"C", 8, ""},
        {"CI", 8, ""},
        {"T", 10, "-0123456789"},
        {"T0", 10, "-0123456789"},
        {"T1", 8, ":0123456789"},
        {"T2", 19, "-: 0123456789"},
        {"T3", 0, ""},
        {"Y", 1, "yYnN"},
        {"a5", 0, ""},  // kinds are matched in upper case only
        {"", 0, ""},
        {"A99999999999", 1000000, ""},  // a damaged length is bounded
    };
    for (const Case& c : cases) {
        const kvRTypeInputLimits limits = kvGetRTypeInputLimits(c.rtype);
        EXPECT_EQ(limits.maxLength, c.maxLength) << c.rtype;
        EXPECT_EQ(S(limits.allowedChars), c.allowed) << c.rtype;
    }
}

// Every kind's check, with the exact message. The length limit of 'A' and 'U'
// is the rtype's own, as the validator passes it.
TEST(RType, CheckTable) {
    struct Case {
        const char* rtype;
        const char* value;
        bool valid;
        const char* message;
    };
    const Case cases[] = {
        {"DDDD,0 3000", "5", false, "Not enough digits"},
        {"DDDD,0 3000", "02005", false, "Too many digits"},
        {"DDDD,0 3000", "0005", true, ""},
        {"DDDD,0 3000", "3001", false, "Number must be between 0 and 3000"},
        {"3I,0 255", "255", true, ""},
        {"3I,0 255", "256", false, "Number must be between 0 and 255"},
        {"3I,0 255", "  7", true, ""},
        {"3I,0 255", "7 ", false, "Invalid characters in value"},
        {"3I,0 255", "+7", true, ""},
        {"3I,0 255", "--7", false, "Invalid characters in value"},
        {"3I,0 255", "7a", false, "Invalid characters in value"},
        // A whole-number mask refuses a decimal point rather than drop the fraction.
        {"3I,0 100", "12.5", false, "Invalid characters in value"},
        {"3I,0 100", "12.", false, "Invalid characters in value"},
        {"5I.D", "1.25", false, "Too many decimals"},
        {"5I.D", "1.2", true, ""},
        {"5I.DD", "1.2.3", false, "Invalid numeric format"},
        {"3I,0 100", "", true, ""},
        {"3I,1 100", "", false, "Number must be between 1 and 100"},
        {"F6,.01 359.99", "0.005", false, "Number must be between 0.01 and 359.99"},
        {"F6,.01 359.99", "359.99", true, ""},
        {"F10,-50 50", "-50", true, ""},
        {"F10,-50 50", "-50.001", false, "Number must be between -50 and 50"},
        {"10Z,0 9999999999", "9999999999", true, ""},
        {"10Z,0 9999999999", "10000000000", false, "Number must be between 0 and 1e+10"},
        {"I", "999999999", true, ""},  // no range: -999999999.99 to 999999999.99
        {"I", "1000000000", false, "Number must be between -1e+09 and 1e+09"},
        {"A5", "abcde", true, ""},
        {"A5", "abcdef", false, "Input value too long"},
        {"A0", "", true, ""},
        {"A0", "x", false, "Input value too long"},
        {"U3", "abcd", false, "Input value too long"},
        {"S3", "longer than three", true, ""},
        {"Y", "Y", true, ""},
        {"Y", "N", true, ""},
        {"Y", "y", false, "Must be 'Y' or 'N'"},
        {"Y", "", false, "Must be 'Y' or 'N'"},
        {"C", "2/30/05", false, "Day must be between 1 and 28"},
        {"C", "12-25-05", true, ""},
        {"C", "13/01/05", false, "Month must be between 1 and 12"},
        {"C", "2/29/00", true, ""},  // year 00 is a leap year (2000)
        {"T0", "2005-02-29", false, "Invalid day value - must be between 1 and 28"},
        {"T0", "2004-02-29", true, ""},
        {"T0", "2000-02-29", true, ""},
        {"T0", "1900-02-29", false, "Invalid day value - must be between 1 and 28"},
        {"T0", "2100-02-29", false, "Invalid day value - must be between 1 and 28"},
        {"T0", "3001-01-01", false, "Invalid year value - must be between 0 and 3000"},
        {"T0", "", false, "Invalid month value - must be between 1 and 12"},
        {"T0", "2005--02", false, "Invalid month value - must be between 1 and 12"},
        {"T1", "24:00:00", false, "Invalid hours value - must be between 0 and 23"},
        {"T1", "23:60:00", false, "Invalid minutes value - must be between 0 and 59"},
        {"T1", "23:59:60", false, "Invalid seconds value - must be between 0 and 59"},
        {"T1", "", true, ""},
        {"T2", "2005-13-01 25:00:00", false, "Invalid hours value - must be between 0 and 23"},
        {"T2", "2005-13-01 12:00:00", false, "Invalid month value - must be between 1 and 12"},
        {"T2", "2005-12-31 23:59:59", true, ""},
        {"T9", "anything", true, ""},
        {"", "anything", true, ""},
        {"\xc5\x81", "anything", true, ""},  // a non-ASCII first character is untyped
    };
    for (const Case& c : cases) {
        const wxString rtype = wxString::FromUTF8(c.rtype);
        wxString message = "unchanged";
        const bool valid =
            kvCheckRTypeValue(rtype, c.value, kvGetRTypeInputLimits(rtype).maxLength, &message);
        EXPECT_EQ(valid, c.valid) << c.rtype << " / '" << c.value << "'";
        EXPECT_EQ(S(message), c.valid ? "unchanged" : c.message) << c.rtype << " / " << c.value;
        // Without a message argument the answer is the same.
        EXPECT_EQ(kvCheckRTypeValue(rtype, c.value, kvGetRTypeInputLimits(rtype).maxLength),
                  c.valid);
    }
}

TEST(RType, StoredFormTable) {
    struct Case {
        const char* rtype;
        const char* value;
        const char* stored;
    };
    const Case cases[] = {
        {"3I,0 255", "7", "  7"},
        {"3I,0 100", "", "  0"},
        {"3I,0 100", "12.5", " 12"},   // the formatter alone still truncates
        {"3I,0 9", "12345", "12345"},  // the width is a minimum
        {"7I.DD", "3.14159", "      3.14"},
        {"7I.DD", "-3.14159", "     -3.14"},
        {"F6,-100 100", "50", "50.00000"},
        {"F1", "7.6", "8"},
        {"10Z,0 9999999999", "42", "0000000042"},
        {"10Z,0 9999999999", "9999999999", "9999999999"},
        {"10I", "-9999999999", "-9999999999"},
        {"5Z", "-42", "-0042"},
        {"DDDD,0 3000", "5", "0005"},
        {"DD.DD", "1.5", "01.50"},
        {"3.DD", "12.5", " 12"},
        {"A5", "abcdefg", "abcde"},
        {"A5", "ab", "ab   "},
        {"U5", "ab", "AB   "},
        {"S4", "ab", "ab  "},
        {"SU4", "ab", "ab  "},
        {"C", "1/2/03", "  1/2/03"},
        {"C", "123456789", "12345678"},
        {"T0", "2005-1-2", "2005-01-02"},
        {"T0", "", "0000-00-00"},
        {"T1", "9:5:0", "09:05:00"},
        {"T2", "2005-1-2 9:5:0", "2005-01-02 09:05:00"},
        {"Y", "y", "Y"},
        {"T7", "x", ""},
        {"", "abc", ""},
        {"xyz", "abc", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(S(kvFormatRTypeValue(c.rtype, c.value)), c.stored) << c.rtype << " / " << c.value;
        EXPECT_EQ(kvRTypeHasStoredForm(c.rtype), *c.stored != '\0') << c.rtype;
    }
}

TEST(RType, ShortDates) {
    struct Display {
        const char* stored;
        const char* shown;
    };
    const Display displays[] = {
        {"A5/12/25", "12/25/05"},
        {"99/12/31", "12/31/99"},
        {"2005/12/25", "12/25/2005"},
        {"", ""},
    };
    for (const Display& d : displays) {
        EXPECT_EQ(S(kvShortDateToDisplay(d.stored)), d.shown) << d.stored;
    }

    // The check rewrites the text whatever its outcome.
    struct Rewrite {
        const char* value;
        bool valid;
        const char* rewritten;
    };
    const Rewrite rewrites[] = {
        {"2/30/05", false, "02/30/05"},
        {"12-25-05", true, "12/25/05"},
        {" 1 / 2 / 3", true, "01/02/03"},
        {"", false, "00/00/00"},
    };
    for (const Rewrite& r : rewrites) {
        wxString value = r.value;
        EXPECT_EQ(kvCheckRTypeDate(value), r.valid) << r.value;
        EXPECT_EQ(S(value), r.rewritten) << r.value;
    }
}

TEST(RType, DaysInMonthFollowTheGregorianRule) {
    struct Case {
        int month, year, days;
    };
    const Case cases[] = {{2, 2004, 29}, {2, 2000, 29}, {2, 0, 29},    {2, 1900, 28},
                          {2, 2100, 28}, {2, 2005, 28}, {4, 2005, 30}, {12, 2005, 31},
                          {0, 2005, 0},  {13, 2005, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(kvDaysInMonth(c.month, c.year), c.days) << c.month << "/" << c.year;
    }
}

// Builds a locale whose decimal point is a comma (only its numeric category
// matters) and makes it the process's numeric locale for the test's duration.
class CommaLocale {
public:
    CommaLocale() {
        const std::string source = m_dir.File("comma.src");
        std::ofstream(source) << "LC_NUMERIC\ndecimal_point \"<U002C>\"\n"
                                 "thousands_sep \"<U002E>\"\ngrouping 3;3\nEND LC_NUMERIC\n";
        const std::string command = "localedef -c -f UTF-8 -i '" + source + "' '" +
                                    m_dir.File("comma") + "' >/dev/null 2>&1";
        std::system(command.c_str());
        const char* old = std::getenv("LOCPATH");
        m_hadLocPath = old != nullptr;
        if (old) m_oldLocPath = old;
        ::setenv("LOCPATH", m_dir.Path().c_str(), 1);
        m_oldLocale = std::setlocale(LC_NUMERIC, nullptr);
        m_active = std::setlocale(LC_NUMERIC, "comma") != nullptr;
    }
    ~CommaLocale() {
        std::setlocale(LC_NUMERIC, m_oldLocale.c_str());
        if (m_hadLocPath) {
            ::setenv("LOCPATH", m_oldLocPath.c_str(), 1);
        } else {
            ::unsetenv("LOCPATH");
        }
    }
    bool Active() const { return m_active; }

private:
    lvtest::ScopedTempDir m_dir;
    std::string m_oldLocale, m_oldLocPath;
    bool m_hadLocPath = false, m_active = false;
};

TEST(RType, NumbersUseTheCLocaleWhateverTheUserLocale) {
    CommaLocale locale;
    ASSERT_TRUE(locale.Active()) << "localedef (Debian package locales) is needed";
    ASSERT_EQ(S(wxString::Format("%g", 1.5)), "1,5");  // the locale is really in force

    EXPECT_EQ(S(kvFormatRTypeValue("7I.DD", "3.14159")), "      3.14");
    EXPECT_EQ(S(kvFormatRTypeValue("F6,-100 100", "-2.5")), "-2.50000");
    EXPECT_TRUE(kvCheckRTypeNumber("5I.DD,0.5 1.5", "1.25"));
    wxString message;
    EXPECT_FALSE(kvCheckRTypeNumber("F6,.01 359.99", "400", &message));
    EXPECT_EQ(S(message), "Number must be between 0.01 and 359.99");
    EXPECT_FALSE(kvCheckRTypeNumber("5I.DD,0.5 1.5", "0.25", &message));
    EXPECT_EQ(S(message), "Number must be between 0.5 and 1.5");
}

}  // namespace
