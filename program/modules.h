// RegisterModules: fills the shell's registry with every window module.
//
// The one place that knows all modules. The program calls it before its
// application object starts; test binaries of a module folder call it too
// when they start the real shell.
#ifndef PROGRAM_MODULES_H
#define PROGRAM_MODULES_H

struct ModuleRegistry;

void RegisterModules(ModuleRegistry& registry);

#endif  // PROGRAM_MODULES_H
