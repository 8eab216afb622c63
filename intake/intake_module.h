// RegisterIntakeModule: what the intake module hands the shell (see
// app/module_registry.h).
#ifndef INTAKE_INTAKE_MODULE_H
#define INTAKE_INTAKE_MODULE_H

struct ModuleRegistry;

void RegisterIntakeModule(ModuleRegistry& registry);

#endif  // INTAKE_INTAKE_MODULE_H
