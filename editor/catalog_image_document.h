// PhothecaImageDocument: the editor document of one image entry of an open
// Photheca.
//
// It reads the entry's picture (from the entry's file, asking where a
// missing file went, else from the data kept in the catalog), lets the
// editor work on it like any editor document, and Save writes the result
// back into the same entry: the catalog keeps the new picture as its own
// data, with a new thumbnail, size and type. The file the entry referred to
// outside the catalog is never changed. After a successful Save As the
// document belongs to the chosen file and never writes into the catalog
// again.
//
// States:  bound to the catalog --SaveAs succeeded--> bound to the file
//
// GUI thread only.
//
// Invariants:
//  (1) The document shares the catalog object of its Photheca through a
//      PhothecaHandle: the catalog stays open while the editor is, also after
//      the Photheca's own document has closed, and there is one catalog
//      object per Photheca in the process.
//  (2) A write-back replaces the entry only with a picture that was written
//      completely and reads back; a failed write-back leaves the entry as it
//      was, says why, and the document stays modified.
//  (3) Save As binds the document to the file and puts it in the file history
//      only after the file was written.
#ifndef EDITOR_CATALOG_IMAGE_DOCUMENT_H
#define EDITOR_CATALOG_IMAGE_DOCUMENT_H

#include "app/document.h"
#include "editor/image_document.h"

class ptPhotheca;

class PhothecaImageDocument : public imImageDocument {
public:
    // The entry `imageId` of the catalog `photheca` shares; `imageType` is
    // the entry's type code. Reads nothing yet.
    PhothecaImageDocument(const PhothecaHandle& photheca, long imageId, int imageType);
    // No catalog, image id 0 (the form the class record makes).
    explicit PhothecaImageDocument(int imageType = 0);
    ~PhothecaImageDocument() override;

    // Reads the entry's picture; `name` (trailing blanks removed) becomes the
    // document's file name. True when the document then holds a picture.
    bool OnOpenDocument(const wxString& name) override;
    // Writes back into the entry (after asking), or after Save As to the file.
    bool Save() override;
    bool SaveAs() override;
    // The catalog of a catalog image cannot be reopened by its bare name.
    bool Revert() override { return false; }
    wxDocManager* GetDocumentManager() const override;

    ptPhotheca* GetPhotheca() const { return m_phothecaDoc.GetPhotheca(); }
    long GetImageId() const { return m_imageId; }
    const wxString& GetImageName() const { return m_imageName; }
    bool IsSavedToFile() const { return m_savedToFile; }

    // The write-back alone, without the question: writes the picture to a
    // temporary file, checks that it reads, and replaces the entry's picture
    // and thumbnail from it. False (reported) on any failure.
    bool WriteBack();

private:
    // The open Photheca document that shares this document's catalog, or null.
    PhothecaDocument* FindPhothecaDocument() const;

    PhothecaHandle m_phothecaDoc;
    long m_imageId;
    wxString m_imageName;
    bool m_savedToFile = false;

    wxDECLARE_DYNAMIC_CLASS(PhothecaImageDocument);
};

// Opens the entry `imageId` of `document`'s catalog in the editor, as the
// shell's edit and view commands do. Returns the editor document, or null
// when there is no such entry or its picture cannot be read (reported).
PhothecaImageDocument* OpenCatalogImage(PhothecaDocument* document, long imageId);

#endif  // EDITOR_CATALOG_IMAGE_DOCUMENT_H
