// PageSetupPreview: the sheet of paper drawn to scale with the image in the
// rectangle it will print in, inside the page setup dialog. It keeps a
// thumbnail of at most 256 x 256 pixels and draws only the part of the image
// rectangle that lies on the sheet, so a large scale never samples a large
// image. All lengths are inches.
#ifndef EDITOR_PAGE_SETUP_PREVIEW_H
#define EDITOR_PAGE_SETUP_PREVIEW_H

#include "editor/page_setup.h"
#include "foundation/image.h"

#include <wx/window.h>

class PageSetupPreview : public wxWindow {
public:
    PageSetupPreview(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                     const wxSize& size = wxDefaultSize, long style = 0);
    ~PageSetupPreview() override;

    // The thumbnail becomes `image` sampled to fit 256 x 256.
    void SetImage(const imImage& image);
    imImage GetImage() const { return m_thumbnail; }
    void SetPaperSize(double width, double height);
    void SetImagePosition(double x, double y);
    void SetImageSize(double width, double height);
    void GetPaperSize(double* width, double* height) const;
    void GetImagePosition(double* x, double* y) const;
    void GetImageSize(double* width, double* height) const;

    // A picture only, with no sign of the keyboard: Tab passes it by.
    bool AcceptsFocusFromKeyboard() const override { return false; }

    // Draws the preview into `dc` of `size` (the paint handler's work).
    void Render(wxDC& dc, const wxSize& size);

private:
    void OnPaint(wxPaintEvent& event);

    double m_imageX = 0, m_imageY = 0;
    double m_paperWidth = 0, m_paperHeight = 0;
    double m_imageWidth = 0, m_imageHeight = 0;
    imImage m_thumbnail;
};

#endif  // EDITOR_PAGE_SETUP_PREVIEW_H
