// imImageDocument: one image open in the built-in editor, and
// imImageDocTemplate, the template that binds image files to it.
//
// A document holds one imImage and the image type code of its format. It
// reaches the editor by three roads: the framework's open path (the template
// makes the document, OnOpenDocument learns the format from the file's
// content and reads it), openers that hold a picture in memory (SetImage on a
// fresh document, then OpenImageDocument), and the catalog image document
// (catalog_image_document.h). Every edit is an imImageDocCmd submitted to the
// document's imImageCommandProcessor (undo_history.h); the commands change
// the image only through SetImage.
//
// GUI thread only.
//
// Invariants:
//  (1) An open never leaves an editor on an empty picture: an unreadable
//      file, an unknown format or a cancelled PhotoCD choice makes the open
//      fail (the framework then deletes the document and its views).
//  (2) A save reports success only when every byte reached the target: the
//      image object writes beside the target and renames over it, so a failed
//      save keeps the old file, is reported, and leaves the document modified.
//  (3) The format written follows the extension of the name saved under;
//      a name without an image extension keeps the format the image was read
//      in, and a picture made in memory is then written in the type the Save
//      As list showed (TIFF when no list was shown). Every frame the picture
//      holds is written to a type that holds several; a type that holds one
//      gets the first.
//  (4) Save As offers only formats the image library can write; the path
//      goes to the file history only after the save succeeded.
#ifndef EDITOR_IMAGE_DOCUMENT_H
#define EDITOR_IMAGE_DOCUMENT_H

#include "foundation/image.h"

#include <wx/arrstr.h>
#include <wx/docview.h>

#include <functional>
#include <vector>

struct ImageFormat;
class wxInputStream;
class wxOutputStream;

class imImageDocument : public wxDocument {
public:
    // A document without image for the format `imageType` (ImageTypeNames).
    explicit imImageDocument(int imageType = 0);
    ~imImageDocument() override;

    // A shared copy of the image (no pixels copied).
    imImage GetImage() const { return m_image; }
    int GetImageType() const { return m_imageType; }

    // Takes `image` (shared), marks the document modified, also when the image
    // is already the document's, and updates every view. `hint` is passed as
    // the update hint's presence only: every caller gives false.
    void SetImage(const imImage& image, bool hint = false);

    // Learns the type code from the file's content, then opens it through the
    // framework (which reads it with DoOpenDocument). False on any failure.
    bool OnOpenDocument(const wxString& path) override;

    // Decodes the stream into the image in the format of the type code, asking
    // for the resolution of a PhotoCD file, with a progress dialog. Reports an
    // unreadable image in the error log (four lines). Returns the stream.
    using wxDocument::LoadObject;
    using wxDocument::SaveObject;
    wxInputStream& LoadObject(wxInputStream& stream);
    // Writes the image into the stream in the format of the document's file
    // name (see invariant 3). Returns the stream; its error state is set when
    // nothing was written.
    wxOutputStream& SaveObject(wxOutputStream& stream);

    // Writes the image to `path` in the format SaveFormatFor(path) gives, under
    // the busy cursor. False (reported) when the image is empty or the write
    // fails; the old file then stays as it was.
    bool WriteImage(const wxString& path, const wxString& format);
    // The library format name a save under `path` writes (invariant 3).
    wxString SaveFormatFor(const wxString& path) const;

    // The template's file dialog (writable formats only), the overwrite
    // question, then the save; see invariant 4.
    bool SaveAs() override;

    // A new imImageCommandProcessor; the caller installs it.
    wxCommandProcessor* OnCreateCommandProcessor() override;

    // The file dialog of Save As. Returns the chosen path completed by
    // ApplyFilterExtension, or empty when cancelled. Tests replace it.
    using SavePathChooser = std::function<wxString(imImageDocument& document)>;
    static SavePathChooser& SavePathHook();
    // The PhotoCD resolution question: the index of the chosen label, -1 for
    // Cancel. Tests replace it.
    using ResolutionChooser = std::function<int(wxWindow* parent, const wxArrayString& labels)>;
    static ResolutionChooser& ResolutionHook();

    // The save filter: one entry per format the library can write, in table
    // order, then "All Files (*.*)". formats[n] is the format of entry n.
    static wxString MakeSaveFilter(std::vector<const ImageFormat*>& formats);
    // `path` completed with the extension of the format at `filterIndex` of
    // `formats` when it has none; unchanged when it has one (the file is
    // written under the name typed, see invariant 3), for the "All Files"
    // entry and for an index out of range.
    static wxString ApplyFilterExtension(const wxString& path, int filterIndex,
                                         const std::vector<const ImageFormat*>& formats);

protected:
    bool DoOpenDocument(const wxString& file) override;
    bool DoSaveDocument(const wxString& file) override;
    // Asks for the path (SavePathHook) and whether to overwrite an existing
    // file. Empty when the user gave up.
    wxString AskSavePath();

    imImage m_image;
    int m_imageType;
    // The library format name of the type the last Save As list showed
    // (empty for "All Files"): the format of a picture made in memory saved
    // under a name whose extension names no image format.
    wxString m_listFormat;

private:
    wxDECLARE_DYNAMIC_CLASS(imImageDocument);
};

class imImageDocTemplate : public wxDocTemplate {
public:
    imImageDocTemplate(wxDocManager* manager, const wxString& description, const wxString& filter,
                       const wxString& dir, const wxString& ext, const wxString& docTypeName,
                       const wxString& viewTypeName, wxClassInfo* docClassInfo,
                       wxClassInfo* viewClassInfo, long flags);

    // True when the path's extension equals an entry of m_extensions without
    // regard to case; the filter is not consulted.
    bool FileMatchesTemplate(const wxString& path) override;

    wxArrayString m_extensions;
};

// Makes the one image template with `filter` and every extension of the
// extension table, registered with `manager`.
imImageDocTemplate* MakeImageDocTemplate(wxDocManager* manager, const wxString& filter);

// Opens a picture held in memory in the editor, as every such opener does:
// a new document (type code 0) takes `image`, gets the application's image
// template, the document manager and a command processor, then a view with
// `target` (null: no one is told when it closes). `acquisition` also clears
// the modified flag and marks the document saved, as the acquisition series
// does. Returns the document, or null when the view could not be made.
imImageDocument* OpenImageDocument(const imImage& image, wxEvtHandler* target, bool acquisition);

#endif  // EDITOR_IMAGE_DOCUMENT_H
