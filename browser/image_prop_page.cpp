// Image properties page. See image_prop_page.h.
#include "browser/image_prop_page.h"

#include "admin/custom_value_control.h"
#include "app/app_utils.h"
#include "browser/query_value_panel.h"
#include "catalog/image_info.h"
#include "catalog/image_set.h"
#include "catalog/image_types.h"
#include "catalog/photheca.h"
#include "catalog/query_conditions.h"
#include "catalog/thumbnail_cache.h"
#include "catalog/vocabulary.h"
#include "foundation/datetime_ctrl.h"
#include "foundation/rtype_ctrl.h"
#include "foundation/smart_dialog.h"
#include "foundation/text_utils.h"

#include <wx/accel.h>
#include <wx/button.h>
#include <wx/checklst.h>
#include <wx/combobox.h>
#include <wx/dirdlg.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include <cstdint>
#include <ctime>

// clang-format off
wxBEGIN_EVENT_TABLE(ImagePropPage, wxPanel)
    EVT_BUTTON(ID_PROP_BROWSE, ImagePropPage::OnBrowsePath)
    EVT_COMBOBOX(ID_PROP_ROTATION, ImagePropPage::OnThumbRotationSelected)
    EVT_MENU(ID_PROP_SELECT_GENERAL, ImagePropPage::OnSelectPage)
    EVT_MENU(ID_PROP_SELECT_CUSTOM, ImagePropPage::OnSelectPage)
    EVT_MENU(ID_PROP_SELECT_CATEGORIES, ImagePropPage::OnSelectPage)
    EVT_UPDATE_UI(wxID_ANY, ImagePropPage::OnUpdateUI)
wxEND_EVENT_TABLE();
// clang-format on

ImagePropPage::ImagePropPage(wxWindow* parent, ptImageSet* set, ThumbnailCache* thumbnails,
                             const wxSize& thumbSize)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
              wxCLIP_SIBLINGS | wxWANTS_CHARS | wxNO_FULL_REPAINT_ON_RESIZE),
      m_imageSet(set),
      m_thumbSize(thumbSize),
      m_thumbnailCache(thumbnails) {
    // Read once and before the form is built, since the flag decides how the form makes its
    // controls. SaveChanges tests it again and asks for the write permission separately.
    m_readOnly = Photheca() != nullptr && Photheca()->IsReadOnly();
    m_notebook = new kvRecurNotebook(this, wxID_ANY);
    // A read-only Photheca (or a user without write permission) gets no
    // control that looks editable: number fields included.
    m_form = std::make_unique<ImagePropForm>(
        m_notebook, Photheca(), m_readOnly ? IMAGEPROP_READONLY : 0, nullptr, wxSize(400, 100));
    m_thumbnail =
        new kvBitmapWindow(this, wxID_ANY, m_thumbSize.GetWidth(), m_thumbSize.GetHeight());

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(m_thumbnail, 0, wxLEFT | wxTOP | wxBOTTOM | wxALIGN_CENTER, 10);
    column->Add(1, 1, 1, wxEXPAND);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(column, 0, wxEXPAND | wxRIGHT, 5);
    row->Add(m_notebook, 1, wxEXPAND | wxLEFT, 5);
    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(row, 1, wxEXPAND | wxALL, 5);
    SetAutoLayout(true);
    SetSizer(outer);
    Layout();

    // Alt+G, Alt+U and Alt+C arrive as menu commands in OnSelectPage.
    kvSmartDialog::InstallHelpAccelerator(this, {{wxACCEL_ALT, 'G', ID_PROP_SELECT_GENERAL},
                                                 {wxACCEL_ALT, 'U', ID_PROP_SELECT_CUSTOM},
                                                 {wxACCEL_ALT, 'C', ID_PROP_SELECT_CATEGORIES}});

    // With m_categoryId still -1 the list takes the ids of the whole set. No entry is loaded yet,
    // so ShowImage puts up the placeholder.
    BuildPositionList();
    ShowImage();
}

ImagePropPage::~ImagePropPage() {
    // The form's focus scrollers leave their controls while the pages exist.
    m_form.reset();
}

ptPhotheca* ImagePropPage::Photheca() const {
    return m_imageSet != nullptr ? m_imageSet->GetPhotheca() : nullptr;
}

void ImagePropPage::BuildPositionList() {
    if (m_imageSet == nullptr) return;
    m_positions.Clear();
    const long count = m_imageSet->GetCount();
    if (m_categoryId == -1) {
        for (long i = 0; i < count; ++i) m_positions.Add(m_imageSet->GetId(i));
        return;
    }
    // The loop after the query keeps the set's own order: set ids 7, 3, 9 and a category holding 9
    // and 7 give positions 7, 9.
    QueryConditionList conditions("untitled");
    conditions.Add(new QueryCondition(QUERY_AND, QUERY_KIND_CATEGORY, QUERY_OP_EQUAL, 0,
                                      wxString::Format("%ld", m_categoryId), 0));
    std::unique_ptr<ptImageSet> inCategory(Photheca()->Query(conditions, false, nullptr));
    // After a failed query the list stays empty, as it was cleared above.
    if (!inCategory) {
        wxLogError("Unable to query Photheca");
        return;
    }
    for (long i = 0; i < count; ++i) {
        const long id = m_imageSet->GetId(i);
        if (inCategory->Contains(id)) m_positions.Add(id);
    }
}

void ImagePropPage::SetPositionList(long categoryId, const wxArrayLong* ids) {
    CommitChanges();
    long shownId = -1;
    // The entry is remembered by id because its index means nothing in the new list. At position 1
    // of 5, 8, 12 the id is 8; a new list 8, 12 makes the position 0, and one without 8 makes it
    // -1. A position that was out of range is left as it is.
    const bool noted = m_position >= 0 && m_position < static_cast<int>(m_positions.GetCount());
    if (noted) shownId = m_positions[static_cast<size_t>(m_position)];
    m_categoryId = categoryId;
    if (ids != nullptr)
        m_positions = *ids;
    else
        BuildPositionList();
    if (noted) m_position = m_positions.Index(shownId);
    ShowImage();
}

void ImagePropPage::SetCurrentPosition(int position) {
    if (m_imageSet == nullptr) return;
    // Stored even when out of range; the entry on show then stays and no edit is written.
    m_position = position;
    if (position < 0 || position >= static_cast<int>(m_positions.GetCount())) return;
    // Must come before the reset below, because the edits are written into the m_imageInfo object
    // that the reset destroys.
    CommitChanges();
    ptPhotheca* catalog = Photheca();
    m_imageInfo.reset(catalog->GetImageInfo(m_positions[static_cast<size_t>(position)]));
    // An entry whose lists cannot be read is not shown: a save would store them short.
    if (m_imageInfo) {
        // Clears an older error so that the test below sees just the failures of these two reads,
        // whose results are not used here.
        catalog->ClearError();
        m_imageInfo->GetCustomValues();
        m_imageInfo->GetCategories();
        if (catalog->GetLastError() != PHOTHECA_ERR_NONE) {
            wxLogError("%s", catalog->GetLastErrorText());
            m_imageInfo.reset();
        }
    }
    ShowImage();
}

void ImagePropPage::CommitChanges() {
    // The order matters: SaveChanges writes the edits that this IsModified call found.
    if (IsModified()) SaveChanges();
}

void ImagePropPage::ShowImage() {
    m_form->Show(Photheca() != nullptr ? m_imageInfo.get() : nullptr);
    RefreshThumbnail();
}

void ImagePropPage::RefreshThumbnail() {
    if (m_imageInfo && Photheca() != nullptr && m_thumbnailCache != nullptr) {
        // Takes the rotation from the combo and not from the entry, so a choice shows at once,
        // before it is saved. No selection is -1 and counts as 0.
        const int rotation = std::max(0, m_form->GetRotationCombo()->GetSelection());
        m_thumbnail->SetBitmap(GetThumbnailBitmap(
            *m_thumbnailCache, Photheca(), m_imageInfo->GetImageId(), m_thumbSize, rotation));
    } else {
        m_thumbnail->SetBitmap(GetNoImageBitmap(m_thumbSize));
    }
}

bool ImagePropPage::IsModified() {
    return m_imageInfo && m_form->IsModified(*m_imageInfo);
}

void ImagePropPage::SaveChanges() {
    if (!m_imageInfo) return;
    ptPhotheca* catalog = Photheca();
    const long id = m_imageInfo->GetImageId();
    // The permission is asked for at the time of the save, so a change since the page was built
    // takes effect. The message prints the id in ten digits, 42 as 0000000042.
    if (m_readOnly || !catalog->CurrentUserHasPermission(PERM_WRITE)) {
        wxLogWarning(_("The changes to image %010ld were not saved: you may not change this "
                       "Photheca."),
                     id);
        return;
    }
    // The changed values are checked before anything is stored; the failing
    // field's check has reported why.
    if (!m_form->CheckChanged()) {
        wxLogError(_("The changes to image %010ld were not saved."), id);
        return;
    }
    wxBusyCursor busy;
    // Reached after the changed values have passed their check, so a bad value leaves the entry
    // object untouched.
    m_form->WriteChanges(m_imageInfo.get());
    // When the update fails, the snapshot below is not renewed, so the form's snapshot stays that
    // of the values before the edit.
    if (!catalog->UpdateImage(m_imageInfo.get())) {
        wxLogError("%s", catalog->GetLastErrorText());
        return;
    }
    // What is stored now is what the page shows.
    m_form->TakeSnapshot();
}

void ImagePropPage::OnThumbRotationSelected(wxCommandEvent&) {
    RefreshThumbnail();
}

void ImagePropPage::OnBrowsePath(wxCommandEvent&) {
    wxTextCtrl* path = m_form->GetPathCtrl();
    wxDirDialog dialog(this, _("Choose path"), path->GetValue(), wxDD_NEW_DIR_BUTTON);
    // Cancel leaves the path alone. A chosen one is an edit like typed text and waits for the next
    // commit.
    if (dialog.ShowModal() == wxID_OK) path->SetValue(dialog.GetPath());
}

void ImagePropPage::OnSelectPage(wxCommandEvent& event) {
    // The numbers are the notebook's page order: General, Custom, Categories.
    switch (event.GetId()) {
        case ID_PROP_SELECT_GENERAL:
            m_notebook->SetSelection(0);
            break;
        case ID_PROP_SELECT_CUSTOM:
            m_notebook->SetSelection(1);
            break;
        case ID_PROP_SELECT_CATEGORIES:
            m_notebook->SetSelection(2);
            break;
        default:
            break;
    }
}

void ImagePropPage::OnUpdateUI(wxUpdateUIEvent& event) {
    if (m_imageSet == nullptr || !IsThisEnabled() || Photheca() == nullptr) {
        event.Skip();
        return;
    }
    const int id = event.GetId();
    // The range is half open: three custom fields cover the base id to base + 2.
    const bool inCustom =
        id >= ID_PROP_CUSTOM_BASE && id < ID_PROP_CUSTOM_BASE + m_form->GetCustomFieldCount();
    // The handler is bound to wxID_ANY, so events of other windows inside the page arrive here
    // too; they are passed on.
    if (id != ID_PROP_CATEGORIES && id != ID_PROP_ROTATION && id != ID_PROP_BROWSE && !inCustom) {
        event.Skip();
        return;
    }
    // In a writable catalog the event ends here without an Enable call, so the control keeps its
    // state.
    if (!Photheca()->IsReadOnly()) return;
    // Text fields of the Custom page are not disabled, so their text can still be selected and
    // scrolled; the form was built with IMAGEPROP_READONLY.
    if (inCustom && dynamic_cast<wxTextCtrl*>(event.GetEventObject()) != nullptr) return;
    event.Enable(false);
}
