// sqlitePhotheca: queries, keywords and image sets.
//
// A condition list becomes one compound statement: each condition one select
// of image ids, joined from left to right with "intersect" (and) or "union"
// (or), which SQLite evaluates strictly from left to right like the in-memory
// matcher. Values are bound; in pattern conditions ("starts with", "contains",
// ...) the characters "%", "_" and "\" of a value are escaped, so they match
// themselves. A condition the storage cannot express (an unknown field kind,
// custom field, general field or operator) selects no entry.
//
// Dates are stored as "%Y-%m-%d %H:%M:%S" texts in columns declared datetime,
// which SQLite 3 gives numeric affinity: their comparisons are made on the
// text (CAST(... AS TEXT)), so "2005" < "2005-01-01 ..." in text order as
// meant, never as numbers.
#include "sqlstore/sql_photheca.h"

#include "catalog/vocabulary.h"
#include "sqlstore/sql_catalog_format.h"
#include "sqlstore/sql_image_set.h"

#include <wx/log.h>

#include <memory>
#include <string>

namespace {

wxString Trimmed(const wxString& text, bool both = false) {
    wxString copy = text;
    copy.Trim(true);
    if (both) copy.Trim(false);
    return copy;
}

// "%", "_" and the escape character itself stand for themselves in a pattern.
wxString EscapeLike(const wxString& value) {
    wxString out;
    for (wxUniChar c : value) {
        if (c == '%' || c == '_' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

// The comparison term of one condition on `column` (which may be an
// expression), with its value appended to `values`. Empty for an unknown
// operator.
std::string Term(const std::string& column, int op, const wxString& value,
                 std::vector<SqlValue>* values) {
    auto with = [&](const char* form, const wxString& bound) {
        values->push_back(bound);
        return column + form;
    };
    switch (op) {
        case QUERY_OP_IS_EMPTY: return column + " = ''";
        case QUERY_OP_IS_NOT_EMPTY: return column + " <> ''";
        case QUERY_OP_EQUAL: return with(" = ?", value);
        case QUERY_OP_NOT_EQUAL: return with(" <> ?", value);
        case QUERY_OP_LESS: return with(" < ?", value);
        case QUERY_OP_LESS_EQUAL: return with(" <= ?", value);
        case QUERY_OP_GREATER: return with(" > ?", value);
        case QUERY_OP_GREATER_EQUAL: return with(" >= ?", value);
        case QUERY_OP_STARTS_WITH: return with(" like ? escape '\\'", EscapeLike(value) + "%");
        case QUERY_OP_NOT_STARTS_WITH:
            return "not (" + with(" like ? escape '\\'", EscapeLike(value) + "%") + ")";
        case QUERY_OP_ENDS_WITH: return with(" like ? escape '\\'", "%" + EscapeLike(value));
        case QUERY_OP_NOT_ENDS_WITH:
            return "not (" + with(" like ? escape '\\'", "%" + EscapeLike(value)) + ")";
        case QUERY_OP_CONTAINS:
            return with(" like ? escape '\\'", "%" + EscapeLike(value) + "%");
        case QUERY_OP_NOT_CONTAINS:
            return "not (" + with(" like ? escape '\\'", "%" + EscapeLike(value) + "%") + ")";
        default: return std::string();
    }
}

const char* const kNothing = "select imageid from imageinfo where 0";

// The select of one general-field condition (query field numbers 0-13).
std::string GeneralSelect(const QueryCondition& c, std::vector<SqlValue>* values) {
    static const char* const kColumns[] = {
        "imageid",              "filename",             "path",
        "volume",               "type",                 "width",
        "height",               "datasize",             "cast(icdate as text)",
        "cast(imdate as text)", "cast(ecdate as text)", "cast(emdate as text)",
    };
    const long field = c.GetFieldId();
    wxString value = c.GetValue();
    std::string term;
    if (field >= 0 && field <= QUERY_FIELD_ENTRY_MOD_DATE) {
        if (field >= QUERY_FIELD_WIDTH && field <= QUERY_FIELD_DATASIZE) value = Trimmed(value, true);
        term = Term(kColumns[field], c.GetOperator(), value, values);
    } else if (field == QUERY_FIELD_STORAGE_TYPE) {
        long number = 0;
        const wxString letters[] = {sqlformat::kStorageLocal, sqlformat::kStorageInside,
                                    sqlformat::kStorageFile};
        wxString letter = Trimmed(value, true).ToLong(&number) && number >= 0 && number <= 2
                              ? letters[number]
                              : wxString();
        term = Term("storagetype", c.GetOperator(), letter, values);
    } else if (field == QUERY_FIELD_LOCAL_FILE) {
        long number = 0;
        Trimmed(value, true).ToLong(&number);
        bool wantFile = (number != 0) == (c.GetOperator() == QUERY_OP_EQUAL);
        values->push_back(sqlformat::kStorageInside);
        term = wantFile ? "storagetype <> ?" : "storagetype = ?";
    } else if (field == QUERY_FIELD_DELETED) {
        // An SQL Photheca has no deleted entries: every entry has the flag 0.
        long number = 0;
        Trimmed(value, true).ToLong(&number);
        bool matches = false;
        switch (c.GetOperator()) {
            case QUERY_OP_EQUAL: matches = number == 0; break;
            case QUERY_OP_NOT_EQUAL: matches = number != 0; break;
            case QUERY_OP_LESS: matches = 0 < number; break;
            case QUERY_OP_LESS_EQUAL: matches = 0 <= number; break;
            case QUERY_OP_GREATER: matches = 0 > number; break;
            case QUERY_OP_GREATER_EQUAL: matches = 0 >= number; break;
            default: break;
        }
        term = matches ? "1" : "0";
    }
    if (term.empty()) return kNothing;
    return "select imageid from imageinfo where imageid <> 0 and " + term;
}

}  // namespace

// ---- Result tables and sets ----

wxString sqlitePhotheca::NextTempTable() { return wxString::Format("temp%d", m_tempCounter++); }

ptImageSet* sqlitePhotheca::MakeSet(const wxString& table) { return new sqliteImageSet(this, table); }

void sqlitePhotheca::RegisterImageSet(sqliteImageSet* set) { m_sets.insert(set); }
void sqlitePhotheca::UnregisterImageSet(sqliteImageSet* set) { m_sets.erase(set); }

void sqlitePhotheca::DetachImageSets() {
    for (sqliteImageSet* set : m_sets) set->Detach();
    m_sets.clear();
}

ptImageSet* sqlitePhotheca::GetAllImages() {
    ClearError();
    const wxString table = NextTempTable();
    std::string name = table.utf8_string();
    int rc = m_db.Exec(("create temporary table " + name + " (imageid integer primary key)").c_str());
    if (rc == SQLRC_OK)
        rc = m_db.Exec(("insert into " + name + " (imageid) select imageid from imageinfo").c_str());
    if (rc != SQLRC_OK) {
        ReportDbError(rc);
        return nullptr;
    }
    return MakeSet(table);
}

ptImageSet* sqlitePhotheca::GetNamedImageSet(const wxString&) { return nullptr; }
ptImageSet* sqlitePhotheca::CreateImageSet(const wxString&) { return nullptr; }
ptImageSet* sqlitePhotheca::CreateKeywordImageSet(const wxArrayString&, bool) { return nullptr; }

ptImageSet* sqlitePhotheca::Query(const QueryConditionList& conditions, bool, wxWindow*) {
    if (conditions.GetCount() == 0) return GetAllImages();
    const wxString table = NextTempTable();
    const std::string name = table.utf8_string();
    int rc = m_db.Exec(("create temporary table " + name + " (imageid integer primary key)").c_str());
    if (rc != SQLRC_OK) {
        wxLogError("%s", m_db.Message());
        ReportDbError(rc);
        return nullptr;
    }
    std::vector<SqlValue> values;
    std::string compound;
    for (size_t i = 0; i < conditions.GetCount(); ++i) {
        const QueryCondition& c = conditions[i];
        if (i > 0) compound += c.GetConjunction() == QUERY_OR ? " union " : " intersect ";
        switch (c.GetFieldKind()) {
            case QUERY_KIND_GENERAL: compound += GeneralSelect(c, &values); break;
            case QUERY_KIND_CUSTOM: {
                if (GetCustomFieldName(c.GetFieldId()).empty()) {
                    compound += kNothing;
                    break;
                }
                std::vector<SqlValue> termValues;
                std::string term = Term("value", c.GetOperator(), c.GetValue(), &termValues);
                if (term.empty()) {
                    compound += kNothing;
                    break;
                }
                values.push_back(c.GetFieldId());
                values.insert(values.end(), termValues.begin(), termValues.end());
                compound += "select imageid from attrvalue where imageid <> 0 and attrid = ? and " + term;
                break;
            }
            case QUERY_KIND_CATEGORY:
                values.push_back(Trimmed(c.GetValue(), true));
                if (c.GetOperator() == QUERY_OP_EQUAL)
                    compound += "select imageid from category where imageid <> 0 and catid = ?";
                else
                    compound +=
                        "select imageid from imageinfo where imageid <> 0 and imageid not in "
                        "(select imageid from category where catid = ?)";
                break;
            case QUERY_KIND_KEYWORD: {
                std::string term =
                    Term("word", c.GetOperator(), Trimmed(c.GetValue(), true).Lower(), &values);
                compound += term.empty() ? kNothing
                                         : "select imageid from fulltext where imageid <> 0 and " + term;
                break;
            }
            default: compound += kNothing; break;
        }
    }
    // "distinct": a single select may name an entry more than once.
    std::string sql = "insert into " + name + " (imageid) select distinct imageid from (" +
                      compound + ")";
    ClearError();
    rc = m_db.Exec(sql.c_str(), values);
    if (rc != SQLRC_OK) {
        ReportDbError(rc);
        return nullptr;
    }
    return MakeSet(table);
}

bool sqlitePhotheca::HasKeyword(long id, const wxString& word) {
    SqlRowList rows;
    int rc = m_db.Exec("select imageid from fulltext where imageid = ? and word = ?",
                       {id, Trimmed(word).Lower()}, &rows);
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

namespace {

int CollectId(int columns, char** values, char**, void* user) {
    long id = columns > 0 ? SqlLeadingNumber(values[0]) : 0;
    if (id != 0) static_cast<wxArrayLong*>(user)->Add(id);
    return 1;
}

}  // namespace

sqliteImageSet::sqliteImageSet(sqlitePhotheca* catalog, const wxString& table)
    : ptIdListImageSet(catalog), m_sql(catalog), m_table(table) {
    catalog->RegisterImageSet(this);
    std::string sql = "select imageid from " + m_table.utf8_string() + " order by imageid";
    ReadIds(sql.c_str(), {});
}

sqliteImageSet::~sqliteImageSet() {
    if (m_sql == nullptr) return;
    m_sql->Database().Exec(("drop table " + m_table.utf8_string()).c_str());
    m_sql->UnregisterImageSet(this);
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

void sqliteImageSet::Sort(int kind, int field) {
    KeepSort(kind, field);
    if (m_sql == nullptr) return;
    const std::string table = m_table.utf8_string();
    std::string key;
    std::vector<SqlValue> values;
    std::string from = "from " + table + " as t1 left join imageinfo as t2 on t1.imageid = t2.imageid";
    if (kind == SORT_GENERAL) {
        switch (field) {
            case QUERY_FIELD_ID: key = "t1.imageid"; break;
            case QUERY_FIELD_FILENAME: key = "t2.filename collate nocase"; break;
            case QUERY_FIELD_PATH: key = "t2.path collate nocase"; break;
            case QUERY_FIELD_VOLUME: key = "t2.volume collate nocase"; break;
            case QUERY_FIELD_TYPE: key = "t2.type collate nocase"; break;
            case QUERY_FIELD_WIDTH: key = "t2.width"; break;
            case QUERY_FIELD_HEIGHT: key = "t2.height"; break;
            case QUERY_FIELD_DATASIZE: key = "t2.datasize"; break;
            case QUERY_FIELD_IMAGE_CREATE_DATE: key = "cast(t2.icdate as text)"; break;
            case QUERY_FIELD_IMAGE_MOD_DATE: key = "cast(t2.imdate as text)"; break;
            case QUERY_FIELD_ENTRY_CREATE_DATE: key = "cast(t2.ecdate as text)"; break;
            case QUERY_FIELD_ENTRY_MOD_DATE: key = "cast(t2.emdate as text)"; break;
            case QUERY_FIELD_STORAGE_TYPE:
                key = "case t2.storagetype when 'L' then 0 when 'I' then 1 else 2 end";
                break;
            case QUERY_FIELD_LOCAL_FILE: key = "case t2.storagetype when 'I' then 0 else 1 end"; break;
            case QUERY_FIELD_DELETED: key = "0"; break;
            default: return;  // no such field: the order stays
        }
    } else if (kind == SORT_CUSTOM) {
        if (m_sql->GetCustomFieldName(field).empty()) return;
        from = "from " + table +
               " as t1 left join attrvalue as v on v.imageid = t1.imageid and v.attrid = ?";
        values.push_back(static_cast<long>(field));
        key = "coalesce(rtrim(v.value), '') collate nocase";
    } else if (kind == SORT_CATEGORY) {
        from = "from " + table +
               " as t1 left join (select c.imageid as imageid, min(d.desc collate nocase) as k "
               "from category as c join catdef as d on d.catid = c.catid group by c.imageid) as m "
               "on m.imageid = t1.imageid";
        key = "m.k is null, m.k collate nocase";
    } else {
        return;
    }
    std::string sql = "select t1.imageid " + from + " order by " + key + ", t1.imageid";
    ReadIds(sql.c_str(), values);
}

long sqliteImageSet::GetIdsInCategory(long catId, wxArrayLong& ids) {
    ids.Clear();
    if (catId == -1) {
        ids = m_ids;
        return static_cast<long>(ids.GetCount());
    }
    if (m_sql == nullptr) return 0;
    wxArrayLong members;
    int rc = m_sql->Database().ExecCallback("select imageid from category where catid = ?",
                                            {catId}, CollectId, &members);
    if (rc != SQLRC_OK) return 0;
    members.Sort([](long* a, long* b) { return *a < *b ? -1 : (*a > *b ? 1 : 0); });
    for (long id : m_ids) {
        // binary search in the sorted members
        size_t lo = 0, hi = members.GetCount();
        while (lo < hi) {
            size_t mid = (lo + hi) / 2;
            if (members[mid] < id) lo = mid + 1;
            else hi = mid;
        }
        if (lo < members.GetCount() && members[lo] == id) ids.Add(id);
    }
    return static_cast<long>(ids.GetCount());
}
