// The thumbnail helpers. See thumbnail_helpers.h.
#include "app/thumbnail_helpers.h"

#include "catalog/image_info.h"
#include "catalog/image_types.h"
#include "catalog/photheca.h"

#include <magick/api.h>
#include <wx/filename.h>

#include <memory>
#include <mutex>

namespace {

// Runs the library on one thread while it lives (thumbnail_helpers.h).
class OneLibraryThread {
public:
    // Enter and Leave are tied to the object's lifetime, so every early return in the functions
    // below gives the setting back.
    OneLibraryThread() { ThumbnailThreadsOnce::Enter(); }
    ~OneLibraryThread() { ThumbnailThreadsOnce::Leave(); }
    // A copy would call Leave a second time for a single Enter and upset the count.
    OneLibraryThread(const OneLibraryThread&) = delete;
    OneLibraryThread& operator=(const OneLibraryThread&) = delete;
};

// Guards the count and the saved limit together with the library call, so no thread sees one
// changed without the other.
std::mutex g_threadsMutex;
int g_threadsHolders = 0;
// Meaningful only while g_threadsHolders is above 0.
magick_int64_t g_threadsBefore = 0;

// Cuts toward zero but never below 1: 8192 x 16 fitted into 128 x 128 gives a height of 0.25,
// which becomes 1.
int AtLeastOne(double value) {
    const int side = static_cast<int>(value);
    return side < 1 ? 1 : side;
}

}  // namespace

void ThumbnailThreadsOnce::Enter() {
    std::lock_guard<std::mutex> lock(g_threadsMutex);
    // Only the first holder saves the limit. A nested Enter, as when ReadThumbnailImage calls
    // MakeThumbnailImage, would otherwise save the 1 set here and the old limit would be lost.
    if (g_threadsHolders++ == 0) {
        g_threadsBefore = GetMagickResourceLimit(ThreadsResource);
        SetMagickResourceLimit(ThreadsResource, 1);
    }
}

void ThumbnailThreadsOnce::Leave() {
    std::lock_guard<std::mutex> lock(g_threadsMutex);
    if (--g_threadsHolders == 0) SetMagickResourceLimit(ThreadsResource, g_threadsBefore);
}

wxSize FitThumbnailSize(const wxSize& size, const wxSize& box) {
    const double W = size.x;
    const double H = size.y;
    const double w = box.x;
    const double h = box.y;
    if (size.x <= box.x && size.y <= box.y) return size;
    // Wide pictures try the full box width first: 4096 x 2048 in 128 x 128 gives 128 x 64. If the
    // height then overflows, the height decides: 1024 x 1000 in 256 x 128 would be 250 high, so it
    // becomes 131 x 128.
    if (W > H) {
        const double f = w / W;
        if (h < H * f) return wxSize(AtLeastOne(W * (h / H)), AtLeastOne(h));
        return wxSize(AtLeastOne(w), AtLeastOne(H * f));
    }
    // Tall and square pictures start from the height: 1024 x 1024 in 128 x 256 would be 256 wide,
    // so the width decides and gives 128 x 128.
    const double f = h / H;
    if (w < W * f) return wxSize(AtLeastOne(w), AtLeastOne(H * (w / W)));
    return wxSize(AtLeastOne(W * f), AtLeastOne(h));
}

imImage MakeThumbnailImage(const imImage& image, int maxWidth, int maxHeight) {
    imImage result(image);
    if (!result.Ok()) return result;
    OneLibraryThread oneThread;
    if (result.GetImage()->colorspace != RGBColorspace) result.SetImageType(TrueColorType, 0);
    static const int psd = ImageTypeFromName("PSD");
    // The test against 0 keeps two unknown type names from comparing equal and flattening a file
    // that is no PSD.
    if (result.GetFrameCount() > 1 && psd != 0 &&
        ImageTypeFromName(wxString::FromUTF8(result.GetImage()->magick)) == psd) {
        result = result.Flatten();
        if (!result.Ok()) return imImage();
    }
    // Measured after the flatten, which may have replaced the frames.
    const wxSize size(result.GetWidth(), result.GetHeight());
    if (size.x > maxWidth || size.y > maxHeight) {
        result = result.Scale(FitThumbnailSize(size, wxSize(maxWidth, maxHeight)));
        if (!result.Ok()) return imImage();
    }
    return result;
}

imImage ReadThumbnailImage(const wxString& path, int maxWidth, int maxHeight,
                           ThumbnailReadNotes* notes) {
    ThumbnailReadNotes local;
    if (notes == nullptr) notes = &local;
    // The caller's ping is copied out before the notes are reset, which would wipe it; the file is
    // then not pinged a second time.
    const wxSize pinged = notes->declared;
    const bool hasPing = notes->pinged;
    *notes = ThumbnailReadNotes();
    // A header may declare far more pixels than the file holds; the decoder
    // would set aside memory for all of them before reading a row.
    notes->pinged = true;
    notes->declared = hasPing ? pinged : imImage::GetImageSize(path);
    if (imImage::ExceedsPixelLimit(notes->declared)) {
        notes->tooLarge = true;
        return imImage();
    }
    OneLibraryThread oneThread;
    imImage image;
    if (!image.LoadFile(path, ImageTypeNameOfFile(path), 0, 0, maxWidth, maxHeight))
        return imImage();
    const ExceptionType severity = image.GetErrorSeverity();
    // Only the warning range counts as damage: the picture was read and is still used, and the
    // notes carry the reason.
    if (image.Ok() && severity >= WarningException && severity < ErrorException) {
        notes->damage = image.GetErrorReason();
        if (!image.GetErrorDescription().empty())
            notes->damage += " (" + image.GetErrorDescription() + ")";
    }
    // The size hint need not bring the picture down to the box, so the exact fit is made here.
    return MakeThumbnailImage(image, maxWidth, maxHeight);
}

bool EncodeThumbnail(imImage& thumbnail, wxMemoryOutputStream& out) {
    if (!thumbnail.Ok()) return false;
    // Changes the caller's image: its profiles are gone even if the encode below fails.
    thumbnail.Profile("*", nullptr, 0);
    return thumbnail.SaveFile(out, ImageTypeName(ImageTypeFromName("JPEG")), 0);
}

bool RebuildThumbnail(ptPhotheca* catalog, long id) {
    if (catalog == nullptr) return false;
    // The catalog hands over both the record and the stream, and they are freed on every return.
    std::unique_ptr<ptImageInfo> record(catalog->GetImageInfo(id));
    if (!record) return false;
    std::unique_ptr<wxInputStream> data(catalog->GetImageStream(id, nullptr));
    if (!data) return false;
    const wxSize box = catalog->GetThumbDimensions();
    const char* format = ImageTypeName(record->GetImageType());
    imImage image;
    {
        // Decoded as an insert decodes it: with the size hint, on one thread.
        OneLibraryThread oneThread;
        // A type without a name passes an empty format, which leaves the library to tell it from
        // the data.
        if (!image.LoadFile(*data, format != nullptr ? wxString(format) : wxString(), 0, 0, box.x,
                            box.y) ||
            !image.Ok())
            return false;
    }
    // Closes the stream on the entry's data before the catalog is asked to write to the same
    // entry.
    data.reset();
    imImage thumbnail = MakeThumbnailImage(image, box.x, box.y);
    wxMemoryOutputStream encoded;
    if (!EncodeThumbnail(thumbnail, encoded)) return false;
    wxMemoryInputStream stream(encoded);
    return catalog->StoreThumbnail(id, &stream);
}
