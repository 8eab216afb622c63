// Small widgets; see small_widgets.h.
#include "foundation/small_widgets.h"

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/dialog.h>

#include <algorithm>

// ---------------------------------------------------------------------------
// kvBitmapWindow

// clang-format off
wxBEGIN_EVENT_TABLE(kvBitmapWindow, wxWindow)
    EVT_PAINT(kvBitmapWindow::OnPaint)
wxEND_EVENT_TABLE();
// clang-format on

kvBitmapWindow::kvBitmapWindow(wxWindow* parent, wxWindowID id, const wxBitmap& bitmap,
                               const wxPoint& pos, const wxSize& size, long style,
                               const wxString& name)
    : wxWindow(parent, id, pos, size, style, name), m_bitmap(bitmap) {
    Init(m_bitmap.IsOk() ? m_bitmap.GetSize() : wxSize(0, 0));
}

kvBitmapWindow::kvBitmapWindow(wxWindow* parent, wxWindowID id, int width, int height,
                               const wxPoint& pos, const wxSize& size, long style,
                               const wxString& name)
    : wxWindow(parent, id, pos, size, style, name) {
    Init(wxSize(width, height));
}

kvBitmapWindow::~kvBitmapWindow() = default;

void kvBitmapWindow::Init(const wxSize& clientSize) {
    SetClientSize(clientSize);
    SetSizeHints(GetSize());
    Enable(false);
}

void kvBitmapWindow::SetBitmap(const wxBitmap& bitmap) {
    m_bitmap = bitmap;
    Refresh();
}

wxPoint kvBitmapWindow::GetBitmapOrigin() const {
    const wxSize client = GetClientSize();
    const wxSize bitmap = m_bitmap.IsOk() ? m_bitmap.GetSize() : wxSize(0, 0);
    return wxPoint((client.x - bitmap.x) / 2, (client.y - bitmap.y) / 2);
}

void kvBitmapWindow::DrawBitmap(wxDC& dc) const {
    if (m_bitmap.IsOk()) dc.DrawBitmap(m_bitmap, GetBitmapOrigin(), true);
}

void kvBitmapWindow::OnPaint(wxPaintEvent& WXUNUSED(event)) {
    wxPaintDC dc(this);
    DrawBitmap(dc);
}

// ---------------------------------------------------------------------------
// kvColoredStaticText

kvColoredStaticText::kvColoredStaticText(wxWindow* parent, wxWindowID id, const wxString& label,
                                         const wxColour& colour, const wxPoint& pos,
                                         const wxSize& size, long style, const wxString& name)
    : wxStaticText(parent, id, label, pos, size, style, name) {
    SetForegroundColour(colour);
}

kvColoredStaticText::~kvColoredStaticText() = default;

// ---------------------------------------------------------------------------
// kvFillPanel

// clang-format off
wxBEGIN_EVENT_TABLE(kvFillPanel, wxPanel)
    EVT_SIZE(kvFillPanel::OnSize)
wxEND_EVENT_TABLE();
// clang-format on

kvFillPanel::kvFillPanel(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                         long style)
    : wxPanel(parent, id, pos, size, style) {}

kvFillPanel::~kvFillPanel() = default;

void kvFillPanel::OnSize(wxSizeEvent& event) {
    const wxSize size = event.GetSize();
    for (wxWindow* child : GetChildren()) {
        child->SetSize(wxDefaultCoord, wxDefaultCoord, size.x, size.y, wxSIZE_USE_EXISTING);
    }
}

// ---------------------------------------------------------------------------
// kvFocusScroller and its array

kvFocusScrollerArray::kvFocusScrollerArray() = default;

kvFocusScrollerArray::~kvFocusScrollerArray() = default;

void kvFocusScrollerArray::Add(kvFocusScroller* scroller) {
    m_scrollers.emplace_back(scroller);
}

void kvFocusScrollerArray::Clear() {
    m_scrollers.clear();
}

// clang-format off
wxBEGIN_EVENT_TABLE(kvFocusScroller, wxEvtHandler)
    EVT_SET_FOCUS(kvFocusScroller::OnSetFocus)
wxEND_EVENT_TABLE();
// clang-format on

kvFocusScroller::kvFocusScroller(wxScrolledWindow* scrolledWindow, kvFocusScrollerArray* owner,
                                 wxWindow* window)
    : m_window(window), m_scrolledWindow(scrolledWindow) {
    if (owner != nullptr) owner->Add(this);
    if (m_window != nullptr) {
        m_window->Bind(wxEVT_DESTROY, &kvFocusScroller::OnWindowDestroy, this);
    }
}

kvFocusScroller::~kvFocusScroller() {
    Detach();
}

void kvFocusScroller::Detach() {
    if (m_window == nullptr) return;
    m_window->Unbind(wxEVT_DESTROY, &kvFocusScroller::OnWindowDestroy, this);
    for (wxEvtHandler* handler = m_window->GetEventHandler(); handler != nullptr;
         handler = handler->GetNextHandler()) {
        if (handler == this) {
            m_window->RemoveEventHandler(this);
            break;
        }
    }
    m_window = nullptr;
}

void kvFocusScroller::OnWindowDestroy(wxWindowDestroyEvent& event) {
    event.Skip();
    // Children's destroy events pass by as well; only the control's own counts.
    if (event.GetEventObject() == m_window) Detach();
}

int kvFocusScroller::ScrollTarget(int viewY, int viewHeight, int y, int height) {
    if (viewY < y) {
        if (viewY + viewHeight > y + height) return viewY;  // wholly in view
        return y + height - viewHeight + 5;                 // bottom edge 5 above the view's
    }
    return y <= 4 ? 0 : y - 5;
}

void kvFocusScroller::OnSetFocus(wxFocusEvent& event) {
    event.Skip();
    auto* focused = dynamic_cast<wxWindow*>(event.GetEventObject());
    if (focused == nullptr || m_scrolledWindow == nullptr) return;
    int viewX = 0, viewY = 0;
    m_scrolledWindow->GetViewStart(&viewX, &viewY);
    const int target = ScrollTarget(viewY, m_scrolledWindow->GetClientSize().y,
                                    focused->GetPosition().y, focused->GetSize().y);
    if (target != viewY) m_scrolledWindow->Scroll(viewX, target);
}

// ---------------------------------------------------------------------------
// kvRecurNotebook

kvRecurNotebook::kvRecurNotebook(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                 const wxSize& size, long style, const wxString& name)
    : wxNotebook(parent, id, pos, size, style, name) {
    // In a dialog the page keys come from anywhere in it (a list box, a
    // memo field, the button row); elsewhere from the notebook's pages.
    wxWindow* top = wxGetTopLevelParent(parent);
    m_keySource = dynamic_cast<wxDialog*>(top) != nullptr ? top : this;
    m_keySource->Bind(wxEVT_CHAR_HOOK, &kvRecurNotebook::OnPageKey, this);
}

kvRecurNotebook::~kvRecurNotebook() {
    m_keySource->Unbind(wxEVT_CHAR_HOOK, &kvRecurNotebook::OnPageKey, this);
}

void kvRecurNotebook::OnPageKey(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    const bool down = key == WXK_PAGEDOWN || key == WXK_NUMPAD_PAGEDOWN;
    const bool up = key == WXK_PAGEUP || key == WXK_NUMPAD_PAGEUP;
    if ((!down && !up) || event.GetModifiers() != wxMOD_CONTROL || GetPageCount() < 2 ||
        !IsShownOnScreen()) {
        event.Skip();
        return;
    }
    // The keyboard leaves a page that goes out of sight for the tabs.
    wxWindow* page = GetCurrentPage();
    const wxWindow* focus = wxWindow::FindFocus();
    bool inPage = false;
    for (const wxWindow* w = focus; w != nullptr && !inPage; w = w->GetParent()) inPage = w == page;
    AdvanceSelection(down);
    if (inPage) SetFocus();
}

bool kvRecurNotebook::TransferDataToWindow() {
    for (size_t i = 0; i < GetPageCount(); ++i) {
        if (!GetPage(i)->TransferDataToWindow()) return false;
    }
    return true;
}

bool kvRecurNotebook::TransferDataFromWindow() {
    for (size_t i = 0; i < GetPageCount(); ++i) {
        if (!GetPage(i)->TransferDataFromWindow()) return false;
    }
    return true;
}

kvColoredStaticText* kvNewFieldLabel(wxWindow* parent, const wxString& text) {
    return new kvColoredStaticText(parent, wxID_ANY, text, *wxBLUE, wxDefaultPosition,
                                   wxDefaultSize, wxALIGN_RIGHT);
}
