// RegisterAdminModule: what the admin module hands the shell (see
// app/module_registry.h).
#ifndef ADMIN_ADMIN_MODULE_H
#define ADMIN_ADMIN_MODULE_H

struct ModuleRegistry;

void RegisterAdminModule(ModuleRegistry& registry);

#endif  // ADMIN_ADMIN_MODULE_H
