// InsertFilesDialog. See insert_files_dialog.h.
#include "intake/insert_files_dialog.h"

#include "admin/edit_image_properties.h"
#include "app/application.h"
#include "app/thumbnail_helpers.h"
#include "catalog/definitions.h"
#include "catalog/image_info.h"
#include "catalog/image_types.h"
#include "catalog/photheca.h"
#include "foundation/help_pages.h"
#include "foundation/small_widgets.h"
#include "foundation/wizard_pager.h"
#include "intake/insert_data.h"
#include "intake/insert_file.h"
#include "intake/insert_options.h"
#include "intake/insert_scan.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/config.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/log.h>
#include <wx/panel.h>
#include <wx/progdlg.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

// clang-format off
wxBEGIN_EVENT_TABLE(InsertFilesDialog, kvSmartDialog)
    EVT_BUTTON(ID_INSERT_SELECT_FILES, InsertFilesDialog::OnSelectFiles)
    EVT_BUTTON(ID_INSERT_SCAN_FOLDER, InsertFilesDialog::OnScanFolder)
    EVT_BUTTON(ID_INSERT_REMOVE, InsertFilesDialog::OnRemove)
    EVT_BUTTON(ID_INSERT_REMOVE_ALL, InsertFilesDialog::OnRemoveAll)
    EVT_LISTBOX(ID_INSERT_FILE_LIST, InsertFilesDialog::OnFileSelected)
    EVT_CHECKBOX(ID_INSERT_PREVIEW, InsertFilesDialog::OnPreviewCheck)
    EVT_BUTTON(ID_INSERT_DEFAULT_PROPERTIES, InsertFilesDialog::OnDefaultProperties)
    EVT_BUTTON(wxID_OK, InsertFilesDialog::OnOK)
    EVT_UPDATE_UI(wxID_ANY, InsertFilesDialog::OnUpdateUI)
wxEND_EVENT_TABLE();
// clang-format on

namespace {
// Prefix of the keys that hold this dialog's own settings. "UseWizards" and "InsertPath" are read
// and written without it.
const char kGroup[] = "InsertFilesDialog/";

wxConfigBase* Config() {
    return wxConfigBase::Get();
}

// The program's placeholder for a file the preview does not show: too
// large, or no image; an empty picture outside the program (tests of
// the dialog alone).
wxBitmap PreviewPlaceholder(bool tooLarge) {
    // No application object means no placeholder pictures to ask for, so a blank bitmap of the
    // same size keeps the preview usable.
    PhothecaApp* app = GetApplication();
    if (app == nullptr) return wxBitmap(kInsertPreviewSize, kInsertPreviewSize);
    return tooLarge ? app->MakeTooLargeBitmap(kInsertPreviewSize, kInsertPreviewSize)
                    : app->MakeInvalidImageBitmap(kInsertPreviewSize, kInsertPreviewSize);
}

// A button with its tip on `parent`, added to `sizer` with a border of 5
// on `flags`.
void AddButton(wxWindow* parent, wxSizer* sizer, int id, const wxString& label, const wxString& tip,
               int flags) {
    // The parent window owns the button and destroys it, so no pointer is kept; clicks reach their
    // handlers through the id in the event table.
    auto* button = new wxButton(parent, id, label);
    button->SetToolTip(tip);
    sizer->Add(button, 0, flags, 5);
}

}  // namespace

// Builds one of two layouts over the same member controls, so the handlers, the destructor and
// OnOK need not know which one is shown. The data record is borrowed, may be null, and must
// outlive the dialog.
InsertFilesDialog::InsertFilesDialog(wxWindow* parent, InsertData* data)
    : kvSmartDialog(parent, wxID_ANY, _("Select Files to Insert"), wxDefaultPosition,
                    wxSize(475, 450), wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER,
                    "InsertFilesDialog"),
      m_insertData(data) {
    // Asks for validation and transfer to go down into child panels, as the wizard's controls sit
    // on pages and not directly on the dialog.
    SetExtraStyle(GetExtraStyle() | wxWS_EX_VALIDATE_RECURSIVELY);
    // A missing setting counts as 1, so the wizard is the default.
    if (Config()->ReadLong("UseWizards", 1) != 0) {
        kvPushHelpPage("insertwizard.html");
        SetTitle(_("Insert Images Wizard"));
        BuildWizard();
    } else {
        kvPushHelpPage("insertdialog.html");
        BuildSingle();
    }
    // Only after BuildWizard has filled the pages and set the two callbacks. In the single layout
    // the pager stays null, which other methods use to tell the layouts apart.
    if (m_pager != nullptr) m_pager->Start();
    // At least the room the controls need, and the whole of it on the screen.
    const wxSize needed = GetBestSize();
    // Each direction grows on its own: if the controls need 520 x 400, the opening size of 475 x
    // 450 becomes 520 x 450.
    SetMinSize(needed);
    wxSize size = GetSize();
    size.IncTo(needed);
    SetSize(size);
    Layout();
    Centre(wxBOTH);
    // Files put in by AddInitialFiles are appended directly to the list, so the label has to catch
    // up here.
    UpdateFileCount();
    InstallHelpAccelerator();
}

// Settings are saved on destruction, so a cancelled dialog keeps them as well. The controls are
// still alive at this point, because child windows are destroyed later, by the base class.
InsertFilesDialog::~InsertFilesDialog() {
    wxConfigBase* config = Config();
    // The prefix is made a wxString first, since two character arrays cannot be joined with +.
    const wxString group = kGroup;
    config->Write(group + "Preview", m_previewCheck->GetValue() ? 1L : 0L);
    config->Write(group + "RecurseSubdirs", m_recurseCheck->GetValue() ? 1L : 0L);
    config->Write(group + "UseFilter", m_useFilterCheck->GetValue() ? 1L : 0L);
    config->Write(group + "Filter", m_filterText->GetValue());
    config->Write(group + "EditProperties", m_editPropertiesCheck->GetValue() ? 1L : 0L);
    config->Write(group + "CopyFiles", m_copyFilesCheck->GetValue() ? 1L : 0L);
    config->Write(group + "RemoveFiles", m_removeFilesCheck->GetValue() ? 1L : 0L);
    config->Write(group + "IgnoreMetaData", m_ignoreMetaDataCheck->GetValue() ? 1L : 0L);
    config->Write(group + "SkipDups", m_skipDupsCheck->GetValue() ? 1L : 0L);
    // Writes the settings out now instead of leaving them in memory until the configuration object
    // goes away.
    config->Flush();
    // Undoes the one push the constructor made, whichever page it was, so the help page of the
    // window below applies again.
    kvPopHelpPage();
}

// Callers pass the bare key and the dialog's prefix is added here. The key must be spelled as in
// the destructor, or a saved value is not found again.
wxCheckBox* InsertFilesDialog::NewCheck(wxWindow* parent, int id, const wxString& label,
                                        const wxString& tip, const wxString& key,
                                        long defaultValue) {
    return NewConfigCheck(parent, id, label, tip, kGroup + key, defaultValue);
}

// Like NewCheck, but the caller names an InsertOption where NewCheck takes a label and a tip.
wxCheckBox* InsertFilesDialog::NewOptionCheck(wxWindow* parent, int id, InsertOption option,
                                              const wxString& key, long defaultValue) {
    return NewInsertOptionCheck(parent, id, option, kGroup + key, defaultValue);
}

void InsertFilesDialog::CreateFileList(wxWindow* parent) {
    // Extended selection allows several files at once, so the code that reads the selection has to
    // expect more than one index.
    m_fileList = new wxListBox(parent, ID_INSERT_FILE_LIST, wxDefaultPosition, wxSize(200, 100), 0,
                               nullptr, wxLB_EXTENDED | wxLB_HSCROLL);
    m_fileList->SetMinSize(wxSize(200, 100));
    // Delete removes the selected files while the list has the focus (an
    // accelerator would take the key from the filter field too).
    m_fileList->Bind(wxEVT_KEY_DOWN, &InsertFilesDialog::OnListKey, this);
    // Runs while the layout is still being built: the list exists, but the scan and preview
    // controls do not yet, so nothing called from here may touch them.
    AddInitialFiles();
}

// The caller passes the sizer flags because the buttons stand in a column in the single layout and
// in a row in the wizard.
void InsertFilesDialog::CreateRemoveButtons(wxWindow* parent, wxSizer* sizer, int removeFlags,
                                            int removeAllFlags) {
    AddButton(parent, sizer, ID_INSERT_REMOVE, _("&Remove"),
              _("Remove selected files from files to insert"), removeFlags);
    AddButton(parent, sizer, ID_INSERT_REMOVE_ALL, _("Remove &All"),
              _("Remove all files from files to insert"), removeAllFlags);
}

void InsertFilesDialog::CreatePreviewControls(wxWindow* parent, wxSizer* column) {
    m_preview = new kvBitmapWindow(parent, wxID_ANY, kInsertPreviewSize, kInsertPreviewSize,
                                   wxDefaultPosition, wxDefaultSize, wxSUNKEN_BORDER);
    column->Add(m_preview, 0, wxALIGN_CENTER | wxALL, 5);
    m_previewCheck = NewCheck(parent, ID_INSERT_PREVIEW, _("Preview Image"),
                              _("Enable or disable image preview"), "Preview", 1);
    column->Add(m_previewCheck, 0, wxALIGN_CENTER | wxALL, 5);
    // An empty item that stretches: it takes up spare height, so the controls above it stay
    // together.
    column->Add(1, 10, 1);
}

// Needs a column sizer from the caller and sets the three controls that OnScanFolder reads:
// descend, use filter and the filter text.
void InsertFilesDialog::CreateScanControls(wxWindow* parent, wxSizer* column) {
    AddButton(parent, column, ID_INSERT_SELECT_FILES, _("Select &Files"),
              _("Select individual files"), wxEXPAND | wxTOP);
    AddButton(parent, column, ID_INSERT_SCAN_FOLDER, _("Scan &Folder(s) for Images"),
              _("Select folder to scan for insertable files"), wxEXPAND | wxTOP);
    m_recurseCheck =
        NewCheck(parent, wxID_ANY, _("Descend sub-folders"),
                 _("Check to descend into subfolders when scanning a folder"), "RecurseSubdirs", 1);
    column->Add(m_recurseCheck, 0, wxALL, 5);
    // Must exist before the filter field can get an update event, because OnUpdateUI reads this
    // check to enable the field.
    m_useFilterCheck =
        NewCheck(parent, wxID_ANY, _("Use Filter"),
                 _("Check to use wildcard filter when scanning a folder"), "UseFilter", 1);
    column->Add(m_useFilterCheck, 0, wxALL, 5);
    auto* filterRow = new wxFlexGridSizer(2, 0, 0);
    filterRow->AddGrowableCol(1);
    auto* filterLabel = new kvColoredStaticText(parent, wxID_ANY, _("Filter:"), *wxBLUE,
                                                wxDefaultPosition, wxDefaultSize, wxALIGN_RIGHT);
    filterLabel->SetToolTip(_("Wildcard filter to files when scanning a folder"));
    filterRow->Add(filterLabel, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // The field has its own id so that OnUpdateUI can find it. With nothing saved it starts empty.
    m_filterText = new wxTextCtrl(parent, ID_INSERT_FILTER,
                                  Config()->Read(wxString(kGroup) + "Filter", wxEmptyString));
    m_filterText->SetToolTip(_("Wildcard filter to files when scanning a folder"));
    filterRow->Add(m_filterText, 1, wxEXPAND | wxALL, 5);
    column->Add(filterRow, 0, wxEXPAND | wxTOP, 5);
}

// Puts the controls directly on the dialog, in two columns: files and options on the left,
// scanning, removing and preview on the right. Each check member set here must also be set in
// BuildWizard, as later code uses them without a null test.
void InsertFilesDialog::BuildSingle() {
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* main = new wxBoxSizer(wxHORIZONTAL);
    auto* left = new wxBoxSizer(wxVERTICAL);
    // Made before the list, since filling the list can run a folder scan that updates this label.
    m_filesLabel = new kvColoredStaticText(this, wxID_ANY, _("Files to Insert:"), *wxBLUE);
    left->Add(m_filesLabel, 0, wxALL, 5);
    CreateFileList(this);
    left->Add(m_fileList, 1, wxEXPAND | wxALL, 5);
    m_editPropertiesCheck =
        NewOptionCheck(this, wxID_ANY, InsertOption::EditProperties, "EditProperties", 0);
    m_useDefaultsCheck =
        NewOptionCheck(this, wxID_ANY, InsertOption::UseDefaults, "UseDefaults", 1);
    m_copyFilesCheck =
        NewOptionCheck(this, ID_INSERT_COPY_FILES, InsertOption::CopyFiles, "CopyFiles", 0);
    m_removeFilesCheck =
        NewOptionCheck(this, ID_INSERT_REMOVE_FILES, InsertOption::RemoveFiles, "RemoveFiles", 0);
    m_skipDupsCheck = NewCheck(this, ID_INSERT_SKIP_DUPS, _("Skip duplicate files"), wxEmptyString,
                               "SkipDups", 0);
    m_ignoreMetaDataCheck = NewOptionCheck(this, ID_INSERT_IGNORE_META_DATA,
                                           InsertOption::IgnoreMetaData, "IgnoreMetaData", 0);
    for (wxCheckBox* check : {m_editPropertiesCheck, m_useDefaultsCheck, m_copyFilesCheck,
                              m_removeFilesCheck, m_skipDupsCheck, m_ignoreMetaDataCheck})
        left->Add(check, 0, wxALL, 5);
    main->Add(left, 1, wxEXPAND | wxALL, 5);

    auto* right = new wxBoxSizer(wxVERTICAL);
    CreateScanControls(this, right);
    CreateRemoveButtons(this, right, wxEXPAND | wxTOP, wxEXPAND | wxTOP | wxBOTTOM);
    CreatePreviewControls(this, right);
    main->Add(right, 0, wxEXPAND | wxALL, 5);
    top->Add(main, 1, wxEXPAND | wxALL, 5);

    // Default Properties joins the button row under the same id as the wizard's own button, so one
    // handler serves both layouts.
    top->Add(CreateButtonRow(kvBUTTONS_HELP_OK_CANCEL,
                             {{ID_INSERT_DEFAULT_PROPERTIES, _("&Default Properties")}}),
             0, wxEXPAND | wxALL, 5);
    SetSizer(top);
    SetAutoLayout(true);
}

// Spreads the same controls over four pages. Each control is a child of its page, so it is shown
// and hidden with that page.
void InsertFilesDialog::BuildWizard() {
    auto* top = new wxBoxSizer(wxVERTICAL);
    m_pager = new kvWizardPager(this, ID_INSERT_BACK, ID_INSERT_NEXT);
    // One introduction per page, in page order; the index ties each text to its page and column.
    const wxString intros[4] = {
        _("Select files to be inserted.  Use the buttons on the right to either\nselect "
          "individual files or scan folders for image files to insert."),
        _("Determine how image properties are to be handled when inserted."),
        _("Designate whether image files are to be stored inside the Photheca\nor accessed "
          "where they are currently located and whether or not to\nskip duplicate files."),
        _("Choose whether or not to ignore meta data in the image files.\nMeta data is extra "
          "information stored in the image file placed\nthere by your digital camera (for "
          "instance EXIF data such as date,\ntime, exposure, etc.).  If you choose not to "
          "ignore the meta data\nyou will be prompted to handle the meta data fields as they "
          "are\nencountered."),
    };
    wxBoxSizer* columns[4];
    // Page numbers follow the order of these calls. The rule for advancing and OnRemove both
    // depend on the files page being page 0.
    for (int i = 0; i < 4; ++i) {
        m_pages[i] = m_pager->AddPage();
        columns[i] = new wxBoxSizer(wxVERTICAL);
        columns[i]->Add(kvWizardHeading(m_pages[i], intros[i], *wxBLUE), 0, wxEXPAND | wxALL, 5);
    }

    // Files page.
    wxPanel* files = m_pages[0];
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* left = new wxBoxSizer(wxVERTICAL);
    // As in the single layout, the label comes before the list, because a scan started while the
    // list is filled updates it.
    m_filesLabel = new kvColoredStaticText(files, wxID_ANY, _("Files to Insert:"), *wxBLACK);
    left->Add(m_filesLabel, 0, wxEXPAND | wxALL, 5);
    CreateFileList(files);
    left->Add(m_fileList, 1, wxEXPAND | wxALL, 5);
    auto* removeRow = new wxBoxSizer(wxHORIZONTAL);
    CreateRemoveButtons(files, removeRow, wxEXPAND | wxALL, wxEXPAND | wxALL);
    // A stretching spacer keeps the two remove buttons at the left and takes the rest of the row.
    removeRow->Add(1, 1, 1);
    left->Add(removeRow, 0, wxEXPAND);
    row->Add(left, 1, wxEXPAND | wxALL, 5);
    auto* right = new wxBoxSizer(wxVERTICAL);
    CreateScanControls(files, right);
    CreatePreviewControls(files, right);
    row->Add(right, 0, wxEXPAND | wxALL, 5);
    columns[0]->Add(row, 1, wxEXPAND);

    // Properties page.
    wxPanel* props = m_pages[1];
    auto* propRow = new wxBoxSizer(wxHORIZONTAL);
    auto* propColumn = new wxBoxSizer(wxVERTICAL);
    m_editPropertiesCheck =
        NewOptionCheck(props, wxID_ANY, InsertOption::EditProperties, "EditProperties", 0);
    m_useDefaultsCheck =
        NewOptionCheck(props, wxID_ANY, InsertOption::UseDefaults, "UseDefaults", 1);
    propColumn->Add(m_editPropertiesCheck, 0, wxALL, 5);
    propColumn->Add(m_useDefaultsCheck, 0, wxALL, 5);
    propRow->Add(propColumn, 1, wxEXPAND);
    // Uses the same id as in the single layout; the click travels up from the page to the dialog's
    // event table.
    propRow->Add(new wxButton(props, ID_INSERT_DEFAULT_PROPERTIES, _("&Default Properties")), 0,
                 wxALL, 5);
    columns[1]->Add(propRow, 1, wxEXPAND);

    // Storage page.
    wxPanel* storage = m_pages[2];
    m_copyFilesCheck =
        NewOptionCheck(storage, ID_INSERT_COPY_FILES, InsertOption::CopyFiles, "CopyFiles", 0);
    m_removeFilesCheck = NewOptionCheck(storage, ID_INSERT_REMOVE_FILES, InsertOption::RemoveFiles,
                                        "RemoveFiles", 0);
    m_skipDupsCheck = NewCheck(storage, ID_INSERT_SKIP_DUPS, _("Skip duplicate files"),
                               wxEmptyString, "SkipDups", 0);
    for (wxCheckBox* check : {m_copyFilesCheck, m_removeFilesCheck, m_skipDupsCheck})
        columns[2]->Add(check, 0, wxALL, 5);

    // Meta data page.
    m_ignoreMetaDataCheck = NewOptionCheck(m_pages[3], ID_INSERT_IGNORE_META_DATA,
                                           InsertOption::IgnoreMetaData, "IgnoreMetaData", 0);
    columns[3]->Add(m_ignoreMetaDataCheck, 0, wxALL, 5);

    // Done last, when the columns are complete: Fit sizes a page to what its sizer holds at that
    // moment.
    for (int i = 0; i < 4; ++i) {
        m_pages[i]->SetSizer(columns[i]);
        m_pages[i]->SetAutoLayout(true);
        columns[i]->Fit(m_pages[i]);
    }
    // Only the files page holds the user back: with 0 files in the list it cannot be left, while
    // pages 1 to 3 can be passed without a choice.
    m_pager->SetCanAdvance([this](int page) {
        return page != 0 || (m_fileList != nullptr && m_fileList->GetCount() > 0);
    });
    // The wizard's finish goes through OnOK just as the OK button does, so the record is filled in
    // one place. The event is only there to satisfy the signature.
    m_pager->SetFinish([this]() {
        wxCommandEvent finish(wxEVT_BUTTON, wxID_OK);
        OnOK(finish);
    });
    top->Add(m_pager, 1, wxEXPAND);
    SetSizer(top);
}

// Loads the names the command was given. A folder is replaced by the images found in it, and a
// name that is neither a folder nor a file is dropped without a message.
void InsertFilesDialog::AddInitialFiles() {
    if (m_insertData == nullptr) return;
    for (const wxString& name : m_insertData->files) {
        // Folders are scanned without a filter and with their sub-folders whatever was saved,
        // because the check boxes and the filter field have not been created yet.
        if (wxFileName::DirExists(name))
            ScanFolder(name, wxEmptyString, true);
        else if (wxFileName::FileExists(name))
            m_fileList->Append(name);
    }
}

// Appends without looking for entries already present, so choosing a file twice lists it twice.
void InsertFilesDialog::AddFiles(const wxArrayString& paths) {
    m_fileList->Disable();
    if (!paths.empty()) m_fileList->Append(paths);
    m_fileList->Enable();
    UpdateFileCount();
}

// Used by the button and while the dialog is being built. The filter and depth are parameters for
// that reason, and are not read from the controls here.
void InsertFilesDialog::ScanFolder(const wxString& folder, const wxString& filter, bool descend) {
    // Application modal, so the user cannot change the list or close the dialog while the scan
    // runs.
    wxProgressDialog progress(_("Scanning for images..."), wxEmptyString, 100, this,
                              wxPD_CAN_ABORT | wxPD_APP_MODAL | wxPD_AUTO_HIDE);
    progress.SetSize(wxSize(500, progress.GetSize().y));
    progress.Centre();
    m_fileList->Disable();
    m_fileList->Freeze();
    // Names are collected first and appended in one call, which spares the list a redraw for each
    // file.
    wxArrayString found;
    // Update returns false once the user presses Cancel, and the callback passes that to the scan.
    // Whatever is in found when the scan returns is still added.
    ScanFolderForImages(
        folder, filter, descend, found,
        [&progress](int value, const wxString& text) { return progress.Update(value, text); });
    if (!found.empty()) m_fileList->Append(found);
    m_fileList->Thaw();
    m_fileList->Enable();
    if (m_filesLabel != nullptr) UpdateFileCount();
}

// Called after changes to the list. The count comes from the list itself, so no separate counter
// has to be kept in step.
void InsertFilesDialog::UpdateFileCount() {
    if (m_filesLabel == nullptr) return;
    m_filesLabel->SetLabel(wxString::Format(_("Files to insert (%d files):"),
                                            static_cast<int>(m_fileList->GetCount())));
}

// Shows one file at most. With the check off or nothing selected, both picture and tip are
// cleared, so an earlier file's path does not linger.
void InsertFilesDialog::UpdatePreview() {
    wxArrayInt selections;
    if (!m_previewCheck->GetValue() || m_fileList->GetSelections(selections) == 0) {
        m_preview->SetBitmap(wxNullBitmap);
        m_preview->SetToolTip(wxEmptyString);
        return;
    }
    wxBusyCursor busy;
    // With several files selected the topmost is shown. The minimum is searched for so that
    // nothing depends on the order of the reported indexes: 7, 2, 5 gives 2.
    int first = selections[0];
    for (int s : selections) first = std::min(first, s);
    const wxString path = m_fileList->GetString(static_cast<unsigned int>(first));
    wxDateTime created, modified;
    long size = 0;
    if (!ReadFileTimes(path, &created, &modified, &size)) {
        wxLogError(_("Unable to stat '%s'"), path);
        return;
    }
    // Decided before any decoding, so selecting such a file does not stall the dialog. The
    // extension is compared without regard to case, and the limit is in bytes; a file of exactly
    // that size is still previewed.
    if (wxFileName(path).GetExt().IsSameAs("PSD", false) || size > kInsertPreviewLimit) {
        m_preview->SetBitmap(PreviewPlaceholder(true));
        m_preview->SetToolTip(_("Image file too big!"));
        return;
    }
    // The preview size goes along as the wanted box, so the reader can aim for a small picture
    // instead of the full one.
    imImage image = ReadThumbnailImage(path, kInsertPreviewSize, kInsertPreviewSize);
    if (image.Ok()) {
        m_preview->SetBitmap(image.ConvertToBitmap(1.0, 0));
        m_preview->SetToolTip(path);
    } else {
        m_preview->SetBitmap(PreviewPlaceholder(false));
        m_preview->SetToolTip(wxEmptyString);
    }
}

// Opens in the folder used last, or in the working directory the first time. Cancelling changes
// neither the list nor the remembered folder.
void InsertFilesDialog::OnSelectFiles(wxCommandEvent& /*event*/) {
    const wxString filter = MakeImageFileFilter(wxString(), true);
    const wxString start = Config()->Read("InsertPath", wxGetCwd());
    wxFileDialog dialog(this, _("Choose file(s) to insert"), start, wxEmptyString, filter,
                        wxFD_OPEN | wxFD_MULTIPLE);
    if (dialog.ShowModal() != wxID_OK) return;
    // The files the user picked, wherever they are: GTK's folder on show is
    // not theirs when a path was typed or a file taken from Recent.
    wxArrayString paths;
    dialog.GetPaths(paths);
    if (paths.empty()) return;
    // Several files may come from different folders; the first one's folder is remembered.
    // OnScanFolder shares the same setting, so each button starts where the other left off.
    m_insertPath = wxFileName(paths[0]).GetPath();
    Config()->Write("InsertPath", m_insertPath);
    AddFiles(paths);
}

// The chosen folder is remembered before the scan starts, so it is kept even if the scan is
// aborted or finds nothing.
void InsertFilesDialog::OnScanFolder(wxCommandEvent& /*event*/) {
    const wxString start = Config()->Read("InsertPath", wxGetCwd());
    wxDirDialog dialog(this, _("Choose directory to scan for insert"), start);
    if (dialog.ShowModal() != wxID_OK) return;
    m_insertPath = dialog.GetPath();
    Config()->Write("InsertPath", m_insertPath);
    // Unchecking the filter passes an empty one but leaves the text in its field, ready for the
    // next time.
    const wxString filter = m_useFilterCheck->GetValue() ? m_filterText->GetValue() : wxString();
    ScanFolder(m_insertPath, filter, m_recurseCheck->GetValue());
}

// Serves both the Remove button and the Delete key, and leaves a selection behind so that files
// can be removed one after another.
void InsertFilesDialog::OnRemove(wxCommandEvent& /*event*/) {
    // In the wizard the list is on page 0; on another page nothing is removed, since the user
    // would not see what went.
    if (m_pager != nullptr && m_pager->GetCurrentPage() != 0) return;
    wxBusyCursor busy;
    m_fileList->Disable();
    m_fileList->Freeze();
    wxArrayInt selections;
    if (m_fileList->GetSelections(selections) > 0) {
        // Sorted upwards and deleted from the end, because each deletion shifts the entries after
        // it. With 1 and 3 selected, deleting 1 first would move the other file to index 2.
        selections.Sort([](int* a, int* b) { return *a - *b; });
        const int highest = selections.Last();
        for (size_t i = selections.size(); i-- > 0;)
            m_fileList->Delete(static_cast<unsigned int>(selections[i]));
        UpdateFileCount();
        const int count = static_cast<int>(m_fileList->GetCount());
        // Removing index 2 of 5 leaves 4 files, and index 2 is now the file that followed.
        // Removing index 4 of 5 leaves no index 4, so the last file, 3, is selected. An emptied
        // list gets no selection.
        if (highest < count)
            m_fileList->SetSelection(highest);
        else if (count > 0)
            m_fileList->SetSelection(count - 1);
    }
    m_fileList->Enable();
    m_fileList->Thaw();
    // A disabled control cannot hold the focus, so it is given back once the list is enabled; the
    // next Delete then reaches OnListKey.
    m_fileList->SetFocus();
}

// Clears the list without asking. With nothing in it, OnUpdateUI disables both remove buttons and
// OK.
void InsertFilesDialog::OnRemoveAll(wxCommandEvent& /*event*/) {
    m_fileList->Clear();
    UpdateFileCount();
}

// A handler of its own for the list's selection event; it reads the selection from the list, not
// from the event.
void InsertFilesDialog::OnFileSelected(wxCommandEvent& /*event*/) {
    UpdatePreview();
}

// Switching the preview on shows the selected file at once, and switching it off clears the pane,
// so no new selection is needed.
void InsertFilesDialog::OnPreviewCheck(wxCommandEvent& /*event*/) {
    UpdatePreview();
}

void InsertFilesDialog::OnDefaultProperties(wxCommandEvent& /*event*/) {
    // Without a record or a catalog there is nothing to edit or to create an entry with, so the
    // click does nothing.
    if (m_insertData == nullptr || m_insertData->photheca == nullptr) return;
    // A catalog without a default entry gets one made here, so the edits
    // have a record to go to.
    if (!m_insertData->defaults)
        m_insertData->defaults.reset(m_insertData->photheca->CreateImageInfo(
            0, wxEmptyString, wxEmptyString, wxEmptyString, 0, 0, 0, 0, 0, wxDateTime::Now(),
            wxDateTime::Now(), wxDateTime::Now(), wxDateTime::Now(), new CustomValueArray,
            new wxArrayLong));
    // The record keeps ownership and lends the entry for the edit, so what is changed there is
    // what the insert finds in defaults.
    EditDefaultImageProperties(this, m_insertData->photheca, m_insertData->defaults.get());
}

// Reached from the OK button and from the wizard's last page. This is the only place that writes
// the choices into the caller's record.
void InsertFilesDialog::OnOK(wxCommandEvent& /*event*/) {
    if (Validate() && TransferDataFromWindow() && m_insertData != nullptr) {
        // The list replaces the names the command was given, so folders among them are now the
        // single files found there, without those the user removed.
        m_insertData->files = m_fileList->GetStrings();
        m_insertData->editProperties = m_editPropertiesCheck->GetValue();
        m_insertData->copyFiles = m_copyFilesCheck->GetValue();
        m_insertData->removeFiles = m_removeFilesCheck->GetValue();
        m_insertData->useDefaults = m_useDefaultsCheck->GetValue();
        m_insertData->ignoreMetaData = m_ignoreMetaDataCheck->GetValue();
        m_insertData->skipDups = m_skipDupsCheck->GetValue();
    }
    EndWithOk();
}

// Sets enabled states from the current controls each time wxWidgets asks, so no handler has to
// remember which buttons its change affects.
void InsertFilesDialog::OnUpdateUI(wxUpdateUIEvent& event) {
    const bool hasFiles = m_fileList != nullptr && m_fileList->GetCount() > 0;
    switch (event.GetId()) {
        case ID_INSERT_REMOVE:
        case ID_INSERT_REMOVE_ALL:
        // An empty list has nothing to insert, so OK is held back just as the two remove buttons
        // are.
        case wxID_OK:
            event.Enable(hasFiles);
            break;
        case ID_INSERT_FILTER:
            // The text of a disabled filter stays visible and is still saved; OnScanFolder ignores
            // it while the check is off.
            event.Enable(m_useFilterCheck->GetValue());
            break;
        case ID_INSERT_REMOVE_FILES:
            // Disabling leaves the check mark as it was, so the record can carry removeFiles
            // without copyFiles. CommitInsertFile removes a file only when both are set.
            event.Enable(m_copyFilesCheck->GetValue());
            break;
        default:
            break;
    }
}

// Takes Delete only without modifier keys, and does not pass it on once handled. The event made
// here merely fits OnRemove's signature.
void InsertFilesDialog::OnListKey(wxKeyEvent& event) {
    if (event.GetKeyCode() == WXK_DELETE && event.GetModifiers() == wxMOD_NONE) {
        wxCommandEvent remove(wxEVT_BUTTON, ID_INSERT_REMOVE);
        OnRemove(remove);
        return;
    }
    // Without this the list would lose its other keys, such as the arrows and Page Down, because a
    // bound key handler ends the event unless it is skipped.
    event.Skip();
}
