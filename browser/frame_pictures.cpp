// The image-set frame's pictures. See frame_pictures.h.
#include "browser/frame_pictures.h"

#include "resources/browser/close.xpm"
#include "resources/browser/copy.xpm"
#include "resources/browser/editimage.xpm"
#include "resources/browser/editprop.xpm"
#include "resources/browser/first.xpm"
#include "resources/browser/grid.xpm"
#include "resources/browser/help.xpm"
#include "resources/browser/last.xpm"
#include "resources/browser/loadquery.xpm"
#include "resources/browser/new.xpm"
#include "resources/browser/next.xpm"
#include "resources/browser/open.xpm"
#include "resources/browser/paste.xpm"
#include "resources/browser/previous.xpm"
#include "resources/browser/print.xpm"
#include "resources/browser/query.xpm"
#include "resources/browser/showcat.xpm"
#include "resources/browser/split.xpm"
#include "resources/browser/thumbnails.xpm"
#include "resources/browser/viewimage.xpm"

const char* const* FramePictureXpm(FramePicture picture) {
    // The rows must follow the order of the FramePicture enumerators, since the enumerator's value
    // is the index. A new picture needs its include, its enumerator and its entry at the matching
    // place.
    static const char* const* const kPictures[] = {
        new_xpm,       open_xpm,      close_xpm,    copy_xpm,      paste_xpm,
        print_xpm,     help_xpm,      query_xpm,    loadquery_xpm, editprop_xpm,
        viewimage_xpm, editimage_xpm, showcat_xpm,  split_xpm,     thumbnails_xpm,
        grid_xpm,      first_xpm,     previous_xpm, next_xpm,      last_xpm,
    };
    // This catches a missing or surplus entry at compile time, but not two entries that have
    // changed places.
    static_assert(
        sizeof kPictures / sizeof kPictures[0] == static_cast<size_t>(FramePicture::Count),
        "one XPM per picture");
    // The index is not checked at run time, so Count itself, one past the last entry, must not be
    // passed.
    return kPictures[static_cast<int>(picture)];
}

wxBitmap MakeFramePicture(FramePicture picture) {
    // Each call builds a new bitmap from the static XPM data.
    return wxBitmap(FramePictureXpm(picture));
}
