// Helpers shared by the widget tests: running the event loop for a moment,
// collecting logged errors and a throw-away configuration file.
#ifndef TESTS_FOUNDATION_WIDGET_TEST_UTIL_H
#define TESTS_FOUNDATION_WIDGET_TEST_UTIL_H

#include "test_env.h"

#include <wx/app.h>
#include <wx/config.h>
#include <wx/fileconf.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <string>
#include <vector>

namespace lvtest {

// Lets pending events, deferred calls and idle handlers run, several rounds
// so that events caused by events are handled too.
inline void Pump(int rounds = 10) {
    for (int i = 0; i < rounds; ++i) {
        wxTheApp->ProcessPendingEvents();
        wxTheApp->Yield(true);
        wxTheApp->ProcessIdle();
        wxMilliSleep(5);
    }
}

// Collects the texts of error messages while it is the active log target.
class ErrorLog : public wxLog {
public:
    ErrorLog() { m_previous = wxLog::SetActiveTarget(this); }
    ~ErrorLog() override { wxLog::SetActiveTarget(m_previous); }
    std::vector<std::string> errors;

protected:
    void DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo&) override {
        if (level == wxLOG_Error) errors.push_back(msg.ToStdString(wxConvUTF8));
    }

private:
    wxLog* m_previous;
};

// Makes a fresh file configuration the global one while it lives.
class ScopedConfig {
public:
    ScopedConfig()
        : m_path(m_dir.File("settings.ini")),
          m_config(
              new wxFileConfig("lvtest", "lvtest", m_path, wxString(), wxCONFIG_USE_LOCAL_FILE)) {
        m_previous = wxConfigBase::Set(m_config);
    }
    ~ScopedConfig() {
        wxConfigBase::Set(m_previous);
        delete m_config;
    }
    ScopedConfig(const ScopedConfig&) = delete;
    ScopedConfig& operator=(const ScopedConfig&) = delete;

    wxFileConfig& Config() { return *m_config; }
    // The file as written by the last flush.
    std::string FileText() const { return ReadFile(m_path); }

private:
    ScopedTempDir m_dir;
    std::string m_path;
    wxFileConfig* m_config;
    wxConfigBase* m_previous = nullptr;
};

}  // namespace lvtest

#endif  // TESTS_FOUNDATION_WIDGET_TEST_UTIL_H
