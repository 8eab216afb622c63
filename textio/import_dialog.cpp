// The import dialog. See import_dialog.h.
#include "textio/import_dialog.h"

#include "admin/image_prop_dialog.h"
#include "admin/image_properties.h"
#include "app/app_utils.h"
#include "foundation/grid_selection.h"
#include "foundation/help_pages.h"
#include "foundation/message_box.h"
#include "foundation/quoted_line_stream.h"
#include "foundation/rtype_ctrl.h"
#include "foundation/small_widgets.h"
#include "foundation/stream_utils.h"
#include "foundation/text_utils.h"
#include "foundation/wizard_pager.h"
#include "textio/text_import.h"
#include "textio/textio_ids.h"
#include "textio/textio_settings.h"
#include "textio/wizard_rows.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/config.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/grid.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/wfstream.h>

#include <algorithm>
#include <memory>
#include <sys/stat.h>
#include <utility>

namespace {

// The most bytes the preview takes into one line.
constexpr size_t kPreviewLineBytes = 64 * 1024;

// Follows symbolic links, so a link to a plain file passes, while a folder, a named pipe or a
// device fails. The preview reads again at each change of the file name box, and opening a named
// pipe there could block the GUI thread.
bool IsRegularFile(const wxString& path) {
    struct stat status;
    return !path.empty() && stat(path.fn_str(), &status) == 0 && S_ISREG(status.st_mode);
}

}  // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(ImportDialog, kvSmartDialog)
    EVT_BUTTON(wxID_OK, ImportDialog::OnFinish)
    EVT_BUTTON(ID_TEXTIO_BROWSE, ImportDialog::OnBrowse)
    EVT_COMBOBOX(ID_TEXTIO_DELIMITER_CHOICE, ImportDialog::OnSeparatorSelected)
    EVT_COMBOBOX(ID_TEXTIO_QUOTE_CHOICE, ImportDialog::OnSeparatorSelected)
    EVT_COMBOBOX(ID_TEXTIO_ESCAPE_CHOICE, ImportDialog::OnSeparatorSelected)
    EVT_TEXT(ID_TEXTIO_FILENAME, ImportDialog::OnFileNameChanged)
    EVT_TEXT(ID_TEXTIO_FIRST_DATA_LINE, ImportDialog::OnFirstDataLineChanged)
    EVT_TEXT(ID_TEXTIO_DELIMITER_TEXT, ImportDialog::OnSeparatorTextChanged)
    EVT_TEXT(ID_TEXTIO_QUOTE_TEXT, ImportDialog::OnSeparatorTextChanged)
    EVT_TEXT(ID_TEXTIO_ESCAPE_TEXT, ImportDialog::OnSeparatorTextChanged)
    EVT_CHECKBOX(ID_TEXTIO_FIRST_LINE, ImportDialog::OnFirstLineToggled)
    EVT_UPDATE_UI(wxID_ANY, ImportDialog::OnUpdateUI)
    EVT_BUTTON(ID_TEXTIO_DEFAULT_PROPERTIES, ImportDialog::OnDefaultProperties)
    EVT_GRID_CELL_CHANGED(ImportDialog::OnGridCellChanged)
wxEND_EVENT_TABLE();
// clang-format on

ImportDialog::ImportDialog(wxWindow* parent, ImportSettings* settings, ptPhotheca* photheca)
    : kvSmartDialog(parent, wxID_ANY, _("Import from Text File"), wxDefaultPosition,
                    wxSize(550, 550), wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER,
                    "ImportDialog"),
      m_settings(settings),
      m_photheca(photheca) {
    // The wizard's controls sit on page panels, not directly on the dialog. This style makes the
    // Validate and TransferDataFromWindow calls of OnFinish go down into such panels.
    SetExtraStyle(GetExtraStyle() | wxWS_EX_VALIDATE_RECURSIVELY);
    // Must come before CreateFieldGrid, which copies the target names into the choice editor of
    // the second column.
    BuildTargetFieldList();

    const bool wizard = wxConfigBase::Get()->ReadLong("/UseWizards", 1) != 0;
    // The builders below capture locals by reference and are therefore good only while the
    // constructor runs. Both layouts use them, so a row changed here changes in the wizard and in
    // the single form alike.
    ImportSettings& s = *m_settings;
    // The rows of the input file and its properties, on `parent`.
    auto fileRow = [&](wxWindow* holder, wxSizer* grid) {
        // The row gets the address of the setting itself: OnFinish never copies the name from the
        // control, it only trims s.Filename after TransferDataFromWindow.
        m_filenameText =
            AddFileRow(holder, grid, _("Input Filename:"), &s.Filename, wxSize(200, -1));
    };
    auto propertyRows = [&](wxWindow* holder, wxSizer* grid) {
        m_delimiter = CreateSeparatorRow(holder, grid, _("Field Delimiter:"), DelimiterChoices(),
                                         s.FieldDelimiter, ID_TEXTIO_DELIMITER_CHOICE,
                                         ID_TEXTIO_DELIMITER_TEXT);
        m_quote = CreateSeparatorRow(holder, grid, _("Quote Char:"), QuoteChoices(), s.QuoteChar,
                                     ID_TEXTIO_QUOTE_CHOICE, ID_TEXTIO_QUOTE_TEXT);
        m_escape = CreateSeparatorRow(holder, grid, _("Escape Char:"), EscapeChoices(),
                                      s.EscapeChar, ID_TEXTIO_ESCAPE_CHOICE, ID_TEXTIO_ESCAPE_TEXT);
        // Adds two cells where each separator row adds three. On the three-column grid of the
        // single form a row placed after this one would start in the third column, so this row
        // stays last.
        grid->Add(TextioLabel(holder, _("First Data Line:")), 0, wxALL | wxALIGN_RIGHT, 5);
        m_firstDataLineText =
            new kvRTypeTextCtrl(holder, ID_TEXTIO_FIRST_DATA_LINE, "4I,0 9999",
                                wxString::Format("%ld", s.FirstDataLine), wxDefaultPosition,
                                wxSize(50, -1), 0, kvRTypeValidator("4I,0 9999"));
        grid->Add(m_firstDataLineText, 0, wxALL, 5);
    };
    auto fieldBox = [&](wxWindow* holder) {
        auto* box = new wxStaticBoxSizer(new wxStaticBox(holder, wxID_ANY, _("Fields to Import")),
                                         wxVERTICAL);
        m_fieldGrid = CreateFieldGrid(holder);
        box->Add(m_fieldGrid, 1, wxEXPAND | wxALL, 5);
        return box;
    };
    auto firstLineCheck = [&](wxWindow* holder) {
        m_firstLineCheck = new wxCheckBox(holder, ID_TEXTIO_FIRST_LINE,
                                          _("First Line Contains Field Definitions"));
        // Setting the value from code sends no check box event, so OnFirstLineToggled does not run
        // here; the constructor's end reads the preview once for all controls.
        m_firstLineCheck->SetValue(s.FirstLineIsFieldDefs);
        return m_firstLineCheck;
    };
    auto optionChecks = [&](wxWindow* holder, wxSizer* column) {
        auto add = [&](int id, const wxString& label, const wxString& tip, bool value) {
            auto* check = new wxCheckBox(holder, id, label);
            check->SetValue(value);
            if (!tip.empty()) check->SetToolTip(tip);
            column->Add(check, 0, wxALL, 5);
            return check;
        };
        m_useDefaultsCheck =
            add(wxID_ANY, _("Use Default Properties on Insert"),
                _("Check to enable use of image property defaults"), s.UseDefaults);
        m_copyFilesCheck =
            add(ID_TEXTIO_COPY_FILES, _("Store image files in database"), "", s.CopyFiles);
        // Has an id of its own because OnUpdateUI looks for it, to enable the box only while the
        // box that stores the files is checked.
        m_removeFilesCheck =
            add(ID_TEXTIO_REMOVE_FILES, _("Remove image files after insert"), "", s.RemoveFiles);
        m_skipDupsCheck = add(ID_TEXTIO_SKIP_DUPS, _("Skip duplicate files"), "", s.SkipDups);
        m_ignoreMetaDataCheck =
            add(ID_TEXTIO_IGNORE_META_DATA, _("Ignore Meta Data"),
                _("Check to ignore meta data fields (i.e. EXIF) in image(s)"), s.IgnoreMetaData);
    };

    auto* top = new wxBoxSizer(wxVERTICAL);
    if (wizard) {
        // Each opening starts from the dialog's first size (the pages'
        // minimum where it is larger), not from the size the last use left.
        // At a smaller start the toolkit lays a check box of the options
        // page out at one pixel on the way to the fitted size.
        SetSize(-1, -1, 550, 550);
        // Each layout pushes exactly one help page, and the destructor pops one. A layout without
        // a push would unbalance the help stack.
        kvPushHelpPage("importwizard.html");
        SetTitle(_("Import from Text File Wizard"));
        m_pager = new kvWizardPager(this, ID_TEXTIO_BACK, ID_TEXTIO_NEXT);
        // The order in which pages are added gives their numbers: 0 file, 1 properties, 2 mapping,
        // 3 options. CanAdvance and MayLeavePage test these numbers, so moving or inserting a page
        // means changing both.
        AddGridWizardPage(m_pager, _("Select input file."), true, fileRow);
        AddGridWizardPage(m_pager, _("Select input file properties."), false, propertyRows,
                          [&](wxWindow* page, wxSizer* column) {
                              column->Add(firstLineCheck(page), 0, wxALL, 5);
                          });
        kvAddHeadedWizardPage(
            m_pager, _("Select fields to map input data to."), *wxBLUE,
            [&](wxPanel* page, wxSizer* sizer) { sizer->Add(fieldBox(page), 1, wxEXPAND, 0); });
        kvAddHeadedWizardPage(
            m_pager,
            _("Determine how properties are to be handled, whether image\n"
              "files are to be stored in the Photheca or accessed where\n"
              "they are currently located, and whether or not to skip\n"
              "duplicate files."),
            *wxBLUE, [&](wxPanel* page, wxSizer* sizer) {
                auto* row = new wxBoxSizer(wxHORIZONTAL);
                auto* column = new wxBoxSizer(wxVERTICAL);
                optionChecks(page, column);
                row->Add(column, 1, wxEXPAND, 0);
                // The same id as the extra button of the single form, so one event table entry
                // serves both.
                row->Add(new wxButton(page, ID_TEXTIO_DEFAULT_PROPERTIES, _("&Default Properties")),
                         0, wxALL, 5);
                sizer->Add(row, 1, wxEXPAND, 0);
            });
        // These callbacks capture only `this`, since they are called after the constructor's
        // locals are gone. CanAdvance answers quietly, while MayLeavePage may report an error.
        m_pager->SetCanAdvance([this](int page) { return CanAdvance(page); });
        m_pager->SetLeaveCheck([this](int page) { return MayLeavePage(page); });
        // The wizard ends through the same OnFinish as the OK button of the single form, so both
        // run the same checks.
        StartTextWizard(top, m_pager, [this](wxCommandEvent& event) { OnFinish(event); });
    } else {
        SetSize(-1, -1, 500, 560);
        kvPushHelpPage("importdialog.html");
        auto* grid = new wxFlexGridSizer(3, 0, 0);
        fileRow(this, grid);
        propertyRows(this, grid);
        wxSizer* box = fieldBox(this);
        wxSizer* buttons = CreateButtonRow(
            kvBUTTONS_HELP_OK_CANCEL, {{ID_TEXTIO_DEFAULT_PROPERTIES, _("&Default Properties")}});
        top->Add(grid, 0, wxEXPAND | wxALL, 5);
        top->Add(firstLineCheck(this), 0, wxALL, 5);
        top->Add(box, 1, wxEXPAND | wxALL, 5);
        optionChecks(this, top);
        top->Add(buttons, 0, wxEXPAND | wxALL, 5);
    }
    // The sizer also turns the dialog's layout on.
    SetSizer(top);
    Fit();
    // Centred only after Fit, since the position depends on the final size.
    CentreOnParent(wxBOTH);
    InstallHelpAccelerator();
    // From here on every control exists. Until now ReadPreviewLines, ParsePreview and OnUpdateUI
    // returned at once, so an event sent while the controls were being made could not reach a null
    // pointer.
    m_ready = true;
    // First read, then parse: ParsePreview works only on the two lines that ReadPreviewLines has
    // kept.
    ReadPreviewLines();
    ParsePreview();
}

ImportDialog::~ImportDialog() {
    kvPopHelpPage();
}

// With a catalog the targets are the fields it offers; without one only the general fields, whose
// id equals their position. Positions in this list are what m_rowTargets stores, so rebuilding the
// list while the grid has rows would make those positions stale.
void ImportDialog::BuildTargetFieldList() {
    m_targetFields.Clear();
    if (m_photheca != nullptr) {
        GetOfferedFields(*m_photheca, true, m_targetFields);
    } else {
        for (int i = 0; i < FIELD_MAP_GENERAL_COUNT; ++i)
            m_targetFields.Add(FieldMap(i, ImportExportFieldNames[i]));
    }
}

wxGrid* ImportDialog::CreateFieldGrid(wxWindow* parent) {
    auto* grid = new wxGrid(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                            wxSUNKEN_BORDER | wxWANTS_CHARS);
    // Starts without rows; ParsePreview adds one for each column of the sample line.
    grid->CreateGrid(0, 2, wxGrid::wxGridSelectCells);
    grid->SetColLabelValue(0, _("Parsed Field Data"));
    grid->SetColSize(0, 300);
    grid->SetColLabelValue(1, _("Import Field"));
    grid->SetColSize(1, 200);
    grid->SetRowLabelSize(0);
    grid->SetColLabelAlignment(wxALIGN_LEFT, wxALIGN_TOP);
    kvKeepGridSelectionReadable(grid);
    // A column attribute also holds for rows appended later, so ParsePreview need not set it
    // again. The grid takes over the attribute, which is why it is not released here.
    auto* readOnly = new wxGridCellAttr;
    readOnly->SetReadOnly(true);
    grid->SetColAttr(0, readOnly);
    wxArrayString names;
    for (size_t i = 0; i < m_targetFields.GetCount(); ++i) names.Add(m_targetFields[i].FieldName);
    auto* choice = new wxGridCellAttr;
    // False forbids free text: the user can only pick one of the listed names, which
    // FindTargetField can then find again.
    choice->SetEditor(new wxGridCellChoiceEditor(names, false));
    grid->SetColAttr(1, choice);
    // Room for several columns of the file whatever the preview holds now:
    // the grid starts empty, and its best size would be its header alone.
    // A horizontal scroll bar, when the columns are wider, takes its own room.
    const int scrollBar = std::max(0, wxSystemSettings::GetMetric(wxSYS_HSCROLL_Y, grid));
    // With columns of 300 and 200 the least width is 504. The height has room for the header and
    // six rows.
    grid->SetMinSize(
        wxSize(grid->GetColSize(0) + grid->GetColSize(1) + 4,
               grid->GetColLabelSize() + 6 * grid->GetDefaultRowSize() + 4 + scrollBar));
    return grid;
}

// Leading blanks are kept, so a header " Name" does not find a target "Name", while "Name  " does.
// Of several targets with one name the first wins, which is why rows remember a position as well.
int ImportDialog::FindTargetField(const wxString& text) const {
    const wxString wanted = kvTrimRight(text);
    for (size_t i = 0; i < m_targetFields.GetCount(); ++i)
        if (kvTrimRight(m_targetFields[i].FieldName) == wanted) return static_cast<int>(i);
    return -1;
}

int ImportDialog::FindStoredTarget(const FieldMap& item) const {
    // Below FIELD_MAP_CUSTOM_BASE the id alone decides; from there up the name must agree too. A
    // custom field stored as "Place" and since renamed "Location" is passed over here and found by
    // its id in the next loop.
    for (size_t i = 0; i < m_targetFields.GetCount(); ++i)
        if (m_targetFields[i].FieldId == item.FieldId &&
            (item.FieldId < FIELD_MAP_CUSTOM_BASE ||
             kvTrimRight(m_targetFields[i].FieldName) == kvTrimRight(item.FieldName)))
            return static_cast<int>(i);
    // A renamed custom field or category keeps its id: take the id alone when
    // it is not ambiguous, else the name.
    for (size_t i = 0; i < m_targetFields.GetCount(); ++i)
        if (m_targetFields[i].FieldId == item.FieldId && item.FieldId != FIELD_MAP_NONE)
            return static_cast<int>(i);
    return FindTargetField(item.FieldName);
}

// The number of lines to skip before the header or the sample line. " 12" gives 12; an empty text,
// "3x" and "-3" give 0. The reset matters because a failed conversion may still have written to
// `number`.
long ImportDialog::FirstDataLineNumber() const {
    long number = 0;
    if (!m_firstDataLineText->GetValue().Trim(false).ToLong(&number) || number < 0) number = 0;
    return number;
}

void ImportDialog::ReadPreviewLines() {
    // Cleared before anything can fail, so each early return below leaves both lines empty.
    // ParsePreview then shows an empty grid instead of columns from the file named before.
    m_headerLine.clear();
    m_sampleLine.clear();
    if (!m_ready) return;
    const wxString name = m_filenameText->GetValue();
    if (!IsRegularFile(name)) return;
    std::unique_ptr<wxFileInputStream> file = kvOpenRegularFile(name);
    if (!file) return;
    kvQuotedLineStream reader(*file);
    // Takes the characters through ChosenSeparator, not ReadSeparators, because the preview runs
    // while the user types and must not report errors.
    reader.m_quoteChar = ChosenSeparator(m_quote);
    reader.m_escapeChar = ChosenSeparator(m_escape);
    reader.m_maxLineBytes = kPreviewLineBytes;
    wxString line;
    for (long skip = FirstDataLineNumber(); skip > 0; --skip)
        if (!reader.ReadLine(line)) return;
    if (m_firstLineCheck->GetValue()) reader.ReadLine(m_headerLine);
    reader.ReadLine(m_sampleLine);
}

// Rebuilds the grid and m_rowTargets together, so that entry i always belongs to row i. Targets
// are worked out anew from the header or the stored mapping; choices made in the grid since the
// last call are not carried over.
void ImportDialog::ParsePreview() {
    if (!m_ready) return;
    // Holds back repainting until EndBatch. The two must stay paired, so no return may be added
    // between them.
    m_fieldGrid->BeginBatch();
    if (m_fieldGrid->GetNumberRows() > 0) m_fieldGrid->DeleteRows(0, m_fieldGrid->GetNumberRows());
    m_rowTargets.clear();
    if (!m_sampleLine.empty()) {
        const char delimiter = ChosenSeparator(m_delimiter);
        const char quote = ChosenSeparator(m_quote);
        const char escape = ChosenSeparator(m_escape);
        const wxArrayString values = SplitDelimitedLine(m_sampleLine, delimiter, quote, escape);
        wxArrayString header;
        if (m_firstLineCheck->GetValue())
            header = SplitDelimitedLine(m_headerLine, delimiter, quote, escape);
        m_fieldGrid->AppendRows(static_cast<int>(values.GetCount()));
        for (size_t i = 0; i < values.GetCount(); ++i) {
            int target = -1;
            // The header decides for the columns it covers, and a name it does not know is not
            // looked up in the stored mapping. With 3 header names and 5 values, columns 0 to 2 go
            // by name and columns 3 and 4 take the stored items 3 and 4.
            if (i < header.GetCount())
                target = FindTargetField(header[i]);
            else if (i < m_settings->Fields.GetCount())
                target = FindStoredTarget(m_settings->Fields[i]);
            // A column without a match gets the first target, so each row holds a valid position.
            // In the list built without a catalog that is the field with id 0, for which
            // SetFieldFromText does nothing.
            if (target < 0) target = 0;
            m_rowTargets.push_back(target);
            // Setting a cell from code sends no cell-changed event, so OnGridCellChanged does not
            // run during the rebuild.
            m_fieldGrid->SetCellValue(static_cast<int>(i), 0, values[i]);
            m_fieldGrid->SetCellValue(static_cast<int>(i), 1, m_targetFields[target].FieldName);
        }
    }
    m_fieldGrid->EndBatch();
}

FieldMapArray ImportDialog::MappedFields() {
    // A choice still open in the cell editor is not yet in the cell. Without this, pressing Next
    // or OK straight after choosing would use the old field.
    m_fieldGrid->SaveEditControlValue();
    FieldMapArray fields;
    for (int row = 0; row < m_fieldGrid->GetNumberRows(); ++row) {
        const wxString text = m_fieldGrid->GetCellValue(row, 1);
        int target = row < static_cast<int>(m_rowTargets.size()) ? m_rowTargets[row] : -1;
        // The remembered position counts only while its name is still the cell's text. If targets
        // 5 and 9 are both named "Place", a row that remembers 9 keeps 9, whereas a search by name
        // would give 5.
        if (target < 0 || m_targetFields[target].FieldName != text) target = FindTargetField(text);
        if (target < 0) target = 0;
        // Added in row order, since the position of an item in the result is the column it maps.
        fields.Add(FieldMap(m_targetFields[target].FieldId, m_targetFields[target].FieldName));
    }
    return fields;
}

bool ImportDialog::MayLeavePage(int page) {
    if (page == 1) {
        // The characters are read only for the check and then dropped; OnFinish reads them again
        // into the settings.
        char field = 0, quote = 0, escape = 0;
        return ReadSeparators(m_delimiter, m_quote, m_escape, field, quote, escape);
    }
    if (page == 2) {
        // The same kind of check comes again in OnFinish through CheckImportSettings. Testing here
        // tells the user while the mapping is still on screen.
        const wxString refusal = CheckImportFields(MappedFields());
        if (!refusal.empty()) {
            wxLogError("%s", refusal);
            return false;
        }
    }
    return true;
}

void ImportDialog::OnFinish(wxCommandEvent& /*event*/) {
    // Must come first: the transfer fills s.Filename, which the next line trims. Each return
    // before EndWithOk keeps the dialog open.
    if (!Validate() || !TransferDataFromWindow()) return;
    ImportSettings& s = *m_settings;
    s.Filename.Trim(true);
    // Shows its own message when it fails, so nothing is logged here.
    if (!ReadSeparators(m_delimiter, m_quote, m_escape, s.FieldDelimiter, s.QuoteChar,
                        s.EscapeChar))
        return;
    s.FirstLineIsFieldDefs = m_firstLineCheck->GetValue();
    s.FirstDataLine = FirstDataLineNumber();
    s.Fields = MappedFields();
    s.UseDefaults = m_useDefaultsCheck->GetValue();
    s.CopyFiles = m_copyFilesCheck->GetValue();
    s.RemoveFiles = m_removeFilesCheck->GetValue();
    s.IgnoreMetaData = m_ignoreMetaDataCheck->GetValue();
    s.SkipDups = m_skipDupsCheck->GetValue();
    // Refused here, so that the settings made stay in front of the user.
    const wxString refusal = CheckImportSettings(s);
    if (!refusal.empty()) {
        wxLogError("%s", refusal);
        return;
    }
    EndWithOk();
}

void ImportDialog::OnBrowse(wxCommandEvent& /*event*/) {
    wxFileDialog dialog(this, _("Select input file"), wxString(), m_filenameText->GetValue(),
                        "All Files(*.*)|*", wxFD_OPEN);
    // SetValue sends a text event, so OnFileNameChanged refreshes the preview. ChangeValue would
    // leave the old file's columns in the grid.
    if (dialog.ShowModal() == wxID_OK) m_filenameText->SetValue(dialog.GetPath());
}

void ImportDialog::OnSeparatorSelected(wxCommandEvent& event) {
    // The quote and escape decide where lines end: read the lines again.
    if (event.GetId() != ID_TEXTIO_DELIMITER_CHOICE) ReadPreviewLines();
    ParsePreview();
}

void ImportDialog::OnFileNameChanged(wxCommandEvent& /*event*/) {
    ReadPreviewLines();
    ParsePreview();
}

// Runs at each keystroke: typing "12" previews with 1 line skipped and then with 12.
void ImportDialog::OnFirstDataLineChanged(wxCommandEvent& /*event*/) {
    ReadPreviewLines();
    ParsePreview();
}

void ImportDialog::OnSeparatorTextChanged(wxCommandEvent& event) {
    // The delimiter only splits a line already read, so the file is read again only for the other
    // two. A typed character counts only while its list stands on "Other".
    if (event.GetId() != ID_TEXTIO_DELIMITER_TEXT) ReadPreviewLines();
    ParsePreview();
}

// The box moves the sample by one line, so parsing again is not enough: when it is checked, the
// first line after the skipped ones becomes the header.
void ImportDialog::OnFirstLineToggled(wxCommandEvent& /*event*/) {
    ReadPreviewLines();
    ParsePreview();
}

void ImportDialog::OnUpdateUI(wxUpdateUIEvent& event) {
    // The table entry takes update events of every id. UpdateSeparatorTexts gets them first, and a
    // true result ends the handling here.
    if (!m_ready || UpdateSeparatorTexts(event, m_delimiter, m_quote, m_escape)) return;
    if (event.GetId() == ID_TEXTIO_REMOVE_FILES) event.Enable(m_copyFilesCheck->GetValue());
}

void ImportDialog::OnDefaultProperties(wxCommandEvent& /*event*/) {
    // Without a default record there is nothing to edit, and the button does nothing.
    if (m_settings->DefaultImageInfo == nullptr) return;
    ImagePropDialog dialog(this, m_settings->DefaultImageInfo, m_photheca, nullptr,
                           wxSize(128, 128), nullptr, IMAGEPROP_DEFAULTS, nullptr);
    kvShowModalOver(dialog, dialog.GetParent());
}

bool ImportDialog::CanAdvance(int page) const {
    switch (page) {
        case 0:
            // Only a name made of blanks is held back here. A file that cannot be read is noticed
            // on page 2, where the grid stays without rows.
            return !kvTrimRight(m_filenameText->GetValue()).empty();
        case 1:
            // A character typed under "Other" lets Next say what is wrong with it.
            return ChosenSeparator(m_delimiter) != 0 ||
                   (SeparatorRowIsOther(m_delimiter) && !m_delimiter.text->GetValue().empty());
        case 2:
            return m_fieldGrid->GetNumberRows() > 0;
        default:
            return true;
    }
}

void ImportDialog::OnGridCellChanged(wxGridEvent& event) {
    // A choice made in the grid: its row now maps the first target of that name.
    const int row = event.GetRow();
    if (row >= 0 && row < static_cast<int>(m_rowTargets.size())) {
        const wxString text = m_fieldGrid->GetCellValue(row, 1);
        const int target = m_rowTargets[row];
        // Choosing the same name again keeps the remembered position, so a row that maps the
        // second of two equally named targets is not moved to the first. A name not found leaves
        // -1, which MappedFields searches for again.
        if (target < 0 || m_targetFields[target].FieldName != text)
            m_rowTargets[row] = FindTargetField(text);
    }
    event.Skip();
}
