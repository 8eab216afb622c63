// The page setup dialog of one-image printing. See page_setup_dialog.h.
#include "editor/page_setup_dialog.h"

#include "app/print_data.h"
#include "editor/operations/operation_values.h"
#include "editor/page_setup_preview.h"
#include "foundation/choice_combo.h"
#include "foundation/dialog_focus.h"
#include "foundation/help_pages.h"
#include "foundation/rtype_ctrl.h"
#include "foundation/small_widgets.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/config.h>
#include <wx/paper.h>
#include <wx/printdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <algorithm>
#include <cmath>

namespace {

// Lets the user edit how one image is placed on its page and shows the result on a drawn sheet.
// The constructor fills the fields from the stored record and units; after that a change in a
// field, check box or unit box reaches OnChange, which rewrites the dependent fields and ends in
// UpdatePreview. The field texts are the working state, while m_scale, m_posUnits and m_sizeUnits
// remember what they cannot say: the unrounded scale and the unit the texts were written in.
// m_updating keeps the dialog's own writes from being handled as typing. OnOK stores the record
// and the units.
constexpr const char* kPositionRType = "F10,-50 50";
constexpr const char* kScaleRType = "F10,.01 100";
constexpr const char* kSizeRType = "F10,0 50";
// The longest text the dialog writes into a number field: "%g" of a negative
// value below 1 ("-0.833333"), its digits written as zeros.
constexpr const char* kWidestNumber = "-0.000000";
// Pixels GTK keeps beside an entry's text for the caret.
constexpr int kCaretRoom = 2;

kvColoredStaticText* Label(wxWindow* parent, const char* text) {
    return new kvColoredStaticText(parent, wxID_ANY, wxGetTranslation(text), *wxBLUE,
                                   wxDefaultPosition, wxDefaultSize, wxALIGN_RIGHT);
}

// A missing key reads as 0, inches. The key has no leading slash, so it is looked up under the
// configuration's current path, and OnOK has to write the identical text.
long StoredUnit(const char* key) {
    long unit = wxConfigBase::Get()->ReadLong(key, 0);
    return unit;
}

}  // namespace

// The order matters: controls first, then the unit selections, then the numbers, because
// SetPrintWidth and SetPrintHeight look at the unit box. The handlers are bound after this first
// filling, and the preview is updated last, when paper and fields are both known.
imImageDocPageSetupDialog::imImageDocPageSetupDialog(wxWindow* parent, const imImage& image)
    : kvSmartDialog(parent, wxID_ANY, wxGetTranslation("Page Setup"), wxDefaultPosition,
                    wxDefaultSize, wxDEFAULT_DIALOG_STYLE, wxString(), "kvSmartDialog"),
      m_image(image) {
    // Keys that are not stored leave the record's defaults, so the first use shows scale 1,
    // centred.
    m_pageSetup.Load(wxConfigBase::Get());
    kvPushHelpPage("imagepagesetupdialog.html");
    // An image without a resolution counts as 72 here, so the divisions by m_resolution do not
    // meet a zero.
    m_resolution = imImagePixelsPerInch(m_image);

    wxString units[] = {wxGetTranslation("in"), wxGetTranslation("cm")};
    auto field = [this](int id, const char* rtype) {
        auto* ctrl = new kvRTypeTextCtrl(this, id, rtype, wxString(), wxDefaultPosition,
                                         wxDefaultSize, 0, kvRTypeValidator(rtype));
        // Wide enough for the longest number the dialog writes, in the
        // font's widest digit, with the entry's own padding and the room of
        // its caret.
        int widest = 0;
        // Digits may differ in width, so each one is tried in every place: for '8' the measured
        // text is "-8.888888".
        for (char digit = '0'; digit <= '9'; ++digit) {
            wxString text(kWidestNumber);
            text.Replace("0", wxString(digit));
            widest = std::max(widest, ctrl->GetTextExtent(text).x);
        }
        // The -1 leaves the height at the control's own best value; only the width is prescribed.
        ctrl->SetInitialSize(wxSize(ctrl->GetSizeFromTextSize(widest + kCaretRoom).x, -1));
        return ctrl;
    };

    auto* info = new wxFlexGridSizer(2, 0, 0);
    info->Add(Label(this, "Paper Size:"), 0, wxALL | wxALIGN_RIGHT, 5);
    m_paperSizeText =
        new wxStaticText(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(125, -1));
    info->Add(m_paperSizeText, 1, wxALL | wxEXPAND, 5);
    info->Add(Label(this, "Orientation:"), 0, wxALL | wxALIGN_RIGHT, 5);
    m_orientationText =
        new wxStaticText(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(125, -1));
    info->Add(m_orientationText, 1, wxALL | wxEXPAND, 5);
    m_preview = new PageSetupPreview(this, wxID_ANY, wxDefaultPosition, wxSize(200, 200), 0);
    m_preview->SetImage(m_image);

    auto* position = new wxStaticBoxSizer(wxVERTICAL, this, wxGetTranslation("Position"));
    auto* positionGrid = new wxFlexGridSizer(3, 0, 0);
    positionGrid->Add(Label(this, "Left:"), 0, wxALL | wxALIGN_RIGHT, 5);
    // The toolkit tabs through children in the order of their creation, so moving a field to
    // another place in this constructor also moves it in the keyboard order.
    m_leftCtrl = field(ID_LEFT, kPositionRType);
    positionGrid->Add(m_leftCtrl, 0, wxALL, 5);
    m_posUnitsCombo = new wxComboBox(this, ID_POS_UNITS, wxString(), wxDefaultPosition,
                                     wxDefaultSize, 2, units, wxCB_READONLY);
    kvMakeChoiceComboOneStop(m_posUnitsCombo);
    positionGrid->Add(m_posUnitsCombo, 0, wxALL, 5);
    positionGrid->Add(Label(this, "Top:"), 0, wxALL | wxALIGN_RIGHT, 5);
    m_topCtrl = field(ID_TOP, kPositionRType);
    positionGrid->Add(m_topCtrl, 0, wxALL, 5);
    // Fills the third cell of the "Top" row; the unit box in the row above serves both positions.
    positionGrid->Add(1, 1);
    position->Add(positionGrid, 0, wxEXPAND);
    m_centerImageCheck = new wxCheckBox(this, ID_CENTER, wxGetTranslation("Center Image"));
    position->Add(m_centerImageCheck, 0, wxALL | wxALIGN_CENTER, 5);

    auto* size = new wxStaticBoxSizer(wxVERTICAL, this, wxGetTranslation("Print Size"));
    auto* sizeGrid = new wxFlexGridSizer(3, 0, 0);
    sizeGrid->Add(Label(this, "Scale:"), 0, wxALL | wxALIGN_RIGHT, 5);
    m_scaleCtrl = field(ID_SCALE, kScaleRType);
    sizeGrid->Add(m_scaleCtrl, 0, wxALL, 5);
    m_scaleToFitCheck = new wxCheckBox(this, ID_FIT, wxGetTranslation("Scale to fit"));
    sizeGrid->Add(m_scaleToFitCheck, 0, wxALL, 5);
    sizeGrid->Add(Label(this, "Width:"), 0, wxALL | wxALIGN_RIGHT, 5);
    m_widthCtrl = field(ID_WIDTH, kSizeRType);
    sizeGrid->Add(m_widthCtrl, 0, wxALL, 5);
    m_sizeUnitsCombo = new wxComboBox(this, ID_SIZE_UNITS, wxString(), wxDefaultPosition,
                                      wxDefaultSize, 2, units, wxCB_READONLY);
    kvMakeChoiceComboOneStop(m_sizeUnitsCombo);
    sizeGrid->Add(m_sizeUnitsCombo, 0, wxALL, 5);
    sizeGrid->Add(Label(this, "Height:"), 0, wxALL | wxALIGN_RIGHT, 5);
    m_heightCtrl = field(ID_HEIGHT, kSizeRType);
    sizeGrid->Add(m_heightCtrl, 0, wxALL, 5);
    sizeGrid->Add(1, 1);
    size->Add(sizeGrid, 0, wxEXPAND);

    // A stored unit other than 0 and 1 leaves the box without a selection;
    // the conversions then work in centimetres.
    m_posUnits = StoredUnit("imImageDocPageSetupDialog/PosUnits");
    m_sizeUnits = StoredUnit("imImageDocPageSetupDialog/SizeUnits");
    if (m_posUnits == 0 || m_posUnits == 1) m_posUnitsCombo->SetSelection(m_posUnits);
    if (m_sizeUnits == 0 || m_sizeUnits == 1) m_sizeUnitsCombo->SetSelection(m_sizeUnits);

    // The first filling writes six significant digits where SetLeft and SetTop write three, so a
    // stored 1.2345 inches appears as 1.2345 and not as 1.23.
    SetNumber(m_leftCtrl, "%g", imToUnit(m_pageSetup.Left, m_posUnits));
    SetNumber(m_topCtrl, "%g", imToUnit(m_pageSetup.Top, m_posUnits));
    SetNumber(m_scaleCtrl, "%g", m_pageSetup.Scale);
    m_scale = m_pageSetup.Scale;
    m_centerImageCheck->SetValue(m_pageSetup.CenterImage);
    m_scaleToFitCheck->SetValue(m_pageSetup.ScaleToFit);
    // Needs the scale's text and the unit selection set above. An image 720 pixels wide at 72 per
    // inch is 10 inches; at scale 0.5 the field shows 5, or 12.7 in centimetres.
    SetPrintWidth(m_image.GetWidth() / m_resolution * GetScale());
    SetPrintHeight(m_image.GetHeight() / m_resolution * GetScale());

    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(info, 0, wxEXPAND);
    left->Add(m_preview, 0, wxALL | wxALIGN_CENTER, 5);
    left->Add(1, 1, 1, wxEXPAND);
    auto* right = new wxBoxSizer(wxVERTICAL);
    right->Add(position, 0, wxBOTTOM | wxEXPAND, 5);
    right->Add(size, 0, wxEXPAND);
    auto* main = new wxBoxSizer(wxHORIZONTAL);
    main->Add(left, 0, wxALL | wxEXPAND, 5);
    main->Add(right, 0, wxALL, 5);

    wxSizer* buttons = CreateButtonRow(kvBUTTONS_HELP_OK_CANCEL,
                                       {{wxID_PRINT_SETUP, wxGetTranslation("&Printer Setup")}});

    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(main, 0, wxALL | wxEXPAND, 5);
    top->Add(buttons, 0, wxALL | wxEXPAND, 5);
    SetSizer(top);
    Fit();
    Centre(wxBOTH);
    InstallHelpAccelerator();

    Bind(wxEVT_BUTTON, &imImageDocPageSetupDialog::OnOK, this, wxID_OK);
    // Update and command events travel up from the child controls, so one handler on the dialog
    // serves all fields and tells them apart by id.
    Bind(wxEVT_UPDATE_UI, &imImageDocPageSetupDialog::OnUpdateUI, this);
    Bind(wxEVT_BUTTON, &imImageDocPageSetupDialog::OnPrinterSetup, this, wxID_PRINT_SETUP);
    Bind(wxEVT_TEXT, &imImageDocPageSetupDialog::OnChange, this);
    Bind(wxEVT_CHECKBOX, &imImageDocPageSetupDialog::OnChange, this);
    Bind(wxEVT_COMBOBOX, &imImageDocPageSetupDialog::OnChange, this);

    wxPrintData data;
    LoadPrintData(data);
    UpdatePaperInfo(data);
    // Until here the flag has been true since construction, which held back OnChange and
    // UpdatePreview. It must be cleared before the UpdatePreview call at the end, which would
    // otherwise return at once.
    m_updating = false;

    // The keyboard starts in the first field the user can change now;
    // "Scale to fit" stands for all of them when it is on.
    UpdateWindowUI(wxUPDATE_UI_RECURSE);
    wxWindow* first = m_scaleToFitCheck;
    for (wxWindow* field : {m_leftCtrl, m_topCtrl, m_scaleCtrl, m_widthCtrl, m_heightCtrl}) {
        if (field->IsEnabled()) {
            first = field;
            break;
        }
    }
    kvStartKeyboardIn(this, first);
    UpdatePreview();
}

// Balances the push in the constructor, however the dialog was closed.
imImageDocPageSetupDialog::~imImageDocPageSetupDialog() {
    kvPopHelpPage();
}

// Writes a number without setting off OnChange. A text that is already right is left alone, as
// SetValue sends a text event even when nothing changes.
void imImageDocPageSetupDialog::SetNumber(kvRTypeTextCtrl* field, const char* format,
                                          double value) {
    // Plain decimals only: the fields refuse exponent forms.
    wxString text = imFormatPlain(format, value).Strip(wxString::both);
    if (field->GetValue() == text) return;
    // The earlier value is put back rather than false, because OnChange calls this with the flag
    // already set and relies on it staying set for its remaining writes.
    bool was = m_updating;
    m_updating = true;
    field->SetValue(text);
    m_updating = was;
}

// Gives inches whatever the box shows: "5.08" reads as 2 with centimetres chosen. A box without a
// selection returns -1, which also counts as centimetres, in step with imFromUnit.
double imImageDocPageSetupDialog::ReadIn(const kvRTypeTextCtrl* field, const wxComboBox* units) {
    double value = imLeadingNumber(field->GetValue());
    return units->GetSelection() != 0 ? value / 2.54 : value;
}

double imImageDocPageSetupDialog::GetTop() const {
    return ReadIn(m_topCtrl, m_posUnitsCombo);
}

double imImageDocPageSetupDialog::GetLeft() const {
    return ReadIn(m_leftCtrl, m_posUnitsCombo);
}

double imImageDocPageSetupDialog::GetScale() const {
    return imLeadingNumber(m_scaleCtrl->GetValue());
}

double imImageDocPageSetupDialog::GetPrintHeight() const {
    return ReadIn(m_heightCtrl, m_sizeUnitsCombo);
}

double imImageDocPageSetupDialog::GetPrintWidth() const {
    return ReadIn(m_widthCtrl, m_sizeUnitsCombo);
}

// Takes inches and writes the box's current unit with three significant digits: 1.23456 becomes
// "1.23", or "3.14" in centimetres. The other length setters work the same way.
void imImageDocPageSetupDialog::SetTop(double inches) {
    SetNumber(m_topCtrl, "%.3g", m_posUnitsCombo->GetSelection() != 0 ? inches * 2.54 : inches);
}

void imImageDocPageSetupDialog::SetLeft(double inches) {
    SetNumber(m_leftCtrl, "%.3g", m_posUnitsCombo->GetSelection() != 0 ? inches * 2.54 : inches);
}

// m_scale keeps the full value while the text is cut to four significant digits: a third is shown
// as "0.3333".
void imImageDocPageSetupDialog::SetScale(double scale) {
    m_scale = scale;
    SetNumber(m_scaleCtrl, "%.4g", scale);
}

void imImageDocPageSetupDialog::SetPrintHeight(double inches) {
    SetNumber(m_heightCtrl, "%.3g", m_sizeUnitsCombo->GetSelection() != 0 ? inches * 2.54 : inches);
}

void imImageDocPageSetupDialog::SetPrintWidth(double inches) {
    SetNumber(m_widthCtrl, "%.3g", m_sizeUnitsCombo->GetSelection() != 0 ? inches * 2.54 : inches);
}

// Gives the preview its sheet, which UpdatePreview later reads back, so call UpdatePreview after
// this when the paper changes. Paper that is neither in the database nor has a size of its own
// stays 0 x 0 with an empty name, and no sheet is drawn.
void imImageDocPageSetupDialog::UpdatePaperInfo(const wxPrintData& data) {
    double w = 0, h = 0;
    wxString name;
    const wxPrintPaperType* paper = wxThePrintPaperDatabase != nullptr
                                        ? wxThePrintPaperDatabase->FindPaperType(data.GetPaperId())
                                        : nullptr;
    if (paper != nullptr) {
        w = imTenthsMmToInches(paper->GetWidth());
        h = imTenthsMmToInches(paper->GetHeight());
        name = paper->GetName();
    } else if (data.GetPaperSize().x > 0 && data.GetPaperSize().y > 0) {
        // A custom paper: its size in millimetres.
        w = data.GetPaperSize().x / 25.4;
        h = data.GetPaperSize().y / 25.4;
    }
    // The sizes found above are for upright paper, so the other orientation swaps them: 2100 x
    // 2970 tenths of a millimetre is about 8.27 x 11.69 inches and goes to the preview as 11.69 x
    // 8.27.
    if (data.GetOrientation() == wxPORTRAIT) {
        m_orientationText->SetLabel(wxGetTranslation("Portrait"));
        m_preview->SetPaperSize(w, h);
    } else {
        m_orientationText->SetLabel(wxGetTranslation("Landscape"));
        m_preview->SetPaperSize(h, w);
    }
    m_paperSizeText->SetLabel(name);
    Fit();
}

// Builds a temporary record from the fields, so m_pageSetup stays untouched until OK, and uses the
// printout's placement rule. 720 x 360 pixels at 72 per inch, scale 0.5, centred on 8.5 x 11
// inches, gives 5 x 2.5 inches at 1.75, 4.25.
void imImageDocPageSetupDialog::UpdatePreview() {
    if (m_updating) return;
    double paperWidth = 0, paperHeight = 0;
    m_preview->GetPaperSize(&paperWidth, &paperHeight);
    ImImageDocPageSetup setup;
    setup.ScaleToFit = m_scaleToFitCheck->GetValue();
    setup.CenterImage = m_centerImageCheck->GetValue();
    setup.Scale = GetScale();
    setup.Left = GetLeft();
    setup.Top = GetTop();
    imInchRect r = imPlaceImage(setup, m_image.GetWidth(), m_image.GetHeight(), m_resolution,
                                paperWidth, paperHeight);
    m_preview->SetImagePosition(r.x, r.y);
    m_preview->SetImageSize(r.width, r.height);
}

// SetValue sends the text event that typing sends, so OnChange runs. The id must be that of a text
// field in this dialog, because the result of FindWindow is cast and used unchecked.
void imImageDocPageSetupDialog::TypeInto(int id, const wxString& text) {
    static_cast<wxTextCtrl*>(FindWindow(id))->SetValue(text);
}

// SetSelection sends no event, so one is built by hand and run through the dialog's handler. The
// selection has to be set first, since OnChange reads it from the box and not from the event.
void imImageDocPageSetupDialog::ChooseUnit(int comboId, int selection) {
    auto* combo = static_cast<wxComboBox*>(FindWindow(comboId));
    combo->SetSelection(selection);
    wxCommandEvent event(wxEVT_COMBOBOX, comboId);
    event.SetEventObject(combo);
    event.SetInt(selection);
    GetEventHandler()->ProcessEvent(event);
}

// Keeps the other fields in step with the one that changed. The flag stays set through the whole
// switch, so the fields written here do not start another round, in which rounded texts would
// overwrite what the user is typing.
void imImageDocPageSetupDialog::OnChange(wxCommandEvent& event) {
    if (m_updating) return;
    m_updating = true;
    // The natural print size in inches, that is, the size at scale 1.
    const double W = m_image.GetWidth() / m_resolution;
    const double H = m_image.GetHeight() / m_resolution;
    switch (event.GetId()) {
        case ID_SCALE:
            m_scale = GetScale();
            SetPrintHeight(H * m_scale);
            SetPrintWidth(W * m_scale);
            break;
        // With a natural size of 10 x 5 inches, typing a height of 2.5 gives scale 0.5 and then
        // width 5. SetScale must come first, as it sets the m_scale used for the width.
        case ID_HEIGHT:
            // The dependents follow the unrounded ratio, not the scale's text.
            if (H > 0) {
                SetScale(GetPrintHeight() / H);
                SetPrintWidth(W * m_scale);
            }
            break;
        case ID_WIDTH:
            // Without a natural width there is no ratio to compute, so scale and height keep their
            // texts.
            if (W > 0) {
                SetScale(GetPrintWidth() / W);
                SetPrintHeight(H * m_scale);
            }
            break;
        case ID_POS_UNITS: {
            // Converted from the texts' own unit, so a switch back and forth
            // returns the value shown.
            double left = imFromUnit(imLeadingNumber(m_leftCtrl->GetValue()), m_posUnits);
            double top = imFromUnit(imLeadingNumber(m_topCtrl->GetValue()), m_posUnits);
            SetLeft(left);
            SetTop(top);
            // Changed only after the texts are converted: m_posUnits is still the old unit while
            // the box already holds the new one. From centimetres to inches, "2.54" is read as 1
            // inch with the old unit and written as "1" with the new.
            m_posUnits = m_posUnitsCombo->GetSelection();
            break;
        }
        // Scale is left alone, because a change of unit does not change the printed size.
        case ID_SIZE_UNITS: {
            double width = imFromUnit(imLeadingNumber(m_widthCtrl->GetValue()), m_sizeUnits);
            double height = imFromUnit(imLeadingNumber(m_heightCtrl->GetValue()), m_sizeUnits);
            SetPrintWidth(width);
            SetPrintHeight(height);
            m_sizeUnits = m_sizeUnitsCombo->GetSelection();
            break;
        }
        // The two check boxes alter no number; they only need the preview update below.
        default:
            break;
    }
    m_updating = false;
    UpdatePreview();
}

// Enables just the fields that the placement rule consults: fitting overrides everything, and
// centring overrides the position. The "Scale to fit" box itself is not listed, so it can always
// be switched off again.
void imImageDocPageSetupDialog::OnUpdateUI(wxUpdateUIEvent& event) {
    bool fit = m_scaleToFitCheck->GetValue();
    switch (event.GetId()) {
        case ID_TOP:
        case ID_LEFT:
        case ID_POS_UNITS:
            event.Enable(!fit && !m_centerImageCheck->GetValue());
            break;
        case ID_SCALE:
        case ID_HEIGHT:
        case ID_WIDTH:
        case ID_CENTER:
        case ID_SIZE_UNITS:
            event.Enable(!fit);
            break;
        default:
            break;
    }
}

void imImageDocPageSetupDialog::OnPrinterSetup(wxCommandEvent&) {
    // The toolkit's page setup dialog is the printer setup on this platform.
    wxPrintData data;
    LoadPrintData(data);
    wxPageSetupDialogData setupData(data);
    wxPageSetupDialog dialog(this, &setupData);
    // Leaving with anything but OK keeps the stored print settings and the sheet as they were.
    if (dialog.ShowModal() != wxID_OK) return;
    wxPrintData chosen = dialog.GetPageSetupDialogData().GetPrintData();
    SavePrintData(chosen);
    UpdatePaperInfo(chosen);
    // The fields stay as typed, but a centred or fitted image moves with the new paper size.
    UpdatePreview();
}

// A failed validation returns before anything is written.
void imImageDocPageSetupDialog::OnOK(wxCommandEvent&) {
    if (!Validate() || !TransferDataFromWindow()) return;
    wxConfigBase* config = wxConfigBase::Get();
    config->Write("imImageDocPageSetupDialog/PosUnits",
                  static_cast<long>(m_posUnitsCombo->GetSelection()));
    config->Write("imImageDocPageSetupDialog/SizeUnits",
                  static_cast<long>(m_sizeUnitsCombo->GetSelection()));
    m_pageSetup.Top = GetTop();
    m_pageSetup.Left = GetLeft();
    // The scale is taken from its text, not from m_scale, so the record holds the figure the user
    // sees and the preview used.
    m_pageSetup.Scale = GetScale();
    m_pageSetup.Height = GetPrintHeight();
    m_pageSetup.Width = GetPrintWidth();
    m_pageSetup.CenterImage = m_centerImageCheck->GetValue();
    m_pageSetup.ScaleToFit = m_scaleToFitCheck->GetValue();
    // Save flushes the configuration, which also carries out the two unit entries written above.
    m_pageSetup.Save(config);
    EndWithOk();
}
