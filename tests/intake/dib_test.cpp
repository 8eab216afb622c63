// SANE frames to a DIB (the manager library) and a DIB to an image (the
// provider), with the damaged blocks the provider must refuse.
#include "intake/acquire/dib_decode.h"
#include "twaindsm/dib_builder.h"
#include "twaindsm/dib_format.h"
#include "twaindsm/source_names.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Sets last_frame to true, as suits a scan of one frame; a test with several passes must clear it
// on all but the last. The data is not checked against lines or bpl, so tests can pass short data
// or a line count of -1.
ScanFrame Frame(SANE_Frame format, int depth, int width, int lines, int bpl,
                std::vector<unsigned char> data) {
    ScanFrame frame;
    frame.params.format = format;
    frame.params.last_frame = SANE_TRUE;
    frame.params.depth = depth;
    frame.params.pixels_per_line = width;
    frame.params.lines = lines;
    frame.params.bytes_per_line = bpl;
    frame.data = std::move(data);
    return frame;
}

// BuildDib's output goes straight into DecodeDib, so the returned pixels depend on both sides. The
// checks are EXPECT because gtest's ASSERT macros cannot be used in a function that returns a
// value.
wxImage RoundTrip(const std::vector<ScanFrame>& frames, TW_IMAGEINFO* info) {
    std::vector<unsigned char> dib;
    std::string error;
    EXPECT_TRUE(BuildDib(frames, 100, &dib, info, &error)) << error;
    wxString decodeError;
    const wxImage image = DecodeDib(dib.data(), dib.size(), &decodeError);
    EXPECT_TRUE(image.IsOk()) << decodeError;
    return image;
}

// Filled from brace lists by position, so changing the field order would silently change the
// meaning of the lists in the tests.
struct Pixel {
    int x, y;
    unsigned char r, g, b;
};

void ExpectPixels(const wxImage& image, std::initializer_list<Pixel> pixels) {
    for (const Pixel& p : pixels) {
        EXPECT_EQ(image.GetRed(p.x, p.y), p.r) << p.x << "," << p.y;
        EXPECT_EQ(image.GetGreen(p.x, p.y), p.g) << p.x << "," << p.y;
        EXPECT_EQ(image.GetBlue(p.x, p.y), p.b) << p.x << "," << p.y;
    }
}

TEST(DibBuilder, LineArtKeepsSaneBlackAsBlack) {
    // 10 pixels, 2 lines: SANE's 1 is black.
    TW_IMAGEINFO info;
    const wxImage image =
        RoundTrip({Frame(SANE_FRAME_GRAY, 1, 10, 2, 2, {0x80, 0x40, 0x00, 0xC0})}, &info);
    // ASSERT ends the test on a wrong size, before pixels such as x 9 are read from an image that
    // may not have them.
    ASSERT_EQ(image.GetWidth(), 10);
    ASSERT_EQ(image.GetHeight(), 2);
    EXPECT_EQ(info.BitsPerPixel, 1);
    EXPECT_EQ(info.PixelType, TWPT_BW);
    ExpectPixels(image, {{0, 0, 0, 0, 0},
                         {1, 0, 255, 255, 255},
                         {9, 0, 0, 0, 0},
                         {0, 1, 255, 255, 255},
                         {8, 1, 0, 0, 0}});
}

TEST(DibBuilder, GreyColourSixteenBitThreePassAndHandScanner) {
    TW_IMAGEINFO info;
    // Grey, 3 x 2, top line first.
    wxImage grey =
        RoundTrip({Frame(SANE_FRAME_GRAY, 8, 3, 2, 3, {0, 128, 255, 10, 20, 30})}, &info);
    EXPECT_EQ(info.BitsPerPixel, 8);
    // The three-byte line is no multiple of four, so DIB row padding is covered too. If the lines
    // came out upside down, (1, 0) would be 20 instead of 128.
    ExpectPixels(grey, {{1, 0, 128, 128, 128}, {2, 1, 30, 30, 30}});

    // Colour, 2 x 1.
    wxImage rgb = RoundTrip({Frame(SANE_FRAME_RGB, 8, 2, 1, 6, {1, 2, 3, 4, 5, 6})}, &info);
    EXPECT_EQ(info.BitsPerPixel, 24);
    // A DIB stores blue first, so a missed swap would give 3, 2, 1 for the first pixel.
    ExpectPixels(rgb, {{0, 0, 1, 2, 3}, {1, 0, 4, 5, 6}});

    // 16-bit grey keeps the high byte (little-endian samples).
    wxImage wide =
        RoundTrip({Frame(SANE_FRAME_GRAY, 16, 2, 1, 4, {0xFF, 0x12, 0x00, 0xAB})}, &info);
    // The samples are 0x12FF and 0xAB00; taking the low byte would give 0xFF and 0x00 instead.
    ExpectPixels(wide, {{0, 0, 0x12, 0x12, 0x12}, {1, 0, 0xAB, 0xAB, 0xAB}});

    // Three passes in the order blue, red, green.
    ScanFrame blue = Frame(SANE_FRAME_BLUE, 8, 1, 1, 1, {30});
    ScanFrame red = Frame(SANE_FRAME_RED, 8, 1, 1, 1, {10});
    ScanFrame green = Frame(SANE_FRAME_GREEN, 8, 1, 1, 1, {20});
    blue.params.last_frame = red.params.last_frame = SANE_FALSE;
    // Each pass has its own value, so matching passes to channels by position rather than by frame
    // format would give 30, 10, 20.
    ExpectPixels(RoundTrip({blue, red, green}, &info), {{0, 0, 10, 20, 30}});

    // A hand scanner: lines unknown, two whole lines and a partial one read.
    wxImage hand = RoundTrip({Frame(SANE_FRAME_GRAY, 8, 2, -1, 2, {1, 2, 3, 4, 5})}, &info);
    // Five bytes at two per line make two whole lines, and the fifth byte is dropped. The info
    // must report that count, not the -1 from the parameters.
    EXPECT_EQ(hand.GetHeight(), 2);
    EXPECT_EQ(info.ImageLength, 2);
}

TEST(DibBuilder, FramesThatMakeNoImageAreRefused) {
    // The 12-bit case has a consistent size, 4 pixels x 12 bits = 6 bytes, so the depth is what
    // must cause the refusal. The RGB case gives 4 bytes to a line whose 4 pixels need 12.
    const std::vector<std::vector<ScanFrame>> cases = {
        {},
        {Frame(SANE_FRAME_GRAY, 8, 4, 2, 4, {1, 2})},               // not one whole line
        {Frame(SANE_FRAME_GRAY, 12, 4, 1, 6, {0, 0, 0, 0, 0, 0})},  // depth
        {Frame(SANE_FRAME_RED, 8, 1, 1, 1, {1})},                   // green and blue missing
        {Frame(SANE_FRAME_RGB, 8, 4, 1, 4, {0, 0, 0, 0})},          // line shorter than its pixels
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        std::vector<unsigned char> dib;
        TW_IMAGEINFO info;
        // Declared inside the loop so that the text of an earlier case cannot satisfy the check
        // for a message.
        std::string error;
        EXPECT_FALSE(BuildDib(cases[i], 100, &dib, &info, &error)) << i;
        EXPECT_FALSE(error.empty()) << i;
    }
}

// A good 8-bit 2 x 2 DIB with a 2-entry table (biClrUsed 2).
std::vector<unsigned char> SmallDib() {
    // Two table entries of 4 bytes, then two rows of 2 pixels, each padded from 2 to 4 bytes. The
    // zero fill also leaves the compression field at 0 and table entry 0 black.
    std::vector<unsigned char> dib(kDibHeaderSize + 2 * 4 + 2 * 4, 0);
    DibWriteU32(dib.data(), kDibHeaderSize);
    DibWriteU32(dib.data() + kDibOffWidth, 2);
    DibWriteU32(dib.data() + kDibOffHeight, 2);
    DibWriteU16(dib.data() + kDibOffPlanes, 1);
    DibWriteU16(dib.data() + kDibOffBitCount, 8);
    // For 8 bits a count of 0 would mean a full table of 256 entries, and the rows would then be
    // expected far past this block.
    DibWriteU32(dib.data() + kDibOffClrUsed, 2);
    unsigned char* table = dib.data() + kDibHeaderSize;
    table[4] = 0x30;  // entry 1: blue 0x30, green 0x20, red 0x10
    table[5] = 0x20;
    table[6] = 0x10;
    unsigned char* rows = table + 8;
    rows[0] = 1;  // bottom row, x 0
    rows[5] = 7;  // top row, x 1: past the table
    return dib;
}

TEST(DibDecode, PaletteBottomUpAndIndexPastTheTable) {
    const std::vector<unsigned char> dib = SmallDib();
    wxString error;
    const wxImage image = DecodeDib(dib.data(), dib.size(), &error);
    ASSERT_TRUE(image.IsOk()) << error;
    // The row stored first is the bottom one, so its index 1 shows at y 1. Index 7 must give
    // black: its entry would start 28 bytes into the table, while table and rows together have
    // only 16.
    ExpectPixels(image, {{0, 1, 0x10, 0x20, 0x30}, {0, 0, 0, 0, 0}, {1, 0, 0, 0, 0}});
}

TEST(DibDecode, DamagedBlocksAreRefusedWithoutReadingPastTheEnd) {
    // The byte that pop_back removes is only padding of the top row, yet the block must still be
    // refused. The height 0x80000000 has no positive counterpart in 32 signed bits, so it cannot
    // simply be negated. A table of 200 entries needs 800 bytes where 16 follow the header.
    const struct {
        const char* what;
        std::function<void(std::vector<unsigned char>&)> mutate;
    } cases[] = {
        {"truncated header", [](auto& d) { d.resize(20); }},
        {"truncated rows", [](auto& d) { d.pop_back(); }},
        {"header size past the block", [](auto& d) { DibWriteU32(d.data(), 4000); }},
        {"huge width", [](auto& d) { DibWriteU32(d.data() + kDibOffWidth, 0x7FFFFFFF); }},
        {"zero height", [](auto& d) { DibWriteU32(d.data() + kDibOffHeight, 0); }},
        {"most negative height",
         [](auto& d) { DibWriteU32(d.data() + kDibOffHeight, 0x80000000u); }},
        {"compressed", [](auto& d) { DibWriteU32(d.data() + kDibOffCompression, 1); }},
        {"16 bits", [](auto& d) { DibWriteU16(d.data() + kDibOffBitCount, 16); }},
        {"table over 256", [](auto& d) { DibWriteU32(d.data() + kDibOffClrUsed, 257); }},
        {"table past the block", [](auto& d) { DibWriteU32(d.data() + kDibOffClrUsed, 200); }},
    };
    for (const auto& c : cases) {
        // Every case starts from a fresh good block, so the single change made by mutate is the
        // reason for the refusal.
        std::vector<unsigned char> dib = SmallDib();
        // Shrinking a vector keeps its allocation, so an overrun in dib itself could land in
        // memory it still owns.
        c.mutate(dib);
        // An exact-size copy, so a read past the end shows under a checker.
        std::vector<unsigned char> exact(dib);
        wxString error;
        EXPECT_FALSE(DecodeDib(exact.data(), exact.size(), &error).IsOk()) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    wxString error;
    EXPECT_FALSE(DecodeDib(nullptr, 0, &error).IsOk());
}

TEST(SourceNames, ShortNamesStayLongOnesAreCutWithAStableHash) {
    EXPECT_EQ(ProductNameOfDevice("test:0"), "test:0");
    const std::string longName = "airscan:e0:Some Vendor Model 1234 Network Scanner";
    const std::string name = ProductNameOfDevice(longName);
    EXPECT_EQ(name.size(), 32u);
    EXPECT_EQ(name, ProductNameOfDevice(longName));
    // The first 23 characters stay readable, which leaves 9 of the 32 to tell long names apart.
    EXPECT_EQ(name.substr(0, 23), longName.substr(0, 23));
    // The added "2" lies far beyond the cut, so only the hashed part can make the two names
    // differ.
    EXPECT_NE(name, ProductNameOfDevice(longName + "2"));
}

}  // namespace
