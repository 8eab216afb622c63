// ImageSetView: the document/view framework's view of one image set of an
// open Photheca.
//
// The view owns the set it shows and the query that made it. It creates its
// ImageSetChildFrame, gives it its title, reacts to the document's change
// notices (runs its query again or repaints its frame) and makes the
// contact-sheet printout over its set and its frame's selection.
//
// Thread: GUI thread only.
//
// Invariants:
//  (1) The frame drops its references to a set before the view deletes it.
//  (2) A view made without a query never runs a query again.
//  (3) A refresh whose query fails keeps the set the view had (the catalog's
//      error goes to the error log), so the view always has a set while its
//      frame shows one.
#ifndef BROWSER_IMAGE_SET_VIEW_H
#define BROWSER_IMAGE_SET_VIEW_H

#include "app/view.h"
#include "catalog/query_conditions.h"

#include <wx/string.h>

class ImageSetChildFrame;
class ptImageSet;
class wxPrintout;

// What a change notice asks of a view.
enum class ViewUpdateAction { Nothing, Requery, Repaint };

// The decision of ImageSetView::OnUpdate: `hasSender` and `hint` (null: none)
// as received, `hintCode` the hint's code, `autoRefresh` the application's
// flag, `hasQuery` whether the view can run a query again.
ViewUpdateAction DecideViewUpdate(bool hasSender, bool hasHint, int hintCode, bool autoRefresh,
                                  bool hasQuery);

// "<path>: <set> (<user>)"; no ": <set>" for an empty set name, no
// " (<user>)" without a user.
wxString MakeViewTitle(const wxString& path, const wxString& setName, const wxString& user);

class ImageSetView : public PhothecaView {
public:
    // For creation by class name: no set, no query.
    ImageSetView();
    // Takes over `imageSet` (may be null); copies `query` when given.
    ImageSetView(ptImageSet* imageSet, const SavedQuery* query);
    ~ImageSetView() override;

    void OnDraw(wxDC* dc) override;
    void OnUpdate(wxView* sender, wxObject* hint) override;
    void OnChangeFilename() override;
    bool OnCreate(wxDocument* doc, long flags) override;
    bool OnClose(bool deleteWindow) override;
    wxPrintout* OnCreatePrintout() override;
    bool HasSelection() const override;

    // Gives the frame the new set first, then deletes the old one.
    void SetImageSet(ptImageSet* imageSet);
    ptImageSet* GetImageSet() const { return m_imageSet; }
    void SetImageSetName(const wxString& name);
    const wxString& GetImageSetName() const { return m_imageSetName; }
    bool HasQuery() const { return m_hasQuery; }
    const QueryConditionList& GetConditions() const { return m_conditions; }
    const wxString& GetQueryName() const { return m_queryName; }

    // The view's frame, or null.
    ImageSetChildFrame* GetImageSetFrame() const;

    // Runs the query again and installs the new set (kept sort). False when
    // the query gave no set.
    bool Requery();
    // Repaints the frame's windows.
    void RepaintFrame();

private:
    ptImageSet* m_imageSet = nullptr;
    wxString m_imageSetName;
    QueryConditionList m_conditions;
    wxString m_queryName;
    bool m_hasQuery = false;

    wxDECLARE_DYNAMIC_CLASS(ImageSetView);
};

#endif  // BROWSER_IMAGE_SET_VIEW_H
