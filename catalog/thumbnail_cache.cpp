// Thumbnail bitmaps. See thumbnail_cache.h.
#include "catalog/thumbnail_cache.h"

#include "catalog/image_types.h"
#include "catalog/photheca.h"

#include <wx/artprov.h>
#include <wx/dcmemory.h>
#include <wx/log.h>
#include <wx/module.h>
#include <wx/translation.h>
#include <wx/utils.h>

#include <algorithm>
#include <atomic>
#include <ctime>
#include <memory>
#include <string>
#include <thread>
#include <unordered_set>

namespace {

const int kDefaultThumbnailSide = 128;

// The placeholder bitmap kept between calls; released by PlaceholderModule.
wxBitmap*& Placeholder() {
    static wxBitmap* bitmap = nullptr;
    return bitmap;
}

class PlaceholderModule : public wxModule {
public:
    bool OnInit() override { return true; }
    void OnExit() override {
        delete Placeholder();
        Placeholder() = nullptr;
    }

private:
    wxDECLARE_DYNAMIC_CLASS(PlaceholderModule);
};

wxIMPLEMENT_DYNAMIC_CLASS(PlaceholderModule, wxModule);

// Where one thumbnail's bytes come from: the catalog's thumbnail file, or the
// bytes of its stream read into memory (decoded from there, without the
// temporary file a stream would otherwise be copied to).
struct ThumbnailSource {
    wxString fileName;
    std::string bytes;
};

// Reads the source of `id` on the calling thread. False (and "Unable to get
// bitmap stream!" logged when `report`) when the catalog has neither.
bool ReadThumbnailSource(ptPhotheca* catalog, long id, bool report, ThumbnailSource& source) {
    source.fileName = catalog->GetThumbnailFileName(id);
    if (!source.fileName.empty()) return true;
    std::unique_ptr<wxInputStream> stream(catalog->GetThumbnailStream(id));
    if (!stream) {
        if (report) wxLogError("Unable to get bitmap stream!");
        return false;
    }
    char buffer[16 * 1024];
    for (;;) {
        stream->Read(buffer, sizeof buffer);
        const size_t n = stream->LastRead();
        if (n == 0) break;
        source.bytes.append(buffer, n);
    }
    return true;
}

// Decodes and normalises a source (true colour; multi-frame images other than
// GIF flattened): all frames of a file, the first frame of a stream. Touches no
// catalog or window, so any thread may run it. Not Ok when it does not decode.
imImage DecodeThumbnail(const ThumbnailSource& source) {
    imImage image;
    if (!source.fileName.empty())
        image.LoadFile(source.fileName, wxEmptyString, 0, 0);
    else
        image.LoadFile(wxEmptyString, wxEmptyString, 0, 1, 0, 0, source.bytes.data(),
                       source.bytes.size());
    if (!image.Ok()) return imImage();
    Image* frame = image.GetImage();
    if (frame != nullptr && frame->colorspace != RGBColorspace)
        image.SetImageType(TrueColorType, 0);
    frame = image.GetImage();
    if (image.GetFrameCount() > 1 && frame != nullptr &&
        ImageTypeFromName(wxString::FromAscii(frame->magick)) != IMAGE_TYPE_GIF)
        image = image.Flatten();
    return image.Ok() ? image : imImage();
}

}  // namespace

// ---- ThumbnailCache ----

ThumbnailCache::ThumbnailCache(const wxSize& defaultSize)
    : m_defaultSize(defaultSize == wxDefaultSize
                        ? wxSize(kDefaultThumbnailSide, kDefaultThumbnailSide)
                        : defaultSize) {}

ThumbnailCache::~ThumbnailCache() {
    Flush();
}

ThumbnailCacheEntry* ThumbnailCache::Find(ptPhotheca* catalog, long id) const {
    auto found = m_entries.find(Key(catalog, id));
    return found != m_entries.end() ? found->second : nullptr;
}

ThumbnailCacheEntry* ThumbnailCache::Adopt(ptPhotheca* catalog, long id, const imImage& image) {
    auto* entry = new ThumbnailCacheEntry(this, catalog, id, image);
    // Listed first, then handed over: the cache may evict older entries of any
    // document while it makes room, but never the one being added.
    m_entries[Key(catalog, id)] = entry;
    kvObjectCache::Add(entry);
    return entry;
}

void ThumbnailCache::RemoveImage(ptPhotheca* catalog, long id) {
    if (ThumbnailCacheEntry* entry = Find(catalog, id)) kvObjectCache::Remove(entry);
}

void ThumbnailCache::Flush() {
    while (!m_entries.empty()) {
        const auto first = m_entries.begin();
        const Key key = first->first;
        kvObjectCache::Remove(first->second);
        // An entry the cache does not hold (never the case by invariant 1) would stay
        // on the list; take it off so the loop ends.
        m_entries.erase(key);
    }
}

// ---- ThumbnailCacheEntry ----

ThumbnailCacheEntry::ThumbnailCacheEntry(ThumbnailCache* owner, ptPhotheca* catalog, long id,
                                         const imImage& image)
    : m_owner(owner), m_catalog(catalog), m_id(id), m_image(image) {}

ThumbnailCacheEntry::~ThumbnailCacheEntry() {
    if (m_owner == nullptr) return;
    auto& entries = m_owner->m_entries;
    auto found = entries.find(ThumbnailCache::Key(m_catalog, m_id));
    if (found != entries.end() && found->second == this) entries.erase(found);
}

std::uint64_t ThumbnailCacheEntry::GetSize() const {
    std::uint64_t size = 0;
    if (m_image.Ok()) size += m_image.GetMemorySize();
    if (m_bitmap.IsOk())
        size += static_cast<std::uint64_t>(m_bitmap.GetWidth()) *
                static_cast<std::uint64_t>(m_bitmap.GetHeight()) * 3u;
    return size;
}

wxBitmap ThumbnailCacheEntry::GetBitmap(const wxSize& size, int rotation) {
    SetTime(std::time(nullptr));
    if (m_bitmap.IsOk() && m_renderedSize == size && m_renderedRotation == rotation)
        return m_bitmap;

    wxBusyCursor busy;
    imImage turned = m_image;
    if (rotation >= 1 && rotation <= 3) turned = m_image.Rotate(90.0 * rotation);
    if (turned.Ok() &&
        (turned.GetWidth() > size.GetWidth() || turned.GetHeight() > size.GetHeight()))
        turned = turned.SampleToFit(size.GetWidth(), size.GetHeight());
    m_renderedSize = size;
    m_renderedRotation = rotation;
    m_bitmap = turned.ConvertToBitmap(1.0, 0);
    return m_bitmap;
}

// ---- functions ----

wxBitmap GetThumbnailBitmap(ThumbnailCache& cache, ptPhotheca* catalog, long id,
                            const wxSize& requested, int rotation) {
    const wxSize size = requested == wxDefaultSize ? cache.GetDefaultSize() : requested;
    if (ThumbnailCacheEntry* entry = cache.Find(catalog, id))
        return entry->GetBitmap(size, rotation);

    ThumbnailSource source;
    if (!ReadThumbnailSource(catalog, id, true, source)) return wxNullBitmap;
    const imImage image = DecodeThumbnail(source);
    if (!image.Ok()) return GetNoImageBitmap(size);
    return cache.Adopt(catalog, id, image)->GetBitmap(size, rotation);
}

size_t PrefetchThumbnails(ThumbnailCache& cache, ptPhotheca* catalog, const std::vector<long>& ids,
                          int threads) {
    std::vector<long> pending;
    std::unordered_set<long> seen;
    for (long id : ids)
        if (cache.Find(catalog, id) == nullptr && seen.insert(id).second) pending.push_back(id);
    if (pending.empty()) return 0;

    std::vector<ThumbnailSource> sources(pending.size());
    std::vector<bool> readable(pending.size(), false);
    for (size_t i = 0; i < pending.size(); ++i)
        readable[i] = ReadThumbnailSource(catalog, pending[i], false, sources[i]);

    std::vector<imImage> images(pending.size());
    std::atomic<size_t> next{0};
    auto work = [&]() {
        for (size_t i = next++; i < pending.size(); i = next++)
            if (readable[i]) images[i] = DecodeThumbnail(sources[i]);
    };
    const size_t workers = std::min(pending.size(), static_cast<size_t>(std::max(threads, 1)));
    if (workers <= 1) {
        work();
    } else {
        std::vector<std::thread> pool;
        for (size_t t = 0; t < workers; ++t) pool.emplace_back(work);
        for (std::thread& thread : pool) thread.join();
    }
    for (size_t i = 0; i < pending.size(); ++i)
        if (images[i].Ok()) cache.Adopt(catalog, pending[i], images[i]);
    return pending.size();
}

wxBitmap GetNoImageBitmap(const wxSize& size) {
    wxBitmap*& kept = Placeholder();
    const int width = size.GetWidth();
    const int height = size.GetHeight();
    if (kept != nullptr && kept->IsOk() && kept->GetWidth() == width && kept->GetHeight() == height)
        return *kept;
    if (width <= 0 || height <= 0) return wxNullBitmap;

    wxBitmap bitmap(width, height);
    const wxColour background(0, 0, 128);
    {
        wxMemoryDC dc(bitmap);
        const wxBitmap icon = wxArtProvider::GetBitmap(wxART_WARNING, wxART_OTHER);
        const int iconWidth = icon.IsOk() ? icon.GetWidth() : 0;
        const int iconHeight = icon.IsOk() ? icon.GetHeight() : 0;
        dc.SetBrush(wxBrush(background, wxBRUSHSTYLE_SOLID));
        dc.SetPen(wxPen(background, 1, wxPENSTYLE_SOLID));
        dc.DrawRectangle(0, 0, width, height);
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        dc.SetTextForeground(wxColour(0, 0, 255));
        dc.SetFont(wxFont(12, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                          wxEmptyString, wxFONTENCODING_DEFAULT));
        const wxString text = wxGetTranslation("No Image");
        wxCoord textWidth = 0, textHeight = 0;
        dc.GetTextExtent(text, &textWidth, &textHeight);
        // Integer halvings toward zero; a negative difference stays negative.
        const int iconX = (width - iconWidth) / 2;
        const int iconY = (height - (iconHeight + textHeight)) / 2;
        if (icon.IsOk()) dc.DrawBitmap(icon, iconX, iconY, true);
        dc.DrawText(text, (width - textWidth) / 2, iconY + iconHeight);
        dc.SelectObject(wxNullBitmap);
    }
    bitmap.SetMask(new wxMask(bitmap, background));
    if (kept == nullptr) kept = new wxBitmap;
    *kept = bitmap;
    return bitmap;
}
