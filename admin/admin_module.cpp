// The admin module's registration. See admin_module.h.
#include "admin/admin_module.h"

#include "app/module_registry.h"

void RegisterAdminModule(ModuleRegistry& /*registry*/) {}
