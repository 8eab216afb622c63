// RegisterTextIoModule: what the textio module hands the shell (see
// app/module_registry.h) and the image-set frame's commands it owns.
#ifndef TEXTIO_TEXTIO_MODULE_H
#define TEXTIO_TEXTIO_MODULE_H

class FrameActionRegistry;
struct ModuleRegistry;

// `frameActions` receives the module's commands of the image-set frame.
void RegisterTextIoModule(ModuleRegistry& registry, FrameActionRegistry& frameActions);

#endif  // TEXTIO_TEXTIO_MODULE_H
