// Thumbnail layout and selection rules. See thumbnail_layout.h.
#include "browser/thumbnail_layout.h"

#include <wx/defs.h>

#include <algorithm>

// Turns sizes and counts into a grid of equal cells, converts between pixels, positions and rows
// on it, and keeps the list of selected ids. Compute has to run again whenever the sizes change,
// because the other layout functions work from the cell size and column count it stores. In the
// selection, an ordered list, a membership set and a byte total change together: Add and Remove
// ask the set first, while SelectAll and Invert clear all three and rebuild them through Add.
void ThumbnailLayout::Compute(int fieldCount, int textWidth, int textHeight, int clientWidth) {
    const int width = fieldCount > 0 ? std::max(thumbWidth, textWidth) : thumbWidth;
    // With 128-pixel thumbnails and no wider text this is 128 + 10 + 10 = 148, so a client width
    // of 800 holds 5 columns.
    cellWidth = width + 2 * kCellPadding + 2 * kCellMargin;
    cellHeight = thumbHeight + 2 * kCellPadding + 2 * kCellMargin +
                 (fieldCount > 0 ? fieldCount * textHeight : 0);
    columns = cellWidth > 0 ? clientWidth / cellWidth : 0;
    // A client narrower than one cell still gets a column, since Rows, HitTest and
    // EnsureVisibleRow depend on a positive count.
    if (columns < 1) columns = 1;
}

long ThumbnailLayout::Rows(long count) const {
    if (count <= 0) return 0;
    // Rounds up: 11 ids in 5 columns give (11 + 4) / 5 = 3 rows.
    return (count + columns - 1) / columns;
}

void ThumbnailLayout::CellPosition(long position, int& x, int& y) const {
    if (position < 0 || columns <= 0) {
        x = 0;
        y = 0;
        return;
    }
    x = static_cast<int>(position % columns) * cellWidth;
    y = static_cast<int>(position / columns) * cellHeight;
}

long ThumbnailLayout::HitTest(int x, int y, long count) const {
    // Negative coordinates are turned away before the division, because -1 / 148 truncates to 0
    // and would hit the first cell.
    if (cellWidth <= 0 || cellHeight <= 0 || x < 0 || y < 0) return -1;
    const long column = x / cellWidth;
    const long row = y / cellHeight;
    // The strip to the right of the last whole column belongs to no cell; without this test it
    // would map to the first cell of the next row.
    if (column >= columns) return -1;
    const long position = row * columns + column;
    return position < count ? position : -1;
}

long EnsureVisibleRow(const ThumbnailLayout& layout, long position, bool toTop, long firstRow,
                      int clientHeight) {
    if (position <= 0) return 0;
    const long top = firstRow * layout.cellHeight;
    const long bottom = top + clientHeight;
    const long row = position / layout.columns;
    const long cellTop = row * layout.cellHeight;
    if (toTop || cellTop < top || cellTop > bottom) return row;
    // A cell cut off at the bottom needs a scroll of just one row. With 148-pixel cells, a height
    // of 400 and first row 0, row 2 spans 296 to 444, so the result is 1. A cell taller than the
    // client is left alone, as no scroll could show it whole.
    if (layout.cellHeight <= clientHeight && cellTop + layout.cellHeight > bottom)
        return firstRow + 1;
    return firstRow;
}

ThumbKey ThumbKeyFromCode(int keyCode) {
    switch (keyCode) {
        case WXK_DOWN:
        case WXK_NUMPAD_DOWN:
            return ThumbKey::Down;
        case WXK_UP:
        case WXK_NUMPAD_UP:
            return ThumbKey::Up;
        case WXK_LEFT:
        case WXK_NUMPAD_LEFT:
            return ThumbKey::Left;
        case WXK_RIGHT:
        case WXK_NUMPAD_RIGHT:
            return ThumbKey::Right;
        case WXK_PAGEUP:
        case WXK_NUMPAD_PAGEUP:
            return ThumbKey::PageUp;
        case WXK_PAGEDOWN:
        case WXK_NUMPAD_PAGEDOWN:
            return ThumbKey::PageDown;
        case WXK_HOME:
        case WXK_NUMPAD_HOME:
            return ThumbKey::Home;
        case WXK_END:
        case WXK_NUMPAD_END:
            return ThumbKey::End;
        case WXK_SPACE:
        case WXK_NUMPAD_SPACE:
            return ThumbKey::Space;
        case WXK_RETURN:
        case WXK_NUMPAD_ENTER:
            return ThumbKey::Return;
        default:
            return ThumbKey::None;
    }
}

long NavigateKey(ThumbKey key, long current, long count, int columns, long rows) {
    // Differs from -1, which callers may pass as `current` to mean no current cell.
    constexpr long kNothing = -2;
    if (count <= 0) return kNothing;
    switch (key) {
        case ThumbKey::Down:
            // Does not slide sideways into a short last row: with 10 ids in 4 columns, 5 goes to 9
            // but 7 does nothing.
            return current + columns < count ? current + columns : kNothing;
        case ThumbKey::Up:
            return current < columns ? kNothing : current - columns;
        case ThumbKey::Left:
            return current <= 0 ? kNothing : current - 1;
        case ThumbKey::Right:
            return current < count - 1 ? current + 1 : kNothing;
        case ThumbKey::PageUp:
            return std::max(current - rows * columns, 0L);
        case ThumbKey::PageDown:
            return std::min(current + rows * columns, count - 1);
        case ThumbKey::Home:
            return 0;
        case ThumbKey::End:
            return count - 1;
        case ThumbKey::Space:
            return current >= 0 && current < count ? current : kNothing;
        default:
            return kNothing;
    }
}

bool IdMembership::Insert(long id) {
    if (id < 0 || id >= kBitLimit) return m_other.insert(id).second;
    const auto bit = static_cast<size_t>(id);
    // At least doubles the bits, so inserting rising ids does not reallocate at each step.
    if (bit >= m_bits.size()) m_bits.resize(std::max(bit + 1, m_bits.size() * 2), false);
    if (m_bits[bit]) return false;
    m_bits[bit] = true;
    return true;
}

bool IdMembership::Erase(long id) {
    if (id < 0 || id >= kBitLimit) return m_other.erase(id) != 0;
    const auto bit = static_cast<size_t>(id);
    if (bit >= m_bits.size() || !m_bits[bit]) return false;
    m_bits[bit] = false;
    return true;
}

void IdMembership::Clear() {
    m_bits.clear();
    m_other.clear();
}

void ThumbnailSelection::Clear() {
    m_ids.clear();
    m_set.Clear();
    m_bytes = 0;
}

bool ThumbnailSelection::Add(long id, long size) {
    if (!m_set.Insert(id)) return false;
    m_ids.push_back(id);
    // Data sizes are unsigned 32-bit values on disk.
    m_bytes += static_cast<std::uint32_t>(size);
    return true;
}

bool ThumbnailSelection::Remove(long id, long size) {
    if (!m_set.Erase(id)) return false;
    auto it = std::find(m_ids.begin(), m_ids.end(), id);
    if (it != m_ids.end()) m_ids.erase(it);
    // The same 32-bit conversion as in Add, so equal sizes cancel out. The total stops at 0
    // because an unsigned subtraction would wrap if the size had grown since the id was added.
    const std::uint64_t amount = static_cast<std::uint32_t>(size);
    m_bytes = amount > m_bytes ? 0 : m_bytes - amount;
    return true;
}

void ThumbnailSelection::Assign(const wxArrayLong& ids, std::uint64_t bytes) {
    m_ids = ids;
    m_bytes = bytes;
    Resync();
}

// Leaves the byte total as it is; only the set is derived from the list.
void ThumbnailSelection::Resync() {
    m_set.Clear();
    for (long id : m_ids) m_set.Insert(id);
}

void ThumbnailSelection::SelectCell(const wxArrayLong& ids, long position, bool shift, bool ctrl,
                                    long& anchor, const SizeLookup& lookup) {
    const long count = static_cast<long>(ids.size());
    if (position < 0 || position >= count) return;
    if (anchor == -1) anchor = position;
    if (!ctrl) Clear();
    long size = 0;
    if (!shift) {
        const long id = ids[position];
        if (lookup(id, size)) {
            // After a plain click the selection is empty and Add succeeds, so Remove is reached
            // only with Ctrl, which makes that click a toggle.
            if (!Add(id, size)) Remove(id, size);
        }
    } else {
        const long from = std::min(anchor, position);
        const long to = std::max(anchor, position);
        // The range works in both directions (anchor 7 and position 3 cover 3 to 7) and is cut to
        // the shown ids, as the anchor may date from a longer list.
        for (long p = std::max(from, 0L); p <= to && p < count; ++p) {
            const long id = ids[p];
            if (!Contains(id) && lookup(id, size)) Add(id, size);
        }
    }
    // Shift and Ctrl clicks leave the anchor, so successive Shift clicks span from the same end.
    if (!shift && !ctrl) anchor = position;
}

void ThumbnailSelection::SelectAll(const wxArrayLong& ids, const SizeLookup& lookup) {
    Clear();
    m_ids.reserve(ids.size());
    long size = 0;
    for (long id : ids)
        if (lookup(id, size)) Add(id, size);
}

void ThumbnailSelection::SelectAll(const wxArrayLong& ids,
                                   const std::vector<std::optional<long>>& sizes) {
    Clear();
    m_ids.reserve(ids.size());
    for (size_t i = 0; i < ids.size() && i < sizes.size(); ++i)
        if (sizes[i]) Add(ids[i], *sizes[i]);
}

void ThumbnailSelection::Invert(const wxArrayLong& ids, const SizeLookup& lookup) {
    IdMembership old;
    // The old set has to be moved out before Clear, which would empty it. Selected ids that are no
    // longer shown drop out too.
    std::swap(old, m_set);
    Clear();
    long size = 0;
    for (long id : ids)
        if (!old.Contains(id) && lookup(id, size)) Add(id, size);
}

void ThumbnailSelection::KeepShown(const wxArrayLong& ids, const SizeLookup& lookup) {
    if (ids.empty() || m_ids.empty()) {
        Clear();
        return;
    }
    IdMembership shown;
    for (long id : ids) shown.Insert(id);
    wxArrayLong old;
    old.swap(m_ids);
    Clear();
    long size = 0;
    for (long id : old) {
        if (!shown.Contains(id)) continue;
        // Add rebuilds the total from fresh sizes; an id without a record goes into the set and
        // the list directly, leaving the total unchanged.
        if (lookup(id, size))
            Add(id, size);
        else if (m_set.Insert(id))
            m_ids.push_back(id);
    }
}
