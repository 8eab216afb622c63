// The packed device-independent bitmap (DIB) of a TWAIN native transfer,
// written by the data-source manager (dib_builder.cpp) and read by the
// acquisition provider (intake/acquire/dib_decode.cpp).
//
// Layout, all numbers little-endian:
//
//   OFFSET  SIZE  MEANING (the BITMAPINFOHEADER)
//   0       4     biSize: header size, at least 40; the colour table follows it
//   4       4     biWidth: pixels per row, > 0
//   8       4     biHeight: rows; > 0 bottom-up (the last row first), < 0 top-down
//   12      2     biPlanes: 1
//   14      2     biBitCount: 1, 4, 8 or 24 bits per pixel
//   16      4     biCompression: 0 (BI_RGB, uncompressed)
//   20      4     biSizeImage: bytes of pixel rows (may be 0)
//   24      4     biXPelsPerMeter
//   28      4     biYPelsPerMeter
//   32      4     biClrUsed: colour-table entries; 0 means 2^biBitCount for
//                 1, 4 and 8 bits, none for 24
//   36      4     biClrImportant
//   biSize  4*n   colour table: n RGBQUAD entries (blue, green, red, 0)
//   then    rows  each row padded to a multiple of 4 bytes (DibRowStride);
//                 24-bit pixels are blue, green, red; 1-bit rows start with the
//                 most significant bit
#ifndef TWAINDSM_DIB_FORMAT_H
#define TWAINDSM_DIB_FORMAT_H

#include <cstddef>
#include <cstdint>

const size_t kDibHeaderSize = 40;
const size_t kDibOffWidth = 4;
const size_t kDibOffHeight = 8;
const size_t kDibOffPlanes = 12;
const size_t kDibOffBitCount = 14;
const size_t kDibOffCompression = 16;
const size_t kDibOffSizeImage = 20;
const size_t kDibOffXPelsPerMeter = 24;
const size_t kDibOffYPelsPerMeter = 28;
const size_t kDibOffClrUsed = 32;
const size_t kDibRgbQuadSize = 4;

// Bytes of one row of `width` pixels at `bits` per pixel, padded to 4.
inline uint64_t DibRowStride(uint64_t width, unsigned bits) {
    return ((width * bits + 31) / 32) * 4;
}

inline uint32_t DibReadU32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline uint16_t DibReadU16(const unsigned char* p) {
    return uint16_t(p[0] | p[1] << 8);
}
inline void DibWriteU32(unsigned char* p, uint32_t v) {
    p[0] = v & 0xFF;
    p[1] = (v >> 8) & 0xFF;
    p[2] = (v >> 16) & 0xFF;
    p[3] = (v >> 24) & 0xFF;
}
inline void DibWriteU16(unsigned char* p, uint16_t v) {
    p[0] = v & 0xFF;
    p[1] = (v >> 8) & 0xFF;
}

#endif  // TWAINDSM_DIB_FORMAT_H
