// The browser module's registration. See browser_module.h.
#include "browser/browser_module.h"

#include "app/document.h"
#include "app/module_registry.h"
#include "browser/image_set_view.h"
#include "browser/query_dialog.h"
#include "catalog/query_conditions.h"
#include "foundation/message_box.h"

#include <wx/intl.h>

namespace {

PhothecaView* MakeImageSetView(PhothecaDocument* document, ptImageSet* set, const SavedQuery& query,
                               const wxString& setName, long flags) {
    auto* view = new ImageSetView(set, &query);
    if (!setName.empty() && setName != _("All Images")) view->SetImageSetName(setName);
    view->SetDocument(document);
    if (!view->OnCreate(document, flags)) {
        // Deleting the view takes it off the document and deletes the set.
        delete view;
        return nullptr;
    }
    return view;
}

// The query editor of the Photheca properties' saved queries: the
// conditions change, the description stays (it names the saved query).
bool EditQuery(wxWindow* parent, SavedQuery& query, ptPhotheca* photheca, const wxString& prompt,
               const wxString& title) {
    const wxString description = query.GetDescription();
    QueryDialog dialog(parent, &query, photheca, prompt, title, false);
    if (kvShowModalOver(dialog, dialog.GetParent()) != wxID_OK) return false;
    query.SetDescription(description);
    return true;
}

}  // namespace

void RegisterBrowserModule(ModuleRegistry& registry) {
    registry.makeImageSetView = MakeImageSetView;
    registry.imageSetViewClass = wxCLASSINFO(ImageSetView);
    registry.editQuery = EditQuery;
}
