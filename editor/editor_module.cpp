// The editor module's registration. See editor_module.h.
#include "editor/editor_module.h"

#include "app/module_registry.h"

void RegisterEditorModule(ModuleRegistry& /*registry*/) {}
