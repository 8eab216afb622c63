// ImageInfoDialog: the file name, file type, dimensions with colours and
// print size of the image in an editor document (texts from image_info_texts.h).
// It only shows; every value is computed once when it is built.
#ifndef EDITOR_IMAGE_INFO_DIALOG_H
#define EDITOR_IMAGE_INFO_DIALOG_H

#include "foundation/image.h"
#include "foundation/smart_dialog.h"

class wxStaticText;

class ImageInfoDialog : public kvSmartDialog {
public:
    // `fileName` is the document's file name as the framework holds it;
    // `image` the document's image.
    ImageInfoDialog(wxWindow* parent, const wxString& fileName, const imImage& image);
    ~ImageInfoDialog() override;

    // The four value texts, in row order (tests).
    wxString GetValue(int row) const;

private:
    void OnOK(wxCommandEvent& event);
    wxStaticText* m_values[4] = {};
};

#endif  // EDITOR_IMAGE_INFO_DIALOG_H
