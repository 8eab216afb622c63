// STAND-IN until editor/ is built. See standin_editor.h.
#include "app/standin_editor.h"

#include "app/application.h"

#include <wx/filename.h>
#include <wx/msgdlg.h>

// Matches image files by extension, then refuses to open them with a message.
std::uint64_t UndoMemoryLimit = 0;

wxIMPLEMENT_DYNAMIC_CLASS(imImageDocument, wxDocument);
wxIMPLEMENT_DYNAMIC_CLASS(imImageView, PhothecaView);

bool imImageDocTemplate::FileMatchesTemplate(const wxString& path) {
    // GetExt returns the extension without its dot, so entries must be listed without one: "jpg"
    // matches "a.JPG", ".jpg" matches nothing.
    const wxString extension = wxFileName(path).GetExt();
    if (extension.empty()) return false;
    for (const wxString& known : m_extensions) {
        if (extension.IsSameAs(known, false)) return true;
    }
    return false;
}

bool imImageDocument::OnCreate(const wxString& path, long /*flags*/) {
    wxString caption;
    if (PhothecaApp* app = GetApplication()) caption = app->m_appTitle;
    wxMessageBox(wxString::Format(
                     _("The image editor is not available yet, so '%s' cannot be opened."), path),
                 caption, wxOK | wxICON_EXCLAMATION);
    // False makes the document framework drop the new document, after the user has read the
    // message.
    return false;
}
