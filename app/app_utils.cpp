// Small helpers of the application shell. See app_utils.h.
#include "app/app_utils.h"

#include "foundation/platform_helpers.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/menu.h>

wxString MakeAbsolutePath(const wxString& path) {
    wxFileName name(path);
    if (name.IsAbsolute()) return name.GetFullPath();
    name.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_TILDE | wxPATH_NORM_ABSOLUTE);
    return name.GetFullPath();
}

wxString GetDefaultPhothecaFolder() {
    const wxString documents = GetDocumentsFolder();
    if (documents.empty()) return "My Phothecas";
    wxFileName folder = wxFileName::DirName(documents);
    folder.AppendDir("My Phothecas");
    return folder.GetPath();
}

void AppendBitmapMenuItem(wxMenu* menu, int id, const wxString& label, const wxString& help,
                          const wxBitmap& bitmap, wxMenu* submenu) {
    auto* item = new wxMenuItem(menu, id, label, help, wxITEM_NORMAL, submenu);
    if (bitmap.IsOk()) item->SetBitmap(bitmap);
    menu->Append(item);
}

wxString GetChosenPath(const wxFileDialog& dialog) {
    const wxString name = dialog.GetFilename();
    if (name.empty()) return wxString();
    return wxFileName(dialog.GetDirectory(), name).GetFullPath();
}
