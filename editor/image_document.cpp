// The editor's document and template. See image_document.h.
#include "editor/image_document.h"

#include "app/application.h"
#include "app/doc_manager.h"
#include "catalog/image_types.h"
#include "editor/edit_progress.h"
#include "editor/image_view.h"
#include "editor/undo_history.h"
#include "foundation/choice_dialog.h"
#include "foundation/save_chooser.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/progdlg.h>
#include <wx/utils.h>
#include <wx/wfstream.h>

namespace {

// Compared with m_imageType in LoadObject, so these two numbers must stay equal to the catalog's
// codes; otherwise the resolution question and the flattening of layers would go to the wrong
// format.
constexpr int kTypePhotoCd = 44;
constexpr int kTypePsd = 54;

wxString AppTitle() {
    // Without an application object the title is empty, so dialogs can still be shown.
    PhothecaApp* app = GetApplication();
    return app != nullptr ? app->m_appTitle : wxString();
}

// The six PhotoCD resolutions, translated once per run.
const wxArrayString& ResolutionLabels() {
    static wxArrayString labels;
    // The static array outlives the call, so filling it again would append duplicates. The order
    // is fixed too: LoadObject turns the position into a subimage number.
    if (labels.empty()) {
        for (const char* label :
             {"128x192", "256x384", "512x768", "1024x1536", "2048x3072", "4096x6144"})
            labels.push_back(wxGetTranslation(label));
    }
    return labels;
}

// The extension of `path` as the platform splits it (".jpg" has none).
wxString ExtensionOf(const wxString& path) {
    wxString ext;
    wxFileName::SplitPath(path, nullptr, nullptr, &ext);
    return ext;
}

}  // namespace

// The template creates documents through this class information, which needs a constructor
// callable without arguments.
wxIMPLEMENT_DYNAMIC_CLASS(imImageDocument, wxDocument);

imImageDocument::imImageDocument(int imageType) : m_imageType(imageType) {}

imImageDocument::~imImageDocument() = default;

void imImageDocument::SetImage(const imImage& image, bool hint) {
    if (m_image != image) m_image = image;
    // Set even when the image is unchanged. A caller that wants an unmodified document has to
    // clear the flag afterwards, as OpenImageDocument does.
    Modify(true);
    // The editor view takes the whole image on every update; the flag
    // stands in for a hint object and is never one.
    UpdateAllViews(nullptr, hint ? this : nullptr);
}

bool imImageDocument::OnOpenDocument(const wxString& path) {
    // Must come before the base call, which leads through DoOpenDocument to LoadObject, where the
    // code decides how the file is read.
    m_imageType = ImageTypeFromName(imImage::GetImageFormat(path));
    return wxDocument::OnOpenDocument(path);
}

bool imImageDocument::DoOpenDocument(const wxString& file) {
    // The declared size is checked before any decoding, so an oversized picture is turned down
    // before its pixels are loaded.
    const wxSize declared = imImage::GetImageSize(file);
    if (imImage::ExceedsPixelLimit(declared)) {
        // The limit is shown in whole millions, rounded down: 1500000 would read as 1.
        wxLogError(_("'%s' declares %d x %d pixels, more than the %s million pixels a picture "
                     "may have; it was not opened"),
                   file, declared.x, declared.y,
                   wxString::Format("%llu", static_cast<unsigned long long>(
                                                imImage::GetPixelLimit() / 1000000)));
        return false;
    }
    wxFileInputStream stream(file);
    if (!stream.IsOk()) {
        wxLogError(_("Sorry, could not open this file."));
        return false;
    }
    // LoadObject returns only the stream, so success is judged by the image it leaves behind. A
    // cancelled resolution question also ends here as false, without an error message.
    LoadObject(stream);
    return m_image.Ok();
}

wxInputStream& imImageDocument::LoadObject(wxInputStream& stream) {
    int subimage = 0;
    int subrange = 0;
    if (m_imageType == kTypePhotoCd) {
        const int index = ResolutionHook()(GetDocumentWindow(), ResolutionLabels());
        // Cancelling empties the picture, which makes the open fail. The monitor is not installed
        // yet, so this early return has nothing to undo.
        if (index < 0) {
            m_image = imImage();
            return stream;
        }
        // Positions count from 0 and subimages from 1: "128x192" gives 1, "4096x6144" gives 6. The
        // range of 1 asks for that one size alone.
        subimage = index + 1;
        subrange = 1;
    }
    // The monitor is set through a static call and not tied to one image, so there must be no
    // return between here and the call that clears it.
    imImage::SetMonitor(new imEditProgress(GetDocumentWindow(), AppTitle(), _("Loading image..."),
                                           wxPD_APP_MODAL | wxPD_AUTO_HIDE));
    // Code 0 ("UNKWN") names no format: the library then finds it from the
    // content, which it would refuse under the name "UNKWN".
    const char* name = m_imageType != 0 ? ImageTypeName(m_imageType) : nullptr;
    imImage image;
    const bool copied =
        image.LoadFile(stream, name != nullptr ? wxString(name) : wxString(), subimage, subrange);
    if (image.Ok()) {
        // Pictures in another colour space are brought to RGB true colour; the 0 asks for no
        // reduction of colours.
        if (image.GetImage()->colorspace != RGBColorspace) image.SetImageType(TrueColorType, 0);
        // Only this format has its frames merged into one picture; other files with several frames
        // keep them.
        if (image.GetFrameCount() > 1 && m_imageType == kTypePsd) image = image.Flatten();
    }
    m_image = image;
    if (!m_image.Ok()) {
        wxLogError(_("Unsupported or corrupt image!"));
        // The details are logged only if LoadFile reported success although the image is unusable;
        // they are read from m_image, which took over the loaded image above.
        if (copied) {
            wxLogError("Reason: %s", m_image.GetErrorReason());
            wxLogError("Desc: %s", m_image.GetErrorDescription());
            wxLogError("Severity: %d", static_cast<int>(m_image.GetErrorSeverity()));
        }
    }
    imImage::SetMonitor(nullptr);
    return stream;
}

// Picks the format in order of preference: a known extension, the format read, the type last
// listed, TIFF. A picture read as JPEG and saved as "a.png" becomes PNG; saved as "a.xyz" it stays
// JPEG.
wxString imImageDocument::SaveFormatFor(const wxString& path) const {
    wxString trimmed = path;
    // A trailing blank would become part of the extension, and "jpg " matches no format.
    trimmed.Trim(true);
    if (const int code = ImageTypeFromExtension(ExtensionOf(trimmed)); code != 0) {
        if (const char* name = ImageTypeName(code)) return name;
    }
    // The format the picture was read in; a picture made in memory (a scan)
    // was read from no file, and its recorded format is only the library's
    // internal one.
    if (m_image.Ok() && !m_image.GetFileName().empty() && m_image.GetImage()->magick[0] != '\0')
        return m_image.GetImage()->magick;
    // Such a picture takes the type the Save As list showed, else TIFF.
    return !m_listFormat.empty() ? m_listFormat : wxString("TIFF");
}

bool imImageDocument::WriteImage(const wxString& path, const wxString& format) {
    if (!m_image.Ok()) {
        wxLogError(_("There is no picture to save."));
        return false;
    }
    wxBusyCursor busy;
    // The image object writes beside the target and renames over it only
    // when every byte is there.
    const bool written = m_image.SaveFile(path, format, 0);
    if (!written) wxLogError(_("The picture could not be saved as '%s'."), path);
    return written;
}

wxOutputStream& imImageDocument::SaveObject(wxOutputStream& stream) {
    wxBusyCursor busy;
    // A stream has no name, so the format comes from the document's file name. Failure can only be
    // reported through the stream's state, which the caller tests.
    if (!m_image.SaveFile(stream, SaveFormatFor(GetFilename()), 0))
        stream.Reset(wxSTREAM_WRITE_ERROR);
    return stream;
}

// Replaces the base version, which would open the target for writing and call SaveObject; going by
// path leaves the old file alone until the new one is complete.
bool imImageDocument::DoSaveDocument(const wxString& file) {
    return WriteImage(file, SaveFormatFor(file));
}

// Keeps the list and the vector in step: entry n of the filter is formats[n], and unwritable
// formats are skipped in both. "All Files" comes last without a row, so with three formats its
// index is 3, equal to the vector's size.
wxString imImageDocument::MakeSaveFilter(std::vector<const ImageFormat*>& formats) {
    formats.clear();
    wxString filter;
    for (const ImageFormat* row = ImageFormatTable; row->description != nullptr; ++row) {
        if (!IsImageFormatWritable(row->code)) continue;
        formats.push_back(row);
        filter << ImageFormatDescription(row->code) << " (" << row->wildcard << ")|"
               << row->wildcard << "|";
    }
    filter << _("All Files (*.*)") << "|*";
    return filter;
}

wxString imImageDocument::ApplyFilterExtension(const wxString& path, int filterIndex,
                                               const std::vector<const ImageFormat*>& formats) {
    // Catches no selection and "All Files" alike. The sign is tested first because the cast would
    // turn a negative index into a huge one.
    if (filterIndex < 0 || static_cast<size_t>(filterIndex) >= formats.size()) return path;
    wxString folder, name, ext;
    wxFileName::SplitPath(path, &folder, &name, &ext);
    // A name typed with an extension is the file the user wants, whatever
    // type the list shows: an image extension is written in its format, any
    // other in the format the picture was read in (SaveFormatFor).
    if (!ext.empty()) return path;
    return wxFileName(folder, name, formats[filterIndex]->extension).GetFullPath();
}

// Returns a reference to the stored chooser, so a caller can assign another function and run Save
// As without the dialog.
imImageDocument::SavePathChooser& imImageDocument::SavePathHook() {
    static SavePathChooser chooser = [](imImageDocument& document) -> wxString {
        std::vector<const ImageFormat*> formats;
        const wxString filter = MakeSaveFilter(formats);
        wxString name;
        wxString ext;
        wxFileName::SplitPath(document.GetFilename(), nullptr, &name, &ext);
        if (!ext.empty()) name << "." << ext;
        const wxString folder = document.GetDocumentTemplate() != nullptr
                                    ? document.GetDocumentTemplate()->GetDirectory()
                                    : wxString();
        wxFileDialog dialog(document.GetDocumentWindow(), _("Save as"), folder, name, filter,
                            wxFD_SAVE);
        if (dialog.ShowModal() != wxID_OK) return wxString();
        const int index = dialog.GetFilterIndex();
        const char* listed = index >= 0 && static_cast<size_t>(index) < formats.size()
                                 ? ImageTypeName(formats[index]->code)
                                 : nullptr;
        // Remembered for SaveFormatFor, which falls back on it for a picture that came from no
        // file. "All Files" clears it; cancelling leaves the earlier value.
        document.m_listFormat = listed != nullptr ? wxString(listed) : wxString();
        return ApplyFilterExtension(dialog.GetPath(), index, formats);
    };
    return chooser;
}

imImageDocument::ResolutionChooser& imImageDocument::ResolutionHook() {
    static ResolutionChooser chooser = [](wxWindow* parent, const wxArrayString& labels) {
        return kvGetChoiceIndex(_("Resolution:"), AppTitle(), labels, parent, 0);
    };
    return chooser;
}

wxString imImageDocument::AskSavePath() {
    wxString path = SavePathHook()(*this);
    // Trimmed before the replace question, so the name asked about is the name written.
    path.Trim(true);
    if (path.empty()) return wxString();
    // The chooser asks nothing: the name the chosen format completes is the
    // one asked about.
    return kvConfirmReplace(GetDocumentWindow(), path, wxString()) ? path : wxString();
}

bool imImageDocument::SaveAs() {
    if (GetDocumentTemplate() == nullptr) return false;
    const wxString path = AskSavePath();
    if (path.empty()) return false;
    // Title, file name and history change only after the write succeeds; a failed save leaves the
    // document under its old name.
    if (!OnSaveDocument(path)) return false;
    SetTitle(wxFileNameFromPath(path));
    SetFilename(path, true);
    if (wxDocManager* manager = GetDocumentManager()) manager->AddFileToHistory(path);
    return true;
}

wxCommandProcessor* imImageDocument::OnCreateCommandProcessor() {
    // The document owns the processor and deletes it with itself.
    return new imImageCommandProcessor;
}

imImageDocTemplate::imImageDocTemplate(wxDocManager* manager, const wxString& description,
                                       const wxString& filter, const wxString& dir,
                                       const wxString& ext, const wxString& docTypeName,
                                       const wxString& viewTypeName, wxClassInfo* docClassInfo,
                                       wxClassInfo* viewClassInfo, long flags)
    : wxDocTemplate(manager, description, filter, dir, ext, docTypeName, viewTypeName, docClassInfo,
                    viewClassInfo, flags) {}

// Matches against the extension list rather than the filter text and ignores case, so "PHOTO.JPG"
// matches an entry "jpg". A path without an extension never matches.
bool imImageDocTemplate::FileMatchesTemplate(const wxString& path) {
    const wxString ext = ExtensionOf(path);
    if (ext.empty()) return false;
    for (const wxString& entry : m_extensions)
        if (entry.IsSameAs(ext, false)) return true;
    return false;
}

imImageDocTemplate* MakeImageDocTemplate(wxDocManager* manager, const wxString& filter) {
    // The template registers itself with the manager, which then owns it.
    auto* tmpl = new imImageDocTemplate(manager, "Image", filter, wxString(), "tif", "Image",
                                        _("Image"), CLASSINFO(imImageDocument),
                                        CLASSINFO(imImageView), wxTEMPLATE_VISIBLE);
    for (const ImageExtensionRow* row = ImageExtensionTable; row->extension != nullptr; ++row)
        tmpl->m_extensions.push_back(row->extension);
    return tmpl;
}

imImageDocument* OpenImageDocument(const imImage& image, wxEvtHandler* target, bool acquisition) {
    PhothecaApp* app = GetApplication();
    if (app == nullptr || app->m_docManager == nullptr) return nullptr;
    auto* document = new imImageDocument(0);
    // No view is attached yet, so this only stores the picture and sets the modified flag.
    document->SetImage(image, false);
    if (acquisition) document->Modify(false);
    document->SetDocumentTemplate(app->m_imageTemplate);
    app->m_docManager->AddDocument(document);
    // The template normally does this when it creates a document; this one was made directly and
    // would otherwise have no undo history.
    document->SetCommandProcessor(document->OnCreateCommandProcessor());
    // wxDocument counts a document as already saved only if it is unmodified and this flag is set,
    // hence both calls for an acquisition.
    if (acquisition) document->SetDocumentSaved(true);
    auto* view = new imImageView(target);
    view->SetDocument(document);
    if (!view->OnCreate(document, wxDOC_SILENT)) {
        // Deletes the view and, with the last view gone, the document too, so the pointer must not
        // be used or deleted after this.
        document->DeleteAllViews();
        return nullptr;
    }
    view->Activate(true);
    return document;
}
