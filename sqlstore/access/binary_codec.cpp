// Encoder and decoder of binary data as text; the format is in
// binary_codec_format.h.
#include "sqlstore/access/binary_codec_format.h"
#include "sqlstore/access/sql_access.h"

#include <climits>
#include <cstdint>
#include <cstring>

using namespace sqlcodec;

int sqlEncodedBinaryCapacity(int length) {
    long long size = MaxEncodedSize(length < 0 ? 0 : length);
    return size > INT_MAX ? INT_MAX : static_cast<int>(size);
}

namespace {

inline int EncodeByte(unsigned char x, unsigned char* out, int n) {
    if (x == 0) {
        out[n++] = kEscape;
        out[n++] = kEscapedZero;
    } else if (x == kEscape) {
        out[n++] = kEscape;
        out[n++] = kEscapedEscape;
    } else if (x == kQuote) {
        out[n++] = kEscape;
        out[n++] = kEscapedQuote;
    } else {
        out[n++] = x;
    }
    return n;
}

}  // namespace

int sqlEncodeBinary(const unsigned char* data, int length, unsigned char* out) {
    if (length <= 0) {
        out[0] = kEmptyOffset;
        out[1] = 0;
        return 1;
    }
    // Count the byte values once; the escapes that offset e needs are then the
    // bytes equal to e, e + 1 and e + 0x27. Four tables side by side keep
    // neighbouring bytes of equal value from waiting on each other's count.
    unsigned lanes[4][256] = {};
    int i = 0;
    for (; i + 4 <= length; i += 4) {
        ++lanes[0][data[i]];
        ++lanes[1][data[i + 1]];
        ++lanes[2][data[i + 2]];
        ++lanes[3][data[i + 3]];
    }
    for (; i < length; ++i) ++lanes[0][data[i]];
    long long counts[256];
    for (int v = 0; v < 256; ++v)
        counts[v] = static_cast<long long>(lanes[0][v]) + lanes[1][v] + lanes[2][v] + lanes[3][v];
    int best = -1;
    long long bestEscapes = 0;
    for (int e = 0; e < 256; ++e) {
        if (e == 0 || e == kQuote) continue;
        long long escapes = counts[e] + counts[(e + 1) & 0xff] + counts[(e + kQuote) & 0xff];
        if (best < 0 || escapes < bestEscapes) {
            best = e;
            bestEscapes = escapes;
        }
    }
    const unsigned char offset = static_cast<unsigned char>(best);
    int n = 0;
    out[n++] = offset;
    // Most runs of 8 bytes need no escape (the offset was chosen for that):
    // they are shifted as one word, the others byte by byte.
    constexpr std::uint64_t kLow = 0x0101010101010101ull;
    constexpr std::uint64_t kHigh = 0x8080808080808080ull;
    const std::uint64_t offsets = kLow * offset;
    // A high bit for each byte of v that is zero.
    auto zeroBytes = [](std::uint64_t v) { return (v - kLow) & ~v & kHigh; };
    i = 0;
    for (; i + 8 <= length; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, data + i, 8);
        // Bytewise word - offsets, without borrows between the bytes.
        const std::uint64_t shifted =
            ((word | kHigh) - (offsets & ~kHigh)) ^ ((word ^ ~offsets) & kHigh);
        if ((zeroBytes(shifted) | zeroBytes(shifted ^ (kLow * kEscape)) |
             zeroBytes(shifted ^ (kLow * kQuote))) == 0) {
            std::memcpy(out + n, &shifted, 8);
            n += 8;
        } else {
            for (int k = 0; k < 8; ++k)
                n = EncodeByte(static_cast<unsigned char>(data[i + k] - offset), out, n);
        }
    }
    for (; i < length; ++i) n = EncodeByte(static_cast<unsigned char>(data[i] - offset), out, n);
    out[n] = 0;
    return n;
}

int sqlDecodeBinary(const unsigned char* text, unsigned char* out) {
    if (text == nullptr || text[0] == 0) return -1;
    const unsigned char offset = text[0];
    int n = 0;
    for (const unsigned char* p = text + 1; *p != 0; ++p) {
        unsigned char x = *p;
        if (x == kEscape) {
            ++p;
            switch (*p) {
                case kEscapedZero:
                    x = 0;
                    break;
                case kEscapedEscape:
                    x = kEscape;
                    break;
                case kEscapedQuote:
                    x = kQuote;
                    break;
                default:
                    return -1;  // also an escape at the very end
            }
        }
        out[n++] = static_cast<unsigned char>(x + offset);
    }
    return n;
}
