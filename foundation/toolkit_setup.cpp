// How the toolkit starts. See toolkit_setup.h.
#include "foundation/toolkit_setup.h"

#include <cstdlib>

void UseClassicScrollBars() {
    ::setenv("GTK_OVERLAY_SCROLLING", "0", 0);
}

void DrawInTheScreensDefaultVisual() {
    ::setenv("GDK_GL", "disable", 0);
}
