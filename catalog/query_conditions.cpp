// Query conditions, their text form and the in-memory matcher. See query_conditions.h.
#include "catalog/query_conditions.h"

#include "catalog/image_info.h"
#include "catalog/image_types.h"
#include "catalog/photheca.h"
#include "catalog/vocabulary.h"
#include "foundation/text_utils.h"

#include <cstdlib>
#include <cstring>

namespace {

// atoi rules: leading white space, an optional sign, digits; stops at the first other
// character; no digits gives 0.
long ReadNumber(const wxString& text) {
    // The UTF-8 buffer is a temporary that lives until the end of the full expression, so the
    // pointer must not be kept beyond this call.
    return std::strtol(text.utf8_str().data(), nullptr, 10);
}

// Byte order of the UTF-8 forms, as strcmp compares.
int CompareBytes(const wxString& a, const wxString& b) {
    const int result = std::strcmp(a.utf8_str().data(), b.utf8_str().data());
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

// The packed form has a fixed width with the year first, so byte order is also time order:
// "20240131235959" sorts before "20240201000000". This is what lets date fields go through the
// text matcher.
wxString PackedDate(const wxDateTime& date) {
    return kvDateTimeToText(date, true, true);
}

}  // namespace

// ---- QueryCondition ----

QueryCondition::QueryCondition(int conjunction, int kind, int op, long fieldId,
                               const wxString& value, int customType)
    : m_conjunction(conjunction),
      m_kind(kind),
      m_op(op),
      m_fieldId(fieldId),
      m_customType(customType) {
    SetValue(value);
}

namespace {

// The mark of an escaped value, the line's sixth part.
const char kEscapedMark[] = "%";

// A "%" alone is no reason to escape: "50%" is written without the mark, and Parse unescapes only
// when the mark is there.
bool NeedsEscape(const wxString& value) {
    return value.find_first_of("|\r\n") != wxString::npos;
}

// "%" has to be escaped along with the others, or text that already looks like an escape would
// change on reading. The value "a|%7C" becomes "a%7C%257C" and comes back whole; with "%" left
// alone it would come back as "a||".
wxString EscapeValue(const wxString& value) {
    wxString text;
    for (wxString::const_iterator it = value.begin(); it != value.end(); ++it) {
        const wxUniChar c = *it;
        if (c == '%')
            text += "%25";
        else if (c == '|')
            text += "%7C";
        else if (c == '\r')
            text += "%0D";
        else if (c == '\n')
            text += "%0A";
        else
            text += c;
    }
    return text;
}

// The escapes EscapeValue writes; any other "%" stays as it is.
wxString UnescapeValue(const wxString& text) {
    wxString value;
    for (size_t i = 0; i < text.length(); ++i) {
        // An escape needs two characters after the "%", so a "%" or "%2" at the end of the text is
        // copied as it stands.
        if (text[i] == '%' && i + 2 < text.length()) {
            const wxString code = text.Mid(i + 1, 2).Upper();
            const char* plain = code == "25"   ? "%"
                                : code == "7C" ? "|"
                                : code == "0D" ? "\r"
                                : code == "0A" ? "\n"
                                               : nullptr;
            if (plain != nullptr) {
                value += plain;
                // Together with the loop's own step this passes the whole escape, so a decoded "%"
                // is never read again: "%257C" gives "%7C", not "|".
                i += 2;
                continue;
            }
        }
        value += text[i];
    }
    return value;
}

wxString WithoutLineBreaks(const wxString& text) {
    wxString value;
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it)
        if (*it != '\r' && *it != '\n') value += *it;
    return value;
}

}  // namespace

// With and, file name, contains, the value "a|b" gives "0|0|12|1|a%7Cb|%", while "abc" gives
// "0|0|12|1|abc" without a sixth part.
wxString QueryCondition::Format() const {
    const wxString head = wxString::Format("%d|%d|%d|%ld|", m_conjunction, m_kind, m_op, m_fieldId);
    if (!NeedsEscape(m_value)) return head + m_value;
    return head + EscapeValue(m_value) + "|" + kEscapedMark;
}

void QueryCondition::Parse(const wxString& line) {
    // Split at "|", keeping empty parts; only the first five parts count.
    wxString parts[6];
    size_t count = 0;
    size_t start = 0;
    // The loop ends at the sixth part or at the last one, whichever comes first. Parts that were
    // not reached stay empty, which ReadNumber turns into 0. A line that ends in "|" yields one
    // more, empty part.
    while (count < 6) {
        const size_t bar = line.find('|', start);
        if (bar == wxString::npos) {
            parts[count++] = line.Mid(start);
            break;
        }
        parts[count++] = line.Mid(start, bar - start);
        start = bar + 1;
    }
    m_conjunction = static_cast<int>(ReadNumber(parts[0]));
    m_kind = static_cast<int>(ReadNumber(parts[1]));
    m_op = static_cast<int>(ReadNumber(parts[2]));
    m_fieldId = ReadNumber(parts[3]);
    // The mark is compared without line breaks, so one left at the end of the line does not hide
    // it. An unescaped value must not go through WithoutLineBreaks as well, because the breaks
    // restored from "%0D" and "%0A" belong to it.
    if (count == 6 && WithoutLineBreaks(parts[5]) == kEscapedMark)
        m_value = UnescapeValue(parts[4]);
    else
        m_value = WithoutLineBreaks(parts[4]);
}

bool MatchCriterion(const QueryCondition& condition, const wxString& text) {
    const wxString value = kvTrimRight(condition.GetValue());
    const wxString trimmed = kvTrimRight(text);
    switch (condition.GetOperator()) {
        case QUERY_OP_IS_EMPTY:
            // Text made of white space alone counts as empty, since the test looks at the trimmed
            // form.
            return trimmed.empty();
        case QUERY_OP_IS_NOT_EMPTY:
            return !trimmed.empty();
        case QUERY_OP_EQUAL:
            return CompareBytes(trimmed, value) == 0;
        case QUERY_OP_NOT_EQUAL:
            return CompareBytes(trimmed, value) != 0;
        case QUERY_OP_LESS:
            return CompareBytes(text, condition.GetValue()) < 0;
        case QUERY_OP_LESS_EQUAL:
            return CompareBytes(trimmed, value) <= 0;
        case QUERY_OP_GREATER:
            return CompareBytes(trimmed, value) > 0;
        case QUERY_OP_GREATER_EQUAL:
            return CompareBytes(trimmed, value) >= 0;
        case QUERY_OP_STARTS_WITH:
            return trimmed.StartsWith(value);
        case QUERY_OP_NOT_STARTS_WITH:
            return !trimmed.StartsWith(value);
        case QUERY_OP_ENDS_WITH:
            return trimmed.EndsWith(value);
        case QUERY_OP_NOT_ENDS_WITH:
            return !trimmed.EndsWith(value);
        case QUERY_OP_CONTAINS:
            // Only the value is trimmed here, so the value "abc " is found in "abcd".
            return text.find(value) != wxString::npos;
        case QUERY_OP_NOT_CONTAINS:
            return text.find(value) == wxString::npos;
        default:
            return false;
    }
}

bool MatchNumberCriterion(const QueryCondition& condition, long number) {
    // A value without leading digits reads as 0, so "equal" with an empty value matches the number
    // 0, and "12abc" compares as 12.
    const long k = ReadNumber(condition.GetValue());
    switch (condition.GetOperator()) {
        case QUERY_OP_EQUAL:
            return number == k;
        case QUERY_OP_NOT_EQUAL:
            return number != k;
        case QUERY_OP_LESS:
            return number < k;
        case QUERY_OP_LESS_EQUAL:
            return number <= k;
        case QUERY_OP_GREATER:
            return number > k;
        case QUERY_OP_GREATER_EQUAL:
            return number >= k;
        default:
            return false;
    }
}

// Picks the record's or catalog's data by kind and field, then hands it to the text or the number
// matcher. Whole numbers must go to MatchNumberCriterion, because in byte order "10" would sort
// before "9". A new general field needs a case here, or its conditions never match.
bool QueryCondition::Matches(ptPhotheca* catalog, ptImageInfo* record) const {
    switch (m_kind) {
        case QUERY_KIND_GENERAL: {
            const long id = record->GetImageId();
            switch (m_fieldId) {
                case QUERY_FIELD_ID:
                    return MatchNumberCriterion(*this, id);
                case QUERY_FIELD_FILENAME:
                    return MatchCriterion(*this, record->GetFilename());
                case QUERY_FIELD_PATH:
                    return MatchCriterion(*this, record->GetPath());
                case QUERY_FIELD_VOLUME:
                    return MatchCriterion(*this, record->GetVolume());
                case QUERY_FIELD_TYPE: {
                    const char* name = ImageTypeName(record->GetImageType());
                    // A type without a name is compared as empty text, so "is empty" finds such
                    // records.
                    return MatchCriterion(*this,
                                          name == nullptr ? wxString() : wxString::FromAscii(name));
                }
                case QUERY_FIELD_WIDTH:
                    return MatchNumberCriterion(*this, record->GetWidth());
                case QUERY_FIELD_HEIGHT:
                    return MatchNumberCriterion(*this, record->GetHeight());
                case QUERY_FIELD_DATASIZE:
                    return MatchNumberCriterion(*this, record->GetDataSize());
                case QUERY_FIELD_IMAGE_CREATE_DATE:
                    return MatchCriterion(*this, PackedDate(record->GetImageCreateDate()));
                case QUERY_FIELD_IMAGE_MOD_DATE:
                    return MatchCriterion(*this, PackedDate(record->GetImageModDate()));
                case QUERY_FIELD_ENTRY_CREATE_DATE:
                    return MatchCriterion(*this, PackedDate(record->GetEntryCreateDate()));
                case QUERY_FIELD_ENTRY_MOD_DATE:
                    return MatchCriterion(*this, PackedDate(record->GetEntryModDate()));
                case QUERY_FIELD_STORAGE_TYPE:
                    return MatchNumberCriterion(*this, catalog->GetStorageType(id));
                case QUERY_FIELD_LOCAL_FILE:
                    return MatchNumberCriterion(*this, catalog->HasImageFile(id) ? 1 : 0);
                case QUERY_FIELD_DELETED:
                    return MatchNumberCriterion(*this, catalog->IsImageDeleted(id) ? 1 : 0);
                default:
                    return false;
            }
        }
        case QUERY_KIND_CUSTOM: {
            const int type = catalog->GetCustomFieldType(m_fieldId);
            // The type only decides whether the field is usable; it does not choose the
            // comparison, which is by text for every custom type.
            if (type < 0 || type >= CUSTOM_FIELD_TYPE_COUNT) return false;
            wxString value;
            // When no value is obtained the condition fails whatever its operator, "is empty" and
            // "not equal" included.
            if (!record->GetCustomValue(m_fieldId, value)) return false;
            return MatchCriterion(*this, value);
        }
        case QUERY_KIND_CATEGORY: {
            const long catId = ReadNumber(m_value);
            // Only the two equality operators have a meaning for membership. Any other must answer
            // false here and not fall into the negated test.
            if (m_op == QUERY_OP_EQUAL) return record->IsInCategory(catId);
            if (m_op == QUERY_OP_NOT_EQUAL) return !record->IsInCategory(catId);
            return false;
        }
        case QUERY_KIND_KEYWORD: {
            // Trailing white space is dropped from the word, as MatchCriterion does with its
            // value, before the catalog is asked.
            const wxString word = kvTrimRight(m_value);
            if (m_op == QUERY_OP_EQUAL) return catalog->HasKeyword(record->GetImageId(), word);
            if (m_op == QUERY_OP_NOT_EQUAL) return !catalog->HasKeyword(record->GetImageId(), word);
            return false;
        }
        default:
            return false;
    }
}

// ---- QueryConditionList ----

wxString QueryConditionList::Format() const {
    wxString text;
    // Format escapes line breaks inside a value, so each condition takes exactly one line, and
    // Parse can split at "\n" without looking into the values.
    for (size_t i = 0; i < GetCount(); ++i) text << Item(i).Format() << "\n";
    return text;
}

void QueryConditionList::Parse(const wxString& text) {
    Clear();
    size_t start = 0;
    // The pass at start == length handles the empty piece after a final "\n", which is skipped.
    // For "a\n" start goes 0, 2, 3 and one condition is added. The loop ends because start moves
    // past the "\n" or the end of the text each time.
    while (start <= text.length()) {
        size_t end = text.find('\n', start);
        if (end == wxString::npos) end = text.length();
        wxString piece = text.Mid(start, end - start);
        // A "\r\n" line break counts as one: its "\r" goes with the "\n".
        if (!piece.empty() && piece.Last() == '\r') piece.RemoveLast();
        if (!piece.empty()) {
            // A new object for each line keeps the custom type at 0, since QueryCondition::Parse
            // does not touch it.
            QueryCondition condition;
            condition.Parse(piece);
            Add(condition);
        }
        start = end + 1;
    }
}

bool QueryConditionList::Matches(ptPhotheca* catalog, ptImageInfo* record) const {
    if (IsEmpty()) return true;
    // The start value is neutral for the first condition: true and A is A, false or A is A. The
    // opposite value would decide the result before A was looked at.
    bool result = Item(0).GetConjunction() == QUERY_AND;
    // No precedence applies: "A or B and C" is worked out as (A or B) and C. With A true, B false
    // and C false the result is false, though the usual precedence would give true. A condition
    // that can no longer change the running result is not evaluated, which saves its catalog
    // lookups.
    for (size_t i = 0; i < GetCount(); ++i) {
        const QueryCondition& condition = Item(i);
        const int conjunction = condition.GetConjunction();
        if (conjunction == QUERY_AND)
            result = result && condition.Matches(catalog, record);
        else if (conjunction == QUERY_OR)
            result = result || condition.Matches(catalog, record);
    }
    return result;
}
