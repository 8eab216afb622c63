// The select fields dialog. See select_fields_dialog.h.
#include "browser/select_fields_dialog.h"

#include "catalog/definitions.h"
#include "catalog/photheca.h"
#include "catalog/vocabulary.h"
#include "foundation/help_pages.h"
#include "foundation/small_widgets.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/sizer.h>

#include <memory>

namespace {

// 13 x 13 black triangles on transparent.
static const char* const kMoveUpXpm[] = {
    "13 13 2 1",     ". c None",      "# c #000000",   "......#......",
    "......#......", ".....###.....", ".....###.....", "....#####....",
    "....#####....", "...#######...", "...#######...", "..#########..",
    "..#########..", ".###########.", ".###########.", "#############"};

// The first string gives width, height, colour count and characters per pixel, so 13 strings of 13
// characters must follow the two colour lines.
static const char* const kMoveDownXpm[] = {
    "13 13 2 1",     ". c None",      "# c #000000",   "#############",
    ".###########.", ".###########.", "..#########..", "..#########..",
    "...#######...", "...#######...", "....#####....", "....#####....",
    ".....###.....", ".....###.....", "......#......", "......#......"};

// Linear search by value, which is enough for the short index arrays compared here.
bool Contains(const wxArrayInt& values, int value) {
    return values.Index(value) != wxNOT_FOUND;
}

}  // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(SelectFieldsDialog, kvSmartDialog)
    EVT_BUTTON(wxID_OK, SelectFieldsDialog::OnOK)
    EVT_BUTTON(ID_SELECT_FIELDS_UP, SelectFieldsDialog::OnMoveUp)
    EVT_BUTTON(ID_SELECT_FIELDS_DOWN, SelectFieldsDialog::OnMoveDown)
    EVT_UPDATE_UI(wxID_ANY, SelectFieldsDialog::OnUpdateUI)
wxEND_EVENT_TABLE();
// clang-format on

SelectFieldsDialog::SelectFieldsDialog(wxWindow* parent, SelectFieldsData* data,
                                       ptPhotheca* catalog, bool disableOptions)
    : kvSmartDialog(parent, wxID_ANY, _("Select Fields")), m_data(data), m_catalog(catalog) {
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new kvColoredStaticText(this, wxID_ANY, _("Fields:"), *wxBLUE), 0, wxALL, 5);
    m_list = new wxCheckListBox(this, wxID_ANY, wxDefaultPosition, wxSize(-1, 200), 0, nullptr,
                                wxLB_SINGLE);
    // Proportion 1 gives the list all extra height when the dialog grows; the other rows keep
    // theirs.
    top->Add(m_list, 1, wxEXPAND | wxALL, 5);
    auto* moves = new wxBoxSizer(wxHORIZONTAL);
    auto* up = new wxBitmapButton(this, ID_SELECT_FIELDS_UP, wxBitmap(kMoveUpXpm));
    up->SetToolTip(_("Move field up"));
    auto* down = new wxBitmapButton(this, ID_SELECT_FIELDS_DOWN, wxBitmap(kMoveDownXpm));
    down->SetToolTip(_("Move field down"));
    moves->AddStretchSpacer();
    moves->Add(up, 0, wxALL, 5);
    moves->Add(down, 0, wxALL, 5);
    moves->AddStretchSpacer();
    top->Add(moves, 0, wxEXPAND);
    m_center = new wxCheckBox(this, wxID_ANY, _("Center fields"));
    m_names = new wxCheckBox(this, wxID_ANY, _("Display field names"));
    top->Add(m_center, 0, wxALL, 5);
    top->Add(m_names, 0, wxALL, 5);
    auto* buttons = CreateButtonRow(kvBUTTONS_HELP_OK_CANCEL);
    top->Add(buttons, 0, wxEXPAND | wxALL, 10);

    // Needs m_list, and runs before Fit so that the rows already exist when the dialog is
    // measured.
    FillList();
    m_center->SetValue(m_data->centerFields);
    m_names->SetValue(m_data->displayFieldNames);
    // The boxes are disabled after they got their values, so Ok writes the same two options back
    // unchanged.
    if (disableOptions) {
        m_center->Disable();
        m_names->Disable();
    }
    SetSizer(top);
    top->Fit(this);
    // The fitted size becomes the minimum, so resizing can't cut off controls.
    SetMinSize(GetSize());
    Centre(wxBOTH);
    InstallHelpAccelerator();
    kvPushHelpPage("selectfieldsdialog.html");
}

// Pops the help page pushed at the end of the constructor; the two calls must stay paired.
SelectFieldsDialog::~SelectFieldsDialog() {
    kvPopHelpPage();
}

// Builds the rows in three passes. With fields {2, 0} and both named, rows 2 and 0 come first,
// checked, then 1, 3, 4 and so on unchecked, then the custom fields. Without a catalog the list
// stays empty.
void SelectFieldsDialog::FillList() {
    m_list->Clear();
    if (m_catalog == nullptr) return;
    // Indexes as the catalog resolves names: a custom field named like a
    // general field counts as that general field.
    wxArrayInt listed;
    for (int index : m_data->fields) {
        const wxString name = m_catalog->GetFieldName(index);
        if (name.empty()) continue;
        const int item = m_list->Append(name);
        m_list->Check(static_cast<unsigned int>(item), true);
        // May differ from `index`: if 1005 carries the name of general field 3, this records 3,
        // and the next loop doesn't offer field 3 a second time.
        listed.push_back(m_catalog->GetFieldIndex(name));
    }
    for (int index = 0; index < GENERAL_FIELD_COUNT; ++index)
        if (!Contains(m_data->fields, index) && !Contains(listed, index))
            m_list->Append(GeneralFieldNames[index]);
    // The returned array is owned here and may be null, which the loop condition checks on every
    // pass.
    std::unique_ptr<CustomFieldDefArray> custom(m_catalog->GetCustomFields());
    for (size_t i = 0; custom && i < custom->GetCount(); ++i) {
        const wxString name = (*custom)[i].GetDescription();
        const int index = m_catalog->GetFieldIndex(name);
        if (!Contains(m_data->fields, index) && !Contains(listed, index)) m_list->Append(name);
    }
}

// Rebuilds the field order from the checked rows, top to bottom, turning each row's text back into
// an index. With a null catalog the list is empty, so the lookup is never reached.
void SelectFieldsDialog::OnOK(wxCommandEvent& /*event*/) {
    m_data->fields.clear();
    for (unsigned int i = 0; i < m_list->GetCount(); ++i)
        if (m_list->IsChecked(i))
            m_data->fields.push_back(m_catalog->GetFieldIndex(m_list->GetString(i)));
    m_data->centerFields = m_center->GetValue();
    m_data->displayFieldNames = m_names->GetValue();
    EndWithOk();
}

// Moves the selected row by `by` places; does nothing without a selection or past either end.
void SelectFieldsDialog::Move(int by) {
    const int from = m_list->GetSelection();
    const int to = from + by;
    // The test of `from` is needed by itself: with no selection it is -1, and moving down would
    // give the valid-looking target 0.
    if (from == wxNOT_FOUND || to < 0 || to >= static_cast<int>(m_list->GetCount())) return;
    // Deleting the row loses its check mark and text, so both are saved first.
    const bool checked = m_list->IsChecked(static_cast<unsigned int>(from));
    const wxString text = m_list->GetString(static_cast<unsigned int>(from));
    m_list->Delete(static_cast<unsigned int>(from));
    // `to` counts rows after the deletion. Moving row 1 of 3 down leaves two rows, and inserting
    // at 2 appends it.
    m_list->Insert(text, static_cast<unsigned int>(to));
    if (checked) m_list->Check(static_cast<unsigned int>(to), true);
    // Keeps the moved row selected, so repeated clicks carry the same field further.
    m_list->SetSelection(to);
}

void SelectFieldsDialog::OnMoveUp(wxCommandEvent& /*event*/) {
    Move(-1);
}

void SelectFieldsDialog::OnMoveDown(wxCommandEvent& /*event*/) {
    Move(1);
}

// Receives the update events of all controls but changes only the two move buttons. With three
// rows, Up is enabled for rows 1 and 2, Down for rows 0 and 1.
void SelectFieldsDialog::OnUpdateUI(wxUpdateUIEvent& event) {
    // A null list counts as no selection, which also keeps the GetCount call below from being
    // reached.
    const int selection = m_list != nullptr ? m_list->GetSelection() : wxNOT_FOUND;
    if (event.GetId() == ID_SELECT_FIELDS_UP)
        event.Enable(selection != wxNOT_FOUND && selection > 0);
    else if (event.GetId() == ID_SELECT_FIELDS_DOWN)
        event.Enable(selection != wxNOT_FOUND &&
                     selection < static_cast<int>(m_list->GetCount()) - 1);
}
