// Shared dialog helpers. See dialog_support.h.
#include "browser/dialog_support.h"

#include "app/application.h"

#include <wx/app.h>

wxString BrowserMessageCaption() {
    if (PhothecaApp* app = GetApplication()) return app->m_appTitle;
    // Without any framework application object wxTheApp is null, and the caption is then an empty
    // string rather than a crash.
    return wxTheApp != nullptr ? wxTheApp->GetAppDisplayName() : wxString();
}

wxIcon BrowserAppIcon() {
    if (PhothecaApp* app = GetApplication()) return app->m_appIcon;
    return wxIcon();
}
