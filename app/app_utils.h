// Small helpers of the application shell that start-up and the frames use.
//
// Stateless; GUI thread only.
#ifndef APP_APP_UTILS_H
#define APP_APP_UTILS_H

#include <wx/bitmap.h>
#include <wx/string.h>

class wxFileDialog;
class wxMenu;

// The path made absolute against the current folder, with "." and ".."
// folded and a leading "~" replaced by the home folder. An absolute path
// comes back as wxFileName assembles it. Environment variables are not
// expanded and nothing is checked for existence.
wxString MakeAbsolutePath(const wxString& path);

// The user's documents folder joined with "My Phothecas". Not created.
wxString GetDefaultPhothecaFolder();

// Appends a normal item (with `submenu` when given) whose picture is
// `bitmap`; an invalid bitmap gives an item without a picture.
void AppendBitmapMenuItem(wxMenu* menu, int id, const wxString& label, const wxString& help,
                          const wxBitmap& bitmap, wxMenu* submenu = nullptr);

// The file chosen in a file dialog that ended with OK: its folder joined
// with its file name. (GTK's GetPath() stays empty for a dialog that was
// answered before it was shown, as a modal-dialog hook does; folder and name
// are right either way.)
wxString GetChosenPath(const wxFileDialog& dialog);

#endif  // APP_APP_UTILS_H
