// What the tests of the SQL access layer read a statement's rows into: a row
// callback that keeps every row as texts and stops after the first (the layer
// must honour the stop), and the taking of a text the layer allocated.
#ifndef TESTS_SQLSTORE_ACCESS_ROWS_H
#define TESTS_SQLSTORE_ACCESS_ROWS_H

#include "sqlstore/access/sql_access.h"

#include <string>
#include <vector>

namespace sqltest {

using Rows = std::vector<std::vector<std::string>>;
// The text a NULL column is kept as.
constexpr const char* kNull = "<NULL>";

// A row callback: appends the row to the Rows behind `user` and asks to stop.
inline int CollectRows(int columns, char** values, char**, void* user) {
    Rows* rows = static_cast<Rows*>(user);
    std::vector<std::string> row;
    for (int i = 0; i < columns; ++i) row.push_back(values[i] != nullptr ? values[i] : kNull);
    rows->push_back(row);
    return 1;
}

// The text (empty for null), freed as the layer wants.
inline std::string TakeText(char* text) {
    std::string s = text != nullptr ? text : "";
    sqlFreeText(text);
    return s;
}

}  // namespace sqltest

#endif  // TESTS_SQLSTORE_ACCESS_ROWS_H
