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
// Members of this one class are specified across modules: the browser
// defines structure, settings, pages, selection, navigation, menus and
// toolbar; the image commands (insert, extract, delete, update, move,
// acquire) belong to intake/, text import and export to textio/, and other
// commands to later parts of the browser. Every command of the frame is a row
// of the one command table (image_set_commands.h); a row without a handler
// stays disabled.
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
#include "catalog/query_conditions.h"

#include <wx/colour.h>
#include <wx/dnd.h>
#include <wx/dynarray.h>
#include <wx/treebase.h>
#include <wx/weakref.h>

#include <cstdint>
#include <functional>
#include <memory>

struct AcquireData;
class CategoryTreeCtrl;
class ExportSettings;
class ImagePropPage;
class ImageSetGrid;
class ImageSetGridTable;
class ImageSetSplitter;
class ImageSetView;
class ImageSetWindow;
class ImportSettings;
class imImage;
class imImageViewEvent;
class PhothecaDocument;
class ptImageInfo;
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

class ImageSetChildFrame : public PhothecaChildFrame {
public:
    ImageSetChildFrame(wxDocument* doc, ImageSetView* view, wxMDIParentFrame* parent,
                       const wxString& title, const wxPoint& pos = wxDefaultPosition,
                       const wxSize& size = wxDefaultSize, long style = wxDEFAULT_FRAME_STYLE);
    ~ImageSetChildFrame() override;

    // ---- structure (image_set_frame.cpp) ----
    ptImageSet* GetImageSet() const { return m_imageSet; }
    ptPhotheca* GetPhotheca() const;
    PhothecaDocument* GetPhothecaDocument() const;
    ImageSetView* GetImageSetView() const;
    // Repaints the frame, its thumbnail window (erasing) and its grid. (Not
    // an override of wxWindow::Update, which the toolkit calls itself.)
    void RefreshAll();

    // ---- settings (image_set_frame_settings.cpp) ----
    wxString ReadString(const wxString& key, const wxString& defaultValue) const;
    void WriteString(const wxString& key, const wxString& value);
    long ReadLong(const wxString& key, long defaultValue) const;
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

    // ---- selection and navigation (image_set_frame_selection.cpp) ----
    void GoToImage(int position);
    // The thumbnail window's selection (live; never null).
    const wxArrayLong& GetSelection() const;
    void SyncGridSelection();
    // Edits (true) or views the thumbnail window's current image through the
    // shell (EditImage / ViewImage); nothing without a current image.
    void OpenCurrentImage(bool edit);
    // Field 0 and field 1 of the status line.
    wxString StatusPositionText() const;
    wxString StatusSelectionText() const;

    // ---- menus, command table and toolbar (image_set_commands.cpp,
    // image_set_toolbar.cpp) ----
    void BuildMenus();
    // The state the enabling rules read (frame_command_state.h).
    CommandState GetCommandState() const;
    // Opens the clipboard, asks it for the formats of `need`, closes it.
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
    void OnSplitterUnsplit(wxSplitterEvent& event);
    void OnCategorySelChanged(wxTreeEvent& event);
    void OnUpdateUI(wxUpdateUIEvent& event);
    void OnIdle(wxIdleEvent& event);
    void OnSize(wxSizeEvent& event);

    // ---- handlers of later commands (defined where their command is built;
    // until then their table rows have no handler and stay disabled) ----
    void OnInsertImages(wxCommandEvent& event);
    void OnExtractImages(wxCommandEvent& event);
    void OnDeleteImages(wxCommandEvent& event);
    void OnThumbnailSize(wxCommandEvent& event);
    void OnViewColours(wxCommandEvent& event);
    void EditImageProperties(wxCommandEvent& event);
    void EditPhothecaProperties(wxCommandEvent& event);
    void OnClearClipboard(wxCommandEvent& event);
    void UpdateThumbnails(wxCommandEvent& event);
    void OnUpdateImageFromFile(wxCommandEvent& event);
    void OnUpdateMetaData(wxCommandEvent& event);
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
    void OnPasteImage(wxCommandEvent& event);
    void PackPhotheca(wxCommandEvent& event);
    void OnCopyImagesInto(wxCommandEvent& event);
    void OnMoveImagesInto(wxCommandEvent& event);
    void OnMoveImagesToFolder(wxCommandEvent& event);
    void PageSetup(wxCommandEvent& event);
    // Text import and export (textio/): the commands and their runs.
    void OnImportFromTextFile(wxCommandEvent& event);
    void OnExportToTextFile(wxCommandEvent& event);
    void ImportFromTextFile(ImportSettings& settings);
    void ExportToTextFile(ExportSettings& settings);
    void OnSelectFields(wxCommandEvent& event);
    void OnAutoRefresh(wxCommandEvent& event);
    void OnRefresh(wxCommandEvent& event);
    void OnShowCategories(wxCommandEvent& event);
    void OnViewType(wxCommandEvent& event);
    void AddCategory(wxCommandEvent& event);
    void EditCategory(wxCommandEvent& event);
    void RemoveCategory(wxCommandEvent& event);
    void OnAcquireAndInsert(wxCommandEvent& event);
    void OnImageViewClosed(imImageViewEvent& event);
    void SlideShow(wxCommandEvent& event);

    // ---- image commands (intake/image_commands.cpp) ----
    void ExtractImages();
    // Deletes the listed entries after the Delete Images dialog confirmed.
    void DeleteImages(const wxArrayLong& ids);
    // Replaces the stored image of entry `id` from the file at `path`; the
    // caller notifies the views.
    void UpdateImageFromFile(ptPhotheca* catalog, long id, const wxString& path);
    void StoreImagesInPhotheca(bool move);
    void MoveImagesToFolder();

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
    // ---- image intake (intake/image_set_frame_insert.cpp) ----
    // Inserts one image file into the frame's catalog; true when the entry
    // was added. `cancel` is set when the user cancels the properties dialog.
    bool InsertImageFile(const wxString& fileName, bool editProperties, bool* cancel,
                         bool copyFiles, bool removeFiles, ptImageInfo* templateRecord,
                         bool ignoreMetaData, bool skipDups);
    // The image's attributes and EXIF tags to custom values of `record`.
    void ApplyMetaData(ptPhotheca* catalog, ptImageInfo* record, const imImage& image);
    void ApplyMetaDataField(ptPhotheca* catalog, ptImageInfo* record, const wxString& name,
                            const wxString& value);
    // The Insert Files dialog over `names` (files or folders), then the batch.
    void InsertImages(const wxArrayString& names);
    // Copies the entries `ids` of `source` into the frame's catalog (a move
    // deletes the copied ones from a writable source). Sends no hint.
    void InsertImagesFromPhotheca(ptPhotheca* source, const wxArrayLong& ids, bool move);
    // The frame's half of a drop of entries: `proposed` when the
    // application's drag was inserted, wxDragNone when none is under way.
    wxDragResult InsertDroppedImages(wxDragResult proposed);

    // ---- acquisition (intake/acquire_frame.cpp) ----
    // One image from the application's provider with the source's own
    // window; true when it arrived (the provider holds it).
    bool AcquireOneImage();
    // Saves `image` under the next free name of m_acquireData and inserts
    // the file; false only when no name was free or the user cancelled the
    // insert.
    bool InsertAcquiredImage(imImage image);

    // The double-click action shared by every frame (-1 until the first
    // frame reads "/ImageSetChildFrame/DClickAction").
    static int s_dclickAction;
    // The token of this process's last copy that the clipboard took; empty
    // before the first (image_set_frame_clipboard.cpp).
    static wxString s_clipboardToken;

    // ---- clipboard and drop (image_set_frame_clipboard.cpp) ----
    // Hands `files` to the insert command (nothing in a read-only frame).
    void InsertFiles(const wxArrayString& files);
    // Copies the entries `ids` of `source` into this frame's Photheca (custom
    // fields and categories merged by name first; into the shown category
    // alone while one is shown), deleting each source entry after its copy
    // when `move` (unless the source is read-only). Returns the new ids.
    wxArrayLong CopyEntriesFrom(ptPhotheca* source, const wxArrayLong& ids, bool move);
    // A drop of the entries that the application's drag state names; none
    // when no such drag is under way or they are this frame's own.
    wxDragResult InsertDroppedEntries(wxDragResult suggested);

    // ---- members (see the file comment) ----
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
    wxArrayLong m_selectionIds;
    SavedQuery m_findQuery;
    int m_findPosition = 0;
    int m_vSashPosition = 150;
    int m_hSashPosition = 0;
    int m_viewType = 0;
    bool m_readOnly = false;
    bool m_updatingUI = false;
    bool m_updatingOrder = false;
    bool m_gridSelectionChanged = false;
    bool m_gridCellChanged = false;
    wxWeakRef<ImageSetChildFrame> m_newViewFrame;
    int m_metaDataAction = 3;
    // The Acquire Images options, kept for the frame's life (made by the
    // first acquisition; shared_ptr so this folder needs only the name).
    std::shared_ptr<AcquireData> m_acquireData;
    wxTreeItemId m_categoryRoot;
    wxPanel* m_thumbnailPage = nullptr;
    wxPanel* m_gridPage = nullptr;
    ImagePropPage* m_propPage = nullptr;
    wxComboBox* m_sortBox = nullptr;
    wxToolBar* m_toolBar = nullptr;
    // The splitters are split once the frame has a real size (invariant 5).
    bool m_splitPending = true;
    bool m_showCategoriesPending = true;
    // The last status texts written (the idle pass writes only changes).
    wxString m_statusText[2];

private:
    wxDECLARE_EVENT_TABLE();
};

#endif  // BROWSER_IMAGE_SET_FRAME_H
