// imImageChildFrame: the editor's window inside the main frame, around the
// picture of one editor document.
//
// GUI thread only.
#ifndef EDITOR_IMAGE_CHILD_FRAME_H
#define EDITOR_IMAGE_CHILD_FRAME_H

#include "app/child_frame.h"
#include "foundation/image.h"

class imImageWindow;

class imImageChildFrame : public PhothecaChildFrame {
public:
    // `reporting`: the frame of a view opened by the acquisition series.
    imImageChildFrame(wxDocument* doc, wxView* view, const imImage& image, wxMDIParentFrame* parent,
                      const wxString& title, const wxPoint& pos, const wxSize& size, bool reporting,
                      long style);
    ~imImageChildFrame() override;

    // Shows `image` (shared) in the image window and clears the selection;
    // `refit` also picks the largest zoom step at which the image fits the
    // window (once the window has its size).
    void SetImage(const imImage& image, bool refit);
    imImage GetImage() const { return m_image; }
    bool IsReporting() const { return m_reporting; }

    imImageWindow* GetImageWindow() const { return m_imageWindow; }
    // The row of imZoomTable in force.
    int GetZoomIndex() const { return m_zoomIndex; }
    // Makes row index (kept within the table) the zoom in force: the image
    // window gets its factor and the title its label.
    void ApplyZoom(int index);
    // The fit scan: the first step at which the whole image fits the image
    // window's client area; `noFit` when none does.
    void FitImageToWindow(int noFit);

protected:
    void UpdateZoomTitle();

    imImage m_image;
    bool m_reporting;
    imImageWindow* m_imageWindow = nullptr;
    int m_zoomIndex;
};

#endif  // EDITOR_IMAGE_CHILD_FRAME_H
