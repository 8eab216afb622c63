// RegisterBrowserModule: what the browser module hands the shell (see
// app/module_registry.h).
#ifndef BROWSER_BROWSER_MODULE_H
#define BROWSER_BROWSER_MODULE_H

struct ModuleRegistry;

void RegisterBrowserModule(ModuleRegistry& registry);

#endif  // BROWSER_BROWSER_MODULE_H
