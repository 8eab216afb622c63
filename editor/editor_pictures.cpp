// The editor frame's pictures. See editor_pictures.h.
#include "editor/editor_pictures.h"

#include "resources/browser/close.xpm"
#include "resources/browser/copy.xpm"
#include "resources/browser/help.xpm"
#include "resources/browser/new.xpm"
#include "resources/browser/open.xpm"
#include "resources/browser/print.xpm"
#include "resources/editor/crop.xpm"
#include "resources/editor/hmirror.xpm"
#include "resources/editor/imageinfo.xpm"
#include "resources/editor/redo.xpm"
#include "resources/editor/resize.xpm"
#include "resources/editor/rotate.xpm"
#include "resources/editor/save.xpm"
#include "resources/editor/undo.xpm"
#include "resources/editor/vmirror.xpm"
#include "resources/editor/zoomin.xpm"
#include "resources/editor/zoomout.xpm"

// Turns a picture name into compiled-in XPM data by using the enum value as an array index, and
// builds a bitmap from it; a null pointer marks "no picture" between the two functions.
const char* const* EditorPictureXpm(EditorPicture picture) {
    // Entries stand in the order of EditorPicture: Rotate has the value 15 and so picks the
    // sixteenth entry, rotate_xpm.
    static const char* const* const kPictures[] = {
        new_xpm,    open_xpm,    save_xpm,    close_xpm,  copy_xpm,      print_xpm,
        help_xpm,   zoomin_xpm,  zoomout_xpm, undo_xpm,   redo_xpm,      crop_xpm,
        resize_xpm, hmirror_xpm, vmirror_xpm, rotate_xpm, imageinfo_xpm,
    };
    // This compares counts only. Two entries in the wrong order still compile and show each
    // other's picture.
    static_assert(
        sizeof kPictures / sizeof kPictures[0] == static_cast<size_t>(EditorPicture::None),
        "one XPM per picture");
    // None equals the number of entries, one past the last valid index, so it must return before
    // the lookup.
    if (picture == EditorPicture::None) return nullptr;
    return kPictures[static_cast<int>(picture)];
}

wxBitmap MakeEditorPicture(EditorPicture picture) {
    const char* const* xpm = EditorPictureXpm(picture);
    return xpm != nullptr ? wxBitmap(xpm) : wxNullBitmap;
}
