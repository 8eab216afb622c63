// Help pages; see help_pages.h.
#include "foundation/help_pages.h"

#include "foundation/shell_open.h"

#include <wx/filename.h>
#include <wx/stdpaths.h>

namespace {

kvHelpPageStack* g_helpPages = nullptr;

}  // namespace

kvHelpPageStack::kvHelpPageStack() {
    g_helpPages = this;
}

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

bool kvStartHelpViewer(const wxString& viewer, const wxString& book, const wxString& page) {
    wxString program = viewer;
    if (!viewer.Contains("/")) {
        // The viewer shipped beside the program wins over one on PATH.
        const wxFileName beside(wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath(),
                                viewer);
        if (beside.FileExists()) program = beside.GetFullPath();
    }
    wxArrayString arguments;
    arguments.Add(book);
    arguments.Add(page);
    return kvShellOpen(program, arguments);
}
