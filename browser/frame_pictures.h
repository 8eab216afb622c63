// The image-set frame's toolbar and menu pictures: small XPM images compiled
// into the program (resources/browser/), turned into bitmaps when the frame
// builds its menus and toolbar.
#ifndef BROWSER_FRAME_PICTURES_H
#define BROWSER_FRAME_PICTURES_H

#include <wx/bitmap.h>

enum class FramePicture {
    New,
    Open,
    Close,
    Copy,
    Paste,
    Print,
    Help,
    Query,
    LoadQuery,
    EditProp,
    ViewImage,
    EditImage,
    ShowCat,
    Split,
    Thumbnails,
    Grid,
    First,
    Previous,
    Next,
    Last,
    Count
};

// The XPM lines of a picture.
const char* const* FramePictureXpm(FramePicture picture);
// A bitmap of the picture (with a mask where it has transparent pixels).
wxBitmap MakeFramePicture(FramePicture picture);

#endif  // BROWSER_FRAME_PICTURES_H
