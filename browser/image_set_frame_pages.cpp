// ImageSetChildFrame: the browser page (category tree beside thumbnails over
// grid), the properties page, the shown category and a new image set.
#include "app/document.h"
#include "browser/browser_ids.h"
#include "browser/browser_text.h"
#include "browser/category_tree.h"
#include "browser/image_prop_page.h"
#include "browser/image_set_frame.h"
#include "browser/image_set_grid_table.h"
#include "browser/image_set_view.h"
#include "browser/image_set_window.h"
#include "catalog/definitions.h"
#include "catalog/image_set.h"
#include "catalog/photheca.h"
#include "catalog/vocabulary.h"

#include <wx/accel.h>
#include <wx/combobox.h>
#include <wx/fontutil.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/utils.h>

#include <algorithm>
#include <cstdint>
#include <memory>

namespace {

// Thumbnail sizes outside this range make no useful cells (and 0 would
// divide by zero in the layout).
int ClampThumb(long value) {
    return static_cast<int>(std::clamp(value, 25L, 512L));
}

}  // namespace

wxWindow* ImageSetChildFrame::CreateBrowserPage(wxWindow* parent) {
    m_treeSplitter = new ImageSetSplitter(parent, ID_TREE_SPLITTER, wxDefaultPosition,
                                          wxDefaultSize, wxSP_3D | wxCLIP_SIBLINGS);
    m_viewSplitter = new ImageSetSplitter(m_treeSplitter, ID_VIEW_SPLITTER);
    m_thumbnailPage = CreateThumbnailPage(m_viewSplitter);
    m_gridPage = CreateGridPage(m_viewSplitter);
    m_categoryTree = new CategoryTreeCtrl(m_treeSplitter, ID_CATEGORY_TREE, wxDefaultPosition,
                                          wxDefaultSize, wxSUNKEN_BORDER | wxTR_HAS_BUTTONS);
    FillCategoryTree();
    if (m_categoryRoot.IsOk()) m_categoryTree->Expand(m_categoryRoot);
    m_vSashPosition = static_cast<int>(ReadLong("/ImageSetChildFrame/VSashPosition", 150));
    m_treeSplitter->SetMinimumPaneSize(100);
    m_showCategoriesPending = ReadLong("/ImageSetChildFrame/ShowCategories", 1) != 0;
    // Until the frame has a real size the panes are not split (a sash
    // computed from a zero size would stick); OnSize splits them.
    m_viewSplitter->Initialize(m_thumbnailPage);
    m_gridPage->Hide();
    m_treeSplitter->Initialize(m_viewSplitter);
    m_categoryTree->Hide();
    // The notebook gives its page the page's real size in the toolkit's
    // first layout pass, but the windows inside keep the size set here until
    // the page's size event arrives. Left at its default few pixels, the page
    // would hand the thumbnails a window too small for their scroll bars (GTK
    // reports that on standard error); at the notebook's size it is not.
    m_treeSplitter->SetSize(parent->GetClientSize());
    return m_treeSplitter;
}

wxPanel* ImageSetChildFrame::CreateThumbnailPage(wxWindow* parent) {
    auto* panel = new wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                              wxCLIP_CHILDREN | wxTAB_TRAVERSAL);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_imageSetWindow = new ImageSetWindow(panel, ID_IMAGESET_WINDOW, m_imageSet, GetImageSetView(),
                                          wxDefaultPosition, wxDefaultSize,
                                          wxVSCROLL | wxHSCROLL | wxSUNKEN_BORDER);
    m_imageSetWindow->SetBackgroundColour(
        ReadColour("/ImageSetChildFrame/BackgroundColor", wxColour(128, 128, 128)));
    m_imageSetWindow->SetForegroundColour(
        ReadColour("/ImageSetChildFrame/FontColor", wxColour(255, 255, 255)));
    m_imageSetWindow->SetBoxColour(ReadColour("/ImageSetChildFrame/BoxColor", wxColour(0, 0, 128)));
    m_imageSetWindow->SetBoxSelColour(
        ReadColour("/ImageSetChildFrame/BoxSelColor", wxColour(0, 0, 255)));
    m_imageSetWindow->SetHighlightColour(
        ReadColour("/ImageSetChildFrame/HighlightColor", wxColour(255, 255, 255)));
    m_imageSetWindow->SetPopupMenu(m_imageMenu);
    const long height = ReadLong("ThumbHeight", 128);
    const long width = ReadLong("ThumbWidth", 128);
    m_imageSetWindow->SetThumbnailSize(ClampThumb(width), ClampThumb(height));
    const wxString font = ReadString("/ImageSetChildFrame/Font", wxString());
    if (!font.empty()) {
        // A description the toolkit cannot read (a Windows one from a
        // Photheca made there) keeps the window's own font.
        wxNativeFontInfo info;
        if (font.Freq(';') < 10 && info.FromString(font)) {
            wxFont parsed(info);
            if (parsed.IsOk()) m_imageSetWindow->SetFont(parsed);
        }
    }
    wxArrayInt fields = SplitIntArray(ReadString("/ImageSetChildFrame/Fields", wxString()));
    m_imageSetWindow->SetFields(fields, true);
    m_imageSetWindow->SetCenterFields(ReadLong("/ImageSetChildFrame/CenterFields", 1) != 0, true);
    m_imageSetWindow->SetDisplayFieldNames(
        ReadLong("/ImageSetChildFrame/DisplayFieldNames", 1) != 0, true);
    // GTK's menus take no Shift+letter shortcuts: the thumbnails answer the
    // pop-up menu's Shift+P themselves while they have the focus (a
    // frame-wide one would take the letter from the text boxes).
    wxAcceleratorEntry thumbnailKeys[1];
    thumbnailKeys[0].Set(wxACCEL_SHIFT, 'P', ID_EDIT_IMAGE_PROPERTIES);
    m_imageSetWindow->SetAcceleratorTable(wxAcceleratorTable(1, thumbnailKeys));
    sizer->Add(m_imageSetWindow, 1, wxEXPAND);
    panel->SetSizer(sizer);
    sizer->Fit(panel);
    return panel;
}

wxPanel* ImageSetChildFrame::CreateGridPage(wxWindow* parent) {
    auto* panel = new wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                              wxSUNKEN_BORDER | wxCLIP_CHILDREN);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_grid = new ImageSetGrid(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                              wxWANTS_CHARS | wxSUNKEN_BORDER | wxVSCROLL | wxHSCROLL);
    m_gridTable = new ImageSetGridTable(m_imageSet, GetPhothecaDocument());
    m_gridTable->SetEditable(!m_readOnly);
    wxArrayInt fields;
    if (HasSetting("/ImageSetChildFrame/GridFields")) {
        fields = SplitIntArray(ReadString("/ImageSetChildFrame/GridFields", wxString()));
    } else {
        for (int f = 0; f <= 13; ++f) fields.push_back(f);
    }
    m_grid->SetTable(m_gridTable, true, wxGrid::wxGridSelectRows);
    m_grid->GetGridWindow()->Bind(wxEVT_CONTEXT_MENU, &ImageSetChildFrame::OnGridContextMenu, this);
    m_gridTable->SetFields(fields);
    m_grid->SetRowLabelSize(0);
    // A read-only Photheca cannot take edits: the grid does not offer them.
    m_grid->EnableEditing(!m_readOnly);
    m_grid->SetColLabelAlignment(wxALIGN_LEFT, wxALIGN_TOP);
    if (m_imageSet != nullptr) {
        const int defaultWidth = m_grid->GetDefaultColSize();
        for (int c = 0; c < m_grid->GetNumberCols(); ++c) {
            const wxString key = wxString::Format("/ImageSetChildFrame/GridColSize%d", c);
            // Without a stored width the column fits its values, now or
            // when the first rows arrive (ShowCategory).
            if (!HasSetting(key)) continue;
            long width = ReadLong(key, defaultWidth);
            // 0 would hide the column for good; below -1 is invalid.
            if (width < m_grid->GetColMinimalAcceptableWidth()) width = defaultWidth;
            m_grid->SetColSize(c, static_cast<int>(width));
            m_grid->SettleColumn(c);
        }
        m_grid->FitUnsettledColumns();
    }
    sizer->Add(m_grid, 1, wxEXPAND);
    panel->SetSizer(sizer);
    sizer->Fit(panel);
    return panel;
}

ImagePropPage* ImageSetChildFrame::CreatePropertiesPage(wxWindow* parent) {
    PhothecaDocument* document = GetPhothecaDocument();
    return new ImagePropPage(parent, m_imageSet,
                             document != nullptr ? document->GetThumbnailCache() : nullptr,
                             wxSize(128, 128));
}

void ImageSetChildFrame::ShowCategory(long key) {
    m_shownIds.clear();
    if (m_imageSet == nullptr || m_imageSet->GetCount() == 0) return;
    wxBusyCursor busy;
    m_imageSet->GetIdsInCategory(key, m_shownIds);
    m_updatingOrder = true;
    if (m_gridTable != nullptr) m_gridTable->SetOrder(key, &m_shownIds);
    if (m_imageSetWindow != nullptr) m_imageSetWindow->SetOrder(key, &m_shownIds);
    if (m_propPage != nullptr) m_propPage->SetPositionList(key, &m_shownIds);
    m_updatingOrder = false;
    if (m_grid != nullptr) m_grid->FitUnsettledColumns();
    SyncGridSelection();
}

void ImageSetChildFrame::SetImageSet(ptImageSet* set) {
    m_imageSet = set;
    if (m_propPage != nullptr) {
        // The user's pending edits belong to the entry of the old set.
        m_propPage->CommitChanges();
        m_propPage = nullptr;
    }
    if (m_notebook != nullptr && m_notebook->GetPageCount() > 1) {
        wxWindow* old = m_notebook->GetPage(1);
        old->Disable();
        m_notebook->RemovePage(1);
        // Destroyed once the events under way are done.
        old->Hide();
        CallAfter([old] { old->Destroy(); });
    }
    if (set != nullptr && m_notebook != nullptr) {
        m_propPage = CreatePropertiesPage(m_notebook);
        m_notebook->AddPage(m_propPage, _("Image Properties"), false);
        LayOutNow();
    }
    if (m_imageSetWindow != nullptr) m_imageSetWindow->SetImageSet(set);
    if (m_gridTable != nullptr) m_gridTable->SetImageSet(set);
    if (m_grid != nullptr) SyncGridSelection();
    if (set != nullptr && set->GetPhotheca() != nullptr) {
        m_readOnly = set->GetPhotheca()->IsReadOnly();
        if (m_gridTable != nullptr) m_gridTable->SetEditable(!m_readOnly);
        if (m_grid != nullptr) m_grid->EnableEditing(!m_readOnly);
    }
    if (set != nullptr && m_categoryTree != nullptr) {
        long remembered = -1;
        const wxTreeItemId current = m_categoryTree->GetSelection();
        const bool shown = m_splitPending ? m_showCategoriesPending : m_treeSplitter->IsSplit();
        if (shown && current.IsOk() && current != m_categoryRoot)
            remembered = m_categoryTree->GetCategoryOf(current);
        FillCategoryTree();
        bool found = false;
        if (remembered != -1 && m_categoryRoot.IsOk()) {
            wxTreeItemIdValue cookie;
            for (wxTreeItemId child = m_categoryTree->GetFirstChild(m_categoryRoot, cookie);
                 child.IsOk(); child = m_categoryTree->GetNextChild(m_categoryRoot, cookie)) {
                if (m_categoryTree->GetCategoryOf(child) != remembered) continue;
                // Selecting sends the tree's change event; the category is
                // shown once, here.
                m_updatingOrder = true;
                m_categoryTree->SelectItem(child);
                m_updatingOrder = false;
                m_categoryTree->EnsureVisible(child);
                ShowCategory(remembered);
                found = true;
                break;
            }
        }
        if (!found) {
            if (m_categoryRoot.IsOk()) {
                m_updatingOrder = true;
                m_categoryTree->SelectItem(m_categoryRoot);
                m_updatingOrder = false;
            }
            ShowCategory(-1);
        }
    }
    FillSortBox();
    ShowCurrentSort(set);
    Refresh(true);
}

void ImageSetChildFrame::FillCategoryTree() {
    if (m_categoryTree == nullptr) return;
    m_updatingOrder = true;
    m_categoryTree->DeleteAllItems();
    m_categoryRoot = wxTreeItemId();
    m_updatingOrder = false;
    ptPhotheca* catalog = GetPhotheca();
    if (catalog == nullptr) return;
    m_categoryRoot =
        m_categoryTree->AddRoot(_("All Categories"), -1, -1, new CategoryTreeItemData(-1));
    std::unique_ptr<CategoryDefArray> categories(catalog->GetCategories());
    std::vector<const CategoryDef*> sorted;
    for (size_t i = 0; categories && i < categories->GetCount(); ++i)
        sorted.push_back(&(*categories)[i]);
    std::stable_sort(sorted.begin(), sorted.end(), [](const CategoryDef* a, const CategoryDef* b) {
        return a->GetDescription().CmpNoCase(b->GetDescription()) < 0;
    });
    for (const CategoryDef* category : sorted)
        m_categoryTree->AppendItem(m_categoryRoot, category->GetDescription(), -1, -1,
                                   new CategoryTreeItemData(category->GetId()));
    m_categoryTree->Expand(m_categoryRoot);
}

void ImageSetChildFrame::OnCategorySelChanged(wxTreeEvent& event) {
    if (m_updatingOrder || m_categoryTree == nullptr) return;
    const wxTreeItemId item = event.GetItem();
    ShowCategory(item.IsOk() ? m_categoryTree->GetCategoryOf(item) : -1);
}

void ImageSetChildFrame::SetViewType(int viewType) {
    m_viewType = viewType;
    if (m_splitPending || m_viewSplitter == nullptr) return;
    // The sash position is remembered while one page is shown, so that the
    // split comes back where the user left it.
    if ((viewType == 1 || viewType == 2) && m_viewSplitter->IsSplit())
        m_hSashPosition = m_viewSplitter->GetSashPosition();
    switch (viewType) {
        case 1:
            if (m_viewSplitter->IsSplit())
                m_viewSplitter->Unsplit(m_gridPage);
            else if (m_viewSplitter->GetWindow1() != m_thumbnailPage)
                m_viewSplitter->ReplaceWindow(m_viewSplitter->GetWindow1(), m_thumbnailPage);
            m_gridPage->Hide();
            m_thumbnailPage->Show();
            FocusWhenShown(m_thumbnailPage);
            break;
        case 2:
            if (m_viewSplitter->IsSplit())
                m_viewSplitter->Unsplit(m_thumbnailPage);
            else if (m_viewSplitter->GetWindow1() != m_gridPage)
                m_viewSplitter->ReplaceWindow(m_viewSplitter->GetWindow1(), m_gridPage);
            m_thumbnailPage->Hide();
            m_gridPage->Show();
            FocusWhenShown(m_gridPage);
            break;
        case 0:
            // Already split: the sash stays where it is.
            if (!m_viewSplitter->IsSplit()) {
                const int height = m_viewSplitter->GetClientSize().y;
                if (height > 0 && m_hSashPosition >= height) m_hSashPosition = height / 2;
                if (m_viewSplitter->GetWindow1() != nullptr)
                    m_viewSplitter->Unsplit(m_viewSplitter->GetWindow1());
                m_thumbnailPage->Show();
                m_gridPage->Show();
                m_viewSplitter->SplitHorizontally(m_thumbnailPage, m_gridPage, m_hSashPosition);
            }
            FocusWhenShown(m_thumbnailPage);
            break;
        default:
            break;
    }
}

void ImageSetChildFrame::OnSize(wxSizeEvent& event) {
    event.Skip();
    if (!m_splitPending) return;
    const wxSize client = GetClientSize();
    if (client.x <= 0 || client.y <= 0) return;
    // The first real size: the sash positions can be computed now.
    m_splitPending = false;
    Layout();
    m_hSashPosition = static_cast<int>(
        ReadLong("/ImageSetChildFrame/HSashPosition", static_cast<long>(client.y * 0.75)));
    if (m_hSashPosition <= 0) m_hSashPosition = static_cast<int>(client.y * 0.75);
    if (m_showCategoriesPending) {
        m_categoryTree->Show();
        m_treeSplitter->SplitVertically(m_categoryTree, m_viewSplitter, m_vSashPosition);
    }
    // The splitter starts with the thumbnails alone; SetViewType arranges
    // the panes from there.
    m_viewSplitter->Unsplit();
    m_viewSplitter->Initialize(m_thumbnailPage);
    SetViewType(m_viewType);
}

namespace {

void AppendSortEntry(wxComboBox* box, const wxString& text, long value) {
    box->Append(text, reinterpret_cast<void*>(static_cast<intptr_t>(value)));
}

long SortEntryValue(wxComboBox* box, unsigned int index) {
    return static_cast<long>(reinterpret_cast<intptr_t>(box->GetClientData(index)));
}

}  // namespace

void ImageSetChildFrame::FillSortBox() {
    if (m_sortBox == nullptr) return;
    m_sortBox->Clear();
    // Each entry carries its sort as kind * 65536 + field. The texts are
    // never translated.
    AppendSortEntry(m_sortBox, "{None}", SORT_VALUE_NONE);
    AppendSortEntry(m_sortBox, "{Category}", SORT_VALUE_CATEGORY);
    for (int field = 0; field <= FIELD_ENTRY_MOD_DATE; ++field)
        AppendSortEntry(m_sortBox, GeneralFieldNames[field], EncodeSortValue(SORT_GENERAL, field));
    ptPhotheca* catalog = GetPhotheca();
    if (catalog == nullptr) return;
    std::unique_ptr<CustomFieldDefArray> fields(catalog->GetCustomFields());
    for (size_t i = 0; fields && i < fields->GetCount(); ++i) {
        const CustomFieldDef& def = (*fields)[i];
        // Attribute ids above 65535 do not fit the entry's value.
        if (def.GetAttrId() < 0 || def.GetAttrId() > 65535) continue;
        AppendSortEntry(m_sortBox, def.GetDescription(),
                        EncodeSortValue(SORT_CUSTOM, static_cast<int>(def.GetAttrId())));
    }
}

void ImageSetChildFrame::SelectSortEntry(long value) {
    if (m_sortBox == nullptr) return;
    for (unsigned int i = 0; i < m_sortBox->GetCount(); ++i) {
        if (SortEntryValue(m_sortBox, i) != value) continue;
        m_sortBox->SetSelection(static_cast<int>(i));
        return;
    }
}

void ImageSetChildFrame::ShowCurrentSort(ptImageSet* set) {
    if (set == nullptr) return;
    SelectSortEntry(EncodeSortValue(set->GetSortKind(), set->GetSortField()));
}
