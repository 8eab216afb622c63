// The pictures the journeys insert: a folder of small generated JPEGs and
// PNGs, some in nested folders, with EXIF written by exiftool; a Photheca of
// such pictures.
#ifndef TESTS_JOURNEYS_JOURNEY_PICTURES_H
#define TESTS_JOURNEYS_JOURNEY_PICTURES_H

#include "catalog_fixture.h"

#include <string>

namespace journeys {

struct PictureFolder {
    int files = 0;    // every file written, the broken one too
    long good = 0;    // the files that are pictures
    int byZoe = 0;    // JPEGs whose EXIF artist is "Zoë Müller"
    int byAdams = 0;  // JPEGs whose EXIF artist is "Ansel Adams"
    int nested = 0;   // pictures below "nested/"
};

// Writes 49 pictures of 120 x 90 (two JPEGs to a PNG, each of its own
// colours) into `folder`, "nested/" and "nested/deeper/", the EXIF artist of
// every JPEG, and "broken.jpg", which is no picture. Fails the test when a
// file or exiftool fails.
PictureFolder MakePictureFolder(const std::string& folder);

// Writes one `width` x `height` picture of colour `index` at `path` in the
// format its extension names (".jpg" or ".png"); false when it cannot.
bool WritePicture(const std::string& path, int index, int width, int height);

// A Photheca of storage `kind` at `path` with `count` entries whose files are
// pictures of 120 x 90 in `folder` ("pic0.jpg" ...), each recorded as 640 x 480
// and without a thumbnail, so that updating an entry's meta data or thumbnail
// from its file shows; false when a step fails.
bool MakePicturedCatalog(lvtest::Storage kind, const std::string& path, const std::string& folder,
                         int count);

}  // namespace journeys

#endif  // TESTS_JOURNEYS_JOURNEY_PICTURES_H
