// The rotate and resize dialogs. See geometry_dialogs.h.
#include "editor/operations/geometry_dialogs.h"

#include "editor/operations/operation_dialog.h"
#include "editor/operations/operation_values.h"
#include "foundation/choice_combo.h"
#include "foundation/dialog_focus.h"
#include "foundation/help_pages.h"
#include "foundation/rtype_ctrl.h"
#include "foundation/small_widgets.h"

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/config.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/valgen.h>

namespace {

// Builds the rotate and resize dialogs in code, fills them from wxConfig and the image, and turns
// what the user entered into values the caller reads. The rotate dialog works its result out once,
// in its OK handler, as a signed angle. The resize dialog holds eight text fields that depend on
// each other: an edit goes from OnText() through GetFields() and imResizeFieldEdited() back into
// the controls through SetFields(), with m_updating stopping the write from starting another
// round. Its accessors read the controls directly, so they need the dialog object to be alive
// still. In both, the constructor pushes a help page that the destructor pops.
kvColoredStaticText* Label(wxWindow* parent, const char* text) {
    return new kvColoredStaticText(parent, wxID_ANY, wxGetTranslation(text), *wxBLUE,
                                   wxDefaultPosition, wxDefaultSize, wxALIGN_RIGHT);
}

}  // namespace

// ---------------------------------------------------------------------------
// imRotateDialog

imRotateDialog::imRotateDialog(wxWindow* parent)
    : kvSmartDialog(parent, wxID_ANY, wxGetTranslation("Rotate"), wxDefaultPosition, wxDefaultSize,
                    wxDEFAULT_DIALOG_STYLE, wxString(), "kvSmartDialog") {
    wxConfigBase* config = wxConfigBase::Get();
    // Any value other than 0 means "Left"; a missing key gives "Right".
    long dir = config->ReadLong("/RotateDialog/Dir", 0);
    // Both flags must be set before the radio buttons are made: the validators hold pointers to
    // them and copy them into the buttons when the dialog is initialised. They are kept opposite,
    // so exactly one direction is on.
    m_rotateLeft = dir != 0;
    m_rotateRight = !m_rotateLeft;

    auto* direction = new wxStaticBoxSizer(wxVERTICAL, this, wxGetTranslation("Direction"));
    // wxRB_GROUP starts the direction group, which "Left" joins by being created next without the
    // flag.
    m_rightRadio = new wxRadioButton(this, 4005, wxGetTranslation("Right"), wxDefaultPosition,
                                     wxDefaultSize, wxRB_GROUP, wxGenericValidator(&m_rotateRight));
    direction->Add(m_rightRadio, 0, wxALL | wxEXPAND, 5);
    m_leftRadio = new wxRadioButton(this, 4006, wxGetTranslation("Left"), wxDefaultPosition,
                                    wxDefaultSize, 0, wxGenericValidator(&m_rotateLeft));
    direction->Add(m_leftRadio, 0, wxALL | wxEXPAND, 5);
    (m_rotateLeft ? m_leftRadio : m_rightRadio)->SetValue(true);

    auto* degrees = new wxStaticBoxSizer(wxVERTICAL, this, wxGetTranslation("Degrees"));
    auto* grid = new wxFlexGridSizer(3, 0, 0);
    // A second wxRB_GROUP separates the angles from the directions; without it choosing an angle
    // would clear the direction. The group runs on to "Free:", although that button stands in
    // another sizer.
    m_radio90 = new wxRadioButton(this, 4001, wxGetTranslation("90"), wxDefaultPosition,
                                  wxDefaultSize, wxRB_GROUP);
    m_radio180 = new wxRadioButton(this, 4002, wxGetTranslation("180"));
    m_radio270 = new wxRadioButton(this, 4003, wxGetTranslation("270"));
    grid->Add(m_radio90, 0, wxALL | wxEXPAND, 5);
    grid->Add(m_radio180, 0, wxALL | wxEXPAND, 5);
    grid->Add(m_radio270, 0, wxALL | wxEXPAND, 5);
    auto* free = new wxBoxSizer(wxHORIZONTAL);
    m_freeRadio = new wxRadioButton(this, 4004, wxGetTranslation("Free:"));
    free->Add(m_freeRadio, 0, wxALL | wxEXPAND, 5);
    // The angle is kept as text, so the field reopens with exactly what was typed, also when a
    // fixed angle was chosen at the last OK.
    wxString text = config->Read("/RotateDialog/Degrees", "1");
    m_degreesText = new kvRTypeTextCtrl(this, 4007, "F6,.01 359.99", text, wxDefaultPosition,
                                        wxSize(50, -1), 0, kvRTypeValidator("F6,.01 359.99"));
    free->Add(m_degreesText, 0, wxALL | wxEXPAND, 5);
    degrees->Add(grid, 1, wxLEFT | wxRIGHT | wxTOP | wxEXPAND, 5);
    degrees->Add(free, 1, wxLEFT | wxRIGHT | wxBOTTOM | wxEXPAND, 5);

    // A radio group always has one button on: a stored option outside 0-3
    // selects "Free:", which gives what OK would give with none selected.
    long option = config->ReadLong("/RotateDialog/Option", 0);
    // The order here is the meaning of the stored option, and must match GetAngleButton() and the
    // numbers OnOK() writes. A stored 2 selects 270; a stored 7 or -1 goes to index 3, "Free:".
    wxRadioButton* angles[] = {m_radio90, m_radio180, m_radio270, m_freeRadio};
    angles[option >= 0 && option <= 3 ? option : 3]->SetValue(true);

    auto* first = new wxBoxSizer(wxHORIZONTAL);
    first->Add(direction, 0, wxALL | wxEXPAND, 5);
    first->Add(degrees, 0, wxALL | wxEXPAND, 5);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(first, 1, wxALL | wxEXPAND, 5);
    imFinishOperationDialog(this, top, "imagerotatedialog.html", false);

    // A handler bound here runs before the dialog class's own handling of the OK button, and since
    // it does not skip the event, a plain return in OnOK() leaves the dialog open.
    Bind(wxEVT_BUTTON, &imRotateDialog::OnOK, this, wxID_OK);
    Bind(wxEVT_UPDATE_UI, &imRotateDialog::OnUpdateUI, this);
}

imRotateDialog::~imRotateDialog() {
    kvPopHelpPage();
}

// The index is used unchecked, so `option` must be 0 to 3.
wxRadioButton* imRotateDialog::GetAngleButton(int option) const {
    wxRadioButton* angles[] = {m_radio90, m_radio180, m_radio270, m_freeRadio};
    return angles[option];
}

// Checks the fields, works out m_degrees, then stores the settings and closes. The result is set
// before EndWithOk(), so it is ready when ShowModal() returns. With "Left" and 270 chosen,
// m_degrees becomes -270 and the settings become Dir 1 and Option 2.
void imRotateDialog::OnOK(wxCommandEvent&) {
    if (!Validate() || !TransferDataFromWindow()) return;
    double angle;
    long option;
    if (m_radio90->GetValue()) {
        angle = 90.0, option = 0;
    } else if (m_radio180->GetValue()) {
        angle = 180.0, option = 1;
    } else if (m_radio270->GetValue()) {
        angle = 270.0, option = 2;
    } else {
        // Reached when none of the fixed angles is on, which is the "Free:" case; only here does
        // the text field decide the angle.
        angle = imLeadingNumber(m_degreesText->GetValue()), option = 3;
    }
    // The direction is carried by the sign alone; `angle` itself is positive for the three fixed
    // choices.
    m_degrees = m_leftRadio->GetValue() ? -angle : angle;
    wxConfigBase* config = wxConfigBase::Get();
    config->Write("/RotateDialog/Dir", m_leftRadio->GetValue() ? 1L : 0L);
    config->Write("/RotateDialog/Option", option);
    config->Write("/RotateDialog/Degrees", m_degreesText->GetValue());
    config->Flush();
    EndWithOk();
}

void imRotateDialog::OnUpdateUI(wxUpdateUIEvent& event) {
    // The free angle can be edited only while "Free:" is on. Other ids are left alone, so their
    // state is not changed here.
    if (event.GetId() == 4007) event.Enable(m_freeRadio->GetValue());
}

// ---------------------------------------------------------------------------
// imResizeDialog

imResizeDialog::imResizeDialog(wxWindow* parent, const imImage& image)
    : kvSmartDialog(parent, wxID_ANY, wxGetTranslation("Resize"), wxDefaultPosition, wxDefaultSize,
                    wxDEFAULT_DIALOG_STYLE, wxString(), "kvSmartDialog"),
      m_image(image) {
    wxConfigBase* config = wxConfigBase::Get();
    const int W = m_image.GetWidth();
    const int H = m_image.GetHeight();
    // An image without a positive resolution is shown at 72, so that print sizes can be worked
    // out. This is a display value: GetResolution() still gives the image's own number while
    // nothing is changed.
    double r0 = m_image.GetXResolution() > 0.0 ? m_image.GetXResolution() : 72.0;

    // The three size modes are siblings in one radio group although each
    // stands in a box of its own.
    auto* pixelBox = new wxStaticBoxSizer(wxVERTICAL, this, wxString());
    auto* percentBox = new wxStaticBoxSizer(wxVERTICAL, this, wxString());
    auto* printBox = new wxStaticBoxSizer(wxVERTICAL, this, wxString());
    m_pixelRadio = new wxRadioButton(this, ID_PIXEL_RADIO, wxGetTranslation("Pixel"),
                                     wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    m_percentRadio = new wxRadioButton(this, ID_PERCENT_RADIO, wxGetTranslation("Percent"));
    m_printSizeRadio =
        new wxRadioButton(this, ID_PRINT_RADIO, wxGetTranslation("Physical Print Size"));
    // The dialog opens in pixel mode each time; the mode is not among the stored settings.
    m_pixelRadio->SetValue(true);

    // Each box is as wide as the longest text it shows ("20000.0000"), in
    // the dialog's font.
    auto field = [this](int id, const char* rtype, const wxString& text, int chars) {
        auto* box = new kvRTypeTextCtrl(this, id, rtype, text, wxDefaultPosition, wxDefaultSize, 0,
                                        kvRTypeValidator(rtype));
        // GetSizeFromTextSize() adds the control's borders to the measured width of `chars` zeros,
        // so the text itself gets the full room.
        const int width = box->GetSizeFromTextSize(box->GetTextExtent(wxString('0', chars)).x).x;
        box->SetMinSize(wxSize(width, -1));
        box->SetSize(wxSize(width, -1));
        return box;
    };
    // The last accepted size wins over the image's own; W and H serve only when nothing is stored.
    // Both texts are used again below to work out the other fields.
    wxString width = config->Read("/imResizeDialog/PixelWidth", imFormatNumber("%d", W));
    wxString height = config->Read("/imResizeDialog/PixelHeight", imFormatNumber("%d", H));
    m_pixelWidthText = field(ID_PIXEL_WIDTH, "5I,1 30000", width, 6);
    m_pixelHeightText = field(ID_PIXEL_HEIGHT, "5I,1 30000", height, 6);
    // The percent, print and aspect ratio fields start empty, and the SetFields() call at the end
    // of the constructor fills them.
    m_percentWidthText = field(ID_PERCENT_WIDTH, "F5,0.01 1000", wxString(), 10);
    m_percentHeightText = field(ID_PERCENT_HEIGHT, "F5,0.01 1000", wxString(), 10);
    m_printWidthText = field(ID_PRINT_WIDTH, "F10,0.01 1000", wxString(), 10);
    m_printHeightText = field(ID_PRINT_HEIGHT, "F10,0.01 1000", wxString(), 10);
    m_resolutionText = field(ID_RESOLUTION, "F10,0.01 20000", imFormatNumber("%8.4f", r0), 10);
    wxString units[] = {wxGetTranslation("Pixels per inch"),
                        wxGetTranslation("Pixels per centimeter")};
    m_unitsCombo = new wxComboBox(this, ID_UNITS, wxString(), wxDefaultPosition, wxDefaultSize, 2,
                                  units, wxCB_READONLY);
    kvMakeChoiceComboOneStop(m_unitsCombo);
    ResolutionType unit = m_image.GetResolutionUnits();
    // An undefined unit is shown as pixels per inch, but GetResolutionUnits() still reports it as
    // undefined until the user changes the resolution or the unit.
    if (unit == UndefinedResolution || unit == PixelsPerInchResolution) {
        m_unitsCombo->SetSelection(0);
    } else if (unit == PixelsPerCentimeterResolution) {
        m_unitsCombo->SetSelection(1);
    }
    m_methodCombo = new wxComboBox(this, ID_METHOD, wxString(), wxDefaultPosition, wxDefaultSize, 0,
                                   nullptr, wxCB_READONLY | wxCB_DROPDOWN);
    kvMakeChoiceComboOneStop(m_methodCombo);
    // "Sample" must stay at index 0 with the library's filters after it in their own order:
    // GetFilter() subtracts 1 from the selection to find the filter.
    m_methodCombo->Append(wxGetTranslation("Sample"));
    for (int i = 0; i < imImage::GetFilterCount(); ++i) {
        m_methodCombo->Append(imImage::GetFilterName(i));
    }
    long method = config->ReadLong("/imResizeDialog/Filter", 0);
    // The setting is a list index, so it is checked against the list as built now. An index
    // outside it leaves nothing selected, which GetFilter() treats as "Sample".
    if (method >= 0 && method < static_cast<long>(m_methodCombo->GetCount())) {
        m_methodCombo->SetSelection(method);
    }
    m_keepAspectCheck =
        new wxCheckBox(this, ID_KEEP_ASPECT, wxGetTranslation("Maintain Aspect Ratio of"));
    m_keepAspectCheck->SetForegroundColour(*wxBLUE);
    m_keepAspectCheck->SetValue(config->ReadLong("/imResizeDialog/MaintainAspectRatio", 1) != 0);
    m_aspectRatioText = field(ID_ASPECT_RATIO, "F10,0.0001 10000", wxString(), 10);

    // Lays out one size mode as its radio button above a width and height row; the pixel and
    // percent boxes share it.
    auto pair = [this](wxSizer* box, wxRadioButton* radio, kvRTypeTextCtrl* w, kvRTypeTextCtrl* h) {
        box->Add(radio, 0, wxALL | wxEXPAND, 5);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(Label(this, "Width:"), 1, wxALL | wxEXPAND, 5);
        row->Add(w, 1, wxALL | wxEXPAND, 5);
        row->Add(Label(this, "Height:"), 1, wxALL | wxEXPAND, 5);
        row->Add(h, 1, wxALL | wxEXPAND, 5);
        box->Add(row, 1, wxEXPAND);
    };
    pair(pixelBox, m_pixelRadio, m_pixelWidthText, m_pixelHeightText);
    pair(percentBox, m_percentRadio, m_percentWidthText, m_percentHeightText);
    printBox->Add(m_printSizeRadio, 0, wxALL | wxEXPAND, 5);
    auto* printGrid = new wxFlexGridSizer(4, 0, 0);
    printGrid->Add(Label(this, "Width:"), 0, wxALL | wxEXPAND, 5);
    printGrid->Add(m_printWidthText, 0, wxALL, 5);
    printGrid->Add(Label(this, "Height:"), 0, wxALL | wxEXPAND, 5);
    printGrid->Add(m_printHeightText, 0, wxALL, 5);
    printGrid->Add(Label(this, "Resolution:"), 0, wxALL | wxEXPAND, 5);
    printGrid->Add(m_resolutionText, 0, wxALL, 5);
    printGrid->Add(Label(this, "Units:"), 0, wxALL | wxEXPAND, 5);
    printGrid->Add(m_unitsCombo, 0, wxALL | wxEXPAND, 5);
    printBox->Add(printGrid, 0, wxEXPAND);
    auto* methodRow = new wxBoxSizer(wxHORIZONTAL);
    methodRow->Add(Label(this, "Resize Method:"), 0, wxALL | wxEXPAND, 5);
    methodRow->Add(m_methodCombo, 0, wxALL | wxEXPAND, 5);
    methodRow->Add(1, 1, 1, wxEXPAND);
    auto* aspectRow = new wxBoxSizer(wxHORIZONTAL);
    aspectRow->Add(m_keepAspectCheck, 0, wxLEFT | wxTOP | wxBOTTOM | wxEXPAND, 5);
    aspectRow->Add(m_aspectRatioText, 0, wxALL, 5);
    aspectRow->Add(1, 1, 1, wxEXPAND);

    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(pixelBox, 0, wxALL | wxEXPAND, 5);
    top->Add(percentBox, 0, wxALL | wxEXPAND, 5);
    top->Add(printBox, 0, wxALL | wxEXPAND, 5);
    top->Add(methodRow, 0, wxALL | wxEXPAND, 5);
    top->Add(aspectRow, 0, wxALL | wxEXPAND, 5);
    imFinishOperationDialog(this, top, "imageresizedialog.html", false);

    Bind(wxEVT_BUTTON, &imResizeDialog::OnOK, this, wxID_OK);
    Bind(wxEVT_UPDATE_UI, &imResizeDialog::OnUpdateUI, this);
    // Text events travel up from the child controls, so this one handler serves all eight fields.
    Bind(wxEVT_TEXT, &imResizeDialog::OnText, this);

    m_initializing = false;
    // Works out the whole set from the starting pixel size, the aspect setting, the image's size
    // and r0.
    SetFields(imInitialResizeFields(width, height, m_keepAspectCheck->GetValue(), W, H, r0));
    // Remembered only after SetFields(), which may rewrite the resolution text. Taken earlier, the
    // text could differ from the field and an untouched dialog would look edited.
    m_initialResolution = m_resolutionText->GetValue();
    m_initialUnits = m_unitsCombo->GetSelection();
    // The keyboard starts in the width of the size mode chosen, so that the
    // digits typed at once are the new size.
    kvStartKeyboardIn(this, m_pixelRadio->GetValue()     ? m_pixelWidthText
                            : m_percentRadio->GetValue() ? m_percentWidthText
                                                         : m_printWidthText);
}

imResizeDialog::~imResizeDialog() {
    kvPopHelpPage();
}

// Copies the texts as they stand, without parsing or checking, so a half-typed number is passed on
// as typed.
imResizeFields imResizeDialog::GetFields() const {
    imResizeFields f;
    f.pixelWidth = m_pixelWidthText->GetValue();
    f.pixelHeight = m_pixelHeightText->GetValue();
    f.percentWidth = m_percentWidthText->GetValue();
    f.percentHeight = m_percentHeightText->GetValue();
    f.printWidth = m_printWidthText->GetValue();
    f.printHeight = m_printHeightText->GetValue();
    f.resolution = m_resolutionText->GetValue();
    f.aspectRatio = m_aspectRatioText->GetValue();
    f.keepAspect = m_keepAspectCheck->GetValue();
    return f;
}

// Writes all eight texts back. SetValue() sends a text event at once, so without m_updating each
// write would enter OnText() and recalculate from a set that is only partly written.
void imResizeDialog::SetFields(const imResizeFields& f) {
    m_updating = true;
    auto set = [](wxTextCtrl* control, const wxString& text) {
        // An equal text is not written again, because SetValue() would move the caret in the field
        // the user is typing in.
        if (control->GetValue() != text) control->SetValue(text);
    };
    set(m_pixelWidthText, f.pixelWidth);
    set(m_pixelHeightText, f.pixelHeight);
    set(m_percentWidthText, f.percentWidth);
    set(m_percentHeightText, f.percentHeight);
    set(m_printWidthText, f.printWidth);
    set(m_printHeightText, f.printHeight);
    set(m_resolutionText, f.resolution);
    set(m_aspectRatioText, f.aspectRatio);
    m_updating = false;
}

// SetValue() sends the text event that typing sends, so OnText() updates the dependent fields
// before this returns. `id` must be that of one of the text fields, since the cast is unchecked.
void imResizeDialog::TypeInto(int id, const wxString& text) {
    static_cast<wxTextCtrl*>(FindWindow(id))->SetValue(text);
}

void imResizeDialog::OnText(wxCommandEvent& event) {
    if (m_updating || m_initializing) return;
    // Combo boxes can send text events too; only real text fields go further.
    if (dynamic_cast<wxTextCtrl*>(event.GetEventObject()) == nullptr) return;
    static const struct {
        int id;
        imResizeField field;
    } fields[] = {
        {ID_PIXEL_WIDTH, imResizeField::PixelWidth},
        {ID_PIXEL_HEIGHT, imResizeField::PixelHeight},
        {ID_PERCENT_WIDTH, imResizeField::PercentWidth},
        {ID_PERCENT_HEIGHT, imResizeField::PercentHeight},
        {ID_PRINT_WIDTH, imResizeField::PrintWidth},
        {ID_PRINT_HEIGHT, imResizeField::PrintHeight},
        {ID_RESOLUTION, imResizeField::Resolution},
        {ID_ASPECT_RATIO, imResizeField::AspectRatio},
    };
    for (const auto& entry : fields) {
        if (entry.id != event.GetId()) continue;
        // The edited control already holds its new text, so this snapshot mixes the new value with
        // the old dependent ones. `entry.field` tells the calculation which of them to start from.
        imResizeFields f = GetFields();
        imResizeFieldEdited(f, entry.field, m_image.GetWidth(), m_image.GetHeight());
        SetFields(f);
        return;
    }
}

// Enables only the fields of the chosen size mode, and the ratio only while the aspect box is
// ticked. Disabled fields are still rewritten by SetFields().
void imResizeDialog::OnUpdateUI(wxUpdateUIEvent& event) {
    switch (event.GetId()) {
        case ID_PIXEL_WIDTH:
        case ID_PIXEL_HEIGHT:
            event.Enable(m_pixelRadio->GetValue());
            break;
        case ID_PERCENT_WIDTH:
        case ID_PERCENT_HEIGHT:
            event.Enable(m_percentRadio->GetValue());
            break;
        case ID_PRINT_WIDTH:
        case ID_PRINT_HEIGHT:
        case ID_RESOLUTION:
        case ID_UNITS:
            event.Enable(m_printSizeRadio->GetValue());
            break;
        case ID_ASPECT_RATIO:
            event.Enable(m_keepAspectCheck->GetValue());
            break;
        default:
            break;
    }
}

// The pixel fields are read in every mode, so a size given in percent or print units reaches the
// caller only through the recalculation that OnText() runs after each edit.
wxSize imResizeDialog::GetPixelSize() const {
    return wxSize(imLeadingInt(m_pixelWidthText->GetValue()),
                  imLeadingInt(m_pixelHeightText->GetValue()));
}

double imResizeDialog::GetResolution() const {
    // The comparison is on the text, not the number. A resolution of 28.346457 is formatted with
    // four decimals as 28.3465; left alone, the image's full value is returned instead of the
    // rounded one. Typing a digit and deleting it again also counts as unchanged.
    if (m_resolutionText->GetValue() == m_initialResolution &&
        m_unitsCombo->GetSelection() == m_initialUnits) {
        return m_image.GetXResolution();
    }
    return imLeadingNumber(m_resolutionText->GetValue());
}

int imResizeDialog::GetResolutionUnits() const {
    // This must be the same test as in GetResolution(), so that number and unit both come from the
    // image or both from the controls.
    if (m_resolutionText->GetValue() == m_initialResolution &&
        m_unitsCombo->GetSelection() == m_initialUnits) {
        return m_image.GetResolutionUnits();
    }
    switch (m_unitsCombo->GetSelection()) {
        case 0:
            return PixelsPerInchResolution;
        case 1:
            return PixelsPerCentimeterResolution;
        // With no unit selected, which happens when the image's unit is none of those the
        // constructor handles, an edited resolution is returned without a unit.
        default:
            return UndefinedResolution;
    }
}

int imResizeDialog::GetFilter() const {
    int s = m_methodCombo->GetSelection();
    // Covers both "Sample" (0) and no selection (-1). Otherwise the list is one ahead of the
    // library's: selection 3 gives GetFilterType(2).
    if (s <= 0) return 0;
    return static_cast<int>(imImage::GetFilterType(s - 1));
}

void imResizeDialog::OnOK(wxCommandEvent&) {
    if (!Validate() || !TransferDataFromWindow()) return;
    wxConfigBase* config = wxConfigBase::Get();
    // Only the pixel size is stored. Percent, print size and ratio are worked out again from it on
    // the next opening, and the resolution and unit come from the image.
    config->Write("/imResizeDialog/PixelWidth", m_pixelWidthText->GetValue());
    config->Write("/imResizeDialog/PixelHeight", m_pixelHeightText->GetValue());
    // This is the list index, which the constructor reads back, and not the filter number that
    // GetFilter() returns.
    config->Write("/imResizeDialog/Filter", static_cast<long>(m_methodCombo->GetSelection()));
    config->Write("/imResizeDialog/MaintainAspectRatio", m_keepAspectCheck->GetValue() ? 1L : 0L);
    config->Flush();
    EndWithOk();
}
