// The image-set frame's "Import from Text File" and "Export to Text File"
// commands: the dialog, the stored settings, the run under a progress dialog,
// and the views told of new entries.
#include "app/application.h"
#include "app/document.h"
#include "app/update_hint.h"
#include "browser/image_set_frame.h"
#include "catalog/image_info.h"
#include "catalog/image_set.h"
#include "catalog/photheca.h"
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

void ImageSetChildFrame::OnImportFromTextFile(wxCommandEvent& /*event*/) {
    ptPhotheca* catalog = m_imageSet != nullptr ? m_imageSet->GetPhotheca() : nullptr;
    if (catalog == nullptr || catalog->IsReadOnly()) return;
    ImportSettings settings;
    settings.TargetPhotheca = catalog;
    settings.DefaultImageInfo = catalog->GetDefaultImageInfo();
    settings.Load();
    ImportDialog dialog(this, &settings, catalog);
    if (dialog.ShowModal() != wxID_OK) return;
    settings.Save();
    if (settings.DefaultImageInfo != nullptr)
        catalog->SetDefaultImageInfo(settings.DefaultImageInfo);
    ImportFromTextFile(settings);
    SetFocus();
}

void ImageSetChildFrame::ImportFromTextFile(ImportSettings& settings) {
    ptPhotheca* catalog = m_imageSet != nullptr ? m_imageSet->GetPhotheca() : nullptr;
    if (catalog == nullptr) return;
    if (settings.CopyFiles && settings.RemoveFiles) {
        PhothecaApp* app = GetApplication();
        const int answer = wxMessageBox(
            _("WARNING:  You have elected to remove image files after\nimporting into the "
              "Photheca.  The image files will be\npermanently removed!  Make sure you have "
              "not included\nany necessary system files!\n\nDo you wish to continue?"),
            app != nullptr ? app->m_appTitle : wxString(), wxYES_NO | wxICON_EXCLAMATION);
        if (answer != wxYES) return;
    }
    if (!IsEnabled()) wxLogError("ImageSetChildWindow is not enabled!");
    // Each run starts the meta-data questions afresh, as an insert batch does.
    m_metaDataAction = METADATA_IGNORE;
    FrameImageInserter inserter(*this);
    TextIoProgressDialog progress(this, _("Importing images..."), _("Importing... "), true, 500);
    const ImportResult result =
        ImportEntries(settings, *catalog, inserter, &progress, ImportExportDateFormat());
    if (!result.ran) return;
    if (PhothecaDocument* document = GetPhothecaDocument()) {
        PhothecaUpdateHint hint(HINT_ENTRIES_CHANGED);
        document->UpdateAllViews(nullptr, &hint);
    }
}

void ImageSetChildFrame::OnExportToTextFile(wxCommandEvent& /*event*/) {
    if (m_imageSet == nullptr) return;
    ExportSettings settings;
    settings.FieldDefsFirstLine = true;
    settings.Load();
    ExportDialog dialog(this, &settings, m_imageSet->GetPhotheca());
    if (dialog.ShowModal() != wxID_OK) return;
    settings.Save();
    ExportToTextFile(settings);
}

void ImageSetChildFrame::ExportToTextFile(ExportSettings& settings) {
    if (m_imageSet == nullptr) return;
    TextIoProgressDialog progress(this, _("Exporting..."), _("Exporting"), false, 0);
    ExportEntries(settings, *m_imageSet, GetSelection(), &progress, ImportExportDateFormat());
}
