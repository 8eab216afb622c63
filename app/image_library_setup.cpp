// GraphicsMagick set-up at start-up. See image_library_setup.h.
#include "app/image_library_setup.h"

#include "catalog/image_types.h"
#include "foundation/image.h"

#include <wx/intl.h>
#include <wx/log.h>

namespace {

// Lets a report with a missing part keep its layout: severity 5, reason "x" and a null description
// give "Error 5: x - ".
const char* TextOrEmpty(const char* text) {
    return text != nullptr ? text : "";
}

}  // namespace

void AppErrorHandler::Report(ExceptionType severity, const char* reason, const char* description) {
    wxLogError(_("ImageMagick Error %d: %s - %s"), static_cast<int>(severity),
               wxString::FromUTF8(TextOrEmpty(reason)),
               wxString::FromUTF8(TextOrEmpty(description)));
}

void AppFatalErrorHandler::Report(ExceptionType severity, const char* reason,
                                  const char* description) {
    wxLogFatalError(_("Fatal ImageMagick Error %d: %s - %s"), static_cast<int>(severity),
                    wxString::FromUTF8(TextOrEmpty(reason)),
                    wxString::FromUTF8(TextOrEmpty(description)));
}

void InstallImageErrorHandlers() {
    imImage::SetErrorHandler(new AppErrorHandler);
    imImage::SetFatalErrorHandler(new AppFatalErrorHandler);
}

wxArrayString PruneImageFormats() {
    wxArrayString removed;
    for (const wxString& name : imImage::GetFormatList()) {
        // Tested before the table lookup, which could otherwise send this name on to be
        // unregistered; case does not matter.
        if (name.CmpNoCase("HISTOGRAM") == 0) continue;
        // Two steps: name to type, then type to table row. Two names that map to the same listed
        // type therefore both stay.
        if (FindImageFormat(ImageTypeFromName(name)) != nullptr) continue;
        // A name whose removal fails is left out of the result.
        if (imImage::UnregisterFormat(name)) removed.push_back(name);
    }
    return removed;
}
