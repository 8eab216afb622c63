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
#include "catalog/vocabulary.h"
#include "foundation/text_utils.h"
#include "sqlstore/sql_catalog_format.h"
#include "sqlstore/sql_image_set.h"
#include "sqlstore/sql_photheca.h"

#include <wx/log.h>

#include <algorithm>
#include <memory>
#include <string>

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

long sqlitePhotheca::TotalChanges() {
    SqlRowList rows;
    if (m_db.Exec("select total_changes() as n", {}, &rows) != SQLRC_OK || rows.size() != 1)
        return -1;
    return rows[0].GetLong("n");
}

std::string sqlitePhotheca::ChangeStamp() {
    // total_changes() counts every row this connection inserted, changed or
    // deleted (result tables included, which m_resultRows takes out again);
    // data_version changes when another connection commits a change.
    SqlRowList rows;
    if (m_db.Exec("select total_changes() as n, data_version as v from pragma_data_version", {},
                  &rows) != SQLRC_OK ||
        rows.size() != 1)
        return std::string();
    return std::to_string(rows[0].GetLong("n") - m_resultRows) + "/" + rows[0].GetUtf8("v");
}

bool sqlitePhotheca::MakeResultTable(const wxString& table, const std::string& select,
                                     const std::vector<SqlValue>& values, const std::string& stamp,
                                     const wxArrayLong& ids) {
    const std::string name = table.utf8_string();
    const long before = TotalChanges();
    int rc =
        m_db.Exec(("create temporary table " + name + " (imageid integer primary key)").c_str());
    bool filled = false;
    if (rc == SQLRC_OK && !stamp.empty() && stamp == ChangeStamp()) {
        // The catalog is as it was when the select gave the ids: it gives them again.
        rc = m_db.Exec(("insert or ignore into " + name + " (imageid) " + select).c_str(), values);
        if (rc == SQLRC_OK) filled = m_db.Changes() == static_cast<long>(ids.GetCount());
        if (!filled && rc == SQLRC_OK) rc = m_db.Exec(("delete from " + name).c_str());
    }
    if (rc == SQLRC_OK && !filled) {
        std::string list = "[";
        for (size_t i = 0; i < ids.GetCount(); ++i) {
            if (i > 0) list += ",";
            list += std::to_string(ids[i]);
        }
        list += "]";
        rc =
            m_db.Exec(("insert into " + name + " (imageid) select value from json_each(?)").c_str(),
                      {wxString::FromUTF8(list)});
    }
    const long after = TotalChanges();
    // Counted only when both are known: a count left out makes later stamps differ
    // from earlier ones, which only costs the slower fill.
    if (before >= 0 && after >= before) m_resultRows += after - before;
    if (rc != SQLRC_OK) {
        wxLogError("Error %s", m_db.Message());
        m_db.Exec(("drop table if exists " + name).c_str());
        return false;
    }
    return true;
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
    const std::string stamp = ChangeStamp();
    wxArrayLong ids;
    int rc = m_db.ExecCallback(select.c_str(), values, CollectId, &ids);
    if (rc != SQLRC_OK) {
        ReportDbError(rc);
        return nullptr;
    }
    return new sqliteImageSet(this, table, ids, select, values, stamp);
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
                               const wxArrayLong& ids, const std::string& select,
                               const std::vector<SqlValue>& values, const std::string& stamp)
    : ptIdListImageSet(catalog),
      m_sql(catalog),
      m_table(table),
      m_select(select),
      m_values(values),
      m_stamp(stamp) {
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
    if (m_sql == nullptr) return;
    if (m_tableMade) m_sql->Database().Exec(("drop table " + m_table.utf8_string()).c_str());
    m_sql->UnregisterImageSet(this);
}

bool sqliteImageSet::MakeTable() {
    if (m_tableMade) return true;
    if (!m_sql->MakeResultTable(m_table, m_select, m_values, m_stamp, m_ids)) return false;
    m_tableMade = true;
    m_select.clear();
    m_values.clear();
    return true;
}

bool sqliteImageSet::ReadIds(const char* sql, const std::vector<SqlValue>& values) {
    if (m_sql == nullptr) return false;
    wxArrayLong ids;
    int rc = m_sql->Database().ExecCallback(sql, values, CollectId, &ids);
    if (rc != SQLRC_OK) {
        wxLogError("Error %s", m_sql->Database().Message());
        return false;
    }
    m_ids = ids;
    return true;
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

void sqliteImageSet::Sort(int kind, int field) {
    KeepSort(kind, field);
    if (m_sql == nullptr) return;
    if (kind == SORT_CUSTOM && m_sql->GetCustomFieldName(field).empty()) return;
    std::vector<SqlValue> values;
    std::string sql = SortSelect(m_table.utf8_string(), kind, field, &values);
    if (sql.empty()) return;  // nothing to order by: the order stays
    if (MakeTable()) ReadIds(sql.c_str(), values);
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
