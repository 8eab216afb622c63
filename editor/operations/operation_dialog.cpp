// The shared end of an operation dialog's constructor. See operation_dialog.h.
#include "editor/operations/operation_dialog.h"

#include "foundation/help_pages.h"
#include "foundation/smart_dialog.h"

#include <wx/sizer.h>
#include <wx/window.h>

#include <vector>

void imFinishOperationDialog(kvSmartDialog* dialog, wxSizer* top, const wxString& helpPage,
                             bool withDefaults) {
    std::vector<kvExtraButton> extra;
    if (withDefaults) extra.push_back({imID_DEFAULTS, wxGetTranslation("&Defaults")});
    top->Add(dialog->CreateButtonRow(kvBUTTONS_HELP_OK_CANCEL, extra), 0, wxALL | wxEXPAND, 10);
    // The toolkit's row places the buttons in its own order (Cancel before
    // Ok); the keyboard goes through them in the dialogs' own order.
    wxWindow* previous = nullptr;
    for (int id : {static_cast<int>(wxID_HELP), imID_DEFAULTS, static_cast<int>(wxID_OK),
                   static_cast<int>(wxID_CANCEL)}) {
        wxWindow* button = dialog->FindWindow(id);
        if (button == nullptr || button->GetParent() != dialog) continue;
        if (previous != nullptr) button->MoveAfterInTabOrder(previous);
        previous = button;
    }
    dialog->SetSizer(top);
    top->SetSizeHints(dialog);
    dialog->Centre(wxBOTH);
    dialog->InstallHelpAccelerator();
    kvPushHelpPage(helpPage);
}
