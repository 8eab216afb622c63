// Locating a catalog image's file. See image_locator.h.
#include "app/image_locator.h"

#include "app/locate_file_dialog.h"
#include "catalog/file_locator.h"
#include "catalog/photheca.h"
#include "foundation/help_pages.h"
#include "foundation/message_box.h"

#include <wx/intl.h>

const char kLocateFileHelpPage[] = "locatefiledialog.html";

namespace {

// Pushes the dialog's help page for the length of one catalog call.
class LocateHelpPage {
public:
    LocateHelpPage() { kvPushHelpPage(kLocateFileHelpPage); }
    ~LocateHelpPage() { kvPopHelpPage(); }
    LocateHelpPage(const LocateHelpPage&) = delete;
    LocateHelpPage& operator=(const LocateHelpPage&) = delete;
};

}  // namespace

wxString LocateImageFile(wxWindow* parent, ptPhotheca* catalog, long imageId) {
    FileLocator locator(parent);
    LocateHelpPage page;
    return catalog->LocateImageFile(imageId, &locator);
}

wxInputStream* OpenImageDataStream(wxWindow* parent, ptPhotheca* catalog, long imageId) {
    FileLocator locator(parent);
    LocateHelpPage page;
    return catalog->GetImageStream(imageId, &locator);
}

wxString LocateFileMessage(const wxString& volumeLabel) {
    wxString label = volumeLabel;
    label.Trim(true);
    if (label.empty())
        return _("Unable to locate the image file.\nBrowse to locate the desired file.");
    return wxString::Format(_("Unable to locate the image file.\nInsert the volume labeled "
                              "'%s' and/or\nbrowse to locate the desired file."),
                            label);
}

void InstallLocateFileDialog() {
    FileLocator::SetDialog(
        [](wxWindow* parent, const wxString& path, const wxString& volumeLabel, wxString& chosen) {
            LocateFileDialog dialog(parent, path, volumeLabel);
            // Raised with the keyboard: without a window manager a full-screen
            // slide show that asks would keep both, and cover the box.
            if (kvShowModalOver(dialog, parent) != wxID_OK) return false;
            chosen = dialog.GetPath();
            return true;
        });
}
