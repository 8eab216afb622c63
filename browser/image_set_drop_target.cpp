// ImageSetDropTarget. See image_set_drop_target.h.
#include "browser/image_set_drop_target.h"

#include "app/application.h"
#include "browser/image_info_data_object.h"
#include "browser/image_set_frame.h"

#include <wx/utils.h>

ImageSetDropTarget::ImageSetDropTarget(ImageSetChildFrame* frame)
    : wxDropTarget(nullptr), m_frame(frame), m_received(new ImageInfoDataObject) {
    SetDataObject(m_received);
}

wxDragResult ImageSetDropTarget::OnDragOver(wxCoord /*x*/, wxCoord /*y*/, wxDragResult suggested) {
    return suggested;
}

wxDragResult ImageSetDropTarget::OnData(wxCoord x, wxCoord y, wxDragResult suggested) {
    PhothecaApp* app = GetApplication();
    const bool entries = app != nullptr && app->m_dragPhotheca != nullptr;
    // A drag of entries carries everything in the drag state; only a drop
    // from outside has data to fetch.
    if (!entries && !GetData()) return wxDragNone;
    m_frame->Raise();
    wxYield();
    wxYield();
    const wxDragResult result = m_frame->InsertDroppedImages(suggested);
    if (result != wxDragNone) return result;
    if (m_received->m_fileDataObject == nullptr) return wxDragNone;
    return OnDropFiles(x, y, m_received->m_fileDataObject->GetFilenames()) ? wxDragCopy
                                                                           : wxDragNone;
}

bool ImageSetDropTarget::OnDropFiles(wxCoord /*x*/, wxCoord /*y*/, const wxArrayString& names) {
    m_frame->InsertFiles(names);
    return true;
}
