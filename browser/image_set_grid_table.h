// ImageSetGridTable: the data of the image-set frame's grid.
//
// One row per shown image, one column per chosen catalog field. The table
// holds no data of its own: every cell text comes from the catalog, edited
// cells go back to it, columns are named after their fields and get their
// editor and attributes by the field's type. It is virtual: only the rows the
// grid asks for are read, through a small cache of records that every change
// of set, order or entries empties.
//
// ImageSetGrid is the grid itself: it can stand without a cursor (row -1),
// which the toolkit's grid cannot show by itself, and the keys that move its
// cursor keep the user's selection. Its text cells are drawn by
// ImageSetCellRenderer, which paints what the toolkit's string renderer
// paints without measuring the text first.
//
// Thread: GUI thread only.
//
// Invariants:
//  (1) Rows = row ids, columns = fields; the grid hears of every change of
//      either count except from or to having no image set.
//  (2) A cell is never read from the record of another entry: the cache is
//      keyed by row and emptied on every change of rows.
//  (3) An edit that the record or the catalog refuses is reported in the
//      error log and the cell shows the stored value again.
//  (4) Every key that moves the grid's cursor (Tab, Shift+Tab, the arrows,
//      Page Up and Page Down, Home and End, and Ctrl with the arrows, Home and
//      End) moves it where the toolkit's grid would and leaves the selection
//      as it is, as the frame's steps through the images do (the toolkit's
//      grid would clear it); Shift with a key extends it as the toolkit does.
#ifndef BROWSER_IMAGE_SET_GRID_TABLE_H
#define BROWSER_IMAGE_SET_GRID_TABLE_H

#include <wx/dynarray.h>
#include <wx/grid.h>

#include <list>
#include <memory>
#include <unordered_map>
#include <vector>

class PhothecaDocument;
class ptImageInfo;
class ptImageSet;

class ImageSetGridTable : public wxGridTableBase {
public:
    ImageSetGridTable(ptImageSet* imageSet, PhothecaDocument* document);
    ~ImageSetGridTable() override;

    int GetNumberRows() override;
    int GetNumberCols() override;
    bool IsEmptyCell(int row, int col) override;
    wxString GetValue(int row, int col) override;
    void SetValue(int row, int col, const wxString& value) override;
    bool AppendRows(size_t count = 1) override;
    bool DeleteRows(size_t pos = 0, size_t count = 1) override;
    bool AppendCols(size_t count = 1) override;
    bool DeleteCols(size_t pos = 0, size_t count = 1) override;
    wxString GetColLabelValue(int col) override;

    void SetImageSet(ptImageSet* imageSet);
    void SetOrder(long category, const wxArrayLong* ids);
    // Makes the columns of `fields`. On an ImageSetGrid a field already
    // shown keeps its column's width and settled state wherever it moves;
    // a new one gets an unsettled column of the default width, for the
    // caller's FitUnsettledColumns.
    void SetFields(wxArrayInt fields);
    const wxArrayInt& GetFields() const { return m_fields; }
    long GetImageId(int row) const;
    const wxArrayLong& GetRowIds() const { return m_rowIds; }
    // Forgets every cached record (entries changed).
    void ClearCache();

    wxString GetColumnRType(int col);
    wxGridCellEditor* CreateColumnEditor(int col);
    wxGridCellAttr* CreateColumnAttr(int col);

    // Whether the grid may edit cells (false for a read-only catalog).
    void SetEditable(bool on) { m_editable = on; }

    // Records read from the catalog since the table was made (measurements).
    long GetFetchCount() const { return m_fetchCount; }
    static constexpr size_t kCacheRows = 256;

private:
    ptImageInfo* Record(int row);
    void LoadRows();

    ptImageSet* m_imageSet;
    wxArrayInt m_fields;
    wxArrayLong m_rowIds;
    long m_category = -1;
    PhothecaDocument* m_document;
    bool m_editable = true;
    // Row -> record, with the rows in the order of their last use.
    std::list<int> m_lru;
    struct CachedRow {
        std::unique_ptr<ptImageInfo> record;
        std::list<int>::iterator use;
        // Cell texts formatted once per row and column (empty: not yet).
        std::vector<wxString> texts;
        std::vector<bool> known;
    };
    CachedRow* Cached(int row);
    std::unordered_map<int, CachedRow> m_cache;
    long m_fetchCount = 0;
};

// The renderer of the grid's text cells. A one-line text in one cell, aligned
// to the top left and not cut short with an ellipsis, is drawn at once (the
// last column measures it once, for the toolkit's overflow rule); the
// toolkit's string renderer, which every other cell goes to, measures such a
// text four times before drawing it, which made most of the cost of a page of
// 100,000 rows. The pixels are the same.
class ImageSetCellRenderer : public wxGridCellStringRenderer {
public:
    void Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, const wxRect& rect, int row, int col,
              bool isSelected) override;
    wxGridCellRenderer* Clone() const override { return new ImageSetCellRenderer; }
};

// The frame's grid: a grid that can be left without a current cell, and
// whose columns fit their values until the user sizes them.
//
// A column is "settled" once its width is the user's (dragged, or read from
// the stored layout) or was fitted to rows; an unsettled column (a new
// Photheca's, shown while it has no rows) is fitted again when rows arrive.
// Only settled widths are worth storing.
class ImageSetGrid : public wxGrid {
public:
    ImageSetGrid(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                 const wxSize& size = wxDefaultSize, long style = wxWANTS_CHARS);

    // Puts the cursor on (row, 0) and scrolls it into view; row -1 (or a row
    // or column that does not exist) leaves the grid without a cursor.
    void SetCursorRow(int row);
    // Selects exactly the rows of `rows` (ascending), as runs of blocks.
    void SelectRows(const std::vector<int>& rows);
    // The selected rows, ascending.
    std::vector<int> SelectedRows() const;
    // Makes column `col` as wide as its label and the texts of its first
    // `sampleRows` rows need (a sample: a set may hold a million rows), but
    // no wider than FittedWidthLimit, so a long path does not take the screen.
    void FitColumnToContent(int col, int sampleRows = kFitSampleRows);
    // The widest a fitted column gets.
    int FittedWidthLimit() const;

    // Column `col` keeps its width from now on (the stored layout set it).
    void SettleColumn(int col);
    // Column `col` is settled or not, as the field it now shows was
    // (ImageSetGridTable::SetFields).
    void SetColumnSettled(int col, bool settled);
    bool IsColumnSettled(int col) const;
    // Fits every unsettled column to its content; when the grid has rows,
    // they are settled by it.
    void FitUnsettledColumns();

    // Rows a fit reads: about a screenful.
    static constexpr int kFitSampleRows = 64;

private:
    void OnColumnSized(wxGridSizeEvent& event);
    // Invariant (4).
    void OnCursorKey(wxKeyEvent& event);
    void OnTabbing(wxGridEvent& event);
    // Moves the cursor by `rows` and `cols` from where it is, when the cell
    // there exists; nothing without a cursor.
    void StepCursor(int rows, int cols);
    // Moves the cursor to (row, col), each kept inside the grid; nothing
    // without a cursor.
    void JumpCursor(int row, int col);
    // The row a Page key takes the cursor to: a window's height of rows down
    // (or up) from it, at least one, kept inside the grid.
    int PageRow(bool down) const;

    std::vector<bool> m_settled;
};

#endif  // BROWSER_IMAGE_SET_GRID_TABLE_H
