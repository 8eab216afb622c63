// Each of the editor's 38 edit commands on a 12-megapixel picture, beside the
// image library's own call on the same picture in the same run, and a frame
// copy beside a plain memcpy of the pixels.
//
//   editor [--repeat N] [--only NAME] [--no-reuse]
//
// A command's time is its Submit to the document's history (progress
// monitor, the operation, the before-image, the history's bookkeeping); the
// library figure is the imImage operation alone. ratio = command / library;
// the goal is at most 1.05 (an undoable command costs its operation and
// nothing more: the before-image is shared, never copied). The frame copy
// (imImage::Unshare with its pixels touched) should stay within 3 x memcpy.
//
// --no-reuse skips the allocator set-up of main(), to show what freed frames
// cost when glibc unmaps them (see foundation/memory_setup.h). Needs a display
// (xvfb-run -a). Each command and its library call are warmed once and then
// run alternately N times (default 5); the figures are the medians. The frame
// copy is the best of N + 1 runs. Not run by CI.
#include "editor/image_commands.h"
#include "editor/image_document.h"
#include "foundation/image.h"

#include "picture_bench.h"

#include <magick/api.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using lvbench::Best;

double Timed(const std::function<void()>& run) {
    const lvbench::Clock::time_point start = lvbench::Clock::now();
    run();
    return lvbench::Millis(lvbench::Clock::now() - start);
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

struct Row {
    const char* name;
    std::function<imImageDocCmd*(imImageDocument*)> command;
    std::function<imImage(imImage&)> library;
};

const std::vector<Row>& Rows() {
    using D = imImageDocument*;
    static const std::vector<Row> rows = {
        {"Crop", [](D d) { return new imImageCropCmd(d, wxRect(500, 500, 2000, 1500)); },
         [](imImage& i) { return i.Crop(500, 500, 2000, 1500); }},
        {"Horizontal Mirror", [](D d) { return new imImageHMirrorCmd(d); },
         [](imImage& i) { return i.Flop(); }},
        {"Vertical Mirror", [](D d) { return new imImageVMirrorCmd(d); },
         [](imImage& i) { return i.Flip(); }},
        {"Rotate", [](D d) { return new imImageRotateCmd(d, 90); },
         [](imImage& i) { return i.Rotate(90); }},
        {"Resize", [](D d) { return new imImageResizeCmd(d, 2000, 1500, LanczosFilter, 72, 1); },
         [](imImage& i) {
             imImage r = i.Resize(2000, 1500, LanczosFilter, 1.0);
             r.SetResolution(72, 72);
             r.SetResolutionUnits(PixelsPerInchResolution);
             return r;
         }},
        {"Increase Contrast", [](D d) { return new imImageContrastCmd(d, true); },
         [](imImage& i) { return i.Contrast(1); }},
        {"Negate", [](D d) { return new imImageNegateCmd(d, false); },
         [](imImage& i) { return i.Negate(false); }},
        {"Normalize", [](D d) { return new imImageNormalizeCmd(d); },
         [](imImage& i) { return i.Normalize(); }},
        {"Equalize", [](D d) { return new imImageEqualizeCmd(d); },
         [](imImage& i) { return i.Equalize(); }},
        {"Hue/Saturation/Lightness", [](D d) { return new imImageHSLCmd(d, 30, 1.2, 0.9); },
         [](imImage& i) { return i.HSL(30, 1.2, 0.9); }},
        {"Levels", [](D d) { return new imImageLevelsCmd(d, 20, 1.2, 230); },
         [](imImage& i) { return i.Level(20, 1.2, 230); }},
        {"Gamma Correction", [](D d) { return new imImageGammaCmd(d, 1.5, 1.0, 0.7); },
         [](imImage& i) { return i.Gamma(1.5, 1.0, 0.7); }},
        {"Blur", [](D d) { return new imImageBlurCmd(d, 2, 1); },
         [](imImage& i) { return i.Blur(2, 1); }},
        {"Emboss", [](D d) { return new imImageEmbossCmd(d, 1, 0.5); },
         [](imImage& i) { return i.Emboss(1, 0.5); }},
        {"Gaussian Blur", [](D d) { return new imImageGaussianBlurCmd(d, 2, 1); },
         [](imImage& i) { return i.GaussianBlur(2, 1); }},
        {"Sharpen", [](D d) { return new imImageSharpenCmd(d, 1, 0.5); },
         [](imImage& i) { return i.Sharpen(1, 0.5); }},
        {"Enhance", [](D d) { return new imImageEnhanceCmd(d); },
         [](imImage& i) { return i.Enhance(); }},
        {"Despeckle", [](D d) { return new imImageDespeckleCmd(d); },
         [](imImage& i) { return i.Despeckle(); }},
        {"Edge Detect", [](D d) { return new imImageEdgeCmd(d, 1); },
         [](imImage& i) { return i.Edge(1); }},
        {"Median Filter", [](D d) { return new imImageMedianFilterCmd(d, 1); },
         [](imImage& i) { return i.MedianFilter(1); }},
        {"Reduce Noise", [](D d) { return new imImageReduceNoiseCmd(d, 1); },
         [](imImage& i) { return i.ReduceNoise(1); }},
        {"Spread", [](D d) { return new imImageSpreadCmd(d, 2); },
         [](imImage& i) { return i.Spread(2); }},
        {"Unsharp Mask", [](D d) { return new imImageUnsharpMaskCmd(d, 2, 1, 1.0, 0); },
         [](imImage& i) { return i.UnsharpMask(2, 1, 1.0, 0); }},
        {"Add Noise", [](D d) { return new imImageAddNoiseCmd(d, GaussianNoise); },
         [](imImage& i) { return i.AddNoise(GaussianNoise); }},
        {"Oil Paint", [](D d) { return new imImageOilPaintCmd(d, 1); },
         [](imImage& i) { return i.OilPaint(1); }},
        {"Charcoal", [](D d) { return new imImageCharcoalCmd(d, 1, 0.5); },
         [](imImage& i) { return i.Charcoal(1, 0.5); }},
        {"Implode", [](D d) { return new imImageImplodeCmd(d, 0.5); },
         [](imImage& i) { return i.Implode(0.5); }},
        {"Solarize", [](D d) { return new imImageSolarizeCmd(d, 128); },
         [](imImage& i) { return i.Solarize(128); }},
        {"Swirl", [](D d) { return new imImageSwirlCmd(d, 90); },
         [](imImage& i) { return i.Swirl(90); }},
        {"Colorize", [](D d) { return new imImageColorizeCmd(d, 50, wxColour(0, 0, 255)); },
         [](imImage& i) { return i.Colorize(50, 0, 0, 255); }},
        {"Wave", [](D d) { return new imImageWaveCmd(d, 10, 100); },
         [](imImage& i) { return i.Wave(10, 100); }},
        {"Threshold", [](D d) { return new imImageThresholdCmd(d, 128, 128, 128, 0); },
         [](imImage& i) { return i.ChannelThreshold(128, 128, 128, 0); }},
        {"Motion Blur", [](D d) { return new imImageMotionBlurCmd(d, 3, 1, 45); },
         [](imImage& i) { return i.MotionBlur(3, 1, 45); }},
        {"Shade", [](D d) { return new imImageShadeCmd(d, true, 30, 30); },
         [](imImage& i) { return i.Shade(true, 30, 30); }},
        {"Border", [](D d) { return new imImageBorderCmd(d, 20, 20, 255, 0, 0, 255); },
         [](imImage& i) { return i.Border(20, 20, 255, 0, 0, 255); }},
        {"Frame", [](D d) { return new imImageFrameCmd(d, 20, 20, 5, 5, 128, 128, 128, 255); },
         [](imImage& i) { return i.Frame(20, 20, 5, 5, 128, 128, 128, 255); }},
        {"Raise", [](D d) { return new imImageRaiseCmd(d, 10, 10, true); },
         [](imImage& i) { return i.Raise(10, 10, true); }},
        {"Reduce/Increase Colors",
         [](D d) { return new imImageSetImageTypeCmd(d, PaletteType, 256); },
         [](imImage& i) { return i.Quantize(256, true); }},
    };
    return rows;
}

void Run(int repeat, const std::string& only);

}  // namespace

int main(int argc, char** argv) {
    int repeat = 5;
    std::string only;
    bool reuse = true;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--repeat") == 0 && i + 1 < argc)
            repeat = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc)
            only = argv[++i];
        else if (std::strcmp(argv[i], "--no-reuse") == 0)
            reuse = false;
    }
    if (!lvbench::StartPictureBench(argc, argv, reuse)) return 2;
    std::printf("allocator: %s\n", reuse ? "freed frames kept for reuse" : "glibc default");
    Run(repeat, only);
    lvbench::EndPictureBench();
    return 0;
}

namespace {

std::string LoadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

void Run(int repeat, const std::string& only) {
    std::printf("load average before: %s; each figure: the median of %d alternate runs\n",
                LoadAverage().c_str(), repeat);
    const imImage picture = lvbench::MakePicture(4000, 3000);
    const size_t bytes = picture.GetMemorySize();

    // A frame copy beside memcpy of the same number of bytes.
    std::vector<char> from(bytes, 1), to(bytes, 2);
    const double frameCopy = Best(repeat + 1, [&] {
        imImage copy = picture;
        copy.Unshare();
        // The library clones lazily: asking for the pixels to write makes
        // the copy real.
        Image* frame = copy.GetImage();
        ExceptionInfo exception;
        GetExceptionInfo(&exception);
        if (GetImagePixelsEx(frame, 0, 0, frame->columns, frame->rows, &exception) != nullptr)
            SyncImagePixelsEx(frame, &exception);
        DestroyExceptionInfo(&exception);
    });
    const double memcpyMs = Best(repeat + 1, [&] {
        std::memcpy(to.data(), from.data(), bytes);
        from[bytes / 2] = to[bytes / 3];
    });
    std::printf("frame copy %.1f ms, memcpy of %zu MB %.1f ms, ratio %.2f (goal <= 3)\n", frameCopy,
                bytes >> 20, memcpyMs, frameCopy / memcpyMs);

    std::printf("%-26s %10s %10s %7s\n", "command", "command ms", "library ms", "ratio");
    imImageDocument document;
    document.SetImage(picture);
    document.SetCommandProcessor(document.OnCreateCommandProcessor());
    wxCommandProcessor* history = document.GetCommandProcessor();
    double worst = 0;
    for (const Row& row : Rows()) {
        if (!only.empty() && only != row.name) continue;
        auto library = [&] {
            imImage source = picture;
            imImage result = row.library(source);
            if (!result.Ok()) std::fprintf(stderr, "%s: the library call failed\n", row.name);
        };
        auto command = [&] {
            document.SetImage(picture);
            if (!history->Submit(row.command(&document)))
                std::fprintf(stderr, "%s: the command failed\n", row.name);
            history->ClearCommands();
        };
        // One untimed run of each first, then the two alternately, so that
        // neither side alone pays for frames the allocator has not handed
        // out before.
        library();
        command();
        std::vector<double> libraryMs, commandMs;
        for (int r = 0; r < repeat; ++r) {
            libraryMs.push_back(Timed(library));
            commandMs.push_back(Timed(command));
        }
        const double libraryTime = Median(libraryMs);
        const double commandTime = Median(commandMs);
        const double ratio = commandTime / libraryTime;
        worst = std::max(worst, ratio);
        std::printf("%-26s %10.1f %10.1f %7.3f  %s\n", row.name, commandTime, libraryTime, ratio,
                    ratio <= 1.05 ? "met" : "MISSED");
    }
    std::printf("worst command / library: %.3f (goal <= 1.05)\n", worst);
    std::printf("load average after: %s\n", LoadAverage().c_str());
}

}  // namespace
