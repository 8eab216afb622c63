// Editing and viewing a catalog image: in the program's own image editor or in
// the outside program the preferences name.
//
// "UseDefaultEditor" / "UseDefaultViewer" (default 1) choose the built-in
// editor, which both open in the same kind of window (through the module
// hook openCatalogImage). Otherwise the image's file goes to the program in
// "Editor" / "Viewer", or, when that is empty, to the desktop's default
// application for the file. The file is found with the "Locate File" dialog
// when it has moved. An image kept inside an SQL database has no file: the
// user is offered to write a copy first (ExtractImageToTempFile), which then
// goes to the outside program; the copy is left where it was written and
// never read back.
//
// Programs start without a shell, with the path as one argument
// (foundation/shell_open.h); a program that cannot be found, run or started
// is reported ("Unable to launch editor!" / "Unable to launch viewer!").
//
// GUI thread only. The settings are read at each call.
#ifndef APP_EDIT_VIEW_IMAGE_H
#define APP_EDIT_VIEW_IMAGE_H

#include <wx/string.h>

class PhothecaDocument;
class ptPhotheca;
class wxWindow;

// Opens the image `imageId` of `catalog` (the catalog of `document`, not
// owned) for editing. `parent` is the caller's frame. Cancelled questions and
// dialogs end the call quietly.
void EditImage(wxWindow* parent, ptPhotheca* catalog, long imageId, PhothecaDocument* document);
// The same for viewing.
void ViewImage(wxWindow* parent, ptPhotheca* catalog, long imageId, PhothecaDocument* document);

// Hands the existing file `path` to the outside editor / viewer; a failed
// start is reported in a message box.
void LaunchExternalEditor(const wxString& path);
void LaunchExternalViewer(const wxString& path);

// Writes the image's data to a file the user chooses ("Select temporary image
// file", starting in "TempImagePath", which then becomes the chosen file's
// folder). Returns the path of the complete copy, or "" when none was written:
// no data ("Unable to read image data!" in the error log), no entry, the
// choice cancelled, or the copy failed (logged, and no partial file is left).
wxString ExtractImageToTempFile(wxWindow* parent, ptPhotheca* catalog, long imageId);

#endif  // APP_EDIT_VIEW_IMAGE_H
