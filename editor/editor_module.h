// RegisterEditorModule: what the editor module hands the shell (see
// app/module_registry.h).
#ifndef EDITOR_EDITOR_MODULE_H
#define EDITOR_EDITOR_MODULE_H

struct ModuleRegistry;

void RegisterEditorModule(ModuleRegistry& registry);

#endif  // EDITOR_EDITOR_MODULE_H
