// The thumbnail helpers: the picture a Photheca stores as an entry's
// thumbnail, made from an image, from an image file or from the entry's own
// stored data.
//
// Every insert reads its file through ReadThumbnailImage, so the road is kept
// at the image library's floor: the decoder gets the thumbnail size as a
// size hint (a JPEG then decodes at a fraction of its size), the library runs
// on one thread while a thumbnail is made (its threads only wait for each
// other on a picture this small), and the stored JPEG is encoded in memory,
// never through a file in the working folder.
//
// Thread: any thread, each image object on one thread at a time; the
// functions keep no state of their own. The library's one-thread setting is
// process-wide: ThumbnailThreadsOnce holds it while any call needs it.
//
// Invariants:
//  (1) MakeThumbnailImage never changes its argument and never enlarges.
//  (2) A stored thumbnail is a baseline JPEG of the library's default
//      quality with every embedded profile removed, at most the catalog's
//      thumbnail size.
//  (3) RebuildThumbnail touches the stored thumbnail only with a complete
//      new one: any failure before StoreThumbnail leaves the old one.
#ifndef APP_THUMBNAIL_HELPERS_H
#define APP_THUMBNAIL_HELPERS_H

#include "foundation/image.h"

#include <wx/gdicmn.h>
#include <wx/mstream.h>
#include <wx/string.h>

class ptPhotheca;

// Holds the image library on one thread from the first Enter to the last
// Leave (calls nest and may come from several threads); the setting before
// the first Enter comes back with the last Leave.
struct ThumbnailThreadsOnce {
    static void Enter();
    static void Leave();
};

// The size that `size` takes fitted into `box` with its proportions kept,
// each side cut toward zero and at least 1. A size that already fits comes
// back unchanged.
wxSize FitThumbnailSize(const wxSize& size, const wxSize& box);

// A reduced copy of `image` for a box of maxWidth x maxHeight: every frame in
// the true-colour type when the current frame's colour space is not RGB; the
// layers of a layered PSD flattened into one; scaled down (area averaging,
// to FitThumbnailSize) only when the current frame is too large, which
// leaves one frame. An invalid image comes back as it is; a failed flatten or
// scale gives an invalid image.
imImage MakeThumbnailImage(const imImage& image, int maxWidth, int maxHeight);

// What ReadThumbnailImage learnt of the file besides its picture.
struct ThumbnailReadNotes {
    bool pinged = false;              // set by a caller that pinged already: `declared` is used
    wxSize declared = wxDefaultSize;  // the ping's size (imImage::GetImageSize)
    bool tooLarge = false;            // declared past imImage::GetPixelLimit: not decoded
    wxString damage;                  // the library's warning when it read a damaged file
};

// The file decoded with the size hint maxWidth x maxHeight in the format its
// extension names (the library tells it from the data when the extension is
// unknown), then MakeThumbnailImage. Invalid when the file cannot be read or
// when its header declares more pixels than the pixel limit (checked with a
// ping before anything is decoded). `notes`, when given, receives the ping's
// size, the refusal and the library's warning about a damaged file that it
// read as far as it could (a cut JPEG reads padded with grey).
imImage ReadThumbnailImage(const wxString& path, int maxWidth, int maxHeight,
                           ThumbnailReadNotes* notes = nullptr);

// Removes every embedded profile from `thumbnail` (in place) and encodes its
// current frame as JPEG at the library's default quality into `out`.
// False when the encoder fails; `out` may then hold a part.
bool EncodeThumbnail(imImage& thumbnail, wxMemoryOutputStream& out);

// Decodes the entry's stored image data (its file when it is referenced,
// without asking for a missing one), makes the catalog's thumbnail of it and
// stores that with StoreThumbnail. False when the entry, its data or its
// picture cannot be had or the encode fails (nothing stored), or when the
// catalog refuses the thumbnail (its error state tells why).
bool RebuildThumbnail(ptPhotheca* catalog, long id);

#endif  // APP_THUMBNAIL_HELPERS_H
