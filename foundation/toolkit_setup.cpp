// How the toolkit starts. See toolkit_setup.h.
#include "foundation/toolkit_setup.h"

#include <cstdlib>

namespace {

// The variables the program put into its environment itself.
std::vector<std::string>& OwnVariables() {
    static std::vector<std::string> names;
    return names;
}

// Sets `name` to `value` unless the user's environment has it.
void SetOwn(const char* name, const char* value) {
    if (std::getenv(name) != nullptr) return;
    ::setenv(name, value, 0);
    OwnVariables().push_back(name);
}

}  // namespace

void UseClassicScrollBars() {
    SetOwn("GTK_OVERLAY_SCROLLING", "0");
}

void DrawInTheScreensDefaultVisual() {
    SetOwn("GDK_GL", "disable");
}

const std::vector<std::string>& ProgramsOwnVariables() {
    return OwnVariables();
}

UsersEnvironmentScope::UsersEnvironmentScope() {
    for (const std::string& name : OwnVariables()) {
        const char* value = std::getenv(name.c_str());
        if (value == nullptr) continue;
        m_taken.emplace_back(name, value);
        ::unsetenv(name.c_str());
    }
}

UsersEnvironmentScope::~UsersEnvironmentScope() {
    for (const auto& [name, value] : m_taken) ::setenv(name.c_str(), value.c_str(), 1);
}
