// STAND-IN until the catalog's thumbnail list is built (catalog/): the
// per-document list of thumbnails cached in the object cache. The stand-in
// records nothing. Delete this file when catalog/ provides ThumbnailCache.
#ifndef APP_STANDIN_CATALOG_H
#define APP_STANDIN_CATALOG_H

#include <wx/gdicmn.h>

class ThumbnailCache {
public:
    // The framework's default size stands for 128 x 128.
    explicit ThumbnailCache(const wxSize& size = wxDefaultSize)
        : m_size(size == wxDefaultSize ? wxSize(128, 128) : size) {}

    const wxSize& GetThumbnailSize() const { return m_size; }

private:
    wxSize m_size;
};

#endif  // APP_STANDIN_CATALOG_H
