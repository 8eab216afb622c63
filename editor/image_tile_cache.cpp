// The zoom tile cache. See image_tile_cache.h.
#include "editor/image_tile_cache.h"

#include "editor/image_window_geometry.h"

#include <wx/dcmemory.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <vector>

// ---------------------------------------------------------------------------
// imBitmapCacheEntry

imBitmapCacheEntry::imBitmapCacheEntry(imBitmapCacheArray* owner, std::int64_t index,
                                       wxBitmap* bitmap)
    : m_owner(owner), m_index(index), m_bitmap(bitmap) {}

// Owns the bitmap. The object cache may delete an entry at a time the array did not choose, so the
// entry gives up its slot first and leaves no dangling pointer in the map.
imBitmapCacheEntry::~imBitmapCacheEntry() {
    if (m_owner != nullptr) m_owner->Detach(this);
    delete m_bitmap;
}

// Counts three bytes per pixel, so a 256 x 256 tile gives 196608; the invalid bitmap of a failed
// render counts 0. The unsigned 64-bit factor comes first to keep the product from overflowing
// int.
std::uint64_t imBitmapCacheEntry::GetSize() const {
    if (m_bitmap == nullptr || !m_bitmap->IsOk()) return 0;
    return 3ULL * static_cast<std::uint64_t>(m_bitmap->GetWidth()) *
           static_cast<std::uint64_t>(m_bitmap->GetHeight());
}

// ---------------------------------------------------------------------------
// imBitmapCacheArray

imBitmapCacheArray::~imBitmapCacheArray() {
    Clear();
}

void imBitmapCacheArray::Reset(std::int64_t count) {
    Clear();
    // No slots are made for the count; the map fills as GetBitmap renders tiles.
    m_count = count;
}

void imBitmapCacheArray::Clear() {
    // The entries' destructors detach themselves, so the slots are moved out
    // first and the removal walks a copy nothing else changes.
    std::unordered_map<std::int64_t, imBitmapCacheEntry*> slots;
    // After the swap the destructors find no slot to erase in m_slots, so the loop's iterator
    // stays valid.
    slots.swap(m_slots);
    for (auto& slot : slots) kvObjectCache::Remove(slot.second);
}

void imBitmapCacheArray::Detach(imBitmapCacheEntry* entry) {
    auto found = m_slots.find(entry->GetIndex());
    // The pointer is compared as well as the index, so a dying entry cannot erase a slot that now
    // holds another one.
    if (found != m_slots.end() && found->second == entry) m_slots.erase(found);
}

imBitmapCacheEntry* imBitmapCacheArray::GetEntry(std::int64_t index) const {
    auto found = m_slots.find(index);
    return found == m_slots.end() ? nullptr : found->second;
}

// A stored tile is found by index alone; position, tile size and zoom matter when it is rendered.
// The array must therefore be cleared whenever one of these or the image changes. The bitmap
// returned stays the entry's property.
wxBitmap* imBitmapCacheArray::GetBitmap(std::int64_t index, imImage* image, int x, int y,
                                        int tileSize, double zoom, std::int64_t* made) {
    imBitmapCacheEntry* entry = GetEntry(index);
    if (entry == nullptr) {
        const wxImage tile = RenderTileImage(*image, x, y, tileSize, tileSize, zoom);
        // A failed render is stored as an invalid bitmap, so it is not tried again on each paint
        // while the entry lives. DrawZoomed skips such tiles.
        auto* bitmap = tile.IsOk() ? new wxBitmap(tile) : new wxBitmap();
        entry = new imBitmapCacheEntry(this, index, bitmap);
        m_slots[index] = entry;
        if (made != nullptr) ++*made;
        // May delete older tiles, of this array too; their slots go with them.
        kvObjectCache::Add(entry);
    }
    // Stamped on a hit as well as after a render, so the time is that of the last use.
    entry->SetTime(std::time(nullptr));
    return entry->GetBitmap();
}

// ---------------------------------------------------------------------------
// Rendering

wxImage RenderTileImage(const imImage& image, int x, int y, int width, int height, double zoom) {
    if (!image.Ok() || zoom <= 0.0) return wxImage();
    Image* frame = image.GetImage();
    // The channels are read as red, green and blue below; in a CMYK frame the same fields hold ink
    // values.
    if (frame == nullptr || frame->colorspace == CMYKColorspace) return wxImage();
    const int columns = static_cast<int>(frame->columns);
    const int rows = static_cast<int>(frame->rows);
    // Tiles at the right and bottom edges shrink to what is left: a picture 1000 zoomed pixels
    // wide leaves 232 for the tile at x 768.
    width = std::min(width, ImRound(columns * zoom) - x);
    height = std::min(height, ImRound(rows * zoom) - y);
    // Tested after the clipping, because a position beyond the picture shows up as a size of 0 or
    // less.
    if (x < 0 || y < 0 || width <= 0 || height <= 0) return wxImage();

    // The source column of each output pixel is the same for every row, so it is worked out once.
    // The min keeps the last index inside the frame.
    std::vector<int> sourceColumn(static_cast<size_t>(width));
    for (int i = 0; i < width; ++i)
        sourceColumn[static_cast<size_t>(i)] = std::min(columns - 1, ImFloorDiv(x + i, zoom));
    // Source columns from first to the last one needed are fetched per row, so indexes into the
    // fetched pixels are relative to first.
    const int first = sourceColumn.front();
    const unsigned long span = static_cast<unsigned long>(sourceColumn.back() - first + 1);
    const bool opacity = frame->matte != 0;

    // The pixels start uninitialised: either every line is filled below or the image is thrown
    // away.
    wxImage result(width, height, false);
    unsigned char* out = result.GetData();
    const size_t rowBytes = static_cast<size_t>(width) * 3;
    ExceptionInfo exception;
    GetExceptionInfo(&exception);
    int previous = -1;
    bool ok = true;
    for (int j = 0; j < height && ok; ++j) {
        unsigned char* line = out + static_cast<size_t>(j) * rowBytes;
        const int source = std::min(rows - 1, ImFloorDiv(y + j, zoom));
        // When enlarging, neighbouring output rows share a source row; at zoom 3 one fetch serves
        // three. The first row cannot match the initial -1, so there is always a line above to
        // copy.
        if (source == previous) {
            std::memcpy(line, line - rowBytes, rowBytes);
            continue;
        }
        // The pixels belong to the library and may be replaced by the next fetch, so they are used
        // up within this row.
        const PixelPacket* pixels = AcquireImagePixels(frame, first, source, span, 1, &exception);
        if (pixels == nullptr) {
            ok = false;
            break;
        }
        for (int i = 0; i < width; ++i) {
            const PixelPacket& p = pixels[sourceColumn[static_cast<size_t>(i)] - first];
            unsigned red = ScaleQuantumToChar(p.red);
            unsigned green = ScaleQuantumToChar(p.green);
            unsigned blue = ScaleQuantumToChar(p.blue);
            if (opacity) {
                // The library's opacity is 0 for opaque; shown over white.
                const unsigned clear = ScaleQuantumToChar(p.opacity);
                // Mixes with white by weight: red 100 with clear 51 gives (100 * 204 + 255 * 51) /
                // 255 = 131.
                red = (red * (255 - clear) + 255 * clear) / 255;
                green = (green * (255 - clear) + 255 * clear) / 255;
                blue = (blue * (255 - clear) + 255 * clear) / 255;
            }
            line[3 * i] = static_cast<unsigned char>(red);
            line[3 * i + 1] = static_cast<unsigned char>(green);
            line[3 * i + 2] = static_cast<unsigned char>(blue);
        }
        previous = source;
    }
    DestroyExceptionInfo(&exception);
    // A single unreadable row discards the whole tile. The loop leaves through ok rather than a
    // return, so the exception record is released on this path too.
    return ok ? result : wxImage();
}

// ---------------------------------------------------------------------------
// imImageTileCache

imImageTileCache::imImageTileCache(imImage* image, int tileSize)
    : m_image(nullptr),
      m_slots(new imBitmapCacheArray),
      m_baseTileSize(tileSize),
      m_tileSize(tileSize),
      m_columns(0),
      m_count(0),
      m_zoom(1.0) {
    // An image that is not Ok is not kept; m_image stays null, which the drawing and size methods
    // check for.
    if (image != nullptr && image->Ok()) SetImage(image);
}

imImageTileCache::~imImageTileCache() {
    // Deleting the array also removes its tiles from the shared object cache. The image is not
    // owned and stays.
    delete m_slots;
}

// The image must not be null and must outlive its use here, as the bare pointer is kept. The old
// tiles go first because their indexes would match the new picture's.
void imImageTileCache::SetImage(imImage* image) {
    Clear();
    m_image = image;
    if (m_image->Ok()) LayoutTiles();
}

// Tiles hold pixels rendered at the old zoom, so they are dropped and the grid is laid out again.
void imImageTileCache::SetZoom(double zoom) {
    Clear();
    m_zoom = zoom;
    m_tileSize = m_baseTileSize;
    if (m_image != nullptr && m_image->Ok()) LayoutTiles();
}

void imImageTileCache::Clear() {
    m_slots->Clear();
}

wxSize imImageTileCache::GetZoomedSize() const {
    if (m_image == nullptr || !m_image->Ok()) return wxSize(0, 0);
    // Rounded the same way as the clipping in RenderTileImage, so the grid and the rendered edge
    // tiles agree.
    return wxSize(ImRound(m_image->GetWidth() * m_zoom), ImRound(m_image->GetHeight() * m_zoom));
}

void imImageTileCache::LayoutTiles() {
    const wxSize zoomed = GetZoomedSize();
    const std::int64_t t = m_tileSize;
    // Rounds up so that a partial tile counts: 1000 zoomed pixels in tiles of 256 give (256 + 999)
    // / 256 = 4 columns.
    m_columns = (t + zoomed.x - 1) / t;
    const std::int64_t rows = (t + zoomed.y - 1) / t;
    m_count = m_columns * rows;
    m_slots->Reset(m_count);
}

void imImageTileCache::GetTilePosition(std::int64_t index, int* x, int* y) const {
    // Without a layout there are no columns to divide by.
    if (m_columns <= 0) {
        if (x != nullptr) *x = 0;
        if (y != nullptr) *y = 0;
        return;
    }
    // Tiles are numbered row by row: with 4 columns of 256, index 6 is column 2 of row 1, at (512,
    // 256).
    if (x != nullptr) *x = static_cast<int>((index % m_columns) * m_tileSize);
    if (y != nullptr) *y = static_cast<int>((index / m_columns) * m_tileSize);
}

// Takes zoomed pixels, the reverse of GetTilePosition: (600, 300) with 4 columns of 256 gives 6.
// The position is not checked, so it must lie inside the picture.
std::int64_t imImageTileCache::GetTileIndex(int x, int y) const {
    return static_cast<std::int64_t>(y / m_tileSize) * m_columns + x / m_tileSize;
}

wxBitmap* imImageTileCache::GetTileBitmap(std::int64_t index) {
    int x = 0;
    int y = 0;
    GetTilePosition(index, &x, &y);
    return m_slots->GetBitmap(index, m_image, x, y, m_tileSize, m_zoom, &m_made);
}

imTileRange imImageTileCache::TilesCovering(const wxRect& zoomed) const {
    imTileRange range;
    const wxSize size = GetZoomedSize();
    const wxRect area = zoomed.Intersect(wxRect(0, 0, size.x, size.y));
    if (area.IsEmpty() || m_columns <= 0) return range;
    range.firstColumn = area.x / m_tileSize;
    // GetRight is the last pixel inside, so an area ending exactly at 512 stops at column 1 of
    // 256-pixel tiles instead of touching column 2.
    range.lastColumn = std::min<std::int64_t>((area.GetRight()) / m_tileSize, m_columns - 1);
    range.firstRow = area.y / m_tileSize;
    range.lastRow = std::min<std::int64_t>(area.GetBottom() / m_tileSize, m_count / m_columns - 1);
    return range;
}

void imImageTileCache::Draw(wxDC* dc, int x, int y, int width, int height, int viewX, int viewY,
                            const wxRect* damaged) {
    // Start and size are rounded separately and can fall a pixel short: at zoom 1.4, x 1 and width
    // 1 end at 2, while the true edge 2.8 rounds to 3. The extra pixel covers this, and any excess
    // beyond the picture is clipped in TilesCovering.
    DrawZoomed(dc, ImRound(x * m_zoom), ImRound(y * m_zoom), ImRound(width * m_zoom) + 1,
               ImRound(height * m_zoom) + 1, ImRound(viewX * m_zoom), ImRound(viewY * m_zoom),
               damaged);
}

void imImageTileCache::DrawZoomed(wxDC* dc, int destX, int destY, int visW, int visH, int vX,
                                  int vY, const wxRect* damaged) {
    if (m_image == nullptr || !m_image->Ok()) return;

    // The window area to fill, then the same in zoomed pixels.
    wxRect window(destX, destY, visW, visH);
    if (damaged != nullptr) window.Intersect(*damaged);
    if (window.IsEmpty()) return;
    // Window pixels become zoomed picture pixels: with destX 10 and vX 300, window x 15 is 305.
    const wxRect zoomed(window.x - destX + vX, window.y - destY + vY, window.width, window.height);
    const imTileRange range = TilesCovering(zoomed);
    if (range.IsEmpty()) return;

    wxMemoryDC memory;
    for (std::int64_t row = range.firstRow; row <= range.lastRow; ++row) {
        for (std::int64_t column = range.firstColumn; column <= range.lastColumn; ++column) {
            const std::int64_t index = row * m_columns + column;
            int tx = 0;
            int ty = 0;
            GetTilePosition(index, &tx, &ty);
            wxBitmap* bitmap = GetTileBitmap(index);
            if (bitmap == nullptr || !bitmap->IsOk()) continue;
            // Uses the bitmap's own size, as edge tiles are smaller than the grid step.
            const wxRect tile(tx, ty, std::min(bitmap->GetWidth(), m_tileSize),
                              std::min(bitmap->GetHeight(), m_tileSize));
            const wxRect part = tile.Intersect(zoomed);
            if (part.IsEmpty()) continue;
            // Each blit uses its bitmap at once: the next tile's render may
            // make the object cache delete this one.
            memory.SelectObject(*bitmap);
            // Undoes the shift into zoomed pixels: for the tile at 256, part.x 305 is read at 49
            // and drawn at 10 + 305 - 300 = 15.
            dc->Blit(destX + part.x - vX, destY + part.y - vY, part.width, part.height, &memory,
                     part.x - tx, part.y - ty, wxCOPY, false);
            // A bitmap must not be deleted while selected into a device context, so it is released
            // before the next tile is requested.
            memory.SelectObject(wxNullBitmap);
        }
    }
}
