// PhothecaView: the base of the program's views (the image-set view and the
// image editor's view).
//
// GUI thread only.
#ifndef APP_VIEW_H
#define APP_VIEW_H

#include <wx/docview.h>

class PhothecaView : public wxView {
public:
    PhothecaView() = default;

    // Draws nothing; the views paint their own windows.
    void OnDraw(wxDC* dc) override;

    // Whether the view has selected images, so that printing can offer the
    // selection. The base has none.
    virtual bool HasSelection() const { return false; }

private:
    wxDECLARE_DYNAMIC_CLASS(PhothecaView);
};

#endif  // APP_VIEW_H
