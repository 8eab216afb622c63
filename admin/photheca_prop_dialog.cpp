// The Photheca properties dialog. See photheca_prop_dialog.h.
#include "admin/photheca_prop_dialog.h"

#include "admin/custom_field_dialog.h"
#include "admin/user_dialogs.h"
#include "app/application.h"
#include "catalog/photheca.h"
#include "catalog/vocabulary.h"
#include "foundation/choice_dialog.h"
#include "foundation/grid_selection.h"
#include "foundation/help_pages.h"
#include "foundation/message_box.h"
#include "foundation/rtype_ctrl.h"
#include "foundation/save_chooser.h"
#include "foundation/small_widgets.h"
#include "foundation/text_utils.h"

#include <wx/accel.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dirdlg.h>
#include <wx/display.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/grid.h>
#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/log.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/statbox.h>
#include <wx/textdlg.h>
#include <wx/utils.h>
#include <wx/valgen.h>

#include <algorithm>

namespace {

// The lock of the General page, for the whole run of the program.
bool s_lockThumbSize = true;

// In XPM form: 13 columns, 13 rows, 2 colours, 1 character per pixel. A blank is black and a dot
// is transparent. The 13 picture strings must each keep 13 characters.
const char* const UpArrowXpm[] = {
    "13 13 2 1",     "  c #000000",   ". c None",      "...... ......",
    "......  .....", ".....   .....", ".....    ....", "....     ....",
    "....      ...", "...       ...", "...        ..", "..         ..",
    "..          .", ".           .", ".            ", "             "};
const char* const DownArrowXpm[] = {
    "13 13 2 1",     "  c #000000",   ". c None",      "             ",
    ".            ", ".           .", "..          .", "..         ..",
    "...        ..", "...       ...", "....      ...", "....     ....",
    ".....    ....", ".....   .....", "......  .....", "......  ....."};

const wxColour kBlue(0, 0, 255);

// Adds a blue, right-aligned caption as the next item of the sizer. In the grids of the General
// page the cells fill in the order of the calls, so a caption has to be added just before its
// control.
void Blue(wxWindow* parent, wxSizer* sizer, const wxString& text) {
    sizer->Add(new kvColoredStaticText(parent, wxID_ANY, text, kBlue, wxDefaultPosition,
                                       wxDefaultSize, wxALIGN_RIGHT),
               0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, 5);
}

// The button is a child of `parent`, while `row` only places it. `flags` picks the sides that get
// the 5 pixel border: neighbours bordered on the left only stand 5 pixels apart, with wxALL they
// stand 10 apart.
wxButton* Button(wxWindow* parent, wxSizer* row, int id, const wxString& label, const wxString& tip,
                 int flags = wxALL) {
    auto* button = new wxButton(parent, id, label);
    button->SetToolTip(tip);
    row->Add(button, 0, flags, 5);
    return button;
}

// The keys arrive as menu commands, which is why the event table maps these ids with EVT_MENU as
// well as EVT_BUTTON. The two arrow entries must stay last, because a page without moves passes
// only the first 2 of the 4.
void Accelerators(wxWindow* page, int removeId, int addId, bool arrows = false) {
    wxAcceleratorEntry keys[4];
    keys[0].Set(wxACCEL_NORMAL, WXK_DELETE, removeId);
    keys[1].Set(wxACCEL_NORMAL, WXK_INSERT, addId);
    keys[2].Set(wxACCEL_CTRL, WXK_UP, ID_FIELD_UP);
    keys[3].Set(wxACCEL_CTRL, WXK_DOWN, ID_FIELD_DOWN);
    page->SetAcceleratorTable(wxAcceleratorTable(arrows ? 4 : 2, keys));
}

// A list that does not exist counts as one without a selection.
int Selection(const wxListBox* list) {
    return list != nullptr ? list->GetSelection() : wxNOT_FOUND;
}

// Keeps a row selected after a removal, so that Delete can be pressed again. Removing row 2 of 5
// selects the row that moved up to 2; removing row 4 of 5 leaves 4 rows and selects row 3. An
// emptied list gets no selection, only the focus.
void Reselect(wxListBox* list, int removed) {
    const int count = static_cast<int>(list->GetCount());
    if (removed < count)
        list->SetSelection(removed);
    else if (count > 0)
        list->SetSelection(count - 1);
    list->SetFocus();
}

void LogAll(const wxArrayString& messages) {
    // The message goes in as an argument, not as the format, so a percent sign in it is printed as
    // it stands.
    for (const wxString& message : messages) wxLogError("%s", message);
}

// Shows the descriptions of `items` (a definition array) in `list`, trailing
// blanks cut as the tables store them padded.
template <class Array>
void ShowDescriptions(wxListBox* list, const Array& items) {
    // Row i of the list stands for item i of the array. The handlers index both with the same
    // number, so each of them has to change the two together.
    list->Clear();
    for (size_t i = 0; i < items.GetCount(); ++i)
        list->Append(kvTrimRight(items[i].GetDescription()));
}

// A list box of the descriptions of `items` (ShowDescriptions) on `page`.
template <class Array>
wxListBox* DescriptionList(wxWindow* page, int id, const Array& items) {
    auto* list = new wxListBox(page, id);
    ShowDescriptions(list, items);
    return list;
}

// Builds one list page of the dialog: a panel whose column holds what the
// page lists over a row of buttons. The buttons are made first, then the
// list, so that the keyboard meets them in the order they were on every page.
class ListPageBuilder {
public:
    // The row and the column belong to no window until Finish hands the column to the page, so a
    // builder that was started has to be finished.
    explicit ListPageBuilder(wxWindow* parent)
        : m_page(new wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                             wxTAB_TRAVERSAL | wxNO_BORDER)),
          m_row(new wxBoxSizer(wxHORIZONTAL)),
          m_column(new wxBoxSizer(wxVERTICAL)) {}

    wxPanel* Page() const { return m_page; }
    wxBoxSizer* Row() const { return m_row; }
    // Lets a page put something above its list: what is added here before Finish comes first, as
    // the check box of the Users page does.
    wxBoxSizer* Column() const { return m_column; }
    // A button of the row with its tip, bordered on `flags`.
    void AddButton(int id, const wxString& label, const wxString& tip, int flags = wxALL) {
        Button(m_page, m_row, id, label, tip, flags);
    }
    // The stretching gap between the row's left and right buttons.
    void AddGap(int flags = wxEXPAND) { m_row->Add(10, 10, 1, flags); }
    // Puts `list` (made on Page()) below what the column holds and the row
    // under it, bordered below and on `rowSides`; Delete and Insert stand for
    // `removeId` and `addId` (and Ctrl+Up, Ctrl+Down for the moves with
    // `arrows`). `keepMinSize` makes the fitted size the page's least.
    wxPanel* Finish(wxWindow* list, int rowSides, int removeId, int addId, bool arrows = false,
                    bool keepMinSize = false) {
        // Only the list has a proportion, so it takes all the extra height and the button row
        // keeps its own.
        m_column->Add(list, 1, wxEXPAND | wxALL, 5);
        m_column->Add(m_row, 0, wxEXPAND | rowSides | wxBOTTOM, 5);
        m_page->SetAutoLayout(true);
        m_page->SetSizer(m_column);
        // SetSizeHints also sets the minimum size of the page; Fit only sizes it once.
        if (keepMinSize)
            m_column->SetSizeHints(m_page);
        else
            m_column->Fit(m_page);
        // The table belongs to the page, so Delete and Insert mean that page's commands while the
        // focus is inside it.
        Accelerators(m_page, removeId, addId, arrows);
        return m_page;
    }

private:
    wxPanel* m_page;
    wxBoxSizer* m_row;
    wxBoxSizer* m_column;
};

// Asks for a definition file to import, `name` offered; empty when cancelled.
wxString ImportFileName(wxWindow* parent, const wxString& name) {
    return wxFileSelector(_("Select file to import from:"), wxString(), name, "csv", "*.csv",
                          wxFD_OPEN | wxFD_FILE_MUST_EXIST, parent);
}

// Asks for a definition file to import (`name` offered), reads it into
// `items` with `read` (its messages logged) and shows the descriptions in
// `list`; nothing when cancelled.
template <class Array, class Read>
void ImportDefinitions(wxWindow* parent, const wxString& name, Array& items, wxListBox* list,
                       Read read) {
    const wxString path = ImportFileName(parent, name);
    if (path.empty()) return;
    wxArrayString messages;
    read(path, items, &messages);
    LogAll(messages);
    // Rebuilt from the array whatever messages came, so the rows match what the reader left in
    // `items`. The rebuilt list has no selection.
    ShowDescriptions(list, items);
}

// Writes one line per item of `items` (formatted by `format`) to a file the
// user picks, `name` offered; a name typed without an extension gets ".csv",
// the default extension, as the file selector's is taken. A failed write is
// logged.
template <class Array, class Format>
void ExportDefinitions(wxWindow* parent, const wxString& name, const Array& items, Format format) {
    wxFileDialog dialog(parent, _("Select file to export to:"), wxString(), name, "*.csv",
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    const wxString path = kvAskSavePath(
        dialog, [](const wxString& chosen) { return kvAddMissingExtension(chosen, "csv"); });
    if (path.empty()) return;
    // The lines are made from the array the caller passes, here the dialog's pending one, so an
    // export also holds edits that are not stored yet.
    wxArrayString lines;
    for (size_t i = 0; i < items.GetCount(); ++i) lines.Add(format(items[i]));
    wxString error;
    if (!WriteDefinitionFile(path, lines, &error)) wxLogError("%s", error);
}

}  // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(PhothecaPropDialog, kvSmartDialog)
    EVT_BUTTON(wxID_OK, PhothecaPropDialog::OnOK)
    EVT_SCROLL(PhothecaPropDialog::OnScroll)
    EVT_TEXT(wxID_ANY, PhothecaPropDialog::OnText)
    EVT_BUTTON(ID_FIELD_ADD, PhothecaPropDialog::OnAddCustomField)
    EVT_BUTTON(ID_FIELD_REMOVE, PhothecaPropDialog::OnRemoveCustomField)
    EVT_BUTTON(ID_FIELD_EDIT, PhothecaPropDialog::OnEditCustomField)
    EVT_BUTTON(ID_FIELD_IMPORT, PhothecaPropDialog::OnImportCustomFields)
    EVT_BUTTON(ID_FIELD_EXPORT, PhothecaPropDialog::OnExportCustomFields)
    EVT_BUTTON(ID_FIELD_UP, PhothecaPropDialog::OnMoveCustomFieldUp)
    EVT_BUTTON(ID_FIELD_DOWN, PhothecaPropDialog::OnMoveCustomFieldDown)
    EVT_MENU(ID_FIELD_ADD, PhothecaPropDialog::OnAddCustomField)
    EVT_MENU(ID_FIELD_REMOVE, PhothecaPropDialog::OnRemoveCustomField)
    EVT_MENU(ID_FIELD_UP, PhothecaPropDialog::OnMoveCustomFieldUp)
    EVT_MENU(ID_FIELD_DOWN, PhothecaPropDialog::OnMoveCustomFieldDown)
    EVT_LISTBOX_DCLICK(ID_FIELD_LIST, PhothecaPropDialog::OnEditCustomField)
    EVT_BUTTON(ID_CATEGORY_ADD, PhothecaPropDialog::OnAddCategory)
    EVT_BUTTON(ID_CATEGORY_REMOVE, PhothecaPropDialog::OnRemoveCategory)
    EVT_BUTTON(ID_CATEGORY_EDIT, PhothecaPropDialog::OnEditCategory)
    EVT_BUTTON(ID_CATEGORY_IMPORT, PhothecaPropDialog::OnImportCategories)
    EVT_BUTTON(ID_CATEGORY_EXPORT, PhothecaPropDialog::OnExportCategories)
    EVT_MENU(ID_CATEGORY_ADD, PhothecaPropDialog::OnAddCategory)
    EVT_MENU(ID_CATEGORY_REMOVE, PhothecaPropDialog::OnRemoveCategory)
    EVT_LISTBOX_DCLICK(ID_CATEGORY_LIST, PhothecaPropDialog::OnEditCategory)
    EVT_UPDATE_UI(wxID_ANY, PhothecaPropDialog::OnUpdateUI)
    EVT_BUTTON(ID_QUERY_ADD, PhothecaPropDialog::OnAddQuery)
    EVT_BUTTON(ID_QUERY_EDIT, PhothecaPropDialog::OnEditQuery)
    EVT_BUTTON(ID_QUERY_REMOVE, PhothecaPropDialog::OnRemoveQuery)
    EVT_MENU(ID_QUERY_ADD, PhothecaPropDialog::OnAddQuery)
    EVT_MENU(ID_QUERY_REMOVE, PhothecaPropDialog::OnRemoveQuery)
    EVT_LISTBOX_DCLICK(ID_QUERY_LIST, PhothecaPropDialog::OnEditQuery)
    EVT_MENU(ID_PAGE_SETTINGS, PhothecaPropDialog::OnSelectPage)
    EVT_MENU(ID_PAGE_USERS, PhothecaPropDialog::OnSelectPage)
    EVT_MENU(ID_PAGE_CATEGORY_DEFS, PhothecaPropDialog::OnSelectPage)
    EVT_MENU(ID_PAGE_QUERIES, PhothecaPropDialog::OnSelectPage)
    EVT_MENU(ID_PAGE_FIELDS, PhothecaPropDialog::OnSelectPage)
    EVT_BUTTON(ID_USER_ADD, PhothecaPropDialog::OnAddUser)
    EVT_BUTTON(ID_USER_EDIT, PhothecaPropDialog::OnEditUser)
    EVT_BUTTON(ID_USER_REMOVE, PhothecaPropDialog::OnRemoveUser)
    EVT_BUTTON(ID_USER_PASSWORD, PhothecaPropDialog::OnChangeUserPassword)
    EVT_MENU(ID_USER_ADD, PhothecaPropDialog::OnAddUser)
    EVT_MENU(ID_USER_REMOVE, PhothecaPropDialog::OnRemoveUser)
    EVT_GRID_CELL_LEFT_DCLICK(PhothecaPropDialog::OnEditUserCell)
    EVT_BUTTON(ID_IMAGE_PATH_BROWSE, PhothecaPropDialog::OnBrowseImagePath)
wxEND_EVENT_TABLE();
// clang-format on

PhothecaPropDialog::PhothecaPropDialog(wxWindow* parent, ptPhotheca* photheca,
                                       QueryEditor queryEditor)
    : kvSmartDialog(parent, wxID_ANY,
                    _("Photheca Properties:  ") + wxFileName(photheca->GetFileName()).GetFullName(),
                    wxDefaultPosition, wxSize(550, 400), wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER,
                    "PhothecaPropDialog"),
      m_photheca(photheca),
      m_queryEditor(std::move(queryEditor)) {
    // Without an editor from the caller the application's own is used. If there is no application
    // either, the editor stays empty, and adding and editing queries is disabled while removing
    // them still works.
    if (!m_queryEditor && GetApplication() != nullptr)
        m_queryEditor = GetApplication()->m_modules.editQuery;
    wxArrayString errors;
    // Loaded before any page is built, because the pages fill their controls from m_pending. It is
    // the working copy of the whole dialog: the handlers change only this copy, and OnOK passes it
    // to the catalog. Load errors are logged and the dialog still opens.
    m_pending.Load(photheca, &errors);
    LogAll(errors);
    // The permissions are asked once and kept for the life of the dialog; Allowed and OnUpdateUI
    // use the kept values.
    m_admin = photheca->CurrentUserHasPermission(PERM_ADMIN);
    m_write = photheca->CurrentUserHasPermission(PERM_WRITE);
    // The size fields transfer text, so the numbers are held as strings while the dialog is open
    // and turned back into numbers in OnOK.
    m_thumbWidth = wxString::Format("%d", m_pending.thumbWidth);
    m_thumbHeight = wxString::Format("%d", m_pending.thumbHeight);

    m_notebook =
        new kvRecurNotebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "kvRecurNotebook");
    // The order here fixes the page numbers 0 to 4. The titles, the Enable calls and the table in
    // OnSelectPage use the same numbers and must change with it.
    wxWindow* pages[] = {CreateGeneralPage(m_notebook), CreateCustomFieldsPage(m_notebook),
                         CreateCategoriesPage(m_notebook), CreateSavedQueriesPage(m_notebook),
                         CreateUsersPage(m_notebook)};
    const wxString titles[] = {_("&General"), _("Custom &Fields"), _("&Categories"),
                               _("&Saved Queries"), _("&Users")};
    for (int i = 0; i < 5; ++i) m_notebook->AddPage(pages[i], titles[i], false);
    m_notebook->SetSelection(0);
    // Disabling a page disables all the controls on it, so without the permission the General page
    // can be read but not changed.
    pages[0]->Enable(m_admin);
    pages[1]->Enable(m_admin);
    // The storage asks PERM_ADMIN to change categories and saved queries.
    pages[2]->Enable(m_admin);
    pages[3]->Enable(m_admin);
    // This page depends on the catalog's support for users, not on the admin permission; its
    // commands are decided one by one in Allowed.
    pages[4]->Enable(photheca->SupportsUsers());
    AskRoomForScrolledPages(m_notebook);

    auto* buttons = CreateButtonRow(kvBUTTONS_HELP_OK_CANCEL);
    auto* main = new wxBoxSizer(wxVERTICAL);
    main->Add(m_notebook, 1, wxEXPAND | wxALL, 10);
    main->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 5);
    SetSizer(main);
    // Grows the remembered or initial size to the widest page where it is
    // smaller, and keeps the user from shrinking the dialog below it.
    Fit();
    CentreOnParent(wxBOTH);
    // The size fields and the lock box sit several levels below the dialog. This style lets
    // Validate and the data transfers go down to them; the General page sets it too, so that the
    // chain is not broken there.
    SetExtraStyle(GetExtraStyle() | wxWS_EX_VALIDATE_RECURSIVELY);

    // The letters are those marked in the page titles, such as Alt+F for "Custom &Fields". The
    // keys arrive in OnSelectPage as menu commands.
    InstallHelpAccelerator({{wxACCEL_ALT, 'G', ID_PAGE_SETTINGS},
                            {wxACCEL_ALT, 'F', ID_PAGE_FIELDS},
                            {wxACCEL_ALT, 'C', ID_PAGE_CATEGORY_DEFS},
                            {wxACCEL_ALT, 'S', ID_PAGE_QUERIES},
                            {wxACCEL_ALT, 'U', ID_PAGE_USERS}});
    // Paired with the pop in the destructor; one without the other would leave the help pages out
    // of step.
    kvPushHelpPage("phothecapropdialog.html");
}

PhothecaPropDialog::~PhothecaPropDialog() {
    kvPopHelpPage();
}

// ---- General page ----

wxWindow* PhothecaPropDialog::CreateGeneralPage(wxWindow* parent) {
    // Builds the size group and the storage group on a scrolled page. The three-column grid fills
    // row by row with caption, text and slider, so the order of the Add calls is the layout. The
    // controls are children of their static box, not of the page.
    auto* page = new wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                      wxTAB_TRAVERSAL | wxHSCROLL | wxVSCROLL);
    page->SetExtraStyle(page->GetExtraStyle() | wxWS_EX_VALIDATE_RECURSIVELY);
    // Without a scroll rate the page would not scroll; 1 makes the step a single pixel both ways.
    page->SetScrollRate(1, 1);
    auto* sizeBox = new wxStaticBoxSizer(wxVERTICAL, page, _("Thumbnail Storage Size"));
    wxWindow* inner = sizeBox->GetStaticBox();
    auto* grid = new wxFlexGridSizer(3, 0, 0);
    // Column 2 holds the sliders, so they take the extra width while captions and texts keep
    // theirs.
    grid->AddGrowableCol(2, 1);
    // The 80 and 256 in this string are also the bounds of both sliders below, so a change of the
    // range has to be made in all three places.
    const wxString rtype = "3I,80 256";
    Blue(inner, grid, _("Width:"));
    // The validator works on m_thumbWidth through its address: the text is filled from it when the
    // dialog opens and written to it by TransferDataFromWindow. m_thumbLink keeps the pointers to
    // the texts, the sliders and the lock, and gets their events from OnScroll and OnText.
    m_thumbLink.widthText =
        new kvRTypeTextCtrl(inner, ID_THUMB_WIDTH_TEXT, rtype, m_thumbWidth, wxDefaultPosition,
                            wxDefaultSize, 0, kvRTypeValidator(rtype, &m_thumbWidth));
    grid->Add(m_thumbLink.widthText, 0, wxALL, 5);
    m_thumbLink.widthSlider = new wxSlider(inner, ID_THUMB_WIDTH_SLIDER, m_pending.thumbWidth, 80,
                                           256, wxDefaultPosition, wxSize(300, -1));
    grid->Add(m_thumbLink.widthSlider, 1, wxEXPAND | wxALL, 5);
    Blue(inner, grid, _("Height:"));
    m_thumbLink.heightText =
        new kvRTypeTextCtrl(inner, ID_THUMB_HEIGHT_TEXT, rtype, m_thumbHeight, wxDefaultPosition,
                            wxDefaultSize, 0, kvRTypeValidator(rtype, &m_thumbHeight));
    grid->Add(m_thumbLink.heightText, 0, wxALL, 5);
    m_thumbLink.heightSlider = new wxSlider(inner, ID_THUMB_HEIGHT_SLIDER, m_pending.thumbHeight,
                                            80, 256, wxDefaultPosition, wxSize(300, -1));
    grid->Add(m_thumbLink.heightSlider, 1, wxEXPAND | wxALL, 5);
    sizeBox->Add(grid, 0, wxEXPAND | wxALL, 5);
    // Bound to the file-level flag, so a later dialog starts with the last state taken over. The
    // flag is written by the transfer in OnOK, not when the box is clicked.
    m_thumbLink.lock =
        new wxCheckBox(inner, wxID_ANY, _("Lock width and height together"), wxDefaultPosition,
                       wxDefaultSize, 0, wxGenericValidator(&s_lockThumbSize));
    sizeBox->Add(m_thumbLink.lock, 0, wxEXPAND | wxALL, 5);

    auto* storageBox = new wxStaticBoxSizer(wxVERTICAL, page, _("Image Storage"));
    inner = storageBox->GetStaticBox();
    m_externalStorage = new wxCheckBox(inner, ID_EXTERNAL_STORAGE, _("External"));
    storageBox->Add(m_externalStorage, 0, wxEXPAND | wxALL, 5);
    auto* pathRow = new wxFlexGridSizer(3, 0, 0);
    Blue(inner, pathRow, _("Image Storage Path:"));
    // This validator has no variable behind it: it only checks. The text is set by hand below and
    // read with GetValue in OnOK.
    m_imagePathText =
        new kvRTypeTextCtrl(inner, ID_IMAGE_PATH, "A255", wxString(), wxDefaultPosition,
                            wxSize(200, -1), 0, kvRTypeValidator("A255"));
    pathRow->Add(m_imagePathText, 0, wxALL, 5);
    pathRow->Add(new wxButton(inner, ID_IMAGE_PATH_BROWSE, _("&Browse")), 0, wxALIGN_CENTER | wxALL,
                 5);
    storageBox->Add(pathRow, 0, wxEXPAND | wxALL, 5);
    // For a catalog without an image path the text stays empty and the box unticked, and
    // OnUpdateUI keeps both disabled.
    if (m_photheca->SupportsImagePath()) {
        // ChangeValue sends no text event, so filling the field does not run OnText.
        m_imagePathText->ChangeValue(m_pending.imagePath);
        m_externalStorage->SetValue(m_pending.externalStorage);
    }

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(sizeBox, 0, wxEXPAND | wxALL, 5);
    column->Add(storageBox, 0, wxEXPAND | wxALL, 5);
    // A stretching spacer takes the height left over, so both groups stay at the top.
    column->Add(1, 1, 1);
    page->SetAutoLayout(true);
    page->SetSizer(column);
    // The least size of the content becomes the scrolled area, so scroll bars show when the page
    // is smaller than that.
    page->SetVirtualSize(column->GetMinSize());
    page->FitInside();
    return page;
}

void PhothecaPropDialog::OnScroll(wxScrollEvent& event) {
    // The table maps scroll events without an id, so both sliders end up here.
    m_thumbLink.OnScroll(event);
}

void PhothecaPropDialog::OnText(wxCommandEvent& event) {
    // Mapped for every id, so the link is handed the edits of the image path as well as those of
    // the two size fields.
    m_thumbLink.OnText(event);
}

bool PhothecaPropDialog::TransferDataToWindow() {
    // Both size fields keep the stored values: the lock acts on the user's
    // changes only.
    m_thumbLink.Hold(true);
    // The result is kept, not returned at once, so that the hold is lifted even when the transfer
    // fails.
    const bool transferred = kvSmartDialog::TransferDataToWindow();
    m_thumbLink.Hold(false);
    // Comes last, when both texts already hold their values.
    m_thumbLink.SyncSliders();
    return transferred;
}

void PhothecaPropDialog::OnBrowseImagePath(wxCommandEvent& /*event*/) {
    wxDirDialog chooser(this, _("Choose image storage path"), m_imagePathText->GetValue(),
                        wxDD_DEFAULT_STYLE);
    // The folder is checked only after the chooser was confirmed. A refusal shows its own message
    // and leaves the field as it was.
    if (chooser.ShowModal() == wxID_OK && !RefusesImageFolder(chooser.GetPath()))
        m_imagePathText->SetValue(chooser.GetPath());
}

// Returns true, after telling the user, when the folder cannot be taken. The folder already stored
// is accepted without a look, since the files found there would be the catalog's own. OnOK asks
// again, because a path can also be typed without the chooser.
bool PhothecaPropDialog::RefusesImageFolder(const wxString& folder) {
    if (!m_photheca->SupportsImagePath() || folder == m_pending.storedImagePath) return false;
    const wxString foreign = m_photheca->ForeignStoredFile(folder);
    if (foreign.empty()) return false;
    kvMessageBox(ptForeignFolderText(folder, foreign), GetTitle(), wxOK | wxICON_ERROR, this);
    return true;
}

// ---- Enabling and pages ----

int PhothecaPropDialog::UserRow() const {
    // Gives the index into m_pending.users of the row under the cell cursor, or -1. The comparison
    // with the user count matters between a removal and the refill of the grid: with the last of 3
    // users just removed, the cursor is still on row 2 while only 2 users are left, and the answer
    // is -1.
    if (m_userGrid == nullptr || m_userGrid->GetNumberRows() == 0) return -1;
    const int row = m_userGrid->GetGridCursorRow();
    return row < static_cast<int>(m_pending.users.GetCount()) ? row : -1;
}

// The one rule for whether a command may run. OnUpdateUI uses it to enable the buttons, and the
// handlers ask it again because accelerators and double clicks reach them without a button. It
// finds the selection and the item count the command depends on and passes them to
// PhothecaPropCommandEnabled.
bool PhothecaPropDialog::Allowed(int id) const {
    // These values stay for commands that need no selected row, such as the Add and Import ones.
    int selection = -1, count = 0;
    switch (id) {
        case ID_FIELD_REMOVE:
        case ID_FIELD_EDIT:
        case ID_FIELD_UP:
        case ID_FIELD_DOWN:
            selection = Selection(m_customFieldList);
            count = static_cast<int>(m_pending.customFields.GetCount());
            break;
        case ID_CATEGORY_REMOVE:
        case ID_CATEGORY_EDIT:
            selection = Selection(m_categoryList);
            count = static_cast<int>(m_pending.categories.GetCount());
            break;
        case ID_QUERY_EDIT:
        case ID_QUERY_REMOVE:
            selection = Selection(m_queryList);
            count = static_cast<int>(m_pending.savedQueries.GetCount());
            break;
        case ID_USER_EDIT:
        case ID_USER_REMOVE:
        case ID_USER_PASSWORD:
            selection = UserRow();
            count = static_cast<int>(m_pending.users.GetCount());
            break;
        case ID_USER_ADD:
            // Decided here because it also depends on the catalog supporting users, which the
            // shared rule is not told.
            return m_admin && m_photheca->SupportsUsers();
        default:
            break;
    }
    return PhothecaPropCommandEnabled(id, m_admin, m_write, selection, count);
}

void PhothecaPropDialog::OnUpdateUI(wxUpdateUIEvent& event) {
    const int id = event.GetId();
    if (id == ID_EXTERNAL_STORAGE) {
        event.Enable(m_photheca->SupportsImagePath());
    } else if (id == ID_IMAGE_PATH) {
        // The path follows the check box: it can be edited only while External is ticked.
        event.Enable(m_photheca->SupportsImagePath() && m_externalStorage->GetValue());
    } else if (id == ID_LOGIN_REQUIRED) {
        event.Enable(m_admin);
    } else if ((id >= ID_FIELD_ADD && id <= ID_FIELD_EDIT) || id == ID_FIELD_UP ||
               id == ID_FIELD_DOWN || id == ID_FIELD_IMPORT || id == ID_CATEGORY_ADD ||
               id == ID_CATEGORY_REMOVE || id == ID_CATEGORY_EDIT || id == ID_CATEGORY_IMPORT ||
               (id >= ID_QUERY_ADD && id <= ID_QUERY_REMOVE) ||
               (id >= ID_USER_ADD && id <= ID_USER_PASSWORD)) {
        bool enabled = Allowed(id);
        // Both commands open the query editor, so without one they are disabled whatever the
        // permissions say.
        if ((id == ID_QUERY_ADD || id == ID_QUERY_EDIT) && !m_queryEditor) enabled = false;
        event.Enable(enabled);
    } else {
        // Other windows are left to whoever else handles their update events.
        event.Skip();
    }
}

void PhothecaPropDialog::OnSelectPage(wxCommandEvent& event) {
    // Pairs each command with the page number given by the order of the AddPage calls in the
    // constructor.
    const int pages[][2] = {{ID_PAGE_SETTINGS, 0},
                            {ID_PAGE_FIELDS, 1},
                            {ID_PAGE_CATEGORY_DEFS, 2},
                            {ID_PAGE_QUERIES, 3},
                            {ID_PAGE_USERS, 4}};
    for (const auto& p : pages)
        if (p[0] == event.GetId()) m_notebook->SetSelection(static_cast<size_t>(p[1]));
}

// ---- Custom Fields page ----

wxWindow* PhothecaPropDialog::CreateCustomFieldsPage(wxWindow* parent) {
    // The row has three groups: the arrows, the editing buttons, and after the gap the file
    // buttons. The arrows flag passed to Finish adds Ctrl+Up and Ctrl+Down, which no other page
    // has.
    ListPageBuilder build(parent);
    wxPanel* page = build.Page();
    auto* up = new wxBitmapButton(page, ID_FIELD_UP, wxBitmap(UpArrowXpm));
    up->SetToolTip(_("Move custom field up"));
    build.Row()->Add(up, 0, wxLEFT | wxTOP | wxBOTTOM, 5);
    auto* down = new wxBitmapButton(page, ID_FIELD_DOWN, wxBitmap(DownArrowXpm));
    down->SetToolTip(_("Move custom field down"));
    build.Row()->Add(down, 0, wxLEFT | wxTOP | wxBOTTOM, 5);
    build.Row()->Add(10, 10);
    // The left group is bordered on its left and the right group on its right, so neighbours stand
    // 5 pixels apart instead of 10.
    const int left = wxLEFT | wxTOP | wxBOTTOM, right = wxRIGHT | wxTOP | wxBOTTOM;
    build.AddButton(ID_FIELD_ADD, _("&Add"), _("Add new custom field"), left);
    build.AddButton(ID_FIELD_REMOVE, _("&Remove"), _("Remove selected custom field"), left);
    build.AddButton(ID_FIELD_EDIT, _("&Edit"), _("Edit selected custom field"), left);
    build.AddGap(0);
    build.AddButton(ID_FIELD_IMPORT, _("&Import"), _("Import custom fields from file"), right);
    build.AddButton(ID_FIELD_EXPORT, _("E&xport"), _("Export custom fields to file"), right);
    m_customFieldList = DescriptionList(page, ID_FIELD_LIST, m_pending.customFields);
    return build.Finish(m_customFieldList, 0, ID_FIELD_REMOVE, ID_FIELD_ADD, true);
}

bool PhothecaPropDialog::RunFieldDialog(CustomFieldDef* def, wxArrayString* choices, int except) {
    // One dialog object serves all tries, so after a refused name it opens again over the same
    // definition. The dialog works on `def` directly; a caller that must keep its definition on a
    // cancel passes a copy, as OnEditCustomField does.
    CustomFieldDialog dialog(this, def, choices);
    for (;;) {
        if (kvShowModalOver(dialog, dialog.GetParent()) != wxID_OK) return false;
        const wxString name = kvTrimRight(def->GetDescription());
        // The comparison ignores case, so "Title" is refused beside "title". `except` is the row
        // being edited, which may keep its own name; a new field passes -1, which no row has.
        const int found = m_customFieldList->FindString(name, false);
        if (found == wxNOT_FOUND || found == except) return true;
        wxLogError(_("A custom field with a Description/Prompt of '%s' already exists!"), name);
    }
}

void PhothecaPropDialog::OnAddCustomField(wxCommandEvent& /*event*/) {
    // Accelerators call this too, so the permission is asked again here.
    if (!Allowed(ID_FIELD_ADD)) return;
    // Id 0 marks a field the catalog does not have yet; OnRemoveCustomField relies on that. The
    // pointer owns the definition until the dialog is confirmed, so a cancel frees it.
    std::unique_ptr<CustomFieldDef> def(
        new CustomFieldDef(0, "", "A100", CUSTOM_FIELD_STRING, 999));
    wxArrayString choices;
    if (!RunFieldDialog(def.get(), &choices, -1)) return;
    CustomFieldDef* added = def.release();
    // Choices are filed under the address of their definition. It has to be the very object handed
    // to the array, since a new field has no id of its own to file them by.
    if (added->GetType() == CUSTOM_FIELD_STRING_LIST) m_pending.choices[added] = choices;
    m_pending.customFields.Add(added);
    m_customFieldList->Append(kvTrimRight(added->GetDescription()));
}

void PhothecaPropDialog::OnRemoveCustomField(wxCommandEvent& /*event*/) {
    if (!Allowed(ID_FIELD_REMOVE)) return;
    const int i = Selection(m_customFieldList);
    CustomFieldDef& def = m_pending.customFields[static_cast<size_t>(i)];
    // Only a field the catalog knows has to be removed there. A field added in this dialog has id
    // 0 and just disappears.
    if (def.GetId() != 0) m_pending.removedCustomFields.Add(def);
    // Done before RemoveAt, which destroys the definition: `def` and its address, the key of the
    // choices, mean nothing after it.
    m_pending.DropChoices(&def);
    m_pending.customFields.RemoveAt(static_cast<size_t>(i));
    m_customFieldList->Delete(static_cast<unsigned>(i));
    Reselect(m_customFieldList, i);
}

void PhothecaPropDialog::OnEditCustomField(wxCommandEvent& /*event*/) {
    if (!Allowed(ID_FIELD_EDIT)) return;
    const int i = Selection(m_customFieldList);
    CustomFieldDef& def = m_pending.customFields[static_cast<size_t>(i)];
    // The dialog edits this copy, so a cancel leaves the pending definition as it was.
    CustomFieldDef copy(def);
    wxArrayString choices;
    // Choices already edited in this dialog win over the stored ones. The catalog is asked only
    // for a stored String List field; any other field starts with an empty list.
    auto pending = m_pending.choices.find(&def);
    if (pending != m_pending.choices.end()) {
        choices = pending->second;
    } else if (def.GetId() != 0 && def.GetType() == CUSTOM_FIELD_STRING_LIST) {
        // Clears an older error, so that the test below sees only what this read caused.
        m_photheca->ClearError();
        std::unique_ptr<wxArrayString> stored(m_photheca->GetCustomFieldChoices(def.GetId()));
        // Choices edited from a list that could not be read would replace the whole list.
        if (m_photheca->GetLastError() != PHOTHECA_ERR_NONE) {
            wxLogError("%s", m_photheca->GetLastErrorText());
            return;
        }
        if (stored) choices = *stored;
    }
    // Kept to tell whether the choices were changed: an untouched list does not become pending and
    // so is not stored again.
    const wxArrayString before = choices;
    if (!RunFieldDialog(&copy, &choices, i)) return;
    // Assigned in place, not replaced by a new object, so the address that files its choices stays
    // the same.
    def = copy;
    if (def.GetType() == CUSTOM_FIELD_STRING_LIST && choices != before)
        m_pending.choices[&def] = choices;
    m_customFieldList->SetString(static_cast<unsigned>(i), kvTrimRight(def.GetDescription()));
}

void PhothecaPropDialog::OnMoveCustomFieldUp(wxCommandEvent& /*event*/) {
    if (!Allowed(ID_FIELD_UP)) return;
    // Moves the field one place up. With row 3 selected, items 3 and 2 change places, row 3 is
    // deleted and its text put back at row 2. The n - 1 needs a row above the selected one, so
    // Allowed has to be asked first.
    const size_t n = static_cast<size_t>(Selection(m_customFieldList));
    m_pending.customFields.Swap(n, n - 1);
    m_customFieldList->Delete(static_cast<unsigned>(n));
    m_customFieldList->Insert(m_pending.customFields[n - 1].GetDescription(),
                              static_cast<unsigned>(n - 1));
    // Deleting the row dropped the selection. Setting it on the moved field lets repeated presses
    // carry the same field further.
    m_customFieldList->SetSelection(static_cast<int>(n - 1));
}

void PhothecaPropDialog::OnMoveCustomFieldDown(wxCommandEvent& /*event*/) {
    if (!Allowed(ID_FIELD_DOWN)) return;
    // The mirror of the move up. From row 1, items 1 and 2 change places and row 1 is deleted,
    // which shifts the old row 2 to 1; inserting at row 2 then puts the moved field right after
    // it.
    const size_t n = static_cast<size_t>(Selection(m_customFieldList));
    m_pending.customFields.Swap(n, n + 1);
    m_customFieldList->Delete(static_cast<unsigned>(n));
    m_customFieldList->Insert(m_pending.customFields[n + 1].GetDescription(),
                              static_cast<unsigned>(n + 1));
    m_customFieldList->SetSelection(static_cast<int>(n + 1));
}

void PhothecaPropDialog::OnImportCustomFields(wxCommandEvent& /*event*/) {
    if (!Allowed(ID_FIELD_IMPORT)) return;
    // The import goes into the pending definitions; the catalog sees them only with Ok.
    ImportDefinitions(this, "attrs.csv", m_pending.customFields, m_customFieldList,
                      ImportCustomFieldFile);
}

void PhothecaPropDialog::OnExportCustomFields(wxCommandEvent& /*event*/) {
    // Does not ask Allowed, because an export changes neither the catalog nor the pending values.
    ExportDefinitions(this, "attrs.csv", m_pending.customFields, FormatCustomFieldLine);
}

// ---- Categories page ----

wxWindow* PhothecaPropDialog::CreateCategoriesPage(wxWindow* parent) {
    // Row order is Add, Remove, Edit, then the gap and the file buttons. The ids given to Finish
    // make Delete and Insert the same commands as the Remove and Add buttons.
    ListPageBuilder build(parent);
    build.AddButton(ID_CATEGORY_ADD, _("&Add"), _("Add new category"));
    build.AddButton(ID_CATEGORY_REMOVE, _("&Remove"), _("Remove selected category"));
    build.AddButton(ID_CATEGORY_EDIT, _("&Edit"), _("Edit selected category"));
    build.AddGap();
    build.AddButton(ID_CATEGORY_IMPORT, _("&Import"), _("Import categories from file"));
    build.AddButton(ID_CATEGORY_EXPORT, _("E&xport"), _("Export categories to file"));
    m_categoryList = DescriptionList(build.Page(), ID_CATEGORY_LIST, m_pending.categories);
    return build.Finish(m_categoryList, 0, ID_CATEGORY_REMOVE, ID_CATEGORY_ADD);
}

bool PhothecaPropDialog::AskCategory(const wxString& message, wxString* answer, int except) {
    // Works on a copy, so `answer` changes only when a name is accepted. A refused name is offered
    // again in the next prompt, ready to be mended.
    wxString text = *answer;
    for (;;) {
        text = kvGetTextFromUser(message, _("Category Description"), text, this);
        const wxString name = kvTrimRight(text);
        // A name of blanks only is no name.
        if (kvTrim(name).empty()) return false;
        // Case is ignored here too. With `except` set to the edited row, "birds" can be changed to
        // "Birds", although the search finds the row itself.
        const int found = m_categoryList->FindString(name, false);
        if (found == wxNOT_FOUND || found == except) {
            *answer = name;
            return true;
        }
        wxLogError(_("Category '%s' already exists!"), name);
    }
}

void PhothecaPropDialog::OnAddCategory(wxCommandEvent& /*event*/) {
    if (!Allowed(ID_CATEGORY_ADD)) return;
    // Each new category is asked for afresh: the last one's name would only be refused.
    wxString name;
    if (!AskCategory(_("Enter new value:"), &name, -1)) return;
    // Id 0 marks the category as new. The array takes over the object.
    m_pending.categories.Add(new CategoryDef(0, name));
    // Appended to the list as well as to the array, so both keep the same index.
    m_categoryList->Append(name);
}

void PhothecaPropDialog::OnRemoveCategory(wxCommandEvent& /*event*/) {
    // May be wxNOT_FOUND; it is used as an index only after Allowed has agreed.
    const int i = Selection(m_categoryList);
    if (Allowed(ID_CATEGORY_REMOVE)) {
        // Read before RemoveAt destroys the definition. A stored category is noted for removal
        // from the catalog, while a new one with id 0 is simply dropped.
        const long id = m_pending.categories[static_cast<size_t>(i)].GetId();
        if (id != 0) m_pending.removedCategoryIds.Add(id);
        m_pending.categories.RemoveAt(static_cast<size_t>(i));
        m_categoryList->Delete(static_cast<unsigned>(i));
        Reselect(m_categoryList, i);
    } else {
        // The focus goes to the list even when nothing was removed, as it does after a removal.
        m_categoryList->SetFocus();
    }
}

void PhothecaPropDialog::OnEditCategory(wxCommandEvent& /*event*/) {
    if (!Allowed(ID_CATEGORY_EDIT)) return;
    const int i = Selection(m_categoryList);
    // The text comes from the list, where trailing blanks are already cut, so the prompt does not
    // show the padding.
    wxString name = m_categoryList->GetString(static_cast<unsigned>(i));
    if (!AskCategory(_("Edit value:"), &name, i)) return;
    // The pending definition and the row change together. The definition keeps its id, so it stays
    // the same category under a new name.
    m_pending.categories[static_cast<size_t>(i)].SetDescription(name);
    m_categoryList->SetString(static_cast<unsigned>(i), name);
}

void PhothecaPropDialog::OnImportCategories(wxCommandEvent& /*event*/) {
    if (!Allowed(ID_CATEGORY_IMPORT)) return;
    // Fills the pending categories; cancelling the file chooser leaves them as they are.
    ImportDefinitions(this, "catdefs.csv", m_pending.categories, m_categoryList,
                      ImportCategoryFile);
}

void PhothecaPropDialog::OnExportCategories(wxCommandEvent& /*event*/) {
    // Like the export of the custom fields, open without asking Allowed, and written from the
    // pending list.
    ExportDefinitions(this, "catdefs.csv", m_pending.categories, FormatCategoryLine);
}

// ---- Saved Queries page ----

wxWindow* PhothecaPropDialog::CreateSavedQueriesPage(wxWindow* parent) {
    // There is no import or export on this page, so the gap ends the row and keeps the buttons on
    // the left.
    ListPageBuilder build(parent);
    build.AddButton(ID_QUERY_ADD, _("&Add"), _("Add new query"));
    build.AddButton(ID_QUERY_REMOVE, _("&Remove"), _("Remove selected query"));
    build.AddButton(ID_QUERY_EDIT, _("&Edit"), _("Edit selected query"));
    build.AddGap();
    m_queryList = DescriptionList(build.Page(), ID_QUERY_LIST, m_pending.savedQueries);
    return build.Finish(m_queryList, wxLEFT | wxRIGHT, ID_QUERY_REMOVE, ID_QUERY_ADD);
}

void PhothecaPropDialog::OnAddQuery(wxCommandEvent& /*event*/) {
    // The editor is tested as well: Insert reaches this handler without the button, and calling an
    // empty editor would throw.
    if (!Allowed(ID_QUERY_ADD) || !m_queryEditor) return;
    // Held here until it has both conditions and a name, so leaving at the editor or at the prompt
    // frees it and the pending list never sees it.
    std::unique_ptr<SavedQuery> query(new SavedQuery("untitled", QueryConditionList()));
    if (!m_queryEditor(this, *query, m_photheca, _("Query to match images where:"), _("New Query")))
        return;
    // One prompt for every try, so that a refused name is still there to mend.
    wxTextEntryDialog ask(this, _("Query Description:"), _("Enter Query Description"));
    for (;;) {
        // Cancelling the name prompt also gives up the conditions just entered.
        if (kvShowModalOver(ask, ask.GetParent()) != wxID_OK) return;
        const wxString name = kvTrimRight(ask.GetValue());
        // A blank name is logged and the prompt comes back, unlike a category, where a blank
        // answer ends the asking. Here the conditions already entered would be lost.
        if (kvTrim(name).empty()) {
            wxLogError(_("Must enter a description to save query"));
        } else if (m_queryList->FindString(name, false) != wxNOT_FOUND) {
            wxLogError(_("A query named '%s' already exists!"), name);
        } else {
            query->SetDescription(name);
            // savedQueries, queryChanged and the rows of the list run in parallel. All three grow
            // together, or a later edit would mark the wrong query. The flag starts true because a
            // new query still has to be stored.
            m_pending.savedQueries.Add(query.release());
            m_pending.queryChanged.push_back(true);
            m_queryList->Append(name);
            return;
        }
    }
}

void PhothecaPropDialog::OnRemoveQuery(wxCommandEvent& /*event*/) {
    const int i = Selection(m_queryList);
    if (!Allowed(ID_QUERY_REMOVE)) {
        m_queryList->SetFocus();
        return;
    }
    // Goes through RemoveQuery, not RemoveAt on the array, because the change flags have to stay
    // in step with the queries.
    m_pending.RemoveQuery(static_cast<size_t>(i));
    m_queryList->Delete(static_cast<unsigned>(i));
    Reselect(m_queryList, i);
}

void PhothecaPropDialog::OnEditQuery(wxCommandEvent& /*event*/) {
    if (!Allowed(ID_QUERY_EDIT) || !m_queryEditor) return;
    const size_t i = static_cast<size_t>(Selection(m_queryList));
    // The editor works on the pending query itself. The flag is set only when the editor returns
    // true.
    if (m_queryEditor(this, m_pending.savedQueries[i], m_photheca,
                      _("Query to match images where:"), _("Edit Query")))
        m_pending.queryChanged[i] = true;
}

// ---- Users page ----

wxWindow* PhothecaPropDialog::CreateUsersPage(wxWindow* parent) {
    // The buttons are made first, then the check box and the grid. The check box is added to the
    // column before Finish is called, so it appears above the grid although the buttons were
    // created before it.
    ListPageBuilder build(parent);
    wxPanel* page = build.Page();
    build.AddButton(ID_USER_ADD, _("&Add"), _("Add new user"));
    build.AddButton(ID_USER_REMOVE, _("&Remove"), _("Remove selected user"));
    build.AddButton(ID_USER_EDIT, _("&Edit"), _("Edit selected user"));
    build.AddGap();
    build.AddButton(ID_USER_PASSWORD, _("&Change Password"), _("Set password for selected user"));
    m_loginRequired = new wxCheckBox(page, ID_LOGIN_REQUIRED, _("Enable User Access Control"));
    m_loginRequired->SetValue(m_pending.loginRequired);
    build.Column()->Add(m_loginRequired, 0, wxEXPAND | wxALL, 5);
    m_userGrid = new wxGrid(page, ID_USER_GRID, wxDefaultPosition, wxDefaultSize,
                            wxSUNKEN_BORDER | wxWANTS_CHARS);
    // Starts with no rows; RefreshUserList adds one per user. Whole rows are selected, since a row
    // stands for one user.
    m_userGrid->CreateGrid(0, 4, wxGrid::wxGridSelectRows);
    m_userGrid->EnableEditing(false);
    m_userGrid->SetRowLabelSize(0);
    // Tab leaves the grid for the next control instead of walking through its cells.
    m_userGrid->SetTabBehaviour(wxGrid::Tab_Leave);
    kvKeepGridSelectionReadable(m_userGrid);
    const wxString labels[] = {_("User Name"), _("Admin"), _("Read"), _("Write")};
    for (int c = 0; c < 4; ++c) {
        m_userGrid->SetColLabelValue(c, labels[c]);
        if (c > 0) {
            // A new attribute for each column, because SetColAttr takes over the one it is given.
            // The name column keeps the default alignment.
            auto* attr = new wxGridCellAttr;
            attr->SetAlignment(wxALIGN_CENTRE, wxALIGN_CENTRE);
            m_userGrid->SetColAttr(c, attr);
        }
    }
    m_userGrid->SetColSize(0, 200);
    // The highlighted row is the one Edit and Change Password act on: it
    // follows the cell cursor, whichever key moved it.
    m_userGrid->Bind(wxEVT_GRID_SELECT_CELL, [this](wxGridEvent& event) {
        // Lets the grid go on with its own handling of the move.
        event.Skip();
        // The event comes before the cursor has moved, so the row is read later, once the grid is
        // done.
        CallAfter([this] {
            const int row = m_userGrid->GetGridCursorRow();
            // A row already selected is left alone, so a move within the same row selects nothing
            // anew.
            if (row >= 0 && !m_userGrid->IsInSelection(row, 0)) m_userGrid->SelectRow(row);
        });
    });
    // The grid edits nothing: Return presses the default button, as it does
    // in the dialog's other controls.
    m_userGrid->Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        const int key = event.GetKeyCode();
        wxWindow* ok = FindWindow(wxID_OK);
        // The key is passed on unless it is a plain Return or Enter and the Ok button exists and
        // is enabled.
        if ((key != WXK_RETURN && key != WXK_NUMPAD_ENTER) || event.HasAnyModifiers() ||
            ok == nullptr || !ok->IsEnabled()) {
            event.Skip();
            return;
        }
        // A made-up press of the Ok button. Sent through the button's own handler, it travels up
        // to OnOK like a real click.
        wxCommandEvent press(wxEVT_BUTTON, wxID_OK);
        press.SetEventObject(ok);
        ok->GetEventHandler()->ProcessEvent(press);
    });
    RefreshUserList();
    // The last argument makes the fitted size the minimum of this page, which the other list pages
    // do not ask for.
    return build.Finish(m_userGrid, wxLEFT | wxRIGHT, ID_USER_REMOVE, ID_USER_ADD, false, true);
}

void PhothecaPropDialog::RefreshUserList() {
    // Read before the rows are deleted, since the cursor position is lost with them.
    const int remembered = UserRow();
    // Holds back the painting until EndBatch, so the emptied grid is not shown in between.
    m_userGrid->BeginBatch();
    if (m_userGrid->GetNumberRows() > 0) m_userGrid->DeleteRows(0, m_userGrid->GetNumberRows());
    const int count = static_cast<int>(m_pending.users.GetCount());
    if (count > 0) m_userGrid->AppendRows(count);
    const wxString yes = _("Y"), no = _("N");
    for (int i = 0; i < count; ++i) {
        // Row i is user i; UserRow turns the cursor row back into an index on this footing.
        const UserInfo& user = m_pending.users.Item(static_cast<size_t>(i));
        m_userGrid->SetCellValue(i, 0, kvTrimRight(user.name));
        // The permissions are separate bits, each tested alone: a user with read and write but not
        // admin shows N, Y, Y.
        m_userGrid->SetCellValue(i, 1, (user.perms & PERM_ADMIN) ? yes : no);
        m_userGrid->SetCellValue(i, 2, (user.perms & PERM_READ) ? yes : no);
        m_userGrid->SetCellValue(i, 3, (user.perms & PERM_WRITE) ? yes : no);
    }
    if (count > 0) {
        // Stays on the same row number where it still exists. After removing row 1 of 3 the cursor
        // is on row 1 again, now the next user; after removing the last row UserRow gave -1 and
        // row 0 is taken.
        const int row = remembered >= 0 && remembered < count ? remembered : 0;
        m_userGrid->SetGridCursor(row, 0);
        m_userGrid->SelectRow(row);
    }
    m_userGrid->EndBatch();
}

void PhothecaPropDialog::OnAddUser(wxCommandEvent& /*event*/) {
    if (!Allowed(ID_USER_ADD)) return;
    std::unique_ptr<UserInfo> user(new UserInfo);
    for (;;) {
        // A new dialog for each try, but over the same UserInfo, so what was entered is carried
        // into the next one.
        UserDialog dialog(this, user.get(), true, m_admin);
        if (kvShowModalOver(dialog, dialog.GetParent()) != wxID_OK) return;
        // Leaves the loop once no pending user has this name; otherwise the message is logged and
        // the dialog comes back.
        if (m_pending.users.Find(user->name) == wxNOT_FOUND) break;
        wxLogError(_("A user named '%s' already exists!"), user->name);
    }
    // isNew tells the removal and the password change that the catalog does not know this user
    // yet.
    user->isNew = user->isChanged = true;
    m_pending.users.Add(user.release());
    RefreshUserList();
}

void PhothecaPropDialog::OnEditUser(wxCommandEvent& /*event*/) {
    if (!Allowed(ID_USER_EDIT)) return;
    // A reference into the pending list, so the dialog edits the pending user directly. It stays
    // valid here because nothing is added or removed before the refresh.
    UserInfo& user = m_pending.users.Item(static_cast<size_t>(UserRow()));
    UserDialog dialog(this, &user, false, m_admin);
    if (kvShowModalOver(dialog, dialog.GetParent()) != wxID_OK) return;
    // Set only after Ok, so a user who was merely looked at does not count as changed.
    user.isChanged = true;
    RefreshUserList();
}

void PhothecaPropDialog::OnEditUserCell(wxGridEvent& event) {
    // OnEditUser acts on the row of the cursor, so the cursor is put on the clicked row first. The
    // made-up event only fills the parameter; OnEditUser still asks Allowed.
    m_userGrid->SetGridCursor(event.GetRow(), 0);
    wxCommandEvent edit(wxEVT_BUTTON, ID_USER_EDIT);
    OnEditUser(edit);
}

void PhothecaPropDialog::OnRemoveUser(wxCommandEvent& /*event*/) {
    if (!Allowed(ID_USER_REMOVE)) return;
    // Taken before anything changes, because UserRow compares the cursor with the number of users.
    const size_t row = static_cast<size_t>(UserRow());
    UserInfo& user = m_pending.users.Item(row);
    // The Administrator stays (compared by the stored, untranslated name).
    if (kvTrimRight(user.name).CmpNoCase("Administrator") == 0) return;
    // A user added in this dialog is only forgotten: the catalog never had it.
    if (!user.isNew) m_pending.removedUserNames.Add(kvTrimRight(user.name));
    // Ends the life of `user`, so its flag and name have to be read before this.
    m_pending.users.RemoveAt(row);
    RefreshUserList();
}

void PhothecaPropDialog::OnChangeUserPassword(wxCommandEvent& /*event*/) {
    if (!Allowed(ID_USER_PASSWORD)) return;
    UserInfo& user = m_pending.users.Item(static_cast<size_t>(UserRow()));
    // True when the selected user is the one logged in. Names are compared without trailing blanks
    // and without regard to case. A user added in this dialog is never the current one, whatever
    // the name.
    const bool own = !user.isNew && kvTrimRight(user.name).CmpNoCase(
                                        kvTrimRight(m_photheca->GetCurrentUser())) == 0;
    ChangePasswordDialog dialog(this, &user, m_photheca, own);
    if (kvShowModalOver(dialog, dialog.GetParent()) == wxID_OK) RefreshUserList();
}

// ---- Ok ----

void PhothecaPropDialog::OnOK(wxCommandEvent& /*event*/) {
    // Validate comes first, so only accepted values are transferred. The transfer fills
    // m_thumbWidth, m_thumbHeight and the lock flag; each later return keeps the dialog open.
    if (!Validate() || !TransferDataFromWindow()) return;
    const wxString path = kvTrimRight(m_imagePathText->GetValue());
    // An empty path is refused only where it would be used: the catalog supports a path and
    // External is ticked.
    if (m_photheca->SupportsImagePath() && m_externalStorage->GetValue() && path.empty()) {
        wxLogError(_("Image storage path cannot be empty!"));
        return;
    }
    // Checks the path here as well, since it may have been typed, or External ticked, without the
    // folder chooser. The refusal shows its own message.
    if (m_externalStorage->GetValue() && RefusesImageFolder(path)) return;
    long width = 0, height = 0;
    // The text is trimmed before it is read, so " 96" gives 96. The validators have already passed
    // it.
    kvTrim(m_thumbWidth).ToLong(&width);
    kvTrim(m_thumbHeight).ToLong(&height);
    m_pending.thumbWidth = static_cast<int>(width);
    m_pending.thumbHeight = static_cast<int>(height);
    m_pending.externalStorage = m_externalStorage->GetValue();
    m_pending.imagePath = path;
    m_pending.loginRequired = m_loginRequired->GetValue();
    // Empty when there is nothing to confirm. Any answer but Yes, which is not the default,
    // returns to the dialog with all changes still pending.
    const wxString question = RemovedFieldsQuestion(m_pending);
    if (!question.empty() && kvMessageBox(question, GetTitle(),
                                          wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, this) != wxYES)
        return;
    wxArrayString messages;
    bool applied;
    {
        // Lives only in this block, so the normal cursor is back before any message is shown.
        wxBusyCursor busy;
        bool stored = false;
        applied = ApplyPhothecaPending(m_photheca, m_pending, &messages, &stored);
        // Gathered over all presses of Ok: a first try may store a part and fail, and the dialog
        // may then be cancelled. StoredAny must still report that part.
        m_storedAny = m_storedAny || stored;
    }
    if (!applied) {
        // Everything not stored is still pending: the user may correct it,
        // press Ok again or cancel.
        LogAll(messages);
        return;
    }
    EndWithOk();
}

// Returns true when the catalog may have changed, which includes a dialog that was cancelled after
// an Ok that stored only a part. Without a catalog it shows nothing and returns false.
bool EditPhothecaProperties(wxWindow* parent, ptPhotheca* photheca) {
    if (photheca == nullptr) return false;
    PhothecaPropDialog dialog(parent, photheca);
    // Raised with the keyboard: after a chooser and its question nothing
    // else gives it the keyboard without a window manager.
    return kvShowModalOver(dialog, parent) == wxID_OK || dialog.StoredAny();
}
