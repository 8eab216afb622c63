// AppLogGui; see log_messages.h.
#include "app/log_messages.h"

#include "app/application.h"
#include "foundation/message_box.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/collpane.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

namespace {

// The owner of invariant (1); null leaves the choice to the toolkit.
wxDialog* BoxOwner() {
    PhothecaApp* app = GetApplication();
    return app != nullptr ? app->InnermostShownModalDialog() : nullptr;
}

}  // namespace

void AppLogGui::DoShowSingleLogMessage(const wxString& message, const wxString& title, int style) {
    wxDialog* owner = BoxOwner();
    // The same owner serves as the box's parent and as the dialog handed to kvShowBoxOver, so it
    // is looked up once. `style` is passed through and only the Ok button is added to it.
    wxMessageDialog box(owner, message, title, wxOK | style);
    kvShowBoxOver(box, owner);
}

void AppLogGui::DoShowMultipleLogMessages(const wxArrayString& messages,
                                          const wxArrayInt& WXUNUSED(severities),
                                          const wxArrayLong& WXUNUSED(times), const wxString& title,
                                          int style) {
    // messages.Last() below needs at least one element, so an empty array shows no box.
    if (messages.empty()) return;
    wxDialog* owner = BoxOwner();
    wxDialog dialog(owner, wxID_ANY, title, wxDefaultPosition, wxDefaultSize,
                    wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    // The client area of the first display sets the wrap width: 1920 pixels give lines of 960,
    // while 500 would give 250 and are raised to 300.
    const wxRect work = wxDisplay(0u).GetClientArea();
    // Lines of at most half the screen's width, for a box that stays
    // readable on any screen.
    const int lineWidth = std::max(300, work.width / 2);

    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticBitmap(&dialog, wxID_ANY, wxArtProvider::GetMessageBoxIcon(style)), 0,
             wxALL, 10);
    auto* text = new wxStaticText(&dialog, wxID_ANY, messages.Last());
    // Wrapping puts the line breaks into the label before SetSizerAndFit measures it, so the box
    // gets the height of the wrapped text.
    text->Wrap(lineWidth);
    row->Add(text, 1, wxALL | wxALIGN_CENTER_VERTICAL, 10);
    top->Add(row, 0, wxEXPAND);

    auto* details = new wxCollapsiblePane(&dialog, wxID_ANY, _("&Details"));
    // What is to fold away must be a child of the inner window from GetPane, not of the
    // collapsible pane itself.
    wxWindow* pane = details->GetPane();
    wxString all;
    for (const wxString& message : messages) all << message << '\n';
    auto* list = new wxTextCtrl(pane, wxID_ANY, all, wxDefaultPosition,
                                wxSize(lineWidth, 8 * dialog.GetCharHeight()),
                                wxTE_MULTILINE | wxTE_READONLY | wxTE_WORDWRAP);
    auto* paneSizer = new wxBoxSizer(wxVERTICAL);
    paneSizer->Add(list, 1, wxEXPAND);
    pane->SetSizer(paneSizer);
    top->Add(details, 1, wxEXPAND | wxLEFT | wxRIGHT, 10);
    // Opening or folding the pane changes the dialog's least size, so it is fitted again. `dialog`
    // may be captured by reference, as it outlives its own child pane.
    details->Bind(wxEVT_COLLAPSIBLEPANE_CHANGED, [&dialog](wxCollapsiblePaneEvent&) {
        dialog.GetSizer()->SetSizeHints(&dialog);
        dialog.Layout();
    });

    auto* buttons = new wxStdDialogButtonSizer;
    auto* ok = new wxButton(&dialog, wxID_OK);
    ok->SetDefault();
    buttons->AddButton(ok);
    buttons->Realize();
    top->Add(buttons, 0, wxEXPAND | wxALL, 10);
    dialog.SetSizerAndFit(top);
    dialog.SetEscapeId(wxID_OK);
    dialog.Centre();
    kvShowBoxOver(dialog, owner);
}
