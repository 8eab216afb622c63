// Tests of foundation/image_data_object.h: the bitmap block codec (its
// layout, a round trip, and a table of malformed blocks, invariant 1), the
// two clipboard forms, and the clipboard itself.
#include "foundation/image_data_object.h"

#include "foundation/image.h"

#include "image_fixtures.h"
#include "test_env.h"

#include <gtest/gtest.h>
#include <wx/clipbrd.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using imtest::PixelAt;
using imtest::QuadrantImage;

namespace {

using Bytes = std::vector<unsigned char>;

// Stores v low byte first whatever the byte order of the machine, as the block's fields require.
// The index is not checked, so at + 4 must not exceed b.size(). Example: Put32(b, 32, 2) writes 2,
// 0, 0, 0 to bytes 32 to 35.
void Put32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(v >> (8 * i));
}

void Put16(Bytes& b, size_t at, uint16_t v) {
    b[at] = static_cast<unsigned char>(v);
    b[at + 1] = static_cast<unsigned char>(v >> 8);
}

// GetDibSize fixes the buffer before WriteDib fills it through a bare pointer, so the two must
// agree on the size. The check is an EXPECT because gtest's ASSERT macros return without a value
// and can't be used in a function that returns one; after a failure the block is still handed
// back.
Bytes Dib(const wxImage& image) {
    Bytes block(imImageDataObject::GetDibSize(image));
    EXPECT_TRUE(imImageDataObject::WriteDib(image, block.data()));
    return block;
}

// A picture whose every pixel differs: (x*40, y*60, x+y).
wxImage Distinct(int w, int h) {
    // SetRGB takes 8-bit samples, so the pattern holds while x * 40 and y * 60 stay below 256,
    // that is up to 7 columns and 5 rows. Larger pictures would wrap and could repeat values,
    // which would hide swapped rows or columns.
    wxImage image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.SetRGB(x, y, x * 40, y * 60, x + y);
    return image;
}

// The sizes are compared first, so memcmp can't run past the smaller buffer. Alpha is kept apart
// from GetData() and is not compared here; a test that cares about it must check it separately.
bool SamePixels(const wxImage& a, const wxImage& b) {
    return a.GetSize() == b.GetSize() &&
           std::memcmp(a.GetData(), b.GetData(), 3 * a.GetWidth() * a.GetHeight()) == 0;
}

}  // namespace

TEST(BitmapBlock, LayoutOfWrittenBlocks) {
    wxImage one(1, 1);
    one.SetRGB(0, 0, 10, 20, 30);
    const Bytes tiny = Dib(one);
    // 40 bytes of header plus one row: 3 bytes of pixel rounded up to a multiple of 4.
    ASSERT_EQ(tiny.size(), 44u);
    // Little-endian fields in order: header size 40, width 1, height 1 (positive, so bottom-up), 1
    // plane, 24 bits per pixel.
    const Bytes header = {40, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24, 0};
    EXPECT_TRUE(std::equal(header.begin(), header.end(), tiny.begin()));
    EXPECT_TRUE(
        std::all_of(tiny.begin() + 16, tiny.begin() + 40, [](unsigned char c) { return c == 0; }));
    // Samples are stored blue, green, red, the reverse of wxImage's order; the last byte pads the
    // row to 4.
    EXPECT_EQ((Bytes{tiny.begin() + 40, tiny.end()}), (Bytes{30, 20, 10, 0}));

    const wxImage five = Distinct(5, 2);
    const Bytes block = Dib(five);
    // 5 pixels take 15 bytes, rounded up to 16; 40 + 2 * 16 = 72.
    ASSERT_EQ(block.size(), 72u);  // stride 16
    // The bottom row comes first: pixel (0, 1) is blue 1, green 60, red 0.
    EXPECT_EQ(block[40], 1);
    EXPECT_EQ(block[41], 60);
    EXPECT_EQ(block[42], 0);
    // The bottom row covers bytes 40 to 54, so 55 is its one padding byte.
    EXPECT_EQ(block[55], 0);      // padding
    EXPECT_EQ(block[56 + 2], 0);  // top row next: (0,0) red 0
    wxImage back;
    ASSERT_TRUE(imImageDataObject::ReadDib(block.data(), block.size(), &back));
    EXPECT_TRUE(SamePixels(back, five));
}

TEST(BitmapBlock, TopDownColourTableAndRowOrder) {
    const wxImage three = Distinct(3, 3);
    Bytes bottomUp = Dib(three);
    const size_t stride = 12;
    // The same rows, stored top-down.
    Bytes topDown = bottomUp;
    // A negative height marks rows stored from the top; the picture is still 3 rows high.
    Put32(topDown, 8, static_cast<uint32_t>(-3));
    // Row r is taken from row 2 - r of the bottom-up block. For r = 0 the source starts at 40 + 2
    // * 12 = 64, the last stored row, which is the top of the picture.
    for (int r = 0; r < 3; ++r)
        std::copy_n(bottomUp.begin() + 40 + (2 - r) * stride, stride,
                    topDown.begin() + 40 + r * stride);
    wxImage a, b;
    ASSERT_TRUE(imImageDataObject::ReadDib(bottomUp.data(), bottomUp.size(), &a));
    ASSERT_TRUE(imImageDataObject::ReadDib(topDown.data(), topDown.size(), &b));
    EXPECT_TRUE(SamePixels(a, b));

    // Two colour-table entries put the rows 8 bytes further.
    Bytes withTable(bottomUp.begin(), bottomUp.begin() + 40);
    // Offset 32 holds the number of colour-table entries, 4 bytes each. The 0xEE filler stands
    // where the pixels would otherwise start, so a reader that ignored the table would take it for
    // picture data and fail the comparison.
    Put32(withTable, 32, 2);
    withTable.insert(withTable.end(), 8, 0xEE);
    withTable.insert(withTable.end(), bottomUp.begin() + 40, bottomUp.end());
    wxImage c;
    ASSERT_TRUE(imImageDataObject::ReadDib(withTable.data(), withTable.size(), &c));
    EXPECT_TRUE(SamePixels(c, three));
}

// One way to spoil a valid block. The mutation gets its own copy, so cases don't add up, and the
// name identifies the case in a failure message.
struct BadBlock {
    const char* name;
    std::function<void(Bytes&)> mutate;
};

TEST(BitmapBlock, MalformedBlocksAreRejectedWithoutReadingPastThem) {
    // Offsets and lengths fit the 5 x 4 block made below: stride 16, 40 + 4 * 16 = 104 bytes. Nine
    // table entries, for example, would need 40 + 36 + 64 = 140 bytes. The height 0x80000000 has
    // no positive counterpart in 32 bits, so it can't simply be negated.
    const BadBlock bad[] = {
        {"32-bit", [](Bytes& b) { Put16(b, 14, 32); }},
        {"bit fields", [](Bytes& b) { Put32(b, 16, 3); }},
        {"run length", [](Bytes& b) { Put32(b, 16, 1); }},
        {"shorter than its header", [](Bytes& b) { b.resize(39); }},
        {"header size below 40", [](Bytes& b) { Put32(b, 0, 12); }},
        {"header size past the end", [](Bytes& b) { Put32(b, 0, 1000); }},
        {"zero width", [](Bytes& b) { Put32(b, 4, 0); }},
        {"negative width", [](Bytes& b) { Put32(b, 4, static_cast<uint32_t>(-4)); }},
        {"zero height", [](Bytes& b) { Put32(b, 8, 0); }},
        {"most negative height", [](Bytes& b) { Put32(b, 8, 0x80000000u); }},
        {"one row missing", [](Bytes& b) { b.resize(b.size() - 16); }},
        {"last byte missing", [](Bytes& b) { b.pop_back(); }},
        {"huge colour table", [](Bytes& b) { Put32(b, 32, 0xFFFFFFFFu); }},
        {"colour table past the end", [](Bytes& b) { Put32(b, 32, 9); }},
        {"width that overflows 32 bits", [](Bytes& b) { Put32(b, 4, 0x7FFFFFFFu); }},
        {"height that overflows the rows", [](Bytes& b) { Put32(b, 8, 0x7FFFFFFFu); }},
    };
    const Bytes good = Dib(Distinct(5, 4));
    wxImage untouched = Distinct(2, 2);
    for (const BadBlock& c : bad) {
        Bytes block = good;
        c.mutate(block);
        // A copy on the heap of exactly the block's size, so reading past it
        // would show under a memory checker.
        std::vector<unsigned char> exact(block.begin(), block.end());
        // The output starts as a valid picture, so a reader that cleared or replaced it before
        // finding the fault would show in the comparison below.
        wxImage image = untouched;
        EXPECT_FALSE(imImageDataObject::ReadDib(exact.data(), exact.size(), &image)) << c.name;
        EXPECT_TRUE(SamePixels(image, untouched)) << c.name;
    }
    EXPECT_FALSE(imImageDataObject::ReadDib(nullptr, 0, &untouched));
}

TEST(ImageDataObject, BitmapFileFormIsABmpFileOtherProgramsRead) {
    const wxImage picture = Distinct(6, 5);
    imImageDataObject object(picture);
    EXPECT_EQ(object.GetFormat(), wxDataFormat("image/bmp"));
    Bytes file(object.GetDataSize());
    // The file form is a 14-byte file header followed by the same block that WriteDib produces.
    ASSERT_EQ(file.size(), 14u + imImageDataObject::GetDibSize(picture));
    ASSERT_TRUE(object.GetDataHere(file.data()));
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');

    // GraphicsMagick reads it as a BMP file.
    lvtest::ScopedTempDir dir;
    ASSERT_TRUE(lvtest::WriteFile(dir.File("paste.bmp"), std::string(file.begin(), file.end())));
    imImage loaded(dir.File("paste.bmp"));
    ASSERT_TRUE(loaded.Ok()) << loaded.GetErrorReason();
    EXPECT_TRUE(SamePixels(loaded.ConvertToImage(), picture));

    // And a BMP file that GraphicsMagick wrote is taken back.
    imtest::WriteOptions bmp;
    bmp.format = "BMP3";
    const std::string written = imtest::FixtureBytes(picture, bmp);
    imImageDataObject receiver;
    ASSERT_TRUE(receiver.SetData(written.size(), written.data()));
    EXPECT_TRUE(SamePixels(receiver.GetImage(), picture));

    // A file header with a bad magic or a pixel offset past the end is refused.
    Bytes wrong = file;
    wrong[0] = 'X';
    EXPECT_FALSE(receiver.SetData(wrong.size(), wrong.data()));
    wrong = file;
    // Offset 10 holds the position of the pixels. This file has 14 + 40 + 5 * 20 = 154 bytes, so
    // 100000 lies far outside it.
    Put32(wrong, 10, 100000);
    EXPECT_FALSE(receiver.SetData(wrong.size(), wrong.data()));
    // Five bytes can't hold the 14-byte file header, even though they begin with the right magic.
    EXPECT_FALSE(receiver.SetData(5, file.data()));
    // Refused data leaves the picture accepted earlier in place.
    EXPECT_TRUE(SamePixels(receiver.GetImage(), picture));
}

TEST(ImageDataObject, EmptyObjectsAndSetImage) {
    imImageDataObject empty;
    EXPECT_EQ(empty.GetDataSize(), 0u);
    unsigned char byte = 0;
    EXPECT_FALSE(empty.GetDataHere(&byte));
    empty.SetImage(Distinct(2, 2));
    // An invalid wxImage is ignored and does not empty the object, so the 2 x 2 picture stays.
    empty.SetImage(wxImage());
    EXPECT_EQ(empty.GetImage().GetSize(), wxSize(2, 2));
}

TEST(ImageDataObject, PngFormKeepsAlpha) {
    wxImage picture = Distinct(4, 3);
    picture.InitAlpha();
    // InitAlpha makes every pixel opaque; this single different value shows whether alpha survives
    // and lands on the right pixel.
    picture.SetAlpha(2, 1, 9);
    imImageDataObject png(picture, imImageDataObject::Png);
    EXPECT_EQ(png.GetFormat().GetId(), "image/png");
    Bytes bytes(png.GetDataSize());
    ASSERT_GT(bytes.size(), 8u);
    ASSERT_TRUE(png.GetDataHere(bytes.data()));
    imImageDataObject receiver(imImageDataObject::Png);
    ASSERT_TRUE(receiver.SetData(bytes.size(), bytes.data()));
    EXPECT_TRUE(SamePixels(receiver.GetImage(), picture));
    EXPECT_EQ(receiver.GetImage().GetAlpha(2, 1), 9);
    // Four bytes are less than the 8-byte PNG signature.
    EXPECT_FALSE(receiver.SetData(4, bytes.data()));
}

TEST(ImageDataObject, ClipboardOffersBothFormsAndPastesBack) {
    if (!wxTheClipboard->Open()) GTEST_SKIP() << "no clipboard";
    const wxImage picture = QuadrantImage(12, 10);
    // The clipboard takes ownership of the data object, so the test must not delete it.
    ASSERT_TRUE(wxTheClipboard->SetData(new imImageClipboardData(picture)));
    wxTheClipboard->Close();

    ASSERT_TRUE(wxTheClipboard->Open());
    EXPECT_TRUE(wxTheClipboard->IsSupported(wxDataFormat(wxDF_BITMAP)));
    EXPECT_TRUE(wxTheClipboard->IsSupported(imImageDataObject::BitmapFileFormat()));
    imImageClipboardData pasted;
    ASSERT_TRUE(wxTheClipboard->GetData(pasted));
    // Asks for the BMP file form alone, so that form is checked apart from whatever the composite
    // object picks.
    imImageDataObject bmpOnly;
    ASSERT_TRUE(wxTheClipboard->GetData(bmpOnly));
    // Clearing comes before the comparisons, so the test picture does not stay on the user's
    // clipboard.
    wxTheClipboard->Clear();
    wxTheClipboard->Close();
    EXPECT_TRUE(SamePixels(pasted.GetImage(), picture));
    EXPECT_TRUE(SamePixels(bmpOnly.GetImage(), picture));
}
