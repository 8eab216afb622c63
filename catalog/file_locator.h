// File locator: the callback through which a catalog asks for a missing image file.
//
// An entry that refers to an image file where it lies may find the file gone (moved,
// renamed, on a volume that is not mounted). ptPhotheca::LocateImageFile and
// ptPhotheca::GetImageStream then ask the locator the caller handed in for a better
// path; callers that must not ask (batch work, derived fields) pass none. The
// catalog calls the locator in a loop: after each true answer it tests whether the
// new path names an existing file and asks again when it does not; the first false
// answer ends the search with an empty result. A locator needs no loop of its own.
//
// Thread: GUI thread.
#ifndef CATALOG_FILE_LOCATOR_H
#define CATALOG_FILE_LOCATOR_H

#include <wx/string.h>

class ptFileLocator {
public:
    virtual ~ptFileLocator() = default;

    // Asked with the volume label of the medium that held the file when it was
    // catalogued (may be empty) and the full path at which the file was expected.
    // True: `path` now holds a new full path to try. False: give up; `path` is left
    // as it was.
    virtual bool Locate(const wxString& volumeLabel, wxString& path) = 0;
};

#endif  // CATALOG_FILE_LOCATOR_H
