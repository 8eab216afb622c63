// The editor frame's menu and toolbar pictures: small XPM images compiled
// into the program (resources/editor/ and the shared ones of
// resources/browser/), one copy each for menu item and tool.
#ifndef EDITOR_EDITOR_PICTURES_H
#define EDITOR_EDITOR_PICTURES_H

#include <wx/bitmap.h>

enum class EditorPicture {
    New,
    Open,
    Save,
    Close,
    Copy,
    Print,
    Help,
    ZoomIn,
    ZoomOut,
    Undo,
    Redo,
    Crop,
    Resize,
    HMirror,
    VMirror,
    Rotate,
    ImageInfo,
    None,  // no picture
};

// The XPM lines of a picture; null for None.
const char* const* EditorPictureXpm(EditorPicture picture);
// A bitmap of the picture (masked where it is transparent); the null bitmap
// for None.
wxBitmap MakeEditorPicture(EditorPicture picture);

#endif  // EDITOR_EDITOR_PICTURES_H
