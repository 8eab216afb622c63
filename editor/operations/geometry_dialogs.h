// The rotate and resize dialogs: no preview; each returns its parameters
// through accessors read after ShowModal() returned wxID_OK, and stores its
// settings only on a successful OK (a field that fails its check keeps the
// dialog open with the field's message).
#ifndef EDITOR_OPERATIONS_GEOMETRY_DIALOGS_H
#define EDITOR_OPERATIONS_GEOMETRY_DIALOGS_H

#include "editor/operations/resize_fields.h"
#include "foundation/image.h"
#include "foundation/smart_dialog.h"

#include <wx/gdicmn.h>

class kvRTypeTextCtrl;
class wxCheckBox;
class wxComboBox;
class wxRadioButton;

// "Rotate": a direction and 90, 180, 270 or a free angle (0.01 to 359.99).
// Settings "/RotateDialog/Dir", "Option", "Degrees". The result m_degrees is
// positive for a clockwise turn ("Right"), negative for "Left".
class imRotateDialog : public kvSmartDialog {
public:
    explicit imRotateDialog(wxWindow* parent);
    ~imRotateDialog() override;

    bool m_rotateLeft = false;
    bool m_rotateRight = true;
    double m_degrees = 0.0;  // set by OK

    kvRTypeTextCtrl* GetDegreesField() const { return m_degreesText; }
    wxRadioButton* GetAngleButton(int option) const;  // 0 90, 1 180, 2 270, 3 free
    wxRadioButton* GetLeftButton() const { return m_leftRadio; }

private:
    void OnOK(wxCommandEvent& event);
    void OnUpdateUI(wxUpdateUIEvent& event);

    kvRTypeTextCtrl* m_degreesText = nullptr;
    wxRadioButton* m_leftRadio = nullptr;
    wxRadioButton* m_rightRadio = nullptr;
    wxRadioButton* m_radio90 = nullptr;
    wxRadioButton* m_radio180 = nullptr;
    wxRadioButton* m_radio270 = nullptr;
    wxRadioButton* m_freeRadio = nullptr;
};

// "Resize": the new size in pixels, percent or print size (resize_fields.h),
// the resize method and the resolution the result carries. Settings
// "/imResizeDialog/PixelWidth", "PixelHeight", "Filter",
// "MaintainAspectRatio".
class imResizeDialog : public kvSmartDialog {
public:
    imResizeDialog(wxWindow* parent, const imImage& image);
    ~imResizeDialog() override;

    wxSize GetPixelSize() const;
    // The resolution and unit the resized image gets. While the user has
    // changed neither the resolution text nor the unit these are the image's
    // own (so an unchanged dialog changes nothing).
    double GetResolution() const;
    int GetResolutionUnits() const;  // the library's ResolutionType
    // 0 to sample, else the library's filter.
    int GetFilter() const;

    // The dialog's fields as text, and the field with `id` set to `text` as
    // typing would.
    imResizeFields GetFields() const;
    void TypeInto(int id, const wxString& text);
    enum {
        ID_PIXEL_RADIO = 4000,
        ID_PERCENT_RADIO,
        ID_PRINT_RADIO,
        ID_PIXEL_WIDTH,
        ID_PIXEL_HEIGHT,
        ID_PERCENT_WIDTH,
        ID_PERCENT_HEIGHT,
        ID_PRINT_WIDTH,
        ID_PRINT_HEIGHT,
        ID_RESOLUTION,
        ID_UNITS,
        ID_METHOD,
        ID_KEEP_ASPECT,
        ID_ASPECT_RATIO,
    };

private:
    void OnOK(wxCommandEvent& event);
    void OnUpdateUI(wxUpdateUIEvent& event);
    void OnText(wxCommandEvent& event);
    void SetFields(const imResizeFields& fields);

    bool m_initializing = true;
    bool m_updating = false;
    imImage m_image;
    wxRadioButton* m_pixelRadio = nullptr;
    wxRadioButton* m_percentRadio = nullptr;
    wxRadioButton* m_printSizeRadio = nullptr;
    wxCheckBox* m_keepAspectCheck = nullptr;
    kvRTypeTextCtrl* m_pixelWidthText = nullptr;
    kvRTypeTextCtrl* m_pixelHeightText = nullptr;
    kvRTypeTextCtrl* m_percentWidthText = nullptr;
    kvRTypeTextCtrl* m_percentHeightText = nullptr;
    kvRTypeTextCtrl* m_printWidthText = nullptr;
    kvRTypeTextCtrl* m_printHeightText = nullptr;
    kvRTypeTextCtrl* m_resolutionText = nullptr;
    kvRTypeTextCtrl* m_aspectRatioText = nullptr;
    wxComboBox* m_unitsCombo = nullptr;
    wxComboBox* m_methodCombo = nullptr;
    wxString m_initialResolution;
    int m_initialUnits = -1;
};

#endif  // EDITOR_OPERATIONS_GEOMETRY_DIALOGS_H
