// Boxes shown over their window with the keyboard. See message_box.h.
#include "foundation/message_box.h"

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/msgdlg.h>
#include <wx/toplevel.h>
#include <wx/weakref.h>

int kvShowModalOver(wxDialog& box, wxWindow* owner) {
    // Raised from inside its own modal loop: before the loop runs the box is
    // not mapped yet, and a present then is lost.
    wxWeakRef<wxDialog> shown(&box);
    wxTheApp->CallAfter([shown] {
        if (shown) shown->Raise();
    });
    wxWindow* top = owner != nullptr ? wxGetTopLevelParent(owner) : nullptr;
    wxWeakRef<wxWindow> under(top);
    const int answer = box.ShowModal();
    if (under && under->IsShown()) under->Raise();
    return answer;
}

int kvMessageBox(const wxString& message, const wxString& caption, long style, wxWindow* parent) {
    // wxMessageBox's own icon rule.
    if (!(style & wxICON_NONE) && !(style & wxICON_MASK))
        style |= (style & wxYES) ? wxICON_QUESTION : wxICON_INFORMATION;
    wxMessageDialog box(parent, message, caption, style);
    switch (kvShowModalOver(box, parent)) {
        case wxID_YES:
            return wxYES;
        case wxID_NO:
            return wxNO;
        case wxID_OK:
            return wxOK;
        case wxID_HELP:
            return wxHELP;
        default:
            // Closed without an answer.
            return wxCANCEL;
    }
}
