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

namespace {

const wxColour kLabelBlue(0, 0, 255);

// A validator whose failure messages name the field.
kvRTypeValidator Named(const wxString& rtype, wxString* value, const wxString& field) {
    kvRTypeValidator validator(rtype, value);
    validator.SetFieldName(field);
    return validator;
}

wxString TrimEnd(wxString text) {
    text.Trim(true);
    return text;
}

// Numbers come back from their controls right-aligned: compare them without
// blanks at either end.
wxString Comparable(const wxString& text, bool number) {
    wxString out = TrimEnd(text);
    if (number) out.Trim(false);
    return out;
}

int CompareCategories(const CategoryDef& a, const CategoryDef& b) {
    return a.GetDescription().CmpNoCase(b.GetDescription());
}

}  // namespace

wxBEGIN_EVENT_TABLE(ImagePropPage, wxPanel) EVT_BUTTON(ID_PROP_BROWSE, ImagePropPage::OnBrowsePath)
    EVT_COMBOBOX(ID_PROP_ROTATION, ImagePropPage::OnThumbRotationSelected)
        EVT_MENU(ID_PROP_SELECT_GENERAL, ImagePropPage::OnSelectPage)
            EVT_MENU(ID_PROP_SELECT_CUSTOM, ImagePropPage::OnSelectPage)
                EVT_MENU(ID_PROP_SELECT_CATEGORIES, ImagePropPage::OnSelectPage)
                    EVT_UPDATE_UI(wxID_ANY, ImagePropPage::OnUpdateUI) wxEND_EVENT_TABLE()

                        ImagePropPage::ImagePropPage(wxWindow* parent, ptImageSet* set,
                                                     ThumbnailCache* thumbnails,
                                                     const wxSize& thumbSize)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
              wxCLIP_SIBLINGS | wxWANTS_CHARS | wxNO_FULL_REPAINT_ON_RESIZE),
      m_imageSet(set),
      m_thumbSize(thumbSize),
      m_thumbnailCache(thumbnails) {
    m_readOnly = Photheca() != nullptr && Photheca()->IsReadOnly();
    m_notebook = new kvRecurNotebook(this, wxID_ANY);
    m_generalPage = CreateGeneralPage(m_notebook);
    m_notebook->AddPage(m_generalPage, _("&General"), false);
    m_customPage = CreateCustomPage(m_notebook);
    m_notebook->AddPage(m_customPage, _("C&ustom"), false);
    m_categoriesPage = CreateCategoriesPage(m_notebook);
    m_notebook->AddPage(m_categoriesPage, _("&Categories"), false);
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

    wxAcceleratorEntry keys[4];
    keys[0].Set(wxACCEL_NORMAL, WXK_F1, wxID_HELP);
    keys[1].Set(wxACCEL_ALT, 'G', ID_PROP_SELECT_GENERAL);
    keys[2].Set(wxACCEL_ALT, 'U', ID_PROP_SELECT_CUSTOM);
    keys[3].Set(wxACCEL_ALT, 'C', ID_PROP_SELECT_CATEGORIES);
    SetAcceleratorTable(wxAcceleratorTable(4, keys));

    BuildPositionList();
    ShowImage();
}

ImagePropPage::~ImagePropPage() = default;

ptPhotheca* ImagePropPage::Photheca() const {
    return m_imageSet != nullptr ? m_imageSet->GetPhotheca() : nullptr;
}

wxWindow* ImagePropPage::CreateGeneralPage(wxWindow* notebook) {
    auto* page = new wxScrolledWindow(notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                      wxHSCROLL | wxVSCROLL);
    page->SetScrollbars(1, 1, 1, 1, 0, 0);
    auto* panel = new wxPanel(page, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                              wxTAB_TRAVERSAL | wxNO_BORDER);
    const wxString rotations[4] = {_("None"), _("90 Degrees"), _("180 Degrees"), _("270 Degrees")};
    const long textStyle = m_readOnly ? wxTE_READONLY : 0;
    auto* grid = new wxFlexGridSizer(3, 0, 0);
    int textIndex = 0;
    auto addRow = [&](const wxString& label, wxWindow* control, int proportion, wxWindow* third) {
        grid->Add(new kvColoredStaticText(panel, wxID_ANY, label, kLabelBlue, wxDefaultPosition,
                                          wxDefaultSize, wxALIGN_RIGHT),
                  0, wxALL | wxALIGN_RIGHT, 5);
        grid->Add(control, proportion, wxALL, 5);
        if (third != nullptr)
            grid->Add(third, 0, wxALL | wxALIGN_CENTER, 5);
        else
            grid->Add(1, 1, 0);
    };
    auto addText = [&](const wxString& label) {
        m_texts[textIndex] = new wxStaticText(panel, wxID_ANY, wxString(), wxDefaultPosition,
                                              wxDefaultSize, wxALIGN_RIGHT);
        addRow(label, m_texts[textIndex], 0, nullptr);
        ++textIndex;
    };
    auto scroll = [&](wxWindow* control) {
        control->PushEventHandler(new kvFocusScroller(page, &m_focusScrollers, control));
    };
    addText(_("Image ID:"));
    addText(_("Image Storage:"));
    addText(_("Local File Available:"));
    auto* filename =
        new kvRTypeTextCtrl(panel, ID_PROP_FILENAME, "A100", wxString(), wxDefaultPosition,
                            wxSize(200, -1), textStyle, Named("A100", &m_filename, _("Filename")));
    addRow(_("Filename:"), filename, 0, nullptr);
    scroll(filename);
    m_pathCtrl = new kvRTypeTextCtrl(panel, ID_PROP_PATH, "A255", wxString(), wxDefaultPosition,
                                     wxSize(250, -1), textStyle, Named("A255", &m_path, _("Path")));
    addRow(_("Path:"), m_pathCtrl, 0, new wxButton(panel, ID_PROP_BROWSE, _("&Browse")));
    scroll(m_pathCtrl);
    auto* volume =
        new kvRTypeTextCtrl(panel, ID_PROP_VOLUME, "A255", wxString(), wxDefaultPosition,
                            wxSize(200, -1), textStyle, Named("A255", &m_volume, _("Volume")));
    addRow(_("Volume:"), volume, 0, nullptr);
    scroll(volume);
    addText(_("Width:"));
    addText(_("Height:"));
    addText(_("Datasize:"));
    addText(_("Image Type:"));
    addText(_("Image Create Date:"));
    addText(_("Image Modification Date:"));
    addText(_("Entry Create Date:"));
    addText(_("Entry Modification Date:"));
    m_rotationCombo = new wxComboBox(panel, ID_PROP_ROTATION, wxString(), wxDefaultPosition,
                                     wxDefaultSize, 4, rotations, wxCB_DROPDOWN | wxCB_READONLY);
    addRow(_("Thumbnail Rotation:"), m_rotationCombo, 1, nullptr);
    scroll(m_rotationCombo);

    panel->SetAutoLayout(true);
    panel->SetSizer(grid);
    grid->Fit(panel);
    auto* box = new wxBoxSizer(wxVERTICAL);
    box->Add(panel, 1, wxEXPAND);
    page->SetAutoLayout(true);
    page->SetSizer(box);
    box->FitInside(page);
    return page;
}

wxWindow* ImagePropPage::CreateCustomPage(wxWindow* notebook) {
    auto* page = new wxScrolledWindow(notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                      wxVSCROLL | wxHSCROLL);
    page->SetScrollbars(1, 1, 1, 1, 0, 0);
    auto* panel = new wxPanel(page, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                              wxTAB_TRAVERSAL | wxNO_BORDER);
    ptPhotheca* catalog = Photheca();
    m_customFields.reset(catalog != nullptr ? catalog->GetCustomFields() : nullptr);
    if (!m_customFields) m_customFields = std::make_unique<CustomFieldDefArray>();
    const size_t count = m_customFields->GetCount();
    m_customValues.assign(count, wxString());
    m_shownCustomValues.assign(count, wxString());
    // A read-only Photheca (or a user without write permission) gets no
    // control that looks editable: number fields included.
    const long textStyle = m_readOnly ? wxTE_READONLY : 0;
    auto* grid = new wxFlexGridSizer(2, 0, 0);
    wxWindow* first = nullptr;
    for (size_t i = 0; i < count; ++i) {
        const CustomFieldDef& field = (*m_customFields)[i];
        const int id = ID_PROP_CUSTOM_BASE + static_cast<int>(i);
        grid->Add(new kvColoredStaticText(panel, wxID_ANY, field.GetDescription() + ":", kLabelBlue,
                                          wxDefaultPosition, wxDefaultSize, wxALIGN_RIGHT),
                  0, wxALL | wxALIGN_RIGHT, 5);
        wxString* buffer = &m_customValues[i];
        wxWindow* control = CreateCustomValueControl(panel, id, field, catalog, textStyle, buffer,
                                                     kvDateTimeValidator(buffer), wxSize(400, 100));
        if (control == nullptr) {
            grid->Add(1, 1, 0);
            continue;
        }
        if (i == 0) first = control;
        grid->Add(control, 1, wxEXPAND | wxALL, 5);
        control->PushEventHandler(new kvFocusScroller(page, &m_focusScrollers, control));
    }
    panel->SetAutoLayout(true);
    panel->SetSizer(grid);
    grid->Fit(panel);
    auto* box = new wxBoxSizer(wxVERTICAL);
    box->Add(panel, 1, wxEXPAND);
    page->SetAutoLayout(true);
    page->SetSizer(box);
    box->FitInside(page);
    if (first != nullptr) first->SetFocus();
    return page;
}

wxWindow* ImagePropPage::CreateCategoriesPage(wxWindow* notebook) {
    auto* page = new wxPanel(notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                             wxTAB_TRAVERSAL | wxNO_BORDER);
    ptPhotheca* catalog = Photheca();
    m_categories.reset(catalog != nullptr ? catalog->GetCategories() : nullptr);
    if (!m_categories) m_categories = std::make_unique<CategoryDefArray>();
    m_categories->Sort(CompareCategories);
    m_categoryList = new wxCheckListBox(page, ID_PROP_CATEGORIES);
    for (size_t j = 0; j < m_categories->GetCount(); ++j)
        m_categoryList->Append(TrimEnd((*m_categories)[j].GetDescription()));
    auto* box = new wxBoxSizer(wxVERTICAL);
    box->Add(m_categoryList, 1, wxEXPAND | wxALL, 5);
    page->SetAutoLayout(true);
    page->SetSizer(box);
    box->Fit(page);
    return page;
}

void ImagePropPage::BuildPositionList() {
    if (m_imageSet == nullptr) return;
    m_positions.Clear();
    const long count = m_imageSet->GetCount();
    if (m_categoryId == -1) {
        for (long i = 0; i < count; ++i) m_positions.Add(m_imageSet->GetId(i));
        return;
    }
    QueryConditionList conditions("untitled");
    conditions.Add(new QueryCondition(QUERY_AND, QUERY_KIND_CATEGORY, QUERY_OP_EQUAL, 0,
                                      wxString::Format("%ld", m_categoryId), 0));
    std::unique_ptr<ptImageSet> inCategory(Photheca()->Query(conditions, false, nullptr));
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
    m_position = position;
    if (position < 0 || position >= static_cast<int>(m_positions.GetCount())) return;
    CommitChanges();
    m_imageInfo.reset(Photheca()->GetImageInfo(m_positions[static_cast<size_t>(position)]));
    ShowImage();
}

void ImagePropPage::CommitChanges() {
    if (IsModified()) SaveChanges();
}

void ImagePropPage::ShowImage() {
    ptPhotheca* catalog = Photheca();
    if (m_imageInfo && catalog != nullptr) {
        const long id = m_imageInfo->GetImageId();
        m_texts[0]->SetLabel(wxString::Format("%010ld", id));
        const int storage = catalog->GetStorageType(id);
        m_texts[1]->SetLabel(storage >= 0 && storage < STORAGE_TYPE_COUNT
                                 ? wxString(StorageTypeNames[storage])
                                 : wxString());
        m_texts[2]->SetLabel(catalog->HasImageFile(id) ? _("Yes") : _("No"));
        m_filename = m_imageInfo->GetFilename();
        m_path = m_imageInfo->GetPath();
        m_volume = m_imageInfo->GetVolume();
        m_texts[3]->SetLabel(wxString::Format("%ld", m_imageInfo->GetWidth()));
        m_texts[4]->SetLabel(wxString::Format("%ld", m_imageInfo->GetHeight()));
        m_texts[5]->SetLabel(FormatDataSize(m_imageInfo->GetDataSize()));
        m_texts[6]->SetLabel(ImageFormatDescription(m_imageInfo->GetImageType()));
        m_texts[7]->SetLabel(FormatDate(m_imageInfo->GetImageCreateDate()));
        m_texts[8]->SetLabel(FormatDate(m_imageInfo->GetImageModDate()));
        m_texts[9]->SetLabel(FormatDate(m_imageInfo->GetEntryCreateDate()));
        m_texts[10]->SetLabel(FormatDate(m_imageInfo->GetEntryModDate()));
        const int rotation = m_imageInfo->GetThumbRotation();
        m_rotationCombo->SetSelection(rotation >= 0 && rotation <= 3 ? rotation : 0);
        for (size_t i = 0; i < m_customValues.size(); ++i) {
            m_customValues[i].clear();
            m_imageInfo->GetCustomValue((*m_customFields)[i].GetAttrId(), m_customValues[i]);
        }
        for (size_t j = 0; j < m_categories->GetCount(); ++j)
            m_categoryList->Check(static_cast<unsigned int>(j),
                                  m_imageInfo->IsInCategory((*m_categories)[j].GetCatId()));
    } else {
        for (wxStaticText* text : m_texts) text->SetLabel(wxString());
        m_filename.clear();
        m_path.clear();
        m_volume.clear();
        m_rotationCombo->SetSelection(0);
        for (wxString& value : m_customValues) value.clear();
        for (unsigned int j = 0; j < m_categoryList->GetCount(); ++j)
            m_categoryList->Check(j, false);
    }
    TransferDataToWindow();
    TakeSnapshot();
    RefreshThumbnail();
}

void ImagePropPage::TakeSnapshot() {
    TransferDataFromWindow();
    m_shownFilename = TrimEnd(m_filename);
    m_shownPath = TrimEnd(m_path);
    m_shownVolume = TrimEnd(m_volume);
    m_shownRotation = m_rotationCombo->GetSelection();
    m_shownCustomValues = m_customValues;
}

bool ImagePropPage::CustomChanged(size_t i) const {
    const bool number = (*m_customFields)[i].GetType() == CUSTOM_FIELD_NUMBER;
    return Comparable(m_customValues[i], number) != Comparable(m_shownCustomValues[i], number);
}

namespace {

bool ValidateTree(wxWindow* window, wxWindow* parent) {
    if (window == nullptr) return true;
    if (wxValidator* validator = window->GetValidator())
        if (!validator->Validate(parent)) return false;
    for (wxWindow* child : window->GetChildren())
        if (!ValidateTree(child, parent)) return false;
    return true;
}

}  // namespace

bool ImagePropPage::ValidateChanged() {
    TransferDataFromWindow();
    if (TrimEnd(m_filename) != m_shownFilename && !ValidateTree(FindWindow(ID_PROP_FILENAME), this))
        return false;
    if (TrimEnd(m_path) != m_shownPath && !ValidateTree(FindWindow(ID_PROP_PATH), this))
        return false;
    if (TrimEnd(m_volume) != m_shownVolume && !ValidateTree(FindWindow(ID_PROP_VOLUME), this))
        return false;
    for (size_t i = 0; i < m_customValues.size(); ++i)
        if (CustomChanged(i) &&
            !ValidateTree(FindWindow(ID_PROP_CUSTOM_BASE + static_cast<int>(i)), this))
            return false;
    return true;
}

void ImagePropPage::RefreshThumbnail() {
    if (m_imageInfo && Photheca() != nullptr && m_thumbnailCache != nullptr) {
        const int rotation = std::max(0, m_rotationCombo->GetSelection());
        m_thumbnail->SetBitmap(GetThumbnailBitmap(
            *m_thumbnailCache, Photheca(), m_imageInfo->GetImageId(), m_thumbSize, rotation));
    } else {
        m_thumbnail->SetBitmap(GetNoImageBitmap(m_thumbSize));
    }
}

bool ImagePropPage::IsModified() {
    if (!m_imageInfo) return false;
    TransferDataFromWindow();
    if (TrimEnd(m_filename) != m_shownFilename) return true;
    if (TrimEnd(m_path) != m_shownPath) return true;
    if (TrimEnd(m_volume) != m_shownVolume) return true;
    if (m_rotationCombo->GetSelection() != m_shownRotation) return true;
    for (size_t i = 0; i < m_customValues.size(); ++i)
        if (CustomChanged(i)) return true;
    for (size_t j = 0; j < m_categories->GetCount(); ++j) {
        if (m_categoryList->IsChecked(static_cast<unsigned int>(j)) !=
            m_imageInfo->IsInCategory((*m_categories)[j].GetCatId()))
            return true;
    }
    return false;
}

void ImagePropPage::SaveChanges() {
    if (!m_imageInfo) return;
    ptPhotheca* catalog = Photheca();
    const long id = m_imageInfo->GetImageId();
    if (m_readOnly || !catalog->CurrentUserHasPermission(PERM_WRITE)) {
        wxLogWarning(_("The changes to image %010ld were not saved: you may not change this "
                       "Photheca."),
                     id);
        return;
    }
    // The changed values are checked by their rtypes before anything is
    // stored; the failing field's validator has reported why.
    if (!ValidateChanged()) {
        wxLogError(_("The changes to image %010ld were not saved."), id);
        return;
    }
    wxBusyCursor busy;
    if (TrimEnd(m_filename) != m_shownFilename) m_imageInfo->SetFilename(TrimEnd(m_filename));
    if (TrimEnd(m_path) != m_shownPath) m_imageInfo->SetPath(TrimEnd(m_path));
    if (TrimEnd(m_volume) != m_shownVolume) m_imageInfo->SetVolume(TrimEnd(m_volume));
    for (size_t i = 0; i < m_customValues.size(); ++i) {
        const CustomFieldDef& field = (*m_customFields)[i];
        if (!CustomChanged(i)) continue;
        const bool number = field.GetType() == CUSTOM_FIELD_NUMBER;
        const wxString value = Comparable(m_customValues[i], number);
        m_imageInfo->SetCustomValue(field.GetAttrId(), value);
        if (field.GetType() != CUSTOM_FIELD_STRING_LIST) continue;
        catalog->AddCustomFieldChoice(field.GetAttrId(), value);
        if (auto* combo =
                dynamic_cast<wxComboBox*>(FindWindow(ID_PROP_CUSTOM_BASE + static_cast<int>(i)))) {
            const wxString shown = combo->GetValue();
            combo->Clear();
            std::unique_ptr<wxArrayString> choices(
                catalog->GetCustomFieldChoices(field.GetAttrId()));
            if (choices)
                for (const wxString& choice : *choices) combo->Append(choice);
            combo->ChangeValue(shown);
        }
    }
    bool categoriesChanged = false;
    for (size_t j = 0; j < m_categories->GetCount() && !categoriesChanged; ++j) {
        categoriesChanged = m_categoryList->IsChecked(static_cast<unsigned int>(j)) !=
                            m_imageInfo->IsInCategory((*m_categories)[j].GetCatId());
    }
    if (categoriesChanged) {
        auto* ids = new wxArrayLong;
        for (size_t j = 0; j < m_categories->GetCount(); ++j)
            if (m_categoryList->IsChecked(static_cast<unsigned int>(j)))
                ids->Add((*m_categories)[j].GetCatId());
        m_imageInfo->SetCategories(ids);
    }
    if (m_rotationCombo->GetSelection() != m_shownRotation)
        m_imageInfo->SetThumbRotation(m_rotationCombo->GetSelection());
    if (!catalog->UpdateImage(m_imageInfo.get())) {
        wxLogError("%s", catalog->GetLastErrorText());
        return;
    }
    // What is stored now is what the page shows.
    TakeSnapshot();
}

wxString ImagePropPage::GetGeneralText(int row) const {
    return row >= 0 && row < 11 ? m_texts[row]->GetLabel() : wxString();
}

wxString ImagePropPage::FormatDataSize(long bytes) {
    // Sizes of 2 GiB and more are real: count them unsigned.
    const std::uint64_t size =
        bytes >= 0 ? static_cast<std::uint64_t>(bytes) : static_cast<std::uint32_t>(bytes);
    return wxString::Format(
        "%s bytes (%.2fMB)",
        InsertThousandsSeparators(wxString::Format("%llu", static_cast<unsigned long long>(size))),
        static_cast<double>(size) / 1048576.0);
}

wxString ImagePropPage::FormatDate(const wxDateTime& date) {
    if (!date.IsValid()) return wxString();
    const wxLongLong ticks = date.GetValue();
    if (ticks < 0) return wxString();
    const std::time_t seconds = static_cast<std::time_t>((ticks / 1000).GetValue());
    char text[64] = {};
    if (ctime_r(&seconds, text) == nullptr) return wxString();
    return TrimEnd(wxString::FromUTF8(text));
}

void ImagePropPage::OnThumbRotationSelected(wxCommandEvent&) {
    RefreshThumbnail();
}

void ImagePropPage::OnBrowsePath(wxCommandEvent&) {
    wxDirDialog dialog(this, _("Choose path"), m_pathCtrl->GetValue(), wxDD_NEW_DIR_BUTTON);
    if (dialog.ShowModal() == wxID_OK) m_pathCtrl->SetValue(dialog.GetPath());
}

void ImagePropPage::OnSelectPage(wxCommandEvent& event) {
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
    const bool inCustom = id >= ID_PROP_CUSTOM_BASE &&
                          id < ID_PROP_CUSTOM_BASE + static_cast<int>(m_customFields->GetCount());
    if (id != ID_PROP_CATEGORIES && id != ID_PROP_ROTATION && id != ID_PROP_BROWSE && !inCustom) {
        event.Skip();
        return;
    }
    if (!Photheca()->IsReadOnly()) return;
    if (inCustom && dynamic_cast<wxTextCtrl*>(event.GetEventObject()) != nullptr) return;
    event.Enable(false);
}
