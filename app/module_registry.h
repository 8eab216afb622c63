// ModuleRegistry: what the window modules hand the shell at start-up.
//
// app/ lies below every window module (admin, browser, intake, textio,
// editor) and never names their classes. What the shell needs of them it asks
// through the hooks below, which each module fills from its registration
// function (RegisterBrowserModule and so on) before the application object
// starts up; program/ calls every registration function (program/modules.h).
//
// An empty hook means that no module provides it. The shell then does
// without: a catalog document gets a plain view without a window, a new
// Photheca skips its properties step, image files cannot be opened, and
// scanning stays disabled.
//
// GUI thread only. Filled once, before StartUp; read afterwards.
#ifndef APP_MODULE_REGISTRY_H
#define APP_MODULE_REGISTRY_H

#include <wx/string.h>

#include <functional>

class PhothecaDocument;
class PhothecaView;
class SavedQuery;
class ptImageSet;
class ptPhotheca;
class wxAQProvider;
class wxClassInfo;
class wxDocManager;
class wxDocTemplate;
class wxImage;
class wxWindow;

struct ModuleRegistry {
    // The first view of a catalog document: a view over `set` (taken over in
    // every case) made by `query`, named `setName`, associated with
    // `document` and created with `flags`. Returns the created view, or null
    // when it could not be created (the set is then deleted).
    std::function<PhothecaView*(PhothecaDocument* document, ptImageSet* set,
                                const SavedQuery& query, const wxString& setName, long flags)>
        makeImageSetView;

    // The view class the catalog document templates name (File > New View
    // and the framework's own view creation). Null: the plain PhothecaView.
    wxClassInfo* imageSetViewClass = nullptr;

    // The query editor (the image-set browser's query dialog) for the saved
    // queries of the Photheca properties: edits the conditions of `query` (not
    // its description) for `photheca`, showing `prompt` and `title`; true when
    // the user accepted. Empty: saved queries can be removed but not edited.
    std::function<bool(wxWindow* parent, SavedQuery& query, ptPhotheca* photheca,
                       const wxString& prompt, const wxString& title)>
        editQuery;

    // The Photheca properties editor shown after a Photheca was created.
    // `photheca` is open; the editor applies what the user accepts.
    std::function<void(wxWindow* parent, ptPhotheca* photheca)> editNewPhotheca;

    // Makes and registers with `manager` the document template of image
    // files, with every extension of the program's format table. Returns
    // the template (owned by the manager).
    std::function<wxDocTemplate*(wxDocManager* manager, const wxString& filter)> makeImageTemplate;

    // The scanner provider, or null when scanning is not available. Called
    // once at start-up; the provider lives until the program ends.
    std::function<wxAQProvider*()> defaultAcquireProvider;

    // Shows `image` (just acquired from a scanner) in the image editor as a
    // new, untitled and modified document with its own undo history and
    // view, registered with `manager`. Empty: acquired images cannot be shown.
    std::function<void(wxDocManager* manager, const wxImage& image)> openAcquiredImage;

    // Opens the entry `imageId` of `document`'s catalog in the image editor,
    // in a new window of its own (a failure is reported by the editor). Empty:
    // catalog images cannot be edited or viewed inside the program.
    std::function<void(PhothecaDocument* document, long imageId)> openCatalogImage;
};

#endif  // APP_MODULE_REGISTRY_H
