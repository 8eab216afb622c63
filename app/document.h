// The catalog document base and the handle that shares its catalog.
//
// Every open Photheca is one PhothecaDocument, registered with the document
// manager and owning its views. The document's catalog object (ptPhotheca)
// and its list of cached thumbnails live in one reference-counted record,
// PhothecaDocumentData. A wxDocument cannot be copied, so whatever must keep a
// catalog alive beyond its document (a slide show, an editor document of a
// catalog image, a command under way) keeps a PhothecaHandle: a plain value
// that shares the record and is never registered anywhere. This is the one
// handle mechanism of the program.
//
// GUI thread only; the reference count is not atomic.
//
// Invariants:
//  (1) The catalog object lives exactly as long as the last document or
//      handle that shares its record; it is deleted (and so closed) with it.
//  (2) When that record goes, the application's clipboard catalog is cleared
//      if it is this catalog, before the catalog is deleted.
//  (3) Every document and every handle has a record: GetThumbnailCache() is
//      never null.
//  (4) SetPhotheca gives the document a new record; handles taken earlier
//      keep the old one.
#ifndef APP_DOCUMENT_H
#define APP_DOCUMENT_H

#include "catalog/thumbnail_cache.h"

#include <wx/docview.h>
#include <wx/dynarray.h>
#include <wx/object.h>

class ptPhotheca;

class PhothecaDocumentData : public wxRefCounter {
public:
    // Takes over `photheca` (may be null); an empty thumbnail cache.
    explicit PhothecaDocumentData(ptPhotheca* photheca);
    ~PhothecaDocumentData() override;

    PhothecaDocumentData(const PhothecaDocumentData&) = delete;
    PhothecaDocumentData& operator=(const PhothecaDocumentData&) = delete;

    ptPhotheca* m_photheca;
    ThumbnailCache m_thumbnailCache;
};

class PhothecaHandle {
public:
    // A record of its own, without a catalog.
    PhothecaHandle();
    // REQUIRES: data not null.
    explicit PhothecaHandle(PhothecaDocumentData* data);

    // The shared catalog; null when the record has none. Not owned.
    ptPhotheca* GetPhotheca() const { return m_data->m_photheca; }
    // The shared thumbnail list. Never null.
    ThumbnailCache* GetThumbnailCache() const { return &m_data->m_thumbnailCache; }

    // Whether both share one record.
    bool operator==(const PhothecaHandle& other) const {
        return m_data.get() == other.m_data.get();
    }
    bool operator!=(const PhothecaHandle& other) const { return !(*this == other); }

private:
    wxObjectDataPtr<PhothecaDocumentData> m_data;
};

class PhothecaDocument : public wxDocument {
public:
    PhothecaDocument() = default;

    // Gives the document a new record over `photheca` (taken over) with an
    // empty thumbnail cache; the old record goes when nothing else shares it.
    virtual void SetPhotheca(ptPhotheca* photheca);
    virtual ptPhotheca* GetPhotheca() const { return m_data.GetPhotheca(); }
    virtual ThumbnailCache* GetThumbnailCache() const { return m_data.GetThumbnailCache(); }

    // A handle that shares this document's record.
    PhothecaHandle GetHandle() const { return m_data; }

    // How a command tells the views what it changed. Drops the cached
    // thumbnails of `changedPictures` (entries of this document's catalog
    // whose image or thumbnail changed: the next paint reads them again),
    // then sends `hint` (app/update_hint.h) to every view, with no sender.
    void NotifyViews(int hint, const wxArrayLong& changedPictures = wxArrayLong());

    // Called after a successful OnCreate of an existing file: names the
    // document after `path` (views retitle), marks it unmodified and saved and
    // updates the views without sender or hint. Reads nothing (the catalog is
    // opened by OnCreate); true.
    bool OnOpenDocument(const wxString& path) override;

private:
    PhothecaHandle m_data;

    wxDECLARE_DYNAMIC_CLASS(PhothecaDocument);
};

// The document of `manager` that shares `handle`'s record; null when none
// does (the Photheca was closed while the handle lives on).
PhothecaDocument* FindPhothecaDocument(wxDocManager* manager, const PhothecaHandle& handle);

#endif  // APP_DOCUMENT_H
