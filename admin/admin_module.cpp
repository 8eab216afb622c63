// The admin module's registration. See admin_module.h.
#include "admin/admin_module.h"

#include "admin/photheca_prop_dialog.h"
#include "app/module_registry.h"

// Sets the registry's editNewPhotheca hook to a lambda that forwards parent and photheca unchanged
// to EditPhothecaProperties.
void RegisterAdminModule(ModuleRegistry& registry) {
    registry.editNewPhotheca = [](wxWindow* parent, ptPhotheca* photheca) {
        EditPhothecaProperties(parent, photheca);
    };
}
