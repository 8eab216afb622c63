// PageSetupDialog: the page setup of contact-sheet printing for one Photheca
// (rows and columns per page, padding and margins in inches, header, footer,
// page numbers, thumbnails or full images, the font and the printed fields).
//
// The dialog loads its own ImageSetPageSettings the way the printout does:
// the program-wide default ("/ImageSetPrintout/" in the configuration), then
// what the Photheca stores (for a read-only Photheca, its configuration
// group). Only Ok stores: the record goes to the Photheca (or its group) and,
// with "Save as default page setup" checked, also to the program-wide
// default. Cancel stores nothing. The opener does not look at the result.
//
// Usage:
//   PageSetupDialog dialog(frame, catalog);
//   dialog.ShowModal();
//
// Thread: GUI thread only.
#ifndef BROWSER_IMAGE_SET_PAGE_SETUP_DIALOG_H
#define BROWSER_IMAGE_SET_PAGE_SETUP_DIALOG_H

#include "browser/image_set_page_settings.h"
#include "foundation/smart_dialog.h"

class ptPhotheca;
class wxCheckBox;
class wxTextCtrl;
class wxUpdateUIEvent;

enum {
    ID_PAGE_SETUP_LAYOUT = 3041,  // every margin, rows, columns and padding field
    ID_PAGE_SETUP_FONT = 3112,
    ID_PAGE_SETUP_START_PAGE = 3152,
    ID_PAGE_SETUP_FIELDS = 3155,
};

class PageSetupDialog : public kvSmartDialog {
public:
    // `photheca` (not owned) outlives the dialog.
    PageSetupDialog(wxWindow* parent, ptPhotheca* photheca);
    ~PageSetupDialog() override;

    // The dialog's copy of the settings (stored only by Ok).
    const ImageSetPageSettings& GetSettings() const { return m_settings; }

    // The layout fields in creation order: left, right, top, bottom margin,
    // rows, columns, padding.
    enum LayoutField { LEFT, RIGHT, TOP, BOTTOM, ROWS, COLS, PADDING, LAYOUT_COUNT };
    wxTextCtrl* GetLayoutField(LayoutField field) const { return m_layout[field]; }
    wxTextCtrl* GetHeaderField() const { return m_header; }
    wxTextCtrl* GetFooterField() const { return m_footer; }
    wxTextCtrl* GetStartPageField() const { return m_startPage; }
    wxCheckBox* GetPageNumbersBox() const { return m_pageNumbers; }
    wxCheckBox* GetThumbnailsBox() const { return m_thumbnails; }
    wxCheckBox* GetSaveDefaultBox() const { return m_saveDefault; }

    void OnOK(wxCommandEvent& event);
    void OnUpdateUI(wxUpdateUIEvent& event);
    void OnFont(wxCommandEvent& event);
    void OnFields(wxCommandEvent& event);

private:
    ImageSetPageSettings m_settings;
    ptPhotheca* m_photheca;
    wxTextCtrl* m_layout[LAYOUT_COUNT] = {};
    wxTextCtrl* m_header = nullptr;
    wxTextCtrl* m_footer = nullptr;
    wxTextCtrl* m_startPage = nullptr;
    wxCheckBox* m_pageNumbers = nullptr;
    wxCheckBox* m_thumbnails = nullptr;
    wxCheckBox* m_saveDefault = nullptr;
};

#endif  // BROWSER_IMAGE_SET_PAGE_SETUP_DIALOG_H
