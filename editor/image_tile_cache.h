// imImageTileCache: the zoomed picture of one image window, cut into square
// tiles of T x T zoomed (= screen) pixels that are rendered on demand and
// kept in the process-wide kvObjectCache beside the catalog thumbnails.
//
// At zoom Z an image of W x H pixels measures round(W x Z) x round(H x Z)
// zoomed pixels. The grid has columns = ceil(zoomed width / T) and rows =
// ceil(zoomed height / T); tile i (row by row) has its top-left corner at
// ((i mod columns) x T, (i div columns) x T) and is cut at the image's
// zoomed edges.
//
// Ownership: imBitmapCacheArray holds one slot per rendered tile, keyed by
// tile index (slots are kept only for tiles that exist, so a huge grid at a
// strong zoom costs nothing until painted). Each slot points to an
// imBitmapCacheEntry that kvObjectCache owns from the moment it is added;
// the tile cache never deletes an entry itself but asks kvObjectCache::Remove.
//
// Invariants:
//  (1) Every slot is absent or points to a live entry: an entry's destructor
//      takes its slot out, whoever deletes it (eviction, Remove, Clear).
//  (2) Zoomed pixel p of the picture shows image column floor(p / Z) (rows
//      alike), at every zoom: a tile is rendered straight from the image's
//      pixels for exactly its own extent, so tiles meet without seams or
//      shifts. The library's 16-bit samples become 8-bit once, when the tile
//      is rendered; an image with opacity is shown over white.
//  (3) A new image or zoom (also the same one again) drops every tile; the
//      editor's every edit hands the window a new image, so no stale tile
//      survives an edit.
//  (4) Tile sizes count 3 bytes per pixel against the cache's byte budget;
//      rendering makes no copy of the image's frame, so the memory of the
//      picture is the budget, whatever the zoom.
//  (5) Indices and counts are 64-bit: columns x rows can pass 2^31 at zoom 32.
//
// GUI thread only.
#ifndef EDITOR_IMAGE_TILE_CACHE_H
#define EDITOR_IMAGE_TILE_CACHE_H

#include "foundation/image.h"
#include "foundation/object_cache.h"

#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/gdicmn.h>
#include <wx/image.h>

#include <cstdint>
#include <unordered_map>

class imBitmapCacheArray;

// A rendered tile, held by kvObjectCache.
class imBitmapCacheEntry : public kvCacheObject {
public:
    // Owns `bitmap` (never null).
    imBitmapCacheEntry(imBitmapCacheArray* owner, std::int64_t index, wxBitmap* bitmap);
    // Takes the entry's slot out of its owner, then deletes the bitmap.
    ~imBitmapCacheEntry() override;
    imBitmapCacheEntry(const imBitmapCacheEntry&) = delete;
    imBitmapCacheEntry& operator=(const imBitmapCacheEntry&) = delete;

    // 3 x width x height of the bitmap; 0 when it has no data.
    std::uint64_t GetSize() const override;
    wxBitmap* GetBitmap() const { return m_bitmap; }
    std::int64_t GetIndex() const { return m_index; }

private:
    imBitmapCacheArray* m_owner;
    std::int64_t m_index;
    wxBitmap* m_bitmap;
};

// The slots of one tile cache.
class imBitmapCacheArray {
public:
    imBitmapCacheArray() = default;
    // Clear.
    ~imBitmapCacheArray();
    imBitmapCacheArray(const imBitmapCacheArray&) = delete;
    imBitmapCacheArray& operator=(const imBitmapCacheArray&) = delete;

    // Clear, then a grid of count tiles, none rendered.
    void Reset(std::int64_t count);
    // The bitmap of tile index with its top-left corner at (x, y) zoomed
    // pixels, rendered and added to kvObjectCache when the slot is empty; its
    // last use becomes now. `made` (may be null) is increased on a render.
    // REQUIRES: image Ok, 0 <= index < count.
    wxBitmap* GetBitmap(std::int64_t index, imImage* image, int x, int y, int tileSize, double zoom,
                        std::int64_t* made = nullptr);
    // Removes every rendered tile from kvObjectCache; the grid stays.
    void Clear();
    // Takes the slot of entry out; nothing when no slot holds it.
    void Detach(imBitmapCacheEntry* entry);

    std::int64_t GetCount() const { return m_count; }
    // Tiles rendered and still held.
    std::size_t GetRenderedCount() const { return m_slots.size(); }
    // The entry of a tile, or null.
    imBitmapCacheEntry* GetEntry(std::int64_t index) const;

private:
    std::unordered_map<std::int64_t, imBitmapCacheEntry*> m_slots;
    std::int64_t m_count = 0;
};

// The zoomed pixels (x, y, width, height) of the image as 8-bit RGB
// (invariant 2), cut to the image's zoomed size. Empty for an image that is
// not Ok, a CMYK frame, an empty rectangle or a library failure.
wxImage RenderTileImage(const imImage& image, int x, int y, int width, int height, double zoom);

// First and last (inclusive) tile column and row; empty when last < first.
struct imTileRange {
    std::int64_t firstColumn = 0;
    std::int64_t lastColumn = -1;
    std::int64_t firstRow = 0;
    std::int64_t lastRow = -1;
    bool IsEmpty() const { return lastColumn < firstColumn || lastRow < firstRow; }
    std::int64_t Count() const {
        return IsEmpty() ? 0 : (lastColumn - firstColumn + 1) * (lastRow - firstRow + 1);
    }
};

class imImageTileCache {
public:
    // No image, tile size tileSize, zoom 1; takes image when it is Ok.
    imImageTileCache(imImage* image, int tileSize);
    // Removes every rendered tile from kvObjectCache.
    ~imImageTileCache();
    imImageTileCache(const imImageTileCache&) = delete;
    imImageTileCache& operator=(const imImageTileCache&) = delete;

    // Drops every tile, keeps the pointer (not owned) and lays out the grid
    // when the image is Ok. The zoom stays. REQUIRES: image not null.
    void SetImage(imImage* image);
    // Drops every tile, keeps the zoom, lays out the grid for an Ok image.
    void SetZoom(double zoom);

    // Blits the visible part of the zoomed image into dc. All six numbers are
    // image pixels: (x, y) where the image starts in the window (the
    // centring offset), (width, height) the visible extent, (viewX, viewY)
    // the image pixel at the view's top-left. With `damaged` (window
    // pixels), only the tiles meeting it are rendered and blitted. Nothing
    // without an Ok image.
    void Draw(wxDC* dc, int x, int y, int width, int height, int viewX, int viewY,
              const wxRect* damaged = nullptr);

    // The same in zoomed (window) pixels: the image starts at window
    // (destX, destY), shows visW x visH window pixels from zoomed pixel
    // (viewX, viewY).
    void DrawZoomed(wxDC* dc, int destX, int destY, int visW, int visH, int viewX, int viewY,
                    const wxRect* damaged = nullptr);

    // Drops every rendered tile; the grid stays.
    void Clear();
    // Computes the grid of an Ok image; every tile unrendered.
    void LayoutTiles();
    // Top-left corner of a tile in zoomed pixels; either pointer may be null.
    void GetTilePosition(std::int64_t index, int* x, int* y) const;
    // The tile under a point in zoomed pixels.
    std::int64_t GetTileIndex(int x, int y) const;
    // The tile's bitmap, rendered when missing.
    wxBitmap* GetTileBitmap(std::int64_t index);
    // The tiles that meet a rectangle of zoomed pixels, clipped to the grid.
    imTileRange TilesCovering(const wxRect& zoomed) const;

    std::int64_t GetColumns() const { return m_columns; }
    std::int64_t GetCount() const { return m_count; }
    int GetTileSize() const { return m_tileSize; }
    double GetZoom() const { return m_zoom; }
    // Zoomed size of the image (0 x 0 without an Ok image).
    wxSize GetZoomedSize() const;
    // Tiles rendered since construction (a benchmark and test figure).
    std::int64_t GetTilesMade() const { return m_made; }
    const imBitmapCacheArray& GetSlots() const { return *m_slots; }

private:
    imImage* m_image;
    imBitmapCacheArray* m_slots;
    int m_baseTileSize;
    int m_tileSize;
    std::int64_t m_columns;
    std::int64_t m_count;
    double m_zoom;
    std::int64_t m_made = 0;
};

#endif  // EDITOR_IMAGE_TILE_CACHE_H
