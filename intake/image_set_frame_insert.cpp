// The image-set frame's intake members: one file, its meta data, entries
// copied from another Photheca, dropped entries and the image properties
// command. The batch over files and its dialog are in
// image_set_frame_insert_files.cpp.
#include "admin/edit_image_properties.h"
#include "app/application.h"
#include "app/document.h"
#include "app/update_hint.h"
#include "browser/image_set_frame.h"
#include "browser/image_set_window.h"
#include "catalog/image_info.h"
#include "catalog/image_set.h"
#include "catalog/photheca.h"
#include "intake/frame_insert.h"
#include "intake/insert_file.h"
#include "intake/meta_data_action_dialog.h"
#include "intake/meta_data_apply.h"

#include <wx/intl.h>
#include <wx/progdlg.h>
#include <wx/utils.h>

#include <memory>

namespace {

// Points into the application object, which keeps ownership; null when there is no application.
MetaDataMapList* ProgramMaps() {
    PhothecaApp* app = GetApplication();
    return app != nullptr ? &app->m_metaDataMaps : nullptr;
}

// The null sender means that no view is left out, this frame's own included. The hint lives on the
// stack, so it is valid only during the call.
void SendHint(ImageSetChildFrame* frame, int code) {
    PhothecaDocument* document = frame->GetPhothecaDocument();
    if (document == nullptr) return;
    PhothecaUpdateHint hint(code);
    document->UpdateAllViews(nullptr, &hint);
}

}  // namespace

// Passes on whatever can be had: a null cache without a document, and 128 by 128 as the size to
// fall back on without a catalog. That size matters only if the frame has no image-set window
// either.
int FrameInsertHooks::EditProperties(ptImageInfo* record, imImage* thumbnail) {
    PhothecaDocument* document = m_frame->GetPhothecaDocument();
    return EditInsertedImageProperties(
        m_frame, m_frame->GetPhotheca(),
        document != nullptr ? document->GetThumbnailCache() : nullptr,
        DialogThumbnailSize(m_frame->GetPhotheca() != nullptr
                                ? m_frame->GetPhotheca()->GetThumbDimensions()
                                : wxSize(128, 128)),
        record, thumbnail);
}

// The size shown in the window wins; `catalogSize` is used only when the frame has no window.
wxSize FrameInsertHooks::DialogThumbnailSize(const wxSize& catalogSize) {
    return m_frame->m_imageSetWindow != nullptr ? m_frame->m_imageSetWindow->GetThumbnailSize()
                                                : catalogSize;
}

// The applier keeps pointers to the frame, its `m_metaDataAction` and the catalog, so it must not
// outlive them; the callers below use it as a local. Since the action state lives in the frame, it
// carries over from one applier to the next.
MetaDataApplier MakeFrameApplier(ImageSetChildFrame* frame, ptPhotheca* catalog) {
    return MetaDataApplier(catalog, ProgramMaps(), &frame->m_metaDataAction,
                           [frame, catalog](const wxString& name, int* state) {
                               AskMetaDataAction(frame, name, state, catalog, ProgramMaps());
                           });
}

bool ImageSetChildFrame::InsertImageFile(const wxString& fileName, bool editProperties,
                                         bool* cancel, bool copyFiles, bool removeFiles,
                                         ptImageInfo* templateRecord, bool ignoreMetaData,
                                         bool skipDups) {
    // The file is prepared before a catalog is looked for, so a bad name is reported even when the
    // frame has no set.
    PreparedInsert prepared = PrepareInsertFile(fileName, wxSize(), false);
    if (!prepared.validName) {
        wxLogError(_("Invalid or missing image file '%s'"), fileName);
        return false;
    }
    // The window's set comes first; the frame's own is used only while there is no window.
    ptImageSet* set = m_imageSetWindow != nullptr ? m_imageSetWindow->GetImageSet() : m_imageSet;
    ptPhotheca* catalog = set != nullptr ? set->GetPhotheca() : nullptr;
    if (catalog == nullptr) return false;
    InsertFileOptions options;
    options.editProperties = editProperties;
    options.copyFiles = copyFiles;
    options.removeFiles = removeFiles;
    options.templateRecord = templateRecord;
    options.ignoreMetaData = ignoreMetaData;
    options.skipDups = skipDups;
    // The hooks lead back to this frame, which is how the commit step opens the properties dialog
    // with the right parent and thumbnail size.
    FrameInsertHooks hooks(this);
    MetaDataApplier applier = MakeFrameApplier(this, catalog);
    // Only this call is handed `cancel`; the early returns above leave the caller's value
    // untouched.
    return CommitInsertFile(catalog, prepared, options, hooks, applier, cancel);
}

void ImageSetChildFrame::ApplyMetaData(ptPhotheca* catalog, ptImageInfo* record,
                                       const imImage& image) {
    const MetaDataPairs pairs = ExtractMetaData(image);
    for (const auto& pair : pairs) ApplyMetaDataField(catalog, record, pair.first, pair.second);
}

void ImageSetChildFrame::ApplyMetaDataField(ptPhotheca* catalog, ptImageInfo* record,
                                            const wxString& name, const wxString& value) {
    // A new applier for each field loses nothing, because the action state is held by the frame.
    MetaDataApplier applier = MakeFrameApplier(this, catalog);
    applier.ApplyField(record, name, value);
}

void ImageSetChildFrame::InsertImagesFromPhotheca(ptPhotheca* source, const wxArrayLong& ids,
                                                  bool move) {
    ptImageSet* set = m_imageSetWindow != nullptr ? m_imageSetWindow->GetImageSet() : m_imageSet;
    ptPhotheca* target = set != nullptr ? set->GetPhotheca() : nullptr;
    if (target == nullptr || source == nullptr) return;
    bool cancel = false;
    // An empty list would give a maximum of 0, so the range is at least 1.
    wxProgressDialog progress(_("Inserting images..."), _("Inserting "),
                              static_cast<int>(std::max<size_t>(ids.size(), 1)), this,
                              wxPD_CAN_ABORT | wxPD_APP_MODAL | wxPD_AUTO_HIDE);
    // Both catalogs stay locked from the merge to the end of the loop. Nothing in between returns,
    // and a new early exit would have to unlock both.
    target->Lock(true);
    source->Lock(true);
    // Fields and categories are merged once, ahead of the first copied entry.
    target->MergeCustomFieldsFrom(source);
    target->MergeCategoriesFrom(source);
    const long shownCategory =
        m_imageSetWindow != nullptr ? m_imageSetWindow->GetCategoryKey() : -1;
    for (size_t i = 0; i < ids.size() && !cancel; ++i) {
        std::unique_ptr<ptImageInfo> record(source->GetImageInfo(ids[i]));
        if (!record) continue;
        if (!progress.Update(static_cast<int>(i), _("Inserting ") + record->GetFilename()))
            cancel = true;
        const long newId = target->CopyImageFrom(record.get());
        // The source entry goes only after the copy has received an id, and never from a read-only
        // source. The false argument leaves image files alone, as the new entry may refer to them.
        if (newId != -1 && move && !source->IsReadOnly()) source->DeleteImage(ids[i], false);
        record.reset();
        if (newId != -1 && shownCategory != -1) {
            // Loaded afresh from the target, because the record above belongs to the source.
            std::unique_ptr<ptImageInfo> copy(target->GetImageInfo(newId));
            if (copy) {
                copy->ClearCategories(new wxArrayLong);
                copy->AddCategory(shownCategory);
                // The category change exists only in the loaded object until this call stores it.
                target->UpdateImage(copy.get());
            }
        }
    }
    target->Unlock();
    source->Unlock();
    RefreshAll();
}

wxDragResult ImageSetChildFrame::InsertDroppedImages(wxDragResult proposed) {
    PhothecaApp* app = GetApplication();
    if (app == nullptr || app->m_dragPhotheca == nullptr || app->m_dragIds.empty())
        return wxDragNone;
    // The drag source leaves its catalog, ids and move flag in the application object; the check
    // above ends the drop when there is nothing to take.
    InsertImagesFromPhotheca(app->m_dragPhotheca, app->m_dragIds, app->m_dragMove);
    SendHint(this, HINT_ENTRIES_CHANGED);
    Activate();
    // Set after the insert and only for a move; a copy leaves the flag as it was.
    if (app->m_dragMove) app->m_dropDone = true;
    return proposed;
}

void ImageSetChildFrame::EditImageProperties(wxCommandEvent& /*event*/) {
    ptPhotheca* catalog = GetPhotheca();
    const wxArrayLong& selection = GetSelection();
    if (catalog == nullptr || selection.empty()) return;
    PhothecaDocument* document = GetPhothecaDocument();
    const wxSize thumbSize = m_imageSetWindow != nullptr ? m_imageSetWindow->GetThumbnailSize()
                                                         : catalog->GetThumbDimensions();
    // GetSelection returns a reference, so a copy keeps the list fixed if the selection changes
    // while the dialog is open.
    const wxArrayLong ids = selection;
    // The leading `::` picks the free function; without it the name would find this member. The
    // views are told only when it returns true.
    if (::EditImageProperties(this, catalog,
                              document != nullptr ? document->GetThumbnailCache() : nullptr,
                              thumbSize, ids))
        SendHint(this, HINT_ENTRIES_CHANGED);
}
