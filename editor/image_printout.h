// imImagePrintout: one image on one page, placed by an ImImageDocPageSetup
// record (page_setup.h), for printing and for print preview alike.
//
// Every length is worked out in inches and turned into device pixels with
// the device's resolution, horizontally with the horizontal and vertically
// with the vertical one (so a printer with oblong pixels does not distort the
// picture). The image is drawn as one bitmap scaled by the device context;
// an image with more pixels than the printed area is first reduced to it, so
// the device never receives more pixels than it can show.
//
// Thread: GUI thread only (inside the toolkit's print or preview loop).
#ifndef EDITOR_IMAGE_PRINTOUT_H
#define EDITOR_IMAGE_PRINTOUT_H

#include "editor/page_setup.h"
#include "foundation/image.h"

#include <wx/print.h>

// Where the image goes on a page, in device pixels.
struct imPrintPlacement {
    int x = 0, y = 0, width = 0, height = 0;
};
// The placement rule in device pixels for a page of pageWidth x pageHeight
// device pixels at ppiX x ppiY. Empty for an image that is not Ok or a
// device resolution of 0.
imPrintPlacement imPlaceOnPage(const ImImageDocPageSetup& setup, const imImage& image,
                               int pageWidth, int pageHeight, double ppiX, double ppiY);

class imImagePrintout : public wxPrintout {
public:
    // The image is shared, the record copied: later changes of the stored
    // settings do not reach this printout.
    imImagePrintout(const imImage& image, const ImImageDocPageSetup& setup, const wxString& title);
    ~imImagePrintout() override;

    bool HasPage(int page) override { return page == 1; }
    bool OnPrintPage(int page) override;
    void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override;
    // Whether the printout can print a selection: never.
    bool HasSelection() const { return false; }

    // The device resolution: the printer's when printing, worked out from
    // the preview's device context in preview.
    void GetPrinterPPI(int* x, int* y);

private:
    imImage m_image;
    ImImageDocPageSetup m_setup;
};

// What the editor view hands out for printing: the record loaded afresh from
// the configuration and a printout titled "Printout" over the image.
imImagePrintout* imCreateImagePrintout(const imImage& image);

#endif  // EDITOR_IMAGE_PRINTOUT_H
