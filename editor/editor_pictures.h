// The editor frame's 17 pictures (menu items and toolbar tools), kept as XPM
// texts under resources/editor/.
//
// GUI thread only (bitmaps need the toolkit).
#ifndef EDITOR_EDITOR_PICTURES_H
#define EDITOR_EDITOR_PICTURES_H

#include <wx/bitmap.h>

enum imEditorPicture {
    imPIC_NEW,        // File > New
    imPIC_OPEN,       // File > Open
    imPIC_SAVE,       // File > Save
    imPIC_CLOSE,      // File > Close
    imPIC_COPY,       // Edit > Copy; tool
    imPIC_PRINT,      // File > Print
    imPIC_HELP,       // Help > Help
    imPIC_ZOOM_IN,    // View > Zoom In; tool
    imPIC_ZOOM_OUT,   // View > Zoom Out; tool
    imPIC_UNDO,       // Edit > Undo; tool
    imPIC_REDO,       // Edit > Redo; tool
    imPIC_CROP,       // Image > Crop; tool
    imPIC_RESIZE,     // Image > Resize; tool
    imPIC_HMIRROR,    // Image > Horizontal Mirror; tool
    imPIC_VMIRROR,    // Image > Vertical Mirror; tool
    imPIC_ROTATE,     // Image > Rotate; tool
    imPIC_IMAGEINFO,  // Image > Image Properties
    imPIC_COUNT
};

// The XPM text of a picture (header, colours, rows).
const char* const* EditorPictureXpm(imEditorPicture picture);
// The picture as a bitmap with its transparent parts masked.
wxBitmap EditorPicture(imEditorPicture picture);

#endif  // EDITOR_EDITOR_PICTURES_H
