// The help viewer's book. See help_book.h.
#include "helpviewer/help_book.h"

#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/fs_zip.h>
#include <wx/html/helpctrl.h>
#include <wx/html/helpfrm.h>
#include <wx/html/helpwnd.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/notebook.h>
#include <wx/settings.h>
#include <wx/splitter.h>
#include <wx/treectrl.h>

#include <algorithm>

const char kHelpIndexPage[] = "index.html";

namespace {

wxNotebook* FindNotebook(wxWindow* window) {
    if (auto* notebook = dynamic_cast<wxNotebook*>(window)) return notebook;
    for (wxWindow* child : window->GetChildren())
        if (wxNotebook* notebook = FindNotebook(child)) return notebook;
    return nullptr;
}

// The right edge, in client pixels, of the widest label of `item` and the
// items below it that are expanded.
int WidestLabel(wxTreeCtrl* tree, const wxTreeItemId& item) {
    int right = 0;
    wxRect rect;
    if (tree->GetBoundingRect(item, rect, true)) right = rect.GetRight();
    if (!tree->IsExpanded(item) && item != tree->GetRootItem()) return right;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree->GetFirstChild(item, cookie); child.IsOk();
         child = tree->GetNextChild(item, cookie))
        right = std::max(right, WidestLabel(tree, child));
    return right;
}

}  // namespace

void FitContentsPane(wxHtmlHelpController& controller) {
    wxHtmlHelpFrame* frame = controller.GetFrame();
    wxHtmlHelpWindow* window = frame != nullptr ? frame->GetHelpWindow() : nullptr;
    wxTreeCtrl* tree = window != nullptr ? window->GetTreeCtrl() : nullptr;
    wxSplitterWindow* splitter = window != nullptr ? window->GetSplitterWindow() : nullptr;
    if (tree == nullptr || splitter == nullptr || !splitter->IsSplit()) return;
    const wxTreeItemId root = tree->GetRootItem();
    if (!root.IsOk()) return;
    // Room for the vertical scroll bar and a few pixels after the text.
    const int needed = WidestLabel(tree, root) + wxSystemSettings::GetMetric(wxSYS_VSCROLL_X) + 8;
    const int missing = needed - tree->GetClientSize().x;
    if (missing <= 0) return;
    // The page keeps its width: the frame grows by what the pane gains, as
    // far as the screen allows.
    const wxSize size = frame->GetSize();
    const int screen = wxSystemSettings::GetMetric(wxSYS_SCREEN_X);
    frame->SetSize(std::min(size.x + missing, std::max(size.x, screen)), size.y);
    splitter->SetSashPosition(splitter->GetSashPosition() + missing);
}

wxHtmlHelpFrame* HelpBookController::CreateHelpFrame(wxHtmlHelpData* data) {
    wxHtmlHelpFrame* frame = wxHtmlHelpController::CreateHelpFrame(data);
    // Escape and Ctrl+W close the viewer, from any of its panes.
    frame->Bind(wxEVT_CHAR_HOOK, [frame](wxKeyEvent& event) {
        const bool escape = event.GetKeyCode() == WXK_ESCAPE && !event.HasAnyModifiers();
        const bool closeKey = (event.GetKeyCode() == 'W' || event.GetKeyCode() == 'w') &&
                              event.GetModifiers() == wxMOD_CONTROL;
        if (escape || closeKey)
            frame->Close();
        else
            event.Skip();
    });
    // The frame is made at its size, but its help window, and the pages of
    // the contents, index and search notebook, keep their first size (20 x
    // 20) until the first show lays them out; the index list's scroll bars
    // would get less than nothing then.
    frame->Layout();
    if (wxHtmlHelpWindow* window = frame->GetHelpWindow()) {
        // A book opened in the tree shows titles the first fit did not
        // measure (invariant 4); the tree places them once it has handled
        // the expansion.
        if (wxTreeCtrl* tree = window->GetTreeCtrl()) {
            tree->Bind(wxEVT_TREE_ITEM_EXPANDED, [this, tree](wxTreeEvent& event) {
                event.Skip();
                tree->CallAfter([this] { FitContentsPane(*this); });
            });
        }
        window->Layout();
        if (wxNotebook* notebook = FindNotebook(window)) {
            for (size_t n = 0; n < notebook->GetPageCount(); ++n) {
                notebook->GetPage(n)->SetSize(notebook->GetClientSize());
                notebook->GetPage(n)->Layout();
            }
        }
    }
    return frame;
}

bool StartHelpViewer(wxHtmlHelpController& controller, const wxString& bookPath,
                     const wxString& page, wxString& error) {
    if (!OpenHelpBook(controller, bookPath, error)) return false;
    ShowHelpPage(controller, page);
    // The tree places its items once it is shown.
    wxHtmlHelpWindow* window = controller.GetHelpWindow();
    if (wxTreeCtrl* tree = window != nullptr ? window->GetTreeCtrl() : nullptr)
        tree->CallAfter([&controller] { FitContentsPane(controller); });
    return true;
}

void InstallHelpBookHandlers() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    wxFileSystem::AddHandler(new wxZipFSHandler);
    wxInitAllImageHandlers();
}

bool OpenHelpBook(wxHtmlHelpController& controller, const wxString& bookPath, wxString& error) {
    const wxFileName book(bookPath);
    if (!book.FileExists()) {
        error = wxString::Format(_("The help book '%s' does not exist."), bookPath);
        return false;
    }
    bool added = false;
    {
        // The controller logs its own, less helpful, reasons; ours names the file.
        wxLogNull quiet;
        added = controller.AddBook(book, false);
    }
    if (!added) {
        error = wxString::Format(_("'%s' is not a help book."), bookPath);
        return false;
    }
    return true;
}

wxString ShowHelpPage(wxHtmlHelpController& controller, const wxString& page) {
    // A page name is a file of the book; anything with a path part or an
    // anchor-only reference is looked up as it is and falls back like any
    // other missing page.
    if (!page.empty()) {
        wxLogNull quiet;
        if (controller.Display(page)) return page;
    }
    controller.Display(kHelpIndexPage);
    return kHelpIndexPage;
}
