// ImageSetWindow: the thumbnail window of an image-set frame.
//
// It shows the ids of one image set (optionally one category of it) as a
// scrolling grid of equal cells, row by row from the top left: a box with the
// entry's thumbnail and, under it, one text line per chosen catalog field. It
// keeps the current position, the selection with its anchor and byte total,
// handles mouse and keys, starts drags of the selected entries and tells its
// frame what happened through three command events.
//
// Owns: its id lists, colours and back buffer. The image set belongs to the
// view, the thumbnail list to the document, the context menu to the frame.
//
// Thread: GUI thread only.
//
// Invariants:
//  (1) m_current is -1 or a position below the number of shown ids.
//  (2) Painting reads only the visible cells: from the first cell of the top
//      visible row to the first row that starts below the client area; no
//      paint, scroll or click walks the whole set.
//  (3) Every repaint draws the whole client area through the back buffer;
//      the background is never erased by the system.
//  (4) Selected ids that the shown category hides stay selected and counted.
//  (5) The application's drag state names this window's catalog only while
//      its own drag runs.
//
// Linux notes: the toolkit's scroll helper calls Update() on every scroll
// step, so the window does not override it; ReloadIds() is the reload of the
// shown ids. Drag images are icons (GTK's drop source takes icons), and the
// move or copy of a drag comes from the application's m_dragMove, never from
// the toolkit's suggested action.
#ifndef BROWSER_IMAGE_SET_WINDOW_H
#define BROWSER_IMAGE_SET_WINDOW_H

#include "browser/thumbnail_layout.h"

#include <wx/bitmap.h>
#include <wx/dnd.h>
#include <wx/dynarray.h>
#include <wx/event.h>
#include <wx/scrolwin.h>

#include <cstdint>
#include <functional>
#include <memory>

class ImageSetView;
class ThumbnailCache;
class ptImageSet;
class wxMenu;

wxDECLARE_EVENT(wxEVT_IMAGESET_SELCHANGED, wxCommandEvent);
wxDECLARE_EVENT(wxEVT_IMAGESET_ACTIVATE, wxCommandEvent);
wxDECLARE_EVENT(wxEVT_IMAGESET_DROPDONE, wxCommandEvent);

class ImageSetWindow : public wxScrolledWindow {
public:
    // Not created; the program always uses the full constructor.
    ImageSetWindow();
    // The window of `imageSet` (may be null) for `view` (its document gives
    // the thumbnail list; a null view gets a thumbnail list of its own).
    ImageSetWindow(wxWindow* parent, wxWindowID id, ptImageSet* imageSet, ImageSetView* view,
                   const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                   long style = wxVSCROLL | wxHSCROLL | wxSUNKEN_BORDER);
    ~ImageSetWindow() override;

    // Shows another set (null: none), keeping the current image and the
    // selected ids the new set still shows; with a non-empty list there is a
    // current cell afterwards (the last one when the old current is gone).
    void SetImageSet(ptImageSet* imageSet);
    ptImageSet* GetImageSet() const { return m_imageSet; }
    // The id at the current position; -1 without a set or a current cell.
    long GetCurrentImageId() const;
    // Shows category `category` (-1: all) with `ids` as the shown order
    // (null: loaded from the set); keeps the current image when still shown.
    void SetOrder(long category, const wxArrayLong* ids);
    long GetCategory() const { return m_category; }
    long GetCategoryKey() const { return m_category; }
    // Reloads the shown ids of the current category from the set.
    void ReloadIds() { SetOrder(m_category, nullptr); }

    void SetThumbnailSize(int width, int height);
    wxSize GetThumbnailSize() const;
    void SetBoxColour(const wxColour& colour);
    void SetSelBoxColour(const wxColour& colour);
    void SetBoxSelColour(const wxColour& colour) { SetSelBoxColour(colour); }
    void SetHighlightColour(const wxColour& colour);
    wxColour GetBoxColour() const { return m_boxColour; }
    wxColour GetSelBoxColour() const { return m_selBoxColour; }
    wxColour GetBoxSelColour() const { return m_selBoxColour; }
    wxColour GetHighlightColour() const { return m_highlightColour; }
    void SetFields(const wxArrayInt& fields, bool refresh);
    const wxArrayInt& GetFields() const { return m_fields; }
    void SetCenterFields(bool on, bool refresh);
    void SetDisplayFieldNames(bool on, bool refresh);
    bool GetCenterFields() const { return m_centerFields; }
    bool GetDisplayFieldNames() const { return m_displayFieldNames; }
    // The framework's font change, then a new layout and a repaint.
    bool SetFont(const wxFont& font) override;

    // New cell size, columns and scrollbars; repaints when asked.
    void UpdateLayout(bool refresh);
    void RecalcLayout(bool refresh) { UpdateLayout(refresh); }
    void CalculateCellSize();
    void UpdateBackBuffer();
    void GetCellPosition(int position, int& x, int& y) const;
    void LoadIds();

    // The cell at virtual (x, y), or -1.
    int CellAt(int x, int y) const;
    // The click rule (see ThumbnailSelection::SelectCell); no repaint, no
    // event.
    void SelectCell(int position, bool shift, bool ctrl);
    // Selects every shown entry; false when the user cancelled its progress window or
    // the read of the entries failed (the message logged), the selection as it was.
    bool SelectAll();
    void SelectNone();
    void InvertSelection();
    // Scrolls so that the position's cell can be seen (0 or less: the top).
    void EnsureVisible(int position, bool toTop);
    void SendSelChanged();

    // Current position (-1: none). The frame writes it and then calls
    // EnsureVisible.
    int GetCurrent() const { return m_current; }
    void SetCurrent(int position);
    int GetAnchor() const { return m_anchor; }
    const wxArrayLong& GetShownIds() const { return m_ids; }
    // The selection, in the order the ids were added (live, owned here).
    const wxArrayLong& GetSelection() const { return m_selection.Ids(); }
    std::uint64_t GetSelectedBytes() const { return m_selection.Bytes(); }
    // Replaces the selection (a selection taken over from the grid).
    void SetSelection(const wxArrayLong& ids, std::uint64_t bytes);
    bool IsSelected(long id) const { return m_selection.Contains(id); }
    const ThumbnailLayout& GetLayout() const { return m_layout; }

    void SetPopupMenu(wxMenu* menu) { m_popupMenu = menu; }
    wxMenu* GetPopupMenu() const { return m_popupMenu; }

    // Paints the whole client area into `dc` (the back buffer's context).
    void DrawCells(wxDC& dc);
    void OnDraw(wxDC& dc) override;

    // Thumbnails decoded (not found in the document's list) since the window
    // was made; for measurements.
    long GetDecodeCount() const { return m_decodeCount; }

    // Event handlers (public so that tests can drive them).
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnRightUp(wxMouseEvent& event);
    // The context menu opened from the keyboard, on the current cell.
    void OnContextMenu(wxContextMenuEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeftDClick(wxMouseEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnEraseBackground(wxEraseEvent& event);
    void OnChar(wxKeyEvent& event);
    void OnPaint(wxPaintEvent& event);

    // Runs the drag of the selection; a test replaces it to fake the drag
    // loop (it receives the data object and returns the drop result).
    std::function<wxDragResult(wxDataObject& data)> m_runDrag;

private:
    ThumbnailSelection::SizeLookup Lookup() const;
    // A lookup that answers the ids of `ids` from one bulk read of their data sizes
    // (GetImageDataSizes) and knows no other id: for steps over many entries.
    ThumbnailSelection::SizeLookup LookupAll(const wxArrayLong& ids) const;
    void SendEvent(wxEventType type);
    void RefreshAll();
    void StartDrag(bool ctrlDown);

    ptImageSet* m_imageSet = nullptr;
    ThumbnailCache* m_thumbnailCache = nullptr;
    std::unique_ptr<ThumbnailCache> m_ownCache;
    ThumbnailLayout m_layout;
    int m_current = -1;
    int m_anchor = -1;
    wxPoint m_pressPos;
    int m_pressCell = -1;
    wxColour m_boxColour;
    wxColour m_selBoxColour;
    wxColour m_highlightColour;
    wxMenu* m_popupMenu = nullptr;
    wxBitmap m_backBuffer;
    bool m_painting = false;
    bool m_centerFields = true;
    bool m_displayFieldNames = true;
    wxArrayLong m_ids;
    ThumbnailSelection m_selection;
    ImageSetView* m_view = nullptr;
    wxArrayInt m_fields;
    long m_category = -1;
    long m_decodeCount = 0;

    wxDECLARE_DYNAMIC_CLASS(ImageSetWindow);
    wxDECLARE_EVENT_TABLE();
};

#endif  // BROWSER_IMAGE_SET_WINDOW_H
