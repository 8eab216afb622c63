// The folder scan of the Insert Files dialog: the image files below a folder,
// in the walk's order, with progress and Cancel.
//
// The walk visits, in each folder, first every sub-folder (walked completely
// before the next), then the folder's own files. It enters every folder at
// most once (a symbolic link back into the tree is not followed again, so a
// loop ends), skips hidden files and folders (names that begin with "."),
// and offers a file when its extension names a known image type and, with a
// filter, its name matches the wildcard pattern; both ignore letter case.
// Folders that cannot be opened are skipped without a message.
//
// Thread: any; the progress callback runs on the calling thread.
#ifndef INTAKE_INSERT_SCAN_H
#define INTAKE_INSERT_SCAN_H

#include <wx/arrstr.h>
#include <wx/string.h>

#include <functional>

// Called at every folder entered and after every 100 files offered, with the
// gauge value (update count modulo 100) and the text "%d found, scanning %s".
// Returns false once the user cancelled; the scan then stops.
using ScanProgress = std::function<bool(int value, const wxString& text)>;

// Appends to `found` the image files below `folder` (only its own files
// without `descend`) that match `filter` ("" matches every name). Returns
// false when the scan was cancelled; what was found until then stays.
bool ScanFolderForImages(const wxString& folder, const wxString& filter, bool descend,
                         wxArrayString& found, const ScanProgress& progress);

#endif  // INTAKE_INSERT_SCAN_H
