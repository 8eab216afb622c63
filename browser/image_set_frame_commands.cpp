// ImageSetChildFrame: sorting, the view option commands, the category
// commands, the image properties command and the catalog commands (Photheca
// properties, pack, slide show).
#include "admin/edit_image_properties.h"
#include "admin/photheca_prop_dialog.h"
#include "admin/thumb_size_link.h"
#include "admin/thumbnail_size_dialog.h"
#include "app/app_utils.h"
#include "app/application.h"
#include "app/command_ids.h"
#include "app/document.h"
#include "app/update_hint.h"
#include "browser/browser_ids.h"
#include "browser/category_tree.h"
#include "browser/dialog_support.h"
#include "browser/frame_command_state.h"
#include "browser/image_set_frame.h"
#include "browser/image_set_grid_table.h"
#include "browser/image_set_page_setup_dialog.h"
#include "browser/image_set_window.h"
#include "browser/select_fields_dialog.h"
#include "browser/slide_show.h"
#include "browser/slide_show_dialog.h"
#include "browser/view_colours_dialog.h"
#include "catalog/definitions.h"
#include "catalog/image_set.h"
#include "catalog/photheca.h"
#include "catalog/progress.h"
#include "foundation/choice_dialog.h"
#include "foundation/message_box.h"

#include <wx/combobox.h>
#include <wx/config.h>
#include <wx/fontdlg.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/textdlg.h>
#include <wx/utils.h>

#include <memory>
#include <optional>

// ---- sorting ----

void ImageSetChildFrame::ApplySort(int kind, int field, bool busy) {
    // With no set there is nothing to sort. Otherwise the steps build on one another: the set is
    // sorted first, then the sort box, the shown order and the remembered settings are all taken
    // from the set's new state.
    if (m_imageSet == nullptr) return;
    std::optional<wxBusyCursor> cursor;
    if (busy) cursor.emplace();
    // A long sort shows a progress window; its Cancel leaves the order and the selection.
    if (!m_imageSet->SortReporting(kind, field, ptProgress::Create(this).get())) {
        // The user may have picked the new sort in the box itself, so after a cancelled sort the
        // box still names it. This puts it back to the order the set really has.
        ShowCurrentSort(m_imageSet);
        return;
    }
    BeginBatch();
    ShowCurrentSort(m_imageSet);
    // ShowCategory fetches the ids again in the new order and hands them to the grid, the
    // thumbnails and the properties page. Passing the window's present key keeps the category
    // shown; -1 stands for all.
    ShowCategory(m_imageSetWindow != nullptr ? m_imageSetWindow->GetCategoryKey() : -1);
    // What is stored is the set's own answer, not the arguments. SortAsRemembered reads this same
    // pair of keys, so the names must stay alike in both places.
    WriteLong("/ImageSetChildFrame/LastSortType", m_imageSet->GetSortKind());
    WriteLong("/ImageSetChildFrame/LastSortId", m_imageSet->GetSortField());
    EndBatch();
}

// Sorts a set by the stored kind and field, read through that set's own catalog, with 0 for a
// value never stored. It updates neither the sort box nor the shown order; that is left to the
// caller.
void ImageSetChildFrame::SortAsRemembered(ptImageSet* set, wxWindow* parent) {
    if (set == nullptr) return;
    wxBusyCursor busy;
    ptPhotheca* catalog = set->GetPhotheca();
    const long field = ReadLongOf(catalog, "/ImageSetChildFrame/LastSortId", 0);
    const long kind = ReadLongOf(catalog, "/ImageSetChildFrame/LastSortType", 0);
    set->SortReporting(static_cast<int>(kind), static_cast<int>(field),
                       ptProgress::Create(parent).get());
}

// The entry's client data, put there by FillSortBox, says which sort it means, so its text and
// position do not matter.
void ImageSetChildFrame::OnSortSelected(wxCommandEvent& /*event*/) {
    if (m_sortBox == nullptr || m_imageSet == nullptr) return;
    const int selection = m_sortBox->GetSelection();
    if (selection == wxNOT_FOUND) return;
    int kind = 0;
    int field = 0;
    // The client data is a number held in a pointer, never an address to follow or free. It is
    // kind * 65536 + field: kind 2 with field 5 is stored as 131077 and comes apart into 2 and 5
    // again.
    DecodeSortValue(static_cast<long>(reinterpret_cast<intptr_t>(
                        m_sortBox->GetClientData(static_cast<unsigned int>(selection)))),
                    kind, field);
    ApplySort(kind, field, true);
}

void ImageSetChildFrame::OnSortNone(wxCommandEvent& /*event*/) {
    ApplySort(SORT_NONE, 0, false);
}

void ImageSetChildFrame::OnSortByGeneralField(wxCommandEvent& event) {
    // The command ids must run without gaps in field order, since the distance from the first one
    // is the field: ID_SORT_GENERAL_FIRST + 3 sorts by field 3.
    ApplySort(SORT_GENERAL, event.GetId() - ID_SORT_GENERAL_FIRST, true);
}

void ImageSetChildFrame::OnSortByCategory(wxCommandEvent& /*event*/) {
    ApplySort(SORT_CATEGORY, 0, true);
}

void ImageSetChildFrame::OnSortByCustomField(wxCommandEvent& /*event*/) {
    if (m_imageSet == nullptr) return;
    // The array returned is owned here and freed on every way out. A null array counts as no
    // custom fields.
    std::unique_ptr<CustomFieldDefArray> fields(GetPhotheca()->GetCustomFields());
    if (!fields || fields->GetCount() == 0) {
        wxMessageBox(_("No custom fields defined!"), BrowserMessageCaption(), wxOK, this);
        return;
    }
    wxArrayString choices;
    // -1 means that no entry is preselected. The sort kind is compared as well as the field,
    // because under another kind the field number is no attribute id and could match one by
    // chance.
    int preselect = -1;
    for (size_t i = 0; i < fields->GetCount(); ++i) {
        wxString description = (*fields)[i].GetDescription();
        // Trim changes the string in place, so it works on the local copy and leaves the field's
        // definition alone.
        choices.Add(description.Trim(true));
        if (preselect == -1 && m_imageSet->GetSortKind() == SORT_CUSTOM &&
            (*fields)[i].GetAttrId() == m_imageSet->GetSortField())
            preselect = static_cast<int>(i);
    }
    kvChoiceDialog dialog(this, _("Select custom field to sort by:"), BrowserMessageCaption(),
                          choices);
    if (preselect != -1) dialog.SetSelection(preselect);
    if (kvShowModalOver(dialog, dialog.GetParent()) != wxID_OK) return;
    const int chosen = dialog.GetSelection();
    // Choices were added in the order of the fields, so the chosen index serves for both. It is
    // checked against the array before it is used there.
    if (chosen < 0 || chosen >= static_cast<int>(fields->GetCount())) return;
    // The sort takes the field's attribute id, not its place in the list.
    ApplySort(SORT_CUSTOM, static_cast<int>((*fields)[chosen].GetAttrId()), true);
}

// ---- view options ----

void ImageSetChildFrame::OnViewType(wxCommandEvent& event) {
    // The three view ids must follow each other in SetViewType's order: 0 is split, 1 the
    // thumbnails alone, 2 the grid alone. ID_VIEW_SPLIT + 2 therefore shows the grid.
    SetViewType(event.GetId() - ID_VIEW_SPLIT);
}

void ImageSetChildFrame::OnShowCategories(wxCommandEvent& event) {
    if (m_treeSplitter == nullptr || m_categoryTree == nullptr) return;
    if (m_splitPending) {
        // Before the first real size the pane is split by OnSize.
        m_showCategoriesPending = event.IsChecked();
        return;
    }
    if (event.IsChecked()) {
        // Hiding the tree set the view to all categories while the tree kept its selection, so
        // showing it again applies that selection. The root item carries -1 and shows all.
        const wxTreeItemId current = m_categoryTree->GetSelection();
        if (current.IsOk() && m_categoryTree->GetItemData(current) != nullptr)
            ShowCategory(m_categoryTree->GetCategoryOf(current));
        if (!m_treeSplitter->IsSplit()) {
            m_categoryTree->Show();
            m_treeSplitter->SplitVertically(m_categoryTree, m_viewSplitter, m_vSashPosition);
        }
    } else {
        if (m_treeSplitter->IsSplit()) {
            // The sash has a position only while the pane is split, so it is read before Unsplit.
            // A tree left 180 pixels wide comes back at 180.
            m_vSashPosition = m_treeSplitter->GetSashPosition();
            m_treeSplitter->Unsplit(m_categoryTree);
        }
        // Without the tree the user could neither see nor change which category is shown, so the
        // view returns to all of them.
        ShowCategory(-1);
    }
}

void ImageSetChildFrame::OnThumbnailSize(wxCommandEvent& /*event*/) {
    if (m_imageSetWindow == nullptr) return;
    const wxSize size = m_imageSetWindow->GetThumbnailSize();
    wxString width = wxString::Format("%d", size.GetWidth());
    wxString height = wxString::Format("%d", size.GetHeight());
    // The dialog edits the two strings through these pointers, so they are declared before it and
    // outlive it.
    ThumbnailSizeDialog dialog(this, &width, &height);
    if (kvShowModalOver(dialog, dialog.GetParent()) != wxID_OK) return;
    m_imageSetWindow->SetThumbnailSize(LeadingNumber(width), LeadingNumber(height));
    m_imageSetWindow->Refresh(true);
    // The size is read back from the window, so the settings hold what it took on rather than what
    // was typed. CreateThumbnailPage limits the stored values to 25..512 when it reads them: 600
    // would come back as 512.
    const wxSize applied = m_imageSetWindow->GetThumbnailSize();
    BeginBatch();
    WriteLong("ThumbWidth", applied.GetWidth());
    WriteLong("ThumbHeight", applied.GetHeight());
    EndBatch();
}

void ImageSetChildFrame::OnViewColours(wxCommandEvent& /*event*/) {
    if (m_imageSetWindow == nullptr) return;
    ImageSetWindow* window = m_imageSetWindow;
    // The order of the five colours is an agreement between this list, the dialog and the setters
    // below; a change in one needs the same change in the others. On Cancel the array is dropped
    // and the window keeps its colours.
    wxColour colours[5] = {window->GetBackgroundColour(), window->GetForegroundColour(),
                           window->GetBoxColour(), window->GetBoxSelColour(),
                           window->GetHighlightColour()};
    ViewColorsDialog dialog(this, colours);
    if (kvShowModalOver(dialog, dialog.GetParent()) != wxID_OK) return;
    window->SetBackgroundColour(colours[0]);
    window->SetForegroundColour(colours[1]);
    window->SetBoxColour(colours[2]);
    window->SetBoxSelColour(colours[3]);
    window->SetHighlightColour(colours[4]);
    window->Refresh(true);
    WriteColour("/ImageSetChildFrame/BackgroundColor", window->GetBackgroundColour());
    WriteColour("/ImageSetChildFrame/FontColor", window->GetForegroundColour());
    WriteColour("/ImageSetChildFrame/BoxColor", window->GetBoxColour());
    WriteColour("/ImageSetChildFrame/BoxSelColor", window->GetBoxSelColour());
    WriteColour("/ImageSetChildFrame/HighlightColor", window->GetHighlightColour());
}

void ImageSetChildFrame::OnViewFont(wxCommandEvent& /*event*/) {
    if (m_imageSetWindow == nullptr) return;
    wxFontData data;
    data.SetInitialFont(m_imageSetWindow->GetFont());
    wxFontDialog dialog(this, data);
    if (dialog.ShowModal() != wxID_OK) return;
    const wxFont chosen = dialog.GetFontData().GetChosenFont();
    if (!chosen.IsOk()) return;
    m_imageSetWindow->SetFont(chosen);
    // The description is in the toolkit's native form. CreateThumbnailPage parses it at the next
    // start and keeps the window's own font if that fails.
    WriteString("/ImageSetChildFrame/Font", m_imageSetWindow->GetFont().GetNativeFontInfoDesc());
}

void ImageSetChildFrame::OnSelectFields(wxCommandEvent& event) {
    if (m_imageSet == nullptr || m_imageSetWindow == nullptr || m_gridTable == nullptr) return;
    // One handler serves two commands: this id edits the thumbnails' fields, any other the grid's.
    // The dialog works on `data`, and only OK carries it to the window or the table.
    const bool thumbnails = event.GetId() == ID_SELECT_THUMB_FIELDS;
    SelectFieldsData data;
    if (thumbnails) {
        data.fields = m_imageSetWindow->GetFields();
        data.centerFields = m_imageSetWindow->GetCenterFields();
        data.displayFieldNames = m_imageSetWindow->GetDisplayFieldNames();
    } else {
        data.fields = m_gridTable->GetFields();
    }
    SelectFieldsDialog dialog(this, &data, GetPhotheca(), !thumbnails);
    if (kvShowModalOver(dialog, dialog.GetParent()) != wxID_OK) return;
    if (!thumbnails) {
        m_gridTable->SetFields(data.fields);
        // The new fields may bring columns that have no width of their own yet; those are fitted
        // to their values.
        m_grid->FitUnsettledColumns();
        WriteString("/ImageSetChildFrame/GridFields", JoinIntArray(m_gridTable->GetFields()));
        return;
    }
    BeginBatch();
    // All three settings go in before the one RecalcLayout, so that the layout sees the fields,
    // the centring and the names together.
    m_imageSetWindow->SetFields(data.fields, false);
    m_imageSetWindow->SetCenterFields(data.centerFields, false);
    m_imageSetWindow->SetDisplayFieldNames(data.displayFieldNames, false);
    m_imageSetWindow->RecalcLayout(true);
    m_imageSetWindow->Refresh(true);
    WriteString("/ImageSetChildFrame/Fields", JoinIntArray(m_imageSetWindow->GetFields()));
    WriteLong("/ImageSetChildFrame/CenterFields", m_imageSetWindow->GetCenterFields() ? 1 : 0);
    WriteLong("/ImageSetChildFrame/DisplayFieldNames",
              m_imageSetWindow->GetDisplayFieldNames() ? 1 : 0);
    EndBatch();
}

void ImageSetChildFrame::OnAutoRefresh(wxCommandEvent& event) {
    // The menu's check mark decides when the item exists. FindItem comes first because IsChecked
    // must not be asked about an id the menu lacks; without the item the event's own state is
    // used.
    const bool on = m_viewMenu != nullptr && m_viewMenu->FindItem(ID_AUTO_REFRESH) != nullptr
                        ? m_viewMenu->IsChecked(ID_AUTO_REFRESH)
                        : event.IsChecked();
    wxConfigBase* config = wxConfigBase::Get();
    config->Write("AutoRefresh", on ? 1L : 0L);
    config->Flush();
    // The setting is written for the next start; this flag changes the running program.
    if (PhothecaApp* app = GetApplication()) app->m_autoRefresh = on;
}

void ImageSetChildFrame::OnRefresh(wxCommandEvent& /*event*/) {
    if (PhothecaDocument* document = GetPhothecaDocument()) document->NotifyViews(HINT_REQUERY);
    if (m_viewSplitter != nullptr) m_viewSplitter->SetFocus();
}

// ---- categories ----

namespace {

// Asks for a category description starting from `text`; empty on Cancel.
// The answer loses its trailing blanks.
wxString AskCategoryName(wxWindow* parent, const wxString& text) {
    wxTextEntryDialog dialog(parent, _("Enter new value:"), _("Category Description"), text,
                             wxOK | wxCANCEL);
    if (kvShowModalOver(dialog, dialog.GetParent()) != wxID_OK) return wxString();
    wxString answer = dialog.GetValue();
    // Only the right end is trimmed: "  Sea " becomes "  Sea". An answer of blanks alone becomes
    // empty, so the callers take it as Cancel.
    return answer.Trim(true);
}

}  // namespace

void ImageSetChildFrame::AddCategory(wxCommandEvent& /*event*/) {
    ptPhotheca* catalog = GetPhotheca();
    if (catalog == nullptr) return;
    wxString text;
    // Asks until the name is unused or the user gives up. `text` carries the refused name into the
    // next dialog, where it can be corrected instead of typed again.
    for (;;) {
        text = AskCategoryName(this, text);
        if (text.empty()) return;
        if (catalog->GetCategoryId(text) == -1) break;
        wxLogError(_("Category '%s' already exists!"), text);
    }
    if (catalog->AddCategory(text, 0) == -1) wxLogError("%s", catalog->GetLastErrorText());
    // The views are told to query again even when adding failed, so they show what the catalog
    // really holds.
    if (PhothecaDocument* document = GetPhothecaDocument()) document->NotifyViews(HINT_REQUERY);
}

long ImageSetChildFrame::SelectedCategory() const {
    if (m_categoryTree == nullptr) return -1;
    const wxTreeItemId item = m_categoryTree->GetSelection();
    // The root stands for all categories and is not one itself. Answering -1 for it, as for no
    // selection, keeps the edit and remove commands from touching it.
    if (!item.IsOk() || item == m_categoryRoot) return -1;
    return m_categoryTree->GetCategoryOf(item);
}

void ImageSetChildFrame::EditCategory(wxCommandEvent& /*event*/) {
    ptPhotheca* catalog = GetPhotheca();
    const long id = SelectedCategory();
    if (catalog == nullptr || id == -1) return;
    wxString text = catalog->GetCategoryName(id);
    for (;;) {
        text = AskCategoryName(this, text);
        if (text.empty()) return;
        const long existing = catalog->GetCategoryId(text);
        // Finding the category's own id is no clash, so confirming the name unchanged passes. Only
        // a name held by another category is refused.
        if (existing == -1 || existing == id) break;
        wxLogError(_("Category '%s' already exists!"), text);
    }
    if (!catalog->UpdateCategory(id, text)) wxLogError("%s", catalog->GetLastErrorText());
    if (PhothecaDocument* document = GetPhothecaDocument()) document->NotifyViews(HINT_REQUERY);
}

void ImageSetChildFrame::RemoveCategory(wxCommandEvent& /*event*/) {
    ptPhotheca* catalog = GetPhotheca();
    const long id = SelectedCategory();
    if (catalog == nullptr || id == -1) return;
    if (!catalog->DeleteCategory(id)) wxLogError("%s", catalog->GetLastErrorText());
    // When SetImageSet next refills the tree, it finds no item with a removed id and falls back to
    // all categories.
    if (PhothecaDocument* document = GetPhothecaDocument()) document->NotifyViews(HINT_REQUERY);
}

// ---- image properties ----

void ImageSetChildFrame::EditImageProperties(wxCommandEvent& /*event*/) {
    ptPhotheca* catalog = GetPhotheca();
    const wxArrayLong& selection = GetSelection();
    if (catalog == nullptr || selection.empty()) return;
    PhothecaDocument* document = GetPhothecaDocument();
    // `selection` refers to the frame's live list, which can change while the dialog is open. The
    // copy keeps the edit on the entries that were selected when the command began.
    const wxArrayLong ids = selection;
    // The leading :: names the free function; without it the name would mean this member. The edit
    // runs first, with or without a document, and the views are notified only if it returns true
    // and there is a document.
    if (::EditImageProperties(this, catalog,
                              document != nullptr ? document->GetThumbnailCache() : nullptr,
                              GetThumbnailSize(), ids) &&
        document != nullptr)
        document->NotifyViews(HINT_ENTRIES_CHANGED);
}

// ---- catalog commands ----

void ImageSetChildFrame::EditPhothecaProperties(wxCommandEvent& /*event*/) {
    ptPhotheca* catalog = GetPhotheca();
    if (catalog == nullptr) return;
    PhothecaPropDialog dialog(this, catalog);
    // The dialog can store changes before it is cancelled. Only a Cancel with nothing stored
    // leaves the views as they are.
    if (kvShowModalOver(dialog, dialog.GetParent()) != wxID_OK && !dialog.StoredAny()) return;
    if (PhothecaDocument* document = GetPhothecaDocument()) document->NotifyViews(HINT_REQUERY);
}

void ImageSetChildFrame::PageSetup(wxCommandEvent& /*event*/) {
    ptPhotheca* catalog = GetPhotheca();
    if (catalog == nullptr) return;
    PageSetupDialog dialog(this, catalog);
    kvShowModalOver(dialog, dialog.GetParent());
}

void ImageSetChildFrame::PackPhotheca(wxCommandEvent& /*event*/) {
    ptPhotheca* catalog = GetPhotheca();
    if (catalog == nullptr) return;
    // Events already waiting are handled before the pack begins.
    wxYield();
    // Every table, not only the entries.
    if (!catalog->Pack(2)) wxLogError("%s", catalog->GetLastErrorText());
    if (PhothecaDocument* document = GetPhothecaDocument()) document->NotifyViews(HINT_REQUERY);
}

void ImageSetChildFrame::SlideShow(wxCommandEvent& /*event*/) {
    ptPhotheca* catalog = GetPhotheca();
    PhothecaDocument* document = GetPhothecaDocument();
    if (catalog == nullptr || document == nullptr || GetSelection().empty()) return;
    SlideShowData data;
    data.document = document->GetHandle();
    data.catalog = catalog;
    data.imageIds = GetSelection();
    // These are only the values the dialog starts from. It changes them through the pointer it is
    // given, and the show is created from what it leaves there.
    data.seconds = 0;
    data.scaleToFit = false;
    data.loop = false;
    data.showControls = true;
    // The pane the keyboard goes back to when the show ends: once the dialog
    // has been answered the toolkit still names its last control as the
    // keyboard's window, and that control goes with the dialog.
    wxWeakRef<wxWindow> pane(KeyboardPane());
    // No lock while the dialog waits on the user: the frame behind it draws.
    SlideShowDialog dialog(this, &data);
    if (kvShowModalOver(dialog, dialog.GetParent()) == wxID_OK) {
        // The show outlives this method, so it is made on the heap and left to the toolkit to
        // destroy, as top-level windows are.
        auto* show = new SlideShowFrame;
        show->Create(this, _("Slide Show"), data, wxDefaultPosition, wxDefaultSize, wxSTAY_ON_TOP);
        // The weak reference gives null if the pane was destroyed while the dialog was open, so
        // the show is never handed a dead window.
        show->SetKeyboardBack(pane.get());
        show->ShowOnFullScreen();
    }
}
