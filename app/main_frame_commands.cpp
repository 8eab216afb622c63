// The main frame's commands: Preferences, Delete Photheca, Visit website,
// Acquire Image, Select Source and About. See main_frame.h and
// main_frame_commands.h.
#include "app/main_frame_commands.h"

#include "app/app_utils.h"
#include "app/application.h"
#include "app/main_frame.h"
#include "app/preferences_dialog.h"
#include "app/settings.h"
#include "catalog/xb_photheca.h"
#include "foundation/message_box.h"
#include "foundation/shell_open.h"
#include "sqlstore/sql_photheca.h"

#include <magick/api.h>
#include <sodium.h>
#include <sqlite3.h>
#include <wx/docview.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>
#include <wx/version.h>

namespace {

wxString AppTitle() {
    PhothecaApp* app = GetApplication();
    return app != nullptr ? app->m_appTitle : wxString(kProductName);
}

}  // namespace

// Both paths are made absolute, with "~" and dots resolved, before they are compared, so
// "~/a/../b.phb" finds a document opened by its full path. Environment variables are left
// unexpanded: a "$" in a name stays a plain character. Documents without a file name are passed
// over. The caller does not own the document returned.
wxDocument* FindOpenDocumentOf(wxDocManager* manager, const wxString& path) {
    if (manager == nullptr || path.empty()) return nullptr;
    wxFileName wanted(path);
    wanted.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_TILDE | wxPATH_NORM_ABSOLUTE);
    for (wxDocument* document : manager->GetDocumentsVector()) {
        const wxString file = document->GetFilename();
        if (file.empty()) continue;
        wxFileName open(file);
        open.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_TILDE | wxPATH_NORM_ABSOLUTE);
        if (open.SameAs(wanted)) return document;
    }
    return nullptr;
}

// Judged by the extension alone, in upper or lower case, without opening the file: "Trip.PHB" is
// XBase, while "trip.phb.bak" has the extension "bak" and gives None.
PhothecaKind PhothecaKindOf(const wxString& path) {
    const wxString extension = wxFileName(path).GetExt().Lower();
    if (extension == "phb") return PhothecaKind::XBase;
    if (extension == "phx") return PhothecaKind::Sql;
    return PhothecaKind::None;
}

// The result tells only whether the extension was recognised; files that could not be removed are
// reported through `notRemoved`, so a caller must look at both. With None nothing is touched and
// the array stays as it was.
bool DeletePhothecaFiles(const wxString& path, wxArrayString& notRemoved) {
    switch (PhothecaKindOf(path)) {
        case PhothecaKind::XBase:
            DeleteXbPhothecaFiles(path, &notRemoved);
            return true;
        case PhothecaKind::Sql:
            DeleteSqlitePhothecaFiles(path, &notRemoved);
            return true;
        case PhothecaKind::None:
            break;
    }
    return false;
}

wxString MakeAboutMessage(const wxString& title, const wxString& extra, int osMajor, int osMinor) {
    wxString message;
    message << title << ", Version " << kProgramVersion << "\n";
    // The wxWidgets and GraphicsMagick versions are constants from the headers built against,
    // while the SQLite and libsodium calls further down ask the library in use.
    message << wxString::Format(_("Built with %s and GraphicsMagick %s"), wxVERSION_STRING,
                                MagickLibVersionText)
            << "\n";
    message << wxString::Format(_("SQLite %s and libsodium %s"), sqlite3_libversion(),
                                sodium_version_string())
            << "\n";
    message << _("Copyright (c) ") << kVendorName << "\n";
    message << "\n";
    message << wxString::Format("Quantum Depth: %d", static_cast<int>(QuantumDepth)) << "\n";
    message << wxString::Format("OS Version %d.%d", osMajor, osMinor) << "\n";
    message << "Multi-User\n";
    message << "\n";
    message << extra;
    return message;
}

void MainFrame::OnPreferences(wxCommandEvent& /*event*/) {
    PreferencesDialog dialog(this);
    kvShowModalOver(dialog, dialog.GetParent());
}

void MainFrame::OnDeletePhotheca(wxCommandEvent& /*event*/) {
    wxDocManager* manager = GetDocumentManager();
    const wxString title = AppTitle();
    const wxString filter = title + _(" Photheca PHB files (*.phb)|*.phb") + "|" + title +
                            _(" Photheca PHX files (*.phx)|*.phx");
    wxFileDialog dialog(nullptr, _("Select Photheca to Delete"),
                        manager != nullptr ? manager->GetLastDirectory() : wxString(), wxString(),
                        filter, wxFD_OPEN);
    if (dialog.ShowModal() != wxID_OK) return;
    const wxString path = dialog.GetPath();
    if (path.empty()) return;

    // Looks through the open documents anew at each call, so the second use sees what was opened
    // in the meantime. True means the box was shown and the command must stop.
    auto refuseIfOpen = [&]() {
        if (FindOpenDocumentOf(manager, path) == nullptr) return false;
        wxMessageBox(wxString::Format(_("%s is currently open.  Close before deleting!"), path),
                     title, wxOK | wxICON_WARNING, this);
        return true;
    };
    if (refuseIfOpen()) return;
    // Through the program's box step: without a window manager a plain box
    // never gets the keyboard, so Tab and the arrows could not move it off
    // Yes, and a Return meant for No deleted the Photheca.
    const int answer = kvMessageBox(
        _("Confirm:  Deleting the selected Photheca will remove all images\nstored in the "
          "Photheca and related data files from your system.\n\nContinue?"),
        title, wxYES_NO | wxICON_WARNING, this);
    if (answer != wxYES) return;
    // A second start may have handed this very file over while the question
    // was up.
    if (refuseIfOpen()) return;

    wxArrayString notRemoved;
    bool known;
    {
        // The inner scope ends the busy cursor before the result boxes below come up.
        wxBusyCursor busy;
        known = DeletePhothecaFiles(path, notRemoved);
        if (manager != nullptr) manager->SetLastDirectory(wxFileName(path).GetPath());
    }
    // A Photheca whose settings file went leaves the file history: choosing it would
    // only answer that it is missing.
    if (known && !wxFileName::FileExists(path) && manager != nullptr &&
        manager->GetFileHistory() != nullptr) {
        wxFileHistory* history = manager->GetFileHistory();
        const wxFileName deleted(path);
        // Counts down because removing an entry moves the later ones up. With three entries i
        // takes 2, 1 and 0 in the body; the test is made on the value before the decrement, so no
        // wrapped index is used and an empty history is skipped.
        for (size_t i = history->GetCount(); i-- > 0;)
            if (wxFileName(history->GetHistoryFile(i)).SameAs(deleted))
                history->RemoveFileFromHistory(i);
    }
    if (!known) {
        wxMessageBox(wxString::Format(_("%s is not a Photheca: nothing was deleted."), path), title,
                     wxOK | wxICON_WARNING, this);
    } else if (!notRemoved.empty()) {
        wxString list;
        for (const wxString& file : notRemoved) list << "\n" << file;
        // The selected file itself decides the wording: if it is gone and, say, one image file
        // stayed, the deletion was partial; if it is still there, the Photheca is reported as not
        // deleted.
        const bool partly = !wxFileName::FileExists(path);
        wxMessageBox(wxString::Format(partly ? _("The Photheca %s was only partly deleted. These "
                                                 "files could not be removed:%s")
                                             : _("The Photheca %s was not deleted. These files "
                                                 "could not be removed:%s"),
                                      path, list),
                     title, wxOK | wxICON_WARNING, this);
    }
}

void MainFrame::OnVisitWebsite(wxCommandEvent& /*event*/) {
    PhothecaApp* app = GetApplication();
    const wxString website = app != nullptr ? app->m_website : wxString();
    // Nothing is said on success. On failure the box spells out the address so that the user can
    // enter it by hand.
    if (kvShellOpen(website)) return;
    wxMessageBox(_("Unable to launch web browser!\n\nUse your browser to visit: ") + website,
                 AppTitle(), wxOK | wxICON_WARNING);
}

void MainFrame::OnAcquireImage(wxCommandEvent& /*event*/) {
    // Lives until the handler returns, so the cursor covers both the scan and the opening of the
    // image.
    wxBusyCursor busy;
    PhothecaApp* app = GetApplication();
    wxAQProvider* provider = app != nullptr ? app->m_acquireProvider : nullptr;
    if (provider == nullptr) return;
    if (provider->AcquireImage(true, nullptr, nullptr) != 0) return;
    const wxImage image = provider->GetImage();
    // A non-null provider implies a non-null `app`, which is why `app` is used here without a
    // test. The hook may be unset, so it is checked before the call.
    if (!image.IsOk() || !app->m_modules.openAcquiredImage) return;
    app->m_modules.openAcquiredImage(GetDocumentManager(), image);
}

void MainFrame::OnSelectSource(wxCommandEvent& /*event*/) {
    PhothecaApp* app = GetApplication();
    wxAQProvider* provider = app != nullptr ? app->m_acquireProvider : nullptr;
    if (provider == nullptr) return;
    // Declared outside the scope, since the code is examined after the busy cursor is gone. The
    // warning goes to the log, which OnIdle flushes.
    wxAQReturnCode code;
    {
        wxBusyCursor busy;
        // Lets pending events, such as repaints, be handled before SelectSource takes over.
        wxYield();
        code = provider->SelectSource(wxString(), true, nullptr);
    }
    // Without a scanner the selection dialog has nothing to offer and does
    // not come up; a cancelled or otherwise failed selection says nothing.
    if (code == wxAQ_RC_NOSOURCE) wxLogWarning(_("No scanner was found."));
}

void MainFrame::OnAbout(wxCommandEvent& /*event*/) {
    PhothecaApp* app = GetApplication();
    int major = 0;
    int minor = 0;
    wxGetOsVersion(&major, &minor);
    const wxString title = AppTitle();
    // Without an application object the box still comes up, with the product name as title and an
    // empty extra text.
    wxMessageBox(
        MakeAboutMessage(title, app != nullptr ? app->m_extraAboutText : wxString(), major, minor),
        _("About ") + title, wxOK | wxICON_INFORMATION | wxCENTRE);
}
