// ImageSetWindow: layout, painting, input and selection. See
// image_set_window.h.
#include "browser/image_set_window.h"

#include "app/application.h"
#include "app/document.h"
#include "app/thumbnail_helpers.h"
#include "browser/browser_text.h"
#include "browser/image_info_data_object.h"
#include "browser/image_set_view.h"
#include "catalog/image_info.h"
#include "catalog/image_set.h"
#include "catalog/photheca.h"
#include "catalog/progress.h"
#include "catalog/thumbnail_cache.h"
#include "resources/browser/dnd_copy.xpm"
#include "resources/browser/dnd_move.xpm"
#include "resources/browser/dnd_none.xpm"

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/utils.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <thread>
#include <unordered_map>
#include <vector>

// Shows the entries of an image set as a scrolling grid of thumbnails and lets the user select,
// open and drag them. Everything turns on m_ids, the shown order: cells and m_current are
// positions in it, while the selection holds ids and so survives a new order. A change of ids,
// fields, font or thumbnail size must go through UpdateLayout before cell positions are used
// again. Painting runs from OnPaint through OnDraw to DrawCells, which fills a back buffer that is
// then copied to the screen. Input handlers turn a point or key into a position, update selection
// and current cell, ask for a repaint, and then tell the parent by an event.
wxDEFINE_EVENT(wxEVT_IMAGESET_SELCHANGED, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_IMAGESET_ACTIVATE, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_IMAGESET_DROPDONE, wxCommandEvent);

wxIMPLEMENT_DYNAMIC_CLASS(ImageSetWindow, wxScrolledWindow);

// clang-format off
wxBEGIN_EVENT_TABLE(ImageSetWindow, wxScrolledWindow)
    EVT_LEFT_DOWN(ImageSetWindow::OnLeftDown)
    EVT_LEFT_UP(ImageSetWindow::OnLeftUp)
    EVT_RIGHT_UP(ImageSetWindow::OnRightUp)
    EVT_CONTEXT_MENU(ImageSetWindow::OnContextMenu)
    EVT_MOTION(ImageSetWindow::OnMotion)
    EVT_SIZE(ImageSetWindow::OnSize)
    EVT_ERASE_BACKGROUND(ImageSetWindow::OnEraseBackground)
    EVT_CHAR(ImageSetWindow::OnChar)
    EVT_LEFT_DCLICK(ImageSetWindow::OnLeftDClick)
    EVT_PAINT(ImageSetWindow::OnPaint)
wxEND_EVENT_TABLE();
// clang-format on

namespace {
// Owns a catalog record for one scope.
using RecordPtr = std::unique_ptr<ptImageInfo>;

// Worker threads that decode a screen of new thumbnails at once. A small
// thumbnail decodes in well under a millisecond, so more threads than
// this only wait for each other (measured on a loaded machine).
int DecodeThreads() {
    // May be 0 when the number of cores is unknown; the clamp makes that 1 thread, and 16 cores
    // give 4.
    const unsigned cores = std::thread::hardware_concurrency();
    return static_cast<int>(std::clamp(cores, 1u, 4u));
}

}  // namespace

// For creation by class name: no window exists yet, and the zero cell size makes EnsureVisible
// return early.
ImageSetWindow::ImageSetWindow() : m_boxColour(192, 192, 192) {
    m_layout.thumbWidth = 0;
    m_layout.thumbHeight = 0;
    m_layout.cellWidth = 0;
    m_layout.cellHeight = 0;
}

ImageSetWindow::ImageSetWindow(wxWindow* parent, wxWindowID id, ptImageSet* imageSet,
                               ImageSetView* view, const wxPoint& pos, const wxSize& size,
                               long style)
    : m_imageSet(imageSet),
      m_boxColour(192, 192, 192),
      m_selBoxColour(*wxBLACK),
      m_highlightColour(*wxWHITE),
      m_view(view) {
    // Painting goes through the back buffer; the system must never erase.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // wxWANTS_CHARS brings keys such as Return and the arrows to OnChar, which a parent panel
    // would otherwise use for dialog navigation.
    Create(parent, id, pos, size, style | wxCLIP_CHILDREN | wxWANTS_CHARS, "panel");
    auto* document =
        view != nullptr ? dynamic_cast<PhothecaDocument*>(view->GetDocument()) : nullptr;
    // The document's cache is borrowed and must outlive this window. Without a document the window
    // owns a private one, so m_thumbnailCache is set either way.
    if (document != nullptr) {
        m_thumbnailCache = document->GetThumbnailCache();
    } else {
        m_ownCache = std::make_unique<ThumbnailCache>();
        m_thumbnailCache = m_ownCache.get();
    }
    if (m_imageSet != nullptr && m_imageSet->GetPhotheca() != nullptr) {
        const wxSize thumb = m_imageSet->GetPhotheca()->GetThumbDimensions();
        m_layout.thumbWidth = thumb.x;
        m_layout.thumbHeight = thumb.y;
    }
    if (m_imageSet != nullptr) {
        LoadIds();
        UpdateLayout(false);
    } else {
        // UpdateLayout returns at once without a set, so the cell size is computed directly here.
        CalculateCellSize();
    }
    UpdateBackBuffer();
}

ImageSetWindow::~ImageSetWindow() = default;

// Reads one record per call, which suits the few ids of a click; LookupAll serves long lists. The
// result holds a plain catalog pointer, so it is for immediate use and not for keeping.
ThumbnailSelection::SizeLookup ImageSetWindow::Lookup() const {
    ptPhotheca* catalog = m_imageSet != nullptr ? m_imageSet->GetPhotheca() : nullptr;
    return [catalog](long id, long& size) {
        if (catalog == nullptr) return false;
        RecordPtr record(catalog->GetImageInfo(id));
        if (!record) return false;
        size = record->GetDataSize();
        return true;
    };
}

// Reads all sizes in one go and answers from a map. With ids {5, 9} and sizes {100, none}, the
// lookup gives 100 for id 5 and false for id 9.
ThumbnailSelection::SizeLookup ImageSetWindow::LookupAll(const wxArrayLong& ids) const {
    ptPhotheca* catalog = m_imageSet != nullptr ? m_imageSet->GetPhotheca() : nullptr;
    // Shared, so that copying the returned function copies a pointer and not the whole map.
    auto known = std::make_shared<std::unordered_map<long, long>>();
    if (catalog != nullptr) {
        const std::vector<std::optional<long>> sizes = catalog->GetImageDataSizes(ids);
        known->reserve(sizes.size());
        for (size_t i = 0; i < sizes.size(); ++i)
            if (sizes[i]) known->emplace(ids[i], *sizes[i]);
    }
    return [known](long id, long& size) {
        auto it = known->find(id);
        if (it == known->end()) return false;
        size = it->second;
        return true;
    };
}

// The current cell is remembered by id, because its position may mean another entry in the new
// set. If id 9 was current and the new order is {9, 4}, position 0 becomes current; if id 9 is
// gone, the last entry does, here position 1. A null set leaves no ids, no selection and no
// current cell.
void ImageSetWindow::SetImageSet(ptImageSet* imageSet) {
    long remembered = -1;
    bool haveRemembered = false;
    if (!m_ids.empty() && m_current >= 0 && m_current < static_cast<int>(m_ids.size())) {
        remembered = m_ids[m_current];
        haveRemembered = true;
    }
    m_imageSet = imageSet;
    LoadIds();
    // m_imageSet is already the new set at this point, so the sizes of the kept entries are read
    // afresh from its catalog.
    if (imageSet != nullptr && !m_ids.empty() && m_selection.Count() > 0)
        m_selection.KeepShown(m_ids, LookupAll(m_selection.Ids()));
    else
        m_selection.Clear();
    if (imageSet != nullptr) UpdateLayout(true);
    if (imageSet == nullptr || m_ids.empty()) {
        m_current = -1;
    } else {
        long found = -1;
        if (haveRemembered) {
            auto it = std::find(m_ids.begin(), m_ids.end(), remembered);
            if (it != m_ids.end()) found = it - m_ids.begin();
        }
        m_current = static_cast<int>(found >= 0 ? found : static_cast<long>(m_ids.size()) - 1);
    }
    EnsureVisible(m_current, false);
    RefreshAll();
}

long ImageSetWindow::GetCurrentImageId() const {
    if (m_imageSet == nullptr || m_current < 0 || m_current >= static_cast<int>(m_ids.size()))
        return -1;
    return m_ids[m_current];
}

// With null ids the order is read from the set for this category; otherwise the caller's list is
// copied. The selection is left alone. Unlike SetImageSet, a current entry that is missing from
// the new order leaves no current cell instead of moving to the last one.
void ImageSetWindow::SetOrder(long category, const wxArrayLong* ids) {
    long remembered = -1;
    bool haveRemembered = false;
    if (m_current != -1 && m_current < static_cast<int>(m_ids.size())) {
        remembered = m_ids[m_current];
        haveRemembered = true;
    }
    m_category = category;
    if (ids == nullptr)
        LoadIds();
    else
        m_ids = *ids;
    UpdateLayout(true);
    if (haveRemembered) {
        auto it = std::find(m_ids.begin(), m_ids.end(), remembered);
        m_current = it != m_ids.end() ? static_cast<int>(it - m_ids.begin()) : -1;
    }
    EnsureVisible(m_current, false);
    RefreshAll();
}

void ImageSetWindow::SetThumbnailSize(int width, int height) {
    // A size below 1 would make empty cells; the catalog's own limits are
    // far above it.
    m_layout.thumbWidth = std::max(width, 1);
    m_layout.thumbHeight = std::max(height, 1);
    UpdateLayout(true);
}

wxSize ImageSetWindow::GetThumbnailSize() const {
    return wxSize(m_layout.thumbWidth, m_layout.thumbHeight);
}

void ImageSetWindow::SetBoxColour(const wxColour& colour) {
    m_boxColour = colour;
    RefreshAll();
}

void ImageSetWindow::SetSelBoxColour(const wxColour& colour) {
    m_selBoxColour = colour;
    RefreshAll();
}

void ImageSetWindow::SetHighlightColour(const wxColour& colour) {
    m_highlightColour = colour;
    RefreshAll();
}

void ImageSetWindow::SetFields(const wxArrayInt& fields, bool refresh) {
    m_fields = fields;
    // The number of fields goes into the cell size, so the grid is laid out again. Centring and
    // field names change only how text is drawn inside a cell, and their setters need no new
    // layout.
    UpdateLayout(true);
    if (refresh) RefreshAll();
}

void ImageSetWindow::SetCenterFields(bool on, bool refresh) {
    m_centerFields = on;
    if (refresh) RefreshAll();
}

void ImageSetWindow::SetDisplayFieldNames(bool on, bool refresh) {
    m_displayFieldNames = on;
    if (refresh) RefreshAll();
}

bool ImageSetWindow::SetFont(const wxFont& font) {
    const bool result = wxScrolledWindow::SetFont(font);
    // Text is measured in the window's font to size the cells, so the new font must be set before
    // this runs.
    UpdateLayout(true);
    RefreshAll();
    return result;
}

void ImageSetWindow::CalculateCellSize() {
    int textWidth = 0;
    int textHeight = 0;
    // Ten digits stand for a typical line of text. Without fields both measures stay 0 and the
    // cells need no room for text.
    if (!m_fields.empty()) GetTextExtent("0000000000", &textWidth, &textHeight);
    m_layout.Compute(static_cast<int>(m_fields.size()), textWidth, textHeight, GetClientSize().x);
}

// One scroll unit is exactly one cell, so the vertical view start is a row number; DrawCells and
// EnsureVisible rely on this. The start is read before the scrollbars are set and handed back,
// which keeps the same row on top even when the cell height changes.
void ImageSetWindow::UpdateLayout(bool refresh) {
    if (m_imageSet == nullptr) {
        if (refresh) RefreshAll();
        return;
    }
    int x = 0;
    int y = 0;
    GetViewStart(&x, &y);
    CalculateCellSize();
    const long rows = m_layout.ScrollUnitsDown(static_cast<long>(m_ids.size()));
    SetScrollbars(m_layout.cellWidth, m_layout.cellHeight, m_layout.columns, static_cast<int>(rows),
                  x, y, !refresh);
    if (refresh) RefreshAll();
}

// Must follow every change of the client size, since OnDraw copies the whole buffer to the window.
// A window with no area gets no bitmap, and OnDraw then paints nothing. A buffer that already has
// the right size is reused.
void ImageSetWindow::UpdateBackBuffer() {
    const wxSize client = GetClientSize();
    if (client.x <= 0 || client.y <= 0) {
        m_backBuffer = wxNullBitmap;
        return;
    }
    if (!m_backBuffer.IsOk() || m_backBuffer.GetWidth() != client.x ||
        m_backBuffer.GetHeight() != client.y)
        m_backBuffer = wxBitmap(client.x, client.y);
    if (!m_backBuffer.IsOk()) wxLogError("invalid bitmap!  looking for %d, %d", client.x, client.y);
}

void ImageSetWindow::GetCellPosition(int position, int& x, int& y) const {
    // Leaves x and y as the caller set them, so callers give them a value first.
    if (position < 0) return;
    m_layout.CellPosition(position, x, y);
}

// Only refills m_ids. The layout and m_current still belong to the old list until the caller
// brings them up to date.
void ImageSetWindow::LoadIds() {
    m_ids.clear();
    if (m_imageSet != nullptr) m_imageSet->GetIdsInCategory(m_category, m_ids);
}

// Takes unscrolled coordinates, so mouse positions must pass through CalcUnscrolledPosition first.
// The callers take -1 as no cell.
int ImageSetWindow::CellAt(int x, int y) const {
    if (m_imageSet == nullptr) return -1;
    return static_cast<int>(m_layout.HitTest(x, y, static_cast<long>(m_ids.size())));
}

// Changes the selection and its anchor only; moving m_current, repainting and telling the parent
// are left to the input handlers. The anchor is passed by reference and stored back, since the
// selection may move it.
void ImageSetWindow::SelectCell(int position, bool shift, bool ctrl) {
    if (m_imageSet == nullptr) return;
    long anchor = m_anchor;
    m_selection.SelectCell(m_ids, position, shift, ctrl, anchor, Lookup());
    m_anchor = static_cast<int>(anchor);
}

bool ImageSetWindow::SelectAll() {
    if (m_imageSet == nullptr) return false;
    wxBusyCursor busy;
    // The sizes of the whole set in one read, in shown order. Over a large catalog
    // not yet in memory the read lasts seconds: a progress window comes up after its
    // delay, and its Cancel leaves the selection as it was. So does a read that
    // fails part way: what it read is not the whole set.
    std::vector<std::optional<long>> sizes(m_ids.size());
    if (ptPhotheca* catalog = m_imageSet->GetPhotheca()) {
        std::unique_ptr<ptProgress> report = ptProgress::Create(this);
        ptProgressSteps steps(report.get(), _("Select All"), _("Selecting the images..."),
                              m_ids.size(), PROGRESS_AFTER_DELAY);
        // An error left by earlier work would otherwise be taken below for a failure of this read.
        catalog->ClearError();
        // The callback's index is a position in m_ids, so sizes stays parallel to it; an entry
        // that is not reported keeps an empty size. Returning false ends the read when the user
        // cancels.
        catalog->ReadDataSizes(m_ids, [&](size_t i, long size) {
            if (!steps.Step()) return false;
            sizes[i] = size;
            return true;
        });
        // Checked before the catalog's error, so a cancel ends quietly without a log message.
        if (steps.Stopped()) return false;
        if (catalog->GetLastError() != PHOTHECA_ERR_NONE) {
            report.reset();
            wxLogError("%s", catalog->GetLastErrorText());
            return false;
        }
    }
    m_selection.SelectAll(m_ids, sizes);
    RefreshAll();
    return true;
}

void ImageSetWindow::SelectNone() {
    if (m_imageSet == nullptr) return;
    wxBusyCursor busy;
    m_selection.Clear();
    RefreshAll();
}

void ImageSetWindow::InvertSelection() {
    if (m_imageSet == nullptr) return;
    wxBusyCursor busy;
    // Entries not selected so far may need their size, possibly nearly the whole set, hence the
    // one bulk read.
    m_selection.Invert(m_ids, LookupAll(m_ids));
    RefreshAll();
}

// Takes the byte total from the caller and reads nothing from the catalog. It neither repaints nor
// sends an event.
void ImageSetWindow::SetSelection(const wxArrayLong& ids, std::uint64_t bytes) {
    m_selection.Assign(ids, bytes);
}

void ImageSetWindow::SetCurrent(int position) {
    // Any position outside the list means no current cell: with 5 entries, 4 is accepted and 5
    // becomes -1.
    m_current = position >= 0 && position < static_cast<int>(m_ids.size()) ? position : -1;
}

void ImageSetWindow::EnsureVisible(int position, bool toTop) {
    int x = 0;
    int y = 0;
    GetViewStart(&x, &y);
    // Without a computed layout there are no rows to scroll to.
    if (m_layout.cellHeight <= 0 || m_layout.columns <= 0) return;
    const long row = EnsureVisibleRow(m_layout, position, toTop, y, GetClientSize().y);
    // Rows and scroll units are the same thing here. The -1 leaves the horizontal position as it
    // is, and nothing is scrolled when the row is already right.
    if (row != y) Scroll(-1, static_cast<int>(row));
}

// The parent's handlers run before this returns and may read the selection or the current cell, so
// callers bring both up to date first.
void ImageSetWindow::SendEvent(wxEventType type) {
    wxCommandEvent event(type, GetId());
    event.SetEventObject(this);
    if (wxWindow* parent = GetParent()) parent->GetEventHandler()->ProcessEvent(event);
}

void ImageSetWindow::SendSelChanged() {
    SendEvent(wxEVT_IMAGESET_SELCHANGED);
}

void ImageSetWindow::RefreshAll() {
    Refresh(true);
}

// ---- painting ----

void ImageSetWindow::OnPaint(wxPaintEvent& /*event*/) {
    // A paint handler has to create this object even when nothing is drawn; on Windows the area
    // would otherwise stay invalid and be painted again and again.
    wxPaintDC dc(this);
    OnDraw(dc);
}

void ImageSetWindow::OnDraw(wxDC& dc) {
    // A second paint inside the first would select the same bitmap into another memory context,
    // which the toolkit does not allow.
    if (m_painting) {
        wxLogError("painting in paint!");
        return;
    }
    m_painting = true;
    if (!m_backBuffer.IsOk()) {
        m_painting = false;
        return;
    }
    wxMemoryDC memory;
    memory.SelectObject(m_backBuffer);
    DrawCells(memory);
    // The paint context is not shifted for scrolling: DrawCells has already subtracted the scroll
    // offset, so buffer and window share the same origin.
    dc.Blit(0, 0, m_backBuffer.GetWidth(), m_backBuffer.GetHeight(), &memory, 0, 0, wxCOPY, false);
    // The bitmap must be released before UpdateBackBuffer can replace it or a later paint can
    // select it again.
    memory.SelectObject(wxNullBitmap);
    m_painting = false;
}

void ImageSetWindow::DrawCells(wxDC& dc) {
    const wxPen boxPen(m_boxColour, 1, wxPENSTYLE_SOLID);
    const wxPen selPen(m_selBoxColour, 1, wxPENSTYLE_SOLID);
    const wxPen highlightPen(m_highlightColour, 1, wxPENSTYLE_SOLID);
    const wxBrush boxBrush(m_boxColour, wxBRUSHSTYLE_SOLID);
    const wxBrush selBrush(m_selBoxColour, wxBRUSHSTYLE_SOLID);
    const int unitWidth = m_layout.cellWidth != 0 ? m_layout.cellWidth : 1;
    const int unitHeight = m_layout.cellHeight != 0 ? m_layout.cellHeight : 1;
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);

    const wxSize client = GetClientSize();
    int vx = 0;
    int vy = 0;
    GetViewStart(&vx, &vy);
    // Cell positions count from the top of the whole grid; subracting ox and oy turns them into
    // buffer positions. With row 3 on top and cells 150 high, oy is 450, and a cell at y 600 is
    // drawn at 150.
    const int ox = vx * unitWidth;
    const int oy = vy * unitHeight;

    const wxColour background = GetBackgroundColour();
    dc.SetPen(wxPen(background, 1, wxPENSTYLE_SOLID));
    dc.SetBrush(wxBrush(background, wxBRUSHSTYLE_SOLID));
    dc.DrawRectangle(0, 0, client.x, client.y);

    // Tested after the background is filled, so a window without a set or catalog shows an empty
    // area and no remains of earlier drawing.
    if (m_imageSet == nullptr || m_layout.columns == 0) return;
    ptPhotheca* catalog = m_imageSet->GetPhotheca();
    if (catalog == nullptr) return;
    // While the catalog is locked (batch work under way, a box waiting on the
    // user inside it) the window reads nothing from it and draws what it holds:
    // its cells, the selection and the thumbnails already decoded.
    const bool held = catalog->IsLocked();

    const int margin = kCellMargin;
    const int padding = kCellPadding;
    const int cellW = m_layout.cellWidth;
    const int cellH = m_layout.cellHeight;
    const wxSize thumbSize(m_layout.thumbWidth, m_layout.thumbHeight);
    const long count = static_cast<long>(m_ids.size());
    // The first cell of the top row: with 5 columns and row 3 on top, drawing begins at position
    // 15.
    const long first = static_cast<long>(vy) * m_layout.columns;
    long end = first;
    for (; end < count; ++end) {
        int cx = 0;
        int cy = 0;
        m_layout.CellPosition(end, cx, cy);
        // Stops at the first cell that begins below the window. With oy at 450 and 400 pixels of
        // height, rows starting at 450, 600 and 750 are drawn, and the one at 900 ends the loop.
        if (cy > oy + client.y) break;
    }
    // The screen's thumbnails that are not decoded yet are decoded together,
    // on several threads, under one busy cursor.
    std::optional<wxBusyCursor> busy;
    if (!held) {
        const std::vector<long> shown(m_ids.begin() + first, m_ids.begin() + end);
        // Counted first, so that a repaint with all thumbnails at hand starts no decoding and
        // shows no busy cursor.
        size_t missing = 0;
        for (long id : shown)
            if (m_thumbnailCache->Find(catalog, id) == nullptr) ++missing;
        if (missing > 0) {
            busy.emplace();
            ThumbnailThreadsOnce::Enter();
            m_decodeCount += static_cast<long>(
                PrefetchThumbnails(*m_thumbnailCache, catalog, shown, DecodeThreads()));
            ThumbnailThreadsOnce::Leave();
        }
    }
    for (long p = first; p < end; ++p) {
        int cx = 0;
        int cy = 0;
        m_layout.CellPosition(p, cx, cy);
        const long id = m_ids[p];
        // Stays null while the catalog is locked, which also leaves out the text lines further
        // down, as they need the record.
        RecordPtr record(held ? nullptr : catalog->GetImageInfo(id));
        wxBitmap bitmap;
        if (held) {
            if (ThumbnailCacheEntry* entry = m_thumbnailCache->Find(catalog, id))
                bitmap = entry->GetKeptBitmap();
        } else {
            // An entry whose record cannot be read is still given a thumbnail by its id, without
            // rotation.
            bitmap = record ? GetThumbnailBitmap(*m_thumbnailCache, catalog, record->GetImageId(),
                                                 thumbSize, record->GetThumbRotation())
                            : GetThumbnailBitmap(*m_thumbnailCache, catalog, id, thumbSize, 0);
        }
        const bool selected = m_selection.Contains(id);
        dc.SetPen(selected ? selPen : boxPen);
        dc.SetBrush(selected ? selBrush : boxBrush);
        dc.DrawRectangle(cx + margin - ox, cy + margin - oy, cellW - 2 * margin,
                         cellH - 2 * margin);
        if (p == m_current) {
            dc.SetPen(highlightPen);
            dc.SetBrush(*wxTRANSPARENT_BRUSH);
            // Draws nested outlines, each one pixel further in on every side and so 2 pixels
            // smaller both ways. The transparent brush keeps the box beneath visible.
            for (int k = 0; k < kHighlightWidth; ++k)
                dc.DrawRectangle(cx + margin + k - ox, cy + margin + k - oy,
                                 cellW - 2 * margin - 2 * k, cellH - 2 * margin - 2 * k);
        }
        if (bitmap.IsOk()) {
            // Centred in the thumbnail area, not in the whole cell: a bitmap 60 high in an area of
            // 100 starts 20 pixels down.
            dc.DrawBitmap(
                bitmap, cx + (cellW - bitmap.GetWidth()) / 2 - ox,
                cy + margin + padding + (m_layout.thumbHeight - bitmap.GetHeight()) / 2 - oy,
                false);
        }
        if (record && !m_fields.empty()) {
            dc.SetTextForeground(GetForegroundColour());
            dc.SetFont(GetFont());
            // Text starts below the full thumbnail area whatever the bitmap's own height, so the
            // lines of neighbouring cells stay level.
            int y = cy + padding + margin + m_layout.thumbHeight;
            const int limit = m_layout.TextLimit();
            for (int field : m_fields) {
                wxString text;
                record->GetFieldText(field, text);
                if (field == 7) text = FormatDataSize(text);
                text.Trim(true);
                // Added before measuring, so the field name counts towards the width limit as
                // well.
                if (m_displayFieldNames) text = catalog->GetFieldName(field) + ": " + text;
                wxCoord tw = 0;
                wxCoord th = 0;
                dc.GetTextExtent(text, &tw, &th);
                // Drops characters from the end until the line fits. The test for an empty text
                // ends the loop even when nothing fits.
                while (tw > limit && !text.empty()) {
                    text.RemoveLast();
                    dc.GetTextExtent(text, &tw, &th);
                }
                const int x = m_centerFields ? cx + (cellW - tw) / 2 : cx + margin + padding;
                dc.DrawText(text, x - ox, y - oy);
                y += th;
            }
        }
    }
}

// ---- input ----

void ImageSetWindow::OnEraseBackground(wxEraseEvent& /*event*/) {}

// The number of columns depends on the width, so entries can change rows: position 17 is in row 3
// with 5 columns but in row 4 with 4. The current cell is therefore scrolled back into view after
// the new layout.
void ImageSetWindow::OnSize(wxSizeEvent& /*event*/) {
    UpdateBackBuffer();
    UpdateLayout(false);
    if (m_current != -1) EnsureVisible(m_current, false);
    RefreshAll();
}

// Only notes where the press began, in window coordinates. Selecting waits for the release, so a
// drag of several selected entries starts with the selection whole. The focus is needed for OnChar
// to receive keys.
void ImageSetWindow::OnLeftDown(wxMouseEvent& event) {
    if (m_imageSet == nullptr) return;
    m_pressPos = event.GetPosition();
    SetFocus();
}

void ImageSetWindow::OnLeftUp(wxMouseEvent& event) {
    if (m_imageSet == nullptr) return;
    const wxPoint point = CalcUnscrolledPosition(event.GetPosition());
    const int cell = CellAt(point.x, point.y);
    // A click between or beyond the cells leaves the selection as it is.
    if (cell == -1) return;
    SelectCell(cell, event.ShiftDown(), event.ControlDown());
    m_current = cell;
    RefreshAll();
    SendSelChanged();
}

void ImageSetWindow::OnLeftDClick(wxMouseEvent& event) {
    if (m_imageSet == nullptr) return;
    const wxPoint point = CalcUnscrolledPosition(event.GetPosition());
    const int cell = CellAt(point.x, point.y);
    // The click before the double click has already made this cell current on its release, so the
    // event needs no position.
    if (cell != -1) {
        SendEvent(wxEVT_IMAGESET_ACTIVATE);
        return;
    }
    // On empty ground a double click switches between all and none. Only the counts are compared,
    // so an empty set, 0 against 0, takes the SelectNone branch.
    if (m_selection.Count() == m_ids.size())
        SelectNone();
    else
        SelectAll();
    m_current = -1;
    SendSelChanged();
}

void ImageSetWindow::OnRightUp(wxMouseEvent& event) {
    if (m_imageSet == nullptr || event.GetEventObject() != this) return;
    if (m_popupMenu == nullptr) {
        event.Skip();
        return;
    }
    const wxPoint point = CalcUnscrolledPosition(event.GetPosition());
    const int cell = CellAt(point.x, point.y);
    if (cell == -1) return;
    bool selected = false;
    if (RecordPtr record{m_imageSet->GetPhotheca()->GetImageInfo(m_ids[cell])})
        selected = m_selection.Contains(record->GetImageId());
    // A right click on a selected cell keeps the whole selection for the menu to work on; on
    // another cell it first makes that one the selection.
    if (!selected) SelectCell(cell, false, false);
    m_current = cell;
    RefreshAll();
    PopupMenu(m_popupMenu, event.GetPosition());
}

void ImageSetWindow::OnContextMenu(wxContextMenuEvent& event) {
    // The keyboard's (the Menu key, Shift+F10) comes without a position; a
    // right click has its own handler.
    if (m_imageSet == nullptr || m_popupMenu == nullptr ||
        event.GetPosition() != wxDefaultPosition) {
        event.Skip();
        return;
    }
    // On the current cell, or at the top left without one.
    wxPoint at(kCellMargin, kCellMargin);
    if (m_current >= 0) {
        int x = 0, y = 0;
        GetCellPosition(m_current, x, y);
        // The middle of the cell is computed in grid coordinates and turned into window
        // coordinates, which PopupMenu expects.
        at = CalcScrolledPosition(wxPoint(x + m_layout.cellWidth / 2, y + m_layout.cellHeight / 2));
    }
    PopupMenu(m_popupMenu, at);
}

void ImageSetWindow::OnMotion(wxMouseEvent& event) {
    if (m_imageSet == nullptr) return;
    // The press was stored in window coordinates, so its cell is worked out again with the present
    // scroll position on each motion.
    const wxPoint press = CalcUnscrolledPosition(m_pressPos);
    m_pressCell = CellAt(press.x, press.y);
    if (m_pressCell == -1 || !event.LeftIsDown()) {
        event.Skip();
        return;
    }
    const wxPoint pos = event.GetPosition();
    // A drag needs more than the threshold on at least one axis, so a slightly shaky click is
    // still a click.
    if (std::abs(pos.x - m_pressPos.x) <= kDragThreshold &&
        std::abs(pos.y - m_pressPos.y) <= kDragThreshold)
        return;
    if (m_selection.Count() == 0) return;
    RecordPtr record(m_imageSet->GetPhotheca()->GetImageInfo(m_ids[m_pressCell]));
    // Only a press on a selected entry starts a drag, and what is dragged is the whole selection.
    if (!record || !m_selection.Contains(record->GetImageId())) return;
    StartDrag(event.ControlDown());
}

void ImageSetWindow::StartDrag(bool ctrlDown) {
    // A copy, because the drop may be handled in this program and change the selection while the
    // drag is running.
    const wxArrayLong ids = m_selection.Ids();
    ImageInfoDataObject data(m_imageSet, &ids, false);
    PhothecaApp* app = GetApplication();
    // The drag state names this catalog only while the drag runs, so a later
    // drop of files from another program is never taken for entries.
    struct DragScope {
        explicit DragScope(PhothecaApp* a) : app(a) {}
        // Runs when StartDrag returns, which is after the drop event below, so the handlers of
        // that event still find the drag's catalog.
        ~DragScope() {
            if (app != nullptr) app->m_dragPhotheca = nullptr;
        }
        PhothecaApp* app;
    } scope(app);
    // Filled in before the drag begins, since a drop target in this program runs inside it.
    // m_dropDone starts false, so a true value afterwards can only come from this drag. Ctrl held
    // at the start means copy instead of move.
    if (app != nullptr) {
        app->m_dragPhotheca = m_imageSet->GetPhotheca();
        app->m_dragIds = ids;
        app->m_dragMove = !ctrlDown;
        app->m_dropDone = false;
    }
    // When set, takes the place of the system's drag and drop; the rest of the method runs the
    // same.
    if (m_runDrag) {
        m_runDrag(data);
    } else {
        wxDropSource source(data, this, wxIcon(dnd_copy_xpm), wxIcon(dnd_move_xpm),
                            wxIcon(dnd_none_xpm));
        source.DoDragDrop(wxDrag_AllowMove);
    }
    if (app != nullptr && app->m_dropDone) SendEvent(wxEVT_IMAGESET_DROPDONE);
    // Makes the first selected entry current again, or none if it is no longer shown. With nothing
    // selected, m_current stays as it is.
    if (m_selection.Count() > 0 && m_selection.Ids()[0] != 0) {
        auto it = std::find(m_ids.begin(), m_ids.end(), m_selection.Ids()[0]);
        m_current = it != m_ids.end() ? static_cast<int>(it - m_ids.begin()) : -1;
    }
}

void ImageSetWindow::OnChar(wxKeyEvent& event) {
    if (m_imageSet == nullptr) {
        event.Skip();
        return;
    }
    const ThumbKey key = ThumbKeyFromCode(event.GetKeyCode());
    if (key == ThumbKey::None) {
        event.Skip();
        return;
    }
    if (key == ThumbKey::Return) {
        SendEvent(wxEVT_IMAGESET_ACTIVATE);
        return;
    }
    const long count = static_cast<long>(m_ids.size());
    // Whole rows that fit, as the step for the page keys: 400 pixels with cells 150 high give 2.
    // Without a layout it is 0, which avoids a division by zero.
    const long rows = m_layout.cellHeight > 0 ? GetClientSize().y / m_layout.cellHeight : 0;
    const long target = NavigateKey(key, m_current, count, m_layout.columns, rows);
    // The key leads nowhere, so it is swallowed without any change or event.
    if (target == -2) return;
    const bool ctrl = event.ControlDown();
    const bool shift = event.ShiftDown();
    switch (key) {
        case ThumbKey::Space:
            // Passed as a Ctrl click, whatever modifiers are really held down.
            SelectCell(static_cast<int>(target), false, true);
            break;
        case ThumbKey::Home:
        case ThumbKey::End:
            SelectCell(static_cast<int>(target), shift, false);
            break;
        default:
            // Ctrl with the remaining movement keys moves only the current cell, so the user can
            // travel to another entry and press Space there without losing the selection. Home and
            // End select even with Ctrl.
            if (!ctrl) SelectCell(static_cast<int>(target), shift, false);
            break;
    }
    m_current = static_cast<int>(target);
    // The page keys ask for the target row at the top; the others scroll only as far as needed to
    // show it.
    EnsureVisible(m_current, key == ThumbKey::PageUp || key == ThumbKey::PageDown);
    RefreshAll();
    SendSelChanged();
}
