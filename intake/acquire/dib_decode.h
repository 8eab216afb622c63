// DecodeDib: the packed DIB of a native transfer (twaindsm/dib_format.h) as
// a framework image, every read checked against the block's size.
//
// Accepts 1, 4 and 8 bits per pixel with a colour table, and 24 bits;
// bottom-up and top-down rows; uncompressed only. Anything else, or a block
// too short for what its header claims, is refused with a reason and never
// read past its end.
//
// Pure; any thread.
#ifndef INTAKE_ACQUIRE_DIB_DECODE_H
#define INTAKE_ACQUIRE_DIB_DECODE_H

#include <wx/image.h>
#include <wx/string.h>

#include <cstddef>

// The image of the `size` bytes at `data`; an invalid image with `error`
// set when the block is not a DIB this program reads.
wxImage DecodeDib(const unsigned char* data, size_t size, wxString* error);

#endif  // INTAKE_ACQUIRE_DIB_DECODE_H
