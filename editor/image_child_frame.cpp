// The editor frame: structure, menus and toolbar from the command table, the
// update pass, title and status line, zoom and fit, the operation dispatcher
// and the edit, clipboard and page-setup commands. See image_child_frame.h.
#include "editor/image_child_frame.h"

#include "app/application.h"
#include "app/command_menus.h"
#include "editor/catalog_image_document.h"
#include "editor/editor_commands.h"
#include "editor/editor_ids.h"
#include "editor/frame_texts.h"
#include "editor/image_document.h"
#include "editor/image_view.h"
#include "editor/image_window.h"
#include "editor/page_setup_dialog.h"
#include "editor/undo_history.h"
#include "foundation/image_data_object.h"
#include "foundation/message_box.h"

#include <wx/accel.h>
#include <wx/button.h>
#include <wx/clipbrd.h>
#include <wx/cmdproc.h>
#include <wx/log.h>
#include <wx/mdi.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>
#include <wx/utils.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

// clang-format off
wxBEGIN_EVENT_TABLE(imImageChildFrame, PhothecaChildFrame)
    EVT_UPDATE_UI(wxID_ANY, imImageChildFrame::OnUpdateUI)
    EVT_MENU_RANGE(ID_OPERATION_FIRST, ID_OPERATION_LAST, imImageChildFrame::OnImageOperation)
    EVT_BUTTON(wxID_OK, imImageChildFrame::OnInsertButton)
    EVT_BUTTON(ID_INSERT_SKIP, imImageChildFrame::OnInsertButton)
    EVT_BUTTON(wxID_CANCEL, imImageChildFrame::OnInsertButton)
    EVT_IDLE(imImageChildFrame::OnIdle)
    EVT_SIZE(imImageChildFrame::OnSize)
wxEND_EVENT_TABLE();
// clang-format on

namespace {
// The item kind of each EditorKind, in the enum's order.
constexpr CommandKind kItemKinds[] = {CommandKind::Normal, CommandKind::Normal, CommandKind::Check,
                                      CommandKind::Separator, CommandKind::Submenu};
static_assert(static_cast<int>(EditorKind::Submenu) == 4, "kItemKinds follows EditorKind");

// How a row of the table shows: pictures only on Picture rows; in the
// insert review only the rows marked for it.
bool ShowRow(const EditorCommand& row, bool insertMode, CommandItem& item) {
    if (insertMode && !row.insertMode) return false;
    item = MakeCommandItem(kItemKinds[static_cast<int>(row.kind)], row.label, row.help,
                           row.translated);
    if (row.kind == EditorKind::Picture) item.picture = MakeEditorPicture(row.picture);
    return true;
}

}  // namespace

imImageChildFrame::imImageChildFrame(wxDocument* doc, wxView* view, const imImage& image,
                                     wxMDIParentFrame* parent, const wxString& title,
                                     const wxPoint& pos, const wxSize& size, bool insertMode,
                                     long style)
    : PhothecaChildFrame(doc, view, parent, title, pos, size, style | wxSUNKEN_BORDER),
      m_image(image),
      m_zoomIndex(kZoomOneToOne),
      m_insertMode(insertMode) {
    if (m_image.Ok()) m_colourCount = m_image.GetColourCount();
    if (PhothecaApp* app = GetApplication()) {
        if (app->m_appIcon.IsOk()) SetIcon(app->m_appIcon);
    }

    BuildMenus();

    // GTK's tabbed MDI children cannot carry a toolbar: it lives in the main
    // frame's toolbar slot while this frame is active.
    m_toolBar = CreateFrameToolBar([this](wxToolBar* toolBar) { InitToolBar(toolBar); });
    if (!m_insertMode) UseFileHistoryMenu(m_fileMenu);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // The image window starts at the frame's smallest size and the frame is
    // not laid out yet: before GTK gives the tab its size the frame is tiny,
    // and scroll bars laid out that small get a negative size (GTK reports
    // it on standard error). The first size event lays the frame out.
    m_imageWindow = new imImageWindow(this, wxID_ANY, imNullImage, wxDefaultPosition,
                                      wxSize(400, 200), wxSUNKEN_BORDER);
    sizer->Add(m_imageWindow, 1, wxEXPAND);
    // Tabbed MDI: the read-outs go to field 0 of the main frame's status bar.
    wxStatusBar* statusBar = GetStatusBar();
    if (statusBar == nullptr) statusBar = GetMainStatusBar();
    m_imageWindow->SetStatusBar(statusBar, 0);
    SetZoomIndex(m_zoomIndex);
    if (m_insertMode) {
        m_buttonSizer = new wxBoxSizer(wxHORIZONTAL);
        m_buttonSizer->Add(10, 10, 1, wxEXPAND);
        auto* ok = new wxButton(this, wxID_OK, _("Ok"));
        ok->SetDefault();
        m_buttonSizer->Add(ok, 0, wxALL, 5);
        m_buttonSizer->Add(new wxButton(this, ID_INSERT_SKIP, _("Skip this Image")), 0, wxALL, 5);
        m_buttonSizer->Add(new wxButton(this, wxID_CANCEL, _("Cancel Insert")), 0, wxALL, 5);
        sizer->Add(m_buttonSizer, 0, wxEXPAND);
    }
    SetAutoLayout(true);
    SetSizer(sizer);

    // The status texts go to the main frame's bar (GTK's tabs have none).
    UseStatusFields(2);
    UpdateStatusText();
    UpdateTitle();

    size_t count = 0;
    const EditorCommand* rows = EditorCommands(count);
    // GTK's menus never fire a shortcut of Shift with a letter (Shift+I zooms
    // in) nor Ctrl+Alt+Z (redo), although their labels show them; the same
    // keys fire from the frame's own table, which a key reaches before the
    // menus. The window manager takes Alt+F4 for the main window (it would end
    // the program), so Ctrl+W closes the editor too.
    std::vector<wxAcceleratorEntry> entries;
    for (size_t i = 0; i < count; ++i) {
        const EditorCommand& row = rows[i];
        if (row.kind == EditorKind::Separator || row.kind == EditorKind::Submenu) continue;
        if (m_insertMode && !row.insertMode) continue;
        wxAcceleratorEntry shortcut;
        const char* tab = std::strchr(row.label, '\t');
        if (tab == nullptr || tab[1] == '\0' || !shortcut.FromString(row.label)) continue;
        const int flags = shortcut.GetFlags();
        if (flags == wxACCEL_SHIFT || flags == (wxACCEL_CTRL | wxACCEL_ALT))
            entries.emplace_back(flags, shortcut.GetKeyCode(), row.id);
    }
    entries.emplace_back(wxACCEL_ALT, WXK_F4, wxID_CLOSE);
    entries.emplace_back(wxACCEL_CTRL, 'W', wxID_CLOSE);
    SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(entries.size()), entries.data()));
    SetSizeHints(400, 200);

    BindCommandRows(this, rows, count);
    // The base binds its activation handler the same way; ours runs first
    // and passes the event on.
    Bind(wxEVT_ACTIVATE, &imImageChildFrame::OnActivateFrame, this);

    if (m_image.Ok()) SetImage(m_image, true);
}

imImageChildFrame::~imImageChildFrame() = default;

imImageDocument* imImageChildFrame::GetImageDocument() const {
    return wxDynamicCast(GetDocument(), imImageDocument);
}

// ---- menus and toolbar ----

void imImageChildFrame::BuildMenus() {
    std::vector<EditorMenu> order = {EditorMenu::File,    EditorMenu::Edit,    EditorMenu::View,
                                     EditorMenu::Enhance, EditorMenu::Effects, EditorMenu::Decorate,
                                     EditorMenu::Colors,  EditorMenu::Image,   EditorMenu::Help};
    if (!m_insertMode) order.insert(order.begin(), EditorMenu::Acquire);
    size_t count = 0;
    const EditorCommand* rows = EditorCommands(count);
    const bool insertMode = m_insertMode;
    std::map<EditorMenu, wxMenu*> menus = BuildCommandMenus(
        rows, count, order, [insertMode](const EditorCommand& row, CommandItem& item) {
            return ShowRow(row, insertMode, item);
        });
    m_acquireMenu = m_insertMode ? nullptr : menus[EditorMenu::Acquire];
    m_fileMenu = menus[EditorMenu::File];
    m_editMenu = menus[EditorMenu::Edit];
    m_viewMenu = menus[EditorMenu::View];
    m_imageMenu = menus[EditorMenu::Image];
    m_enhanceMenu = menus[EditorMenu::Enhance];
    m_effectsMenu = menus[EditorMenu::Effects];
    m_decorateMenu = menus[EditorMenu::Decorate];
    m_colorsMenu = menus[EditorMenu::Colors];
    m_helpMenu = menus[EditorMenu::Help];
    auto* bar = new wxMenuBar;
    bar->Append(m_fileMenu, "&File");
    bar->Append(m_editMenu, "&Edit");
    bar->Append(m_viewMenu, "&View");
    bar->Append(m_imageMenu, "&Image");
    bar->Append(m_helpMenu, "&Help");
    SetMenuBar(bar);
    if (wxDocument* document = GetDocument()) {
        if (wxCommandProcessor* processor = document->GetCommandProcessor())
            processor->SetEditMenu(m_editMenu);
    }
}

void imImageChildFrame::InitToolBar(wxToolBar* toolbar) {
    size_t count = 0;
    const EditorCommand* rows = EditorCommands(count);
    AddCommandTools(
        toolbar, rows, count, EditorMenu::Toolbar,
        [](const EditorCommand& row, CommandItem& item) { return ShowRow(row, false, item); });
    toolbar->Realize();
}

// ---- update pass ----

void imImageChildFrame::OnUpdateUI(wxUpdateUIEvent& event) {
    const EditorCommand* row = FindEditorCommand(event.GetId());
    if (row == nullptr || row->rule == EditorRule::Shell || m_updatingUI) {
        event.Skip();
        return;
    }
    if (!IsEnabled()) {
        // A disabled tab can still be chosen under GTK: its own commands stay
        // off while an insert review runs in another frame.
        if (row->handler != nullptr || row->operation != nullptr) event.Enable(false);
        return;
    }
    m_updatingUI = true;
    switch (row->rule) {
        case EditorRule::Selection: {
            const wxRect selection = GetSelection();
            event.Enable(selection.GetWidth() != 0 && selection.GetHeight() != 0);
            break;
        }
        case EditorRule::History: {
            wxDocument* document = GetView() != nullptr ? GetDocument() : nullptr;
            wxCommandProcessor* processor =
                document != nullptr ? document->GetCommandProcessor() : nullptr;
            event.Enable(processor != nullptr && !processor->GetCommands().IsEmpty());
            break;
        }
        case EditorRule::Colours:
            switch (event.GetId()) {
                case ID_COLORS_2:
                    event.Check(m_colourCount == 2);
                    break;
                case ID_COLORS_16:
                    event.Check(m_colourCount == 16);
                    break;
                case ID_COLORS_256:
                    event.Check(m_colourCount == 256);
                    break;
                default:
                    event.Check(m_colourCount > 256);
                    break;
            }
            break;
        default:
            // No rule: the item stays as it is (enabled).
            event.Skip();
            break;
    }
    m_updatingUI = false;
}

// ---- the picture, title and status line ----

void imImageChildFrame::SetImage(const imImage& image, bool fit) {
    wxBusyCursor busy;
    if (m_image != image) m_image = image;
    if (image.Ok()) m_colourCount = m_image.GetColourCount();
    m_imageWindow->SetImage(m_image);
    SetSelection(wxRect());
    UpdateTitle();
    UpdateStatusText();
    if (fit) FitNewImage();
}

void imImageChildFrame::UpdateTitle() {
    if (auto* view = wxDynamicCast(GetView(), imImageView))
        view->SetTitleSuffix(imZoomTitleSuffix(m_zoomIndex));
}

void imImageChildFrame::UpdateStatusText() {
    if (!m_image.Ok()) return;
    m_statusText = imImageStatusText(m_image.GetWidth(), m_image.GetHeight(), m_colourCount);
    if (GetMainStatusBar() == nullptr) return;
    // The main frame's bar shows the active frame's texts.
    wxMDIChildFrame* active = GetMDIParent()->GetActiveChild();
    if (active == nullptr || active == this) SetStatusText(m_statusText, 1);
}

void imImageChildFrame::OnActivateFrame(wxActivateEvent& event) {
    if (event.GetActive()) {
        // The bar is the main frame's: field 0 still shows what the frame
        // active before wrote there (a Photheca's position, perhaps of one
        // closed since). The picture's read-out comes back with the pointer.
        SetStatusText(wxEmptyString, 0);
        if (!m_statusText.empty()) SetStatusText(m_statusText, 1);
    }
    event.Skip();
}

// ---- the image window ----

wxRect imImageChildFrame::GetSelection() const {
    return m_imageWindow->GetSelection();
}

void imImageChildFrame::SetSelection(const wxRect& rect) {
    m_imageWindow->SetSelection(rect);
}

wxSize imImageChildFrame::GetImageClientSize() const {
    return m_imageWindow->GetClientSize();
}

void imImageChildFrame::SetZoomIndex(int index) {
    m_zoomIndex = std::clamp(index, 0, kZoomCount - 1);
    m_imageWindow->SetZoom(imZoomTable[m_zoomIndex].factor);
}

// ---- zoom and fit ----

void imImageChildFrame::OnZoomIn(wxCommandEvent& /*event*/) {
    m_fitPending = false;
    m_fitFollowsSize = false;
    if (m_zoomIndex > 0) SetZoomIndex(m_zoomIndex - 1);
    UpdateTitle();
    FitWindowToImage();
}

void imImageChildFrame::OnZoomOut(wxCommandEvent& /*event*/) {
    m_fitPending = false;
    m_fitFollowsSize = false;
    if (m_zoomIndex < kZoomCount - 1) SetZoomIndex(m_zoomIndex + 1);
    UpdateTitle();
    FitWindowToImage();
}

void imImageChildFrame::OnFitWindowToImage(wxCommandEvent& /*event*/) {
    FitWindowToImage();
}

void imImageChildFrame::OnFitImageToWindow(wxCommandEvent& /*event*/) {
    m_fitFollowsSize = false;
    SetZoomIndex(0);
    UpdateTitle();
    const int before = m_zoomIndex;
    FitImageToWindow();
    // A picture that fits at no step would stay at the strongest
    // magnification: it gets the strongest reduction instead.
    if (m_image.Ok() && !m_fitPending && m_zoomIndex == before &&
        imFitZoomIndex(wxSize(m_image.GetWidth(), m_image.GetHeight()), GetImageClientSize()) ==
            -1) {
        SetZoomIndex(kZoomCount - 1);
        UpdateTitle();
    }
}

void imImageChildFrame::FitWindowToImage() {
    // A tab of the main frame is always maximized: it has the size the main
    // frame gives it.
    if (!m_image.Ok() || IsMaximized()) return;
    wxWindow* parent = GetParent();
    if (parent == nullptr) return;
    const double f = imZoomTable[m_zoomIndex].factor;
    const int zw = static_cast<int>(m_image.GetWidth() * f);
    const int zh = static_cast<int>(m_image.GetHeight() * f);
    const wxSize outer = GetSize();
    const wxSize client = GetClientSize();
    int availableWidth = parent->GetClientSize().GetWidth() - 80 - (outer.x - client.x);
    int availableHeight = parent->GetClientSize().GetHeight() - (outer.y - client.y);
    const int rowHeight = m_buttonSizer != nullptr ? m_buttonSizer->GetSize().GetHeight() : 0;
    availableHeight -= rowHeight;
    const int w = std::max(1, std::min(zw, availableWidth));
    const int h = std::max(1, std::min(zh, availableHeight));
    SetClientSize(w, h + rowHeight);
    Layout();
    Centre(wxBOTH);
}

void imImageChildFrame::FitImageToWindow() {
    if (!m_image.Ok()) return;
    const wxSize client = GetImageClientSize();
    // Before the frame is on screen with its first real size there is
    // nothing to measure: the fit waits for an idle time after that.
    if (!IsShownOnScreen() || client.GetWidth() <= 1 || client.GetHeight() <= 1) {
        m_fitPending = true;
        return;
    }
    m_fitPending = false;
    const int index = imFitZoomIndex(wxSize(m_image.GetWidth(), m_image.GetHeight()), client);
    if (index < 0) return;
    SetZoomIndex(index);
    UpdateTitle();
}

bool imImageChildFrame::s_fitFrameToImage = true;
bool imImageChildFrame::s_zoomToFit = true;

void imImageChildFrame::FitNewImage() {
    if (s_zoomToFit) {
        m_fitFollowsSize = true;
        SetZoomIndex(kZoomOneToOne);
        UpdateTitle();
    }
    if (s_fitFrameToImage) FitWindowToImage();
    if (s_zoomToFit) FitImageToWindow();
    if (s_fitFrameToImage) FitWindowToImage();
}

void imImageChildFrame::OnSize(wxSizeEvent& event) {
    event.Skip();
    // A tab gets its real size some time after it is shown: until the user
    // zooms, a new picture stays fitted to the size the tab has.
    if (m_fitFollowsSize && m_image.Ok()) m_fitPending = true;
}

void imImageChildFrame::OnIdle(wxIdleEvent& event) {
    event.Skip();
    if (m_fitPending) FitImageToWindow();
}

// ---- the operation dispatcher ----

void imImageChildFrame::OnImageOperation(wxCommandEvent& event) {
    // One operation at a time: a command running now (its progress report
    // lets events through) keeps the library's monitor.
    if (imImageDocCmd::IsRunning()) return;
    wxBusyCursor busy;
    const EditorCommand* row = FindEditorOperation(event.GetId());
    imImageDocument* document = GetImageDocument();
    if (row == nullptr || document == nullptr || !m_image.Ok()) return;
    imOperationContext context;
    context.parent = this;
    context.document = document;
    context.image = m_image;
    context.selection = GetSelection();
    context.colourCount = m_colourCount;
    context.fileName = document->GetFilename();
    if (auto* catalogImage = dynamic_cast<PhothecaImageDocument*>(document)) {
        if (context.fileName.empty()) context.fileName = catalogImage->GetImageName();
    }
    wxCommand* command = row->operation(context);
    if (command == nullptr) return;
    if (wxCommandProcessor* processor = document->GetCommandProcessor())
        processor->Submit(command, true);
    else
        delete command;
}

void imImageChildFrame::ChangeImageType(int id) {
    imImageDocument* document = GetImageDocument();
    if (document == nullptr || imImageDocCmd::IsRunning()) return;
    wxCommand* command = imMakeImageTypeCommand(document, id, m_colourCount);
    if (command == nullptr) return;
    if (wxCommandProcessor* processor = document->GetCommandProcessor())
        processor->Submit(command, true);
    else
        delete command;
}

// ---- edit, clipboard and page setup ----

void imImageChildFrame::OnClearCommandHistory(wxCommandEvent& /*event*/) {
    wxDocument* document = GetDocument();
    if (document == nullptr || document->GetCommandProcessor() == nullptr) return;
    document->GetCommandProcessor()->ClearCommands();
}

void imImageChildFrame::OnCopy(wxCommandEvent& /*event*/) {
    if (!m_image.Ok()) return;
    const wxRect selection = GetSelection();
    if (selection.GetWidth() == 0 || selection.GetHeight() == 0) return;
    imImage cut = m_image.Crop(selection);
    if (!cut.Ok()) return;
    if (!wxTheClipboard->Open()) return;
    {
        wxBusyCursor busy;
        const wxImage picture = cut.ConvertToImage(1.0);
        // A picture that cannot be converted (a CMYK frame) would empty the
        // clipboard and look like success.
        if (!picture.IsOk() || !wxTheClipboard->SetData(new imImageClipboardData(picture)))
            wxLogError(_("Unable to place data on clipboard!"));
        wxTheClipboard->Close();
    }
}

void imImageChildFrame::OnSelectAll(wxCommandEvent& /*event*/) {
    if (!m_image.Ok()) return;
    m_imageWindow->SelectAll();
}

void imImageChildFrame::OnSelectNone(wxCommandEvent& /*event*/) {
    m_imageWindow->SelectNone();
}

void imImageChildFrame::OnClearClipboard(wxCommandEvent& /*event*/) {
    if (!wxTheClipboard->Open()) return;
    // Clear drops only what this program offered; taking the clipboard over
    // with empty text empties what another program put there too.
    wxTheClipboard->Clear();
    wxTheClipboard->SetData(new wxTextDataObject(wxEmptyString));
    wxTheClipboard->Close();
}

void imImageChildFrame::OnPageSetup(wxCommandEvent& /*event*/) {
    imImageDocPageSetupDialog dialog(this, m_image);
    // Raised with the keyboard: the X focus stays on the frame otherwise.
    kvShowModalOver(dialog, this);
}

void imImageChildFrame::OnInsertButton(wxCommandEvent& event) {
    int result = imImageView::RESULT_CANCEL;
    if (event.GetId() == wxID_OK)
        result = imImageView::RESULT_INSERT;
    else if (event.GetId() == ID_INSERT_SKIP)
        result = imImageView::RESULT_SKIP;
    if (auto* view = wxDynamicCast(GetView(), imImageView)) view->m_result = result;
    // Not hidden first: the frame is a tab of the main window, not a window
    // of its own, and hiding it would have the toolkit move a window it does
    // not have (GTK says so on standard error). The tab goes with the close;
    // a refused close (a question answered with Cancel) leaves it as it was.
    Close(false);
}
