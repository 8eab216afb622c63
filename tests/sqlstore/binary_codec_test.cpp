// The binary-to-text encoding of image data blocks.
#include "sqlstore/access/binary_codec_format.h"
#include "sqlstore/access/sql_access.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Takes byte strings through the encoder and back and checks that the text holds neither a NUL nor
// a single quote and stays within the computed bound. Encode sizes its buffer with
// sqlEncodedBinaryCapacity before the call, and Decode hands back the decoder's result code.
// ExpectRoundTrip joins the two, while the refusal cases look at the code alone.
std::string Encode(const Bytes& data) {
    std::vector<unsigned char> out(sqlEncodedBinaryCapacity(static_cast<int>(data.size())));
    int n = sqlEncodeBinary(data.data(), static_cast<int>(data.size()), out.data());
    EXPECT_LT(n, static_cast<int>(out.size()));
    EXPECT_EQ(0, out[n]);
    return std::string(reinterpret_cast<const char*>(out.data()), n);
}

// The decoded bytes need no more room than the text; the extra byte keeps the buffer non-empty for
// an empty text. A negative result leaves `data` at its full size, so callers look at the code
// first.
int Decode(const std::string& text, Bytes* data) {
    data->assign(text.size() + 1, 0);
    int n = sqlDecodeBinary(reinterpret_cast<const unsigned char*>(text.c_str()), data->data());
    if (n >= 0) data->resize(n);
    return n;
}

void ExpectRoundTrip(const Bytes& data) {
    std::string text = Encode(data);
    EXPECT_EQ(std::string::npos, text.find('\0'));
    EXPECT_EQ(std::string::npos, text.find('\''));
    // The bound counts the closing NUL, which size() leaves out.
    EXPECT_LE(static_cast<long long>(text.size()) + 1, sqlcodec::MaxEncodedSize(data.size()));
    Bytes back;
    ASSERT_EQ(static_cast<int>(data.size()), Decode(text, &back));
    EXPECT_EQ(data, back);
}

TEST(BinaryCodec, ZeroBytesEncodeAsX) {
    unsigned char out[4];
    EXPECT_EQ(1, sqlEncodeBinary(nullptr, 0, out));
    EXPECT_STREQ("x", reinterpret_cast<char*>(out));
    Bytes back;
    EXPECT_EQ(0, Decode("x", &back));
}

TEST(BinaryCodec, EdgeCaseByteStringsRoundTrip) {
    Bytes all;
    for (int i = 0; i < 256; ++i) all.push_back(static_cast<unsigned char>(i));
    Bytes allTwice = all;
    allTwice.insert(allTwice.end(), all.rbegin(), all.rend());
    const Bytes cases[] = {
        {0},
        {1},
        {'\''},
        {'x'},
        {0xff},
        Bytes(1000, 0),
        Bytes(1000, 1),
        Bytes(1000, '\''),
        Bytes(1000, 0xff),
        all,
        allTwice,
        {0, 1, '\'', 0, 1, '\''},
    };
    for (const Bytes& data : cases) {
        SCOPED_TRACE(data.size());
        ExpectRoundTrip(data);
    }
}

TEST(BinaryCodec, RandomByteStringsRoundTripWithinTheBound) {
    // A fixed seed gives the same byte strings in each run, so a failing round can be repeated.
    std::mt19937 random(20240611);
    for (int round = 0; round < 200; ++round) {
        Bytes data(random() % 5000);
        // Skewed alphabets stress the choice of offset as well.
        unsigned spread = 1 + random() % 256;
        // A spread of 1 makes all bytes 0; a spread of 256 allows any value.
        for (unsigned char& b : data) b = static_cast<unsigned char>(random() % spread);
        ExpectRoundTrip(data);
    }
    // A whole block of the stored form stays within the statement buffer.
    Bytes block(512000);
    for (unsigned char& b : block) b = static_cast<unsigned char>(random());
    ExpectRoundTrip(block);
    EXPECT_LE(sqlEncodedBinaryCapacity(512000), 518078);
}

TEST(BinaryCodec, MalformedTextsAreRefused) {
    // The last text is split into two literals because a hex escape takes all hex digits that
    // follow it: "\x7fcd" would be a single escape.
    const std::string cases[] = {
        "",           // no offset byte
        "a\x01",      // escape at the end
        "a\x01\x04",  // escape followed by an unknown byte
        "ab\x01\x7f"
        "cd",
    };
    for (const std::string& text : cases) {
        Bytes back;
        EXPECT_EQ(-1, Decode(text, &back)) << text.size();
    }
    unsigned char out[1];
    EXPECT_EQ(-1, sqlDecodeBinary(nullptr, out));
}

}  // namespace
