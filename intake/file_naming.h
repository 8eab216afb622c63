// Names of the files that extract and move write: built from a catalog
// entry's file name, the user's base name, a running number or the image id,
// and joined to the folder the user chose.
//
// Every name built here is one plain file name: never empty, never "." or
// "..", without a "/" and without a control character, so that joined to its
// folder it stays inside that folder. A name that would not be plain gives an
// empty result, which the callers report and skip.
//
// Thread: any; pure functions.
#ifndef INTAKE_FILE_NAMING_H
#define INTAKE_FILE_NAMING_H

#include <wx/string.h>

struct ExtractData;

// Whether `name` can be joined to a folder as one file inside it.
bool IsPlainFileName(const wxString& name);

// The extract folder: `path` with one trailing "/" removed ("/" itself stays).
wxString ExtractFolder(const wxString& path);

// The least number of digits of the numbers of a series of `count` images:
// the digits of count, raised to `padding`.
int ExtractNumberWidth(int count, int padding);

// The file name (no folder) under which one image is extracted.
//  - Rename: the name part of data.Filename (any folder part dropped) and
//    its extension, or the extension of `targetType` when it has none; with
//    more than one image (`count` > 1) the number `*counter` follows the name
//    part, written with at least `numberWidth` digits, and *counter goes up
//    by one (also when the result is then refused).
//  - otherwise: the entry's file name (blanks at the right end removed,
//    folder part dropped), its extension replaced by that of `targetType`
//    when it has none or data.Convert is set.
// The extension is the text after the last dot. Empty when the result would
// not be a plain file name.
wxString ExtractFileName(const ExtractData& data, int count, int numberWidth,
                         const wxString& entryFileName, int targetType, int* counter);

// The file name under which Move Images to Folder writes an entry: naming
// option 0 the entry's file name unchanged, 1 the image id as "%010ld", a dot
// and the extension of the entry's type (nothing after the dot when the type
// has none). Empty when the result would not be a plain file name.
wxString MoveFileName(int namingOption, const wxString& entryFileName, long imageId, int imageType);

// Whether the two paths name the same file: the same device and inode when
// both exist (a link and its target are the same), else the same normalised
// absolute path. No case folding.
bool IsSameFile(const wxString& first, const wxString& second);

#endif  // INTAKE_FILE_NAMING_H
