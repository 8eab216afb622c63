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
//  (1) The record (and the change record) change only on a successful "Ok":
//      every value is first validated, transferred and checked against the
//      catalog's stored field (a value the field cannot hold is refused with a
//      message naming the field), so a refused "Ok" leaves both untouched.
//  (2) In read-only mode "Ok" ends the dialog and changes nothing at all: not
//      the record, not the catalog's choice lists.
//  (3) The focus scrollers are taken off their controls in the destructor's
//      body, before any page window is destroyed.
#ifndef ADMIN_IMAGE_PROP_DIALOG_H
#define ADMIN_IMAGE_PROP_DIALOG_H

#include "admin/image_properties.h"
#include "catalog/definitions.h"
#include "catalog/thumbnail_cache.h"
#include "foundation/small_widgets.h"
#include "foundation/smart_dialog.h"

#include <wx/arrstr.h>
#include <wx/datetime.h>

#include <memory>
#include <vector>

class imImage;
class kvBitmapWindow;
class kvRecurNotebook;
class ptImageInfo;
class ptPhotheca;
class wxCheckBox;
class wxCheckListBox;
class wxComboBox;
class wxTextCtrl;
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
    wxCheckBox* GoverningBox(int id) const;
    kvRecurNotebook* GetNotebook() const { return m_notebook; }
    kvBitmapWindow* GetThumbnailWindow() const { return m_thumbnailWindow; }

private:
    wxWindow* CreateGeneralPage(wxWindow* parent);
    wxWindow* CreateCustomPage(wxWindow* parent);
    wxWindow* CreateCategoriesPage(wxWindow* parent);

    void OnOK(wxCommandEvent& event);
    void OnSkip(wxCommandEvent& event);
    void OnBrowse(wxCommandEvent& event);
    void OnThumbRotation(wxCommandEvent& event);
    void OnSelectPage(wxCommandEvent& event);
    void OnTextURL(wxTextUrlEvent& event);
    void OnUpdateUI(wxUpdateUIEvent& event);

    // Ends the modal loop (or hides a modeless dialog) with `code`.
    void Finish(int code);
    // Checks every changed value against its stored field; on the first that
    // does not fit logs the message, shows its page, focuses it, false.
    bool CheckValuesFit();
    // Adds a focus scroller for `control` on `page`.
    void AddFocusScroller(wxScrolledWindow* page, wxWindow* control);

    int m_flags;
    ptPhotheca* m_photheca;
    ptImageInfo* m_imageInfo;
    kvRecurNotebook* m_notebook = nullptr;
    wxString m_filename;
    wxString m_path;
    wxString m_volume;
    wxDateTime m_imageCreateDate;
    wxDateTime m_imageModDate;
    wxDateTime m_entryCreateDate;
    wxDateTime m_entryModDate;
    std::unique_ptr<CustomFieldDefArray> m_customFields;
    std::unique_ptr<CategoryDefArray> m_categories;
    wxWindow* m_generalPage = nullptr;
    wxWindow* m_customPage = nullptr;
    wxWindow* m_categoriesPage = nullptr;
    std::vector<wxString> m_customValues;  // one per custom field
    wxCheckListBox* m_categoryList = nullptr;
    wxCheckListBox* m_removeCategoryList = nullptr;
    wxComboBox* m_thumbRotation = nullptr;
    wxCheckBox* m_changePath = nullptr;
    wxCheckBox* m_changeVolume = nullptr;
    wxCheckBox* m_changeThumbRotation = nullptr;
    std::vector<wxCheckBox*> m_customChangeBoxes;  // multiple mode; the boxes are windows
    std::vector<wxWindow*> m_customControls;       // control of each field, or null
    wxCheckBox* m_changeAddCategories = nullptr;
    wxCheckBox* m_changeRemoveCategories = nullptr;
    ImagePropChanges* m_changes;
    kvBitmapWindow* m_thumbnailWindow = nullptr;
    wxSize m_thumbSize;
    wxTextCtrl* m_pathText = nullptr;
    wxTextCtrl* m_filenameText = nullptr;
    wxTextCtrl* m_volumeText = nullptr;
    imImage* m_image;
    kvFocusScrollerArray m_focusScrollers;
    ThumbnailCache* m_thumbnailCache;
    std::unique_ptr<ThumbnailCache> m_ownCache;

    wxDECLARE_EVENT_TABLE();
};

#endif  // ADMIN_IMAGE_PROP_DIALOG_H
