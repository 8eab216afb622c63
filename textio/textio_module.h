// RegisterTextIoModule: what the textio module hands the shell (see
// app/module_registry.h).
#ifndef TEXTIO_TEXTIO_MODULE_H
#define TEXTIO_TEXTIO_MODULE_H

struct ModuleRegistry;

void RegisterTextIoModule(ModuleRegistry& registry);

#endif  // TEXTIO_TEXTIO_MODULE_H
