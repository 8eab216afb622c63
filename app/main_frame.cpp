// MainFrame. See main_frame.h.
#include "app/main_frame.h"

#include "app/app_utils.h"
#include "app/application.h"
#include "app/document.h"
#include "foundation/help_pages.h"
#include "foundation/smart_dialog.h"
#include "resources/tool_help.xpm"
#include "resources/tool_new.xpm"
#include "resources/tool_open.xpm"
#include "resources/tool_print.xpm"
#include "resources/tool_save.xpm"

#include <wx/config.h>
#include <wx/display.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/toolbar.h>

// The few GTK 3 calls that put the toolbar back in its place (see
// ShowToolBarOf). The GTK headers are not a build dependency; these
// functions are part of GTK 3's stable interface and the library is already
// loaded by the toolkit.
extern "C" {
struct _GtkBox;
struct _GtkContainer;
typedef void (*lvGtkCallback)(GtkWidget* widget, void* data);
GtkWidget* gtk_widget_get_parent(GtkWidget* widget);
void gtk_container_foreach(_GtkContainer* container, lvGtkCallback callback, void* data);
void gtk_box_reorder_child(_GtkBox* box, GtkWidget* child, int position);
}

namespace {

// Moves the horizontal toolbar `toolBar` of `frame` to just above the frame's
// client area. The frame's box holds every child frame's menu bar besides
// its own (a child's is packed at the top when the child is made, and only
// the active one is shown), while the framework always puts a toolbar it is
// given at the box's second place: with several child frames that is above
// the menu bar then shown.
void PlaceToolBarBelowMenuBars(wxFrame* frame, wxToolBar* toolBar) {
    GtkWidget* box = frame->m_mainWidget;
    GtkWidget* client = frame->m_wxwindow;
    if (box == nullptr || client == nullptr || toolBar->m_widget == nullptr ||
        gtk_widget_get_parent(toolBar->m_widget) != box || gtk_widget_get_parent(client) != box)
        return;
    struct Places {
        GtkWidget* toolBar;
        GtkWidget* client;
        int index = 0;
        int toolBarIndex = -1;
        int clientIndex = -1;
    } places{toolBar->m_widget, client};
    gtk_container_foreach(
        reinterpret_cast<_GtkContainer*>(box),
        [](GtkWidget* child, void* data) {
            auto* p = static_cast<Places*>(data);
            if (child == p->toolBar) p->toolBarIndex = p->index;
            if (child == p->client) p->clientIndex = p->index;
            ++p->index;
        },
        &places);
    if (places.toolBarIndex < 0 || places.clientIndex < 0) return;
    // The place just before the client area, counted without the toolbar.
    const int position =
        places.toolBarIndex < places.clientIndex ? places.clientIndex - 1 : places.clientIndex;
    if (position != places.toolBarIndex)
        gtk_box_reorder_child(reinterpret_cast<_GtkBox*>(box), toolBar->m_widget, position);
}

}  // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(MainFrame, wxDocMDIParentFrame)
    EVT_UPDATE_UI(wxID_ANY, MainFrame::OnUpdateUI)
    EVT_IDLE(MainFrame::OnIdle)
    EVT_MENU(ID_PREFERENCES, MainFrame::OnPreferences)
    EVT_MENU(ID_DELETE_PHOTHECA, MainFrame::OnDeletePhotheca)
    EVT_MENU(ID_VISIT_WEBSITE, MainFrame::OnVisitWebsite)
    EVT_MENU(ID_ACQUIRE_IMAGE, MainFrame::OnAcquireImage)
    EVT_MENU(ID_SELECT_SOURCE, MainFrame::OnSelectSource)
    EVT_MENU(wxID_ABOUT, MainFrame::OnAbout)
wxEND_EVENT_TABLE();
// clang-format on

MainFrame::MainFrame(wxDocManager* manager, wxFrame* parent, wxWindowID id, const wxString& title,
                     const wxPoint& pos, const wxSize& size, long style)
    : wxDocMDIParentFrame(manager, parent, id, title, pos, size, style) {
    // The framework base binds its own close handler dynamically, and dynamic
    // handlers run before the event table; ours must run first, while the
    // documents are still open, so it is bound after the base's.
    Bind(wxEVT_CLOSE_WINDOW, &MainFrame::OnCloseWindow, this);

    PhothecaApp* app = GetApplication();
    const wxString appTitle = app != nullptr ? app->m_appTitle : wxString();
    if (app != nullptr && app->m_appIcon.IsOk()) SetIcon(app->m_appIcon);

    const wxBitmap newBitmap(tool_new_xpm);
    const wxBitmap openBitmap(tool_open_xpm);
    const wxBitmap helpBitmap(tool_help_xpm);

    auto* acquireMenu = new wxMenu;
    acquireMenu->Append(ID_ACQUIRE_IMAGE, _("Acquire Image..."), _("Acquire image from scanner"));
    acquireMenu->Append(ID_SELECT_SOURCE, _("Select Source..."), _("Select scanner"));

    auto* fileMenu = new wxMenu;
    AppendBitmapMenuItem(fileMenu, wxID_NEW, _("&New\tCtrl-N"), _("Create a new Photheca"),
                         newBitmap);
    AppendBitmapMenuItem(fileMenu, wxID_OPEN, _("&Open\tCtrl-O"), _("Open an Image or Photheca"),
                         openBitmap);
    fileMenu->AppendSeparator();
    AppendBitmapMenuItem(fileMenu, ID_ACQUIRE_MENU, _("&Acquire Image"),
                         _("Acquire image(s) from scanner"), wxNullBitmap, acquireMenu);
    fileMenu->AppendSeparator();
    AppendBitmapMenuItem(fileMenu, ID_PREFERENCES, _("Preferences"), _("Set program preferences"),
                         wxNullBitmap);
    fileMenu->AppendSeparator();
    AppendBitmapMenuItem(fileMenu, wxID_EXIT, _("E&xit\tAlt-X"), _("Quit the program"),
                         wxNullBitmap);

    auto* helpMenu = new wxMenu;
    AppendBitmapMenuItem(helpMenu, wxID_HELP, _("&Help\tF1"), _("Display help"), helpBitmap);
    helpMenu->AppendSeparator();
    AppendBitmapMenuItem(helpMenu, ID_VISIT_WEBSITE, _("&Visit ") + appTitle + _(" Website"),
                         _("Visit ") + appTitle + _(" Website"), wxNullBitmap);
    AppendBitmapMenuItem(helpMenu, wxID_ABOUT, _("&About"), _("About ") + appTitle, wxNullBitmap);

    auto* toolsMenu = new wxMenu;
    toolsMenu->Append(ID_DELETE_PHOTHECA, _("&Delete Photheca"), _("Delete an Photheca"));

    auto* menuBar = new wxMenuBar;
    menuBar->Append(fileMenu, _("&File"));
    menuBar->Append(toolsMenu, _("&Tools"));
    menuBar->Append(helpMenu, _("&Help"));
    SetMenuBar(menuBar);

    if (manager != nullptr) {
        manager->FileHistoryUseMenu(fileMenu);
        manager->FileHistoryAddFilesToMenu();
    }

    CreateStatusBar(1, wxSTB_DEFAULT_STYLE);

    m_ownToolBar = CreateToolBar(wxTB_HORIZONTAL | wxNO_BORDER);
    InitToolBar(m_ownToolBar);

    kvSmartDialog::InstallHelpAccelerator(this);

    // The page Help shows while no dialog is open; never popped.
    kvPushHelpPage("index.html");

    wxConfigBase* config = wxConfigBase::Get();
    const bool maximized = config != nullptr && config->ReadLong("Maximized", 0) != 0;
    if (maximized || (style & wxMAXIMIZE) != 0) {
        Maximize();
    } else if (config != nullptr) {
        // GTK's default for a new frame is 400 x 250 at the origin, too small to
        // browse a catalog in; a new window takes three quarters of its display
        // instead, centred, as desktop programs do.
        const wxRect area = wxDisplay(wxDisplay::GetFromWindow(this) == wxNOT_FOUND
                                          ? 0u
                                          : static_cast<unsigned>(wxDisplay::GetFromWindow(this)))
                                .GetClientArea();
        const wxSize extent(area.width * 3 / 4, area.height * 3 / 4);
        const wxPoint where(area.x + (area.width - extent.x) / 2,
                            area.y + (area.height - extent.y) / 2);
        const int x = config->ReadLong("X", where.x);
        const int y = config->ReadLong("Y", where.y);
        const int width = config->ReadLong("Width", extent.GetWidth());
        const int height = config->ReadLong("Height", extent.GetHeight());
        SetSize(x, y, width, height);
    }
}

MainFrame::~MainFrame() {
    wxConfigBase* config = wxConfigBase::Get();
    if (config == nullptr) return;
    if (!IsIconized()) {
        config->Write("Maximized", IsMaximized() ? 1L : 0L);
        if (!IsMaximized()) {
            const wxPoint where = GetPosition();
            const wxSize extent = GetSize();
            config->Write("X", static_cast<long>(where.x));
            config->Write("Y", static_cast<long>(where.y));
            config->Write("Width", static_cast<long>(extent.GetWidth()));
            config->Write("Height", static_cast<long>(extent.GetHeight()));
        }
    }
    config->Flush();
}

void MainFrame::InitToolBar(wxToolBar* toolBar) {
    toolBar->AddTool(wxID_NEW, wxString(), wxBitmap(tool_new_xpm), _("New"));
    toolBar->AddTool(wxID_OPEN, wxString(), wxBitmap(tool_open_xpm), _("Open"));
    toolBar->AddTool(wxID_SAVE, wxString(), wxBitmap(tool_save_xpm), _("Save"));
    toolBar->AddSeparator();
    toolBar->AddTool(wxID_PRINT, wxString(), wxBitmap(tool_print_xpm), _("Print"));
    toolBar->AddSeparator();
    toolBar->AddTool(wxID_HELP, wxString(), wxBitmap(tool_help_xpm), _("Help"));
    toolBar->Realize();
}

void MainFrame::ShowToolBarOf(wxToolBar* toolBar) {
    wxToolBar* wanted = toolBar != nullptr ? toolBar : m_ownToolBar;
    wxToolBar* current = GetToolBar();
    if (current == wanted) return;
    if (current != nullptr) current->Hide();
    SetToolBar(wanted);
    if (wanted != nullptr) {
        PlaceToolBarBelowMenuBars(this, wanted);
        wanted->Show();
    }
    SendSizeEvent();
}

void MainFrame::OnCloseWindow(wxCloseEvent& event) {
    wxConfigBase* config = wxConfigBase::Get();
    wxDocManager* manager = GetDocumentManager();
    if (config != nullptr) {
        if (manager != nullptr) {
            if (auto* document = dynamic_cast<PhothecaDocument*>(manager->GetCurrentDocument()))
                config->Write("LastPhotheca", document->GetFilename());
        }
        config->Flush();
        if (manager != nullptr) manager->FileHistorySave(*config);
    }
    // The framework's handler closes every document (a refusal vetoes) and
    // destroys the frame.
    event.Skip();
}

void MainFrame::OnUpdateUI(wxUpdateUIEvent& event) {
    PhothecaApp* app = GetApplication();
    wxAQProvider* provider = app != nullptr ? app->m_acquireProvider : nullptr;
    switch (event.GetId()) {
        case ID_ACQUIRE_IMAGE:
            event.Enable(provider != nullptr && provider->IsSourceSelected());
            break;
        case ID_SELECT_SOURCE:
            event.Enable(provider != nullptr);
            break;
        default:
            // No rule here: the frames, views and documents of other ids
            // still get their say.
            event.Skip();
            break;
    }
}

void MainFrame::OnIdle(wxIdleEvent& event) {
    // Messages logged while the last events were handled (errors above all)
    // are shown now rather than at some later flush.
    if (wxLog* log = wxLog::GetActiveTarget()) log->Flush();
    event.Skip();
}
