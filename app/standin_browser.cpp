// STAND-IN until browser/ is built. See standin_browser.h.
#include "app/standin_browser.h"

#include "catalog/image_set.h"

// A view that owns an image set and a copy of its query, and opens no window.
wxIMPLEMENT_DYNAMIC_CLASS(ImageSetView, PhothecaView);

ImageSetView::ImageSetView(ptImageSet* set, const SavedQuery* query)
    : m_set(set), m_setName(_("All Images")) {
    if (query != nullptr) {
        m_query = *query;
        m_hasQuery = true;
    }
}

ImageSetView::~ImageSetView() {
    delete m_set;
}

bool ImageSetView::OnCreate(wxDocument* /*doc*/, long /*flags*/) {
    // A default-constructed view has no set, so its creation is refused.
    return m_set != nullptr;
}

void ImageSetView::SetImageSetName(const wxString& name) {
    m_setName = name;
    // Called after the name is stored, so the hook sees the new one.
    OnChangeFilename();
}

void ImageSetView::OnUpdate(wxView* /*sender*/, wxObject* /*hint*/) {}
