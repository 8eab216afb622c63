// SplitDelimitedLine and QuoteDelimitedField (app_utils.h): the reader of
// the program's delimited files, case by case.
#include "app/app_utils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Split(const std::string& line, char delimiter = ',', char quote = '"',
                               char escape = '\\') {
    std::vector<std::string> fields;
    for (const wxString& field :
         SplitDelimitedLine(wxString::FromUTF8(line), delimiter, quote, escape))
        fields.push_back(field.utf8_string());
    return fields;
}

TEST(SplitDelimitedLine, EdgeCasesWithCommaQuoteAndBackslash) {
    const struct {
        const char* line;
        std::vector<std::string> fields;
    } cases[] = {
        {"", {""}},                         // an empty line: one empty field
        {"a,b,", {"a", "b", ""}},           // a comma at the end: an empty last field
        {",", {"", ""}},                    //
        {"\"a,b\",c", {"a,b", "c"}},        // a quoted comma, the quotes dropped
        {"a\"\"b", {"ab"}},                 // two quotes in a row in a field add nothing
        {"a\\\"b", {"a\"b"}},               // an escaped quote adds one
        {"a\\nb", {"a\nb"}},                // escaped n: a line feed
        {"a\\rb", {"a\rb"}},                // escaped r: a carriage return
        {"a\\tb", {"atb"}},                 // escaped t: the letter t
        {"a\\,b,c", {"a,b", "c"}},          // an escaped delimiter belongs to the field
        {"\"x\\\",y\",z", {"x\",y", "z"}},  // a comma in quotes after an escaped quote
        {"ab\\", {"ab"}},                   // a backslash at the end vanishes
        {"a\\\\,b", {"a\\", "b"}},          // an escaped backslash
        {"x\"y,z\"w,v", {"xy,zw", "v"}},    // quotes in the middle of a field
        {" a , b ", {" a ", " b "}},        // no trimming
        {"\"unclosed,b", {"unclosed,b"}},   // quoting on to the end
        {"\xc3\xa9t\xc3\xa9,\xe2\x82\xac", {"\xc3\xa9t\xc3\xa9", "\xe2\x82\xac"}},
        // Inside quotes two quotes give one quote of the value, as
        // spreadsheets write it.
        {"\"a\"\"b\",c", {"a\"b", "c"}},
    };
    for (const auto& c : cases) EXPECT_EQ(Split(c.line), c.fields) << "[" << c.line << "]";
}

TEST(SplitDelimitedLine, TheEscapeWinsOverTheQuoteAndTheQuoteOverTheDelimiter) {
    EXPECT_EQ(Split("a''b,c", ',', '\'', '\''), (std::vector<std::string>{"a'b", "c"}));
    EXPECT_EQ(Split("a;b;c", ';', ';', '\\'), (std::vector<std::string>{"abc"}));
    EXPECT_EQ(Split("a\tb", '\t', '"', '\\'), (std::vector<std::string>{"a", "b"}));
}

TEST(SplitDelimitedLine, ReadsBackEveryFieldThatQuoteDelimitedFieldWrote) {
    const std::vector<std::string> fields = {
        "", "plain", "a,b", "say \"hi\"", "back\\slash", "two\nlines\r", "end\\", "\"",
    };
    wxString line;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) line += ',';
        line += QuoteDelimitedField(wxString::FromUTF8(fields[i]), '"', '\\');
    }
    EXPECT_EQ(Split(line.utf8_string()), fields);
}

}  // namespace
