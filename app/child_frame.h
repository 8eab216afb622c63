// PhothecaChildFrame: the base of the program's windows inside the main frame
// (the image-set frame and the image editor's frame).
//
// It is a wxDocMDIChildFrame of one view of one document. Under GTK the MDI
// children are the tabs of the main frame and cannot carry a toolbar or a
// status bar of their own, so:
//  - a subclass that wants a toolbar builds it with the main frame as its
//    parent and hands it over with SetFrameToolBar(); while the child is the
//    active one, its toolbar takes the main frame's toolbar slot, and the main
//    frame's own toolbar comes back when it is deactivated or destroyed;
//  - status texts set on the child go to the main frame's status bar, and
//    so does the help text of a highlighted menu item (field 0, restored
//    when the menu closes).
//
// GUI thread only.
//
// Invariants:
//  (1) The main frame's toolbar slot shows the toolbar of the active child
//      frame that has one, else the main frame's own toolbar.
//  (2) Activating a child frame makes its view the document manager's current
//      view (the framework's own activation handling runs after ours).
//  (3) A tab is sized before it can be drawn: making the frame, setting its
//      title and setting a status text lay the main frame out at once.
//  (4) The keyboard focus goes only to a window that is on the screen: GTK
//      hands the keys to the focused window, and one not realized yet takes
//      none (a critical for each key, the shortcuts dead until a click).
#ifndef APP_CHILD_FRAME_H
#define APP_CHILD_FRAME_H

#include <wx/docmdi.h>
#include <wx/weakref.h>

#include <algorithm>
#include <functional>
#include <vector>

class wxMenu;
class wxStatusBar;
class wxToolBar;

class PhothecaChildFrame : public wxDocMDIChildFrame {
public:
    // A child of `parent` (the main frame) with any id and the window name
    // "frame".
    PhothecaChildFrame(wxDocument* doc, wxView* view, wxMDIParentFrame* parent,
                       const wxString& title, const wxPoint& pos = wxDefaultPosition,
                       const wxSize& size = wxDefaultSize, long style = wxDEFAULT_FRAME_STYLE);
    ~PhothecaChildFrame() override;

    // Hands over this frame's toolbar. REQUIRES: toolBar's parent is the main
    // frame. The frame owns it from now on and destroys it with itself.
    void SetFrameToolBar(wxToolBar* toolBar);
    // Makes this frame's toolbar in the main frame (horizontal, no border,
    // window name "toolbar"), lets `fill` add the tools and realize it, and
    // hands it over. Null (and `fill` not called) without a main frame.
    wxToolBar* CreateFrameToolBar(const std::function<void(wxToolBar*)>& fill);
    wxToolBar* GetFrameToolBar() const { return m_frameToolBar; }

    // Sets the tab's label and lays the main frame out at once.
    void SetTitle(const wxString& title) override;
    // Runs the toolkit's layout of the main frame now for the windows that
    // wait for it, so that none is drawn before it has its size (see (3)).
    // Call after adding a page to a notebook of the frame.
    void LayOutNow();

    // Status texts go to the main frame's status bar.
    void SetStatusText(const wxString& text, int number = 0) override;
    // The main frame's status bar (null without one).
    wxStatusBar* GetMainStatusBar() const;
    // Gives the main frame's status bar at least `count` fields.
    void UseStatusFields(int count);
    // Menu help: the child has no status bar, the main frame shows it.
    void DoGiveHelp(const wxString& text, bool show) override;

    // Gives `window` (a window of this frame) the keyboard focus now when it
    // is on the screen, else at the first idle time once it is (see (4)). A
    // later call replaces a focus still waiting.
    void FocusWhenShown(wxWindow* window);

protected:
    // Shows the document manager's file history in `fileMenu` (this frame's
    // File menu) from now until the frame goes.
    void UseFileHistoryMenu(wxMenu* fileMenu);

    // Binds the menu handler of every row of a command table that has one. A
    // table lists an id again for its popup or toolbar; the first row's
    // handler is the one bound, so no command runs twice.
    template <class Frame, class Row>
    void BindCommandRows(Frame* frame, const Row* rows, size_t count) {
        std::vector<int> bound;
        for (size_t i = 0; i < count; ++i) {
            const Row& row = rows[i];
            if (row.handler == nullptr) continue;
            if (std::find(bound.begin(), bound.end(), row.id) != bound.end()) continue;
            bound.push_back(row.id);
            Bind(wxEVT_MENU, row.handler, frame, row.id);
        }
    }

private:
    void OnActivate(wxActivateEvent& event);
    void OnIdleFocus(wxIdleEvent& event);
    void ShowToolBar(bool active);
    // Empties the main frame's status bar when no other child frame stays.
    void ClearStatusWhenLast();
    // Focuses the waiting window when it is on the screen.
    void TakePendingFocus();

    wxToolBar* m_frameToolBar = nullptr;
    wxWeakRef<wxWindow> m_pendingFocus;
    // The menu that shows the file history (UseFileHistoryMenu); null: none.
    wxMenu* m_fileHistoryMenu = nullptr;
};

#endif  // APP_CHILD_FRAME_H
