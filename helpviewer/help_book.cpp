// The help viewer's book. See help_book.h.
#include "helpviewer/help_book.h"

#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/fs_zip.h>
#include <wx/html/helpctrl.h>
#include <wx/html/helpfrm.h>
#include <wx/html/helpwnd.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/notebook.h>

const char kHelpIndexPage[] = "index.html";

namespace {

wxNotebook* FindNotebook(wxWindow* window) {
    if (auto* notebook = dynamic_cast<wxNotebook*>(window)) return notebook;
    for (wxWindow* child : window->GetChildren())
        if (wxNotebook* notebook = FindNotebook(child)) return notebook;
    return nullptr;
}

}  // namespace

wxHtmlHelpFrame* HelpBookController::CreateHelpFrame(wxHtmlHelpData* data) {
    wxHtmlHelpFrame* frame = wxHtmlHelpController::CreateHelpFrame(data);
    // The frame is made at its size, but its help window, and the pages of
    // the contents, index and search notebook, keep their first size (20 x
    // 20) until the first show lays them out; the index list's scroll bars
    // would get less than nothing then.
    frame->Layout();
    if (wxHtmlHelpWindow* window = frame->GetHelpWindow()) {
        window->Layout();
        if (wxNotebook* notebook = FindNotebook(window)) {
            for (size_t n = 0; n < notebook->GetPageCount(); ++n) {
                notebook->GetPage(n)->SetSize(notebook->GetClientSize());
                notebook->GetPage(n)->Layout();
            }
        }
    }
    return frame;
}

void InstallHelpBookHandlers() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    wxFileSystem::AddHandler(new wxZipFSHandler);
    wxInitAllImageHandlers();
}

bool OpenHelpBook(wxHtmlHelpController& controller, const wxString& bookPath, wxString& error) {
    const wxFileName book(bookPath);
    if (!book.FileExists()) {
        error = wxString::Format(_("The help book '%s' does not exist."), bookPath);
        return false;
    }
    bool added = false;
    {
        // The controller logs its own, less helpful, reasons; ours names the file.
        wxLogNull quiet;
        added = controller.AddBook(book, false);
    }
    if (!added) {
        error = wxString::Format(_("'%s' is not a help book."), bookPath);
        return false;
    }
    return true;
}

wxString ShowHelpPage(wxHtmlHelpController& controller, const wxString& page) {
    // A page name is a file of the book; anything with a path part or an
    // anchor-only reference is looked up as it is and falls back like any
    // other missing page.
    if (!page.empty()) {
        wxLogNull quiet;
        if (controller.Display(page)) return page;
    }
    controller.Display(kHelpIndexPage);
    return kHelpIndexPage;
}
