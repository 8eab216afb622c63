// ImageSetPrintout: contact sheets of an image set, printed or previewed.
//
// Each page is a grid of Rows x Cols cells (ImageSetPageSettings), filled
// left to right, then top to bottom, in the order of the set or of the
// selection: the entry's picture fitted and centred, and under it one line
// per chosen field; a header at the top, a footer and a page number at the
// bottom. Inches and points become pixels of the device drawn on, so printer
// and preview keep the same proportions.
//
// Thread: GUI thread only.
//
// Invariants:
//  (1) The selection is copied when the printout is made: a preview that
//      outlives the frame never reads a freed list.
//  (2) The text font is sized for the device: the toolkit's printer context
//      takes true points while a preview bitmap takes screen points, so the
//      font is calibrated against the pixel height its point size must span.
//  (3) The layout question (too many fields or images per page) is asked at
//      most once per printout; declining ends the job (HasPage is false from
//      then on).
//  (4) Pages are numbered StartPageNum + page - 1, in print and preview.
//  (5) A full-image print lets the image library decode each picture at the
//      size it is printed at, never at full size.
#ifndef BROWSER_IMAGE_SET_PRINTOUT_H
#define BROWSER_IMAGE_SET_PRINTOUT_H

#include "browser/image_set_page_settings.h"
#include "browser/photheca_printout.h"

#include <wx/dynarray.h>

#include <functional>

class ptImageSet;

// Pages for `count` images at rows x cols per page (rounded up).
int ContactSheetPageCount(long count, int rows, int cols);

class ImageSetPrintout : public PhothecaPrintout {
public:
    // `selection` may be null (no selection to offer); it is copied.
    ImageSetPrintout(ptImageSet* imageSet, const wxArrayLong* selection, const wxString& title);

    void GetPageInfo(int* minPage, int* maxPage, int* selPageFrom, int* selPageTo) override;
    void OnPreparePrinting() override;
    bool OnBeginDocument(int startPage, int endPage) override;
    void OnEndDocument() override;
    void OnBeginPrinting() override;
    void OnEndPrinting() override;
    bool HasPage(int page) override;
    bool OnPrintPage(int page) override;
    bool HasSelection() const override { return m_hasSelection; }

    void GetDevicePPI(int& x, int& y);
    int InchesToDeviceX(double inches);
    int InchesToDeviceY(double inches);
    int PointsToDeviceY(int points);

    // Whether pages are drawn for a preview (the framework's preview, or a
    // test drawing into a memory context as a preview does).
    bool InPreview() const { return m_previewMode || IsPreview(); }
    void SetPreviewMode(bool on) { m_previewMode = on; }

    const ImageSetPageSettings& GetSettings() const { return m_settings; }
    ImageSetPageSettings& MutableSettings() { return m_settings; }
    bool IsSelectionOnly() const { return m_selectionOnly; }
    void SetSelectionOnly(bool on) { m_selectionOnly = on; }

    // The questions the printout asks (text, caption, style) -> wxYES or
    // wxNO; a message box unless a test replaces it.
    std::function<int(const wxString& text, const wxString& caption, long style)> m_ask;

private:
    int SetPageCount() const;
    int SelectionPageCount() const;
    // A print job (not a preview) for which the user chose the selection.
    bool PrintingSelection() const;
    wxSize PageSize();

    ptImageSet* m_imageSet;
    wxArrayLong m_selection;
    bool m_hasSelection;
    ImageSetPageSettings m_settings;
    int m_pagesPrinted = 0;
    int m_firstPage = 1;
    int m_lastPage = 0;
    int m_pageCount = 0;
    bool m_selectionOnly = false;
    bool m_layoutAsked = false;
    bool m_previewMode = false;
    bool m_layoutDeclined = false;
};

#endif  // BROWSER_IMAGE_SET_PRINTOUT_H
