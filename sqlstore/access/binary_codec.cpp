// Encoder and decoder of binary data as text; the format is in
// binary_codec_format.h.
#include "sqlstore/access/binary_codec_format.h"
#include "sqlstore/access/sql_access.h"

#include <climits>

using namespace sqlcodec;

int sqlEncodedBinaryCapacity(int length) {
    long long size = MaxEncodedSize(length < 0 ? 0 : length);
    return size > INT_MAX ? INT_MAX : static_cast<int>(size);
}

int sqlEncodeBinary(const unsigned char* data, int length, unsigned char* out) {
    if (length <= 0) {
        out[0] = kEmptyOffset;
        out[1] = 0;
        return 1;
    }
    // Count the byte values once; the escapes that offset e needs are then the
    // bytes equal to e, e + 1 and e + 0x27.
    long long counts[256] = {};
    for (int i = 0; i < length; ++i) ++counts[data[i]];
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
    for (int i = 0; i < length; ++i) {
        unsigned char x = static_cast<unsigned char>(data[i] - offset);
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
    }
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
