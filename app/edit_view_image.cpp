// Editing and viewing a catalog image. See edit_view_image.h.
#include "app/edit_view_image.h"

#include "app/app_utils.h"
#include "app/application.h"
#include "app/image_locator.h"
#include "app/settings.h"
#include "catalog/image_info.h"
#include "catalog/image_types.h"
#include "catalog/photheca.h"
#include "foundation/platform_helpers.h"
#include "foundation/save_chooser.h"
#include "foundation/shell_open.h"
#include "foundation/stream_utils.h"

#include <wx/config.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include <memory>

namespace {

// What tells editing and viewing apart.
struct OutsideProgram {
    const char* useDefaultKey;
    const char* programKey;
    const char* extractQuestion;  // shown as it stands
    const char* launchFailure;    // translated
};

const OutsideProgram kEditor = {
    kKeyUseDefaultEditor, kKeyEditor,
    "External editor cannot edit an image stored in the Photheca, would you like to extract the "
    "image to a file?",
    "Unable to launch editor!"};
const OutsideProgram kViewer = {
    kKeyUseDefaultViewer, kKeyViewer,
    "External viewer cannot view an image stored in the Photheca, would you like to extract the "
    "image to a file?",
    "Unable to launch viewer!"};

wxString AppTitle() {
    PhothecaApp* app = GetApplication();
    return app != nullptr ? app->m_appTitle : wxString();
}

void Launch(const OutsideProgram& kind, const wxString& path) {
    const wxString program = wxConfigBase::Get()->Read(kind.programKey, wxString());
    // The path is one argument as it stands: no shell sees it, so it is not
    // quoted.
    const bool started =
        program.empty() ? kvShellOpen(path) : kvShellOpen(program, wxArrayString(1, &path));
    if (!started)
        wxMessageBox(wxGetTranslation(kind.launchFailure), AppTitle(), wxOK | wxICON_EXCLAMATION);
}

void OpenImage(const OutsideProgram& kind, wxWindow* parent, ptPhotheca* catalog, long imageId,
               PhothecaDocument* document) {
    if (catalog == nullptr) return;
    if (wxConfigBase::Get()->ReadLong(kind.useDefaultKey, 1) != 0) {
        PhothecaApp* app = GetApplication();
        if (app != nullptr && app->m_modules.openCatalogImage)
            app->m_modules.openCatalogImage(document, imageId);
        return;
    }
    wxString path;
    if (catalog->HasImageFile(imageId)) {
        path = LocateImageFile(parent, catalog, imageId);
    } else {
        if (wxMessageBox(kind.extractQuestion, AppTitle(), wxYES_NO | wxICON_QUESTION, parent) !=
            wxYES)
            return;
        path = ExtractImageToTempFile(parent, catalog, imageId);
    }
    if (!path.empty() && wxFileName::FileExists(path)) Launch(kind, path);
}

}  // namespace

void EditImage(wxWindow* parent, ptPhotheca* catalog, long imageId, PhothecaDocument* document) {
    OpenImage(kEditor, parent, catalog, imageId, document);
}

void ViewImage(wxWindow* parent, ptPhotheca* catalog, long imageId, PhothecaDocument* document) {
    OpenImage(kViewer, parent, catalog, imageId, document);
}

void LaunchExternalEditor(const wxString& path) {
    Launch(kEditor, path);
}

void LaunchExternalViewer(const wxString& path) {
    Launch(kViewer, path);
}

wxString ExtractImageToTempFile(wxWindow* parent, ptPhotheca* catalog, long imageId) {
    std::unique_ptr<wxInputStream> stream(catalog->GetImageStream(imageId, nullptr));
    if (!stream) {
        wxLogError("Unable to read image data!");
        return wxString();
    }
    std::unique_ptr<ptImageInfo> info(catalog->GetImageInfo(imageId));
    if (!info) return wxString();

    wxConfigBase* config = wxConfigBase::Get();
    // Only the name part of the stored file name is proposed: a name from the
    // catalog never chooses the folder.
    wxString name = info->GetFilename();
    name.Trim(true);
    wxFileDialog dialog(
        parent, _("Select temporary image file"), config->Read(kKeyTempImagePath, GetTempFolder()),
        wxFileName(name).GetFullName(), MakeImageFileFilter(_("All Image Files"), true),
        wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    // The copy is written under the name typed, which the chooser asked about.
    wxString path = kvAskSavePath(dialog);
    if (path.empty()) return wxString();

    wxBusyCursor busy;
    config->Write(kKeyTempImagePath, wxFileName(path).GetPath());
    config->Flush();
    if (!kvStreamToFile(*stream, path)) {
        // kvStreamToFile leaves no partial file behind; an outside program is
        // never handed a cut copy.
        wxLogError(_("Unable to write the image to '%s'."), path);
        path.clear();
    }
    return path;
}
