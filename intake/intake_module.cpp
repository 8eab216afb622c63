// The intake module's registration. See intake_module.h.
#include "intake/intake_module.h"

#include "app/module_registry.h"

void RegisterIntakeModule(ModuleRegistry& /*registry*/) {}
