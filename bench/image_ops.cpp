// Each imImage operation on a 12-megapixel picture, timed in this process,
// beside the time that `gm convert` takes for the same operation on the same
// file. The gm figure is net: a `gm convert FILE null:` run that does no
// operation is subtracted, so reading the file and starting the program do
// not count. Both use every core.
//
//   image_ops [--repeat N] [--only NAME]
//
// The in-process figure is the best of N runs (default 3); the gm figure the
// best of N runs of each command. Not run by CI.
#include "foundation/image.h"
#include "foundation/memory_setup.h"

#include <magick/api.h>
#include <wx/init.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The conversion to a floating-point duration keeps fractions of a millisecond, so fast operations
// do not round to zero.
double Millis(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// One row of the table that Run walks. The callable takes the shared source picture by non-const
// reference and hands back a new image by value, so every operation and every repeat starts from
// the same object.
struct Op {
    const char* name;
    std::function<imImage(imImage&)> run;
    const char* gmArgs;  // between the input file and "null:"; null: no gm equivalent
};

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid. The names double as keys for --only and must match exactly, spaces and brackets
// included.
const std::vector<Op>& Ops() {
    // Keep both halves of a row in step, since the two sides use different units. Level takes 10
    // and 240 on a 0 to 255 scale, and 10/255 is 3.92%, 240/255 is 94.12%. HSL turns the hue by 30
    // degrees, while -modulate counts 100 as unchanged and 200 as half a turn: 100 + 30/180 * 100
    // is about 117.
    static const std::vector<Op> ops = {
        {"Crop", [](imImage& i) { return i.Crop(500, 500, 2000, 1500); },
         "-crop 2000x1500+500+500"},
        {"Resize (Lanczos)", [](imImage& i) { return i.Resize(2000, 1500, LanczosFilter, 1.0); },
         "-filter Lanczos -resize 2000x1500!"},
        {"Scale", [](imImage& i) { return i.Scale(2000, 1500); }, "-scale 2000x1500!"},
        {"Sample", [](imImage& i) { return i.Sample(2000, 1500); }, "-sample 2000x1500!"},
        {"Flip", [](imImage& i) { return i.Flip(); }, "-flip"},
        {"Flop", [](imImage& i) { return i.Flop(); }, "-flop"},
        {"Rotate 90", [](imImage& i) { return i.Rotate(90); }, "-rotate 90"},
        {"Rotate 33", [](imImage& i) { return i.Rotate(33); }, "-rotate 33"},
        {"Border", [](imImage& i) { return i.Border(20, 20, 255, 0, 0, 255); },
         "-bordercolor red -border 20x20"},
        {"Frame", [](imImage& i) { return i.Frame(20, 20, 5, 5, 128, 128, 128, 255); },
         "-mattecolor gray -frame 10x10+5+5"},
        {"Raise", [](imImage& i) { return i.Raise(10, 10, true); }, "-raise 10x10"},
        {"AddNoise", [](imImage& i) { return i.AddNoise(GaussianNoise); }, "+noise Gaussian"},
        {"Blur", [](imImage& i) { return i.Blur(2, 1); }, "-blur 2x1"},
        {"Charcoal", [](imImage& i) { return i.Charcoal(1, 0.5); }, "-charcoal 1"},
        {"Colorize", [](imImage& i) { return i.Colorize(50, 0, 0, 255); },
         "-fill blue -colorize 50"},
        {"Despeckle", [](imImage& i) { return i.Despeckle(); }, "-despeckle"},
        {"Edge", [](imImage& i) { return i.Edge(1); }, "-edge 1"},
        {"Emboss", [](imImage& i) { return i.Emboss(1, 0.5); }, "-emboss 1"},
        {"Enhance", [](imImage& i) { return i.Enhance(); }, "-enhance"},
        {"GaussianBlur", [](imImage& i) { return i.GaussianBlur(2, 1); }, "-gaussian 2x1"},
        {"Implode", [](imImage& i) { return i.Implode(0.5); }, "-implode 0.5"},
        {"MedianFilter", [](imImage& i) { return i.MedianFilter(1); }, "-median 1"},
        {"MotionBlur", [](imImage& i) { return i.MotionBlur(3, 1, 45); }, "-motion-blur 3x1+45"},
        {"OilPaint", [](imImage& i) { return i.OilPaint(1); }, "-paint 1"},
        {"ReduceNoise", [](imImage& i) { return i.ReduceNoise(1); }, "-noise 1"},
        {"Shade", [](imImage& i) { return i.Shade(true, 30, 30); }, "-shade 30x30"},
        {"Sharpen", [](imImage& i) { return i.Sharpen(1, 0.5); }, "-sharpen 1x0.5"},
        {"Solarize", [](imImage& i) { return i.Solarize(127.5); }, "-solarize 50%"},
        {"Spread", [](imImage& i) { return i.Spread(2); }, "-spread 2"},
        {"Swirl", [](imImage& i) { return i.Swirl(90); }, "-swirl 90"},
        {"ChannelThreshold", [](imImage& i) { return i.ChannelThreshold(128, 128, 128, 0); },
         "-threshold 128,128,128"},
        {"UnsharpMask", [](imImage& i) { return i.UnsharpMask(2, 1, 1.0, 0); }, "-unsharp 2x1+1+0"},
        {"Wave", [](imImage& i) { return i.Wave(3, 20); }, "-wave 3x20"},
        {"Contrast", [](imImage& i) { return i.Contrast(1); }, "-contrast"},
        {"Equalize", [](imImage& i) { return i.Equalize(); }, "-equalize"},
        {"Gamma", [](imImage& i) { return i.Gamma(1.2, 1.2, 1.2); }, "-gamma 1.2"},
        {"Level", [](imImage& i) { return i.Level(10, 1.0, 240); }, "-level 3.92%,1.0,94.12%"},
        {"Negate", [](imImage& i) { return i.Negate(false); }, "-negate"},
        {"Normalize", [](imImage& i) { return i.Normalize(); }, "-normalize"},
        // Our own hexcone routine; -modulate is the library's nearest relative.
        {"HSL (own routine)", [](imImage& i) { return i.HSL(30, 1.2, 1.1); },
         "-modulate 110,120,117"},
        {"Quantize 256", [](imImage& i) { return i.Quantize(256, false); }, "+dither -colors 256"},
        {"ConvertToImage",
         [](imImage& i) {
             // The converted value is dropped, and an empty image satisfies the signature. The
             // null gmArgs of this row keeps Run from counting that empty image as a failure.
             i.ConvertToImage();
             return imImage();
         },
         nullptr},
    };
    return ops;
}

// Wall-clock time of the fastest run, including the shell that std::system starts. The baseline
// pays the same cost, so it cancels in the net figure. The first non-zero exit status ends the
// loop with -1.
double TimeCommand(const std::string& command, int repeat) {
    double best = 1e300;
    for (int r = 0; r < repeat; ++r) {
        const Clock::time_point start = Clock::now();
        if (std::system(command.c_str()) != 0) return -1.0;
        best = std::min(best, Millis(Clock::now() - start));
    }
    return best;
}

// Declared here because main stands before the definition, which reopens the same unnamed
// namespace.
int Run(int repeat, const std::string& only);

}  // namespace

int main(int argc, char** argv) {
    KeepFreedFramesForReuse();
    int repeat = 3;
    std::string only;
    for (int i = 1; i < argc; ++i) {
        // An option given as the last word, without its value, is ignored, as are unknown words.
        if (std::strcmp(argv[i], "--repeat") == 0 && i + 1 < argc)
            repeat = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc)
            only = argv[++i];
    }
    // atoi yields 0 for text that is not a number. At least one run is needed, or the best times
    // would keep their 1e300 start value.
    repeat = std::max(repeat, 1);

    wxInitializer wx;
    InitializeMagick(argv[0]);
    // The images are locals of Run, so they are destroyed on its return, before the library is
    // shut down.
    const int status = Run(repeat, only);
    DestroyMagick();  // after every image is gone
    return status;
}

namespace {

// Returns 2 when the test picture cannot be prepared, otherwise 0. A failed operation is only
// marked in its row and does not change the status.
int Run(int repeat, const std::string& only) {
    // A 4000 x 3000 picture with detail everywhere, as a MIFF file (the
    // cheapest to read), and as JPEG for the scaled load.
    char folder[] = "/tmp/lvbench-XXXXXX";
    // mkdtemp writes the unique name over the X characters, so folder must be a writable array and
    // the paths can be built only afterwards.
    if (::mkdtemp(folder) == nullptr) return 2;
    const std::string miff = std::string(folder) + "/picture.miff";
    const std::string jpeg = std::string(folder) + "/picture.jpg";
    {
        std::vector<unsigned char> pixels(4000u * 3000u * 3u);
        // The fixed seed makes the same picture on every run, so results can be compared between
        // runs.
        unsigned int seed = 12345;
        for (size_t p = 0; p < pixels.size(); ++p) {
            seed = seed * 1103515245u + 12345u;
            const size_t x = (p / 3) % 4000, y = (p / 3) / 4000;
            // A ramp per channel plus noise of 0 to 15 from the top four bits of the seed. At x
            // 2000, y 2 the first channel is 2002 / 16 = 125 plus noise; the third is 6002 / 16 =
            // 375 plus noise, which the cast wraps to 119 plus noise.
            pixels[p] = static_cast<unsigned char>((x * (p % 3 + 1) + y) / 16 + (seed >> 28));
        }
        imImage picture;
        if (!picture.Create(4000, 3000, "RGB", CharPixel, pixels.data()) ||
            !picture.SaveFile(miff, "MIFF") || !picture.SaveFile(jpeg, "JPEG", 90)) {
            std::fprintf(stderr, "cannot write the picture in %s\n", folder);
            return 2;
        }
    }
    // Read once, outside all timing, from the same file that the gm commands read.
    imImage source(miff);
    if (!source.Ok()) return 2;

    const std::string gm = "gm convert " + miff + " ";
    const double baseline = TimeCommand(gm + "null:", repeat);
    std::printf(
        "12-megapixel picture (4000 x 3000); best of %d; gm baseline (read, no "
        "operation) %.1f ms is subtracted from the gm column\n\n",
        repeat, baseline);
    std::printf("%-20s %12s %12s %8s\n", "operation", "imImage ms", "gm net ms", "ratio");

    for (const Op& op : Ops()) {
        // LoadScaled is not in the table, so that name skips every row here and reaches only the
        // last block.
        if (!only.empty() && only != op.name) continue;
        double best = 1e300;
        bool ok = true;
        for (int r = 0; r < repeat; ++r) {
            const Clock::time_point start = Clock::now();
            imImage result = op.run(source);
            // The clock is read while result is still alive, so freeing it is not counted.
            best = std::min(best, Millis(Clock::now() - start));
            if (op.gmArgs != nullptr && !result.Ok()) ok = false;
        }
        if (op.gmArgs == nullptr) {
            std::printf("%-20s %12.1f %12s %8s\n", op.name, best, "-", "-");
            continue;
        }
        const double command = TimeCommand(gm + op.gmArgs + " null:", repeat);
        // Noise can make this zero or negative for a cheap operation; the ratio is then printed as
        // 0.00. A ratio below 1 means the in-process call was faster.
        const double net = command - baseline;
        std::printf("%-20s %12.1f %12.1f %8.2f%s\n", op.name, best, net, net > 0 ? best / net : 0.0,
                    ok ? "" : "  (operation failed)");
    }

    // The thumbnail path: a scaled load of the JPEG, single-threaded.
    if (only.empty() || only == "LoadScaled") {
        double best = 1e300;
        for (int r = 0; r < repeat; ++r) {
            const Clock::time_point start = Clock::now();
            imImage thumb = imImage::LoadScaled(jpeg, wxSize(160, 160));
            best = std::min(best, Millis(Clock::now() - start));
        }
        // The 4:3 picture fits a 160 x 160 box as 160 x 120. No baseline is subtracted, because
        // the in-process figure also includes reading the JPEG.
        const double command =
            TimeCommand("gm convert -size 160x160 " + jpeg + " -scale 160x120 null:", repeat);
        std::printf("\n%-20s %12.1f %12.1f %8.2f  (gm time is whole: start, read, scale)\n",
                    "LoadScaled JPEG", best, command, command > 0 ? best / command : 0.0);
    }

    std::string cleanup = std::string("rm -rf ") + folder;
    (void)std::system(cleanup.c_str());
    return 0;
}

}  // namespace
