// Timing shared by the benchmarks: the clock they measure with, durations in
// milliseconds and the two rate columns of their tables.
#ifndef BENCH_BENCH_TIMING_H
#define BENCH_BENCH_TIMING_H

#include <chrono>
#include <cstdio>
#include <string>

namespace lvbench {

using Clock = std::chrono::steady_clock;

inline double Millis(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// "ms per item" and "items per second" for `perItemMs`, as two columns of
// ten characters separated by a blank.
inline std::string RateColumns(double perItemMs) {
    char text[48];
    std::snprintf(text, sizeof text, "%10.2f %10.1f", perItemMs, 1000.0 / perItemMs);
    return text;
}

}  // namespace lvbench

#endif  // BENCH_BENCH_TIMING_H
