// The image info dialog. See image_info_dialog.h.
#include "editor/image_info_dialog.h"

#include "editor/image_info_texts.h"
#include "editor/page_setup.h"
#include "foundation/help_pages.h"
#include "foundation/small_widgets.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

// Computes four value texts once from the file name and the image, sets them beside blue labels in
// a two-column grid, and closes through OnOK. The image_info_texts functions do the formatting.
// The constructor pushes a help page and the destructor pops it, so the pair must stay matched.
ImageInfoDialog::ImageInfoDialog(wxWindow* parent, const wxString& fileName, const imImage& image)
    : kvSmartDialog(parent, wxID_ANY, wxGetTranslation("Image Info"), wxDefaultPosition,
                    wxDefaultSize, wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX, wxString(),
                    "kvSmartDialog") {
    imImage handle(image);
    // An image that is not Ok leaves rows 1 to 3 empty; the file name still shows.
    wxString values[4];
    values[0] = fileName;
    if (handle.Ok()) {
        values[1] = imFileTypeText(handle);
        values[2] = imDimensionsText(handle.GetWidth(), handle.GetHeight(),
                                     imColoursText(handle.GetColourCount()));
        values[3] =
            imPrintSizeText(handle.GetWidth(), handle.GetHeight(), imImagePixelsPerInch(handle));
    }
    // Labels and values pair up by index, so both orders must change together.
    const char* labels[] = {"Filename:", "File Type:", "Dimensions:", "Print Size:"};
    auto* grid = new wxFlexGridSizer(2, 0, 0);
    for (int i = 0; i < 4; ++i) {
        grid->Add(new kvColoredStaticText(this, wxID_ANY, wxGetTranslation(labels[i]), *wxBLUE,
                                          wxDefaultPosition, wxDefaultSize, wxALIGN_RIGHT),
                  0, wxALL | wxALIGN_RIGHT, 5);
        m_values[i] = new wxStaticText(this, wxID_ANY, values[i]);
        grid->Add(m_values[i], 0, wxALL, 5);
    }
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(grid, 1, wxALL | wxEXPAND, 10);
    top->Add(CreateButtonRow(kvBUTTON_OK), 0, wxALL | wxEXPAND, 10);
    SetAutoLayout(true);
    SetSizer(top);
    // Fits the dialog to its contents, so it needs the sizer set above and must precede Centre,
    // which uses the final size.
    top->SetSizeHints(this);
    Centre(wxBOTH);
    InstallHelpAccelerator();
    kvPushHelpPage("imageinfodialog.html");
    Bind(wxEVT_BUTTON, &ImageInfoDialog::OnOK, this, wxID_OK);
    // Update-UI events end here, not in the editor frame.
    Bind(wxEVT_UPDATE_UI, [](wxUpdateUIEvent&) {});
}

ImageInfoDialog::~ImageInfoDialog() {
    kvPopHelpPage();
}

// The row is used unchecked as an index and must be 0 to 3.
wxString ImageInfoDialog::GetValue(int row) const {
    return m_values[row]->GetLabel();
}

void ImageInfoDialog::OnOK(wxCommandEvent&) {
    EndWithOk();
}
