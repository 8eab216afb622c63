// The browser module's registration. See browser_module.h.
#include "browser/browser_module.h"

#include "app/module_registry.h"

void RegisterBrowserModule(ModuleRegistry& /*registry*/) {}
