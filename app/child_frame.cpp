// PhothecaChildFrame. See child_frame.h.
#include "app/child_frame.h"

#include "app/application.h"
#include "app/doc_manager.h"
#include "app/main_frame.h"

#include <wx/statusbr.h>
#include <wx/toolbar.h>

// The GTK 3 calls that lay the main frame out at once (see LayOutNow). The GTK
// headers are not a build dependency; these functions are part of GTK 3's
// stable interface and the library is already loaded by the toolkit.
extern "C" {
struct _GtkContainer;
void gtk_container_check_resize(_GtkContainer* container);
int gtk_widget_get_mapped(GtkWidget* widget);
}

PhothecaChildFrame::PhothecaChildFrame(wxDocument* doc, wxView* view, wxMDIParentFrame* parent,
                                       const wxString& title, const wxPoint& pos,
                                       const wxSize& size, long style)
    : wxDocMDIChildFrame(doc, view, parent, wxID_ANY, title, pos, size, style, "frame") {
    // The framework base binds its activation handler dynamically and does
    // not pass the event on; handlers bound later run first, so ours is
    // bound here and skips to it.
    Bind(wxEVT_ACTIVATE, &PhothecaChildFrame::OnActivate, this);
    Bind(wxEVT_IDLE, &PhothecaChildFrame::OnIdleFocus, this);
    LayOutNow();
}

void PhothecaChildFrame::FocusWhenShown(wxWindow* window) {
    m_pendingFocus = window;
    TakePendingFocus();
}

void PhothecaChildFrame::TakePendingFocus() {
    wxWindow* window = m_pendingFocus.get();
    if (window == nullptr) return;
    // Mapped: realized and shown, so GTK can deliver keys to it.
    if (window->m_widget == nullptr || !gtk_widget_get_mapped(window->m_widget)) return;
    m_pendingFocus = nullptr;
    window->SetFocus();
}

void PhothecaChildFrame::OnIdleFocus(wxIdleEvent& event) {
    TakePendingFocus();
    event.Skip();
}

PhothecaChildFrame::~PhothecaChildFrame() {
    PhothecaApp* app = GetApplication();
    if (m_fileHistoryMenu != nullptr && app != nullptr && app->m_docManager != nullptr)
        app->m_docManager->FileHistoryRemoveMenu(m_fileHistoryMenu);
    if (m_frameToolBar != nullptr) {
        ShowToolBar(false);
        m_frameToolBar->Destroy();
    }
    ClearStatusWhenLast();
}

void PhothecaChildFrame::ClearStatusWhenLast() {
    // The bar is the main frame's: the last frame to close takes its texts with it, so
    // the empty main frame shows no counts of a Photheca closed. While another frame
    // stays, the one active shows its own texts. A status text draws the main frame at
    // once, and with it this frame, which is being destroyed: the texts are cleared
    // from the main frame's own queue, once this frame is gone.
    wxMDIParentFrame* parent = GetMDIParent();
    if (parent == nullptr) return;
    parent->CallAfter([parent] {
        wxStatusBar* bar = parent->GetStatusBar();
        if (bar == nullptr || parent->GetClientWindow() == nullptr) return;
        for (wxWindow* child : parent->GetClientWindow()->GetChildren())
            if (wxDynamicCast(child, wxMDIChildFrame) != nullptr && !child->IsBeingDeleted())
                return;
        for (int i = 0; i < bar->GetFieldsCount(); ++i) bar->SetStatusText(wxEmptyString, i);
    });
}

void PhothecaChildFrame::UseFileHistoryMenu(wxMenu* fileMenu) {
    PhothecaApp* app = GetApplication();
    if (fileMenu == nullptr || app == nullptr || app->m_docManager == nullptr) return;
    app->m_docManager->FileHistoryUseMenu(fileMenu);
    app->m_docManager->FileHistoryAddFilesToMenu(fileMenu);
    m_fileHistoryMenu = fileMenu;
}

void PhothecaChildFrame::SetFrameToolBar(wxToolBar* toolBar) {
    if (m_frameToolBar != nullptr) {
        ShowToolBar(false);
        m_frameToolBar->Destroy();
    }
    m_frameToolBar = toolBar;
    if (m_frameToolBar == nullptr) return;
    m_frameToolBar->Hide();
    if (GetMDIParent() != nullptr && GetMDIParent()->GetActiveChild() == this) ShowToolBar(true);
}

wxToolBar* PhothecaChildFrame::CreateFrameToolBar(const std::function<void(wxToolBar*)>& fill) {
    wxMDIParentFrame* parent = GetMDIParent();
    if (parent == nullptr) return nullptr;
    auto* toolBar = new wxToolBar(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                  wxNO_BORDER | wxTB_HORIZONTAL, "toolbar");
    fill(toolBar);
    SetFrameToolBar(toolBar);
    return toolBar;
}

wxStatusBar* PhothecaChildFrame::GetMainStatusBar() const {
    wxMDIParentFrame* parent = GetMDIParent();
    return parent != nullptr ? parent->GetStatusBar() : nullptr;
}

void PhothecaChildFrame::UseStatusFields(int count) {
    wxStatusBar* statusBar = GetMainStatusBar();
    if (statusBar != nullptr && statusBar->GetFieldsCount() < count)
        statusBar->SetFieldsCount(count);
}

void PhothecaChildFrame::SetTitle(const wxString& title) {
    wxDocMDIChildFrame::SetTitle(title);
    LayOutNow();
}

void PhothecaChildFrame::LayOutNow() {
    // GTK sizes a new or changed widget only in its layout pass, which runs
    // after the queued events; a tab drawn before that pass (a new tab, the
    // new label of a renamed one, a page added to a frame's notebook) makes
    // GTK warn of a gadget with negative dimensions. Two draws come first:
    // the status bar paints the frame at once when its text changes, and the
    // toolkit holds back the exposes it meets while it waits for the
    // clipboard (the paste commands' state asks it) and queues them again
    // afterwards. Checking the main frame's size here runs that pass for
    // whatever waits for it, and costs nothing when nothing does.
    wxMDIParentFrame* parent = GetMDIParent();
    GtkWidget* top = parent != nullptr ? parent->m_widget : nullptr;
    if (top == nullptr || !gtk_widget_get_mapped(top)) return;
    gtk_container_check_resize(reinterpret_cast<_GtkContainer*>(top));
}

void PhothecaChildFrame::SetStatusText(const wxString& text, int number) {
    // The status bar draws the main frame at once.
    LayOutNow();
    if (wxMDIParentFrame* parent = GetMDIParent()) parent->SetStatusText(text, number);
}

void PhothecaChildFrame::DoGiveHelp(const wxString& text, bool show) {
    if (wxMDIParentFrame* parent = GetMDIParent()) parent->DoGiveHelp(text, show);
}

void PhothecaChildFrame::OnActivate(wxActivateEvent& event) {
    ShowToolBar(event.GetActive());
    // The framework's own handler makes this frame's view the current one.
    event.Skip();
}

void PhothecaChildFrame::ShowToolBar(bool active) {
    auto* main = dynamic_cast<MainFrame*>(GetMDIParent());
    if (main == nullptr) return;
    // GTK does not always tell the frame that is left, so the frame that
    // becomes active always sets the slot, to its own toolbar or to none.
    if (active) {
        main->ShowToolBarOf(m_frameToolBar);
    } else if (m_frameToolBar != nullptr && main->GetToolBar() == m_frameToolBar) {
        main->ShowToolBarOf(nullptr);
    }
}
