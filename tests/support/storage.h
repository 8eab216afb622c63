// The storage a catalog test runs over: the parameter of every test that
// runs the same body over both catalog storages.
#ifndef TESTS_SUPPORT_STORAGE_H
#define TESTS_SUPPORT_STORAGE_H

#include <ostream>
#include <string>

namespace lvtest {

enum class Storage { XBase, Sql };

// "XBase" or "Sql": the storage's part of a parameterised test's name.
inline std::string StorageName(Storage storage) {
    return storage == Storage::XBase ? "XBase" : "Sql";
}

// How GoogleTest prints the parameter.
inline void PrintTo(Storage storage, std::ostream* os) {
    *os << StorageName(storage);
}

// The catalog file name extension of the storage, without the dot.
inline const char* CatalogExtension(Storage storage) {
    return storage == Storage::XBase ? "phb" : "phx";
}

}  // namespace lvtest

#endif  // TESTS_SUPPORT_STORAGE_H
