// The image-set frame's one-file insert and its meta data (frame_commands.h) and what the insert
// commands share (frame_insert.h). The batch over files and its dialog are in insert_images.cpp.
#include "intake/frame_insert.h"

#include "admin/edit_image_properties.h"
#include "app/application.h"
#include "app/document.h"
#include "app/update_hint.h"
#include "browser/image_set_frame_context.h"
#include "catalog/image_info.h"
#include "catalog/image_set.h"
#include "catalog/photheca.h"
#include "intake/frame_commands.h"
#include "intake/insert_file.h"
#include "intake/meta_data_action_dialog.h"
#include "intake/meta_data_apply.h"

#include <wx/intl.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <memory>

namespace {

// The list belongs to the application and is only lent out. Null means that there is no
// application object, and it is handed on to the applier and to the action dialog as it is.
MetaDataMapList* ProgramMaps() {
    PhothecaApp* app = GetApplication();
    return app != nullptr ? &app->m_metaDataMaps : nullptr;
}

}  // namespace

// Works without a document or a catalog: the cache is then null and the size argument falls back
// to 128 by 128. That argument has no effect on the result, since DialogThumbnailSize below
// ignores it and asks the frame.
int FrameInsertHooks::EditProperties(ptImageInfo* record, imImage* thumbnail) {
    PhothecaDocument* document = m_frame.GetPhothecaDocument();
    return EditInsertedImageProperties(
        m_frame.GetDialogParent(), m_frame.GetPhotheca(),
        document != nullptr ? document->GetThumbnailCache() : nullptr,
        DialogThumbnailSize(m_frame.GetPhotheca() != nullptr
                                ? m_frame.GetPhotheca()->GetThumbDimensions()
                                : wxSize(128, 128)),
        record, thumbnail);
}

wxSize FrameInsertHooks::DialogThumbnailSize(const wxSize& /*catalogSize*/) {
    // The frame's thumbnail size falls back to the catalog's itself.
    return m_frame.GetThumbnailSize();
}

// The applier holds a pointer into the frame's intake state, so an answer given through one
// applier is still there for the next one made for the same frame. The callback captures the
// parent window and the catalog by value because it outlives this function; the applier itself
// must not outlive the frame or the catalog.
MetaDataApplier MakeFrameApplier(ImageSetFrameContext& frame, ptPhotheca* catalog) {
    wxWindow* parent = frame.GetDialogParent();
    return MetaDataApplier(catalog, ProgramMaps(), &IntakeStateOf(frame).metaDataAction,
                           [parent, catalog](const wxString& name, int* state) {
                               AskMetaDataAction(parent, name, state, catalog, ProgramMaps());
                           });
}

bool InsertImageFile(ImageSetFrameContext& frame, const wxString& fileName, bool editProperties,
                     bool* cancel, bool copyFiles, bool removeFiles, ptImageInfo* templateRecord,
                     bool ignoreMetaData, bool skipDups) {
    // The file is checked before the catalog is looked at, so a bad name is logged even when no
    // catalog is open. Neither of the two early returns writes to `cancel`; a caller that tests it
    // must have set it beforehand.
    PreparedInsert prepared = PrepareInsertFile(fileName, wxSize(), false);
    if (!prepared.validName) {
        wxLogError(_("Invalid or missing image file '%s'"), fileName);
        return false;
    }
    ptPhotheca* catalog = frame.GetPhotheca();
    if (catalog == nullptr) return false;
    InsertFileOptions options;
    options.editProperties = editProperties;
    options.copyFiles = copyFiles;
    options.removeFiles = removeFiles;
    options.templateRecord = templateRecord;
    options.ignoreMetaData = ignoreMetaData;
    options.skipDups = skipDups;
    FrameInsertHooks hooks(frame);
    MetaDataApplier applier = MakeFrameApplier(frame, catalog);
    return CommitInsertFile(catalog, prepared, options, hooks, applier, cancel);
}

void ApplyMetaData(ImageSetFrameContext& frame, ptPhotheca* catalog, ptImageInfo* record,
                   const imImage& image) {
    // The pairs are applied one by one in the order in which ExtractMetaData lists them. Only
    // `record` is handed over for change; storing it is left to the caller, as UpdateMetaData does
    // with UpdateImage.
    const MetaDataPairs pairs = ExtractMetaData(image);
    for (const auto& pair : pairs)
        ApplyMetaDataField(frame, catalog, record, pair.first, pair.second);
}

void ApplyMetaDataField(ImageSetFrameContext& frame, ptPhotheca* catalog, ptImageInfo* record,
                        const wxString& name, const wxString& value) {
    // A new applier for each field costs no repeated questions, because the action state lives in
    // the frame and not in the applier.
    MetaDataApplier applier = MakeFrameApplier(frame, catalog);
    applier.ApplyField(record, name, value);
}
