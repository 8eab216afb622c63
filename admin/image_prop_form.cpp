// The image properties form. See image_prop_form.h.
#include "admin/image_prop_form.h"

#include "admin/custom_value_control.h"
#include "catalog/image_info.h"
#include "catalog/photheca.h"
#include "foundation/choice_combo.h"
#include "foundation/datetime_ctrl.h"
#include "foundation/rtype_ctrl.h"
#include "foundation/text_utils.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/combobox.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valgen.h>

namespace {

// Shared by the property labels of the General and Custom pages. Built from RGB numbers during
// static initialization, so it needs none of the toolkit's stock colours, which exist only once
// wxWidgets has started.
const wxColour kLabelBlue(0, 0, 255);

// A validator whose failure messages name the field.
kvRTypeValidator Named(const wxString& rtype, wxString* value, const wxString& field) {
    // The validator keeps the pointer `value`, so the string must stay at its address as long as
    // the control lives. The name is set before the validator is handed out because wxWidgets
    // controls store a clone of the one they are given.
    kvRTypeValidator validator(rtype, value);
    validator.SetFieldName(field);
    return validator;
}

// Invariant 2.
wxString Comparable(const wxString& text, bool number) {
    // Trailing blanks never count as a change, and for a number leading blanks do not either: "
    // 12 " equals "12" in a number field, while " ab" and "ab" stay different in a text field.
    return number ? kvTrim(text) : kvTrimRight(text);
}

// Validates one control with its descendants instead of the whole notebook, so that CheckChanged
// can leave unchanged fields out. The children are visited because a composite control may carry
// its validator on an inner window. A null window counts as valid, and the first failure ends the
// walk.
bool ValidateTree(wxWindow* window, wxWindow* parent) {
    if (window == nullptr) return true;
    if (wxValidator* validator = window->GetValidator())
        if (!validator->Validate(parent)) return false;
    for (wxWindow* child : window->GetChildren())
        if (!ValidateTree(child, parent)) return false;
    return true;
}

wxScrolledWindow* NewScrolledPage(wxWindow* notebook) {
    auto* page = new wxScrolledWindow(notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                      wxHSCROLL | wxVSCROLL);
    // The fields sit in a panel inside the page and are not its direct children; the flag asks
    // data transfer and validation to go down to them.
    page->SetExtraStyle(page->GetExtraStyle() | wxWS_EX_VALIDATE_RECURSIVELY);
    // One pixel per scroll unit, so scroll positions are plain pixels. The 1 x 1 extent is a
    // placeholder until FitPage sets the real virtual size.
    page->SetScrollbars(1, 1, 1, 1, 0, 0, true);
    return page;
}

wxPanel* NewPanel(wxWindow* page) {
    auto* panel = new wxPanel(page, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                              wxTAB_TRAVERSAL | wxNO_BORDER);
    panel->SetExtraStyle(panel->GetExtraStyle() | wxWS_EX_VALIDATE_RECURSIVELY);
    return panel;
}

// The multiple mode's instruction above a page's fields.
wxWindow* NewInstruction(wxWindow* page) {
    return new kvColoredStaticText(page, wxID_ANY,
                                   _("Select properties to be changed by clicking the check box "
                                     "next to the desired property(ies)."),
                                   *wxBLACK);
}

}  // namespace

// The order here matters: definitions first, then the per-field vectors, then the pages, whose
// validators and controls hold pointers and indexes into both.
ImagePropForm::ImagePropForm(kvRecurNotebook* notebook, ptPhotheca* catalog, int flags,
                             ImagePropChanges* changes, const wxSize& memoSize)
    : m_notebook(notebook), m_catalog(catalog), m_flags(flags), m_changes(changes) {
    // Multiple mode binds check boxes straight to the flags inside `changes`, so it cannot work
    // without them.
    wxASSERT(changes != nullptr || (flags & IMAGEPROP_MULTIPLE) == 0);
    // The form owns the arrays the catalog returns. With no catalog, or a null result, an empty
    // array takes their place, so the loops below need no null test.
    m_fields.reset(catalog != nullptr ? catalog->GetCustomFields() : nullptr);
    if (!m_fields) m_fields = std::make_unique<CustomFieldDefArray>();
    m_categories.reset(catalog != nullptr ? catalog->GetCategories() : nullptr);
    if (!m_categories) m_categories = std::make_unique<CategoryDefArray>();
    // Must come before the categories page is built: item j of each check list stands for
    // (*m_categories)[j], so neither the array nor the lists may be reordered afterwards.
    m_categories->Sort(CompareCategoryDefs);
    const size_t count = m_fields->GetCount();
    // Sized once, before CreateCustomPage takes the address of each element for a validator.
    // Resizing m_customValues later would leave those validators pointing at freed strings.
    m_customValues.assign(count, wxString());
    m_shownCustomValues.assign(count, wxString());
    m_customBoxes.assign(count, nullptr);
    m_customControls.assign(count, nullptr);

    m_generalPage = CreateGeneralPage(notebook);
    notebook->AddPage(m_generalPage, _("&General"), false);
    m_customPage = CreateCustomPage(notebook, memoSize);
    notebook->AddPage(m_customPage, _("C&ustom"), false);
    notebook->AddPage(CreateCategoriesPage(notebook), _("&Categories"), false);
    notebook->SetSelection(0);
}

ImagePropForm::~ImagePropForm() {
    // Invariant 3.
    m_focusScrollers.Clear();
}

void ImagePropForm::AddFocusScroller(wxWindow* page, wxWindow* control) {
    auto* scrolled = wxDynamicCast(page, wxScrolledWindow);
    // wxWidgets requires a pushed handler to be off the window before the window is destroyed.
    // Each scroller therefore gets the address of m_focusScrollers, which the destructor clears
    // while the controls still exist.
    if (scrolled != nullptr)
        control->PushEventHandler(new kvFocusScroller(scrolled, &m_focusScrollers, control));
}

void ImagePropForm::FitPage(wxWindow* page, wxWindow* panel) {
    // Works from the inside out: the panel takes the size its fields need, the page lays itself
    // out around it, and only then is the scrollable area derived from the page's sizer. Show
    // calls this again because new label texts change the panel's size.
    panel->GetSizer()->Fit(panel);
    page->Layout();
    if (auto* scrolled = wxDynamicCast(page, wxScrolledWindow)) {
        scrolled->SetVirtualSize(page->GetSizer()->GetMinSize());
        scrolled->FitInside();
    }
}

// ---- General page ----

wxWindow* ImagePropForm::CreateGeneralPage(wxWindow* notebook) {
    // Builds one of three layouts: rotation alone for default properties; path, volume and
    // rotation with change boxes for several images; or every row for one image. Members for
    // controls a layout lacks are not set here, and the other methods test them for null.
    const bool multiple = (m_flags & IMAGEPROP_MULTIPLE) != 0;
    const bool defaults = (m_flags & IMAGEPROP_DEFAULTS) != 0;
    wxScrolledWindow* page = NewScrolledPage(notebook);
    wxPanel* panel = NewPanel(page);
    m_generalPanel = panel;

    // The position in this list is the stored rotation value: Show selects by it and WriteChanges
    // stores the selection, so "180 Degrees" is 2. Reordering the entries would change the meaning
    // of stored values.
    const wxString rotations[] = {_("None"), _("90 Degrees"), _("180 Degrees"), _("270 Degrees")};
    const long textStyle = (m_flags & IMAGEPROP_READONLY) ? wxTE_READONLY : 0;
    // A row is label, control and a spare cell, with a change box in front in multiple mode. The
    // sizer fills cells strictly in order, so every row must add exactly 3 or 4 items; spacer()
    // fills the last cell where there is no Browse button.
    auto* grid = new wxFlexGridSizer(multiple ? 4 : 3, 0, 0);

    auto label = [&](const wxString& text) {
        grid->Add(new kvColoredStaticText(panel, wxID_ANY, text, kLabelBlue, wxDefaultPosition,
                                          wxDefaultSize, wxALIGN_RIGHT),
                  0, wxALIGN_RIGHT | wxALL, 5);
    };
    // The order of the value() calls decides which text lands where, since Show puts text i of
    // ImageGeneralTexts into m_texts[i]. One image gets 3 labels above the filename and 8 below
    // the volume, 11 in all, so index 3 is the width.
    size_t textIndex = 0;
    auto value = [&]() {
        m_texts[textIndex] = new wxStaticText(panel, wxID_ANY, wxString());
        grid->Add(m_texts[textIndex], 0, wxALIGN_LEFT | wxALL, 5);
        ++textIndex;
    };
    auto spacer = [&]() { grid->Add(1, 1, 0); };
    auto changeBox = [&](bool* flag) {
        // The validator copies the tick into *flag whenever the notebook transfers its data, so
        // the change record's flags follow the boxes without further code.
        auto* box = new wxCheckBox(panel, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0,
                                   wxGenericValidator(flag));
        box->SetToolTip(_("Check to change this property for all selected images"));
        grid->Add(box, 0, wxALL, 5);
        AddFocusScroller(page, box);
        return box;
    };
    auto field = [&](int id, const wxString& rtype, int characters, wxString* target,
                     const wxString& name) {
        auto* control = new kvRTypeTextCtrl(panel, id, rtype, wxString(), wxDefaultPosition,
                                            wxDefaultSize, textStyle, Named(rtype, target, name));
        // Room for `characters` of the name as the toolkit draws them; the
        // column grows with the page beyond that.
        control->SetMinSize(
            control->GetSizeFromTextSize(control->GetTextExtent(wxString('x', characters)).x));
        grid->Add(control, 1, wxEXPAND | wxALL, 5);
        AddFocusScroller(page, control);
        return control;
    };
    auto browse = [&]() {
        grid->Add(new wxButton(panel, ID_IMAGEPROP_BROWSE, _("&Browse")), 0,
                  wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    };
    auto rotation = [&]() {
        m_rotation = new wxComboBox(panel, ID_IMAGEPROP_ROTATION, wxString(), wxDefaultPosition,
                                    wxDefaultSize, 4, rotations, wxCB_DROPDOWN | wxCB_READONLY);
        kvMakeChoiceComboOneStop(m_rotation);
        grid->Add(m_rotation, 0, wxALL, 5);
        AddFocusScroller(page, m_rotation);
    };

    // Tested before multiple mode, so with both flags set only the rotation is offered, with its
    // change box, and path and volume are absent.
    if (defaults) {
        if (multiple) m_changeRotation = changeBox(&m_changes->changeThumbRotation);
        label(_("Thumbnail Rotation:"));
        rotation();
        spacer();
    } else if (multiple) {
        // There is no filename row in this layout, so EditableGeneral yields no filename and
        // WriteChanges cannot give several images the same one.
        m_changePath = changeBox(&m_changes->changePath);
        label(_("Path:"));
        m_pathCtrl = field(ID_IMAGEPROP_PATH, "A255", 40, &m_path, _("Path"));
        browse();
        m_changeVolume = changeBox(&m_changes->changeVolume);
        label(_("Volume:"));
        m_volumeCtrl = field(ID_IMAGEPROP_VOLUME, "A255", 30, &m_volume, _("Volume"));
        spacer();
        m_changeRotation = changeBox(&m_changes->changeThumbRotation);
        label(_("Thumbnail Rotation:"));
        rotation();
        spacer();
    } else {
        label(_("Image ID:"));
        value();
        spacer();
        label(_("Image Storage:"));
        value();
        spacer();
        label(_("Local File Available:"));
        value();
        spacer();
        label(_("Filename:"));
        m_filenameCtrl = field(ID_IMAGEPROP_FILENAME, "A100", 40, &m_filename, _("Filename"));
        spacer();
        label(_("Path:"));
        m_pathCtrl = field(ID_IMAGEPROP_PATH, "A255", 40, &m_path, _("Path"));
        browse();
        label(_("Volume:"));
        m_volumeCtrl = field(ID_IMAGEPROP_VOLUME, "A255", 30, &m_volume, _("Volume"));
        spacer();
        for (const wxString& text : {_("Width:"), _("Height:"), _("Datasize:"), _("Image Type:"),
                                     _("Image Create Date:"), _("Image Modification Date:"),
                                     _("Entry Create Date:"), _("Entry Modification Date:")}) {
            label(text);
            value();
            spacer();
        }
        label(_("Thumbnail Rotation:"));
        rotation();
        spacer();
    }
    // The column with the edit controls takes the extra width: index 2 behind box and label, index
    // 1 when there is no box.
    grid->AddGrowableCol(multiple ? 2 : 1);
    panel->SetSizer(grid);

    auto* column = new wxBoxSizer(wxVERTICAL);
    if (multiple && !defaults) column->Add(NewInstruction(page), 0, wxALL, 5);
    // A margin keeps the labels off the page's edge.
    column->Add(panel, 1, wxEXPAND | wxLEFT | wxRIGHT, 5);
    page->SetSizer(column);
    FitPage(page, panel);
    return page;
}

// ---- Custom page ----

wxWindow* ImagePropForm::CreateCustomPage(wxWindow* notebook, const wxSize& memoSize) {
    const bool multiple = (m_flags & IMAGEPROP_MULTIPLE) != 0;
    wxScrolledWindow* page = NewScrolledPage(notebook);
    wxPanel* panel = NewPanel(page);
    const long textStyle = (m_flags & IMAGEPROP_READONLY) ? wxTE_READONLY : 0;
    auto* grid = new wxFlexGridSizer(multiple ? 3 : 2, 0, 0);

    wxWindow* first = nullptr;
    // The index i ties a field together everywhere: its definition, window id, value, snapshot,
    // change box and control all share it.
    for (size_t i = 0; i < m_fields->GetCount(); ++i) {
        const CustomFieldDef& def = (*m_fields)[i];
        const int id = ID_IMAGEPROP_CUSTOM_BASE + static_cast<int>(i);
        if (multiple) {
            // Takes the address of the flag, so changeCustom must already hold an entry for each
            // custom field and must not be resized while the form lives.
            auto* box =
                new wxCheckBox(panel, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0,
                               wxGenericValidator(&m_changes->changeCustom[i]));
            box->SetToolTip(_("Check to change this property for all selected images"));
            m_customBoxes[i] = box;
            grid->Add(box, 0, wxALL, 5);
            AddFocusScroller(page, box);
        }
        grid->Add(new kvColoredStaticText(panel, wxID_ANY, def.GetDescription() + ":", kLabelBlue,
                                          wxDefaultPosition, wxDefaultSize, wxALIGN_RIGHT),
                  0, wxALIGN_RIGHT | wxALL, 5);
        wxString* target = &m_customValues[i];
        wxWindow* control = CreateCustomValueControl(panel, id, def, m_catalog, textStyle, target,
                                                     kvDateTimeValidator(target), memoSize);
        if (control == nullptr) {
            // An unknown type has no control; an empty cell keeps the grid's rows.
            grid->Add(1, 1, 0);
            // m_customControls[i] stays null here. Code using that array has to allow for it, as
            // ValidateTree and the refusal step in CheckChanged do.
            continue;
        }
        grid->Add(control, 1, wxEXPAND | wxALL, 5);
        AddFocusScroller(page, control);
        m_customControls[i] = control;
        if (first == nullptr) first = control;
    }
    panel->SetSizer(grid);

    auto* column = new wxBoxSizer(wxVERTICAL);
    if (multiple) column->Add(NewInstruction(page), 0, wxALL, 5);
    column->Add(panel, 1, wxEXPAND | wxLEFT | wxRIGHT, 5);
    page->SetSizer(column);
    FitPage(page, panel);
    if (first != nullptr) first->SetFocus();
    return page;
}

// ---- Categories page ----

wxWindow* ImagePropForm::CreateCategoriesPage(wxWindow* notebook) {
    // A plain panel is enough here because the check lists scroll their own items; no focus
    // scrollers are attached either.
    auto* page = new wxPanel(notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                             wxTAB_TRAVERSAL | wxNO_BORDER);
    page->SetExtraStyle(page->GetExtraStyle() | wxWS_EX_VALIDATE_RECURSIVELY);
    auto* column = new wxBoxSizer(wxVERTICAL);
    wxArrayString items;
    for (size_t i = 0; i < m_categories->GetCount(); ++i)
        items.Add(kvTrimRight((*m_categories)[i].GetDescription()));

    // Multiple mode needs two lists, since the selected images may differ in membership:
    // m_categoryList then means "add to these" instead of "belongs to these". The two boxes have
    // no validator and are read directly.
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
        column->Add(m_categoryList, 1, wxEXPAND | wxALL, 5);
    }
    page->SetSizer(column);
    column->Fit(page);
    return page;
}

// ---- Showing ----

void ImagePropForm::Show(const ptImageInfo* record) {
    // Fills the form from a record; a null record gives an empty form with rotation "None". The
    // strings are set first, then transferred to the controls, and the snapshot comes last,
    // because it reads the controls back.
    const bool multiple = (m_flags & IMAGEPROP_MULTIPLE) != 0;
    std::array<wxString, 11> texts;
    if (record != nullptr && (m_flags & (IMAGEPROP_MULTIPLE | IMAGEPROP_DEFAULTS)) == 0)
        texts = ImageGeneralTexts(m_catalog, *record);
    for (size_t i = 0; i < m_texts.size(); ++i) {
        // The defaults and multiple layouts have no such labels.
        if (m_texts[i] == nullptr) continue;
        m_texts[i]->SetLabel(texts[i]);
        // An entry may leave a value empty (a date outside the shown range):
        // its place keeps some width.
        m_texts[i]->SetMinSize(texts[i].empty() ? wxSize(m_texts[i]->FromDIP(20), -1)
                                                : wxDefaultSize);
    }
    m_filename = record != nullptr ? record->GetFilename() : wxString();
    m_path = record != nullptr ? record->GetPath() : wxString();
    m_volume = record != nullptr ? record->GetVolume() : wxString();
    for (size_t i = 0; i < m_customValues.size(); ++i) {
        // Cleared first, so that without a record no value of the one shown before remains.
        m_customValues[i].clear();
        if (record != nullptr) record->GetCustomValue((*m_fields)[i].GetId(), m_customValues[i]);
    }
    const int rotation = record != nullptr ? record->GetThumbRotation() : 0;
    // A stored value outside 0 to 3 shows as no selection. The snapshot then holds wxNOT_FOUND
    // too, so a stored 7 counts as unchanged and survives an "Ok" unless the user picks a
    // rotation.
    if (rotation >= 0 && rotation <= 3)
        m_rotation->SetSelection(rotation);
    else
        m_rotation->SetSelection(wxNOT_FOUND);
    // In multiple mode the ticks are choices of what to add or remove, not the membership of one
    // record, so they are left alone.
    if (!multiple) {
        for (size_t j = 0; j < m_categories->GetCount(); ++j)
            m_categoryList->Check(
                static_cast<unsigned>(j),
                record != nullptr && record->IsInCategory((*m_categories)[j].GetId()));
    }
    if (m_texts[0] != nullptr) FitPage(m_generalPage, m_generalPanel);
    m_notebook->TransferDataToWindow();
    TakeSnapshot();
}

void ImagePropForm::TakeSnapshot() {
    // Reads the values back from the controls instead of keeping the record's own text. If a
    // control reformats what it displays, the reformatted text becomes the baseline and is not
    // taken for an edit by the user.
    m_notebook->TransferDataFromWindow();
    // These are stored trimmed because GeneralChanged trims only the current side. The custom
    // values are kept as they are, since CustomChanged passes both sides through Comparable.
    m_shownFilename = kvTrimRight(m_filename);
    m_shownPath = kvTrimRight(m_path);
    m_shownVolume = kvTrimRight(m_volume);
    m_shownCustomValues = m_customValues;
    m_shownRotation = m_rotation->GetSelection();
}

// ---- Changes ----

std::vector<ImagePropForm::General> ImagePropForm::EditableGeneral() {
    // Lists only the fields this layout has. The entries point at the members instead of copying
    // them, so a later transfer from the controls is visible through g.value. The box is null in
    // single mode.
    std::vector<General> general;
    if (m_filenameCtrl != nullptr)
        general.push_back({ID_IMAGEPROP_FILENAME, FIELD_FILENAME, _("Filename"), &m_filename,
                           &m_shownFilename, nullptr});
    if (m_pathCtrl != nullptr)
        general.push_back(
            {ID_IMAGEPROP_PATH, FIELD_PATH, _("Path"), &m_path, &m_shownPath, m_changePath});
    if (m_volumeCtrl != nullptr)
        general.push_back({ID_IMAGEPROP_VOLUME, FIELD_VOLUME, _("Volume"), &m_volume,
                           &m_shownVolume, m_changeVolume});
    return general;
}

bool ImagePropForm::GeneralChanged(const General& g) const {
    // In multiple mode the tick alone decides: text typed without it is ignored, and a ticked box
    // over an empty text still counts as a change.
    if (m_flags & IMAGEPROP_MULTIPLE) return g.box != nullptr && g.box->GetValue();
    return kvTrimRight(*g.value) != *g.shown;
}

bool ImagePropForm::CustomChanged(size_t i) const {
    if (m_flags & IMAGEPROP_MULTIPLE)
        return m_customBoxes[i] != nullptr && m_customBoxes[i]->GetValue();
    // For a number field, a shown "5" edited to " 5 " is no change; for the other types the added
    // leading blank is one.
    const bool number = (*m_fields)[i].GetType() == CUSTOM_FIELD_NUMBER;
    return Comparable(m_customValues[i], number) != Comparable(m_shownCustomValues[i], number);
}

bool ImagePropForm::RotationChanged() const {
    if (m_flags & IMAGEPROP_MULTIPLE)
        return m_changeRotation != nullptr && m_changeRotation->GetValue();
    return m_rotation->GetSelection() != m_shownRotation;
}

bool ImagePropForm::CategoriesChanged(const ptImageInfo& record) const {
    if (m_flags & IMAGEPROP_MULTIPLE)
        return m_changeAddCategories->GetValue() || m_changeRemoveCategories->GetValue();
    // Unlike the other tests, this compares with the record and not with a snapshot, so the caller
    // must pass the record that the form shows. In multiple mode either ticked box suffices, even
    // if no category is checked.
    for (size_t j = 0; j < m_categories->GetCount(); ++j)
        if (m_categoryList->IsChecked(static_cast<unsigned>(j)) !=
            record.IsInCategory((*m_categories)[j].GetId()))
            return true;
    return false;
}

bool ImagePropForm::IsModified(const ptImageInfo& record) {
    // The tests below compare the member strings, not the controls, so the current input has to be
    // fetched first.
    m_notebook->TransferDataFromWindow();
    for (const General& g : EditableGeneral())
        if (GeneralChanged(g)) return true;
    for (size_t i = 0; i < m_customValues.size(); ++i)
        if (CustomChanged(i)) return true;
    return RotationChanged() || CategoriesChanged(record);
}

// Runs in two passes, the controls' own validators and then the catalog's limits, and stops at the
// first refusal. It writes to no record; WriteChanges relies on it having returned true.
bool ImagePropForm::CheckChanged() {
    m_notebook->TransferDataFromWindow();
    // An empty message means the validator has already told the user. The page is brought to the
    // front before the focus is set, since a control on a hidden page cannot usefully take it.
    // Returning false lets callers write `return refuse(...)`.
    auto refuse = [&](const wxString& message, wxWindow* page, wxWindow* control) {
        if (!message.empty()) wxLogError("%s", message);
        const int index = m_notebook->FindPage(page);
        if (index != wxNOT_FOUND) m_notebook->SetSelection(static_cast<size_t>(index));
        if (control != nullptr) control->SetFocus();
        return false;
    };
    wxWindow* owner = wxGetTopLevelParent(m_notebook);
    for (const General& g : EditableGeneral()) {
        if (!GeneralChanged(g)) continue;
        wxWindow* control = m_notebook->FindWindow(g.id);
        if (!ValidateTree(control, owner)) return refuse(wxString(), m_generalPage, control);
    }
    for (size_t i = 0; i < m_customValues.size(); ++i) {
        if (CustomChanged(i) && !ValidateTree(m_customControls[i], owner))
            return refuse(wxString(), m_customPage, m_customControls[i]);
    }
    // The validators may have put a value's stored form into its control.
    m_notebook->TransferDataFromWindow();
    for (const General& g : EditableGeneral()) {
        // Asked again because the transfer above may have changed the strings: a value whose
        // stored form equals the snapshot is no longer a change.
        if (!GeneralChanged(g)) continue;
        const wxString message = CheckFieldFits(m_catalog, g.field, g.label, *g.value);
        if (!message.empty()) return refuse(message, m_generalPage, m_notebook->FindWindow(g.id));
    }
    for (size_t i = 0; i < m_customValues.size(); ++i) {
        if (!CustomChanged(i)) continue;
        const CustomFieldDef& def = (*m_fields)[i];
        // The catalog's field index is built from the field's id, whereas the window ids use the
        // position i. The two need not agree: a field with id 7 may be the first on the page.
        const wxString message =
            CheckFieldFits(m_catalog, CUSTOM_FIELD_INDEX_BASE + static_cast<int>(def.GetId()),
                           kvTrimRight(def.GetDescription()), m_customValues[i]);
        if (!message.empty()) return refuse(message, m_customPage, m_customControls[i]);
    }
    return true;
}

// Does no checking of its own, so CheckChanged must have succeeded before. In multiple mode the
// record carries the new values, while the change record tells which of them apply and which
// categories to add or remove.
void ImagePropForm::WriteChanges(ptImageInfo* record) {
    const bool multiple = (m_flags & IMAGEPROP_MULTIPLE) != 0;
    m_notebook->TransferDataFromWindow();
    for (const General& g : EditableGeneral()) {
        if (!GeneralChanged(g)) continue;
        if (g.id == ID_IMAGEPROP_FILENAME) record->SetFilename(kvTrimRight(m_filename));
        if (g.id == ID_IMAGEPROP_PATH) record->SetPath(kvTrimRight(m_path));
        if (g.id == ID_IMAGEPROP_VOLUME) record->SetVolume(kvTrimRight(m_volume));
    }
    for (size_t i = 0; i < m_customValues.size(); ++i) {
        if (!CustomChanged(i)) continue;
        const CustomFieldDef& def = (*m_fields)[i];
        // Stores the same trimmed form that CustomChanged compares, so blanks that do not count as
        // a change are not written along with one that does.
        const wxString value = Comparable(m_customValues[i], def.GetType() == CUSTOM_FIELD_NUMBER);
        record->SetCustomValue(def.GetId(), value);
        // Only a non-empty String List value can become a new choice, and only when there is a
        // catalog to keep it.
        if (def.GetType() != CUSTOM_FIELD_STRING_LIST || value.empty() || m_catalog == nullptr)
            continue;
        // A failure here is only logged: the value is already in the record, and the remaining
        // fields are still written.
        if (!m_catalog->AddCustomFieldChoice(def.GetId(), value)) {
            wxLogError("%s", m_catalog->GetLastErrorText());
            continue;
        }
        // The control offers the new choice from now on.
        if (auto* combo = dynamic_cast<wxComboBox*>(m_customControls[i])) {
            // The search is case-sensitive, so "Red" is appended even if "red" is already offered.
            if (combo->FindString(value, true) == wxNOT_FOUND) {
                // The text is saved and put back around Append so that extending the list does not
                // disturb what the control shows. ChangeValue, unlike SetValue, sends no text
                // event.
                const wxString shown = combo->GetValue();
                combo->Append(value);
                combo->ChangeValue(shown);
            }
        }
    }
    if (multiple) {
        // Emptied first so that a second call does not add the same ids again. An action whose box
        // is not ticked leaves its list empty, whatever items are checked in it.
        m_changes->addCategories.Clear();
        m_changes->removeCategories.Clear();
        for (size_t i = 0; i < m_categories->GetCount(); ++i) {
            const unsigned item = static_cast<unsigned>(i);
            if (m_changeAddCategories->GetValue() && m_categoryList->IsChecked(item))
                m_changes->addCategories.Add((*m_categories)[i].GetId());
            if (m_changeRemoveCategories->GetValue() && m_removeCategoryList->IsChecked(item))
                m_changes->removeCategories.Add((*m_categories)[i].GetId());
        }
    } else if (CategoriesChanged(*record)) {
        // The array replaces the record's whole category list, not just the differences. It is not
        // freed here, as it is handed over to the record.
        auto* ids = new wxArrayLong;
        for (size_t i = 0; i < m_categories->GetCount(); ++i)
            if (m_categoryList->IsChecked(static_cast<unsigned>(i)))
                ids->Add((*m_categories)[i].GetId());
        record->SetCategories(ids);
    }
    const int rotation = m_rotation->GetSelection();
    // The range test covers a ticked change box with nothing selected: wxNOT_FOUND is -1, so the
    // record keeps its rotation.
    if (RotationChanged() && rotation >= 0 && rotation <= 3) record->SetThumbRotation(rotation);
}

// ---- Access ----

wxString ImagePropForm::GetGeneralText(int row) const {
    // `row` is an index into m_texts, in the order the General page created the labels. A row out
    // of range, or one this layout lacks, gives an empty string.
    if (row < 0 || row >= static_cast<int>(m_texts.size())) return wxString();
    const wxStaticText* text = m_texts[static_cast<size_t>(row)];
    return text != nullptr ? text->GetLabel() : wxString();
}

wxCheckBox* ImagePropForm::GoverningBox(int id) const {
    switch (id) {
        case ID_IMAGEPROP_PATH:
        // Browse shares the box of the path.
        case ID_IMAGEPROP_BROWSE:
            return m_changePath;
        case ID_IMAGEPROP_VOLUME:
            return m_changeVolume;
        case ID_IMAGEPROP_ROTATION:
            return m_changeRotation;
        case ID_IMAGEPROP_CATEGORIES:
            return m_changeAddCategories;
        case ID_IMAGEPROP_REMOVE_CATEGORIES:
            return m_changeRemoveCategories;
        default:
            break;
    }
    // Reverses the id scheme of CreateCustomPage: base + 3 belongs to field 3. Ids below the base
    // give a negative number, which is rejected before the cast to size_t. In single mode the
    // entries are null, and so is the answer.
    const int i = id - ID_IMAGEPROP_CUSTOM_BASE;
    if (i >= 0 && static_cast<size_t>(i) < m_customBoxes.size())
        return m_customBoxes[static_cast<size_t>(i)];
    return nullptr;
}
