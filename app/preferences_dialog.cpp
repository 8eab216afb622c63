// PreferencesDialog. See preferences_dialog.h.
#include "app/preferences_dialog.h"

#include "app/app_utils.h"
#include "app/application.h"
#include "app/doc_manager.h"
#include "app/document.h"
#include "app/meta_data_map_dialog.h"
#include "app/meta_data_map_file.h"
#include "app/settings.h"
#include "foundation/dialog_focus.h"
#include "foundation/help_pages.h"
#include "foundation/message_box.h"
#include "foundation/object_cache.h"
#include "foundation/platform_helpers.h"
#include "foundation/rtype_ctrl.h"
#include "foundation/save_chooser.h"
#include "foundation/small_widgets.h"

#include <wx/accel.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/config.h>
#include <wx/filedlg.h>
#include <wx/listbox.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <cstdlib>
#include <memory>

namespace {

// Builds a three-page preferences dialog, fills its controls from the configuration, the running
// application and the object cache, and carries the result back when OK is pressed. The
// constructor loads m_maps first, then has one method build each page, because the last page lists
// those maps as it is built. The button handlers change only the controls and m_maps, apart from
// the export, which writes a file of its own. OnOK then validates, stores each setting and applies
// the cache budget, date format and maps to the running program. OnUpdateUI keeps buttons and
// fields enabled according to the check boxes and the list selection.
enum {
    ID_EDITOR_TEXT = 3103,
    ID_VIEWER_TEXT = 3104,
    ID_BROWSE_EDITOR = 3105,
    ID_BROWSE_VIEWER = 3106,
    ID_CACHE_SIZE = 3107,
    ID_MAP_LIST = 3117,
    ID_ADD_MAP = 3118,
    ID_REMOVE_MAP = 3119,
    ID_EDIT_MAP = 3120,
    ID_IMPORT_MAPS = 3127,
    ID_EXPORT_MAPS = 3128,
    ID_RESET_DATE_FORMAT = 3151,
    ID_PAGE_GENERAL = 3158,
    ID_PAGE_ADVANCED = 3162,
    ID_PAGE_META_DATA = 3163,
};

// The cache size field on the Advanced page repeats these limits in its type string and its
// validator, so a change here has to be made there as well.
constexpr long kMinCacheMegabytes = 10;
constexpr long kMaxCacheMegabytes = 999;
constexpr std::uint64_t kMegabyte = 1048576;

// On this platform programs have no extension: the choosers offer every file.
const char kProgramWildcard[] = "All Files (*)|*";
// Shared by import and export. The string alternates a shown description and its pattern,
// separated by bars.
const char kMapFileWildcard[] = "CSV Files (*.csv)|*.csv|All Files (*)|*";

// The notebook becomes the parent of the page and so destroys it; callers keep plain pointers.
wxScrolledWindow* MakePage(kvRecurNotebook* notebook) {
    auto* page =
        new wxScrolledWindow(notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    // The fields are nested below the dialog, so each level asks for validation to go on into its
    // children.
    page->SetExtraStyle(page->GetExtraStyle() | wxWS_EX_VALIDATE_RECURSIVELY);
    // One pixel per scroll step in both directions. With a rate of zero the window would not
    // scroll.
    page->SetScrollRate(1, 1);
    return page;
}

// Call this once the sizer is filled: the page's size and its minimum size are both computed from
// what the sizer holds at that moment.
void FinishPage(wxWindow* page, wxSizer* sizer) {
    page->SetAutoLayout(true);
    page->SetSizer(sizer);
    sizer->Fit(page);
    sizer->SetSizeHints(page);
}

// The decimal value of the text's leading digits (atoi's reading).
long LeadingNumber(const wxString& text) {
    // Text without leading digits gives 0, and anything after the digits is ignored: "250 MB"
    // reads as 250.
    return std::strtol(text.utf8_str(), nullptr, 10);
}

}  // namespace

// Limits the setting first and the memory share second, so the second wins. A setting of 5 is
// raised to 10, giving 10485760 bytes, but with 16 MB of total memory the result is half of that,
// 8388608 bytes, which is below the usual minimum.
std::uint64_t CacheBudgetBytes(long megabytes, std::uint64_t totalMemory) {
    // The limits are applied while the value is still signed; a negative number converted to
    // unsigned first would turn into a huge one.
    if (megabytes < kMinCacheMegabytes) megabytes = kMinCacheMegabytes;
    if (megabytes > kMaxCacheMegabytes) megabytes = kMaxCacheMegabytes;
    std::uint64_t bytes = static_cast<std::uint64_t>(megabytes) * kMegabyte;
    // A total of 0 means the memory size is unknown, and without this test the budget would drop
    // to 0. For 100 MB and a total of 128 MB, half the total (67108864) is less than 104857600 and
    // is used.
    if (totalMemory != 0 && totalMemory / 2 < bytes) bytes = totalMemory / 2;
    return bytes;
}

// clang-format off
wxBEGIN_EVENT_TABLE(PreferencesDialog, kvSmartDialog)
    EVT_BUTTON(wxID_OK, PreferencesDialog::OnOK)
    EVT_BUTTON(ID_BROWSE_EDITOR, PreferencesDialog::OnBrowseEditor)
    EVT_BUTTON(ID_BROWSE_VIEWER, PreferencesDialog::OnBrowseViewer)
    EVT_BUTTON(ID_ADD_MAP, PreferencesDialog::OnAddMap)
    EVT_BUTTON(ID_REMOVE_MAP, PreferencesDialog::OnRemoveMap)
    EVT_BUTTON(ID_EDIT_MAP, PreferencesDialog::OnEditMap)
    EVT_BUTTON(ID_IMPORT_MAPS, PreferencesDialog::ImportMetaDataMaps)
    EVT_BUTTON(ID_EXPORT_MAPS, PreferencesDialog::ExportMetaDataMaps)
    EVT_BUTTON(ID_RESET_DATE_FORMAT, PreferencesDialog::OnResetDateFormat)
    EVT_LISTBOX_DCLICK(ID_MAP_LIST, PreferencesDialog::OnEditMap)
    EVT_UPDATE_UI(wxID_ANY, PreferencesDialog::OnUpdateUI)
    EVT_MENU(ID_PAGE_GENERAL, PreferencesDialog::OnSelectPage)
    EVT_MENU(ID_PAGE_ADVANCED, PreferencesDialog::OnSelectPage)
    EVT_MENU(ID_PAGE_META_DATA, PreferencesDialog::OnSelectPage)
wxEND_EVENT_TABLE();
// clang-format on

PreferencesDialog::PreferencesDialog(wxWindow* parent)
    : kvSmartDialog(parent, wxID_ANY,
                    (GetApplication() != nullptr ? GetApplication()->m_appTitle : wxString()) +
                        _(" Preferences"),
                    wxDefaultPosition, wxSize(550, 400), wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER,
                    "PreferencesDialog") {
    // Has to come before CreateMetaDataPage, which fills its list box from m_maps.
    m_maps.Load(wxConfigBase::Get());

    // The order of the AddPage calls fixes the page indexes 0, 1 and 2 that OnSelectPage uses.
    m_notebook = new kvRecurNotebook(this, wxID_ANY);
    m_generalPage = CreateGeneralPage(m_notebook);
    m_notebook->AddPage(m_generalPage, _("&General"));
    m_advancedPage = CreateAdvancedPage(m_notebook);
    m_notebook->AddPage(m_advancedPage, _("&Advanced"));
    m_metaDataPage = CreateMetaDataPage(m_notebook);
    m_notebook->AddPage(m_metaDataPage, _("&Meta Data Mapping"));

    auto* buttons = CreateButtonRow(kvBUTTONS_HELP_OK_CANCEL);

    auto* top = new wxBoxSizer(wxVERTICAL);
    // Only the notebook has a proportion of 1, so it takes the extra height when the dialog is
    // enlarged and the button row keeps its own.
    top->Add(m_notebook, 1, wxEXPAND | wxALL, 10);
    top->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 5);
    SetAutoLayout(true);
    SetSizer(top);
    // Sizes the dialog to its contents, replacing the size given to the base class. Centring
    // follows because it depends on the final size.
    Fit();
    Centre(wxBOTH);
    SetExtraStyle(GetExtraStyle() | wxWS_EX_VALIDATE_RECURSIVELY);

    // Once its value is set the first check box takes the keyboard.
    kvStartKeyboardIn(this, m_useDefaultEditor);
    // Accelerators arrive as menu commands, which is why the event table lists these ids under
    // EVT_MENU. The letters match the underlined ones in the page titles.
    InstallHelpAccelerator({{wxACCEL_ALT, 'G', ID_PAGE_GENERAL},
                            {wxACCEL_ALT, 'A', ID_PAGE_ADVANCED},
                            {wxACCEL_ALT, 'M', ID_PAGE_META_DATA}});

    kvPushHelpPage("prefdialog.html");
}

PreferencesDialog::~PreferencesDialog() {
    // Balances the push at the end of the constructor. The call names no page, so anything pushed
    // while the dialog exists must have been popped by now.
    kvPopHelpPage();
}

// Creates the page's controls with their starting values straight from the configuration. The
// defaults given here apply when a key is absent, as on a first run, and OnOK writes the same keys
// back.
wxWindow* PreferencesDialog::CreateGeneralPage(kvRecurNotebook* notebook) {
    wxConfigBase* config = wxConfigBase::Get();
    wxScrolledWindow* page = MakePage(notebook);
    auto* sizer = new wxBoxSizer(wxVERTICAL);

    auto* box = new wxStaticBoxSizer(wxVERTICAL, page, _("Image Editor/Viewer"));
    m_useDefaultEditor = new wxCheckBox(page, wxID_ANY, _("Use built-in image editor"));
    // The flag is stored as a number; anything other than 0 ticks the box.
    m_useDefaultEditor->SetValue(config->ReadLong(kKeyUseDefaultEditor, 1) != 0);
    box->Add(m_useDefaultEditor, 0, wxALL, 5);
    // Three columns, filled in the order of the Add calls: label, field, button. Leaving one out
    // would shift the cells after it.
    auto* editorRow = new wxFlexGridSizer(3, 0, 0);
    editorRow->Add(kvNewFieldLabel(page, _("Editor:")), 0,
                   wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // The field and its Browse button need ids of their own so that OnUpdateUI can disable both
    // while the built-in editor is chosen.
    m_editorText = new kvRTypeTextCtrl(page, ID_EDITOR_TEXT, "A200", config->Read(kKeyEditor, ""),
                                       wxDefaultPosition, wxSize(200, -1));
    editorRow->Add(m_editorText, 0, wxALL, 5);
    auto* browseEditor = new wxButton(page, ID_BROWSE_EDITOR, _("Browse &Editor"));
    browseEditor->SetToolTip(_("Browse for editor"));
    editorRow->Add(browseEditor, 0, wxALL, 5);
    box->Add(editorRow, 0, wxALL, 5);

    m_useDefaultViewer = new wxCheckBox(page, wxID_ANY, _("Use built-in image viewer"));
    m_useDefaultViewer->SetValue(config->ReadLong(kKeyUseDefaultViewer, 1) != 0);
    box->Add(m_useDefaultViewer, 0, wxALL, 5);
    auto* viewerRow = new wxFlexGridSizer(3, 0, 0);
    viewerRow->Add(kvNewFieldLabel(page, _("Viewer:")), 0,
                   wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_viewerText = new kvRTypeTextCtrl(page, ID_VIEWER_TEXT, "A200", config->Read(kKeyViewer, ""),
                                       wxDefaultPosition, wxSize(200, -1));
    viewerRow->Add(m_viewerText, 0, wxALL, 5);
    auto* browseViewer = new wxButton(page, ID_BROWSE_VIEWER, _("Browse &Viewer"));
    browseViewer->SetToolTip(_("Browse for viewer"));
    viewerRow->Add(browseViewer, 0, wxALL, 5);
    box->Add(viewerRow, 0, wxALL, 5);
    sizer->Add(box, 0, wxEXPAND | wxALL, 5);

    m_reopenLastDoc = new wxCheckBox(page, wxID_ANY, _("Re-open last Photheca at startup"));
    // Off unless stored otherwise, unlike the other check boxes on this page, which default to on.
    m_reopenLastDoc->SetValue(config->ReadLong(kKeyReopenLastDoc, 0) != 0);
    sizer->Add(m_reopenLastDoc, 0, wxALL, 5);
    m_useWizards =
        new wxCheckBox(page, wxID_ANY, _("Use Wizards (advanced users may wish to turn this off)"));
    m_useWizards->SetValue(config->ReadLong(kKeyUseWizards, 1) != 0);
    sizer->Add(m_useWizards, 0, wxALL, 5);
    m_showSplash = new wxCheckBox(page, wxID_ANY, _("Show splash screen at startup"));
    m_showSplash->SetValue(config->ReadLong(kKeyShowSplash, 1) != 0);
    sizer->Add(m_showSplash, 0, wxALL, 5);
    // Takes up the spare height, so the controls stay together at the top of a tall page.
    sizer->AddStretchSpacer(1);

    FinishPage(page, sizer);
    return page;
}

// Shows two cache figures as fixed text, read once while the page is built; they do not follow the
// cache while the dialog is open. Below them are the two editable settings.
wxWindow* PreferencesDialog::CreateAdvancedPage(kvRecurNotebook* notebook) {
    wxConfigBase* config = wxConfigBase::Get();
    PhothecaApp* app = GetApplication();
    wxScrolledWindow* page = MakePage(notebook);
    auto* sizer = new wxBoxSizer(wxVERTICAL);

    auto* cacheBox = new wxStaticBoxSizer(wxVERTICAL, page, _("Bitmap Cache"));
    auto* cacheGrid = new wxFlexGridSizer(2, 0, 0);
    cacheGrid->Add(kvNewFieldLabel(page, _("Cache memory in use:")), 0,
                   wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // The cast makes the argument fit %llu whatever integer type the cache returns.
    cacheGrid->Add(
        new wxStaticText(
            page, wxID_ANY,
            InsertThousandsSeparators(wxString::Format(
                "%llu", static_cast<unsigned long long>(kvObjectCache::GetTotalSize())))),
        0, wxALL, 5);
    cacheGrid->Add(kvNewFieldLabel(page, _("Current max cache memory:")), 0,
                   wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    cacheGrid->Add(new wxStaticText(
                       page, wxID_ANY,
                       InsertThousandsSeparators(wxString::Format(
                           "%llu", static_cast<unsigned long long>(kvObjectCache::GetMaxSize())))),
                   0, wxALL, 5);
    cacheGrid->Add(kvNewFieldLabel(page, _("Max memory to use (MB):")), 0,
                   wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // The same type string goes to the control and to its validator, and the two must agree. A
    // stored number is shown as it is, without being brought into range; the budget itself is
    // limited later by CacheBudgetBytes.
    m_cacheSizeText =
        new kvRTypeTextCtrl(page, ID_CACHE_SIZE, "3I,10 999",
                            wxString::Format("%ld", config->ReadLong(kKeyThumbnailCacheSize, 100)),
                            wxDefaultPosition, wxDefaultSize, 0, kvRTypeValidator("3I,10 999"));
    cacheGrid->Add(m_cacheSizeText, 0, wxALL, 5);
    cacheBox->Add(cacheGrid, 0, wxALL, 5);
    sizer->Add(cacheBox, 0, wxEXPAND | wxALL, 5);

    auto* dateBox = new wxStaticBoxSizer(wxVERTICAL, page, _("Import/Export"));
    auto* dateGrid = new wxFlexGridSizer(3, 0, 0);
    dateGrid->Add(kvNewFieldLabel(page, _("Date Format:")), 0,
                  wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // The starting text comes from the running application and not from the configuration. Without
    // an application object the field starts empty.
    m_dateFormatText =
        new kvRTypeTextCtrl(page, wxID_ANY, "A100", app != nullptr ? app->m_dateFormat : wxString(),
                            wxDefaultPosition, wxSize(200, -1));
    dateGrid->Add(m_dateFormatText, 0, wxALL, 5);
    auto* reset = new wxButton(page, ID_RESET_DATE_FORMAT, _("Reset Default"));
    reset->SetToolTip(_("Reset default date format"));
    dateGrid->Add(reset, 0, wxALL, 5);
    dateBox->Add(dateGrid, 0, wxALL, 5);
    sizer->Add(dateBox, 0, wxEXPAND | wxALL, 5);
    sizer->AddStretchSpacer(1);

    FinishPage(page, sizer);
    return page;
}

// Puts the list and its buttons on a panel inside the scrolled page. The list box must exist
// before FillMapList is called at the end.
wxWindow* PreferencesDialog::CreateMetaDataPage(kvRecurNotebook* notebook) {
    wxScrolledWindow* page = MakePage(notebook);
    auto* panel = new wxPanel(page, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                              wxTAB_TRAVERSAL | wxNO_BORDER);
    // The panel adds one more level between the page and its controls, so it needs the same
    // validation flag as the page.
    panel->SetExtraStyle(panel->GetExtraStyle() | wxWS_EX_VALIDATE_RECURSIVELY);
    auto* panelSizer = new wxBoxSizer(wxVERTICAL);
    // Single selection lets the handlers work with one index. The list is not sorted by the
    // control, since sorting would break the match between a row and its position in m_maps.
    m_mapListBox = new wxListBox(panel, ID_MAP_LIST, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                                 wxLB_SINGLE);
    panelSizer->Add(m_mapListBox, 1, wxEXPAND | wxALL, 5);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    // One entry per button from left to right. The entry with a null label stands for a gap, which
    // pushes Import and Export to the right edge.
    const struct {
        int id;
        const char* label;
        const char* tip;
    } buttons[] = {
        {ID_ADD_MAP, "&Add", "Add new meta data map"},
        {ID_REMOVE_MAP, "&Remove", "Remove selected meta data map"},
        {ID_EDIT_MAP, "&Edit", "Edit selected meta data map"},
        {0, nullptr, nullptr},
        {ID_IMPORT_MAPS, "&Import", "Import meta data maps from file"},
        {ID_EXPORT_MAPS, "E&xport", "Export meta data maps to file"},
    };
    for (const auto& button : buttons) {
        if (button.label == nullptr) {
            row->AddStretchSpacer(1);
            continue;
        }
        // The table holds untranslated text, so the translation is looked up here, when the button
        // is made.
        auto* control = new wxButton(panel, button.id, wxGetTranslation(button.label));
        control->SetToolTip(wxGetTranslation(button.tip));
        row->Add(control, 0, wxALL, 5);
    }
    panelSizer->Add(row, 0, wxEXPAND | wxBOTTOM, 5);
    panel->SetSizer(panelSizer);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(panel, 1, wxEXPAND);
    FinishPage(page, sizer);
    FillMapList();
    return page;
}

// Rebuilds the list from m_maps. Clearing it also drops the selection, so Remove and Edit stay
// disabled until a row is chosen again.
void PreferencesDialog::FillMapList() {
    m_mapListBox->Clear();
    for (size_t n = 0; n < m_maps.GetCount(); ++n) m_mapListBox->Append(m_maps[n]->m_description);
}

ptPhotheca* PreferencesDialog::CurrentPhotheca() {
    PhothecaApp* app = GetApplication();
    if (app == nullptr || app->m_docManager == nullptr) return nullptr;
    wxView* view = app->m_docManager->GetCurrentView();
    if (view == nullptr) return nullptr;
    // The cast gives null for another kind of document and also for a view without one, so a
    // single test covers both.
    auto* document = dynamic_cast<PhothecaDocument*>(view->GetDocument());
    return document != nullptr ? document->GetPhotheca() : nullptr;
}

void PreferencesDialog::OnOK(wxCommandEvent& /*event*/) {
    // Every page is validated (the framework descends into all of them), so a
    // rejected value on a hidden page keeps the dialog open too.
    if (!Validate() || !TransferDataFromWindow()) return;

    wxConfigBase* config = wxConfigBase::Get();
    // The number as typed is what gets stored, while the live cache receives the limited byte
    // count. A later change in the machine's memory therefore does not alter the user's setting.
    const long megabytes = LeadingNumber(m_cacheSizeText->GetValue());
    config->Write(kKeyEditor, m_editorText->GetValue());
    config->Write(kKeyUseDefaultEditor, m_useDefaultEditor->GetValue() ? 1L : 0L);
    config->Write(kKeyViewer, m_viewerText->GetValue());
    config->Write(kKeyUseDefaultViewer, m_useDefaultViewer->GetValue() ? 1L : 0L);
    config->Write(kKeyReopenLastDoc, m_reopenLastDoc->GetValue() ? 1L : 0L);
    config->Write(kKeyUseWizards, m_useWizards->GetValue() ? 1L : 0L);
    config->Write(kKeyThumbnailCacheSize, megabytes);
    config->Write(kKeyShowSplash, m_showSplash->GetValue() ? 1L : 0L);

    kvObjectCache::SetMaxSize(CacheBudgetBytes(megabytes, GetTotalMemory()));

    // Stripped once, so the application and the configuration receive the same text.
    const wxString format = StripTrailingWhiteSpace(m_dateFormatText->GetValue());
    PhothecaApp* app = GetApplication();
    if (app != nullptr) app->m_dateFormat = format;
    config->Write(kKeyDateFormat, format);

    // Must precede the application's Load below, which reads the maps back from the configuration.
    // The flush comes after both so that it covers the maps too.
    m_maps.Save(config);
    if (app != nullptr) app->m_metaDataMaps.Load(config);
    config->Flush();

    EndWithOk();
}

// Offers the field's present text as the file name. Cancelling, or an empty path, leaves the field
// as it was.
void PreferencesDialog::BrowseProgram(kvRTypeTextCtrl* field, const wxString& title) {
    wxFileDialog dialog(this, title, wxString(), field->GetValue(), kProgramWildcard, wxFD_OPEN);
    if (dialog.ShowModal() != wxID_OK) return;
    const wxString path = dialog.GetPath();
    if (!path.empty()) field->SetValue(path);
}

void PreferencesDialog::OnBrowseEditor(wxCommandEvent& /*event*/) {
    BrowseProgram(m_editorText, _("Choose editor"));
}

void PreferencesDialog::OnBrowseViewer(wxCommandEvent& /*event*/) {
    BrowseProgram(m_viewerText, _("Choose viewer"));
}

// The new map is filled in by the dialog and joins m_maps only on OK; on any other result the
// unique_ptr frees it.
void PreferencesDialog::OnAddMap(wxCommandEvent& /*event*/) {
    auto map = std::make_unique<MetaDataMap>();
    int result;
    {
        // The inner block destroys the dialog, which holds a pointer to the map, before the map is
        // handed on or freed.
        MetaDataMapDialog dialog(this, map.get(), CurrentPhotheca());
        result = kvShowModalOver(dialog, dialog.GetParent());
    }
    if (result != wxID_OK) return;
    // The description is read before release(), after which map is null. Both additions go to the
    // end, keeping rows and maps in step.
    m_mapListBox->Append(map->m_description);
    m_maps.Add(map.release());
}

// Removes the same index from the list box and from m_maps. With three maps, removing index 1
// makes the former index 2 the new index 1 in both.
void PreferencesDialog::OnRemoveMap(wxCommandEvent& /*event*/) {
    const int selected = m_mapListBox->GetSelection();
    if (selected == wxNOT_FOUND) return;
    m_mapListBox->Delete(static_cast<unsigned>(selected));
    m_maps.RemoveAt(static_cast<size_t>(selected));
}

// Serves both the Edit button and a double click in the list.
void PreferencesDialog::OnEditMap(wxCommandEvent& /*event*/) {
    const int selected = m_mapListBox->GetSelection();
    // wxNOT_FOUND is negative and is tested first, before the cast to an unsigned type.
    if (selected == wxNOT_FOUND || static_cast<size_t>(selected) >= m_maps.GetCount()) return;
    // Points at the entry held by m_maps, so an accepted edit needs no storing back; only the
    // row's text has to be refreshed.
    MetaDataMap* map = m_maps[static_cast<size_t>(selected)];
    int result;
    {
        MetaDataMapDialog dialog(this, map, CurrentPhotheca());
        result = kvShowModalOver(dialog, dialog.GetParent());
    }
    if (result == wxID_OK)
        m_mapListBox->SetString(static_cast<unsigned>(selected), map->m_description);
}

// Reads the chosen file into m_maps, the dialog's copy, so the import takes effect in the program
// only with OK.
void PreferencesDialog::ImportMetaDataMaps(wxCommandEvent& /*event*/) {
    wxFileDialog dialog(this, _("Select file to import from:"), wxString(), "metamap.csv",
                        kMapFileWildcard, wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK) return;
    const wxString path = dialog.GetPath();
    if (path.empty()) return;
    const wxString caption =
        GetApplication() != nullptr ? GetApplication()->m_appTitle : wxString();
    std::vector<InvalidMapLine> invalid;
    wxString error;
    if (!ReadMetaDataMapFile(path, m_maps, invalid, error)) {
        kvMessageBox(error, caption, wxOK | wxICON_EXCLAMATION, this);
        return;
    }
    // Invalid lines are reported but do not end the import; the list is still refilled afterwards.
    if (!invalid.empty())
        kvMessageBox(DescribeInvalidMapLines(invalid, path), caption, wxOK | wxICON_EXCLAMATION,
                     this);
    FillMapList();
}

// Writes m_maps as it stands on the page, including edits not yet confirmed with OK. The file
// remains even if the dialog is then cancelled.
void PreferencesDialog::ExportMetaDataMaps(wxCommandEvent& /*event*/) {
    wxFileDialog dialog(this, _("Select file to export to:"), wxString(), "metamap.csv",
                        kMapFileWildcard, wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    const wxString path = kvAskSavePath(
        dialog, [](const wxString& chosen) { return kvAddMissingExtension(chosen, "csv"); });
    if (path.empty()) return;
    wxString error;
    // The error text is passed as an argument and not as the format, so a percent sign in a path
    // is printed as it is.
    if (!WriteMetaDataMapFile(path, m_maps, error)) wxLogError("%s", error);
}

// Changes the field only; the default takes effect with OK.
void PreferencesDialog::OnResetDateFormat(wxCommandEvent& /*event*/) {
    m_dateFormatText->SetValue(kDefaultDateFormat);
}

// The toolkit sends these events repeatedly for the dialog's controls, so the states are right
// from the start and follow every click without handlers for the check boxes or the selection. Ids
// not listed keep their state.
void PreferencesDialog::OnUpdateUI(wxUpdateUIEvent& event) {
    switch (event.GetId()) {
        case ID_EDITOR_TEXT:
        case ID_BROWSE_EDITOR:
            event.Enable(!m_useDefaultEditor->GetValue());
            break;
        case ID_VIEWER_TEXT:
        case ID_BROWSE_VIEWER:
            event.Enable(!m_useDefaultViewer->GetValue());
            break;
        case ID_REMOVE_MAP:
        case ID_EDIT_MAP:
            event.Enable(m_mapListBox->GetSelection() != wxNOT_FOUND);
            break;
        default:
            break;
    }
}

// The indexes follow the order in which the constructor added the pages; reordering the pages
// means changing them here.
void PreferencesDialog::OnSelectPage(wxCommandEvent& event) {
    switch (event.GetId()) {
        case ID_PAGE_GENERAL:
            m_notebook->SetSelection(0);
            break;
        case ID_PAGE_ADVANCED:
            m_notebook->SetSelection(1);
            break;
        case ID_PAGE_META_DATA:
            m_notebook->SetSelection(2);
            break;
        default:
            break;
    }
}
