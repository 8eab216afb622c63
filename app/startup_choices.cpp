// The start-up choices. See startup_choices.h.
#include "app/startup_choices.h"

#include "app/application.h"
#include "app/doc_manager.h"
#include "app/settings.h"
#include "app/startup_dialog.h"
#include "foundation/message_box.h"

#include <wx/config.h>
#include <wx/utils.h>

// Shows the start-up dialog unless the setting is 0, then carries out the choice, either as a menu
// command to the top window or by opening the last Photheca directly.
void RunStartupDialog(PhothecaApp* app) {
    wxConfigBase* config = wxConfigBase::Get();
    if (app == nullptr || config == nullptr || config->ReadLong(kKeyShowSplash, 1) == 0) return;
    wxWindow* top = app->GetTopWindow();
    StartupDialog dialog(top);
    const int choice = kvShowModalOver(dialog, dialog.GetParent());
    switch (choice) {
        case wxID_NEW:
        case wxID_OPEN:
        case wxID_HELP:
            if (top != nullptr) {
                // Sent as the menu event of the same id, so the choice runs the handler that the
                // menu item would.
                wxCommandEvent command(wxEVT_MENU, choice);
                command.SetEventObject(top);
                top->GetEventHandler()->ProcessEvent(command);
            }
            break;
        case ID_OPEN_LAST_PHOTHECA: {
            // Lives to the end of this block, so the busy cursor covers the whole opening.
            wxBusyCursor busy;
            const wxString last = config->Read(kKeyLastPhotheca, "");
            if (!last.empty() && app->m_docManager != nullptr)
                app->m_docManager->OpenSilently(last);
            break;
        }
        default:
            break;
    }
}
