// Reaching a catalog image's file or data with the user's help.
//
// A catalog entry that refers to a file outside the catalog may find the file
// gone. The catalog then asks its locator (catalog/file_locator.h) again and
// again; the application's FileLocator rings the bell and shows the "Locate
// File" dialog (locate_file_dialog.h), which InstallLocateFileDialog puts in
// place at start-up. The two helpers below wrap one catalog call each with
// such a locator and with the dialog's help page on top of the help-page
// stack.
//
// GUI thread only.
//
// Invariants:
//  (1) "locatefiledialog.html" is on top of the help-page stack for exactly
//      the length of the catalog call, whatever its result.
//  (2) The catalog's answer is returned unchanged: the caller checks that the
//      file exists.
#ifndef APP_IMAGE_LOCATOR_H
#define APP_IMAGE_LOCATOR_H

#include <wx/string.h>

class ptPhotheca;
class wxInputStream;
class wxWindow;

// The help page of the "Locate File" dialog.
extern const char kLocateFileHelpPage[];

// The path of the file that holds the image `imageId`, asking over `parent`
// where a missing file went; "" when the user gave up or the image lies
// inside an SQL catalog. REQUIRES: catalog not null.
wxString LocateImageFile(wxWindow* parent, ptPhotheca* catalog, long imageId);

// A new stream over the image's data (the caller owns it), asking where a
// missing file went; null when the catalog has no data for it.
// REQUIRES: catalog not null.
wxInputStream* OpenImageDataStream(wxWindow* parent, ptPhotheca* catalog, long imageId);

// The text of the "Locate File" dialog for a medium labelled `volumeLabel`:
// the label loses its trailing white space (leading stays); an empty label
// gives the text without a volume.
wxString LocateFileMessage(const wxString& volumeLabel);

// Makes every FileLocator show the "Locate File" dialog.
void InstallLocateFileDialog();

#endif  // APP_IMAGE_LOCATOR_H
