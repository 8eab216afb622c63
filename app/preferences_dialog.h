// PreferencesDialog: the program-wide settings on three pages, General
// (external editor and viewer, start-up behaviour, wizards), Advanced (the
// object cache's budget, the import/export date format) and Meta Data
// Mapping (the program's meta-data maps, with import and export of the map
// file). Run modally by the main frame's Preferences command.
//
// Keys (program configuration, root): "UseDefaultEditor" (1), "Editor" (""),
// "UseDefaultViewer" (1), "Viewer" (""), "ReopenLastDoc" (0), "UseWizards"
// (1), "ShowSplash" (1), "ThumbnailCacheSize" (100, MB), "ImportExportDateFormat";
// the maps under "/MetaDataMaps"; the geometry under "PreferencesDialog".
//
// Thread: GUI thread; modal, one use.
//
// Invariants:
//  (1) Nothing reaches the configuration or the running program before OK,
//      and OK writes only after every page validated (a rejected value keeps
//      the dialog open). Cancel and the close box store nothing but the
//      dialog's geometry.
//  (2) OK applies at once: the object cache's budget (CacheBudgetBytes), the
//      application's date format and its map list (reloaded from what was
//      saved).
//  (3) The maps edited on the page are the dialog's own copy (m_maps); the
//      list box shows their descriptions in the same order.
//  (4) The help page "prefdialog.html" is on the help-page stack while the
//      dialog exists.
#ifndef APP_PREFERENCES_DIALOG_H
#define APP_PREFERENCES_DIALOG_H

#include "app/meta_data_maps.h"
#include "foundation/smart_dialog.h"

#include <cstdint>

class kvRTypeTextCtrl;
class kvRecurNotebook;
class ptPhotheca;
class wxCheckBox;
class wxListBox;

// The object cache's byte budget for a "ThumbnailCacheSize" of `megabytes`:
// the size kept within 10-999 MB, then capped at half of `totalMemory` when
// that is known (not 0). 64-bit arithmetic throughout.
std::uint64_t CacheBudgetBytes(long megabytes, std::uint64_t totalMemory);

class PreferencesDialog : public kvSmartDialog {
public:
    explicit PreferencesDialog(wxWindow* parent);
    ~PreferencesDialog() override;

    // The controls, for the caller's and the tests' inspection.
    kvRecurNotebook* GetNotebook() const { return m_notebook; }
    kvRTypeTextCtrl* GetEditorText() const { return m_editorText; }
    kvRTypeTextCtrl* GetViewerText() const { return m_viewerText; }
    kvRTypeTextCtrl* GetCacheSizeText() const { return m_cacheSizeText; }
    kvRTypeTextCtrl* GetDateFormatText() const { return m_dateFormatText; }
    wxCheckBox* GetUseDefaultEditor() const { return m_useDefaultEditor; }
    wxCheckBox* GetUseDefaultViewer() const { return m_useDefaultViewer; }
    wxCheckBox* GetReopenLastDoc() const { return m_reopenLastDoc; }
    wxCheckBox* GetUseWizards() const { return m_useWizards; }
    wxCheckBox* GetShowSplash() const { return m_showSplash; }
    wxListBox* GetMapListBox() const { return m_mapListBox; }
    const MetaDataMapList& GetMaps() const { return m_maps; }

    // The catalog whose custom fields the map dialog offers: that of the
    // document manager's current view when its document is a catalog
    // document, else none.
    static ptPhotheca* CurrentPhotheca();

private:
    wxWindow* CreateGeneralPage(kvRecurNotebook* notebook);
    wxWindow* CreateAdvancedPage(kvRecurNotebook* notebook);
    wxWindow* CreateMetaDataPage(kvRecurNotebook* notebook);
    void FillMapList();

    void OnOK(wxCommandEvent& event);
    void OnBrowseEditor(wxCommandEvent& event);
    void OnBrowseViewer(wxCommandEvent& event);
    void OnAddMap(wxCommandEvent& event);
    void OnRemoveMap(wxCommandEvent& event);
    void OnEditMap(wxCommandEvent& event);
    void ImportMetaDataMaps(wxCommandEvent& event);
    void ExportMetaDataMaps(wxCommandEvent& event);
    void OnResetDateFormat(wxCommandEvent& event);
    void OnUpdateUI(wxUpdateUIEvent& event);
    void OnSelectPage(wxCommandEvent& event);
    // Chooses a program for `field` in a file dialog titled `title`.
    void BrowseProgram(kvRTypeTextCtrl* field, const wxString& title);

    kvRecurNotebook* m_notebook = nullptr;
    wxWindow* m_generalPage = nullptr;
    wxWindow* m_advancedPage = nullptr;
    wxWindow* m_metaDataPage = nullptr;
    kvRTypeTextCtrl* m_editorText = nullptr;
    kvRTypeTextCtrl* m_viewerText = nullptr;
    kvRTypeTextCtrl* m_cacheSizeText = nullptr;
    kvRTypeTextCtrl* m_dateFormatText = nullptr;
    wxCheckBox* m_useDefaultEditor = nullptr;
    wxCheckBox* m_useDefaultViewer = nullptr;
    wxCheckBox* m_reopenLastDoc = nullptr;
    wxCheckBox* m_useWizards = nullptr;
    wxCheckBox* m_showSplash = nullptr;
    wxListBox* m_mapListBox = nullptr;
    MetaDataMapList m_maps;

    wxDECLARE_EVENT_TABLE();
};

#endif  // APP_PREFERENCES_DIALOG_H
