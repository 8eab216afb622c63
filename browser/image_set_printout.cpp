// ImageSetPrintout. See image_set_printout.h.
#include "browser/image_set_printout.h"

#include "app/application.h"
#include "app/printing.h"
#include "catalog/image_info.h"
#include "catalog/image_set.h"
#include "catalog/photheca.h"
#include "foundation/image.h"

#include <wx/config.h>
#include <wx/dcmemory.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/progdlg.h>
#include <wx/stream.h>

#include <cmath>
#include <memory>

// Lays out and draws contact sheets for wxWidgets' printing framework, from a whole image set or
// from a selection. The constructor loads the layout; OnPreparePrinting may limit a preview to the
// selection, GetPageInfo reports the page count, and OnBeginDocument fixes the page range and
// resets the progress count before the pages are drawn. OnPrintPage works out each page from its
// number alone, so pages can be drawn in any order. m_selectionOnly decides which list is counted
// and drawn, and m_layoutDeclined ends the job once the user has refused an impossible layout.
int ContactSheetPageCount(long count, int rows, int cols) {
    // Each factor is raised to at least 1, so the division below cannot be by zero.
    const long perPage = static_cast<long>(std::max(rows, 1)) * std::max(cols, 1);
    if (count <= 0) return 0;
    // Rounds up, so a part-filled last page counts: at 5 x 4, 40 images give 59 / 20 = 2 pages and
    // 41 give 60 / 20 = 3.
    return static_cast<int>((count + perPage - 1) / perPage);
}

namespace {

wxString AppTitle() {
    PhothecaApp* app = GetApplication();
    return app != nullptr ? app->m_appTitle : wxString();
}

}  // namespace

// The selection is copied, so the caller's array need not outlive the printout. m_hasSelection
// records that a list was passed, even an empty one. The settings load in the same order as in the
// page setup dialog, so both see the same layout.
ImageSetPrintout::ImageSetPrintout(ptImageSet* imageSet, const wxArrayLong* selection,
                                   const wxString& title)
    : PhothecaPrintout(title), m_imageSet(imageSet), m_hasSelection(selection != nullptr) {
    if (selection != nullptr) m_selection = *selection;
    wxConfigBase* config = wxConfigBase::Get();
    m_settings.LoadFromConfig(config, "/ImageSetPrintout/");
    if (m_imageSet != nullptr)
        m_settings.LoadFromPhotheca(config, m_imageSet->GetPhotheca(), "/ImageSetPrintout/");
    // Both questions this class asks go through m_ask, which shows a message box unless another
    // function is put in its place.
    m_ask = [](const wxString& text, const wxString& caption, long style) {
        return wxMessageBox(text, caption, style);
    };
}

int ImageSetPrintout::SetPageCount() const {
    const long count = m_imageSet != nullptr ? m_imageSet->GetCount() : 0;
    return ContactSheetPageCount(count, m_settings.Rows, m_settings.Cols);
}

int ImageSetPrintout::SelectionPageCount() const {
    return ContactSheetPageCount(static_cast<long>(m_selection.size()), m_settings.Rows,
                                 m_settings.Cols);
}

// The framework asks for this before OnBeginDocument sets m_selectionOnly for a print job, so the
// printer is asked as well. With no images the last page is 0, below the first.
void ImageSetPrintout::GetPageInfo(int* minPage, int* maxPage, int* selPageFrom, int* selPageTo) {
    *minPage = 1;
    // A selection-only preview or print job has the selection's pages, not
    // the set's: GTK lays out as many pages as this says.
    *maxPage = m_selectionOnly || PrintingSelection() ? SelectionPageCount() : SetPageCount();
    *selPageFrom = 1;
    *selPageTo = *maxPage;
}

// False in a preview, where m_selectionOnly carries the choice instead, and false while no printer
// is running.
bool ImageSetPrintout::PrintingSelection() const {
    PhothecaApp* app = GetApplication();
    return HasSelection() && !InPreview() && app != nullptr && app->m_currentPrinter != nullptr &&
           app->m_currentPrinter->PrintsSelection();
}

void ImageSetPrintout::OnPreparePrinting() {
    // With nothing selected there is nothing to preview alone.
    if (HasSelection() && !m_selection.empty() && InPreview()) {
        // Asked at this stage because the answer changes the page count that GetPageInfo reports
        // next.
        if (m_ask(_("Preview selected images only?"), AppTitle(), wxYES_NO | wxICON_QUESTION) ==
            wxYES)
            m_selectionOnly = true;
    }
}

// Chooses the page range in order of priority: preview, selection, page range, whole set. The
// selection is tested before the range, so a selection job ignores the start and end pages passed
// in.
bool ImageSetPrintout::OnBeginDocument(int startPage, int endPage) {
    if (InPreview()) {
        m_firstPage = 1;
        m_pageCount = m_lastPage = m_selectionOnly ? SelectionPageCount() : SetPageCount();
        m_pagesPrinted = 0;
    } else if (PrintingSelection()) {
        m_firstPage = 1;
        m_pagesPrinted = 0;
        m_selectionOnly = true;
        m_pageCount = m_lastPage = SelectionPageCount();
    } else if (startPage != 0 && endPage != 0) {
        m_firstPage = startPage;
        m_lastPage = endPage;
        // Both ends are printed, so pages 3 to 5 count as 5 - 3 + 1 = 3. The count is only for the
        // progress display; HasPage uses the two ends.
        m_pageCount = endPage - startPage + 1;
        m_pagesPrinted = 0;
        m_selectionOnly = false;
    } else {
        m_firstPage = 1;
        m_pageCount = m_lastPage = SetPageCount();
        m_pagesPrinted = 0;
        m_selectionOnly = false;
    }
    // The base method starts the document on the device, so it has to be called, and its result
    // tells the framework whether to go on.
    return wxPrintout::OnBeginDocument(startPage, endPage);
}

void ImageSetPrintout::OnEndDocument() {
    wxPrintout::OnEndDocument();
}

void ImageSetPrintout::OnBeginPrinting() {}

void ImageSetPrintout::OnEndPrinting() {
    m_pageCount = 0;
}

// With no images m_lastPage is 0 and no page qualifies. A declined layout makes every further page
// missing, which ends the job.
bool ImageSetPrintout::HasPage(int page) {
    return !m_layoutDeclined && m_firstPage <= page && page <= m_lastPage;
}

// In a preview the resolution is worked out from the bitmap being drawn on, because GetPPIPrinter
// describes the printer. A bitmap 827 pixels wide for a page of 210 mm gives 827 / 8.27 = 100
// pixels per inch. Unknown sizes fall back to 72, so later code never gets 0.
void ImageSetPrintout::GetDevicePPI(int& x, int& y) {
    if (InPreview() || GetDC() == nullptr) {
        int widthMM = 0;
        int heightMM = 0;
        GetPageSizeMM(&widthMM, &heightMM);
        wxSize size = GetDC() != nullptr ? GetDC()->GetSize() : wxSize(0, 0);
        x = widthMM > 0 ? static_cast<int>(size.x / (widthMM / 25.4) + 0.5) : 72;
        y = heightMM > 0 ? static_cast<int>(size.y / (heightMM / 25.4) + 0.5) : 72;
    } else {
        GetPPIPrinter(&x, &y);
    }
    if (x <= 0) x = 72;
    if (y <= 0) y = 72;
}

// Rounds to the nearest pixel: 0.125 inch at 300 per inch is 37.5 and becomes 38. Across and down
// are converted separately because a device may differ in the two directions.
int ImageSetPrintout::InchesToDeviceX(double inches) {
    int x = 0;
    int y = 0;
    GetDevicePPI(x, y);
    return static_cast<int>(x * inches + 0.5);
}

int ImageSetPrintout::InchesToDeviceY(double inches) {
    int x = 0;
    int y = 0;
    GetDevicePPI(x, y);
    return static_cast<int>(y * inches + 0.5);
}

// A point is 1/72 inch, so 10 points at 300 pixels per inch come to 42 pixels.
int ImageSetPrintout::PointsToDeviceY(int points) {
    return InchesToDeviceY(points / 72.0);
}

// In a preview the drawing surface is the bitmap, so its size counts and not the printer's page in
// pixels. Outside a preview the device size steps in when the page size is unknown.
wxSize ImageSetPrintout::PageSize() {
    if (InPreview()) return GetDC()->GetSize();
    int w = 0;
    int h = 0;
    GetPageSizePixels(&w, &h);
    if (w <= 0 || h <= 0) return GetDC()->GetSize();
    return wxSize(w, h);
}

// Returning false tells the framework to stop the job, which is how a missing device, a cancelled
// job and a declined layout end it.
bool ImageSetPrintout::OnPrintPage(int page) {
    wxDC* dc = GetDC();
    if (dc == nullptr || m_layoutDeclined) return false;
    // A print job shows its progress, and ends here once the user cancelled it.
    if (!InPreview() && !ReportPrintProgress(*this, m_pagesPrinted, m_pageCount)) return false;

    // The font must span PointsToDeviceY(size) pixels of this device. Set it
    // at its point size, measure, and scale when the device took the size in
    // another unit (a preview bitmap uses screen points, a printer true ones).
    const int points = m_settings.Font.GetPointSize() > 0 ? m_settings.Font.GetPointSize() : 10;
    const int wanted = std::max(PointsToDeviceY(points), 1);
    wxFont font = m_settings.Font;
    font.SetPointSize(points);
    dc->SetFont(font);
    wxCoord mw = 0;
    wxCoord mh = 0;
    dc->GetTextExtent("M", &mw, &mh);
    // A line is about 1.2 em high.
    const double expected = wanted * 1.2;
    // Small differences between fonts are let through. For 42 wanted pixels a line should be about
    // 50.4 high, and 35.3 to 75.6 is accepted; a measured 17 scales 10 points to 10 * 50.4 / 17 =
    // 29.6.
    if (mh > 0 && (mh < expected * 0.7 || mh > expected * 1.5)) {
        const double scaled = points * expected / mh;
        font.SetFractionalPointSize(std::max(scaled, 1.0));
        dc->SetFont(font);
        dc->GetTextExtent("M", &mw, &mh);
    }
    // Taken after any rescaling, since the space kept for header, footer and field lines is
    // reckoned from it.
    const int lineHeight = mh;
    dc->SetTextForeground(*wxBLACK);
    dc->SetTextBackground(*wxWHITE);
    dc->SetBackgroundMode(wxBRUSHSTYLE_SOLID);

    const int left = InchesToDeviceX(m_settings.LMargin);
    const int right = InchesToDeviceX(m_settings.RMargin);
    // A line is added to a margin only for text that will be printed, so an unused header or
    // footer leaves its room to the images.
    const int top =
        InchesToDeviceY(m_settings.TMargin) + (m_settings.Header.empty() ? 0 : lineHeight);
    const int bottom = InchesToDeviceY(m_settings.BMargin) +
                       (m_settings.Footer.empty() ? 0 : lineHeight) +
                       (m_settings.DoPageNumbers ? lineHeight : 0);
    const int hPad = InchesToDeviceX(m_settings.Padding);
    const int vPad = InchesToDeviceY(m_settings.Padding);
    const wxSize pageSize = PageSize();
    const int rows = std::max(m_settings.Rows, 1);
    const int cols = std::max(m_settings.Cols, 1);
    // Whole pixels only; the remainder stays unused at the right and bottom. A page of 2550 x 3300
    // pixels with margins of 150 and a 5 x 4 grid has cells of 562 x 600.
    const int cellWidth = (pageSize.x - left - right) / cols;
    const int cellHeight = (pageSize.y - top - bottom) / rows;
    const int fieldCount = static_cast<int>(m_settings.Fields.size());
    // What is left for the picture after padding on both sides and one line per field. With
    // padding 38, a cell of 562 x 600 and two fields of 50 pixels leave 486 x 424.
    const int areaWidth = cellWidth - 2 * hPad;
    const int areaHeight = cellHeight - 2 * vPad - lineHeight * fieldCount;

    if ((areaWidth <= 0 || (areaHeight <= 0 && page == 1)) && !m_layoutAsked) {
        // Set before asking, so the question comes once per printout. After Yes the pages go on,
        // and cells without room show their field lines but no picture.
        m_layoutAsked = true;
        const int answer = m_ask(_("Warning:  page settings do not allow image(s) to be "
                                   "printed.\nThere are too many fields or too many images "
                                   "per\npage.  Continue printing?"),
                                 AppTitle(), wxYES_NO | wxICON_EXCLAMATION);
        if (answer == wxNO) {
            m_layoutDeclined = true;
            return false;
        }
    }

    // The zero-based position of the page's first image: page 3 at 5 x 4 starts at 2 * 20 = 40.
    long index = static_cast<long>(page - 1) * rows * cols;
    if (!m_settings.Header.empty()) {
        const wxString text = wxString(m_settings.Header).Strip(wxString::trailing);
        wxCoord tw = 0;
        wxCoord th = 0;
        dc->GetTextExtent(text, &tw, &th);
        // Centred between the side margins, not on the paper, so unequal margins shift it. It
        // fills the line that `top` has set aside.
        dc->DrawText(text, left + (pageSize.x - left - right - tw) / 2,
                     InchesToDeviceY(m_settings.TMargin));
    }

    ptPhotheca* catalog = m_imageSet != nullptr ? m_imageSet->GetPhotheca() : nullptr;
    const long count = m_selectionOnly ? static_cast<long>(m_selection.size())
                                       : (m_imageSet != nullptr ? m_imageSet->GetCount() : 0);
    int row = 0;
    int column = 0;
    for (int cell = 0; cell < rows * cols && index < count && catalog != nullptr; ++cell) {
        // Entries of the selection are looked up in the catalog, positions of the whole set in the
        // image set. The unique_ptr owns the record and frees it at the end of the cell.
        std::unique_ptr<ptImageInfo> record(m_selectionOnly
                                                ? catalog->GetImageInfo(m_selection[index])
                                                : m_imageSet->GetImageInfo(index));
        const int originX = column * cellWidth;
        const int originY = row * cellHeight;
        if (record) {
            const long id = record->GetImageId();
            // A preview uses thumbnails whatever the setting says, so it need not decode full
            // images for the screen.
            const bool thumbnails = InPreview() || m_settings.UseThumbnails;
            if (areaWidth > 0 && areaHeight > 0) {
                std::unique_ptr<wxInputStream> stream(thumbnails
                                                          ? catalog->GetThumbnailStream(id)
                                                          : catalog->GetImageStream(id, nullptr));
                if (stream) {
                    imImage picture;
                    // A full image is decoded near the printed size, never at
                    // full size.
                    if (thumbnails)
                        picture.LoadFile(*stream);
                    else
                        picture.LoadFile(*stream, wxEmptyString, 0, 1, areaWidth, areaHeight);
                    stream.reset();
                    if (picture.Ok()) {
                        const int rotation = record->GetThumbRotation();
                        // The values 1 to 3 are quarter turns of 90, 180 and 270 degrees; others
                        // leave the picture as it is. Turning comes before fitting because a
                        // quarter turn swaps width and height.
                        if (rotation >= 1 && rotation <= 3)
                            picture = picture.Rotate(90.0 * rotation);
                    }
                    if (picture.Ok() && picture.GetWidth() > 0) {
                        int fitWidth = areaWidth;
                        int fitHeight = areaHeight;
                        picture.FitSize(fitWidth, fitHeight);
                        // One factor for both directions keeps the picture's proportions. The
                        // width was tested above, so this does not divide by zero.
                        const double scale = static_cast<double>(fitWidth) / picture.GetWidth();
                        wxBitmap bitmap = picture.ConvertToBitmap(1.0, 24);
                        if (bitmap.IsOk()) {
                            wxMemoryDC memory;
                            memory.SelectObject(bitmap);
                            const int x = left + originX + (cellWidth - fitWidth) / 2;
                            const int y = top + originY +
                                          (cellHeight - lineHeight * fieldCount - fitHeight) / 2;
                            // The device enlarges or shrinks the bitmap, so the target position is
                            // divided by the scale first. A picture of 160 pixels fitted to 480
                            // has scale 3: x = 753 is passed as 251 and lands on 753 again.
                            dc->SetUserScale(scale, scale);
                            dc->Blit(static_cast<int>(x / scale + 0.5),
                                     static_cast<int>(y / scale + 0.5), bitmap.GetWidth(),
                                     bitmap.GetHeight(), &memory, 0, 0, wxCOPY, false);
                            // Text and the following cells are placed in plain device pixels, so
                            // the scale must not stay on.
                            dc->SetUserScale(1.0, 1.0);
                            memory.SelectObject(wxNullBitmap);
                        }
                    }
                }
            }
            const int x0 = left + originX + hPad;
            // The field lines start where the picture area ends, which leaves the lower padding
            // free beneath the last one.
            int y = top + originY + vPad + areaHeight;
            for (int field : m_settings.Fields) {
                wxString text;
                record->GetFieldText(field, text);
                text.Trim(true);
                if (m_settings.DisplayFieldNames)
                    text = wxString(catalog->GetFieldName(field)).Trim(true) + ": " + text;
                wxCoord tw = 0;
                wxCoord th = 0;
                dc->GetTextExtent(text, &tw, &th);
                // Cuts characters from the end, so the field name in front is the last to go. The
                // test for empty text ends the loop when areaWidth is zero or negative.
                while (tw > areaWidth && !text.empty()) {
                    text.RemoveLast();
                    dc->GetTextExtent(text, &tw, &th);
                }
                const int x = m_settings.CenterFields ? x0 + (areaWidth - tw) / 2 : x0;
                dc->DrawText(text, x, y);
                y += th;
            }
        }
        // Runs for a missing record too: its cell stays blank and the images after it keep their
        // places. Cells fill row by row from the left.
        ++index;
        if (++column == cols) {
            column = 0;
            ++row;
        }
    }

    // `bottom` holds the lines for footer and page number, so both fit above the margin. With 3300
    // pixels, a margin of 150 and lines of 50, the footer starts at 3050 and the page number at
    // 3100.
    int y = pageSize.y - bottom;
    if (!m_settings.Footer.empty()) {
        const wxString text = wxString(m_settings.Footer).Strip(wxString::trailing);
        wxCoord tw = 0;
        wxCoord th = 0;
        dc->GetTextExtent(text, &tw, &th);
        dc->DrawText(text, left + (pageSize.x - left - right - tw) / 2, y);
        y += th;
    }
    if (m_settings.DoPageNumbers) {
        // Numbered by position in the whole job: with starting number 5, page 3 prints 7, even
        // when it is the first page sent.
        const wxString text = wxString::Format(_("Page %d"), m_settings.StartPageNum + page - 1);
        wxCoord tw = 0;
        wxCoord th = 0;
        dc->GetTextExtent(text, &tw, &th);
        dc->DrawText(text, left + (pageSize.x - left - right - tw) / 2, y);
    }
    // Counted only for a finished page; the next call reports it as progress.
    ++m_pagesPrinted;
    return true;
}
