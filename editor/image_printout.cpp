// Printing one image. See image_printout.h.
#include "editor/image_printout.h"

#include "app/printing.h"

#include <wx/config.h>
#include <wx/dc.h>

#include <algorithm>
#include <cmath>

// Works out where the image lands on the page and draws it there as one scaled bitmap. OnPrintPage
// gathers resolution and page size, which preview and printing obtain differently, and passes them
// to imPlaceOnPage. An empty placement means there is nothing to draw.
imPrintPlacement imPlaceOnPage(const ImImageDocPageSetup& setup, const imImage& image,
                               int pageWidth, int pageHeight, double ppiX, double ppiY) {
    imPrintPlacement p;
    if (!image.Ok() || !(ppiX > 0.0) || !(ppiY > 0.0)) return p;
    double ppi = imImagePixelsPerInch(image);
    // The page is passed in inches: 2550 pixels at 300 per inch are 8.5.
    imInchRect r = imPlaceImage(setup, image.GetWidth(), image.GetHeight(), ppi, pageWidth / ppiX,
                                pageHeight / ppiY);
    // Rounds halves upward for negative offsets too, where a bare cast would cut towards zero.
    auto round = [](double v) { return static_cast<int>(std::floor(v + 0.5)); };
    p.x = round(r.x * ppiX);
    p.y = round(r.y * ppiY);
    p.width = round(r.width * ppiX);
    p.height = round(r.height * ppiY);
    return p;
}

imImagePrintout::imImagePrintout(const imImage& image, const ImImageDocPageSetup& setup,
                                 const wxString& title)
    : wxPrintout(title), m_image(image), m_setup(setup) {}

imImagePrintout::~imImagePrintout() = default;

void imImagePrintout::GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) {
    *minPage = *maxPage = *pageFrom = *pageTo = 1;
}

void imImagePrintout::GetPrinterPPI(int* x, int* y) {
    if (!IsPreview()) {
        wxPrintout::GetPPIPrinter(x, y);
        return;
    }
    // Preview resolution is the context's pixels over the page's inches: 850 pixels on 216 mm give
    // 100. An unknown page size gives 0, which leads to an empty placement.
    int w = 0, h = 0, mmW = 0, mmH = 0;
    GetDC()->GetSize(&w, &h);
    GetPageSizeMM(&mmW, &mmH);
    *x = mmW > 0 ? static_cast<int>(w / (mmW / 25.4) + 0.5) : 0;
    *y = mmH > 0 ? static_cast<int>(h / (mmH / 25.4) + 0.5) : 0;
}

bool imImagePrintout::OnPrintPage(int) {
    wxDC* dc = GetDC();
    // True lets the job go on with a blank page; false would stop it.
    if (dc == nullptr || !m_image.Ok()) return true;
    // A print job shows its progress; a cancelled one draws nothing.
    if (!IsPreview() && !ReportPrintProgress(*this, 0, 1)) return false;
    int ppiX = 0, ppiY = 0;
    GetPrinterPPI(&ppiX, &ppiY);
    int pageWidth = 0, pageHeight = 0;
    // The page size must come from the same source as the resolution, or the page's inches come
    // out wrong.
    if (IsPreview()) {
        dc->GetSize(&pageWidth, &pageHeight);
    } else {
        GetPageSizePixels(&pageWidth, &pageHeight);
    }
    imPrintPlacement place = imPlaceOnPage(m_setup, m_image, pageWidth, pageHeight, ppiX, ppiY);
    if (place.width <= 0 || place.height <= 0) return true;

    imImage picture(m_image);
    // Reduces pixels but does not add any. A 3000 x 2000 image for a 1500 x 1000 area is halved
    // and drawn at scale 1; a 300 x 200 one keeps its pixels and is drawn at scale 5.
    if (picture.GetWidth() > place.width || picture.GetHeight() > place.height) {
        picture = picture.Scale(std::min(picture.GetWidth(), place.width),
                                std::min(picture.GetHeight(), place.height));
        if (!picture.Ok()) return true;
    }
    wxBitmap bitmap = picture.ConvertToBitmap(1.0, 24);
    if (!bitmap.IsOk()) return true;
    double sx = place.width / static_cast<double>(bitmap.GetWidth());
    double sy = place.height / static_cast<double>(bitmap.GetHeight());
    double oldX = 1.0, oldY = 1.0;
    dc->GetUserScale(&oldX, &oldY);
    dc->SetUserScale(sx, sy);
    // The position is multiplied by the user scale as well, so it is divided first: 600 at scale 2
    // is passed as 300.
    dc->DrawBitmap(bitmap, static_cast<int>(place.x / sx + 0.5),
                   static_cast<int>(place.y / sy + 0.5), false);
    dc->SetUserScale(oldX, oldY);
    return true;
}

imImagePrintout* imCreateImagePrintout(const imImage& image) {
    ImImageDocPageSetup setup;
    setup.Load(wxConfigBase::Get());
    return new imImagePrintout(image, setup, wxGetTranslation("Printout"));
}
