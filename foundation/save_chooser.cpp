// The save choosers' one question before a file is replaced. See
// save_chooser.h.
#include "foundation/save_chooser.h"

#include "foundation/message_box.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/intl.h>

bool kvMustAskBeforeReplacing(const wxString& path, const wxString& chooserAsked) {
    if (!wxFileName::Exists(path)) return false;
    return chooserAsked.empty() || !wxFileName(path).SameAs(wxFileName(chooserAsked));
}

bool kvConfirmReplace(wxWindow* parent, const wxString& path, const wxString& chooserAsked) {
    if (!kvMustAskBeforeReplacing(path, chooserAsked)) return true;
    // No is the default: a Return typed on through the chooser keeps the file.
    const int answer = kvMessageBox(
        wxString::Format(_("File '%s' already exists, do you really want to overwrite it?"), path),
        _("Confirm"), wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, parent);
    return answer == wxYES;
}

wxString kvAddMissingExtension(const wxString& path, const wxString& extension) {
    if (extension.empty() || !wxFileName(path).GetExt().empty()) return path;
    return path + "." + extension;
}

wxString kvAskSavePath(wxFileDialog& dialog,
                       const std::function<wxString(const wxString&)>& complete) {
    if (dialog.ShowModal() != wxID_OK) return wxString();
    const wxString chosen = dialog.GetPath();
    if (chosen.empty()) return wxString();
    // GTK has asked about the chosen name when it exists and the chooser was
    // told to ask.
    const wxString asked = dialog.HasFdFlag(wxFD_OVERWRITE_PROMPT) ? chosen : wxString();
    const wxString path = complete ? complete(chosen) : chosen;
    return kvConfirmReplace(dialog.GetParent(), path, asked) ? path : wxString();
}
