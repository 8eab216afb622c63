// The editor frame. See image_child_frame.h.
#include "editor/image_child_frame.h"

#include "editor/image_view.h"
#include "editor/image_window.h"
#include "editor/zoom_table.h"

#include <wx/mdi.h>
#include <wx/sizer.h>

#include <algorithm>

imImageChildFrame::imImageChildFrame(wxDocument* doc, wxView* view, const imImage& image,
                                     wxMDIParentFrame* parent, const wxString& title,
                                     const wxPoint& pos, const wxSize& size, bool reporting,
                                     long style)
    : PhothecaChildFrame(doc, view, parent, title, pos, size, style),
      m_image(image),
      m_reporting(reporting),
      m_zoomIndex(imZoomStartIndex) {
    m_imageWindow = new imImageWindow(this, wxID_ANY, imNullImage, wxDefaultPosition, wxDefaultSize,
                                      wxSUNKEN_BORDER);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_imageWindow, 1, wxEXPAND);
    SetSizer(sizer);
    // Tabbed MDI: the read-outs go to the main frame's status bar.
    wxStatusBar* statusBar = GetStatusBar();
    if (statusBar == nullptr && parent != nullptr) statusBar = parent->GetStatusBar();
    m_imageWindow->SetStatusBar(statusBar, 0);
    m_imageWindow->SetZoom(imZoomTable[m_zoomIndex].factor);
}

imImageChildFrame::~imImageChildFrame() = default;

void imImageChildFrame::SetImage(const imImage& image, bool refit) {
    wxBusyCursor busy;
    if (m_image != image) m_image = image;
    m_imageWindow->SetImage(m_image);
    m_imageWindow->SelectNone();
    if (refit && m_image.Ok()) {
        ApplyZoom(imZoomStartIndex);
        // The window's client size is final only after the first size
        // allocation, so the scan runs once the events queued so far are done.
        CallAfter([this] { FitImageToWindow(imZoomStartIndex); });
    }
    UpdateZoomTitle();
}

void imImageChildFrame::ApplyZoom(int index) {
    m_zoomIndex = std::clamp(index, 0, imZoomCount - 1);
    m_imageWindow->SetZoom(imZoomTable[m_zoomIndex].factor);
    UpdateZoomTitle();
}

void imImageChildFrame::FitImageToWindow(int noFit) {
    if (!m_image.Ok()) return;
    const wxSize client = m_imageWindow->GetClientSize();
    ApplyZoom(FitZoomIndex(m_image.GetWidth(), m_image.GetHeight(), client.x, client.y, noFit));
}

void imImageChildFrame::UpdateZoomTitle() {
    if (auto* view = wxDynamicCast(GetView(), imImageView))
        view->SetTitleSuffix(ZoomTitleSuffix(m_zoomIndex));
}
