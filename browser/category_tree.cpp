// Category tree, its drop target and the splitter. See category_tree.h.
#include "browser/category_tree.h"

#include "app/application.h"
#include "app/document.h"
#include "app/update_hint.h"
#include "browser/browser_ids.h"
#include "browser/image_set_frame.h"
#include "catalog/image_info.h"
#include "catalog/image_set.h"
#include "catalog/photheca.h"

#include <wx/intl.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/toplevel.h>

#include <memory>

// clang-format off
wxBEGIN_EVENT_TABLE(CategoryTreeCtrl, wxGenericTreeCtrl)
    EVT_RIGHT_UP(CategoryTreeCtrl::OnRightUp)
    EVT_CONTEXT_MENU(CategoryTreeCtrl::OnContextMenu)
    EVT_TREE_ITEM_MENU(wxID_ANY, CategoryTreeCtrl::OnItemMenu)
wxEND_EVENT_TABLE();
// clang-format on

CategoryTreeCtrl::CategoryTreeCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                   const wxSize& size, long style)
    : wxGenericTreeCtrl(parent, id, pos, size, style, wxDefaultValidator, "treeCtrl"),
      m_popupMenu(new wxMenu) {
    m_popupMenu->Append(ID_ADD_CATEGORY, _("Add"), _("Add new category"));
    m_popupMenu->Append(ID_EDIT_CATEGORY, _("Edit"), _("Edit selected category"));
    m_popupMenu->Append(ID_REMOVE_CATEGORY, _("Remove"), _("Remove selected category"));
}

CategoryTreeCtrl::~CategoryTreeCtrl() {
    // The menu is shown only through PopupMenu and never attached to a menu bar, so no window owns
    // it and the tree has to delete it.
    delete m_popupMenu;
}

long CategoryTreeCtrl::GetCategoryOf(const wxTreeItemId& item) const {
    if (!item.IsOk()) return -1;
    // The cast yields null both for an item without data and for data of another class, and either
    // one answers -1 like the root.
    auto* data = dynamic_cast<CategoryTreeItemData*>(GetItemData(item));
    return data != nullptr ? data->m_catId : -1;
}

long CategoryTreeCtrl::GetCategoryAt(int x, int y) {
    int flags = 0;
    const wxTreeItemId item = HitTest(wxPoint(x, y), flags);
    // HitTest can also name an item for a point on its button or indent. Testing the label bit
    // first turns such points into -1, which the drop target treats as no category.
    if ((flags & wxTREE_HITTEST_ONITEMLABEL) == 0) return -1;
    return GetCategoryOf(item);
}

void CategoryTreeCtrl::OnRightUp(wxMouseEvent& event) {
    PopupMenu(m_popupMenu, event.GetPosition());
}

void CategoryTreeCtrl::PopupMenuAtSelection() {
    // Below the selected item's label, or at the top left without one.
    wxPoint at(0, 0);
    wxRect label;
    const wxTreeItemId item = GetSelection();
    // The last argument limits the rectangle to the label's text. When the call fails, the point
    // stays at the tree's top left corner.
    if (item.IsOk() && GetBoundingRect(item, label, true)) at = label.GetBottomLeft();
    PopupMenu(m_popupMenu, at);
}

void CategoryTreeCtrl::OnContextMenu(wxContextMenuEvent& event) {
    // Shift+F10 comes without a position; a right click has its own handler.
    if (event.GetPosition() != wxDefaultPosition) {
        // A positioned event is passed on unhandled, so OnRightUp remains the one place that opens
        // the menu for the mouse.
        event.Skip();
        return;
    }
    PopupMenuAtSelection();
}

void CategoryTreeCtrl::OnItemMenu(wxTreeEvent& /*event*/) {
    // The tree's own answer to the Menu key.
    PopupMenuAtSelection();
}

// The base class takes ownership of the data object. The frame and the tree are borrowed pointers
// and must outlive the drop target.
CategoryDropTarget::CategoryDropTarget(ImageSetChildFrame* frame, CategoryTreeCtrl* tree)
    : wxDropTarget(new wxFileDataObject), m_frame(frame), m_tree(tree) {}

ptPhotheca* CategoryDropTarget::TargetPhotheca() const {
    ptImageSet* set = m_frame != nullptr ? m_frame->GetImageSet() : nullptr;
    return set != nullptr ? set->GetPhotheca() : nullptr;
}

wxDragResult CategoryDropTarget::OnDragOver(wxCoord x, wxCoord y, wxDragResult suggested) {
    PhothecaApp* app = GetApplication();
    ptPhotheca* target = TargetPhotheca();
    // Catalogs are compared by pointer, because the dragged ids have meaning only in the catalog
    // they came from. With no drag under way m_dragPhotheca is null and cannot equal the non-null
    // target.
    if (app == nullptr || target == nullptr || app->m_dragPhotheca != target) return wxDragNone;
    if (target->IsReadOnly()) return wxDragNone;
    if (m_tree->GetCategoryAt(x, y) == -1) return wxDragNone;
    // The mode comes from the drag's own flag, not from the toolkit's guess.
    if (suggested == wxDragNone || suggested == wxDragError) return suggested;
    return app->m_dragMove ? wxDragMove : wxDragCopy;
}

// The entries come from the application's m_dragIds, not from the data object. The tests of
// OnDragOver are repeated here before anything is written, and the category is looked up again at
// the drop point.
wxDragResult CategoryDropTarget::OnData(wxCoord x, wxCoord y, wxDragResult /*suggested*/) {
    wxDragResult result = wxDragNone;
    PhothecaApp* app = GetApplication();
    if (app == nullptr || app->m_dragPhotheca == nullptr || app->m_dragIds.empty()) return result;
    ptPhotheca* source = app->m_dragPhotheca;
    // The source is known to be non-null by now, so a frame without an image set, whose target is
    // null, fails this comparison too.
    if (source != TargetPhotheca() || source->IsReadOnly()) return result;
    const long category = m_tree->GetCategoryAt(x, y);
    if (category == -1) return result;
    for (long id : app->m_dragIds) {
        // The record is owned by this pass of the loop and is freed on every way out of it. An id
        // that yields no record is skipped and the rest go on.
        std::unique_ptr<ptImageInfo> record(source->GetImageInfo(id));
        if (!record) continue;
        // The entry's lists as stored, whole: the update writes them back.
        source->ClearError();
        // The error was cleared just before, so a code found after these two reads belongs to
        // them. Stopping on it keeps a partly read record from being written back.
        record->GetCustomValues();
        record->GetCategories();
        if (source->GetLastError() != PHOTHECA_ERR_NONE) {
            wxLogError("%s", source->GetLastErrorText());
            break;
        }
        if (app->m_dragMove) {
            // Emptying the list before the category is added makes the drop a move: an entry in 3
            // and 5 dropped on 8 ends up in 8 alone, while a copy ends up in 3, 5 and 8.
            record->ClearCategories(new wxArrayLong);
            result = wxDragMove;
        } else {
            result = wxDragCopy;
        }
        record->AddCategory(category);
        if (!source->UpdateImage(record.get())) {
            wxLogError("%s", source->GetLastErrorText());
            break;
        }
    }
    // This runs after a break as well, since entries updated before the failure stay changed and
    // the views must show them. The frame cannot be null here, as TargetPhotheca found a catalog
    // through it.
    if (PhothecaDocument* document = m_frame->GetPhothecaDocument())
        document->NotifyViews(HINT_ENTRIES_CHANGED);
    return result;
}

// clang-format off
wxBEGIN_EVENT_TABLE(ImageSetSplitter, wxSplitterWindow)
    EVT_ERASE_BACKGROUND(ImageSetSplitter::OnEraseBackground)
    EVT_SIZE(ImageSetSplitter::OnSize)
wxEND_EVENT_TABLE();
// clang-format on

ImageSetSplitter::ImageSetSplitter(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                   const wxSize& size, long style)
    : wxSplitterWindow(parent, id, pos, size, style | wxCLIP_CHILDREN, "splitter") {}

// Handling the event without Skip suppresses the default background erase, which would otherwise
// show as flicker.
void ImageSetSplitter::OnEraseBackground(wxEraseEvent& /*event*/) {}

void ImageSetSplitter::OnSize(wxSizeEvent& event) {
    wxWindow* top = wxGetTopLevelParent(this);
    auto* frame = dynamic_cast<wxTopLevelWindow*>(top);
    if (frame != nullptr && frame->IsIconized()) {
        event.Skip();
        return;
    }
    // Only the panes are laid out again. The event is not skipped, so the base class's own size
    // handling, which may shift the sash, does not run.
    SizeWindows();
}
