// Thumbnail bitmaps: the one way every window gets the thumbnail of a catalog entry.
//
// GetThumbnailBitmap keeps one decoded thumbnail per (catalog, image id) in the
// process-wide object cache (foundation/object_cache.h) as a ThumbnailCacheEntry,
// which also keeps the bitmap it last rendered, and lists the entries it made in the
// ThumbnailCache of the open catalog document (one per document). A thumbnail that
// cannot be decoded is drawn as the "No Image" placeholder (GetNoImageBitmap).
//
// Thread: GUI thread only. PrefetchThumbnails decodes on worker threads of its
// own, which touch no window, no catalog and no cache.
//
// Invariants:
//  (1) Every entry on a document's list is held by the object cache, and at most one
//      entry per (catalog, image id) is on a list. When the object cache deletes an
//      entry (eviction, Remove, a lower budget, toolkit shutdown) the entry's
//      destructor takes it off its document's list, so a list never points to a
//      deleted entry. The catalog pointer of an entry is only compared, never called.
//  (2) An entry's decoded image never changes; each rendering starts from it, so a
//      change of size or rotation never asks the catalog again.
//  (3) A failed decode is not remembered: no entry is made, the next request asks
//      the catalog again.
//  (4) The placeholder bitmap is released while the toolkit shuts down (a module),
//      before the display goes; the object cache empties itself then too.
#ifndef CATALOG_THUMBNAIL_CACHE_H
#define CATALOG_THUMBNAIL_CACHE_H

#include "foundation/image.h"
#include "foundation/object_cache.h"

#include <wx/bitmap.h>
#include <wx/gdicmn.h>

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

class ptPhotheca;
class ThumbnailCacheEntry;

// The thumbnails one catalog document made (non-owning; the object cache owns them).
class ThumbnailCache {
public:
    // `defaultSize` is the size a request for wxDefaultSize gets; wxDefaultSize here
    // means 128 x 128.
    explicit ThumbnailCache(const wxSize& defaultSize = wxDefaultSize);
    // Flushes.
    ~ThumbnailCache();
    ThumbnailCache(const ThumbnailCache&) = delete;
    ThumbnailCache& operator=(const ThumbnailCache&) = delete;

    // Removes the entry of (catalog, id) from the object cache (which deletes it and
    // so takes it off the list); nothing when there is none. Call it after the
    // entry's thumbnail changed in the catalog.
    void RemoveImage(ptPhotheca* catalog, long id);
    // Removes every entry of this document from the object cache.
    void Flush();

    const wxSize& GetDefaultSize() const { return m_defaultSize; }
    // Number of entries listed, and the entry of (catalog, id) or null.
    size_t GetCount() const { return m_entries.size(); }
    ThumbnailCacheEntry* Find(ptPhotheca* catalog, long id) const;

private:
    friend class ThumbnailCacheEntry;
    friend wxBitmap GetThumbnailBitmap(ThumbnailCache& cache, ptPhotheca* catalog, long id,
                                       const wxSize& size, int rotation);
    friend size_t PrefetchThumbnails(ThumbnailCache& cache, ptPhotheca* catalog,
                                     const std::vector<long>& ids, int threads);
    // Lists a decoded thumbnail and hands it to the object cache.
    ThumbnailCacheEntry* Adopt(ptPhotheca* catalog, long id, const imImage& image);

    using Key = std::pair<ptPhotheca*, long>;
    struct KeyHash {
        size_t operator()(const Key& key) const {
            return std::hash<const void*>()(key.first) ^ (std::hash<long>()(key.second) * 31u);
        }
    };
    // (catalog, id) -> entry: a lookup per painted cell stays constant however
    // many thumbnails the budget holds.
    std::unordered_map<Key, ThumbnailCacheEntry*, KeyHash> m_entries;
    wxSize m_defaultSize;
};

// One decoded thumbnail with its last rendering.
class ThumbnailCacheEntry : public kvCacheObject {
public:
    // Last-use time now, no rendering yet.
    ThumbnailCacheEntry(ThumbnailCache* owner, ptPhotheca* catalog, long id, const imImage& image);
    // Takes the entry off its owner's list.
    ~ThumbnailCacheEntry() override;

    // The decoded image's memory size, plus width x height x 3 for the rendered bitmap
    // when there is one.
    std::uint64_t GetSize() const override;

    // Stamps the use time; returns the kept rendering when it was made for this size
    // and rotation, else renders anew (under the busy cursor): the image turned by
    // rotation 0-3 quarter turns (other values: unturned), reduced to fit `size` when
    // larger (never enlarged), as a bitmap.
    wxBitmap GetBitmap(const wxSize& size, int rotation);

    // The kept rendering as it stands (invalid when none); no use stamp, no
    // rendering.
    const wxBitmap& GetKeptBitmap() const { return m_bitmap; }
    long GetImageId() const { return m_id; }
    ptPhotheca* GetPhotheca() const { return m_catalog; }
    const imImage& GetImage() const { return m_image; }

private:
    ThumbnailCache* m_owner;
    ptPhotheca* m_catalog;
    long m_id;
    imImage m_image;
    wxBitmap m_bitmap;
    wxSize m_renderedSize{0, 0};
    int m_renderedRotation = 0;
};

// The thumbnail of entry `id` of `catalog` rendered to fit `size` (wxDefaultSize:
// the cache's default size) and turned by `rotation` quarter turns. Served from the
// document's list when the entry is there; otherwise decoded from the catalog's
// thumbnail file (all frames) or stream (first frame), normalised (true colour,
// multi-frame images other than GIF flattened), listed and handed to the object
// cache. No file name and no stream: logs "Unable to get bitmap stream!" and gives a
// null bitmap. A thumbnail that does not decode gives the placeholder.
wxBitmap GetThumbnailBitmap(ThumbnailCache& cache, ptPhotheca* catalog, long id, const wxSize& size,
                            int rotation);

// Decodes the thumbnails of `ids` that `cache` does not list yet (each id once),
// as GetThumbnailBitmap would, and lists them; returns how many were not listed
// before. The thumbnails are read from the catalog on the calling thread and
// decoded on up to `threads` worker threads at a time (1 or less: on the
// calling thread), so a screen of new cells costs about one decode per thread.
// Thumbnails that give no data or do not decode are left out; GetThumbnailBitmap
// reports them when it is asked for them. Nothing is rendered. REQUIRES: the
// caller keeps the image library on one thread of its own per decode while this
// runs (the thumbnail path's rule).
size_t PrefetchThumbnails(ThumbnailCache& cache, ptPhotheca* catalog, const std::vector<long>& ids,
                          int threads);

// The "No Image" placeholder of that size: a warning icon over the text on a
// transparent background. The last one drawn is kept and returned while the size
// stays the same.
wxBitmap GetNoImageBitmap(const wxSize& size);

#endif  // CATALOG_THUMBNAIL_CACHE_H
