// ImageSetGridTable and ImageSetGrid. See image_set_grid_table.h.
#include "browser/image_set_grid_table.h"

#include "browser/grid_cell_editors.h"
#include "catalog/definitions.h"
#include "catalog/image_info.h"
#include "catalog/image_set.h"
#include "catalog/photheca.h"

#include <wx/combobox.h>
#include <wx/dc.h>
#include <wx/dcclient.h>
#include <wx/log.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <map>

namespace {

// Field indexes of the general fields the user cannot edit.
bool IsFixedField(int field) {
    return field == 0 || (field >= 4 && field <= 13);
}

constexpr int kCustomBase = 1000;

}  // namespace

ImageSetGridTable::ImageSetGridTable(ptImageSet* imageSet, PhothecaDocument* document)
    : m_imageSet(imageSet), m_document(document) {
    LoadRows();
}

ImageSetGridTable::~ImageSetGridTable() = default;

void ImageSetGridTable::LoadRows() {
    m_rowIds.clear();
    if (m_imageSet != nullptr) m_imageSet->GetIdsInCategory(m_category, m_rowIds);
}

void ImageSetGridTable::ClearCache() {
    m_cache.clear();
    m_lru.clear();
}

int ImageSetGridTable::GetNumberRows() {
    return static_cast<int>(m_rowIds.size());
}

int ImageSetGridTable::GetNumberCols() {
    return static_cast<int>(m_fields.size());
}

bool ImageSetGridTable::IsEmptyCell(int /*row*/, int /*col*/) {
    return false;
}

ImageSetGridTable::CachedRow* ImageSetGridTable::Cached(int row) {
    auto found = m_cache.find(row);
    if (found != m_cache.end()) {
        m_lru.splice(m_lru.begin(), m_lru, found->second.use);
        return &found->second;
    }
    if (row < 0 || row >= GetNumberRows() || m_imageSet == nullptr) return nullptr;
    ptPhotheca* catalog = m_imageSet->GetPhotheca();
    if (catalog == nullptr) return nullptr;
    ++m_fetchCount;
    if (m_cache.size() >= kCacheRows) {
        m_cache.erase(m_lru.back());
        m_lru.pop_back();
    }
    m_lru.push_front(row);
    CachedRow& entry = m_cache[row];
    entry.record.reset(catalog->GetImageInfo(m_rowIds[row]));
    entry.use = m_lru.begin();
    return &entry;
}

ptImageInfo* ImageSetGridTable::Record(int row) {
    CachedRow* cached = Cached(row);
    return cached != nullptr ? cached->record.get() : nullptr;
}

wxString ImageSetGridTable::GetValue(int row, int col) {
    // While the catalog is locked the grid reads nothing from it: a cell it
    // holds shows its text, any other stays empty until the lock ends.
    if (m_imageSet != nullptr && m_imageSet->GetPhotheca() != nullptr &&
        m_imageSet->GetPhotheca()->IsLocked()) {
        const auto found = m_cache.find(row);
        if (found == m_cache.end() || col < 0 ||
            static_cast<size_t>(col) >= found->second.known.size() || !found->second.known[col])
            return wxString();
        return found->second.texts[col];
    }
    CachedRow* cached = Cached(row);
    if (cached == nullptr || !cached->record || col < 0 || col >= GetNumberCols())
        return wxString();
    if (cached->texts.size() != m_fields.size()) {
        cached->texts.assign(m_fields.size(), wxString());
        cached->known.assign(m_fields.size(), false);
    }
    if (!cached->known[col]) {
        wxString text;
        if (cached->record->GetFieldText(m_fields[col], text))
            text.Trim(true);
        else
            text.clear();
        cached->texts[col] = text;
        cached->known[col] = true;
    }
    return cached->texts[col];
}

void ImageSetGridTable::SetValue(int row, int col, const wxString& value) {
    CachedRow* cached = Cached(row);
    if (cached == nullptr || !cached->record || col < 0 || col >= GetNumberCols() ||
        m_imageSet == nullptr)
        return;
    ptPhotheca* catalog = m_imageSet->GetPhotheca();
    // The edit goes into the entry as stored now, its lists read whole: the update writes
    // them back, and a list the row read short or long ago would be stored so.
    std::unique_ptr<ptImageInfo> fresh(catalog->GetImageInfo(cached->record->GetImageId()));
    if (fresh) {
        catalog->ClearError();
        fresh->GetCustomValues();
        fresh->GetCategories();
    }
    if (!fresh || catalog->GetLastError() != PHOTHECA_ERR_NONE) {
        wxLogError("%s", catalog->GetLastErrorText());
        ClearCache();
        if (wxGrid* grid = GetView()) grid->ForceRefresh();
        return;
    }
    cached->record = std::move(fresh);
    ptImageInfo* record = cached->record.get();
    const wxString text = wxString(value).Trim(true);
    bool stored = record->SetFieldText(m_fields[col], text);
    if (!stored) {
        wxLogError(_("'%s' is not a valid value for %s."), text,
                   catalog->GetFieldName(m_fields[col]));
    } else if (!catalog->UpdateImage(record)) {
        stored = false;
        wxLogError("%s", catalog->GetLastErrorText());
    }
    // A refused edit shows the stored value again; a stored one is shown as
    // the catalog formats it.
    if (!stored)
        ClearCache();
    else if (CachedRow* shown = Cached(row))
        shown->known.assign(shown->known.size(), false);
    if (wxGrid* grid = GetView()) {
        grid->ForceRefresh();
        grid->SetFocus();
    }
}

bool ImageSetGridTable::AppendRows(size_t count) {
    if (wxGrid* grid = GetView()) {
        wxGridTableMessage message(this, wxGRIDTABLE_NOTIFY_ROWS_APPENDED, static_cast<int>(count),
                                   -1);
        grid->ProcessTableMessage(message);
        grid->ForceRefresh();
    }
    return true;
}

bool ImageSetGridTable::DeleteRows(size_t pos, size_t count) {
    if (wxGrid* grid = GetView()) {
        wxGridTableMessage message(this, wxGRIDTABLE_NOTIFY_ROWS_DELETED, static_cast<int>(pos),
                                   static_cast<int>(count));
        grid->ProcessTableMessage(message);
        grid->ForceRefresh();
    }
    return true;
}

bool ImageSetGridTable::AppendCols(size_t count) {
    if (wxGrid* grid = GetView()) {
        wxGridTableMessage message(this, wxGRIDTABLE_NOTIFY_COLS_APPENDED, static_cast<int>(count),
                                   -1);
        grid->ProcessTableMessage(message);
        grid->ForceRefresh();
    }
    return true;
}

bool ImageSetGridTable::DeleteCols(size_t pos, size_t count) {
    if (wxGrid* grid = GetView()) {
        wxGridTableMessage message(this, wxGRIDTABLE_NOTIFY_COLS_DELETED, static_cast<int>(pos),
                                   static_cast<int>(count));
        grid->ProcessTableMessage(message);
        grid->ForceRefresh();
    }
    return true;
}

wxString ImageSetGridTable::GetColLabelValue(int col) {
    if (m_imageSet == nullptr || col < 0 || col >= GetNumberCols()) return wxString();
    return m_imageSet->GetPhotheca()->GetFieldName(m_fields[col]);
}

void ImageSetGridTable::SetImageSet(ptImageSet* imageSet) {
    const int oldRows = GetNumberRows();
    const bool hadSet = m_imageSet != nullptr;
    m_imageSet = imageSet;
    ClearCache();
    LoadRows();
    wxGrid* grid = GetView();
    if (grid != nullptr) grid->ClearSelection();
    if (!hadSet || imageSet == nullptr) return;
    const int newRows = GetNumberRows();
    if (newRows > oldRows)
        AppendRows(newRows - oldRows);
    else if (newRows < oldRows)
        DeleteRows(0, oldRows - newRows);
    else if (grid != nullptr)
        grid->ForceRefresh();
}

void ImageSetGridTable::SetOrder(long category, const wxArrayLong* ids) {
    const int oldRows = GetNumberRows();
    m_category = category;
    ClearCache();
    if (ids == nullptr)
        LoadRows();
    else
        m_rowIds = *ids;
    const int newRows = GetNumberRows();
    if (newRows > oldRows)
        AppendRows(newRows - oldRows);
    else if (newRows < oldRows)
        DeleteRows(0, oldRows - newRows);
    if (auto* grid = dynamic_cast<ImageSetGrid*>(GetView())) {
        grid->ForceRefresh();
        grid->SetCursorRow(-1);
        // Other rows are shown now: from the first, not from where the
        // previous ones were scrolled to.
        grid->Scroll(-1, 0);
    }
}

void ImageSetGridTable::SetFields(wxArrayInt fields) {
    const int difference = static_cast<int>(fields.size()) - GetNumberCols();
    wxGrid* grid = GetView();
    auto* own = dynamic_cast<ImageSetGrid*>(grid);
    // The widths go with the fields, not with the places: a field's column
    // keeps its width wherever it moves; a field new to the grid gets an
    // unsettled column, which the caller fits.
    struct Width {
        int size;
        bool settled;
    };
    std::map<int, Width> widths;
    if (own != nullptr)
        for (int col = 0; col < GetNumberCols() && col < static_cast<int>(m_fields.size()); ++col)
            widths.emplace(m_fields[col], Width{own->GetColSize(col), own->IsColumnSettled(col)});
    m_fields = fields;
    for (auto& entry : m_cache) entry.second.texts.clear();
    if (difference < 0)
        DeleteCols(0, static_cast<size_t>(-difference));
    else if (difference > 0)
        AppendCols(static_cast<size_t>(difference));
    else if (grid != nullptr)
        grid->ForceRefresh();
    if (grid != nullptr) {
        for (int col = 0; col < GetNumberCols(); ++col)
            grid->SetColAttr(col, CreateColumnAttr(col));
        if (own != nullptr && !widths.empty()) {
            for (int col = 0; col < GetNumberCols(); ++col) {
                const auto kept = widths.find(m_fields[col]);
                if (kept == widths.end()) {
                    own->SetColSize(col, own->GetDefaultColSize());
                    own->SetColumnSettled(col, false);
                } else {
                    own->SetColSize(col, kept->second.size);
                    own->SetColumnSettled(col, kept->second.settled);
                }
            }
        }
        const int row = grid->GetGridCursorRow();
        if (own != nullptr) own->SetCursorRow(row);
    }
}

long ImageSetGridTable::GetImageId(int row) const {
    if (m_imageSet == nullptr || row < 0 || row >= static_cast<int>(m_rowIds.size())) return -1;
    return m_rowIds[row];
}

wxString ImageSetGridTable::GetColumnRType(int col) {
    if (col < 0 || col >= GetNumberCols() || m_imageSet == nullptr) return wxString();
    const int field = m_fields[col];
    if (field == 1) return "A100";
    if (field == 2 || field == 3) return "A255";
    if (field >= kCustomBase) {
        ptPhotheca* catalog = m_imageSet->GetPhotheca();
        const long attrId = field - kCustomBase;
        switch (catalog->GetCustomFieldType(attrId)) {
            case 1:
                return "T0";
            case 2:
                return "T1";
            case 3:
                return "T2";
            default:
                return catalog->GetCustomFieldRType(attrId);
        }
    }
    return wxString();
}

wxGridCellEditor* ImageSetGridTable::CreateColumnEditor(int col) {
    if (col < 0 || col >= GetNumberCols() || m_imageSet == nullptr) return nullptr;
    const int field = m_fields[col];
    // Refusals name the field by its column's label.
    const wxString name = GetColLabelValue(col);
    auto text = [&name](const wxString& rtype, long style) {
        auto* editor = new RTypeCellEditor(rtype, style);
        editor->SetFieldName(name);
        return editor;
    };
    if (field >= 1 && field <= 3) return text(GetColumnRType(col), 0);
    if (field < kCustomBase) return nullptr;
    ptPhotheca* catalog = m_imageSet->GetPhotheca();
    const long attrId = field - kCustomBase;
    switch (catalog->GetCustomFieldType(attrId)) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 5:
            return text(GetColumnRType(col), 0);
        case 4: {
            auto* editor =
                new ValueComboCellEditor(GetColumnRType(col), catalog, attrId, wxCB_DROPDOWN);
            editor->SetFieldName(name);
            return editor;
        }
        case 6:
            return text("A32000", wxTE_MULTILINE);
        default:
            return nullptr;
    }
}

wxGridCellAttr* ImageSetGridTable::CreateColumnAttr(int col) {
    auto* attr = new wxGridCellAttr;
    if (col < 0 || col >= GetNumberCols()) return attr;
    const int field = m_fields[col];
    if (IsFixedField(field)) {
        attr->SetReadOnly(true);
        attr->SetTextColour(wxColour(100, 100, 100));
    } else {
        if (!m_editable) attr->SetReadOnly(true);
        if (wxGridCellEditor* editor = CreateColumnEditor(col)) attr->SetEditor(editor);
    }
    return attr;
}

void ImageSetCellRenderer::Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc,
                                const wxRect& rectCell, int row, int col, bool isSelected) {
    if (isSelected) {
        // The toolkit paints the selection of a grid without the keyboard in
        // a grey that its light selection text hardly shows on; the selected
        // entries of this grid follow the thumbnails, whichever window has
        // the keyboard, so they are always drawn in the selection colours.
        wxGridCellAttr* selected = attr.Clone();
        selected->SetBackgroundColour(grid.GetSelectionBackground());
        selected->SetTextColour(grid.GetSelectionForeground());
        Draw(grid, *selected, dc, rectCell, row, col, false);
        selected->DecRef();
        return;
    }
    int hAlign = wxALIGN_LEFT;
    int vAlign = wxALIGN_TOP;
    attr.GetNonDefaultAlignment(&hAlign, &vAlign);
    const wxString text = grid.GetCellValue(row, col);
    int spanRows = 1;
    int spanCols = 1;
    attr.GetSize(&spanRows, &spanCols);
    // A table with empty cells lets a text flow over into them; this table
    // has none, so only its last column can overflow (past its right edge, by
    // one pixel, when the text is wider than the cell). Other layouts, spans
    // and several lines take the toolkit's way.
    const bool overflow = attr.CanOverflow();
    const bool direct = hAlign == wxALIGN_LEFT && vAlign == wxALIGN_TOP &&
                        attr.GetFitMode().GetEllipsizeMode() == wxELLIPSIZE_NONE &&
                        (!overflow || dynamic_cast<ImageSetGridTable*>(grid.GetTable())) &&
                        spanRows == 1 && spanCols == 1 &&
                        text.find_first_of("\r\n") == wxString::npos;
    if (!direct) {
        wxGridCellStringRenderer::Draw(grid, attr, dc, rectCell, row, col, isSelected);
        return;
    }
    // The string renderer's steps for this case: the background, the text
    // colours and font, then the text one pixel inside the cell and one more
    // from its top left corner (the toolkit's text margin), clipped to it.
    wxGridCellRenderer::Draw(grid, attr, dc, rectCell, row, col, isSelected);
    if (text.empty()) return;
    SetTextColoursAndFont(grid, attr, dc, isSelected);
    wxRect rect = rectCell;
    rect.Inflate(-1);
    const int cols = grid.GetNumberCols();
    if (overflow && col == cols - 1 && cols > 1) {
        wxCoord width = 0;
        wxCoord height = 0;
        dc.GetTextExtent(text, &width, &height);
        if (width > rectCell.width) ++rect.width;
    }
    wxDCClipper clip(dc, rect);
    dc.DrawText(text, rect.x + 1, rect.y + 1);
}

ImageSetGrid::ImageSetGrid(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                           long style)
    : wxGrid(parent, id, pos, size, style) {
    RegisterDataType(wxGRID_VALUE_STRING, new ImageSetCellRenderer, new wxGridCellTextEditor);
    // Sent for the user's sizing only (a drag or a double click on the
    // label's edge), not for SetColSize.
    Bind(wxEVT_GRID_COL_SIZE, &ImageSetGrid::OnColumnSized, this);
    // The cell window hands its keys to the grid, so these come before the
    // toolkit's own handling of the keys.
    Bind(wxEVT_KEY_DOWN, &ImageSetGrid::OnCursorKey, this);
    Bind(wxEVT_GRID_TABBING, &ImageSetGrid::OnTabbing, this);
}

void ImageSetGrid::StepCursor(int rows, int cols) {
    const int row = GetGridCursorRow() + rows;
    const int col = GetGridCursorCol() + cols;
    if (GetGridCursorRow() < 0 || row < 0 || row >= GetNumberRows() || col < 0 ||
        col >= GetNumberCols())
        return;
    // Unlike the toolkit's cursor moves, GoToCell leaves the selection.
    GoToCell(row, col);
}

void ImageSetGrid::JumpCursor(int row, int col) {
    if (GetGridCursorRow() < 0 || GetNumberRows() == 0 || GetNumberCols() == 0) return;
    row = std::clamp(row, 0, GetNumberRows() - 1);
    col = std::clamp(col, 0, GetNumberCols() - 1);
    GoToCell(row, col);
}

int ImageSetGrid::PageRow(bool down) const {
    // A window's height of rows from the cursor's row, as the toolkit's Page
    // keys move, and at least one row while there is one to go to.
    const int row = GetGridCursorRow();
    const int height = GetGridWindow()->GetClientSize().y;
    const int top = GetRowTop(row);
    int target = YToRow(down ? top + height : top - height, true);
    if (target == row) target += down ? 1 : -1;
    return target;
}

void ImageSetGrid::OnCursorKey(wxKeyEvent& event) {
    const int modifiers = event.GetModifiers();
    // With Shift the toolkit extends the selection from its anchor, which is
    // what the user asks; Alt belongs to the menus.
    if ((modifiers != wxMOD_NONE && modifiers != wxMOD_CONTROL) || IsCellEditControlShown() ||
        GetGridCursorRow() < 0) {
        event.Skip();
        return;
    }
    const bool control = modifiers == wxMOD_CONTROL;
    const int row = GetGridCursorRow();
    const int col = GetGridCursorCol();
    const int lastRow = GetNumberRows() - 1;
    const int lastCol = GetNumberCols() - 1;
    // With Control the arrows go to the grid's edge (every cell of the table
    // holds a value, so the toolkit's run of filled cells ends there), Home
    // and End to its first and last cell; without it Home and End go to the
    // row's ends.
    switch (event.GetKeyCode()) {
        case WXK_UP:
        case WXK_NUMPAD_UP:
            control ? JumpCursor(0, col) : StepCursor(-1, 0);
            break;
        case WXK_DOWN:
        case WXK_NUMPAD_DOWN:
            control ? JumpCursor(lastRow, col) : StepCursor(1, 0);
            break;
        case WXK_LEFT:
        case WXK_NUMPAD_LEFT:
            control ? JumpCursor(row, 0) : StepCursor(0, -1);
            break;
        case WXK_RIGHT:
        case WXK_NUMPAD_RIGHT:
            control ? JumpCursor(row, lastCol) : StepCursor(0, 1);
            break;
        case WXK_HOME:
        case WXK_NUMPAD_HOME:
            JumpCursor(control ? 0 : row, 0);
            break;
        case WXK_END:
        case WXK_NUMPAD_END:
            JumpCursor(control ? lastRow : row, lastCol);
            break;
        case WXK_PAGEUP:
        case WXK_NUMPAD_PAGEUP:
        case WXK_PAGEDOWN:
        case WXK_NUMPAD_PAGEDOWN: {
            // The toolkit's grid leaves its cursor where it is for Ctrl with
            // the Page keys; they go on as they did.
            if (control) {
                event.Skip();
                break;
            }
            const int code = event.GetKeyCode();
            const bool down = code == WXK_PAGEDOWN || code == WXK_NUMPAD_PAGEDOWN;
            if (row != (down ? lastRow : 0)) JumpCursor(PageRow(down), col);
            break;
        }
        default:
            event.Skip();
            break;
    }
}

void ImageSetGrid::OnTabbing(wxGridEvent& event) {
    // The frame's keyboard walk takes Tab out of the grid at a row's ends
    // (and Ctrl+Tab anywhere); inside the row it moves one cell.
    if (event.ControlDown() || event.AltDown()) {
        event.Skip();
        return;
    }
    StepCursor(0, event.ShiftDown() ? -1 : 1);
}

void ImageSetGrid::OnColumnSized(wxGridSizeEvent& event) {
    SettleColumn(event.GetRowOrCol());
    event.Skip();
}

void ImageSetGrid::SettleColumn(int col) {
    SetColumnSettled(col, true);
}

void ImageSetGrid::SetColumnSettled(int col, bool settled) {
    if (col < 0) return;
    if (static_cast<size_t>(col) >= m_settled.size()) m_settled.resize(col + 1, false);
    m_settled[col] = settled;
}

bool ImageSetGrid::IsColumnSettled(int col) const {
    return col >= 0 && static_cast<size_t>(col) < m_settled.size() && m_settled[col];
}

void ImageSetGrid::FitUnsettledColumns() {
    const bool hasRows = GetNumberRows() > 0;
    for (int col = 0; col < GetNumberCols(); ++col) {
        if (IsColumnSettled(col)) continue;
        FitColumnToContent(col);
        if (hasRows) SettleColumn(col);
    }
}

int ImageSetGrid::FittedWidthLimit() const {
    // About 40 characters of the cell font: a file name shows whole, a
    // deep path shows its start.
    wxClientDC dc(GetGridWindow());
    dc.SetFont(GetDefaultCellFont());
    return 40 * dc.GetCharWidth();
}

void ImageSetGrid::SetCursorRow(int row) {
    if (row < 0 || row >= GetNumberRows() || GetNumberCols() == 0) {
        m_currentCellCoords = wxGridNoCellCoords;
        ForceRefresh();
        return;
    }
    SetGridCursor(row, 0);
    MakeCellVisible(row, 0);
}

void ImageSetGrid::SelectRows(const std::vector<int>& rows) {
    BeginBatch();
    ClearSelection();
    const int last = GetNumberCols() > 0 ? GetNumberCols() - 1 : 0;
    size_t i = 0;
    while (i < rows.size()) {
        size_t j = i;
        while (j + 1 < rows.size() && rows[j + 1] == rows[j] + 1) ++j;
        SelectBlock(rows[i], 0, rows[j], last, true);
        i = j + 1;
    }
    EndBatch();
}

void ImageSetGrid::FitColumnToContent(int col, int sampleRows) {
    if (col < 0 || col >= GetNumberCols()) return;
    wxClientDC dc(GetGridWindow());
    dc.SetFont(GetLabelFont());
    wxCoord width = 0, height = 0;
    dc.GetTextExtent(GetColLabelValue(col), &width, &height);
    // The label's margins and its sort arrow's room.
    int needed = width + 2 * 4;
    dc.SetFont(GetDefaultCellFont());
    const int rows = std::min(GetNumberRows(), sampleRows);
    for (int row = 0; row < rows; ++row) {
        dc.GetTextExtent(GetCellValue(row, col), &width, &height);
        // The cell's text margin on both sides and the grid line.
        needed = std::max(needed, width + 2 * 2 + 2);
    }
    needed = std::min(needed, FittedWidthLimit());
    SetColSize(col, std::max(needed, GetColMinimalAcceptableWidth()));
}

std::vector<int> ImageSetGrid::SelectedRows() const {
    std::vector<int> rows;
    for (const wxGridBlockCoords& block : GetSelectedRowBlocks())
        for (int r = block.GetTopRow(); r <= block.GetBottomRow(); ++r) rows.push_back(r);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}
