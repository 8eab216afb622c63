// ImagePropForm: the image properties form. The image properties dialog
// (admin/image_prop_dialog.h) and the image-set frame's properties page
// (browser/image_prop_page.h) both show it: the three pages of their notebook,
// General (the entry's stored and derived fields; file name, path, volume and
// thumbnail rotation editable), Custom (one control per custom field) and
// Categories (a check list), the showing of a record in them, what the user
// changed since, the checks of the changed values and their writing into a
// record.
//
// Modes are the IMAGEPROP_* flags of admin/image_properties.h: one entry (0,
// with or without IMAGEPROP_SKIP), the entry of default properties (General
// shows only the rotation), several entries (a change box before each value,
// bound to an ImagePropChanges; Categories has an add and a remove list) and
// read-only (text controls read-only; the owner's update-UI rule,
// ImagePropEnablingFor, disables the others).
//
// The owner lays out the notebook, the thumbnail and its buttons, and gives
// the form's windows their ids' update-UI and command handling.
//
// Thread: GUI thread only.
//
// Invariants:
//  (1) A value counts as changed when it differs from what the form showed
//      (the snapshot that Show and TakeSnapshot take) or, in multiple mode,
//      when its change box is ticked. Only changed values are validated,
//      checked against their stored field and written, so a value stored
//      before that its control would refuse never blocks the others, an
//      untouched date the entry leaves empty stays empty, and a field no one
//      touched is written back as it was read.
//  (2) Texts are compared and written without trailing white space (their
//      stored padding); numbers also without leading white space (their
//      controls give them back right-aligned).
//  (3) The focus scrollers leave their controls in the destructor, while
//      every page still exists.
#ifndef ADMIN_IMAGE_PROP_FORM_H
#define ADMIN_IMAGE_PROP_FORM_H

#include "admin/image_properties.h"
#include "catalog/definitions.h"
#include "foundation/small_widgets.h"

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <array>
#include <memory>
#include <vector>

class ptImageInfo;
class ptPhotheca;
class wxCheckBox;
class wxCheckListBox;
class wxComboBox;
class wxStaticText;
class wxTextCtrl;

class ImagePropForm {
public:
    // Builds the three pages and adds them to `notebook` ("&General",
    // "C&ustom", "&Categories"). REQUIRES: `changes` given in multiple mode;
    // `catalog`, `notebook` and `changes` outlive the form. `memoSize` is the
    // size of a Memo field's text. The form shows no record until Show.
    ImagePropForm(kvRecurNotebook* notebook, ptPhotheca* catalog, int flags,
                  ImagePropChanges* changes, const wxSize& memoSize);
    ~ImagePropForm();
    ImagePropForm(const ImagePropForm&) = delete;
    ImagePropForm& operator=(const ImagePropForm&) = delete;

    // Shows `record` (null: no entry, every value empty): the General texts,
    // the editable values, the custom values and, except in multiple mode,
    // the category checks and the rotation; then transfers the values to the
    // controls and takes the snapshot (invariant 1).
    void Show(const ptImageInfo* record);
    // Notes what the controls hold now as what was shown (invariant 1).
    void TakeSnapshot();

    // True when a control holds a changed value, or (single mode) the
    // checked categories differ from `record`'s.
    bool IsModified(const ptImageInfo& record);
    // Validates the changed values with their controls' validators (which
    // report a refusal themselves), then checks each against its stored
    // field (CheckFieldFits; the refusal is logged). On the first failure
    // shows its page, focuses its control and returns false.
    bool CheckChanged();
    // Writes the changed values (invariant 2) into `record`: in multiple mode
    // the ticked values of the template and the ticked category lists into
    // the change record. A new value of a String List field becomes a choice
    // of the catalog and of its control. Categories (single mode) and the
    // rotation only when changed; a rotation outside 0-3 is never written.
    void WriteChanges(ptImageInfo* record);

    // The value text of the General page's row: 0 image id, 1 storage, 2 local
    // file, 3 width, 4 height, 5 data size, 6 type, 7-10 the four dates;
    // empty in the defaults and multiple modes.
    wxString GetGeneralText(int row) const;
    // The change box that governs window `id` in multiple mode (the path box
    // for the path field and Browse, and so on); null in other modes.
    wxCheckBox* GoverningBox(int id) const;
    int GetCustomFieldCount() const { return static_cast<int>(m_fields->GetCount()); }
    wxTextCtrl* GetPathCtrl() const { return m_pathCtrl; }
    wxComboBox* GetRotationCombo() const { return m_rotation; }
    wxCheckListBox* GetCategoryList() const { return m_categoryList; }
    wxWindow* GetGeneralPage() const { return m_generalPage; }
    wxWindow* GetCustomPage() const { return m_customPage; }

private:
    wxWindow* CreateGeneralPage(wxWindow* notebook);
    wxWindow* CreateCustomPage(wxWindow* notebook, const wxSize& memoSize);
    wxWindow* CreateCategoriesPage(wxWindow* notebook);
    void AddFocusScroller(wxWindow* page, wxWindow* control);
    // Fits a scrolled page's content and its scrolling area.
    static void FitPage(wxWindow* page, wxWindow* panel);

    struct General {
        int id;
        int field;
        wxString label;
        wxString* value;
        wxString* shown;
        wxCheckBox* box;
    };
    std::vector<General> EditableGeneral();
    bool GeneralChanged(const General& g) const;
    bool CustomChanged(size_t i) const;
    bool RotationChanged() const;
    bool CategoriesChanged(const ptImageInfo& record) const;

    kvRecurNotebook* m_notebook;
    ptPhotheca* m_catalog;
    int m_flags;
    ImagePropChanges* m_changes;
    std::unique_ptr<CustomFieldDefArray> m_fields;
    std::unique_ptr<CategoryDefArray> m_categories;

    wxWindow* m_generalPage = nullptr;
    wxWindow* m_generalPanel = nullptr;
    wxWindow* m_customPage = nullptr;
    std::array<wxStaticText*, 11> m_texts{};
    wxTextCtrl* m_filenameCtrl = nullptr;
    wxTextCtrl* m_pathCtrl = nullptr;
    wxTextCtrl* m_volumeCtrl = nullptr;
    wxComboBox* m_rotation = nullptr;
    wxCheckListBox* m_categoryList = nullptr;
    wxCheckListBox* m_removeCategoryList = nullptr;
    wxCheckBox* m_changePath = nullptr;
    wxCheckBox* m_changeVolume = nullptr;
    wxCheckBox* m_changeRotation = nullptr;
    wxCheckBox* m_changeAddCategories = nullptr;
    wxCheckBox* m_changeRemoveCategories = nullptr;
    std::vector<wxCheckBox*> m_customBoxes;   // multiple mode, one per field
    std::vector<wxWindow*> m_customControls;  // one per field, null for an unknown type

    // The values the controls transfer, and the snapshot (invariant 1).
    wxString m_filename, m_path, m_volume;
    std::vector<wxString> m_customValues;
    wxString m_shownFilename, m_shownPath, m_shownVolume;
    std::vector<wxString> m_shownCustomValues;
    int m_shownRotation = 0;

    kvFocusScrollerArray m_focusScrollers;
};

#endif  // ADMIN_IMAGE_PROP_FORM_H
