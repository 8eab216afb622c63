// The program's entry point: the shell's application object with every
// window module registered before it starts.
#include "app/application.h"
#include "foundation/memory_setup.h"
#include "foundation/toolkit_setup.h"
#include "program/modules.h"

namespace {

class LumivaultApp : public PhothecaApp {
public:
    LumivaultApp() { RegisterModules(m_modules); }
};

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(LumivaultApp);

int main(int argc, char** argv) {
    // Before the toolkit or the image library allocates anything.
    KeepFreedFramesForReuse();
    UseClassicScrollBars();
    return wxEntry(argc, argv);
}
