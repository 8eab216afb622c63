// Allocator settings for large frames. See memory_setup.h.
#include "foundation/memory_setup.h"

#include <malloc.h>

namespace {

// Freed memory above this much at the top of the heap goes back to the system.
constexpr int kTrimThreshold = 1 << 30;

}  // namespace

bool KeepFreedFramesForReuse() {
    const bool noMaps = ::mallopt(M_MMAP_MAX, 0) == 1;
    const bool keep = ::mallopt(M_TRIM_THRESHOLD, kTrimThreshold) == 1;
    return noMaps && keep;
}
