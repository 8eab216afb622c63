// Acquired image file names. See acquire_insert.h.
#include "intake/acquire_insert.h"

#include "catalog/image_types.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>

wxString NextAcquireFileName(const AcquireData& data) {
    const char* extension = ImageFormatExtension(data.imageType);
    for (int number = 0; number < 999999; ++number) {
        const wxFileName name(data.scanFolder, wxString::Format("%s%06d", data.scanBase, number),
                              extension != nullptr ? wxString(extension) : wxString());
        if (!wxFileExists(name.GetFullPath())) return name.GetFullPath();
    }
    wxLogError(_("Unable to create filename!"));
    return wxString();
}
