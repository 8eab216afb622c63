// The image-set frame's Acquire Images and Insert command. See
// acquire_insert.h.
#include "app/acquire_provider.h"
#include "app/application.h"
#include "app/document.h"
#include "app/update_hint.h"
#include "browser/image_set_frame.h"
#include "catalog/image_info.h"
#include "catalog/image_types.h"
#include "catalog/photheca.h"
#include "editor/image_document.h"
#include "editor/image_view.h"
#include "foundation/image.h"
#include "intake/acquire_images_dialog.h"
#include "intake/acquire_insert.h"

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
void SendRequery(ImageSetChildFrame* frame) {
    PhothecaDocument* document = frame->GetPhothecaDocument();
    if (document == nullptr) return;
    PhothecaUpdateHint hint(2);
    document->UpdateAllViews(nullptr, &hint);
}

// Opens the provider's image in the editor; its view tells `frame` when it
// closes.
void HandToEditor(ImageSetChildFrame* frame, wxAQProvider* provider) {
    OpenImageDocument(imImage(provider->GetImage()), frame, true);
}

}  // namespace

bool ImageSetChildFrame::AcquireOneImage() {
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

bool ImageSetChildFrame::InsertAcquiredImage(imImage image) {
    if (!m_acquireData) return false;
    const AcquireData& data = *m_acquireData;
    const wxString path = NextAcquireFileName(data);
    if (path.empty()) return false;
    ptPhotheca* catalog = GetPhotheca();
    std::unique_ptr<ptImageInfo> templateRecord(
        data.useDefaults && catalog != nullptr ? catalog->GetDefaultImageInfo() : nullptr);
    const char* format = ImageTypeName(data.imageType);
    bool cancel = false;
    // A failed write has reported itself; the chain goes on with the next
    // image.
    if (image.SaveFile(path, format != nullptr ? wxString(format) : wxString(), data.quality) &&
        !InsertImageFile(path, data.editProperties, &cancel, data.copyFiles, data.removeFiles,
                         templateRecord.get(), data.ignoreMetaData, false) &&
        wxFileExists(path))
        wxRemoveFile(path);
    return !cancel;
}

void ImageSetChildFrame::OnAcquireAndInsert(wxCommandEvent& /*event*/) {
    wxAQProvider* provider = Provider();
    if (provider == nullptr) return;
    if (!m_acquireData) {
        m_acquireData = std::make_shared<AcquireData>();
        // The editor's views report to the frame that opened them.
        Bind(imEVT_IMAGE_VIEW_CLOSED, &ImageSetChildFrame::OnImageViewClosed, this);
    }
    AcquireImagesDialog dialog(this, m_acquireData.get(), GetPhotheca());
    if (dialog.ShowModal() != wxID_OK) return;
    if (m_acquireData->editImage) {
        // The rest of the chain runs in OnImageViewClosed.
        if (AcquireOneImage()) HandToEditor(this, provider);
        return;
    }
    while (AcquireOneImage())
        if (!InsertAcquiredImage(imImage(provider->GetImage()))) break;
    SendRequery(this);
}

void ImageSetChildFrame::OnImageViewClosed(imImageViewEvent& event) {
    switch (event.GetResult()) {
        case imImageView::RESULT_INSERT:
            if (!InsertAcquiredImage(event.GetImage())) {
                SendRequery(this);
                return;
            }
            break;
        case imImageView::RESULT_CANCEL:
            SendRequery(this);
            return;
        default:  // skip, and any other answer
            break;
    }
    wxAQProvider* provider = Provider();
    if (AcquireOneImage())
        HandToEditor(this, provider);
    else
        SendRequery(this);
}
