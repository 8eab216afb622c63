// The small dialogs of the image commands: the delete confirmation, the
// move-to-folder options and the choice of an image file type.
//
// Each is made for one use on the caller's stack and run modally; on
// wxID_OK the caller reads the result (members below) before destroying it.
// Each pushes its help page while it lives.
//
// Thread: GUI thread.
#ifndef INTAKE_IMAGE_DIALOGS_H
#define INTAKE_IMAGE_DIALOGS_H

#include "foundation/smart_dialog.h"

class wxCheckBox;
class wxComboBox;
class wxRadioBox;
class wxTextCtrl;
class wxUpdateUIEvent;

// "Delete Image(s)": the warning and whether referenced files go too. The
// check box starts from "DeleteImagesDialog/RemoveExtImages" (default 0),
// which nothing writes back. With `notShown` above 0 the warning ends with a
// line saying how many of the entries to delete the view does not show (a
// selection outlives a change of the shown category).
class DeleteImagesDialog : public kvSmartDialog {
public:
    explicit DeleteImagesDialog(wxWindow* parent, int notShown = 0);
    ~DeleteImagesDialog() override;

    bool RemoveFiles() const;

    wxCheckBox* m_removeExtImages = nullptr;

private:
    void OnOK(wxCommandEvent& event);

    wxDECLARE_EVENT_TABLE();
};

// "Move Images to Folder": folder, overwrite and naming option, read from
// and (on OK) written to "MoveImagesDialog/Path", "/Overwrite" and
// "/NamingOption".
class MoveImagesDialog : public kvSmartDialog {
public:
    explicit MoveImagesDialog(wxWindow* parent);
    ~MoveImagesDialog() override;

    wxString GetFolder() const;
    bool GetOverwrite() const;
    int GetNamingOption() const;

    wxTextCtrl* m_path = nullptr;
    wxCheckBox* m_overwrite = nullptr;
    wxRadioBox* m_namingOption = nullptr;

private:
    void OnBrowse(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);

    wxDECLARE_EVENT_TABLE();
};

// The writable image formats by description and a quality slider that is
// enabled only for formats that take a quality. `typeCode` and `quality`
// are the caller's: the dialog starts from them and writes them on OK; a
// quality outside 0-100 is replaced at once by "FileTypeDialog/Quality"
// (default 75).
class FileTypeDialog : public kvSmartDialog {
public:
    FileTypeDialog(wxWindow* parent, const wxString& title, int* typeCode, int* quality);
    ~FileTypeDialog() override;

    wxComboBox* m_typeCombo = nullptr;

private:
    void OnOK(wxCommandEvent& event);
    void OnUpdateUI(wxUpdateUIEvent& event);

    int* m_typeCode;

    wxDECLARE_EVENT_TABLE();
};

// Fills `combo` with the descriptions of the writable formats, each item
// carrying its type code, and selects the item of `code` when there is one.
void FillImageTypeCombo(wxComboBox* combo, int code);
// The type code of the selected item, 0 when none is selected.
int SelectedImageType(const wxComboBox* combo);

#endif  // INTAKE_IMAGE_DIALOGS_H
