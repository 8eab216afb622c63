// A log target for tests: collects the error messages logged while it lives.
#ifndef TESTS_CATALOG_LOG_COLLECTOR_H
#define TESTS_CATALOG_LOG_COLLECTOR_H

#include <wx/log.h>

#include <vector>

class LogCollector : public wxLog {
public:
    LogCollector() : m_previous(wxLog::SetActiveTarget(this)) {}
    ~LogCollector() override { wxLog::SetActiveTarget(m_previous); }
    LogCollector(const LogCollector&) = delete;
    LogCollector& operator=(const LogCollector&) = delete;

    // The messages logged as errors, flushed first.
    const std::vector<wxString>& Errors() {
        Flush();
        return m_errors;
    }

protected:
    void DoLogRecord(wxLogLevel level, const wxString& text, const wxLogRecordInfo&) override {
        if (level == wxLOG_Error) m_errors.push_back(text);
    }

private:
    wxLog* m_previous;
    std::vector<wxString> m_errors;
};

#endif  // TESTS_CATALOG_LOG_COLLECTOR_H
