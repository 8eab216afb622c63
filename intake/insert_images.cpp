// The image-set frame's insert command: the Insert Files dialog, then every
// chosen file inserted under a progress dialog.
#include "app/app_utils.h"
#include "app/application.h"
#include "app/document.h"
#include "app/update_hint.h"
#include "browser/image_set_frame_context.h"
#include "catalog/image_info.h"
#include "catalog/image_set.h"
#include "catalog/photheca.h"
#include "foundation/message_box.h"
#include "intake/frame_commands.h"
#include "intake/frame_insert.h"
#include "intake/insert_data.h"
#include "intake/insert_files_dialog.h"
#include "intake/insert_pipeline.h"
#include "intake/meta_data_apply.h"

#include <wx/config.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/progdlg.h>

#include <algorithm>

void InsertImages(ImageSetFrameContext& frame, const wxArrayString& names) {
    ptPhotheca* catalog = frame.GetPhotheca();
    if (catalog == nullptr) return;
    // The catalog is locked only for the insert itself: while a box or the
    // dialog waits on the user the frame behind it reads and draws its entries.
    bool cancel = false;
    InsertData data(catalog);
    IntakeStateOf(frame).metaDataAction = METADATA_IGNORE;
    // A name handed over (a pasted or dropped file list) that is neither a file nor a
    // folder any more is not taken; the user is told which.
    wxString missing;
    for (const wxString& name : names) {
        if (wxFileName::FileExists(name) || wxFileName::DirExists(name))
            data.files.Add(name);
        else
            missing << "\n" << name;
    }
    if (!missing.empty()) {
        PhothecaApp* app = GetApplication();
        kvMessageBox(_("These files no longer exist and were not taken:") + missing,
                     app != nullptr ? app->m_appTitle : wxString(), wxOK | wxICON_WARNING,
                     frame.GetDialogParent());
        // A list of which nothing is left has nothing to offer the dialog.
        if (data.files.empty()) return;
    }

    InsertFilesDialog dialog(frame.GetDialogParent(), &data);
    const bool confirmed =
        kvShowModalOver(dialog, dialog.GetParent()) == wxID_OK && !data.files.empty();
    if (confirmed && data.copyFiles && data.removeFiles) {
        PhothecaApp* app = GetApplication();
        const int answer = wxMessageBox(
            _("WARNING:  You have elected to remove image files after\ninserting into the "
              "Photheca.  The image files will be\npermanently removed!  Make sure you have not "
              "included\nany necessary system files!\n\nDo you wish to continue?"),
            app != nullptr ? app->m_appTitle : wxString(), wxYES_NO | wxICON_EXCLAMATION,
            frame.GetDialogParent());
        if (answer != wxYES) return;
    }
    if (!confirmed) return;
    // Only a folder the user confirmed replaces the remembered one.
    if (!dialog.GetInsertPath().empty()) {
        wxConfigBase::Get()->Write("InsertPath", dialog.GetInsertPath());
        wxConfigBase::Get()->Flush();
    }
    catalog->Lock(true);
    if (data.defaults && !catalog->SetDefaultImageInfo(data.defaults.get()))
        wxLogError("%s", catalog->GetLastErrorText());

    const int count = static_cast<int>(data.files.size());
    wxProgressDialog progress(
        _("Inserting images..."), _("Inserting ") + AbbreviatePath(data.files[0], 50), count,
        frame.GetDialogParent(), wxPD_CAN_ABORT | wxPD_APP_MODAL | wxPD_AUTO_HIDE);
    progress.SetSize(wxSize(500, progress.GetSize().y));
    progress.Centre();
    InsertFileOptions options;
    options.editProperties = data.editProperties;
    options.copyFiles = data.copyFiles;
    options.removeFiles = data.removeFiles;
    options.templateRecord = data.useDefaults ? data.defaults.get() : nullptr;
    options.ignoreMetaData = data.ignoreMetaData;
    options.skipDups = data.skipDups;
    FrameInsertHooks hooks(frame);
    MetaDataApplier applier = MakeFrameApplier(frame, catalog);
    {
        // The files are read ahead on one worker per core; each is inserted
        // here, in the list's order, as InsertImageFile would insert it.
        InsertBatch batch(data.files, catalog->GetThumbDimensions(), 0);
        for (int i = 0; i < count && !cancel; ++i) {
            const wxString& name = data.files[static_cast<size_t>(i)];
            if (!progress.Update(i, _("Inserting ") + AbbreviatePath(name, 50))) break;
            batch.Insert(static_cast<size_t>(i), catalog, options, hooks, applier, &cancel);
        }
    }
    catalog->Unlock();
    if (PhothecaDocument* document = frame.GetPhothecaDocument())
        document->NotifyViews(HINT_ENTRIES_CHANGED);
}
