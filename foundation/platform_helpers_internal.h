// The volume-label lookup of platform_helpers.h over given system files, so that
// tests can hand it a fake mount table and label folder.
#ifndef FOUNDATION_PLATFORM_HELPERS_INTERNAL_H
#define FOUNDATION_PLATFORM_HELPERS_INTERNAL_H

#include <wx/string.h>

// GetVolumeLabel with `mountInfo` read in place of /proc/self/mountinfo and
// `byLabelFolder` in place of /dev/disk/by-label.
wxString kvVolumeLabelFrom(const wxString& path, const wxString& mountInfo,
                           const wxString& byLabelFolder);

#endif  // FOUNDATION_PLATFORM_HELPERS_INTERNAL_H
