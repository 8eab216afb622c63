// The catalog image document. See catalog_image_document.h.
#include "editor/catalog_image_document.h"

#include "app/application.h"
#include "app/doc_manager.h"
#include "app/update_hint.h"
#include "catalog/file_locator.h"
#include "catalog/image_info.h"
#include "catalog/photheca.h"
#include "editor/image_view.h"

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/wfstream.h>

#include <memory>

wxIMPLEMENT_DYNAMIC_CLASS(PhothecaImageDocument, imImageDocument);

PhothecaImageDocument::PhothecaImageDocument(const PhothecaHandle& photheca, long imageId,
                                             int imageType)
    : imImageDocument(imageType), m_imageId(imageId) {
    if (m_phothecaDoc != photheca) m_phothecaDoc = photheca;
}

// Leaves the document tied to no entry: the image number is 0 and the handle is as its default
// constructor makes it.
PhothecaImageDocument::PhothecaImageDocument(int imageType)
    : imImageDocument(imageType), m_imageId(0) {}

// The removal has to happen here: once the base destructor runs, calls no longer reach this
// class's GetDocumentManager, which prefers the application's manager.
PhothecaImageDocument::~PhothecaImageDocument() {
    if (wxDocManager* manager = GetDocumentManager()) manager->RemoveDocument(this);
}

// The base class finds the manager through the document's template, and OpenCatalogImage sets that
// only after the picture was loaded. Asking the application first works before then.
wxDocManager* PhothecaImageDocument::GetDocumentManager() const {
    PhothecaApp* app = GetApplication();
    if (app != nullptr && app->m_docManager != nullptr) return app->m_docManager;
    return wxDocument::GetDocumentManager();
}

// The name serves as the document's title and is not opened as a path. The picture comes from the
// entry's image file if it has one that opens, otherwise from the stream the catalog supplies. The
// result is false when the stream opened but no valid image came of it.
bool PhothecaImageDocument::OnOpenDocument(const wxString& name) {
    m_imageName = name;
    m_imageName.Trim(true);
    ptPhotheca* photheca = GetPhotheca();
    if (photheca == nullptr) return false;
    std::unique_ptr<wxInputStream> stream;
    // Why the picture cannot be had, when the catalog's own text says nothing.
    wxString reason;
    if (photheca->HasImageFile(m_imageId)) {
        FileLocator locator(wxTheApp->GetTopWindow());
        const wxString path = photheca->LocateImageFile(m_imageId, &locator);
        // The user gave up asking for a moved file: nothing to report.
        if (path.empty() && locator.Declined()) return false;
        if (path.empty() || !wxFileName::FileExists(path)) {
            reason = _("its image file cannot be found");
        } else {
            auto file = std::make_unique<wxFileInputStream>(path);
            if (file->IsOk())
                stream = std::move(file);
            else
                reason = wxString::Format(_("the file '%s' cannot be opened"), path);
        }
    }
    if (!stream) {
        // An older error text must go first, or the message below could blame this failure on it.
        photheca->ClearError();
        stream.reset(photheca->GetImageStream(m_imageId, nullptr));
    }
    if (!stream) {
        wxString text = photheca->GetLastErrorText();
        if (text.empty())
            text = !reason.empty() ? reason : _("the Photheca holds no picture for it");
        wxLogError(_("Unable to read image %010ld: %s"), m_imageId, text);
        return false;
    }
    LoadObject(*stream);
    stream.reset();
    SetFilename(m_imageName, true);
    return m_image.Ok();
}

// Goes through a temporary file, which is removed whether or not the later steps succeed. False
// means the catalog did not take the picture.
bool PhothecaImageDocument::WriteBack() {
    ptPhotheca* photheca = GetPhotheca();
    if (photheca == nullptr || !m_image.Ok()) return false;
    const wxString temp = wxFileName::CreateTempFileName(wxString());
    if (temp.empty()) {
        wxLogError(_("Unable to save image: %s"), _("no temporary file can be made"));
        return false;
    }
    // The catalog takes the file's bytes as the entry's picture: it is
    // handed over only once it was written completely and reads back.
    bool ok = WriteImage(temp, SaveFormatFor(GetFilename()));
    if (ok && imImage::GetImageFormat(temp).empty()) {
        wxLogError(_("Unable to save image: %s"),
                   wxString::Format(_("the written picture '%s' cannot be read back"), temp));
        ok = false;
    } else if (ok && !photheca->ReplaceImageFromFile(m_imageId, temp, {})) {
        wxLogError(_("Unable to save image: %s"), photheca->GetLastErrorText());
        ok = false;
    }
    wxRemoveFile(temp);
    return ok;
}

PhothecaDocument* PhothecaImageDocument::FindPhothecaDocument() const {
    return ::FindPhothecaDocument(GetDocumentManager(), m_phothecaDoc);
}

bool PhothecaImageDocument::Save() {
    if (!m_image.Ok()) return false;
    // After a successful SaveAs the document belongs to a file, so later saves go there and no
    // longer to the catalog.
    if (m_savedToFile) return wxDocument::Save();
    const int answer = wxMessageBox(
        _("This will overwrite the image information in the Photheca, do you wish to continue?"),
        _("Confirm"), wxYES_NO | wxICON_QUESTION, GetDocumentWindow());
    if (answer != wxYES) return false;
    const bool ok = WriteBack();
    // A failed write leaves the document modified, so the changes still count as unsaved.
    Modify(!ok);
    SetDocumentSaved(true);
    // An open catalog document tells its views about the one changed entry. With none open, the
    // cached thumbnail is dropped directly, so the old picture is not shown later.
    if (PhothecaDocument* phothecaDocument = FindPhothecaDocument())
        phothecaDocument->NotifyViews(HINT_ENTRIES_CHANGED, wxArrayLong(1, m_imageId));
    else if (ptPhotheca* photheca = GetPhotheca())
        m_phothecaDoc.GetThumbnailCache()->RemoveImage(photheca, m_imageId);
    return ok;
}

bool PhothecaImageDocument::SaveAs() {
    if (GetDocumentTemplate() == nullptr) return false;
    const wxString path = AskSavePath();
    if (path.empty()) return false;
    // Title, file name and m_savedToFile change only after the write succeeded; a failure returns
    // before any of these steps.
    if (!OnSaveDocument(path)) return false;
    SetTitle(wxFileNameFromPath(path));
    SetFilename(path, false);
    m_savedToFile = true;
    if (wxDocManager* manager = GetDocumentManager()) manager->AddFileToHistory(path);
    // SetFilename was told not to notify, so the views are informed here, when title and name are
    // both in place.
    for (wxView* view : GetViewsVector()) view->OnChangeFilename();
    return true;
}

// Loads the picture before the document is registered or gets a view, so a failed load needs only
// a plain delete. On success the document manager and the view keep the document alive, and the
// caller must not delete the returned pointer.
PhothecaImageDocument* OpenCatalogImage(PhothecaDocument* document, long imageId) {
    PhothecaApp* app = GetApplication();
    if (document == nullptr || document->GetPhotheca() == nullptr || app == nullptr ||
        app->m_docManager == nullptr)
        return nullptr;
    std::unique_ptr<ptImageInfo> info(document->GetPhotheca()->GetImageInfo(imageId));
    if (!info) return nullptr;
    auto* image = new PhothecaImageDocument(document->GetHandle(), imageId, info->GetImageType());
    if (!image->OnOpenDocument(info->GetFilename())) {
        delete image;
        return nullptr;
    }
    image->SetDocumentTemplate(app->m_imageTemplate);
    app->m_docManager->AddDocument(image);
    image->SetCommandProcessor(image->OnCreateCommandProcessor());
    auto* view = new imImageView(nullptr);
    view->SetDocument(image);
    if (!view->OnCreate(image, wxDOC_SILENT)) {
        // Clearing the modified state keeps the closing from asking about unsaved changes.
        // Deleting the last view also deletes the document, so image must not be used or deleted
        // after that.
        image->Modify(false);
        image->DeleteAllViews();
        return nullptr;
    }
    view->Activate(true);
    return image;
}
