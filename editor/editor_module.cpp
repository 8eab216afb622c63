// The editor module's registration. See editor_module.h.
#include "editor/editor_module.h"

#include "app/module_registry.h"
#include "editor/catalog_image_document.h"
#include "editor/image_document.h"
#include "foundation/image.h"

#include <wx/image.h>

void RegisterEditorModule(ModuleRegistry& registry) {
    registry.makeImageTemplate = [](wxDocManager* manager, const wxString& filter) {
        return static_cast<wxDocTemplate*>(MakeImageDocTemplate(manager, filter));
    };
    registry.openAcquiredImage = [](wxDocManager* /*manager*/, const wxImage& image) {
        // Untitled and modified, with no one told when it closes: the user
        // edits the scan and saves it as a file.
        OpenImageDocument(imImage(image), nullptr, false);
    };
    registry.openCatalogImage = [](PhothecaDocument* document, long imageId) {
        OpenCatalogImage(document, imageId);
    };
}
