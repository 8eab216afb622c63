// Helpers shared by the widget tests: running the event loop for a moment,
// collecting logged errors and a throw-away configuration file.
#ifndef TESTS_SUPPORT_WIDGET_TEST_UTIL_H
#define TESTS_SUPPORT_WIDGET_TEST_UTIL_H

#include "test_env.h"
#include "test_helpers.h"

#include <wx/app.h>
#include <wx/config.h>
#include <wx/fileconf.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <string>
#include <vector>

namespace lvtest {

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

#endif  // TESTS_SUPPORT_WIDGET_TEST_UTIL_H
