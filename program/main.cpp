// The program's entry point: the shell's application object with every
// window module registered before it starts.
#include "app/application.h"
#include "foundation/memory_setup.h"
#include "foundation/toolkit_setup.h"
#include "program/modules.h"

#include <cstdio>

namespace {

// A failed toolkit assertion is a fault of ours, not something a user can
// answer: it goes to standard error, where a bug report can quote it, and the
// program goes on, instead of the toolkit's Stop / Continue dialog.
void ReportAssertion(const wxString& file, int line, const wxString& function,
                     const wxString& condition, const wxString& message) {
    std::fprintf(stderr, "%s:%d: in %s: assertion \"%s\" failed: %s\n", file.utf8_string().c_str(),
                 line, function.utf8_string().c_str(), condition.utf8_string().c_str(),
                 message.utf8_string().c_str());
}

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
    DrawInTheScreensDefaultVisual();
    wxSetAssertHandler(ReportAssertion);
    return wxEntry(argc, argv);
}
