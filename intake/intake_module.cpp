// The intake module's registration. See intake_module.h.
#include "intake/intake_module.h"

#include "app/module_registry.h"
#include "intake/acquire/aq_manager.h"
#include "intake/frame_commands.h"

#include <wx/module.h>

namespace {

// Deletes the acquisition manager (and with it the TWAIN provider, its
// source window and scan thread) at the end of the run while wx still
// works, after the application stored the selected source.
class AcquireManagerModule : public wxModule {
public:
    bool OnInit() override { return true; }
    void OnExit() override { wxAQManager::DestroyManager(); }

private:
    wxDECLARE_DYNAMIC_CLASS(AcquireManagerModule);
};

wxIMPLEMENT_DYNAMIC_CLASS(AcquireManagerModule, wxModule);

}  // namespace

void RegisterIntakeModule(ModuleRegistry& registry, FrameActionRegistry& frameActions) {
    AttachIntakeFrameCommands(frameActions);
    registry.defaultAcquireProvider = [] { return wxAQManager::Get()->GetDefaultProvider(); };
}
