// ImagePropPage: the image properties page on the second tab of the image-set
// frame. It shows one entry of the frame's image set at a time: its thumbnail
// and a notebook of three pages, General (stored and derived general fields;
// file name, path, volume and thumbnail rotation editable), Custom (one control
// per custom field) and Categories (a check list).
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
//  (1) Only what the user changed is written: after each showing the page
//      notes what its controls hold (the shown snapshot), and an edit is a
//      difference from that snapshot. A date field the entry leaves empty and
//      a number shown with blanks therefore stay as stored until edited, and a
//      field changed elsewhere meanwhile (the grid) is not overwritten.
//  (2) Edits are written only when the current user holds PERM_WRITE and the
//      page's values pass their rtype checks; otherwise they are reported and
//      not stored. A read-only Photheca shows no editable control.
//  (3) Pending edits are written before the position list is replaced.
#ifndef BROWSER_IMAGE_PROP_PAGE_H
#define BROWSER_IMAGE_PROP_PAGE_H

#include "catalog/definitions.h"
#include "foundation/small_widgets.h"

#include <wx/dynarray.h>
#include <wx/panel.h>

#include <memory>
#include <vector>

class ThumbnailCache;
class kvBitmapWindow;
class kvRTypeTextCtrl;
class ptImageInfo;
class ptImageSet;
class ptPhotheca;
class wxCheckListBox;
class wxComboBox;
class wxStaticText;
class wxUpdateUIEvent;

enum {
    ID_PROP_FILENAME = 3040,
    ID_PROP_PATH = 3041,
    ID_PROP_VOLUME = 3043,
    ID_PROP_CATEGORIES = 3087,
    ID_PROP_ROTATION = 3088,
    ID_PROP_BROWSE = 3089,
    ID_PROP_SELECT_GENERAL = 3158,
    ID_PROP_SELECT_CUSTOM = 3159,
    ID_PROP_SELECT_CATEGORIES = 3160,
    ID_PROP_CUSTOM_BASE = 4000,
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
    wxComboBox* GetRotationCombo() const { return m_rotationCombo; }
    wxCheckListBox* GetCategoryList() const { return m_categoryList; }
    // The value text of the General page's row (0 image id ... 10 entry mod date).
    wxString GetGeneralText(int row) const;

    // "%s bytes (%.2fMB)" with "," between groups of three digits.
    static wxString FormatDataSize(long bytes);
    // The C library's ctime text in local time without its line break; empty
    // for an invalid date or one before 1970.
    static wxString FormatDate(const wxDateTime& date);

private:
    ptPhotheca* Photheca() const;
    wxWindow* CreateGeneralPage(wxWindow* notebook);
    wxWindow* CreateCustomPage(wxWindow* notebook);
    wxWindow* CreateCategoriesPage(wxWindow* notebook);
    void BuildPositionList();
    void ShowImage();
    void RefreshThumbnail();
    // Notes what the controls hold now (invariant 1).
    void TakeSnapshot();
    bool CustomChanged(size_t i) const;
    // Runs the validators of the fields whose values differ from the shown
    // ones (and of their child windows) only: a value stored before, which
    // the user did not touch, never stops the others from being saved.
    bool ValidateChanged();

    void OnThumbRotationSelected(wxCommandEvent& event);
    void OnBrowsePath(wxCommandEvent& event);
    void OnSelectPage(wxCommandEvent& event);
    void OnUpdateUI(wxUpdateUIEvent& event);

    int m_position = -1;
    ptImageSet* m_imageSet;
    long m_categoryId = -1;
    std::unique_ptr<ptImageInfo> m_imageInfo;
    kvRecurNotebook* m_notebook = nullptr;
    wxString m_filename, m_path, m_volume;
    std::unique_ptr<CustomFieldDefArray> m_customFields;
    std::unique_ptr<CategoryDefArray> m_categories;
    wxWindow* m_generalPage = nullptr;
    wxWindow* m_customPage = nullptr;
    wxWindow* m_categoriesPage = nullptr;
    std::vector<wxString> m_customValues;
    wxCheckListBox* m_categoryList = nullptr;
    wxComboBox* m_rotationCombo = nullptr;
    kvBitmapWindow* m_thumbnail = nullptr;
    wxSize m_thumbSize;
    kvRTypeTextCtrl* m_pathCtrl = nullptr;
    kvFocusScrollerArray m_focusScrollers;
    wxStaticText* m_texts[11] = {};
    ThumbnailCache* m_thumbnailCache;
    wxArrayLong m_positions;
    // The shown snapshot (invariant 1).
    wxString m_shownFilename, m_shownPath, m_shownVolume;
    int m_shownRotation = 0;
    std::vector<wxString> m_shownCustomValues;
    bool m_readOnly = false;

    wxDECLARE_EVENT_TABLE();
};

#endif  // BROWSER_IMAGE_PROP_PAGE_H
