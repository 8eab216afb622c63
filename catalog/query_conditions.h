// Query conditions: one condition, the named condition list, their text form and the
// in-memory matcher; saved queries.
//
// A query is an ordered list of conditions joined from left to right by "and"/"or"
// without precedence. The XBase storage runs the matcher over its entries, the SQL
// storage translates the list into SQL; image sets (FindNext) and the browser's find
// run the matcher record by record. Saved queries are kept in a catalog as the list's
// text form, its only persistent shape:
//
//   one line per condition: "%d|%d|%d|%ld|%s\n"
//                            conjunction|kind|operator|field id|value
//   example: and, file name, contains, abc  ->  "0|0|12|1|abc\n"
//
// Thread: GUI thread; plain values.
//
// Invariants:
//  (1) A condition's value is kept whole in memory ("|", "\r" and "\n" included);
//      only the line form treats them: a value holding one of them is written with
//      "%" escapes ("%25", "%7C", "%0D", "%0A") and a sixth part "%" that says so,
//      and every other value is written as it stands, so lines written before
//      (which never hold a sixth part "%") read as they always did.
//  (2) Parse(Format(list)) gives the same conditions (custom type aside, which the
//      text form does not carry and a parsed condition has as 0).
//  (3) The matcher reports nothing: out-of-range kinds, operators and field numbers
//      and custom fields the catalog does not know simply do not match.
#ifndef CATALOG_QUERY_CONDITIONS_H
#define CATALOG_QUERY_CONDITIONS_H

#include "catalog/definitions.h"

#include <wx/string.h>

class ptPhotheca;
class ptImageInfo;

enum QueryConjunction {
    QUERY_AND = 0,
    QUERY_OR = 1,
};

enum QueryFieldKind {
    QUERY_KIND_GENERAL = 0,   // field id: a query general-field number below
    QUERY_KIND_CUSTOM = 1,    // field id: the attribute id
    QUERY_KIND_CATEGORY = 2,  // value: the category id as "%ld"; field id unused
    QUERY_KIND_KEYWORD = 3,   // value: one word; field id unused
};

// Query general-field numbers (kind 0, and the sort field of image sets, sort kind
// 1). They agree with the catalog field index (catalog/vocabulary.h) for 0-11 only.
enum QueryGeneralField {
    QUERY_FIELD_ID = 0,                 // whole number
    QUERY_FIELD_FILENAME = 1,           // text
    QUERY_FIELD_PATH = 2,               // text
    QUERY_FIELD_VOLUME = 3,             // text
    QUERY_FIELD_TYPE = 4,               // text: ImageTypeName of the code, empty for none
    QUERY_FIELD_WIDTH = 5,              // whole number
    QUERY_FIELD_HEIGHT = 6,             // whole number
    QUERY_FIELD_DATASIZE = 7,           // whole number
    QUERY_FIELD_IMAGE_CREATE_DATE = 8,  // text: 14-digit packed date and time
    QUERY_FIELD_IMAGE_MOD_DATE = 9,
    QUERY_FIELD_ENTRY_CREATE_DATE = 10,
    QUERY_FIELD_ENTRY_MOD_DATE = 11,
    QUERY_FIELD_STORAGE_TYPE = 12,  // whole number: ptPhotheca::GetStorageType
    QUERY_FIELD_LOCAL_FILE = 13,    // whole number: ptPhotheca::HasImageFile, 1 or 0
    QUERY_FIELD_DELETED = 14,       // whole number: ptPhotheca::IsImageDeleted, 1 or 0
};
constexpr int QUERY_GENERAL_FIELD_COUNT = 15;

// One condition. Operators are the QueryOperator codes of catalog/vocabulary.h.
class QueryCondition {
public:
    QueryCondition() = default;
    QueryCondition(int conjunction, int kind, int op, long fieldId, const wxString& value,
                   int customType = 0);
    virtual ~QueryCondition() = default;

    int GetConjunction() const { return m_conjunction; }
    void SetConjunction(int conjunction) { m_conjunction = conjunction; }
    int GetFieldKind() const { return m_kind; }
    void SetFieldKind(int kind) { m_kind = kind; }
    int GetOperator() const { return m_op; }
    void SetOperator(int op) { m_op = op; }
    long GetFieldId() const { return m_fieldId; }
    void SetFieldId(long fieldId) { m_fieldId = fieldId; }
    const wxString& GetValue() const { return m_value; }
    // Keeps the text whole (invariant 1).
    void SetValue(const wxString& value) { m_value = value; }
    // Kind 1: the custom field's type when the condition was built; not in the text
    // form and not read by the matcher.
    int GetCustomType() const { return m_customType; }
    void SetCustomType(int type) { m_customType = type; }

    // The line "%d|%d|%d|%ld|%s" without a line break; a value holding "|", "\r"
    // or "\n" is written escaped, followed by "|%" (invariant 1).
    wxString Format() const;
    // Sets conjunction, kind, operator, field id and value from one line: split at
    // "|", the first four parts read as whole numbers (atoi rules: leading blanks, a
    // sign, digits; missing or unreadable parts give 0), the fifth part the value
    // (empty when missing; "\r" and "\n" dropped from it), anything after a fifth
    // "|" ignored unless it is the escape mark "%", when the fifth part is unescaped.
    // The custom type keeps its value.
    void Parse(const wxString& line);

    // The condition evaluated for one record of `catalog`.
    // REQUIRES: catalog and record not null.
    bool Matches(ptPhotheca* catalog, ptImageInfo* record) const;

private:
    int m_conjunction = QUERY_AND;
    int m_kind = QUERY_KIND_GENERAL;
    int m_op = 0;
    long m_fieldId = 0;
    wxString m_value;
    int m_customType = 0;
};

// The text comparison of an entry's text `text` with the condition's value, by the
// condition's operator ("trimmed" = trailing white space removed; byte order,
// case-sensitive): 0 trimmed text empty, 1 not empty, 2/3 trimmed equal/different,
// 4 untrimmed text sorts before the untrimmed value, 5/6/7 trimmed <=, >, >=,
// 8/9 starts/does not start with the trimmed value, 10/11 ends/does not end with
// it, 12/13 the untrimmed text contains/does not contain the trimmed value (an empty
// value always starts, ends and is contained); any other operator never matches.
bool MatchCriterion(const QueryCondition& condition, const wxString& text);

// The whole-number comparison of `number` with the value read with atoi rules:
// operators 2-7 are =, !=, <, <=, >, >=; every other operator never matches.
bool MatchNumberCriterion(const QueryCondition& condition, long number);

// An ordered list that owns its conditions, with a name (the description under which
// a saved query is stored; "untitled" for one-off queries). Copies are deep and
// carry the name.
class QueryConditionList : public ptObjectArray<QueryCondition> {
public:
    QueryConditionList() = default;
    explicit QueryConditionList(const wxString& name) : m_name(name) {}

    const wxString& GetName() const { return m_name; }
    void SetName(const wxString& name) { m_name = name; }

    // Each condition's line followed by "\n" (the last one too); "" when empty. The
    // name is not part of the text.
    wxString Format() const;
    // Deletes every condition, then appends one per non-empty "\n"-separated piece of
    // `text` (so a text without a final "\n" reads the same). A piece that is no
    // condition still gives one (zeros where numbers are missing). A "\r" before a
    // "\n" is dropped with the line break. The name is left unchanged.
    void Parse(const wxString& text);

    // True for an empty list. Otherwise the running result starts as true when the
    // first condition's conjunction is 0 (and), false otherwise; each condition in
    // list order is combined into it with its own conjunction (0 and, 1 or, anything
    // else leaves it unchanged), strictly from left to right. Deletion marks are not
    // looked at. REQUIRES: catalog and record not null.
    bool Matches(ptPhotheca* catalog, ptImageInfo* record) const;

private:
    wxString m_name;
};

// A saved query: a condition list whose name is the query's description.
// ptPhotheca::LoadQuery returns a new one (the caller deletes it);
// ptPhotheca::SaveQuery stores one.
class SavedQuery : public QueryConditionList {
public:
    SavedQuery() = default;
    SavedQuery(const wxString& description, const QueryConditionList& conditions)
        : QueryConditionList(conditions) {
        SetName(description);
    }

    const wxString& GetDescription() const { return GetName(); }
    void SetDescription(const wxString& description) { SetName(description); }
    QueryConditionList& GetConditions() { return *this; }
    const QueryConditionList& GetConditions() const { return *this; }
};

// The saved queries of a catalog while the catalog properties dialog edits them.
using SavedQueryArray = ptObjectArray<SavedQuery>;

#endif  // CATALOG_QUERY_CONDITIONS_H
