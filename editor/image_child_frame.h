// imImageChildFrame: the editor's window inside the main frame, around the
// picture of one editor document.
//
// GUI thread only.
#ifndef EDITOR_IMAGE_CHILD_FRAME_H
#define EDITOR_IMAGE_CHILD_FRAME_H

#include "app/child_frame.h"
#include "foundation/image.h"

class imImageChildFrame : public PhothecaChildFrame {
public:
    // `reporting`: the frame of a view opened by the acquisition series.
    imImageChildFrame(wxDocument* doc, wxView* view, const imImage& image, wxMDIParentFrame* parent,
                      const wxString& title, const wxPoint& pos, const wxSize& size, bool reporting,
                      long style);
    ~imImageChildFrame() override;

    // Shows `image` (shared); `refit` also applies the automatic zoom and
    // frame size.
    void SetImage(const imImage& image, bool refit);
    imImage GetImage() const { return m_image; }
    bool IsReporting() const { return m_reporting; }

protected:
    imImage m_image;
    bool m_reporting;
};

#endif  // EDITOR_IMAGE_CHILD_FRAME_H
