// ImageSetView. See image_set_view.h.
#include "browser/image_set_view.h"

#include "app/application.h"
#include "app/doc_manager.h"
#include "app/document.h"
#include "app/update_hint.h"
#include "browser/image_set_frame.h"
#include "browser/image_set_printout.h"
#include "catalog/image_set.h"
#include "catalog/photheca.h"
#include "catalog/progress.h"

#include <wx/intl.h>
#include <wx/log.h>
#include <wx/utils.h>

// Keeps one frame in step with one image set. OnCreate sorts the set and then builds the frame;
// after that a change notice goes through OnUpdate, which asks DecideViewUpdate whether to query
// again, repaint or do nothing. A new set from Requery is sorted first and installed last through
// SetImageSet, so the frame passes straight from one finished set to the next. Closing cuts the
// links between frame and view before the destructor deletes the set.
wxIMPLEMENT_DYNAMIC_CLASS(ImageSetView, PhothecaView);

// A notice with neither sender nor hint asks for nothing, while a sender alone counts as a wish
// for fresh data. For example, HINT_ENTRIES_CHANGED with autoRefresh off gives Repaint; with it on
// it gives Requery, but only if hasQuery is true, and otherwise falls back to Repaint.
ViewUpdateAction DecideViewUpdate(bool hasSender, bool hasHint, int hintCode, bool autoRefresh,
                                  bool hasQuery) {
    if (!hasSender && !hasHint) return ViewUpdateAction::Nothing;
    bool requery = false;
    if (hasHint)
        requery = hintCode == HINT_REQUERY || (hintCode == HINT_ENTRIES_CHANGED && autoRefresh);
    else
        requery = true;
    if (requery && !hasQuery) requery = false;
    return requery ? ViewUpdateAction::Requery : ViewUpdateAction::Repaint;
}

wxString MakeViewTitle(const wxString& path, const wxString& setName, const wxString& user) {
    wxString title = path;
    if (!setName.empty()) title += ": " + setName;
    if (!user.empty()) title += wxString::Format(" (%s)", user);
    return title;
}

ImageSetView::ImageSetView() : m_queryName("untitled") {}

ImageSetView::ImageSetView(ptImageSet* imageSet, const SavedQuery* query)
    : m_imageSet(imageSet), m_queryName("untitled") {
    if (query != nullptr) {
        m_conditions = query->GetConditions();
        m_queryName = query->GetDescription();
        m_hasQuery = true;
    }
    m_imageSetName = _("All Images");
}

// The frame can outlive the view, so its pointers are cleared before the set goes. After
// OnClose(true) the view has no frame any more and this step is skipped.
ImageSetView::~ImageSetView() {
    if (ImageSetChildFrame* frame = GetImageSetFrame()) {
        frame->SetImageSet(nullptr);
        frame->SetDocument(nullptr);
    }
    delete m_imageSet;
}

ImageSetChildFrame* ImageSetView::GetImageSetFrame() const {
    return dynamic_cast<ImageSetChildFrame*>(GetFrame());
}

void ImageSetView::OnDraw(wxDC* /*dc*/) {}

bool ImageSetView::OnCreate(wxDocument* doc, long /*flags*/) {
    if (m_imageSet == nullptr) return false;
    long style = wxDEFAULT_FRAME_STYLE;
    PhothecaApp* app = GetApplication();
    if (app != nullptr && app->m_docManager != nullptr) {
        wxView* current = app->m_docManager->GetCurrentView();
        auto* frame =
            current != nullptr ? dynamic_cast<wxTopLevelWindow*>(current->GetFrame()) : nullptr;
        if (frame != nullptr && frame->IsMaximized()) style |= wxMAXIMIZE;
    }
    auto* parent = app != nullptr ? dynamic_cast<wxMDIParentFrame*>(app->GetTopWindow()) : nullptr;
    if (parent == nullptr) return false;
    // Sorted before the frame exists: no half-made frame gets the events that
    // run while a long sort's progress window is up.
    ImageSetChildFrame::SortAsRemembered(m_imageSet, parent);
    auto* frame = new ImageSetChildFrame(doc, this, parent,
                                         doc->GetDocumentTemplate() != nullptr
                                             ? doc->GetDocumentTemplate()->GetDocumentName()
                                             : wxString(),
                                         wxDefaultPosition, wxDefaultSize, style);
    // Must come before OnChangeFilename, which finds the frame through GetFrame and does nothing
    // without one.
    SetFrame(frame);
    if (!m_imageSetName.empty()) frame->SetTitle(m_imageSetName);
    OnChangeFilename();
    frame->Show(true);
    return true;
}

// The old set is deleted whether or not there is a frame, so a pointer taken from GetImageSet
// before this call is stale after it.
void ImageSetView::SetImageSet(ptImageSet* imageSet) {
    if (ImageSetChildFrame* frame = GetImageSetFrame()) frame->SetImageSet(imageSet);
    delete m_imageSet;
    m_imageSet = imageSet;
}

void ImageSetView::SetImageSetName(const wxString& name) {
    m_imageSetName = name;
    OnChangeFilename();
}

void ImageSetView::OnUpdate(wxView* sender, wxObject* hint) {
    // A hint of another class gives null and is treated as no hint at all; the code 0 passed then
    // is not read by DecideViewUpdate.
    auto* updateHint = dynamic_cast<PhothecaUpdateHint*>(hint);
    PhothecaApp* app = GetApplication();
    const bool autoRefresh = app == nullptr || app->m_autoRefresh;
    const ViewUpdateAction action =
        DecideViewUpdate(sender != nullptr, updateHint != nullptr,
                         updateHint != nullptr ? updateHint->m_code : 0, autoRefresh, m_hasQuery);
    if (action == ViewUpdateAction::Requery)
        Requery();
    else if (action == ViewUpdateAction::Repaint)
        RepaintFrame();
}

// Does not test m_hasQuery itself: OnUpdate gets here only through DecideViewUpdate, which has
// done so.
bool ImageSetView::Requery() {
    if (m_imageSet == nullptr) return false;
    ptPhotheca* catalog = m_imageSet->GetPhotheca();
    if (catalog == nullptr) return false;
    wxBusyCursor busy;
    // Other users may have changed thumbnails in a shared catalog, so the cached ones are dropped
    // before the query runs.
    if (catalog->IsMultiUser()) {
        if (auto* document = dynamic_cast<PhothecaDocument*>(GetDocument()))
            document->GetThumbnailCache()->Flush();
    }
    PhothecaApp* app = GetApplication();
    const bool hideDeleted = app == nullptr || app->m_hideDeleted;
    ptImageSet* set = catalog->Query(m_conditions, hideDeleted, nullptr);
    if (set == nullptr) {
        // The old set stays: a frame always shows a set its view owns.
        wxLogError("%s", catalog->GetLastErrorText());
        return false;
    }
    // A long sort shows a progress window over the frame, which keeps painting the
    // old set meanwhile. Its Cancel shows the refreshed entries in the order the
    // query gave (the sort choice shows {None}): no entry is left out or stale,
    // and the selection keeps the entries that are still there.
    if (set->CanSort() && m_imageSet->CanSort())
        set->SortReporting(m_imageSet->GetSortKind(), m_imageSet->GetSortField(),
                           ptProgress::Create(GetImageSetFrame()).get());
    // Comes last because it deletes the old set, whose sort kind and field were still needed
    // above.
    SetImageSet(set);
    return true;
}

void ImageSetView::RepaintFrame() {
    if (ImageSetChildFrame* frame = GetImageSetFrame()) frame->RefreshAll();
}

void ImageSetView::OnChangeFilename() {
    wxDocument* document = GetDocument();
    ImageSetChildFrame* frame = GetImageSetFrame();
    if (frame == nullptr || document == nullptr) return;
    wxString user;
    if (m_imageSet != nullptr && m_imageSet->GetPhotheca() != nullptr)
        user = m_imageSet->GetPhotheca()->GetCurrentUser();
    frame->SetTitle(MakeViewTitle(document->GetFilename(), m_imageSetName, user));
}

bool ImageSetView::OnClose(bool deleteWindow) {
    ImageSetChildFrame* frame = GetImageSetFrame();
    if (frame != nullptr) frame->SaveSettings();
    // The document may refuse to close. The view then returns false with its frame and set still
    // joined; only the frame's settings have been saved.
    if (GetDocument() != nullptr && !GetDocument()->Close()) return false;
    Activate(false);
    if (deleteWindow && frame != nullptr) {
        // Destroy can put off the actual deletion, so the frame must hold no set or view by then.
        // Clearing the view's own frame pointer keeps the destructor from touching the frame
        // again.
        frame->SetImageSet(nullptr);
        frame->SetView(nullptr);
        SetFrame(nullptr);
        frame->Destroy();
    }
    return true;
}

wxPrintout* ImageSetView::OnCreatePrintout() {
    ImageSetChildFrame* frame = GetImageSetFrame();
    return new ImageSetPrintout(m_imageSet, frame != nullptr ? &frame->GetSelection() : nullptr,
                                _("Printout"));
}

bool ImageSetView::HasSelection() const {
    ImageSetChildFrame* frame = GetImageSetFrame();
    return frame != nullptr && !frame->GetSelection().empty();
}
