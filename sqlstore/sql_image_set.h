// sqliteImageSet: the image set that a query of the SQL storage returns.
//
// The set holds the ids of a query (or of every entry) in id order, without the
// default entry 0. Sorting reads them again in a new order through a temporary
// table of the catalog's connection, the set's result table ("temp%d", its name
// taken when the query ran). That table is made at the first sort, not by the
// query: filling it costs several times what the query's select itself costs,
// and most sets are never sorted. It is filled by running the query's select
// again when the catalog has not changed since the query (see
// sqlitePhotheca::ChangeStamp), else from the set's own ids, so it always holds
// the ids of the query as it ran. The set drops its table when it is destroyed.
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
    // Over `ids` (in any order; 0 is left out), which `select` with `values` gave
    // when ChangeStamp() gave `stamp`; `table` is the name of its result table.
    sqliteImageSet(sqlitePhotheca* catalog, const wxString& table, const wxArrayLong& ids,
                   const std::string& select, const std::vector<SqlValue>& values,
                   const std::string& stamp);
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
    // Makes the result table unless it is there; false when it cannot be made.
    bool MakeTable();

    sqlitePhotheca* m_sql;
    wxString m_table;
    bool m_tableMade = false;
    // Until the table is made: the select that gave the ids, and the stamp then.
    std::string m_select;
    std::vector<SqlValue> m_values;
    std::string m_stamp;
};

#endif  // SQLSTORE_SQL_IMAGE_SET_H
