// PhothecaDocument and its shared record. See document.h.
#include "app/document.h"

#include "app/application.h"
#include "app/update_hint.h"
#include "catalog/photheca.h"

// The catalog and its cached thumbnails sit in one reference-counted record that documents and
// handles merely point to, so giving a document another catalog means swapping the record. Changes
// reach the views through NotifyViews, which drops stale thumbnails before it asks for the update.
// FindPhothecaDocument goes the other way, from a handle back to its document.
wxIMPLEMENT_DYNAMIC_CLASS(PhothecaDocument, wxDocument);

PhothecaDocumentData::PhothecaDocumentData(ptPhotheca* photheca) : m_photheca(photheca) {}

PhothecaDocumentData::~PhothecaDocumentData() {
    PhothecaApp* app = GetApplication();
    if (app != nullptr && m_photheca != nullptr && app->m_clipboardPhotheca == m_photheca)
        app->m_clipboardPhotheca = nullptr;
    delete m_photheca;
    // m_thumbnailCache goes after this body and takes its thumbnails out of
    // the object cache.
}

PhothecaHandle::PhothecaHandle() : m_data(new PhothecaDocumentData(nullptr)) {}

// wxObjectDataPtr adopts the count of one that a new record starts with and adds none, so `data`
// must be a reference the caller gives up.
PhothecaHandle::PhothecaHandle(PhothecaDocumentData* data) : m_data(data) {}

void PhothecaDocument::SetPhotheca(ptPhotheca* photheca) {
    m_data = PhothecaHandle(new PhothecaDocumentData(photheca));
}

void PhothecaDocument::NotifyViews(int hint, const wxArrayLong& changedPictures) {
    for (const long id : changedPictures) GetThumbnailCache()->RemoveImage(GetPhotheca(), id);
    PhothecaUpdateHint update(hint);
    UpdateAllViews(nullptr, &update);
}

bool PhothecaDocument::OnOpenDocument(const wxString& path) {
    SetFilename(path, true);
    Modify(false);
    SetDocumentSaved(true);
    UpdateAllViews();
    return true;
}

PhothecaDocument* FindPhothecaDocument(wxDocManager* manager, const PhothecaHandle& handle) {
    if (manager == nullptr) return nullptr;
    for (wxDocument* document : manager->GetDocumentsVector()) {
        auto* phothecaDocument = dynamic_cast<PhothecaDocument*>(document);
        if (phothecaDocument != nullptr && phothecaDocument->GetHandle() == handle)
            return phothecaDocument;
    }
    return nullptr;
}
