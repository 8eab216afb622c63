// DIB decoding. See dib_decode.h.
#include "intake/acquire/dib_decode.h"

#include "twaindsm/dib_format.h"

#include <cstdint>

// Turns an uncompressed DIB held in memory into an RGB wxImage. The header fields are read first
// and checked against the block's size, so the pixel loop can index the colour table and rows
// without further bounds checks on the block. Each failure writes a message through `error` and
// returns an invalid image; on success `error` is left untouched.
wxImage DecodeDib(const unsigned char* data, size_t size, wxString* error) {
    if (data == nullptr || size < kDibHeaderSize) {
        *error = "the image block is shorter than its header";
        return wxImage();
    }
    const uint32_t headerSize = DibReadU32(data);
    const int32_t width = static_cast<int32_t>(DibReadU32(data + kDibOffWidth));
    // Signed on purpose: a negative height marks rows stored top line first.
    const int32_t height = static_cast<int32_t>(DibReadU32(data + kDibOffHeight));
    const unsigned planes = DibReadU16(data + kDibOffPlanes);
    const unsigned bits = DibReadU16(data + kDibOffBitCount);
    const uint32_t compression = DibReadU32(data + kDibOffCompression);
    const uint32_t clrUsed = DibReadU32(data + kDibOffClrUsed);
    // The header may be longer than the fields read here, and the colour table starts where it
    // ends, so its declared size must lie within the block.
    if (headerSize < kDibHeaderSize || headerSize > size) {
        *error = wxString::Format("the image header size %u does not fit the block", headerSize);
        return wxImage();
    }
    if (planes != 1 || compression != 0 || (bits != 1 && bits != 4 && bits != 8 && bits != 24)) {
        *error = wxString::Format("unsupported image format (%u bits, compression %u)", bits,
                                  compression);
        return wxImage();
    }
    // INT32_MIN has no positive counterpart; 2^24 rows or columns is far
    // beyond any scan.
    const int64_t rows = height < 0 ? -int64_t(height) : int64_t(height);
    if (width <= 0 || rows == 0 || width > (1 << 24) || rows > (1 << 24)) {
        *error = wxString::Format("the image size %d x %d is not valid", width, height);
        return wxImage();
    }
    const uint64_t maxColours = bits == 24 ? 0 : (uint64_t(1) << bits);
    // A count of zero means a full table: 16 entries at 4 bits. At 24 bits the maximum is 0, yet a
    // nonzero count still moves the pixels past that table.
    const uint64_t colours = clrUsed != 0 ? clrUsed : maxColours;
    if (bits != 24 && colours > maxColours) {
        *error = wxString::Format("the colour table of %u entries is too large", clrUsed);
        return wxImage();
    }
    const uint64_t stride = DibRowStride(uint64_t(width), bits);
    const uint64_t tableEnd = uint64_t(headerSize) + colours * kDibRgbQuadSize;
    // The table's end is tested first, because the unsigned subtraction would wrap if it lay
    // beyond the block.
    if (tableEnd > size || stride * uint64_t(rows) > size - tableEnd) {
        *error = "the image block is shorter than its pixel rows";
        return wxImage();
    }
    const unsigned char* table = data + headerSize;
    const unsigned char* pixels = data + tableEnd;

    // The pixels are left uncleared, as the loop below writes all of them.
    wxImage image(width, static_cast<int>(rows), false);
    if (!image.IsOk()) {
        *error = "out of memory for the image";
        return wxImage();
    }
    unsigned char* out = image.GetData();
    for (int64_t y = 0; y < rows; ++y) {
        // Bottom-up rows store the last line first.
        const int64_t source = height > 0 ? rows - 1 - y : y;
        // With a height of 3, output row 0 comes from stored row 2; with -3, from stored row 0.
        const unsigned char* row = pixels + source * stride;
        for (int32_t x = 0; x < width; ++x, out += 3) {
            if (bits == 24) {
                // DIB pixels are stored blue, green, red; wxImage wants red first.
                out[0] = row[3 * x + 2];
                out[1] = row[3 * x + 1];
                out[2] = row[3 * x];
                continue;
            }
            unsigned index;
            // The leftmost pixel sits in the highest bits of a byte. At 4 bits, x = 1 takes the
            // low half of byte 0; at 1 bit, x = 9 takes bit 6 of byte 1.
            if (bits == 8)
                index = row[x];
            else if (bits == 4)
                index = (row[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0x0F;
            else
                index = (row[x / 8] >> (7 - x % 8)) & 1;
            if (index >= colours) {
                // An index past a short table: black, as a DIB viewer shows it.
                out[0] = out[1] = out[2] = 0;
                continue;
            }
            const unsigned char* quad = table + index * kDibRgbQuadSize;
            out[0] = quad[2];
            out[1] = quad[1];
            out[2] = quad[0];
        }
    }
    return image;
}
