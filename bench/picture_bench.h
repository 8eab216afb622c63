// What the editor's benchmarks share: the clock, a 12-megapixel test
// picture, and starting and ending the image library and the toolkit on a
// display.
#ifndef BENCH_PICTURE_BENCH_H
#define BENCH_PICTURE_BENCH_H

#include "foundation/image.h"

#include "bench_timing.h"

#include <functional>

namespace lvbench {

// The best time of `repeat` runs of `run`, in milliseconds.
double Best(int repeat, const std::function<void()>& run);

// A width x height RGB picture of gradients with a little noise (the same
// pixels on every run), so that no operation meets flat colour.
imImage MakePicture(int width, int height);

// Starts the image library and the toolkit; `reuseFrames` first keeps freed
// frames for reuse (foundation/memory_setup.h). False, with the reason
// printed, when there is no display.
bool StartPictureBench(int argc, char** argv, bool reuseFrames);
// Ends what StartPictureBench started.
void EndPictureBench();

}  // namespace lvbench

#endif  // BENCH_PICTURE_BENCH_H
