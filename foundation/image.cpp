// imImage: shared data, loading, saving, pinging, accessors, colour
// reduction and conversion to wxImage/wxBitmap. See image.h for the
// invariants; the hooks and tables live in image_hooks.cpp, the operations in
// image_ops.cpp.
#include "foundation/image.h"

#include "foundation/image_internal.h"
#include "foundation/stream_utils.h"

#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <random>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

wxIMPLEMENT_DYNAMIC_CLASS(imImage, wxObject);

imImage imNullImage;

namespace imdetail {

wxString FromLibraryText(const char* text) {
    if (text == nullptr) return wxString();
    wxString s = wxString::FromUTF8(text);
    if (s.empty() && *text != '\0') s = wxString::From8BitData(text);
    return s;
}

namespace {

bool IsFormatName(const wxString& format) {
    for (wxUniChar c : format) {
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
              c == '-' || c == '_'))
            return false;
    }
    return true;
}

}  // namespace

bool LibraryPath(const wxString& fileName, const wxString& format, wxString* path) {
    if (!IsFormatName(format)) return false;
    wxString plain = fileName;
    if (!plain.empty() && !plain.StartsWith("/")) plain = "./" + plain;
    *path = format.empty() ? plain : format + ":" + plain;
    return true;
}

bool CopyToField(char* field, const wxString& text) {
    const wxCharBuffer bytes = text.fn_str();
    const char* data = bytes.data();
    if (data == nullptr) data = "";
    const size_t length = std::strlen(data);
    if (length >= MaxTextExtent) return false;
    // A name that does not convert to the file-name encoding is refused too.
    if (length == 0 && !text.empty()) return false;
    std::memcpy(field, data, length + 1);
    return true;
}

void ThrowBadName(ExceptionInfo* exception, const wxString& name) {
    Throw(exception, OptionError, "File or format name is too long or malformed",
          static_cast<const char*>(name.utf8_str()));
}

}  // namespace imdetail

using imdetail::CopyToField;
using imdetail::FromLibraryText;
using imdetail::LibraryPath;
using imdetail::ScopedException;

namespace {

const size_t kCopyChunk = 16384;

// True when the bytes start like a JPEG file (SOI marker and a segment).
bool LooksLikeJpeg(const unsigned char* bytes, size_t length) {
    return length >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

bool FileLooksLikeJpeg(const wxString& fileName) {
    unsigned char head[3] = {0, 0, 0};
    FILE* fp = std::fopen(fileName.fn_str(), "rb");
    if (fp == nullptr) return false;
    const size_t n = std::fread(head, 1, sizeof head, fp);
    std::fclose(fp);
    return LooksLikeJpeg(head, n);
}

bool IsJpegFormat(const wxString& format) {
    return format.CmpNoCase("JPEG") == 0 || format.CmpNoCase("JPG") == 0;
}

// Writes length bytes to fd; false on any short or failed write.
bool WriteAll(int fd, const unsigned char* data, size_t length) {
    while (length > 0) {
        const ssize_t n = ::write(fd, data, length);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        length -= static_cast<size_t>(n);
    }
    return true;
}

// Writes the bytes into something that is not a regular file (a device or a
// pipe), checking every write and the close.
bool WriteSpecialFile(const wxString& path, const unsigned char* data, size_t length,
                      wxString* error) {
    const int fd = ::open(path.fn_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    bool ok = fd >= 0 && WriteAll(fd, data, length);
    int saved = errno;
    if (fd >= 0 && ::close(fd) != 0 && ok) {
        ok = false;
        saved = errno;
    }
    if (!ok)
        *error = wxString::Format("cannot write '%s': %s", path, wxString(std::strerror(saved)));
    return ok;
}

// Writes the bytes to a new file beside path and renames it over path once
// every write, the flush to disk and the close have succeeded. A symbolic
// link is followed, so the file it names is replaced. An existing target
// keeps its permission bits. On failure nothing is left behind, path is as
// it was, and *error names the fault.
bool ReplaceFileWith(const wxString& path, const unsigned char* data, size_t length,
                     wxString* error) {
    wxString target = path;
    struct stat st;
    bool exists = ::stat(path.fn_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) return WriteSpecialFile(path, data, length, error);
    if (exists) {
        char* real = ::realpath(path.fn_str(), nullptr);
        if (real != nullptr) {
            target = wxString(real, wxConvFile);
            std::free(real);
        }
    }
    wxFileName name(target);
    const wxString folder = name.GetPath().empty() ? wxString(".") : name.GetPath();

    std::random_device random;
    wxString temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = wxString::Format("%s/.%s.%08x.part", folder, name.GetFullName(),
                                static_cast<unsigned int>(random()));
        // 0666 less the umask, as for any new file.
        fd = ::open(temp.fn_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        *error = wxString::Format("cannot create a file in '%s': %s", folder,
                                  wxString(std::strerror(errno)));
        return false;
    }
    bool ok = WriteAll(fd, data, length);
    int saved = errno;
    if (ok && exists) (void)::fchmod(fd, st.st_mode & 07777);
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        saved = errno;
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        saved = errno;
    }
    if (ok && ::rename(temp.fn_str(), target.fn_str()) != 0) {
        ok = false;
        saved = errno;
    }
    if (!ok) {
        ::unlink(temp.fn_str());
        *error = wxString::Format("cannot write '%s': %s", path, wxString(std::strerror(saved)));
    }
    return ok;
}

// Sample size in bytes of one value of the storage type.
size_t StorageSize(StorageType storage) {
    switch (storage) {
        case CharPixel:
            return sizeof(unsigned char);
        case ShortPixel:
            return sizeof(unsigned short);
        case IntegerPixel:
            return sizeof(unsigned int);
        case LongPixel:
            return sizeof(unsigned long);
        case FloatPixel:
            return sizeof(float);
        case DoublePixel:
            return sizeof(double);
    }
    return 1;
}

// The first frame of the data: the list's head, or the wrapped image.
Image* FirstFrame(const imImageRefData* data) {
    return data->m_images != nullptr ? data->m_images : data->m_image;
}

}  // namespace

// ---------------------------------------------------------------------------
// Shared data

imImageRefData::imImageRefData()
    : m_imageInfo(nullptr),
      m_images(nullptr),
      m_image(nullptr),
      m_errorSeverity(UndefinedException),
      m_ok(false) {}

imImageRefData::~imImageRefData() {
    if (m_images != nullptr) DestroyImageList(m_images);
    if (m_imageInfo != nullptr) DestroyImageInfo(m_imageInfo);
}

// ---------------------------------------------------------------------------
// Construction

imImage::imImage() {
    m_refData = new imImageRefData;
}

imImage::imImage(int width, int height, const wxString& map, StorageType storage) {
    Create(width, height, map, storage, nullptr);
}

imImage::imImage(const wxString& fileName, const wxString& format, int subimage, int subrange,
                 int width, int height) {
    LoadFile(fileName, format, subimage, subrange, width, height, nullptr, 0);
}

imImage::imImage(wxInputStream& stream, const wxString& format, int subimage, int subrange,
                 int width, int height) {
    LoadFile(stream, format, subimage, subrange, width, height);
}

imImage::imImage(const imImage& other) : wxObject() {
    Ref(other);
}

imImage::imImage(const imImage* other) {
    if (other != nullptr) Ref(*other);
}

imImage::imImage(Image* image) {
    imImageRefData* data = new imImageRefData;
    m_refData = data;
    data->m_image = image;
    data->m_ok = image != nullptr;
}

imImage::imImage(const wxImage& image) {
    if (!image.IsOk()) return;
    if (!image.HasAlpha() && !image.HasMask()) {
        Create(image.GetWidth(), image.GetHeight(), "RGB", CharPixel, image.GetData());
        return;
    }
    wxImage withAlpha = image;
    if (!withAlpha.HasAlpha()) {
        withAlpha = image.Copy();
        withAlpha.InitAlpha();  // turns the mask into alpha
    }
    const size_t count = static_cast<size_t>(image.GetWidth()) * image.GetHeight();
    unsigned char* rgba = new (std::nothrow) unsigned char[count * 4];
    if (rgba == nullptr) return;
    const unsigned char* rgb = withAlpha.GetData();
    const unsigned char* alpha = withAlpha.GetAlpha();
    for (size_t i = 0; i < count; ++i) {
        rgba[4 * i] = rgb[3 * i];
        rgba[4 * i + 1] = rgb[3 * i + 1];
        rgba[4 * i + 2] = rgb[3 * i + 2];
        rgba[4 * i + 3] = alpha[i];
    }
    Create(image.GetWidth(), image.GetHeight(), "RGBA", CharPixel, rgba);
    delete[] rgba;
}

imImage::~imImage() = default;

imImage& imImage::operator=(const imImage& other) {
    if (*this != other) Ref(other);
    return *this;
}

imImageRefData* imImage::ResetData() {
    UnRef();
    imImageRefData* data = new imImageRefData;
    m_refData = data;
    return data;
}

bool imImage::Create(int width, int height, const wxString& map, StorageType storage,
                     const void* pixels) {
    ScopedException exception;
    imImageRefData* data = ResetData();
    data->m_imageInfo = CloneImageInfo(nullptr);

    const wxCharBuffer mapBytes = map.utf8_str();
    const size_t channels = std::strlen(mapBytes.data());
    const size_t sample = StorageSize(storage);
    // Overflow-safe size of width x height x channels x sample.
    size_t bytes = 0;
    bool sizeOk = width > 0 && height > 0 && channels > 0 && channels < 16;
    if (sizeOk) {
        const size_t perPixel = channels * sample;
        const size_t limit = static_cast<size_t>(-1) / perPixel;
        const size_t w = static_cast<size_t>(width);
        const size_t h = static_cast<size_t>(height);
        sizeOk = w <= limit / h;
        if (sizeOk) bytes = w * h * perPixel;
    }
    unsigned char* buffer = sizeOk ? new (std::nothrow) unsigned char[bytes] : nullptr;
    Image* image = nullptr;
    if (buffer != nullptr) {
        if (pixels != nullptr)
            std::memcpy(buffer, pixels, bytes);
        else
            std::memset(buffer, 0, bytes);
        image =
            ConstituteImage(static_cast<unsigned long>(width), static_cast<unsigned long>(height),
                            mapBytes.data(), storage, buffer, exception.Get());
        delete[] buffer;
    }
    if (image == nullptr) {
        UnRef();
        return false;
    }
    data->m_images = image;
    data->m_image = image;
    data->m_ok = true;
    KeepException(exception.Get());
    return true;
}

// ---------------------------------------------------------------------------
// Loading

bool imImage::LoadFile(const wxString& fileName, const wxString& format, int subimage, int subrange,
                       int width, int height, const void* blob, size_t blobLength) {
    ScopedException exception;
    imImageRefData* data = ResetData();
    data->m_fileName = fileName;
    ImageInfo* info = CloneImageInfo(nullptr);
    data->m_imageInfo = info;

    wxString path;
    if (!LibraryPath(fileName, format, &path) || !CopyToField(info->filename, path) ||
        !CopyToField(info->magick, format)) {
        imdetail::ThrowBadName(exception.Get(), fileName);
        KeepException(exception.Get());
        return false;
    }
    info->subimage = static_cast<unsigned long>(std::max(subimage, 0));
    info->subrange = static_cast<unsigned long>(std::max(subrange, 0));

    const bool useBlob = blob != nullptr && blobLength != 0;
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width != 0 || height != 0) {
        bool passHint = true;
        const bool jpeg =
            IsJpegFormat(format) ||
            (format.empty() &&
             (useBlob ? LooksLikeJpeg(static_cast<const unsigned char*>(blob), blobLength)
                      : FileLooksLikeJpeg(fileName)));
        if (jpeg) {
            // The JPEG reader decodes at up to twice the size when the hint is
            // larger than the picture: pass it only when it makes the picture
            // smaller.
            ScopedException pingException;
            ImageInfo* pingInfo = CloneImageInfo(info);
            pingInfo->subimage = 0;
            pingInfo->subrange = 1;
            Image* ping = useBlob ? PingBlob(pingInfo, blob, blobLength, pingException.Get())
                                  : PingImage(pingInfo, pingException.Get());
            passHint = ping != nullptr && static_cast<unsigned long>(width) <= ping->columns &&
                       static_cast<unsigned long>(height) <= ping->rows &&
                       (static_cast<unsigned long>(width) < ping->columns ||
                        static_cast<unsigned long>(height) < ping->rows);
            if (ping != nullptr) DestroyImageList(ping);
            DestroyImageInfo(pingInfo);
        }
        if (passHint) {
            const wxString hint = wxString::Format("%dx%d", width, height);
            CloneString(&info->size, hint.utf8_str());
        }
    }

    Image* images = useBlob ? BlobToImage(info, blob, blobLength, exception.Get())
                            : ReadImage(info, exception.Get());
    data->m_images = images;
    data->m_image = images;
    data->m_ok = images != nullptr;
    KeepException(exception.Get());
    return data->m_ok;
}

bool imImage::LoadFile(wxInputStream& stream, const wxString& format, int subimage, int subrange,
                       int width, int height) {
    const wxString temp = wxFileName::CreateTempFileName(wxEmptyString);
    if (temp.empty() || !StreamToFile(stream, temp)) {
        wxLogError("Unable to copy stream to '%s'", temp);
        if (!temp.empty()) wxRemoveFile(temp);
        return false;
    }
    // A header may declare far more pixels than the data hold; the decoder
    // would set aside memory for all of them before reading a row.
    const wxSize declared = GetImageSize(temp);
    if (ExceedsPixelLimit(declared)) {
        wxRemoveFile(temp);
        ScopedException exception;
        ResetData();
        const wxString detail =
            wxString::Format("%d x %d pixels, more than %llu million", declared.x, declared.y,
                             static_cast<unsigned long long>(GetPixelLimit() / 1000000));
        imdetail::Throw(exception.Get(), ResourceLimitError, "Picture exceeds the pixel limit",
                        detail.utf8_str());
        KeepException(exception.Get());
        return true;
    }
    LoadFile(temp, format, subimage, subrange, width, height, nullptr, 0);
    wxRemoveFile(temp);
    return true;
}

// ---------------------------------------------------------------------------
// Saving

namespace {

// Copies of `frame` and the frames after it, sharing their pixels until a
// copy changes them (the library copies a frame's pixels on its first
// write); the first copy, or null when a copy cannot be made, with the
// failure in `exception`.
Image* CopyFramesFrom(Image* frame, ExceptionInfo* exception) {
    Image* copies = nullptr;
    for (Image* f = frame; f != nullptr; f = f->next) {
        Image* copy = CloneImage(f, 0, 0, MagickTrue, exception);
        if (copy == nullptr) {
            if (copies != nullptr) DestroyImageList(copies);
            return nullptr;
        }
        AppendImageToList(&copies, copy);
    }
    // The library's append leaves the list pointer at the frame it appended.
    // Handed the last frame, the writer would write that frame alone, in the
    // format the frame was read in.
    return copies != nullptr ? GetFirstImageInList(copies) : nullptr;
}

// Whether `magick` names the library's PICT encoder.
bool IsPictEncoder(const char* magick) {
    return ::strcasecmp(magick, "PICT") == 0 || ::strcasecmp(magick, "PCT") == 0;
}

// Encodes the frames from the current one. The encoder is the format that
// info names (a "FORMAT:" prefix of its file name or its magick field), else
// the one the file name's extension names, else the frame's own format; it
// becomes the frame's format. Returns the encoded bytes (MagickFree them), or
// null with the failure in the frame's exception record.
//
// The encoder works on copies of the frames: several encoders change the
// picture they are handed (GIF reduces it to a palette, XBM to two colours),
// and the saved picture stays the one in memory.
unsigned char* Encode(ImageInfo* info, Image* frame, size_t* length) {
    ScopedException exception;
    ImageInfo* probe = CloneImageInfo(info);
    (void)SetImageInfo(probe, MagickTrue, exception.Get());
    if (probe->magick[0] != '\0') std::memcpy(frame->magick, probe->magick, MaxTextExtent);
    DestroyImageInfo(probe);
    if (frame->magick[0] == '\0') {
        imdetail::Throw(&frame->exception, MissingDelegateError,
                        "Neither the format nor the file name names an image format",
                        info->filename);
        return nullptr;
    }
    Image* copies = CopyFramesFrom(frame, exception.Get());
    if (copies == nullptr) {
        CopyException(&frame->exception, exception.Get());
        return nullptr;
    }
    for (Image* f = copies; f != nullptr; f = f->next) {
        // The PNG encoder appends the depth it wrote to an attribute of the
        // frame, and the library reports appending to one that is there (a
        // frame the encoder was handed before) as deprecated on standard
        // error. Each save records its own.
        (void)SetImageAttribute(f, "[png:bit-depth-written]", nullptr);
        // A picture read from a JPEG file keeps JPEG as its compression. The
        // PICT encoder then embeds a JPEG stream, and in this library that
        // path aborts the process; it writes the pixels themselves instead.
        if (IsPictEncoder(frame->magick) && f->compression == JPEGCompression)
            f->compression = UndefinedCompression;
    }
    void* blob = ImageToBlob(info, copies, length, exception.Get());
    if (copies->exception.severity > exception.Get()->severity)
        CopyException(exception.Get(), &copies->exception);
    DestroyImageList(copies);
    if (exception.Get()->severity > frame->exception.severity)
        CopyException(&frame->exception, exception.Get());
    if (blob != nullptr && *length == 0) {
        MagickFree(blob);
        blob = nullptr;
    }
    if (blob == nullptr && frame->exception.severity == UndefinedException)
        imdetail::Throw(&frame->exception, BlobError, "The image library wrote no data",
                        info->filename);
    return static_cast<unsigned char*>(blob);
}

}  // namespace

bool imImage::SaveFile(const wxString& fileName, const wxString& format, int quality) {
    if (!Ok()) return false;
    imImageRefData* data = Data();
    data->m_fileName = fileName;
    if (data->m_imageInfo == nullptr) data->m_imageInfo = CloneImageInfo(nullptr);
    ImageInfo* info = data->m_imageInfo;
    Image* frame = data->m_image;

    wxString path;
    bool ok = LibraryPath(fileName, format, &path) && CopyToField(info->filename, path) &&
              CopyToField(info->magick, format);
    if (!ok) {
        imdetail::ThrowBadName(&frame->exception, fileName);
    } else {
        if (quality != 0) info->quality = static_cast<unsigned long>(std::max(quality, 0));
        CopyToField(frame->filename, path);
        size_t length = 0;
        unsigned char* blob = Encode(info, frame, &length);
        ok = blob != nullptr;
        if (ok) {
            wxString error;
            ok = ReplaceFileWith(fileName, blob, length, &error);
            if (!ok)
                imdetail::Throw(&frame->exception, FileOpenError, "Unable to write file",
                                error.utf8_str());
            MagickFree(blob);
        }
    }
    if (!ok) {
        wxLogError("wxImage::SaveFile(%s, %s) Error: %s, %s", fileName, format,
                   FromLibraryText(frame->exception.reason),
                   FromLibraryText(frame->exception.description));
    }
    KeepException(nullptr);
    return ok;
}

bool imImage::SaveFile(wxOutputStream& stream, const wxString& format, int quality) {
    if (!Ok()) return false;
    imImageRefData* data = Data();
    if (data->m_imageInfo == nullptr) data->m_imageInfo = CloneImageInfo(nullptr);
    ImageInfo* info = data->m_imageInfo;
    Image* frame = data->m_image;

    // No file is involved: the format alone picks the encoder (the frame's
    // own format when none is given).
    wxString path;
    bool ok = LibraryPath(wxEmptyString, format, &path) && CopyToField(info->magick, format);
    if (!ok) {
        imdetail::ThrowBadName(&frame->exception, format);
    } else {
        CopyToField(info->filename, path);
        if (quality != 0) info->quality = static_cast<unsigned long>(std::max(quality, 0));
        CopyToField(frame->filename, path);
        size_t length = 0;
        unsigned char* blob = Encode(info, frame, &length);
        ok = blob != nullptr;
        if (ok) {
            stream.Write(blob, length);
            ok = stream.LastWrite() == length && stream.IsOk();
            if (!ok)
                imdetail::Throw(&frame->exception, BlobError, "Unable to write to the stream",
                                format.utf8_str());
            MagickFree(blob);
        }
    }
    if (!ok) {
        wxLogError("wxImage::SaveFile(%s, %s) Error: %s, %s", "stream", format,
                   FromLibraryText(frame->exception.reason),
                   FromLibraryText(frame->exception.description));
    }
    KeepException(nullptr);
    return ok;
}

// ---------------------------------------------------------------------------
// Pinging and copying

namespace {

// Pings the first frame of the file; null when it cannot be pinged. No size
// hint is given: the JPEG reader would report up to twice the size, and a
// format that needs the hint to know its size cannot be pinged, which is the
// answer wanted for it.
Image* PingFirstFrame(const wxString& fileName) {
    wxString path;
    ImageInfo* info = CloneImageInfo(nullptr);
    Image* image = nullptr;
    if (LibraryPath(fileName, wxEmptyString, &path) && CopyToField(info->filename, path)) {
        info->subimage = 0;
        info->subrange = 1;
        ScopedException exception;
        image = PingImage(info, exception.Get());
    }
    DestroyImageInfo(info);
    return image;
}

}  // namespace

wxSize imImage::GetImageSize(const wxString& fileName) {
    Image* image = PingFirstFrame(fileName);
    wxSize size = wxDefaultSize;
    if (image != nullptr && std::strcmp(image->magick, "WPG") != 0 && image->columns > 0 &&
        image->rows > 0 && image->columns <= INT_MAX && image->rows <= INT_MAX)
        size = wxSize(static_cast<int>(image->columns), static_cast<int>(image->rows));
    if (image != nullptr) DestroyImageList(image);
    return size;
}

wxString imImage::GetImageFormat(const wxString& fileName) {
    Image* image = PingFirstFrame(fileName);
    wxString format;
    if (image != nullptr) {
        format = FromLibraryText(image->magick);
        DestroyImageList(image);
    }
    return format;
}

bool imImage::FileToStream(const wxString& fileName, wxOutputStream& stream) {
    wxFFile file;
    {
        wxLogNull quiet;
        if (!file.Open(fileName, "rb")) return false;
    }
    unsigned char buffer[kCopyChunk];
    for (;;) {
        const size_t n = file.Read(buffer, sizeof buffer);
        if (n == 0) break;
        stream.Write(buffer, n);
        if (stream.LastWrite() != n || !stream.IsOk()) return false;
    }
    return !file.Error();
}

bool imImage::StreamToFile(wxInputStream& stream, const wxString& fileName) {
    return kvStreamToFile(stream, fileName);
}

// ---------------------------------------------------------------------------
// Accessors and setters

bool imImage::Ok() const {
    return Data() != nullptr && Data()->m_ok;
}

int imImage::GetWidth() const {
    return Ok() ? static_cast<int>(Data()->m_image->columns) : 0;
}

int imImage::GetHeight() const {
    return Ok() ? static_cast<int>(Data()->m_image->rows) : 0;
}

size_t imImage::GetMemorySize() const {
    if (!Ok()) return 0;
    return static_cast<size_t>(Data()->m_image->columns) * Data()->m_image->rows *
           sizeof(PixelPacket);
}

double imImage::GetXResolution() const {
    return Ok() ? Data()->m_image->x_resolution : 0.0;
}

ResolutionType imImage::GetResolutionUnits() const {
    return Ok() ? Data()->m_image->units : UndefinedResolution;
}

Image* imImage::GetImage() const {
    return Ok() ? Data()->m_image : nullptr;
}

int imImage::GetFrameCount() const {
    if (!Ok() || Data()->m_images == nullptr) return 0;
    return static_cast<int>(GetImageListLength(Data()->m_images));
}

ImageType imImage::GetImageType() {
    if (!Ok()) return UndefinedType;
    ScopedException exception;
    const ImageType type = ::GetImageType(FirstFrame(Data()), exception.Get());
    KeepException(exception.Get());
    return type;
}

int imImage::GetDepth() {
    if (!Ok()) return 0;
    ScopedException exception;
    const unsigned long depth = GetImageDepth(FirstFrame(Data()), exception.Get());
    KeepException(exception.Get());
    return static_cast<int>(depth);
}

int imImage::GetColourCount() {
    if (!Ok()) return 0;
    ScopedException exception;
    KeepException(exception.Get());
    const Image* frame = Data()->m_image;
    if (frame->storage_class == PseudoClass) return static_cast<int>(frame->colors);
    // The depth the image is stored with, not the least depth its pixels
    // need (GetDepth): a true-colour picture of black and white has 2^24
    // colours too. Deeper samples count as 8-bit ones.
    const int depth = static_cast<int>(std::min(std::max(frame->depth, 1U), 8U));
    return 1 << (3 * depth);
}

const ImageAttribute* imImage::GetAttribute(const wxString& key) const {
    if (!Ok()) return nullptr;
    return GetImageAttribute(FirstFrame(Data()), key.utf8_str());
}

wxString imImage::GetErrorReason() const {
    return Data() ? Data()->m_errorReason : wxString();
}

wxString imImage::GetErrorDescription() const {
    return Data() ? Data()->m_errorDescription : wxString();
}

ExceptionType imImage::GetErrorSeverity() const {
    return Data() ? Data()->m_errorSeverity : UndefinedException;
}

wxString imImage::GetFileName() const {
    return Data() ? Data()->m_fileName : wxString();
}

void imImage::SetResolution(double x, double y) {
    if (!Ok()) return;
    Unshare();
    if (!Ok()) return;
    Data()->m_image->x_resolution = x;
    Data()->m_image->y_resolution = y;
}

void imImage::SetResolutionUnits(ResolutionType units) {
    if (!Ok()) return;
    Unshare();
    if (!Ok()) return;
    Data()->m_image->units = units;
}

void imImage::SetImageType(ImageType type, int colours) {
    if (!Ok()) return;
    Unshare();
    if (!Ok()) return;
    for (Image* frame = Data()->m_images; frame != nullptr; frame = frame->next) {
        if (colours != 0) frame->colors = static_cast<unsigned long>(colours);
        ::SetImageType(frame, type);
    }
}

void imImage::SetFileName(const wxString& name) {
    if (Data() != nullptr) Data()->m_fileName = name;
}

// ---------------------------------------------------------------------------
// Services for the operations

void imImage::KeepException(ExceptionInfo* exception) {
    imImageRefData* data = Data();
    if (data == nullptr) return;
    if (exception == nullptr) {
        if (data->m_image == nullptr) return;
        exception = &data->m_image->exception;
    }
    if (exception->reason != nullptr) data->m_errorReason = FromLibraryText(exception->reason);
    if (exception->description != nullptr)
        data->m_errorDescription = FromLibraryText(exception->description);
    data->m_errorSeverity = exception->severity;
    imdetail::ResetException(exception);
}

void imImage::AdoptImage(Image* image, ExceptionInfo* exception) {
    if (image != nullptr) {
        imImageRefData* old = Data();
        imImageRefData* data = new imImageRefData;
        if (old != nullptr) {
            data->m_fileName = old->m_fileName;
            data->m_imageInfo = CloneImageInfo(old->m_imageInfo);
        }
        UnRef();
        m_refData = data;
        data->m_images = image;
        data->m_image = image;
        data->m_ok = true;
        if (exception == nullptr) exception = &image->exception;
    }
    if (exception != nullptr) KeepException(exception);
}

void imImage::Unshare() {
    imImageRefData* old = Data();
    if (old == nullptr) return;
    ScopedException exception;
    imImageRefData* data = new imImageRefData;
    data->m_fileName = old->m_fileName;
    data->m_imageInfo = CloneImageInfo(old->m_imageInfo);
    Image* first = FirstFrame(old);
    if (first != nullptr) {
        Image* copy = (old->m_images != nullptr && old->m_images->next != nullptr)
                          ? CloneImageList(old->m_images, exception.Get())
                          : CloneImage(first, 0, 0, 1, exception.Get());
        data->m_images = copy;
        data->m_image = copy;
        data->m_ok = copy != nullptr;
    }
    UnRef();
    m_refData = data;
    KeepException(exception.Get());
}

// ---------------------------------------------------------------------------
// Colour reduction

namespace {

// The current frame's orphan copy, or null; the source frame's record is
// emptied either way.
Image* CloneCurrentFrame(Image* frame) {
    Image* copy = CloneImage(frame, 0, 0, 1, &frame->exception);
    imdetail::ResetException(&frame->exception);
    return copy;
}

}  // namespace

imImage imImage::OrderedDither() {
    imImage result;
    if (!Ok()) return result;
    Image* copy = CloneCurrentFrame(Data()->m_image);
    if (copy == nullptr) return result;
    if (OrderedDitherImage(copy))
        result.AdoptImage(copy, nullptr);
    else
        DestroyImage(copy);
    return result;
}

imImage imImage::Quantize(int colours, bool dither) {
    imImage result;
    if (!Ok()) return result;
    Image* copy = CloneCurrentFrame(Data()->m_image);
    if (copy == nullptr) return result;
    bool ok = true;
    if (copy->colorspace != RGBColorspace) ok = TransformRGBImage(copy, copy->colorspace);
    if (ok) {
        QuantizeInfo quantize;
        GetQuantizeInfo(&quantize);
        quantize.number_colors = static_cast<unsigned long>(std::max(colours, 0));
        quantize.dither = dither ? 1 : 0;
        ok = QuantizeImage(&quantize, copy);
    }
    if (ok)
        result.AdoptImage(copy, nullptr);
    else
        DestroyImage(copy);
    return result;
}

// ---------------------------------------------------------------------------
// Conversion

wxImage imImage::ConvertToImage(double zoom) {
    if (!Ok()) return wxImage();
    // The colour test reads the frame's classification, not its pixels; the
    // error state's severity is reset as by any classification.
    {
        ScopedException empty;
        KeepException(empty.Get());
    }
    Image* frame = Data()->m_image;
    if (frame->colorspace == CMYKColorspace) return wxImage();

    ScopedException exception;
    Image* source = frame;
    Image* sample = nullptr;
    if (zoom != 1.0) {
        const double columns = std::trunc(static_cast<double>(frame->columns) * zoom);
        const double rows = std::trunc(static_cast<double>(frame->rows) * zoom);
        if (!(columns >= 1.0 && rows >= 1.0 && columns <= INT_MAX && rows <= INT_MAX))
            return wxImage();
        sample = SampleImage(frame, static_cast<unsigned long>(columns),
                             static_cast<unsigned long>(rows), exception.Get());
        if (sample == nullptr) return wxImage();
        source = sample;
    }

    wxImage result;
    if (source->columns <= INT_MAX && source->rows <= INT_MAX &&
        result.Create(static_cast<int>(source->columns), static_cast<int>(source->rows), false)) {
        bool ok = DispatchImage(source, 0, 0, source->columns, source->rows, "RGB", CharPixel,
                                result.GetData(), exception.Get()) != MagickFail;
        if (ok && source->matte) {
            result.InitAlpha();
            ok = result.HasAlpha() &&
                 DispatchImage(source, 0, 0, source->columns, source->rows, "A", CharPixel,
                               result.GetAlpha(), exception.Get()) != MagickFail;
        }
        if (!ok) result = wxImage();
    }
    if (sample != nullptr) DestroyImage(sample);
    return result;
}

wxBitmap imImage::ConvertToBitmap(double zoom, int depth) {
    const wxImage image = ConvertToImage(zoom);
    if (!image.IsOk()) return wxBitmap();
    wxBitmap bitmap(image, depth == 0 ? wxBITMAP_SCREEN_DEPTH : depth);
    if (!bitmap.IsOk() && depth == 0) bitmap = wxBitmap(image, 24);
    return bitmap;
}

void imImage::FitSize(int& width, int& height) const {
    imdetail::FitInto(GetWidth(), GetHeight(), width, height);
}

void imdetail::FitInto(double w, double h, int& width, int& height) {
    if (w > h) {
        double r = width / w;
        if (h * r <= height) {
            height = static_cast<int>(h * r);
        } else {
            r = height / h;
            width = static_cast<int>(w * r);
        }
    } else {
        double r = height / h;
        if (w * r <= width) {
            width = static_cast<int>(w * r);
        } else {
            r = width / w;
            height = static_cast<int>(h * r);
        }
    }
    if (width == 0) width = 1;
    if (height == 0) height = 1;
}
