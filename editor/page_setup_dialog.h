// imImageDocPageSetupDialog: "Page Setup" of one-image printing. It edits
// the ImImageDocPageSetup record (page_setup.h) with a page preview, shows
// positions and sizes in inches or centimetres (its own settings
// "imImageDocPageSetupDialog/PosUnits" and "SizeUnits", 0 in, 1 cm), keeps
// scale, width and height together, and offers the printer's page setup.
// It stores only on a successful OK (the record, in inches, and the two
// units); the printer setup stores the print settings when it ends with OK.
//
// The image's pixels per inch come from imImagePixelsPerInch: a resolution
// per centimetre is multiplied by 2.54.
//
// Thread: GUI thread only.
#ifndef EDITOR_PAGE_SETUP_DIALOG_H
#define EDITOR_PAGE_SETUP_DIALOG_H

#include "editor/page_setup.h"
#include "foundation/image.h"
#include "foundation/smart_dialog.h"

#include <wx/cmndata.h>

class PageSetupPreview;
class kvRTypeTextCtrl;
class wxCheckBox;
class wxComboBox;
class wxStaticText;

class imImageDocPageSetupDialog : public kvSmartDialog {
public:
    imImageDocPageSetupDialog(wxWindow* parent, const imImage& image);
    ~imImageDocPageSetupDialog() override;

    enum {
        ID_TOP = 4001,
        ID_LEFT,
        ID_SCALE,
        ID_HEIGHT,
        ID_WIDTH,
        ID_CENTER,
        ID_FIT,
        ID_POS_UNITS,
        ID_SIZE_UNITS,
    };

    // The fields read in inches (the scale as typed) and written from inches.
    double GetTop() const;
    double GetLeft() const;
    double GetScale() const;
    double GetPrintHeight() const;
    double GetPrintWidth() const;
    void SetTop(double inches);
    void SetLeft(double inches);
    void SetScale(double scale);
    void SetPrintHeight(double inches);
    void SetPrintWidth(double inches);

    // The paper name, orientation and the preview's sheet from print data.
    void UpdatePaperInfo(const wxPrintData& data);
    // The preview's image rectangle from the fields.
    void UpdatePreview();

    PageSetupPreview* GetPreview() const { return m_preview; }
    double GetResolution() const { return m_resolution; }
    // Sets a field's text as typing would (tests).
    void TypeInto(int id, const wxString& text);
    // Chooses a unit as the user would.
    void ChooseUnit(int comboId, int selection);

private:
    void OnOK(wxCommandEvent& event);
    void OnUpdateUI(wxUpdateUIEvent& event);
    void OnPrinterSetup(wxCommandEvent& event);
    void OnChange(wxCommandEvent& event);
    void SetNumber(kvRTypeTextCtrl* field, const char* format, double value);
    static double ReadIn(const kvRTypeTextCtrl* field, const wxComboBox* units);

    imImage m_image;
    ImImageDocPageSetup m_pageSetup;
    PageSetupPreview* m_preview = nullptr;
    kvRTypeTextCtrl* m_topCtrl = nullptr;
    kvRTypeTextCtrl* m_leftCtrl = nullptr;
    kvRTypeTextCtrl* m_scaleCtrl = nullptr;
    kvRTypeTextCtrl* m_heightCtrl = nullptr;
    kvRTypeTextCtrl* m_widthCtrl = nullptr;
    wxCheckBox* m_centerImageCheck = nullptr;
    wxCheckBox* m_scaleToFitCheck = nullptr;
    wxComboBox* m_posUnitsCombo = nullptr;
    wxComboBox* m_sizeUnitsCombo = nullptr;
    wxStaticText* m_orientationText = nullptr;
    wxStaticText* m_paperSizeText = nullptr;
    double m_resolution = 72.0;
    double m_scale = 1.0;  // the scale as computed, before its text rounds it
    long m_posUnits = 0;
    long m_sizeUnits = 0;
    bool m_updating = true;
};

#endif  // EDITOR_PAGE_SETUP_DIALOG_H
