// BuildDib: turns the frames of one SANE scan into the packed DIB of a TWAIN
// native transfer (dib_format.h) and its TW_IMAGEINFO.
//
// What SANE may deliver and what comes out:
//  - one grey frame of depth 1 (SANE's 1 is black): a 1-bit DIB whose colour
//    table is white, black;
//  - one grey frame of depth 8 or 16: an 8-bit DIB with a grey colour table;
//  - one RGB frame, or three single-colour frames of a three-pass scanner
//    (red, green and blue in any order), of depth 1, 8 or 16: a 24-bit DIB.
// 16-bit samples (the machine's byte order, as SANE sends them) keep their
// high 8 bits. A frame whose line count was unknown (a hand scanner, -1) has
// as many lines as whole lines were read; a short read keeps its whole lines.
//
// Pure; any thread.
#ifndef TWAINDSM_DIB_BUILDER_H
#define TWAINDSM_DIB_BUILDER_H

#include "twaindsm/twain.h"

#include <sane/sane.h>

#include <string>
#include <vector>

struct ScanFrame {
    SANE_Parameters params{};
    std::vector<unsigned char> data;
};

// Builds the DIB of `frames`, scanned at `dpi`, into `dib` and `info`.
// False, with `error` saying why, when the frames make no image (no lines, an
// unknown frame kind or depth, frames of different sizes).
bool BuildDib(const std::vector<ScanFrame>& frames, int dpi, std::vector<unsigned char>* dib,
              TW_IMAGEINFO* info, std::string* error);

#endif  // TWAINDSM_DIB_BUILDER_H
