// sqlitePhotheca: queries, keywords and image sets.
//
// A condition list becomes one compound statement: each condition one select
// of image ids, joined from left to right with "intersect" (and) or "union"
// (or), which SQLite evaluates strictly from left to right like the in-memory
// matcher. Each condition compares as the matcher (catalog/query_conditions.h)
// compares a record: texts byte for byte with regard to case, numbers as whole
// numbers, dates in their packed text form. Values are bound, and no pattern
// operator (like) is used, so "%" and "_" in a value match themselves. A
// condition the storage cannot express (an unknown field kind, custom field,
// general field or operator) selects no entry.
//
// Dates are stored as "%Y-%m-%d %H:%M:%S" texts in columns declared datetime,
// which SQLite 3 gives numeric affinity: their comparisons are made on the
// text (CAST(... AS TEXT)), never as numbers.
#include "catalog/progress.h"
#include "catalog/sort_keys.h"
#include "catalog/vocabulary.h"
#include "foundation/text_utils.h"
#include "sqlstore/sql_catalog_format.h"
#include "sqlstore/sql_image_set.h"
#include "sqlstore/sql_photheca.h"

#include <wx/log.h>
#include <wx/translation.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Trailing white space as the in-memory matcher removes it.
const char* const kSpace = "char(32, 9, 10, 11, 12, 13)";

std::string TrimmedColumn(const std::string& column) {
    return std::string("rtrim(") + column + ", " + kSpace + ")";
}

// The text comparison of one condition on `column` (an expression), as the
// in-memory matcher makes it: the column's text without trailing white space
// against the value without trailing white space, byte for byte and with
// regard to case ("is less than" compares both untrimmed, "contains" looks
// for the trimmed value in the untrimmed text; an empty value starts, ends
// and is contained in every text). The values are appended to `values`.
// Empty for an operator that matches nothing.
std::string TextTerm(const std::string& column, int op, const wxString& rawValue,
                     std::vector<SqlValue>* values) {
    const wxString value = kvTrimRight(rawValue);
    const std::string text = TrimmedColumn(column);
    auto bind = [&](const wxString& v) { values->push_back(v); };
    switch (op) {
        case QUERY_OP_IS_EMPTY:
            return text + " = ''";
        case QUERY_OP_IS_NOT_EMPTY:
            return text + " <> ''";
        case QUERY_OP_EQUAL:
            bind(value);
            return text + " = ?";
        case QUERY_OP_NOT_EQUAL:
            bind(value);
            return text + " <> ?";
        case QUERY_OP_LESS:
            bind(rawValue);
            return column + " < ?";
        case QUERY_OP_LESS_EQUAL:
            bind(value);
            return text + " <= ?";
        case QUERY_OP_GREATER:
            bind(value);
            return text + " > ?";
        case QUERY_OP_GREATER_EQUAL:
            bind(value);
            return text + " >= ?";
        case QUERY_OP_STARTS_WITH:
        case QUERY_OP_NOT_STARTS_WITH: {
            bind(value);
            bind(value);
            std::string term = "substr(" + text + ", 1, length(?)) = ?";
            return op == QUERY_OP_STARTS_WITH ? term : "not (" + term + ")";
        }
        case QUERY_OP_ENDS_WITH:
        case QUERY_OP_NOT_ENDS_WITH: {
            std::string term;
            if (value.empty()) {
                term = "1";
            } else {
                bind(value);
                bind(value);
                term = "substr(" + text + ", -length(?)) = ?";
            }
            return op == QUERY_OP_ENDS_WITH ? term : "not (" + term + ")";
        }
        case QUERY_OP_CONTAINS:
            bind(value);
            return "instr(" + column + ", ?) > 0";
        case QUERY_OP_NOT_CONTAINS:
            bind(value);
            return "instr(" + column + ", ?) = 0";
        default:
            return std::string();
    }
}

// The whole-number comparison of `expression` with the value read as the
// matcher reads it (leading blanks, a sign, digits): operators 2-7 only.
std::string NumberTerm(const std::string& expression, int op, const wxString& value,
                       std::vector<SqlValue>* values) {
    static const char* const kForms[] = {" = ?", " <> ?", " < ?", " <= ?", " > ?", " >= ?"};
    if (op < QUERY_OP_EQUAL || op > QUERY_OP_GREATER_EQUAL) return std::string();
    values->push_back(SqlLeadingNumber(value.utf8_str()));
    return expression + kForms[op - QUERY_OP_EQUAL];
}

const char* const kNothing = "select imageid from imageinfo where 0";

// A stored date "%Y-%m-%d %H:%M:%S" in the packed form "%Y%m%d%H%M%S" that
// the matcher compares; as text, never by SQLite's numeric affinity.
std::string PackedDate(const char* column) {
    return std::string("replace(replace(replace(cast(") + column +
           " as text), '-', ''), ' ', ''), ':', '')";
}

// The term over imageinfo's columns of one general-field condition (query field
// numbers 0-14); empty when the condition matches nothing.
std::string GeneralTerm(const QueryCondition& c, std::vector<SqlValue>* values) {
    const int op = c.GetOperator();
    const wxString& value = c.GetValue();
    std::string term;
    switch (c.GetFieldId()) {
        case QUERY_FIELD_ID:
            term = NumberTerm("imageid", op, value, values);
            break;
        case QUERY_FIELD_FILENAME:
            term = TextTerm("filename", op, value, values);
            break;
        case QUERY_FIELD_PATH:
            term = TextTerm("path", op, value, values);
            break;
        case QUERY_FIELD_VOLUME:
            term = TextTerm("volume", op, value, values);
            break;
        case QUERY_FIELD_TYPE:
            term = TextTerm("type", op, value, values);
            break;
        case QUERY_FIELD_WIDTH:
            term = NumberTerm("width", op, value, values);
            break;
        case QUERY_FIELD_HEIGHT:
            term = NumberTerm("height", op, value, values);
            break;
        case QUERY_FIELD_DATASIZE:
            term = NumberTerm("datasize", op, value, values);
            break;
        case QUERY_FIELD_IMAGE_CREATE_DATE:
            term = TextTerm(PackedDate("icdate"), op, value, values);
            break;
        case QUERY_FIELD_IMAGE_MOD_DATE:
            term = TextTerm(PackedDate("imdate"), op, value, values);
            break;
        case QUERY_FIELD_ENTRY_CREATE_DATE:
            term = TextTerm(PackedDate("ecdate"), op, value, values);
            break;
        case QUERY_FIELD_ENTRY_MOD_DATE:
            term = TextTerm(PackedDate("emdate"), op, value, values);
            break;
        case QUERY_FIELD_STORAGE_TYPE:
            term = NumberTerm("(case storagetype when 'L' then 0 when 'I' then 1 else 2 end)", op,
                              value, values);
            break;
        case QUERY_FIELD_LOCAL_FILE:
            term = NumberTerm("(case storagetype when 'I' then 0 else 1 end)", op, value, values);
            break;
        case QUERY_FIELD_DELETED:  // an SQL Photheca has no deleted entries
            term = NumberTerm("0", op, value, values);
            break;
        default:
            break;
    }
    return term;
}

}  // namespace

// ---- Result tables and sets ----

wxString sqlitePhotheca::NextTempTable() {
    return wxString::Format("temp%d", m_tempCounter++);
}

void sqlitePhotheca::RegisterImageSet(sqliteImageSet* set) {
    m_sets.insert(set);
}
void sqlitePhotheca::UnregisterImageSet(sqliteImageSet* set) {
    m_sets.erase(set);
}

void sqlitePhotheca::DetachImageSets() {
    for (sqliteImageSet* set : m_sets) set->Detach();
    m_sets.clear();
}

namespace {

int CollectId(int columns, char** values, char**, void* user) {
    long id = columns > 0 ? SqlLeadingNumber(values[0]) : 0;
    if (id != 0) static_cast<wxArrayLong*>(user)->Add(id);
    return 1;
}

}  // namespace

ptImageSet* sqlitePhotheca::RunResultSelect(const wxString& table, const std::string& select,
                                            const std::vector<SqlValue>& values) {
    ClearError();
    wxArrayLong ids;
    int rc = m_db.ExecCallback(select.c_str(), values, CollectId, &ids);
    if (rc != SQLRC_OK) {
        ReportDbError(rc);
        return nullptr;
    }
    return new sqliteImageSet(this, table, ids);
}

ptImageSet* sqlitePhotheca::GetAllImages() {
    return RunResultSelect(NextTempTable(), "select imageid from imageinfo where imageid <> 0", {});
}

ptImageSet* sqlitePhotheca::GetNamedImageSet(const wxString&) {
    return nullptr;
}
ptImageSet* sqlitePhotheca::CreateImageSet(const wxString&) {
    return nullptr;
}
ptImageSet* sqlitePhotheca::CreateKeywordImageSet(const wxArrayString&, bool) {
    return nullptr;
}

std::string sqlitePhotheca::QuerySelect(const QueryConditionList& conditions,
                                        std::vector<SqlValue>* values) {
    std::string compound;
    const size_t count = conditions.GetCount();
    for (size_t i = 0; i < count; ++i) {
        const QueryCondition& c = conditions[i];
        if (i > 0) compound += c.GetConjunction() == QUERY_OR ? " union " : " intersect ";
        switch (c.GetFieldKind()) {
            case QUERY_KIND_GENERAL: {
                // The conditions are combined left to right, so a run of general
                // conditions that follow this one with "and" narrows what this one
                // gives: one select over imageinfo whose WHERE clause the table's
                // indexes serve (an id range is a range of the primary key) instead of
                // one select per condition and an intersection. Only where this one
                // starts the list or joins it with "and": ((X or A) and B) is not
                // (X or (A and B)).
                const bool canJoin = i == 0 || c.GetConjunction() != QUERY_OR;
                std::string terms;
                bool nothing = false;
                const size_t firstValue = values->size();
                size_t last = i;
                for (;;) {
                    const std::string term = GeneralTerm(conditions[last], values);
                    if (term.empty())
                        nothing = true;
                    else
                        terms += " and (" + term + ")";
                    if (last + 1 >= count) break;
                    const QueryCondition& next = conditions[last + 1];
                    if (!canJoin || next.GetFieldKind() != QUERY_KIND_GENERAL ||
                        next.GetConjunction() == QUERY_OR)
                        break;
                    ++last;
                }
                i = last;
                if (nothing)  // kNothing binds no value
                    values->erase(values->begin() + static_cast<std::ptrdiff_t>(firstValue),
                                  values->end());
                compound += nothing ? std::string(kNothing)
                                    : "select imageid from imageinfo where imageid <> 0" + terms;
                break;
            }
            case QUERY_KIND_CUSTOM: {
                const int type = GetCustomFieldType(c.GetFieldId());
                std::vector<SqlValue> termValues;
                std::string term = TextTerm("value", c.GetOperator(), c.GetValue(), &termValues);
                if (type < 0 || type >= CUSTOM_FIELD_TYPE_COUNT || term.empty()) {
                    compound += kNothing;  // no such field: matches nothing
                    break;
                }
                // An entry without a stored value for the field matches no condition on it.
                values->push_back(c.GetFieldId());
                values->insert(values->end(), termValues.begin(), termValues.end());
                compound +=
                    "select imageid from attrvalue where imageid <> 0 and attrid = ? and " + term;
                break;
            }
            case QUERY_KIND_CATEGORY:
            case QUERY_KIND_KEYWORD: {
                const bool category = c.GetFieldKind() == QUERY_KIND_CATEGORY;
                const char* members = category ? "select imageid from category where catid = ?"
                                               : "select imageid from fulltext where word = ?";
                if (c.GetOperator() != QUERY_OP_EQUAL && c.GetOperator() != QUERY_OP_NOT_EQUAL) {
                    compound += kNothing;
                    break;
                }
                if (category)
                    values->push_back(SqlLeadingNumber(c.GetValue().utf8_str()));
                else
                    values->push_back(ptKeywordKey(c.GetValue()));
                if (c.GetOperator() == QUERY_OP_EQUAL)
                    compound +=
                        std::string("select imageid from (") + members + ") where imageid <> 0";
                else  // not a member: also the entries without any category or keyword
                    compound += std::string(
                                    "select imageid from imageinfo where imageid <> 0 and "
                                    "imageid not in (") +
                                members + ")";
                break;
            }
            default:
                compound += kNothing;
                break;
        }
    }
    // "distinct": a single select may name an entry more than once. The
    // placeholders are numbered (?1, ?2, ...) so the statement can also be run
    // by other tools with the same values.
    std::string sql = "select distinct imageid from (" + compound + ")";
    std::string numbered;
    int n = 0;
    for (char ch : sql) {
        if (ch == '?')
            numbered += "?" + std::to_string(++n);
        else
            numbered += ch;
    }
    return numbered;
}

ptImageSet* sqlitePhotheca::Query(const QueryConditionList& conditions, bool, wxWindow*) {
    if (conditions.GetCount() == 0) return GetAllImages();
    const wxString table = NextTempTable();
    std::vector<SqlValue> values;
    const std::string select = QuerySelect(conditions, &values);
    return RunResultSelect(table, select, values);
}

bool sqlitePhotheca::HasKeyword(long id, const wxString& word) {
    SqlRowList rows;
    int rc = m_db.Exec("select imageid from fulltext where imageid = ? and word = ?",
                       {id, ptKeywordKey(word)}, &rows);
    if (rc != SQLRC_OK) {
        ReportDbError(rc);
        return false;
    }
    return rows.size() == 1;
}

bool sqlitePhotheca::IsImageInCategory(long id, long catId) {
    ClearError();
    SqlRowList rows;
    int rc = m_db.Exec("select imageid from category where catid = ? and imageid = ?", {catId, id},
                       &rows);
    if (rc != SQLRC_OK) {
        ReportDbError(rc);
        return false;
    }
    return rows.size() == 1;
}

// ---- sqliteImageSet ----

sqliteImageSet::sqliteImageSet(sqlitePhotheca* catalog, const wxString& table,
                               const wxArrayLong& ids)
    : ptIdListImageSet(catalog), m_sql(catalog), m_table(table) {
    catalog->RegisterImageSet(this);
    std::vector<long> sorted;
    sorted.reserve(ids.GetCount());
    for (long id : ids)
        if (id != 0) sorted.push_back(id);
    if (!std::is_sorted(sorted.begin(), sorted.end())) std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    m_ids.Alloc(sorted.size());
    for (long id : sorted) m_ids.Add(id);
}

sqliteImageSet::~sqliteImageSet() {
    if (m_sql != nullptr) m_sql->UnregisterImageSet(this);
}

ptImageInfo* sqliteImageSet::GetImageInfo(long position) {
    if (m_sql == nullptr) return nullptr;
    return ptIdListImageSet::GetImageInfo(position);
}

std::string sqliteImageSet::SortSelect(const std::string& table, int kind, int field,
                                       std::vector<SqlValue>* values) {
    std::string key;
    std::string from =
        "from " + table + " as t1 left join imageinfo as t2 on t1.imageid = t2.imageid";
    if (kind == SORT_GENERAL) {
        switch (field) {
            case QUERY_FIELD_ID:
                key = "t1.imageid";
                break;
            case QUERY_FIELD_FILENAME:
                key = "t2.filename collate nocase";
                break;
            case QUERY_FIELD_PATH:
                key = "t2.path collate nocase";
                break;
            case QUERY_FIELD_VOLUME:
                key = "t2.volume collate nocase";
                break;
            case QUERY_FIELD_TYPE:
                key = "t2.type collate nocase";
                break;
            case QUERY_FIELD_WIDTH:
                key = "t2.width";
                break;
            case QUERY_FIELD_HEIGHT:
                key = "t2.height";
                break;
            case QUERY_FIELD_DATASIZE:
                key = "t2.datasize";
                break;
            case QUERY_FIELD_IMAGE_CREATE_DATE:
                key = "cast(t2.icdate as text)";
                break;
            case QUERY_FIELD_IMAGE_MOD_DATE:
                key = "cast(t2.imdate as text)";
                break;
            case QUERY_FIELD_ENTRY_CREATE_DATE:
                key = "cast(t2.ecdate as text)";
                break;
            case QUERY_FIELD_ENTRY_MOD_DATE:
                key = "cast(t2.emdate as text)";
                break;
            case QUERY_FIELD_STORAGE_TYPE:
                key = "case t2.storagetype when 'L' then 0 when 'I' then 1 else 2 end";
                break;
            case QUERY_FIELD_LOCAL_FILE:
                key = "case t2.storagetype when 'I' then 0 else 1 end";
                break;
            case QUERY_FIELD_DELETED:
                // No SQL entry is ever marked deleted: all tie, and ties go by
                // id. (A bare "0" would be read as a column number.)
                key = "t1.imageid";
                break;
            default:
                return std::string();  // no such field
        }
    } else if (kind == SORT_CUSTOM) {
        from = "from " + table +
               " as t1 left join attrvalue as v on v.imageid = t1.imageid and v.attrid = ?1";
        values->push_back(static_cast<long>(field));
        key = "coalesce(rtrim(v.value), '') collate nocase";
    } else if (kind == SORT_CATEGORY) {
        from = "from " + table +
               " as t1 left join (select c.imageid as imageid, min(d.desc collate nocase) as k "
               "from category as c join catdef as d on d.catid = c.catid group by c.imageid) as m "
               "on m.imageid = t1.imageid";
        key = "m.k is null, m.k collate nocase";
    } else {
        return std::string();
    }
    return "select t1.imageid " + from + " order by " + key + ", t1.imageid";
}

namespace {

// How one sort reads its key: `select` gives (image id, value) rows of the ids it
// is completed with ("<idColumn> between ? and ?" or "<idColumn> in (...)").
struct KeyRead {
    std::string select;  // up to and with "where" (or "and")
    std::string idColumn;
    std::vector<SqlValue> values;  // bound before the ids
    bool byText = false;
};

// The ids of a sort in ascending order, and where each row of a read lands.
struct KeyRows {
    const std::vector<long>* ids;
    SortKeys* keys;
    std::function<void(std::size_t, const char*)> set;
    ptProgressSteps* steps;
    std::size_t cursor = 0;
};

int CollectKeyRow(int columns, char** values, char**, void* user) {
    auto* rows = static_cast<KeyRows*>(user);
    if (!rows->steps->Step()) return 0;  // stopped: the statement ends with SQLRC_ABORT
    if (columns < 2 || values[0] == nullptr) return 1;
    const long id = SqlLeadingNumber(values[0]);
    const std::vector<long>& ids = *rows->ids;
    // Rows mostly come in id order: the next position is tried first.
    std::size_t i = rows->cursor;
    if (i >= ids.size() || ids[i] != id) {
        auto it = std::lower_bound(ids.begin(), ids.end(), id);
        if (it == ids.end() || *it != id) return 1;
        i = static_cast<std::size_t>(it - ids.begin());
    }
    rows->cursor = i + 1;
    rows->set(i, values[1]);
    return 1;
}

// Runs the read over `ids` (ascending, distinct): a dense list (a whole catalog, a
// large set) in one pass over its id range, passing over the rows of ids that are not
// asked for; a sparse one in statements of bound ids, well below the engine's limit.
int RunKeyRead(SqlDatabase& db, const KeyRead& read, KeyRows& rows) {
    const std::vector<long>& ids = *rows.ids;
    if (ids.empty()) return SQLRC_OK;
    constexpr std::size_t kChunk = 500;
    constexpr long kDensity = 8;  // rows read per id asked for, at most
    if (ids.size() > kChunk &&
        (ids.back() - ids.front()) / kDensity < static_cast<long>(ids.size())) {
        std::vector<SqlValue> values = read.values;
        values.emplace_back(ids.front());
        values.emplace_back(ids.back());
        const std::string sql = read.select + " " + read.idColumn + " between ? and ?";
        return db.ExecCallback(sql.c_str(), values, CollectKeyRow, &rows);
    }
    for (std::size_t from = 0; from < ids.size(); from += kChunk) {
        const std::size_t n = std::min(kChunk, ids.size() - from);
        std::string sql = read.select + " " + read.idColumn + " in (?";
        for (std::size_t k = 1; k < n; ++k) sql += ",?";
        sql += ")";
        std::vector<SqlValue> values = read.values;
        for (std::size_t k = 0; k < n; ++k) values.emplace_back(ids[from + k]);
        rows.cursor = 0;
        const int rc = db.ExecCallback(sql.c_str(), values, CollectKeyRow, &rows);
        if (rc != SQLRC_OK) return rc;
    }
    return SQLRC_OK;
}

// The column of imageinfo that a general field sorts by, or null.
const char* ImageInfoColumn(int field) {
    switch (field) {
        case QUERY_FIELD_FILENAME:
            return "filename";
        case QUERY_FIELD_PATH:
            return "path";
        case QUERY_FIELD_VOLUME:
            return "volume";
        case QUERY_FIELD_TYPE:
            return "type";
        case QUERY_FIELD_WIDTH:
            return "width";
        case QUERY_FIELD_HEIGHT:
            return "height";
        case QUERY_FIELD_DATASIZE:
            return "datasize";
        case QUERY_FIELD_IMAGE_CREATE_DATE:
            return "icdate";
        case QUERY_FIELD_IMAGE_MOD_DATE:
            return "imdate";
        case QUERY_FIELD_ENTRY_CREATE_DATE:
            return "ecdate";
        case QUERY_FIELD_ENTRY_MOD_DATE:
            return "emdate";
        case QUERY_FIELD_STORAGE_TYPE:
        case QUERY_FIELD_LOCAL_FILE:
            return "storagetype";
        default:
            return nullptr;
    }
}

}  // namespace

// The order is that of SortSelect's statement: the key of each entry is read in one
// narrow pass and the ids are sorted in memory, which at a million entries costs a
// fraction of the statement's join and sort through a temporary table. Keys compare
// as the statement compares them: texts under NOCASE (ASCII letters folded, other
// bytes as they are), dates as their stored text, numbers numerically, an entry
// without a row (NULL) before every other, ties by image id.
void sqliteImageSet::Sort(int kind, int field) {
    SortReporting(kind, field, nullptr);
}

bool sqliteImageSet::SortReporting(int kind, int field, ptProgress* progress) {
    if (m_sql == nullptr ||
        (kind != SORT_GENERAL && kind != SORT_CUSTOM && kind != SORT_CATEGORY) ||
        (kind == SORT_CUSTOM && m_sql->GetCustomFieldName(field).empty())) {
        KeepSort(kind, field);
        return true;
    }
    ptProgressSteps steps(progress, wxGetTranslation("Sorting"),
                          wxGetTranslation("Sorting the images..."), m_ids.size(),
                          PROGRESS_AFTER_DELAY);
    // Every way out below but a stop keeps the kind and field (invariant 2).
    const int previousKind = GetSortKind();
    const int previousField = GetSortField();
    KeepSort(kind, field);
    std::vector<long> ids(m_ids.begin(), m_ids.end());
    if (!std::is_sorted(ids.begin(), ids.end())) std::sort(ids.begin(), ids.end());
    wxArrayLong sorted;
    sorted.assign(ids.begin(), ids.end());

    KeyRead read;
    std::function<void(SortKeys&, std::size_t, const char*)> set;
    std::function<void(SortKeys&)> prepare;
    // For the category sort: the least description of each entry's categories.
    std::shared_ptr<std::vector<std::optional<std::string>>> least;
    if (kind == SORT_GENERAL) {
        if (field == QUERY_FIELD_ID || field == QUERY_FIELD_DELETED) {
            // No SQL entry is ever marked deleted: all tie, and ties go by id.
            SortKeys keys(sorted, false);
            keys.SortInto(m_ids);
            return true;
        }
        const char* column = ImageInfoColumn(field);
        if (column == nullptr) return true;  // nothing to order by: the order stays
        read.select = std::string("select imageid, ") + column + " from imageinfo where";
        read.idColumn = "imageid";
        const bool folded = field == QUERY_FIELD_FILENAME || field == QUERY_FIELD_PATH ||
                            field == QUERY_FIELD_VOLUME || field == QUERY_FIELD_TYPE;
        const bool date =
            field >= QUERY_FIELD_IMAGE_CREATE_DATE && field <= QUERY_FIELD_ENTRY_MOD_DATE;
        read.byText = folded || date;
        if (field == QUERY_FIELD_STORAGE_TYPE || field == QUERY_FIELD_LOCAL_FILE) {
            // Local files, then stored data, then files in the image folder; for the
            // local-file flag, stored data before the rest. An entry without a row
            // counts as the last kind.
            const bool local = field == QUERY_FIELD_LOCAL_FILE;
            prepare = [local](SortKeys& keys) {
                for (std::size_t i = 0; i < keys.size(); ++i) keys.SetNumber(i, local ? 1 : 2);
            };
            set = [local](SortKeys& keys, std::size_t i, const char* value) {
                const char type = value != nullptr ? value[0] : '\0';
                if (local)
                    keys.SetNumber(i, type == 'I' ? 0 : 1);
                else
                    keys.SetNumber(i, type == 'L' ? 0 : type == 'I' ? 1 : 2);
            };
        } else {
            set = [folded, date](SortKeys& keys, std::size_t i, const char* value) {
                if (value == nullptr) return;  // NULL: group 0, first
                keys.SetGroup(i, 1);
                if (folded)
                    keys.SetText(i, AsciiFolded(value));
                else if (date)
                    keys.SetText(i, value);
                else
                    keys.SetNumber(i, SqlLeadingNumber(value));
            };
        }
    } else if (kind == SORT_CUSTOM) {
        // Every entry has a key: its value without trailing spaces, or the empty text.
        read.select = "select imageid, value from attrvalue where attrid = ? and";
        read.idColumn = "imageid";
        read.values.emplace_back(static_cast<long>(field));
        read.byText = true;
        set = [](SortKeys& keys, std::size_t i, const char* value) {
            if (value == nullptr) return;
            std::string_view text(value);
            const std::size_t end = text.find_last_not_of(' ');
            keys.SetText(i,
                         AsciiFolded(text.substr(0, end == std::string_view::npos ? 0 : end + 1)));
        };
    } else if (kind == SORT_CATEGORY) {
        // By the least description (NOCASE) of an entry's categories; entries in no
        // category (or only in ones without a description) last.
        read.select =
            "select c.imageid, d.desc from category as c join catdef as d on d.catid = c.catid "
            "where";
        read.idColumn = "c.imageid";
        read.byText = true;
        least = std::make_shared<std::vector<std::optional<std::string>>>(ids.size());
        set = [least](SortKeys&, std::size_t i, const char* value) {
            if (value == nullptr) return;
            std::string text = AsciiFolded(value);
            std::optional<std::string>& known = (*least)[i];
            if (!known || text < *known) known = std::move(text);
        };
    }

    SortKeys keys(sorted, read.byText);
    if (prepare) prepare(keys);
    KeyRows rows{&ids, &keys, [&](std::size_t i, const char* value) { set(keys, i, value); },
                 &steps};
    const int rc = RunKeyRead(m_sql->Database(), read, rows);
    if (steps.Stopped()) {
        KeepSort(previousKind, previousField);
        return false;
    }
    if (rc != SQLRC_OK) {
        wxLogError("Error %s", m_sql->Database().Message());
        return true;
    }
    if (least) {
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (!(*least)[i]) {
                keys.SetGroup(i, 1);
                continue;
            }
            keys.SetText(i, std::move(*(*least)[i]));
        }
    }
    keys.SortInto(m_ids);
    return true;
}

long sqliteImageSet::GetIdsInCategory(long catId, wxArrayLong& ids) {
    ids.Clear();
    if (catId == -1) {
        ids = m_ids;
        return static_cast<long>(ids.GetCount());
    }
    if (m_sql == nullptr) return 0;
    wxArrayLong members;
    int rc = m_sql->Database().ExecCallback("select imageid from category where catid = ?", {catId},
                                            CollectId, &members);
    if (rc != SQLRC_OK) return 0;
    members.Sort([](long* a, long* b) { return *a < *b ? -1 : (*a > *b ? 1 : 0); });
    for (long id : m_ids) {
        // binary search in the sorted members
        size_t lo = 0, hi = members.GetCount();
        while (lo < hi) {
            size_t mid = (lo + hi) / 2;
            if (members[mid] < id)
                lo = mid + 1;
            else
                hi = mid;
        }
        if (lo < members.GetCount() && members[lo] == id) ids.Add(id);
    }
    return static_cast<long>(ids.GetCount());
}
