// The catalog of a test: a fresh folder with a new Photheca of either storage
// in it, holding only the custom fields the test defines and, if asked, a
// number of plain entries.
//
// A failure while it is made is reported with ADD_FAILURE and leaves Ok()
// false; the catalog is closed and the folder removed when the fixture goes.
#ifndef TESTS_SUPPORT_CATALOG_FIXTURE_H
#define TESTS_SUPPORT_CATALOG_FIXTURE_H

#include "catalog/photheca.h"

#include "storage.h"
#include "test_env.h"

#include <wx/stream.h>
#include <wx/string.h>

#include <memory>
#include <string>
#include <vector>

class WordFilter;

namespace lvtest {

// A new catalog object of the storage, neither created nor opened.
std::unique_ptr<ptPhotheca> NewPhotheca(Storage storage, WordFilter* filter = nullptr);

// A custom field to define: description, rtype, type (CUSTOM_FIELD_*) and
// display order.
struct FieldSpec {
    wxString name;
    wxString rtype;
    int type;
    int displayOrder;
};

// Adds entry `index` (from 0) of the plain series to `catalog`: file name
// "img%04d.jpg" (index + 1) in "/nowhere/pictures", a 640 x 480 JPEG of
// 1000 * (index + 1) bytes, every date 1 January 2020 12:00, with `thumbnail`
// (may be null) stored as its thumbnail. Returns its id, -1 (with a test
// failure) when it cannot.
long AddPlainEntry(ptPhotheca& catalog, int index, wxInputStream* thumbnail = nullptr);

class TestCatalog {
public:
    // What becomes of the custom fields a new catalog starts with.
    enum class DefaultFields { Delete, Keep };

    // Creates "test.phb" or "test.phx" (by storage) in a fresh folder with the
    // `fields` (the storage's default fields deleted) and `entries` entries of
    // the plain series.
    explicit TestCatalog(Storage storage, const std::vector<FieldSpec>& fields = {},
                         int entries = 0);
    // The same with a catalog object the test made, of the storage's class or
    // derived from it (one that injects faults, say); `defaults` says whether
    // the storage's default fields stay before `fields` are added.
    TestCatalog(Storage storage, std::unique_ptr<ptPhotheca> made,
                const std::vector<FieldSpec>& fields = {}, int entries = 0,
                DefaultFields defaults = DefaultFields::Delete);
    ~TestCatalog();
    TestCatalog(const TestCatalog&) = delete;
    TestCatalog& operator=(const TestCatalog&) = delete;

    bool Ok() const { return m_ok; }

    ScopedTempDir dir;
    Storage storage;
    std::string path;  // of the catalog file, UTF-8
    std::unique_ptr<ptPhotheca> photheca;
    std::vector<long> fieldIds;  // the attribute ids of `fields`, in order
    std::vector<long> ids;       // of the entries added, in order

private:
    bool m_ok = false;
};

}  // namespace lvtest

#endif  // TESTS_SUPPORT_CATALOG_FIXTURE_H
