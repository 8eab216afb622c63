// ImageSetChildFrame: the current image and the selection kept in step
// between thumbnails and grid, navigation, activation, the grid's and the
// splitters' events and the idle pass with the status line.
#include "app/application.h"
#include "app/document.h"
#include "app/edit_view_image.h"
#include "app/update_hint.h"
#include "browser/browser_ids.h"
#include "browser/browser_text.h"
#include "browser/category_tree.h"
#include "browser/image_prop_page.h"
#include "browser/image_set_frame.h"
#include "browser/image_set_grid_table.h"
#include "browser/image_set_window.h"
#include "catalog/image_info.h"
#include "catalog/image_set.h"
#include "catalog/photheca.h"

#include <wx/config.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/statusbr.h>
#include <wx/utils.h>

#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

// The array is returned by reference, so without a thumbnail window the caller gets a static empty
// array, which outlives the call.
const wxArrayLong& ImageSetChildFrame::GetSelection() const {
    static const wxArrayLong kNone;
    return m_imageSetWindow != nullptr ? m_imageSetWindow->GetSelection() : kNone;
}

// The position is a zero-based index into the shown order and is not range-checked here, so
// callers pass one between 0 and the number of shown images less one. The thumbnails, the grid
// cursor and the property page all move to it. The selection is not set here.
void ImageSetChildFrame::GoToImage(int position) {
    m_currentPos = position;
    if (m_imageSetWindow != nullptr) {
        m_imageSetWindow->SetCurrent(position);
        m_imageSetWindow->EnsureVisible(position, false);
        m_imageSetWindow->Refresh(true);
    }
    if (m_grid != nullptr) m_grid->SetCursorRow(position);
    if (m_propPage != nullptr) m_propPage->SetCurrentPosition(position);
}

// Carries the selection and the current image from the thumbnails to the grid and the property
// page. The opposite direction, from grid to thumbnails, runs in OnIdle.
void ImageSetChildFrame::SyncGridSelection() {
    if (m_updatingOrder || m_imageSet == nullptr || m_imageSetWindow == nullptr) return;
    // Selecting rows and moving the cursor make the grid send events back to this frame. While
    // this flag is set, OnGridSelectCell and OnGridRangeSelect ignore them, so the update does not
    // come back as a user's change. It also stops this method from re-entering itself.
    m_updatingOrder = true;
    m_selectionIds = m_imageSetWindow->GetSelection();
    if (m_grid != nullptr && m_gridTable != nullptr) {
        // Runs of selected rows become one block each: selecting 100,000 rows
        // one by one would make the grid's selection a list of 100,000
        // blocks.
        std::vector<int> rows;
        if (!m_selectionIds.empty()) {
            // The selection holds image ids while the grid wants row numbers. With row ids 40, 10,
            // 30 and ids 30 and 40 selected, the rows are 0 and 2. Walking the table in row order
            // yields ascending rows, and the hash set keeps the walk linear for large selections.
            std::unordered_set<long> selected(m_selectionIds.begin(), m_selectionIds.end());
            const wxArrayLong& ids = m_gridTable->GetRowIds();
            for (size_t r = 0; r < ids.size(); ++r)
                if (selected.count(ids[r]) != 0) rows.push_back(static_cast<int>(r));
        }
        m_grid->SelectRows(rows);
        m_grid->SetCursorRow(m_imageSetWindow->GetCurrent());
        m_grid->ForceRefresh();
    }
    m_currentPos = m_imageSetWindow->GetCurrent();
    if (m_propPage != nullptr) m_propPage->SetCurrentPosition(m_currentPos);
    m_updatingOrder = false;
}

// Positions count from 0 and the text from 1: current 4 among 120 rows reads "Image 5 of 120
// Images". Without a current image, or with an empty set, only the total is shown.
wxString ImageSetChildFrame::StatusPositionText() const {
    const int rows =
        m_gridTable != nullptr ? m_gridTable->GetNumberRows() : static_cast<int>(m_shownIds.size());
    const wxString suffix = m_readOnly ? " (Read Only)" : "";
    const int current = m_imageSetWindow != nullptr ? m_imageSetWindow->GetCurrent() : -1;
    if (current != -1 && m_imageSet != nullptr && m_imageSet->GetCount() > 0)
        return wxString::Format(_("Image %d of %d Images%s"), current + 1, rows, suffix);
    return wxString::Format(_("%d Images%s"), rows, suffix);
}

wxString ImageSetChildFrame::StatusSelectionText() const {
    const std::uint64_t bytes =
        m_imageSetWindow != nullptr ? m_imageSetWindow->GetSelectedBytes() : 0;
    return FormatSelectionStatus(GetSelection().size(), bytes);
}

// ---- navigation ----

void ImageSetChildFrame::OnFirstImage(wxCommandEvent& /*event*/) {
    if (!m_shownIds.empty())
        GoToImage(0);
    else
        wxBell();
}

void ImageSetChildFrame::OnPrevImage(wxCommandEvent& /*event*/) {
    // Both the first image and "no current image" (-1) end in the bell.
    if (m_currentPos > 0)
        GoToImage(m_currentPos - 1);
    else
        wxBell();
}

void ImageSetChildFrame::OnNextImage(wxCommandEvent& /*event*/) {
    // The size is cast to int before the subtraction, since an unsigned 0 less 1 would wrap to a
    // huge number. With nothing shown the limit is -1 and the bell rings; from position -1 with
    // images present, the step goes to image 0.
    if (m_currentPos < static_cast<int>(m_shownIds.size()) - 1)
        GoToImage(m_currentPos + 1);
    else
        wxBell();
}

void ImageSetChildFrame::OnLastImage(wxCommandEvent& /*event*/) {
    if (!m_shownIds.empty())
        GoToImage(static_cast<int>(m_shownIds.size()) - 1);
    else
        wxBell();
}

// ---- whole selection ----

void ImageSetChildFrame::OnSelectAll(wxCommandEvent& /*event*/) {
    if (m_imageSetWindow == nullptr) return;
    m_imageSetWindow->SelectAll();
    SyncGridSelection();
}

void ImageSetChildFrame::OnSelectNone(wxCommandEvent& /*event*/) {
    if (m_imageSetWindow == nullptr) return;
    m_imageSetWindow->SelectNone();
    SyncGridSelection();
}

void ImageSetChildFrame::OnInvertSelection(wxCommandEvent& /*event*/) {
    if (m_imageSetWindow == nullptr) return;
    wxBusyCursor busy;
    m_imageSetWindow->InvertSelection();
    SyncGridSelection();
}

// ---- activation and double-click action ----

void ImageSetChildFrame::OnImageSetActivate(wxCommandEvent& /*event*/) {
    if (m_imageSetWindow == nullptr) return;
    // The values are those OnDClickAction accepts: 0 views, 1 edits, 2 edits the properties.
    // Another value does nothing.
    switch (s_dclickAction) {
        case 0:
            OpenCurrentImage(false);
            break;
        case 1:
            OpenCurrentImage(true);
            break;
        case 2: {
            wxCommandEvent edit(wxEVT_MENU, ID_EDIT_IMAGE_PROPERTIES);
            EditImageProperties(edit);
            break;
        }
        default:
            break;
    }
}

void ImageSetChildFrame::OpenCurrentImage(bool edit) {
    if (m_imageSetWindow == nullptr) return;
    // The id is taken from the thumbnail window, not from m_currentPos; -1 means there is no image
    // to open.
    const long id = m_imageSetWindow->GetCurrentImageId();
    ptPhotheca* catalog = GetPhotheca();
    if (id == -1 || catalog == nullptr) return;
    if (edit)
        EditImage(this, catalog, id, GetPhothecaDocument());
    else
        ViewImage(this, catalog, id, GetPhothecaDocument());
}

void ImageSetChildFrame::OnEditImage(wxCommandEvent& /*event*/) {
    OpenCurrentImage(true);
}

void ImageSetChildFrame::OnViewImage(wxCommandEvent& /*event*/) {
    OpenCurrentImage(false);
}

void ImageSetChildFrame::OnDClickAction(wxCommandEvent& event) {
    // The menu ids must stay consecutive from ID_DCLICK_VIEWS, in the order of the cases in
    // OnImageSetActivate, because the offset is the stored value.
    const int value = event.GetId() - ID_DCLICK_VIEWS;
    if (value < 0 || value > 2) return;
    wxConfigBase* config = wxConfigBase::Get();
    // This goes straight to the program configuration. WriteLong would put it into the Photheca
    // whenever that is writable.
    config->Write("/ImageSetChildFrame/DClickAction", static_cast<long>(value));
    config->Flush();
    s_dclickAction = value;
}

// The properties page is optional, so page 1 is chosen only when the notebook has more than one
// page.
void ImageSetChildFrame::OnShowPage(wxCommandEvent& event) {
    if (m_notebook == nullptr) return;
    if (event.GetId() == ID_SHOW_BROWSER_PAGE)
        m_notebook->SetSelection(0);
    else if (event.GetId() == ID_SHOW_PROPERTIES_PAGE && m_notebook->GetPageCount() > 1)
        m_notebook->SetSelection(1);
}

void ImageSetChildFrame::OnImageSetSelChanged(wxCommandEvent& /*event*/) {
    SyncGridSelection();
}

void ImageSetChildFrame::OnDropDone(wxCommandEvent& /*event*/) {
    if (PhothecaDocument* document = GetPhothecaDocument()) document->NotifyViews(HINT_REQUERY);
}

// ---- grid ----

void ImageSetChildFrame::OnGridSelectCell(wxGridEvent& event) {
    event.Skip();
    if (m_updatingOrder) return;
    // Only a mark is left here; OnIdle reads the selected rows later, so a burst of grid events
    // costs one update.
    m_gridSelectionChanged = true;
    const int row = event.GetRow();
    m_currentPos = row;
    // These are the thumbnail steps of GoToImage without its grid step, as the grid is already
    // moving its own cursor.
    if (m_imageSetWindow != nullptr) {
        m_imageSetWindow->SetCurrent(row);
        m_imageSetWindow->EnsureVisible(row, false);
        m_imageSetWindow->Refresh(true);
    }
    if (m_propPage != nullptr) m_propPage->SetCurrentPosition(row);
}

void ImageSetChildFrame::OnGridRangeSelect(wxGridRangeSelectEvent& event) {
    event.Skip();
    if (!m_updatingOrder) m_gridSelectionChanged = true;
}

void ImageSetChildFrame::OnGridCellChange(wxGridEvent& /*event*/) {
    // The notice to the views waits for OnIdle, so several changes before the next idle pass are
    // announced once.
    m_gridCellChanged = true;
}

void ImageSetChildFrame::OnGridCellRightClick(wxGridEvent& /*event*/) {
    if (m_imageMenu != nullptr) PopupMenu(m_imageMenu, ScreenToClient(wxGetMousePosition()));
}

void ImageSetChildFrame::OnGridContextMenu(wxContextMenuEvent& event) {
    // A right click comes with a position and has its own event.
    if (m_imageMenu == nullptr || m_grid == nullptr || event.GetPosition() != wxDefaultPosition) {
        event.Skip();
        return;
    }
    wxWindow* cells = m_grid->GetGridWindow();
    // Without a cursor cell the menu opens at the top left corner of the cell area.
    wxPoint at(0, 0);
    const int row = m_grid->GetGridCursorRow();
    const int col = m_grid->GetGridCursorCol();
    if (row >= 0 && col >= 0) {
        // CellToRect ignores scrolling, so the position is converted before use. A cell at 200,
        // 500 of size 80 by 20, in a grid scrolled down by 400, puts the menu at 240, 120: the
        // middle of the cell's lower edge.
        const wxRect cell = m_grid->CellToRect(row, col);
        at = m_grid->CalcScrolledPosition(cell.GetPosition()) + wxSize(cell.width / 2, cell.height);
    }
    PopupMenu(m_imageMenu, ScreenToClient(cells->ClientToScreen(at)));
}

void ImageSetChildFrame::OnSplitterUnsplit(wxSplitterEvent& event) {
    if (event.GetId() != ID_VIEW_SPLITTER || m_viewSplitter == nullptr) return;
    // After an unsplit, the first window is the one still visible: 1 stands for thumbnails alone,
    // 2 for the other pane.
    m_viewType = m_viewSplitter->GetWindow1() == m_thumbnailPage ? 1 : 2;
}

// ---- idle pass ----

void ImageSetChildFrame::OnIdle(wxIdleEvent& event) {
    event.Skip();
    // A disabled frame leaves its marks set, and the work is done in the first idle pass after it
    // is enabled.
    if (!IsEnabled()) return;
    if (m_imageSet != nullptr) {
        // The status texts go to the main frame's bar, and only while this
        // frame is the active one.
        wxMDIParentFrame* parent = GetMDIParent();
        if (parent != nullptr && parent->GetActiveChild() == this) {
            const wxString texts[2] = {StatusPositionText(), StatusSelectionText()};
            for (int i = 0; i < 2; ++i) {
                wxStatusBar* bar = parent->GetStatusBar();
                // The bar is shared with the other child frames, so the remembered text alone does
                // not prove what it shows. Skipping equal texts avoids repainting the bar in every
                // idle pass.
                if (texts[i] == m_statusText[i] && bar != nullptr &&
                    bar->GetStatusText(i) == texts[i])
                    continue;
                m_statusText[i] = texts[i];
                SetStatusText(texts[i], i);
            }
        }
        if (m_gridSelectionChanged && m_grid != nullptr && m_gridTable != nullptr &&
            m_imageSetWindow != nullptr) {
            m_gridSelectionChanged = false;
            m_selectionIds.clear();
            for (int row : m_grid->SelectedRows()) {
                const long id = m_gridTable->GetImageId(row);
                if (id != -1) m_selectionIds.push_back(id);
            }
            // A step through the images leaves the selection as it was: its
            // size stands. A changed one is summed from one read for all its
            // entries, never one read per entry.
            if (m_selectionIds != m_imageSetWindow->GetSelection()) {
                std::uint64_t bytes = 0;
                const std::vector<std::optional<long>> sizes =
                    m_imageSet->GetPhotheca()->GetImageDataSizes(m_selectionIds);
                // An entry without a size adds nothing. The cast reads a negative 32-bit value as
                // unsigned, so -2147483648 counts as 2147483648 bytes.
                for (const std::optional<long>& size : sizes)
                    if (size) bytes += static_cast<std::uint32_t>(*size);
                m_imageSetWindow->SetSelection(m_selectionIds, bytes);
            }
            m_imageSetWindow->Refresh(true);
        }
    }
    if (m_gridCellChanged) {
        // The mark is cleared before the notice, so a change marked while the views respond is
        // kept for the next pass.
        m_gridCellChanged = false;
        if (PhothecaDocument* document = GetPhothecaDocument())
            document->NotifyViews(HINT_ENTRIES_CHANGED);
    }
    // OpenView leaves the new frame here, and it is brought to the front only once the opening
    // command has returned. Clearing the member first makes this happen once per new view.
    if (ImageSetChildFrame* frame = m_newViewFrame.get()) {
        m_newViewFrame = nullptr;
        frame->Enable();
        frame->Activate();
    }
}
