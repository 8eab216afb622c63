// STAND-IN until the image-set browser (browser/) is built: the view that a
// catalog document creates over its first image set. The stand-in keeps the
// set and its query but makes no window, so an opened Photheca has its
// document and catalog and nothing to show. Delete this file when browser/
// provides ImageSetView.
#ifndef APP_STANDIN_BROWSER_H
#define APP_STANDIN_BROWSER_H

#include "app/view.h"
#include "catalog/query_conditions.h"

#include <memory>

class ptImageSet;

class ImageSetView : public PhothecaView {
public:
    ImageSetView() = default;
    // Keeps (owns) `set`; copies `query` when given. The set is named "All
    // Images".
    ImageSetView(ptImageSet* set, const SavedQuery* query);
    ~ImageSetView() override;

    // False without a set; otherwise true (the stand-in makes no frame).
    bool OnCreate(wxDocument* doc, long flags) override;

    void SetImageSetName(const wxString& name);
    const wxString& GetImageSetName() const { return m_setName; }
    ptImageSet* GetImageSet() const { return m_set; }
    bool HasQuery() const { return m_hasQuery; }
    const SavedQuery& GetQuery() const { return m_query; }

    // Nothing to refresh without a window.
    void OnUpdate(wxView* sender, wxObject* hint) override;

private:
    ptImageSet* m_set = nullptr;
    SavedQuery m_query;
    bool m_hasQuery = false;
    wxString m_setName;

    wxDECLARE_DYNAMIC_CLASS(ImageSetView);
};

#endif  // APP_STANDIN_BROWSER_H
