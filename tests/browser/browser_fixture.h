// A small real catalog for the browser tests: one custom field of each type,
// two categories and a few entries, in either storage.
#ifndef TESTS_BROWSER_BROWSER_FIXTURE_H
#define TESTS_BROWSER_BROWSER_FIXTURE_H

#include "catalog/photheca.h"

#include "catalog_fixture.h"
#include "storage.h"
#include "test_env.h"
#include "test_helpers.h"

#include <wx/log.h>
#include <wx/string.h>

#include <memory>
#include <string>
#include <vector>

namespace lvtest {

class CatalogFixture : public TestCatalog {
public:
    // Creates the catalog in a fresh folder with the fields and categories
    // below, no entries. Check Ok() (a failure is reported with ADD_FAILURE).
    explicit CatalogFixture(Storage storage);

    bool Ok() const { return TestCatalog::Ok() && m_complete; }
    // Adds an entry (a local file "name" in the fixture folder; the file
    // is written when `withFile`); returns its id.
    long AddEntry(const wxString& name, bool withFile = false);
    // Reopens the catalog from its file (drops cached state).
    void Reopen();

    // Attribute ids, by custom-field type 0-6.
    long fieldString = -1, fieldDate = -1, fieldTime = -1, fieldDateTime = -1, fieldList = -1,
         fieldNumber = -1, fieldMemo = -1;
    long categoryBirds = -1, categoryAnts = -1;

private:
    bool m_complete = false;
};

}  // namespace lvtest

#endif  // TESTS_BROWSER_BROWSER_FIXTURE_H
