// Stored thumbnails of 12-megapixel JPEGs (4000 x 3000, quality 90, made
// here): the program's road (ReadThumbnailImage, then EncodeThumbnail) beside
// the library's floor measured in the same run: a C-API read with the same
// size hint on one thread, the scale to the fitted size and the JPEG encode
// into memory.
//
//   thumbnails [--files N] [--rounds N]
//
// Each figure is the median over every file and round; floor and road
// alternate file by file so that drift hits both alike. Not run by CI.
#include "app/thumbnail_helpers.h"
#include "foundation/image.h"
#include "foundation/memory_setup.h"

#include <magick/api.h>
#include <wx/init.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Millis(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// The vector is taken by value, so sorting leaves the caller's order alone. An even count gives
// the upper of the two middle values: of 4 values, the third. An empty list gives 0.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// The size hint in FloorThumbnail spells out the same box as text; change both together, or floor
// and road no longer do the same work.
constexpr int kBoxWidth = 160;
constexpr int kBoxHeight = 120;

// The floor: what the library itself needs for the same thumbnail.
size_t FloorThumbnail(const std::string& path) {
    ExceptionInfo exception;
    GetExceptionInfo(&exception);
    ImageInfo* info = CloneImageInfo(nullptr);
    std::snprintf(info->filename, sizeof info->filename, "%s", path.c_str());
    // The hint lets the JPEG decoder shrink while it decodes, so the image may arrive smaller than
    // the file's 4000 x 3000. The fit below therefore starts from the size actually read.
    CloneString(&info->size, "160x120");
    Image* image = ReadImage(info, &exception);
    size_t length = 0;
    if (image != nullptr) {
        const wxSize fit = FitThumbnailSize(
            wxSize(static_cast<int>(image->columns), static_cast<int>(image->rows)),
            wxSize(kBoxWidth, kBoxHeight));
        Image* scaled = ScaleImage(image, static_cast<unsigned long>(fit.x),
                                   static_cast<unsigned long>(fit.y), &exception);
        if (scaled != nullptr) {
            // ImageToBlob takes the output format from the image's `magick` field.
            std::strcpy(scaled->magick, "JPEG");
            ImageInfo* write = CloneImageInfo(nullptr);
            void* blob = ImageToBlob(write, scaled, &length, &exception);
            // Only the length is of use, so the encoded bytes are freed at once.
            MagickFree(blob);
            DestroyImageInfo(write);
            DestroyImage(scaled);
        }
        DestroyImage(image);
    }
    DestroyImageInfo(info);
    DestroyExceptionInfo(&exception);
    // The length is still 0 when the read or the scale failed, which main takes as a failure, as
    // it does a 0 from RoadThumbnail.
    return length;
}

size_t RoadThumbnail(const std::string& path) {
    imImage thumbnail = ReadThumbnailImage(wxString::FromUTF8(path), kBoxWidth, kBoxHeight);
    wxMemoryOutputStream out;
    if (!EncodeThumbnail(thumbnail, out)) return 0;
    return out.GetLength();
}

}  // namespace

int main(int argc, char** argv) {
    KeepFreedFramesForReuse();
    int files = 10;
    int rounds = 3;
    // The bound leaves room for a value after each option, so a lone option at the end is ignored.
    // Text that is not a number reads as 0 and is raised to 1.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--files") == 0) files = std::max(1, std::atoi(argv[++i]));
        if (std::strcmp(argv[i], "--rounds") == 0) rounds = std::max(1, std::atoi(argv[++i]));
    }
    wxInitializer wx;
    InitializeMagick(argv[0]);

    // mkdtemp writes the final name over the X's, so this must be a writable array.
    char folder[] = "/tmp/lvthumbs-XXXXXX";
    if (::mkdtemp(folder) == nullptr) return 2;
    std::vector<std::string> paths;
    {
        // One buffer of 36,000,000 bytes serves every file in turn.
        std::vector<unsigned char> pixels(4000u * 3000u * 3u);
        for (int f = 0; f < files; ++f) {
            // Each file gets its own seed, so the pictures differ but come out the same on every
            // run.
            unsigned int seed = 12345u + static_cast<unsigned int>(f);
            for (size_t p = 0; p < pixels.size(); ++p) {
                seed = seed * 1103515245u + 12345u;
                // p counts bytes: p = 12001 is channel 1 of pixel 4000, which is x = 0, y = 1.
                const size_t x = (p / 3) % 4000, y = (p / 3) / 4000;
                // The gradient climbs faster in the later channels and wraps past 255 in the cast;
                // the top four bits of the seed add noise of 0 to 15.
                pixels[p] =
                    static_cast<unsigned char>((x * (p % 3 + 1) + y + f * 7) / 16 + (seed >> 28));
            }
            imImage picture;
            const std::string path = std::string(folder) + "/p" + std::to_string(f) + ".jpg";
            if (!picture.Create(4000, 3000, "RGB", CharPixel, pixels.data()) ||
                !picture.SaveFile(wxString::FromUTF8(path), "JPEG", 90))
                return 2;
            paths.push_back(path);
        }
    }

    std::vector<double> floorMs, roadMs;
    // The limit is kept so that it can be put back before each road measurement; the floor runs on
    // one thread, the road on the normal number. Both switches happen outside the timed spans.
    const magick_int64_t threads = GetMagickResourceLimit(ThreadsResource);
    for (int r = 0; r < rounds; ++r) {
        for (const std::string& path : paths) {
            SetMagickResourceLimit(ThreadsResource, 1);
            Clock::time_point t0 = Clock::now();
            const size_t floorBytes = FloorThumbnail(path);
            floorMs.push_back(Millis(Clock::now() - t0));
            SetMagickResourceLimit(ThreadsResource, threads);
            t0 = Clock::now();
            const size_t roadBytes = RoadThumbnail(path);
            roadMs.push_back(Millis(Clock::now() - t0));
            if (floorBytes == 0 || roadBytes == 0) {
                std::fprintf(stderr, "a thumbnail failed for %s\n", path.c_str());
                return 1;
            }
        }
    }
    // By default each median covers 10 files x 3 rounds = 30 times.
    const double floor = Median(floorMs);
    const double road = Median(roadMs);
    std::printf("thumbnails of 4000x3000 JPEGs (q90) into %dx%d, %d files x %d rounds\n", kBoxWidth,
                kBoxHeight, files, rounds);
    std::printf("  floor (read with size hint, 1 thread, scale, JPEG encode): %7.2f ms\n", floor);
    std::printf("  ours  (ReadThumbnailImage + EncodeThumbnail):              %7.2f ms\n", road);
    // A floor of 20 ms and a road of 21 ms print 1.050; a floor of 0 prints 0 and avoids the
    // division.
    std::printf("  ratio ours / floor: %.3f (goal <= 1.1)\n", floor > 0 ? road / floor : 0.0);
    // rmdir removes only an empty folder, so the pictures go first.
    for (const std::string& path : paths) ::unlink(path.c_str());
    ::rmdir(folder);
    DestroyMagick();
    return 0;
}
