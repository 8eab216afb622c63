// ImageSetChildFrame: the keyboard's way through the frame. Tab and Shift+Tab
// walk the frame's panes and fields (the notebook's tabs, the category tree,
// the thumbnails, the grid, the properties page's fields) in the order they
// were made; Ctrl+Tab also leaves a pane that takes Tab itself; Left and
// Right on the notebook's tabs turn its page. A command that shows a window
// (a dialog, a box, a progress or busy window), or that leaves the keyboard
// with no window, gives it back to the pane it came from.
#include "browser/image_set_frame.h"
#include "browser/image_set_grid_table.h"
#include "browser/image_set_window.h"

#include <wx/bookctrl.h>
#include <wx/eventfilter.h>
#include <wx/grid.h>
#include <wx/modalhook.h>
#include <wx/notebook.h>
#include <wx/splitter.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// Whether `window` is `ancestor` or lies below it.
bool Within(const wxWindow* window, const wxWindow* ancestor) {
    for (; window != nullptr; window = window->GetParent())
        if (window == ancestor) return true;
    return false;
}

// Notes whether a dialog was shown modally while it lives.
class ModalWatch : public wxModalDialogHook {
public:
    ModalWatch() { Register(); }
    ~ModalWatch() override { Unregister(); }
    ModalWatch(const ModalWatch&) = delete;
    ModalWatch& operator=(const ModalWatch&) = delete;
    bool Seen() const { return m_seen; }

protected:
    int Enter(wxDialog* /*dialog*/) override {
        m_seen = true;
        return wxID_NONE;
    }
    void Exit(wxDialog* /*dialog*/) override {}

private:
    bool m_seen = false;
};

// Notes whether a top-level window (a progress or busy window, a dialog)
// was shown while it lives: such a window takes the X keyboard, and one that
// disables the others takes GTK's focus from the frame's panes.
class ShowWatch : public wxEventFilter {
public:
    ShowWatch() { wxEvtHandler::AddFilter(this); }
    ~ShowWatch() override { wxEvtHandler::RemoveFilter(this); }
    ShowWatch(const ShowWatch&) = delete;
    ShowWatch& operator=(const ShowWatch&) = delete;
    bool Seen() const { return m_seen; }

    int FilterEvent(wxEvent& event) override {
        if (event.GetEventType() == wxEVT_SHOW && static_cast<wxShowEvent&>(event).IsShown())
            if (auto* window = dynamic_cast<wxWindow*>(event.GetEventObject()))
                if (window->IsTopLevel()) m_seen = true;
        return Event_Skip;
    }

private:
    bool m_seen = false;
};

}  // namespace

void ImageSetChildFrame::CollectKeyStops(wxWindow* window, std::vector<wxWindow*>& stops) const {
    for (wxWindow* child : window->GetChildren()) AddKeyStops(child, stops);
}

void ImageSetChildFrame::AddKeyStops(wxWindow* window, std::vector<wxWindow*>& stops) const {
    if (window == nullptr || window->IsTopLevel() || !window->IsShown() || !window->IsEnabled())
        return;
    if (window == m_grid) {
        // The grid and its windows: one stop.
        stops.push_back(m_grid);
        return;
    }
    if (auto* book = dynamic_cast<wxBookCtrlBase*>(window)) {
        // A notebook's tabs are a stop before the shown page's fields.
        if (dynamic_cast<wxNotebook*>(book) != nullptr) stops.push_back(book);
        AddKeyStops(book->GetCurrentPage(), stops);
        return;
    }
    if (auto* splitter = dynamic_cast<wxSplitterWindow*>(window)) {
        // The panes as they stand: the left or upper one first.
        AddKeyStops(splitter->GetWindow1(), stops);
        AddKeyStops(splitter->GetWindow2(), stops);
        return;
    }
    // A container takes the keyboard only when nothing below it does.
    const size_t before = stops.size();
    CollectKeyStops(window, stops);
    if (stops.size() == before && window->AcceptsFocusFromKeyboard()) stops.push_back(window);
}

std::vector<wxWindow*> ImageSetChildFrame::KeyStops() const {
    std::vector<wxWindow*> stops;
    if (m_notebook == nullptr) return stops;
    AddKeyStops(m_notebook, stops);
    return stops;
}

bool ImageSetChildFrame::MoveKeyboard(bool forward) {
    const std::vector<wxWindow*> stops = KeyStops();
    if (stops.empty()) return false;
    const wxWindow* focus = wxWindow::FindFocus();
    // The innermost stop that holds the keyboard: the notebook holds them all.
    int at = -1;
    for (size_t i = 0; i < stops.size(); ++i)
        if (Within(focus, stops[i])) at = static_cast<int>(i);
    const int count = static_cast<int>(stops.size());
    int next;
    if (at < 0)
        // From the frame itself: the first pane (or, backward, the last).
        next = forward ? std::min(1, count - 1) : count - 1;
    else
        next = (at + (forward ? 1 : count - 1)) % count;
    wxWindow* target = stops[static_cast<size_t>(next)];
    // The grid takes the keys in its cell window.
    if (target == m_grid) target = m_grid->GetGridWindow();
    target->SetFocus();
    return true;
}

void ImageSetChildFrame::OnTabKey(wxKeyEvent& event) {
    if (event.GetKeyCode() != WXK_TAB || event.AltDown() || event.MetaDown()) {
        event.Skip();
        return;
    }
    wxWindow* focus = wxWindow::FindFocus();
    if (!Within(focus, this)) {
        event.Skip();
        return;
    }
    const bool forward = !event.ShiftDown();
    if (!event.ControlDown()) {
        // A text box that takes Tab keeps it; Ctrl+Tab leaves it.
        if (auto* text = dynamic_cast<wxTextCtrl*>(focus))
            if (text->HasFlag(wxTE_PROCESS_TAB)) {
                event.Skip();
                return;
            }
        // Tab moves along the grid's row and leaves the grid from its last
        // cell (Shift+Tab from its first); Ctrl+Tab leaves it from any cell.
        if (m_grid != nullptr && Within(focus, m_grid)) {
            const int column = m_grid->GetGridCursorCol();
            const bool edge = forward ? column >= m_grid->GetNumberCols() - 1 : column <= 0;
            if (!edge) {
                event.Skip();
                return;
            }
        }
    }
    if (m_grid != nullptr && Within(focus, m_grid) && m_grid->IsCellEditControlEnabled()) {
        m_grid->SaveEditControlValue();
        m_grid->DisableCellEditControl();
    }
    if (!MoveKeyboard(forward)) event.Skip();
}

void ImageSetChildFrame::OnNotebookKey(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    if ((key != WXK_LEFT && key != WXK_RIGHT) || event.GetModifiers() != wxMOD_NONE) {
        event.Skip();
        return;
    }
    // Left to GTK, the keys take the keyboard off the tabs to the frame's
    // own window and leave the page as it is.
    const int page = m_notebook->GetSelection() + (key == WXK_RIGHT ? 1 : -1);
    if (page >= 0 && page < static_cast<int>(m_notebook->GetPageCount()))
        m_notebook->SetSelection(static_cast<size_t>(page));
    m_notebook->SetFocus();
}

wxWindow* ImageSetChildFrame::KeyboardPane() const {
    // While a popup menu of the frame is up (the grid's, shown by the frame)
    // the toolkit names the frame as the keyboard's window: the pane that took
    // the keyboard last is the one the menu came from.
    const wxWindow* focus = wxWindow::FindFocus();
    wxWindow* pane = nullptr;
    const std::vector<wxWindow*> stops = KeyStops();
    for (wxWindow* stop : stops)
        if (stop != m_notebook && Within(focus, stop)) pane = stop;
    if (pane == nullptr && m_lastPane.get() != nullptr &&
        std::find(stops.begin(), stops.end(), m_lastPane.get()) != stops.end())
        pane = m_lastPane.get();
    if (pane == nullptr)
        pane = m_viewType == 2 ? static_cast<wxWindow*>(m_gridPage) : m_thumbnailPage;
    if (pane != nullptr && pane == m_grid) pane = m_grid->GetGridWindow();
    return pane;
}

void ImageSetChildFrame::OnChildFocus(wxChildFocusEvent& event) {
    event.Skip();
    const wxWindow* focus = wxWindow::FindFocus();
    for (wxWindow* stop : KeyStops())
        if (stop != m_notebook && Within(focus, stop)) m_lastPane = stop;
}

void ImageSetChildFrame::RunWithKeyboardBack(const std::function<void()>& run) {
    wxWeakRef<wxWindow> pane(KeyboardPane());
    wxWeakRef<ImageSetChildFrame> self(this);
    const std::vector<wxWindow*> topsBefore(wxTopLevelWindows.begin(), wxTopLevelWindows.end());
    bool windowShown = false;
    {
        ModalWatch watch;
        ShowWatch shows;
        run();
        windowShown = watch.Seen() || shows.Seen();
    }
    if (self.get() == nullptr || IsBeingDeleted()) return;
    // A command that left the keyboard with no window (its view rebuilt, or
    // the frame disabled for a moment while it ran) gives it back as well.
    const wxWindow* focus = wxWindow::FindFocus();
    const bool keyboardLost = focus == nullptr || !focus->IsShownOnScreen() || !focus->IsEnabled();
    if (!windowShown && !keyboardLost) return;
    // A command that left a window of its own open (the slide show, a
    // scanner's window still closing) leaves the keyboard to it until it goes.
    std::vector<wxWindow*> leftOpen;
    for (wxWindow* top : wxTopLevelWindows)
        if (top->IsShown() && !top->IsBeingDeleted() &&
            std::find(topsBefore.begin(), topsBefore.end(), top) == topsBefore.end())
            leftOpen.push_back(top);
    if (leftOpen.empty()) {
        GiveKeyboardBack(pane.get());
        return;
    }
    for (wxWindow* top : leftOpen) {
        wxWeakRef<wxWindow> window(top);
        auto gone = [self, pane, window](wxEvent& event) {
            event.Skip();
            if (event.GetEventType() == wxEVT_SHOW && static_cast<wxShowEvent&>(event).IsShown())
                return;
            // After the window's own handlers: it may hand the keyboard on
            // itself (the slide show does).
            if (self)
                self->CallAfter([self, pane] {
                    if (self) self->GiveKeyboardBack(pane.get());
                });
        };
        top->Bind(wxEVT_SHOW, gone);
        top->Bind(wxEVT_DESTROY, gone);
    }
}

void ImageSetChildFrame::GiveKeyboardBack(wxWindow* pane) {
    if (IsBeingDeleted()) return;
    // A command that made another frame the active one (a new view, an
    // opened Photheca) leaves the keyboard to it.
    if (GetMDIParent() == nullptr || GetMDIParent()->GetActiveChild() != this) return;
    if (pane == nullptr || !pane->IsShownOnScreen()) return;
    // While another window holds the program (a modal dialog, a show) the
    // keyboard stays there.
    wxWindow* top = wxGetTopLevelParent(this);
    if (top == nullptr || !top->IsEnabled()) return;
    // Without a window manager nothing hands the X keyboard back to the main
    // window when a dialog or a progress window closes: raising it does. A
    // window disabled meanwhile (a progress window's) has lost GTK's focus
    // inside it too.
    top->Raise();
    pane->SetFocus();
}
