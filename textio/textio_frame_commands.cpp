// The image-set frame's "Import from Text File" and "Export to Text File"
// commands: the dialog, the stored settings, the run under a progress dialog,
// and the views told of new entries. See textio_frame_commands.h.
#include "textio/textio_frame_commands.h"

#include "app/application.h"
#include "app/document.h"
#include "app/update_hint.h"
#include "browser/browser_ids.h"
#include "browser/image_set_commands.h"
#include "browser/image_set_frame_context.h"
#include "catalog/image_info.h"
#include "catalog/image_set.h"
#include "catalog/photheca.h"
#include "foundation/message_box.h"
#include "intake/frame_commands.h"
#include "intake/meta_data_apply.h"
#include "textio/export_dialog.h"
#include "textio/field_text.h"
#include "textio/import_dialog.h"
#include "textio/import_inserter.h"
#include "textio/text_export.h"
#include "textio/text_import.h"
#include "textio/textio_progress.h"
#include "textio/textio_settings.h"

#include <wx/intl.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/window.h>

// Runs the text import and the text export for the image-set frame. Each command function fills a
// settings object on its stack, lets a dialog edit it, saves it on OK and passes the same object
// on, so the run uses exactly what was confirmed. ImportFromTextFile and ExportToTextFile do the
// work and take their settings ready made, without loading or saving them. An import that ran ends
// by notifying the document's views, while an export notifies none.
void AttachTextIoFrameCommands(FrameActionRegistry& registry) {
    registry.Attach(ID_IMPORT_TEXT, [](ImageSetFrameContext& frame, wxCommandEvent&) {
        ImportFromTextFileCommand(frame);
    });
    registry.Attach(ID_EXPORT_TEXT, [](ImageSetFrameContext& frame, wxCommandEvent&) {
        ExportToTextFileCommand(frame);
    });
}

void ImportFromTextFileCommand(ImageSetFrameContext& frame) {
    ptPhotheca* catalog = frame.GetPhotheca();
    if (catalog == nullptr || catalog->IsReadOnly()) return;
    ImportSettings settings;
    settings.TargetPhotheca = catalog;
    // The destructor of `settings` deletes this object, so the pointer must not be used after the
    // command returns. Load() does not touch it.
    settings.DefaultImageInfo = catalog->GetDefaultImageInfo();
    settings.Load();
    ImportDialog dialog(frame.GetDialogParent(), &settings, catalog);
    // Leaving the dialog any other way skips Save(), so the stored settings keep their earlier
    // values.
    if (kvShowModalOver(dialog, dialog.GetParent()) != wxID_OK) return;
    // Saved before the run, so the choices are kept even if the removal warning is then answered
    // with No.
    settings.Save();
    if (settings.DefaultImageInfo != nullptr)
        catalog->SetDefaultImageInfo(settings.DefaultImageInfo);
    ImportFromTextFile(frame, settings);
    frame.GetDialogParent()->SetFocus();
}

// Only the catalog's presence is checked here; ruling out a read-only one is up to the caller, as
// ImportFromTextFileCommand does.
void ImportFromTextFile(ImageSetFrameContext& frame, ImportSettings& settings) {
    ptPhotheca* catalog = frame.GetPhotheca();
    if (catalog == nullptr) return;
    // The question appears only when both flags are set, and any answer but Yes ends the run
    // before anything is imported.
    if (settings.CopyFiles && settings.RemoveFiles) {
        PhothecaApp* app = GetApplication();
        const int answer = wxMessageBox(
            _("WARNING:  You have elected to remove image files after\nimporting into the "
              "Photheca.  The image files will be\npermanently removed!  Make sure you have "
              "not included\nany necessary system files!\n\nDo you wish to continue?"),
            app != nullptr ? app->m_appTitle : wxString(), wxYES_NO | wxICON_EXCLAMATION);
        if (answer != wxYES) return;
    }
    if (!frame.GetDialogParent()->IsEnabled()) wxLogError("ImageSetChildWindow is not enabled!");
    // Each run starts the meta-data questions afresh, as an insert batch does.
    IntakeStateOf(frame).metaDataAction = METADATA_IGNORE;
    FrameImageInserter inserter(frame);
    // Construction only stores these values; the window appears when Start() is called.
    TextIoProgressDialog progress(frame.GetDialogParent(), _("Importing images..."),
                                  _("Importing... "), true, 500);
    const ImportResult result =
        ImportEntries(settings, *catalog, inserter, &progress, ImportExportDateFormat());
    // Comes before the test of `ran`, so the error is shown even when no import took place.
    if (!result.fileStatusError.empty())
        wxMessageBox(result.fileStatusError, _("Import Image"), wxOK, frame.GetDialogParent());
    if (!result.ran) return;
    if (PhothecaDocument* document = frame.GetPhothecaDocument())
        document->NotifyViews(HINT_ENTRIES_CHANGED);
}

void ExportToTextFileCommand(ImageSetFrameContext& frame) {
    if (frame.GetImageSet() == nullptr) return;
    ExportSettings settings;
    // Load() does not read this flag, so the dialog starts with the value given here.
    settings.FieldDefsFirstLine = true;
    settings.Load();
    ExportDialog dialog(frame.GetDialogParent(), &settings, frame.GetPhotheca());
    if (kvShowModalOver(dialog, dialog.GetParent()) != wxID_OK) return;
    settings.Save();
    ExportToTextFile(frame, settings);
}

void ExportToTextFile(ImageSetFrameContext& frame, ExportSettings& settings) {
    ptImageSet* set = frame.GetImageSet();
    if (set == nullptr) return;
    // No time displays, and a width of 0 leaves the dialog at the toolkit's own size.
    TextIoProgressDialog progress(frame.GetDialogParent(), _("Exporting..."), _("Exporting"), false,
                                  0);
    ExportEntries(settings, *set, frame.GetSelection(), &progress, ImportExportDateFormat());
}
