// Stored form of binary data in text columns (image data and thumbnail blocks).
//
// The encoded text can stand in any text column: it holds neither a zero byte
// nor a single quote. Layout of the encoding of n >= 1 bytes:
//
//   OFFSET  SIZE      MEANING
//   0       1         offset byte e (never 0x00 and never 0x27)
//   1       n .. 2n   each input byte b as x = (b - e) mod 256, where the three
//                     values of x that cannot stand in the text are written as
//                     escape pairs: 0x00 -> 01 01, 0x01 -> 01 02, 0x27 -> 01 03;
//                     every other x stands as itself
//
// The encoder picks the offset (of the allowed ones, the lowest) that needs the
// fewest escape pairs. Since every input byte needs an escape under exactly
// three of the 256 offsets, the best of the 254 allowed ones needs at most
// 3n/254 pairs, which bounds the encoded length.
//
// Zero input bytes encode as the single character "x" (an offset byte with
// nothing after it). A text that is empty, or where the escape byte is followed
// by anything but 01, 02 or 03, is malformed.
#ifndef SQLSTORE_ACCESS_BINARY_CODEC_FORMAT_H
#define SQLSTORE_ACCESS_BINARY_CODEC_FORMAT_H

namespace sqlcodec {

constexpr unsigned char kEscape = 0x01;
constexpr unsigned char kQuote = 0x27;
// Second byte of the escape pair for x = 0x00, 0x01 and 0x27.
constexpr unsigned char kEscapedZero = 0x01;
constexpr unsigned char kEscapedEscape = 0x02;
constexpr unsigned char kEscapedQuote = 0x03;
// Offset byte of the encoding of zero bytes.
constexpr unsigned char kEmptyOffset = 'x';
// Offsets the encoder may choose from: every byte value but these two.
constexpr int kAllowedOffsets = 254;

// Bytes the encoding of n input bytes may take, its terminating zero included:
// offset byte + n + at most 3n/254 escape pairs' second bytes + zero.
constexpr long long MaxEncodedSize(long long n) {
    return 1 + n + (3 * n) / kAllowedOffsets + 1;
}

}  // namespace sqlcodec

#endif  // SQLSTORE_ACCESS_BINARY_CODEC_FORMAT_H
