// The image commands of the image-set frame: extract, delete, update
// thumbnails, update image from file, copy or move files into the Photheca
// and move images to a folder, and the attachment of every intake command
// to its id (frame_commands.h). Each command shows its dialog, runs its loop
// (extract_run.h, image_file_ops.h) under a progress dialog with the
// catalog locked, and repaints or notifies the views.
#include "intake/frame_commands.h"

#include "app/application.h"
#include "app/command_ids.h"
#include "app/document.h"
#include "app/update_hint.h"
#include "browser/browser_ids.h"
#include "browser/image_set_commands.h"
#include "browser/image_set_frame_context.h"
#include "browser/thumbnail_layout.h"
#include "catalog/file_locator.h"
#include "catalog/image_info.h"
#include "catalog/image_set.h"
#include "catalog/image_types.h"
#include "catalog/photheca.h"
#include "catalog/thumbnail_cache.h"
#include "foundation/help_pages.h"
#include "foundation/image.h"
#include "foundation/message_box.h"
#include "intake/extract_data.h"
#include "intake/extract_dialog.h"
#include "intake/extract_run.h"
#include "intake/file_naming.h"
#include "intake/image_dialogs.h"
#include "intake/image_file_ops.h"
#include "intake/meta_data_apply.h"
#include "intake/yes_no_all_dialog.h"

#include <wx/config.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/progdlg.h>
#include <wx/utils.h>

#include <algorithm>
#include <memory>

namespace {

// The dialog hides itself only when a value reaches its maximum. A loop counting from zero over 3
// ids reports 0, 1 and 2 of 3 and never gets there, so the window goes away when its FramePrompter
// is destroyed at the end of the block.
constexpr int kProgressStyle = wxPD_CAN_ABORT | wxPD_APP_MODAL | wxPD_AUTO_HIDE;

// Gives an empty-handed caller a usable title too: with no application object the fixed text
// stands in, so the boxes below never read through a null pointer.
wxString AppTitle() {
    PhothecaApp* app = GetApplication();
    return app != nullptr ? app->m_appTitle : wxString("Lumivault Studio");
}

// Progress, questions and data of the frame's loops, answered with windows.
class FramePrompter : public ExtractPrompter, public ImageOpsPrompter {
public:
    // The progress range must be positive, so an empty batch gets a maximum of 1 instead of 0.
    // Constructing the prompter already opens the progress window, which is why the commands
    // create it only after their own dialog has been accepted.
    FramePrompter(wxWindow* frame, const wxString& title, const wxString& message, int maximum)
        : m_frame(frame),
          m_progress(title, message, maximum > 0 ? maximum : 1, frame, kProgressStyle) {}

    int AskOverwrite(const wxString& path) override {
        return AskYesNoAll(m_frame, path + _(" exists, overwrite?"), AppTitle(), wxDefaultPosition,
                           wxDefaultSize, 1 | 2 | 4 | 8);
    }
    // Offers the same choices as AskOverwrite except the one behind the value 8. The answer code
    // of AskYesNoAll goes back to the run unchanged.
    int AskFailure(const wxString& message) override {
        return AskYesNoAll(m_frame, message, AppTitle(), wxDefaultPosition, wxDefaultSize,
                           1 | 2 | 4);
    }
    // False means that the user pressed Cancel in the progress window; a loop has to stop on it,
    // as UpdateMetaData does.
    bool Progress(int value, const wxString& message) override {
        return m_progress.Update(value, message);
    }
    wxString LocateImageFile(ptPhotheca* catalog, long id) override {
        FileLocator locator(m_frame);
        // The help page is pushed only around the lookup, so that help opened from a locate dialog
        // shows its page. Each push needs its pop on the same path, or the page below it on the
        // stack would stay hidden.
        kvPushHelpPage("locatefiledialog.html");
        const wxString path = catalog->LocateImageFile(id, &locator);
        kvPopHelpPage();
        return path;
    }
    wxInputStream* OpenImageData(ptPhotheca* catalog, long id) override {
        FileLocator locator(m_frame);
        kvPushHelpPage("locatefiledialog.html");
        // The locator may ask for a moved file inside the catalog's call: the
        // views keep out of the catalog while it does.
        ptPhothecaLock lock(catalog);
        // The stream comes back as a raw pointer that the caller must delete, and it can be null;
        // UpdateMetaData puts it straight into a unique_ptr. The lock ends with this method, so
        // reading the stream afterwards is covered only if the caller holds a lock of its own.
        wxInputStream* stream = catalog->GetImageStream(id, &locator);
        kvPopHelpPage();
        return stream;
    }
    wxString AskNewTarget(const wxString& target) override {
        wxString message = target;
        message.Trim(true);
        message += _(" exists, select new image file name");
        wxFileName name(target);
        // The progress window is application modal, so it is hidden while the file selector is up
        // and shown again on either answer. A cancelled selector returns an empty string, which is
        // passed on as the answer.
        m_progress.Hide();
        const wxString chosen = wxFileSelector(message, name.GetPath(), name.GetFullName(),
                                               name.GetExt(), "*", wxFD_OPEN, m_frame);
        m_progress.Show();
        return chosen;
    }

private:
    wxWindow* m_frame;
    wxProgressDialog m_progress;
};

// The menu road of each command: the command's free function on the frame.
template <void (*Command)(ImageSetFrameContext&)>
void Run(ImageSetFrameContext& frame, wxCommandEvent& /*event*/) {
    Command(frame);
}

// DeleteImages takes the ids as a second argument, so it does not fit the signature that Run
// expects; this adapter supplies the current selection.
void DeleteSelected(ImageSetFrameContext& frame, wxCommandEvent& /*event*/) {
    DeleteImages(frame, frame.GetSelection());
}

}  // namespace

// The slot is a shared_ptr<void>, which still destroys the state correctly because make_shared
// recorded the real type. The cast pointer here is a temporary, but the slot keeps its own share,
// so the returned reference stays valid as long as the slot does. The cast is unchecked: nothing
// else may store another type under "intake".
IntakeFrameState& IntakeStateOf(ImageSetFrameContext& frame) {
    std::shared_ptr<void>& slot = frame.ModuleState("intake");
    if (!slot) slot = std::make_shared<IntakeFrameState>();
    return *std::static_pointer_cast<IntakeFrameState>(slot);
}

void AttachIntakeFrameCommands(FrameActionRegistry& registry) {
    // The menu command has no file names to offer and passes an empty list. InsertImages itself is
    // also registered further down, for the road that does bring names.
    registry.Attach(ID_INSERT_IMAGES, [](ImageSetFrameContext& frame, wxCommandEvent&) {
        InsertImages(frame, wxArrayString());
    });
    registry.Attach(ID_EXTRACT_IMAGES, &Run<&ExtractImages>);
    registry.Attach(ID_DELETE_IMAGES, &DeleteSelected);
    registry.Attach(ID_UPDATE_THUMBNAILS, &Run<&UpdateThumbnails>);
    registry.Attach(ID_UPDATE_IMAGE_FROM_FILE, &Run<&UpdateImageFromChosenFile>);
    registry.Attach(ID_UPDATE_META_DATA, &Run<&UpdateMetaData>);
    registry.Attach(ID_PASTE_IMAGE, &Run<&PasteImage>);
    registry.Attach(ID_COPY_IMAGES_INTO, &Run<&CopyImagesInto>);
    registry.Attach(ID_MOVE_IMAGES_INTO, &Run<&MoveImagesInto>);
    registry.Attach(ID_MOVE_IMAGES_TO_FOLDER, &Run<&MoveImagesToFolder>);
    registry.Attach(ID_ACQUIRE_AND_INSERT, &Run<&AcquireAndInsert>);
    registry.AttachInsertFiles(&InsertImages);
}

// ---- Extract ----

void ExtractImages(ImageSetFrameContext& frame) {
    ptPhotheca* catalog = frame.GetPhotheca();
    // Held by value: the catalog is not locked during the extraction and the views stay alive, so
    // the selection in the frame may change while the run still walks these ids.
    const wxArrayLong ids = frame.GetSelection();
    if (catalog == nullptr || ids.empty()) return;
    ExtractData data;
    data.Load();
    {
        // The dialog edits `data` through the pointer, so the options loaded above are its
        // starting values and the run below sees what the user chose. The inner block destroys the
        // dialog before the progress window opens.
        ExtractDialog dialog(frame.GetDialogParent(), catalog, ids, &data, ids.size() > 1);
        if (kvShowModalOver(dialog, dialog.GetParent()) != wxID_OK) return;
    }
    // Tests the folder in the form without its trailing slash: "/tmp/out/" is looked up as
    // "/tmp/out", while "/" stays as it is. Stopping here reports a missing folder once instead of
    // once for each image.
    if (!wxFileName::DirExists(ExtractFolder(data.Path))) {
        wxMessageBox(wxString::Format(_("The folder '%s' does not exist."), data.Path), AppTitle(),
                     wxOK | wxICON_ERROR, frame.GetDialogParent());
        return;
    }
    ExtractResult result;
    {
        // Extract only reads the catalog, so it is not locked for the run: the
        // thumbnails and the grid read it between entries and go on showing
        // the entries while the progress runs (OpenImageData locks it inside
        // the one call that can open a dialog midway).
        FramePrompter prompter(frame.GetDialogParent(), _("Extracting images"),
                               "Extracting..." + wxString(' ', 25), static_cast<int>(ids.size()));
        result = ExtractImagesRun(catalog, ids, data, prompter,
                                  [&](long id) { return prompter.OpenImageData(catalog, id); });
        // The number after the last one used becomes the start of the next extraction, so a
        // numbered series carries on. If a run starts at 5 and uses 5, 6 and 7, then 8 is stored.
        // Saving must wait for the run, because only its result knows that number.
        data.StartNum = result.nextNumber;
        data.Save();
    }
    frame.RefreshAll();
}

// ---- Delete ----

namespace {

// How many of `ids` (each once) are not among `shown`.
int CountNotShown(const wxArrayLong& ids, const wxArrayLong& shown) {
    IdMembership wanted;
    for (long id : ids) wanted.Insert(id);
    size_t seen = 0;
    for (long id : shown)
        if (wanted.Contains(id)) ++seen;
    return static_cast<int>(ids.size() - std::min(seen, ids.size()));
}

}  // namespace

void DeleteImages(ImageSetFrameContext& frame, const wxArrayLong& selection) {
    ptPhotheca* catalog = frame.GetPhotheca();
    if (catalog == nullptr || selection.empty()) return;
    // A copy: the views refresh the selection at the end.
    const wxArrayLong ids = selection;
    // Entries can be selected without being visible in this view, so the dialog is told how many
    // the user would delete unseen.
    DeleteImagesDialog dialog(frame.GetDialogParent(), CountNotShown(ids, frame.GetShownIds()));
    wxBell();
    if (kvShowModalOver(dialog, dialog.GetParent()) != wxID_OK) return;
    {
        ptPhothecaLock lock(catalog);
        FramePrompter prompter(frame.GetDialogParent(), _("Deleting Images"),
                               _("Deleting image 0000000000..."), static_cast<int>(ids.size()));
        DeleteImagesRun(catalog, ids, dialog.RemoveFiles(), prompter);
        // Looks up the first deleted id before the views are told to requery, so that the frame
        // can move to the place where the deletion began. When that entry is not in the shown list
        // the frame keeps its position.
        const int position = frame.GetShownIds().Index(ids[0]);
        if (position != wxNOT_FOUND) frame.GoToImage(position);
    }
    // Sent after the block has closed, so the catalog lock is released and the progress window is
    // gone before the views query the catalog again. A frame without a document has no views to
    // notify.
    if (PhothecaDocument* document = frame.GetPhothecaDocument())
        document->NotifyViews(HINT_REQUERY);
}

// ---- Update Thumbnail(s) and Update Image from File ----

void UpdateThumbnails(ImageSetFrameContext& frame) {
    ptPhotheca* catalog = frame.GetPhotheca();
    const wxArrayLong ids = frame.GetSelection();
    if (catalog == nullptr || ids.empty()) return;
    // Collects the ids that the run reports through its callback, so that the views are told about
    // those pictures alone and not about the whole selection.
    wxArrayLong rebuilt;
    {
        ptPhothecaLock lock(catalog);
        FramePrompter prompter(frame.GetDialogParent(), _("Updating thumbnails..."), wxString(),
                               static_cast<int>(ids.size()));
        UpdateThumbnailsRun(catalog, ids, prompter, [&](long id) { rebuilt.Add(id); });
    }
    if (PhothecaDocument* document = frame.GetPhothecaDocument())
        document->NotifyViews(HINT_PICTURES_CHANGED, rebuilt);
}

void UpdateImageFromChosenFile(ImageSetFrameContext& frame) {
    // Lets pending repaints through, with user input blocked, before the file dialog covers the
    // frame; the second yield below clears the area the dialog leaves behind.
    wxSafeYield();
    ptPhotheca* catalog = frame.GetPhotheca();
    const wxArrayLong& ids = frame.GetSelection();
    // One file can replace only one image, so an empty or multiple selection ends the command
    // without a message. This test also makes ids[0] valid.
    if (catalog == nullptr || ids.size() != 1) return;
    std::unique_ptr<ptImageInfo> entry(catalog->GetImageInfo(ids[0]));
    if (!entry) return;
    wxConfigBase* config = wxConfigBase::Get();
    wxFileDialog dialog(frame.GetDialogParent(), _("Choose file(s) to update from"),
                        config->Read("InsertPath", wxGetCwd()), wxString(),
                        MakeImageFileFilter(wxString(), true), wxFD_OPEN);
    if (dialog.ShowModal() != wxID_OK) return;
    wxSafeYield();
    wxBusyCursor busy;
    const wxString chosen = dialog.GetPath();
    // Only the folder is remembered, not the file name: after "/photos/a.jpg" the next dialog
    // starts in "/photos". It is written before the update, so the folder is kept even when the
    // file turns out to be unreadable.
    config->Write("InsertPath", wxFileName(chosen).GetPath());
    config->Flush();
    const long id = entry->GetImageId();
    UpdateImageFromFile(frame, catalog, id, chosen);
    if (PhothecaDocument* document = frame.GetPhothecaDocument())
        document->NotifyViews(HINT_ENTRIES_CHANGED, wxArrayLong(1, id));
}

void UpdateImageFromFile(ImageSetFrameContext& frame, ptPhotheca* catalog, long id,
                         const wxString& path) {
    if (UpdateImageFromFileRun(catalog, id, path) == UpdateFromFileResult::CannotAccess)
        wxMessageBox(_("Unable to access '") + path + "'", AppTitle(), wxOK,
                     frame.GetDialogParent());
}

// ---- Copy or move files into the Photheca ----

void CopyImagesInto(ImageSetFrameContext& frame) {
    // wxMessageBox answers with wxOK or wxCANCEL, not with the wxID_OK of a dialog's ShowModal, so
    // the two constants must not be swapped. Closing the box counts as a refusal.
    if (wxMessageBox(_("CONFIRM:  this will copy selected image files external to\nthe Photheca "
                       "into the Photheca.\n\nContinue?"),
                     AppTitle(), wxOK | wxCANCEL | wxICON_EXCLAMATION,
                     frame.GetDialogParent()) != wxOK)
        return;
    StoreImagesInPhotheca(frame, false);
}

void MoveImagesInto(ImageSetFrameContext& frame) {
    if (wxMessageBox(_("CONFIRM:  this will move selected image files external to\nthe Photheca "
                       "into the Photheca.  Image files moved\nWILL BE REMOVED after the "
                       "copy.\n\nContinue?"),
                     AppTitle(), wxOK | wxCANCEL | wxICON_EXCLAMATION,
                     frame.GetDialogParent()) != wxOK)
        return;
    StoreImagesInPhotheca(frame, true);
}

void StoreImagesInPhotheca(ImageSetFrameContext& frame, bool move) {
    ptPhotheca* catalog = frame.GetPhotheca();
    const wxArrayLong ids = frame.GetSelection();
    if (catalog == nullptr || ids.empty()) return;
    // `move` changes two things here: the verb in the progress texts and the flag handed to the
    // run. Both commands otherwise take the same road, so a change to the locking or refreshing
    // applies to both.
    const wxString verb = move ? _("Moving ") : _("Copying ");
    {
        ptPhothecaLock lock(catalog);
        FramePrompter prompter(frame.GetDialogParent(), verb + _("images..."), verb,
                               static_cast<int>(ids.size()));
        StoreImagesInCatalogRun(catalog, ids, move, prompter);
    }
    frame.RefreshAll();
}

// ---- Move images to a folder ----

void MoveImagesToFolder(ImageSetFrameContext& frame) {
    ptPhotheca* catalog = frame.GetPhotheca();
    const wxArrayLong ids = frame.GetSelection();
    if (catalog == nullptr || ids.empty()) return;
    // Lives until the end of the function because its getters read the controls, which still exist
    // after the modal loop has ended. The run takes folder, overwrite flag and naming option from
    // them.
    MoveImagesDialog dialog(frame.GetDialogParent());
    if (kvShowModalOver(dialog, dialog.GetParent()) != wxID_OK) return;
    {
        ptPhothecaLock lock(catalog);
        FramePrompter prompter(frame.GetDialogParent(), _("Moving images..."), _("Moving"),
                               static_cast<int>(ids.size()));
        MoveImagesToFolderRun(catalog, ids, dialog.GetFolder(), dialog.GetOverwrite(),
                              dialog.GetNamingOption(), prompter);
    }
    frame.RefreshAll();
}

// ---- Update Meta Data ----

void UpdateMetaData(ImageSetFrameContext& frame) {
    ptPhotheca* catalog = frame.GetPhotheca();
    const wxArrayLong ids = frame.GetSelection();
    if (catalog == nullptr || ids.empty()) return;
    {
        ptPhothecaLock lock(catalog);
        FramePrompter prompter(frame.GetDialogParent(), _("Updating meta data..."), wxString(),
                               static_cast<int>(ids.size()));
        // Clears the answer left by an earlier batch. Within this batch it then persists from
        // image to image, because ApplyMetaData reaches the same frame state for each of them.
        IntakeStateOf(frame).metaDataAction = METADATA_IGNORE;
        for (size_t i = 0; i < ids.size(); ++i) {
            const long id = ids[i];
            // Stopping ends the loop between entries: those already updated keep their new values,
            // and the rest are untouched.
            if (!prompter.Progress(static_cast<int>(i),
                                   wxString::Format(_("Updating meta data for image %010ld"), id)))
                break;
            std::unique_ptr<ptImageInfo> entry(catalog->GetImageInfo(id));
            if (!entry) continue;
            // The entry's lists as stored, whole: the update writes them back.
            catalog->ClearError();
            // The results are dropped on purpose: the calls make the entry read its lists, and a
            // failure shows only in the catalog's error state, cleared just before so that it
            // speaks of this entry alone. Going on after a failed read could write incomplete
            // lists back, so such an entry is logged and skipped.
            entry->GetCustomValues();
            entry->GetCategories();
            if (catalog->GetLastError() != PHOTHECA_ERR_NONE) {
                wxLogError("%s", catalog->GetLastErrorText());
                continue;
            }
            std::unique_ptr<wxInputStream> stream(prompter.OpenImageData(catalog, id));
            if (!stream) continue;
            // An image type without a name gives a null pointer, which must not reach the wxString
            // constructor; an empty format name is passed to LoadFile instead.
            const char* format = ImageTypeName(entry->GetImageType());
            imImage image;
            image.LoadFile(*stream, format != nullptr ? wxString(format) : wxString());
            // Closes the stream on the stored image before the entry is written. The decoded
            // picture in `image` is all that the following steps need.
            stream.reset();
            if (!image.Ok()) continue;
            ApplyMetaData(frame, catalog, entry.get(), image);
            // A refused update is reported; the entry keeps its stored values.
            if (!catalog->UpdateImage(entry.get())) wxLogError("%s", catalog->GetLastErrorText());
        }
    }
    frame.RefreshAll();
}
