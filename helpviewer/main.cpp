// lumivault-help BOOK [PAGE]: the program's help viewer.
//
// Opens the zipped help book BOOK in a help window (contents, index and
// search beside the page) at PAGE, or at the book's index page when PAGE is
// missing or not in the book. The program starts it without waiting for it;
// it ends when its window is closed.
#include "helpviewer/help_book.h"

#include <wx/app.h>
#include <wx/html/helpctrl.h>
#include <wx/msgdlg.h>

namespace {

class HelpViewerApp : public wxApp {
public:
    bool OnInit() override {
        if (argc < 2) {
            wxMessageBox(_("Usage: lumivault-help BOOK [PAGE]"), _("Lumivault Studio Help"),
                         wxOK | wxICON_ERROR);
            return false;
        }
        const wxString book = argv[1];
        const wxString page = argc > 2 ? argv[2] : wxString();
        InstallHelpBookHandlers();
        m_controller = new HelpBookController(wxHF_DEFAULT_STYLE);
        wxString error;
        if (!StartHelpViewer(*m_controller, book, page, error)) {
            wxMessageBox(error, _("Lumivault Studio Help"), wxOK | wxICON_ERROR);
            return false;
        }
        return true;
    }

    int OnExit() override {
        delete m_controller;
        m_controller = nullptr;
        return wxApp::OnExit();
    }

private:
    HelpBookController* m_controller = nullptr;
};

}  // namespace

wxIMPLEMENT_APP(HelpViewerApp);
