// Small windows and layout helpers the dialogs and pages build on, each a thin
// specialisation of a framework class:
//  - kvBitmapWindow: one bitmap, centred, in a disabled window of its size.
//  - kvColoredStaticText: a label with its own text colour (the field label).
//  - kvFillPanel: stretches every child over its whole area (stacked pages).
//  - kvFocusScroller: pushed onto a control in a scrolled window, scrolls the
//    control into view when it gets the focus; kept in a kvFocusScrollerArray.
//  - kvRecurNotebook: a notebook whose data transfer runs over its pages, and
//    whose pages Ctrl+PageDown and Ctrl+PageUp turn from any control of its
//    dialog.
//
// Thread: GUI thread only. Windows are owned by their parents, the scrollers
// by their array.
//
// Invariants:
//  (1) A kvBitmapWindow keeps the size it was built with; a later bitmap of
//      another size is drawn centred in it (offsets halved, truncated toward
//      zero, negative when the bitmap is larger).
//  (2) A kvFocusScroller is off its control's handler chain before either of
//      them is gone: it takes itself off when it is deleted, and when the
//      control is destroyed first.
//  (3) kvRecurNotebook transfers each page once, in page order, stopping at
//      the first page that fails; validation stays the framework's (it
//      descends into every page).
#ifndef FOUNDATION_SMALL_WIDGETS_H
#define FOUNDATION_SMALL_WIDGETS_H

#include <wx/bitmap.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/window.h>

#include <memory>
#include <utility>
#include <vector>

class kvBitmapWindow : public wxWindow {
public:
    // A window whose client area is the bitmap's size (0 x 0 without one),
    // with that outer size as its minimum, disabled (no focus, no input).
    kvBitmapWindow(wxWindow* parent, wxWindowID id, const wxBitmap& bitmap,
                   const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                   long style = 0, const wxString& name = "kvBitmapWindow");
    // The same, empty, with a client area of width x height.
    kvBitmapWindow(wxWindow* parent, wxWindowID id, int width, int height,
                   const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                   long style = 0, const wxString& name = "kvBitmapWindow");
    ~kvBitmapWindow() override;

    // Replaces the bitmap (shared with the caller's copy) and repaints; the
    // window keeps its size.
    virtual void SetBitmap(const wxBitmap& bitmap);
    const wxBitmap& GetBitmap() const { return m_bitmap; }

    // Where the bitmap's top-left corner goes in the client area.
    wxPoint GetBitmapOrigin() const;
    // Draws the bitmap (with its mask) as painting does; nothing when it is
    // not valid.
    void DrawBitmap(wxDC& dc) const;

private:
    void Init(const wxSize& clientSize);
    void OnPaint(wxPaintEvent& event);

    wxBitmap m_bitmap;

    wxDECLARE_EVENT_TABLE();
};

class kvColoredStaticText : public wxStaticText {
public:
    kvColoredStaticText(wxWindow* parent, wxWindowID id, const wxString& label,
                        const wxColour& colour, const wxPoint& pos = wxDefaultPosition,
                        const wxSize& size = wxDefaultSize, long style = 0,
                        const wxString& name = "kvColoredStaticText");
    ~kvColoredStaticText() override;
};

// A dialog's field label: blue text, right-aligned, before its box.
kvColoredStaticText* kvNewFieldLabel(wxWindow* parent, const wxString& text);

class kvFillPanel : public wxPanel {
public:
    kvFillPanel(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);
    ~kvFillPanel() override;

private:
    // Gives every child the new size at its old position; its own automatic
    // layout does not run.
    void OnSize(wxSizeEvent& event);

    wxDECLARE_EVENT_TABLE();
};

class kvFocusScroller;

// Owns its scrollers: emptying or destroying it deletes them. A dialog or page
// keeps one as a member, so it goes before the dialog's child windows.
class kvFocusScrollerArray {
public:
    kvFocusScrollerArray();
    ~kvFocusScrollerArray();
    kvFocusScrollerArray(const kvFocusScrollerArray&) = delete;
    kvFocusScrollerArray& operator=(const kvFocusScrollerArray&) = delete;

    void Add(kvFocusScroller* scroller);
    void Clear();
    size_t GetCount() const { return m_scrollers.size(); }

private:
    std::vector<std::unique_ptr<kvFocusScroller>> m_scrollers;
};

class kvFocusScroller : public wxEvtHandler {
public:
    // Appends itself to `owner` when it is given; the caller then pushes it
    // onto `window` with PushEventHandler. `scrolledWindow` must be set up with
    // one pixel per scroll unit and hold the controls on a child panel.
    kvFocusScroller(wxScrolledWindow* scrolledWindow, kvFocusScrollerArray* owner,
                    wxWindow* window);
    // Takes itself off the control's handler chain (invariant 2).
    ~kvFocusScroller() override;

    // The vertical view start, in pixels, that shows a control at `y` of height
    // `height` in a view starting at `viewY` of height `viewHeight`, keeping a
    // 5-pixel margin; `viewY` when the control is wholly in view.
    static int ScrollTarget(int viewY, int viewHeight, int y, int height);

private:
    void OnSetFocus(wxFocusEvent& event);
    void OnWindowDestroy(wxWindowDestroyEvent& event);
    void Detach();

    wxWindow* m_window;
    wxScrolledWindow* m_scrolledWindow;

    wxDECLARE_EVENT_TABLE();
};

class kvRecurNotebook : public wxNotebook {
public:
    kvRecurNotebook(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                    const wxSize& size = wxDefaultSize, long style = 0,
                    const wxString& name = "kvRecurNotebook");
    ~kvRecurNotebook() override;

    // Each page's own transfer, in page order, up to the first that fails;
    // true when all succeed (and without pages).
    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

private:
    // Ctrl+PageDown and Ctrl+PageUp: the next or previous page, from any
    // control of the notebook's dialog (in a frame: of its pages).
    void OnPageKey(wxKeyEvent& event);

    wxWindow* m_keySource = nullptr;
};

#endif  // FOUNDATION_SMALL_WIDGETS_H
