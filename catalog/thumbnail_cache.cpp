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
#include <ctime>
#include <memory>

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
    for (ThumbnailCacheEntry* entry : m_entries)
        if (entry->GetImageId() == id && entry->GetPhotheca() == catalog) return entry;
    return nullptr;
}

void ThumbnailCache::RemoveImage(ptPhotheca* catalog, long id) {
    if (ThumbnailCacheEntry* entry = Find(catalog, id)) kvObjectCache::Remove(entry);
}

void ThumbnailCache::Flush() {
    while (!m_entries.empty()) {
        ThumbnailCacheEntry* entry = m_entries.front();
        kvObjectCache::Remove(entry);
        // An entry the cache does not hold (never the case by invariant 1) would stay
        // on the list; take it off so the loop ends.
        if (!m_entries.empty() && m_entries.front() == entry) m_entries.erase(m_entries.begin());
    }
}

// ---- ThumbnailCacheEntry ----

ThumbnailCacheEntry::ThumbnailCacheEntry(ThumbnailCache* owner, ptPhotheca* catalog, long id,
                                         const imImage& image)
    : m_owner(owner), m_catalog(catalog), m_id(id), m_image(image) {}

ThumbnailCacheEntry::~ThumbnailCacheEntry() {
    if (m_owner == nullptr) return;
    auto& entries = m_owner->m_entries;
    entries.erase(std::remove(entries.begin(), entries.end(), this), entries.end());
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

    imImage image;
    const wxString fileName = catalog->GetThumbnailFileName(id);
    if (!fileName.empty()) {
        image.LoadFile(fileName, wxEmptyString, 0, 0);
    } else {
        std::unique_ptr<wxInputStream> stream(catalog->GetThumbnailStream(id));
        if (!stream) {
            wxLogError("Unable to get bitmap stream!");
            return wxNullBitmap;
        }
        image.LoadFile(*stream, wxEmptyString, 0, 1);
    }
    if (!image.Ok()) return GetNoImageBitmap(size);

    Image* frame = image.GetImage();
    if (frame != nullptr && frame->colorspace != RGBColorspace)
        image.SetImageType(TrueColorType, 0);
    frame = image.GetImage();
    if (image.GetFrameCount() > 1 && frame != nullptr &&
        ImageTypeFromName(wxString::FromAscii(frame->magick)) != IMAGE_TYPE_GIF)
        image = image.Flatten();
    if (!image.Ok()) return GetNoImageBitmap(size);

    auto* entry = new ThumbnailCacheEntry(&cache, catalog, id, image);
    // Listed first, then handed over: the cache may evict older entries of any
    // document while it makes room, but never the one being added.
    cache.m_entries.push_back(entry);
    kvObjectCache::Add(entry);
    return entry->GetBitmap(size, rotation);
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
