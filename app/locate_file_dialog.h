// LocateFileDialog: the "Locate File" dialog through which the user says
// where a catalog image's missing file went.
//
// It shows a fixed picture, a message that names the volume the file was
// catalogued on (when one is known), a field with the path the catalog
// expected (selected, with the keyboard, wide enough for about 60
// characters) and a Browse button. Ok copies the field into the path as
// typed when it names a file; a path that does not is refused in a box over
// the dialog saying why (LocateFileRefusal), after which the field has the
// keyboard with its text selected. Cancel and Escape leave the path as it
// was. Help shows the page on top of the
// help-page stack, which the callers in image_locator.h set.
//
// The dialog is a plain wxDialog: it remembers no geometry and pushes no help
// page of its own.
//
// GUI thread only.
#ifndef APP_LOCATE_FILE_DIALOG_H
#define APP_LOCATE_FILE_DIALOG_H

#include <wx/dialog.h>
#include <wx/string.h>

class wxTextCtrl;

class LocateFileDialog : public wxDialog {
public:
    // Id of the Browse button.
    enum { ID_BROWSE = 1000 };

    LocateFileDialog(wxWindow* parent, const wxString& path, const wxString& volumeLabel);

    // The path: as given until Ok copied the field into it.
    const wxString& GetPath() const { return m_path; }
    wxTextCtrl* GetPathField() const { return m_pathField; }

private:
    void OnOK(wxCommandEvent& event);
    void OnBrowse(wxCommandEvent& event);
    void OnHelp(wxCommandEvent& event);

    wxString m_path;
    wxTextCtrl* m_pathField = nullptr;

    wxDECLARE_EVENT_TABLE();
};

// Why Ok refuses `path`: "" when it names an existing file; else that
// nothing is there ("The file '<path>' was not found.") or that what is
// there is not a file ("'<path>' is not a file.").
wxString LocateFileRefusal(const wxString& path);

#endif  // APP_LOCATE_FILE_DIALOG_H
