// PasteImage: the picture on the clipboard replaces the
// stored picture of the one selected entry, written in the image type the
// user picks and taken in through the update-from-file road.
//
// GTK has no device-independent bitmap format: the picture is read as a BMP
// file ("image/bmp"), else as PNG (the toolkit's bitmap format). The
// clipboard is closed before the dialog shows, so the frame's enabling pass
// can ask it meanwhile. The temporary file lies in the system's temporary
// folder and is removed on every path.
#include "app/document.h"
#include "app/update_hint.h"
#include "browser/image_set_frame_context.h"
#include "catalog/image_info.h"
#include "catalog/image_types.h"
#include "catalog/photheca.h"
#include "catalog/vocabulary.h"
#include "foundation/image.h"
#include "foundation/image_data_object.h"
#include "foundation/message_box.h"
#include "intake/frame_commands.h"
#include "intake/image_dialogs.h"

#include <wx/clipbrd.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <memory>

namespace {

// The picture on the clipboard; not Ok (with the reason logged) when the
// clipboard offers one that cannot be read, and not Ok unlogged when it
// cannot be opened or offers none.
wxImage ReadClipboardPicture() {
    wxClipboard* clipboard = wxTheClipboard;
    if (clipboard == nullptr || clipboard->IsOpened() || !clipboard->Open()) return wxImage();
    // The picture in `encoding`, or the reason it cannot be had logged.
    auto take = [clipboard](imImageDataObject::Encoding encoding, const wxString& cannotGet,
                            const wxString& notAPicture) {
        imImageDataObject data(encoding);
        if (!clipboard->GetData(data)) {
            wxLogError("%s", cannotGet);
            return wxImage();
        }
        if (!data.GetImage().IsOk()) wxLogError("%s", notAPicture);
        return data.GetImage();
    };
    wxImage picture;
    if (clipboard->IsSupported(imImageDataObject::BitmapFileFormat()))
        picture = take(imImageDataObject::BitmapFile, _("Unable to get image data from clipboard!"),
                       _("Error getting image data from clipboard!"));
    else if (clipboard->IsSupported(wxDF_BITMAP))
        picture = take(imImageDataObject::Png, _("Unable to get bitmap data from clipboard!"),
                       _("Error converting bitmap to image !"));
    clipboard->Close();
    return picture;
}

}  // namespace

void PasteImage(ImageSetFrameContext& frame) {
    wxSafeYield();
    ptPhotheca* catalog = frame.GetPhotheca();
    if (catalog == nullptr || frame.GetSelection().size() != 1) return;
    std::unique_ptr<ptImageInfo> entry(catalog->GetImageInfo(frame.GetSelection()[0]));
    if (!entry) return;
    const long id = entry->GetImageId();
    // Only a picture stored inside the Photheca can be replaced; say so
    // before the user picks a type for nothing.
    if (catalog->GetStorageType(id) != STORAGE_PHOTHECA) {
        wxLogError(_("The image of '%s' is not stored in the Photheca: only a stored image can be "
                     "replaced from the clipboard"),
                   entry->GetFilename());
        return;
    }
    const wxImage picture = ReadClipboardPicture();
    if (!picture.IsOk()) return;
    imImage image(picture);
    if (!image.Ok()) {
        wxLogError(_("Error converting bitmap to image !"));
        return;
    }

    int type = entry->GetImageType();
    int quality = -1;
    FileTypeDialog dialog(frame.GetDialogParent(), _("Select image storage type"), &type, &quality);
    if (kvShowModalOver(dialog, dialog.GetParent()) != wxID_OK) return;
    wxSafeYield();
    const char* format = ImageTypeName(type);
    if (format == nullptr) return;
    wxBusyCursor busy;
    const wxString temporary = wxFileName::CreateTempFileName(
        wxFileName(wxFileName::GetTempDir(), "Photheca").GetFullPath());
    if (temporary.empty()) {
        wxLogError(_("Unable to create a temporary file for the pasted image"));
        return;
    }
    if (image.SaveFile(temporary, wxString::FromAscii(format), quality))
        UpdateImageFromFile(frame, catalog, id, temporary);
    wxRemoveFile(temporary);
    if (PhothecaDocument* document = frame.GetPhothecaDocument())
        document->NotifyViews(HINT_ENTRIES_CHANGED, wxArrayLong(1, id));
}
