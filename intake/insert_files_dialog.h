// InsertFilesDialog: where the user gathers the image files to insert and
// chooses how they are inserted.
//
// Two layouts over the same controls, chosen by "UseWizards" (default 1): a
// wizard of four pages (files, properties, storage, meta data) with Back and
// Next/Finish, or one dialog with Ok. The dialog's options live under
// "InsertFilesDialog/": read when it is built, written when it is destroyed
// however it ended ("UseDefaults" is only read). OK writes the list and the
// six options into the InsertData it was given; nothing else writes it.
//
// Thread: GUI thread only; always run modally.
#ifndef INTAKE_INSERT_FILES_DIALOG_H
#define INTAKE_INSERT_FILES_DIALOG_H

#include "foundation/smart_dialog.h"
#include "foundation/wizard_pager.h"
#include "intake/insert_options.h"

struct InsertData;
class kvBitmapWindow;
class kvColoredStaticText;
class wxButton;
class wxCheckBox;
class wxListBox;
class wxPanel;
class wxTextCtrl;

enum {
    ID_INSERT_SELECT_FILES = 3032,
    ID_INSERT_SCAN_FOLDER = 3033,
    ID_INSERT_REMOVE = 3034,
    ID_INSERT_REMOVE_ALL = 3035,
    ID_INSERT_FILE_LIST = 3036,
    ID_INSERT_PREVIEW = 3037,
    ID_INSERT_FILTER = 3038,
    ID_INSERT_COPY_FILES = 3084,
    ID_INSERT_REMOVE_FILES = 3085,
    ID_INSERT_DEFAULT_PROPERTIES = 3086,
    ID_INSERT_IGNORE_META_DATA = 3125,
    ID_INSERT_NEXT = 3140,
    ID_INSERT_BACK = 3141,
    ID_INSERT_SKIP_DUPS = 3170,
};

// The side of the preview box, in pixels.
constexpr int kInsertPreviewSize = 128;
// Files larger than this are not read for a preview.
constexpr long kInsertPreviewLimit = 10000000;

class InsertFilesDialog : public kvSmartDialog {
public:
    // `data` is borrowed and outlives the dialog; its `files` are listed
    // (folders scanned, with sub-folders and without filter).
    InsertFilesDialog(wxWindow* parent, InsertData* data);
    ~InsertFilesDialog() override;

    // The folder last confirmed in the file or folder chooser; empty when
    // none was.
    const wxString& GetInsertPath() const { return m_insertPath; }

    // The operations behind the buttons (the tests call them directly).
    void ScanFolder(const wxString& folder, const wxString& filter, bool descend);
    void AddFiles(const wxArrayString& paths);
    void UpdateFileCount();
    void UpdatePreview();
    bool IsWizard() const { return m_pager != nullptr; }
    // The wizard's pages and buttons; null in the single form.
    kvWizardPager* GetPager() const { return m_pager; }
    int GetCurrentPage() const { return m_pager != nullptr ? m_pager->GetCurrentPage() : 0; }
    wxPanel* GetPage(int index) const { return m_pages[index]; }

    wxListBox* m_fileList = nullptr;
    wxCheckBox* m_editPropertiesCheck = nullptr;
    wxCheckBox* m_previewCheck = nullptr;
    wxCheckBox* m_useFilterCheck = nullptr;
    wxCheckBox* m_recurseCheck = nullptr;
    wxCheckBox* m_copyFilesCheck = nullptr;
    wxCheckBox* m_removeFilesCheck = nullptr;
    wxCheckBox* m_useDefaultsCheck = nullptr;
    wxCheckBox* m_ignoreMetaDataCheck = nullptr;
    wxCheckBox* m_skipDupsCheck = nullptr;
    kvColoredStaticText* m_filesLabel = nullptr;
    wxTextCtrl* m_filterText = nullptr;
    kvBitmapWindow* m_preview = nullptr;

private:
    void AddInitialFiles();
    void BuildWizard();
    void BuildSingle();
    void CreateFileList(wxWindow* parent);
    void CreateScanControls(wxWindow* parent, wxSizer* column);
    // "&Remove" and "Remove &All" on `parent`, added to `sizer` with these
    // borders.
    void CreateRemoveButtons(wxWindow* parent, wxSizer* sizer, int removeFlags, int removeAllFlags);
    // The preview and its check box added to `column`, then a stretching gap.
    void CreatePreviewControls(wxWindow* parent, wxSizer* column);
    wxCheckBox* NewCheck(wxWindow* parent, int id, const wxString& label, const wxString& tip,
                         const wxString& key, long defaultValue);
    wxCheckBox* NewOptionCheck(wxWindow* parent, int id, InsertOption option, const wxString& key,
                               long defaultValue);

    void OnSelectFiles(wxCommandEvent& event);
    void OnScanFolder(wxCommandEvent& event);
    void OnRemove(wxCommandEvent& event);
    void OnRemoveAll(wxCommandEvent& event);
    void OnFileSelected(wxCommandEvent& event);
    void OnPreviewCheck(wxCommandEvent& event);
    void OnDefaultProperties(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);
    void OnUpdateUI(wxUpdateUIEvent& event);
    void OnListKey(wxKeyEvent& event);

    InsertData* m_insertData;
    wxString m_insertPath;
    wxPanel* m_pages[4] = {nullptr, nullptr, nullptr, nullptr};
    kvWizardPager* m_pager = nullptr;

    wxDECLARE_EVENT_TABLE();
};

#endif  // INTAKE_INSERT_FILES_DIALOG_H
