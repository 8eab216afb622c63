// The contact-sheet page setup dialog. See image_set_page_setup_dialog.h.
#include "browser/image_set_page_setup_dialog.h"

#include "browser/select_fields_dialog.h"
#include "catalog/photheca.h"
#include "foundation/dialog_focus.h"
#include "foundation/help_pages.h"
#include "foundation/message_box.h"
#include "foundation/rtype_ctrl.h"
#include "foundation/small_widgets.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/config.h>
#include <wx/fontdlg.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/numformatter.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/valgen.h>

namespace {

// Shows the page layout in text fields, check boxes and two further dialogs, and stores it on Ok.
// The constructor fills m_settings, program default first and Photheca second, and builds the
// controls from it. Values come back by three routes: header, footer and two check boxes through
// validators bound to m_settings; margins, grid, padding and starting page by parsing in OnOK;
// font and fields straight from OnFont and OnFields. OnOK checks the text fields, gathers the
// values, saves to the Photheca and then, if asked, to the program default.
const char kPrefix[] = "/ImageSetPrintout/";
const char kInchesRType[] = "F10,0 3";
const char kCountRType[] = "2I,1 99";
const char kTextRType[] = "A100";
const char kPageRType[] = "3I,1 999";

// "%g" with a decimal point, whatever the user's locale (the fields' rtype
// reads a point).
wxString FormatInchesField(double value) {
    // The "%g" form drops trailing zeros, so 0.5 shows as "0.5" and not as "0.500000". In a locale
    // with a decimal comma it yields "0,125", which the replacement turns into "0.125".
    wxString text = wxString::Format("%g", value);
    const wxChar separator = wxNumberFormatter::GetDecimalSeparator();
    if (separator != '.') text.Replace(wxString(separator), ".");
    return text;
}

// The counterpart of FormatInchesField: it reads a decimal point in every locale and gives 0 for
// text that is no number.
double ReadInches(const wxString& text) {
    double value = 0;
    return text.Strip(wxString::both).ToCDouble(&value) ? value : 0;
}

// Unreadable text gives 0. A row or column count of 0 stored that way is raised to 1 when the
// settings are next loaded.
long ReadCount(const wxString& text) {
    long value = 0;
    return text.Strip(wxString::both).ToLong(&value) ? value : 0;
}

void Label(wxWindow* parent, wxSizer* grid, const wxString& text) {
    grid->Add(new kvColoredStaticText(parent, wxID_ANY, text, *wxBLUE, wxDefaultPosition,
                                      wxDefaultSize, wxALIGN_RIGHT),
              0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, 5);
}

// Adds one text field to the grid, with the same rtype for the control and its validator. Given
// `bound`, the validator carries the text into that string; fields made without it are parsed by
// hand in OnOK.
wxTextCtrl* Field(wxWindow* parent, wxSizer* grid, wxWindowID id, const char* rtype,
                  const wxString& value, int width, wxString* bound = nullptr) {
    auto* field = new kvRTypeTextCtrl(parent, id, rtype, value, wxDefaultPosition,
                                      wxSize(width, -1), 0, kvRTypeValidator(rtype, bound));
    grid->Add(field, 0, wxALL, 5);
    return field;
}

// A field of inches at least `width` wide, and wide enough for its value
// ("0.125" would show cut in a box of 50 pixels), with room for two digits
// more: before the box is realized the toolkit reckons its inner padding a
// few pixels short.
wxTextCtrl* InchesField(wxWindow* parent, wxSizer* grid, double value, int width) {
    wxTextCtrl* field =
        Field(parent, grid, ID_PAGE_SETUP_LAYOUT, kInchesRType, FormatInchesField(value), width);
    // Measured with the field's own font, and widened by two average characters: a value 36 pixels
    // wide with characters of 8 asks for 52 pixels of text room.
    const int text = field->GetTextExtent(field->GetValue()).x + 2 * field->GetCharWidth();
    const int needed = field->GetSizeFromTextSize(text).x;
    // Only widens: a short value keeps the common width, so the fields line up.
    if (needed > width) field->SetMinSize(wxSize(needed, -1));
    return field;
}

}  // namespace

// The two loads must keep this order, because the second one overwrites members for which the
// Photheca has its own value. Both run before the controls are built, since these take their first
// text from m_settings.
PageSetupDialog::PageSetupDialog(wxWindow* parent, ptPhotheca* photheca)
    : kvSmartDialog(parent, wxID_ANY, _("Page Setup"), wxDefaultPosition, wxDefaultSize,
                    wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX),
      m_photheca(photheca) {
    wxConfigBase* config = wxConfigBase::Get();
    m_settings.LoadFromConfig(config, kPrefix);
    m_settings.LoadFromPhotheca(config, m_photheca, kPrefix);

    // Margins
    auto* margins = new wxStaticBoxSizer(wxVERTICAL, this, _("Margins (inches)"));
    // Controls inside a wxStaticBoxSizer are made children of its static box, so each of the three
    // groups switches `box` before adding its fields.
    wxWindow* box = margins->GetStaticBox();
    auto* grid = new wxFlexGridSizer(4, 0, 0);
    // Values and labels follow the order of LayoutField, because the loop below uses the enum
    // value as the index into both arrays and into m_layout.
    const double marginValues[] = {m_settings.LMargin, m_settings.RMargin, m_settings.TMargin,
                                   m_settings.BMargin};
    const wxString marginLabels[] = {_("Left:"), _("Right:"), _("Top:"), _("Bottom:")};
    for (int i = LEFT; i <= BOTTOM; ++i) {
        Label(box, grid, marginLabels[i]);
        m_layout[i] = InchesField(box, grid, marginValues[i], 50);
    }
    margins->Add(grid, 0, wxALL, 5);

    // Layout
    auto* layout = new wxStaticBoxSizer(wxVERTICAL, this, _("Layout"));
    box = layout->GetStaticBox();
    grid = new wxFlexGridSizer(4, 0, 0);
    Label(box, grid, _("Rows:"));
    m_layout[ROWS] = Field(box, grid, ID_PAGE_SETUP_LAYOUT, kCountRType,
                           wxString::Format("%d", m_settings.Rows), 50);
    Label(box, grid, _("Columns:"));
    m_layout[COLS] = Field(box, grid, ID_PAGE_SETUP_LAYOUT, kCountRType,
                           wxString::Format("%d", m_settings.Cols), 50);
    Label(box, grid, _("Padding (inches):"));
    m_layout[PADDING] = InchesField(box, grid, m_settings.Padding, 50);
    // The six controls so far leave the second row of the four-column grid half full; two spacers
    // complete it, giving eight cells.
    grid->Add(1, 1, 0, wxALL, 5);
    grid->Add(1, 1, 0, wxALL, 5);
    layout->Add(grid, 0, wxALL, 5);

    // Misc
    auto* misc = new wxStaticBoxSizer(wxVERTICAL, this, _("Misc"));
    box = misc->GetStaticBox();
    grid = new wxFlexGridSizer(2, 0, 0);
    Label(box, grid, _("Header:"));
    // Header and footer are bound to m_settings, so TransferDataFromWindow in OnOK stores them and
    // no line there reads these fields.
    m_header = Field(box, grid, wxID_ANY, kTextRType, m_settings.Header, 150, &m_settings.Header);
    Label(box, grid, _("Footer:"));
    m_footer = Field(box, grid, wxID_ANY, kTextRType, m_settings.Footer, 150, &m_settings.Footer);
    misc->Add(grid, 0, wxALL, 5);
    // The validator sets the box from the flag when the dialog is initialized and writes it back
    // on transfer, so no initial SetValue is needed.
    m_pageNumbers = new wxCheckBox(box, wxID_ANY, _("Print Page Numbers"), wxDefaultPosition,
                                   wxDefaultSize, 0, wxGenericValidator(&m_settings.DoPageNumbers));
    m_pageNumbers->SetToolTip(_("Check to print page numbers"));
    misc->Add(m_pageNumbers, 0, wxALL, 5);
    grid = new wxFlexGridSizer(2, 0, 0);
    Label(box, grid, _("Starting Page Number:"));
    // The field has an ID of its own, by which OnUpdateUI finds it. Its validator is not bound to
    // a member, so OnOK parses the number.
    m_startPage = new kvRTypeTextCtrl(
        box, ID_PAGE_SETUP_START_PAGE, kPageRType, wxString::Format("%d", m_settings.StartPageNum),
        wxDefaultPosition, wxDefaultSize, 0, kvRTypeValidator(kPageRType));
    grid->Add(m_startPage, 0, wxALL, 5);
    misc->Add(grid, 0, wxALL, 5);
    m_thumbnails = new wxCheckBox(box, wxID_ANY, _("Use Thumbnails"), wxDefaultPosition,
                                  wxDefaultSize, 0, wxGenericValidator(&m_settings.UseThumbnails));
    m_thumbnails->SetToolTip(_("Check to print from thumbnails, uncheck to use full image"));
    misc->Add(m_thumbnails, 0, wxALL, 5);

    // A choice for this one Ok and no part of the settings: it has no validator, starts unchecked
    // and is read only in OnOK.
    m_saveDefault = new wxCheckBox(this, wxID_ANY, _("Save as default page setup"));

    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(margins, 1, wxEXPAND | wxALL, 5);
    left->Add(layout, 1, wxEXPAND | wxALL, 5);
    left->Add(misc, 0, wxEXPAND | wxALL, 5);
    left->Add(m_saveDefault, 0, wxALL, 5);
    auto* right = new wxBoxSizer(wxVERTICAL);
    right->Add(new wxButton(this, ID_PAGE_SETUP_FONT, _("&Font")), 0, wxEXPAND | wxALL, 5);
    right->Add(new wxButton(this, ID_PAGE_SETUP_FIELDS, _("F&ields")), 0, wxEXPAND | wxALL, 5);
    auto* main = new wxBoxSizer(wxHORIZONTAL);
    main->Add(left, 1, wxEXPAND);
    main->Add(right, 0);

    wxSizer* buttons = CreateButtonRow(kvBUTTONS_HELP_OK_CANCEL);

    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(main, 1, wxEXPAND | wxALL, 5);
    top->Add(buttons, 0, wxEXPAND | wxALL, 5);
    SetAutoLayout(true);
    SetSizer(top);
    top->Fit(this);
    // Taken after Fit, so the size that shows all the controls becomes the smallest allowed.
    SetMinSize(GetSize());
    Centre(wxBOTH);

    // The keyboard starts in the first field, Left.
    kvStartKeyboardIn(this, m_layout[LEFT]);
    Bind(wxEVT_BUTTON, &PageSetupDialog::OnOK, this, wxID_OK);
    Bind(wxEVT_UPDATE_UI, &PageSetupDialog::OnUpdateUI, this);
    Bind(wxEVT_BUTTON, &PageSetupDialog::OnFont, this, ID_PAGE_SETUP_FONT);
    Bind(wxEVT_BUTTON, &PageSetupDialog::OnFields, this, ID_PAGE_SETUP_FIELDS);
    InstallHelpAccelerator();
    // The destructor pops this page, so the two calls must stay paired.
    kvPushHelpPage("pagesetupdialog.html");
}

PageSetupDialog::~PageSetupDialog() {
    kvPopHelpPage();
}

// Bound without an ID, so it sees the update events of all the controls and acts on one. The
// starting page can be edited only while page numbers are switched on.
void PageSetupDialog::OnUpdateUI(wxUpdateUIEvent& event) {
    if (event.GetId() == ID_PAGE_SETUP_START_PAGE) event.Enable(m_pageNumbers->GetValue());
}

// Changes only the dialog's copy of the settings. Cancel, or a font that is not valid, leaves the
// earlier one in place.
void PageSetupDialog::OnFont(wxCommandEvent& /*event*/) {
    wxFontData data;
    data.SetInitialFont(m_settings.Font);
    wxFontDialog dialog(this, data);
    if (dialog.ShowModal() != wxID_OK) return;
    const wxFont chosen = dialog.GetFontData().GetChosenFont();
    if (chosen.IsOk()) m_settings.Font = chosen;
}

void PageSetupDialog::OnFields(wxCommandEvent& /*event*/) {
    // The field dialog works on a copy, which is taken over only after its Ok, so cancelling it
    // changes nothing. The copy is declared before the dialog that points to it and so outlives
    // it.
    SelectFieldsData data;
    data.fields = m_settings.Fields;
    data.centerFields = m_settings.CenterFields;
    data.displayFieldNames = m_settings.DisplayFieldNames;
    SelectFieldsDialog dialog(this, &data, m_photheca, false);
    if (kvShowModalOver(dialog, dialog.GetParent()) != wxID_OK) return;
    m_settings.Fields = data.fields;
    m_settings.CenterFields = data.centerFields;
    m_settings.DisplayFieldNames = data.displayFieldNames;
}

void PageSetupDialog::OnOK(wxCommandEvent& /*event*/) {
    // One fault per Ok, in the order of the fields; the starting page number
    // is checked also while it is disabled, because it is stored.
    wxWindow* const checked[] = {
        m_layout[LEFT], m_layout[RIGHT],   m_layout[TOP], m_layout[BOTTOM], m_layout[ROWS],
        m_layout[COLS], m_layout[PADDING], m_header,      m_footer,         m_startPage};
    // The first field that fails ends the handler before anything in m_settings is changed, and
    // the dialog stays open.
    for (wxWindow* field : checked) {
        wxValidator* validator = field->GetValidator();
        if (validator != nullptr && !validator->Validate(this)) return;
    }
    // From here the header, the footer and the two bound flags are in m_settings; the numbers
    // follow by hand.
    if (!TransferDataFromWindow()) return;
    m_settings.Rows = static_cast<int>(ReadCount(m_layout[ROWS]->GetValue()));
    m_settings.Cols = static_cast<int>(ReadCount(m_layout[COLS]->GetValue()));
    m_settings.Padding = ReadInches(m_layout[PADDING]->GetValue());
    m_settings.LMargin = ReadInches(m_layout[LEFT]->GetValue());
    m_settings.RMargin = ReadInches(m_layout[RIGHT]->GetValue());
    m_settings.TMargin = ReadInches(m_layout[TOP]->GetValue());
    m_settings.BMargin = ReadInches(m_layout[BOTTOM]->GetValue());
    m_settings.StartPageNum = static_cast<int>(ReadCount(m_startPage->GetValue()));
    wxConfigBase* config = wxConfigBase::Get();
    // A null Photheca counts as saved, so m_photheca is not null when its error text is asked for.
    if (!m_settings.SaveToPhotheca(config, m_photheca, kPrefix)) {
        // The dialog stays open with everything the user set.
        wxLogError(_("Unable to save the page setup: %s"), m_photheca->GetLastErrorText());
        return;
    }
    // Comes after the Photheca has accepted the layout, so a refused save leaves the program
    // default as it was.
    if (m_saveDefault->GetValue()) {
        m_settings.SaveToConfig(config, kPrefix);
        config->Flush();
    }
    EndWithOk();
}
