// sqlitePhotheca: custom-field definitions and their choice lists, category
// definitions and saved queries.
#include "catalog/vocabulary.h"
#include "foundation/text_utils.h"
#include "sqlstore/sql_photheca.h"

#include <wx/intl.h>

#include <memory>

// ---- Custom fields ----

const CustomFieldDefArray* sqlitePhotheca::CustomFieldDefs() {
    // The cached list is reused while SQLite's data_version and the rollback count both stand
    // where they stood when it was read. data_version moves when another connection commits, but
    // not for writes made on this one, so the methods here that change attr call
    // ForgetCustomFieldDefs themselves. The rollback count covers a list read inside a transaction
    // that was later undone. The returned pointer still belongs to this object and must not be
    // kept past a later call that reloads the list.
    SqlRowList version;
    if (m_db.Exec("select data_version as v from pragma_data_version", {}, &version) != SQLRC_OK ||
        version.size() != 1) {
        // Without a version there is no way to tell whether the list is current, so it is dropped
        // and the rows are read afresh.
        ForgetCustomFieldDefs();
    } else if (m_fieldDefs && version[0].GetUtf8("v") == m_fieldDefsVersion &&
               m_db.RollbackCount() == m_fieldDefsRollbacks) {
        return m_fieldDefs.get();
    }
    // The version was taken before these rows. If another connection commits in between, newer
    // rows are kept under the older number and the next call simply reads again; the other order
    // could keep old rows under the new number.
    auto fields = std::make_unique<CustomFieldDefArray>();
    SqlRowList rows;
    int rc = m_db.Exec("select * from attr order by disporder, attrid", {}, &rows);
    // Null means that the read failed, while a table without fields gives an empty list.
    // StoreCustomValues relies on the difference.
    if (rc != SQLRC_OK) {
        ReportDbError(rc);
        ForgetCustomFieldDefs();
        return nullptr;
    }
    for (const SqlRowMap& row : rows)
        fields->Add(new CustomFieldDef(
            row.GetLong("attrid"), kvTrimRight(row.Get("desc")), kvTrimRight(row.Get("rtype")),
            static_cast<int>(row.GetLong("type")), static_cast<int>(row.GetLong("disporder"))));
    m_fieldDefs = std::move(fields);
    // Without a version the definitions serve this one call only.
    m_fieldDefsVersion = version.size() == 1 ? version[0].GetUtf8("v") : std::string("?");
    m_fieldDefsRollbacks = version.size() == 1 ? m_db.RollbackCount() : -1;
    return m_fieldDefs.get();
}

// The result points into the cached list, so it is good only until that list is replaced. Null
// stands for an unknown id as well as for a failed read.
const CustomFieldDef* sqlitePhotheca::FindCustomFieldDef(long attrId) {
    const CustomFieldDefArray* fields = CustomFieldDefs();
    if (fields == nullptr) return nullptr;
    for (size_t i = 0; i < fields->GetCount(); ++i)
        if (fields->Item(i).GetId() == attrId) return &fields->Item(i);
    return nullptr;
}

// The caller gets a list of its own to delete, which later reloads do not touch. A failed read
// gives an empty list, not null, so the reported error is what tells it from a catalog without
// fields.
CustomFieldDefArray* sqlitePhotheca::GetCustomFields() {
    const CustomFieldDefArray* fields = CustomFieldDefs();
    return fields != nullptr ? new CustomFieldDefArray(*fields) : new CustomFieldDefArray;
}

// Asks the table, not the cached list. The result -1 covers a failed query, an unknown name and a
// description shared by two fields, since an id is given for exactly one matching row.
long sqlitePhotheca::GetCustomFieldId(const wxString& name) {
    SqlRowList rows;
    int rc = m_db.Exec("select attrid from attr where desc = ?", {name}, &rows);
    if (rc != SQLRC_OK) {
        ReportDbError(rc);
        return -1;
    }
    return rows.size() == 1 ? rows[0].GetLong("attrid") : -1;
}

// An empty name can mean an unknown id or a failed read of the definitions; an error is reported
// in the second case.
wxString sqlitePhotheca::GetCustomFieldName(long attrId) {
    const CustomFieldDef* field = FindCustomFieldDef(attrId);
    return field != nullptr ? field->GetDescription() : wxString();
}

int sqlitePhotheca::GetCustomFieldType(long attrId) {
    const CustomFieldDef* field = FindCustomFieldDef(attrId);
    return field != nullptr ? field->GetType() : CUSTOM_FIELD_TYPE_NONE;
}

wxString sqlitePhotheca::GetCustomFieldRType(long attrId) {
    const CustomFieldDef* field = FindCustomFieldDef(attrId);
    return field != nullptr ? field->GetRType() : wxString();
}

bool sqlitePhotheca::DeleteCustomField(long attrId) {
    if (!CheckPermission(PERM_ADMIN)) return false;
    // This connection's own writes do not move data_version, so without this call the cached list
    // would go on showing the deleted field.
    ForgetCustomFieldDefs();
    int rc = m_db.RunNested([&]() -> int {
        int r = SQLRC_OK;
        // The definition goes together with its values and its choices. The first failing
        // statement keeps the rest from running, and its code makes the whole group fail. An id
        // that no field has still counts as success, as the number of rows is not looked at.
        for (const char* sql :
             {"delete from attr where attrid = ?", "delete from attrvalue where attrid = ?",
              "delete from attrstring where attrid = ?"})
            if (r == SQLRC_OK) r = m_db.Exec(sql, {attrId});
        return r;
    });
    if (rc != SQLRC_OK) {
        ReportDbError(rc);
        return false;
    }
    return true;
}

long sqlitePhotheca::AddCustomField(const wxString& name, const wxString& rtype, int type,
                                    int displayOrder, long attrId) {
    if (!CheckPermission(PERM_ADMIN)) return -1;
    ForgetCustomFieldDefs();
    int rc;
    // An id of 0 leaves the choice to SQLite, and LastInsertId gives the new id back. Another id
    // is written as it is: attrId 12 inserts 12 and returns 12.
    if (attrId == 0)
        rc = m_db.Exec("insert into attr (desc, rtype, type, disporder) values (?, ?, ?, ?)",
                       {kvTrimRight(name), kvTrimRight(rtype), type, displayOrder});
    else
        rc = m_db.Exec(
            "insert into attr (attrid, desc, rtype, type, disporder) values (?, ?, ?, ?, ?)",
            {attrId, kvTrimRight(name), kvTrimRight(rtype), type, displayOrder});
    if (rc != SQLRC_OK) {
        ReportDbError(rc);
        return -1;
    }
    return attrId != 0 ? attrId : m_db.LastInsertId();
}

bool sqlitePhotheca::UpdateCustomField(long attrId, const wxString& name, const wxString& rtype,
                                       int type, int displayOrder) {
    if (!CheckPermission(PERM_ADMIN)) return false;
    ForgetCustomFieldDefs();
    long changed = 0;
    int rc = m_db.RunNested([&]() -> int {
        int r = m_db.Exec(
            "update attr set desc = ?, rtype = ?, type = ?, disporder = ? where attrid = ?",
            {kvTrimRight(name), kvTrimRight(rtype), type, displayOrder, attrId});
        // Changes() speaks of the latest statement, so it is read directly after the update.
        // SQLite counts the rows matched, so saving the values a field already has still counts,
        // and 0 means that no field has this id.
        changed = m_db.Changes();
        return r;
    });
    // The failure is dealt with first, because the count says something about the id only after an
    // update that ran.
    if (rc != SQLRC_OK) {
        ReportDbError(rc);
        return false;
    }
    if (changed == 0) return Missing(wxString::Format(_("no custom field has the id %ld"), attrId));
    return true;
}

wxArrayString* sqlitePhotheca::GetCustomFieldChoices(long attrId) {
    // The caller owns the array. A failed query reports its error and returns the array empty,
    // which by itself looks like a field without choices.
    auto* choices = new wxArrayString;
    SqlRowList rows;
    int rc =
        m_db.Exec("select value from attrstring where attrid = ? order by value", {attrId}, &rows);
    if (rc != SQLRC_OK) {
        ReportDbError(rc);
        return choices;
    }
    for (const SqlRowMap& row : rows) choices->Add(row.Get("value"));
    return choices;
}

bool sqlitePhotheca::SetCustomFieldChoices(long attrId, const wxArrayString& values) {
    if (!CheckPermission(PERM_ADMIN)) return false;
    // Replaces the whole list, so an empty array clears it. The loop stops at the first error, and
    // that code makes the group of deletion and inserts fail as one.
    int rc = m_db.RunNested([&]() -> int {
        int r = m_db.Exec("delete from attrstring where attrid = ?", {attrId});
        for (size_t i = 0; r == SQLRC_OK && i < values.GetCount(); ++i) {
            wxString value = kvTrimRight(values[i]);
            // Values that are blank once trimmed are passed over: "Red ", "  " and "Blue" store
            // Red and Blue.
            if (value.empty()) continue;
            r = m_db.Exec("insert into attrstring (attrid, value) values (?, ?)", {attrId, value});
        }
        return r;
    });
    if (rc != SQLRC_OK) {
        ReportDbError(rc);
        return false;
    }
    return true;
}

bool sqlitePhotheca::AddCustomFieldChoice(long attrId, const wxString& value) {
    // Entering a value for an entry adds it to the list: that is a change to the
    // catalog, so it takes the write permission.
    if (!CheckPermission(PERM_WRITE)) return false;
    // Trimmed before the comparison, so that "Red " meets a stored "Red". In the statement below
    // ?1 and ?2 each stand in two places but are bound once; plain ? marks would need four values.
    const wxString choice = kvTrimRight(value);
    if (choice.empty()) return true;
    // A value that is already a choice (compared exactly) is a success that stores nothing.
    int rc = m_db.Exec(
        "insert into attrstring (attrid, value) select ?1, ?2 where not exists "
        "(select 1 from attrstring where attrid = ?1 and value = ?2)",
        {attrId, choice});
    if (rc != SQLRC_OK) {
        ReportDbError(rc);
        return false;
    }
    return true;
}

// ---- Categories ----

CategoryDefArray* sqlitePhotheca::GetCategories() {
    auto* categories = new CategoryDefArray;
    SqlRowList rows;
    int rc = m_db.Exec("select * from catdef order by catid", {}, &rows);
    if (rc != SQLRC_OK) {
        ReportDbError(rc);
        return categories;
    }
    for (const SqlRowMap& row : rows)
        categories->Add(new CategoryDef(row.GetLong("catid"), kvTrimRight(row.Get("desc"))));
    // Without regard to case, then by the exact description, then by id (the
    // rows came in id order): the order every storage gives.
    categories->Sort([](const CategoryDef& a, const CategoryDef& b) {
        // The sort need not keep equal items in the order they came, so the id is compared here as
        // well. "sea" with id 4, "Sea" with id 9 and "Sea" with id 2 come out as Sea 2, Sea 9, sea
        // 4.
        int c = CompareCategoryDefs(a, b);
        if (c == 0) c = a.GetDescription().compare(b.GetDescription());
        if (c == 0) c = a.GetId() < b.GetId() ? -1 : (a.GetId() > b.GetId() ? 1 : 0);
        return c;
    });
    return categories;
}

long sqlitePhotheca::GetCategoryId(const wxString& name) {
    SqlRowList rows;
    // Names are stored without trailing white space (AddCategory, UpdateCategory); rows
    // of older files may still end in blanks.
    int rc =
        m_db.Exec("select catid from catdef where rtrim(desc) = ?", {kvTrimRight(name)}, &rows);
    if (rc != SQLRC_OK) {
        ReportDbError(rc);
        return -1;
    }
    // Two categories that differ only in trailing blanks are two matches here and give -1, as an
    // unknown name does.
    return rows.size() == 1 ? rows[0].GetLong("catid") : -1;
}

wxString sqlitePhotheca::GetCategoryName(long catId) {
    SqlRowList rows;
    int rc = m_db.Exec("select desc from catdef where catid = ?", {catId}, &rows);
    if (rc != SQLRC_OK) {
        ReportDbError(rc);
        return wxString();
    }
    // Trimmed as in GetCategories, so the name can be handed back to GetCategoryId.
    return rows.size() == 1 ? kvTrimRight(rows[0].Get("desc")) : wxString();
}

bool sqlitePhotheca::UpdateCategory(long catId, const wxString& name) {
    if (!CheckPermission(PERM_ADMIN)) return false;
    // Kept without trailing white space, as listed, so a listed name finds its id.
    int rc = m_db.Exec("update catdef set desc = ? where catid = ?", {kvTrimRight(name), catId});
    if (rc != SQLRC_OK) {
        ReportDbError(rc);
        return false;
    }
    if (m_db.Changes() == 0)
        return Missing(wxString::Format(_("no category has the id %ld"), catId));
    return true;
}

bool sqlitePhotheca::DeleteCategory(long catId) {
    if (!CheckPermission(PERM_ADMIN)) return false;
    // LoadCategoryIds does not look into catdef, so memberships left behind would still be listed
    // for their entries.
    int rc = m_db.RunNested([&]() -> int {
        int r = m_db.Exec("delete from catdef where catid = ?", {catId});
        if (r == SQLRC_OK) r = m_db.Exec("delete from category where catid = ?", {catId});
        return r;
    });
    if (rc != SQLRC_OK) {
        ReportDbError(rc);
        return false;
    }
    return true;
}

long sqlitePhotheca::AddCategory(const wxString& name, long catId) {
    if (!CheckPermission(PERM_ADMIN)) return -1;
    // The rule of AddCustomField: 0 lets SQLite pick the id, another value is stored as given.
    int rc = catId == 0 ? m_db.Exec("insert into catdef (desc) values (?)", {kvTrimRight(name)})
                        : m_db.Exec("insert into catdef (catid, desc) values (?, ?)",
                                    {catId, kvTrimRight(name)});
    if (rc != SQLRC_OK) {
        ReportDbError(rc);
        return -1;
    }
    return catId != 0 ? catId : m_db.LastInsertId();
}

// ---- Saved queries ----

wxArrayString sqlitePhotheca::GetQueryNames() {
    wxArrayString names;
    SqlRowList rows;
    int rc = m_db.Exec("select desc from query order by desc", {}, &rows);
    if (rc != SQLRC_OK) {
        ReportDbError(rc);
        return names;
    }
    for (const SqlRowMap& row : rows) names.Add(row.Get("desc"));
    return names;
}

SavedQuery* sqlitePhotheca::LoadQuery(const wxString& name) {
    SqlRowList rows;
    int rc = m_db.Exec("select query from query where desc = ?", {kvTrimRight(name)}, &rows);
    if (rc != SQLRC_OK) {
        ReportDbError(rc);
        return nullptr;
    }
    if (rows.size() != 1) {
        Missing(wxString::Format(_("no saved query is named '%s'"), name));
        return nullptr;
    }
    // The caller owns the record. It carries the name as passed in; SaveQuery trims it again, so
    // trailing blanks do not make a second query.
    auto* query = new SavedQuery;
    query->SetDescription(name);
    query->Parse(rows[0].Get("query"));
    return query;
}

bool sqlitePhotheca::SaveQuery(const SavedQuery& query) {
    if (!CheckPermission(PERM_ADMIN)) return false;
    int rc = m_db.RunNested([&]() -> int {
        // Stored without trailing white space, the way LoadQuery looks it up.
        const wxString description = kvTrimRight(query.GetDescription());
        // Deleting first lets one path serve new and existing names: on a first save the deletion
        // matches nothing and still succeeds.
        int r = m_db.Exec("delete from query where desc = ?", {description});
        if (r == SQLRC_OK)
            r = m_db.Exec("insert into query (desc, query) values (?, ?)",
                          {description, query.Format()});
        return r;
    });
    if (rc != SQLRC_OK) {
        ReportDbError(rc);
        return false;
    }
    return true;
}

bool sqlitePhotheca::DeleteQuery(const wxString& name) {
    if (!CheckPermission(PERM_ADMIN)) return false;
    int rc = m_db.Exec("delete from query where desc = ?", {kvTrimRight(name)});
    if (rc != SQLRC_OK) {
        ReportDbError(rc);
        return false;
    }
    // A deletion that matches nothing is no error to SQLite, so the count is what shows a wrong
    // name.
    if (m_db.Changes() == 0)
        return Missing(wxString::Format(_("no saved query is named '%s'"), name));
    return true;
}
