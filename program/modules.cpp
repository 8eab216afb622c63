// Registration of every window module. See modules.h.
#include "program/modules.h"

#include "admin/admin_module.h"
#include "app/module_registry.h"
#include "browser/browser_module.h"
#include "browser/image_set_commands.h"
#include "editor/editor_module.h"
#include "intake/intake_module.h"
#include "textio/textio_module.h"

void RegisterModules(ModuleRegistry& registry) {
    // Lowest first: a later module may replace what an earlier one set.
    RegisterAdminModule(registry);
    RegisterBrowserModule(registry);
    // The image-set frame's commands that intake and textio own.
    RegisterIntakeModule(registry, ImageSetFrameActions());
    RegisterTextIoModule(registry, ImageSetFrameActions());
    RegisterEditorModule(registry);
}
