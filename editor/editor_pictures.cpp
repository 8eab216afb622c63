// The editor frame's pictures. See editor_pictures.h.
#include "editor/editor_pictures.h"

#include "resources/editor/close.xpm"
#include "resources/editor/copy.xpm"
#include "resources/editor/crop.xpm"
#include "resources/editor/help.xpm"
#include "resources/editor/hmirror.xpm"
#include "resources/editor/imageinfo.xpm"
#include "resources/editor/new.xpm"
#include "resources/editor/open.xpm"
#include "resources/editor/print.xpm"
#include "resources/editor/redo.xpm"
#include "resources/editor/resize.xpm"
#include "resources/editor/rotate.xpm"
#include "resources/editor/save.xpm"
#include "resources/editor/undo.xpm"
#include "resources/editor/vmirror.xpm"
#include "resources/editor/zoomin.xpm"
#include "resources/editor/zoomout.xpm"

namespace {

const char* const* const kPictures[imPIC_COUNT] = {
    new_xpm,    open_xpm,    save_xpm,    close_xpm,  copy_xpm,      print_xpm,
    help_xpm,   zoomin_xpm,  zoomout_xpm, undo_xpm,   redo_xpm,      crop_xpm,
    resize_xpm, hmirror_xpm, vmirror_xpm, rotate_xpm, imageinfo_xpm,
};

}  // namespace

const char* const* EditorPictureXpm(imEditorPicture picture) {
    if (picture < 0 || picture >= imPIC_COUNT) return nullptr;
    return kPictures[picture];
}

wxBitmap EditorPicture(imEditorPicture picture) {
    const char* const* xpm = EditorPictureXpm(picture);
    return xpm != nullptr ? wxBitmap(xpm) : wxBitmap();
}
