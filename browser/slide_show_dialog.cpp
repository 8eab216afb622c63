// Slide show dialog. See slide_show_dialog.h.
#include "browser/slide_show_dialog.h"

#include "browser/query_value_panel.h"
#include "browser/slide_show.h"
#include "foundation/help_pages.h"
#include "foundation/rtype_ctrl.h"
#include "foundation/small_widgets.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/config.h>
#include <wx/intl.h>
#include <wx/sizer.h>

namespace {

// Builds the options form, fills it from the program configuration and, once Ok passes validation,
// copies the controls into the caller's struct and from there back into the configuration. The
// controls alone hold the edited values while the dialog is open. The constructor and OnOK use the
// same configuration keys, and these must stay equal on both sides for a choice to come back the
// next time.
const char kRType[] = "3I,0 100";

// The fallback covers both a null configuration object and a key that was never written, so a
// first run shows the defaults.
long ReadLong(const char* key, long fallback) {
    wxConfigBase* config = wxConfigBase::Get();
    return config != nullptr ? config->ReadLong(key, fallback) : fallback;
}

}  // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(SlideShowDialog, kvSmartDialog)
    EVT_BUTTON(wxID_OK, SlideShowDialog::OnOK)
wxEND_EVENT_TABLE();
// clang-format on

SlideShowDialog::SlideShowDialog(wxWindow* parent, SlideShowData* data)
    : kvSmartDialog(parent, wxID_ANY, _("Slide Show"), wxDefaultPosition, wxDefaultSize,
                    wxDEFAULT_DIALOG_STYLE, wxString(), "kvSmartDialog"),
      m_data(data) {
    auto* options = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxFlexGridSizer(2, 0, 0);
    grid->Add(new kvColoredStaticText(this, wxID_ANY, _("Delay (seconds, 0 to disable):"),
                                      wxColour(0, 0, 255), wxDefaultPosition, wxDefaultSize,
                                      wxALIGN_RIGHT),
              0, wxALIGN_RIGHT | wxALL, 5);
    // The field and its validator get the same specification; changing only one would let them
    // disagree.
    m_delay = new kvRTypeTextCtrl(this, wxID_ANY, kRType,
                                  wxString::Format("%ld", ReadLong("/SlideShowDialog/Seconds", 5)),
                                  wxDefaultPosition, wxDefaultSize, 0, kvRTypeValidator(kRType));
    grid->Add(m_delay, 0, wxALL, 5);
    options->Add(grid, 0, wxEXPAND, 0);
    m_scale = new wxCheckBox(this, wxID_ANY, _("Scale to fit"));
    m_loop = new wxCheckBox(this, wxID_ANY, _("Loop"));
    m_controls = new wxCheckBox(this, wxID_ANY, _("Show controls"));
    // Flags are stored as longs, and any nonzero value reads as ticked.
    m_scale->SetValue(ReadLong("/SlideShowDialog/ScaleToFit", 0) != 0);
    m_loop->SetValue(ReadLong("/SlideShowDialog/Loop", 1) != 0);
    m_controls->SetValue(ReadLong("/SlideShowDialog/ShowControls", 1) != 0);
    for (wxCheckBox* box : {m_scale, m_loop, m_controls}) options->Add(box, 0, wxEXPAND | wxALL, 5);

    auto* buttons = CreateButtonRow(kvBUTTONS_HELP_OK_CANCEL);

    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(options, 0, wxEXPAND | wxALL, 20);
    outer->Add(buttons, 0, wxEXPAND | wxALL, 10);
    SetAutoLayout(true);
    SetSizer(outer);
    outer->Fit(this);
    outer->SetSizeHints(this);
    Centre(wxBOTH);
    InstallHelpAccelerator();
    kvPushHelpPage("slideshowdialog.html");
}

// Balances the push at the end of the constructor, so the help page lasts exactly as long as the
// dialog.
SlideShowDialog::~SlideShowDialog() {
    kvPopHelpPage();
}

void SlideShowDialog::OnOK(wxCommandEvent&) {
    // A failed check returns before anything is written, so the struct and the configuration keep
    // their old values and the dialog is not ended.
    if (!Validate() || !TransferDataFromWindow()) return;
    m_data->seconds = static_cast<int>(QueryAtol(m_delay->GetValue()));
    m_data->scaleToFit = m_scale->GetValue();
    m_data->loop = m_loop->GetValue();
    m_data->showControls = m_controls->GetValue();
    // Without a configuration object the options still reach the caller; they are just not
    // remembered.
    if (wxConfigBase* config = wxConfigBase::Get()) {
        config->Write("/SlideShowDialog/Seconds", static_cast<long>(m_data->seconds));
        config->Write("/SlideShowDialog/ScaleToFit", m_data->scaleToFit ? 1L : 0L);
        config->Write("/SlideShowDialog/Loop", m_data->loop ? 1L : 0L);
        config->Write("/SlideShowDialog/ShowControls", m_data->showControls ? 1L : 0L);
        config->Flush();
    }
    EndWithOk();
}
