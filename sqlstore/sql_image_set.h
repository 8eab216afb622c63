// sqliteImageSet: the image set that a query of the SQL storage returns.
//
// The ids of a query live in a temporary table of the catalog's connection
// ("temp%d"); the set reads them once, in id order and without the default
// entry 0, and reads them again in a new order when sorted. The set drops its
// table when it is destroyed.
//
// Thread: GUI thread.
//
// Invariants:
//  (1) The set runs statements only while its catalog keeps the connection it
//      was made on: the catalog detaches every set when it closes, and a
//      detached set keeps its ids, answers no records (null) and runs nothing,
//      also when it is destroyed after its catalog.
//  (2) A sort that fails, or a sort by a field the storage has no column or
//      definition for, keeps the ids in their present order (the kind and
//      field are still recorded).
#ifndef SQLSTORE_SQL_IMAGE_SET_H
#define SQLSTORE_SQL_IMAGE_SET_H

#include "catalog/image_set.h"
#include "sqlstore/sql_database.h"

#include <wx/string.h>

#include <string>
#include <vector>

class sqlitePhotheca;

class sqliteImageSet : public ptIdListImageSet {
public:
    // Over the result table `table` of the catalog's connection; reads the ids.
    sqliteImageSet(sqlitePhotheca* catalog, const wxString& table);
    ~sqliteImageSet() override;

    ptImageInfo* GetImageInfo(long position) override;
    void Sort(int kind, int field) override;
    long GetIdsInCategory(long catId, wxArrayLong& ids) override;

    // The statement that reads the ids of `table` (a table name or a parenthesised
    // select of imageid) in the order of a sort; `values` receives what its numbered
    // placeholders stand for. Empty for a kind or field without an order.
    static std::string SortSelect(const std::string& table, int kind, int field,
                                  std::vector<SqlValue>* values);

    const wxString& GetTableName() const { return m_table; }
    bool IsDetached() const { return m_sql == nullptr; }
    // Called by the catalog when its connection goes away.
    void Detach() { m_sql = nullptr; }

private:
    // Replaces the ids by those the statement yields; false (ids unchanged) on failure.
    bool ReadIds(const char* sql, const std::vector<SqlValue>& values);

    sqlitePhotheca* m_sql;
    wxString m_table;
};

#endif  // SQLSTORE_SQL_IMAGE_SET_H
