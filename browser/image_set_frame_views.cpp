// ImageSetChildFrame: new views of the frame's Photheca (all images, a query,
// a saved query, the selection) and Find / Find Again over the shown order.
// New views are attached to the frame's document, so every view of the
// Photheca sees the same change notices.
#include "app/application.h"
#include "app/document.h"
#include "browser/dialog_support.h"
#include "browser/image_set_frame.h"
#include "browser/image_set_view.h"
#include "browser/query_dialog.h"
#include "catalog/image_info.h"
#include "catalog/image_set.h"
#include "catalog/photheca.h"
#include "catalog/query_conditions.h"
#include "foundation/choice_dialog.h"
#include "foundation/message_box.h"

#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include <memory>

namespace {

SavedQuery NewQuery() {
    SavedQuery query;
    query.SetDescription("untitled");
    return query;
}

wxString QueryViewName(const SavedQuery& query) {
    wxString description = query.GetDescription();
    return "Query - " + description.Trim(true);
}

}  // namespace

void ImageSetChildFrame::OpenView(ptImageSet* set, const SavedQuery* query, const wxString& name) {
    wxDocument* document = GetDocument();
    if (document == nullptr) {
        delete set;
        return;
    }
    auto* view = new ImageSetView(set, query);
    view->SetDocument(document);
    if (!view->OnCreate(document, 0)) {
        // Deleting the view takes it off the document and deletes the set.
        delete view;
        return;
    }
    if (!name.empty()) view->SetImageSetName(name);
    view->Activate(true);
    m_newViewFrame = view->GetImageSetFrame();
}

void ImageSetChildFrame::OpenQueryView(const SavedQuery& query, const wxString& name) {
    ptPhotheca* catalog = GetPhotheca();
    if (catalog == nullptr) return;
    PhothecaApp* app = GetApplication();
    const bool hideDeleted = app != nullptr && app->m_hideDeleted;
    ptImageSet* set = catalog->Query(query, hideDeleted, this);
    if (set == nullptr) {
        // A failed walk (a damaged index, an unreadable table) says why; a set
        // shorter than the truth is never shown as the answer.
        wxLogError("%s", catalog->GetLastErrorText());
        return;
    }
    if (set->GetCount() == 0) {
        delete set;
        wxMessageBox(_("No images found matching query!"), BrowserMessageCaption(),
                     wxOK | wxICON_INFORMATION, this);
        return;
    }
    OpenView(set, &query, name);
}

void ImageSetChildFrame::OnNewViewAll(wxCommandEvent& /*event*/) {
    OpenQueryView(NewQuery(), _("All Images"));
}

void ImageSetChildFrame::OnNewViewQuery(wxCommandEvent& /*event*/) {
    ptPhotheca* catalog = GetPhotheca();
    if (catalog == nullptr) return;
    wxYield();
    SavedQuery query = NewQuery();
    {
        QueryDialog dialog(this, &query, catalog, _("Create new view with images where:"),
                           _("New View"), true);
        if (kvShowModalOver(dialog, dialog.GetParent()) != wxID_OK) return;
    }
    wxBusyCursor busy;
    OpenQueryView(query, QueryViewName(query));
}

void ImageSetChildFrame::OnNewViewSavedQuery(wxCommandEvent& /*event*/) {
    ptPhotheca* catalog = GetPhotheca();
    if (catalog == nullptr) return;
    const wxArrayString names = catalog->GetQueryNames();
    // The toolkit's choice dialog cannot show an empty list: nothing to
    // choose is the same as a cancelled choice.
    if (names.empty()) return;
    kvChoiceDialog dialog(this, _("Select Query to Load"), _("New View from Loaded Query"), names);
    if (kvShowModalOver(dialog, dialog.GetParent()) != wxID_OK) return;
    const wxString chosen = dialog.GetStringSelection();
    if (chosen.empty()) return;
    std::unique_ptr<SavedQuery> query(catalog->LoadQuery(chosen));
    if (!query) {
        wxLogError("%s", catalog->GetLastErrorText());
        return;
    }
    wxBusyCursor busy;
    OpenQueryView(*query, QueryViewName(*query));
}

void ImageSetChildFrame::OnNewViewSelection(wxCommandEvent& /*event*/) {
    ptPhotheca* catalog = GetPhotheca();
    const wxArrayLong selection = GetSelection();
    if (catalog == nullptr || selection.empty()) return;
    OpenView(new ptIdListImageSet(catalog, selection), nullptr, wxString());
}

// ---- find ----

int ImageSetChildFrame::FindNextMatch(const SavedQuery& query, int start) {
    const int count = static_cast<int>(m_shownIds.size());
    ptPhotheca* catalog = GetPhotheca();
    if (catalog == nullptr || start < 0) return count;
    for (int position = start; position < count; ++position) {
        std::unique_ptr<ptImageInfo> record(catalog->GetImageInfo(m_shownIds[position]));
        if (record && query.Matches(catalog, record.get())) return position;
    }
    return count;
}

void ImageSetChildFrame::RunFindStep() {
    const int count = static_cast<int>(m_shownIds.size());
    int start = m_findPosition + 1;
    if (start >= count) start = 0;
    m_findPosition = FindNextMatch(m_findQuery, start);
    if (m_findPosition < count) {
        GoToImage(m_findPosition);
        return;
    }
    wxMessageBox(_("No image matching your query was found!"), _("Find"), wxOK, nullptr);
}

void ImageSetChildFrame::OnFind(wxCommandEvent& /*event*/) {
    ptPhotheca* catalog = GetPhotheca();
    if (catalog == nullptr) return;
    {
        SavedQuery edited = m_findQuery;
        QueryDialog dialog(this, &edited, catalog, _("Find images where:"), _("Find Image"), true);
        if (kvShowModalOver(dialog, dialog.GetParent()) != wxID_OK) return;
        m_findQuery = edited;
    }
    RunFindStep();
}

void ImageSetChildFrame::OnFindAgain(wxCommandEvent& event) {
    if (m_findQuery.GetCount() == 0) {
        OnFind(event);
        return;
    }
    RunFindStep();
}
