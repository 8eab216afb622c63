// The program's entry point: wxWidgets creates the application object,
// after checking that the library matches the build options.
#include "app/application.h"

wxIMPLEMENT_APP(PhothecaApp);
