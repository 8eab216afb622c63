// Platform helpers: the few facts the program needs about the machine.
//
// GetVolumeLabel gives the label of the volume a path lies on, stored with each
// image entry's path so that a file on removable media can be asked for by name.
// GetTotalMemory caps the object cache and sets the editor's undo budget and the
// image library's memory limit. GetDocumentsFolder is where the default folder for
// catalogs goes; GetTempFolder the default folder for temporary image files.
// SetNewFileMode gives a file written under a private temporary name the mode a
// new file of the user gets.
//
// On Linux the volume label comes from /proc/self/mountinfo (which filesystem holds
// the path, and from which device) and /dev/disk/by-label (which device carries
// which label). The documents folder is the desktop's documents folder (the XDG
// user folder), the temporary folder is $TMPDIR or /tmp.
//
// Thread: any; nothing here keeps state. None of them reports errors: a failure
// gives an empty text (0 for the memory) and the caller carries on with that.
//
// Invariants:
//  (1) A path names a volume only when it is absolute; an empty or relative path
//      gives an empty label, as does a filesystem whose device has no label.
//  (2) A path that does not exist (yet) is taken for its nearest existing folder.
//  (3) The memory size is computed in 64-bit arithmetic.
#ifndef FOUNDATION_PLATFORM_HELPERS_H
#define FOUNDATION_PLATFORM_HELPERS_H

#include <wx/string.h>

#include <cstdint>

// The label of the volume that holds `path`, empty when it has none or cannot be
// found.
wxString GetVolumeLabel(const wxString& path);

// The physical memory in bytes; 0 when it is not known.
std::uint64_t GetTotalMemory();

// The user's documents folder as the desktop gives it, or an empty text.
wxString GetDocumentsFolder();

// The folder for temporary files (without a trailing separator), or an empty text.
wxString GetTempFolder();

// Gives the file at `path` the permission bits a new file gets under the process's
// umask (0666 less the umask). Files written for the user under a private
// temporary name (0600) take them before they are renamed into place. False when
// the bits cannot be set.
bool SetNewFileMode(const wxString& path);

#endif  // FOUNDATION_PLATFORM_HELPERS_H
