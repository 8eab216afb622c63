// The opening shared by the benchmarks that store 12-megapixel pictures: the
// command-line count, a fresh temporary folder and the test picture (4000 x
// 3000, JPEG quality 90: a gradient with noise, so that it compresses as a
// photograph does). REQUIRES: the image library initialized.
#ifndef BENCH_BENCH_SETUP_H
#define BENCH_BENCH_SETUP_H

#include "foundation/image.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace lvbench {

// The number after `name` on the command line, at least `least`; `fallback`
// when it is not given.
inline int CountOption(int argc, char** argv, const char* name, int fallback, int least) {
    int value = fallback;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0) value = std::max(least, std::atoi(argv[++i]));
    return value;
}

// A new folder "/tmp/" + prefix + "-XXXXXX"; empty when it cannot be made.
inline std::string MakeTempFolder(const char* prefix) {
    std::string pattern = std::string("/tmp/") + prefix + "-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    return ::mkdtemp(name.data()) != nullptr ? std::string(name.data()) : std::string();
}

// The test picture's pixels as RGB bytes, 4000 x 3000.
inline std::vector<unsigned char> TestPixels() {
    std::vector<unsigned char> pixels(4000u * 3000u * 3u);
    unsigned int seed = 777u;
    for (size_t p = 0; p < pixels.size(); ++p) {
        seed = seed * 1103515245u + 12345u;
        const size_t x = (p / 3) % 4000, y = (p / 3) / 4000;
        pixels[p] = static_cast<unsigned char>((x * (p % 3 + 1) + y) / 16 + (seed >> 28));
    }
    return pixels;
}

// Saves `pixels` as a JPEG of `quality`; a smaller `width` x `height` takes
// the first bytes of the same pixels, for a small picture.
inline bool SaveTestPicture(const std::vector<unsigned char>& pixels, const std::string& path,
                            int width = 4000, int height = 3000, int quality = 90) {
    imImage picture;
    return picture.Create(width, height, "RGB", CharPixel, pixels.data()) &&
           picture.SaveFile(wxString::FromUTF8(path), "JPEG", quality);
}

inline std::string ReadWholeFile(const std::string& path) {
    std::string bytes;
    FILE* f = std::fopen(path.c_str(), "rb");
    char buffer[65536];
    size_t n;
    while (f != nullptr && (n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        bytes.append(buffer, n);
    if (f != nullptr) std::fclose(f);
    return bytes;
}

}  // namespace lvbench

#endif  // BENCH_BENCH_SETUP_H
