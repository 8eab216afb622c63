// ImageSetChildFrame: the window in which one ImageSetView shows its image
// set.
//
// The frame owns the browser's window tree: a notebook with the browser page
// (category tree beside the thumbnail window over the grid) and the image
// properties page, the menu bar that replaces the main frame's menus while
// the frame is active, the image popup menu, the toolbar (shown in the main
// frame's toolbar slot while the frame is active: GTK's tabbed MDI children
// have no toolbar or status bar of their own) and the two status texts
// (written to the main frame's status bar). It keeps the shown order, the
// current position and the flags that its idle pass consumes.
//
// The browser defines structure, settings, pages, selection, navigation,
// menus and toolbar. The image commands (insert, extract, delete, update,
// move, acquire) belong to intake/, text import and export to textio/: they
// are free functions over the frame's context (image_set_frame_context.h),
// which the frame implements, attached to their ids at registration. Every
// command of the frame is a row of the one command table
// (image_set_commands.h); a row the frame answers that has no action, its own
// or an attached one, is greyed.
//
// Thread: GUI thread only.
//
// Invariants:
//  (1) The frame never owns its image set: the view does. m_imageSet is null
//      only while the view hands it none (closing).
//  (2) The shown order of the thumbnails, the grid and the properties page is
//      set only through ShowCategory; position r of each is m_shownIds[r].
//  (3) m_updatingOrder is set only within one call; selection events that
//      arrive meanwhile are ignored.
//  (4) Settings go to the Photheca while it is writable, else to the program
//      configuration (image_set_frame_settings.cpp).
//  (5) Splitter positions are applied after the first real size event, never
//      computed from a zero height.
#ifndef BROWSER_IMAGE_SET_FRAME_H
#define BROWSER_IMAGE_SET_FRAME_H

#include "app/child_frame.h"
#include "browser/frame_command_state.h"
#include "browser/image_set_commands.h"
#include "browser/image_set_frame_context.h"
#include "catalog/query_conditions.h"

#include <wx/colour.h>
#include <wx/dnd.h>
#include <wx/dynarray.h>
#include <wx/treebase.h>
#include <wx/weakref.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CategoryTreeCtrl;
class ImagePropPage;
class ImageSetGrid;
class ImageSetGridTable;
class ImageSetSplitter;
class ImageSetView;
class ImageSetWindow;
class PhothecaDocument;
class ptImageSet;
class ptPhotheca;
class wxComboBox;
class wxGridEvent;
class wxGridRangeSelectEvent;
class wxMenu;
class wxNotebook;
class wxPanel;
class wxSplitterEvent;
class wxToolBar;
class wxTreeEvent;
class wxWindow;

class ImageSetChildFrame : public PhothecaChildFrame, public ImageSetFrameContext {
public:
    ImageSetChildFrame(wxDocument* doc, ImageSetView* view, wxMDIParentFrame* parent,
                       const wxString& title, const wxPoint& pos = wxDefaultPosition,
                       const wxSize& size = wxDefaultSize, long style = wxDEFAULT_FRAME_STYLE);
    ~ImageSetChildFrame() override;

    // ---- structure (image_set_frame.cpp) ----
    ptImageSet* GetImageSet() const override { return m_imageSet; }
    ptPhotheca* GetPhotheca() const override;
    PhothecaDocument* GetPhothecaDocument() const override;
    ImageSetView* GetImageSetView() const;
    // Repaints the frame, its thumbnail window (erasing) and its grid. (Not
    // an override of wxWindow::Update, which the toolkit calls itself.)
    void RefreshAll() override;
    // The rest of the context (image_set_frame_context.h).
    const wxArrayLong& GetShownIds() const override { return m_shownIds; }
    long GetShownCategory() const override;
    wxSize GetThumbnailSize() const override;
    bool IsReadOnly() const override { return m_readOnly; }
    wxWindow* GetDialogParent() override { return this; }
    std::shared_ptr<void>& ModuleState(const char* module) override;

    // ---- settings (image_set_frame_settings.cpp) ----
    wxString ReadString(const wxString& key, const wxString& defaultValue) const;
    void WriteString(const wxString& key, const wxString& value);
    long ReadLong(const wxString& key, long defaultValue) const;
    // ReadLong of a frame showing a set of `catalog` (may be null).
    static long ReadLongOf(ptPhotheca* catalog, const wxString& key, long defaultValue);
    void WriteLong(const wxString& key, long value);
    bool HasSetting(const wxString& key) const;
    wxColour ReadColour(const wxString& key, const wxColour& defaultColour) const;
    void WriteColour(const wxString& key, const wxColour& colour);
    void BeginBatch();
    void EndBatch();
    void SaveSettings();
    void SaveGeometry(const wxRect& rect, bool iconized, bool maximized);
    void SaveLayout();
    // Whether settings go to the Photheca (true) or the configuration.
    bool UsesPhothecaStore() const;

    // ---- pages (image_set_frame_pages.cpp) ----
    wxWindow* CreateBrowserPage(wxWindow* parent);
    wxPanel* CreateThumbnailPage(wxWindow* parent);
    wxPanel* CreateGridPage(wxWindow* parent);
    ImagePropPage* CreatePropertiesPage(wxWindow* parent);
    void ShowCategory(long key);
    void SetImageSet(ptImageSet* set);
    void FillCategoryTree();
    void SetViewType(int viewType);
    void FillSortBox();
    void ShowCurrentSort(ptImageSet* set);
    // Selects the first box entry carrying `value`; none: the box stays.
    void SelectSortEntry(long value);
    // Sorts the set, shows the same category in the new order and stores
    // the sort (busy cursor unless `busy` is false).
    void ApplySort(int kind, int field, bool busy);
    // Sorts `set`, before a frame is made for it, as the last sort picked in a
    // frame, with a long sort's progress window over `parent`. The window's
    // Cancel leaves the set in the order its query gave.
    static void SortAsRemembered(ptImageSet* set, wxWindow* parent);

    // ---- selection and navigation (image_set_frame_selection.cpp) ----
    void GoToImage(int position) override;
    // The thumbnail window's selection (live; never null).
    const wxArrayLong& GetSelection() const override;
    void SyncGridSelection();
    // Edits (true) or views the thumbnail window's current image through the
    // shell (EditImage / ViewImage); nothing without a current image.
    void OpenCurrentImage(bool edit);
    // Field 0 and field 1 of the status line.
    wxString StatusPositionText() const;
    wxString StatusSelectionText() const;

    // ---- menus and toolbar from the command table (image_set_frame.cpp,
    // image_set_commands.h) ----
    void BuildMenus();
    // The state the enabling rules read (frame_command_state.h).
    CommandState GetCommandState() const;
    // What the clipboard offers for `need`, as it last told (clipboard_watch.h).
    static bool ClipboardOffers(ClipboardNeed need);
    void FillToolBar(wxToolBar* toolbar);
    wxToolBar* GetToolBarOfFrame() const { return m_toolBar; }

    // ---- handlers of the browser ----
    void OnFirstImage(wxCommandEvent& event);
    void OnPrevImage(wxCommandEvent& event);
    void OnNextImage(wxCommandEvent& event);
    void OnLastImage(wxCommandEvent& event);
    void OnSelectAll(wxCommandEvent& event);
    void OnSelectNone(wxCommandEvent& event);
    void OnInvertSelection(wxCommandEvent& event);
    void OnDClickAction(wxCommandEvent& event);
    void OnShowPage(wxCommandEvent& event);
    void OnImageSetActivate(wxCommandEvent& event);
    void OnImageSetSelChanged(wxCommandEvent& event);
    void OnDropDone(wxCommandEvent& event);
    void OnGridSelectCell(wxGridEvent& event);
    void OnGridRangeSelect(wxGridRangeSelectEvent& event);
    void OnGridCellChange(wxGridEvent& event);
    void OnGridCellRightClick(wxGridEvent& event);
    // The image menu opened from the keyboard (the Menu key, Shift+F10) in
    // the grid: on its current cell.
    void OnGridContextMenu(wxContextMenuEvent& event);
    void OnSplitterUnsplit(wxSplitterEvent& event);
    void OnCategorySelChanged(wxTreeEvent& event);
    void OnUpdateUI(wxUpdateUIEvent& event);
    void OnIdle(wxIdleEvent& event);
    void OnSize(wxSizeEvent& event);

    // ---- handlers of the browser's other commands
    // (image_set_frame_commands.cpp and the files of their subjects) ----
    void OnThumbnailSize(wxCommandEvent& event);
    void OnViewColours(wxCommandEvent& event);
    void EditImageProperties(wxCommandEvent& event);
    void EditPhothecaProperties(wxCommandEvent& event);
    void OnClearClipboard(wxCommandEvent& event);
    void OnEditImage(wxCommandEvent& event);
    void OnViewImage(wxCommandEvent& event);
    void OnNewViewAll(wxCommandEvent& event);
    void OnNewViewQuery(wxCommandEvent& event);
    void OnNewViewSavedQuery(wxCommandEvent& event);
    void OnNewViewSelection(wxCommandEvent& event);
    void OnFind(wxCommandEvent& event);
    void OnFindAgain(wxCommandEvent& event);
    void OnSortNone(wxCommandEvent& event);
    void OnSortByGeneralField(wxCommandEvent& event);
    void OnSortByCustomField(wxCommandEvent& event);
    void OnSortByCategory(wxCommandEvent& event);
    void OnSortSelected(wxCommandEvent& event);
    void OnCopy(wxCommandEvent& event);
    void OnPaste(wxCommandEvent& event);
    void OnViewFont(wxCommandEvent& event);
    void PackPhotheca(wxCommandEvent& event);
    void PageSetup(wxCommandEvent& event);
    void OnSelectFields(wxCommandEvent& event);
    void OnAutoRefresh(wxCommandEvent& event);
    void OnRefresh(wxCommandEvent& event);
    void OnShowCategories(wxCommandEvent& event);
    void OnViewType(wxCommandEvent& event);
    void AddCategory(wxCommandEvent& event);
    void EditCategory(wxCommandEvent& event);
    void RemoveCategory(wxCommandEvent& event);
    void SlideShow(wxCommandEvent& event);

    // ---- new views and find (image_set_frame_views.cpp) ----
    // The first position from `start` in the shown order whose entry
    // matches `query`; the number of shown images when none does.
    int FindNextMatch(const SavedQuery& query, int start);
    // Runs `query` for a new view named "Query - <description>" (or
    // `name`); an empty result is told and discarded.
    void OpenQueryView(const SavedQuery& query, const wxString& name);
    // Attaches a new view over `set` (taken over) to the document.
    void OpenView(ptImageSet* set, const SavedQuery* query, const wxString& name);
    void RunFindStep();
    // ---- entries of another Photheca (image_set_frame_clipboard.cpp) ----
    // Copies the entries `ids` of `source` into the frame's catalog under a
    // progress dialog with Cancel (custom fields and categories merged by name
    // first; into the shown category alone while one is shown); a move deletes
    // the copied ones from a writable source. Failures are logged. Sends no
    // hint. `source` may be the frame's own catalog.
    void InsertImagesFromPhotheca(ptPhotheca* source, const wxArrayLong& ids, bool move);
    // The frame's half of a drop of entries: `proposed` when the
    // application's drag was inserted, wxDragNone when none is under way.
    wxDragResult InsertDroppedImages(wxDragResult proposed);

    // The double-click action shared by every frame (-1 until the first
    // frame reads "/ImageSetChildFrame/DClickAction").
    static int s_dclickAction;
    // The token of this process's last copy that the clipboard took; empty
    // before the first (image_set_frame_clipboard.cpp).
    static wxString s_clipboardToken;

    // ---- clipboard and drop (image_set_frame_clipboard.cpp) ----
    // Hands `files` to the attached insert road (nothing in a read-only
    // frame or while none is attached).
    void InsertFiles(const wxArrayString& files);

    // ---- the frame's windows and state (read by the tests) ----
    // The position of the current image in the shown order (-1: none).
    int GetCurrentPosition() const { return m_currentPos; }
    // The view type the View menu shows: 0 both pages, 1 thumbnails only, 2
    // the grid only.
    int GetViewType() const { return m_viewType; }
    // Where the next Find Again starts after (the number of shown images
    // before the first search).
    int GetFindPosition() const { return m_findPosition; }
    // The frame's menus: File, Acquire (File's submenu), Edit, View, Tools,
    // Help and the image popup menu; null for any other.
    wxMenu* GetFrameMenu(FrameMenu menu) const;
    // The windows of the browser page and the notebook; null before the
    // pages are made.
    ImageSetWindow* GetImageSetWindow() const { return m_imageSetWindow; }
    CategoryTreeCtrl* GetCategoryTree() const { return m_categoryTree; }
    ImageSetSplitter* GetTreeSplitter() const { return m_treeSplitter; }
    ImageSetSplitter* GetViewSplitter() const { return m_viewSplitter; }
    wxPanel* GetThumbnailPage() const { return m_thumbnailPage; }
    wxPanel* GetGridPage() const { return m_gridPage; }
    ImageSetGrid* GetGrid() const { return m_grid; }
    ImageSetGridTable* GetGridTable() const { return m_gridTable; }
    wxNotebook* GetNotebook() const { return m_notebook; }
    // The sort box in the frame's toolbar; null before FillToolBar.
    wxComboBox* GetSortBox() const { return m_sortBox; }

private:
    // ---- the keyboard's way through the frame (image_set_frame_keys.cpp) ----
    // The windows Tab stops at below `window`, in the order they were made:
    // a notebook's tabs, then its shown page's; the grid once.
    void CollectKeyStops(wxWindow* window, std::vector<wxWindow*>& stops) const;
    // The stops of `window` itself: it, or what lies below it (a splitter's
    // panes as they stand, left or upper first).
    void AddKeyStops(wxWindow* window, std::vector<wxWindow*>& stops) const;
    // Every stop of the frame: the notebook's tabs first.
    std::vector<wxWindow*> KeyStops() const;
    // Gives the keyboard to the stop after (or before) the one that has it;
    // false when the frame has none.
    bool MoveKeyboard(bool forward);
    // Tab, Shift+Tab, Ctrl+Tab: the next or previous stop (the grid keeps
    // Tab but at its row's ends).
    void OnTabKey(wxKeyEvent& event);
    // Left and Right on the notebook's tabs turn its page; the tabs keep the
    // keyboard.
    void OnNotebookKey(wxKeyEvent& event);
    // Runs a command; when it showed a window (a dialog, a box, a progress or
    // busy window) or left the keyboard with no shown, enabled window, the
    // pane that had the keyboard before (KeyboardPane) takes it back once the
    // command has ended (when it left a window of its own open, once that
    // window has gone), unless another frame became the active one.
    void RunWithKeyboardBack(const std::function<void()>& run);
    // Raises the main frame and gives `pane` the keyboard, when this frame is
    // the active one, `pane` is on the screen and no window holds the program.
    void GiveKeyboardBack(wxWindow* pane);
    // The pane that has the keyboard now (the stop that holds it; while a
    // popup menu of the frame is up, the pane that had it when the menu
    // opened), else the shown view's; the grid's cell window for the grid.
    wxWindow* KeyboardPane() const;
    // Notes the pane that took the keyboard last.
    void OnChildFocus(wxChildFocusEvent& event);

    // The category selected in the tree; -1 for none, the root or no tree
    // (image_set_frame_commands.cpp).
    long SelectedCategory() const;

    // See the file comment.
    int m_currentPos = -1;
    ptImageSet* m_imageSet = nullptr;
    ImageSetWindow* m_imageSetWindow = nullptr;
    CategoryTreeCtrl* m_categoryTree = nullptr;
    ImageSetSplitter* m_treeSplitter = nullptr;
    ImageSetSplitter* m_viewSplitter = nullptr;
    wxMenu* m_fileMenu = nullptr;
    wxMenu* m_editMenu = nullptr;
    wxMenu* m_viewMenu = nullptr;
    wxMenu* m_toolsMenu = nullptr;
    wxMenu* m_helpMenu = nullptr;
    wxMenu* m_imageMenu = nullptr;
    wxMenu* m_acquireMenu = nullptr;
    wxNotebook* m_notebook = nullptr;
    ImageSetGrid* m_grid = nullptr;
    ImageSetGridTable* m_gridTable = nullptr;
    wxArrayLong m_shownIds;
    SavedQuery m_findQuery;
    int m_findPosition = 0;
    int m_viewType = 0;
    bool m_gridSelectionChanged = false;
    wxTreeItemId m_categoryRoot;
    wxPanel* m_thumbnailPage = nullptr;
    wxPanel* m_gridPage = nullptr;
    wxComboBox* m_sortBox = nullptr;

    wxArrayLong m_selectionIds;
    int m_vSashPosition = 150;
    int m_hSashPosition = 0;
    bool m_readOnly = false;
    bool m_updatingUI = false;
    bool m_updatingOrder = false;
    bool m_gridCellChanged = false;
    wxWeakRef<ImageSetChildFrame> m_newViewFrame;
    // The pane that took the keyboard last (OnChildFocus).
    wxWeakRef<wxWindow> m_lastPane;
    // The modules' per-frame state (ModuleState), by module name.
    std::map<std::string, std::shared_ptr<void>> m_moduleStates;
    ImagePropPage* m_propPage = nullptr;
    wxToolBar* m_toolBar = nullptr;
    // The splitters are split once the frame has a real size (invariant 5).
    bool m_splitPending = true;
    bool m_showCategoriesPending = true;
    // The last status texts written (the idle pass writes only changes).
    wxString m_statusText[2];

    wxDECLARE_EVENT_TABLE();
};

#endif  // BROWSER_IMAGE_SET_FRAME_H
