// The page preview of the page setup dialog. See page_setup_preview.h.
#include "editor/page_setup_preview.h"

#include <wx/dcclient.h>

#include <algorithm>

// Draws a sheet of paper with the image's thumbnail on it. The setters only store lengths in
// inches and ask for a repaint; the work happens in Render, which OnPaint calls with the window's
// current size. Render turns the stored lengths into pixels through imLayoutSheet each time, so no
// pixel position is kept between paints.
PageSetupPreview::PageSetupPreview(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                   const wxSize& size, long style)
    : wxWindow(parent, id, pos, size, style) {
    Bind(wxEVT_PAINT, &PageSetupPreview::OnPaint, this);
}

PageSetupPreview::~PageSetupPreview() = default;

// An image that is not Ok leaves an empty thumbnail, and Render then draws the bare sheet.
void PageSetupPreview::SetImage(const imImage& image) {
    imImage source(image);
    m_thumbnail = source.Ok() ? source.SampleToFit(256, 256) : imImage();
    Refresh(true);
}

// Refresh only marks the window for painting, so several setters called in a row normally end in
// one repaint.
void PageSetupPreview::SetPaperSize(double width, double height) {
    m_paperWidth = width;
    m_paperHeight = height;
    Refresh(true);
}

void PageSetupPreview::SetImagePosition(double x, double y) {
    m_imageX = x;
    m_imageY = y;
    Refresh(true);
}

void PageSetupPreview::SetImageSize(double width, double height) {
    m_imageWidth = width;
    m_imageHeight = height;
    Refresh(true);
}

// Either pointer may be null when the caller wants only one of the two values.
void PageSetupPreview::GetPaperSize(double* width, double* height) const {
    if (width != nullptr) *width = m_paperWidth;
    if (height != nullptr) *height = m_paperHeight;
}

void PageSetupPreview::GetImagePosition(double* x, double* y) const {
    if (x != nullptr) *x = m_imageX;
    if (y != nullptr) *y = m_imageY;
}

void PageSetupPreview::GetImageSize(double* width, double* height) const {
    if (width != nullptr) *width = m_imageWidth;
    if (height != nullptr) *height = m_imageHeight;
}

void PageSetupPreview::Render(wxDC& dc, const wxSize& size) {
    imInchRect image{m_imageX, m_imageY, m_imageWidth, m_imageHeight};
    imSheetLayout l = imLayoutSheet(size.x, size.y, m_paperWidth, m_paperHeight, image);
    if (!l.ok) return;
    dc.SetPen(*wxBLACK_PEN);
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(l.sheetX, l.sheetY, l.sheetWidth, l.sheetHeight);
    if (l.imageWidth <= 0 || l.imageHeight <= 0 || !m_thumbnail.Ok()) return;

    // The thumbnail keeps its proportions and sits at the rectangle's corner.
    int fitWidth = l.imageWidth, fitHeight = l.imageHeight;
    m_thumbnail.FitSize(fitWidth, fitHeight);
    wxRect drawn(l.sheetX + l.imageX, l.sheetY + l.imageY, fitWidth, fitHeight);
    // One pixel smaller on each side than the sheet, so the image does not cover the black
    // outline.
    wxRect inside(l.sheetX + 1, l.sheetY + 1, l.sheetWidth - 2, l.sheetHeight - 2);
    wxRect visible = drawn.Intersect(inside);
    if (visible.IsEmpty()) return;
    // Sample only the part that shows.
    const double perX = m_thumbnail.GetWidth() / static_cast<double>(fitWidth);
    const double perY = m_thumbnail.GetHeight() / static_cast<double>(fitHeight);
    int tx = static_cast<int>((visible.x - drawn.x) * perX);
    int ty = static_cast<int>((visible.y - drawn.y) * perY);
    // At strong enlargement the rounding can reach 0 (3 visible pixels at 0.1 each), and a crop
    // needs at least one pixel.
    int tw = std::max(1, static_cast<int>(visible.width * perX + 0.5));
    int th = std::max(1, static_cast<int>(visible.height * perY + 0.5));
    imImage part = m_thumbnail.Crop(tx, ty, tw, th);
    if (!part.Ok()) return;
    imImage shown = part.Sample(visible.width, visible.height);
    if (!shown.Ok()) return;
    wxBitmap bitmap = shown.ConvertToBitmap(1.0, 0);
    if (!bitmap.IsOk()) return;
    dc.SetClippingRegion(inside);
    dc.DrawBitmap(bitmap, visible.x, visible.y, false);
    dc.DestroyClippingRegion();
}

void PageSetupPreview::OnPaint(wxPaintEvent&) {
    // A paint handler must create this object even when nothing gets drawn, or some platforms keep
    // sending paint events.
    wxPaintDC dc(this);
    Render(dc, GetClientSize());
}
