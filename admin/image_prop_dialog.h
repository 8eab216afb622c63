// ImagePropDialog: edits the general fields, custom fields and categories of
// one image entry, of several entries at once (through an ImagePropChanges),
// or of the entry of default properties; and, in the insert road, of the entry
// about to be added, with "Skip this Image" and "Cancel Insert".
//
// The dialog edits the record handed in, in memory; it writes nothing to the
// catalog but the new choices of String List fields. Writing the record is the
// opener's step: admin/edit_image_properties.h does it for every opener.
//
// Modal results: wxID_OK after a successful "Ok", ID_IMAGEPROP_SKIP after
// "Skip this Image", wxID_CANCEL after Cancel, Escape or the close box.
//
// Thread: GUI thread only.
//
// Invariants:
//  (1) The record (and the change record) change only on a successful "Ok",
//      and only in what the user changed (ImagePropForm, invariant 1): the
//      changed values are first validated and checked against the catalog's
//      stored field (a value the field cannot hold is refused with a message
//      naming the field and its limit), so a refused "Ok" leaves both
//      untouched and a value stored before that its control would refuse
//      does not block the others.
//  (2) In read-only mode "Ok" ends the dialog and changes nothing at all: not
//      the record, not the catalog's choice lists.
//  (3) The form (and its focus scrollers) goes before any page window.
#ifndef ADMIN_IMAGE_PROP_DIALOG_H
#define ADMIN_IMAGE_PROP_DIALOG_H

#include "admin/image_prop_form.h"
#include "admin/image_properties.h"
#include "catalog/thumbnail_cache.h"
#include "foundation/smart_dialog.h"

#include <memory>

class imImage;
class kvBitmapWindow;
class kvRecurNotebook;
class ptImageInfo;
class ptPhotheca;
class wxCheckBox;
class wxTextUrlEvent;

class ImagePropDialog : public kvSmartDialog {
public:
    // REQUIRES: `changes` given when IMAGEPROP_MULTIPLE is set. The record,
    // catalog, cache, change record and image (each may be null where the
    // mode allows) stay alive until the dialog is destroyed. Without a cache
    // the dialog uses one of its own for the thumbnail.
    ImagePropDialog(wxWindow* parent, ptImageInfo* imageInfo, ptPhotheca* photheca,
                    ThumbnailCache* thumbnailCache, wxSize thumbSize, ImagePropChanges* changes,
                    int flags, imImage* image);
    ~ImagePropDialog() override;

    // Draws the thumbnail pane anew with the rotation chosen in the combo box.
    void LoadThumbnail();

    int GetFlags() const { return m_flags; }
    // The change box that governs window `id` in multiple mode (the path box
    // for the path field and Browse, and so on); null in other modes.
    wxCheckBox* GoverningBox(int id) const { return m_form->GoverningBox(id); }
    kvRecurNotebook* GetNotebook() const { return m_notebook; }
    kvBitmapWindow* GetThumbnailWindow() const { return m_thumbnailWindow; }

    // Takes the form's snapshot after the values reach the controls.
    bool TransferDataToWindow() override;

private:
    void OnOK(wxCommandEvent& event);
    void OnSkip(wxCommandEvent& event);
    void OnBrowse(wxCommandEvent& event);
    void OnThumbRotation(wxCommandEvent& event);
    void OnSelectPage(wxCommandEvent& event);
    void OnTextURL(wxTextUrlEvent& event);
    void OnUpdateUI(wxUpdateUIEvent& event);

    int m_flags;
    ptPhotheca* m_photheca;
    ptImageInfo* m_imageInfo;
    kvRecurNotebook* m_notebook = nullptr;
    std::unique_ptr<ImagePropForm> m_form;
    kvBitmapWindow* m_thumbnailWindow = nullptr;
    wxSize m_thumbSize;
    imImage* m_image;
    ThumbnailCache* m_thumbnailCache;
    std::unique_ptr<ThumbnailCache> m_ownCache;

    wxDECLARE_EVENT_TABLE();
};

#endif  // ADMIN_IMAGE_PROP_DIALOG_H
