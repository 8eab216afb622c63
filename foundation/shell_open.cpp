// kvShellOpen; see shell_open.h for the contract and invariants.
#include "foundation/shell_open.h"

#include "foundation/toolkit_setup.h"

#include <wx/filefn.h>
#include <wx/tokenzr.h>
#include <wx/utils.h>

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

bool IsExecutableFile(const wxString& path) {
    struct stat info;
    const wxCharBuffer native = path.fn_str();
    return ::stat(native, &info) == 0 && S_ISREG(info.st_mode) && ::access(native, X_OK) == 0;
}

// The program's path: as given when it has a slash, else the first executable of
// that name in the PATH folders. Empty when there is none.
wxString FindProgram(const wxString& program) {
    if (program.empty()) return wxString();
    if (program.Find('/') != wxNOT_FOUND) return IsExecutableFile(program) ? program : wxString();
    const char* path = std::getenv("PATH");
    if (path == nullptr) return wxString();
    wxStringTokenizer folders(wxString(path), ":", wxTOKEN_RET_EMPTY_ALL);
    while (folders.HasMoreTokens()) {
        wxString folder = folders.GetNextToken();
        if (folder.empty()) folder = ".";  // an empty PATH entry means the working folder
        const wxString candidate = folder + "/" + program;
        if (IsExecutableFile(candidate)) return candidate;
    }
    return wxString();
}

// The process's environment less the variables the program put in itself.
wxEnvVariableHashMap UsersEnvironment() {
    wxEnvVariableHashMap variables;
    wxGetEnvMap(&variables);
    for (const std::string& name : ProgramsOwnVariables()) variables.erase(wxString(name));
    return variables;
}

}  // namespace

bool kvIsWebAddress(const wxString& file) {
    if (file.StartsWith("mailto:") || file.StartsWith("www.")) return true;
    // "scheme://": a letter, then letters, digits, "+", "-" or ".".
    const size_t colon = file.find("://");
    if (colon == wxString::npos || colon == 0) return false;
    for (size_t i = 0; i < colon; ++i) {
        const wxUniChar c = file[i];
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool other = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
        if (!letter && !(i > 0 && other)) return false;
    }
    return true;
}

bool kvShellOpen(const wxString& file, const wxArrayString& arguments, const wxString& directory) {
    if (file.empty()) return false;
    if (!directory.empty() && !wxDirExists(directory)) return false;

    if (arguments.empty()) {
        // Neither launcher takes an environment: the user's is the process's
        // for the call.
        const UsersEnvironmentScope users;
        if (kvIsWebAddress(file))
            return wxLaunchDefaultBrowser(file.StartsWith("www.") ? "http://" + file : file);
        if (!wxFileExists(file) && !wxDirExists(file)) return false;
        return wxLaunchDefaultApplication(file);
    }

    const wxString program = FindProgram(file);
    if (program.empty()) return false;
    std::vector<wxString> strings;
    strings.push_back(program);
    for (const wxString& argument : arguments) strings.push_back(argument);
    std::vector<const wchar_t*> argv;
    for (const wxString& s : strings) argv.push_back(s.wc_str());
    argv.push_back(nullptr);

    wxExecuteEnv env;
    env.cwd = directory;
    env.env = UsersEnvironment();
    return wxExecute(argv.data(), wxEXEC_ASYNC, nullptr, &env) != 0;
}
