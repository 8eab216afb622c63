// What start-up sets up in GraphicsMagick: the reporters of its errors and
// the pruning of its format registry.
//
// GUI thread only (start-up).
//
// Invariants:
//  (1) After PruneImageFormats the library reads and writes only the formats
//      of the program's format table, plus "HISTOGRAM".
//  (2) An error report adds exactly one entry to the error log and the
//      operation goes on with its own failure handling; a fatal one is shown
//      and ends the process.
#ifndef APP_IMAGE_LIBRARY_SETUP_H
#define APP_IMAGE_LIBRARY_SETUP_H

#include "foundation/image_hooks.h"

#include <wx/arrstr.h>

// Logs "ImageMagick Error %d: %s - %s" (severity, reason, description; a
// missing text is shown empty).
class AppErrorHandler : public imErrorHandler {
public:
    void Report(ExceptionType severity, const char* reason, const char* description) override;
};

// Shows "Fatal ImageMagick Error %d: %s - %s" through the fatal-error log,
// which ends the process.
class AppFatalErrorHandler : public imErrorHandler {
public:
    void Report(ExceptionType severity, const char* reason, const char* description) override;
};

// Installs one of each through imImage (replacing what was installed).
void InstallImageErrorHandlers();

// Unregisters every format whose name maps to no row of the format table,
// except "HISTOGRAM". Returns the names removed.
wxArrayString PruneImageFormats();

#endif  // APP_IMAGE_LIBRARY_SETUP_H
