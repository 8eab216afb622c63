// The editor frame. See image_child_frame.h.
#include "editor/image_child_frame.h"

#include "editor/image_view.h"

imImageChildFrame::imImageChildFrame(wxDocument* doc, wxView* view, const imImage& image,
                                     wxMDIParentFrame* parent, const wxString& title,
                                     const wxPoint& pos, const wxSize& size, bool reporting,
                                     long style)
    : PhothecaChildFrame(doc, view, parent, title, pos, size, style),
      m_image(image),
      m_reporting(reporting) {}

imImageChildFrame::~imImageChildFrame() = default;

void imImageChildFrame::SetImage(const imImage& image, bool /*refit*/) {
    wxBusyCursor busy;
    if (m_image != image) m_image = image;
    if (auto* view = wxDynamicCast(GetView(), imImageView)) view->SetTitleSuffix(" [100%]");
    Refresh();
}
