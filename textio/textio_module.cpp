// The textio module's registration. See textio_module.h.
#include "textio/textio_module.h"

#include "app/module_registry.h"
#include "textio/textio_frame_commands.h"

void RegisterTextIoModule(ModuleRegistry& /*registry*/, FrameActionRegistry& frameActions) {
    AttachTextIoFrameCommands(frameActions);
}
