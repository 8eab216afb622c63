// The category tree of an image-set frame, its drop target and the frame's
// splitter window.
//
// CategoryTreeCtrl lists the Photheca's categories under one root item that
// stands for every image; its context menu (Add, Edit, Remove), opened by a
// right click or from the keyboard (the Menu key, Shift+F10), sends its
// commands up to the frame. CategoryDropTarget files entries dragged from a
// thumbnail window of the same Photheca under the category they are dropped
// on: a move (drag without Ctrl) replaces their categories, a copy adds the
// category. ImageSetSplitter is the frame's splitter; it never moves its sash
// when the window shrinks.
//
// Thread: GUI thread only; the drop target runs inside the drag loop of the
// thumbnail window, on the same thread.
//
// Invariants:
//  (1) Every item carries a CategoryTreeItemData; the root's id is -1.
//  (2) The drop target uses only the application's drag state, which names a
//      catalog only while a thumbnail window's own drag runs; drags from
//      other programs and of other Phothecas are refused.
//  (3) A read-only Photheca refuses drops (nothing could be written).
#ifndef BROWSER_CATEGORY_TREE_H
#define BROWSER_CATEGORY_TREE_H

#include <wx/dnd.h>
#include <wx/splitter.h>
#include <wx/treectrl.h>

class ImageSetChildFrame;
class ptPhotheca;
class wxMenu;

class CategoryTreeItemData : public wxTreeItemData {
public:
    explicit CategoryTreeItemData(long catId) : m_catId(catId) {}
    long m_catId;
};

class CategoryTreeCtrl : public wxGenericTreeCtrl {
public:
    CategoryTreeCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                     const wxSize& size = wxDefaultSize,
                     long style = wxTR_HAS_BUTTONS | wxSUNKEN_BORDER);
    ~CategoryTreeCtrl() override;

    // The category id of the item whose label lies under the client point,
    // or -1 (root, indent, button, empty space).
    long GetCategoryAt(int x, int y);
    // The category id of an item; -1 for the root or an item without data.
    long GetCategoryOf(const wxTreeItemId& item) const;

    wxMenu* GetPopupMenu() const { return m_popupMenu; }
    void OnRightUp(wxMouseEvent& event);

private:
    // The keyboard's way to the context menu (the Menu key, Shift+F10): it
    // opens below the selected item.
    void OnContextMenu(wxContextMenuEvent& event);
    void OnItemMenu(wxTreeEvent& event);
    void PopupMenuAtSelection();

    wxMenu* m_popupMenu;

    wxDECLARE_EVENT_TABLE();
};

class CategoryDropTarget : public wxDropTarget {
public:
    CategoryDropTarget(ImageSetChildFrame* frame, CategoryTreeCtrl* tree);

    wxDragResult OnDragOver(wxCoord x, wxCoord y, wxDragResult suggested) override;
    wxDragResult OnData(wxCoord x, wxCoord y, wxDragResult suggested) override;

    // The catalog whose entries this target takes: the frame's.
    ptPhotheca* TargetPhotheca() const;

private:
    ImageSetChildFrame* m_frame;
    CategoryTreeCtrl* m_tree;
};

class ImageSetSplitter : public wxSplitterWindow {
public:
    ImageSetSplitter(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                     const wxSize& size = wxDefaultSize, long style = wxSP_3D);

    void OnEraseBackground(wxEraseEvent& event);
    void OnSize(wxSizeEvent& event);

private:
    wxDECLARE_EVENT_TABLE();
};

#endif  // BROWSER_CATEGORY_TREE_H
