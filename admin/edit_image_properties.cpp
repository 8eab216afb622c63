// The openers of the image properties dialog. See edit_image_properties.h.
#include "admin/edit_image_properties.h"

#include "admin/image_prop_dialog.h"
#include "catalog/image_info.h"
#include "catalog/photheca.h"
#include "foundation/message_box.h"

#include <wx/intl.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <memory>

// Runs the image properties dialog for existing entries, for a file being inserted and for default
// properties. EditImageProperties loads the first selected entry and either edits and stores it,
// or uses it as a template whose changes go to every id. EditCatalogDefaultImageProperties wraps
// EditDefaultImageProperties in a read and a store; the insert and wizard functions leave the
// writing to their caller. Records loaded here are declared before the dialog that points to them,
// so they outlive it.
bool EditImageProperties(wxWindow* parent, ptPhotheca* catalog, ThumbnailCache* cache,
                         const wxSize& thumbSize, const wxArrayLong& ids) {
    if (catalog == nullptr || ids.IsEmpty()) return false;
    const bool readOnly = catalog->IsReadOnly();
    std::unique_ptr<ptImageInfo> record(catalog->GetImageInfo(ids[0]));
    if (!record) {
        wxLogError("%s", catalog->GetLastErrorText());
        return false;
    }

    if (ids.GetCount() == 1 || readOnly) {
        // Lists that cannot be read are not shown short: Ok would store them so.
        catalog->ClearError();
        // The results are dropped: the calls are made so that a failed read shows in GetLastError
        // before the dialog opens. Without the ClearError before them an older error would be
        // taken for one of theirs.
        record->GetCustomValues();
        record->GetCategories();
        if (catalog->GetLastError() != PHOTHECA_ERR_NONE) {
            wxLogError("%s", catalog->GetLastErrorText());
            return false;
        }
        ImagePropDialog dialog(parent, record.get(), catalog, cache, thumbSize, nullptr,
                               readOnly ? IMAGEPROP_READONLY : 0, nullptr);
        // Ok on a read-only catalog also returns false, so UpdateImage is not reached and the
        // caller has no views to refresh.
        if (kvShowModalOver(dialog, dialog.GetParent()) != wxID_OK || readOnly) return false;
        wxBusyCursor busy;
        if (!catalog->UpdateImage(record.get())) wxLogError("%s", catalog->GetLastErrorText());
        return true;
    }

    // The template shows no entry's values: one empty value per custom field.
    catalog->ClearError();
    std::unique_ptr<CustomFieldDefArray> fields(catalog->GetCustomFields());
    if (catalog->GetLastError() != PHOTHECA_ERR_NONE) {
        wxLogError("%s", catalog->GetLastErrorText());
        return false;
    }
    // Null without an error counts as a catalog with no custom fields; the empty array lets the
    // code below run with a count of 0.
    if (!fields) fields.reset(new CustomFieldDefArray);
    auto* empty = new CustomValueArray;
    // Values follow the order of the fields, so fields with the ids 7 and 9 give (7, "") and (9,
    // ""). `changes` is sized by the same count.
    for (size_t i = 0; i < fields->GetCount(); ++i)
        empty->Add(CustomValue((*fields)[i].GetId(), ""));
    record->SetCustomValues(empty);
    ImagePropChanges changes(static_cast<int>(fields->GetCount()));
    ImagePropDialog dialog(parent, record.get(), catalog, cache, thumbSize, &changes,
                           IMAGEPROP_MULTIPLE, nullptr);
    if (kvShowModalOver(dialog, dialog.GetParent()) != wxID_OK) return false;
    wxBusyCursor busy;
    wxArrayString failures;
    ApplyImagePropChanges(catalog, *record, *fields, changes, ids, &failures);
    for (const wxString& failure : failures) wxLogError("%s", failure);
    return true;
}

int EditInsertedImageProperties(wxWindow* parent, ptPhotheca* catalog, ThumbnailCache* cache,
                                const wxSize& thumbSize, ptImageInfo* record, imImage* image) {
    ImagePropDialog dialog(parent, record, catalog, cache, thumbSize, nullptr, IMAGEPROP_SKIP,
                           image);
    const int result = kvShowModalOver(dialog, dialog.GetParent());
    // Any other way of closing the dialog counts as Cancel, so the caller has just three results
    // to handle.
    return result == wxID_OK || result == ID_IMAGEPROP_SKIP ? result : wxID_CANCEL;
}

int EditDefaultImageProperties(wxWindow* parent, ptPhotheca* catalog, ptImageInfo* record) {
    const int flags = IMAGEPROP_DEFAULTS | (catalog->IsReadOnly() ? IMAGEPROP_READONLY : 0);
    // The null cache makes the dialog create one of its own.
    ImagePropDialog dialog(parent, record, catalog, nullptr, wxSize(128, 128), nullptr, flags,
                           nullptr);
    return kvShowModalOver(dialog, dialog.GetParent());
}

bool EditCatalogDefaultImageProperties(wxWindow* parent, ptPhotheca* catalog) {
    std::unique_ptr<ptImageInfo> record(catalog->GetDefaultImageInfo());
    if (!record) {
        wxLogError(_("Unable to get default image properties!"));
        return false;
    }
    // Cancel is not a failure: nothing is stored and the result is true.
    if (EditDefaultImageProperties(parent, catalog, record.get()) != wxID_OK) return true;
    if (!catalog->SetDefaultImageInfo(record.get())) {
        wxLogError("%s", catalog->GetLastErrorText());
        return false;
    }
    return true;
}
