// The image-set frame's Acquire Images and Insert command. See
// acquire_insert.h and frame_commands.h.
#include "app/acquire_provider.h"
#include "app/application.h"
#include "app/document.h"
#include "app/update_hint.h"
#include "browser/image_set_frame_context.h"
#include "catalog/image_info.h"
#include "catalog/image_types.h"
#include "catalog/photheca.h"
#include "editor/image_document.h"
#include "editor/image_view.h"
#include "foundation/image.h"
#include "foundation/message_box.h"
#include "intake/acquire_images_dialog.h"
#include "intake/acquire_insert.h"
#include "intake/frame_commands.h"

#include <wx/filefn.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <memory>

namespace {

wxAQProvider* Provider() {
    PhothecaApp* app = GetApplication();
    return app != nullptr ? app->m_acquireProvider : nullptr;
}

// Every image-set view of the frame's Photheca re-runs its query.
void SendRequery(ImageSetFrameContext& frame) {
    if (PhothecaDocument* document = frame.GetPhothecaDocument())
        document->NotifyViews(HINT_REQUERY);
}

// Opens the provider's image in the editor; its view tells `frame` when it
// closes.
void HandToEditor(ImageSetFrameContext& frame, wxAQProvider* provider) {
    OpenImageDocument(imImage(provider->GetImage()), frame.GetDialogParent(), true);
}

// The rest of an edit chain, when the editor's view of the last image
// closes: insert or skip that image, then acquire the next.
void ContinueEditChain(ImageSetFrameContext& frame, imImageViewEvent& event) {
    switch (event.GetResult()) {
        case imImageView::RESULT_INSERT:
            if (!InsertAcquiredImage(frame, event.GetImage())) {
                SendRequery(frame);
                return;
            }
            break;
        case imImageView::RESULT_CANCEL:
            SendRequery(frame);
            return;
        default:  // skip, and any other answer
            break;
    }
    wxAQProvider* provider = Provider();
    if (AcquireOneImage())
        HandToEditor(frame, provider);
    else
        SendRequery(frame);
}

}  // namespace

bool AcquireOneImage() {
    wxAQProvider* provider = Provider();
    if (provider == nullptr) return false;
    wxBeginBusyCursor();
    // Only if needed: the edit chain runs this from a handler that may sit
    // inside a yield already.
    wxYieldIfNeeded();
    const wxAQReturnCode result = provider->AcquireImage(1, nullptr, nullptr);
    wxEndBusyCursor();
    return result == wxAQ_RC_SUCCESS;
}

bool InsertAcquiredImage(ImageSetFrameContext& frame, imImage image) {
    const std::shared_ptr<AcquireData> settings = IntakeStateOf(frame).acquireData;
    if (!settings) return false;
    const AcquireData& data = *settings;
    const wxString path = NextAcquireFileName(data);
    if (path.empty()) return false;
    ptPhotheca* catalog = frame.GetPhotheca();
    std::unique_ptr<ptImageInfo> templateRecord(
        data.useDefaults && catalog != nullptr ? catalog->GetDefaultImageInfo() : nullptr);
    const char* format = ImageTypeName(data.imageType);
    bool cancel = false;
    // A failed write has reported itself; the chain goes on with the next
    // image.
    if (image.SaveFile(path, format != nullptr ? wxString(format) : wxString(), data.quality) &&
        !InsertImageFile(frame, path, data.editProperties, &cancel, data.copyFiles,
                         data.removeFiles, templateRecord.get(), data.ignoreMetaData, false) &&
        wxFileExists(path))
        wxRemoveFile(path);
    return !cancel;
}

void AcquireAndInsert(ImageSetFrameContext& frame) {
    wxAQProvider* provider = Provider();
    if (provider == nullptr) return;
    IntakeFrameState& state = IntakeStateOf(frame);
    if (!state.acquireData) {
        state.acquireData = std::make_shared<AcquireData>();
        // The editor's views report to the frame that opened them.
        frame.GetDialogParent()->Bind(imEVT_IMAGE_VIEW_CLOSED, [&frame](imImageViewEvent& event) {
            ContinueEditChain(frame, event);
        });
    }
    AcquireImagesDialog dialog(frame.GetDialogParent(), state.acquireData.get(),
                               frame.GetPhotheca());
    if (kvShowModalOver(dialog, dialog.GetParent()) != wxID_OK) return;
    if (state.acquireData->editImage) {
        // The rest of the chain runs in ContinueEditChain.
        if (AcquireOneImage()) HandToEditor(frame, provider);
        return;
    }
    while (AcquireOneImage())
        if (!InsertAcquiredImage(frame, imImage(provider->GetImage()))) break;
    SendRequery(frame);
}
