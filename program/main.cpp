// The program's entry point: the shell's application object with every
// window module registered before it starts.
#include "app/application.h"
#include "program/modules.h"

namespace {

class LumivaultApp : public PhothecaApp {
public:
    LumivaultApp() { RegisterModules(m_modules); }
};

}  // namespace

wxIMPLEMENT_APP(LumivaultApp);
