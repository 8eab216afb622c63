// Key expressions of the engine's indexes. The grammar is small on purpose: the
// catalog's indexes are fields, "+" and LEFT(field,n); anything else is refused with a
// message instead of being half understood.
//
//   expression := term { "+" term }
//   term       := FIELD | "LEFT" "(" FIELD "," digits ")"
#include "catalog/xbase/key_expression_internal.h"

#include <cctype>

namespace xbdetail {
namespace {

// Turns the text of an index key into a list of byte ranges in a record, which KeyOf later joins
// into the key. Parse drives one pass from left to right: Term reads a field or a LEFT call at
// m_pos, FieldPart looks the name up and yields its range, and Parse then demands a "+" or the
// end. The first fault stops the pass with a message and false. The parser holds references to the
// text and the fields, so both must outlive it.
class Parser {
public:
    Parser(const std::string& text, const std::vector<xbDbf::FieldInfo>& fields)
        : m_text(text), m_fields(fields) {}

    bool Parse(KeyExpression& out, std::string& error) {
        SkipBlanks();
        if (AtEnd()) return Error(error, "is empty");
        for (;;) {
            if (!Term(out, error)) return false;
            SkipBlanks();
            if (AtEnd()) break;
            if (m_text[m_pos] != '+') return Error(error, "has an unexpected character");
            // After a "+" the loop goes straight to Term without testing for the end, so a
            // trailing "+" as in "CODE+" is refused: Term finds no word there.
            ++m_pos;
            SkipBlanks();
        }
        // Key length is the sum of the parts as cut by LEFT. With NAME of 30 bytes and CODE of 5,
        // "LEFT(NAME,10)+CODE" gives 10 + 5 = 15.
        out.keyLength = 0;
        for (const auto& p : out.parts) out.keyLength += p.length;
        return true;
    }

private:
    bool AtEnd() const { return m_pos >= m_text.size(); }
    void SkipBlanks() {
        while (!AtEnd() && std::isspace(static_cast<unsigned char>(m_text[m_pos]))) ++m_pos;
    }
    std::string Word() {
        std::size_t start = m_pos;
        while (!AtEnd() &&
               (std::isalnum(static_cast<unsigned char>(m_text[m_pos])) || m_text[m_pos] == '_'))
            ++m_pos;
        return m_text.substr(start, m_pos - start);
    }
    bool Expect(char c) {
        SkipBlanks();
        if (AtEnd() || m_text[m_pos] != c) return false;
        ++m_pos;
        SkipBlanks();
        return true;
    }
    static std::string Upper(std::string s) {
        for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return s;
    }
    const xbDbf::FieldInfo* FindField(const std::string& name) const {
        // Only the name from the expression is raised to upper case; f.name is compared as it
        // stands, so a field stored with lower-case letters would not be found.
        std::string upper = Upper(name);
        for (const auto& f : m_fields)
            if (f.name == upper) return &f;
        return nullptr;
    }
    bool FieldPart(const std::string& name, KeyExpression::Part& part, std::string& error) {
        const xbDbf::FieldInfo* f = FindField(name);
        if (f == nullptr) return Error(error, "names no field of the table: " + name);
        // The record holds only a block number for a memo field, so a key built from it would not
        // sort by the memo's text.
        if (f->type == 'M') return Error(error, "names a memo field: " + name);
        // Byte 0 of a record is the deletion flag and the field offset does not count it, so a
        // field at offset 0 starts at byte 1.
        part.offset = 1 + f->offset;
        part.length = static_cast<std::size_t>(f->length);
        return true;
    }
    bool Term(KeyExpression& out, std::string& error) {
        std::string word = Word();
        if (word.empty()) return Error(error, "has an unexpected character");
        SkipBlanks();
        KeyExpression::Part part{};
        // LEFT is a function only when a parenthesis follows, blanks allowed between; otherwise
        // the word is looked up as a field, so a field named LEFT stays usable.
        if (Upper(word) == "LEFT" && !AtEnd() && m_text[m_pos] == '(') {
            ++m_pos;
            SkipBlanks();
            std::string field = Word();
            if (field.empty() || !FieldPart(field, part, error)) {
                // FieldPart has already written its own message, so only the missing name needs
                // one here.
                return field.empty() ? Error(error, "has LEFT without a field") : false;
            }
            if (!Expect(',')) return Error(error, "has LEFT without its length");
            std::string digits = Word();
            // Four digits at most keep n at 9999 or below, so the sum cannot overflow. Word also
            // accepts letters and underscores, hence the test of each character that follows.
            if (digits.empty() || digits.size() > 4) return Error(error, "has a bad LEFT length");
            std::size_t n = 0;
            for (char c : digits) {
                if (!std::isdigit(static_cast<unsigned char>(c)))
                    return Error(error, "has a bad LEFT length");
                n = n * 10 + static_cast<std::size_t>(c - '0');
            }
            // part.length still holds the full field width here. A larger n would make the key run
            // into the next field: for a field of 30 bytes, 1 to 30 are accepted.
            if (n == 0 || n > part.length)
                return Error(error, "has a LEFT length outside its field");
            part.length = n;
            if (!Expect(')')) return Error(error, "has LEFT without its closing parenthesis");
        } else if (!FieldPart(word, part, error)) {
            return false;
        }
        out.parts.push_back(part);
        return true;
    }
    bool Error(std::string& error, const std::string& what) {
        // The result is false in every case, so callers can set the message and fail in one return
        // statement.
        error = "key expression \"" + m_text + "\" " + what;
        return false;
    }

    const std::string& m_text;
    const std::vector<xbDbf::FieldInfo>& m_fields;
    std::size_t m_pos = 0;
};

}  // namespace

bool ParseKeyExpression(const std::string& text, const std::vector<xbDbf::FieldInfo>& fields,
                        KeyExpression& out, std::string& error) {
    // Clears parts left from an earlier parse, since Term only appends. After a failure out may
    // hold the terms read before the fault, so it is usable only when the result is true.
    out = KeyExpression();
    return Parser(text, fields).Parse(out, error);
}

}  // namespace xbdetail
