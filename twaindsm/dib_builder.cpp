// SANE frames to a packed DIB. See dib_builder.h.
#include "twaindsm/dib_builder.h"

#include "twaindsm/dib_format.h"

#include <cstring>

namespace {

// The lines that `frame` really holds.
long LinesOf(const ScanFrame& frame) {
    const long bpl = frame.params.bytes_per_line;
    // Guards the division below; the 0 makes BuildDib report that there is no whole line.
    if (bpl <= 0) return 0;
    // The division drops a partial last line: 1050 bytes at 100 per line give 10 lines.
    const long whole = static_cast<long>(frame.data.size() / static_cast<size_t>(bpl));
    if (frame.params.lines < 0) return whole;
    return frame.params.lines < whole ? frame.params.lines : whole;
}

// Sample `index` (counted across the line) of a line at `depth`, as 0-255.
// Depth 1 gives 255 for a set bit.
unsigned Sample(const unsigned char* line, long index, int depth) {
    switch (depth) {
        case 1:
            // The leftmost pixel is the highest bit: index 10 is in byte 1, shifted right by 5.
            return (line[index / 8] >> (7 - index % 8)) & 1 ? 255 : 0;
        case 16: {
            uint16_t value;
            // Copied bytewise because the sample may not be aligned for a uint16_t. The shift then
            // keeps the high byte: 0xABCD gives 0xAB.
            std::memcpy(&value, line + 2 * index, 2);
            return value >> 8;
        }
        default:
            return line[index];
    }
}

// Expects `p` to be zeroed already, since biClrImportant is not written and has to read 0.
void WriteHeader(unsigned char* p, long width, long height, unsigned bits, uint32_t colours,
                 uint32_t imageBytes, int dpi) {
    DibWriteU32(p, kDibHeaderSize);
    DibWriteU32(p + kDibOffWidth, static_cast<uint32_t>(width));
    DibWriteU32(p + kDibOffHeight, static_cast<uint32_t>(height));
    DibWriteU16(p + kDibOffPlanes, 1);
    DibWriteU16(p + kDibOffBitCount, static_cast<uint16_t>(bits));
    DibWriteU32(p + kDibOffCompression, 0);
    DibWriteU32(p + kDibOffSizeImage, imageBytes);
    // Dots per inch to pixels per metre, with 0.0254 m to the inch, rounded down: 300 dpi gives
    // 3000000 / 254 = 11811.
    const uint32_t ppm = static_cast<uint32_t>(dpi * 10000L / 254);
    DibWriteU32(p + kDibOffXPelsPerMeter, ppm);
    DibWriteU32(p + kDibOffYPelsPerMeter, ppm);
    DibWriteU32(p + kDibOffClrUsed, colours);
}

}  // namespace

// Makes all its checks before it writes to `dib` or `info`, so both are unchanged when it returns
// false. `error` is set only on failure.
bool BuildDib(const std::vector<ScanFrame>& frames, int dpi, std::vector<unsigned char>* dib,
              TW_IMAGEINFO* info, std::string* error) {
    if (frames.empty()) {
        *error = "no image data";
        return false;
    }
    const SANE_Parameters& first = frames[0].params;
    const int depth = first.depth;
    if (depth != 1 && depth != 8 && depth != 16) {
        *error = "unsupported sample depth " + std::to_string(depth);
        return false;
    }
    const long width = first.pixels_per_line;
    long height = LinesOf(frames[0]);

    // Which frame holds which channel (-1: none); grey uses channel 0.
    const ScanFrame* channel[3] = {nullptr, nullptr, nullptr};
    bool grey = false;
    bool interleaved = false;
    // A single frame of one colour matches neither of these cases; it goes to the loop below and
    // fails there for its missing channels.
    if (frames.size() == 1 && first.format == SANE_FRAME_GRAY) {
        grey = true;
        channel[0] = &frames[0];
    } else if (frames.size() == 1 && first.format == SANE_FRAME_RGB) {
        interleaved = true;
        // All three channels point to the one frame, so the pixel loop can use channel[c] in
        // either layout.
        channel[0] = channel[1] = channel[2] = &frames[0];
    } else {
        for (const ScanFrame& frame : frames) {
            int c = frame.params.format == SANE_FRAME_RED     ? 0
                    : frame.params.format == SANE_FRAME_GREEN ? 1
                    : frame.params.format == SANE_FRAME_BLUE  ? 2
                                                              : -1;
            // Also refuses a second frame of the same colour, and passes whose depth or width
            // differs from the first.
            if (c < 0 || channel[c] != nullptr || frame.params.depth != depth ||
                frame.params.pixels_per_line != width) {
                *error = "unexpected frame sequence";
                return false;
            }
            channel[c] = &frame;
            const long lines = LinesOf(frame);
            // Passes may differ in length, and the shortest decides: 100, 98 and 100 lines give
            // 98.
            if (lines < height) height = lines;
        }
        if (channel[0] == nullptr || channel[1] == nullptr || channel[2] == nullptr) {
            *error = "a colour frame is missing";
            return false;
        }
    }
    if (width <= 0 || height <= 0) {
        *error = "the scan holds no whole line";
        return false;
    }
    // Every line read must hold the samples the parameters promise.
    const long samplesPerLine = interleaved ? 3 * width : width;
    for (const ScanFrame* frame : channel) {
        // Compared in bits so that depth 1 needs no rounding: 10 pixels need 10 bits, so one byte
        // per line is refused and two are enough. An RGB line of 100 pixels at depth 8 needs 300
        // bytes.
        if (frame != nullptr &&
            frame->params.bytes_per_line * 8L < samplesPerLine * static_cast<long>(depth)) {
            *error = "lines shorter than their pixels";
            return false;
        }
    }

    const bool bilevel = grey && depth == 1;
    const unsigned bits = bilevel ? 1 : grey ? 8 : 24;
    const uint32_t colours = bilevel ? 2 : grey ? 256 : 0;
    // For 10 pixels at 24 bits, 240 bits round up to 8 words, so 32 bytes with 2 of padding.
    const uint64_t stride = DibRowStride(static_cast<uint64_t>(width), bits);
    const uint64_t imageBytes = stride * static_cast<uint64_t>(height);
    const uint64_t total = kDibHeaderSize + colours * kDibRgbQuadSize + imageBytes;
    // The sizes are computed in 64 bits so that they can't wrap before this test. The pixel bytes
    // must fit the header's 32-bit field, and the whole DIB may take at most 2 GiB.
    if (imageBytes > 0xFFFFFFFFu || total > (uint64_t(1) << 31)) {
        *error = "the image is too large";
        return false;
    }
    // The zero fill matters: row padding, the fourth byte of each table entry and the black entry
    // of a 1-bit table are never written later.
    dib->assign(static_cast<size_t>(total), 0);
    unsigned char* out = dib->data();
    WriteHeader(out, width, height, bits, colours, static_cast<uint32_t>(imageBytes), dpi);
    unsigned char* table = out + kDibHeaderSize;
    if (bilevel) {
        // Index 0 white, 1 black: SANE's bits go over unchanged.
        std::memset(table, 255, 3);
    } else if (grey) {
        // Entry i is the grey of level i, so a sample value serves directly as its index.
        for (unsigned i = 0; i < 256; ++i) std::memset(table + 4 * i, static_cast<int>(i), 3);
    }
    unsigned char* rows = table + colours * kDibRgbQuadSize;

    for (long y = 0; y < height; ++y) {
        // Bottom-up: image line y is DIB row height-1-y.
        unsigned char* row =
            rows + static_cast<size_t>(stride) * static_cast<size_t>(height - 1 - y);
        if (bilevel) {
            const unsigned char* line = channel[0]->data.data() +
                                        static_cast<size_t>(y * channel[0]->params.bytes_per_line);
            std::memcpy(row, line, static_cast<size_t>((width + 7) / 8));
            // Clears the bits past the last pixel. At width 10 two bytes are copied and the second
            // is masked with 0xC0, keeping pixels 8 and 9.
            if (width % 8 != 0)
                row[width / 8] &= static_cast<unsigned char>(0xFF << (8 - width % 8));
            continue;
        }
        const unsigned char* line[3];
        for (int c = 0; c < 3; ++c) {
            // In a grey scan channels 1 and 2 stay null, and the loop below then reads line[0]
            // only.
            line[c] = channel[c] == nullptr
                          ? nullptr
                          : channel[c]->data.data() +
                                static_cast<size_t>(y * channel[c]->params.bytes_per_line);
        }
        for (long x = 0; x < width; ++x) {
            if (grey) {
                row[x] = static_cast<unsigned char>(Sample(line[0], x, depth));
            } else {
                for (int c = 0; c < 3; ++c) {
                    // Counts samples, not bytes, so it holds for every depth. Red of pixel 2 is
                    // sample 6 when interleaved or sample 2 in its own frame, and goes to byte 8
                    // of the row.
                    const long index = interleaved ? 3 * x + c : x;
                    // DIB pixels are blue, green, red.
                    row[3 * x + (2 - c)] =
                        static_cast<unsigned char>(Sample(line[c], index, depth));
                }
            }
        }
    }

    // Fields not set below, such as the fractional parts of the resolutions, stay 0.
    std::memset(info, 0, sizeof(*info));
    info->XResolution.Whole = static_cast<TW_INT16>(dpi);
    info->YResolution.Whole = static_cast<TW_INT16>(dpi);
    info->ImageWidth = static_cast<TW_INT32>(width);
    // The rows really written, which may be fewer than the scan announced.
    info->ImageLength = static_cast<TW_INT32>(height);
    info->SamplesPerPixel = grey ? 1 : 3;
    // Describes the DIB, not the scan: 16-bit samples are reported as 8, and so are the channels
    // of a 1-bit colour scan.
    for (int c = 0; c < info->SamplesPerPixel; ++c) info->BitsPerSample[c] = bilevel ? 1 : 8;
    info->BitsPerPixel = static_cast<TW_INT16>(bits);
    info->PixelType = bilevel ? TWPT_BW : grey ? TWPT_GRAY : TWPT_RGB;
    return true;
}
