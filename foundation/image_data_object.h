// Pictures on the clipboard and in drag and drop.
//
// imImageDataObject carries one wxImage (8-bit RGB, rows top to bottom) in one
// clipboard form:
//  - BitmapFile, format "image/bmp": a BMP file, the 14-byte file header
//    followed by the device-independent bitmap block below. This is what
//    other Linux programs paste as BMP.
//  - Png, format "image/png" (wxGTK's wxDF_BITMAP), with the image's alpha
//    channel.
// wxGTK has no Windows DIB clipboard format, so the block only travels inside
// the BMP file. imImageClipboardData offers both forms at once.
//
// The device-independent bitmap block (little-endian):
//
//   OFFSET SIZE FIELD          WRITTEN              READ BACK
//   0      4    biSize         40                   >= 40; colour table and
//                                                   rows start after it
//   4      4    biWidth        width                > 0
//   8      4    biHeight       height (bottom-up)   != 0; > 0 bottom-up rows,
//                                                   < 0 top-down rows
//   12     2    biPlanes       1                    not read
//   14     2    biBitCount     24                   must be 24
//   16     4    biCompression  0 (BI_RGB)           must be 0
//   20     4    biSizeImage    0                    not read
//   24     8    biX/YPelsPerMeter 0                 not read
//   32     4    biClrUsed      0                    4-byte colour-table
//                                                   entries to skip
//   36     4    biClrImportant 0                    not read
//   40     height x stride  rows, blue green red per pixel, padding to stride
//
//   stride = (3 x width + 3) rounded down to a multiple of 4.
//
// Invariants:
//  (1) A block that is read is checked whole before any pixel is copied:
//      every length, offset and dimension is computed in 64 bits and must
//      lie inside the block; a rejected block leaves the object unchanged.
//  (2) Every byte written is defined: row padding is written as 0.
// Threads: main thread (the clipboard's).
#ifndef FOUNDATION_IMAGE_DATA_OBJECT_H
#define FOUNDATION_IMAGE_DATA_OBJECT_H

#include <wx/dataobj.h>
#include <wx/image.h>

#include <cstddef>
#include <vector>

class imImageDataObject : public wxDataObjectSimple {
public:
    enum Encoding { BitmapFile, Png };

    // Empty, for receiving.
    explicit imImageDataObject(Encoding encoding = BitmapFile);
    // Holds the image (shared by the framework's reference counting).
    explicit imImageDataObject(const wxImage& image, Encoding encoding = BitmapFile);

    wxImage GetImage() const { return m_image; }
    // Replaces the image only when image is Ok.
    void SetImage(const wxImage& image);

    // 0 when there is no image.
    size_t GetDataSize() const override;
    // Writes GetDataSize() bytes; false when there is no image.
    bool GetDataHere(void* buffer) const override;
    // Takes a block of this object's form; false (image unchanged) when the
    // block is malformed or not an uncompressed 24-bit bitmap.
    bool SetData(size_t length, const void* buffer) override;

    // The device-independent bitmap block of the table above.
    static size_t GetDibSize(const wxImage& image);  // 0 when not Ok
    static bool WriteDib(const wxImage& image, void* buffer);
    static bool ReadDib(const void* block, size_t length, wxImage* image);

    // "image/bmp".
    static wxDataFormat BitmapFileFormat();

    // The format-taking forms of the framework.
    using wxDataObjectSimple::GetDataHere;
    using wxDataObjectSimple::GetDataSize;
    using wxDataObjectSimple::SetData;

private:
    // The PNG bytes of m_image, made on first use.
    const std::vector<unsigned char>& PngBytes() const;

    wxImage m_image;
    Encoding m_encoding;
    mutable std::vector<unsigned char> m_png;
};

// The picture in both forms, PNG preferred: what a copy command puts on the
// clipboard, and (made empty) what a paste command reads into.
class imImageClipboardData : public wxDataObjectComposite {
public:
    explicit imImageClipboardData(const wxImage& image = wxNullImage);

    // The picture of whichever form was received (or given); empty when none.
    wxImage GetImage() const;

private:
    imImageDataObject* m_png;
    imImageDataObject* m_bitmap;
};

#endif  // FOUNDATION_IMAGE_DATA_OBJECT_H
