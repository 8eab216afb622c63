// A small real catalog for the browser tests: one custom field of each type,
// two categories and a few entries, in either storage.
#ifndef TESTS_BROWSER_BROWSER_FIXTURE_H
#define TESTS_BROWSER_BROWSER_FIXTURE_H

#include "catalog/photheca.h"

#include "storage.h"
#include "test_env.h"

#include <wx/log.h>
#include <wx/string.h>

#include <memory>
#include <string>
#include <vector>

namespace lvtest {

// Collects warnings and errors while it is the active log target.
class MessageLog : public wxLog {
public:
    MessageLog() { m_previous = wxLog::SetActiveTarget(this); }
    ~MessageLog() override { wxLog::SetActiveTarget(m_previous); }
    std::vector<std::string> warnings;
    std::vector<std::string> errors;

protected:
    void DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo&) override {
        if (level == wxLOG_Warning) warnings.push_back(msg.ToStdString(wxConvUTF8));
        if (level == wxLOG_Error) errors.push_back(msg.ToStdString(wxConvUTF8));
    }

private:
    wxLog* m_previous;
};

class CatalogFixture {
public:
    // Creates the catalog in a fresh folder with the fields and categories
    // below, no entries. Check Ok() (a failure is reported with ADD_FAILURE).
    explicit CatalogFixture(Storage storage);
    ~CatalogFixture();

    bool Ok() const { return catalog != nullptr; }
    // Adds an entry (a local file "name" in the fixture folder; the file
    // is written when `withFile`); returns its id.
    long AddEntry(const wxString& name, bool withFile = false);
    // Reopens the catalog from its file (drops cached state).
    void Reopen();

    ScopedTempDir dir;
    Storage storage;
    wxString path;
    std::unique_ptr<ptPhotheca> catalog;
    // Attribute ids, by custom-field type 0-6.
    long fieldString = -1, fieldDate = -1, fieldTime = -1, fieldDateTime = -1, fieldList = -1,
         fieldNumber = -1, fieldMemo = -1;
    long categoryBirds = -1, categoryAnts = -1;
};

}  // namespace lvtest

#endif  // TESTS_BROWSER_BROWSER_FIXTURE_H
