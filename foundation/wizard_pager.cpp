// The wizard pager. See wizard_pager.h.
#include "foundation/wizard_pager.h"

#include "foundation/small_widgets.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/intl.h>
#include <wx/simplebook.h>
#include <wx/sizer.h>
#include <wx/weakref.h>

#include <memory>

kvWizardPager::kvWizardPager(wxWindow* parent, int backId, int nextId)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL,
              "kvWizardPager") {
    m_book = new wxSimplebook(this, wxID_ANY);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, wxID_HELP, _("&Help")), 0, wxALL, 5);
    buttons->AddStretchSpacer(1);
    m_back = new wxButton(this, backId, _("<< &Back"));
    buttons->Add(m_back, 0, wxLEFT | wxTOP | wxBOTTOM, 5);
    m_next = new wxButton(this, nextId, _("&Next >>"));
    buttons->Add(m_next, 0, wxRIGHT | wxTOP | wxBOTTOM, 5);
    buttons->Add(new wxButton(this, wxID_CANCEL, _("Cancel")), 0, wxALL, 5);

    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(m_book, 1, wxEXPAND | wxALL, 5);
    top->Add(buttons, 0, wxEXPAND | wxALL, 5);
    SetSizer(top);

    Bind(wxEVT_BUTTON, &kvWizardPager::OnNext, this, nextId);
    Bind(wxEVT_BUTTON, &kvWizardPager::OnBack, this, backId);
    Bind(wxEVT_UPDATE_UI, &kvWizardPager::OnUpdateNext, this, nextId);
    Bind(wxEVT_UPDATE_UI, &kvWizardPager::OnUpdateBack, this, backId);
    Bind(wxEVT_IDLE, &kvWizardPager::OnIdle, this);
}

kvWizardPager::~kvWizardPager() = default;

wxPanel* kvWizardPager::AddPage() {
    auto* page = new wxPanel(m_book, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                             wxTAB_TRAVERSAL | wxNO_BORDER, "panel");
    m_book->AddPage(page, wxString(), false);
    m_pages.push_back(page);
    return page;
}

void kvWizardPager::SetCanAdvance(std::function<bool(int page)> rule) {
    m_canAdvance = std::move(rule);
}

void kvWizardPager::SetLeaveCheck(std::function<bool(int page)> check) {
    m_leaveCheck = std::move(check);
}

void kvWizardPager::SetFinish(std::function<void()> finish) {
    m_finish = std::move(finish);
}

namespace {

// The first control below `window`, in the keyboard's order, that can take
// the keyboard; null when none can.
wxWindow* FirstFocusable(wxWindow* window) {
    for (wxWindow* child : window->GetChildren()) {
        if (!child->IsShown() || !child->IsEnabled()) continue;
        if (child->CanAcceptFocus()) return child;
        if (wxWindow* inner = FirstFocusable(child)) return inner;
    }
    return nullptr;
}

}  // namespace

void kvWizardPager::Start() {
    // The book's best size may have been asked for while pages were still
    // being filled; it is the largest page's from now on.
    m_book->InvalidateBestSize();
    InvalidateBestSize();
    if (m_pages.empty()) return;
    ShowPage(0);
    // The wizard shown modally opens with the keyboard in the first control of
    // its page, as Next and Back leave it on the page they show: once its loop
    // runs, and again when it first becomes the active window (GTK picks a
    // control of its own as late as that).
    auto* dialog = wxDynamicCast(wxGetTopLevelParent(this), wxDialog);
    if (dialog == nullptr) return;
    auto waiting = std::make_shared<bool>(false);
    wxWeakRef<kvWizardPager> pager(this);
    dialog->Bind(wxEVT_SHOW, [pager, dialog, waiting](wxShowEvent& event) {
        event.Skip();
        if (event.GetEventObject() != dialog || !pager) return;
        *waiting = event.IsShown() && dialog->IsModal();
        if (*waiting) pager->CallAfter(&kvWizardPager::FocusShownPage);
    });
    dialog->Bind(wxEVT_ACTIVATE, [pager, waiting](wxActivateEvent& event) {
        event.Skip();
        if (!event.GetActive() || !*waiting || !pager) return;
        *waiting = false;
        pager->FocusShownPage();
    });
}

bool kvWizardPager::CanAdvance() const {
    if (m_current < 0) return false;
    return !m_canAdvance || m_canAdvance(m_current);
}

void kvWizardPager::ShowPage(int index) {
    if (index < 0 || index >= GetPageCount()) return;
    m_current = index;
    m_book->ChangeSelection(static_cast<size_t>(index));
    m_next->SetLabel(IsLastPage() ? _("&Finish") : _("&Next >>"));
    m_back->Enable(m_current > 0);
    m_next->Enable(CanAdvance());
    m_book->InvalidateBestSize();
    InvalidateBestSize();
    GrowToShownPage();
    Layout();
}

void kvWizardPager::GrowToShownPage() {
    wxWindow* top = wxGetTopLevelParent(this);
    if (top != nullptr && top->GetSizer() != nullptr) {
        const wxSize needed = top->GetSizer()->GetMinSize();
        wxSize client = top->GetClientSize();
        if (needed.x > client.x || needed.y > client.y) {
            // Never past the work area of the display: there the page's
            // lists take what room is left.
            int display = wxDisplay::GetFromWindow(top);
            if (display == wxNOT_FOUND) display = 0;
            const wxRect area = wxDisplay(static_cast<unsigned>(display)).GetClientArea();
            const wxSize frame = top->GetSize() - top->GetClientSize();
            wxSize wanted = client;
            wanted.IncTo(needed);
            wanted.DecTo(area.GetSize() - frame);
            if (wanted == client) return;
            top->SetMinClientSize(wanted);
            top->SetClientSize(wanted);
            Layout();
        }
    }
}

void kvWizardPager::OnIdle(wxIdleEvent& event) {
    event.Skip();
    // The toolkit measures some controls anew once they are shown; the
    // window follows.
    GrowToShownPage();
}

void kvWizardPager::FocusShownPage() {
    if (m_current < 0) return;
    if (wxWindow* first = FirstFocusable(GetPage(m_current))) first->SetFocus();
}

void kvWizardPager::Advance() {
    if (!IsLastPage()) {
        if (m_leaveCheck && !m_leaveCheck(m_current)) return;
        ShowPage(m_current + 1);
        FocusShownPage();
    } else if (m_finish) {
        m_finish();
    }
}

void kvWizardPager::GoBack() {
    if (m_current <= 0) return;
    ShowPage(m_current - 1);
    FocusShownPage();
}

void kvWizardPager::OnNext(wxCommandEvent& /*event*/) {
    Advance();
}

void kvWizardPager::OnBack(wxCommandEvent& /*event*/) {
    GoBack();
}

void kvWizardPager::OnUpdateNext(wxUpdateUIEvent& event) {
    event.Enable(CanAdvance());
}

void kvWizardPager::OnUpdateBack(wxUpdateUIEvent& event) {
    event.Enable(m_current > 0);
}

kvColoredStaticText* kvWizardHeading(wxWindow* page, const wxString& text, const wxColour& colour) {
    auto* heading = new kvColoredStaticText(page, wxID_ANY, wxEmptyString, colour);
    wxString quoted = text;
    quoted.Replace("&", "&amp;");
    quoted.Replace("<", "&lt;");
    quoted.Replace(">", "&gt;");
    heading->SetLabelMarkup("<big>" + quoted + "</big>");
    return heading;
}

wxPanel* kvAddHeadedWizardPage(kvWizardPager* pager, const wxString& heading,
                               const wxColour& colour,
                               const std::function<void(wxPanel* page, wxSizer* sizer)>& fill) {
    wxPanel* page = pager->AddPage();
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(kvWizardHeading(page, heading, colour), 0, wxEXPAND | wxALL, 5);
    fill(page, sizer);
    page->SetAutoLayout(true);
    page->SetSizer(sizer);
    page->Fit();
    return page;
}
