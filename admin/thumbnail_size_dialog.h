// ThumbnailSizeDialog: the width and height, in pixels, of the thumbnail
// cells of one image-set view. Each dimension is a number field and a slider
// that follow each other; "Lock width and height together" makes both take
// the same value (ThumbSizeLink). The lock is one value for the whole program
// run, never stored.
//
// The dialog edits only the two texts its caller hands in (decimal numbers,
// 25 to 256): after OK they hold the accepted values, after Cancel or the
// close box they are as they were. It reads and writes no setting.
//
// Usage:
//   wxString width = "128", height = "128";
//   ThumbnailSizeDialog dialog(frame, &width, &height);
//   if (dialog.ShowModal() == wxID_OK) apply LeadingNumber(width), ...
//
// Thread: GUI thread only.
#ifndef ADMIN_THUMBNAIL_SIZE_DIALOG_H
#define ADMIN_THUMBNAIL_SIZE_DIALOG_H

#include "admin/thumb_size_link.h"
#include "foundation/smart_dialog.h"

class ThumbnailSizeDialog : public kvSmartDialog {
public:
    // The limits of both dimensions.
    static constexpr int kMinimum = 25;
    static constexpr int kMaximum = 256;

    // `width` and `height` must outlive the dialog.
    ThumbnailSizeDialog(wxWindow* parent, wxString* width, wxString* height);
    ~ThumbnailSizeDialog() override;

    // The lock's value for the rest of the program run (true at start).
    static bool IsLocked();

    // Shows the caller's texts and the lock; the lock does not act while the
    // two fields are filled (both keep the caller's values).
    bool TransferDataToWindow() override;

private:
    ThumbSizeLink m_link;
};

#endif  // ADMIN_THUMBNAIL_SIZE_DIALOG_H
