// The help viewer's book. See help_book.h.
#include "helpviewer/help_book.h"

#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/fs_zip.h>
#include <wx/html/helpctrl.h>
#include <wx/image.h>
#include <wx/log.h>

const char kHelpIndexPage[] = "index.html";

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
