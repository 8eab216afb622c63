// The editor module's registration. See editor_module.h.
#include "editor/editor_module.h"

#include "app/module_registry.h"
#include "editor/catalog_image_document.h"
#include "editor/image_document.h"

void RegisterEditorModule(ModuleRegistry& registry) {
    registry.makeImageTemplate = [](wxDocManager* manager, const wxString& filter) {
        return static_cast<wxDocTemplate*>(MakeImageDocTemplate(manager, filter));
    };
    registry.openCatalogImage = [](PhothecaDocument* document, long imageId) {
        OpenCatalogImage(document, imageId);
    };
}
