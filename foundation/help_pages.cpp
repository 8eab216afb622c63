// Help pages; see help_pages.h.
#include "foundation/help_pages.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/stdpaths.h>
#include <wx/tokenzr.h>
#include <wx/utils.h>

#include <vector>

namespace {

kvHelpPageStack* g_helpPages = nullptr;

// The full path of a bare program name: the program's own folder first, then PATH.
wxString FindProgram(const wxString& name) {
    wxArrayString folders;
    folders.Add(wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath());
    wxString path;
    if (wxGetEnv("PATH", &path)) {
        wxStringTokenizer tokens(path, ":", wxTOKEN_STRTOK);
        while (tokens.HasMoreTokens()) folders.Add(tokens.GetNextToken());
    }
    for (const wxString& folder : folders) {
        const wxFileName candidate(folder, name);
        if (candidate.FileExists()) return candidate.GetFullPath();
    }
    return wxString();
}

bool Fail(wxString* error, const wxString& text) {
    if (error != nullptr) *error = text;
    return false;
}

}  // namespace

kvHelpPageStack::kvHelpPageStack() { g_helpPages = this; }

kvHelpPageStack::~kvHelpPageStack() {
    // A dialog outliving the application object must not reach a dead stack.
    if (g_helpPages == this) g_helpPages = nullptr;
}

void kvPushHelpPage(const wxString& page) {
    if (g_helpPages != nullptr) g_helpPages->Insert(page, 0);
}

void kvPopHelpPage() {
    if (g_helpPages != nullptr && !g_helpPages->IsEmpty()) g_helpPages->RemoveAt(0);
}

wxString kvCurrentHelpPage() {
    if (g_helpPages == nullptr || g_helpPages->IsEmpty()) return wxString();
    return (*g_helpPages)[0];
}

bool kvStartHelpViewer(const wxString& viewer, const wxString& book, const wxString& page,
                       wxString* error) {
    const wxString program = viewer.Contains("/") ? viewer : FindProgram(viewer);
    if (program.empty() || !wxFileName::FileExists(program)) {
        return Fail(error, wxString::Format(_("The help viewer \"%s\" was not found."), viewer));
    }
    if (!wxFileName::IsFileExecutable(program)) {
        return Fail(error, wxString::Format(_("The help viewer \"%s\" cannot be run."), program));
    }
    const wxString arguments[] = {program, book, page};
    std::vector<const wchar_t*> argv;
    for (const wxString& argument : arguments) argv.push_back(argument.wc_str());
    argv.push_back(nullptr);
    if (wxExecute(argv.data(), wxEXEC_ASYNC) <= 0) {
        return Fail(error, wxString::Format(_("The help viewer \"%s\" could not be started."),
                                            program));
    }
    return true;
}
