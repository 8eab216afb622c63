// The textio module's registration. See textio_module.h.
#include "textio/textio_module.h"

#include "app/module_registry.h"

void RegisterTextIoModule(ModuleRegistry& /*registry*/) {}
