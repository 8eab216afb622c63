// sqliteImageSet: the image set that a query of the SQL storage returns.
//
// The set holds the ids of a query (or of every entry) in id order, without the
// default entry 0. A sort reads the key column of the set's ids in one narrow
// pass and orders the ids in memory (see Sort). "temp%d", the set's name, is
// taken when the query runs; it names no table.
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
//      field are still recorded). A sort stopped through its report keeps the
//      ids and the previous kind and field.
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
    // Over `ids` (in any order; 0 and repeats are left out), named `table`.
    sqliteImageSet(sqlitePhotheca* catalog, const wxString& table, const wxArrayLong& ids);
    ~sqliteImageSet() override;

    ptImageInfo* GetImageInfo(long position) override;
    // Orders as SortSelect's statement over the set's ids would: each key read in
    // one pass over its column for the set's ids, the ids sorted in memory.
    void Sort(int kind, int field) override;
    bool SortReporting(int kind, int field, ptProgress* progress) override;
    long GetIdsInCategory(long catId, wxArrayLong& ids) override;

    // The statement that reads the ids of `table` (a table name or a parenthesised
    // select of imageid) in the order of a sort (the order Sort gives); `values` receives what its
    // numbered placeholders stand for. Empty for a kind or field without an order.
    static std::string SortSelect(const std::string& table, int kind, int field,
                                  std::vector<SqlValue>* values);

    const wxString& GetTableName() const { return m_table; }
    bool IsDetached() const { return m_sql == nullptr; }
    // Called by the catalog when its connection goes away.
    void Detach() { m_sql = nullptr; }

private:
    sqlitePhotheca* m_sql;
    wxString m_table;
};

#endif  // SQLSTORE_SQL_IMAGE_SET_H
