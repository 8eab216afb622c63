// imImageDataObject and imImageClipboardData; the block layout is in
// image_data_object.h.
#include "foundation/image_data_object.h"

#include <wx/log.h>
#include <wx/mstream.h>

#include <cstdint>
#include <cstring>

namespace {

// Converts wxImage pixels to and from 24-bit bitmap data, and caches a PNG encoding of the same
// picture. Both ways of reading a bitmap, the bare block and the BMP file, end in DecodeDib, while
// both ways of writing one end in WriteDib. A caller asks for the size first and then passes a
// buffer of at least that size, since the writing functions get no length to check. Whatever
// replaces the held image also clears the PNG cache, so the two cannot disagree. The composite at
// the end holds one object per form and picks between them when the picture is read.
const size_t kInfoHeaderSize = 40;
const size_t kFileHeaderSize = 14;

uint32_t Read32(const unsigned char* p) {
    // Each byte is widened before its shift: left as a promoted int, a top byte of 128 or more
    // shifted by 24 would not fit in the signed type.
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

uint16_t Read16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

void Write32(unsigned char* p, uint32_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
    p[2] = static_cast<unsigned char>(v >> 16);
    p[3] = static_cast<unsigned char>(v >> 24);
}

void Write16(unsigned char* p, uint16_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}

uint64_t Stride(uint64_t width) {
    // Rounds a row of 3-byte pixels up to whole 4-byte units: width 5 needs 15 bytes, and 18 / 4 *
    // 4 gives 16; width 4 needs 12 and stays at 12.
    return (3 * width + 3) / 4 * 4;
}

// Reads the block; pixelOffset, when not 0, is where the rows start (a BMP
// file header names it), else they follow the header and colour table.
bool DecodeDib(const unsigned char* block, size_t length, uint64_t pixelOffset, wxImage* image) {
    if (block == nullptr || length < kInfoHeaderSize) return false;
    const uint32_t headerSize = Read32(block);
    const int32_t width = static_cast<int32_t>(Read32(block + 4));
    const int32_t height = static_cast<int32_t>(Read32(block + 8));
    const uint16_t bitCount = Read16(block + 14);
    const uint32_t compression = Read32(block + 16);
    const uint32_t coloursUsed = Read32(block + 32);
    if (bitCount != 24 || compression != 0) return false;
    if (headerSize < kInfoHeaderSize || headerSize > length) return false;
    if (width <= 0 || height == 0 || height == INT32_MIN) return false;

    const uint64_t rows = height < 0 ? static_cast<uint64_t>(-static_cast<int64_t>(height))
                                     : static_cast<uint64_t>(height);
    const uint64_t stride = Stride(static_cast<uint64_t>(width));
    // The sum is made in 64 bits because coloursUsed comes from the input: 0x40000001 entries
    // times 4 would wrap to 4 in 32 bits and pass the range check below.
    const uint64_t start =
        pixelOffset != 0 ? pixelOffset : uint64_t{headerSize} + uint64_t{coloursUsed} * 4;
    // Keeps the rows from overlapping the header, and ensures that length - start in the next
    // check cannot wrap below zero.
    if (start < headerSize || start > length) return false;
    // rows * stride cannot overflow: both are below 2^34.
    if (rows * stride > length - start) return false;
    // wxImage takes its height as an int, so the cast in Create must not lose bits.
    if (rows > static_cast<uint64_t>(INT32_MAX)) return false;

    // Decoding goes into a local image, so the caller's image is assigned only after every check
    // and the allocation have succeeded.
    wxImage decoded;
    {
        wxLogNull quiet;
        // Passing false skips clearing the new pixels; the loop below overwrites every one of
        // them.
        if (!decoded.Create(width, static_cast<int>(rows), false)) return false;
    }
    unsigned char* out = decoded.GetData();
    const bool bottomUp = height > 0;
    for (uint64_t r = 0; r < rows; ++r) {
        const unsigned char* in = block + start + r * stride;
        // With 3 bottom-up rows, stored row 0 goes to y = 2 and stored row 2 to y = 0.
        const uint64_t y = bottomUp ? rows - 1 - r : r;
        unsigned char* dst = out + y * static_cast<uint64_t>(width) * 3;
        for (int32_t x = 0; x < width; ++x) {
            dst[3 * x] = in[3 * x + 2];
            dst[3 * x + 1] = in[3 * x + 1];
            dst[3 * x + 2] = in[3 * x];
        }
    }
    *image = decoded;
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// The block

size_t imImageDataObject::GetDibSize(const wxImage& image) {
    if (!image.IsOk()) return 0;
    // A 2 x 2 image has a stride of 8, so its block takes 40 + 2 * 8 = 56 bytes.
    return kInfoHeaderSize +
           static_cast<size_t>(image.GetHeight()) * Stride(static_cast<uint64_t>(image.GetWidth()));
}

// The buffer must hold GetDibSize(image) bytes.
bool imImageDataObject::WriteDib(const wxImage& image, void* buffer) {
    if (!image.IsOk() || buffer == nullptr) return false;
    unsigned char* block = static_cast<unsigned char*>(buffer);
    const int width = image.GetWidth();
    const int height = image.GetHeight();
    // Zeroing the header first supplies the fields not set below, among them the compression and
    // colour count that DecodeDib reads back.
    std::memset(block, 0, kInfoHeaderSize);
    Write32(block, kInfoHeaderSize);
    Write32(block + 4, static_cast<uint32_t>(width));
    Write32(block + 8, static_cast<uint32_t>(height));
    Write16(block + 12, 1);
    Write16(block + 14, 24);
    const size_t stride = Stride(static_cast<uint64_t>(width));
    const unsigned char* pixels = image.GetData();
    unsigned char* row = block + kInfoHeaderSize;
    // The positive height in the header promises bottom-up rows, so the last image row has to be
    // written first.
    for (int y = height - 1; y >= 0; --y, row += stride) {
        const unsigned char* in = pixels + static_cast<size_t>(y) * width * 3;
        for (int x = 0; x < width; ++x) {
            row[3 * x] = in[3 * x + 2];
            row[3 * x + 1] = in[3 * x + 1];
            row[3 * x + 2] = in[3 * x];
        }
        std::memset(row + 3 * static_cast<size_t>(width), 0,
                    stride - 3 * static_cast<size_t>(width));
    }
    return true;
}

bool imImageDataObject::ReadDib(const void* block, size_t length, wxImage* image) {
    return DecodeDib(static_cast<const unsigned char*>(block), length, 0, image);
}

wxDataFormat imImageDataObject::BitmapFileFormat() {
    return wxDataFormat("image/bmp");
}

// ---------------------------------------------------------------------------
// The data object

imImageDataObject::imImageDataObject(Encoding encoding)
    // wxGTK names "image/png" by its bitmap format.
    : wxDataObjectSimple(encoding == Png ? wxDataFormat(wxDF_BITMAP) : BitmapFileFormat()),
      m_encoding(encoding) {}

imImageDataObject::imImageDataObject(const wxImage& image, Encoding encoding)
    : imImageDataObject(encoding) {
    // Assigned in the body because a delegating constructor cannot also have member initialisers.
    m_image = image;
}

void imImageDataObject::SetImage(const wxImage& image) {
    if (!image.IsOk()) return;
    m_image = image;
    m_png.clear();
}

// An empty cache means not encoded yet. If encoding fails it stays empty, so GetDataSize gives 0,
// GetDataHere returns false, and the next call tries again.
const std::vector<unsigned char>& imImageDataObject::PngBytes() const {
    if (m_png.empty() && m_image.IsOk()) {
        // wxImage takes ownership of the added handler; looking first avoids registering a second
        // one.
        if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
            wxImage::AddHandler(new wxPNGHandler);
        wxMemoryOutputStream out;
        if (m_image.SaveFile(out, wxBITMAP_TYPE_PNG)) {
            m_png.resize(out.GetSize());
            out.CopyTo(m_png.data(), m_png.size());
        }
    }
    return m_png;
}

size_t imImageDataObject::GetDataSize() const {
    if (!m_image.IsOk()) return 0;
    if (m_encoding == Png) return PngBytes().size();
    return kFileHeaderSize + GetDibSize(m_image);
}

bool imImageDataObject::GetDataHere(void* buffer) const {
    if (!m_image.IsOk() || buffer == nullptr) return false;
    unsigned char* out = static_cast<unsigned char*>(buffer);
    if (m_encoding == Png) {
        // These are the cached bytes that GetDataSize measured, so the copy fits a buffer of that
        // size as long as the image has not been replaced in between.
        const std::vector<unsigned char>& png = PngBytes();
        if (png.empty()) return false;
        std::memcpy(out, png.data(), png.size());
        return true;
    }
    const size_t dib = GetDibSize(m_image);
    out[0] = 'B';
    out[1] = 'M';
    Write32(out + 2, static_cast<uint32_t>(kFileHeaderSize + dib));
    Write32(out + 6, 0);
    // The rows start at 14 + 40 = 54, as no colour table is written.
    Write32(out + 10, static_cast<uint32_t>(kFileHeaderSize + kInfoHeaderSize));
    return WriteDib(m_image, out + kFileHeaderSize);
}

bool imImageDataObject::SetData(size_t length, const void* buffer) {
    const unsigned char* in = static_cast<const unsigned char*>(buffer);
    if (in == nullptr) return false;
    wxImage decoded;
    if (m_encoding == Png) {
        if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
            wxImage::AddHandler(new wxPNGHandler);
        wxMemoryInputStream stream(in, length);
        wxLogNull quiet;
        if (!decoded.LoadFile(stream, wxBITMAP_TYPE_PNG)) return false;
    } else {
        if (length < kFileHeaderSize || in[0] != 'B' || in[1] != 'M') return false;
        // The file header names where the rows start, counted from the file's
        // start; 0 leaves it to the bitmap header.
        const uint64_t offset = Read32(in + 10);
        // A nonzero offset below 54 would point into the headers.
        if (offset != 0 && offset < kFileHeaderSize + kInfoHeaderSize) return false;
        // DecodeDib counts from the bitmap header, so the file header's 14 bytes come off: 54
        // becomes 40. Zero is passed on as it is, to keep its meaning of "after the header and
        // colour table".
        if (!DecodeDib(in + kFileHeaderSize, length - kFileHeaderSize,
                       offset != 0 ? offset - kFileHeaderSize : 0, &decoded))
            return false;
    }
    m_image = decoded;
    m_png.clear();
    return true;
}

// ---------------------------------------------------------------------------
// Both forms

imImageClipboardData::imImageClipboardData(const wxImage& image)
    : m_png(new imImageDataObject(image, imImageDataObject::Png)),
      m_bitmap(new imImageDataObject(image, imImageDataObject::BitmapFile)) {
    // The composite owns and deletes the added objects; m_png and m_bitmap are only borrowed
    // pointers, valid for as long as it lives.
    Add(m_png, true);
    Add(m_bitmap);
}

wxImage imImageClipboardData::GetImage() const {
    const wxDataFormat received = GetReceivedFormat();
    // The received format is asked first because both objects may hold pictures, and only one of
    // them was filled by the latest transfer. In any other case PNG is tried first, then the
    // bitmap, whose image may be empty.
    if (received == m_bitmap->GetFormat() && m_bitmap->GetImage().IsOk())
        return m_bitmap->GetImage();
    if (m_png->GetImage().IsOk()) return m_png->GetImage();
    return m_bitmap->GetImage();
}
