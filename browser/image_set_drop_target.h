// ImageSetDropTarget: the drop target of an image-set frame's thumbnail window
// and grid page. It takes entries dragged from a thumbnail window, of another
// Photheca or of the frame's own (the application's drag state names them;
// they are copied under new ids, or moved when the drag moves) and files dropped from other
// programs (handed to the frame's insert road).
//
// Thread: GUI thread only.
#ifndef BROWSER_IMAGE_SET_DROP_TARGET_H
#define BROWSER_IMAGE_SET_DROP_TARGET_H

#include <wx/dnd.h>

class ImageSetChildFrame;
class ImageInfoDataObject;

class ImageSetDropTarget : public wxDropTarget {
public:
    // `frame` (not owned) outlives the target.
    explicit ImageSetDropTarget(ImageSetChildFrame* frame);

    // The suggested result, for entries of any Photheca and for files.
    wxDragResult OnDragOver(wxCoord x, wxCoord y, wxDragResult suggested) override;
    wxDragResult OnData(wxCoord x, wxCoord y, wxDragResult suggested) override;
    // Hands `names` to the frame's insert road; true.
    virtual bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& names);

private:
    ImageSetChildFrame* m_frame;
    ImageInfoDataObject* m_received;  // owned by the base
};

#endif  // BROWSER_IMAGE_SET_DROP_TARGET_H
