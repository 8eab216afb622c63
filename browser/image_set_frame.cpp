// ImageSetChildFrame: structure and lifecycle, the event table, menus and
// toolbar from the command table, and the update-UI pass. See
// image_set_frame.h.
#include "browser/image_set_frame.h"

#include "app/acquire_provider.h"
#include "app/application.h"
#include "app/command_menus.h"
#include "app/document.h"
#include "browser/browser_ids.h"
#include "browser/category_tree.h"
#include "browser/image_prop_page.h"
#include "browser/image_set_commands.h"
#include "browser/image_set_drop_target.h"
#include "browser/image_set_grid_table.h"
#include "browser/image_set_view.h"
#include "browser/image_set_window.h"
#include "catalog/image_set.h"
#include "catalog/photheca.h"
#include "foundation/choice_combo.h"

#include <wx/accel.h>
#include <wx/combobox.h>
#include <wx/config.h>
#include <wx/grid.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>
#include <wx/utils.h>

#include <algorithm>
#include <map>
#include <vector>

int ImageSetChildFrame::s_dclickAction = -1;

// clang-format off
wxBEGIN_EVENT_TABLE(ImageSetChildFrame, PhothecaChildFrame)
    EVT_COMMAND(ID_IMAGESET_WINDOW, wxEVT_IMAGESET_ACTIVATE, ImageSetChildFrame::OnImageSetActivate)
    EVT_COMMAND(ID_IMAGESET_WINDOW, wxEVT_IMAGESET_SELCHANGED, ImageSetChildFrame::OnImageSetSelChanged)
    EVT_GRID_SELECT_CELL(ImageSetChildFrame::OnGridSelectCell)
    EVT_GRID_RANGE_SELECTED(ImageSetChildFrame::OnGridRangeSelect)
    EVT_GRID_CELL_CHANGED(ImageSetChildFrame::OnGridCellChange)
    EVT_GRID_CELL_RIGHT_CLICK(ImageSetChildFrame::OnGridCellRightClick)
    EVT_UPDATE_UI(wxID_ANY, ImageSetChildFrame::OnUpdateUI)
    EVT_IDLE(ImageSetChildFrame::OnIdle)
    EVT_COMMAND(wxID_ANY, wxEVT_IMAGESET_DROPDONE, ImageSetChildFrame::OnDropDone)
    EVT_TREE_SEL_CHANGED(ID_CATEGORY_TREE, ImageSetChildFrame::OnCategorySelChanged)
    EVT_SPLITTER_UNSPLIT(wxID_ANY, ImageSetChildFrame::OnSplitterUnsplit)
    EVT_SIZE(ImageSetChildFrame::OnSize)
wxEND_EVENT_TABLE();
// clang-format on

ImageSetChildFrame::ImageSetChildFrame(wxDocument* doc, ImageSetView* view,
                                       wxMDIParentFrame* parent, const wxString& title,
                                       const wxPoint& pos, const wxSize& size, long style)
    : PhothecaChildFrame(doc, view, parent, title, pos, size,
                         style | wxSUNKEN_BORDER | wxCLIP_CHILDREN) {
    m_findQuery.SetDescription("untitled");
    if (s_dclickAction == -1) {
        wxConfigBase* config = wxConfigBase::Get();
        s_dclickAction = static_cast<int>(config->ReadLong("/ImageSetChildFrame/DClickAction", 1));
    }
    m_imageSet = view != nullptr ? view->GetImageSet() : nullptr;
    // The view sorted the set as remembered before it made the frame
    // (SortAsRemembered).
    if (m_imageSet != nullptr) {
        m_findPosition = static_cast<int>(m_imageSet->GetCount());
        m_readOnly = m_imageSet->GetPhotheca()->IsReadOnly();
    }
    if (PhothecaApp* app = GetApplication()) {
        if (app->m_appIcon.IsOk()) SetIcon(app->m_appIcon);
    }

    BuildMenus();

    // The notebook starts at a size its tabs fit in and the frame is not laid
    // out yet: before GTK gives the tab its size the frame is tiny, and tabs
    // laid out that small get a negative size (GTK reports it on standard
    // error). The first size event lays the frame out.
    m_notebook = new wxNotebook(this, wxID_ANY, wxDefaultPosition, wxSize(400, 300),
                                wxCLIP_CHILDREN, "notebook");
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_notebook, 1, wxEXPAND);
    m_notebook->Bind(wxEVT_KEY_DOWN, &ImageSetChildFrame::OnNotebookKey, this);
    m_notebook->AddPage(CreateBrowserPage(m_notebook), _("&Browser"), true);
    if (m_imageSet != nullptr) {
        m_propPage = CreatePropertiesPage(m_notebook);
        m_notebook->AddPage(m_propPage, _("Image &Properties"), false);
    }

    // GTK's tabbed MDI children cannot carry a toolbar: it lives in the main
    // frame's toolbar slot while this frame is active.
    m_toolBar = CreateFrameToolBar([this](wxToolBar* toolBar) { FillToolBar(toolBar); });

    SetAutoLayout(true);
    SetSizer(sizer);

    UseStatusFields(2);

    wxAcceleratorEntry entries[2];
    entries[0].Set(wxACCEL_ALT, 'B', ID_SHOW_BROWSER_PAGE);
    entries[1].Set(wxACCEL_ALT, 'P', ID_SHOW_PROPERTIES_PAGE);
    SetAcceleratorTable(wxAcceleratorTable(2, entries));

    // Tabbed MDI children are always maximized and have no size of their
    // own: no geometry is applied. The sash positions wait for the first
    // real size (OnSize).
    m_viewType = static_cast<int>(ReadLong("/ImageSetChildFrame/ViewType", 0));
    if (m_viewType < 0 || m_viewType > 2) m_viewType = 0;

    if (m_categoryTree != nullptr)
        m_categoryTree->SetDropTarget(new CategoryDropTarget(this, m_categoryTree));
    if (m_imageSetWindow != nullptr) m_imageSetWindow->SetDropTarget(new ImageSetDropTarget(this));
    if (m_gridPage != nullptr) m_gridPage->SetDropTarget(new ImageSetDropTarget(this));

    // Commands bound from the command table, one binding per id. The action
    // is looked up when the command comes, so a module may attach it at any
    // time before; an id without one is greyed (OnUpdateUI), and a command
    // that comes for it all the same goes on to the main frame.
    size_t count = 0;
    const FrameCommand* rows = FrameCommands(count);
    std::vector<int> bound;
    for (size_t i = 0; i < count; ++i) {
        const FrameCommand& row = rows[i];
        if (row.kind == CommandKind::Separator || row.kind == CommandKind::Submenu ||
            row.rule == EnableRule::Shell)
            continue;
        if (std::find(bound.begin(), bound.end(), row.id) != bound.end()) continue;
        bound.push_back(row.id);
        Bind(
            wxEVT_MENU,
            [this](wxCommandEvent& event) {
                if (FrameAction action = FindFrameAction(event.GetId()))
                    RunWithKeyboardBack([this, action, &event] { action(*this, event); });
                else
                    event.Skip();
            },
            row.id);
    }

    Bind(wxEVT_CHAR_HOOK, &ImageSetChildFrame::OnTabKey, this);
    Bind(wxEVT_CHILD_FOCUS, &ImageSetChildFrame::OnChildFocus, this);

    GoToImage(-1);
    ShowCategory(-1);
    ShowCurrentSort(m_imageSet);
}

ImageSetChildFrame::~ImageSetChildFrame() {
    if (m_imageSetWindow != nullptr) m_imageSetWindow->SetPopupMenu(nullptr);
    delete m_imageMenu;
}

ptPhotheca* ImageSetChildFrame::GetPhotheca() const {
    return m_imageSet != nullptr ? m_imageSet->GetPhotheca() : nullptr;
}

PhothecaDocument* ImageSetChildFrame::GetPhothecaDocument() const {
    return dynamic_cast<PhothecaDocument*>(GetDocument());
}

ImageSetView* ImageSetChildFrame::GetImageSetView() const {
    return dynamic_cast<ImageSetView*>(GetView());
}

long ImageSetChildFrame::GetShownCategory() const {
    return m_imageSetWindow != nullptr ? m_imageSetWindow->GetCategoryKey() : -1;
}

wxSize ImageSetChildFrame::GetThumbnailSize() const {
    if (m_imageSetWindow != nullptr) return m_imageSetWindow->GetThumbnailSize();
    ptPhotheca* catalog = GetPhotheca();
    return catalog != nullptr ? catalog->GetThumbDimensions() : wxSize(128, 128);
}

std::shared_ptr<void>& ImageSetChildFrame::ModuleState(const char* module) {
    return m_moduleStates[module];
}

wxMenu* ImageSetChildFrame::GetFrameMenu(FrameMenu menu) const {
    switch (menu) {
        case FrameMenu::File:
            return m_fileMenu;
        case FrameMenu::Acquire:
            return m_acquireMenu;
        case FrameMenu::Edit:
            return m_editMenu;
        case FrameMenu::View:
            return m_viewMenu;
        case FrameMenu::Tools:
            return m_toolsMenu;
        case FrameMenu::Help:
            return m_helpMenu;
        case FrameMenu::Image:
            return m_imageMenu;
        default:
            return nullptr;
    }
}

void ImageSetChildFrame::RefreshAll() {
    Refresh(true);
    if (m_imageSetWindow != nullptr) m_imageSetWindow->Refresh(true);
    if (m_gridTable != nullptr) m_gridTable->ClearCache();
    if (m_grid != nullptr) m_grid->ForceRefresh();
}

// ---- menus and toolbar ----

namespace {

// How a row of the table shows: every kind with its picture; the rows
// without a label and, when the catalog cannot pack, the Pack row are left
// out.
bool ShowRow(const FrameCommand& row, bool canPack, CommandItem& item) {
    if (row.label == nullptr) return false;
    if (row.needsPack && !canPack) return false;
    item = MakeCommandItem(row.kind, row.label, row.help, true);
    if (row.picture != FramePicture::Count && row.kind != CommandKind::Separator &&
        row.kind != CommandKind::Submenu)
        item.picture = MakeFramePicture(row.picture);
    return true;
}

}  // namespace

void ImageSetChildFrame::BuildMenus() {
    const std::vector<FrameMenu> order = {
        FrameMenu::Acquire, FrameMenu::File,    FrameMenu::Edit,   FrameMenu::GeneralField,
        FrameMenu::Sort,    FrameMenu::NewView, FrameMenu::DClick, FrameMenu::View,
        FrameMenu::Tools,   FrameMenu::Help,    FrameMenu::Image};
    const bool canPack = GetPhotheca() != nullptr && GetPhotheca()->CanPack();
    size_t count = 0;
    const FrameCommand* rows = FrameCommands(count);
    std::map<FrameMenu, wxMenu*> menus = BuildCommandMenus(
        rows, count, order, [canPack](const FrameCommand& row, CommandItem& item) {
            if (!ShowRow(row, canPack, item)) return false;
            if (row.id == ID_SHOW_CATEGORIES) {
                wxConfigBase* config = wxConfigBase::Get();
                item.checked = config->ReadLong("/ImageSetChildFrame/ShowCategories", 1) != 0;
            }
            return true;
        });
    m_acquireMenu = menus[FrameMenu::Acquire];
    m_fileMenu = menus[FrameMenu::File];
    m_editMenu = menus[FrameMenu::Edit];
    m_viewMenu = menus[FrameMenu::View];
    m_toolsMenu = menus[FrameMenu::Tools];
    m_helpMenu = menus[FrameMenu::Help];
    m_imageMenu = menus[FrameMenu::Image];
    auto* bar = new wxMenuBar;
    bar->Append(m_fileMenu, _("&File"));
    bar->Append(m_editMenu, _("&Edit"));
    bar->Append(m_viewMenu, _("&View"));
    bar->Append(m_toolsMenu, _("&Tools"));
    bar->Append(m_helpMenu, _("&Help"));
    SetMenuBar(bar);
    UseFileHistoryMenu(m_fileMenu);
}

void ImageSetChildFrame::FillToolBar(wxToolBar* toolbar) {
    size_t count = 0;
    const FrameCommand* rows = FrameCommands(count);
    AddCommandTools(toolbar, rows, count, FrameMenu::Toolbar,
                    [](const FrameCommand& row, CommandItem& item) {
                        if (!ShowRow(row, true, item)) return false;
                        // The split tool keeps its picture while disabled.
                        if (row.id == ID_VIEW_SPLIT) item.disabledPicture = item.picture;
                        return true;
                    });
    toolbar->AddControl(new wxStaticText(toolbar, wxID_ANY, _("Sort by:")));
    m_sortBox = new wxComboBox(toolbar, ID_SORT_BOX, wxEmptyString, wxDefaultPosition,
                               wxDefaultSize, 0, nullptr, wxCB_READONLY);
    kvMakeChoiceComboOneStop(m_sortBox);
    // The box lives in the main frame's toolbar: its events are bound here.
    m_sortBox->Bind(wxEVT_COMBOBOX, &ImageSetChildFrame::OnSortSelected, this);
    FillSortBox();
    ShowCurrentSort(m_imageSet);
    toolbar->AddControl(m_sortBox);
    toolbar->Realize();
}

CommandState ImageSetChildFrame::GetCommandState() const {
    CommandState state;
    state.hasImageSet = m_imageSet != nullptr;
    state.writable = !m_readOnly;
    state.selection = GetSelection().size();
    if (m_imageSet != nullptr) {
        state.canSort = m_imageSet->CanSort();
        state.sortKind = m_imageSet->GetSortKind();
        state.sortField = m_imageSet->GetSortField();
    }
    state.viewType = m_viewType;
    state.treeShown = m_splitPending ? m_showCategoriesPending
                                     : m_treeSplitter != nullptr && m_treeSplitter->IsSplit();
    state.dclickAction = s_dclickAction;
    PhothecaApp* app = GetApplication();
    state.autoRefresh = app != nullptr && app->m_autoRefresh;
    wxAQProvider* provider = app != nullptr ? app->m_acquireProvider : nullptr;
    state.hasAcquireProvider = provider != nullptr;
    state.sourceSelected = [provider] {
        return provider != nullptr && provider->IsSourceSelected();
    };
    ptPhotheca* catalog = GetPhotheca();
    state.hasPermission = [catalog](int mask) {
        return catalog != nullptr && catalog->CurrentUserHasPermission(mask);
    };
    state.clipboardOffers = ClipboardOffers;
    return state;
}

void ImageSetChildFrame::OnUpdateUI(wxUpdateUIEvent& event) {
    const FrameCommand* row = FindFrameCommand(event.GetId());
    if (row == nullptr || row->rule == EnableRule::Shell || m_updatingUI) {
        event.Skip();
        return;
    }
    if (!IsEnabled()) return;
    m_updatingUI = true;
    const CommandAnswer answer = DecideCommandState(event.GetId(), GetCommandState());
    // A command with no action, its own or one its module attached, would do
    // nothing when chosen: it is greyed whatever its rule says.
    if (row->kind != CommandKind::Submenu && FindFrameAction(event.GetId()) == nullptr)
        event.Enable(false);
    else if (answer.setsEnabled)
        event.Enable(answer.enabled);
    if (answer.setsCheck) event.Check(answer.checked);
    m_updatingUI = false;
}
