// Thumbnail layout and selection rules: the arithmetic and the selection
// model of the thumbnail window (image_set_window.h), kept apart from the
// window so that they are tested without a display.
//
// The window scrolls by whole cells: one horizontal scroll unit is one cell
// width, one vertical unit one cell height. Positions are indexes into the
// shown id list, row by row from the top left.
//
// Thread: GUI thread (plain values, no locks).
//
// Invariants:
//  (1) ThumbnailLayout::columns is never below 1.
//  (2) A ThumbnailSelection holds each id once, in the order the ids were
//      added, and its byte total is the sum of the sizes it was given for
//      them (never below 0: a removal subtracts at most what is there).
//  (3) Membership is answered from a hash set, so no click, key or range
//      step walks the whole selection.
#ifndef BROWSER_THUMBNAIL_LAYOUT_H
#define BROWSER_THUMBNAIL_LAYOUT_H

#include <wx/dynarray.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_set>
#include <vector>

// Space between a cell's edge and its box, and between the box and the
// thumbnail area or the text lines.
constexpr int kCellMargin = 5;
constexpr int kCellPadding = 5;
// Nested one-pixel frames round the current cell.
constexpr int kHighlightWidth = 4;
// A press must move further than this (in either direction) to start a drag.
constexpr int kDragThreshold = 20;

struct ThumbnailLayout {
    int thumbWidth = 128;
    int thumbHeight = 128;
    int cellWidth = 1;
    int cellHeight = 1;
    int columns = 1;

    // Cell size from the thumbnail size, the number of field lines and the
    // extent of the text sample "0000000000" (textWidth, textHeight; ignored
    // without fields), then the columns that fit clientWidth.
    void Compute(int fieldCount, int textWidth, int textHeight, int clientWidth);

    // Rows of cells for `count` shown ids (rounded up; 0 for none).
    long Rows(long count) const;
    // Vertical scroll units: one more than the rows.
    long ScrollUnitsDown(long count) const { return Rows(count) + 1; }
    // Top-left corner of a position's cell in virtual coordinates; (0, 0)
    // for a negative position.
    void CellPosition(long position, int& x, int& y) const;
    // The position at virtual (x, y) among `count` shown cells, or -1.
    long HitTest(int x, int y, long count) const;
    // Text lines are cut to this width: the cell width less two paddings and
    // one margin.
    int TextLimit() const { return cellWidth - 2 * kCellPadding - kCellMargin; }
};

// The first visible row after keeping `position` in view (see
// ImageSetWindow::EnsureVisible); `firstRow` is the present first visible
// row. Only the vertical position changes.
long EnsureVisibleRow(const ThumbnailLayout& layout, long position, bool toTop, long firstRow,
                      int clientHeight);

// Keys the thumbnail window acts on.
enum class ThumbKey { None, Down, Up, Left, Right, PageUp, PageDown, Home, End, Space, Return };
// The key of a toolkit key code (keypad keys included), ThumbKey::None for
// any other key.
ThumbKey ThumbKeyFromCode(int keyCode);
// The new current position for a navigation key (Down .. End, Space), or -2
// when the key does nothing. `current` may be -1; `rows` is the number of
// whole rows that fit the client height.
long NavigateKey(ThumbKey key, long current, long count, int columns, long rows);

// A set of image ids: ids from 0 below kBitLimit as bits (a catalog's ids are
// mostly dense from 1, so a million of them take 128 KB and no allocation per id),
// any other id in a hash set.
class IdMembership {
public:
    static constexpr long kBitLimit = 1L << 27;  // 16 MB of bits at most

    bool Contains(long id) const {
        if (id >= 0 && id < kBitLimit)
            return static_cast<size_t>(id) < m_bits.size() && m_bits[static_cast<size_t>(id)];
        return m_other.count(id) != 0;
    }
    // True when `id` was not in the set.
    bool Insert(long id);
    // True when `id` was in the set.
    bool Erase(long id);
    void Clear();

private:
    std::vector<bool> m_bits;
    std::unordered_set<long> m_other;
};

// The selection: ids in the order they were added, their byte total, and a
// set for membership.
class ThumbnailSelection {
public:
    // The data size of an entry, or false when the entry has no record.
    using SizeLookup = std::function<bool(long id, long& size)>;

    const wxArrayLong& Ids() const { return m_ids; }
    wxArrayLong& MutableIds() { return m_ids; }
    std::uint64_t Bytes() const { return m_bytes; }
    size_t Count() const { return m_ids.size(); }
    bool Contains(long id) const { return m_set.Contains(id); }

    void Clear();
    // Appends an id that is not selected yet with its size; false when it
    // was selected already.
    bool Add(long id, long size);
    // Removes a selected id and subtracts its size; false when it was not
    // selected.
    bool Remove(long id, long size);
    // Replaces the list and the total (a selection taken over from the grid).
    void Assign(const wxArrayLong& ids, std::uint64_t bytes);
    // Rebuilds the membership set after MutableIds() was changed directly.
    void Resync();

    // The click rule: `ids` are the shown ids, `anchor` the fixed end of
    // Shift ranges (updated here), `lookup` the catalog. See
    // ImageSetWindow::SelectCell.
    void SelectCell(const wxArrayLong& ids, long position, bool shift, bool ctrl, long& anchor,
                    const SizeLookup& lookup);
    // Every shown id with a record, in shown order.
    void SelectAll(const wxArrayLong& ids, const SizeLookup& lookup);
    // The same with the sizes read for every shown id at once (sizes[i] is
    // that of ids[i]; none: no record). REQUIRES: sizes.size() == ids.size().
    void SelectAll(const wxArrayLong& ids, const std::vector<std::optional<long>>& sizes);
    // Every shown id with a record that was not selected, in shown order.
    void Invert(const wxArrayLong& ids, const SizeLookup& lookup);
    // Keeps the selected ids that `ids` still holds, in their order, with
    // their sizes read again (an id without a record stays, adding nothing).
    void KeepShown(const wxArrayLong& ids, const SizeLookup& lookup);

private:
    wxArrayLong m_ids;
    IdMembership m_set;
    std::uint64_t m_bytes = 0;
};

#endif  // BROWSER_THUMBNAIL_LAYOUT_H
