// The catalog documents. See catalog_documents.h.
#include "app/catalog_documents.h"

#include "app/app_utils.h"
#include "app/application.h"
#include "app/doc_manager.h"
#include "app/login_dialog.h"
#include "app/settings.h"
#include "app/view.h"
#include "catalog/image_set.h"
#include "catalog/photheca.h"
#include "catalog/query_conditions.h"
#include "catalog/vocabulary.h"
#include "catalog/xb_photheca.h"
#include "foundation/message_box.h"
#include "foundation/save_chooser.h"
#include "sqlstore/sql_photheca.h"

#include <wx/config.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include <algorithm>
#include <vector>

wxIMPLEMENT_DYNAMIC_CLASS(xbPhothecaDocument, PhothecaDocument);
wxIMPLEMENT_DYNAMIC_CLASS(sqlitePhothecaDocument, PhothecaDocument);

namespace {

// What the two kinds differ in.
struct CatalogKind {
    ptPhotheca* (*make)(WordFilter* filter);
    const char* extension;  // "phb" or "phx"
    const char* filter;     // appended to the application title
    bool asksLogin;
    // The files and folders a new catalog of that path replaces beside its main file
    // (that file included), when there are such: null for a catalog of one file.
    wxArrayString (*setFiles)(const wxString& path);
};

ptPhotheca* MakeXbPhotheca(WordFilter* filter) {
    return new xbPhotheca(filter);
}
ptPhotheca* MakeSqlitePhotheca(WordFilter* filter) {
    return new sqlitePhotheca(filter);
}

const CatalogKind kXbKind = {MakeXbPhotheca, "phb", " Photheca PHB files (*.phb)|*.phb", false,
                             ExistingXbPhothecaFiles};
const CatalogKind kSqliteKind = {MakeSqlitePhotheca, "phx", " Photheca PHX files (*.phx)|*.phx",
                                 true, nullptr};

void ShowCatalogError(ptPhotheca* photheca) {
    wxBusyCursorSuspender notBusy;
    wxMessageBox(photheca->GetLastErrorText(), PhothecaErrorText(photheca->GetLastError()), wxOK);
}

void RememberLastPhotheca(const wxString& path) {
    if (wxConfigBase* config = wxConfigBase::Get()) {
        config->Write(kKeyLastPhotheca, path);
        config->Flush();
    }
}

// The other registered document of the same file, if any.
wxDocument* FindOtherDocument(wxDocManager* manager, wxDocument* self, const wxString& path) {
    const wxFileName wanted(path);
    for (wxDocument* document : manager->GetDocumentsVector()) {
        if (document == self || document->GetFilename().empty()) continue;
        if (wanted.SameAs(wxFileName(document->GetFilename()))) return document;
    }
    return nullptr;
}

// The question asked before a new XBase Photheca `path` replaces `files`, the
// files and folders of its set that are there (ExistingXbPhothecaFiles): the
// folders first, then the files, each named up to twelve and the rest counted;
// empty when nothing is to be asked. `chooserAsked` is the name the
// chooser itself asked about replacing (empty when it asked nothing), which is
// not asked about again.
wxString ReplaceSetQuestion(const wxString& path, const wxArrayString& files,
                            const wxString& chooserAsked) {
    const bool settingsThere = files.Index(path) != wxNOT_FOUND;
    const bool settingsAsked =
        settingsThere && !chooserAsked.empty() && wxFileName(path).SameAs(chooserAsked);
    // The folders first: they hold the pictures, and the list names only the
    // first few of a set's many tables and indexes.
    std::vector<wxString> named(files.begin(), files.end());
    std::stable_partition(named.begin(), named.end(),
                          [](const wxString& file) { return wxDirExists(file); });
    wxString list;
    size_t listed = 0;
    constexpr size_t kMostNamed = 12;
    for (const wxString& file : named) {
        if (file == path) continue;
        if (++listed > kMostNamed) continue;
        list << "\n" << wxFileName(file).GetFullName();
        if (wxDirExists(file)) list << _(" (a folder, with every file in it)");
    }
    if (listed > kMostNamed)
        list << "\n"
             << wxString::Format(_("and %u more"), static_cast<unsigned>(listed - kMostNamed));
    if (settingsAsked)
        return listed == 0
                   ? wxString()
                   : wxString::Format(_("These files of the Photheca '%s' are deleted "
                                        "with it:%s\n\nDo you really want to replace them?"),
                                      path, list);
    if (settingsThere)
        return wxString::Format(_("File '%s' already exists, do you really want to overwrite it?"),
                                path) +
               (listed == 0 ? wxString()
                            : wxString::Format(_("\n\nThese files of its Photheca are deleted "
                                                 "with it:%s"),
                                               list));
    if (listed == 0) return wxString();
    return wxString::Format(_("Files of a Photheca '%s' already exist, do you really want to "
                              "overwrite them?\n%s"),
                            path, list);
}

// Asks for the file of a new Photheca; empty when the user gives up. A name
// typed without the kind's extension gets it; replacing an existing file of
// the completed name is asked once (kvAskSavePath), and for a Photheca of
// several files once about all those of its set that are there, each named.
wxString AskForNewFile(PhothecaApp* app, const CatalogKind& kind) {
    wxFileDialog dialog(nullptr, _("Photheca to Create"), app->m_docManager->GetLastDirectory(),
                        wxString(), app->m_appTitle + kind.filter,
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    auto complete = [&kind](const wxString& chosen) {
        if (wxFileName(chosen).GetExt().Lower() == kind.extension) return chosen;
        return chosen + "." + kind.extension;
    };
    if (kind.setFiles == nullptr) return kvAskSavePath(dialog, complete);
    if (dialog.ShowModal() != wxID_OK) return wxString();
    const wxString chosen = dialog.GetPath();
    if (chosen.empty()) return wxString();
    // GTK has asked about the chosen name when it exists.
    const wxString path = complete(chosen);
    // An open Photheca is refused by the caller; there is nothing to ask about it.
    if (FindOtherDocument(app->m_docManager, nullptr, path) != nullptr) return path;
    const wxString question = ReplaceSetQuestion(path, kind.setFiles(path), chosen);
    if (question.empty()) return path;
    // No is the default: a Return typed on through the chooser keeps the files.
    const int answer = kvMessageBox(question, _("Confirm"),
                                    wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, dialog.GetParent());
    return answer == wxYES ? path : wxString();
}

// Runs the first query and makes the first view over its set, named
// `setName`, through the registered view maker (a plain view without a window
// when no module registered one). Null, with the catalog's error shown, when
// the query gives no set.
PhothecaView* MakeFirstView(PhothecaDocument* document, PhothecaApp* app, const wxString& setName,
                            long flags) {
    ptPhotheca* photheca = document->GetPhotheca();
    SavedQuery query;
    query.SetDescription("untitled");
    ptImageSet* set = photheca->Query(query.GetConditions(), app->m_hideDeleted, nullptr);
    if (set == nullptr) {
        ShowCatalogError(photheca);
        return nullptr;
    }
    if (app->m_modules.makeImageSetView)
        return app->m_modules.makeImageSetView(document, set, query, setName, flags);
    delete set;
    auto* view = new PhothecaView;
    view->SetDocument(document);
    if (!view->OnCreate(document, flags)) return nullptr;
    return view;
}

// The login loop of invariant (2).
bool LogIn(ptPhotheca* photheca, PhothecaApp* app) {
    if (!photheca->SupportsUsers() || !photheca->IsLoginRequired()) return true;
    wxString user;
    wxString password;
    for (;;) {
        {
            wxBusyCursorSuspender notBusy;
            if (!RunLoginDialog(app->GetTopWindow(), user, password)) return false;
        }
        if (photheca->LoginUser(wxString(user).Trim(true), wxString(password).Trim(true)))
            return true;
        if (photheca->GetLastError() != PHOTHECA_ERR_INVALID_USER) {
            ShowCatalogError(photheca);
            return false;
        }
        wxLogError(_("Invalid username or password!"));
    }
}

bool CreateRoad(PhothecaDocument* document, PhothecaApp* app, const CatalogKind& kind, long flags) {
    const wxString path = AskForNewFile(app, kind);
    if (path.empty()) return false;
    app->m_docManager->SetLastDirectory(wxFileName(path).GetPath());
    if (FindOtherDocument(app->m_docManager, document, path) != nullptr) {
        wxMessageBox(
            wxString::Format(
                _("%s is currently open.  Close it before creating a Photheca in its place."),
                path),
            app->m_appTitle, wxOK | wxICON_EXCLAMATION);
        return false;
    }
    ptPhotheca* photheca = document->GetPhotheca();
    if (auto* sql = dynamic_cast<sqlitePhotheca*>(photheca)) {
        wxConfigBase* config = wxConfigBase::Get();
        sql->SetInitialAdministratorPassword(
            config != nullptr ? config->Read(kKeyInitialAdminPassword, wxString()) : wxString());
    }
    bool created;
    {
        wxBusyCursor busy;
        created = photheca->Create(path);
    }
    if (!created) {
        ShowCatalogError(photheca);
        return false;
    }
    if (app->m_modules.editNewPhotheca)
        app->m_modules.editNewPhotheca(app->GetTopWindow(), photheca);

    PhothecaView* view = MakeFirstView(document, app, _("Complete"), flags);
    if (view == nullptr) return false;
    document->SetFilename(path, true);
    app->m_docManager->AddFileToHistory(path);
    view->Activate(true);
    RememberLastPhotheca(path);
    return true;
}

bool OpenRoad(PhothecaDocument* document, PhothecaApp* app, const CatalogKind& kind,
              const wxString& path, long flags) {
    if (wxDocument* other = FindOtherDocument(app->m_docManager, document, path)) {
        other->Activate();
        return false;
    }
    wxBusyCursor busy;
    ptPhotheca* photheca = document->GetPhotheca();
    if (!photheca->Open(path)) {
        ShowCatalogError(photheca);
        return false;
    }
    if (kind.asksLogin && !LogIn(photheca, app)) return false;
    document->SetTitle(wxFileName(path).GetFullName());
    document->SetFilename(path, false);
    PhothecaView* view = MakeFirstView(document, app, _("All Images"), flags);
    if (view == nullptr) return false;
    view->Activate(true);
    RememberLastPhotheca(path);
    return true;
}

bool RunOnCreate(PhothecaDocument* document, const CatalogKind& kind, const wxString& path,
                 long flags) {
    PhothecaApp* app = GetApplication();
    if (app == nullptr || app->m_docManager == nullptr) return false;
    document->SetPhotheca(kind.make(&app->m_stopWords));
    if (path.empty()) return CreateRoad(document, app, kind, flags);
    return OpenRoad(document, app, kind, path, flags);
}

}  // namespace

bool xbPhothecaDocument::OnCreate(const wxString& path, long flags) {
    return RunOnCreate(this, kXbKind, path, flags);
}

bool sqlitePhothecaDocument::OnCreate(const wxString& path, long flags) {
    return RunOnCreate(this, kSqliteKind, path, flags);
}
