// imImageChildFrame: the editor's window inside the main frame, around the
// picture of one editor document.
//
// The frame holds the menu bar and toolbar built from the command table
// (editor_commands.h), the picture it shows (shared with the document), the
// zoom step, the image window that shows the picture and keeps the user's
// selection, and, in the insert review, the row of "Ok", "Skip this Image"
// and "Cancel Insert". Under GTK's tabbed MDI a child frame cannot carry a
// toolbar or a status bar: the toolbar is handed to the base and shown in the
// main frame's toolbar slot while this frame is active, and the status texts
// go to the main frame's status bar (field 1: the picture's size and
// colours). A tab is always maximized, so the frame is never sized around
// the picture; the picture is fitted to the tab instead.
//
// Every command of the frame reaches it by id: the frame's own handlers, the
// operation dispatcher (ids ID_OPERATION_FIRST..ID_OPERATION_LAST) or, for
// the file, print, undo, redo and help commands, the document manager and
// the main frame further up the command road.
//
// GUI thread only.
//
// Invariants:
//  (1) m_zoomIndex is always a row of imZoomTable, and the image window's
//      factor is that row's factor.
//  (2) A new picture (SetImage) empties the selection and fits anew from
//      "1:1".
//  (3) No operation starts while an edit command runs (also from inside its
//      progress report): the library's progress monitor is not re-entered.
//  (4) The update pass answers only the frame's own rules; every other id
//      goes on up the command road.
#ifndef EDITOR_IMAGE_CHILD_FRAME_H
#define EDITOR_IMAGE_CHILD_FRAME_H

#include "app/child_frame.h"
#include "foundation/image.h"

#include <wx/gdicmn.h>

class imImageDocument;
class imImageWindow;
class wxBoxSizer;
class wxMenu;
class wxToolBar;

class imImageChildFrame : public PhothecaChildFrame {
public:
    // `insertMode`: the frame of a view opened to review an image being
    // inserted (the view has a close target).
    imImageChildFrame(wxDocument* doc, wxView* view, const imImage& image, wxMDIParentFrame* parent,
                      const wxString& title, const wxPoint& pos, const wxSize& size,
                      bool insertMode, long style);
    ~imImageChildFrame() override;

    // Shows `image` (shared): the window shows it, the selection empties,
    // the title and status text follow; `fit` also fits it anew.
    void SetImage(const imImage& image, bool fit);
    imImage GetImage() const { return m_image; }
    bool IsInsertMode() const { return m_insertMode; }
    int GetZoomIndex() const { return m_zoomIndex; }
    int GetColourCount() const { return m_colourCount; }
    // The status text of the picture ("Image: ..."), as last written.
    const wxString& GetImageStatusText() const { return m_statusText; }
    wxToolBar* GetEditorToolBar() const { return m_toolBar; }
    imImageWindow* GetImageWindow() const { return m_imageWindow; }
    imImageDocument* GetImageDocument() const;

    // The image window's selection (image pixels) and its client size.
    wxRect GetSelection() const;
    void SetSelection(const wxRect& rect);
    wxSize GetImageClientSize() const;

    // Title and status line.
    void UpdateTitle();
    void UpdateStatusText();
    // The two fit switches of every editor frame, both on at start: a new
    // picture is zoomed to fit the window (zoom to fit) and the frame is
    // sized round it (fit frame to image; nothing under tabbed MDI). Off, a
    // new picture keeps the zoom, or the frame its size.
    static bool GetFitFrameToImage() { return s_fitFrameToImage; }
    static void SetFitFrameToImage(bool fit) { s_fitFrameToImage = fit; }
    static bool GetZoomToFit() { return s_zoomToFit; }
    static void SetZoomToFit(bool fit) { s_zoomToFit = fit; }

    // Zoom and fit.
    void FitWindowToImage();
    void FitImageToWindow();
    void FitNewImage();
    // The colour-depth items (ids ID_COLORS_2..ID_COLORS_TRUE).
    void ChangeImageType(int id);

    // Handlers (bound from the command table and the event table).
    void OnImageOperation(wxCommandEvent& event);
    void OnZoomIn(wxCommandEvent& event);
    void OnZoomOut(wxCommandEvent& event);
    void OnFitWindowToImage(wxCommandEvent& event);
    void OnFitImageToWindow(wxCommandEvent& event);
    void OnClearCommandHistory(wxCommandEvent& event);
    void OnCopy(wxCommandEvent& event);
    void OnSelectAll(wxCommandEvent& event);
    void OnSelectNone(wxCommandEvent& event);
    void OnClearClipboard(wxCommandEvent& event);
    void OnPageSetup(wxCommandEvent& event);
    void OnInsertButton(wxCommandEvent& event);
    void OnUpdateUI(wxUpdateUIEvent& event);

    // The menus, for the tests and the file history.
    wxMenu* m_fileMenu = nullptr;
    wxMenu* m_editMenu = nullptr;
    wxMenu* m_viewMenu = nullptr;
    wxMenu* m_imageMenu = nullptr;
    wxMenu* m_enhanceMenu = nullptr;
    wxMenu* m_effectsMenu = nullptr;
    wxMenu* m_decorateMenu = nullptr;
    wxMenu* m_colorsMenu = nullptr;
    wxMenu* m_helpMenu = nullptr;
    wxMenu* m_acquireMenu = nullptr;  // null in insert mode

private:
    void BuildMenus();
    void InitToolBar(wxToolBar* toolbar);
    // Sets step `index` and hands its factor to the image window.
    void SetZoomIndex(int index);
    void OnActivateFrame(wxActivateEvent& event);
    void OnIdle(wxIdleEvent& event);
    void OnSize(wxSizeEvent& event);

    imImage m_image;
    int m_zoomIndex;
    int m_colourCount = 0;
    bool m_insertMode;
    wxBoxSizer* m_buttonSizer = nullptr;
    wxToolBar* m_toolBar = nullptr;
    wxString m_statusText;
    // The fit of a new picture waits for the frame's first real size (the
    // next idle time).
    bool m_fitPending = false;
    // A new picture's fit follows the tab's size until the user zooms.
    bool m_fitFollowsSize = false;
    static bool s_fitFrameToImage;
    static bool s_zoomToFit;
    bool m_updatingUI = false;
    // The client window: shows the picture, keeps the selection.
    imImageWindow* m_imageWindow = nullptr;

    wxDECLARE_EVENT_TABLE();
};

#endif  // EDITOR_IMAGE_CHILD_FRAME_H
