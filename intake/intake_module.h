// RegisterIntakeModule: what the intake module hands the shell (see
// app/module_registry.h) and the image-set frame's commands it owns.
#ifndef INTAKE_INTAKE_MODULE_H
#define INTAKE_INTAKE_MODULE_H

class FrameActionRegistry;
struct ModuleRegistry;

// `frameActions` receives the module's commands of the image-set frame.
void RegisterIntakeModule(ModuleRegistry& registry, FrameActionRegistry& frameActions);

#endif  // INTAKE_INTAKE_MODULE_H
