// The editor benchmarks' shared parts. See picture_bench.h.
#include "picture_bench.h"

#include "foundation/memory_setup.h"
#include "foundation/toolkit_setup.h"

#include <magick/api.h>
#include <wx/app.h>
#include <wx/init.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace lvbench {

// The start value of 1e300 lies above any real time, so the first run replaces it. With `repeat`
// at 0 or below, `run` is never called and 1e300 comes back.
double Best(int repeat, const std::function<void()>& run) {
    double best = 1e300;
    for (int n = 0; n < repeat; ++n) {
        const auto start = Clock::now();
        run();
        best = std::min(best, Millis(Clock::now() - start));
    }
    return best;
}

imImage MakePicture(int width, int height) {
    std::vector<unsigned char> rgb(static_cast<size_t>(width) * height * 3);
    unsigned seed = 12345;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Rows lie one after another without padding: at width 4000, pixel (2, 1) starts at
            // byte (4000 + 2) * 3 = 12006.
            unsigned char* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
            seed = seed * 1103515245u + 12345u;
            const int noise = static_cast<int>((seed >> 16) & 31);
            // The noise adds 0 to 31, and the mask wraps a sum above 255: a gradient of 250 with
            // noise 10 is stored as 4.
            p[0] = static_cast<unsigned char>((x * 255 / width + noise) & 255);
            p[1] = static_cast<unsigned char>((y * 255 / height + noise) & 255);
            p[2] = static_cast<unsigned char>(((x + y) * 128 / (width + height) + noise) & 255);
        }
    }
    imImage image;
    image.Create(width, height, "RGB", CharPixel, rgb.data());
    return image;
}

bool StartPictureBench(int argc, char** argv, bool reuseFrames) {
    if (reuseFrames) KeepFreedFramesForReuse();
    InitializeMagick(argv[0]);
    // As the program does: GTK's overlay bars misbehave on windows the toolkit destroyed.
    UseClassicScrollBars();
    DrawInTheScreensDefaultVisual();
    // The application object must be in place before wxEntryStart, which would otherwise make its
    // own; wxEntryCleanup deletes it.
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "no display: run under xvfb-run -a\n");
        return false;
    }
    return true;
}

void EndPictureBench() {
    DestroyMagick();
    wxEntryCleanup();
}

}  // namespace lvbench
