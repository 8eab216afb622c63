// The image properties dialog. See image_prop_dialog.h.
#include "admin/image_prop_dialog.h"

#include "admin/custom_value_control.h"
#include "catalog/image_info.h"
#include "catalog/image_types.h"
#include "catalog/photheca.h"
#include "catalog/vocabulary.h"
#include "foundation/datetime_ctrl.h"
#include "foundation/help_pages.h"
#include "foundation/image.h"
#include "foundation/rtype_ctrl.h"
#include "foundation/shell_open.h"

#include <wx/accel.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/combobox.h>
#include <wx/dirdlg.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valgen.h>

namespace {

const wxColour kLabelBlue(0, 0, 255);

// A date, time or date-time validator that keeps an empty value empty: the
// control cannot show "no date", so it shows the present; when the user
// leaves that untouched, "Ok" stores the empty value again instead of the
// moment the dialog was opened. (In multiple mode a ticked change box means
// the user wants the shown value, so there it is off.)
class KeepEmptyDateValidator : public kvDateTimeValidator {
public:
    KeepEmptyDateValidator(wxString* value, bool keepEmpty)
        : kvDateTimeValidator(value), m_value(value), m_keepEmpty(keepEmpty) {}
    KeepEmptyDateValidator(const KeepEmptyDateValidator& other)
        : kvDateTimeValidator(other),
          m_value(other.m_value),
          m_keepEmpty(other.m_keepEmpty),
          m_wasEmpty(other.m_wasEmpty),
          m_shown(other.m_shown) {}
    wxObject* Clone() const override { return new KeepEmptyDateValidator(*this); }

    bool TransferToWindow() override {
        m_wasEmpty = m_value != nullptr && wxString(*m_value).Trim(true).empty();
        if (!kvDateTimeValidator::TransferToWindow()) return false;
        if (auto* control = wxDynamicCast(GetWindow(), kvDateTimeCtrl))
            m_shown = control->GetValue();
        return true;
    }
    bool TransferFromWindow() override {
        if (!kvDateTimeValidator::TransferFromWindow()) return false;
        if (m_keepEmpty && m_wasEmpty && m_value != nullptr && *m_value == m_shown)
            m_value->clear();
        return true;
    }

private:
    wxString* m_value;
    bool m_keepEmpty;
    bool m_wasEmpty = false;
    wxString m_shown;
};

wxString Trimmed(wxString text) {
    text.Trim(true);
    return text;
}

}  // namespace

wxBEGIN_EVENT_TABLE(ImagePropDialog, kvSmartDialog) EVT_BUTTON(wxID_OK, ImagePropDialog::OnOK)
    EVT_BUTTON(ID_IMAGEPROP_BROWSE, ImagePropDialog::OnBrowse)
        EVT_COMBOBOX(ID_IMAGEPROP_ROTATION, ImagePropDialog::OnThumbRotation)
            EVT_MENU(ID_PAGE_GENERAL, ImagePropDialog::OnSelectPage)
                EVT_MENU(ID_PAGE_CUSTOM, ImagePropDialog::OnSelectPage)
                    EVT_MENU(ID_PAGE_CATEGORIES, ImagePropDialog::OnSelectPage)
                        EVT_TEXT_URL(wxID_ANY, ImagePropDialog::OnTextURL)
                            EVT_UPDATE_UI(wxID_ANY, ImagePropDialog::OnUpdateUI)
                                EVT_BUTTON(ID_IMAGEPROP_SKIP, ImagePropDialog::OnSkip)
                                    wxEND_EVENT_TABLE()

                                        ImagePropDialog::ImagePropDialog(
                                            wxWindow* parent, ptImageInfo* imageInfo,
                                            ptPhotheca* photheca, ThumbnailCache* thumbnailCache,
                                            wxSize thumbSize, ImagePropChanges* changes, int flags,
                                            imImage* image)
    : kvSmartDialog(parent, wxID_ANY, _("Image Properties:  ") + Trimmed(imageInfo->GetFilename()),
                    wxDefaultPosition, wxSize(670, 500), wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER,
                    "ImagePropDialog"),
      m_flags(flags),
      m_photheca(photheca),
      m_imageInfo(imageInfo),
      m_changes(changes),
      m_thumbSize(thumbSize),
      m_image(image),
      m_thumbnailCache(thumbnailCache) {
    wxASSERT(changes != nullptr || (flags & IMAGEPROP_MULTIPLE) == 0);
    if (m_thumbnailCache == nullptr) {
        m_ownCache.reset(new ThumbnailCache(thumbSize));
        m_thumbnailCache = m_ownCache.get();
    }
    m_filename = imageInfo->GetFilename();
    m_path = imageInfo->GetPath();
    m_volume = imageInfo->GetVolume();
    m_imageCreateDate = imageInfo->GetImageCreateDate();
    m_imageModDate = imageInfo->GetImageModDate();
    m_entryCreateDate = imageInfo->GetEntryCreateDate();
    m_entryModDate = imageInfo->GetEntryModDate();

    m_customFields.reset(photheca->GetCustomFields());
    if (!m_customFields) m_customFields.reset(new CustomFieldDefArray);
    const size_t fieldCount = m_customFields->GetCount();
    m_customValues.assign(fieldCount, wxString());
    for (size_t i = 0; i < fieldCount; ++i)
        imageInfo->GetCustomValue((*m_customFields)[i].GetId(), m_customValues[i]);
    m_customChangeBoxes.assign(fieldCount, nullptr);
    m_customControls.assign(fieldCount, nullptr);

    m_categories.reset(photheca->GetCategories());
    if (!m_categories) m_categories.reset(new CategoryDefArray);
    m_categories->Sort(CompareCategoryDefs);

    m_notebook =
        new kvRecurNotebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "kvRecurNotebook");
    m_generalPage = CreateGeneralPage(m_notebook);
    m_notebook->AddPage(m_generalPage, _("&General"), false);
    m_customPage = CreateCustomPage(m_notebook);
    m_notebook->AddPage(m_customPage, _("C&ustom"), false);
    m_categoriesPage = CreateCategoriesPage(m_notebook);
    m_notebook->AddPage(m_categoriesPage, _("&Categories"), false);
    m_notebook->SetSelection(0);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, wxID_HELP, _("&Help")), 0, wxALL, 5);
    buttons->Add(10, 10, 1, wxEXPAND);
    auto* ok = new wxButton(this, wxID_OK, _("Ok"));
    ok->SetDefault();
    buttons->Add(ok, 0, wxALL, 5);
    const bool skip = (flags & IMAGEPROP_SKIP) != 0;
    if (skip)
        buttons->Add(new wxButton(this, ID_IMAGEPROP_SKIP, _("Skip this Image")), 0, wxALL, 5);
    buttons->Add(new wxButton(this, wxID_CANCEL, skip ? _("Cancel Insert") : _("Cancel")), 0, wxALL,
                 5);

    m_thumbnailWindow =
        new kvBitmapWindow(this, wxID_ANY, thumbSize.GetWidth(), thumbSize.GetHeight(),
                           wxDefaultPosition, wxDefaultSize, 0, "kvBitmapWindow");
    auto* thumbColumn = new wxBoxSizer(wxVERTICAL);
    thumbColumn->Add(m_thumbnailWindow, 0, wxLEFT | wxTOP | wxBOTTOM, 10);
    LoadThumbnail();

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(thumbColumn, 0, wxEXPAND | wxRIGHT, 5);
    row->Add(m_notebook, 1, wxEXPAND | wxLEFT, 5);
    auto* main = new wxBoxSizer(wxVERTICAL);
    main->Add(row, 1, wxEXPAND | wxALL, 5);
    main->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 5);
    SetAutoLayout(true);
    SetSizer(main);
    Layout();

    CentreOnParent(wxBOTH);
    SetMinSize(wxSize(300, 400));
    SetExtraStyle(GetExtraStyle() | wxWS_EX_VALIDATE_RECURSIVELY);

    wxAcceleratorEntry keys[4];
    keys[0].Set(wxACCEL_NORMAL, WXK_F1, wxID_HELP);
    keys[1].Set(wxACCEL_ALT, 'G', ID_PAGE_GENERAL);
    keys[2].Set(wxACCEL_ALT, 'U', ID_PAGE_CUSTOM);
    keys[3].Set(wxACCEL_ALT, 'C', ID_PAGE_CATEGORIES);
    SetAcceleratorTable(wxAcceleratorTable(4, keys));

    const bool multipleHelp = (flags & IMAGEPROP_MULTIPLE) && !(flags & IMAGEPROP_DEFAULTS);
    kvPushHelpPage(multipleHelp ? "imagepropdialogm.html" : "imagepropdialogs.html");
    if (flags & IMAGEPROP_DEFAULTS)
        SetTitle(_("Image Properties: Defaults"));
    else if (flags & IMAGEPROP_MULTIPLE)
        SetTitle(_("Image Properties: Multiple Images"));
}

ImagePropDialog::~ImagePropDialog() {
    // Invariant 3: the scrollers leave their controls while every page exists.
    m_focusScrollers.Clear();
    kvPopHelpPage();
}

void ImagePropDialog::AddFocusScroller(wxScrolledWindow* page, wxWindow* control) {
    control->PushEventHandler(new kvFocusScroller(page, &m_focusScrollers, control));
}

// ---- General page ----

wxWindow* ImagePropDialog::CreateGeneralPage(wxWindow* parent) {
    const bool multiple = (m_flags & IMAGEPROP_MULTIPLE) != 0;
    const bool defaults = (m_flags & IMAGEPROP_DEFAULTS) != 0;
    auto* page = new wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                      wxHSCROLL | wxVSCROLL);
    page->SetExtraStyle(page->GetExtraStyle() | wxWS_EX_VALIDATE_RECURSIVELY);
    page->SetScrollbars(1, 1, 1, 1, 0, 0, true);
    auto* panel = new wxPanel(page, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                              wxTAB_TRAVERSAL | wxNO_BORDER);
    panel->SetExtraStyle(panel->GetExtraStyle() | wxWS_EX_VALIDATE_RECURSIVELY);

    const wxString rotations[] = {_("None"), _("90 Degrees"), _("180 Degrees"), _("270 Degrees")};
    const long textStyle = (m_flags & IMAGEPROP_READONLY) ? wxTE_READONLY : 0;
    auto* grid = new wxFlexGridSizer(multiple ? 4 : 3, 0, 0);

    auto label = [&](const wxString& text) {
        grid->Add(new kvColoredStaticText(panel, wxID_ANY, text, kLabelBlue, wxDefaultPosition,
                                          wxDefaultSize, wxALIGN_RIGHT),
                  0, wxALIGN_RIGHT | wxALL, 5);
    };
    auto value = [&](const wxString& text) {
        grid->Add(new wxStaticText(panel, wxID_ANY, text, wxDefaultPosition, wxDefaultSize,
                                   wxALIGN_RIGHT),
                  0, wxALIGN_LEFT | wxALL, 5);
    };
    auto spacer = [&]() { grid->Add(1, 1, 0); };
    auto changeBox = [&](bool* flag) {
        auto* box = new wxCheckBox(panel, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0,
                                   wxGenericValidator(flag));
        box->SetToolTip(_("Check to change this property for all selected images"));
        grid->Add(box, 0, wxALL, 5);
        AddFocusScroller(page, box);
        return box;
    };
    auto field = [&](int id, const wxString& rtype, int width, wxString* target) {
        auto* control =
            new kvRTypeTextCtrl(panel, id, rtype, wxString(), wxDefaultPosition, wxSize(width, -1),
                                textStyle, kvRTypeValidator(rtype, target));
        grid->Add(control, 0, wxALL, 5);
        AddFocusScroller(page, control);
        return control;
    };
    auto browse = [&]() {
        grid->Add(new wxButton(panel, ID_IMAGEPROP_BROWSE, _("&Browse")), 0,
                  wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    };
    auto rotation = [&]() {
        m_thumbRotation =
            new wxComboBox(panel, ID_IMAGEPROP_ROTATION, wxString(), wxDefaultPosition,
                           wxDefaultSize, 4, rotations, wxCB_DROPDOWN | wxCB_READONLY);
        const int stored = m_imageInfo->GetThumbRotation();
        if (stored >= 0 && stored <= 3) m_thumbRotation->SetSelection(stored);
        grid->Add(m_thumbRotation, 0, wxALL, 5);
        AddFocusScroller(page, m_thumbRotation);
    };

    if (defaults) {
        if (multiple) m_changeThumbRotation = changeBox(&m_changes->changeThumbRotation);
        label(_("Thumbnail Rotation:"));
        rotation();
        spacer();
    } else if (multiple) {
        m_changePath = changeBox(&m_changes->changePath);
        label(_("Path:"));
        m_pathText = field(ID_IMAGEPROP_PATH, "A255", 250, &m_path);
        browse();
        m_changeVolume = changeBox(&m_changes->changeVolume);
        label(_("Volume:"));
        m_volumeText = field(ID_IMAGEPROP_VOLUME, "A255", 200, &m_volume);
        spacer();
        m_changeThumbRotation = changeBox(&m_changes->changeThumbRotation);
        label(_("Thumbnail Rotation:"));
        rotation();
        spacer();
    } else {
        const long id = m_imageInfo->GetImageId();
        label(_("Image ID:"));
        value(FormatImageId(id));
        spacer();
        label(_("Image Storage:"));
        value(StorageTypeName(m_photheca->GetStorageType(id)));
        spacer();
        label(_("Local File Available:"));
        value(m_photheca->HasImageFile(id) ? _("Yes") : _("No"));
        spacer();
        label(_("Filename:"));
        m_filenameText = field(ID_IMAGEPROP_FILENAME, "A100", 200, &m_filename);
        spacer();
        label(_("Path:"));
        m_pathText = field(ID_IMAGEPROP_PATH, "A255", 250, &m_path);
        browse();
        label(_("Volume:"));
        m_volumeText = field(ID_IMAGEPROP_VOLUME, "A255", 200, &m_volume);
        spacer();
        label(_("Width:"));
        value(wxString::Format("%ld", m_imageInfo->GetWidth()));
        spacer();
        label(_("Height:"));
        value(wxString::Format("%ld", m_imageInfo->GetHeight()));
        spacer();
        label(_("Datasize:"));
        value(FormatImageDataSize(m_imageInfo->GetDataSize()));
        spacer();
        label(_("Image Type:"));
        value(ImageFormatDescription(m_imageInfo->GetImageType()));
        spacer();
        label(_("Image Create Date:"));
        value(FormatCalendarDate(m_imageCreateDate));
        spacer();
        label(_("Image Modification Date:"));
        value(FormatCalendarDate(m_imageModDate));
        spacer();
        label(_("Entry Create Date:"));
        value(FormatCalendarDate(m_entryCreateDate));
        spacer();
        label(_("Entry Modification Date:"));
        value(FormatCalendarDate(m_entryModDate));
        spacer();
        label(_("Thumbnail Rotation:"));
        rotation();
        spacer();
    }

    panel->SetAutoLayout(true);
    panel->SetSizer(grid);
    grid->Fit(panel);

    auto* column = new wxBoxSizer(wxVERTICAL);
    if (multiple && !defaults) {
        column->Add(new kvColoredStaticText(page, wxID_ANY,
                                            _("Select properties to be changed by clicking the "
                                              "check box next to the desired property(ies)."),
                                            *wxBLACK),
                    0, wxALL, 5);
    }
    column->Add(panel, 1, wxEXPAND);
    page->SetAutoLayout(true);
    page->SetSizer(column);
    page->SetVirtualSize(column->GetMinSize());
    page->FitInside();
    return page;
}

// ---- Custom page ----

wxWindow* ImagePropDialog::CreateCustomPage(wxWindow* parent) {
    const bool multiple = (m_flags & IMAGEPROP_MULTIPLE) != 0;
    const bool keepEmptyDates = !multiple;
    auto* page = new wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                      wxHSCROLL | wxVSCROLL);
    page->SetExtraStyle(page->GetExtraStyle() | wxWS_EX_VALIDATE_RECURSIVELY);
    page->SetScrollbars(1, 1, 1, 1, 0, 0, true);
    auto* panel = new wxPanel(page, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                              wxTAB_TRAVERSAL | wxNO_BORDER);
    const long textStyle = (m_flags & IMAGEPROP_READONLY) ? wxTE_READONLY : 0;
    auto* grid = new wxFlexGridSizer(multiple ? 3 : 2, 0, 0);

    wxWindow* first = nullptr;
    for (size_t i = 0; i < m_customFields->GetCount(); ++i) {
        const CustomFieldDef& def = (*m_customFields)[i];
        const int id = ID_IMAGEPROP_CUSTOM_BASE + static_cast<int>(i);
        if (multiple) {
            auto* box =
                new wxCheckBox(panel, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0,
                               wxGenericValidator(&m_changes->changeCustom[i]));
            box->SetToolTip(_("Check to change this property for all selected images"));
            m_customChangeBoxes[i] = box;
            grid->Add(box, 0, wxALL, 5);
            AddFocusScroller(page, box);
        }
        grid->Add(new kvColoredStaticText(panel, wxID_ANY, def.GetDescription() + ":", kLabelBlue,
                                          wxDefaultPosition, wxDefaultSize, wxALIGN_RIGHT),
                  0, wxALIGN_RIGHT | wxALL, 5);
        wxString* target = &m_customValues[i];
        wxWindow* control = CreateCustomValueControl(panel, id, def, m_photheca, textStyle, target,
                                                     KeepEmptyDateValidator(target, keepEmptyDates),
                                                     wxSize(300, 100));
        if (control == nullptr) {
            // An unknown type has no control; an empty cell keeps the grid's rows.
            grid->Add(1, 1, 0);
            continue;
        }
        grid->Add(control, 1, wxEXPAND | wxALL, 5);
        AddFocusScroller(page, control);
        m_customControls[i] = control;
        if (i == 0) first = control;
    }
    panel->SetAutoLayout(true);
    panel->SetSizer(grid);
    grid->Fit(panel);
    panel->SetExtraStyle(panel->GetExtraStyle() | wxWS_EX_VALIDATE_RECURSIVELY);

    auto* column = new wxBoxSizer(wxVERTICAL);
    if (multiple) {
        column->Add(new kvColoredStaticText(page, wxID_ANY,
                                            _("Select properties to be changed by clicking the "
                                              "check box next to the desired property(ies)."),
                                            *wxBLACK),
                    0, wxALL, 5);
    }
    column->Add(panel, 1, wxEXPAND);
    page->SetAutoLayout(true);
    page->SetSizer(column);
    page->SetVirtualSize(column->GetMinSize());
    page->FitInside();
    if (first != nullptr) first->SetFocus();
    return page;
}

// ---- Categories page ----

wxWindow* ImagePropDialog::CreateCategoriesPage(wxWindow* parent) {
    auto* page = new wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                             wxTAB_TRAVERSAL | wxNO_BORDER);
    auto* column = new wxBoxSizer(wxVERTICAL);
    wxArrayString items;
    for (size_t i = 0; i < m_categories->GetCount(); ++i)
        items.Add(Trimmed((*m_categories)[i].GetDescription()));

    if (m_flags & IMAGEPROP_MULTIPLE) {
        m_changeAddCategories =
            new wxCheckBox(page, wxID_ANY, _("Add selected images to checked categories"));
        m_changeAddCategories->SetToolTip(_("Check to add selected images to checked categories"));
        column->Add(m_changeAddCategories, 0, wxALL, 5);
        m_categoryList = new wxCheckListBox(page, ID_IMAGEPROP_CATEGORIES, wxDefaultPosition,
                                            wxDefaultSize, items);
        column->Add(m_categoryList, 1, wxEXPAND | wxALL, 5);
        m_changeRemoveCategories =
            new wxCheckBox(page, wxID_ANY, _("Remove selected images from checked categories"));
        m_changeRemoveCategories->SetToolTip(
            _("Check to remove selected images from checked categories"));
        column->Add(m_changeRemoveCategories, 0, wxALL, 5);
        m_removeCategoryList = new wxCheckListBox(page, ID_IMAGEPROP_REMOVE_CATEGORIES,
                                                  wxDefaultPosition, wxDefaultSize, items);
        column->Add(m_removeCategoryList, 1, wxEXPAND | wxALL, 5);
    } else {
        m_categoryList = new wxCheckListBox(page, ID_IMAGEPROP_CATEGORIES, wxDefaultPosition,
                                            wxDefaultSize, items);
        for (size_t i = 0; i < m_categories->GetCount(); ++i)
            if (m_imageInfo->IsInCategory((*m_categories)[i].GetId()))
                m_categoryList->Check(static_cast<unsigned>(i));
        column->Add(m_categoryList, 1, wxEXPAND | wxALL, 5);
    }
    page->SetAutoLayout(true);
    page->SetSizer(column);
    column->Fit(page);
    page->SetExtraStyle(page->GetExtraStyle() | wxWS_EX_VALIDATE_RECURSIVELY);
    return page;
}

// ---- Thumbnail ----

void ImagePropDialog::LoadThumbnail() {
    const int selection = m_thumbRotation != nullptr ? m_thumbRotation->GetSelection() : 0;
    wxBitmap bitmap;
    if (m_image != nullptr && m_image->Ok()) {
        imImage shown(*m_image);
        if (selection >= 1 && selection <= 3) {
            imImage rotated = shown.Rotate(90.0 * selection);
            if (rotated != shown && rotated.Ok()) shown = rotated;
        }
        imImage scaled = shown.ScaleToFit(m_thumbSize);
        if (scaled != shown && scaled.Ok()) shown = scaled;
        bitmap = shown.ConvertToBitmap(1.0, 0);
    } else if (m_flags & (IMAGEPROP_DEFAULTS | IMAGEPROP_MULTIPLE)) {
        bitmap = GetNoImageBitmap(m_thumbSize);
    } else {
        bitmap = GetThumbnailBitmap(*m_thumbnailCache, m_photheca, m_imageInfo->GetImageId(),
                                    m_thumbSize, selection >= 0 && selection <= 3 ? selection : 0);
    }
    m_thumbnailWindow->SetBitmap(bitmap);
}

void ImagePropDialog::OnThumbRotation(wxCommandEvent& /*event*/) {
    LoadThumbnail();
}

void ImagePropDialog::OnBrowse(wxCommandEvent& /*event*/) {
    if (m_pathText == nullptr) return;
    wxDirDialog chooser(this, _("Choose path"), m_pathText->GetValue(), wxDD_DEFAULT_STYLE);
    if (chooser.ShowModal() == wxID_OK) m_pathText->SetValue(chooser.GetPath());
}

// ---- Accepting ----

void ImagePropDialog::Finish(int code) {
    if (IsModal()) {
        EndModal(code);
    } else {
        SetReturnCode(code);
        Hide();
    }
}

bool ImagePropDialog::CheckValuesFit() {
    const bool multiple = (m_flags & IMAGEPROP_MULTIPLE) != 0;
    const bool defaults = (m_flags & IMAGEPROP_DEFAULTS) != 0;
    auto refuse = [&](const wxString& message, int page, wxWindow* control) {
        wxLogError("%s", message);
        m_notebook->SetSelection(static_cast<size_t>(page));
        if (control != nullptr) control->SetFocus();
        return false;
    };
    struct General {
        int field;
        wxString label;
        const wxString* value;
        bool shown;
        wxWindow* control;
    };
    const General general[] = {
        {FIELD_FILENAME, _("Filename"), &m_filename, !multiple && !defaults, m_filenameText},
        {FIELD_PATH, _("Path"), &m_path, !defaults && (!multiple || m_changes->changePath),
         m_pathText},
        {FIELD_VOLUME, _("Volume"), &m_volume, !defaults && (!multiple || m_changes->changeVolume),
         m_volumeText},
    };
    for (const General& g : general) {
        if (!g.shown) continue;
        const wxString message = CheckFieldFits(m_photheca, g.field, g.label, *g.value);
        if (!message.empty()) return refuse(message, 0, g.control);
    }
    for (size_t i = 0; i < m_customFields->GetCount(); ++i) {
        if (multiple && !m_changes->changeCustom[i]) continue;
        const CustomFieldDef& def = (*m_customFields)[i];
        const wxString message =
            CheckFieldFits(m_photheca, CUSTOM_FIELD_INDEX_BASE + static_cast<int>(def.GetId()),
                           Trimmed(def.GetDescription()), m_customValues[i]);
        if (!message.empty()) return refuse(message, 1, m_customControls[i]);
    }
    return true;
}

void ImagePropDialog::OnOK(wxCommandEvent& /*event*/) {
    if (!Validate() || !TransferDataFromWindow()) return;
    // Invariant 2: a read-only catalog takes nothing, so nothing is prepared for it.
    if (m_flags & IMAGEPROP_READONLY) {
        Finish(wxID_OK);
        return;
    }
    if (!CheckValuesFit()) return;

    // Texts go into the record without the blanks of their stored form: the
    // padding carries nothing, and a storage of fixed widths pads by itself.
    m_imageInfo->SetFilename(Trimmed(m_filename));
    m_imageInfo->SetPath(Trimmed(m_path));
    m_imageInfo->SetVolume(Trimmed(m_volume));
    for (size_t i = 0; i < m_customFields->GetCount(); ++i) {
        const CustomFieldDef& def = (*m_customFields)[i];
        // Stored without the blanks that pad it to the field's width: they carry
        // nothing (a Memo would otherwise hold 32000 of them).
        const wxString value = Trimmed(m_customValues[i]);
        m_imageInfo->SetCustomValue(def.GetId(), value);
        if (def.GetType() == CUSTOM_FIELD_STRING_LIST && !value.empty())
            m_photheca->AddCustomFieldChoice(def.GetId(), value);
    }
    if (m_flags & IMAGEPROP_MULTIPLE) {
        m_changes->addCategories.Clear();
        m_changes->removeCategories.Clear();
        for (size_t i = 0; i < m_categories->GetCount(); ++i) {
            const unsigned item = static_cast<unsigned>(i);
            if (m_changeAddCategories->GetValue() && m_categoryList->IsChecked(item))
                m_changes->addCategories.Add((*m_categories)[i].GetId());
            if (m_changeRemoveCategories->GetValue() && m_removeCategoryList->IsChecked(item))
                m_changes->removeCategories.Add((*m_categories)[i].GetId());
        }
    } else {
        auto* ids = new wxArrayLong;
        for (size_t i = 0; i < m_categories->GetCount(); ++i)
            if (m_categoryList->IsChecked(static_cast<unsigned>(i)))
                ids->Add((*m_categories)[i].GetId());
        m_imageInfo->SetCategories(ids);
    }
    // A stored rotation outside 0-3 leaves the box without a choice; the record
    // then keeps its own value rather than taking -1.
    const int rotation = m_thumbRotation->GetSelection();
    if (rotation >= 0 && rotation <= 3) m_imageInfo->SetThumbRotation(rotation);
    Finish(wxID_OK);
}

void ImagePropDialog::OnSkip(wxCommandEvent& /*event*/) {
    Finish(ID_IMAGEPROP_SKIP);
}

// ---- Enabling, page keys, links ----

wxCheckBox* ImagePropDialog::GoverningBox(int id) const {
    switch (id) {
        case ID_IMAGEPROP_PATH:
        case ID_IMAGEPROP_BROWSE:
            return m_changePath;
        case ID_IMAGEPROP_VOLUME:
            return m_changeVolume;
        case ID_IMAGEPROP_ROTATION:
            return m_changeThumbRotation;
        case ID_IMAGEPROP_CATEGORIES:
            return m_changeAddCategories;
        case ID_IMAGEPROP_REMOVE_CATEGORIES:
            return m_changeRemoveCategories;
        default:
            break;
    }
    const int i = id - ID_IMAGEPROP_CUSTOM_BASE;
    if (i >= 0 && static_cast<size_t>(i) < m_customChangeBoxes.size())
        return m_customChangeBoxes[static_cast<size_t>(i)];
    return nullptr;
}

void ImagePropDialog::OnUpdateUI(wxUpdateUIEvent& event) {
    const int id = event.GetId();
    const wxCheckBox* box = GoverningBox(id);
    const bool ticked = box != nullptr && box->GetValue();
    const bool isText = wxDynamicCast(event.GetEventObject(), wxTextCtrl) != nullptr;
    switch (ImagePropEnablingFor(m_flags, id, static_cast<int>(m_customFields->GetCount()), ticked,
                                 isText)) {
        case ImagePropEnabling::Enable:
            event.Enable(true);
            break;
        case ImagePropEnabling::Disable:
            event.Enable(false);
            break;
        case ImagePropEnabling::Untouched:
            event.Skip();
            break;
    }
}

void ImagePropDialog::OnSelectPage(wxCommandEvent& event) {
    switch (event.GetId()) {
        case ID_PAGE_GENERAL:
            m_notebook->SetSelection(0);
            break;
        case ID_PAGE_CUSTOM:
            m_notebook->SetSelection(1);
            break;
        case ID_PAGE_CATEGORIES:
            m_notebook->SetSelection(2);
            break;
        default:
            break;
    }
}

void ImagePropDialog::OnTextURL(wxTextUrlEvent& event) {
    auto* text = wxDynamicCast(event.GetEventObject(), wxTextCtrl);
    if (text == nullptr || event.GetMouseEvent().GetEventType() != wxEVT_LEFT_DCLICK) {
        event.Skip();
        return;
    }
    const wxString address = text->GetRange(event.GetURLStart(), event.GetURLEnd());
    if (address.empty()) return;
    if (!kvShellOpen(address)) {
        wxMessageBox(_("Unable to launch browswer!"), wxTheApp->GetAppDisplayName(),
                     wxOK | wxICON_EXCLAMATION);
    }
}
