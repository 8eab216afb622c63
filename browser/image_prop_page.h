// ImagePropPage: the image properties page on the second tab of the image-set
// frame. It shows one entry of the frame's image set at a time: its thumbnail
// and a notebook with the image properties form (admin/image_prop_form.h),
// the same form the image properties dialog shows: General (stored and
// derived general fields; file name, path, volume and thumbnail rotation
// editable), Custom (one control per custom field) and Categories (a check
// list).
//
// The frame gives it the ids it shows (SetPositionList) and the position of
// its current image (SetCurrentPosition). Moving to a valid position first
// writes the user's edits of the entry being left, then loads the new entry.
// CommitChanges writes pending edits without moving (view closing).
//
// States: Empty (no entry; "No Image" placeholder) and Showing (an entry).
//   Empty --SetCurrentPosition(valid, entry exists)--> Showing
//   Showing --SetCurrentPosition(valid, no entry)--> Empty
//   out-of-range positions and list changes keep the state.
//
// Thread: GUI thread only.
//
// Invariants:
//  (1) Only what the user changed is written (ImagePropForm, invariant 1): a
//      date field the entry leaves empty and a number shown with blanks stay
//      as stored until edited, and a field changed elsewhere meanwhile (the
//      grid) is not overwritten.
//  (2) Edits are written only when the current user holds PERM_WRITE and the
//      changed values pass their rtype checks and fit their stored fields;
//      otherwise they are reported and not stored. A read-only Photheca shows
//      no editable control.
//  (3) Pending edits are written before the position list is replaced.
#ifndef BROWSER_IMAGE_PROP_PAGE_H
#define BROWSER_IMAGE_PROP_PAGE_H

#include "admin/image_prop_form.h"
#include "foundation/small_widgets.h"

#include <wx/dynarray.h>
#include <wx/panel.h>

#include <memory>

class ThumbnailCache;
class kvBitmapWindow;
class ptImageInfo;
class ptImageSet;
class ptPhotheca;
class wxCheckListBox;
class wxComboBox;
class wxUpdateUIEvent;

// The form's window ids (the dialog's) and the page keys' command ids.
enum {
    ID_PROP_FILENAME = ID_IMAGEPROP_FILENAME,
    ID_PROP_PATH = ID_IMAGEPROP_PATH,
    ID_PROP_VOLUME = ID_IMAGEPROP_VOLUME,
    ID_PROP_CATEGORIES = ID_IMAGEPROP_CATEGORIES,
    ID_PROP_ROTATION = ID_IMAGEPROP_ROTATION,
    ID_PROP_BROWSE = ID_IMAGEPROP_BROWSE,
    ID_PROP_SELECT_GENERAL = ID_PAGE_GENERAL,
    ID_PROP_SELECT_CUSTOM = ID_PAGE_CUSTOM,
    ID_PROP_SELECT_CATEGORIES = ID_PAGE_CATEGORIES,
    ID_PROP_CUSTOM_BASE = ID_IMAGEPROP_CUSTOM_BASE,
};

class ImagePropPage : public wxPanel {
public:
    // `set` and `thumbnails` (not owned) outlive the page. Starts Empty.
    ImagePropPage(wxWindow* parent, ptImageSet* set, ThumbnailCache* thumbnails,
                  const wxSize& thumbSize);
    ~ImagePropPage() override;

    // Writes pending edits, then replaces the list by `ids` (null: the set's
    // ids, restricted to `categoryId` unless it is -1) and refills the
    // controls from the entry shown, whose position becomes its index in the
    // new list (-1 when absent).
    void SetPositionList(long categoryId, const wxArrayLong* ids);
    // Stores the position; for a valid one writes pending edits and loads the
    // entry there (also when it is already shown).
    void SetCurrentPosition(int position);
    // Writes pending edits without moving.
    void CommitChanges();

    // True when a control holds a value that differs from what was shown.
    bool IsModified();
    // Writes the edits found by the last IsModified into the entry and the
    // Photheca (invariant 2). Failures go to the error log.
    void SaveChanges();

    int GetPosition() const { return m_position; }
    const wxArrayLong& GetPositions() const { return m_positions; }
    ptImageInfo* GetImageInfo() const { return m_imageInfo.get(); }
    kvRecurNotebook* GetNotebook() const { return m_notebook; }
    kvBitmapWindow* GetThumbnailWindow() const { return m_thumbnail; }
    wxComboBox* GetRotationCombo() const { return m_form->GetRotationCombo(); }
    wxCheckListBox* GetCategoryList() const { return m_form->GetCategoryList(); }
    // The value text of the General page's row (0 image id ... 10 entry mod date).
    wxString GetGeneralText(int row) const { return m_form->GetGeneralText(row); }

private:
    ptPhotheca* Photheca() const;
    void BuildPositionList();
    void ShowImage();
    void RefreshThumbnail();

    void OnThumbRotationSelected(wxCommandEvent& event);
    void OnBrowsePath(wxCommandEvent& event);
    void OnSelectPage(wxCommandEvent& event);
    void OnUpdateUI(wxUpdateUIEvent& event);

    int m_position = -1;
    ptImageSet* m_imageSet;
    long m_categoryId = -1;
    std::unique_ptr<ptImageInfo> m_imageInfo;
    kvRecurNotebook* m_notebook = nullptr;
    std::unique_ptr<ImagePropForm> m_form;
    kvBitmapWindow* m_thumbnail = nullptr;
    wxSize m_thumbSize;
    ThumbnailCache* m_thumbnailCache;
    wxArrayLong m_positions;
    bool m_readOnly = false;

    wxDECLARE_EVENT_TABLE();
};

#endif  // BROWSER_IMAGE_PROP_PAGE_H
